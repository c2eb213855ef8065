// Frames drawn in a real window and read back: placement, mirroring, frames of a sheet,
// colours, layer order, cuts and drawables bound to entities under a camera.
#include <cmath>

#include "physics/fisica.h"
#include "video/video_teste.h"

using namespace teste_video;

namespace {

// Saves a frame for a person to look at when ZEMBRASCA_CAPTURAS names a folder.
// Every pixel of the rectangle [x0, x1) x [y0, y1) matches esperado(x, y).
template <class F>
::testing::AssertionResult regiao(const sf::Image& quadro, int x0, int y0, int x1, int y1,
                                  F esperado) {
    int erros = 0;
    ::testing::AssertionResult r = ::testing::AssertionSuccess();
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (!pixel(quadro, (unsigned)x, (unsigned)y, esperado(x, y)) && erros++ < 5)
                r = ::testing::AssertionFailure()
                    << (erros > 1 ? "" : "") << pixel(quadro, x, y, esperado(x, y)).message();
    if (erros) return r << " (" << erros << " wrong pixels)";
    return r;
}

// A 4 x 2 sheet of 20 x 20 frames. In each frame the top-left quarter has the frame's own
// colour and the other quarters fixed colours, so a frame and its mirroring can be told apart.
sf::Color corDoQuadro(int fx, int fy) {
    return sf::Color(50 + 50 * fx, 100 + 100 * fy, 0);
}
const sf::Color QUARTOS[3] = {sf::Color(0, 0, 255), sf::Color(255, 255, 255),
                              sf::Color(0, 255, 255)};

sf::Image folha() {
    sf::Image imagem;
    imagem.create(80, 40);
    for (unsigned y = 0; y < 40; y++)
        for (unsigned x = 0; x < 80; x++) {
            int qx = (x % 20) / 10, qy = (y % 20) / 10;
            int quarto = qy * 2 + qx;
            imagem.setPixel(x, y, quarto == 0 ? corDoQuadro(x / 20, y / 20) : QUARTOS[quarto - 1]);
        }
    return imagem;
}

// Every pixel different: (y, x, 128) over 100 x 200.
sf::Image gradiente() {
    sf::Image imagem;
    imagem.create(100, 200);
    for (unsigned y = 0; y < 200; y++)
        for (unsigned x = 0; x < 100; x++) imagem.setPixel(x, y, sf::Color(y, x, 128));
    return imagem;
}

} // namespace

TEST_F(VideoTeste, ImpressaoLivreNoLugarENoTamanho) {
    abrirJanela();
    unsigned a = animacao("a.png", lisa(40, 30, sf::Color::Red));
    struct {
        longo x, y, largura, altura;
        int x0, y0, x1, y1; // expected pixels [x0, x1) x [y0, y1)
    } casos[] = {
        {1000, 500, 400, 300, 100, 50, 140, 80},
        {0, 0, 12800, 7200, 0, 0, 1280, 720}, // covers the whole screen
        {-200, 100, 400, 300, -20, 10, 20, 40},
        {0, 0, 410, 410, 0, 0, 40, 41},            // whole-pixel half width, exact half height
        {5000, 3000, 15, 100, 500, 300, 500, 310}, // half width below a pixel: nothing
    };
    for (auto& c : casos) {
        impressao(a)->x = c.x, impressao(a)->y = c.y;
        impressao(a)->largura = c.largura, impressao(a)->altura = c.altura;
        video_atualizar(16);
        sf::Image q = quadro();
        EXPECT_TRUE(regiao(q, std::max(0, c.x0 - 3), std::max(0, c.y0 - 3),
                           std::min(1280, c.x1 + 3), std::min(720, c.y1 + 3),
                           [&](int x, int y) {
                               bool dentro = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                               return dentro ? sf::Color::Red : PRETO;
                           }))
            << "x " << c.x << " y " << c.y << " size " << c.largura << " x " << c.altura;
    }
}

