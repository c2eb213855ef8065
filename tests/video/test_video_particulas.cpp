// Particle systems: emission counts and constancy, where particles appear and how fast they
// go, colours, movement in real frames, configurations, dying, bases and copies.
#include <climits>

#include "video/video_teste.h"

using namespace teste_video;

class ParticulasTeste : public VideoTeste {
  protected:
    unsigned base = 0, sistema = 0;

    void SetUp() override {
        VideoTeste::SetUp();
        srand(20261213);
        abrirJanela();
        base = animacao("p.png", lisa(4, 4, sf::Color::White));
        sistema = video_criarParticulas(base);
        ASSERT_NE(0u, sistema);
    }

    longo valor(unsigned id, unsigned propriedade) {
        return engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade, id,
                                             nullptr);
    }
    char* mudar(unsigned id, unsigned propriedade, longo v) {
        return engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade, id,
                                             v);
    }
    _video_particulas* dados(unsigned id) { return (_video_particulas*)impressao(id)->dados; }
    unsigned quantas(unsigned id) { return (unsigned)valor(id, VIDEO_PARTICULAS_QUANTAS); }
    // The i-th live particle, from 1.
    _video_particula* particula(unsigned id, unsigned i) {
        _video_particulas* p = dados(id);
        for (unsigned k = 0; k < p->slots; k++)
            if (p->particulas[k].impressao && --i == 0) return &p->particulas[k];
        return nullptr;
    }
    std::vector<longo> configuracoes(unsigned id) {
        std::vector<longo> v;
        unsigned lista = dados(id)->configuracoes;
        for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, lista); i++)
            v.push_back(engine_vetorInteiro_pegarNumero(VIDEO_MODULO, lista, i));
        return v;
    }
    // Destroys every live particle; how many there were.
    unsigned esvaziar(unsigned id) {
        unsigned n = quantas(id);
        while (quantas(id))
            EXPECT_EQ(nullptr, video_destruirImpressao(particula(id, 1)->impressao));
        return n;
    }
    // One draw of the system alone with its own anchor.
    void desenhar(unsigned id, unsigned tempo) {
        ASSERT_EQ(nullptr, VIDEO_desenharImpressao(id, 0, 0, 0, 0, 0, tempo));
    }
    // A burst of n particles in one draw, with no movement.
    void rajada(unsigned id, unsigned n) {
        ASSERT_EQ(nullptr, mudar(id, VIDEO_PARTICULAS_FREQUENCIA, (longo)(n * 1000)));
        desenhar(id, 1000);
        ASSERT_EQ(nullptr, mudar(id, VIDEO_PARTICULAS_FREQUENCIA, 0));
    }
};

// At 60 frames per second (17, 17, 16 ms) and 1000 thousandths per second, one particle comes
// out every 60 frames or so; the fraction is carried from frame to frame.
TEST_F(ParticulasTeste, UmaParticulaPorSegundo) {
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 1000));
    EXPECT_EQ(1000, valor(sistema, VIDEO_PARTICULAS_CONSTANCIA));
    std::vector<int> quadros;
    for (int q = 1; q <= 600; q++) {
        unsigned antes = quantas(sistema);
        video_atualizar(q % 3 == 0 ? 16 : 17);
        unsigned depois = quantas(sistema);
        ASSERT_LE(depois, antes + 1);
        if (depois > antes) quadros.push_back(q);
    }
    // No configuration: particles live on.
    EXPECT_EQ(quadros.size(), quantas(sistema));
    ASSERT_GE(quadros.size(), 9u);
    ASSERT_LE(quadros.size(), 10u);
    EXPECT_GE(quadros[0], 60);
    EXPECT_LE(quadros[0], 61);
    for (size_t i = 1; i < quadros.size(); i++) {
        EXPECT_GE(quadros[i] - quadros[i - 1], 59);
        EXPECT_LE(quadros[i] - quadros[i - 1], 61);
    }
}

