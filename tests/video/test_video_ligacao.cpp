// Links between two bodies of the real physics module: both fill forms seen in real frames,
// the cut last piece, direction, fill value 0 and coinciding ends, bases and destruction.
#include "physics/fisica.h"
#include "video/video_teste.h"

using namespace teste_video;

namespace {

// Every pixel of [x0, x1) x [y0, y1) matches esperado(x, y); reports the first few misses.
template <class F>
::testing::AssertionResult regiao(const sf::Image& q, int x0, int y0, int x1, int y1, F esperado) {
    int erros = 0;
    ::testing::AssertionResult r = ::testing::AssertionSuccess();
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            auto p = pixel(q, (unsigned)x, (unsigned)y, esperado(x, y));
            if (!p && erros++ == 0) r = ::testing::AssertionFailure() << p.message();
        }
    if (erros) return r << " (" << erros << " wrong pixels)";
    return r;
}

} // namespace

class LigacaoTeste : public VideoTeste {
  protected:
    void SetUp() override {
        VideoTeste::SetUp();
        ASSERT_EQ(1, fisica_iniciar('N', 1000));
        abrirJanela();
    }
    void TearDown() override {
        fisica_finalizar();
        VideoTeste::TearDown();
    }
    void corpo(unsigned id, longo x, longo y) {
        if (fisica_existeCorpo(id) != 'S') {
            ASSERT_EQ(id, fisica_criarCorpo(id, x, y));
        } else {
            ASSERT_EQ(nullptr, engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                             FISICA_CORPO_X, id, x));
            ASSERT_EQ(nullptr, engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                             FISICA_CORPO_Y, id, y));
        }
    }
    std::vector<unsigned> pecas(unsigned ligacao) {
        std::vector<unsigned> v;
        unsigned lista = VIDEO_pegarLigacao(ligacao)->pecas;
        for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, lista); i++)
            v.push_back((unsigned)engine_vetorInteiro_pegarNumero(VIDEO_MODULO, lista, i));
        return v;
    }
    // How often a drawable appears in a layer's list.
    int naCamada(unsigned id, longo camada = 10000) {
        _video_camada* c = VIDEO_camadaExistente(camada);
        int n = 0;
        for (unsigned i = 1;
             c && i <= engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, c->impressoes); i++)
            n += engine_vetorInteiro_pegarNumero(VIDEO_MODULO, c->impressoes, i) == (longo)id;
        return n;
    }
};

static const sf::Color VERMELHO = sf::Color::Red;

// Form 0, a piece every 10 pixels, B 255 pixels right of A: 26 pieces, the last cut to 5.
TEST_F(LigacaoTeste, FormaZeroCortaAUltimaPeca) {
    unsigned base = animacao("elo.png", lisa(4, 12, VERMELHO));
    corpo(2, 1000, 1000);
    corpo(3, 3550, 1000);
    unsigned l = video_criarLigacao(2, 3, base);
    ASSERT_NE(0u, l);
    EXPECT_EQ(1, video_ligacao_pegarFormaPreenchimento(l));
    EXPECT_EQ(1u, video_ligacao_pegarValorPreenchimento(l));
    ASSERT_EQ(nullptr, video_ligacao_mudarPreenchimento(l, 0, 10));
    video_atualizar(16);
    sf::Image q = quadro();
    guardar(q, "ligacao-forma0");
    ASSERT_EQ(26u, pecas(l).size());
    for (unsigned p : pecas(l)) {
        EXPECT_EQ(l, impressao(p)->ligacao);
        EXPECT_EQ(0, naCamada(p));
    }
    // Pieces run along the segment (their downward axis towards B), above it by their width;
    // the 12-pixel pieces overlap and the last ends at B instead of 7 pixels beyond.
    EXPECT_TRUE(regiao(q, 95, 92, 370, 104, [](int x, int y) {
        return x >= 100 && x < 355 && y >= 96 && y < 100 ? VERMELHO : PRETO;
    }));

    // A whole number of steps: 25 whole pieces, the last one uncut.
    corpo(3, 3500, 1000);
    std::vector<unsigned> antes = pecas(l);
    video_atualizar(16);
    q = quadro();
    ASSERT_EQ(25u, pecas(l).size());
    EXPECT_TRUE(regiao(q, 95, 92, 370, 104, [](int x, int y) {
        return x >= 100 && x < 352 && y >= 96 && y < 100 ? VERMELHO : PRETO;
    }));
    // Closer still: the surplus pieces go from the end.
    corpo(3, 2000, 1000);
    video_atualizar(16);
    std::vector<unsigned> depois = pecas(l);
    ASSERT_EQ(10u, depois.size());
    EXPECT_TRUE(std::equal(depois.begin(), depois.end(), antes.begin()));
    for (size_t i = 10; i < antes.size(); i++) EXPECT_EQ(nullptr, impressao(antes[i]));
}

