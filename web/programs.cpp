// The five programs in one module for the web page. Each is its own main, named for
// its program by the build; the page starts one by its name, in a fresh instance of
// the module, as a console starts a fresh process.
#include <emscripten.h>

#include <string_view>

int evenodd_main(int argc, char** argv);
int overten_main(int argc, char** argv);
int stockval_main(int argc, char** argv);
int launcher_main(int argc, char** argv);
int repeats_main(int argc, char** argv);

namespace {

struct program {
    std::string_view name;
    int (*main)(int argc, char** argv);
};

constexpr program programs[] = {{"evenodd", evenodd_main},
                                {"overten", overten_main},
                                {"stockval", stockval_main},
                                {"launcher", launcher_main},
                                {"repeats", repeats_main}};

}  // namespace

// The program's exit status, or 127 for a name that is none of them, as a shell says.
// The page gives no arguments: the program's name alone, as a console would.
extern "C" EMSCRIPTEN_KEEPALIVE int valores_run(char* name) {
    char* arguments[] = {name, nullptr};
    for (const program& p : programs)
        if (p.name == name) return p.main(1, arguments);
    return 127;
}
