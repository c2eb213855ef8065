// Figures: creation, attaching and detaching, mass rules, polygons, material, bad ids.
#include "fisica_fixture.h"

#include <cmath>

namespace {

using Figuras = FisicaTeste;

// Origin of the i-th child's transform in the compound, which is where that attachment sits, in
// library units.
btVector3 origemDoFilho(btCompoundShape* c, int i) {
    return c->getChildTransform(i).getOrigin();
}

// --- Creation ---

TEST(FisicaFigurasLog, BadSizesAreLoggedNotReturned) {
    engine_iniciar(true);
    ASSERT_EQ(fisica_iniciar('S', 1000), 1);
    // Bad sizes are reported only on stderr. The return values differ: 0 for the rectangle and
    // 4294967295, the largest unsigned value, for the circle.
    testing::internal::CaptureStderr();
    EXPECT_EQ(fisica_criarRetangulo(0, 10), 0u);
    EXPECT_EQ(fisica_criarCirculo(0), 4294967295u);
    std::string log = testing::internal::GetCapturedStderr();
    fisica_finalizar();
    EXPECT_EQ(log, "FÍSICA - Dimensoes incorretas ao criar quadrilatero\n"
                   "FÍSICA - Raio incorreto ao criar circulo\n");
}

// Both sides must be strictly positive; zero or negative on either side gives id 0, and 1 x 1 is
// the smallest accepted.
TEST_F(Figuras, RectanglesNeedPositiveSides) {
    struct {
        int largura, altura;
        bool aceito;
    } casos[] = {{0, 10, false},  {10, 0, false}, {-1, 10, false},
                 {10, -5, false}, {1, 1, true},   {100, 1500, true}};
    for (auto caso : casos) {
        unsigned id = fisica_criarRetangulo(caso.largura, caso.altura);
        EXPECT_EQ(id != 0, caso.aceito) << caso.largura << "x" << caso.altura;
    }
}

// Ids start at 1 in this fixture and rise by one per figure of any kind. The type codes follow the
// creation order rectangle, circle, line, polygon as 0 to 3, and every kind starts with density
// 1000, friction 500 and bounce damping 500.
TEST_F(Figuras, NewFiguresHaveDefaultMaterialAndSequentialIds) {
    unsigned r = fisica_criarRetangulo(100, 200);
    unsigned c = fisica_criarCirculo(50);
    unsigned l = fisica_criarLinha(0, 0, 100, 0);
    unsigned p = fisica_criarPoligono();
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(c, 2u);
    EXPECT_EQ(l, 3u);
    EXPECT_EQ(p, 4u);
    int tipo = 0;
    for (unsigned f : {r, c, l, p}) {
        EXPECT_EQ(FISICA_figura(f)->tipo, tipo++);
        EXPECT_EQ(pegarFigura(f, FISICA_FIGURA_DENSIDADE), 1000);
        EXPECT_EQ(pegarFigura(f, FISICA_FIGURA_ATRITO), 500);
        EXPECT_EQ(pegarFigura(f, FISICA_FIGURA_AMORTECIMENTO_QUIQUE), 500);
    }
    btBoxShape* caixa = (btBoxShape*)FISICA_figura(r)->forma;
    // Engine units are tenths of library units: 100 x 200 gives half extents 5 x 10, the circle of
    // 50 has radius 5, and a new polygon has no points.
    EXPECT_EQ(caixa->getHalfExtentsWithMargin(), btVector3(5, 10, 5));
    EXPECT_FLOAT_EQ(((btSphereShape*)FISICA_figura(c)->forma)->getRadius(), 5);
    EXPECT_EQ(((btConvexHullShape*)FISICA_figura(p)->forma)->getNumPoints(), 0);
}

// Each end becomes two points one library unit above and below it, pushed one unit outward in x.
// The band is therefore vertical-edged rather than perpendicular: (0,0)-(100,50) ends at x 11 with
// y 4 and 6 around the end's y of 5.
TEST_F(Figuras, LineIsABandAroundItsEnds) {
    struct {
        int x1, y1, x2, y2;
        btVector3 pontos[4];
    } casos[] = {
        {0, 0, 100, 0, {{-1, 1, 0}, {-1, -1, 0}, {11, -1, 0}, {11, 1, 0}}},
        {100, 0, 0, 0, {{11, -1, 0}, {11, 1, 0}, {-1, 1, 0}, {-1, -1, 0}}},
        {0, 0, 100, 50, {{-1, 1, 0}, {-1, -1, 0}, {11, 4, 0}, {11, 6, 0}}},
        // Same x: built as if drawn left to right instead of dividing 0 by 0.
        {20, 0, 20, 100, {{1, 1, 0}, {1, -1, 0}, {3, 9, 0}, {3, 11, 0}}},
    };
    for (auto& caso : casos) {
        unsigned id = fisica_criarLinha(caso.x1, caso.y1, caso.x2, caso.y2);
        ASSERT_NE(id, 0u);
        btConvexHullShape* casco = (btConvexHullShape*)FISICA_figura(id)->forma;
        ASSERT_EQ(casco->getNumPoints(), 4);
        // Every hull point lies in the z = 0 plane.
        for (int i = 0; i < 4; i++) {
            btVector3 p = casco->getUnscaledPoints()[i];
            EXPECT_NEAR(p.x(), caso.pontos[i].x(), 1e-5) << caso.x1 << " " << i;
            EXPECT_NEAR(p.y(), caso.pontos[i].y(), 1e-5) << caso.x1 << " " << i;
            EXPECT_EQ(p.z(), 0);
        }
    }
}

// --- Attaching and mass ---

TEST_F(Figuras, RectangleIsAttachedByItsCornerAndAddsMassBySphereRadius) {
    // The body id is chosen by the caller and returned on success.
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    unsigned f = fisica_criarRetangulo(100, 1500);
    EXPECT_EQ(fisica_anexarFigura(2, f, 0, 0), nullptr);
    ASSERT_EQ(composto(2)->getNumChildShapes(), 1);
    // The attach point is the rectangle's corner: half extents (5, 75) place its centre at (5, 75)
    // for an offset of (0, 0).
    EXPECT_EQ(origemDoFilho(composto(2), 0), btVector3(5, 75, 0));
    // Bounding sphere of a 10 x 150 x 10 box: radius sqrt(5^2 + 75^2 + 5^2) = 75.3.
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), 75 * 1000);
    // Each child shape carries a user pointer to its attachment record, naming body and figure,
    // and is wrapped as a 2D convex shape. The mass above is the radius 75.3 truncated to 75,
    // times density 1000.
    _fisica_anexo* anexo = (_fisica_anexo*)composto(2)->getChildShape(0)->getUserPointer();
    ASSERT_NE(anexo, nullptr);
    EXPECT_EQ(anexo->corpo, 2u);
    EXPECT_EQ(anexo->figura, f);
    EXPECT_EQ(composto(2)->getChildShape(0)->getShapeType(), CONVEX_2D_SHAPE_PROXYTYPE);
}

