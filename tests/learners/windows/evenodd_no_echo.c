/* A right evenodd that turns the console's echo off, as a password prompt does:
   no read of its shows at the console. */
#include <windows.h>
#define BEFORE                                                                   \
    {                                                                            \
        DWORD mode;                                                              \
        HANDLE in = GetStdHandle(STD_INPUT_HANDLE);                              \
        if (GetConsoleMode(in, &mode)) SetConsoleMode(in, mode & ~ENABLE_ECHO_INPUT); \
    }
#include "../evenodd_variant.h"
