// The verdicts: a learner's run of one case against the reference's, the fixed
// parts byte for byte, the free parts by their rules, the waits, the status, the
// opener, the folder and the programs it started.
#include "judge.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "report.hpp"
#include "system.hpp"

namespace compara {
namespace {

// Both ends are included, and every prompt starts with its own newline and has none after it, so
// prompts(1, 10) is one unbroken text that can be searched for or compared whole.
std::string prompts(int from, int to) {
    std::string text;
    for (int k = from; k <= to; ++k) text += "\nInsira o " + std::to_string(k) + " do valor a guardar: ";
    return text;
}

// When one text is the start of the other, the answer is the shorter length: "abc" against "abcd"
// gives 3. Callers therefore compare the result with the length of the text they expect; anything
// less means a mismatch or an early end.
std::size_t first_difference(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k)
        if (a[k] != b[k]) return k;
    return n;
}

verdict wrong(std::size_t at, std::string why, std::string allowed = {}) {
    return {false, at, std::move(why), std::move(allowed), verdict::view::texts, {}};
}

verdict alone(std::size_t at, std::string why) { return {false, at, std::move(why), {}, verdict::view::alone, {}}; }

verdict waited(std::size_t at, std::string why) { return {false, at, std::move(why), {}, verdict::view::wait, {}}; }

// Launcher: the ten prompts of every pass, with the option asked for by any text,
// or none, before or after them; a refused option's message; and at the end the
// report of a site, at any host name without a scheme, or of the folder.
constexpr std::string_view refused = "\nErro! Escolha opcao 1, 2 ou 3";
constexpr std::string_view site = "\nO programa abre 1 seguidas o site ";
constexpr std::string_view folder = "\nO programa acria uma pasta com o nome lorvex42";

bool host_name(std::string_view host) {
    // At least one dot is required, so a bare word is not taken for a site.
    if (host.empty() || host.size() > 253 || host.find('.') == host.npos) return false;
    std::size_t label = 0;
    // k goes one past the last character, so that the final label is checked as if a dot followed
    // it.
    for (std::size_t k = 0; k <= host.size(); ++k) {
        if (k == host.size() || host[k] == '.') {
            // The empty label is tested first, which keeps host[k - 1] from being read at k = 0.
            // It also refuses "a..b" and a dot at either end.
            if (label == 0 || label > 63 || host[k - 1] == '-' || host[k - label] == '-') return false;
            label = 0;
        } else if (std::isalnum(static_cast<unsigned char>(host[k])) || host[k] == '-') {
            ++label;
        } else {
            return false;
        }
    }
    return true;
}

// The number at the front of `text`, as "%d" prints an int: its length, 0 if none.
std::size_t integer_at(std::string_view text, long long& value) {
    std::size_t k = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const std::size_t digits = k;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
    // A leading zero, as in "007", is not how an int is printed. The limit of ten digits also
    // keeps std::stoll below from overflowing.
    if (k == digits || (text[digits] == '0' && k > digits + 1) || k - digits > 10) return 0;
    value = std::stoll(std::string(text.substr(0, k)));
    // Ten digits can still be too large for an int: 2147483648 gets this far and gives 0.
    return value >= INT_MIN && value <= INT_MAX ? k : 0;
}

// How far `text` follows `pattern`, a reference's output in which every
// any_value stands for any integer; `whole`: to its end, and no further.
std::size_t follows(std::string_view pattern, std::string_view text, bool& whole) {
    // p walks the pattern and t the text; they drift apart because a number may have a different
    // length from any_value. With the pattern "x 1111111111 y" and the text "x 7 y", the literal
    // takes t to 2, the number to 3 and the last literal to 5, the whole text.
    std::size_t p = 0, t = 0;
    whole = false;
    for (;;) {
        const std::size_t hole = pattern.find(any_value, p);
        const std::string_view literal = pattern.substr(p, hole == pattern.npos ? pattern.npos : hole - p);
        const std::size_t same = first_difference(literal, text.substr(t));
        // Either a byte differs or the text ends inside the literal. Past this line t is at most
        // text.size(), so the later substr calls cannot throw.
        if (same < literal.size()) return t + same;
        t += literal.size();
        if (hole == pattern.npos) {
            whole = t == text.size();
            return t;
        }
        long long ignored = 0;
        const std::size_t length = integer_at(text.substr(t), ignored);
        // A hole must hold an integer; the text parts from the pattern where one should have
        // started.
        if (length == 0) return t;
        t += length;
        p = hole + any_value.size();
    }
}

// The text of the line that the terminal's cursor is on at `end`: what a person
// sees as the question when the program stops for them.
std::string_view pending(std::string_view out, std::size_t end) {
    // The search starts at end - 1, and the newline it finds is kept in the result. For "a\nB: "
    // with end at 5 the question is "\nB: ", so a program that shows it must also start it on a
    // new line.
    const std::size_t start = end == 0 ? 0 : out.rfind('\n', end - 1);
    return start == out.npos ? out.substr(0, end) : out.substr(start, end - start);
}

std::string quoted(std::string_view text) {
    std::string q = visible(text);
    q.insert(q.begin(), '"');
    return q += '"';
}

// "\r\n" as the "\n" that a console shows.
std::string without_returns(std::string_view text) {
    std::string kept;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] != '\r' || k + 1 == text.size() || text[k + 1] != '\n') kept += text[k];
    return kept;
}

