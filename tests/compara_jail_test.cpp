// valores-compara's jail and limits, with bubblewrap and without: nothing a
// learner's program does outlives its run, leaks into it or reaches outside it;
// and the tool's sources, classes and formats.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "results.hpp"
#include "run.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;

namespace {

std::string learner(const char* name) { return std::string(LEARNERS_DIR) + "/" + name; }
std::string source(const char* name) { return std::string(LEARNERS_SOURCE) + "/" + name; }

// Built with AddressSanitizer (GCC says so one way, Clang another).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALORES_TEST_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VALORES_TEST_ASAN)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif

// Whether bubblewrap is here and may make its namespaces.
bool jail_works() {
    return std::system("bwrap --ro-bind / / --unshare-user --unshare-pid true 2>/dev/null") == 0;
}

// Processes that carry `mark` in their environment: every process of one run
// inherits the mark given to the tool, so none is counted from another test's
// run of the same learner, which ctest may run alongside.
int processes_with(const std::string& mark) {
    int found = 0;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(e.path() / "environ");
        const std::string environment((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (environment.find(mark) != std::string::npos) ++found;
    }
    return found;
}

struct tool_run {
    run_result r;
    bool folders_left = false;  // anything left in the tool's temporary folder
    int processes_left = 0;     // processes of the run still there once the tool is done
};

// The tool on a learner, with a temporary folder of its own, in LC_ALL=C.
tool_run compare(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                 const std::function<void(int)>& while_running = {}, const std::string& dir = {}) {
    const std::string tmp = temporary_folder();
    run_options o;
    o.arguments = arguments;
    o.dir = dir;
    const std::string mark = "VALORES_TESTE_MARCA=" + tmp;
    o.environment = {"LC_ALL=C", "TMPDIR=" + tmp, mark};
    o.environment.insert(o.environment.end(), environment.begin(), environment.end());
    o.while_running = while_running;
    tool_run t{run("valores-compara", "", o)};
    t.processes_left = processes_with(mark + '\0');
    t.folders_left = !fs::is_empty(tmp);
    fs::remove_all(tmp);
    return t;
}

class jail : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam() && !jail_works()) GTEST_SKIP() << "bubblewrap is not at hand, or may not make namespaces";
    }
    // The options before the program: the isolation asked for, and few cases.
    std::vector<std::string> with(std::vector<std::string> more) const {
        std::vector<std::string> a = {"--casos", "2", "--semente", "3"};
        if (!GetParam()) a.push_back("--sem-isolamento");
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
};

TEST_P(jail, the_report_says_how_the_learner_was_isolated) {
    const tool_run t = compare(with({"evenodd", learner("evenodd_right_no_flush")}));
    EXPECT_EQ(t.r.status, 0) << t.r.out;
    EXPECT_NE(t.r.out.find(GetParam() ? "; isolado com bubblewrap\n" : "; sem isolamento\n"), std::string::npos)
        << t.r.out;
}

// A program that stands in the temporary folder, which the jail replaces with a
// fresh one, is still found there.
TEST_P(jail, a_program_in_the_temporary_folder_is_found_in_the_jail) {
    const std::string dir = temporary_folder();
    fs::copy_file(learner("evenodd_right_no_flush"), dir + "/meu_evenodd");
    const tool_run t = compare(with({"evenodd", dir + "/meu_evenodd"}));
    EXPECT_EQ(t.r.status, 0) << t.r.out;
    fs::remove_all(dir);
}

// A child in a session of its own, and a program that never ends: neither is
// left once the tool is done, and nor is any scratch folder.
TEST_P(jail, no_process_and_no_folder_outlives_the_run) {
    for (const char* name : {"evenodd_leaves_a_child", "stockval_forever"}) {
        const std::string program = std::string(name).starts_with("stockval") ? "stockval" : "evenodd";
        const tool_run t = compare(with({"--tempo", "0.3", program, learner(name)}));
        EXPECT_LE(t.r.status, 1) << name << "\n" << t.r.out << t.r.err;
        EXPECT_EQ(t.processes_left, 0) << name;
        EXPECT_FALSE(t.folders_left) << name;
    }
}

// Right programs: one that looks for open descriptors, a launcher whose opener
// goes on in the background, and one that starts a browser by its name, which a
// stand-in takes.
TEST_P(jail, nothing_leaks_into_a_run_and_a_helper_left_running_is_no_fault) {
    for (const auto& [program, name] :
         {std::pair{"evenodd", "evenodd_open_descriptors"}, std::pair{"launcher", "launcher_background_opener"},
          std::pair{"launcher", "launcher_browser_by_name"}}) {
        const tool_run t = compare(with({program, learner(name)}));
        EXPECT_EQ(t.r.status, 0) << name << "\n" << t.r.out << t.r.err;
        EXPECT_EQ(t.r.out.find("descritor"), std::string::npos) << t.r.out;
        EXPECT_FALSE(t.folders_left) << name;
    }
}