TEST_F(VideoTeste, TelaInternaEsticadaSobreAJanela) {
    abrirJanela(640, 360);
    unsigned a = animacao("a.png", lisa(40, 30, sf::Color::Red));
    impressao(a)->x = 1000, impressao(a)->y = 500;
    video_atualizar(16);
    EXPECT_TRUE(regiao(quadro(), 45, 20, 75, 45, [](int x, int y) {
        return x >= 50 && x < 70 && y >= 25 && y < 40 ? sf::Color::Red : PRETO;
    }));
}

TEST_F(VideoTeste, QuadroCertoEmCadaEspelhamento) {
    abrirJanela();
    unsigned a = animacao("folha.png", folha(), 4, 2);
    ASSERT_EQ(200, impressao(a)->largura);
    impressao(a)->x = 1000, impressao(a)->y = 1000;
    int quadros[][2] = {{0, 0}, {3, 1}, {2, 0}, {1, 1}};
    for (auto& f : quadros) {
        for (int espelho = 0; espelho < 4; espelho++) {
            int h = espelho & 1, v = espelho >> 1;
            impressao(a)->largura = h ? -200 : 200;
            impressao(a)->altura = v ? -200 : 200;
            engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                          VIDEO_ANIMACAO_QUADRO_X, a, f[0]);
            engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                          VIDEO_ANIMACAO_QUADRO_Y, a, f[1]);
            video_atualizar(16);
            sf::Image q = quadro();
            if (f[0] == 3 && f[1] == 1)
                guardar(q, h ? (v ? "espelho-hv" : "espelho-h") : (v ? "espelho-v" : "espelho"));
            // Drawn quarter (qx, qy) shows the frame's quarter (qx ^ h, qy ^ v), in the same place.
            EXPECT_TRUE(regiao(q, 97, 97, 123, 123,
                               [&](int x, int y) {
                                   if (x < 100 || x >= 120 || y < 100 || y >= 120) return PRETO;
                                   int quarto = (((y - 100) / 10) ^ v) * 2 + (((x - 100) / 10) ^ h);
                                   return quarto == 0 ? corDoQuadro(f[0], f[1])
                                                      : QUARTOS[quarto - 1];
                               }))
                << "frame " << f[0] << "," << f[1] << " mirror h " << h << " v " << v;
        }
    }
}

TEST_F(VideoTeste, QuadroDeUmaGradeDe31Por2) {
    abrirJanela();
    sf::Image imagem;
    imagem.create(3100, 400);
    for (unsigned y = 0; y < 400; y++)
        for (unsigned x = 0; x < 3100; x++)
            imagem.setPixel(x, y, sf::Color(x % 256, y % 256, (x / 256) * 16 + y / 256));
    unsigned a = animacao("grade.png", imagem, 31, 2);
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X, a,
                                  3);
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_Y, a,
                                  1);
    video_atualizar(16);
    // Pixels (300, 200) to (400, 400) of the image.
    EXPECT_TRUE(regiao(quadro(), 0, 0, 104, 204, [&](int x, int y) {
        return x < 100 && y < 200 ? imagem.getPixel(300 + x, 200 + y) : PRETO;
    }));
}

TEST_F(VideoTeste, CoresETransparencia) {
    abrirJanela();
    unsigned a = animacao("branca.png", lisa(20, 20, sf::Color::White));
    struct {
        const char* cor;
        longo transparencia, vermelho;
        sf::Color esperada;
        int tolerancia;
    } casos[] = {
        {"FF8000", 0, -1, sf::Color(255, 127, 0), 0},
        {"FFFFFF", 1000, -1, PRETO, 0},                   // invisible
        {"FFFFFF", 500, -1, sf::Color(128, 128, 128), 1}, // alpha 128 over black
        {"FFFFFF", 0, 2000, sf::Color(254, 255, 255), 0}, // 510 keeps its low 8 bits
    };
    for (auto& c : casos) {
        VIDEO_impressao_mudarCor(a, c.cor);
        if (c.vermelho >= 0) impressao(a)->vermelho = c.vermelho;
        impressao(a)->transparencia = c.transparencia;
        video_atualizar(16);
        EXPECT_TRUE(pixel(quadro(), 10, 10, c.esperada, c.tolerancia))
            << c.cor << " " << c.transparencia;
    }
}

