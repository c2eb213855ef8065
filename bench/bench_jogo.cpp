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

#include "arquivo/arquivo.h"
#include "arquivo/plataforma.h"
#include "audio/audio.h"
#include "content/roteiro.h"
#include "core/dados.h"
#include "core/entidades.h"
#include "core/tempo.h"
#include "core/tempo_interno.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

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
        engine_iniciar(true);
        roteiro_iniciar(nullptr);
        tempo_iniciar('N', 1000);
        fisica_iniciar('N', 1000);
        video_iniciar('N', 'N', 'N', nullptr);
        audio_iniciar('N');
        dados_iniciar('N');
        entrada_iniciar('N', nullptr);
        arquivo_iniciar('N');
        if (plataforma_iniciar('N')) {
            estado.SkipWithError("no recursos.dad");
            return;
        }
        entidades_iniciar('N');
        for (bool seguir = true; seguir;) {
            double inicio = cpuDaThread();
            roteiro_antesDoQuadro();
            int d = tempo_aguardar();
            plataforma_atualizar();
            entrada_atualizar();
            dados_atualizar(d);
            fisica_atualizar(d);
            video_atualizar(d);
            audio_atualizar(d);
            seguir = roteiro_depoisDoQuadro();
            quadros.push_back(cpuDaThread() - inicio);
        }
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