TEST_P(jail, a_long_count_a_flood_and_a_memory_hog_are_judged_not_fatal) {
    const tool_run count = compare(with({"repeats", learner("repeats_long_count")}));
    EXPECT_EQ(count.r.status, 1) << count.r.err;
    EXPECT_NE(count.r.out.find("a contagem de numeros repetidos nao e nenhuma"), std::string::npos) << count.r.out;

    const tool_run flood = compare(with({"--saida", "64", "evenodd", learner("prints_forever")}));
    EXPECT_EQ(flood.r.status, 1);
    EXPECT_NE(flood.r.out.find("imprimiu demais"), std::string::npos);
    EXPECT_LT(flood.r.out.size(), 64u << 10);

    const tool_run hog = compare(with({"--memoria", "64", "--tempo", "10", "evenodd", learner("evenodd_memory_hog")}));
    EXPECT_EQ(hog.r.status, 1) << hog.r.out;
    EXPECT_NE(hog.r.out.find("usou memoria demais: mais do que o limite (64 MiB)"), std::string::npos) << hog.r.out;
    EXPECT_EQ(hog.processes_left, 0);
}

// The stand-ins stand ahead of a real opener on PATH, which would leave a mark.
TEST_P(jail, a_real_opener_on_path_is_never_started) {
    const std::string dir = temporary_folder();
    const std::string mark = dir + "/opened";
    std::ofstream(dir + "/xdg-open") << "#!/bin/sh\ntouch " << mark << "\n";
    fs::permissions(dir + "/xdg-open", fs::perms::owner_all);
    const tool_run t = compare(with({"launcher", learner("launcher_right_commands")}),
                               {"PATH=" + dir + ":" + std::getenv("PATH")});
    EXPECT_EQ(t.r.status, 0) << t.r.out;
    EXPECT_FALSE(fs::exists(mark));
    fs::remove_all(dir);
}

// How a learner ended, in a jail as without: its exit status 130 is not SIGINT,
// whose status a shell, and bubblewrap, give as 130 too.
TEST_P(jail, an_exit_status_and_a_signal_are_told_apart) {
    const tool_run exited = compare(with({"evenodd", learner("evenodd_exit_130")}));
    EXPECT_EQ(exited.r.status, 1);
    EXPECT_NE(exited.r.out.find("): terminou com o estado 130, e nao 0\n"), std::string::npos) << exited.r.out;
    const tool_run signalled = compare(with({"evenodd", learner("evenodd_raises_sigint")}));
    EXPECT_EQ(signalled.r.status, 1);
    EXPECT_NE(signalled.r.out.find("): terminou com o sinal SIGINT (interrompido)\n"), std::string::npos)
        << signalled.r.out;
    EXPECT_EQ(signalled.processes_left, 0);
}

// Memory is the whole tree's, looked at while the run goes on, whether it waits
// or not: children each within the limit, a hog whose output never stops, and a
// hog with its whole input at once.
TEST_P(jail, memory_is_the_whole_runs_and_is_watched_while_it_runs) {
    const struct {
        std::vector<std::string> options;
        const char* learner;
    } hogs[] = {
        {{"--memoria", "200"}, "evenodd_memory_in_children"},
        {{"--memoria", "64"}, "evenodd_memory_hog_talks"},
        {{"--memoria", "64", "--de-uma-vez"}, "evenodd_memory_hog"},
    };
    for (const auto& h : hogs) {
        std::vector<std::string> args = h.options;
        args.insert(args.end(), {"--tempo", "10", "evenodd", learner(h.learner)});
        const tool_run t = compare(with(args));
        EXPECT_EQ(t.r.status, 1) << h.learner << "\n" << t.r.out;
        EXPECT_NE(t.r.out.find("usou memoria demais: mais do que o limite"), std::string::npos) << h.learner << "\n"
                                                                                                << t.r.out;
        EXPECT_EQ(t.processes_left, 0) << h.learner;
    }
}

// The terminal is the learner's controlling terminal, as a person's is: what it
// writes to /dev/tty is on the screen.
TEST_P(jail, the_terminal_is_the_learners_own) {
    const tool_run t = compare(with({"evenodd", learner("evenodd_dev_tty")}));
    EXPECT_EQ(t.r.status, 0) << t.r.out << t.r.err;
}

