// Preloaded into a program, makes the close of its standard output fail as a file
// system that reports a lost write only then would.
#include <dlfcn.h>

#include <cerrno>

extern "C" int close(int fd) {
    if (fd == 1) {
        errno = EIO;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
    return real(fd);
}