// Form 1 with 4 pieces over 100 pixels: anchors 0, 250, 500, 750 tenths from A, each piece
// half a 25-pixel step high (so two steps long) and overlapping the next.
TEST_F(LigacaoTeste, FormaUmEsticaAsPecas) {
    unsigned base = animacao("elo.png", lisa(4, 10, sf::Color::White));
    corpo(2, 1000, 3000);
    corpo(3, 2000, 3000);
    unsigned l = video_criarLigacao(2, 3, base);
    ASSERT_EQ(nullptr, video_ligacao_mudarPreenchimento(l, 1, 4));
    video_atualizar(16);
    ASSERT_EQ(4u, pecas(l).size());
    const char* cores[4] = {"FF0000", "00FF00", "0000FF", "FFFF00"};
    for (int i = 0; i < 4; i++) VIDEO_impressao_mudarCor(pecas(l)[i], cores[i]);
    video_atualizar(16);
    sf::Image q = quadro();
    guardar(q, "ligacao-forma1");
    const sf::Color esperadas[4] = {sf::Color::Red, sf::Color::Green, sf::Color::Blue,
                                    sf::Color::Yellow};
    EXPECT_TRUE(regiao(q, 95, 294, 230, 302, [&](int x, int y) {
        if (x < 100 || x >= 225 || y < 296 || y >= 300) return PRETO;
        return esperadas[std::min(3, (x - 100) / 25)];
    }));
}

// B straight above A: the pieces point up (3 pi / 2) and 20 of them cover the 200 pixels.
TEST_F(LigacaoTeste, LigacaoVerticalParaCima) {
    unsigned base = animacao("elo.png", lisa(4, 10, VERMELHO));
    corpo(2, 6000, 5000);
    corpo(3, 6000, 3000);
    unsigned l = video_criarLigacao(2, 3, base);
    video_ligacao_mudarPreenchimento(l, 0, 10);
    video_atualizar(16);
    sf::Image q = quadro();
    guardar(q, "ligacao-vertical");
    EXPECT_EQ(20u, pecas(l).size());
    // Turned half a turn about the anchor: left of the line, from A up to B.
    EXPECT_TRUE(regiao(q, 590, 290, 606, 510, [](int x, int y) {
        return x >= 596 && x < 600 && y >= 300 && y < 500 ? VERMELHO : PRETO;
    }));
    // And straight down.
    corpo(3, 6000, 7000);
    video_atualizar(16);
    EXPECT_EQ(20u, pecas(l).size());
    EXPECT_TRUE(regiao(quadro(), 590, 490, 606, 710, [](int x, int y) {
        return x >= 600 && x < 604 && y >= 500 && y < 700 ? VERMELHO : PRETO;
    }));
}

// A fill value of 0 and coinciding ends never divide by zero.
TEST_F(LigacaoTeste, ValorZeroEPontasIguais) {
    unsigned base = animacao("elo.png", lisa(4, 10, VERMELHO));
    corpo(2, 3000, 3000);
    corpo(3, 5000, 4000);
    unsigned l = video_criarLigacao(2, 3, base);
    for (int forma : {0, 1}) {
        SCOPED_TRACE(forma);
        ASSERT_EQ(nullptr, video_ligacao_mudarPreenchimento(l, forma, 0));
        EXPECT_EQ(nullptr, VIDEO_desenharLigacao(l, 16));
        EXPECT_EQ(0u, pecas(l).size());
    }
    corpo(3, 3000, 3000);
    video_ligacao_mudarPreenchimento(l, 0, 10);
    video_atualizar(16);
    EXPECT_EQ(0u, pecas(l).size());
    EXPECT_TRUE(regiao(quadro(), 280, 280, 320, 320, [](int, int) { return PRETO; }));
    // Form 1 puts every piece on A as if B were below, unturned and at the base's own height.
    video_ligacao_mudarPreenchimento(l, 1, 3);
    video_atualizar(16);
    EXPECT_EQ(3u, pecas(l).size());
    EXPECT_TRUE(regiao(quadro(), 295, 295, 310, 315, [](int x, int y) {
        return x >= 300 && x < 304 && y >= 300 && y < 310 ? VERMELHO : PRETO;
    }));
}

