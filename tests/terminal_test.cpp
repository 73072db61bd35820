// At a terminal every prompt must be on the screen before the program waits for its answer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "run.hpp"

namespace {

std::string prompt(int k) { return prompts(k, k); }

#ifdef HOST_SYS_READ
// Under the emulator the process that waits is the emulator, in the host's own call.
constexpr long read_call = HOST_SYS_READ;
#else
constexpr long read_call = SYS_read;
#endif

// Whether the process is blocked in a read of its standard input.
bool waiting_for_input(pid_t pid) {
    std::ifstream state(concat({"/proc/", std::to_string(pid), "/syscall"}));
    std::string call, fd;
    state >> call >> fd;
    return call == std::to_string(read_call) && fd == "0x0";
}

// Whether the process has ended, and so will never wait for anything again.
bool ended(pid_t pid) {
    std::ifstream stat(concat({"/proc/", std::to_string(pid), "/stat"}));
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || line.size() < close + 3 || line[close + 2] == 'Z';
}

class terminal {
public:
    explicit terminal(std::string_view name) {
        if (!emulator().empty())
            std::cout << "waiting seen as the emulator's read call " << read_call << " of the host\n";
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        pid_ = fork_child();
        if (pid_ == 0) {
            close(master_);
            if (login_tty(slave) != 0) _exit(127);
            // The screen shows only what the program writes: no echo, no line-end translation.
            termios mode{};
            tcgetattr(0, &mode);
            mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            tcsetattr(0, TCSANOW, &mode);
            exec_program(name);
        }
        close(slave);
    }
    ~terminal() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }

    // Waits until the program blocks reading its input, then returns the whole screen.
    // A program that held its output back fails here, after the generous bound.
    std::string screen_when_waiting(std::size_t expected) {
        while (!waiting_for_input(pid_) && !ended(pid_)) usleep(1000);
        for (int tries = 0; screen_.size() < expected && tries < 100 && take(100); ++tries) {
        }
        while (take(0)) {
        }
        return screen_;
    }

    void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

    int exit_status() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        while (take(1000)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& screen() const { return screen_; }

private:
    // Takes what the program wrote, waiting up to `ms` for it; false when nothing came.
    bool take(int ms) {
        pollfd ready{master_, POLLIN, 0};
        if (poll(&ready, 1, ms) <= 0) return false;
        char bytes[4096];
        const ssize_t n = read(master_, bytes, sizeof bytes);
        if (n <= 0) return false;
        screen_.append(bytes, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    std::string screen_;
};

TEST(terminal, each_prompt_is_shown_before_the_program_waits) {
    terminal t("overten");
    std::string expected = prompt(1);
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);

    t.type("12\n");
    expected += prompt(2);
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);

    // Three answers on one line: their prompts follow at once, and the next one waits.
    t.type("5 40 11\n");
    expected += prompt(3) + prompt(4) + prompt(5);
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);

    // An empty line answers nothing.
    t.type("\n");
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);

    t.type("3\n");
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(t.screen(), expected + "\nNumeros acima de 10: 12\nNumeros acima de 10: 40\nNumeros acima de 10: 11");
}

// A terminal says that the input has ended once, for one Ctrl-D; the program must
// take that as the end of every later read too, and not wait again.
TEST(terminal, one_ctrl_d_ends_every_later_read) {
    terminal t("overten");
    std::string expected = prompt(1);
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);

    t.type("\x04");
    expected += prompt(2) + prompt(3) + prompt(4) + prompt(5);
    ASSERT_EQ(t.screen_when_waiting(expected.size()), expected);
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(t.screen(), expected);
}

// After a pass that must repeat, the next prompt is shown before the program waits,
// although it cannot know yet whether more input will come.
TEST(terminal, a_repeated_pass_prompts_before_it_waits) {
    const auto product = [](int k) { return concat({"\nInsira a quantidade e preco para o ", std::to_string(k), " produto: "}); };
    const std::string erro = "ERRO! Por favor meta valores positivos";
    terminal t("stockval");
    std::string expected = product(1);
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);

    t.type("1 1\n-1 1\n1 1\n");
    expected += product(2) + erro + product(3) + product(1);
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);

    t.type("1 1\n2 2\n3 3\n");
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(t.screen(), expected + product(2) + product(3) + "\nValor em stock: 9.0 euros.");
}

// Why a read stopped comes on the screen right after the prompt that the read
// answers, and standard output goes on unchanged after it.
TEST(terminal, why_a_read_stopped_follows_the_prompt_it_answers) {
    const auto product = [](int k) { return concat({"\nInsira a quantidade e preco para o ", std::to_string(k), " produto: "}); };
    terminal t("stockval");
    std::string expected = product(1);
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);
    t.type("1 2\n");
    expected += product(2);
    EXPECT_EQ(t.screen_when_waiting(expected.size()), expected);
    t.type("1 4,5\n");
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(t.screen(), expected + product(3) +
                              "stockval: a leitura parou na virgula (linha 2, coluna 4): escreva os numeros com ponto, "
                              "por exemplo 4.5\n\nValor em stock: 12.0 euros.");
}

}  // namespace
