// The programs' standard streams when their two ends are different kinds of file:
// what they leave in a file for the next reader, and when a prompt goes out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run.hpp"

namespace fs = std::filesystem;

namespace {

std::string pass(const std::string& op) { return concat({"1 2 3 4 5 6 7 8 9 10 ", op, "\n"}); }

// What is left in a file when a program ends stays there for the next reader of the
// same open file: all but what its reads took, the byte that ended the last number
// among it. That holds at every end: a normal one, the stop rule, a failed write,
// at the end or long before it, when the output had filled its buffer.
TEST(streams, what_no_read_took_stays_in_the_file_for_the_next_reader) {
    const std::string long_rest(100000, 'R');  // longer than one read of the input
    std::string refused, negative;  // about 400 and 190 bytes of output each
    for (int k = 0; k < 1000; ++k) {
        refused += pass("0");
        negative += "1 1\n-1 1\n1 1\n";
    }
    const struct {
        const char* program;
        std::string input;
        std::string rest;
        int status = 0;
        bool full_disk = false;
        std::vector<std::string> arguments = {};
    } cases[] = {
        {"evenodd", "1 2 3 4\nRESTO\n", "\nRESTO\n"},
        {"evenodd", concat({"1 2 3 4 ", long_rest}), concat({" ", long_rest})},
        {"evenodd", concat({std::string(70000, ' '), "1 2 3\n4x y"}), "x y"},
        {"overten", "5 12 10 40 12abc", "abc"},
        {"stockval", "1 1 1 1 1 2.5e3 mais", " mais"},
        {"stockval", "1 1 -1 1 1 1x 5", "x 5", 1},
        {"launcher", concat({pass("3"), "depois"}), "\ndepois"},
        {"launcher", "1 2 3 4 5 6 7 8 9 10 7x", "x", 1},
        {"repeats", "1 2 3 4 5 6 7 8 9 -x\n", "x\n"},
        {"evenodd", "1 2 3 4 RESTO", " RESTO", 1, true},
        {"launcher", concat({refused, pass("3"), "depois"}), "\ndepois", 1, true},
        {"stockval", concat({negative, negative, "1 1 1 1 1 1 fim"}), " fim", 1, true},
        {"stockval", "1 2 3 4", "1 2 3 4", 0, false, {"--help"}},  // reads nothing
        {"launcher", "1 2 3 4", "1 2 3 4", 0, false, {"--version"}},
    };
    for (const auto& c : cases) {
        const std::string scratch = temporary_folder();
        const fs::path file = fs::path(scratch) / "in";
        std::ofstream(file, std::ios::binary) << c.input;
        run_options options;
        options.stdin_fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(options.stdin_fd, 0);
        if (c.full_disk) options.stdout_path = "/dev/full";
        options.arguments = c.arguments;
        const run_result r = run(c.program, "", options);
        EXPECT_EQ(r.status, c.status) << c.program << " " << c.input.substr(0, 40);
        std::string rest;
        char bytes[4096];
        for (ssize_t n; (n = read(options.stdin_fd, bytes, sizeof bytes)) > 0;) rest.append(bytes, static_cast<std::size_t>(n));
        EXPECT_EQ(rest, c.rest) << c.program << " " << c.input.substr(0, 40);
        close(options.stdin_fd);
        fs::remove_all(scratch);
    }
}

// Standard output collected while the program runs, from a pipe or from a file.
class collected {
public:
    explicit collected(bool pipe_end) {
        if (pipe_end) {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
            read_end_ = ends[0];
            write_end_ = ends[1];
        } else {
            path_ = fs::path(temporary_folder()) / "out";
            write_end_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        }
    }
    ~collected() {
        if (read_end_ >= 0) close(read_end_);
        close_write_end();
        if (!path_.empty()) fs::remove_all(path_.parent_path());
    }
    int write_end() const { return write_end_; }
    void close_write_end() {
        if (write_end_ >= 0) close(write_end_);
        write_end_ = -1;
    }

    // Everything so far, once it is at least as long as `size` or after a generous
    // bound: a program that holds its output back fails here, not by a clock.
    std::string wait_for(std::size_t size) {
        for (int tries = 0; take() < size && tries < 2000; ++tries) usleep(10000);
        return text_;
    }

private:
    std::size_t take() {
        if (read_end_ < 0) {
            std::ifstream file(path_, std::ios::binary);
            text_.assign(std::istreambuf_iterator<char>(file), {});
            return text_.size();
        }
        pollfd ready{read_end_, POLLIN, 0};
        char bytes[4096];
        while (poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN)) {
            const ssize_t n = read(read_end_, bytes, sizeof bytes);
            if (n <= 0) break;
            text_.append(bytes, static_cast<std::size_t>(n));
        }
        return text_.size();
    }

    fs::path path_;
    int read_end_ = -1;
    int write_end_ = -1;
    std::string text_;
};

// Standard input an empty pipe that stays open, standard output a file or a pipe:
// the program is about to wait, so each prompt must be out already. (At a terminal
// both ends are one file; this is the case where they differ.)
TEST(streams, prompts_are_out_before_a_wait_on_an_open_empty_pipe) {
    for (const bool to_pipe : {false, true}) {
        SCOPED_TRACE(to_pipe ? "output to a pipe" : "output to a file");
        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        collected out(to_pipe);
        run_options options;
        options.stdin_fd = input[0];
        options.stdout_fd = out.write_end();
        options.while_running = [&](int) {
            close(input[0]);
            out.close_write_end();
            EXPECT_EQ(out.wait_for(prompts(1, 1).size()), prompts(1, 1));
            ASSERT_EQ(write(input[1], "1 2 ", 4), 4);
            EXPECT_EQ(out.wait_for(prompts(1, 3).size()), prompts(1, 3));
            ASSERT_EQ(write(input[1], "3\n", 2), 2);
            EXPECT_EQ(out.wait_for(prompts(1, 4).size()), prompts(1, 4));
            close(input[1]);
        };
        const run_result r = run("evenodd", "", options);
        EXPECT_EQ(r.status, 0);
        const std::string whole = concat({prompts(1, 4), "\nVector: (posicao par, conteudo): (0, 1) (2, 3)",
                                          "\nVector: (posicao impar, conteudo): (1, 2) (3, 0)"});
        EXPECT_EQ(out.wait_for(whole.size()), whole);
    }
}

}  // namespace