TEST_F(VideoTeste, OrdemDasCamadas) {
    abrirJanela();
    unsigned vermelha = animacao("v.png", lisa(20, 20, sf::Color::Red));
    unsigned verde = animacao("g.png", lisa(20, 20, sf::Color::Green));
    struct {
        unsigned impressao;
        longo camada;
        sf::Color visivel;
    } passos[] = {
        {0, 0, sf::Color::Green},          // same layer: the later joiner on top
        {verde, 5, sf::Color::Red},        // 5 below 10000
        {verde, 10000, sf::Color::Green},  // joins 10000 after the red one
        {vermelha, 10000, sf::Color::Red}, // joining again puts it on top
        {vermelha, 25000, sf::Color::Red}, {verde, 32001, sf::Color::Green},
    };
    for (auto& p : passos) {
        if (p.impressao) {
            ASSERT_EQ(nullptr, VIDEO_impressao_mudarCamada(p.impressao, p.camada));
        }
        video_atualizar(16);
        EXPECT_TRUE(pixel(quadro(), 10, 10, p.visivel))
            << "after moving " << p.impressao << " to " << p.camada;
    }
}

TEST_F(VideoTeste, CorteMostraOTopoDoQuadro) {
    abrirJanela();
    sf::Image imagem = gradiente();
    unsigned a = animacao("gradiente.png", imagem);
    ASSERT_EQ(2000, impressao(a)->altura);
    struct {
        longo corte;
        int linhas; // rows of the frame shown
    } casos[] = {{0, 200},    {500, 50},   {1000, 100}, {1990, 199},
                 {2000, 200}, {5000, 200}, {-100, 0}};
    for (auto& c : casos) {
        janela.clear();
        EXPECT_EQ(nullptr, VIDEO_desenharImpressao(a, 0, 0, 0, 0, c.corte, 16));
        sf::Image q = quadro();
        if (c.corte == 500) guardar(q, "corte");
        EXPECT_TRUE(regiao(
            q, 0, 0, 104, 204,
            [&](int x, int y) { return x < 100 && y < c.linhas ? imagem.getPixel(x, y) : PRETO; }))
            << "corte " << c.corte;
    }
}

TEST_F(VideoTeste, CorteFicaNivelado) {
    abrirJanela();
    sf::Image imagem = gradiente();
    unsigned a = animacao("gradiente.png", imagem);
    impressao(a)->rotacao = 900;
    janela.clear();
    // A quarter turn about its centre at (150, 200): 200 wide and 100 high on screen; the
    // fill reaches its middle, so the top half is drawn, cut along a level line.
    EXPECT_EQ(nullptr, VIDEO_desenharImpressao(a, 1000, 1000, 0, 0, 1000, 16));
    sf::Image q = quadro();
    guardar(q, "corte-girado");
    EXPECT_TRUE(regiao(q, 40, 140, 260, 260, [&](int x, int y) {
        bool dentro = x >= 50 && x < 250 && y >= 150 && y < 200;
        return dentro ? imagem.getPixel(y - 150, 249 - x) : PRETO;
    }));
}

TEST_F(VideoTeste, CorteGiradoGuardaAParteAcimaDoNivel) {
    // 100 x 200 pixels turned by 45 degrees: the corners' heights are about -106, -35, 35, 106.
    _video_impressao modelo{};
    modelo.largura = 1000;
    modelo.altura = 2000;
    struct {
        float corte;
        int cantos;
    } casos[] = {{300, 3}, {1000, 4}, {1500, 5}, {2500, 4}};
    double a = 450 * VIDEO_PI / 1800;
    for (auto& c : casos) {
        VIDEO_poligono p;
        VIDEO_montarPoligono(&modelo, 0, &p);
        VIDEO_cortar(&p, 450, c.corte);
        ASSERT_EQ(c.cantos, p.quantidade) << c.corte;
        float nivel = c.corte * 0.1f - 100, maior = -1e9f;
        for (int k = 0; k < p.quantidade; k++) {
            // Height in the turned frame, where the cut is level.
            float y = (float)(p.cantos[k].x * sin(a) + p.cantos[k].y * cos(a));
            EXPECT_LE(y, nivel + 0.01f) << c.corte;
            maior = std::max(maior, y);
        }
        // The highest kept corner lies on the level, or is the quad's own lowest corner.
        EXPECT_NEAR(c.corte < 2500 ? nivel : 106.066f, maior, 0.01f) << c.corte;
    }
}