// Ten particles per frame on average; the constancy sets how much a frame may differ.
TEST_F(ParticulasTeste, ConstanciaEspalhaAContagemEmVoltaDaMedia) {
    struct {
        longo constancia;
        unsigned menor, maior;
    } casos[] = {{1000, 10, 10}, {500, 5, 14}, {0, 0, 19}};
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 100000));
    for (auto& c : casos) {
        SCOPED_TRACE(c.constancia);
        ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_CONSTANCIA, c.constancia));
        unsigned menor = 1000, maior = 0, total = 0;
        const int quadros = 2000;
        for (int q = 0; q < quadros; q++) {
            desenhar(sistema, 100);
            unsigned n = esvaziar(sistema);
            menor = std::min(menor, n), maior = std::max(maior, n);
            total += n;
        }
        EXPECT_EQ(c.menor, menor);
        EXPECT_EQ(c.maior, maior);
        // rand() mod 2n has the mean n - 1/2.
        double media = (double)total / quadros;
        if (c.constancia == 1000)
            EXPECT_EQ(10.0, media);
        else
            EXPECT_NEAR(9.5, media, 0.4);
    }
}

// Centrality: 1000 at the centre, -1000 on the edge, 0 evenly over the area, in between
// towards one or the other. The area is the system's size about its offset.
TEST_F(ParticulasTeste, CentralidadeEscolheOLugarNaArea) {
    _video_impressao* s = impressao(sistema);
    s->largura = 2000, s->altura = 1000; // half extents 100 x 50 pixels
    s->x = 6400, s->y = 3600;
    const double hw = 100, hh = 50, cx = 640, cy = 360;
    struct {
        longo tipo, centralidade;
        double raioMin, raioMax; // relative radius of every particle
        double mediaMin, mediaMax;
    } casos[] = {
        {0, 1000, 0, 1e-6, 0, 1e-6},
        {1, 1000, 0, 1e-6, 0, 1e-6},
        {0, -1000, 0.999, 1.001, 0.999, 1.001},
        {1, -1000, 0.999, 1.001, 0.999, 1.001},
        // Evenly: the mean relative radius of an even disc is 2/3 (also of the square's
        // largest coordinate).
        {0, 0, 0, 1.001, 0.63, 0.70},
        {1, 0, 0, 1.001, 0.63, 0.70},
        {0, 600, 0, 1.001, 0, 0.5},
        {0, -600, 0, 1.001, 0.8, 1.0},
    };
    const unsigned n = 2000;
    for (auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.centralidade);
        mudar(sistema, VIDEO_PARTICULAS_AREA, c.tipo);
        mudar(sistema, VIDEO_PARTICULAS_CENTRALIDADE, c.centralidade);
        janela.clear();
        rajada(sistema, n);
        if (c.centralidade == -600) guardar(quadro(), "particulas-borda");
        ASSERT_EQ(n, quantas(sistema));
        double soma = 0, menor = 2, maior = -1;
        int quadrantes[4] = {0, 0, 0, 0};
        for (unsigned i = 1; i <= n; i++) {
            _video_particula* p = particula(sistema, i);
            double u = (p->x - cx) / hw, v = (p->y - cy) / hh;
            double r = c.tipo == 0 ? std::sqrt(u * u + v * v) : std::max(fabs(u), fabs(v));
            soma += r, menor = std::min(menor, r), maior = std::max(maior, r);
            quadrantes[(u < 0) + 2 * (v < 0)]++;
        }
        EXPECT_GE(menor, c.raioMin);
        EXPECT_LE(maior, c.raioMax);
        EXPECT_GE(soma / n, c.mediaMin);
        EXPECT_LE(soma / n, c.mediaMax);
        if (c.centralidade != 1000) {
            for (int q : quadrantes) EXPECT_NEAR(n / 4.0, q, n / 10.0);
        }
        esvaziar(sistema);
    }
}

