// The five programs in one module for the web page. Each is its own main, named for
// its program by the build; the page starts one by its name, in a fresh instance of
// the module, as a console starts a fresh process.
#include <emscripten.h>

#include <string_view>

int evenodd_main();
int overten_main();
int stockval_main();
int launcher_main();
int repeats_main();

namespace {

struct program {
    std::string_view name;
    int (*main)();
};

constexpr program programs[] = {{"evenodd", evenodd_main},
                                {"overten", overten_main},
                                {"stockval", stockval_main},
                                {"launcher", launcher_main},
                                {"repeats", repeats_main}};

}  // namespace

// The program's exit status, or 127 for a name that is none of them, as a shell says.
extern "C" EMSCRIPTEN_KEEPALIVE int valores_run(const char* name) {
    for (const program& p : programs)
        if (p.name == name) return p.main();
    return 127;
}