// A text's first line, as a reason shows it: made visible, in brackets, cut short.
std::string first_line(std::string_view text) {
    const std::size_t end = text.find('\n');
    const std::string line = visible(text.substr(0, end == text.npos ? end : end + 1));
    const std::string_view cut = whole_characters(line, 60);
    return "[" + std::string(cut) + (cut.size() < line.size() ? "…]" : "]");
}

// The openers that stand for a browser, apart from the other commands recorded.
bool is_opener(std::string_view call) {
    // The name must be the whole call or be followed by a space, so a longer command that merely
    // begins with one of these still counts as an opener.
    for (std::string_view other : {"pause", "clear", "cls"})
        if (call == other || call.starts_with(std::string(other) + " ")) return false;
    return true;
}

// The host in an opener's argument: with or without a scheme, up to a path or port.
std::string host_of(std::string_view address) {
    if (const std::size_t scheme = address.find("://"); scheme != address.npos) address.remove_prefix(scheme + 3);
    address = address.substr(0, address.find_first_of("/:?#"));
    std::string host(address);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

// Writes the mode as a directory listing does, from the owner's read bit down: 0755 gives
// "drwxr-xr-x".
std::string mode_text(unsigned mode) {
    std::string text = "d";
    const char* marks = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) text += (mode >> (8 - bit)) & 1 ? marks[bit] : '-';
    // The sticky, setgid and setuid bits have no column of their own and take over the execute
    // column of others, group and owner. A small letter means that the execute bit is set too:
    // 01777 ends in "rwt", 01776 in "rwT".
    if (mode & 01000) text[9] = mode & 1 ? 't' : 'T';
    if (mode & 02000) text[6] = mode & 010 ? 's' : 'S';
    if (mode & 04000) text[3] = mode & 0100 ? 's' : 'S';
    return text;
}

}  // namespace