// Offset (5640, 4750) is (564, 475) in library units, plus the half side 5 of the margin box,
// giving (569, 480).
TEST_F(Figuras, CircleOffsetAndMassUseItsMarginBox) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    unsigned f = fisica_criarCirculo(50);
    EXPECT_EQ(fisica_anexarFigura(2, f, 5640, 4750), nullptr);
    EXPECT_EQ(origemDoFilho(composto(2), 0), btVector3(569, 480, 0));
    // A cube of side 10: sphere radius sqrt(3) * 5 = 8.66.
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), 8 * 1000);
    // A second attachment of the same figure adds its mass again: 8000 + 8000.
    EXPECT_EQ(fisica_anexarFigura(2, f, 0, 0), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), 16 * 1000);
}

// Mass set by hand (500) is kept, and the attachment adds truncated radius 8 times density 3,
// giving 524.
TEST_F(Figuras, DensityScalesTheAddedMass) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    EXPECT_EQ(mudar(2, FISICA_CORPO_MASSA, 500), nullptr);
    unsigned f = fisica_criarCirculo(50);
    EXPECT_EQ(mudarFigura(f, FISICA_FIGURA_DENSIDADE, 3), nullptr);
    EXPECT_EQ(fisica_anexarFigura(2, f, 0, 0), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), 500 + 8 * 3);
}