// Stagnation spreads the initial velocity in the ellipse of the margins about the mean.
TEST_F(ParticulasTeste, EstagnacaoEspalhaAVelocidade) {
    mudar(sistema, VIDEO_PARTICULAS_CENTRALIDADE, 1000);
    mudar(sistema, VIDEO_PARTICULAS_VELOCIDADE_X, 200);
    mudar(sistema, VIDEO_PARTICULAS_VELOCIDADE_Y, -100);
    mudar(sistema, VIDEO_PARTICULAS_MARGEM_X, 1000);
    mudar(sistema, VIDEO_PARTICULAS_MARGEM_Y, 600);
    struct {
        longo estagnacao;
        double raioMin, raioMax;
    } casos[] = {{1000, 0, 0}, {-1000, 0.99, 1.01}, {0, 0, 1.01}};
    for (auto& c : casos) {
        SCOPED_TRACE(c.estagnacao);
        mudar(sistema, VIDEO_PARTICULAS_ESTAGNACAO, c.estagnacao);
        rajada(sistema, 200);
        for (unsigned i = 1; i <= 200; i++) {
            _video_particula* p = particula(sistema, i);
            double u = (p->vx - 200) / 500.0, v = (p->vy + 100) / 300.0;
            double r = std::sqrt(u * u + v * v);
            ASSERT_GE(r, c.raioMin - 0.01) << p->vx << ", " << p->vy;
            ASSERT_LE(r, c.raioMax) << p->vx << ", " << p->vy;
        }
        esvaziar(sistema);
    }
    // The system's own turn turns the velocity: a quarter turn sends (200, -100) to (100, 200).
    mudar(sistema, VIDEO_PARTICULAS_ESTAGNACAO, 1000);
    mudar(sistema, VIDEO_IMPRESSAO_ROTACAO, 900);
    rajada(sistema, 1);
    EXPECT_NEAR(100, particula(sistema, 1)->vx, 1);
    EXPECT_NEAR(200, particula(sistema, 1)->vy, 1);
}

TEST_F(ParticulasTeste, CorDaParticulaEOProduto) {
    mudar(base, VIDEO_IMPRESSAO_VERMELHO, 1000), mudar(base, VIDEO_IMPRESSAO_VERDE, 500),
        mudar(base, VIDEO_IMPRESSAO_AZUL, 0), mudar(base, VIDEO_IMPRESSAO_TRANSPARENCIA, 200);
    mudar(sistema, VIDEO_IMPRESSAO_VERMELHO, 500), mudar(sistema, VIDEO_IMPRESSAO_VERDE, 1000),
        mudar(sistema, VIDEO_IMPRESSAO_AZUL, 1000);
    mudar(sistema, VIDEO_IMPRESSAO_TRANSPARENCIA, 500);
    rajada(sistema, 1);
    unsigned p = particula(sistema, 1)->impressao;
    EXPECT_EQ(500, valor(p, VIDEO_IMPRESSAO_VERMELHO));
    EXPECT_EQ(500, valor(p, VIDEO_IMPRESSAO_VERDE));
    EXPECT_EQ(0, valor(p, VIDEO_IMPRESSAO_AZUL));
    // Opacities multiply: 0.8 x 0.5 = 0.4.
    EXPECT_EQ(600, valor(p, VIDEO_IMPRESSAO_TRANSPARENCIA));
    EXPECT_EQ(sistema, impressao(p)->sistema);
    EXPECT_EQ(0, impressao(p)->usos);
}