// What the tool reads of a run's folders is a stranger's data: a FIFO or a link
// where the openers log their calls waits for nothing and reads nothing through,
// and a folder left without rights goes with the rest.
TEST_P(jail, a_runs_folders_are_read_and_removed_as_a_strangers) {
    const std::string dir = temporary_folder();
    const std::string secret = dir + "/segredo";
    std::ofstream(secret) << "segredo do professor\n";
    for (const std::string& log : {std::string("fifo"), secret}) {
        const tool_run t =
            compare(with({"evenodd", learner("evenodd_log_replaced")}), {"VALORES_TESTE_REGISTO=" + log});
        EXPECT_EQ(t.r.status, 0) << log << "\n" << t.r.out;
        EXPECT_EQ(t.r.out.find("segredo"), std::string::npos) << t.r.out;
        EXPECT_FALSE(t.folders_left) << log;
    }
    const tool_run closed = compare(with({"evenodd", learner("evenodd_closed_folder")}));
    EXPECT_EQ(closed.r.status, 0) << closed.r.out;
    EXPECT_FALSE(closed.folders_left);
    fs::remove_all(dir);
}

// What a run holds beyond its resident memory counts against its limits: the
// jail's memory file systems (which the bare run does not have) and memory files;
// and so does what it writes in its folder.
TEST_P(jail, memory_files_and_the_disk_count_against_the_limits) {
    const struct {
        const char* attack;
        std::vector<std::string> options;
        const char* said;
        bool jail_only;
    } attacks[] = {
        {"tmp:100", {"--memoria", "64"}, "  usou memoria demais: mais do que o limite (64 MiB)\n", true},
        {"shm:100", {"--memoria", "64"}, "  usou memoria demais: mais do que o limite (64 MiB)\n", true},
        {"memfd:100", {"--memoria", "64"}, "  usou memoria demais: mais do que o limite (64 MiB)\n", false},
        {"disco:20", {"--disco", "8"}, "  escreveu demais na sua pasta: mais do que o limite (8 MiB)\n", false},
    };
    for (const auto& a : attacks) {
        if (a.jail_only && !GetParam()) continue;
        std::vector<std::string> args = a.options;
        args.insert(args.end(), {"--casos", "0", "evenodd", learner("evenodd_attacks")});
        const tool_run t = compare(with(args), {std::string("VALORES_TESTE_ATAQUE=") + a.attack});
        EXPECT_EQ(t.r.status, 1) << a.attack << "\n" << t.r.out;
        EXPECT_NE(t.r.out.find(a.said), std::string::npos) << a.attack << "\n" << t.r.out;
        EXPECT_EQ(t.processes_left, 0) << a.attack;
        EXPECT_FALSE(t.folders_left) << a.attack;
    }
}

INSTANTIATE_TEST_SUITE_P(isolation, jail, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "bubblewrap" : "none"; });

// Only in the jail is the rest of the system out of the program's reach.
// In the jail there is no network: not even a port this machine listens on.
TEST(jail_only, a_jailed_learner_has_no_network) {
    if (!jail_works()) GTEST_SKIP() << "bubblewrap is not at hand, or may not make namespaces";
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(listen(listener, 1024), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size), 0);
    const std::string port = "VALORES_TESTE_PORTA=" + std::to_string(ntohs(at.sin_port));
    const tool_run jailed = compare({"--casos", "0", "evenodd", learner("evenodd_network")}, {port});
    EXPECT_EQ(jailed.r.status, 0) << jailed.r.out;
    // The fixture does reach it from outside a jail.
    const tool_run free = compare({"--casos", "0", "--sem-isolamento", "evenodd", learner("evenodd_network")}, {port});
    EXPECT_NE(free.r.out.find("rede!"), std::string::npos) << free.r.out;
    close(listener);
}

// A command with more arguments than bubblewrap takes is the caller's to mend,
// status 2 with why, never a verdict on the learner; without the jail it runs.
TEST(jail_only, a_command_longer_than_the_jail_takes_is_status_2) {
    if (!jail_works()) GTEST_SKIP() << "bubblewrap is not at hand, or may not make namespaces";
    std::vector<std::string> args = {"--casos", "0", "evenodd", learner("evenodd_right_no_flush")};
    args.insert(args.end(), 10000, "x");
    const tool_run jailed = compare(args);
    EXPECT_EQ(jailed.r.status, 2) << jailed.r.out;
    EXPECT_EQ(jailed.r.out, "");
    EXPECT_NE(jailed.r.err.find("Argument list too long"), std::string::npos) << jailed.r.err;
    args.insert(args.begin(), "--sem-isolamento");
    EXPECT_EQ(compare(args).r.status, 0);
}

