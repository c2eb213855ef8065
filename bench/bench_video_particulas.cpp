// CPU cost of particle systems and links: 1,000 to 20,000 live particles emitted, moved, drawn
// and destroyed by their configuration every frame, and a link of 200 pieces. The window is
// tiny so that rasterising costs next to nothing.
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>

#include <cstring>
#include <vector>

#include "physics/fisica.h"
#include "video/video_interno.h"
#include "../tests/leitor_memoria.h"

namespace {

// An 8 x 8 uncompressed 32-bit TGA.
sf::InputStream* carregar(const char*) {
    static std::vector<sf::Uint8> tga = [] {
        std::vector<sf::Uint8> t(18 + 8 * 8 * 4, 200);
        memset(t.data(), 0, 18);
        t[2] = 2, t[12] = 8, t[14] = 8, t[16] = 32, t[17] = 8 | 32;
        return t;
    }();
    return new teste::LeitorMemoria(tga.data(), tga.size());
}

void iniciar(sf::RenderWindow* janela) {
    engine_iniciar(true);
    fisica_iniciar('N', 1000);
    video_iniciar('N', 'N', 'N', janela);
    video.carregar = carregar;
    video.largura = 128;
    video.altura = 72;
    video_criarJanela();
}

// A system bound to a moving body emits range(0) particles a second, each living one second,
// so about that many are alive in every frame. por_particula is the CPU time of one frame
// divided by the live particles: it stays flat as long as a frame costs linear time.
void BM_Particulas(benchmark::State& estado) {
    sf::RenderWindow janela;
    iniciar(&janela);
    fisica_criarCorpo(2, 6400, 3600);
    unsigned base = video_criarAnimacao(video_abrirImagem("p.tga", 1, 1));
    unsigned sistema = video_criarParticulas(base);
    auto mudar = [sistema](unsigned p, longo v) {
        engine_propriedade_mudarValor(VIDEO_MODULO, 1, p, sistema, v);
    };
    VIDEO_pegarImpressao(sistema)->largura = 4000;
    VIDEO_pegarImpressao(sistema)->altura = 2000;
    mudar(26, 2);
    mudar(16, 3000), mudar(18, 4000), mudar(19, 4000), mudar(22, 2000);
    mudar(23, (longo)estado.range(0) * 1000);
    unsigned vida = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(vida, 1000);
    video_configuracao_impressao_mudarTransparencia(vida, 1000);
    video_configuracao_impressao_destruirImpressao(vida);
    mudar(11, (longo)vida);
    for (int q = 0; q < 80; q++) video_atualizar(16); // reach the steady state
    longo x = 6400;
    double vivas = 0;
    for (auto _ : estado) {
        engine_propriedade_mudarValor(FISICA_MODULO, 1, 1, 2, x = x == 6400 ? 6500 : 6400);
        video_atualizar(16);
        vivas += engine_propriedade_pegarValor(VIDEO_MODULO, 1, 25, sistema, nullptr);
    }
    estado.counters["vivas"] = vivas / (double)estado.iterations();
    // Seconds of CPU per live particle per frame.
    estado.counters["por_particula"] =
        benchmark::Counter(vivas, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fisica_finalizar();
}
BENCHMARK(BM_Particulas)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A link of range(1) pieces in fill form range(0) between two bodies that move every frame.
void BM_Ligacao(benchmark::State& estado) {
    sf::RenderWindow janela;
    iniciar(&janela);
    fisica_criarCorpo(2, 1000, 1000);
    fisica_criarCorpo(3, 11000, 5000);
    unsigned base = video_criarAnimacao(video_abrirImagem("elo.tga", 1, 1));
    unsigned ligacao = video_criarLigacao(2, 3, base);
    int forma = (int)estado.range(0), pecas = (int)estado.range(1);
    // Form 0: spacing that gives about that many pieces over the 1077-pixel distance.
    video_ligacao_mudarPreenchimento(ligacao, forma, forma == 0 ? 1077 / pecas + 1 : pecas);
    video_atualizar(16);
    longo y = 5000;
    for (auto _ : estado) {
        engine_propriedade_mudarValor(FISICA_MODULO, 1, 2, 3, y = y == 5000 ? 5010 : 5000);
        video_atualizar(16);
    }
    estado.counters["pecas"] =
        (double)engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, VIDEO_pegarLigacao(ligacao)->pecas);
    fisica_finalizar();
}
BENCHMARK(BM_Ligacao)->Args({1, 200})->Args({0, 200})->Unit(benchmark::kMicrosecond);

} // namespace
