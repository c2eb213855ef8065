// Collision handlers reaching real entity functions by name, with no test hook in between.
#include <gtest/gtest.h>

#include "core/entidades.h"
#include "core/entidades_interno.h"
#include "physics/fisica_interno.h"

#include <vector>

namespace {

// One record per call of the collision handler: the entity it ran for, the start and end flags
// read from the physics layer at that moment, and the other body of that collision.
struct Evento {
    unsigned entidade;
    char iniciando, terminando;
    unsigned outro;
};

// Shared by every test in this file; SetUp clears it, so the counts checked below only see events
// from the current test.
std::vector<Evento> eventos;

// Registered on the model under the name "colisao" and called with the entity's id. It reads the
// current collision from the physics layer, so it only gives meaningful values while a physics
// step is handling a collision.
void* colisao(unsigned id) {
    unsigned c = fisica_colisaoDoEvento();
    eventos.push_back({id, fisica_iniciandoColisao(), fisica_terminandoColisao(),
                       fisica_colisao_pegarOutroCorpo(c, id)});
    return nullptr;
}

// Content source handed to entidades_mudarRegistro; it returns nullptr on every call.
char* semConteudo() {
    return nullptr;
}

class FisicaEntidades : public ::testing::Test {
  protected:
    void SetUp() override {
        eventos.clear();
        engine_iniciar(true);
        ASSERT_EQ(fisica_iniciar('N', 1000), 1);
        FISICA_mudarChamador(nullptr);
        entidades_mudarRegistro(semConteudo);
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
    }

    void TearDown() override {
        // The registry callback is reset before physics shuts down, so the next test's SetUp
        // starts from no registered source.
        entidades_mudarRegistro(nullptr);
        fisica_finalizar();
    }
};

TEST_F(FisicaEntidades, HandlersCallEntityFunctionsByName) {
    unsigned modelo = entidades_criarModelo(nullptr);
    ASSERT_NE(modelo, 0u);
    ASSERT_EQ(entidades_modelo_criarFuncao(modelo, "colisao", colisao), nullptr);
    // Each entity gets a physics body under its own id, which the two asserts below check before
    // figures are attached to those ids.
    unsigned caixa = entidades_criarEntidade(modelo, 1000, 0);
    unsigned chao = entidades_criarEntidade(modelo, 0, 1000);
    ASSERT_EQ(fisica_existeCorpo(caixa), 'S');
    ASSERT_EQ(fisica_existeCorpo(chao), 'S');
    ASSERT_EQ(fisica_anexarFigura(caixa, fisica_criarRetangulo(200, 200), 0, 0), nullptr);
    unsigned piso = fisica_criarRetangulo(4000, 200);
    ASSERT_EQ(fisica_anexarFigura(chao, piso, 0, 0), nullptr);
    // Bounce damping on the floor at 1000, the top of the range the figure tests accept; the
    // single start event expected below depends on the box meeting the floor only once.
    ASSERT_EQ(engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_FIGURA,
                                            FISICA_FIGURA_AMORTECIMENTO_QUIQUE, piso, 1000),
              nullptr);
    ASSERT_EQ(engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                            FISICA_CORPO_PODE_RODAR, caixa, 'N'),
              nullptr);
    ASSERT_EQ(engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                            FISICA_CORPO_DINAMICO, caixa, 'S'),
              nullptr);
    // Names are matched whatever their case; a name the model lacks calls nothing.
    ASSERT_EQ(fisica_tratarColisoes(caixa, caixa, "Colisao"), nullptr);
    ASSERT_EQ(fisica_tratarColisoes(chao, chao, "nenhuma"), nullptr);
    for (int i = 0; i < 100; i++) fisica_atualizar(20);
    // Exactly one event: the box's start of contact with the floor. The floor's handler name
    // matches nothing, so the floor's side of the same contact adds no record.
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(eventos[0].entidade, caixa);
    EXPECT_EQ(eventos[0].iniciando, 'S');
    EXPECT_EQ(eventos[0].outro, chao);
    // Moving the floor far to the side ends the contact within the next 5 steps, which yields the
    // box's end event with the floor as the other body.
    ASSERT_EQ(engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                            chao, 50000),
              nullptr);
    for (int i = 0; i < 5; i++) fisica_atualizar(20);
    ASSERT_EQ(eventos.size(), 2u);
    EXPECT_EQ(eventos[1].entidade, caixa);
    EXPECT_EQ(eventos[1].terminando, 'S');
    EXPECT_EQ(eventos[1].outro, chao);
}

} // namespace
