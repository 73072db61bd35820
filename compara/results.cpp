// Writing and reading the results' formats, escaped as each format asks.
#include "results.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "report.hpp"

namespace compara {
namespace {

// The bytes from `at` that a document may hold as they are: one ASCII byte, or a
// printable character of well-formed UTF-8; 0 for any other byte, which the
// writers show as the report does, so that every document stays UTF-8.
std::size_t as_is(std::string_view text, std::size_t at) {
    // An ASCII control also gives 1 here, so each writer has to test for controls before it
    // appends `size` bytes as they are. `at` must lie inside `text`, since its byte is read
    // without a check.
    return static_cast<unsigned char>(text[at]) < 0x80 ? 1 : printable(text.substr(at));
}

// Returns the text with its quotes already round it, so callers join it straight after a colon.
// The loop moves by whole characters, or by one byte where as_is gives 0.
std::string json_text(std::string_view text) {
    std::string out = "\"";
    for (std::size_t k = 0; k < text.size();) {
        const char c = text[k];
        const auto u = static_cast<unsigned char>(c);
        const std::size_t size = as_is(text, k);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", u);
            out += code;
        } else if (size == 0) {
            // visible gives \xff for the byte 0xff, and a lone backslash before an x is not valid
            // JSON. With this second backslash the document holds \\xff, which a reader decodes to
            // the text \xff.
            out += '\\';
            out += visible(text.substr(k, 1));
        } else {
            out.append(text.substr(k, size));
        }
        k += size ? size : 1;
    }
    return out + "\"";
}

// The shortest text that reads back as the same double.
std::string json_number(double value) {
    // The shortest form of a double takes at most 24 characters, so to_chars has room enough. It
    // writes no closing zero, which is why the string is built from both ends.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Three bytes make a group of 24 bits, written as four digits of six bits, highest first. Empty
// input gives an empty text.
std::string base64(std::string_view bytes) {
    constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t k = 0; k < bytes.size(); k += 3) {
        // A last group of n bytes is filled up with zero bits and gives n + 1 digits, then "=" up
        // to four. For "Ma", n is 2 and the group 0x4d6100, which gives "TWE=".
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - k);
        unsigned long group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < n ? static_cast<unsigned char>(bytes[k + j]) : 0u);
        for (std::size_t j = 0; j < 4; ++j) out += j <= n ? digits[(group >> (18 - 6 * j)) & 63] : '=';
    }
    return out;
}

// A case as the engines name it, as the report does; and the cases that were
// not run (after three that did not end) by their numbers.
std::string case_name(const learner_result& r, std::size_t k) {
    // `k` counts from 0 and the name from 1. A case past the end of `r.cases` has no result to
    // take a name from, so its number stands alone.
    return "caso " + std::to_string(k + 1) + (k < r.cases.size() ? " (" + r.cases[k].name + ")" : "");
}

constexpr std::string_view not_run = "não foi corrido: 3 casos já não terminaram no tempo dado";

// Where a case went wrong, in plain text, as the report shows it.
std::string difference(const learner_result& r, std::size_t k) {
    // `r.total` may be greater than the number of results. Loops up to the total rely on this
    // test, and on the same one in case_name and case_right, before they reach into `r.cases`.
    if (k >= r.cases.size()) return std::string(not_run);
    const case_result& c = r.cases[k];
    // Empty for a right case. A wrong one without a detail still says why, so its message does not
    // depend on the detail being there.
    return c.right ? std::string() : c.detail.empty() ? c.why : c.detail;
}

// A case that was not run counts as wrong, and so earns no points.
bool case_right(const learner_result& r, std::size_t k) { return k < r.cases.size() && r.cases[k].right; }

double whole_mark(const options& o, const learner_result& r) {
    // Points are taken to the hundredth, 12.346 as 12.35, the unit in which marks shares them out.
    // Without points each case is worth one, and the least is 1, so that a result with no cases
    // does not get a maximum of 0.
    return o.points > 0 ? std::round(o.points * 100) / 100 : static_cast<double>(std::max<std::size_t>(r.total, 1));
}

std::string seconds_of(std::chrono::milliseconds time) {
    char text[32];
    // 1234 milliseconds become "1.234s"; the division is done in double so that the fraction is
    // kept.
    std::snprintf(text, sizeof text, "%.3fs", static_cast<double>(time.count()) / 1000);
    return text;
}

