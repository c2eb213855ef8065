// The archive chain: AES decryption of the encrypted layer, sequential and random reads of a
// 20 MB member through the whole chain, and packing, all in CPU time. scripts/bench_arquivo.sh
// runs them in rounds alternating with the baselines (openssl, xz) on the same machine and data
// and prints the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "arquivo/AES.h"
#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"
#include "arquivo/plataforma.h"
#include "core/engine.h"
#include "../tests/arquivo/dados_teste.h"

namespace {

using namespace teste;

const unsigned char CHAVE[16] = {'v', 'Q', '7', 'm', 'K', '2', 'p', 'X',
                                 '9', 'r', 'L', '4', 'w', 'N', '8', 'z'};

// --- A stream over memory, so that the encrypted layer is measured without the disk ---

struct Memoria {
    const Bytes* bytes;
    uint32_t posicao;
};

uint32_t memLer(_arquivo* a, void* d, uint32_t n) {
    Memoria* m = (Memoria*)a->estado;
    uint32_t resta =
        (uint32_t)m->bytes->size() - std::min<uint32_t>(m->posicao, (uint32_t)m->bytes->size());
    n = std::min(n, resta);
    memcpy(d, m->bytes->data() + m->posicao, n);
    m->posicao += n;
    return n;
}
uint32_t memEscrever(_arquivo*, const void*, uint32_t) {
    return 0;
}
uint32_t memPosicao(_arquivo* a) {
    return ((Memoria*)a->estado)->posicao;
}
void memIrPara(_arquivo* a, uint32_t p) {
    ((Memoria*)a->estado)->posicao = p;
}
uint32_t memTamanho(_arquivo* a) {
    return (uint32_t)((Memoria*)a->estado)->bytes->size();
}
void memFechar(_arquivo* a) {
    delete (Memoria*)a->estado;
    free(a);
}
_arquivo* abrirMemoria(const Bytes* bytes);
_arquivo* memCriar(_arquivo* a) {
    return abrirMemoria(((Memoria*)a->estado)->bytes);
}

_arquivo* abrirMemoria(const Bytes* bytes) {
    _arquivo* a = (_arquivo*)malloc(sizeof(_arquivo));
    *a = {memLer,     memEscrever, memPosicao, memIrPara,
          memTamanho, memFechar,   memCriar,   new Memoria{bytes, 0}};
    return a;
}

// Where the data and archives go; the comparison script reads them there. With
// ARQUIVO_BENCH_REUSAR set, the 20 MB archive an earlier run left there is read again instead
// of packed anew: the script runs the benchmarks once per round.
std::string pasta() {
    static std::string p = [] {
        const char* d = getenv("ARQUIVO_BENCH_DIR");
        std::string caminho = d ? d : "/tmp/zembrasca-bench-arquivo";
        mkdir(caminho.c_str(), 0755);
        return caminho;
    }();
    return p;
}

void gravar(const std::string& caminho, const Bytes& b) {
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f) return;
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

double segundosCPU() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

struct Empacotado {
    double segundos = 0; // of CPU
    uint32_t tentativas = 0, pedacos = 0;
};

// Packs dados as the member "dados" of an archive at caminho.
Empacotado empacotar(const Bytes& dados, const std::string& caminho) {
    Empacotado r;
    double inicio = segundosCPU();
    _arquivo* xz =
        arquivo_criarXZ(arquivo_criarAES(plataforma_criarArquivo(caminho.c_str()), CHAVE));
    unsigned id = arquivo_criarArquivos(xz);
    _arquivo* m = arquivo_criarArquivo(id, "dados");
    for (size_t i = 0; i < dados.size(); i += 1 << 18)
        m->escrever(m, dados.data() + i, (uint32_t)std::min<size_t>(1 << 18, dados.size() - i));
    m->fechar(m);
    r.tentativas = ARQUIVO_xz_tentativas(xz);
    r.pedacos = ARQUIVO_xz_pedacos(xz);
    // Finalizing prints a line per member; keep it out of the benchmark's report.
    fflush(stdout);
    int saida = dup(STDOUT_FILENO), nada = open("/dev/null", O_WRONLY);
    dup2(nada, STDOUT_FILENO);
    arquivo_finalizarArquivos(id);
    fflush(stdout);
    dup2(saida, STDOUT_FILENO);
    close(saida);
    close(nada);
    r.segundos = segundosCPU() - inicio;
    return r;
}

void iniciar() {
    static bool feito = false;
    if (feito) return;
    engine_iniciar(true);
    arquivo_iniciar('N');
    feito = true;
}

// The 20 MB member, packed once per run (preset 9 extreme takes a while).
struct Cenario {
    Bytes dados;
    unsigned id = 0;
    Cenario() {
        iniciar();
        dados = misturados(20u << 20, 7);
        std::string dad = pasta() + "/leitura.dad";
        struct stat info;
        if (!getenv("ARQUIVO_BENCH_REUSAR") || stat(dad.c_str(), &info) != 0) {
            gravar(pasta() + "/leitura.bin", dados);
            empacotar(dados, dad);
        }
        _arquivo* xz = arquivo_lerXZ(arquivo_lerAES(plataforma_lerArquivo(dad.c_str()), CHAVE));
        id = arquivo_lerArquivos(xz);
    }
};

Cenario& cenario() {
    static Cenario c;
    return c;
}

// --- Benchmarks ---

void ArquivoAESBlocos(benchmark::State& estado) {
    AES aes;
    aes.makeKey(CHAVE, 128, AES::DIR_DECRYPT);
    Bytes buffer(65536, 7);
    for (auto _ : estado) {
        aes.decryptBlocks(buffer.data(), buffer.size() / 16);
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)buffer.size());
}
BENCHMARK(ArquivoAESBlocos);