// One red particle at 100 px/s with an acceleration, seen in real frames.
TEST_F(ParticulasTeste, ParticulaSeMoveNosQuadros) {
    unsigned vermelha = animacao("v.png", lisa(4, 4, sf::Color::Red));
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_BASE, vermelha));
    impressao(sistema)->x = 1000, impressao(sistema)->y = 1000;
    impressao(sistema)->largura = impressao(sistema)->altura = 0;
    mudar(sistema, VIDEO_PARTICULAS_CENTRALIDADE, 1000);
    mudar(sistema, VIDEO_PARTICULAS_ESTAGNACAO, 1000);
    mudar(sistema, VIDEO_PARTICULAS_VELOCIDADE_X, 10000);
    mudar(sistema, VIDEO_PARTICULAS_ACELERACAO_X, 100000);
    mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 10000); // one in the first 100 ms
    video_atualizar(100);
    mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 0);
    // vx = 10000 + 100; x = 100 + 10100 x 0.1 / 100 = 110.1, then 120.3 and 130.6.
    double x = 100, vx = 10000;
    for (int q = 1; q <= 3; q++) {
        if (q > 1) video_atualizar(100);
        vx += 100000 * 100 / 100000;
        x += vx * 100 * 0.00001;
        ASSERT_EQ(1u, quantas(sistema));
        sf::Image imagem = quadro();
        if (q == 3) guardar(imagem, "particula");
        // The 4-pixel red run starts where the particle is (its anchor is truncated to tenths).
        int esquerda = -1, fim = -1;
        for (unsigned px = 0; px < 400; px++)
            if (pixel(imagem, px, 101, sf::Color::Red)) {
                if (esquerda < 0) esquerda = (int)px;
                fim = (int)px;
            }
        EXPECT_NEAR(x, esquerda, 1.0) << q;
        EXPECT_EQ(3, fim - esquerda) << q;
    }
    // The base itself is never drawn on its own.
    EXPECT_TRUE(pixel(quadro(), 1, 1, PRETO));
}

// Particles emitted in one frame are spread along the emitter's path.
TEST_F(ParticulasTeste, EmissaoAoLongoDoCaminho) {
    moverCorpo(2, 0, 0);
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_IMPRESSAO_ENTIDADE, 2));
    mudar(sistema, VIDEO_PARTICULAS_CENTRALIDADE, 1000);
    moverCorpo(2, 1000, 500);
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 10000));
    ASSERT_EQ(nullptr, VIDEO_desenharImpressao(sistema, 1000, 500, 0, 0, 0, 1000));
    ASSERT_EQ(10u, quantas(sistema));
    for (unsigned i = 1; i <= 10; i++) {
        EXPECT_NEAR(10.0 * i, particula(sistema, i)->x, 1e-3);
        EXPECT_NEAR(5.0 * i, particula(sistema, i)->y, 1e-3);
        // Drawn through the same views as the system.
        EXPECT_EQ(2u, impressao(particula(sistema, i)->impressao)->entidade);
    }
    // A new entity reloads the previous anchor, so nothing streaks from the old place.
    moverCorpo(3, 7000, 3000, 450);
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_IMPRESSAO_ENTIDADE, 3));
    EXPECT_EQ(7000, dados(sistema)->anteriorX);
    EXPECT_EQ(3000, dados(sistema)->anteriorY);
    EXPECT_EQ(450, dados(sistema)->anteriorR);
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_IMPRESSAO_ENTIDADE, 0));
    EXPECT_EQ(0, dados(sistema)->anteriorX);
}

TEST_F(ParticulasTeste, ConfiguracoesDoSistema) {
    EXPECT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO, 4));
    EXPECT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO, 7));
    EXPECT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO, 4));
    EXPECT_EQ(0, valor(sistema, VIDEO_PARTICULAS_CONFIGURACAO));
    // The later of the two is removed.
    EXPECT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, 4));
    EXPECT_EQ((std::vector<longo>{4, 7}), configuracoes(sistema));
    EXPECT_STREQ("Configuracao nao encontrada no sistema de particulas",
                 mudar(sistema, VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, 9));
    EXPECT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES, 0));
    EXPECT_TRUE(configuracoes(sistema).empty());

    // Every new particle gets the list: this one fades for 100 ms and is destroyed.
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 100);
    video_configuracao_impressao_mudarTransparencia(c, 1000);
    video_configuracao_impressao_destruirImpressao(c);
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO, (longo)c));
    video_atualizar(10);
    rajada(sistema, 3);
    ASSERT_EQ(3u, quantas(sistema));
    unsigned p = particula(sistema, 1)->impressao;
    video_atualizar(50);
    EXPECT_NEAR(500, impressao(p)->transparencia, 20);
    video_atualizar(50);
    EXPECT_EQ(0u, quantas(sistema));
    EXPECT_EQ(nullptr, impressao(p));
}

