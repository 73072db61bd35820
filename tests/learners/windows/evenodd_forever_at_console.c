/* A right evenodd on a pipe that, at a console, starts a copy of itself, and
   both wait there forever without reading. */
#include <stdio.h>
#include <windows.h>
#define BEFORE                                                                           \
    DWORD mode;                                                                          \
    if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {                         \
        wchar_t self[MAX_PATH], line[MAX_PATH + 16];                                     \
        STARTUPINFOW start = {sizeof start};                                             \
        PROCESS_INFORMATION child;                                                       \
        GetModuleFileNameW(NULL, self, MAX_PATH);                                        \
        swprintf(line, MAX_PATH + 16, L"\"%ls\" copia", self);                           \
        if (!wcsstr(GetCommandLineW(), L" copia"))                                       \
            CreateProcessW(self, line, NULL, NULL, FALSE, 0, NULL, NULL, &start, &child); \
        for (;;) Sleep(50);                                                              \
    }
#include "../evenodd_variant.h"