std::string classroom_object(std::string_view status, double max, const std::string& tests) {
    // `status` goes in without escaping, so it must be a plain word such as the callers' "pass",
    // "fail" and "error". `tests` is JSON already: objects from classroom_test, joined by commas.
    return "{\"version\": 1, \"status\": \"" + std::string(status) + "\", \"max_score\": " + json_number(max) +
           ", \"tests\": [" + tests + "]}";
}

std::string classroom_test(std::string_view name, std::string_view status, std::string_view message, double score,
                           std::string_view time) {
    // `name` and `message` may hold any bytes and go through json_text. `status` and `time` do
    // not, so they must hold nothing that JSON would need escaped.
    return "{\"name\": " + json_text(name) + ", \"status\": \"" + std::string(status) + "\", \"message\": " +
           json_text(message) + ", \"score\": " + json_number(score) + ", \"line_no\": 0, \"execution_time\": \"" +
           std::string(time) + "\"}";
}

// Text in a cell of a Markdown table, as it is read: every ASCII mark escaped, so
// that nothing in it is markup, HTML or the table's own bar; line ends and tabs
// as spaces, other control bytes as the report shows them.
std::string markdown_cell(std::string_view text) {
    std::string out;
    for (std::size_t k = 0; k < text.size();) {
        const auto u = static_cast<unsigned char>(text[k]);
        const std::size_t size = as_is(text, k);
        // A line end left as it is would end the table's row in the middle of the cell.
        if (u == '\n' || u == '\r' || u == '\t') out += ' ';
        else if (u < 0x20 || u == 0x7f) out += visible(text.substr(k, 1));
        else if (u < 0x80 && std::ispunct(u)) out += std::string("\\") + text[k];
        else if (size == 0) out += visible(text.substr(k, 1));
        else out.append(text.substr(k, size));
        k += size ? size : 1;
    }
    return out;
}

std::string csv_field(std::string_view text) {
    // Quoted whether it needs it or not, so commas and line ends can stay in the field as they
    // are. A quote is doubled, a"b becoming "a""b", which read_csv undoes.
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

// The markup characters as entities, and control bytes, which XML 1.0 cannot
// hold at all, as the report writes them.
std::string xml_text(std::string_view text) {
    std::string out;
    for (std::size_t k = 0; k < text.size();) {
        const char c = text[k];
        const auto u = static_cast<unsigned char>(c);
        const std::size_t size = as_is(text, k);
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c == '\n') out += "&#10;";
        else if (c == '\t') out += c;
        else if (u < 0x20 || size == 0) out += visible(text.substr(k, 1));
        else out.append(text.substr(k, size));
        k += size ? size : 1;
    }
    return out;
}

std::string seed_property(unsigned long long seed) {
    // One string for both forms of as_junit's suite, placed before its test cases.
    return "    <properties><property name=\"semente\" value=\"" + std::to_string(seed) + "\"/></properties>\n";
}

row row_of(const std::string& name, const learner_result& r, unsigned long long seed) {
    // The values go in by position: the two counts stand side by side, and so do the two texts, so
    // a swap would still compile. The order is also that of the CSV columns.
    return {name, r.right, r.total, r.verdict, r.first_wrong, seed};
}

std::string as_csv(const std::vector<row>& rows) {
    // read_csv skips this line unread and takes the columns by position, so a change in their
    // order or number has to be made in both functions.
    std::string out = "nome,certos,casos,veredicto,primeiro_errado,semente\n";
    for (const row& r : rows)
        out += csv_field(r.name) + "," + std::to_string(r.right) + "," + std::to_string(r.total) + "," +
               csv_field(r.verdict) + "," + csv_field(r.first_wrong) + "," + std::to_string(r.seed) + "\n";
    return out;
}

