// valores-compara on Windows (under Wine in a cross build): the reference right
// against itself, a wrong learner failing at its case, the waits that a console
// shows judged as on Linux, a learner whose tree never
// ends stopped with no process and no folder left, paths with spaces, a class,
// the openers that cmd starts unseen, and a command that cannot start.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch.hpp"
#include "run.hpp"

namespace fs = std::filesystem;

namespace {

std::string learner(const char* name) { return std::string(LEARNERS_DIR) + "/" + name + ".exe"; }

// An argument as the tool's command line needs it: the test's runner joins them with blanks.
std::string quoted(const std::string& arg) { return "\"" + arg + "\""; }

// A path as the test's runner passes it, in the system's code page.
std::string in_code_page(const fs::path& path) {
    const std::wstring wide = path.wstring();
    std::string text(wide.size() * 4, '\0');
    text.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                                             text.data(), static_cast<int>(text.size()), nullptr, nullptr)));
    return text;
}

run_result compara(std::vector<std::string> arguments, const std::string& dir = {}) {
    run_options options;
    options.arguments = std::move(arguments);
    options.dir = dir;
    return run("valores-compara", "", options);
}

// Processes of the system now whose file is `exe`.
int processes_named(const char* exe) {
    HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int found = 0;
    for (BOOL more = Process32First(all, &entry); more; more = Process32Next(all, &entry))
        if (_stricmp(entry.szExeFile, exe) == 0) ++found;
    CloseHandle(all);
    return found;
}

// Ends every process whose file is `exe`, so that a fault leaves none to the next test.
void end_all(const char* exe) {
    HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(all, &entry); more; more = Process32Next(all, &entry))
        if (_stricmp(entry.szExeFile, exe) == 0)
            if (HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
                TerminateProcess(p, 1);
                CloseHandle(p);
            }
    CloseHandle(all);
}

constexpr const char* mode = "\nos bytes num tubo, e as esperas num console; sem isolamento\n";

TEST(compara_windows, each_reference_program_is_right_against_itself) {
    for (const char* name : {"evenodd", "overten", "stockval", "launcher", "repeats"}) {
        const run_result r = compara({"--casos", "3", "--semente", "7", name, program(name)});
        EXPECT_EQ(r.status, 0) << name << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(mode), std::string::npos) << r.out;
        EXPECT_TRUE(r.out.ends_with("casos certos\n")) << r.out;
        EXPECT_EQ(r.out.find("ERRADO"), std::string::npos) << r.out;
    }
}

TEST(compara_windows, a_wrong_learner_fails_at_its_first_wrong_case_with_lines_as_the_console_shows_them) {
    const run_result r = compara({"--casos", "0", "evenodd", learner("evenodd_from_1")});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("ERRADO em 32 casos (1–32): a saída difere do esperado\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Primeiro caso errado, o caso 1 (10, 20, 30 e 40):\n"), std::string::npos) << r.out;
    // The C runtime's "\r\n" is judged as the "\n" a person sees.
    EXPECT_NE(r.out.find("[Vector: (posicao par, conteudo): (1, 10) (3, 30)\\n]"), std::string::npos) << r.out;
}

// The verdicts that Linux gives these learners at a pseudo-terminal, word for word.
struct console_row {
    const char* learner;
    std::string verdict;
};

run_result judged_as_on_linux(const console_row& row) {
    const run_result r = compara({"--casos", "0", "evenodd", learner(row.learner)});
    EXPECT_EQ(r.status, row.verdict.find("ERRADO") == 0 ? 1 : 0) << row.learner << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(row.verdict), std::string::npos) << row.learner << "\n" << r.out;
    return r;
}

TEST(compara_windows, at_a_console_the_c_runtime_shows_each_prompt_flushed_or_not) {
    for (const char* right : {"evenodd_right_no_flush", "evenodd_right_flushed"})
        judged_as_on_linux({right, "\n32 de 32 casos certos\n"});
}

TEST(compara_windows, at_a_console_a_read_before_its_prompt_is_wrong_as_on_linux) {
    const std::string no_prompt = "ERRADO em 32 casos (1–32): esperou pela entrada sem mostrar o pedido \"\\nInsira o\n"
                                  "    1 do valor a guardar: \"\n";
    for (const char* wrong : {"evenodd_reads_first", "evenodd_reads_all_first", "evenodd_never_flushed"})
        judged_as_on_linux({wrong, no_prompt});
}

TEST(compara_windows, at_a_console_asking_for_more_than_the_case_has_is_wrong_as_on_linux) {
    // But for case 3, whose second line is empty: no console shows the read of
    // an empty line apart from a line end printed, and the report says so.
    const run_result r = judged_as_on_linux(
        {"evenodd_enter_to_end",
         "ERRADO em 12 casos (1, 2, 4–6, 11–13, 27, 28, 30, 31): pediu mais entrada do que\n    o caso tem\n"});
    EXPECT_NE(r.out.find("\n1 caso com uma linha em branco, cuja leitura o console não mostra: as esperas\n"
                         "    daí em diante não se julgaram\n"),
              std::string::npos)
        << r.out;
    // What the console showed at that wait.
    EXPECT_NE(r.out.find("  pediu mais entrada do que o caso tem; o que estava no ecrã quando esperou:\n"
                         "    [Insira o 4 do valor a guardar:\\n]\n"),
              std::string::npos)
        << r.out;
}