// The encrypted layer read end to end from memory: decryption plus the layer's copies.
void ArquivoAESCamada(benchmark::State& estado) {
    iniciar();
    static Bytes guardado = [] {
        Bytes dados = misturados(16u << 20, 3);
        std::string caminho = pasta() + "/aes.bin";
        _arquivo* a = arquivo_criarAES(plataforma_criarArquivo(caminho.c_str()), CHAVE);
        a->escrever(a, dados.data(), (uint32_t)dados.size());
        a->fechar(a);
        FILE* f = fopen(caminho.c_str(), "rb");
        Bytes b(dados.size() + 16);
        b.resize(fread(b.data(), 1, b.size(), f));
        fclose(f);
        unlink(caminho.c_str());
        return b;
    }();
    Bytes buffer(65536);
    for (auto _ : estado) {
        _arquivo* a = arquivo_lerAES(abrirMemoria(&guardado), CHAVE);
        while (a->ler(a, buffer.data(), (uint32_t)buffer.size())) {
        }
        a->fechar(a);
    }
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)(guardado.size() - 16));
}
BENCHMARK(ArquivoAESCamada)->Unit(benchmark::kMillisecond);

void ArquivoLeituraSequencial(benchmark::State& estado) {
    Cenario& c = cenario();
    Bytes buffer(65536);
    for (auto _ : estado) {
        _arquivo* m = arquivo_lerArquivo(c.id, "dados");
        while (m->ler(m, buffer.data(), (uint32_t)buffer.size())) {
        }
        m->fechar(m);
    }
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)c.dados.size());
}
BENCHMARK(ArquivoLeituraSequencial)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each 4 KiB read lands at a random place, usually in another chunk: one chunk decode each.
void ArquivoLeituraAleatoria4K(benchmark::State& estado) {
    Cenario& c = cenario();
    _arquivo* m = arquivo_lerArquivo(c.id, "dados");
    Bytes buffer(4096);
    uint32_t s = 99;
    for (auto _ : estado) {
        m->irPara(m, proximo(&s) % (uint32_t)(c.dados.size() - 4096));
        m->ler(m, buffer.data(), 4096);
    }
    m->fechar(m);
    estado.SetBytesProcessed((int64_t)estado.iterations() * 4096);
}
BENCHMARK(ArquivoLeituraAleatoria4K)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Packing 4 MB of the same kind of data; CPU time per MB and compression trials per chunk.
void ArquivoEmpacotar(benchmark::State& estado) {
    iniciar();
    Bytes amostra = misturados(4u << 20, 11);
    gravar(pasta() + "/amostra.bin", amostra);
    Empacotado r;
    for (auto _ : estado) r = empacotar(amostra, pasta() + "/amostra.dad");
    struct stat info;
    stat((pasta() + "/amostra.dad").c_str(), &info);
    estado.counters["s_por_MB"] = r.segundos / (amostra.size() / 1048576.0);
    estado.counters["tentativas_por_pedaco"] = (double)r.tentativas / (r.pedacos + 1);
    estado.counters["pedacos"] = r.pedacos + 1;
    estado.counters["guardado"] = (double)info.st_size;
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)amostra.size());
}
BENCHMARK(ArquivoEmpacotar)->Unit(benchmark::kSecond)->Iterations(1);

// Data that does not compress is stored as LZMA2 chunks without compression: reading 16 MB of
// it through the compressed layer, from memory, against copying the same bytes.
void ArquivoXZLeituraSemCompressao(benchmark::State& estado) {
    iniciar();
    static Bytes guardado = [] {
        std::string caminho = pasta() + "/sem-compressao.xz";
        _arquivo* xz = arquivo_criarXZ(plataforma_criarArquivo(caminho.c_str()));
        Bytes dados = aleatorios(16u << 20, 5);
        xz->escrever(xz, dados.data(), (uint32_t)dados.size());
        xz->fechar(xz);
        FILE* f = fopen(caminho.c_str(), "rb");
        Bytes b(dados.size() + (1u << 20));
        b.resize(fread(b.data(), 1, b.size(), f));
        fclose(f);
        unlink(caminho.c_str());
        return b;
    }();
    Bytes buffer(65536);
    uint32_t lidos = 0;
    for (auto _ : estado) {
        _arquivo* a = arquivo_lerXZ(abrirMemoria(&guardado));
        lidos = 0;
        while (uint32_t n = a->ler(a, buffer.data(), (uint32_t)buffer.size())) lidos += n;
        a->fechar(a);
    }
    estado.SetBytesProcessed((int64_t)estado.iterations() * lidos);
}
BENCHMARK(ArquivoXZLeituraSemCompressao)->Unit(benchmark::kMillisecond);

void ArquivoCopia(benchmark::State& estado) {
    Bytes dados = aleatorios(16u << 20, 5), buffer(65536);
    for (auto _ : estado) {
        for (size_t i = 0; i < dados.size(); i += buffer.size())
            memcpy(buffer.data(), dados.data() + i, buffer.size());
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)dados.size());
}
BENCHMARK(ArquivoCopia)->Unit(benchmark::kMillisecond);

} // namespace
