#include "judge.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace compara {
namespace {

std::string prompts(int from, int to) {
    std::string text;
    for (int k = from; k <= to; ++k) text += "\nInsira o " + std::to_string(k) + " do valor a guardar: ";
    return text;
}

std::size_t first_difference(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k)
        if (a[k] != b[k]) return k;
    return n;
}

verdict wrong(std::size_t at, std::string why, std::string allowed = {}) { return {false, at, std::move(why), std::move(allowed)}; }

// Launcher: the ten prompts of every pass, with the option asked for by any text,
// or none, before or after them; a refused option's message; and at the end the
// report of a site, at any host name without a scheme, or of the folder.
constexpr std::string_view refused = "\nErro! Escolha opcao 1, 2 ou 3";
constexpr std::string_view site = "\nO programa abre 1 seguidas o site ";
constexpr std::string_view folder = "\nO programa acria uma pasta com o nome lorvex42";

bool host_name(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.find('.') == host.npos) return false;
    std::size_t label = 0;
    for (std::size_t k = 0; k <= host.size(); ++k) {
        if (k == host.size() || host[k] == '.') {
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

// The number at the front of `text`, as "%d" prints it: its length, 0 if none.
std::size_t integer_at(std::string_view text, long long& value) {
    std::size_t k = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const std::size_t digits = k;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
    if (k == digits || (text[digits] == '0' && k > digits + 1)) return 0;
    value = std::stoll(std::string(text.substr(0, k)));
    return k;
}

}  // namespace

verdict launcher_output(std::string_view reference, std::string_view learner) {
    const std::string ten = prompts(1, 10);
    std::size_t passes = 1;
    for (std::size_t at = reference.find(refused); at != reference.npos; at = reference.find(refused, at + 1)) ++passes;
    const bool to_folder = reference.ends_with(folder);
    const std::string asked = "os dez pedidos de valores, com o pedido da opcao (qualquer texto, ou nenhum) "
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
            const std::string what = last ? (to_folder ? "o relatorio da pasta" : "o relatorio do site")
                                          : "a mensagem da opcao recusada";
            return wrong(after, "falta " + what + " depois dos dez valores da passagem " + std::to_string(pass),
                         std::string("\"") + std::string(end) + "\"");
        }
        if (before && next > after)
            return wrong(after, "o pedido da opcao vem antes e depois dos dez valores", asked);
        at = next + end.size();
        if (last && to_folder && at != learner.size())
            return wrong(at, "ha mais texto depois do relatorio da pasta", std::string("\"") + std::string(folder) + "\"");
        if (last && !to_folder && !host_name(learner.substr(at)))
            return wrong(at, "o endereco do site nao e um nome de servidor sem esquema",
                         "um nome como www.exemplo.org, e nada depois dele");
    }
    return {};
}

verdict repeats_output(std::string_view input, std::string_view learner) {
    std::istringstream numbers{std::string(input)};
    std::map<long long, int> seen;
    for (long long x; numbers >> x;) ++seen[x];
    int numbers_repeated = 0, entries_repeated = 0;
    std::set<long long> repeated;
    for (const auto& [x, times] : seen) {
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
    if (at < head.size()) return wrong(at, "os dez pedidos e o comeco da mensagem diferem", "\"" + head + "\"");
    long long count = 0;
    const std::size_t length = integer_at(learner.substr(at), count);
    if (length == 0 || !tallies.count(count))
        return wrong(at, "a contagem de numeros repetidos nao e nenhuma das que as regras do repeats admitem", counts);
    at += length;
    const std::string middle = " numeros repetidos. Os numeros sao:\n ";
    const std::size_t differs = first_difference(learner.substr(at), middle);
    if (differs < middle.size()) return wrong(at + differs, "o meio da mensagem difere", "\"" + middle + "\"");
    at += middle.size();
    long long shown = 0;
    const std::size_t shown_length = integer_at(learner.substr(at), shown);
    std::string choices;
    for (long long r : repeated) choices += (choices.empty() ? "" : " ou ") + std::to_string(r);
    if (shown_length == 0 || (!repeated.empty() && !repeated.count(shown)))
        return wrong(at, "o numero mostrado nao e um dos repetidos", repeated.empty() ? "um numero qualquer" : choices);
    if (at + shown_length != learner.size())
        return wrong(at + shown_length, "ha mais texto depois da mensagem", "nada depois do numero");
    return {};
}

verdict judge(std::string_view program, std::string_view input, const outcome& reference, const outcome& learner) {
    if (learner.timed_out) return wrong(learner.out.size(), "nao terminou no tempo dado");
    if (learner.too_much) return wrong(learner.out.size(), "imprimiu demais: mais do que o limite da saida");
    verdict v;
    if (program == "launcher") {
        v = launcher_output(reference.out, learner.out);
    } else if (program == "repeats") {
        v = repeats_output(input, learner.out);
    } else if (learner.out != reference.out) {
        const std::size_t at = first_difference(learner.out, reference.out);
        v = wrong(at, at == reference.out.size() ? "ha mais texto do que o esperado"
                  : at == learner.out.size() ? "a saida acaba antes do esperado" : "a saida difere do esperado");
    }
    if (!v.right) return v;
    if (learner.status != reference.status)
        return wrong(learner.out.size(), "terminou com o estado " + std::to_string(learner.status) + ", e nao " +
                                             std::to_string(reference.status));
    if (program == "launcher" && reference.folder_made && !learner.folder_made)
        return wrong(learner.out.size(), "a pasta lorvex42 nao ficou feita na pasta atual");
    return {};
}

}  // namespace compara