verdict launcher_output(std::string_view reference, std::string_view learner) {
    const std::string ten = prompts(1, 10);
    std::size_t passes = 1;
    for (std::size_t at = reference.find(refused); at != reference.npos; at = reference.find(refused, at + 1)) ++passes;
    const bool to_folder = reference.ends_with(folder);
    const std::string asked = "os dez pedidos de valores, com o pedido da opção (qualquer texto, ou nenhum) "
                              "antes ou depois deles";
    std::size_t at = 0;
    for (std::size_t pass = 1; pass <= passes; ++pass) {
        const std::size_t values = learner.find(ten, at);
        if (values == learner.npos)
            return wrong(at, "faltam os dez pedidos de valores da passagem " + std::to_string(pass), asked);
        const bool before = values > at;
        const std::size_t after = values + ten.size();
        const bool last = pass == passes;
        const std::string_view end = last ? (to_folder ? folder : site) : refused;
        const std::size_t next = learner.find(end, after);
        if (next == learner.npos) {
            const std::string what = last ? (to_folder ? "o relatório da pasta" : "o relatório do site")
                                          : "a mensagem da opção recusada";
            return wrong(after, "falta " + what + " depois dos dez valores da passagem " + std::to_string(pass),
                         std::string("\"") + std::string(end) + "\"");
        }
        if (before && next > after)
            return wrong(after, "o pedido da opção vem antes e depois dos dez valores", asked);
        at = next + end.size();
        if (last && to_folder && at != learner.size())
            return wrong(at, "há mais texto depois do relatório da pasta", std::string("\"") + std::string(folder) + "\"");
        if (last && !to_folder && !host_name(learner.substr(at))) {
            const std::string_view rest = learner.substr(at);
            const std::size_t line_end = rest.find('\n'), scheme = rest.find("://");
            const std::string why = line_end != rest.npos && host_name(rest.substr(0, line_end))
                                        ? "o programa mostrou \\n depois do site"
                                    : scheme != rest.npos ? "o endereço do site tem um esquema (" +
                                                                visible(rest.substr(0, scheme + 3)) + ")"
                                                          : "o endereço do site não é um nome de servidor";
            return wrong(at + (line_end != rest.npos && host_name(rest.substr(0, line_end)) ? line_end : 0), why,
                         "um nome como www.exemplo.org, e nada depois dele");
        }
    }
    return {};
}

verdict repeats_output(std::string_view input, std::string_view learner, bool free) {
    std::istringstream numbers{std::string(input)};
    std::map<long long, int> seen;
    // Counts how often each number was entered, stopping at the end of the input or at the first
    // thing that is not a number.
    for (long long x; numbers >> x;) ++seen[x];
    int numbers_repeated = 0, entries_repeated = 0;
    std::set<long long> repeated;
    for (const auto& [x, times] : seen) {
        // For the input 5 5 5 7 7 1, the loop ends with two numbers repeated and five entries
        // among them, so the tallies are 2, 5 and 3. With no repeats all three are 0 and the set
        // holds just that.
        if (times < 2) continue;
        ++numbers_repeated;
        entries_repeated += times;
        repeated.insert(x);
    }
    // The three tallies that repeats may keep: one for each number entered twice
    // or more, one for each of its entries, one for each entry after the first.
    const std::set<long long> tallies = {numbers_repeated, entries_repeated, entries_repeated - numbers_repeated};
    std::string counts;
    for (long long t : tallies) counts += (counts.empty() ? "" : " ou ") + std::to_string(t);

    const std::string head = prompts(1, 10) + "\nExistem ";
    std::size_t at = first_difference(learner, head);
    // The learner's text is compared from its very first byte, so nothing may come before the
    // prompts. Once this passes, `at` equals head.size(), where the count begins.
    if (at < head.size()) return wrong(at, "os dez pedidos e o começo da mensagem diferem", "\"" + head + "\"");
    long long count = 0;
    const std::size_t length = integer_at(learner.substr(at), count);
    // With `free`, any int is accepted here, but it must still be an int.
    if (length == 0 || (!free && !tallies.count(count)))
        return wrong(at, "a contagem de números repetidos não é nenhuma das que as regras do repeats admitem",
                     free ? "um número inteiro" : counts);
    at += length;
    const std::string middle = " numeros repetidos. Os numeros sao:\n ";
    const std::size_t differs = first_difference(learner.substr(at), middle);
    if (differs < middle.size()) return wrong(at + differs, "o meio da mensagem difere", "\"" + middle + "\"");
    at += middle.size();
    long long shown = 0;
    const std::size_t shown_length = integer_at(learner.substr(at), shown);
    std::string choices;
    for (long long r : repeated) choices += (choices.empty() ? "" : " ou ") + std::to_string(r);
    // When nothing was repeated there is no right number to show, so any int passes, as it does
    // with `free`.
    if (shown_length == 0 || (!free && !repeated.empty() && !repeated.count(shown)))
        return wrong(at, "o número mostrado não é um dos repetidos",
                     free || repeated.empty() ? "um número inteiro" : choices);
    if (at + shown_length != learner.size())
        return wrong(at + shown_length, "há mais texto depois da mensagem", "nada depois do número");
    return {};
}

