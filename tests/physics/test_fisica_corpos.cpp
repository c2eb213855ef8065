// Bodies: creation, the seventeen properties, the frame update, configurations, bad ids.
#include "fisica_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using Corpos = FisicaTeste;

// Error text that every body function returns for an id with no live body; the tests compare it
// with EXPECT_STREQ, so it must match character for character.
const char* CORPO_INVALIDO = "Corpo invalido";

// --- Start, stop and logging ---

TEST(FisicaModulo, StartAndStopLogTheirLines) {
    engine_iniciar(true);
    // Capture starts before fisica_iniciar so the start, success and stop lines are compared as
    // one string in their exact order; an extra, missing or reworded line fails the test.
    testing::internal::CaptureStderr();
    ASSERT_EQ(fisica_iniciar('S', 1000), 1);
    EXPECT_EQ(fisica_finalizar(), 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "FÍSICA - Iniciando módulo de física\n"
                   "FÍSICA - Módulo de física iniciado com sucesso\n"
                   "FÍSICA - Módulo de física finalizado\n");
}

// The clock value logged each frame is a running sum of the elapsed times: 20 gives 20, then 15
// more gives 35. Each frame logs one adjust and one adjusted line per existing body.
TEST(FisicaModulo, FrameLogsTheClockAndEveryBody) {
    engine_iniciar(true);
    ASSERT_EQ(fisica_iniciar('S', 1000), 1);
    testing::internal::CaptureStderr();
    fisica_criarCorpo(2, 0, 0);
    // A second body for entity 2 is refused with a log line, so only one body exists and each
    // frame logs just one adjust and adjusted pair.
    fisica_criarCorpo(2, 0, 0);
    fisica_atualizar(20);
    fisica_atualizar(15);
    std::string log = testing::internal::GetCapturedStderr();
    fisica_finalizar();
    EXPECT_EQ(log, "FÍSICA - Corpo já existe para entidade; Valor: 2\n"
                   "FÍSICA - Atualizando módulo de física com tempo atual; Valor: 20\n"
                   "FÍSICA - Ajustando corpo; Valor: 2\n"
                   "FÍSICA - Corpo ajustado; Valor: 2\n"
                   "FÍSICA - Atualizando módulo de física com tempo atual; Valor: 35\n"
                   "FÍSICA - Ajustando corpo; Valor: 2\n"
                   "FÍSICA - Corpo ajustado; Valor: 2\n");
}