TEST_F(ParticulasTeste, SistemaMorrendoSomeDepoisDaUltimaParticula) {
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 100);
    video_configuracao_impressao_destruirImpressao(c);
    mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO, (longo)c);
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 100000));
    video_atualizar(50);
    ASSERT_GT(quantas(sistema), 0u);
    EXPECT_STREQ("Proibido destruir impressoes usadas em ligacoes ou particulas",
                 video_destruirImpressao(base));

    EXPECT_EQ(nullptr, video_destruirImpressao(sistema));
    ASSERT_NE(nullptr, impressao(sistema));
    EXPECT_EQ('S', dados(sistema)->morrendo);
    EXPECT_EQ(0, valor(sistema, VIDEO_PARTICULAS_FREQUENCIA));
    EXPECT_STREQ("Sistema de particulas invalido",
                 mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 1000));
    unsigned antes = quantas(sistema);
    video_atualizar(40);
    EXPECT_EQ(antes, quantas(sistema)); // nothing more is emitted
    EXPECT_NE(nullptr, impressao(sistema));
    // At 150 ms the configurations take the last particles before the layers are drawn, and
    // that frame's draw takes the empty system away.
    video_atualizar(60);
    EXPECT_EQ(nullptr, impressao(sistema));
    EXPECT_EQ(0, impressao(base)->usos);
    EXPECT_EQ(nullptr, video_destruirImpressao(base));
    // Nothing is left in any layer.
    EXPECT_TRUE(video.camadasUsadas.empty());
}

TEST_F(ParticulasTeste, DestruirDuasVezesLevaAsParticulas) {
    rajada(sistema, 5);
    std::vector<unsigned> ids;
    for (unsigned i = 1; i <= 5; i++) ids.push_back(particula(sistema, i)->impressao);
    EXPECT_EQ(nullptr, video_destruirImpressao(sistema));
    EXPECT_EQ(nullptr, video_destruirImpressao(sistema));
    EXPECT_EQ(nullptr, impressao(sistema));
    for (unsigned id : ids) EXPECT_EQ(nullptr, impressao(id));
    EXPECT_EQ(0, impressao(base)->usos);
}

TEST_F(ParticulasTeste, BaseSaiDaCamadaETrocaDeBase) {
    auto naCamada = [](unsigned id) {
        _video_camada* c = VIDEO_camadaExistente(10000);
        if (!c) return false;
        for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, c->impressoes);
             i++)
            if (engine_vetorInteiro_pegarNumero(VIDEO_MODULO, c->impressoes, i) == (longo)id)
                return true;
        return false;
    };
    EXPECT_FALSE(naCamada(base));
    EXPECT_TRUE(naCamada(sistema));
    EXPECT_EQ(1, impressao(base)->usos);
    EXPECT_EQ((longo)base, valor(sistema, VIDEO_PARTICULAS_BASE));
    EXPECT_EQ(0u, video_criarParticulas(999));

    unsigned outra = animacao("o.png", lisa(2, 2, sf::Color::Green));
    EXPECT_TRUE(naCamada(outra));
    EXPECT_STREQ("Impressao invalida", mudar(sistema, VIDEO_PARTICULAS_BASE, 999));
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_BASE, outra));
    EXPECT_EQ(0, impressao(base)->usos);
    EXPECT_FALSE(naCamada(base)); // not put back
    EXPECT_EQ(1, impressao(outra)->usos);
    EXPECT_FALSE(naCamada(outra));

    // Setters refuse drawables of other kinds; getters give 0.
    for (unsigned id : {0u, base, 999u}) {
        for (unsigned p = 10; p <= 24; p++) {
            EXPECT_STREQ("Sistema de particulas invalido", mudar(id, p, 1)) << p;
            EXPECT_EQ(0, valor(id, p));
        }
        EXPECT_EQ(0, valor(id, VIDEO_PARTICULAS_QUANTAS));
    }
    // The base vanishing stops the drawing.
    dados(sistema)->impressao = 999;
    EXPECT_STREQ("Impresao do sistema invalida",
                 VIDEO_desenharImpressao(sistema, 0, 0, 0, 0, 0, 16));
    dados(sistema)->impressao = outra;
}

