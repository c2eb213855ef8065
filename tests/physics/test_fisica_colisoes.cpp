// Collisions: events in simulated scenes, the contact hook, discarded contacts, handlers,
// queries and bad ids.
#include "fisica_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

class Colisoes : public FisicaTeste {
  protected:
    // Contact points the solver would see between two bodies after the last frame.
    static int contatos(unsigned a, unsigned b) {
        // Bullet may store either body first in a manifold, so both orders are matched; the points
        // of every matching manifold are summed, and 0 means the solver has nothing for the pair.
        btDispatcher* d = FISICA_mundo()->getDispatcher();
        int n = 0;
        for (int i = 0; i < d->getNumManifolds(); i++) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            const btCollisionObject* x = m->getBody0();
            const btCollisionObject* y = m->getBody1();
            if ((x == rigido(a) && y == rigido(b)) || (x == rigido(b) && y == rigido(a)))
                n += m->getNumContacts();
        }
        return n;
    }

    // A 4000 x 200 floor at y 1000 that does not bounce.
    static unsigned chao(unsigned id, longo x = 0, int altura = 200) {
        // y grows downward: the floor's top is at 1000, and a 200-tall box resting on it has y
        // 800.
        unsigned f = caixa(id, x, 1000, 4000, altura);
        EXPECT_EQ(mudarFigura(f, FISICA_FIGURA_AMORTECIMENTO_QUIQUE, 1000), nullptr);
        return f;
    }

    static void cancelarAoIniciar(const Chamada& c) {
        // The start call is the earliest point at which a handler can cancel a collision.
        if (c.iniciando == 'S') fisica_colisao_mudarCancelada(c.colisao, 'S');
    }
};

// --- Simulated scenes ---

TEST_F(Colisoes, FallingBoxStartsOnceRestsAndEndsWhenTheFloorLeaves) {
    // Box 3 is 200 x 200 with its top at 0 and falls onto floor 7.
    caixaDinamica(3, 1000, 0, 200, 200);
    chao(7);
    EXPECT_EQ(fisica_tratarColisoes(30, 3, "caixa"), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(70, 7, "chao"), nullptr);
    longo impacto1 = 0, impacto2 = 0;
    // Impacts are read only inside box 3's start call, while the collision is live.
    acao = [&](const Chamada& c) {
        if (c.iniciando != 'S' || c.entidade != 30) return;
        impacto1 = fisica_colisao_pegarImpactoY(c.colisao, 3);
        impacto2 = fisica_colisao_pegarImpactoY(c.colisao, 7);
    };
    quadros(150);
    // Resting on the floor's top at 1000, 200 tall.
    EXPECT_NEAR(pegar(3, FISICA_CORPO_Y), 800, 2);
    EXPECT_NEAR(pegar(3, FISICA_CORPO_X), 1000, 2);
    // One start per handler, and no end or other event while resting.
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].entidade, 30u);
    EXPECT_EQ(chamadas[0].funcao, "caixa");
    EXPECT_EQ(chamadas[1].entidade, 70u);
    EXPECT_EQ(chamadas[1].funcao, "chao");
    unsigned c = chamadas[0].colisao;
    for (const Chamada& ch : chamadas) {
        EXPECT_EQ(ch.colisao, c);
        EXPECT_EQ(ch.iniciando, 'S');
        EXPECT_EQ(ch.terminando, 'N');
        // Body 3 is first because its id is smaller, whichever handler reports.
        EXPECT_EQ(ch.corpo1, 3u);
        EXPECT_EQ(ch.corpo2, 7u);
    }
    // While overlapping, the impact points from the floor back up into the box.
    EXPECT_LT(impacto1, 0);
    EXPECT_EQ(impacto2, -impacto1);
    // Angles are in tenths of a degree, opposite on the two sides; body 99 is not in the collision
    // and still gets the second side's 2700.
    EXPECT_EQ(fisica_colisao_pegarAngulo(c, 3), 900);
    EXPECT_EQ(fisica_colisao_pegarAngulo(c, 7), 2700);
    EXPECT_EQ(fisica_colisao_pegarAngulo(c, 99), 2700);
    // Outside a handler both flags read 'N'.
    EXPECT_EQ(fisica_iniciandoColisao(), 'N');
    EXPECT_EQ(fisica_terminandoColisao(), 'N');

    chamadas.clear();
    // Moving the floor far aside leaves the box in the air.
    EXPECT_EQ(mudar(7, FISICA_CORPO_X, 20000), nullptr);
    // Five 20 ms frames give 100 ms, well past the 40 ms without contact after which a collision
    // ends.
    quadros(5);
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].entidade, 30u);
    EXPECT_EQ(chamadas[1].entidade, 70u);
    for (const Chamada& ch : chamadas) {
        EXPECT_EQ(ch.colisao, c);
        EXPECT_EQ(ch.iniciando, 'N');
        EXPECT_EQ(ch.terminando, 'S');
        EXPECT_EQ(ch.corpo1, 3u);
        EXPECT_EQ(ch.corpo2, 7u);
    }
    // An ended collision id is no longer valid, so its queries answer 0.
    EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(c), 0u);
    EXPECT_GT(pegar(3, FISICA_CORPO_Y), 800);
}

