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

// Each case's mark: `points` (one a case where it is 0) shared evenly over
// `total` cases, to the hundredth, so that the marks add up to `points` exactly
// as the engines add them: left to right, in double precision.
std::vector<double> marks(double points, std::size_t total);

// A GitHub Classroom runner's result: the base64 of its JSON object, with a test
// and its mark for each case.
std::string as_classroom(const options& o, const learner_result& r);
// Gradescope's results.json, with a test and its mark for each case.
std::string as_gradescope(const options& o, const learner_result& r);
// A Markdown table of the cases, for a page such as a CI job's summary.
std::string as_markdown(const options& o, const learner_result& r);
// One learner's results in `format`, the text report as it is.
std::string in_format(std::string_view format, const options& o, const learner_result& r);
// What the formats that tell an error say when the tool could not judge, for
// `why`; empty for the formats that do not.
std::string error_result(std::string_view format, const options& o, std::string_view why);

// A <testsuite>'s <properties>, which hold the seed.
std::string seed_property(unsigned long long seed);

// Text as XML holds it, in an attribute or an element.
std::string xml_text(std::string_view text);

// The rows of a CSV text that as_csv wrote; false when it is not such a text.
bool read_csv(std::string_view text, std::vector<row>& rows);

}  // namespace compara