TEST_F(ParticulasTeste, CopiaDoSistema) {
    mudar(sistema, VIDEO_PARTICULAS_AREA, 1), mudar(sistema, VIDEO_PARTICULAS_CENTRALIDADE, 300),
        mudar(sistema, VIDEO_PARTICULAS_VELOCIDADE_X, 5);
    mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO, 3),
        mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO, 8);
    rajada(sistema, 2);
    ASSERT_EQ(2u, quantas(sistema));
    mudar(sistema, VIDEO_PARTICULAS_FREQUENCIA, 99),
        mudar(sistema, VIDEO_PARTICULAS_CONSTANCIA, 700);
    moverCorpo(2, 1200, 800, 30);
    mudar(sistema, VIDEO_IMPRESSAO_ENTIDADE, 2);
    unsigned c = video_copiarImpressao(sistema);
    ASSERT_NE(0u, c);
    EXPECT_EQ(2, impressao(base)->usos);
    EXPECT_EQ((longo)base, valor(c, VIDEO_PARTICULAS_BASE));
    for (unsigned p : {14u, 15u, 16u, 23u, 24u}) EXPECT_EQ(valor(sistema, p), valor(c, p)) << p;
    EXPECT_EQ((std::vector<longo>{3, 8}), configuracoes(c));
    EXPECT_EQ(0u, quantas(c));
    EXPECT_EQ(1200, dados(c)->anteriorX);
    EXPECT_EQ(30, dados(c)->anteriorR);
    EXPECT_EQ(0, dados(c)->acumulador);
    // A particle that is itself a system.
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_BASE, c));
    mudar(sistema, VIDEO_PARTICULAS_CONSTANCIA, 1000);
    rajada(sistema, 1);
    ASSERT_EQ(3u, quantas(sistema));
    unsigned interno = particula(sistema, 3)->impressao;
    EXPECT_EQ(2, impressao(interno)->tipo);
    EXPECT_EQ(nullptr, video_destruirImpressao(sistema));
    EXPECT_EQ(nullptr, video_destruirImpressao(sistema));
    // The inner system was dying, so it is free-standing now until its particles are gone.
    ASSERT_NE(nullptr, impressao(interno));
    EXPECT_EQ(0u, impressao(interno)->sistema);
    video_atualizar(16);
    EXPECT_EQ(nullptr, impressao(interno));
}

// The constancy is a share of 1000: values outside 0..1000 are refused, so a frame can never
// emit more than twice its mean.
TEST_F(ParticulasTeste, ConstanciaForaDoLimiteERecusada) {
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_CONSTANCIA, 300));
    for (longo constancia : {-1, -1000, 1001, 5000, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(constancia);
        ASSERT_STREQ("Sistema de particulas invalido",
                     mudar(sistema, VIDEO_PARTICULAS_CONSTANCIA, constancia));
        EXPECT_EQ(300, valor(sistema, VIDEO_PARTICULAS_CONSTANCIA));
        rajada(sistema, 10);
        EXPECT_LE(esvaziar(sistema), 19u);
    }
    for (longo constancia : {0, 1000})
        EXPECT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_CONSTANCIA, constancia));
}