// Bodies set down on a floor settle within a few seconds; from then on they neither rock
// nor sink, and their collisions neither end nor restart, however long the frames.
TEST_F(Colisoes, RestingBodiesStartOnceNeverEndAndStayPut) {
    // Three shapes times three frame lengths (1, 16 and 33 ms).
    enum { PERSONAGEM, CAIXA_QUE_RODA, CIRCULO_QUE_RODA };
    struct {
        int forma, quadro;
    } casos[] = {{PERSONAGEM, 1},       {PERSONAGEM, 16},       {PERSONAGEM, 33},
                 {CAIXA_QUE_RODA, 1},   {CAIXA_QUE_RODA, 16},   {CAIXA_QUE_RODA, 33},
                 {CIRCULO_QUE_RODA, 1}, {CIRCULO_QUE_RODA, 16}, {CIRCULO_QUE_RODA, 33}};
    for (auto caso : casos) {
        SCOPED_TRACE(testing::Message() << "forma " << caso.forma << ", " << caso.quadro << " ms");
        // Restarts the module so each case begins from collision id 1 with an empty world.
        Colisoes::TearDown();
        SetUp();
        caixa(2, 0, 1000, 4000, 200); // the default material bounces
        ASSERT_EQ(fisica_criarCorpo(3, 1000, 0), 3u);
        // Rest height for the centred 200-tall shapes: centre 100 above the floor's top, 1000 -
        // 100 = 900.
        longo repouso = 900;
        if (caso.forma == PERSONAGEM) {
            // Like the game's character: a rectangle over a circle, not rotating, no bounce.
            unsigned r = fisica_criarRetangulo(100, 300), c = fisica_criarCirculo(50);
            for (unsigned f : {r, c})
                EXPECT_EQ(mudarFigura(f, FISICA_FIGURA_AMORTECIMENTO_QUIQUE, 1000), nullptr);
            EXPECT_EQ(fisica_anexarFigura(3, r, 0, 0), nullptr);
            EXPECT_EQ(fisica_anexarFigura(3, c, 0, 250), nullptr);
            EXPECT_EQ(mudar(3, FISICA_CORPO_PODE_RODAR, 'N'), nullptr);
            // The circle, 100 across and attached at (0, 250), ends at 350 below the body's
            // origin, so 1000 - 350 = 650.
            repouso = 650;
        } else {
            // Centred on the origin, which is the centre of mass.
            unsigned f = caso.forma == CAIXA_QUE_RODA ? fisica_criarRetangulo(200, 200)
                                                      : fisica_criarCirculo(100);
            EXPECT_EQ(fisica_anexarFigura(3, f, -100, -100), nullptr);
        }
        // The body is set down at its rest height, not dropped, so it settles rather than lands.
        EXPECT_EQ(mudar(3, FISICA_CORPO_Y, repouso), nullptr);
        EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
        EXPECT_EQ(fisica_tratarColisoes(30, 3, "colisao"), nullptr);
        int relogio = 0;
        // relogio carries over, so the second loop continues the same timeline up to 10 s.
        for (; relogio < 3000; relogio += caso.quadro) fisica_atualizar(caso.quadro);
        // While settling, only starts and ('N','N') events are allowed: no end.
        ASSERT_EQ(chamadas.size(), doTipo('S', 'N').size() + doTipo('N', 'N').size());
        ASSERT_EQ(doTipo('S', 'N').size(), 1u);
        chamadas.clear();
        longo x = pegar(3, FISICA_CORPO_X), rotacao = pegar(3, FISICA_CORPO_ROTACAO);
        longo desvio = 0;
        for (; relogio < 10000; relogio += caso.quadro) {
            fisica_atualizar(caso.quadro);
            // desvio keeps the largest drift in x, in y from the rest height and in rotation.
            desvio = std::max({desvio, std::abs(pegar(3, FISICA_CORPO_X) - x),
                               std::abs(pegar(3, FISICA_CORPO_Y) - repouso),
                               std::abs(pegar(3, FISICA_CORPO_ROTACAO) - rotacao)});
        }
        EXPECT_LE(desvio, 1);
        EXPECT_TRUE(chamadas.empty()) << chamadas.size() << " events while resting";
        // The floor's collision is still the current one, with floor 2 first since its id is
        // smaller.
        EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(fisica_colisaoDoEvento()), 2u);
    }
}

TEST_F(Colisoes, OneFrameTouchStartsThenEndsMoreThan40msLater) {
    // Box 4 covers 1000 to 1200 and box 5 covers 1100 to 1300, so they overlap from the start; box
    // 5 carries the handler.
    caixaDinamica(4, 1000, 1000, 200, 200);
    caixa(5, 1100, 1100, 200, 200);
    EXPECT_EQ(fisica_tratarColisoes(50, 5, "sensor"), nullptr);
    // relogio is advanced before each update, so the action sees the time at the end of the frame.
    ulongo inicio = 0, fim = 0;
    ulongo relogio = 0;
    acao = [&](const Chamada& c) {
        if (c.iniciando == 'S') inicio = relogio;
        if (c.terminando == 'S') fim = relogio;
    };
    relogio += 20;
    fisica_atualizar(20);
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(inicio, 20u);
    // After this the last contact stays at clock 20.
    EXPECT_EQ(mudar(5, FISICA_CORPO_X, 50000), nullptr);
    for (int i = 0; i < 10; i++) {
        relogio += 20;
        fisica_atualizar(20);
    }
    ASSERT_EQ(chamadas.size(), 2u);
    // The first 20 ms frame whose clock is more than 40 ms past the last contact.
    EXPECT_EQ(fim, 80u);
}