// Where the console cannot show a read, the case is judged by its bytes alone, and
// the report says so: the cases whose first line is not the last one read.
TEST(compara_windows, a_learner_whose_reads_the_console_cannot_show_is_judged_by_its_bytes) {
    const run_result r = compara({"--casos", "0", "--tempo", "1", "evenodd", learner("evenodd_no_echo")});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\n11 casos sem as esperas, que o console não mostrou: julgaram-se só os bytes\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(r.out.ends_with("\n32 de 32 casos certos\n")) << r.out;
}

// TMP, where the tool puts its scratch folders, set to `folder` for as long as
// this lives.
class tmp_as {
public:
    explicit tmp_as(const fs::path& folder) {
        old_.resize(GetEnvironmentVariableA("TMP", old_.data(), static_cast<DWORD>(old_.size())));
        SetEnvironmentVariableA("TMP", folder.string().c_str());
    }
    ~tmp_as() { SetEnvironmentVariableA("TMP", old_.c_str()); }
    tmp_as(const tmp_as&) = delete;
    tmp_as& operator=(const tmp_as&) = delete;

private:
    std::string old_ = std::string(32767, '\0');
};

// Runs that start at once each clear the folders that dead runs left, the same
// folders at the same time: each ends, and the folder is gone.
TEST(compara_windows, runs_that_start_at_once_clear_a_dead_runs_folder_together) {
    const fs::path temp = temporary_folder();
    const fs::path dead = temp / "valores-compara-999999-1";
    for (int d = 0; d < 4; ++d) {
        fs::create_directories(dead / "pasta" / std::to_string(d));
        for (int f = 0; f < 100; ++f) std::ofstream(dead / "pasta" / std::to_string(d) / std::to_string(f)) << "x";
    }
    {
        const tmp_as under(temp);
        std::vector<std::thread> runs;
        for (int k = 0; k < 4; ++k) runs.emplace_back(compara::remove_left_folders);
        for (std::thread& run : runs) run.join();
    }
    EXPECT_FALSE(fs::exists(dead));
    fs::remove_all(temp);
}

// `exe` run as `arguments` with TMP a folder of its own: the tool's result, and
// whether no process of the file and no folder of the tool's was left.
run_result with_nothing_left(const char* exe, std::vector<std::string> arguments) {
    // The tool's scratch folders go under TMP: a folder of this test's own.
    const fs::path temp = temporary_folder();
    const run_result r = [&] {
        const tmp_as under(temp);
        return compara(std::move(arguments));
    }();
    // The job's end reaches its processes a moment after the tool has ended.
    int left = processes_named(exe);
    for (int k = 0; k < 100 && left > 0; ++k, left = processes_named(exe))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    end_all(exe);
    EXPECT_EQ(left, 0) << exe;
    EXPECT_TRUE(fs::is_empty(temp)) << exe;
    fs::remove_all(temp);
    return r;
}

TEST(compara_windows, a_learner_whose_processes_never_end_is_stopped_with_no_process_or_folder_left) {
    const run_result r = with_nothing_left(
        "stockval_forever_tree.exe", {"--casos", "0", "--tempo", "0.5", "stockval", learner("stockval_forever_tree")});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("ERRADO em 3 casos (1–3): gastou mais de 0.5 s de processador\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("os casos 4 a 22 não foram corridos"), std::string::npos) << r.out;
}

// Right on a pipe, but at a console it starts a copy of itself and never ends:
// a person sees it so, and the console's run leaves nothing either.
TEST(compara_windows, a_learner_that_never_ends_at_a_console_alone_is_stopped_there_with_nothing_left) {
    const run_result r = with_nothing_left("evenodd_forever_at_console.exe",
                                           {"--casos", "0", "--tempo", "0.5", "evenodd",
                                            learner("evenodd_forever_at_console")});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("ERRADO em 3 casos (1–3): gastou mais de 0.5 s de processador\n"), std::string::npos) << r.out;
    // What the console showed when it was stopped: nothing.
    EXPECT_NE(r.out.find("em que estava:\n    []\n"), std::string::npos) << r.out;
}

TEST(compara_windows, a_learner_over_its_memory_is_stopped) {
    if (sizeof(void*) < 8) GTEST_SKIP() << "a 32-bit learner may not get the 1 GiB it asks for";
    const run_result r = compara({"--casos", "0", "--memoria", "64", "evenodd", learner("evenodd_memory_hog")});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("ERRADO em 32 casos (1–32): usou memória demais: mais do que o limite\n"), std::string::npos)
        << r.out;
}

