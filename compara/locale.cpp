// The ASCII forms of the tool's own accented words, for a reader whose terminal
// is not UTF-8.
#include "locale.hpp"

#include "report.hpp"

namespace compara {

std::string plain(std::string_view text) {
    static constexpr struct {
        std::string_view from, to;
    } forms[] = {{"á", "a"}, {"à", "a"}, {"â", "a"}, {"ã", "a"}, {"é", "e"}, {"ê", "e"}, {"í", "i"},
                 {"ó", "o"}, {"ô", "o"}, {"õ", "o"}, {"ú", "u"}, {"ç", "c"}, {"Á", "A"}, {"É", "E"},
                 {"Ó", "O"}, {"Ç", "C"}, {"–", "-"}, {"…", "..."}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        bool replaced = false;
        for (const auto& f : forms)
            if (text.substr(k, f.from.size()) == f.from) {
                out += f.to;
                k += f.from.size();
                replaced = true;
                break;
            }
        if (replaced) continue;
        // Any other byte beyond ASCII, a learner's letter among them, as the report
        // shows a byte it cannot print.
        const auto u = static_cast<unsigned char>(text[k++]);
        if (u < 0x80) out += static_cast<char>(u);
        else out += escaped(u);
    }
    return out;
}

}  // namespace compara