TEST_F(Colisoes, TwoPairsSeparatingTogetherEndInSuccessiveFramesInKeyOrder) {
    // Box 4 overlaps box 6 (1150 to 1250) on its right and box 5 (950 to 1050) on its left; only
    // body 4 has a handler.
    caixaDinamica(4, 1000, 1000, 200, 200);
    caixa(6, 1150, 1100, 100, 100);
    caixa(5, 950, 1100, 100, 100);
    EXPECT_EQ(fisica_tratarColisoes(40, 4, "colisao"), nullptr);
    // Cancelled pairs reach the solver with no points, so box 4 is not pushed off either box.
    acao = cancelarAoIniciar;
    quadros(2);
    ASSERT_EQ(doTipo('S', 'N').size(), 2u);
    EXPECT_EQ(mudar(5, FISICA_CORPO_X, 50000), nullptr);
    EXPECT_EQ(mudar(6, FISICA_CORPO_X, 60000), nullptr);
    std::vector<unsigned> outros;
    std::vector<int> quadrosDoFim;
    // Records the other body of each ending, in the order the ends arrive.
    acao = [&](const Chamada& c) {
        if (c.terminando == 'S') outros.push_back(fisica_colisao_pegarOutroCorpo(c.colisao, 4));
    };
    for (int i = 0; i < 10; i++) {
        size_t antes = outros.size();
        fisica_atualizar(20);
        if (outros.size() > antes) quadrosDoFim.push_back(i);
    }
    ASSERT_EQ(outros.size(), 2u);
    // Keys "4-1-5-3" and "4-1-6-2": body 5's comes first.
    EXPECT_EQ(outros[0], 5u);
    EXPECT_EQ(outros[1], 6u);
    ASSERT_EQ(quadrosDoFim.size(), 2u);
    // The two ends fall in consecutive frames, not in the same one.
    EXPECT_EQ(quadrosDoFim[1], quadrosDoFim[0] + 1);
}

TEST_F(Colisoes, BodyWithoutHandlersStillCollides) {
    caixaDinamica(3, 1000, 0, 200, 200);
    chao(7);
    EXPECT_EQ(fisica_tratarColisoes(70, 7, "chao"), nullptr);
    // Body 3 has no handlers yet still lands, and the floor's handler sees it as the first body.
    quadros(100);
    EXPECT_NEAR(pegar(3, FISICA_CORPO_Y), 800, 2);
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].entidade, 70u);
    EXPECT_EQ(chamadas[0].corpo1, 3u);
}

TEST_F(Colisoes, HandlersRunLastFirstSideOneFirst) {
    caixaDinamica(8, 1000, 0, 200, 200);
    chao(2);
    // Handlers a and b go on body 8, then c and d on floor 2, each pair in registration order;
    // they run in reverse of that order.
    EXPECT_EQ(fisica_tratarColisoes(81, 8, "a"), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(82, 8, "b"), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(21, 2, "c"), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(22, 2, "d"), nullptr);
    quadros(60);
    ASSERT_EQ(chamadas.size(), 4u);
    // The floor has the smaller id, so its handlers come first.
    EXPECT_EQ(chamadas[0].entidade, 22u);
    EXPECT_EQ(chamadas[1].entidade, 21u);
    EXPECT_EQ(chamadas[2].entidade, 82u);
    EXPECT_EQ(chamadas[3].entidade, 81u);
    EXPECT_EQ(chamadas[0].corpo1, 2u);
    // The floor is the first body here, so its side has the 2700 angle.
    EXPECT_EQ(fisica_colisao_pegarAngulo(chamadas[0].colisao, 2), 2700);
}

// --- Discarded contacts ---

TEST_F(Colisoes, CancelledFloorLetsTheBodyThroughAnUncancelledOneHoldsIt) {
    // Two scenes 10000 apart: floor 7 cancels its collision, and floor 8, with no handler, is the
    // control.
    caixaDinamica(3, 1000, 0, 200, 200);
    chao(7, 0);
    caixaDinamica(4, 11000, 0, 200, 200);
    chao(8, 10000);
    EXPECT_EQ(fisica_tratarColisoes(70, 7, "chao"), nullptr);
    acao = cancelarAoIniciar;
    int quadroInicio = -1;
    for (int i = 0; i < 100; i++) {
        fisica_atualizar(20);
        // Checks are made in the first frame that recorded a call.
        if (quadroInicio < 0 && !chamadas.empty()) {
            quadroInicio = i;
            // Even the first contact point never reached the solver.
            EXPECT_EQ(contatos(3, 7), 0);
            EXPECT_EQ(fisica_colisao_pegarCancelada(chamadas[0].colisao), 'S');
        }
    }
    ASSERT_GE(quadroInicio, 0);
    // The floor spans 1000 to 1200, so a box top below 1200 means the box has passed all the way
    // through.
    EXPECT_GT(pegar(3, FISICA_CORPO_Y), 1200);
    EXPECT_NEAR(pegar(4, FISICA_CORPO_Y), 800, 2);
    EXPECT_GT(contatos(4, 8), 0);
    // The cancelled pair still ended once it had passed through.
    std::vector<Chamada> fins = doTipo('N', 'S');
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_EQ(fins[0].colisao, chamadas[0].colisao);
}

TEST_F(Colisoes, RestoringNMakesTheFloorSolidAgain) {
    caixaDinamica(3, 1000, 0, 200, 200);
    // A floor 2000 tall keeps the box inside it for a frame after cancelling.
    chao(7, 0, 2000);
    EXPECT_EQ(fisica_tratarColisoes(70, 7, "chao"), nullptr);
    acao = cancelarAoIniciar;
    for (int i = 0; i < 100 && chamadas.empty(); i++) fisica_atualizar(20);
    ASSERT_EQ(chamadas.size(), 1u);
    unsigned c = chamadas[0].colisao;
    fisica_atualizar(20);
    EXPECT_GT(pegar(3, FISICA_CORPO_Y), 800); // sinking in
    // Once uncancelled, the solver pushes the box back up to rest at 800.
    EXPECT_EQ(fisica_colisao_mudarCancelada(c, 'N'), nullptr);
    quadros(150);
    EXPECT_NEAR(pegar(3, FISICA_CORPO_Y), 800, 2);
    EXPECT_GT(contatos(3, 7), 0);
    EXPECT_EQ(fisica_colisao_pegarCancelada(c), 'N');
    // Uncancelling raises no event, and the collision never ended.
    EXPECT_EQ(chamadas.size(), 1u);
}