TEST_F(LigacaoTeste, RecusasEConsultas) {
    unsigned base = animacao("elo.png", lisa(4, 10, VERMELHO));
    corpo(2, 0, 0);
    corpo(3, 1000, 0);
    EXPECT_EQ(0u, video_criarLigacao(2, 9, base));
    EXPECT_EQ(0u, video_criarLigacao(9, 3, base));
    EXPECT_EQ(0u, video_criarLigacao(2, 3, 999));
    unsigned l = video_criarLigacao(2, 3, base);
    ASSERT_NE(0u, l);
    EXPECT_EQ(base, video_ligacao_pegarImpressao(l));
    for (int forma : {2, -1, 1000})
        EXPECT_STREQ("Forma de preenchimento invalida",
                     video_ligacao_mudarPreenchimento(l, forma, 3));
    for (unsigned id : {0u, l + 1, 999u}) {
        EXPECT_STREQ("Ligacao invalida", video_ligacao_mudarPreenchimento(id, 0, 3));
        EXPECT_STREQ("Ligacao invalida", video_ligacao_mudarImpressao(id, base));
        EXPECT_STREQ("Ligacao invalida", VIDEO_desenharLigacao(id, 16));
        EXPECT_EQ(0, video_ligacao_pegarFormaPreenchimento(id));
        EXPECT_EQ(0u, video_ligacao_pegarValorPreenchimento(id));
        EXPECT_EQ(0u, video_ligacao_pegarImpressao(id));
        EXPECT_EQ(nullptr, video_destruirLigacao(id));
    }
    EXPECT_STREQ("Impressao invalida", video_ligacao_mudarImpressao(l, 999));
    // A body gone: nothing drawn, the link and its pieces kept.
    video_atualizar(16);
    ASSERT_EQ(1u, pecas(l).size());
    ASSERT_EQ(nullptr, fisica_destruirCorpo(3));
    EXPECT_STREQ("Entidades da ligacao invalidas", VIDEO_desenharLigacao(l, 16));
    EXPECT_EQ(1u, pecas(l).size());
    // The base gone (forced here; destroying it is refused).
    corpo(3, 1000, 0);
    VIDEO_pegarLigacao(l)->impressao = 999;
    EXPECT_STREQ("Impressao base de ligacao invalida", VIDEO_desenharLigacao(l, 16));
    VIDEO_pegarLigacao(l)->impressao = base;
}

TEST_F(LigacaoTeste, BaseEmUsoEDestruicao) {
    unsigned base = animacao("elo.png", lisa(4, 10, VERMELHO));
    EXPECT_EQ(1, naCamada(base));
    corpo(2, 1000, 1000);
    corpo(3, 2000, 1000);
    unsigned l1 = video_criarLigacao(2, 3, base);
    unsigned l2 = video_criarLigacao(3, 2, base);
    EXPECT_EQ(0, naCamada(base));
    EXPECT_EQ(2, impressao(base)->usos);
    EXPECT_STREQ("Proibido destruir impressoes usadas em ligacoes ou particulas",
                 video_destruirImpressao(base));
    video_atualizar(16);
    std::vector<unsigned> p1 = pecas(l1);
    ASSERT_EQ(1u, p1.size());
    // A piece destroyed on its own leaves the list and comes back at the next draw.
    EXPECT_EQ(nullptr, video_destruirImpressao(p1[0]));
    EXPECT_EQ(0u, pecas(l1).size());
    video_atualizar(16);
    p1 = pecas(l1);
    ASSERT_EQ(1u, p1.size());

    // Sharing: destroying one link keeps the base hidden and in use by the other.
    EXPECT_EQ(nullptr, video_destruirLigacao(l1));
    EXPECT_EQ(nullptr, impressao(p1[0]));
    EXPECT_EQ(nullptr, VIDEO_pegarLigacao(l1));
    EXPECT_EQ(1, impressao(base)->usos);
    EXPECT_EQ(0, naCamada(base));
    EXPECT_STREQ("Proibido destruir impressoes usadas em ligacoes ou particulas",
                 video_destruirImpressao(base));
    EXPECT_EQ(nullptr, video_destruirLigacao(l2));
    EXPECT_EQ(0, impressao(base)->usos);
    EXPECT_EQ(nullptr, video_destruirImpressao(base));
    // No drawable and no link left: the layer is gone.
    EXPECT_EQ(nullptr, VIDEO_camadaExistente(10000));
}