std::string as_json(const std::vector<row>& rows) {
    std::string out = "[";
    for (const row& r : rows) {
        // A size above 1 means that a row already follows the opening bracket, so a comma is due
        // first. With no rows the result is a bracket, a line end and the closing bracket, still
        // valid JSON.
        out += out.size() > 1 ? ",\n " : "\n ";
        out += "{\"nome\": " + json_text(r.name) + ", \"certos\": " + std::to_string(r.right) +
               ", \"casos\": " + std::to_string(r.total) + ", \"veredicto\": " + json_text(r.verdict) +
               ", \"primeiro_errado\": " + json_text(r.first_wrong) + ", \"semente\": " + std::to_string(r.seed) + "}";
    }
    return out + "\n]\n";
}

std::string as_table(const std::string& program, const std::vector<row>& rows) {
    // The width of "aluno". Starting from it keeps `wide - 5` below from going under zero, where
    // an unsigned value would wrap to a huge count of blanks.
    std::size_t wide = 5;
    for (const row& r : rows) wide = std::max(wide, columns(r.name));
    // The seed shown is the first row's, standing for the whole table, so this reads true where
    // the rows share one seed.
    std::string out = "valores-compara " + program + ": " + std::to_string(rows.size()) +
                      (rows.size() == 1 ? " aluno" : " alunos") +
                      (rows.empty() ? "" : " (--semente " + std::to_string(rows[0].seed) + ")") + "\n";
    out += "aluno" + std::string(wide - 5 + 2, ' ') + "certos/casos  primeiro caso errado, ou o que o parou\n";
    for (const row& r : rows) {
        // A total of 0 means there was nothing to count, and a dash says so better than "0/0".
        const std::string score = r.total ? std::to_string(r.right) + "/" + std::to_string(r.total) : "-";
        // Names are padded by columns and not by bytes, so that an accented one lines up. The
        // score fills 14 columns, the 12 of "certos/casos" and two blanks: "7/10" gets ten blanks,
        // and a score too long for the column still gets one.
        out += r.name + std::string(wide - columns(r.name) + 2, ' ') + score +
               std::string(score.size() < 14 ? 14 - score.size() : 1, ' ') +
               (r.verdict == "certo" ? std::string("certo") : r.first_wrong.empty() ? r.verdict : r.first_wrong) + "\n";
    }
    return out;
}

std::string as_json(const options& o, const learner_result& r) {
    std::string out = "{\"programa\": " + json_text(o.program);
    if (!o.name.empty()) out += ", \"nome\": " + json_text(o.name);
    out += ", \"semente\": " + std::to_string(o.seed) + ", \"certos\": " + std::to_string(r.right) +
           ", \"total\": " + std::to_string(r.total) + ", \"isolado\": " + (r.jailed ? "true" : "false") +
           ", \"veredicto\": " + json_text(r.verdict) + ", \"casos\": [";
    // Lists the cases that have a result. "total" comes from `r.total`, so it can be greater than
    // the length of this list.
    for (std::size_t k = 0; k < r.cases.size(); ++k) {
        const case_result& c = r.cases[k];
        out += std::string(k ? "," : "") + "\n  {\"nome\": " + json_text(c.name) + ", \"entrada\": " +
               json_text(c.input) + ", \"certo\": " + (c.right ? "true" : "false") + ", \"porque\": " +
               json_text(c.why) + "}";
    }
    return out + (r.cases.empty() ? "]}\n" : "\n]}\n");
}

std::string as_junit(const options& o, const learner_result& r) {
    const std::string suite = o.name.empty() ? o.program : o.name;
    // Counted over `r.cases`, as the "tests" number below is, so both agree with the testcase
    // elements that the loop writes.
    std::size_t failures = r.cases.size() - static_cast<std::size_t>(std::count_if(
                                                 r.cases.begin(), r.cases.end(), [](const case_result& c) { return c.right; }));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
    const std::string properties = seed_property(o.seed);
    // Without a build there are no cases to list, so the program itself stands as one failed test
    // that carries the report. The verdict is matched by its exact text, here and in the other
    // writers.
    if (r.verdict == "não compila") {
        out += "  <testsuite name=\"" + xml_text(suite) + "\" tests=\"1\" failures=\"1\">\n" + properties + "    <testcase name=\"" +
               xml_text(o.program) + "\" classname=\"" + xml_text(suite) + "\"><failure message=\"não compila\">" +
               xml_text(r.report) + "</failure></testcase>\n  </testsuite>\n";
    } else {
        out += "  <testsuite name=\"" + xml_text(suite) + "\" tests=\"" + std::to_string(r.cases.size()) +
               "\" failures=\"" + std::to_string(failures) + "\">\n" + properties;
        for (const case_result& c : r.cases) {
            out += "    <testcase name=\"" + xml_text(c.name) + "\" classname=\"" + xml_text(suite + "." + o.program) + "\"";
            // Where it goes wrong, as the report shows it: the line and column, the
            // expected text beside the learner's.
            out += c.right ? "/>\n" : "><failure message=\"" + xml_text(c.why) + "\">" + xml_text(c.detail) +
                                          "</failure></testcase>\n";
        }
        out += "  </testsuite>\n";
    }
    return out + "</testsuites>\n";
}