// Entity 0 gets no body; the creation returns 0, the failure value, and two lines are logged.
TEST(FisicaModulo, BodyZeroIsRefusedByTheTableAndLogged) {
    engine_iniciar(true);
    ASSERT_EQ(fisica_iniciar('S', 1000), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(fisica_criarCorpo(0, 10, 10), 0u);
    std::string log = testing::internal::GetCapturedStderr();
    fisica_finalizar();
    EXPECT_EQ(log, "FÍSICA - Falha ao criar corpo para entidade; Valor: 0\n"
                   "FÍSICA - Posicao invalida\n");
}

// After fisica_finalizar, the body made before the stop is gone. Attaching a shape reports it
// missing, while a frame still returns 1.
TEST(FisicaModulo, NothingWorksAfterTheStop) {
    engine_iniciar(true);
    ASSERT_EQ(fisica_iniciar('N', 1000), 1);
    fisica_criarCorpo(2, 0, 0);
    // The shape is made while the module runs, so the attach after the stop fails on the body and
    // not on the shape id.
    unsigned f = fisica_criarRetangulo(10, 10);
    fisica_finalizar();
    EXPECT_EQ(fisica_existeCorpo(2), 'N');
    EXPECT_STREQ(fisica_anexarFigura(2, f, 0, 0), "Corpo nao encontrado");
    EXPECT_EQ(fisica_atualizar(20), 1);
}

// --- Creation and position ---

TEST_F(Corpos, NewBodyReadsItsCreationPosition) {
    // Creation returns the entity id itself on success. Defaults read back as rotation 0, mass 0,
    // kinematic ('N'), may rotate ('S') and damping 1000 on both axes. Damping is stored as
    // value/2000, so 1000 is 0.5.
    ASSERT_EQ(fisica_criarCorpo(5, 1234, -50), 5u);
    EXPECT_EQ(fisica_existeCorpo(5), 'S');
    EXPECT_EQ(pegar(5, FISICA_CORPO_X), 1234);
    EXPECT_EQ(pegar(5, FISICA_CORPO_Y), -50);
    EXPECT_EQ(pegar(5, FISICA_CORPO_ROTACAO), 0);
    EXPECT_EQ(pegar(5, FISICA_CORPO_MASSA), 0);
    EXPECT_EQ(pegar(5, FISICA_CORPO_DINAMICO), 'N');
    EXPECT_EQ(pegar(5, FISICA_CORPO_PODE_RODAR), 'S');
    EXPECT_EQ(pegar(5, FISICA_CORPO_AMORTECIMENTO), 1000); // damping 0.5
    EXPECT_EQ(pegar(5, FISICA_CORPO_AMORTECIMENTO_ROTACAO), 1000);
    // The fixture's rigido exposes the Bullet rigid body. A new body is kinematic, asks for the
    // custom material callback, never deactivates and starts with an empty compound shape.
    btRigidBody* r = rigido(5);
    EXPECT_TRUE(r->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
    EXPECT_TRUE(r->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    EXPECT_EQ(r->getActivationState(), DISABLE_DEACTIVATION);
    EXPECT_EQ(composto(5)->getNumChildShapes(), 0);
}

TEST_F(Corpos, SecondBodyForAnEntityIsRefusedAndTheFirstKept) {
    ASSERT_EQ(fisica_criarCorpo(4, 100, 200), 4u);
    // The refused second creation returns 0 and must not move the first body: 900,900 is ignored
    // and 100,200 stays.
    EXPECT_EQ(fisica_criarCorpo(4, 900, 900), 0u);
    EXPECT_EQ(pegar(4, FISICA_CORPO_X), 100);
    EXPECT_EQ(pegar(4, FISICA_CORPO_Y), 200);
}

TEST_F(Corpos, KinematicPositionWritesReadBackThroughAFloat) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    struct {
        longo escrito, lido;
    } casos[] = {{7, 6}, {1234, 1234}, {-50, -50}, {0, 0}, {100000, 100000}};
    for (auto caso : casos) {
        EXPECT_EQ(mudar(2, FISICA_CORPO_X, caso.escrito), nullptr);
        EXPECT_EQ(pegar(2, FISICA_CORPO_X), caso.lido) << caso.escrito;
        EXPECT_EQ(mudar(2, FISICA_CORPO_Y, caso.escrito), nullptr);
        EXPECT_EQ(pegar(2, FISICA_CORPO_Y), caso.lido) << caso.escrito;
    }
}

TEST_F(Corpos, KinematicMovesAtOnceDynamicIsSteeredAtTheTarget) {
    caixa(2, 5000, 500, 100, 100);
    caixaDinamica(3, 1000, 500, 100, 100);
    // A kinematic body jumps to the written X at once.
    EXPECT_EQ(mudar(2, FISICA_CORPO_X, 3000), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 3000);
    // A dynamic body keeps its X; instead it gets a velocity that covers the gap in one second.
    // 3000 - 1000 = 2000 units, which is 200 library units per second.
    EXPECT_EQ(mudar(3, FISICA_CORPO_X, 3000), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_X), 1000);
    // 2000 units away: 200 library units, covered in a second.
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_X), 200);
    // The Y target from 500 to 0 gives -50 and leaves the X velocity at 200, so each axis is
    // steered on its own.
    EXPECT_EQ(mudar(3, FISICA_CORPO_Y, 0), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_Y), -50);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_X), 200);
    // One 20 ms frame moves the dynamic body toward its target, while the kinematic body stays
    // where it was put.
    fisica_atualizar(20);
    EXPECT_GT(pegar(3, FISICA_CORPO_X), 1000);
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 3000);
}

// --- Velocities and impulses ---

