// The reader's character set: the report is written in UTF-8 with accents where
// the terminal takes it, and in plain ASCII elsewhere.
#pragma once

#include <cstdio>
#include <string_view>

namespace compara {

// True when the locale's character set, from the environment, is UTF-8.
bool utf8_locale();

// Writes all of `text`, in UTF-8, to `to`, as the reader's console shows it;
// false when it could not be written, with errno.
bool put(std::FILE* to, std::string_view text);

}  // namespace compara
