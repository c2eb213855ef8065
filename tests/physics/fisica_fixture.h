// A started engine and physics module whose collision handlers are recorded instead of
// reaching the entities module.
#pragma once

#include <gtest/gtest.h>

#include "physics/fisica_interno.h"

#include <functional>
#include <string>
#include <vector>

// One handler call with what the collision queries answered while it ran.
struct Chamada {
    unsigned entidade;
    std::string funcao;
    unsigned colisao;
    char iniciando;
    char terminando;
    unsigned corpo1;
    unsigned corpo2;
};

// Its state is static because gravar is installed as a plain function and has no object to reach,
// and the members are inline so they need no out-of-class definition; SetUp resets them, since
// statics outlive each test.
class FisicaTeste : public ::testing::Test {
  protected:
    inline static std::vector<Chamada> chamadas;
    // Runs inside every handler call, after it is recorded.
    inline static std::function<void(const Chamada&)> acao;

    // Installed as the module's caller, so each handler call lands here with the entity and
    // function name given to fisica_tratarColisoes; the collision queries run during the call, so
    // a Chamada shows what a real handler would have seen. It returns null, the no-error answer
    // the module's own functions give.
    static char* gravar(unsigned entidade, const char* funcao) {
        unsigned c = fisica_colisaoDoEvento();
        Chamada ch{entidade,
                   funcao ? funcao : "",
                   c,
                   fisica_iniciandoColisao(),
                   fisica_terminandoColisao(),
                   fisica_colisao_pegarPrimeiroCorpo(c),
                   fisica_colisao_pegarSegundoCorpo(c)};
        chamadas.push_back(ch);
        // acao runs after push_back, so an action that counts or inspects chamadas already sees
        // its own call.
        if (acao) acao(ch);
        return nullptr;
    }

    // Order matters: physics needs the started engine, and gravar is installed only after the
    // clearing, so nothing from a previous test leaks in.
    void SetUp() override {
        engine_iniciar(true);
        ASSERT_EQ(fisica_iniciar('N', 1000), 1);
        chamadas.clear();
        acao = nullptr;
        FISICA_mudarChamador(gravar);
    }

    // acao is cleared first because test lambdas often capture locals of a test that has already
    // returned.
    void TearDown() override {
        acao = nullptr;
        fisica_finalizar();
        FISICA_mudarChamador(nullptr);
    }

    // Generic property access on a body; mudar answers null on success or an error text, which the
    // tests compare with nullptr.
    static longo pegar(unsigned corpo, unsigned propriedade) {
        return engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, propriedade, corpo,
                                             nullptr);
    }

    static char* mudar(unsigned corpo, unsigned propriedade, longo valor) {
        return engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, propriedade, corpo,
                                             valor);
    }

    static longo pegarFigura(unsigned figura, unsigned propriedade) {
        return engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_FIGURA, propriedade,
                                             figura, nullptr);
    }

    static char* mudarFigura(unsigned figura, unsigned propriedade, longo valor) {
        return engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_FIGURA, propriedade,
                                             figura, valor);
    }

    // A body at (x, y) carrying a largura x altura rectangle with its corner at the origin.
    static unsigned caixa(unsigned id, longo x, longo y, int largura, int altura) {
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; fisica_criarCorpo answers with the id it was given.
        EXPECT_EQ(fisica_criarCorpo(id, x, y), id);
        unsigned figura = fisica_criarRetangulo(largura, altura);
        EXPECT_EQ(fisica_anexarFigura(id, figura, 0, 0), nullptr);
        return figura;
    }

    // A dynamic box that may not rotate, like the game's character.
    static unsigned caixaDinamica(unsigned id, longo x, longo y, int largura, int altura) {
        unsigned figura = caixa(id, x, y, largura, altura);
        EXPECT_EQ(mudar(id, FISICA_CORPO_PODE_RODAR, 'N'), nullptr);
        EXPECT_EQ(mudar(id, FISICA_CORPO_DINAMICO, 'S'), nullptr);
        return figura;
    }

    // For example, quadros(150) simulates 150 frames of 20 ms, three seconds.
    static void quadros(int n, int ms = 20) {
        for (int i = 0; i < n; i++) fisica_atualizar(ms);
    }

    // ('S','N') picks starts, ('N','S') ends and ('N','N') the other events, such as direction
    // changes.
    static std::vector<Chamada> doTipo(char iniciando, char terminando) {
        std::vector<Chamada> r;
        for (const Chamada& c : chamadas)
            if (c.iniciando == iniciando && c.terminando == terminando) r.push_back(c);
        return r;
    }

    static btRigidBody* rigido(unsigned corpo) { return FISICA_corpo(corpo)->rigido; }

    // The cast holds because figures are attached as children of a compound shape, as the child
    // counts read through it in the tests show.
    static btCompoundShape* composto(unsigned corpo) {
        return (btCompoundShape*)rigido(corpo)->getCollisionShape();
    }
};
