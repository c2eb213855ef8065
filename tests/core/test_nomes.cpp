// Property numbers are written as the tables name them: a call that hands a bare number to the
// registry as a model or a property of a module (FISICA_MODULO, ...) fails here with its file and
// line. The sources are read as tokens (comments and texts left out, arguments split where their
// parentheses are), and the calls and their parameters are taken from the engine's own header,
// so a new function of the registry is checked with no change here. Functions of the sources
// with a parameter named propriedade are checked the same way wherever they are visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path FONTES = MOTOR_DIR_FONTES;

std::string ler(const fs::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The text with comments, string and character literals blanked out (line breaks kept, so
// positions keep their lines).
std::string semComentarios(const std::string& s) {
    std::string r = s;
    auto apagar = [&](size_t de, size_t ate) {
        for (size_t i = de; i < ate && i < r.size(); i++)
            if (r[i] != '\n') r[i] = ' ';
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "//") == 0) {
            size_t fim = s.find('\n', i);
            if (fim == std::string::npos) fim = s.size();
            apagar(i, fim);
            i = fim;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t fim = s.find("*/", i + 2);
            fim = fim == std::string::npos ? s.size() : fim + 2;
            apagar(i, fim);
            i = fim;
        } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
                   (i == 0 || !(isalnum((unsigned char)s[i - 1]) || s[i - 1] == '_'))) {
            size_t abre = s.find('(', i + 2);
            std::string fecho = ")" + s.substr(i + 2, abre - i - 2) + "\"";
            size_t fim = abre == std::string::npos ? std::string::npos : s.find(fecho, abre);
            fim = fim == std::string::npos ? s.size() : fim + fecho.size();
            apagar(i, fim);
            i = fim;
        } else if (s[i] == '"' ||
                   (s[i] == '\'' && (i == 0 || !isxdigit((unsigned char)s[i - 1])))) {
            // A quote after a hex digit is a digit separator (1'000), not a character.
            char aspa = s[i];
            size_t j = i + 1;
            while (j < s.size() && s[j] != aspa && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
            apagar(i, j + 1);
            i = j + 1;
        } else {
            i++;
        }
    }
    return r;
}

bool letra(char c) {
    return isalnum((unsigned char)c) || c == '_';
}

// The arguments of the call whose opening parenthesis is at abre, split at the commas of its own
// level; fim gets the position after the closing parenthesis.
std::vector<std::string> argumentos(const std::string& s, size_t abre, size_t* fim) {
    std::vector<std::string> args(1);
    int nivel = 0;
    size_t i = abre;
    for (; i < s.size(); i++) {
        char c = s[i];
        if (c == '(' || c == '[' || c == '{') {
            if (nivel++ == 0) continue;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--nivel == 0) break;
        } else if (c == ',' && nivel == 1) {
            args.emplace_back();
            continue;
        }
        args.back() += c;
    }
    *fim = i + 1;
    for (std::string& a : args) {
        size_t b = a.find_first_not_of(" \t\n"), e = a.find_last_not_of(" \t\n");
        a = b == std::string::npos ? "" : a.substr(b, e - b + 1);
    }
    if (args.size() == 1 && args[0].empty()) args.clear();
    return args;
}

// A number and nothing that names it: literals (7, 0x1F, 2u), operators and parentheses only.
bool numeroSolto(const std::string& a) {
    bool numero = false;
    for (size_t i = 0; i < a.size(); i++) {
        if (isdigit((unsigned char)a[i])) {
            numero = true;
            while (i + 1 < a.size() && letra(a[i + 1])) i++;
        } else if (letra(a[i])) {
            return false;
        }
    }
    return numero;
}

// What is checked of a function: the positions of its model and property parameters, and
// whether its first argument says the module.
struct Assinatura {
    std::vector<size_t> posicoes;
    bool comModulo;
};
using Assinaturas = std::map<std::string, Assinatura>;

// Words before a call that are not a type.
const std::set<std::string> PALAVRAS = {"return", "else",   "case",      "new", "delete",
                                        "throw",  "sizeof", "co_return", "do"};