TEST_F(Corpos, VelocitiesAreScaledAndRefusedOnKinematicBodies) {
    caixaDinamica(3, 0, 0, 100, 100);
    caixa(2, 0, 0, 100, 100);
    struct {
        unsigned propriedade;
        longo escrito, lido;
    } casos[] = {
        {FISICA_CORPO_VELOCIDADE_X, 100, 10},        {FISICA_CORPO_VELOCIDADE_X, -250, -25},
        {FISICA_CORPO_VELOCIDADE_Y, 100, 10},        {FISICA_CORPO_VELOCIDADE_Y, 35, 3},
        {FISICA_CORPO_VELOCIDADE_ROTACAO, 1000, 10}, {FISICA_CORPO_VELOCIDADE_ROTACAO, -500, -5}};
    for (auto caso : casos) {
        EXPECT_EQ(mudar(3, caso.propriedade, caso.escrito), nullptr);
        EXPECT_EQ(pegar(3, caso.propriedade), caso.lido) << caso.propriedade;
        // Kinematic bodies refuse every velocity write with one message, and their velocity stays
        // 0.
        EXPECT_STREQ(mudar(2, caso.propriedade, caso.escrito),
                     "Proibido mudar velocidade de corpo nao-dinamico");
        EXPECT_EQ(pegar(2, caso.propriedade), 0);
    }
}

TEST_F(Corpos, ImpulsesChangeVelocityByMassAndReadAsZero) {
    // The dynamic body is built by hand with mass 10000, which is 10 library mass units, so the
    // impulse numbers below divide evenly.
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    EXPECT_EQ(mudar(3, FISICA_CORPO_MASSA, 10000), nullptr); // 10 library mass units
    EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    caixa(2, 0, 0, 100, 100);
    // Properties 10 to 12 are the impulses. A kinematic body refuses them, and a zero impulse on a
    // dynamic body is accepted without effect.
    for (unsigned p : {10u, 11u, 12u}) {
        EXPECT_STREQ(mudar(2, p, 5), "Proibido aplicar impulso a corpo nao-dinamico");
        EXPECT_EQ(mudar(3, p, 0), nullptr);
        EXPECT_EQ(pegar(3, p), 0);
    }
    // Impulse 100 -> 1000 library units of momentum over mass 10.
    EXPECT_EQ(mudar(3, FISICA_CORPO_IMPULSO_X, 100), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_X), 100);
    EXPECT_EQ(mudar(3, FISICA_CORPO_IMPULSO_Y, -30), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_Y), -30);
    // Impulses are one-shot: after being applied they read as 0.
    EXPECT_EQ(pegar(3, FISICA_CORPO_IMPULSO_X), 0);
    EXPECT_EQ(pegar(3, FISICA_CORPO_IMPULSO_Y), 0);
}

TEST_F(Corpos, RotationLockStopsTorqueImpulses) {
    caixaDinamica(3, 0, 0, 100, 100);
    // Boxes made by caixaDinamica cannot rotate. Their angular factor is zero, so a torque impulse
    // leaves the rotation velocity at 0.
    EXPECT_EQ(pegar(3, FISICA_CORPO_PODE_RODAR), 'N');
    EXPECT_EQ(rigido(3)->getAngularFactor(), btVector3(0, 0, 0));
    EXPECT_EQ(mudar(3, FISICA_CORPO_IMPULSO_ROTACAO, 1000), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_ROTACAO), 0);
    EXPECT_EQ(mudar(3, FISICA_CORPO_PODE_RODAR, 'S'), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_PODE_RODAR), 'S');
    EXPECT_EQ(mudar(3, FISICA_CORPO_IMPULSO_ROTACAO, 1000), nullptr);
    EXPECT_GT(pegar(3, FISICA_CORPO_VELOCIDADE_ROTACAO), 0);
    // Any value other than 'S', such as 'x', is accepted and stored as 'N'.
    EXPECT_EQ(mudar(3, FISICA_CORPO_PODE_RODAR, 'x'), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_PODE_RODAR), 'N');
}

// --- Damping ---

TEST_F(Corpos, DampingIsKeptWithinTheLibraryRange) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    struct {
        longo escrito, lido;
    } casos[] = {{0, 0}, {1000, 1000}, {2000, 2000}, {3000, 2000}, {-5, 0}, {500, 500}};
    // Properties 13 and 14 are linear and rotation damping; the lines after the loop show they are
    // set independently.
    for (unsigned p : {13u, 14u}) {
        for (auto caso : casos) {
            EXPECT_EQ(mudar(2, p, caso.escrito), nullptr);
            EXPECT_EQ(pegar(2, p), caso.lido) << p << " " << caso.escrito;
        }
    }
    EXPECT_EQ(mudar(2, FISICA_CORPO_AMORTECIMENTO, 1000), nullptr);
    EXPECT_EQ(mudar(2, FISICA_CORPO_AMORTECIMENTO_ROTACAO, 0), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_AMORTECIMENTO), 1000);
    EXPECT_EQ(pegar(2, FISICA_CORPO_AMORTECIMENTO_ROTACAO), 0);
}

