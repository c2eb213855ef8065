// The game's own work per frame: the whole playthrough to the exit, run with every module but
// no window, so nothing is drawn. What is timed is the content, physics, configurations and
// sound bookkeeping of each 16 ms frame, in CPU time of this thread. The label names the
// longest three frames with the archive members the frame itself read (on this thread).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "arquivo/plataforma.h"
#include "audio/audio_interno.h"
#include "content/conteudo.h"
#include "core/jogo.h"
#include "core/tempo.h"
#include "video/video_interno.h"

namespace {

double cpuDaThread() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

std::thread::id principal;
std::string lidos; // members the main thread read during the current frame

sf::InputStream* anotar(const char* nome) {
    if (std::this_thread::get_id() == principal) lidos += lidos.empty() ? nome : " " + std::string(nome);
    return plataforma_pegarRecurso(nome);
}

struct Quadro {
    double cpu;
    unsigned long tempo;
    std::string lidos;
};

void BM_JogoQuadroSemDesenho(benchmark::State& estado) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (chdir(MOTOR_DIR_BUILD) != 0) {
        estado.SkipWithError("no build folder");
        return;
    }
    // Zembrasca as its main runs it, on a script and without a window.
    _jogo jogo = {};
    jogo.nome = "zembrasca";
    jogo.recursos = "recursos.dad";
    jogo.registrar = conteudo_registrar_entidades;
    jogo.iniciar = conteudo_conferirRecursos;
    jogo.estado = conteudo_escreverEstado;
    _jogo_opcoes opcoes = {};
    opcoes.log = opcoes.telaCheia = opcoes.vsync = opcoes.limitar = opcoes.passoFixo = 'N';
    opcoes.semJanela = 'S';
    opcoes.roteiro = MOTOR_DIR_FONTES "/tests/content/roteiros/final_saida.txt";
    principal = std::this_thread::get_id();
    video.carregar = anotar;
    AUDIO_mudarCarregador(anotar);
    std::vector<Quadro> quadros;
    for (auto _ : estado) {
        lidos.clear();
        if (jogo_iniciar(&jogo, &opcoes)) {
            jogo_finalizar();
            estado.SkipWithError("no recursos.dad or script");
            return;
        }
        for (bool seguir = true; seguir;) {
            lidos.clear();
            double inicio = cpuDaThread();
            seguir = jogo_quadro();
            quadros.push_back({cpuDaThread() - inicio, tempo_tempoAtual(), lidos});
        }
        jogo_finalizar();
    }
    video.carregar = nullptr;
    AUDIO_mudarCarregador(nullptr);
    std::sort(quadros.begin(), quadros.end(),
              [](const Quadro& a, const Quadro& b) { return a.cpu > b.cpu; });
    double soma = 0;
    for (const Quadro& q : quadros) soma += q.cpu;
    std::string rotulo;
    for (size_t i = 0; i < 3 && i < quadros.size(); i++) {
        char linha[64];
        snprintf(linha, sizeof linha, "%st=%lu %.2fms", i ? "; " : "", quadros[i].tempo,
                 quadros[i].cpu * 1e3);
        rotulo += linha + (quadros[i].lidos.empty() ? "" : " " + quadros[i].lidos);
    }
    estado.SetLabel(rotulo);
    rusage uso;
    getrusage(RUSAGE_SELF, &uso);
    estado.counters["quadros"] = (double)quadros.size();
    estado.counters["us_media"] = soma / quadros.size() * 1e6;
    estado.counters["us_mediana"] = quadros[quadros.size() / 2].cpu * 1e6;
    estado.counters["us_p99"] = quadros[quadros.size() / 100].cpu * 1e6;
    estado.counters["us_max"] = quadros.front().cpu * 1e6;
    estado.counters["pico_MB"] = uso.ru_maxrss / 1024.0;
}
BENCHMARK(BM_JogoQuadroSemDesenho)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
