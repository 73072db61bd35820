// Writing and reading the results' formats, escaped as each format asks.
#include "results.hpp"

#include <algorithm>
#include <cstdio>

#include "report.hpp"

namespace compara {
namespace {

// The bytes from `at` that a document may hold as they are: one ASCII byte, or a
// printable character of well-formed UTF-8; 0 for any other byte, which the
// writers show as the report does, so that every document stays UTF-8.
std::size_t as_is(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]) < 0x80 ? 1 : printable(text.substr(at));
}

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
            out += '\\';
            out += visible(text.substr(k, 1));
        } else {
            out.append(text.substr(k, size));
        }
        k += size ? size : 1;
    }
    return out + "\"";
}

std::string csv_field(std::string_view text) {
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
    return "    <properties><property name=\"semente\" value=\"" + std::to_string(seed) + "\"/></properties>\n";
}

row row_of(const std::string& name, const learner_result& r, unsigned long long seed) {
    return {name, r.right, r.total, r.verdict, r.first_wrong, seed};
}

std::string as_csv(const std::vector<row>& rows) {
    std::string out = "nome,certos,casos,veredicto,primeiro_errado,semente\n";
    for (const row& r : rows)
        out += csv_field(r.name) + "," + std::to_string(r.right) + "," + std::to_string(r.total) + "," +
               csv_field(r.verdict) + "," + csv_field(r.first_wrong) + "," + std::to_string(r.seed) + "\n";
    return out;
}

std::string as_json(const std::vector<row>& rows) {
    std::string out = "[";
    for (const row& r : rows) {
        out += out.size() > 1 ? ",\n " : "\n ";
        out += "{\"nome\": " + json_text(r.name) + ", \"certos\": " + std::to_string(r.right) +
               ", \"casos\": " + std::to_string(r.total) + ", \"veredicto\": " + json_text(r.verdict) +
               ", \"primeiro_errado\": " + json_text(r.first_wrong) + ", \"semente\": " + std::to_string(r.seed) + "}";
    }
    return out + "\n]\n";
}

std::string as_table(const std::string& program, const std::vector<row>& rows) {
    std::size_t wide = 5;
    for (const row& r : rows) wide = std::max(wide, columns(r.name));
    std::string out = "valores-compara " + program + ": " + std::to_string(rows.size()) +
                      (rows.size() == 1 ? " aluno" : " alunos") +
                      (rows.empty() ? "" : " (--semente " + std::to_string(rows[0].seed) + ")") + "\n";
    out += "aluno" + std::string(wide - 5 + 2, ' ') + "certos/casos  primeiro caso errado, ou o que o parou\n";
    for (const row& r : rows) {
        const std::string score = r.total ? std::to_string(r.right) + "/" + std::to_string(r.total) : "-";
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
    std::size_t failures = r.cases.size() - static_cast<std::size_t>(std::count_if(
                                                 r.cases.begin(), r.cases.end(), [](const case_result& c) { return c.right; }));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
    const std::string properties = seed_property(o.seed);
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

bool read_csv(std::string_view text, std::vector<row>& rows) {
    const std::size_t header = text.find('\n');
    if (header == text.npos) return false;
    text.remove_prefix(header + 1);
    while (!text.empty()) {
        std::vector<std::string> fields(1);
        bool quoted = false;
        std::size_t k = 0;
        for (; k < text.size(); ++k) {
            const char c = text[k];
            if (quoted) {
                if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') fields.back() += '"', ++k;
                else if (c == '"') quoted = false;
                else fields.back() += c;
            } else if (c == '"') quoted = true;
            else if (c == ',') fields.emplace_back();
            else if (c == '\n') break;
            else fields.back() += c;
        }
        text.remove_prefix(std::min(k + 1, text.size()));
        if (fields.size() != 6) return false;
        rows.push_back({fields[0], std::stoul(fields[1]), std::stoul(fields[2]), fields[3], fields[4], std::stoull(fields[5])});
    }
    return true;
}

}  // namespace compara