// --- Mass and the dynamic flag ---

TEST_F(Corpos, MassWaitsForTheDynamicFlag) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    // On a kinematic body the mass is stored, but the rigid body's inverse mass stays 0 until the
    // body turns dynamic.
    EXPECT_EQ(mudar(2, FISICA_CORPO_MASSA, 4000), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), 4000);
    EXPECT_EQ(rigido(2)->getInvMass(), 0);
    EXPECT_EQ(mudar(2, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_DINAMICO), 'S');
    // Mass 4000 becomes 4 library units when the body turns dynamic, so the inverse mass is 0.25.
    EXPECT_FLOAT_EQ(rigido(2)->getInvMass(), 1 / 4.0f);
    EXPECT_FALSE(rigido(2)->isStaticOrKinematicObject());
    // Back to kinematic: the mass is remembered and velocities are refused again.
    EXPECT_EQ(mudar(2, FISICA_CORPO_DINAMICO, 'N'), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_DINAMICO), 'N');
    EXPECT_TRUE(rigido(2)->isKinematicObject());
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), 4000);
    EXPECT_STREQ(mudar(2, FISICA_CORPO_VELOCIDADE_X, 1),
                 "Proibido mudar velocidade de corpo nao-dinamico");
}

TEST_F(Corpos, NewMassZeroesTheVelocitySameMassDoesNot) {
    caixaDinamica(3, 0, 0, 100, 100);
    longo massa = pegar(3, FISICA_CORPO_MASSA);
    EXPECT_EQ(mudar(3, FISICA_CORPO_VELOCIDADE_X, 500), nullptr);
    // Writing the mass the body already has keeps its velocity: 500 written reads 50. A different
    // mass resets the velocity to 0.
    EXPECT_EQ(mudar(3, FISICA_CORPO_MASSA, massa), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_X), 50);
    EXPECT_EQ(mudar(3, FISICA_CORPO_MASSA, massa * 2), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_X), 0);
    EXPECT_EQ(pegar(3, FISICA_CORPO_MASSA), massa * 2);
    // Inverse mass is 1/(mass × 0.001), the same factor of 1000 as the other mass checks.
    EXPECT_FLOAT_EQ(rigido(3)->getInvMass(), 1 / (massa * 2 * 0.001f));
}

TEST_F(Corpos, NegativeMassIsRefusedAndTheBodyKeepsResting) {
    // Body 7 is a kinematic floor under dynamic box 3. After 100 frames the box rests near Y 800,
    // and the negative masses below must not disturb it.
    caixa(7, 0, 1000, 4000, 200);
    caixaDinamica(3, 1000, 0, 200, 200);
    ASSERT_EQ(fisica_criarCorpo(4, 0, 0), 4u);
    EXPECT_EQ(mudar(4, FISICA_CORPO_MASSA, 500), nullptr);
    quadros(100);
    ASSERT_NEAR(pegar(3, FISICA_CORPO_Y), 800, 2);
    longo massa = pegar(3, FISICA_CORPO_MASSA);
    // The lowest 32-bit value is written as -2147483647 - 1 because the literal 2147483648 does
    // not fit in an int. Every negative mass is refused on both kinds of body.
    for (longo valor : {-2147483647 - 1, -1, -1000}) {
        SCOPED_TRACE(valor);
        EXPECT_STREQ(mudar(3, FISICA_CORPO_MASSA, valor), "Massa negativa");
        EXPECT_STREQ(mudar(4, FISICA_CORPO_MASSA, valor), "Massa negativa");
        EXPECT_EQ(pegar(3, FISICA_CORPO_MASSA), massa);
        EXPECT_EQ(pegar(4, FISICA_CORPO_MASSA), 500);
    }
    EXPECT_FLOAT_EQ(rigido(3)->getInvMass(), 1 / (massa * 0.001f));
    quadros(50);
    EXPECT_NEAR(pegar(3, FISICA_CORPO_Y), 800, 2);
    // Zero is not negative, so a mass of 0 is accepted.
    EXPECT_EQ(mudar(4, FISICA_CORPO_MASSA, 0), nullptr);
    EXPECT_EQ(pegar(4, FISICA_CORPO_MASSA), 0);
}

