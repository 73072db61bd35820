// Results for other tools: one learner's, or a class's rows, as CSV, JSON or
// JUnit XML, and a class's rows as a table for the reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "options.hpp"
#include "session.hpp"

namespace compara {

// A class's row: one learner.
struct row {
    std::string name;
    std::size_t right = 0, total = 0;
    std::string verdict, first_wrong;
    unsigned long long seed = 0;  // of the random cases, so that a row can be judged again
};

row row_of(const std::string& name, const learner_result& r, unsigned long long seed);

std::string as_csv(const std::vector<row>& rows);
std::string as_json(const std::vector<row>& rows);
// The class's rows for the reader, aligned by the columns each name takes, under
// a line that names the program and the seed.
std::string as_table(const std::string& program, const std::vector<row>& rows);
std::string as_json(const options& o, const learner_result& r);
// A <testsuites> document with a <testsuite> for the program, named by the
// learner where there is a name, and a <testcase> for each case.
std::string as_junit(const options& o, const learner_result& r);

// A <testsuite>'s <properties>, which hold the seed.
std::string seed_property(unsigned long long seed);

// Text as XML holds it, in an attribute or an element.
std::string xml_text(std::string_view text);

// The rows of a CSV text that as_csv wrote; false when it is not such a text.
bool read_csv(std::string_view text, std::vector<row>& rows);

}  // namespace compara