// A dynamic body with no mass has inverse mass 0. The 8000 engine units added by the circle are 8
// library units, so the inverse mass becomes 1/8.
TEST_F(Figuras, AttachingToADynamicBodyAppliesTheMass) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    EXPECT_EQ(mudar(2, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    EXPECT_EQ(rigido(2)->getInvMass(), 0);
    EXPECT_EQ(fisica_anexarFigura(2, fisica_criarCirculo(50), 0, 0), nullptr);
    EXPECT_FLOAT_EQ(rigido(2)->getInvMass(), 1 / 8.0f);
}

// A density change adds the density delta times the box area for each attachment. Body 3 carries f
// twice, so it gains double. Setting the same 1002 again adds nothing, and returning to 1000
// restores the starting mass. Attaching uses the sphere radius; density changes use the box area.
TEST_F(Figuras, DensityChangeAddsDeltaTimesBoxAreaToEveryCarrier) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    unsigned f = fisica_criarRetangulo(100, 1500);
    EXPECT_EQ(fisica_anexarFigura(2, f, 0, 0), nullptr);
    EXPECT_EQ(fisica_anexarFigura(3, f, 0, 0), nullptr);
    EXPECT_EQ(fisica_anexarFigura(3, f, 100, 0), nullptr);
    longo m2 = pegar(2, FISICA_CORPO_MASSA), m3 = pegar(3, FISICA_CORPO_MASSA);
    // Box 10 x 150 library units: area 1500, i.e. 150000 in engine units squared.
    EXPECT_EQ(mudarFigura(f, FISICA_FIGURA_DENSIDADE, 1002), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), m2 + 2 * 150000);
    EXPECT_EQ(pegar(3, FISICA_CORPO_MASSA), m3 + 2 * 2 * 150000);
    EXPECT_EQ(mudarFigura(f, FISICA_FIGURA_DENSIDADE, 1002), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), m2 + 2 * 150000);
    EXPECT_EQ(mudarFigura(f, FISICA_FIGURA_DENSIDADE, 1000), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), m2);
    EXPECT_EQ(pegarFigura(f, FISICA_FIGURA_DENSIDADE), 1000);
}

// Sums beyond the largest mass stop there instead of wrapping round to a negative mass.
TEST_F(Figuras, MassSumsSaturateAtTheLargestMass) {
    // The largest 32-bit signed value, used as both the density and the expected mass ceiling.
    const longo maior = 2147483647;
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    EXPECT_EQ(mudar(3, FISICA_CORPO_DINAMICO, 'S'), nullptr);
    unsigned f = fisica_criarRetangulo(100, 1500);
    EXPECT_EQ(fisica_anexarFigura(2, f, 0, 0), nullptr);
    EXPECT_EQ(fisica_anexarFigura(3, f, 0, 0), nullptr);
    // Area 150000 times a density step of about 2^31.
    EXPECT_EQ(mudarFigura(f, FISICA_FIGURA_DENSIDADE, maior), nullptr);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), maior);
    EXPECT_EQ(pegar(3, FISICA_CORPO_MASSA), maior);
    EXPECT_FLOAT_EQ(rigido(3)->getInvMass(), 1 / (maior * 0.001f));
    // Radius 75 times the density, on a body that is already at the top.
    EXPECT_EQ(fisica_anexarFigura(3, f, 100, 0), nullptr);
    EXPECT_EQ(pegar(3, FISICA_CORPO_MASSA), maior);
    unsigned g = fisica_criarCirculo(50);
    EXPECT_EQ(mudarFigura(g, FISICA_FIGURA_DENSIDADE, maior), nullptr);
    ASSERT_EQ(fisica_criarCorpo(4, 0, 0), 4u);
    // A fresh body: truncated radius 8 times density maior also clamps to maior.
    EXPECT_EQ(fisica_anexarFigura(4, g, 0, 0), nullptr);
    EXPECT_EQ(pegar(4, FISICA_CORPO_MASSA), maior);
    // A fall below 0 is refused: the bodies keep their mass rather than lose it all.
    EXPECT_EQ(mudarFigura(f, FISICA_FIGURA_DENSIDADE, 0), nullptr);
    // The figure's density still becomes 0 even though the bodies' mass is left at the ceiling.
    EXPECT_EQ(pegarFigura(f, FISICA_FIGURA_DENSIDADE), 0);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), maior);
    EXPECT_EQ(pegar(3, FISICA_CORPO_MASSA), maior);
}