TEST_F(Colisoes, NextCollisionOfACancelledPairStartsUncancelled) {
    caixaDinamica(3, 1000, 0, 200, 200);
    // The box falls through the cancelled 2000-tall floor, and that collision ends within 60
    // frames.
    chao(7, 0, 2000);
    EXPECT_EQ(fisica_tratarColisoes(70, 7, "chao"), nullptr);
    acao = cancelarAoIniciar;
    quadros(60);
    ASSERT_EQ(doTipo('N', 'S').size(), 1u);
    acao = nullptr;
    // Put the floor under the falling box again.
    EXPECT_EQ(mudar(7, FISICA_CORPO_Y, pegar(3, FISICA_CORPO_Y) + 400), nullptr);
    acao = nullptr;
    quadros(60);
    std::vector<Chamada> inicios = doTipo('S', 'N');
    // The second start is a new collision, and its cancel flag starts at 'N'.
    ASSERT_EQ(inicios.size(), 2u);
    EXPECT_EQ(fisica_colisao_pegarCancelada(inicios[1].colisao), 'N');
    EXPECT_NEAR(pegar(3, FISICA_CORPO_Y), pegar(7, FISICA_CORPO_Y) - 200, 2);
}

// Between sub-steps of one frame the contact is cached; cancelling it must also remove the
// cached point that the next sub-step's point matches.
TEST_F(Colisoes, CancellingMidFrameRemovesTheCachedPoint) {
    caixaDinamica(3, 1000, 0, 200, 200);
    chao(7);
    quadros(100);
    ASSERT_NEAR(pegar(3, FISICA_CORPO_Y), 800, 2);
    fisica_atualizar(50);
    ASSERT_GT(contatos(3, 7), 0);
    // The callback is a captureless lambda passed as a plain function pointer, so its counter has
    // to be static.
    static unsigned passos;
    passos = 0;
    FISICA_mundo()->setInternalTickCallback(
        [](btDynamicsWorld*, btScalar) {
            // Cancelling after the first sub-step leaves the rest of the 50 ms frame to show
            // whether the cached point survives.
            if (++passos == 1) fisica_colisao_mudarCancelada(fisica_colisaoDoEvento(), 'S');
        },
        nullptr, false);
    fisica_atualizar(50);
    // Removed so the world stops calling the lambda in the frames that follow.
    FISICA_mundo()->setInternalTickCallback(nullptr);
    ASSERT_GE(passos, 2u);
    EXPECT_EQ(contatos(3, 7), 0);
}

// A body that may rotate keeps points at both ends of its bottom edge. Once its collision
// is cancelled in the middle of a frame, the pair must hold none of them in any later
// sub-step, so nothing holds the box up.
TEST_F(Colisoes, CancellingMidFrameDropsEveryPointOfAPairThatMayRotate) {
    // Centred on the body's origin, which is its centre of mass.
    ASSERT_EQ(fisica_criarCorpo(3, 1000, 0), 3u);
    // A 200 x 200 square offset by -100 so that it is centred; the body may rotate.
    EXPECT_EQ(fisica_anexarFigura(3, fisica_criarRetangulo(200, 200), -100, -100), nullptr);
    EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    chao(7);
    quadros(150);
    // It rests at 900 (centre 100 above the floor's top), with room for a slight tilt.
    ASSERT_NEAR(pegar(3, FISICA_CORPO_Y), 900, 10);
    fisica_atualizar(50);
    // More than one point: one at each end of the bottom edge.
    ASSERT_GT(contatos(3, 7), 1);
    static unsigned passos;
    static int restantes;
    passos = 0;
    restantes = 0;
    FISICA_mundo()->setInternalTickCallback(
        [](btDynamicsWorld*, btScalar) {
            // The first sub-step cancels, and every later sub-step adds whatever points remain.
            if (++passos == 1)
                fisica_colisao_mudarCancelada(fisica_colisaoDoEvento(), 'S');
            else
                restantes += contatos(3, 7);
        },
        nullptr, false);
    fisica_atualizar(50);
    FISICA_mundo()->setInternalTickCallback(nullptr);
    ASSERT_EQ(passos, 3u);
    EXPECT_EQ(restantes, 0);
    quadros(10);
    // With nothing holding it, the box sinks below 920 within 10 frames.
    EXPECT_GT(pegar(3, FISICA_CORPO_Y), 920);
}

// --- The contact hook itself ---

class Gancho : public Colisoes {
  protected:
    // Both 100 x 100 boxes sit at the origin, fully overlapping; no frame runs, so the tests drive
    // the hook by hand.
    unsigned f3 = 0, f7 = 0;

    void SetUp() override {
        Colisoes::SetUp();
        f3 = caixa(3, 0, 0, 100, 100);
        f7 = caixa(7, 0, 0, 100, 100);
        EXPECT_EQ(fisica_tratarColisoes(30, 3, "colisao"), nullptr);
    }

