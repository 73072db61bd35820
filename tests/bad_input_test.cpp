// Bad input must never crash, hang or grow memory, and must give what the reading rules give.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "run.hpp"

namespace {

const std::string menu = prompts(1, 10) +
                         "\nOpcoes: 1 - abrir www.duckduckgo.com, 2 - abrir www.un.org, 3 - criar a pasta lorvex42"
                         "\nEscolha a opcao: ";
const std::string products = "\nInsira a quantidade e preco para o 1 produto: "
                             "\nInsira a quantidade e preco para o 2 produto: "
                             "\nInsira a quantidade e preco para o 3 produto: ";

// What each program prints when not one of its reads succeeds.
struct nothing_read {
    const char* program;
    std::string output;
    int status;
};

const nothing_read nothing_read_by[] = {
    {"evenodd", prompts(1, 4) + "\nVector: (posicao par, conteudo): (0, 0) (2, 0)"
                             "\nVector: (posicao impar, conteudo): (1, 0) (3, 0)", 0},
    {"overten", prompts(1, 5), 0},
    {"stockval", products + "\nValor em stock: 0.0 euros.", 0},
    {"launcher", menu + "\nErro! Escolha opcao 1, 2 ou 3", 1},
    {"repeats", prompts(1, 10) + "\nExistem 1 numeros repetidos. Os numeros sao:\n 0", 0},
};

// Bytes that can begin no number: the first one stops every read.
std::string junk(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes;
    while (bytes.size() < size) {
        const char c = static_cast<char>(random());
        if ((c < '0' || c > '9') && c != '+' && c != '-' && c != '.') bytes += c;
    }
    return bytes;
}

TEST(bad_input, junk_nul_bytes_and_empty_input_stop_every_read) {
    for (const nothing_read& n : nothing_read_by) {
        for (const std::string& input : {std::string(), std::string(3, '\0') + "12", junk(100000, 7),
                                         std::string(1000000, ' ') + "\r\n\r\nx 1 2 3"}) {
            const run_result r = run(n.program, input);
            EXPECT_EQ(r.out, native_lines(n.output)) << n.program;
            EXPECT_EQ(r.status, n.status) << n.program;
        }
    }
}

TEST(bad_input, a_million_blanks_and_windows_line_ends_are_white_space) {
    const std::string blanks(1000000, ' ');
    const run_result r = run("evenodd", blanks + "1\r\n" + blanks + "2\r\n3\r\n4\r\n");
    EXPECT_EQ(r.out, native_lines(prompts(1, 4) + "\nVector: (posicao par, conteudo): (0, 1) (2, 3)"
                                               "\nVector: (posicao impar, conteudo): (1, 2) (3, 4)"));
    EXPECT_EQ(r.status, 0);
}

// Arbitrary bytes, numbers among them: each program ends normally with its last message.
TEST(bad_input, random_bytes_end_normally) {
    const struct {
        const char* program;
        std::string last[2];  // what the last message holds at exit status 0 and at 1
    } programs[] = {{"evenodd", {"\nVector: (posicao impar, conteudo): (1, "}},
                    {"overten", {"\nInsira o 5 do valor a guardar: "}},
                    {"stockval", {"\nValor em stock: ", "3 produto: "}},
                    {"launcher", {"\nO programa a", "\nErro! Escolha opcao 1, 2 ou 3"}},
                    {"repeats", {" numeros repetidos. Os numeros sao:\n "}}};
    std::mt19937 random(2024);
    const std::string alphabet = "0123456789+-.eE \n\r\t";
    for (int round = 0; round < 8; ++round) {
        std::string input;
        for (int k = 0; k < 10000; ++k)
            input += random() % 4 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        for (const auto& p : programs) {
            const run_result r = run(p.program, input);
            ASSERT_TRUE(r.status == 0 || r.status == 1) << p.program << " round " << round;
            EXPECT_NE(r.out.find(native_lines(p.last[r.status])), std::string::npos) << p.program << " round " << round;
            EXPECT_EQ(r.out.rfind(native_lines("\nInsira "), 0), 0u);
        }
    }
}

}  // namespace