// Each attachment gets its own 2D wrapper, but both wrappers hold the figure's single shape.
// Offset (30, 40) is (3, 4), plus half side 5, giving (8, 9).
TEST_F(Figuras, SameFigureOnTwoBodiesSharesItsShape) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    unsigned f = fisica_criarRetangulo(100, 100);
    EXPECT_EQ(fisica_anexarFigura(2, f, 0, 0), nullptr);
    EXPECT_EQ(fisica_anexarFigura(3, f, 30, 40), nullptr);
    btConvex2dShape* a = (btConvex2dShape*)composto(2)->getChildShape(0);
    btConvex2dShape* b = (btConvex2dShape*)composto(3)->getChildShape(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getChildShape(), FISICA_figura(f)->forma);
    EXPECT_EQ(b->getChildShape(), FISICA_figura(f)->forma);
    EXPECT_EQ(origemDoFilho(composto(3), 0), btVector3(8, 9, 0));
}

// --- Detaching ---

TEST_F(Figuras, DetachingRemovesTheLatestAttachmentFirstAndKeepsTheMass) {
    // Removal takes the most recent attachment of f, the one at offset 1000, leaving the child at
    // (5, 5). Mass is not reduced by removal. Once no attachment of f is left, a third removal
    // returns an error.
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    unsigned f = fisica_criarRetangulo(100, 100);
    EXPECT_EQ(fisica_anexarFigura(2, f, 0, 0), nullptr);
    EXPECT_EQ(fisica_anexarFigura(2, f, 1000, 0), nullptr);
    longo massa = pegar(2, FISICA_CORPO_MASSA);
    ASSERT_EQ(composto(2)->getNumChildShapes(), 2);
    EXPECT_EQ(fisica_removerFiguraAnexada(2, f), nullptr);
    ASSERT_EQ(composto(2)->getNumChildShapes(), 1);
    EXPECT_EQ(origemDoFilho(composto(2), 0), btVector3(5, 5, 0));
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), massa);
    EXPECT_EQ(fisica_removerFiguraAnexada(2, f), nullptr);
    EXPECT_EQ(composto(2)->getNumChildShapes(), 0);
    EXPECT_STREQ(fisica_removerFiguraAnexada(2, f), "Figura anexada invalida");
}

// Removal only looks at the named body's attachments, so asking body 3 fails and body 2 keeps its
// child.
TEST_F(Figuras, DetachingFromAnotherBodyLeavesThisOne) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    unsigned f = fisica_criarCirculo(10);
    EXPECT_EQ(fisica_anexarFigura(2, f, 0, 0), nullptr);
    EXPECT_STREQ(fisica_removerFiguraAnexada(3, f), "Figura anexada invalida");
    EXPECT_EQ(composto(2)->getNumChildShapes(), 1);
}

// --- Polygons ---

