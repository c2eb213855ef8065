// The archive chain: AES decryption with the lookup tables and with the processor's
// instructions; reading the game's archive and a 200 MB member through the whole chain, with and
// without threads decoding ahead (wall and process CPU); random 4 KiB reads; one member of a
// 20,000-member archive against one of a small archive; packing. scripts/bench_arquivo.sh runs
// them in rounds alternating with the baselines (xz) on the same machine and data and prints
// the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// --- Archives read by the benchmarks ---

// Where packed archives are kept between runs (packing 200 MB at preset 9 extreme takes minutes):
// ARQUIVO_BENCH_CACHE, else the run's folder. An archive there is reused while its data file is
// beside it.
std::string cache() {
    const char* d = getenv("ARQUIVO_BENCH_CACHE");
    if (!d) return pasta();
    mkdir(d, 0755);
    return d;
}

bool existe(const std::string& caminho) {
    struct stat info;
    return stat(caminho.c_str(), &info) == 0;
}

// The container of the archive at caminho, through the whole chain.
unsigned abrir(const std::string& caminho, const unsigned char* chave = CHAVE) {
    iniciar();
    return ARQUIVO_lerCadeia(plataforma_lerArquivo(caminho.c_str()), chave, nullptr);
}

// An archive whose one member, "dados", is `tamanho` mixed bytes; those bytes are in NOME.bin
// beside it, for the baselines. Its path.
std::string membroMisturado(uint32_t tamanho, const std::string& nome) {
    iniciar();
    std::string dad = cache() + "/" + nome + ".dad", bin = cache() + "/" + nome + ".bin";
    if (!existe(dad) || !existe(bin)) {
        Bytes dados = misturados(tamanho, 7);
        gravar(bin, dados);
        empacotar(dados, dad);
    }
    return dad;
}

// Reads every member of a container in stored order, as checking a whole archive does; the
// bytes read.
uint64_t lerTodos(unsigned id, const std::vector<_arquivo_membro>& entradas) {
    Bytes buffer(1 << 16);
    uint64_t total = 0;
    for (const _arquivo_membro& e : entradas) {
        _arquivo* m = arquivo_lerArquivo(id, e.nome);
        if (!m) continue;
        while (uint32_t n = m->ler(m, buffer.data(), (uint32_t)buffer.size())) total += n;
        m->fechar(m);
    }
    return total;
}

// The game's archive, and its container's bytes in jogo.bin for the baseline.
std::string arquivoDoJogo() {
    static std::string caminho = [] {
        iniciar();
        std::string dad = std::string(MOTOR_DIR_BUILD) + "/recursos.dad";
        _arquivo* conteudo = nullptr;
        unsigned id = ARQUIVO_lerCadeia(plataforma_lerArquivo(dad.c_str()),
                                        plataforma_chaveRecursos(), &conteudo);
        if (id) {
            conteudo->irPara(conteudo, 0);
            Bytes b(conteudo->tamanho(conteudo));
            b.resize(conteudo->ler(conteudo, b.data(), (uint32_t)b.size()));
            gravar(pasta() + "/jogo.bin", b);
            ARQUIVO_descartarArquivos(id);
        }
        return dad;
    }();
    return caminho;
}

// For a benchmark's life: the threads that decode ahead as they are (com) or none.
class Ajudantes {
  public:
    explicit Ajudantes(bool com) : antes(ARQUIVO_xz_mudarAjudantes(0)) {
        ARQUIVO_xz_mudarAjudantes(com ? antes : 0);
    }
    ~Ajudantes() { ARQUIVO_xz_mudarAjudantes(antes); }

  private:
    unsigned antes;
};

// --- Benchmarks ---