std::string filled(std::string_view pattern, std::string_view learner) {
    std::string text;
    std::size_t p = 0, t = 0;
    for (std::size_t hole; (hole = pattern.find(any_value, p)) != pattern.npos; p = hole + any_value.size()) {
        const std::string_view literal = pattern.substr(p, hole - p);
        text += literal;
        long long ignored = 0;
        const bool same = first_difference(literal, learner.substr(std::min(t, learner.size()))) == literal.size();
        const std::size_t length = same ? integer_at(learner.substr(std::min(t + literal.size(), learner.size())), ignored) : 0;
        text += length ? std::string(learner.substr(t + literal.size(), length)) : std::string(free_int);
        t = length && same ? t + literal.size() + length : learner.npos;
    }
    return text + std::string(pattern.substr(p));
}

std::string_view closest(const expected& reference, std::string_view learner, std::size_t& agree, bool free_first) {
    std::string_view best = reference.run.out;
    agree = first_difference(learner, best);
    for (const std::string& alternative : reference.alternatives) {
        bool whole = false;
        const std::size_t far = follows(alternative, learner, whole);
        if (far > agree || (free_first && far == agree && best.data() == reference.run.out.data()))
            agree = far, best = alternative;
    }
    return best;
}

std::string in_words(std::string_view expected, std::string_view got, std::size_t at) {
    const std::string_view want = expected.substr(std::min(at, expected.size()));
    const std::string_view have = got.substr(std::min(at, got.size()));
    const auto digit = [](std::string_view text, std::size_t k) {
        return k < text.size() && (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '-');
    };
    if (have.empty() && !want.empty()) return "falta texto no fim";
    if (want.empty() && !have.empty())
        return have == "\n" ? "há uma mudança de linha a mais no fim" : "há texto a mais no fim";
    // A line end too few, or too many, with the text behind it the same.
    const std::size_t same = std::min<std::size_t>(12, want.size() > 1 ? want.size() - 1 : 0);
    if (want[0] == '\n' && same > 0 && have.starts_with(want.substr(1, same)))
        return at == 0 ? "falta a mudança de linha (\\n) no começo" : "falta uma mudança de linha (\\n)";
    if (have[0] == '\n' && have.substr(1).starts_with(want.substr(0, std::min<std::size_t>(12, want.size()))))
        return have.size() == 1 + want.size() ? "há uma mudança de linha a mais no fim"
                                              : "há uma mudança de linha (\\n) a mais";
    const bool in_number = (digit(want, 0) && digit(have, 0)) ||
                           (at > 0 && digit(expected, at - 1) && (digit(want, 0) || digit(have, 0)));
    if (in_number) return free_int == want.substr(0, free_int.size()) ? "" : "o número difere";
    return {};
}

std::string signal_name(int signal) {
    // The C standard's own, which every system has.
    static constexpr struct {
        int number;
        std::string_view name, meaning;
    } names[] = {{SIGSEGV, "SIGSEGV", "acesso inválido à memória"}, {SIGABRT, "SIGABRT", "abortou"},
                 {SIGFPE, "SIGFPE", "erro aritmético, como uma divisão por zero"},
                 {SIGILL, "SIGILL", "instrução inválida"}, {SIGTERM, "SIGTERM", "mandado terminar"},
                 {SIGINT, "SIGINT", "interrompido"}};
    for (const auto& n : names)
        if (n.number == signal) return std::string(n.name) + " (" + std::string(n.meaning) + ")";
    // Signals outside the table are left to system_signal; when that gives an empty text, the bare
    // number is shown.
    const std::string_view other = system_signal(signal);
    return other.empty() ? "número " + std::to_string(signal) : std::string(other);
}

