// The report's text: plain ASCII, with line ends and blanks made visible.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace compara {

// `text` as lines in brackets, each line end shown as \n and every byte that is not
// printable ASCII as \xNN, so that blanks at an end show against the bracket.
std::string shown(std::string_view text, std::string_view indent);

// A few lines of `text` around byte `at`, shown, with a mark under that byte.
std::string around(std::string_view text, std::size_t at, std::string_view indent);

// Line and column of byte `at`, both from 1.
std::string place(std::string_view text, std::size_t at);

}  // namespace compara