// Argument: 0 runs the lookup tables, 1 the processor's AES instructions.
void ArquivoAESBlocos(benchmark::State& estado) {
    AES::usarInstrucoes(estado.range(0) != 0);
    AES aes;
    aes.makeKey(CHAVE, 128, AES::DIR_DECRYPT);
    Bytes buffer(65536, 7);
    for (auto _ : estado) {
        aes.decryptBlocks(buffer.data(), buffer.size() / 16);
        benchmark::ClobberMemory();
    }
    AES::usarInstrucoes(true);
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)buffer.size());
}
BENCHMARK(ArquivoAESBlocos)->Arg(0)->Arg(1);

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
    AES::usarInstrucoes(estado.range(0) != 0);
    Bytes buffer(65536);
    for (auto _ : estado) {
        _arquivo* a = arquivo_lerAES(abrirMemoria(&guardado), CHAVE);
        while (a->ler(a, buffer.data(), (uint32_t)buffer.size())) {
        }
        a->fechar(a);
    }
    AES::usarInstrucoes(true);
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)(guardado.size() - 16));
}
BENCHMARK(ArquivoAESCamada)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every member of the game's archive in stored order, from opening the file on, as checking the
// archive does. Argument 0: the reader alone; 1: with the threads that decode ahead. Wall time
// and the process's CPU time.
void ArquivoLerJogo(benchmark::State& estado) {
    std::string dad = arquivoDoJogo();
    Ajudantes ajudantes(estado.range(0) != 0);
    uint64_t bytes = 0;
    for (auto _ : estado) {
        _arquivo* conteudo = nullptr;
        unsigned id = ARQUIVO_lerCadeia(plataforma_lerArquivo(dad.c_str()),
                                        plataforma_chaveRecursos(), &conteudo);
        if (!id) {
            estado.SkipWithError("the game's archive does not open");
            break;
        }
        std::vector<_arquivo_membro> entradas;
        ARQUIVO_lerDiretorio(conteudo, &entradas);
        ARQUIVO_anteciparArquivos(id);
        bytes = lerTodos(id, entradas);
        ARQUIVO_descartarArquivos(id);
    }
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)bytes);
}
BENCHMARK(ArquivoLerJogo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MeasureProcessCPUTime()->Iterations(5);

// A 200 MB member of mixed data read through, from opening the file on. Argument as above.
void ArquivoLer200MB(benchmark::State& estado) {
    static std::string dad = membroMisturado(200u << 20, "misturados200");
    Ajudantes ajudantes(estado.range(0) != 0);
    Bytes buffer(1 << 16);
    uint64_t bytes = 0;
    for (auto _ : estado) {
        unsigned id = abrir(dad);
        _arquivo* m = arquivo_lerArquivo(id, "dados");
        if (!m) {
            estado.SkipWithError("the archive does not open");
            break;
        }
        bytes = 0;
        while (uint32_t n = m->ler(m, buffer.data(), (uint32_t)buffer.size())) bytes += n;
        m->fechar(m);
        ARQUIVO_descartarArquivos(id);
    }
    estado.SetBytesProcessed((int64_t)estado.iterations() * (int64_t)bytes);
}
BENCHMARK(ArquivoLer200MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MeasureProcessCPUTime()->Iterations(1);

// 4 KiB reads at random offsets of a 20 MB member, each timed on its own: the median and the
// 90th percentile in ms. Argument 1: the chunk cache as the game has it (32 MiB, which holds
// the member once each chunk has been read); 0: no cache, so every read that lands in another
// chunk than the last decodes that chunk.
void ArquivoLeituraAleatoria4K(benchmark::State& estado) {
    static std::string dad = membroMisturado(20u << 20, "misturados20");
    bool comCache = estado.range(0) != 0;
    ARQUIVO_xz_mudarCache(comCache ? 32u << 20 : 0);
    std::vector<double> tempos;
    Bytes buffer(4096);
    uint32_t s = 99;
    for (auto _ : estado) {
        unsigned id = abrir(dad);
        _arquivo* m = arquivo_lerArquivo(id, "dados");
        uint32_t tamanho = m->tamanho(m);
        for (int i = 0; i < (comCache ? 2001 : 301); i++) {
            auto inicio = std::chrono::steady_clock::now();
            m->irPara(m, proximo(&s) % (tamanho - 4096));
            m->ler(m, buffer.data(), 4096);
            tempos.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
                    .count());
        }
        m->fechar(m);
        ARQUIVO_descartarArquivos(id);
    }
    ARQUIVO_xz_mudarCache(32u << 20);
    std::sort(tempos.begin(), tempos.end());
    estado.counters["mediana_ms"] = tempos[tempos.size() / 2];
    estado.counters["p90_ms"] = tempos[tempos.size() * 9 / 10];
}
BENCHMARK(ArquivoLeituraAleatoria4K)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

// An archive of `membros` members of 16 bytes each, as tiles and level pieces come.
std::string pecas(int membros) {
    std::string dad = cache() + "/pecas" + std::to_string(membros) + ".dad";
    if (existe(dad)) return dad;
    iniciar();
    _arquivo* xz = arquivo_criarXZ(arquivo_criarAES(plataforma_criarArquivo(dad.c_str()), CHAVE));
    unsigned id = arquivo_criarArquivos(xz);
    for (int i = 0; i < membros; i++) {
        char nome[32];
        snprintf(nome, sizeof nome, "pecas/%05d.bin", i);
        _arquivo* m = arquivo_criarArquivo(id, nome);
        Bytes b = misturados(16, (uint32_t)i + 1);
        m->escrever(m, b.data(), 16);
        m->fechar(m);
    }
    fflush(stdout);
    int saida = dup(STDOUT_FILENO), nada = open("/dev/null", O_WRONLY);
    dup2(nada, STDOUT_FILENO);
    arquivo_finalizarArquivos(id);
    fflush(stdout);
    dup2(saida, STDOUT_FILENO);
    close(saida);
    close(nada);
    return dad;
}

// Reading one member (open, read, close) of an archive, as the game loads a resource: members
// picked at random. Arguments: how many 16-byte members the archive has; 0 with the archive
// opened once and its chunks decoded by earlier reads, 1 with the archive opened afresh before
// each read (not timed), so that the read decodes the member's chunk unless the directory's
// reading already did.
void ArquivoLerUmMembro(benchmark::State& estado) {
    int membros = (int)estado.range(0);
    bool frio = estado.range(1) != 0;
    std::string dad = pecas(membros);
    unsigned id = frio ? 0 : abrir(dad);
    Bytes buffer(64);
    uint32_t s = 7;
    for (auto _ : estado) {
        if (frio) {
            ARQUIVO_descartarArquivos(id);
            id = abrir(dad);
        }
        char nome[32];
        snprintf(nome, sizeof nome, "pecas/%05d.bin", (int)(proximo(&s) % (uint32_t)membros));
        auto inicio = std::chrono::steady_clock::now();
        _arquivo* m = arquivo_lerArquivo(id, nome);
        if (!m || m->ler(m, buffer.data(), (uint32_t)buffer.size()) != 16) {
            estado.SkipWithError("a member does not read");
            break;
        }
        m->fechar(m);
        estado.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
    ARQUIVO_descartarArquivos(id);
}
BENCHMARK(ArquivoLerUmMembro)
    ->Args({20000, 0})
    ->Args({10, 0})
    ->Args({20000, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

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
