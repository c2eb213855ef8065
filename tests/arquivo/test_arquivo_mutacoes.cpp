// The reading chain against damaged archives: a bounded mutation loop over a few sound archives,
// at each layer of the chain, and the damaged inputs it found worth keeping (corpus/). Fixed
// inputs and a fixed count, so that every run, the sanitizer one included, reads the same
// archives; ZEMBRASCA_MUTACOES=N runs N inputs instead, and ZEMBRASCA_CORPUS=FOLDER then writes
// there every input whose outcome (see explorar) was not seen before.
#include <dirent.h>

#include <algorithm>
#include <set>

#include "arquivo_fixture.h"
#include "processo.h"

using namespace teste;

namespace {

const int MUTACOES = 1500;

// The containers the mutations start from: small members of every kind, an empty one, names
// that differ only in case, and one stream of several chunks.
std::vector<Bytes> containers() {
    Membros pequenos = {{"a.png", misturados(2500, 1)},
                        {"vazio", {}},
                        {"sons/B.ogg", repetitivos(4000)},
                        {"sons/b.ogg", aleatorios(300, 2)}};
    Membros grande = {{"x.txt", Bytes(40, 'x')}, {"grande.png", misturados(600000, 3)}};
    std::vector<Bytes> r;
    for (const Membros& m : {pequenos, grande}) {
        Memoria x;
        escreverArquivo(&x, m, CHAVE);
        r.push_back(x.bytes); // the whole archive; its compressed layer is taken apart below
    }
    return r;
}

void numero(Bytes* b, size_t p, uint32_t n) {
    for (int i = 0; i < 4 && p + i < b->size(); i++) (*b)[p + i] = (unsigned char)(n >> (8 * i));
}

// One random change: bits, bytes, runs of noise, a 32-bit field set to a value that matters
// (anywhere, or among the last bytes, where tables, directories and trailers are), a cut, an
// extension, a slice moved.
void mudar(Bytes* b, uint32_t* s) {
    if (b->empty()) {
        b->push_back((unsigned char)proximo(s));
        return;
    }
    size_t n = b->size(), p = proximo(s) % n;
    const uint32_t valores[] = {0,          1,          (uint32_t)n - 1,         (uint32_t)n,
                                0xffffffff, 0x7fffffff, ARQUIVO_XZ_DADOS_MAXIMO, 65536};
    switch (proximo(s) % 9) {
    case 0: (*b)[p] ^= (unsigned char)(1u << (proximo(s) % 8)); break;
    case 1: (*b)[p] = (unsigned char)proximo(s); break;
    case 2:
        for (size_t k = p, fim = std::min(n, p + 1 + proximo(s) % 64); k < fim; k++)
            (*b)[k] = (unsigned char)proximo(s);
        break;
    case 3: numero(b, p, valores[proximo(s) % 8] + proximo(s) % 3 - 1); break;
    case 4: numero(b, n - 1 - proximo(s) % std::min<size_t>(n, 64), valores[proximo(s) % 8]); break;
    case 5: b->resize(p); break;
    case 6: b->resize(n + 1 + proximo(s) % 40, (unsigned char)proximo(s)); break;
    case 7: {
        size_t de = proximo(s) % n,
               tamanho = std::min<size_t>(n - std::max(de, p), proximo(s) % 300);
        std::copy(b->begin() + de, b->begin() + de + tamanho, b->begin() + p);
        break;
    }
    default: (*b)[n - 1 - proximo(s) % std::min<size_t>(n, 16)] ^= (unsigned char)proximo(s); break;
    }
}

// Input number i: an archive damaged at one layer, chosen in turn. Damage to the container goes
// back through a fast single-chunk compression, so that the directory reader sees it.
Bytes entrada(const std::vector<Bytes>& arquivos, const std::vector<Bytes>& comprimidos,
              const std::vector<Bytes>& conteudos, int i) {
    uint32_t s = 0x9e3779b9u * (uint32_t)(i + 1);
    size_t k = proximo(&s) % arquivos.size();
    int mudancas = 1 + (int)(proximo(&s) % 4);
    Bytes b;
    switch (i % 3) {
    case 0:
        b = arquivos[k];
        for (int j = 0; j < mudancas; j++) mudar(&b, &s);
        return b;
    case 1:
        b = comprimidos[k];
        for (int j = 0; j < mudancas; j++) mudar(&b, &s);
        return emAES(b);
    default:
        b = conteudos[k % conteudos.size()];
        for (int j = 0; j < mudancas; j++) mudar(&b, &s);
        return emAES(bombaXZ(0, b, (uint32_t)b.size()));
    }
}

// The corpus: each file is named d_OUTCOME.dad or d_OUTCOME.WHAT.dad, its outcome as explorar
// gives it with spaces as '_' and '*' as '+'.
std::vector<std::pair<std::string, std::string>> corpus() {
    std::string pasta = std::string(MOTOR_DIR_FONTES) + "/tests/arquivo/corpus";
    std::vector<std::pair<std::string, std::string>> arquivos;
    if (DIR* d = opendir(pasta.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string nome = e->d_name;
            if (nome.size() < 7 || nome.compare(0, 2, "d_") != 0) continue;
            std::string desfecho = nome.substr(2, nome.find('.') - 2);
            std::replace(desfecho.begin(), desfecho.end(), '_', ' ');
            std::replace(desfecho.begin(), desfecho.end(), '+', '*');
            arquivos.push_back({pasta + "/" + nome, desfecho});
        }
        closedir(d);
    }
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

// The damaged inputs kept from earlier campaigns still read without a fault, and still end
// the way they did: refused at each layer, members whole, empty, hidden or stopped short.
TEST_F(Arquivos, CorpusDeArquivosDanificados) {
    auto arquivos = corpus();
    ASSERT_GE(arquivos.size(), 10u);
    for (const auto& arquivo : arquivos) {
        std::string b = conteudo(arquivo.first);
        EXPECT_EQ(explorar(Bytes(b.begin(), b.end())), arquivo.second) << arquivo.first;
    }
}

TEST_F(Arquivos, MutacoesDaCadeia) {
    const char* ambiente = getenv("ZEMBRASCA_MUTACOES");
    int total = ambiente ? atoi(ambiente) : MUTACOES;
    const char* corpus = getenv("ZEMBRASCA_CORPUS");
    std::vector<Bytes> arquivos = containers(), comprimidos, conteudos;
    for (const Bytes& a : arquivos) {
        comprimidos.push_back(decifrado(a));
        Bytes c = descomprimido(comprimidos.back());
        if (c.size() < 60000) conteudos.push_back(c); // small enough for one fast chunk
    }
    ASSERT_FALSE(conteudos.empty());
    std::set<std::string> vistos;
    for (const Bytes& a : arquivos) vistos.insert(explorar(a));
    for (int i = 0; i < total; i++) {
        Bytes b = entrada(arquivos, comprimidos, conteudos, i);
        std::string desfecho = explorar(b);
        ASSERT_FALSE(HasFailure()) << "input " << i << " (" << desfecho << ")";
        if (vistos.insert(desfecho).second && corpus) {
            FILE* f = fopen((std::string(corpus) + "/" + std::to_string(i) + ".dad").c_str(), "wb");
            if (f) {
                fwrite(b.data(), 1, b.size(), f);
                fclose(f);
            }
        }
    }
    RecordProperty("desfechos", (int)vistos.size());
}

} // namespace