namespace {

// A run ended at a limit: that alone is the verdict.
std::optional<verdict> at_a_limit(const outcome& learner) {
    switch (learner.end) {
    case ending::timed_out: {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g s", static_cast<double>(learner.time_allowed.count()) / 1000);
        return alone(learner.out.size(), learner.clock == time_limit::processor
                                             ? "gastou mais de " + std::string(seconds) + " de processador"
                                             : "ficou parado mais de " + std::string(seconds));
    }
    case ending::too_much_output:
        return alone(learner.out.size(), "imprimiu demais: mais do que o limite da saída");
    case ending::memory:
        return alone(learner.out.size(), "usou memória demais: mais do que o limite");
    case ending::disk:
        return alone(learner.out.size(), "escreveu demais na sua pasta: mais do que o limite");
    case ending::processes:
        return alone(learner.out.size(), "criou processos demais: mais de 256 processos ou 4096 threads de uma vez");
    default:
        break;
    }
    return std::nullopt;
}

// The output against the reference's, in the forms its rules allow.
verdict output_verdict(std::string_view program, const test_case& c, const expected& reference, const outcome& learner) {
    const outcome& ref = reference.run;
    verdict v;
    if (program == "launcher") {
        v = launcher_output(ref.out, learner.out);
    } else if (program == "repeats") {
        v = repeats_output(c.input, learner.out, !c.alternatives.empty());
    } else {
        bool whole = learner.out == ref.out;
        for (const std::string& alternative : reference.alternatives)
            if (!whole) follows(alternative, learner.out, whole);
        std::size_t at = 0;
        const std::string_view best = closest(reference, learner.out, at);
        if (!whole)
            v = wrong(at, at == best.size() ? "há mais texto do que o esperado"
                      : at == learner.out.size() ? "a saída acaba antes do esperado" : "a saída difere do esperado");
    }
    return v;
}

// What a run showed when it waited the k-th time, and the question on its last
// line, from the line end before it, as a terminal's bytes have it.
std::string_view shown_at(const outcome& run, std::size_t k) {
    return run.on_console ? std::string_view(run.screens[k]) : std::string_view(run.out).substr(0, run.waits[k]);
}
std::string_view question_at(const outcome& run, std::size_t k) {
    if (!run.on_console) return pending(run.out, run.waits[k]);
    const std::string_view shown = run.screens[k];
    const std::size_t line = shown.rfind('\n');
    return line == shown.npos ? shown : shown.substr(line);
}

// At a terminal: each wait for a line shows the question that the line answers,
// no wait comes where the reference was done with the input, and none after
// the input's end, where every read fails at once. Only where a run cannot go
// on once the input has ended (launcher before a valid option, stockval before
// a second quantity that is not negative) is its ending its own.
std::optional<verdict> wait_verdict(std::string_view program, const outcome& ref, const outcome& learner,
                                    const verdict& v) {
    // On a console, the report shows the screen as it was then.
    const auto waited_at = [&](std::size_t k, std::string why) {
        verdict wrong = waited(learner.waits[k], std::move(why));
        if (!learner.on_console) return wrong;
        wrong.shown = verdict::view::screen;
        wrong.screen = learner.screens[k];
        return wrong;
    };
    // Waits from a console and from a terminal, or from one run only, do not compare.
    if (learner.on_console != ref.on_console) return std::nullopt;
    // Every reference reads at least once: a console run of one that shows no read
    // did not have the console's input, and says nothing of where to wait.
    if (ref.on_console && ref.waits.empty()) return std::nullopt;
    const bool free_ending = (program == "launcher" || program == "stockval") && ref.status != 0;
    for (std::size_t k = 0; k < learner.waits.size(); ++k) {
        const std::size_t at = learner.waits[k];
        if (!v.right && v.at <= at) break;
        if (k > learner.lines) {
            if (free_ending) break;
            return waited_at(k, "esperou por mais entrada depois do fim da entrada");
        }
        const bool ref_waited = k < ref.waits.size();
        if (!ref_waited && k < learner.lines)
            return waited_at(k, "esperou pela linha " + std::to_string(k + 1) + " da entrada, que a referência não lê");
        // Past the last line the reference waits only where the input ended early.
        if (!ref_waited) return waited_at(k, "pediu mais entrada do que o caso tem");
        if (program == "launcher") continue;  // what it asks the option with is free
        const std::string_view question = question_at(ref, k);
        if (!shown_at(learner, k).ends_with(question))
            return waited_at(k, "esperou pela entrada sem mostrar o pedido " + quoted(question));
    }
    return std::nullopt;
}

// The browser opened once, at the address shown, and only where a site was
// asked for; the folder made as mkdir makes it.
verdict launcher_effects(const test_case& c, const outcome& ref, const outcome& learner,
                         const std::vector<std::string>& opened) {
    if (ref.folder_made && !learner.folder_made)
        return alone(learner.out.size(), "a pasta lorvex42 não ficou feita na pasta atual");
    if (!c.folder_there && ref.folder_made && learner.folder_mode != ref.folder_mode)
        return alone(learner.out.size(), "a pasta lorvex42 ficou com as permissões " +
                                             mode_text(learner.folder_mode) + ", e não " +
                                             mode_text(ref.folder_mode) + " como as da o mkdir");
    const bool to_site = learner.out.find(site) != learner.out.npos;
    if (!to_site && !opened.empty())
        return alone(learner.out.size(), "o programa abriu o navegador (" + visible(opened[0]) + ") sem ser pedido um site");
    if (to_site) {
        const std::string printed = host_of(learner.out.substr(learner.out.rfind(site) + site.size()));
        if (opened.empty() && learner.openers_seen)
            return alone(learner.out.size(), "o programa não abriu o navegador: não iniciou nenhum programa de "
                                             "abertura (xdg-open, start, BROWSER...)");
        if (opened.empty()) return {};
        if (opened.size() > 1)
            return alone(learner.out.size(), "o programa abriu o navegador " + std::to_string(opened.size()) +
                                                 " vezes, e não uma: " + visible(opened[0]) + "; " + visible(opened[1]));
        bool same = false;
        std::string_view call = opened[0];
        for (std::size_t word = call.find(' '); word != call.npos; word = call.find(' ', word + 1))
            same = same || host_of(call.substr(word + 1, call.find(' ', word + 1) - word - 1)) == printed;
        if (!same)
            return alone(learner.out.size(), "o programa abriu outro endereço (" + visible(opened[0]) +
                                                 ") e não o que mostrou (" + visible(printed) + ")");
    }
    return {};
}

}  // namespace