    // One contact point whose direction from body 3 towards body 7 is decimos tenths of a
    // degree (half a tenth more, so truncation lands on it).
    bool contato(longo decimos, bool body3First = true, btScalar distancia = -0.5f,
                 btManifoldPoint* saida = nullptr, unsigned outro = 7, unsigned dica = 0) {
        // For example, 900 becomes 90.05 degrees, which converts back and truncates to 900.
        double a = (decimos + 0.5) * M_PI / 1800.0;
        btVector3 u((btScalar)cos(a), (btScalar)sin(a), 0);
        // Part -1 and index 0 pick child 0 of the compound, the body's only figure.
        btCollisionObjectWrapper w3(nullptr, composto(3), rigido(3), rigido(3)->getWorldTransform(),
                                    -1, 0);
        btCollisionObjectWrapper w7(nullptr, composto(outro), rigido(outro),
                                    rigido(outro)->getWorldTransform(), -1, 0);
        // The library's normal lies on object 1 and points towards object 0.
        btVector3 normal = body3First ? -u : u;
        btManifoldPoint p(btVector3(1.5f, 2.25f, 0), btVector3(-3.0f, 4.125f, 0), normal,
                          distancia);
        // The collision the manifold's earlier points were stored for.
        p.m_userPersistentData = (void*)(uintptr_t)dica;
        // The hook's answer is returned as it is; a cancelled collision answers false.
        bool r = body3First ? FISICA_contatoAdicionado(p, &w3, -1, 0, &w7, -1, 0)
                            : FISICA_contatoAdicionado(p, &w7, -1, 0, &w3, -1, 0);
        // Copied out so tests can read what the hook wrote into the point: its collision and the
        // combined material.
        if (saida) *saida = p;
        return r;
    }
};

// A point names the collision it belongs to for the next point of its manifold; a name that
// has since gone to another pair (ids are reused) is not taken for it.
TEST_F(Gancho, PointsCarryTheirCollisionAndAStaleOneIsNotTaken) {
    // Body 9 also overlaps body 3, giving a second pair.
    caixa(9, 0, 0, 100, 100);
    btManifoldPoint p;
    EXPECT_TRUE(contato(900, true, -0.5f, &p, 9));
    unsigned c39 = fisica_colisaoDoEvento();
    EXPECT_EQ((uintptr_t)p.m_userPersistentData, c39);
    // Body 7's point comes with body 9's collision: a new collision all the same.
    EXPECT_TRUE(contato(450, true, -0.5f, &p, 7, c39));
    unsigned c37 = fisica_colisaoDoEvento();
    EXPECT_NE(c37, c39);
    EXPECT_EQ((uintptr_t)p.m_userPersistentData, c37);
    EXPECT_EQ(fisica_colisao_pegarSegundoCorpo(c39), 9u);
    EXPECT_EQ(fisica_colisao_pegarAngulo(c39, 3), 900);
    EXPECT_EQ(fisica_colisao_pegarSegundoCorpo(c37), 7u);
    // Named rightly, or not named at all, the point refreshes its own collision.
    EXPECT_TRUE(contato(460, true, -0.5f, &p, 7, c37));
    EXPECT_TRUE(contato(470, true, -0.5f, &p, 7, 0));
    EXPECT_EQ(fisica_colisao_pegarAngulo(c37, 3), 470);
    EXPECT_EQ(fisica_colisao_pegarAngulo(c39, 3), 900);
    EXPECT_EQ(FISICA_colisoes_quantidade(), 2u);
}

// With nothing stale the ending scan leaves current the collision whose text key sorts last
// ("3-..." after "10-..."), found again once that one has ended.
TEST_F(Gancho, WithNothingStaleTheLastKeyIsCurrent) {
    // The simulation creates the 10-12 collision and keeps renewing it.
    caixaDinamica(10, 1000, 0, 200, 200);
    chao(12);
    quadros(60);
    ASSERT_EQ(FISICA_colisoes_quantidade(), 1u); // "10-..-12-..", kept by the simulation
    unsigned c1012 = fisica_colisaoDoEvento();
    EXPECT_TRUE(contato(900));
    unsigned c37 = fisica_colisaoDoEvento();
    // "3-..." sorts after "10-..." as text, since '3' is greater than '1', so 3-7 stays current.
    fisica_atualizar(16);
    EXPECT_EQ(fisica_colisaoDoEvento(), c37);
    // Body 3's contact is not renewed: it ends, and then body 10's is the last key.
    for (int i = 0; i < 5; i++) fisica_atualizar(16);
    EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(c37), 0u);
    EXPECT_EQ(fisica_colisaoDoEvento(), c1012);
    EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(c1012), 10u);
}

TEST_F(Gancho, DirectionChangesBeyond300TenthsFireEvents) {
    // An event fires when the angle differs by more than 300 from the angle at the last event: 100
    // starts; 350 is 250 away; 401 is 301; 700 is 299; 702 is 301; 402 is exactly 300 from 702;
    // 401 is 301.
    struct {
        longo angulo;
        bool evento;
    } passos[] = {{100, true}, {350, false}, {401, true}, {700, false},
                  {702, true}, {402, false}, {401, true}};
    size_t esperado = 0;
    for (auto passo : passos) {
        SCOPED_TRACE(passo.angulo);
        EXPECT_TRUE(contato(passo.angulo));
        if (passo.evento) esperado++;
        ASSERT_EQ(chamadas.size(), esperado);
        // The stored angle follows every contact, even those that fire no event; 1 is the first
        // collision id after SetUp.
        EXPECT_EQ(fisica_colisao_pegarAngulo(1, 3), passo.angulo);
    }
    EXPECT_EQ(chamadas[0].iniciando, 'S');
    for (size_t i = 1; i < chamadas.size(); i++) {
        EXPECT_EQ(chamadas[i].iniciando, 'N');
        EXPECT_EQ(chamadas[i].terminando, 'N');
        EXPECT_EQ(chamadas[i].colisao, 1u);
    }
}