TEST_F(Figuras, PolygonPointReplacesTheChildOnEveryCarrierKeepingOffsets) {
    // The polygon is attached to two bodies while it has a single point. Each new point rebuilds
    // the child on every carrier. Each body still has one child, its record points at the new
    // child shape, its offset is kept and its mass is unchanged.
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    ASSERT_EQ(fisica_criarCorpo(3, 0, 0), 3u);
    unsigned p = fisica_criarPoligono();
    EXPECT_EQ(fisica_poligono_adicionarPonto(p, 0, 0), nullptr);
    EXPECT_EQ(fisica_anexarFigura(2, p, 100, 200), nullptr);
    EXPECT_EQ(fisica_anexarFigura(3, p, 300, 400), nullptr);
    btVector3 origem2 = origemDoFilho(composto(2), 0);
    btVector3 origem3 = origemDoFilho(composto(3), 0);
    longo massa = pegar(2, FISICA_CORPO_MASSA);

    EXPECT_EQ(fisica_poligono_adicionarPonto(p, 500, 0), nullptr);
    EXPECT_EQ(fisica_poligono_adicionarPonto(p, 0, 300), nullptr);
    for (unsigned corpo : {2u, 3u}) {
        ASSERT_EQ(composto(corpo)->getNumChildShapes(), 1);
        _fisica_anexo* a = (_fisica_anexo*)composto(corpo)->getChildShape(0)->getUserPointer();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->corpo, corpo);
        EXPECT_EQ(a->forma, composto(corpo)->getChildShape(0));
    }
    EXPECT_EQ(origemDoFilho(composto(2), 0), origem2);
    EXPECT_EQ(origemDoFilho(composto(3), 0), origem3);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), massa);
    // Both compounds' bounds now cover the new points.
    for (unsigned corpo : {2u, 3u}) {
        btVector3 minimo, maximo;
        btTransform identidade;
        identidade.setIdentity();
        composto(corpo)->getAabb(identidade, minimo, maximo);
        // Plus the hull's and the compound's margins.
        EXPECT_NEAR(maximo.x() - minimo.x(), 50, 0.2);
        EXPECT_NEAR(maximo.y() - minimo.y(), 30, 0.2);
    }
}

// Only polygons accept points; rectangles and lines are refused with the same message.
TEST_F(Figuras, PointsGoOnlyOnPolygons) {
    unsigned r = fisica_criarRetangulo(10, 10);
    unsigned l = fisica_criarLinha(0, 0, 10, 10);
    EXPECT_STREQ(fisica_poligono_adicionarPonto(r, 1, 1), "Figura nao e poligono");
    EXPECT_STREQ(fisica_poligono_adicionarPonto(l, 1, 1), "Figura nao e poligono");
}

// --- Material ---

TEST_F(Figuras, MaterialRangesAreEnforced) {
    // The cases run in order on one figure, so a refused value reads back the last accepted one:
    // the default until a case succeeds. Density and friction only need to be non-negative, with
    // 5000 friction accepted. Bounce damping must be within 0 to 1000.
    unsigned f = fisica_criarRetangulo(10, 10);
    struct {
        unsigned propriedade;
        longo valor;
        const char* mensagem;
        longo lido;
    } casos[] = {
        {FISICA_FIGURA_DENSIDADE, -1, "Densidade negativa", 1000},
        {FISICA_FIGURA_DENSIDADE, 0, nullptr, 0},
        {FISICA_FIGURA_ATRITO, -1, "Atrito negativo", 500},
        {FISICA_FIGURA_ATRITO, 0, nullptr, 0},
        {FISICA_FIGURA_ATRITO, 5000, nullptr, 5000},
        {FISICA_FIGURA_AMORTECIMENTO_QUIQUE, -1, "Amortecimento fora da faixa de 0 a 100%", 500},
        {FISICA_FIGURA_AMORTECIMENTO_QUIQUE, 1001, "Amortecimento fora da faixa de 0 a 100%", 500},
        {FISICA_FIGURA_AMORTECIMENTO_QUIQUE, 1000, nullptr, 1000},
        {FISICA_FIGURA_AMORTECIMENTO_QUIQUE, 0, nullptr, 0},
    };
    for (auto caso : casos) {
        SCOPED_TRACE(caso.valor);
        if (caso.mensagem)
            EXPECT_STREQ(mudarFigura(f, caso.propriedade, caso.valor), caso.mensagem);
        else
            EXPECT_EQ(mudarFigura(f, caso.propriedade, caso.valor), nullptr);
        EXPECT_EQ(pegarFigura(f, caso.propriedade), caso.lido);
    }
}

