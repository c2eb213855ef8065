// CPU cost of a video frame: animated drawables in layers seen through a camera, and the
// camera layout alone. The window is tiny so that rasterising costs next to nothing; the CPU
// time is the main thread's (the rasteriser's own threads are not counted).
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "physics/fisica_tabela.h"
#include "video/video_interno.h"
#include "../tests/leitor_memoria.h"

namespace {

longo corpos[64][3];

template <int campo> longo pegarCorpo(unsigned id) {
    return id < 64 ? corpos[id][campo] : 0;
}
template <int campo> char* mudarCorpo(unsigned id, longo valor) {
    if (id < 64) corpos[id][campo] = valor;
    return nullptr;
}

// Stands in for the physics module: only its registry properties are read.
void registrarFisica() {
    engine_registrarModulo(FISICA_MODULO);
    engine_registrarModelo(FISICA_MODULO, FISICA_MODELO_CORPO);
    engine_registrarPropriedade(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, pegarCorpo<0>,
                                mudarCorpo<0>, 'N');
    engine_registrarPropriedade(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y, pegarCorpo<1>,
                                mudarCorpo<1>, 'N');
    engine_registrarPropriedade(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_ROTACAO,
                                pegarCorpo<2>, mudarCorpo<2>, 'N');
}

// A 10 x 2 sprite sheet as an uncompressed 32-bit TGA.
std::vector<sf::Uint8> folha() {
    const unsigned largura = 620, altura = 200;
    std::vector<sf::Uint8> tga(18 + largura * altura * 4);
    tga[2] = 2;
    tga[12] = largura & 255, tga[13] = largura >> 8;
    tga[14] = altura & 255, tga[15] = altura >> 8;
    tga[16] = 32;
    tga[17] = 8 | 32; // alpha bits, top-left origin
    for (unsigned i = 0; i < largura * altura; i++) {
        sf::Uint8* p = &tga[18 + i * 4];
        p[0] = (sf::Uint8)(i % 251), p[1] = (sf::Uint8)(i / 620), p[2] = 200, p[3] = 255;
    }
    return tga;
}

sf::InputStream* carregar(const char*) {
    static std::vector<sf::Uint8> bytes = folha();
    return new teste::LeitorMemoria(bytes.data(), bytes.size());
}

void iniciar(sf::RenderWindow* janela) {
    engine_iniciar(true);
    memset(corpos, 0, sizeof corpos);
    registrarFisica();
    video_iniciar('N', 'N', 'N', janela);
    video.carregar = carregar;
}

unsigned seguir(unsigned entidade, unsigned margem) {
    unsigned camera = video_criarCamera();
    unsigned referencia = video_criarReferencia(entidade);
    video_referencia_mudarMargemEsq(referencia, margem);
    video_referencia_mudarMargemDir(referencia, margem);
    video_camera_adicionarReferencia(camera, referencia);
    return camera;
}

// range(0) drawables walking through their frames, in range(1) layers, most of them bound to
// entities, one camera following entity 2.
void BM_QuadroDeVideo(benchmark::State& estado) {
    sf::RenderWindow janela;
    iniciar(&janela);
    video.largura = 128;
    video.altura = 72;
    video_criarJanela();
    unsigned textura = video_abrirImagem("folha.tga", 10, 2);
    unsigned passo = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(passo, 900);
    video_configuracao_animacao_mudarQuadroX(passo, 9);
    video_configuracao_impressao_passarTempo(passo, 100);
    video_configuracao_impressao_criarPonto(passo, 0, -1);
    int n = (int)estado.range(0), camadas = (int)estado.range(1);
    for (int i = 0; i < n; i++) {
        unsigned a = video_criarAnimacao(textura);
        _video_impressao* impressao = VIDEO_pegarImpressao(a);
        impressao->entidade = i % 8 == 0 ? 0 : 2 + i % 40;
        impressao->x = (i * 977) % 20000 - 10000;
        impressao->y = (i * 331) % 8000 - 4000;
        VIDEO_impressao_mudarCamada(a, 10000 + (i % camadas) * 1000);
        video_aplicarConfiguracaoImpressao(passo, a);
    }
    for (int e = 2; e < 42; e++) corpos[e][0] = 20000 + e * 500, corpos[e][1] = 10000;
    seguir(2, 100);
    video_atualizar(16); // the first frame uploads the texture
    longo x = 20000;
    for (auto _ : estado) {
        corpos[2][0] = x += 30;
        video_atualizar(16);
    }
    // Seconds of CPU per drawable per frame.
    estado.counters["por_impressao"] = benchmark::Counter(
        (double)estado.iterations() * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuadroDeVideo)->Args({60, 4})->Args({1000, 10})->Unit(benchmark::kMicrosecond);

// The layout alone for range(0) cameras, each following its own entity; neighbours merge or
// split as the entities spread.
void BM_LayoutDeCameras(benchmark::State& estado) {
    iniciar(nullptr);
    int n = (int)estado.range(0);
    for (int i = 0; i < n; i++) {
        corpos[2 + i][0] = 10000 + i * 9000;
        corpos[2 + i][1] = 10000 + (i % 3) * 9000;
        seguir(2 + i, 200);
    }
    for (auto _ : estado) {
        VIDEO_configurarCameras();
        corpos[2][0] += 1;
    }
}
BENCHMARK(BM_LayoutDeCameras)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