// Every declaration or definition name(params) of the text whose parameters name a model or a
// property; with registro, only those that take the module first (the registry's own).
Assinaturas assinaturas(const std::string& texto, bool registro) {
    Assinaturas r;
    const std::set<std::string> nomes =
        registro ? std::set<std::string>{"modelo", "propriedade", "primeira", "ultima"}
                 : std::set<std::string>{"propriedade"};
    for (size_t i = 0; i < texto.size(); i++) {
        if (texto[i] != '(' || i == 0) continue;
        size_t j = i;
        while (j > 0 && letra(texto[j - 1])) j--;
        std::string nome = texto.substr(j, i - j);
        // A declaration: a type before the name, parameters that each end in a plain name.
        size_t k = j;
        while (k > 0 && (texto[k - 1] == ' ' || texto[k - 1] == '*' || texto[k - 1] == '&')) k--;
        if (nome.empty() || isdigit((unsigned char)nome[0]) || k == j || k == 0 ||
            !letra(texto[k - 1]))
            continue;
        size_t fim;
        std::vector<std::string> params = argumentos(texto, i, &fim);
        size_t depois = texto.find_first_not_of(" \t\n", fim);
        if (depois == std::string::npos || (texto[depois] != ';' && texto[depois] != '{' &&
                                            texto.compare(depois, 5, "const") != 0))
            continue;
        Assinatura a{{}, false};
        size_t w = k;
        while (w > 0 && letra(texto[w - 1])) w--;
        bool declaracao = !PALAVRAS.count(texto.substr(w, k - w));
        for (size_t p = 0; declaracao && p < params.size(); p++) {
            size_t e = params[p].size();
            while (e > 0 && !letra(params[p][e - 1])) e--;
            size_t b = e;
            while (b > 0 && letra(params[p][b - 1])) b--;
            // A lone word is a call's argument, not a parameter.
            declaracao = b > 0 && !isdigit((unsigned char)params[p][b]);
            std::string parametro = params[p].substr(b, e - b);
            if (nomes.count(parametro)) a.posicoes.push_back(p);
            if (p == 0 && parametro == "modulo") a.comModulo = true;
        }
        if (declaracao && !a.posicoes.empty() && (!registro || a.comModulo)) r[nome] = a;
    }
    return r;
}

// A module of the engine, by its name (FISICA_MODULO) or its number: the engine's header
// numbers them as X_MODULO = n. Other numbers are the registry tests' own modules.
bool moduloDoMotor(const std::string& a) {
    static const std::set<std::string> modulos = [] {
        std::set<std::string> r;
        std::string h = semComentarios(ler(FONTES / "src/core/engine.h"));
        for (size_t i = h.find("_MODULO = "); i != std::string::npos;
             i = h.find("_MODULO = ", i + 1)) {
            size_t b = i;
            while (b > 0 && letra(h[b - 1])) b--;
            r.insert(h.substr(b, i + 7 - b));
            r.insert(std::to_string(std::stoul(h.substr(i + 10))));
        }
        return r;
    }();
    return modulos.count(a) > 0;
}

struct Achado {
    std::string onde, chamada;
};

// The bare numbers of one text, given the functions visible from it.
std::vector<Achado> achar(const std::string& texto, const Assinaturas& visiveis,
                          const std::string& arquivo) {
    std::vector<Achado> r;
    for (size_t i = 0; i < texto.size(); i++) {
        if (!letra(texto[i]) || (i > 0 && (letra(texto[i - 1]) || texto[i - 1] == '.' ||
                                           texto[i - 1] == '>' || texto[i - 1] == ':')))
            continue;
        size_t j = i;
        while (j < texto.size() && letra(texto[j])) j++;
        auto f = visiveis.find(texto.substr(i, j - i));
        size_t abre = texto.find_first_not_of(" \t\n", j);
        if (f == visiveis.end() || abre == std::string::npos || texto[abre] != '(') {
            i = j;
            continue;
        }
        size_t fim;
        std::vector<std::string> args = argumentos(texto, abre, &fim);
        bool confere = !f->second.comModulo || (!args.empty() && moduloDoMotor(args[0]));
        for (size_t p : f->second.posicoes)
            if (confere && p < args.size() && numeroSolto(args[p])) {
                size_t linha = 1 + std::count(texto.begin(), texto.begin() + (long)i, '\n');
                r.push_back({arquivo + ":" + std::to_string(linha), texto.substr(i, fim - i)});
                break;
            }
        i = j;
    }
    return r;
}