// A dynamic body with mass 0 has inverse mass 0, which Bullet treats as a static object, so
// gravity does not move it.
TEST_F(Corpos, DynamicBodyOfMassZeroIsStaticAndDoesNotFall) {
    caixa(2, 0, 0, 100, 100);
    EXPECT_EQ(mudar(2, FISICA_CORPO_MASSA, 0), nullptr);
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    EXPECT_TRUE(rigido(3)->isStaticObject());
    EXPECT_EQ(rigido(3)->getInvMass(), 0);
    quadros(10);
    EXPECT_EQ(pegar(3, FISICA_CORPO_Y), 0);
}

// With damping off, gravity alone acts. Fifty 20 ms frames make one second, giving about 980; the
// margin of 20 covers one 1/60 s step of 980/60 ≈ 16.
TEST_F(Corpos, BodiesFallWithGravity) {
    caixaDinamica(3, 0, 0, 100, 100);
    EXPECT_EQ(mudar(3, FISICA_CORPO_AMORTECIMENTO, 0), nullptr);
    // One second in 1/60 s steps under 980 library units per second squared.
    quadros(50, 20);
    EXPECT_NEAR(pegar(3, FISICA_CORPO_VELOCIDADE_Y), 980, 20); // within one 1/60 s step
}

// --- Rotation ---

TEST_F(Corpos, KinematicRotationReadsBackSigned) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    // Rotation is in tenths of a degree (900 is a quarter turn) and reads back within one tenth.
    for (longo angulo : {0, 450, 900, -900, 1100, -1100, 123}) {
        EXPECT_EQ(mudar(2, FISICA_CORPO_ROTACAO, angulo), nullptr);
        EXPECT_NEAR(pegar(2, FISICA_CORPO_ROTACAO), angulo, 1) << angulo;
    }
    // Past a third of a turn the orientation may read as the same turn the other way.
    for (longo angulo : {1700, -1700, 1799, -1799, 2700, 3000, -3000}) {
        EXPECT_EQ(mudar(2, FISICA_CORPO_ROTACAO, angulo), nullptr);
        // Adding 3600 before the second % keeps the result in 0..3599, since % on a negative left
        // side gives a negative result. For example, reading -1800 for 1800 gives 0.
        longo diferenca = ((pegar(2, FISICA_CORPO_ROTACAO) - angulo) % 3600 + 3600) % 3600;
        EXPECT_TRUE(diferenca <= 1 || diferenca >= 3599)
            << angulo << " " << pegar(2, FISICA_CORPO_ROTACAO);
    }
    // Turning a kinematic body about its origin must not shift its position.
    EXPECT_EQ(mudar(2, FISICA_CORPO_ROTACAO, 900), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 0); // the origin is kept
}

TEST_F(Corpos, DynamicRotationTurnsTowardsTheTargetInASecond) {
    caixa(3, 0, 0, 100, 100);
    EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    // A dynamic body is not turned at once. It gets an angular velocity that reaches the target in
    // a second: 900 tenths is pi/2 ≈ 1.57 rad/s, read in tenths of a radian and truncated to 15.
    // The rotation stays 0 until a frame.
    EXPECT_EQ(mudar(3, FISICA_CORPO_ROTACAO, 900), nullptr);
    // pi/2 radians per second, read as tenths of a radian.
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_ROTACAO), 15);
    EXPECT_EQ(pegar(3, FISICA_CORPO_ROTACAO), 0);
}