TEST_F(Gancho, ComparisonDoesNotWrapAroundTheTurn) {
    // 3590 and 10 are only 2 degrees apart around the turn, but their difference of 3580 counts as
    // a change.
    EXPECT_TRUE(contato(3590));
    EXPECT_TRUE(contato(10));
    EXPECT_EQ(chamadas.size(), 2u);
}

TEST_F(Gancho, SidesFollowBodyIdsWhicheverObjectComesFirst) {
    for (bool primeiro : {true, false}) {
        SCOPED_TRACE(primeiro);
        // Restarts so each order starts with an empty module.
        Colisoes::TearDown();
        SetUp();
        EXPECT_TRUE(contato(450, primeiro, -0.5f));
        unsigned c = fisica_colisaoDoEvento();
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(c), 3u);
        EXPECT_EQ(fisica_colisao_pegarSegundoCorpo(c), 7u);
        EXPECT_EQ(fisica_colisao_pegarFigura(c, 3), f3);
        EXPECT_EQ(fisica_colisao_pegarFigura(c, 7), f7);
        EXPECT_EQ(fisica_colisao_pegarAngulo(c, 3), 450);
        // 2250 is 450 + 1800, the opposite direction.
        EXPECT_EQ(fisica_colisao_pegarAngulo(c, 7), 2250);
        // Local points: object 0's is (1.5, 2.25), object 1's (-3, 4.125), in thousandths.
        longo x3 = primeiro ? 1500 : -3000, y3 = primeiro ? 2250 : 4125;
        longo x7 = primeiro ? -3000 : 1500, y7 = primeiro ? 4125 : 2250;
        EXPECT_EQ(fisica_colisao_pegarX(c, 3), x3);
        EXPECT_EQ(fisica_colisao_pegarY(c, 3), y3);
        EXPECT_EQ(fisica_colisao_pegarX(c, 7), x7);
        EXPECT_EQ(fisica_colisao_pegarY(c, 7), y7);
        // Overlap 0.5 along 45 degrees: (-3.5, -3.5) engine units from body 3's side.
        EXPECT_EQ(fisica_colisao_pegarImpactoX(c, 3), -3);
        EXPECT_EQ(fisica_colisao_pegarImpactoY(c, 3), -3);
        EXPECT_EQ(fisica_colisao_pegarImpactoX(c, 7), 3);
        EXPECT_EQ(fisica_colisao_pegarImpactoY(c, 7), 3);
    }
}

// The expected values match geometric means in thousandths: friction sqrt(0.8 x 0.2) = 0.4 and
// sqrt(1 x 4) = 2; restitution sqrt((1 - 0) x (1 - 0.75)) = 0.5, and 0 when either side has 1000.
TEST_F(Gancho, MaterialOfBothFiguresGoesIntoThePoint) {
    struct {
        longo atrito3, atrito7, amortecimento3, amortecimento7;
        float atrito, restituicao;
    } casos[] = {{500, 500, 500, 500, 0.5f, 0.5f},
                 {800, 200, 1000, 0, 0.4f, 0.0f},
                 {1000, 4000, 0, 750, 2.0f, 0.5f}};
    for (auto caso : casos) {
        mudarFigura(f3, FISICA_FIGURA_ATRITO, caso.atrito3);
        mudarFigura(f7, FISICA_FIGURA_ATRITO, caso.atrito7);
        mudarFigura(f3, FISICA_FIGURA_AMORTECIMENTO_QUIQUE, caso.amortecimento3);
        mudarFigura(f7, FISICA_FIGURA_AMORTECIMENTO_QUIQUE, caso.amortecimento7);
        btManifoldPoint p;
        EXPECT_TRUE(contato(900, true, -0.5f, &p));
        EXPECT_NEAR(p.m_combinedFriction, caso.atrito, 1e-6);
        EXPECT_NEAR(p.m_combinedRestitution, caso.restituicao, 1e-6);
    }
}

TEST_F(Gancho, CancelledCollisionAnswersFalseAndStillTracksTheContact) {
    // Cancels in every handler call, though only the start call happens.
    acao = [](const Chamada& c) { fisica_colisao_mudarCancelada(c.colisao, 'S'); };
    // The second contact fires no new event and is still refused; after the flag is set back to
    // 'N' it is accepted with no event either.
    EXPECT_FALSE(contato(900));
    EXPECT_FALSE(contato(900));
    EXPECT_EQ(fisica_colisao_mudarCancelada(1, 'N'), nullptr);
    EXPECT_TRUE(contato(900));
    EXPECT_EQ(chamadas.size(), 1u);
}

TEST_F(Gancho, ContactsOnUnknownChildrenAreDiscarded) {
    // Detaching and reattaching leaves body 7's compound with child 0 only, so index 5 names no
    // figure and the hook refuses the point without calling a handler.
    EXPECT_EQ(fisica_removerFiguraAnexada(7, f7), nullptr);
    ASSERT_EQ(fisica_anexarFigura(7, f7, 0, 0), nullptr);
    // Child 0 of body 7 is the new attachment; a stale index leads nowhere.
    btCollisionObjectWrapper w3(nullptr, composto(3), rigido(3), rigido(3)->getWorldTransform(), -1,
                                0);
    btCollisionObjectWrapper w7(nullptr, composto(7), rigido(7), rigido(7)->getWorldTransform(), -1,
                                5);
    btManifoldPoint p(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), -0.1f);
    EXPECT_FALSE(FISICA_contatoAdicionado(p, &w3, -1, 0, &w7, -1, 5));
    EXPECT_TRUE(chamadas.empty());
}