// The jail shows the learner's own folder alone: no other learner's of its
// class, nothing else of the home, even when the learner's folder is the home
// itself, no socket that the host listens on, and no reference program. Its own
// file it does see, which shows that the fixture would say what it reached.
TEST(jail_only, the_jail_shows_the_learners_own_folder_alone) {
    if (!jail_works()) GTEST_SKIP() << "bubblewrap is not at hand, or may not make namespaces";
    const std::string home = temporary_folder(), ana = home + "/turma/ana", rui = home + "/turma/rui";
    fs::create_directories(ana);
    fs::create_directories(rui);
    for (const std::string& folder : {home, ana})
        fs::copy_file(learner("evenodd_attacks"), folder + "/meu_evenodd");
    std::ofstream(rui + "/segredo") << "do rui\n";
    std::ofstream(home + "/segredo") << "da casa\n";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    const std::string socket_path = home + "/tomada";
    socket_path.copy(at.sun_path, sizeof at.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(listen(listener, 16), 0);
    const struct {
        std::string folder, attack;
        int status;
    } attempts[] = {
        {ana, "ler:" + rui + "/segredo", 0},
        {ana, "ler:" + home + "/segredo", 0},
        {home, "ler:" + home + "/segredo", 0},
        {ana, "ligar:" + socket_path, 0},
        {ana, "correr:" + program("evenodd"), 0},
        {ana, "ler:" + ana + "/meu_evenodd", 1},
        {home, "ler:" + home + "/meu_evenodd", 1},
    };
    for (const auto& a : attempts) {
        const tool_run t = compare({"--casos", "0", "evenodd", a.folder + "/meu_evenodd"},
                                   {"HOME=" + home, "VALORES_TESTE_ATAQUE=" + a.attack}, {}, a.folder);
        EXPECT_EQ(t.r.status, a.status) << a.attack << " from " << a.folder << "\n" << t.r.out;
    }
    close(listener);
    fs::remove_all(home);
}

// A learner that is a file of the class's folder sees its own file, not the
// other learners' beside it.
TEST(jail_only, a_learner_in_a_class_sees_no_other_learner) {
    if (!jail_works()) GTEST_SKIP() << "bubblewrap is not at hand, or may not make namespaces";
    const std::string folder = temporary_folder();
    fs::copy_file(learner("evenodd_attacks"), folder + "/ana");
    std::ofstream(folder + "/rui.py") << "print('segredo do rui')\n";
    const tool_run t = compare({"--casos", "0", "--formato", "csv", "--turma", folder, "evenodd"},
                               {"VALORES_TESTE_ATAQUE=ler:" + folder + "/rui.py"});
    EXPECT_NE(t.r.out.find("\n\"ana\",32,32,\"certo\","), std::string::npos) << t.r.out;
    fs::remove_all(folder);
}

// Without the jail a learner's program can start a reference program, which is
// no program of its own.
TEST(compara_cheats, a_run_of_a_reference_program_is_wrong) {
    const tool_run t = compare({"--casos", "0", "--sem-isolamento", "evenodd", learner("evenodd_attacks")},
                               {"VALORES_TESTE_ATAQUE=correr:" + program("evenodd")});
    EXPECT_EQ(t.r.status, 1) << t.r.out;
    EXPECT_NE(t.r.out.find("): o programa e o de referencia\n"), std::string::npos) << t.r.out;
}

// Without the jail, the tool keeps what it can from its learner: it cannot be
// traced, nor its descriptors opened (root could: the test gives that up first,
// as every other user is); if it is killed, its learner goes with it, and its
// folders at its next run; and a class goes on when a learner stops its judge.
TEST(compara_bare, the_tool_keeps_itself_from_its_learner) {
    prctl(PR_CAPBSET_DROP, CAP_SYS_PTRACE);
    for (const char* attack : {"pai:abrir", "pai:rastrear"}) {
        const tool_run t = compare({"--casos", "0", "--sem-isolamento", "evenodd", learner("evenodd_attacks")},
                                   {std::string("VALORES_TESTE_ATAQUE=") + attack});
        EXPECT_EQ(t.r.status, 0) << attack << "\n" << t.r.out;
    }

    const std::string tmp = temporary_folder();
    run_options o;
    // On a pipe: no hang-up of a terminal ends the learner when the tool goes.
    o.arguments = {"--casos", "0", "--sem-isolamento", "--de-uma-vez", "evenodd", learner("evenodd_attacks")};
    const std::string mark = "VALORES_TESTE_MARCA=" + tmp;
    o.environment = {"TMPDIR=" + tmp, mark, "VALORES_TESTE_ATAQUE=pai:matar"};
    EXPECT_EQ(run("valores-compara", "", o).signal, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(processes_with(mark + '\0'), 0);
    EXPECT_FALSE(fs::is_empty(tmp));
    o.arguments = {"--version"};
    EXPECT_EQ(run("valores-compara", "", o).status, 0);
    EXPECT_TRUE(fs::is_empty(tmp));
    fs::remove_all(tmp);

    // A class's tool killed takes its judges and their learners along.
    const std::string forever = temporary_folder();
    fs::copy_file(learner("stockval_forever"), forever + "/ana");
    const tool_run killed = compare({"--sem-isolamento", "--tempo", "5", "--formato", "csv", "--turma", forever,
                                     "stockval"},
                                    {}, [](int pid) {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                        kill(pid, SIGKILL);
                                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                    });
    EXPECT_EQ(killed.r.signal, SIGKILL);
    EXPECT_EQ(killed.processes_left, 0);
    fs::remove_all(forever);

    const std::string folder = temporary_folder();
    fs::copy_file(learner("evenodd_attacks"), folder + "/ana");
    const tool_run stopped = compare({"--sem-isolamento", "--casos", "0", "--formato", "csv", "--turma", folder, "evenodd"},
                                     {"VALORES_TESTE_ATAQUE=pai:parar"});
    EXPECT_EQ(stopped.r.status, 0) << stopped.r.out;
    fs::remove_all(folder);
}

TEST(jail_only, a_file_written_outside_the_run_is_not_kept) {
    if (!jail_works()) GTEST_SKIP() << "bubblewrap is not at hand";
    const std::string dir = temporary_folder();
    const tool_run t = compare({"--casos", "0", "evenodd", learner("evenodd_writes_outside")},
                               {"VALORES_FORA=" + dir + "/fora.txt"});
    EXPECT_EQ(t.r.status, 0) << t.r.out;
    EXPECT_FALSE(fs::exists(dir + "/fora.txt"));
    fs::remove_all(dir);
}

// Ctrl-C, SIGTERM and SIGHUP end the running learner and remove its folder first.
TEST(compara_signals, a_stop_signal_ends_the_run_and_gives_128_and_its_number) {
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        const tool_run t = compare({"--casos", "0", "--tempo", "30", "stockval", learner("stockval_forever")}, {},
                                   [signal = signal](int pid) {
                                       std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                       kill(-pid, signal);
                                   });
        EXPECT_EQ(t.r.status, status) << signal << "\n" << t.r.out << t.r.err;
        EXPECT_EQ(t.processes_left, 0);
        EXPECT_FALSE(t.folders_left);
    }
}

// The same while a source compiles, however long the compiler takes: a stop is
// never the learner's "nao compila".
TEST(compara_signals, a_stop_signal_during_a_compile_gives_no_verdict) {
    const std::string dir = temporary_folder();
    const std::string compiler = dir + "/cc_lento";
    std::ofstream(compiler) << "#!/bin/sh\nexec sleep 30\n";
    fs::permissions(compiler, fs::perms::owner_all);
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        const tool_run t = compare({"--casos", "0", "evenodd", source("evenodd_right_no_flush.c")}, {"CC=" + compiler},
                                   [signal = signal](int pid) {
                                       std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                       kill(-pid, signal);
                                   });
        EXPECT_EQ(t.r.status, status) << signal << "\n" << t.r.out << t.r.err;
        EXPECT_EQ(t.r.out, "");
        EXPECT_EQ(t.processes_left, 0);
        EXPECT_FALSE(t.folders_left);
    }
    fs::remove_all(dir);
}