TEST_F(LigacaoTeste, TrocaDeBaseRefazAsPecas) {
    unsigned vermelha = animacao("v.png", lisa(4, 10, VERMELHO));
    unsigned verde = animacao("g.png", lisa(4, 10, sf::Color::Green));
    corpo(2, 1000, 1000);
    corpo(3, 2000, 1000);
    unsigned l = video_criarLigacao(2, 3, vermelha);
    video_ligacao_mudarPreenchimento(l, 0, 10);
    video_atualizar(16);
    std::vector<unsigned> antes = pecas(l);
    ASSERT_EQ(10u, antes.size());
    EXPECT_EQ(nullptr, video_ligacao_mudarImpressao(l, vermelha));
    EXPECT_EQ(antes, pecas(l));
    ASSERT_EQ(nullptr, video_ligacao_mudarImpressao(l, verde));
    EXPECT_EQ(0u, pecas(l).size());
    for (unsigned p : antes) EXPECT_EQ(nullptr, impressao(p));
    EXPECT_EQ(0, impressao(vermelha)->usos);
    EXPECT_EQ(0, naCamada(vermelha)); // not put back
    EXPECT_EQ(1, impressao(verde)->usos);
    EXPECT_EQ(0, naCamada(verde));
    video_atualizar(16);
    EXPECT_TRUE(pixel(quadro(), 150, 98, sf::Color::Green));
}

// Pieces that outlive their link: one used as a base elsewhere, and particle systems, which
// start dying. Each becomes free-standing in the link's layer exactly once.
TEST_F(LigacaoTeste, PecasQueSobrevivemAoFimDaLigacao) {
    unsigned elo = animacao("elo.png", lisa(4, 10, VERMELHO));
    unsigned fonte = video_criarParticulas(elo);
    corpo(2, 1000, 1000);
    corpo(3, 1300, 1000);
    unsigned l = video_criarLigacao(2, 3, fonte);
    video_ligacao_mudarPreenchimento(l, 0, 10);
    video_atualizar(16);
    std::vector<unsigned> p = pecas(l);
    ASSERT_EQ(3u, p.size());
    EXPECT_EQ(2, impressao(p[0])->tipo);
    // The first piece is also the base of another system.
    unsigned outro = video_criarParticulas(p[0]);
    ASSERT_NE(0u, outro);
    EXPECT_EQ(nullptr, video_destruirLigacao(l));
    for (unsigned id : p) {
        ASSERT_NE(nullptr, impressao(id));
        EXPECT_EQ(0u, impressao(id)->ligacao);
        EXPECT_EQ(1, naCamada(id)) << id;
    }
    EXPECT_EQ('N', ((_video_particulas*)impressao(p[0])->dados)->morrendo);
    EXPECT_EQ('S', ((_video_particulas*)impressao(p[1])->dados)->morrendo);
    // The dying ones have no particles and go at the next draw.
    video_atualizar(16);
    EXPECT_NE(nullptr, impressao(p[0]));
    EXPECT_EQ(nullptr, impressao(p[1]));
    EXPECT_EQ(nullptr, impressao(p[2]));
}

// A free base (entity 0) gives pieces placed in the world: they take the link's entity, as
// particles take their system's, so a camera shows them where the bodies are.
TEST_F(LigacaoTeste, PecasDeBaseLivreSeguemACamera) {
    unsigned base = animacao("elo.png", lisa(4, 10, VERMELHO));
    ASSERT_EQ(0u, impressao(base)->entidade);
    corpo(2, 30000, 20000);
    corpo(3, 31000, 20000);
    unsigned camera = video_criarCamera();
    video_camera_adicionarReferencia(camera, video_criarReferencia(2));
    unsigned l = video_criarLigacao(2, 3, base);
    ASSERT_EQ(nullptr, video_ligacao_mudarPreenchimento(l, 1, 4));
    video_atualizar(16);
    sf::Image q = quadro();
    guardar(q, "ligacao-camera");
    ASSERT_EQ(4u, pecas(l).size());
    for (unsigned p : pecas(l)) EXPECT_EQ(2u, impressao(p)->entidade);
    // The view is centred on A: the 125-pixel band starts at the middle of the window.
    EXPECT_TRUE(regiao(q, 630, 350, 780, 366, [](int x, int y) {
        return x >= 640 && x < 765 && y >= 356 && y < 360 ? VERMELHO : PRETO;
    }));
}