// Steered the short way round from wherever the body points; a half turn goes positive.
TEST_F(Corpos, DynamicRotationTakesTheShortestWayRound) {
    struct {
        longo inicio, alvo, giro;
    } casos[] = {{-3000, 0, -600},    {0, 3000, -600},   {3000, -3000, 1200}, {1700, -1700, 200},
                 {-1700, 1700, -200}, {300, -300, -600}, {0, -1800, 1800},    {0, 1800, 1800},
                 {-900, 2700, 0},     {450, 36450, 0},   {-450, 900, 1350},   {2000, 100, 1700}};
    for (auto caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.inicio << " -> " << caso.alvo);
        // Each case restarts the fixture so bodies and orientations from the previous case do not
        // carry over. TearDown runs first so the restart begins from a stopped module.
        Corpos::TearDown();
        SetUp();
        caixa(3, 0, 0, 100, 100);
        EXPECT_EQ(mudar(3, FISICA_CORPO_ROTACAO, caso.inicio), nullptr);
        EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
        EXPECT_EQ(mudar(3, FISICA_CORPO_ROTACAO, caso.alvo), nullptr);
        // Tenths of a degree per second become radians per second through pi/1800.
        EXPECT_NEAR(rigido(3)->getAngularVelocity().z(), caso.giro * M_PI / 1800, 1e-4);
    }
}

// --- Forces ---

TEST_F(Corpos, ForcesAreReappliedEveryFrameOnDynamicBodiesOnly) {
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    EXPECT_EQ(mudar(3, FISICA_CORPO_MASSA, 10000), nullptr);
    EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    EXPECT_EQ(mudar(3, FISICA_CORPO_AMORTECIMENTO, 0), nullptr);
    EXPECT_EQ(mudar(3, FISICA_CORPO_FORCA_X, 10), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_FORCA_X), 10);
    caixa(2, 0, 0, 100, 100);
    // A force write on a kinematic body is accepted but, as the checks below show, moves nothing.
    EXPECT_EQ(mudar(2, FISICA_CORPO_FORCA_X, 10), nullptr);
    // Force 1000 on mass 10: 100 library units per second squared, for one second.
    quadros(50, 20);
    EXPECT_NEAR(pegar(3, FISICA_CORPO_VELOCIDADE_X), 100, 2);
    EXPECT_EQ(pegar(2, FISICA_CORPO_VELOCIDADE_X), 0);
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 0);
    // A force stays applied until it is written back to 0; after that, with no damping, the
    // velocity holds.
    EXPECT_EQ(mudar(3, FISICA_CORPO_FORCA_X, 0), nullptr);
    longo velocidade = pegar(3, FISICA_CORPO_VELOCIDADE_X);
    quadros(10);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_X), velocidade);
}

TEST_F(Corpos, BoundForceIsReadThroughTheRegistryEachFrame) {
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    EXPECT_EQ(mudar(3, FISICA_CORPO_MASSA, 10000), nullptr);
    EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    EXPECT_EQ(mudar(3, FISICA_CORPO_AMORTECIMENTO, 0), nullptr);
    // A constant operation with value 10 is bound as the source of body 3's Y force.
    unsigned dez = engine_criarOperacao(10, ENGINE_CONSTANTE, 0);
    ASSERT_NE(dez, 0u);
    // The force property is lazy: only the frame's read pushes the bound value.
    EXPECT_EQ(engine_propriedade_mudarRecurso(FISICA_MODULO, FISICA_MODELO_CORPO,
                                              FISICA_CORPO_FORCA_Y, 3, dez),
              nullptr);
    // FISICA_pegarForcaY reads the body directly and shows 0 until a frame reads the bound value
    // and pushes it in.
    EXPECT_EQ(FISICA_pegarForcaY(3), 0);
    fisica_atualizar(20);
    EXPECT_EQ(FISICA_pegarForcaY(3), 10);
}

TEST_F(Corpos, TorqueTurnsADynamicBodyThatMayRotate) {
    // caixa leaves the body free to rotate, unlike caixaDinamica, so torque here produces a
    // positive spin.
    caixa(3, 0, 0, 100, 100);
    EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    EXPECT_EQ(mudar(3, FISICA_CORPO_TORCAO, 5000), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_TORCAO), 5000);
    quadros(10);
    EXPECT_GT(rigido(3)->getAngularVelocity().z(), 0);
}

// --- Frames ---

