// The command line: the options, read as the usual tools read them (-h and -v,
// --casos=5 for --casos 5, -- to end them), the program and the command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compara {

// A format written to a file besides the report: --resultado FORMATO:FICHEIRO.
struct result_file {
    std::string format, file;
};

struct options {
    unsigned long long cases = 20, seed = 0;
    double time = 2;
    unsigned long long memory_mib = 512, output_kib = 1024, disk_mib = 64;
    bool terminal = true;  // false: --de-uma-vez
    bool isolate = true;   // false: --sem-isolamento
    bool sites = true;     // false: --sem-sites
    std::string format = "texto";
    std::vector<result_file> results;  // --resultado, each once more
    double points = 0;                 // --pontos: a whole learner's mark; 0, one a case
    std::string class_folder;  // --turma: a folder of learners
    unsigned long long jobs = 0;  // -j: learners judged at once; 0, the processors
    std::string name;             // --nome: the learner's name in the results
    std::string program;
    std::vector<std::string> command;
};

constexpr const char* usage =
    "Uso: valores-compara [OPCAO...] PROGRAMA COMANDO [ARGUMENTO...]\n"
    "     valores-compara [OPCAO...] --turma PASTA PROGRAMA\n"
    "Corre o COMANDO, a versão de PROGRAMA (evenodd, overten, stockval, launcher ou\n"
    "repeats) feita por si, e o programa de referência nos mesmos casos, como uma\n"
    "pessoa num terminal: cada linha da entrada é escrita quando o programa espera\n"
    "por ela. Mostra cada tipo de erro com os seus casos, e o primeiro caso errado.\n"
    "O COMANDO pode ser um ficheiro .c, .cpp, .py ou .java, que é compilado antes.\n\n"
    "  --casos N        casos ao acaso, além dos fixos (20)\n"
    "  --semente N      a semente dos casos ao acaso, para repetir uma comparação\n"
    "  --tempo S        segundos que cada execução pode durar, com decimais (2)\n"
    "  --memoria MiB    memória residente de cada execução (512)\n"
    "  --saida KiB      saída de cada execução (1024)\n"
    "  --disco MiB      o que cada execução pode escrever na sua pasta (64)\n"
    "  --de-uma-vez     a entrada toda de uma vez num tubo, sem pseudo-terminal\n"
    "  --sem-isolamento sem o bubblewrap, mesmo onde está instalado\n"
    "  --sem-sites      sem os casos do launcher que abrem um site: no Windows o\n"
    "                   navegador abre-se de verdade neles, pois a cmd abre-o sem\n"
    "                   passar pelo PATH\n"
    "  --turma PASTA    julga cada aluno da PASTA: um ficheiro ou uma pasta cada\n"
    "  -j N             alunos julgados ao mesmo tempo (os processadores)\n"
    "  --formato F      texto, csv, json, junit, classroom, gradescope ou markdown\n"
    "                   (texto)\n"
    "  --resultado F:FICHEIRO\n"
    "                   escreve também o formato F no FICHEIRO; pode repetir-se\n"
    "  --pontos N       a nota de um aluno todo certo, repartida pelos casos (um\n"
    "                   ponto por caso)\n"
    "  --nome NOME      o nome do aluno nos resultados\n"
    "  -h, --help       mostra esta ajuda e termina\n"
    "  -v, --version    mostra a versão e termina\n"
    "Estado: 0 com todos os casos certos, 1 com algum errado, 2 quando o comando não\n"
    "pode ser iniciado ou os argumentos estão errados. Mais em: man valores-compara\n";

// Whether `format` is one that --formato and --resultado take.
bool known_format(std::string_view format);

// Reads argv into `o`. Returns a status to end with at once, with `said` to
// print (--help, --version) or `error` to say; nothing to go on.
std::optional<int> read_options(int argc, char** argv, options& o, std::string& said, std::string& error);

}  // namespace compara