// --- Queries ---

TEST_F(Gancho, QueriesAnswerForEitherSide) {
    EXPECT_TRUE(contato(900));
    unsigned c = fisica_colisaoDoEvento();
    ASSERT_NE(c, 0u);
    EXPECT_EQ(fisica_colisao_pegarOutroCorpo(c, 3), 7u);
    EXPECT_EQ(fisica_colisao_pegarOutroCorpo(c, 7), 3u);
    // Body 5 is not in the collision, so the body, figure and point queries answer 0.
    EXPECT_EQ(fisica_colisao_pegarOutroCorpo(c, 5), 0u);
    EXPECT_EQ(fisica_colisao_pegarFigura(c, 5), 0u);
    EXPECT_EQ(fisica_colisao_pegarX(c, 5), 0);
    EXPECT_EQ(fisica_colisao_pegarY(c, 5), 0);
    // The impact for an outsider answers as the second side.
    EXPECT_EQ(fisica_colisao_pegarImpactoY(c, 5), -fisica_colisao_pegarImpactoY(c, 3));
    struct {
        unsigned corpo, figura;
        char esperado;
    } comFigura[] = {{3, f3, 'S'}, {7, f7, 'S'}, {3, f7, 'N'}, {7, f3, 'N'},
                     {3, 0, 'S'},  {7, 0, 'S'},  {0, f3, 'S'}, {0, f7, 'S'},
                     {0, 0, 'N'},  {5, 0, 'N'},  {0, 99, 'N'}};
    // 0 matches any body or any figure, but not both at once: (0, 0) answers 'N'.
    for (auto caso : comFigura)
        EXPECT_EQ(fisica_colisao_comFigura(c, caso.corpo, caso.figura), caso.esperado)
            << caso.corpo << " " << caso.figura;
    struct {
        unsigned a, b;
        char esperado;
    } entre[] = {{3, 7, 'S'}, {7, 3, 'S'}, {3, 0, 'S'}, {0, 7, 'S'},
                 {0, 0, 'S'}, {3, 3, 'N'}, {3, 5, 'N'}, {5, 0, 'N'}};
    // Here 0 matches either body, even twice; the same body twice answers 'N'.
    for (auto caso : entre)
        EXPECT_EQ(fisica_colisao_entreCorpos(c, caso.a, caso.b), caso.esperado)
            << caso.a << " " << caso.b;
    EXPECT_EQ(fisica_colisao_pegarCancelada(c), 'N');
}

TEST_F(Gancho, EveryCollisionFunctionRefusesMissingCollisions) {
    EXPECT_TRUE(contato(900));
    unsigned viva = fisica_colisaoDoEvento();
    // Ended: more than 40 ms without contact.
    EXPECT_TRUE(contato(900)); // keeps it alive at clock 0 only
    // Three 20 ms frames reach clock 60, more than 40 ms past the last contact.
    quadros(3);
    EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(viva), 0u);
    // An ended id, a never-used id and 0 all get the same refusals.
    for (unsigned id : {0u, viva, 999u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(id), 0u);
        EXPECT_EQ(fisica_colisao_pegarSegundoCorpo(id), 0u);
        EXPECT_EQ(fisica_colisao_pegarOutroCorpo(id, 3), 0u);
        EXPECT_EQ(fisica_colisao_pegarFigura(id, 3), 0u);
        EXPECT_EQ(fisica_colisao_pegarX(id, 3), 0);
        EXPECT_EQ(fisica_colisao_pegarY(id, 3), 0);
        EXPECT_EQ(fisica_colisao_pegarAngulo(id, 3), 0);
        EXPECT_EQ(fisica_colisao_pegarImpactoX(id, 3), 0);
        EXPECT_EQ(fisica_colisao_pegarImpactoY(id, 3), 0);
        EXPECT_EQ(fisica_colisao_pegarCancelada(id), 'N');
        EXPECT_STREQ(fisica_colisao_mudarCancelada(id, 'S'), "Colisao invalida ao mudar cancelada");
        EXPECT_EQ(fisica_colisao_comFigura(id, 0, 0), 'N');
        EXPECT_EQ(fisica_colisao_comFigura(id, 3, f3), 'N');
        EXPECT_EQ(fisica_colisao_entreCorpos(id, 3, 7), 'N');
    }
}

// --- Handlers ---

TEST_F(Colisoes, StoppingHandlersRemovesTheLatestOfThatEntity) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    // Entity 10 registers twice (a, then c), with 11 (b) in between.
    EXPECT_EQ(fisica_tratarColisoes(10, 2, "a"), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(11, 2, "b"), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(10, 2, "c"), nullptr);
    EXPECT_STREQ(fisica_pararDeTratarColisoes(12, 2), "Evento invalido a ser cancelado");
    // Stopping 10 removes its latest registration, c.
    EXPECT_EQ(fisica_pararDeTratarColisoes(10, 2), nullptr);
    unsigned lista = FISICA_corpo(2)->tratadores;
    ASSERT_EQ(engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, lista), 2u);
    auto t = [&](unsigned i) {
        return (_fisica_tratador*)engine_vetorPonteiro_pegarPonteiro(FISICA_MODULO, lista, i);
    };
    // The vector is read from index 1, as its size of 2 with entries at 1 and 2 shows.
    EXPECT_STREQ(t(1)->funcao, "a");
    EXPECT_STREQ(t(2)->funcao, "b");
    EXPECT_EQ(fisica_pararDeTratarColisoes(10, 2), nullptr);
    EXPECT_EQ(fisica_pararDeTratarColisoes(11, 2), nullptr);
    // By now every handler is gone, so a second stop for 11 is refused.
    EXPECT_STREQ(fisica_pararDeTratarColisoes(11, 2), "Evento invalido a ser cancelado");
}