TEST_F(VideoTeste, LigadaAEntidadeSegueACamera) {
    abrirJanela();
    moverCorpo(3, 20000, 10000);
    moverCorpo(1, 1000, 1000);
    moverCorpo(2, 20000, 10000);
    unsigned camera = video_criarCamera();
    video_camera_adicionarReferencia(camera, video_criarReferencia(3));
    unsigned mundo = animacao("v.png", lisa(20, 20, sf::Color::Red));
    unsigned mouse = animacao("g.png", lisa(20, 20, sf::Color::Green));
    unsigned livre = animacao("b.png", lisa(20, 20, sf::Color::Blue));
    impressao(mundo)->entidade = 2;
    impressao(mouse)->entidade = 1;
    impressao(livre)->x = 3000;
    // The camera's entity moves right by 100 pixels: the world slides left under the screen.
    struct {
        longo cameraX;
        int mundoX;
    } passos[] = {{20000, 640}, {21000, 540}};
    for (auto& p : passos) {
        moverCorpo(3, p.cameraX, 10000);
        video_atualizar(16);
        sf::Image q = quadro();
        guardar(q, p.cameraX == 20000 ? "camera" : "camera-movida");
        EXPECT_TRUE(pixel(q, p.mundoX + 1, 361, sf::Color::Red)) << p.cameraX;
        EXPECT_TRUE(pixel(q, p.mundoX + 18, 378, sf::Color::Red)) << p.cameraX;
        EXPECT_TRUE(pixel(q, p.mundoX - 1, 361, PRETO)) << p.cameraX;
        EXPECT_TRUE(pixel(q, p.mundoX + 20, 361, PRETO)) << p.cameraX;
        EXPECT_TRUE(pixel(q, 101, 101, sf::Color::Green)) << p.cameraX;
        EXPECT_TRUE(pixel(q, 301, 1, sf::Color::Blue)) << p.cameraX;
    }
}

TEST_F(VideoTeste, LigadaSemCameraUsaATela) {
    abrirJanela();
    moverCorpo(2, 5000, 2000, 900);
    unsigned a = animacao("a.png", lisa(40, 20, sf::Color::Red));
    impressao(a)->entidade = 2;
    video_atualizar(16);
    // The entity's quarter turn swings the drawable about the anchor (500, 200): it now hangs
    // to the left, 20 wide and 40 high.
    EXPECT_TRUE(regiao(quadro(), 475, 195, 505, 245, [](int x, int y) {
        return x >= 480 && x < 500 && y >= 200 && y < 240 ? sf::Color::Red : PRETO;
    }));
}

TEST_F(VideoTeste, RotacaoPropriaGiraEmTornoDoCentro) {
    abrirJanela();
    unsigned a = animacao("a.png", lisa(40, 20, sf::Color::Red));
    impressao(a)->rotacao = 900;
    janela.clear();
    EXPECT_EQ(nullptr, VIDEO_desenharImpressao(a, 1000, 1000, 0, 0, 0, 16));
    // 40 x 20 centred on (120, 110) becomes 20 x 40 about the same centre.
    EXPECT_TRUE(regiao(quadro(), 95, 85, 135, 135, [](int x, int y) {
        return x >= 110 && x < 130 && y >= 90 && y < 130 ? sf::Color::Red : PRETO;
    }));
}