TEST(compara_windows, a_program_in_a_folder_with_spaces_is_found_by_its_path_and_in_the_current_folder) {
    const fs::path folder = fs::path(temporary_folder()) / "meu programa";
    fs::create_directories(folder);
    fs::copy_file(program("evenodd"), folder / "meu evenodd.exe");
    const run_result by_path = compara({"--casos", "2", "evenodd", quoted((folder / "meu evenodd.exe").string())});
    EXPECT_EQ(by_path.status, 0) << by_path.out << by_path.err;
    // As cmd does, a command without a folder is looked for here first, with or without .exe.
    const run_result here = compara({"--casos", "2", "evenodd", quoted("meu evenodd")}, folder.string());
    EXPECT_EQ(here.status, 0) << here.out << here.err;
    fs::remove_all(folder.parent_path());
}

TEST(compara_windows, a_class_is_judged_a_learner_a_row) {
    // A name the tool takes from its command line in UTF-16, beyond ASCII.
    const fs::path folder = fs::path(temporary_folder()) / L"turma com espa\u00e7os";
    fs::create_directories(folder / "ana");
    fs::copy_file(program("evenodd"), folder / "ana" / "evenodd.exe");
    fs::copy_file(learner("evenodd_from_1"), folder / "rui.exe");
    std::ofstream(folder / "leia.txt") << "nada\n";
    const run_result r = compara(
        {"--casos", "0", "--semente", "3", "--formato", "csv", "--turma", quoted(in_code_page(folder)), "evenodd"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out,
              "nome,certos,casos,veredicto,primeiro_errado,semente\n"
              "\"ana\",32,32,\"certo\",\"\",3\n"
              "\"leia.txt\",0,0,\"sem programa\",\"\",3\n"
              "\"rui\",0,32,\"errado\",\"caso 1 (10, 20, 30 e 40): a saída difere do esperado\",3\n");
    fs::remove_all(folder.parent_path());
}

TEST(compara_windows, openers_on_path_are_caught_and_cmds_start_is_judged_by_output_and_folder) {
    const std::string unseen = "aqui o start da cmd abre o navegador sem passar pelo PATH";
    // xdg-open through cmd is a stand-in's, seen: its address is judged.
    const run_result commands = compara({"--casos", "0", "launcher", learner("launcher_right_commands")});
    EXPECT_EQ(commands.status, 0) << commands.out << commands.err;
    EXPECT_NE(commands.out.find(unseen), std::string::npos) << commands.out;
    const run_result other = compara({"--casos", "0", "launcher", learner("launcher_other_host")});
    EXPECT_EQ(other.status, 1) << other.out;
    EXPECT_NE(other.out.find("o programa abriu outro endereço (xdg-open https://www.google.com)"), std::string::npos)
        << other.out;
    // cmd's own start is not seen: the output and the folder decide.
    const run_result start = compara({"--casos", "0", "launcher", learner("launcher_start")});
    EXPECT_EQ(start.status, 0) << start.out << start.err;
    // Without the cases that open a site, and said so.
    const run_result no_sites = compara({"--casos", "0", "--sem-sites", "launcher", learner("launcher_start")});
    EXPECT_EQ(no_sites.status, 0) << no_sites.out;
    EXPECT_TRUE(no_sites.out.starts_with("valores-compara launcher: 3 casos, 0 deles ao acaso")) << no_sites.out;
    EXPECT_NE(no_sites.out.find("\n5 casos que abrem um site ficaram de fora (--sem-sites)\n"), std::string::npos)
        << no_sites.out;
    EXPECT_EQ(no_sites.out.find(unseen), std::string::npos) << no_sites.out;
}

// The stand-ins stand ahead of a real opener on PATH, which would leave a mark.
TEST(compara_windows, a_real_opener_on_path_is_never_started) {
    const fs::path folder = fs::temp_directory_path() / "valores-abridor-teste";
    fs::create_directories(folder);
    std::ofstream(folder / "xdg-open.cmd") << "@echo off\r\necho aberto> \"%~dp0aberto\"\r\n";
    std::wstring path(32767, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
    SetEnvironmentVariableW(L"PATH", (folder.wstring() + L";" + path).c_str());
    const run_result r = compara({"--casos", "0", "launcher", learner("launcher_right_commands")});
    SetEnvironmentVariableW(L"PATH", path.c_str());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(fs::exists(folder / "aberto"));
    fs::remove_all(folder);
}

TEST(compara_windows, a_command_that_cannot_start_or_a_wrong_option_gives_status_2) {
    const run_result missing = compara({"evenodd", "nada_disto.exe"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("valores-compara: não há nenhum ficheiro nada_disto.exe nesta pasta, nem no PATH"),
              std::string::npos)
        << missing.err;
    EXPECT_EQ(compara({"--nada", "evenodd", "x"}).status, 2);
}

}  // namespace