#ifdef __linux__  // pipes fed as they go, and /proc for the peak memory

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>

#ifndef __has_feature
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr bool sanitized = true;  // the sanitizers' own memory dwarfs the program's
#else
constexpr bool sanitized = false;
#endif

namespace {

struct measured {
    std::string out;
    int status = -1;
    long peak_kib = 0;
};

// Runs a program on head, `count` copies of `filler` and tail, fed through a pipe
// as they are made, and measures the program's peak resident memory before the tail.
measured run_streamed(const char* name, const std::string& head, char filler, std::size_t count,
                      const std::string& tail) {
    const std::filesystem::path dir = temporary_folder();
    const std::string out = (dir / "out").string();
    int feed[2];
    if (pipe(feed) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork_child();
    if (pid == 0) {
        const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output < 0 || dup2(feed[0], 0) < 0 || dup2(output, 1) < 0 || chdir(dir.c_str()) != 0) _exit(127);
        close(feed[1]);
        exec_program(name);
    }
    close(feed[0]);
    fcntl(feed[1], F_SETPIPE_SZ, 1 << 20);  // fewer switches between writer and reader
    const auto feed_all = [&](const char* bytes, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = write(feed[1], bytes + done, size - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    };
    feed_all(head.data(), head.size());
    const std::string block(1 << 20, filler);
    for (std::size_t left = count; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        feed_all(block.data(), n);
        left -= n;
    }
    // The program's own peak so far, while it waits for the rest: the rusage of a
    // forked child would also count this process's pages from before the exec.
    measured m;
    std::ifstream state(concat({"/proc/", std::to_string(pid), "/status"}));
    for (std::string line; std::getline(state, line);)
        if (line.rfind("VmHWM:", 0) == 0) m.peak_kib = std::stol(line.substr(6));
    feed_all(tail.data(), tail.size());
    close(feed[1]);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream file(out, std::ios::binary);
    m.out.assign(std::istreambuf_iterator<char>(file), {});
    std::filesystem::remove_all(dir);
    return m;
}

// One token of a gigabyte of digits passes through a fixed buffer and saturates.
TEST(bad_input, gigabyte_token_in_little_memory) {
    constexpr std::size_t gigabyte = std::size_t{1} << 30;
    const struct {
        const char* program;
        std::string tail, output;
        int status = 0;
    } runs[] = {
        {"evenodd", " 1 2 3", prompts(1, 4) + "\nVector: (posicao par, conteudo): (0, 2147483647) (2, 2)"
                                           "\nVector: (posicao impar, conteudo): (1, 1) (3, 3)"},
        {"overten", " 1 2 3 4", prompts(1, 5) + "\nNumeros acima de 10: 2147483647"},
        {"stockval", " 1 1 1 1 1", products + "\nValor em stock: 3.0 euros."},
        {"launcher", " 1 2 3 4 5 6 7 8 9 3", menu + "\nO programa acria uma pasta com o nome lorvex42"},
        {"repeats", " 1 2 3 4 5 6 7 8 9", prompts(1, 10) + "\nExistem 0 numeros repetidos. Os numeros sao:\n 0"},
    };
    for (const auto& r : runs) {
        const measured m = run_streamed(r.program, "9", '9', gigabyte, r.tail);
        EXPECT_EQ(m.out, r.output) << r.program;
        EXPECT_EQ(m.status, r.status) << r.program;
        if (!emulator().empty()) {
            std::cout << "peak memory not checked: under the emulator its own memory is counted\n";
        } else if (!sanitized) {
            EXPECT_GT(m.peak_kib, 0) << r.program;
            EXPECT_LT(m.peak_kib, 4096) << r.program;
        }
    }
}

}  // namespace

#endif
