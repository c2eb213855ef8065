// Cameras, references, the screen layout (also seen in a real window) and sound placement.
#include <climits>

#include "video/video_teste.h"

using namespace teste_video;

namespace {

struct Vista {
    float esquerda, direita, topo, base;
    sf::FloatRect viewport;
};

std::vector<Vista> vistas() {
    std::vector<Vista> v;
    unsigned n = engine_vetorPonteiro_pegarTamanho(VIDEO_MODULO, video.vistas);
    for (unsigned i = 1; i <= n; i++) {
        auto* vista =
            (_video_vista*)engine_vetorPonteiro_pegarPonteiro(VIDEO_MODULO, video.vistas, i);
        // The view shows exactly the rectangle it records.
        EXPECT_FLOAT_EQ(vista->direita - vista->esquerda, vista->vista->getSize().x);
        EXPECT_FLOAT_EQ(vista->base - vista->topo, vista->vista->getSize().y);
        EXPECT_FLOAT_EQ((vista->esquerda + vista->direita) / 2, vista->vista->getCenter().x);
        EXPECT_FLOAT_EQ((vista->topo + vista->base) / 2, vista->vista->getCenter().y);
        v.push_back({vista->esquerda, vista->direita, vista->topo, vista->base,
                     vista->vista->getViewport()});
    }
    return v;
}

::testing::AssertionResult vistaIgual(const Vista& v, float e, float d, float t, float b,
                                      sf::FloatRect viewport = sf::FloatRect(0, 0, 1, 1)) {
    auto perto = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (perto(v.esquerda, e) && perto(v.direita, d) && perto(v.topo, t) && perto(v.base, b) &&
        perto(v.viewport.left, viewport.left) && perto(v.viewport.top, viewport.top) &&
        perto(v.viewport.width, viewport.width) && perto(v.viewport.height, viewport.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "view (" << v.esquerda << ", " << v.direita << ", " << v.topo << ", " << v.base
           << ") viewport (" << v.viewport.left << ", " << v.viewport.top << ", "
           << v.viewport.width << ", " << v.viewport.height << "), expected (" << e << ", " << d
           << ", " << t << ", " << b << ") viewport (" << viewport.left << ", " << viewport.top
           << ", " << viewport.width << ", " << viewport.height << ")";
}

const sf::FloatRect ESQUERDA(0, 0, 0.5f, 1), DIREITA(0.5f, 0, 0.5f, 1);

// A camera following entity with the given margins.
unsigned seguir(unsigned entidade, unsigned esq = 0, unsigned dir = 0, unsigned cim = 0,
                unsigned bai = 0) {
    unsigned camera = video_criarCamera();
    unsigned referencia = video_criarReferencia(entidade);
    video_referencia_mudarMargemEsq(referencia, esq);
    video_referencia_mudarMargemDir(referencia, dir);
    video_referencia_mudarMargemCim(referencia, cim);
    video_referencia_mudarMargemBai(referencia, bai);
    EXPECT_EQ(1u, video_camera_adicionarReferencia(camera, referencia));
    return camera;
}

// Smallest rectangle of the frame holding every pixel of the colour (width 0 when none).
sf::IntRect caixaDaCor(const sf::Image& q, sf::Color cor) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (unsigned y = 0; y < q.getSize().y; y++)
        for (unsigned x = 0; x < q.getSize().x; x++) {
            sf::Color p = q.getPixel(x, y);
            if (abs(p.r - cor.r) > 40 || abs(p.g - cor.g) > 40 || abs(p.b - cor.b) > 40) continue;
            x0 = std::min(x0, (int)x), y0 = std::min(y0, (int)y);
            x1 = std::max(x1, (int)x), y1 = std::max(y1, (int)y);
        }
    if (x1 < 0) return sf::IntRect();
    return sf::IntRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Saves a frame for a person to look at when ZEMBRASCA_CAPTURAS names a folder.
// Each view shows the world with the proportions of its part of the window (on the 1280 x 720
// internal screen), no two views share a part of the window, and every point is in a view.
::testing::AssertionResult semDefeitos(const std::vector<Vista>& v,
                                       const std::vector<sf::Vector2f>& pontos) {
    std::ostringstream defeitos;
    for (size_t i = 0; i < v.size(); i++) {
        const sf::FloatRect& p = v[i].viewport;
        double mundo = (v[i].direita - v[i].esquerda) / (v[i].base - v[i].topo);
        double janela = p.width * 1280.0 / (p.height * 720.0);
        if (std::fabs(mundo / janela - 1) > 0.002)
            defeitos << "view " << i << " shows " << mundo << ":1 in a part of " << janela
                     << ":1; ";
        for (size_t j = 0; j < i; j++) {
            sf::FloatRect comum;
            if (p.intersects(v[j].viewport, comum) && comum.width > 1e-4f && comum.height > 1e-4f)
                defeitos << "views " << j << " and " << i << " share the window; ";
        }
    }
    for (const sf::Vector2f& ponto : pontos) {
        bool visto = false;
        for (const Vista& w : v)
            visto |= ponto.x >= w.esquerda - 0.01f && ponto.x <= w.direita + 0.01f &&
                     ponto.y >= w.topo - 0.01f && ponto.y <= w.base + 0.01f;
        if (!visto) defeitos << "(" << ponto.x << ", " << ponto.y << ") is in no view; ";
    }
    if (defeitos.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << defeitos.str();
}

bool dentro(const sf::IntRect& caixa, const sf::IntRect& regiao) {
    return caixa.left >= regiao.left && caixa.top >= regiao.top &&
           caixa.left + caixa.width <= regiao.left + regiao.width &&
           caixa.top + caixa.height <= regiao.top + regiao.height;
}

} // namespace

TEST_F(VideoTeste, SemCameraNaoHaVistas) {
    EXPECT_EQ(1, VIDEO_configurarCameras());
    EXPECT_TRUE(vistas().empty());
    unsigned c = video_criarCamera();
    VIDEO_configurarCameras();
    EXPECT_EQ(1u, vistas().size());
    video_destruirCamera(c);
    VIDEO_configurarCameras();
    EXPECT_TRUE(vistas().empty());
}

TEST_F(VideoTeste, CameraSemReferenciasMostraAPartirDoCanto) {
    unsigned c = video_criarCamera();
    VIDEO_configurarCameras();
    ASSERT_EQ(1u, vistas().size());
    EXPECT_TRUE(vistaIgual(vistas()[0], 0, 1280, 0, 720));
    video_camera_mudarX(c, 5000);
    video_camera_mudarY(c, 300);
    // Zoom alone does not change a camera that has the window to itself.
    video_camera_mudarZoom(c, 2000);
    VIDEO_configurarCameras();
    EXPECT_TRUE(vistaIgual(vistas()[0], 500, 1780, 30, 750));
}

TEST_F(VideoTeste, UmaCameraSeguindoUmaEntidade) {
    struct {
        longo x, y;
        unsigned esq, dir, cim, bai;
        longo cameraX, cameraY;
        float e, d, t, b;
    } casos[] = {
        {6400, 3600, 0, 0, 0, 0, 0, 0, 0, 1280, 0, 720},   // a point: W x H around it
        {1000, 1000, 0, 0, 0, 0, 0, 0, 0, 1280, 0, 720},   // never left of 0 or above 0
        {-5000, -5000, 0, 0, 0, 0, 0, 0, 0, 1280, 0, 720}, // negative places count as 0
        {20000, 10000, 0, 0, 0, 0, 0, 0, 1360, 2640, 640, 1360},
        {10000, 10000, 200, 300, 0, 0, 0, 0, 410, 1690, 640, 1360}, // box 500 wide
        // Box 2000 wide: the view widens to it and grows in height by the same factor.
        {20000, 10000, 1000, 1000, 0, 0, 0, 0, 1000, 3000, 437.5f, 1562.5f},
        // Box 1000 high: 1000 x 1777.7 shown.
        {20000, 10000, 0, 0, 500, 500, 0, 0, 1111.2f, 2888.9f, 500, 1500},
        // x widens to the right, a negative y upwards.
        {20000, 10000, 0, 0, 0, 0, 3000, -2000, 1510, 2790, 540, 1260},
    };
    for (auto& c : casos) {
        engine_iniciar(true);
        registrarFisica();
        video_iniciar('N', 'N', 'N', &janela);
        moverCorpo(2, c.x, c.y);
        unsigned camera = seguir(2, c.esq, c.dir, c.cim, c.bai);
        video_camera_mudarX(camera, c.cameraX);
        video_camera_mudarY(camera, c.cameraY);
        VIDEO_configurarCameras();
        ASSERT_EQ(1u, vistas().size());
        EXPECT_TRUE(vistaIgual(vistas()[0], c.e, c.d, c.t, c.b))
            << "entity at " << c.x << ", " << c.y;
    }
}

TEST_F(VideoTeste, CameraUneAsReferenciasEIgnoraAsDestruidas) {
    moverCorpo(2, 20000, 10000);
    moverCorpo(3, 24000, 12000);
    unsigned camera = video_criarCamera();
    unsigned r2 = video_criarReferencia(2), r3 = video_criarReferencia(3);
    EXPECT_EQ(1u, video_camera_adicionarReferencia(camera, r2));
    EXPECT_EQ(2u, video_camera_adicionarReferencia(camera, r3));
    EXPECT_EQ(0u, video_camera_adicionarReferencia(camera, 99));
    EXPECT_EQ(0u, video_camera_adicionarReferencia(99, r2));
    VIDEO_configurarCameras();
    // Union 20000..24000 x 10000..12000, centred on (2200, 1100).
    EXPECT_TRUE(vistaIgual(vistas()[0], 1560, 2840, 740, 1460));
    EXPECT_EQ(nullptr, video_destruirReferencia(r3));
    VIDEO_configurarCameras();
    EXPECT_TRUE(vistaIgual(vistas()[0], 1360, 2640, 640, 1360));
    // The freed id, taken by a new reference, is not followed by the camera.
    moverCorpo(4, 90000, 90000);
    EXPECT_EQ(r3, video_criarReferencia(4));
    VIDEO_configurarCameras();
    EXPECT_TRUE(vistaIgual(vistas()[0], 1360, 2640, 640, 1360));
    // With every reference gone the camera shows from its corner again.
    EXPECT_EQ(nullptr, video_destruirReferencia(r2));
    VIDEO_configurarCameras();
    EXPECT_TRUE(vistaIgual(vistas()[0], 0, 1280, 0, 720));
}

TEST_F(VideoTeste, DuasCamerasSeJuntamESeSeparam) {
    moverCorpo(2, 30000, 10000);
    moverCorpo(3, 34000, 10000);
    seguir(2, 300, 300);
    seguir(3, 300, 300);
    struct {
        longo bX;
        std::vector<Vista> esperadas;
    } passos[] = {
        // Boxes 27000..33000 and 31000..37000 overlap: one view of the union.
        {34000, {{2560, 3840, 640, 1360, {0, 0, 1, 1}}}},
        // Apart: each half of the window shows its own box, 640 x 720.
        {50000, {{2680, 3320, 640, 1360, ESQUERDA}, {4680, 5320, 640, 1360, DIREITA}}},
        {36000, {{2560 + 100, 3840 + 100, 640, 1360, {0, 0, 1, 1}}}}, // touching again
    };
    for (auto& p : passos) {
        moverCorpo(3, p.bX, 10000);
        VIDEO_configurarCameras();
        std::vector<Vista> v = vistas();
        ASSERT_EQ(p.esperadas.size(), v.size()) << p.bX;
        for (size_t i = 0; i < v.size(); i++) {
            const Vista& e = p.esperadas[i];
            EXPECT_TRUE(vistaIgual(v[i], e.esquerda, e.direita, e.topo, e.base, e.viewport))
                << p.bX;
        }
    }
}

TEST_F(VideoTeste, ZoomsDiferentesNuncaSeJuntam) {
    moverCorpo(2, 30000, 10000);
    moverCorpo(3, 30000, 10000);
    seguir(2, 300, 300);
    unsigned b = seguir(3, 300, 300);
    video_camera_mudarZoom(b, 2000);
    VIDEO_configurarCameras();
    EXPECT_EQ(2u, vistas().size());
    video_camera_mudarZoom(b, 1000);
    VIDEO_configurarCameras();
    EXPECT_EQ(1u, vistas().size());
}

// The zoom of cameras that share the window magnifies both axes alike: at 2000, each half of
// the window shows 320 x 360 pixels about its entity.
TEST_F(VideoTeste, ZoomDeCamerasQueDividemAJanela) {
    moverCorpo(2, 10000, 3600);
    moverCorpo(3, 30000, 3600);
    video_camera_mudarZoom(seguir(2), 2000);
    video_camera_mudarZoom(seguir(3), 2000);
    VIDEO_configurarCameras();
    std::vector<Vista> v = vistas();
    ASSERT_EQ(2u, v.size());
    EXPECT_TRUE(vistaIgual(v[0], 840, 1160, 180, 540, ESQUERDA));
    EXPECT_TRUE(vistaIgual(v[1], 2840, 3160, 180, 540, DIREITA));
}

TEST_F(VideoTeste, VistasVizinhasSeEncontramNoMeioDoVao) {
    moverCorpo(2, 10000, 3600);
    moverCorpo(3, 16000, 3600);
    seguir(2);
    seguir(3);
    VIDEO_configurarCameras();
    std::vector<Vista> v = vistas();
    ASSERT_EQ(2u, v.size());
    // 640 pixels each, meeting at 1300, halfway between 1000 and 1600.
    EXPECT_TRUE(vistaIgual(v[0], 660, 1300, 0, 720, ESQUERDA));
    EXPECT_TRUE(vistaIgual(v[1], 1300, 1940, 0, 720, DIREITA));
}

// Two cameras that are not exactly lined up, seen in the window: each followed entity carries
// a 20-pixel square, which must show square (the picture is not distorted), at the expected
// scale, inside its own part of the window. Views never share a part of the window, and each
// shows the world with its viewport's proportions.
TEST_F(VideoTeste, CamerasDesalinhadasNaoDistorcem) {
    abrirJanela();
    const sf::IntRect TELA(0, 0, 1280, 720), ESQ(0, 0, 640, 720), DIR(640, 0, 640, 720),
        CIMA(0, 0, 1280, 360), BAIXO(0, 360, 1280, 360);
    struct {
        const char* nome;
        const char* captura;
        longo ax, ay, bx, by;
        unsigned margemX; // left and right margins of both references
        size_t vistas;
        sf::IntRect lugarA, lugarB;
        int lado; // expected side of each square, pixels
    } casos[] = {
        {"0.1 px apart vertically", "desalinhadas", 10000, 3600, 16000, 3601, 0, 2, ESQ, DIR, 20},
        {"diagonal, wider apart", "diagonal-larga", 10000, 10000, 40000, 30000, 0, 2, ESQ, DIR, 20},
        {"diagonal, higher apart", "diagonal-alta", 10000, 10000, 20000, 40000, 0, 2, CIMA, BAIXO,
         20},
        // Margin boxes 800 pixels wide in 640-pixel halves: both views shrink to 0.8.
        {"with margins", "margens", 10000, 10000, 30000, 13000, 400, 2, ESQ, DIR, 16},
        // Views that would reach left of the world overlap there: they become one view.
        {"near the left edge", "borda-esquerda", 1000, 3600, 4000, 3600, 0, 1, TELA, TELA, 20},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nome);
        engine_iniciar(true);
        registrarFisica();
        ASSERT_EQ(nullptr, video_iniciar('N', 'N', 'N', &janela));
        video.carregar = carregar;
        moverCorpo(2, c.ax, c.ay);
        moverCorpo(3, c.bx, c.by);
        seguir(2, c.margemX, c.margemX);
        seguir(3, c.margemX, c.margemX);
        const sf::Color cores[2] = {sf::Color::Red, sf::Color::Blue};
        for (unsigned k = 0; k < 2; k++) {
            unsigned q = animacao(k ? "azul.png" : "vermelho.png", lisa(20, 20, cores[k]));
            ASSERT_EQ(nullptr, engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                                             VIDEO_IMPRESSAO_ENTIDADE, q, 2 + k));
            // Centred on the entity.
            impressao(q)->x = impressao(q)->y = -100;
        }
        testing::internal::CaptureStdout();
        video_atualizar(16);
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        sf::Image q = quadro();
        guardar(q, std::string("cameras-") + c.captura);

        std::vector<Vista> v = vistas();
        EXPECT_EQ(c.vistas, v.size());
        EXPECT_TRUE(semDefeitos(v, {{c.ax / 10.0f, c.ay / 10.0f}, {c.bx / 10.0f, c.by / 10.0f}}));
        const sf::IntRect lugares[2] = {c.lugarA, c.lugarB};
        for (unsigned k = 0; k < 2; k++) {
            sf::IntRect caixa = caixaDaCor(q, cores[k]);
            EXPECT_NEAR(c.lado, caixa.width, 1) << "square " << k;
            EXPECT_NEAR(c.lado, caixa.height, 1) << "square " << k;
            EXPECT_TRUE(dentro(caixa, lugares[k])) << "square " << k;
        }
    }
}

TEST_F(VideoTeste, CamerasUmaSobreAOutra) {
    moverCorpo(2, 10000, 10000);
    moverCorpo(3, 10000, 30000);
    seguir(2);
    seguir(3);
    VIDEO_configurarCameras();
    std::vector<Vista> v = vistas();
    ASSERT_EQ(2u, v.size());
    // Each gets half the window's height and shows 1280 x 360.
    EXPECT_TRUE(vistaIgual(v[0], 360, 1640, 820, 1180, sf::FloatRect(0, 0, 1, 0.5f)));
    EXPECT_TRUE(vistaIgual(v[1], 360, 1640, 2820, 3180, sf::FloatRect(0, 0.5f, 1, 0.5f)));
}

TEST_F(VideoTeste, PropriedadesDeCamerasEReferencias) {
    unsigned c = video_criarCamera();
    unsigned r = video_criarReferencia(2);
    struct {
        unsigned modelo, propriedade;
        unsigned id;
        longo inicial;
        const char* invalida;
    } casos[] = {
        {VIDEO_MODELO_REFERENCIA, VIDEO_REFERENCIA_MARGEM_ESQ, r, 0, "Referencia invalida"},
        {VIDEO_MODELO_REFERENCIA, VIDEO_REFERENCIA_MARGEM_DIR, r, 0, "Referencia invalida"},
        {VIDEO_MODELO_REFERENCIA, VIDEO_REFERENCIA_MARGEM_CIM, r, 0, "Referencia invalida"},
        {VIDEO_MODELO_REFERENCIA, VIDEO_REFERENCIA_MARGEM_BAI, r, 0, "Referencia invalida"},
        {VIDEO_MODELO_CAMERA, VIDEO_CAMERA_X, c, 0, "Camera invalida"},
        {VIDEO_MODELO_CAMERA, VIDEO_CAMERA_Y, c, 0, "Camera invalida"},
        {VIDEO_MODELO_CAMERA, VIDEO_CAMERA_ZOOM, c, 1000, "Camera invalida"},
    };
    for (auto& k : casos) {
        EXPECT_EQ(k.inicial, engine_propriedade_pegarValor(VIDEO_MODULO, k.modelo, k.propriedade,
                                                           k.id, nullptr));
        EXPECT_EQ(nullptr,
                  engine_propriedade_mudarValor(VIDEO_MODULO, k.modelo, k.propriedade, k.id, -77));
        EXPECT_EQ(-77, engine_propriedade_pegarValor(VIDEO_MODULO, k.modelo, k.propriedade, k.id,
                                                     nullptr));
        EXPECT_STREQ(k.invalida,
                     engine_propriedade_mudarValor(VIDEO_MODULO, k.modelo, k.propriedade, 9, 1));
        EXPECT_EQ(0,
                  engine_propriedade_pegarValor(VIDEO_MODULO, k.modelo, k.propriedade, 9, nullptr));
    }
    EXPECT_STREQ("Camera invalida", video_camera_mudarX(9, 1));
    EXPECT_STREQ("Camera invalida", video_camera_mudarY(0, 1));
    EXPECT_STREQ("Camera invalida", video_camera_mudarZoom(9, 1));
    EXPECT_STREQ("Referencia invalida", video_referencia_mudarMargemEsq(9, 1));
    EXPECT_STREQ("Referencia invalida", video_referencia_mudarMargemDir(9, 1));
    EXPECT_STREQ("Referencia invalida", video_referencia_mudarMargemCim(0, 1));
    EXPECT_STREQ("Referencia invalida", video_referencia_mudarMargemBai(9, 1));
    EXPECT_NE(nullptr, video_destruirCamera(9));
    EXPECT_NE(nullptr, video_destruirReferencia(9));
    EXPECT_EQ(nullptr, video_destruirCamera(c));
    EXPECT_EQ(nullptr, video_destruirReferencia(r));
}

TEST_F(VideoTeste, SomColocadoPelasVistas) {
    moverCorpo(2, 6400, 3600);
    seguir(2);
    VIDEO_configurarCameras();
    // Distances in thousandths of the view's diagonal, sqrt(1280^2 + 720^2) = 1468.6 pixels.
    struct {
        longo x, y;
        int z, alcance;
        char relativo;
        longo rx, ry, rz, volume;
    } casos[] = {
        {7400, 3600, 0, 1000, 'S', 1000, 0, 0, 932},     // 100 px right: d = 68
        {6400, 3600, 500, 1000, 'S', 0, 0, 640, 1000},   // at the centre
        {6400, 4100, 0, 100, 'S', 0, 500, 0, 660},       // 50 px below: d = 34
        {11400, 3600, 100, 1000, 'S', 1280, 0, 32, 660}, // beyond the box: clamped to W
        {1400, 3600, 100, 1000, 'S', -1280, 0, 32, 660},
        {6400, 12600, 0, 1000, 'S', 0, 720, 0, 388},     // d = 612, clamped to H
        {106400, 3600, 0, 1000, 'S', 1280, 0, 0, 0},     // out of reach
        {106400, 3600, 0, 0, 'S', 1280, 0, 0, 1000},     // no reach: full volume
        {300, 400, 1000, 100, 'N', 300, 400, 1280, 500}, // relative: distance 50
        {3000, 4000, 0, 100, 'N', 540, 720, 0, 0},       // too far; clamped keeping the direction
        {300, 400, 0, -5, 'N', 300, 400, 0, 1000},
    };
    for (auto& c : casos) {
        _video_audio* r = video_calcularAudio(c.x, c.y, c.z, c.alcance, c.relativo);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(c.rx, r->x) << c.x << ", " << c.y << " " << c.relativo;
        EXPECT_EQ(c.ry, r->y) << c.x << ", " << c.y << " " << c.relativo;
        EXPECT_EQ(c.rz, r->z) << c.x << ", " << c.y << " " << c.relativo;
        EXPECT_EQ(c.volume, r->volume) << c.x << ", " << c.y << " " << c.relativo;
        free(r);
    }
}

TEST_F(VideoTeste, SemCameraOSomEOuvidoDaTela) {
    _video_audio* r = video_calcularAudio(7400, 3600, 0, 1000, 'S');
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(1000, r->x);
    EXPECT_EQ(932, r->volume);
    free(r);
}

TEST_F(VideoTeste, SomOuvidoPorDuasVistasVemDaMaisProxima) {
    moverCorpo(2, 10000, 3600);
    moverCorpo(3, 16000, 3600);
    seguir(2);
    seguir(3);
    VIDEO_configurarCameras();
    ASSERT_EQ(2u, vistas().size());
    // Views centred on 980 and 1620 pixels; the sound at 1500 is nearer the second.
    _video_audio* r = video_calcularAudio(15000, 3600, 0, 1000, 'S');
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(-1200, r->x);
    // d = 1200 * 100 / sqrt(640^2 + 720^2) = 124
    EXPECT_EQ(876, r->volume);
    free(r);
}

// Cameras anywhere, two to four of them with margins: the views never share a part of the
// window, each shows the world with its viewport's proportions, and every followed entity is
// inside a view.
TEST_F(VideoTeste, LayoutSemDistorcaoEmQualquerArranjo) {
    srand(20261213);
    int falhas = 0;
    for (int rodada = 0; rodada < 3000 && falhas < 5; rodada++) {
        engine_iniciar(true);
        registrarFisica();
        ASSERT_EQ(nullptr, video_iniciar('N', 'N', 'N', &janela));
        unsigned n = 2 + rand() % 3;
        // The same margins for every reference: a row shares the window by the widths of its
        // rectangles, so a point next to a wide box would get a sliver of it.
        unsigned margemX = rand() % 2 ? 0 : rand() % 500, margemY = rand() % 2 ? 0 : rand() % 300;
        std::vector<sf::Vector2f> pontos;
        for (unsigned k = 0; k < n; k++) {
            longo x = rand() % 60000, y = rand() % 40000;
            moverCorpo(2 + k, x, y);
            pontos.push_back({x / 10.0f, y / 10.0f});
            seguir(2 + k, margemX, margemX, margemY, margemY);
        }
        VIDEO_configurarCameras();
        ::testing::AssertionResult r = semDefeitos(vistas(), pontos);
        if (!r) {
            std::ostringstream caso;
            for (auto& p : pontos) caso << "(" << p.x << ", " << p.y << ") ";
            ADD_FAILURE() << "entities at " << caso.str() << "margins " << margemX << ", "
                          << margemY << ": " << r.message();
            falhas++;
        }
    }
}