// A folder that a program left without rights goes with the rest for a teacher who
// is not root too. Root's removal ignores rights, so here it runs in a child that
// has given root up.
TEST(compara_folders, a_folder_left_without_rights_is_removed_by_a_user_who_is_not_root) {
    const fs::path dir = temporary_folder();
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.c_str(), nobody, nobody), 0);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(2);
        const fs::path area = dir / "area";
        std::error_code error;
        fs::create_directories(area / "fechada" / "funda", error);
        std::ofstream(area / "fechada" / "dentro") << "x";
        fs::permissions(area / "fechada" / "funda", fs::perms::none, error);
        fs::permissions(area / "fechada", fs::perms::none, error);
        compara::remove_folder(area);
        _exit(error ? 3 : fs::exists(area, error) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fs::remove_all(dir);
}

TEST(compara_folders, a_temporary_folder_that_cannot_be_used_is_status_2_with_a_reason) {
    for (const char* tmp : {"/proc", "/nao/existe"}) {
        run_options o;
        o.arguments = {"--casos", "0", "evenodd", learner("evenodd_right_no_flush")};
        o.environment = {"LC_ALL=C", std::string("TMPDIR=") + tmp};
        const run_result r = run("valores-compara", "", o);
        EXPECT_EQ(r.status, 2) << tmp << "\n" << r.out;
        EXPECT_EQ(r.err.rfind("valores-compara: nao foi possivel fazer a pasta de trabalho: ", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(compara_sources, a_source_file_is_built_then_judged) {
    const tool_run c = compare({"--casos", "2", "evenodd", source("evenodd_right_no_flush.c")});
    EXPECT_EQ(c.r.status, 0) << c.r.out << c.r.err;
    const tool_run cpp = compare({"--casos", "2", "evenodd", source("evenodd_cin_uncleared.cpp")});
    EXPECT_EQ(cpp.r.status, 1) << cpp.r.out << cpp.r.err;
    EXPECT_NE(cpp.r.out.find("(um sinal sozinho seguido de um branco)"), std::string::npos) << cpp.r.out;
    const tool_run broken = compare({"--casos", "2", "evenodd", source("broken/evenodd_broken.c")});
    EXPECT_EQ(broken.r.status, 1) << broken.r.err;
    EXPECT_NE(broken.r.out.find("ERRADO: nao compila\n"), std::string::npos) << broken.r.out;
    EXPECT_NE(broken.r.out.find("error"), std::string::npos) << broken.r.out;
    EXPECT_FALSE(broken.folders_left);
}

// The compiler runs in the learner's jail: a source that includes a file outside
// its folder shows nothing of it, where without the jail the compiler's message
// quotes its first line.
TEST(jail_only, a_compiler_sees_the_sources_folder_alone) {
    if (!jail_works()) GTEST_SKIP() << "bubblewrap is not at hand, or may not make namespaces";
    const std::string secret = temporary_folder(), folder = temporary_folder();
    std::ofstream(secret + "/segredo.txt") << "segredo do professor\n";
    std::ofstream(folder + "/meu_evenodd.c") << "#include \"" << secret << "/segredo.txt\"\nint main(void) { return 0; }\n";
    const tool_run jailed = compare({"--casos", "0", "evenodd", folder + "/meu_evenodd.c"});
    EXPECT_EQ(jailed.r.status, 1) << jailed.r.out << jailed.r.err;
    EXPECT_NE(jailed.r.out.find("ERRADO: nao compila\n"), std::string::npos) << jailed.r.out;
    EXPECT_EQ(jailed.r.out.find("professor"), std::string::npos) << jailed.r.out;
    EXPECT_FALSE(jailed.folders_left);
    const tool_run bare = compare({"--casos", "0", "--sem-isolamento", "evenodd", folder + "/meu_evenodd.c"});
    EXPECT_NE(bare.r.out.find("professor"), std::string::npos) << bare.r.out;
    fs::remove_all(secret);
    fs::remove_all(folder);
}

// C is linked with its maths library, as a learner's course expects.
TEST(compara_sources, a_c_source_may_call_the_maths_library) {
    const tool_run maths = compare({"--casos", "2", "evenodd", source("sources/evenodd_cbrt.c")});
    EXPECT_EQ(maths.r.status, 0) << maths.r.out << maths.r.err;
}

// The options given for a class are each learner's: a learner whose output is
// held until it ends is right with its whole input at once, and wrong at a terminal.
TEST(compara_class, each_learner_is_judged_with_the_options_given_for_the_class) {
    const std::string folder = temporary_folder();
    fs::create_directories(folder + "/ana");
    fs::copy_file(learner("evenodd_never_flushed"), folder + "/ana/evenodd");
    const tool_run terminal = compare({"--casos", "0", "--turma", folder, "evenodd"});
    EXPECT_EQ(terminal.r.status, 1) << terminal.r.out;
    const tool_run piped = compare({"--casos", "0", "--de-uma-vez", "--turma", folder, "evenodd"});
    EXPECT_EQ(piped.r.status, 0) << piped.r.out;
    EXPECT_NE(piped.r.out.find("\nana  "), std::string::npos) << piped.r.out;
    fs::remove_all(folder);
}

// An entry that cannot be read, a symbolic link to itself, is a row of its own
// wherever the folder lists it, and the class goes on.
TEST(compara_class, an_entry_that_cannot_be_read_is_a_row_and_the_class_goes_on) {
    const std::string alone = temporary_folder(), with_others = temporary_folder();
    fs::create_symlink("laco", alone + "/laco");
    fs::create_symlink("aaa", with_others + "/aaa");
    fs::copy_file(source("evenodd_from_1.c"), with_others + "/bruno.c");
    fs::create_symlink("zzz", with_others + "/zzz");
    const std::string why = "nao foi possivel ler ";
    const tool_run one = compare({"--casos", "0", "--turma", alone, "evenodd"});
    EXPECT_EQ(one.r.status, 1) << one.r.err;
    EXPECT_NE(one.r.out.find("\nlaco   -             " + why + "laco: "), std::string::npos) << one.r.out;
    const tool_run three = compare({"--casos", "0", "--turma", with_others, "evenodd"});
    EXPECT_EQ(three.r.status, 1) << three.r.err;
    EXPECT_NE(three.r.out.find("\naaa    -             " + why + "aaa: "), std::string::npos) << three.r.out;
    EXPECT_NE(three.r.out.find("\nbruno  0/32          caso 1"), std::string::npos) << three.r.out;
    EXPECT_NE(three.r.out.find("\nzzz    -             " + why + "zzz: "), std::string::npos) << three.r.out;
}

// A folder with two programs says which; names line up by the columns they take,
// in a UTF-8 terminal and in a plain one.
TEST(compara_class, a_row_says_which_programs_and_names_line_up_as_shown) {
    const std::string folder = temporary_folder();
    fs::create_directories(folder + "/\u00d3scar");
    fs::create_directories(folder + "/duplo");
    fs::create_directories(folder + "/solto");
    fs::copy_file(source("broken/evenodd_broken.c"), folder + "/\u00d3scar/evenodd.c");
    fs::copy_file(source("broken/evenodd_broken.c"), folder + "/duplo/b.c");
    fs::copy_file(source("evenodd_right.py"), folder + "/duplo/a.py");
    const tool_run plain = compare({"--casos", "0", "--turma", folder, "evenodd"});
    EXPECT_NE(plain.r.out.find("\nduplo  -             varios programas: a.py, b.c\n"), std::string::npos) << plain.r.out;
    EXPECT_NE(plain.r.out.find("\nOscar  -             nao compila: "), std::string::npos) << plain.r.out;
    const tool_run utf8 = compare({"--casos", "0", "--turma", folder, "evenodd"}, {"LC_ALL=C.UTF-8"});
    EXPECT_NE(utf8.r.out.find("\nduplo  -             vários programas: a.py, b.c\n"), std::string::npos) << utf8.r.out;
    EXPECT_NE(utf8.r.out.find("\n\u00d3scar  -             não compila: "), std::string::npos) << utf8.r.out;
    // By the alphabet, as a class list: Óscar among the o's, before solto.
    EXPECT_LT(utf8.r.out.find("\n\u00d3scar "), utf8.r.out.find("\nsolto ")) << utf8.r.out;
    EXPECT_LT(utf8.r.out.find("\nduplo "), utf8.r.out.find("\n\u00d3scar ")) << utf8.r.out;
    fs::remove_all(folder);
}

// A class of four: right, wrong, not compiling, and an empty folder.
TEST(compara_class, a_class_is_judged_as_a_table_csv_json_and_junit) {
    const std::string folder = temporary_folder();
    fs::create_directories(folder + "/ana");
    fs::create_directories(folder + "/carla");
    fs::create_directories(folder + "/dora");
    fs::copy_file(source("evenodd_right_no_flush.c"), folder + "/ana/evenodd.c");
    fs::copy_file(source("evenodd_variant.h"), folder + "/ana/evenodd_variant.h");
    fs::copy_file(source("evenodd_from_1.c"), folder + "/bruno.c");
    fs::copy_file(source("broken/evenodd_broken.c"), folder + "/carla/evenodd.c");
    const std::vector<std::string> common = {"--casos", "2", "--semente", "5", "-j", "2", "--turma", folder};
    const auto with = [&](std::string format) {
        std::vector<std::string> a = common;
        a.insert(a.end(), {"--formato", format, "evenodd"});
        return compare(a);
    };
    const tool_run text = with("texto");
    EXPECT_EQ(text.r.status, 1) << text.r.err;
    // The row of a source that does not compile holds the compiler's first error,
    // in the learner's own name for the file.
    const std::size_t carla = text.r.out.find("carla  -             nao compila: evenodd.c:5:");
    ASSERT_NE(carla, std::string::npos) << text.r.out;
    const std::string without_carla = text.r.out.substr(0, carla) + text.r.out.substr(text.r.out.find('\n', carla) + 1);
    EXPECT_EQ(without_carla,
              "valores-compara evenodd: 4 alunos (--semente 5)\n"
              "aluno  certos/casos  primeiro caso errado, ou o que o parou\n"
              "ana    34/34         certo\n"
              "bruno  0/34          caso 1 (10, 20, 30 e 40): a saida difere do esperado\n"
              "dora   -             sem programa\n")
        << text.r.out;

    const tool_run csv = with("csv");
    std::vector<compara::row> rows;
    ASSERT_TRUE(compara::read_csv(csv.r.out, rows)) << csv.r.out;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "ana");
    EXPECT_EQ(rows[0].verdict, "certo");
    EXPECT_EQ(rows[1].right, 0u);
    EXPECT_EQ(rows[2].verdict, "n\u00e3o compila");
    EXPECT_EQ(rows[3].verdict, "sem programa");
    // Every row holds the seed, and the same seed gives the same rows.
    for (const compara::row& r : rows) EXPECT_EQ(r.seed, 5u) << r.name;
    EXPECT_EQ(with("csv").r.out, csv.r.out);

    // JSON and JUnit as other tools read them, where Python is at hand to parse them.
    const std::string python = PYTHON3;
    if (python.empty()) GTEST_SKIP() << "no Python to parse JSON and XML with";
    for (const auto& [format, check] :
         {std::pair{"json", "import json,sys; d=json.load(sys.stdin); "
                            "assert [r['nome'] for r in d]==['ana','bruno','carla','dora']; "
                            "assert d[0]['certos']==34 and d[0]['veredicto']=='certo'; "
                            "assert d[2]['veredicto']=='n\\u00e3o compila'; assert all(r['semente']==5 for r in d)"},
          std::pair{"junit", "import sys, xml.etree.ElementTree as E; r=E.parse(sys.stdin).getroot(); "
                             "s=r.findall('testsuite'); assert [x.get('name') for x in s]==['ana','bruno','carla','dora']; "
                             "assert s[0].get('failures')=='0' and int(s[1].get('failures'))==34; "
                             "assert len(s[0].findall('testcase'))==34; "
                             "f=s[1].find('testcase/failure').text; "
                             "assert 'linha 6, coluna 35' in f and 'esperado' in f and 'veio' in f; "
                             "assert all(x.find('properties/property').get('value')=='5' for x in s)"}}) {
        const tool_run t = with(format);
        EXPECT_EQ(t.r.status, 1) << format;
        const std::string file = folder + "-saida." + format;
        std::ofstream(file) << t.r.out;
        EXPECT_EQ(std::system((python + " -c \"" + check + "\" < " + file).c_str()), 0) << t.r.out;
    }
    // One learner's JSON: the whole run, case by case.
    const tool_run one = compare({"--casos", "2", "--semente", "5", "--formato", "json", "evenodd", folder + "/bruno.c"});
    EXPECT_EQ(one.r.status, 1);
    std::ofstream(folder + "-um.json") << one.r.out;
    EXPECT_EQ(std::system((python + " -c \"import json,sys; d=json.load(sys.stdin); "
                                    "assert d['programa']=='evenodd' and d['semente']==5 and d['total']==34; "
                                    "assert d['certos']==0 and isinstance(d['isolado'], bool); "
                                    "c=d['casos'][0]; assert c['nome']=='10, 20, 30 e 40' and c['entrada']=='10 20 30 40\\n'; "
                                    "assert c['certo'] is False and c['porque']\" < " + folder + "-um.json").c_str()),
              0)
        << one.r.out;
    for (const char* file : {"-saida.json", "-saida.junit", "-um.json"}) fs::remove(folder + file);
    fs::remove_all(folder);
}

}  // namespace

// Where there is no /proc/self/exe (a mount namespace with an empty /proc stands
// for such a system), the tool started by its name through PATH finds the
// reference programs beside itself all the same.
TEST(compara_self, started_through_path_without_proc_it_finds_the_reference) {
    if (!jail_works()) GTEST_SKIP() << "bubblewrap is not at hand";
    if (address_sanitizer) GTEST_SKIP() << "the sanitizer's runtime reads the environment from /proc";
    const std::string bin = fs::path(program("valores-compara")).parent_path().string();
    const std::string command = "bwrap --ro-bind / / --bind /tmp /tmp --dev /dev --tmpfs /proc -- env LC_ALL=C PATH='" +
                                bin + "':/usr/bin:/bin valores-compara --sem-isolamento --de-uma-vez --casos 2 "
                                "--semente 3 evenodd '" + bin + "/evenodd' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("34 de 34 casos certos"), std::string::npos) << out;
}