TEST_F(VideoTeste, CopiaNaoEDesenhadaSozinha) {
    abrirJanela();
    unsigned a = animacao("a.png", lisa(20, 20, sf::Color::Red));
    unsigned copia = video_copiarImpressao(a);
    ASSERT_NE(0u, copia);
    impressao(a)->x = 5000;
    video_atualizar(16);
    sf::Image q = quadro();
    EXPECT_TRUE(pixel(q, 10, 10, PRETO));
    EXPECT_TRUE(pixel(q, 510, 10, sf::Color::Red));
    // Drawn through its owner it shows like the original.
    janela.clear();
    EXPECT_EQ(nullptr, VIDEO_desenharImpressao(copia, 0, 0, 0, 0, 0, 16));
    EXPECT_TRUE(pixel(quadro(), 10, 10, sf::Color::Red));
    // Both show the texture's one upload.
    sf::Texture* upload = VIDEO_pegarTextura(1)->grafica;
    ASSERT_NE(nullptr, upload);
    EXPECT_EQ(upload, ((_video_animacao*)impressao(a)->dados)->texturaGrafica);
    EXPECT_EQ(upload, ((_video_animacao*)impressao(copia)->dados)->texturaGrafica);
}

TEST_F(VideoTeste, TempoNuloNaoDesenhaNada) {
    abrirJanela();
    unsigned a = animacao("a.png", lisa(20, 20, sf::Color::Red));
    video_atualizar(16);
    impressao(a)->x = 5000;
    video_atualizar(0);
    video_atualizar(-16);
    EXPECT_TRUE(pixel(quadro(), 10, 10, sf::Color::Red));
    video_atualizar(16);
    EXPECT_TRUE(pixel(quadro(), 10, 10, PRETO));
}