std::vector<fs::path> fontes() {
    std::vector<fs::path> r;
    for (const char* pasta : {"src", "tests", "examples", "tools", "bench"}) {
        if (!fs::exists(FONTES / pasta)) continue;
        for (const auto& e : fs::recursive_directory_iterator(FONTES / pasta)) {
            std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) r.push_back(e.path());
        }
    }
    return r;
}

TEST(Nomes, PropertiesAndModelsAreCalledByTheirNames) {
    Assinaturas registro = assinaturas(semComentarios(ler(FONTES / "src/core/engine.h")), true);
    // The header read as it should be: the calls that take a property are all there.
    for (const char* f : {"engine_propriedade_pegarValor", "engine_propriedade_mudarValor",
                          "engine_propriedades_invalidar", "engine_criarReferencia",
                          "engine_config_mudarPropriedadeContinua", "engine_criarConfig",
                          "engine_registrarPropriedade"})
        EXPECT_TRUE(registro.count(f)) << f;
    EXPECT_TRUE(moduloDoMotor("FISICA_MODULO") && moduloDoMotor("2") && !moduloDoMotor("MODULO"));

    std::map<fs::path, std::string> textos;
    std::map<fs::path, Assinaturas> proprias;
    for (const fs::path& p : fontes()) {
        textos[p] = semComentarios(ler(p));
        proprias[p] = assinaturas(textos[p], false);
    }
    ASSERT_GT(textos.size(), 100u);

    std::vector<Achado> achados;
    size_t chamadas = 0;
    for (const auto& [arquivo, texto] : textos) {
        // The registry's calls, and the helpers of the file and of the headers it includes.
        Assinaturas visiveis = registro;
        visiveis.insert(proprias[arquivo].begin(), proprias[arquivo].end());
        size_t i = 0;
        while ((i = texto.find("#include \"", i)) != std::string::npos) {
            size_t fim = texto.find('"', i + 10);
            std::string incluido = texto.substr(i + 10, fim - i - 10);
            for (const fs::path& base : {arquivo.parent_path(), FONTES / "src", FONTES / "tests"})
                if (proprias.count(base / incluido))
                    visiveis.insert(proprias[base / incluido].begin(),
                                    proprias[base / incluido].end());
            i = fim;
        }
        std::vector<Achado> a = achar(texto, visiveis, fs::relative(arquivo, FONTES).string());
        achados.insert(achados.end(), a.begin(), a.end());
        chamadas += texto.find("engine_propriedade_") != std::string::npos;
    }
    EXPECT_GT(chamadas, 20u) << "the sources were read";
    for (const Achado& a : achados)
        ADD_FAILURE() << a.onde << ": a bare number where the tables have a name: " << a.chamada;
}

// The reader itself, on a small text: what it must find and what it must leave.
TEST(Nomes, TheReaderFindsBareNumbersOnly) {
    const std::string texto = semComentarios(R"TXT(
long ajuda(unsigned corpo, unsigned propriedade);
void f() {
    engine_propriedade_pegarValor(FISICA_MODULO, 1,
                                  FISICA_CORPO_X, id, nullptr); // model
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, (37), id, g(1, 2));
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X, 3, 4);
    engine_propriedade_mudarValor(MODULO, MODELO, 7, 1, 1); // a test-only module
    engine_criarReferencia(5, 1, 1, 1);
    engine_criarReferencia(2, 1, 1, 1);
    engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X + e, 1, 0);
    // engine_propriedade_pegarValor(FISICA_MODULO, 1, 1, 1, nullptr);
    const char* t = "engine_propriedade_pegarValor(FISICA_MODULO, 1, 1, 1, nullptr)";
    ajuda(3, 13);
    ajuda(3, FISICA_CORPO_MASSA);
    x.ajuda(3, 13);
}
)TXT");
    Assinaturas visiveis = assinaturas(semComentarios(ler(FONTES / "src/core/engine.h")), true);
    Assinaturas locais = assinaturas(texto, false);
    ASSERT_TRUE(locais.count("ajuda"));
    visiveis.insert(locais.begin(), locais.end());
    std::vector<Achado> achados = achar(texto, visiveis, "t");
    std::vector<std::string> onde;
    for (const Achado& a : achados) onde.push_back(a.onde);
    EXPECT_EQ(onde, (std::vector<std::string>{"t:4", "t:6", "t:10", "t:14"}));
}

} // namespace