// Gives one mark per case, in case order, and nothing for a total of 0. `points` not above 0 means
// one point for each case.
std::vector<double> marks(double points, std::size_t total) {
    std::vector<double> each;
    if (total == 0) return each;
    // In hundredths, each case the difference of two running shares: they add
    // up to the whole, and none differs from another by more than a hundredth.
    const auto whole = static_cast<unsigned long long>(std::llround((points > 0 ? points : static_cast<double>(total)) * 100));
    double sum = 0;
    for (std::size_t k = 0; k + 1 < total; ++k) {
        // With 10 points over 3 cases, `whole` is 1000 and the running shares are 333 and 666, so
        // the first two get 3.33 each and the last 3.34. With more cases than hundredths some
        // marks are 0: 1 point over 200 cases gives 0 and 0.01 in turn.
        each.push_back(static_cast<double>(whole * (k + 1) / total - whole * k / total) / 100);
        sum += each.back();
    }
    // The last takes what the others' sum leaves, to the last bit, so that the
    // engine's sum is the whole mark and not a hair off it.
    const double target = static_cast<double>(whole) / 100;
    double last = target - sum;
    // `target - sum` is itself rounded, so adding it back can miss by a bit. Each step moves
    // `last` to the next double towards the target, and the bound ends the loop if no value hits
    // it exactly.
    for (int step = 0; step < 8 && sum + last != target; ++step)
        last = std::nextafter(last, sum + last < target ? INFINITY : -INFINITY);
    each.push_back(last);
    return each;
}

std::string as_classroom(const options& o, const learner_result& r) {
    const double max = whole_mark(o, r);
    if (r.verdict == "não compila")
        return base64(classroom_object("error", max, classroom_test("compilação", "error", r.report, 0, "0.000s")));
    const std::vector<double> mark = marks(max, r.total);
    std::string tests;
    bool all = true;
    // Goes to `r.total` and not to the number of results, so that cases that were not run appear
    // too, failed, with no points and a time of zero.
    for (std::size_t k = 0; k < r.total; ++k) {
        const bool right = case_right(r, k);
        all = all && right;
        tests += std::string(k ? ", " : "") +
                 classroom_test(case_name(r, k), right ? "pass" : "fail", difference(r, k), right ? mark[k] : 0,
                                seconds_of(k < r.cases.size() ? r.cases[k].time : std::chrono::milliseconds(0)));
    }
    return base64(classroom_object(all ? "pass" : "fail", max, tests));
}

std::string as_gradescope(const options& o, const learner_result& r) {
    const double max = whole_mark(o, r);
    if (r.verdict == "não compila")
        return "{\"score\": 0, \"output\": " + json_text(r.report) + ", \"tests\": [{\"name\": \"compilação\", "
               "\"score\": 0, \"max_score\": " + json_number(max) + ", \"status\": \"failed\", \"output\": " +
               json_text(r.report) + "}]}\n";
    const std::vector<double> mark = marks(max, r.total);
    std::string tests;
    double score = 0;
    for (std::size_t k = 0; k < r.total; ++k) {
        const bool right = case_right(r, k);
        // Added in the same order as marks adds them. Floating-point sums depend on order, and
        // this one lets a fully right result reach "max_score" exactly.
        if (right) score += mark[k];
        tests += std::string(k ? ",\n  " : "\n  ") + "{\"name\": " + json_text(case_name(r, k)) +
                 ", \"score\": " + json_number(right ? mark[k] : 0) + ", \"max_score\": " + json_number(mark[k]) +
                 ", \"status\": \"" + (right ? "passed" : "failed") + "\", \"output\": " +
                 json_text(difference(r, k)) + "}";
    }
    const std::string summary = std::to_string(r.right) + " de " + std::to_string(r.total) + " casos certos" +
                                (r.first_wrong.empty() ? "" : "; o primeiro errado: " + r.first_wrong);
    return "{\"score\": " + json_number(score) + ", \"output\": " + json_text(summary) + ", \"tests\": [" + tests +
           (tests.empty() ? "]}\n" : "\n]}\n");
}

