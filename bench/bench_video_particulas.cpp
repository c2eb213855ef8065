// CPU cost of particle systems and links: 1,000 to 20,000 live particles emitted, moved, drawn
// and destroyed by their configuration every frame, and a link of 200 pieces. The window is
// tiny so that rasterising costs next to nothing.
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdlib>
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
    auto mudar = [sistema](VideoImpressao propriedade, longo v) {
        video_impressao_mudar(sistema, propriedade, v);
    };
    VIDEO_pegarImpressao(sistema)->largura = 4000;
    VIDEO_pegarImpressao(sistema)->altura = 2000;
    mudar(VIDEO_IMPRESSAO_ENTIDADE, 2);
    mudar(VIDEO_PARTICULAS_VELOCIDADE_X, 3000), mudar(VIDEO_PARTICULAS_MARGEM_X, 4000);
    mudar(VIDEO_PARTICULAS_MARGEM_Y, 4000), mudar(VIDEO_PARTICULAS_ACELERACAO_Y, 2000);
    mudar(VIDEO_PARTICULAS_FREQUENCIA, (longo)estado.range(0) * 1000);
    unsigned vida = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(vida, 1000);
    video_configuracao_impressao_mudarTransparencia(vida, 1000);
    video_configuracao_impressao_destruirImpressao(vida);
    mudar(VIDEO_PARTICULAS_CONFIGURACAO, (longo)vida);
    for (int q = 0; q < 80; q++) video_atualizar(16); // reach the steady state
    longo x = 6400;
    double vivas = 0;
    for (auto _ : estado) {
        fisica_corpo_mudar(2, FISICA_CORPO_X, x = x == 6400 ? 6500 : 6400);
        video_atualizar(16);
        vivas += video_impressao_pegar(sistema, VIDEO_PARTICULAS_QUANTAS);
    }
    estado.counters["vivas"] = vivas / (double)estado.iterations();
    // Seconds of CPU per live particle per frame.
    estado.counters["por_particula"] =
        benchmark::Counter(vivas, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fisica_finalizar();
}
BENCHMARK(BM_Particulas)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The baseline of BM_Particulas: the same particles (emitted at the same rate over the same
// ellipse with the same velocities, accelerated, faded out over their second and then
// dropped) kept by SFML alone, all of a frame's quads in one vertex array drawn at once.
void BM_ParticulasVertices(benchmark::State& estado) {
    sf::RenderWindow janela(sf::VideoMode(128, 72), "base");
    janela.setVerticalSyncEnabled(false);
    janela.setView(sf::View(sf::FloatRect(0, 0, 1280, 720)));
    sf::Image imagem;
    imagem.create(8, 8, sf::Color(200, 200, 200, 200));
    sf::Texture textura;
    textura.loadFromImage(imagem);
    struct Particula {
        float x, y, rotacao;
        int vx, vy, idade;
    };
    std::vector<Particula> particulas;
    sf::VertexArray quads(sf::Quads);
    const double QUADRO = 16, POR_QUADRO = (double)estado.range(0) * QUADRO / 1000;
    double acumulado = 0;
    auto uniforme = [] { return (rand() % 32767) / 32767.0; };
    auto quadro = [&](float X, float Y) {
        acumulado += POR_QUADRO;
        for (; acumulado >= 1; acumulado--) {
            double a = uniforme() * 6.283185307179586, r = std::sqrt(uniforme());
            double b = uniforme() * 6.283185307179586, s = std::sqrt(uniforme());
            particulas.push_back(
                {(float)(X + 200 * r * std::cos(a)), (float)(Y + 100 * r * std::sin(a)), 0,
                 (int)(3000 + 2000 * s * std::cos(b)), (int)(2000 * s * std::sin(b)), 0});
        }
        size_t vivas = 0;
        for (Particula p : particulas) {
            p.idade += (int)QUADRO;
            if (p.idade >= 1000) continue;
            p.vy += (int)(2000 * QUADRO / 100000);
            p.x += (float)(p.vx * QUADRO * 0.00001);
            p.y += (float)(p.vy * QUADRO * 0.00001);
            particulas[vivas++] = p;
        }
        particulas.resize(vivas);
        quads.resize(vivas * 4);
        const sf::Vector2f cantos[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
        for (size_t i = 0; i < vivas; i++) {
            const Particula& p = particulas[i];
            sf::Transform t;
            t.translate(p.x, p.y).rotate(p.rotacao);
            sf::Color cor(200, 200, 200, (sf::Uint8)(255 - p.idade * 255 / 1000));
            for (int k = 0; k < 4; k++)
                quads[i * 4 + k] = sf::Vertex(t.transformPoint(cantos[k]), cor, cantos[k]);
        }
        janela.clear();
        janela.draw(quads, &textura);
        janela.display();
    };
    for (int q = 0; q < 80; q++) quadro(640, 360);
    float X = 640;
    double vivas = 0;
    for (auto _ : estado) {
        quadro(X = X == 640 ? 650 : 640, 360);
        vivas += (double)particulas.size();
    }
    estado.counters["vivas"] = vivas / (double)estado.iterations();
    estado.counters["por_particula"] =
        benchmark::Counter(vivas, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticulasVertices)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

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
        fisica_corpo_mudar(3, FISICA_CORPO_Y, y = y == 5000 ? 5010 : 5000);
        video_atualizar(16);
    }
    estado.counters["pecas"] =
        (double)engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, VIDEO_pegarLigacao(ligacao)->pecas);
    fisica_finalizar();
}
BENCHMARK(BM_Ligacao)->Args({1, 200})->Args({0, 200})->Unit(benchmark::kMicrosecond);

} // namespace
