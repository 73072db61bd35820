// The end-to-end sessions: a program, the bytes on its standard input, and exactly
// what it must print and its exit status. The native tests run them, and so does
// the web page's test, from the same table.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct session {
    const char* name;
    const char* program;
    std::string_view input;
    std::string output;  // with "\n" line ends, as the programs write them
    int status = 0;
    std::string errors = {};  // standard error, with "\n" line ends
};

std::span<const session> sessions();