std::string as_markdown(const options& o, const learner_result& r) {
    std::string out = "### valores-compara " + markdown_cell(o.program) + ": " + std::to_string(r.right) + " de " +
                      std::to_string(r.total) + " casos certos\n\n";
    // No table here: the title and this one line are the whole text.
    if (r.verdict == "não compila") return out + markdown_cell(r.first_wrong) + "\n";
    const double max = whole_mark(o, r);
    const std::vector<double> mark = marks(max, r.total);
    out += "| caso | resultado | pontos |\n| --- | --- | --- |\n";
    for (std::size_t k = 0; k < r.total; ++k) {
        const bool right = case_right(r, k);
        const std::string why = k < r.cases.size() ? r.cases[k].why : std::string(not_run);
        out += "| " + markdown_cell(case_name(r, k)) + " | " + (right ? "certo" : "errado: " + markdown_cell(why)) + " | " +
               json_number(right ? mark[k] : 0) + " de " + json_number(mark[k]) + " |\n";
    }
    return out;
}

// Any name not matched below, an empty one included, gives the plain report. as_classroom returns
// bare base64, so its line end is added here.
std::string in_format(std::string_view format, const options& o, const learner_result& r) {
    if (format == "markdown") return as_markdown(o, r);
    if (format == "csv") return as_csv({row_of(o.name, r, o.seed)});
    if (format == "json") return as_json(o, r);
    if (format == "junit") return as_junit(o, r);
    if (format == "classroom") return as_classroom(o, r) + "\n";
    if (format == "gradescope") return as_gradescope(o, r);
    return r.report;
}

std::string error_result(std::string_view format, const options& o, std::string_view why) {
    // There is no learner_result here to count cases from, so without points the maximum is 1.
    const double max = o.points > 0 ? std::round(o.points * 100) / 100 : 1;
    if (format == "classroom")
        return base64(classroom_object("error", max, classroom_test("valores-compara", "error", why, 0, "0.000s"))) + "\n";
    if (format == "gradescope") return "{\"score\": 0, \"output\": " + json_text(why) + ", \"tests\": []}\n";
    // The other formats have no document for an error of the tool itself; the caller gets an empty
    // text.
    return {};
}

// Reads what as_csv writes and adds to `rows` without clearing it. On false, the rows read before
// the bad line are still there.
bool read_csv(std::string_view text, std::vector<row>& rows) {
    const std::size_t header = text.find('\n');
    if (header == text.npos) return false;
    text.remove_prefix(header + 1);
    while (!text.empty()) {
        // One empty field to begin with, since a line without commas still has a field. Each comma
        // outside quotes opens the next.
        std::vector<std::string> fields(1);
        bool quoted = false;
        std::size_t k = 0;
        for (; k < text.size(); ++k) {
            const char c = text[k];
            if (quoted) {
                // Inside quotes, two quotes stand for one, and the extra step skips the second. So
                // "a""b" gives a"b, and a quote followed by anything else closes the quoted part.
                if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') fields.back() += '"', ++k;
                else if (c == '"') quoted = false;
                else fields.back() += c;
            } else if (c == '"') quoted = true;
            else if (c == ',') fields.emplace_back();
            else if (c == '\n') break;
            else fields.back() += c;
        }
        // `k` stands on the line end, or at the end of the text when the last line has none; the
        // bound keeps remove_prefix inside the text then.
        text.remove_prefix(std::min(k + 1, text.size()));
        // A blank line has one field, so it too makes the reading fail.
        if (fields.size() != 6) return false;
        rows.push_back({fields[0], std::stoul(fields[1]), std::stoul(fields[2]), fields[3], fields[4], std::stoull(fields[5])});
    }
    return true;
}

}  // namespace compara