// A particle's configurations end with it, however it goes (by its configuration, by hand or
// with its system): the drawables that take the particles' ids are left alone.
TEST_F(ParticulasTeste, ConfiguracoesDaParticulaAcabamComEla) {
    // Fades and destroys whatever it is applied to every 100 ms, for ever.
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 100);
    video_configuracao_impressao_mudarTransparencia(c, 1000);
    video_configuracao_impressao_destruirImpressao(c);
    video_configuracao_impressao_criarPonto(c, 0, -1);
    ASSERT_EQ(nullptr, mudar(sistema, VIDEO_PARTICULAS_CONFIGURACAO, (longo)c));
    enum { CONFIGURACAO, MAO, SISTEMA };
    for (int como : {CONFIGURACAO, MAO, SISTEMA}) {
        SCOPED_TRACE(como);
        rajada(sistema, 3);
        std::vector<unsigned> ids;
        for (unsigned i = 1; i <= 3; i++) ids.push_back(particula(sistema, i)->impressao);
        if (como == CONFIGURACAO) video_atualizar(100);
        if (como == MAO) esvaziar(sistema);
        if (como == SISTEMA) {
            EXPECT_EQ(nullptr, video_destruirImpressao(sistema));
            EXPECT_EQ(nullptr, video_destruirImpressao(sistema));
        }
        for (unsigned id : ids) ASSERT_EQ(nullptr, impressao(id));
        // New drawables take the freed ids (the system's own too, when it went).
        std::vector<unsigned> novas;
        for (size_t k = 0; k < ids.size() + (como == SISTEMA); k++)
            novas.push_back(animacao("n.png", lisa(2, 2, sf::Color::Blue)));
        for (unsigned id : ids)
            ASSERT_NE(novas.end(), std::find(novas.begin(), novas.end(), id)) << id;
        video_atualizar(250);
        for (unsigned id : novas) {
            ASSERT_NE(nullptr, impressao(id)) << id;
            EXPECT_EQ(0, impressao(id)->transparencia) << id;
            EXPECT_EQ(nullptr, video_destruirImpressao(id));
        }
    }
}