TEST_F(VideoTeste, CapturaDeTelaEmPNG) {
    EXPECT_STREQ("Janela fechada", video_salvarTela("/tmp/nunca.png"));
    abrirJanela();
    unsigned a = animacao("a.png", lisa(20, 20, sf::Color::Red));
    impressao(a)->x = 300;
    video_atualizar(16);
    char nome[] = "/tmp/zembrasca-tela-XXXXXX.png";
    int fd = mkstemps(nome, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(nullptr, video_salvarTela(nome));
    sf::Image salva;
    ASSERT_TRUE(salva.loadFromFile(nome));
    unlink(nome);
    EXPECT_EQ(sf::Vector2u(1280, 720), salva.getSize());
    EXPECT_TRUE(pixel(salva, 35, 5, sf::Color::Red));
    EXPECT_TRUE(pixel(salva, 25, 5, PRETO));
    EXPECT_STREQ("Erro ao salvar tela", video_salvarTela("/nao/existe/tela.png"));
}

TEST_F(VideoTeste, DuasCamerasDividemAJanela) {
    abrirJanela();
    moverCorpo(2, 30000, 10000);
    moverCorpo(3, 50000, 10000);
    moverCorpo(4, 40000, 10000);
    for (unsigned entidade = 2; entidade <= 3; entidade++) {
        unsigned camera = video_criarCamera();
        unsigned referencia = video_criarReferencia(entidade);
        video_referencia_mudarMargemEsq(referencia, 300);
        video_referencia_mudarMargemDir(referencia, 300);
        video_camera_adicionarReferencia(camera, referencia);
    }
    unsigned vermelha = animacao("v.png", lisa(20, 20, sf::Color::Red));
    unsigned verde = animacao("g.png", lisa(20, 20, sf::Color::Green));
    unsigned azul = animacao("b.png", lisa(20, 20, sf::Color::Blue));
    impressao(vermelha)->entidade = 2;
    impressao(verde)->entidade = 3;
    impressao(azul)->entidade = 4; // between the two views: seen by neither
    video_atualizar(16);
    sf::Image q = quadro();
    guardar(q, "duas-cameras");
    // Each half of the window shows 640 x 720 world pixels around its entity.
    EXPECT_TRUE(regiao(q, 0, 340, 1280, 390, [](int x, int y) {
        if (y >= 360 && y < 380 && x >= 320 && x < 340) return sf::Color::Red;
        if (y >= 360 && y < 380 && x >= 960 && x < 980) return sf::Color::Green;
        return PRETO;
    }));
}

// Something no view shows is neither drawn nor uploaded; it is as soon as it comes into sight.
TEST_F(VideoTeste, ForaDeVistaNaoSobeATextura) {
    abrirJanela();
    moverCorpo(2, 30000, 10000);
    moverCorpo(3, 90000, 10000);
    unsigned camera = video_criarCamera();
    video_camera_adicionarReferencia(camera, video_criarReferencia(2));
    unsigned livre = animacao("v.png", lisa(20, 20, sf::Color::Red));
    unsigned ligada = animacao("g.png", lisa(20, 20, sf::Color::Green));
    impressao(livre)->x = -4000;     // left of the screen
    impressao(ligada)->entidade = 3; // far right of the camera's view
    auto subiu = [&](unsigned i) {
        return VIDEO_pegarTextura(((_video_animacao*)impressao(i)->dados)->textura)->grafica;
    };
    video_atualizar(16);
    EXPECT_EQ(nullptr, subiu(livre));
    EXPECT_EQ(nullptr, subiu(ligada));
    // A corner inside is enough.
    impressao(livre)->x = -190;
    moverCorpo(3, 30000 + 6390, 10000);
    video_atualizar(16);
    sf::Image q = quadro();
    EXPECT_NE(nullptr, subiu(livre));
    EXPECT_NE(nullptr, subiu(ligada));
    EXPECT_TRUE(pixel(q, 0, 0, sf::Color::Red));
    EXPECT_TRUE(pixel(q, 1279, 360, sf::Color::Green));
}

TEST_F(VideoTeste, NovaTexturaEsticadaAoTamanhoAntigo) {
    abrirJanela();
    unsigned a = animacao("v.png", lisa(20, 20, sf::Color::Red));
    video_atualizar(16);
    servir("g.png", lisa(40, 10, sf::Color::Green));
    unsigned verde = video_abrirImagem("g.png", 1, 1);
    ASSERT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                     VIDEO_ANIMACAO_TEXTURA, a, verde));
    video_atualizar(16);
    EXPECT_TRUE(regiao(quadro(), 0, 0, 45, 25,
                       [](int x, int y) { return x < 20 && y < 20 ? sf::Color::Green : PRETO; }));
    // A column beyond the sheet is the graphics library's business, not an error.
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X, a,
                                  40);
    EXPECT_EQ(nullptr, VIDEO_desenharImpressao(a, 0, 0, 0, 0, 0, 16));
}

// With the real physics module: a body's place and turn reach the drawable through the registry.
TEST(VideoFisica, ImpressaoSegueOCorpoDaFisica) {
    sf::RenderWindow janela;
    engine_iniciar(true);
    ASSERT_EQ(1, fisica_iniciar('N', 1000));
    ASSERT_EQ(nullptr, video_iniciar('N', 'N', 'N', &janela));
    video.carregar = carregar;
    video.largura = 1280;
    video.altura = 720;
    video_criarJanela();
    fixarBibliotecas();
    servir("a.png", lisa(40, 20, sf::Color::Red));
    unsigned a = video_criarAnimacao(video_abrirImagem("a.png", 1, 1));
    ASSERT_EQ(2u, fisica_criarCorpo(2, 5000, 2000));
    ASSERT_EQ(nullptr, engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                     FISICA_CORPO_ROTACAO, 2, 900));
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_ENTIDADE, a,
                                  2);
    video_atualizar(16);
    sf::Image q;
    ASSERT_TRUE(VIDEO_capturar(&q));
    // Anchored at (500, 200) and swung a quarter turn about it.
    EXPECT_TRUE(regiao(q, 475, 195, 505, 245, [](int x, int y) {
        return x >= 480 && x < 500 && y >= 200 && y < 240 ? sf::Color::Red : PRETO;
    }));
    video.carregar = nullptr;
    fisica_finalizar();
}