verdict judge(std::string_view program, const test_case& c, const expected& reference, const outcome& learner,
              bool shell) {
    const outcome& ref = reference.run;
    // Whatever it printed, a run that was the reference's own program is none of the learner's.
    if (learner.reference) return alone(learner.out.size(), "o programa é o de referência");
    if (const auto limit = at_a_limit(learner)) return *limit;
    verdict v = output_verdict(program, c, reference, learner);
    if (const auto waited_wrong = wait_verdict(program, ref, learner, v)) return *waited_wrong;
    // A program ended by a signal: that is why its output differs, if it does.
    if (learner.signal) {
        const std::string why = "terminou com o sinal " + signal_name(learner.signal);
        if (v.right) return alone(learner.out.size(), why);
        v.why = why + ": " + v.why;
    }
    if (!v.right) return v;
    if (learner.status != ref.status)
        return alone(learner.out.size(), "terminou com o estado " + std::to_string(learner.status) + ", e não " +
                                             std::to_string(ref.status));
    // The programs write nothing there but this project's own line on why a read
    // stopped, which no learner is asked to write. What the commands that launcher
    // gives the command interpreter write there is theirs, and a run's short-lived
    // processes are not always seen: launcher's standard error is not judged.
    if (program != "launcher" && !learner.err.empty() && without_returns(learner.err) != without_returns(ref.err))
        return alone(learner.out.size(), "escreveu na saída de erros: " + first_line(learner.err));
    std::vector<std::string> opened, others;
    for (const std::string& call : learner.opened) (is_opener(call) ? opened : others).push_back(call);
    if (program == "launcher") return launcher_effects(c, ref, learner, opened);
    if (shell) return {};
    if (!others.empty()) return alone(learner.out.size(), "o programa iniciou outro programa: " + visible(others[0]));
    if (learner.seen.size() > 1) return alone(learner.out.size(), "o programa iniciou outro programa: " + visible(learner.seen[1]));
    return {};
}

}  // namespace compara
