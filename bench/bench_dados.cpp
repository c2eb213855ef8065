// Costs the content pays every frame: variables by name and path, calls by name, event firing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "core/dados.h"
#include "core/entidades.h"
#include "core/entidades_interno.h"
#include "core/tempo.h"
#include "core/tempo_interno.h"
#include "physics/fisica.h"

namespace {

// Handed to entidades_mudarRegistro in iniciar, so the entity module gets a null pointer whenever
// it calls this.
char* registroVazio() {
    return nullptr;
}
// Body of every model function created here: it returns null at once, so the benchmarks measure
// finding and calling the function, not its work.
void* nada(unsigned) {
    return nullptr;
}

// Fake time read by relogioBench; it starts at zero as a global, so the first reading is 1000.
int64_t agoraBench;
// Each call moves the clock 1000 units ahead and returns the new value, so consecutive readings
// are 1000, 2000, 3000 and so on.
int64_t relogioBench() {
    return agoraBench += 1000;
}
// Sleeping does nothing, so waiting for a frame never blocks the benchmark.
void dormirBench(int64_t) {}

// Runs at the start of every benchmark; the registry hook is set before entidades_iniciar runs.
void iniciar() {
    engine_iniciar(true);
    tempo_iniciar('N', 1000);
    fisica_iniciar('N', 1000);
    dados_iniciar('N');
    entidades_mudarRegistro(registroVazio);
    entidades_iniciar('N');
}

// A scope of 200 variables, like a busy level.
void BM_LerVariavel(benchmark::State& estado) {
    iniciar();
    char nome[16];
    for (int i = 0; i < 200; i++) {
        snprintf(nome, sizeof nome, "v%d", i);
        dados_mudarVariavel(0, nome, i, 0);
    }
    // "v123" lies in the middle of the 200 names created above.
    for (auto _ : estado) benchmark::DoNotOptimize(dados_pegarVariavel(0, "v123", 0));
}
BENCHMARK(BM_LerVariavel);

void BM_EscreverElemento(benchmark::State& estado) {
    iniciar();
    longo i = 0;
    for (auto _ : estado) dados_mudarVariavel(5, "lista", i++, 2, 3, 7);
}
BENCHMARK(BM_EscreverElemento);

void BM_SortearGrande(benchmark::State& estado) {
    iniciar();
    // Draws over the full 32-bit signed range.
    unsigned id = dados_criarNumeroAleatorio(INT32_MIN, INT32_MAX);
    for (auto _ : estado) benchmark::DoNotOptimize(dados_numeroAleatorio_pegarValor(id));
}
BENCHMARK(BM_SortearGrande);

// A model with 30 functions, called by a mixed-case name.
void BM_ChamarFuncao(benchmark::State& estado) {
    iniciar();
    unsigned modelo = entidades_criarModelo(nullptr);
    char nome[16];
    for (int i = 0; i < 30; i++) {
        snprintf(nome, sizeof nome, "funcao%d", i);
        entidades_modelo_criarFuncao(modelo, nome, nada);
    }
    unsigned id = entidades_criarEntidade(modelo, 0, 0);
    for (auto _ : estado) benchmark::DoNotOptimize(entidades_entidade_chamarFuncao(id, "Funcao17"));
}
BENCHMARK(BM_ChamarFuncao);

// One frame with range(0) pending events, all due.
void BM_QuadroComEventos(benchmark::State& estado) {
    // The fake clock is installed before the modules start, and the null pair after the loop
    // restores the default clock.
    TEMPO_mudarRelogio(relogioBench, dormirBench);
    iniciar();
    unsigned modelo = entidades_criarModelo(nullptr);
    entidades_modelo_criarFuncao(modelo, "a", nada);
    unsigned id = entidades_criarEntidade(modelo, 0, 0);
    for (auto _ : estado) {
        // Creating the events is kept out of the timing; only the frame that fires them is
        // measured.
        estado.PauseTiming();
        for (int i = 0; i < estado.range(0); i++) tempo_criarEvento(id, "a", 0);
        estado.ResumeTiming();
        tempo_aguardar();
    }
    TEMPO_mudarRelogio(nullptr, nullptr);
}
BENCHMARK(BM_QuadroComEventos)->Arg(10)->Arg(100);

} // namespace