// --- Bodies changing while the world steps ---

TEST_F(Colisoes, StartHandlerMayDestroyTheBodyItIsAbout) {
    caixaDinamica(3, 1000, 0, 200, 200);
    unsigned f7 = chao(7);
    EXPECT_EQ(fisica_tratarColisoes(30, 3, "caixa"), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(70, 7, "chao"), nullptr);
    // The start handler of box 3 destroys box 3 in the middle of the step.
    acao = [](const Chamada& c) {
        if (c.iniciando == 'S' && c.entidade == 30) {
            EXPECT_EQ(fisica_destruirCorpo(3), nullptr);
            EXPECT_EQ(fisica_existeCorpo(3), 'N');
        }
    };
    quadros(100);
    // Body 3's handlers died with it; body 7's still hear the start and the end.
    ASSERT_EQ(chamadas.size(), 3u);
    EXPECT_EQ(chamadas[0].entidade, 30u);
    EXPECT_EQ(chamadas[1].entidade, 70u);
    EXPECT_EQ(chamadas[1].iniciando, 'S');
    EXPECT_EQ(chamadas[2].entidade, 70u);
    EXPECT_EQ(chamadas[2].terminando, 'S');
    EXPECT_EQ(chamadas[2].corpo1, 3u);
    EXPECT_EQ(chamadas[2].corpo2, 7u);
    // Only the floor is left in the world, and its figure is attached once.
    EXPECT_EQ(FISICA_mundo()->getNumCollisionObjects(), 1);
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, FISICA_figura(f7)->anexos), 1u);
}

TEST_F(Colisoes, DestroyingABodyInALiveCollisionStillEndsIt) {
    caixaDinamica(3, 1000, 0, 200, 200);
    chao(7);
    EXPECT_EQ(fisica_tratarColisoes(30, 3, "caixa"), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(70, 7, "chao"), nullptr);
    quadros(100);
    ASSERT_EQ(chamadas.size(), 2u);
    unsigned c = chamadas[0].colisao;
    chamadas.clear();
    unsigned outro = 0;
    // The end handler can still name the destroyed body as the other one.
    acao = [&](const Chamada& ch) { outro = fisica_colisao_pegarOutroCorpo(ch.colisao, 7); };
    EXPECT_EQ(fisica_destruirCorpo(3), nullptr);
    quadros(5);
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].entidade, 70u);
    EXPECT_EQ(chamadas[0].colisao, c);
    EXPECT_EQ(chamadas[0].terminando, 'S');
    EXPECT_EQ(outro, 3u);
}

TEST_F(Colisoes, StartHandlerMayReshapeAndRefileBodies) {
    caixaDinamica(3, 1000, 0, 200, 200);
    unsigned f7 = chao(7);
    // A two-point polygon is added as a second figure of the floor.
    unsigned poligono = fisica_criarPoligono();
    fisica_poligono_adicionarPonto(poligono, 0, 0);
    fisica_poligono_adicionarPonto(poligono, 100, 0);
    EXPECT_EQ(fisica_anexarFigura(7, poligono, 0, 0), nullptr);
    EXPECT_EQ(fisica_tratarColisoes(30, 3, "caixa"), nullptr);
    bool feito = false;
    acao = [&](const Chamada& c) {
        // Runs only once, on the first start.
        if (c.iniciando != 'S' || feito) return;
        feito = true;
        // Everything that touches compounds and the world's body lists.
        EXPECT_EQ(fisica_removerFiguraAnexada(7, f7), nullptr);
        EXPECT_EQ(fisica_anexarFigura(7, fisica_criarRetangulo(4000, 200), 0, 0), nullptr);
        EXPECT_EQ(fisica_poligono_adicionarPonto(poligono, 0, 100), nullptr);
        EXPECT_EQ(mudar(3, FISICA_CORPO_MASSA, pegar(3, FISICA_CORPO_MASSA) + 1000), nullptr);
        EXPECT_EQ(fisica_criarCorpo(9, 0, 0), 9u);
        EXPECT_EQ(fisica_anexarFigura(9, f7, 0, 0), nullptr);
        EXPECT_EQ(mudar(9, FISICA_CORPO_DINAMICO, 'S'), nullptr);
        EXPECT_EQ(mudar(9, FISICA_CORPO_DINAMICO, 'N'), nullptr);
        EXPECT_EQ(fisica_destruirCorpo(9), nullptr);
    };
    quadros(100);
    ASSERT_GE(chamadas.size(), 1u);
    EXPECT_EQ(fisica_existeCorpo(9), 'N');
    // Only bodies 3 and 7 remain; body 9 came and went within the handler.
    EXPECT_EQ(FISICA_mundo()->getNumCollisionObjects(), 2);
    // The floor keeps the polygon and the new rectangle; f7 went to body 9 and was destroyed with
    // it.
    EXPECT_EQ(composto(7)->getNumChildShapes(), 2);
    // Every child, including the one added mid-step, has its user pointer set.
    for (int i = 0; i < composto(7)->getNumChildShapes(); i++)
        EXPECT_NE(composto(7)->getChildShape(i)->getUserPointer(), nullptr);
    // The new floor rectangle holds the box up.
    EXPECT_NEAR(pegar(3, FISICA_CORPO_Y), 800, 2);
}

} // namespace
