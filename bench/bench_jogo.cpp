// The game's own work per frame: the whole playthrough to the exit, run with every module but
// no window, so nothing is drawn. What is timed is the content, physics, configurations and
// sound bookkeeping of each 16 ms frame, in CPU time of this thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "content/partida.h"
#include "content/roteiro.h"
#include "core/tempo.h"
#include "core/tempo_interno.h"
#include "input/entrada.h"

namespace {

double cpuDaThread() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_JogoQuadroSemDesenho(benchmark::State& estado) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (chdir(MOTOR_DIR_BUILD) != 0 ||
        roteiro_carregar(MOTOR_DIR_FONTES "/tests/content/roteiros/final_saida.txt")) {
        estado.SkipWithError("no build folder or script");
        return;
    }
    std::vector<double> quadros;
    for (auto _ : estado) {
        if (partida_iniciar('N', 'N', 'N', nullptr)) {
            estado.SkipWithError("no recursos.dad");
            return;
        }
        for (bool seguir = true; seguir;) {
            double inicio = cpuDaThread();
            seguir = partida_quadro();
            quadros.push_back(cpuDaThread() - inicio);
        }
        partida_finalizar();
    }
    TEMPO_mudarRelogio(nullptr, nullptr);
    entrada_mudarFonte(nullptr);
    std::sort(quadros.begin(), quadros.end());
    double soma = 0;
    for (double q : quadros) soma += q;
    rusage uso;
    getrusage(RUSAGE_SELF, &uso);
    estado.counters["quadros"] = (double)quadros.size();
    estado.counters["us_media"] = soma / quadros.size() * 1e6;
    estado.counters["us_p99"] = quadros[quadros.size() * 99 / 100] * 1e6;
    estado.counters["us_max"] = quadros.back() * 1e6;
    estado.counters["pico_MB"] = uso.ru_maxrss / 1024.0;
}
BENCHMARK(BM_JogoQuadroSemDesenho)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