TEST_F(Corpos, ZeroMsFrameInvalidatesButDoesNotMove) {
    caixaDinamica(3, 0, 0, 100, 100);
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    // Writing a velocity of 1000 reads back as 100; a zero-length frame must not turn that
    // velocity into movement.
    EXPECT_EQ(mudar(3, FISICA_CORPO_VELOCIDADE_X, 1000), nullptr);
    // The reference makes the registry cache body 2's X.
    ASSERT_NE(engine_criarReferencia(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, 2), 0u);
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 0);
    // Moved behind the registry's back: its cached value goes stale until a frame.
    FISICA_mudarX(2, 500);
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 0);
    // A 0 ms frame still refreshes the cached value to 500 without moving the dynamic body.
    fisica_atualizar(0);
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 500);
    EXPECT_EQ(pegar(3, FISICA_CORPO_X), 0);
    EXPECT_EQ(pegar(3, FISICA_CORPO_Y), 0);
    EXPECT_EQ(pegar(3, FISICA_CORPO_VELOCIDADE_X), 100);
}

// --- Destruction and bad ids ---

TEST_F(Corpos, DestroyedBodyIsGoneAndItsIdReusable) {
    unsigned f = caixa(4, 10, 20, 100, 100);
    // A collision handler is registered first, so destruction also has to drop that registration
    // without error.
    EXPECT_EQ(fisica_tratarColisoes(9, 4, "colisao"), nullptr);
    EXPECT_EQ(fisica_destruirCorpo(4), nullptr);
    EXPECT_EQ(fisica_existeCorpo(4), 'N');
    EXPECT_STREQ(fisica_destruirCorpo(4), CORPO_INVALIDO);
    // Its attachment went with it.
    EXPECT_STREQ(fisica_removerFiguraAnexada(4, f), "Entidade invalida");
    // The shape's attachment list is empty after the destroy, so destroying a body detaches its
    // shapes.
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, FISICA_figura(f)->anexos), 0u);
    // The reused id starts fresh, with the new position, mass 0 and no child shapes, and frames
    // then run with it.
    ASSERT_EQ(fisica_criarCorpo(4, 70, 80), 4u);
    EXPECT_EQ(pegar(4, FISICA_CORPO_X), 70);
    EXPECT_EQ(pegar(4, FISICA_CORPO_MASSA), 0);
    EXPECT_EQ(composto(4)->getNumChildShapes(), 0);
    quadros(3);
}

TEST_F(Corpos, EveryBodyFunctionRefusesMissingBodies) {
    unsigned f = fisica_criarRetangulo(10, 10);
    ASSERT_EQ(fisica_criarCorpo(4, 0, 0), 4u);
    ASSERT_EQ(fisica_destruirCorpo(4), nullptr);
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    unsigned config = fisica_configurarCorpo();
    // The ids cover 0, which is never a body; 4, which was destroyed; and 999, which was never
    // made.
    for (unsigned id : {0u, 4u, 999u}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(fisica_destruirCorpo(id), CORPO_INVALIDO);
        EXPECT_EQ(fisica_existeCorpo(id), 'N');
        for (unsigned p = 1; p <= 17; p++) {
            SCOPED_TRACE(p);
            // All seventeen properties read 0 on a missing body except property 17, which reads
            // 'N'. Every write is refused.
            longo esperado = p == 17 ? 'N' : 0;
            EXPECT_EQ(pegar(id, p), esperado);
            EXPECT_STREQ(mudar(id, p, 'S'), CORPO_INVALIDO);
        }
        // Applying a configuration to a missing body returns 0, the failure id.
        EXPECT_EQ(fisica_aplicarConfiguracao(config, id), 0u);
        EXPECT_STREQ(fisica_anexarFigura(id, f, 0, 0), "Corpo nao encontrado");
        EXPECT_STREQ(fisica_removerFiguraAnexada(id, f), "Entidade invalida");
        EXPECT_STREQ(fisica_tratarColisoes(7, id, "colisao"), "Corpo invalido ao tratar colisoes");
        EXPECT_STREQ(fisica_pararDeTratarColisoes(7, id), "Corpo invalido ao cancelar evento");
    }
    // The refusals leave the live body 2 untouched.
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 0);
    EXPECT_EQ(fisica_existeCorpo(2), 'S');
}

// --- Configurations ---