// A system's particles go to the window in one draw and give the very pixels they give drawn
// one by one, as they were before: rotated, mirrored, tinted, fading, on two frames of a sheet
// with see-through texels, bound to a moving, turning body seen through a camera, and free.
TEST_F(ParticulasTeste, UmDesenhoPorSistemaDaOsMesmosPixels) {
    abrirJanela(640, 360);
    sf::Image folha;
    folha.create(32, 16);
    for (unsigned y = 0; y < 16; y++)
        for (unsigned x = 0; x < 32; x++)
            folha.setPixel(x, y,
                           sf::Color((sf::Uint8)(x * 8), (sf::Uint8)(y * 16),
                                     (sf::Uint8)((x ^ y) * 16),
                                     (sf::Uint8)(x < 16 ? 255 : 128 + y * 8)));
    unsigned presa = animacao("folha.png", folha, 2, 1);
    unsigned livre = video_copiarImpressao(presa);
    mudar(presa, VIDEO_IMPRESSAO_LARGURA, 370), mudar(presa, VIDEO_IMPRESSAO_ALTURA, 290),
        mudar(presa, VIDEO_IMPRESSAO_ROTACAO, 250);
    mudar(presa, VIDEO_IMPRESSAO_VERMELHO, 900), mudar(presa, VIDEO_IMPRESSAO_VERDE, 700),
        mudar(presa, VIDEO_IMPRESSAO_TRANSPARENCIA, 100);
    mudar(livre, VIDEO_IMPRESSAO_LARGURA, -500), mudar(livre, VIDEO_IMPRESSAO_ALTURA, 400);
    unsigned vida = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(vida, 300);
    video_configuracao_animacao_mudarQuadroX(vida, 1);
    video_configuracao_impressao_passarTempo(vida, 400);
    video_configuracao_impressao_mudarTransparencia(vida, 1000);
    video_configuracao_impressao_destruirImpressao(vida);
    moverCorpo(2, 6400, 3600);
    unsigned camera = video_criarCamera();
    video_camera_adicionarReferencia(camera, video_criarReferencia(2));
    struct {
        unsigned base;
        longo entidade, tipo, x, y, velocidadeY, rotacao;
    } sistemas[] = {{presa, 2, 0, 0, 0, 0, 0}, {livre, 0, 1, 3000, 2000, -2000, 300}};
    std::vector<unsigned> ids;
    for (auto& s : sistemas) {
        unsigned id = video_criarParticulas(s.base);
        mudar(id, VIDEO_IMPRESSAO_ENTIDADE, s.entidade), mudar(id, VIDEO_PARTICULAS_AREA, s.tipo),
            mudar(id, VIDEO_IMPRESSAO_X, s.x), mudar(id, VIDEO_IMPRESSAO_Y, s.y);
        mudar(id, VIDEO_IMPRESSAO_LARGURA, 5000), mudar(id, VIDEO_IMPRESSAO_ALTURA, 3000),
            mudar(id, VIDEO_PARTICULAS_VELOCIDADE_X, 3000),
            mudar(id, VIDEO_PARTICULAS_VELOCIDADE_Y, s.velocidadeY);
        mudar(id, VIDEO_PARTICULAS_MARGEM_X, 8000), mudar(id, VIDEO_PARTICULAS_MARGEM_Y, 8000),
            mudar(id, VIDEO_PARTICULAS_ACELERACAO_Y, 2000),
            mudar(id, VIDEO_PARTICULAS_FREQUENCIA, 300000);
        mudar(id, VIDEO_IMPRESSAO_ROTACAO, s.rotacao), mudar(id, VIDEO_IMPRESSAO_VERDE, 800),
            mudar(id, VIDEO_IMPRESSAO_TRANSPARENCIA, 150),
            mudar(id, VIDEO_PARTICULAS_CONFIGURACAO, vida);
        ids.push_back(id);
    }
    for (int q = 1; q <= 40; q++) {
        moverCorpo(2, 6400 + q * 20, 3600, q * 7);
        video_atualizar(16);
    }
    for (unsigned id : ids) {
        SCOPED_TRACE(id);
        longo X = 0, Y = 0, R = 0;
        if (impressao(id)->entidade) VIDEO_ancora(impressao(id)->entidade, &X, &Y, &R);
        // No time passes: the particles stay where they are, and none is emitted.
        janela.clear();
        ASSERT_EQ(nullptr, VIDEO_desenharImpressao(id, X, Y, R, 0, 0, 0));
        sf::Image junto = quadro();
        janela.clear();
        for (unsigned i = 1; i <= quantas(id); i++) {
            _video_particula* p = particula(id, i);
            ASSERT_EQ(nullptr, VIDEO_desenharImpressao(p->impressao, (longo)(p->x * 10.0),
                                                       (longo)(p->y * 10.0),
                                                       (longo)(p->rotacao * 10.0), 0, 0, 0));
        }
        sf::Image umAUm = quadro();
        int diferentes = 0, acesos = 0;
        for (unsigned y = 0; y < 360; y++)
            for (unsigned x = 0; x < 640; x++) {
                diferentes += junto.getPixel(x, y) != umAUm.getPixel(x, y);
                acesos += junto.getPixel(x, y) != sf::Color::Black;
            }
        EXPECT_EQ(diferentes, 0);
        EXPECT_GT(quantas(id), 100u);
        EXPECT_GT(acesos, 5000);
    }
}