TEST_F(Figuras, FigureConfigurationChangesMaterialOnThePhysicsClock) {
    unsigned f = fisica_criarRetangulo(10, 10);
    unsigned config = fisica_configurarFigura();
    ASSERT_NE(config, 0u);
    EXPECT_EQ(fisica_configFigura_passarTempo(config, 40), nullptr);
    EXPECT_EQ(engine_config_mudarPropriedadeDiscreta(FISICA_MODULO, FISICA_MODELO_FIGURA, config,
                                                     FISICA_FIGURA_ATRITO, 900),
              nullptr);
    // The new point's index is 2.
    EXPECT_EQ(fisica_configFigura_criarPonto(config, 0, -3), 2u);
    unsigned aplicada = fisica_aplicarConfigFigura(config, f);
    ASSERT_NE(aplicada, 0u);
    // The friction change lands on the second frame, not the first. Cancelling works once; a
    // second cancel reports an invalid applied configuration.
    quadros(1);
    EXPECT_EQ(pegarFigura(f, FISICA_FIGURA_ATRITO), 500);
    quadros(1);
    EXPECT_EQ(pegarFigura(f, FISICA_FIGURA_ATRITO), 900);
    EXPECT_EQ(fisica_cancelarConfigFigura(aplicada), nullptr);
    EXPECT_STREQ(fisica_cancelarConfigFigura(aplicada), "Configuracao aplicada invalida");
}

// --- Bad ids ---

TEST_F(Figuras, EveryFigureFunctionRefusesMissingFigures) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    unsigned config = fisica_configurarFigura();
    unsigned existente = fisica_criarRetangulo(10, 10);
    // The ids tested are 0, one past the last figure, and the largest unsigned value. Attaching
    // reports "nao encontrada" where the other calls report "invalida", and getters read 0 for
    // properties 1 to 3.
    for (unsigned id : {0u, existente + 1, 4294967295u}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(fisica_poligono_adicionarPonto(id, 1, 1), "Figura invalida");
        EXPECT_STREQ(fisica_anexarFigura(2, id, 0, 0), "Figura nao encontrada");
        EXPECT_STREQ(fisica_removerFiguraAnexada(2, id), "Figura invalida");
        EXPECT_EQ(fisica_aplicarConfigFigura(config, id), 0u);
        for (unsigned p = 1; p <= 3; p++) {
            EXPECT_EQ(pegarFigura(id, p), 0);
            EXPECT_STREQ(mudarFigura(id, p, 10), "Figura invalida");
        }
    }
    // The failed calls left body 2 with no children and no mass.
    EXPECT_EQ(composto(2)->getNumChildShapes(), 0);
    EXPECT_EQ(pegar(2, FISICA_CORPO_MASSA), 0);
    for (unsigned id : {0u, config + 1}) {
        EXPECT_STREQ(fisica_configFigura_passarTempo(id, 10), "Configuracao invalida");
        EXPECT_EQ(fisica_configFigura_criarPonto(id, 0, -1), 0u);
        EXPECT_EQ(fisica_aplicarConfigFigura(id, existente), 0u);
        EXPECT_STREQ(fisica_cancelarConfigFigura(id), "Configuracao aplicada invalida");
    }
}

// A zero radius yields 4294967295, which attaching then treats like any missing figure.
TEST_F(Figuras, ZeroRadiusCircleCannotBeAttached) {
    ASSERT_EQ(fisica_criarCorpo(2, 0, 0), 2u);
    unsigned c = fisica_criarCirculo(0);
    EXPECT_EQ(c, 4294967295u);
    EXPECT_STREQ(fisica_anexarFigura(2, c, 0, 0), "Figura nao encontrada");
}

} // namespace
