// Engine core: vector growth, persistent insert/remove, registry reads and writes, and
// advancing many configuration applications. Time per item should not grow with size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <vector>

#include "core/engine.h"
#include "core/engine_interno.h"

namespace {

const unsigned MODULO = 11, MODELO = 1;
const unsigned OBJETOS = 10000;
std::vector<longo> valores[3];

template <int P> longo pegar(unsigned n) {
    return n < valores[P].size() ? valores[P][n] : 0;
}
template <int P> char* mudar(unsigned n, longo v) {
    if (n < valores[P].size()) valores[P][n] = v;
    return nullptr;
}

// The allocator is set so that it does not drown the figures: freed memory stays in the
// process (otherwise large runs pay for the OS handing pages back every iteration), and
// freed items merge at once instead of piling up in fast bins that the next large request
// walks while cold. Neither says anything about the vectors' own growth policy.
const bool MEMORIA_RETIDA = [] {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MXFAST, 0);
    return true;
}();

// A started engine with one model: property 1 eager, property 2 lazy.
void iniciarRegistro() {
    engine_iniciar(true);
    free(engine_registrarModulo(MODULO));
    free(engine_registrarModelo(MODULO, MODELO));
    free(engine_registrarPropriedade(MODULO, MODELO, 1, pegar<1>, mudar<1>, 'S'));
    free(engine_registrarPropriedade(MODULO, MODELO, 2, pegar<2>, mudar<2>, 'N'));
    for (auto& v : valores) v.assign(OBJETOS + 1, 0);
}

void BM_VetorPonteiroAnexar(benchmark::State& estado) {
    const unsigned n = (unsigned)estado.range(0);
    int x = 0;
    for (auto _ : estado) {
        _engine_vetorPonteiro v;
        ENGINE_construirVetorPonteiro(&v);
        for (unsigned i = 0; i < n; i++) ENGINE_inserirPonteiro(&v, &x);
        benchmark::DoNotOptimize(v.itens);
        ENGINE_liberarVetorPonteiro(&v);
    }
    estado.SetItemsProcessed(estado.iterations() * n);
}
BENCHMARK(BM_VetorPonteiroAnexar)->Arg(10000)->Arg(100000)->Arg(1000000);

void BM_VetorInteiroAnexar(benchmark::State& estado) {
    const unsigned n = (unsigned)estado.range(0);
    for (auto _ : estado) {
        _engine_vetorInteiro v;
        ENGINE_construirVetorInteiro(&v);
        for (unsigned i = 0; i < n; i++) ENGINE_inserirNumero(&v, (longo)i);
        benchmark::DoNotOptimize(v.itens);
        ENGINE_liberarVetorInteiro(&v);
    }
    estado.SetItemsProcessed(estado.iterations() * n);
}
BENCHMARK(BM_VetorInteiroAnexar)->Arg(10000)->Arg(100000)->Arg(1000000);

// n inserts, every other slot removed, the holes refilled oldest first, then everything
// removed from the first slot up (the last removal drops the whole vector at once).
void BM_PersistenteInserirRemover(benchmark::State& estado) {
    const unsigned n = (unsigned)estado.range(0);
    std::vector<void*> blocos(n);
    for (auto _ : estado) {
        estado.PauseTiming();
        for (auto& b : blocos) b = malloc(8);
        estado.ResumeTiming();
        _engine_vetorPersistente v;
        ENGINE_construirVetorPersistente(&v);
        unsigned k = 0;
        for (unsigned i = 0; i < n; i++) ENGINE_inserirPersistente(&v, blocos[k++]);
        for (unsigned p = 1; p <= n; p += 2) ENGINE_apagarPersistente(&v, p);
        estado.PauseTiming();
        for (unsigned i = 0; i < n / 2; i++) blocos[i] = malloc(8);
        estado.ResumeTiming();
        for (unsigned i = 0; i < n / 2; i++) ENGINE_inserirPersistente(&v, blocos[i]);
        for (unsigned p = 1; p <= n; p++) ENGINE_apagarPersistente(&v, p);
        benchmark::DoNotOptimize(v.quantidade);
        ENGINE_liberarVetorPersistente(&v);
    }
    // n + n/2 inserts, n/2 + n removals.
    estado.SetItemsProcessed(estado.iterations() * 3 * (int64_t)n);
}
BENCHMARK(BM_PersistenteInserirRemover)->Arg(10000)->Arg(100000)->Arg(1000000);

// A lazy property bound to a reference, read again and again: the cached path.
void BM_RegistroLeituraPreguicosa(benchmark::State& estado) {
    iniciarRegistro();
    unsigned r = engine_criarReferencia(MODULO, MODELO, 1, 1);
    engine_propriedade_mudarRecurso(MODULO, MODELO, 2, 2, r);
    engine_propriedade_pegarValor(MODULO, MODELO, 2, 2, nullptr);
    for (auto _ : estado)
        benchmark::DoNotOptimize(engine_propriedade_pegarValor(MODULO, MODELO, 2, 2, nullptr));
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_RegistroLeituraPreguicosa);

// A write to a source with one eager dependent, which is recomputed and pushed each time.
void BM_RegistroEscritaAnsiosa(benchmark::State& estado) {
    iniciarRegistro();
    unsigned r = engine_criarReferencia(MODULO, MODELO, 2, 1);
    unsigned s = engine_criarOperacao(r, ENGINE_SOMA, engine_criarOperacao(5, ENGINE_CONSTANTE, 0));
    engine_propriedade_mudarRecurso(MODULO, MODELO, 1, 2, s);
    longo v = 0;
    for (auto _ : estado) engine_propriedade_mudarValor(MODULO, MODELO, 2, 1, ++v);
    if (valores[1][2] != v + 5) estado.SkipWithError("dependent not pushed");
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_RegistroEscritaAnsiosa);

// 10,000 applications of a looping two-span configuration, one 16-tick frame per iteration.
void BM_ConfigConfigurar(benchmark::State& estado) {
    iniciarRegistro();
    unsigned c = engine_criarConfig(MODULO, MODELO);
    engine_config_passarTempo(MODULO, MODELO, c, 250);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, 2, 200);
    engine_config_passarTempo(MODULO, MODELO, c, 250);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, c, 2, 1000);
    engine_config_criarPonto(MODULO, MODELO, c, 0, -1);
    for (unsigned n = 1; n <= OBJETOS; n++) engine_config_aplicar(MODULO, MODELO, c, n, n % 500);
    ulongo agora = 1000;
    for (auto _ : estado) {
        agora += 16;
        engine_config_configurar(MODULO, MODELO, agora, 16);
    }
    estado.SetItemsProcessed(estado.iterations() * OBJETOS);
}
BENCHMARK(BM_ConfigConfigurar);

} // namespace