TEST_F(Corpos, ConfigurationMovesABodyOnThePhysicsClock) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    unsigned config = fisica_configurarCorpo();
    ASSERT_NE(config, 0u);
    EXPECT_EQ(fisica_config_passarTempo(config, 100), nullptr);
    // The configuration runs over 100 time units and moves X continuously to 1000.
    EXPECT_EQ(engine_config_mudarPropriedadeContinua(FISICA_MODULO, FISICA_MODELO_CORPO, config,
                                                     FISICA_CORPO_X, 1000),
              nullptr);
    unsigned aplicada = fisica_aplicarConfiguracao(config, 2);
    ASSERT_NE(aplicada, 0u);
    // The applied configuration reports entity 2 as its position.
    EXPECT_EQ(engine_configAplicada_pegarPosicao(FISICA_MODULO, FISICA_MODELO_CORPO, aplicada), 2u);
    // After two frames X is between the start and the target; after five it has reached 1000.
    quadros(2);
    EXPECT_GT(pegar(2, FISICA_CORPO_X), 0);
    EXPECT_LT(pegar(2, FISICA_CORPO_X), 1000);
    quadros(3);
    EXPECT_EQ(pegar(2, FISICA_CORPO_X), 1000);
}

TEST_F(Corpos, ConfigurationCreatesPointsOnModelOne) {
    unsigned config = fisica_configurarCorpo();
    ASSERT_NE(config, 0u);
    // Points on a new configuration are numbered from 2. An id past the existing configurations is
    // refused by both calls.
    EXPECT_EQ(fisica_config_criarPonto(config, 0, -1), 2u);
    EXPECT_EQ(fisica_config_criarPonto(config, 0, -1), 3u);
    EXPECT_STREQ(fisica_config_passarTempo(config + 50, 10), "Configuracao invalida");
    EXPECT_EQ(fisica_config_criarPonto(config + 50, 0, -1), 0u);
}

TEST_F(Corpos, CancellingAConfigurationGivesItsThreeMessages) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    unsigned config = fisica_configurarCorpo();
    fisica_config_passarTempo(config, 1000);

    unsigned a = fisica_aplicarConfiguracao(config, 2);
    // Applying the same configuration twice gives two distinct applied ids, and both are listed on
    // the body.
    unsigned b = fisica_aplicarConfiguracao(config, 2);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    EXPECT_EQ(engine_vetorInteiro_pegarTamanho(FISICA_MODULO, FISICA_corpo(2)->configuracoes), 2u);
    EXPECT_EQ(fisica_cancelarConfiguracao(a), nullptr);
    EXPECT_EQ(engine_vetorInteiro_pegarTamanho(FISICA_MODULO, FISICA_corpo(2)->configuracoes), 1u);
    // With one entry left, index 1 reads b, so this vector's reads start at index 1.
    EXPECT_EQ(engine_vetorInteiro_pegarNumero(FISICA_MODULO, FISICA_corpo(2)->configuracoes, 1),
              (longo)b);

    // Cancelling the same id again fails. This message is the only one the tests release with
    // free.
    char* erro = fisica_cancelarConfiguracao(a);
    EXPECT_STREQ(erro, "Erro ao cancelar configuracao: Configuracao aplicada invalida");
    free(erro);

    // Applied behind the module's back: the body never listed it.
    unsigned direta = engine_config_aplicar(FISICA_MODULO, FISICA_MODELO_CORPO, config, 3, 0);
    ASSERT_NE(direta, 0u);
    EXPECT_STREQ(fisica_cancelarConfiguracao(direta),
                 "Configuracao cancelada nao encontrada no corpo");

    unsigned c = fisica_aplicarConfiguracao(config, 3);
    // Once its body is destroyed, an applied configuration can no longer be cancelled through it.
    ASSERT_EQ(fisica_destruirCorpo(3), nullptr);
    EXPECT_STREQ(fisica_cancelarConfiguracao(c), "Corpo configurado inexistente");
}

TEST_F(Corpos, ApplyingAMissingConfigurationRecordsNothing) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    // A missing configuration id yields 0 and leaves the body's list empty.
    EXPECT_EQ(fisica_aplicarConfiguracao(777, 2), 0u);
    EXPECT_EQ(engine_vetorInteiro_pegarTamanho(FISICA_MODULO, FISICA_corpo(2)->configuracoes), 0u);
}

} // namespace
