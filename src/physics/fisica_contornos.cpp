// Outlines of every attached figure in world coordinates, for a view of the physics.
#include "physics/fisica_interno.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

// Points of a circle's outline.
static const int FISICA_LADOS_CIRCULO = 24;

// The outline of one child shape in its body's frame, library units.
static void FISICA_contornoLocal(const btCollisionShape* forma, std::vector<btVector3>& pontos) {
    // Attachments are btConvex2dShape wrappers around the figure's shape, so the wrapper is peeled
    // off first to reach the box, sphere or hull inside it.
    if (auto* envoltorio = dynamic_cast<const btConvex2dShape*>(forma))
        forma = envoltorio->getChildShape();
    if (auto* caixa = dynamic_cast<const btBoxShape*>(forma)) {
        btVector3 m = caixa->getHalfExtentsWithMargin();
        // Only the x and y half-extents are used and z is flattened to 0; the corners run from
        // lower-left round to upper-left, with the collision margin included.
        pontos = {{-m.x(), -m.y(), 0}, {m.x(), -m.y(), 0}, {m.x(), m.y(), 0}, {-m.x(), m.y(), 0}};
    } else if (auto* esfera = dynamic_cast<const btSphereShape*>(forma)) {
        btScalar r = esfera->getRadius();
        for (int i = 0; i < FISICA_LADOS_CIRCULO; i++) {
            // The angle steps by 2π/24, so i = 6 gives π/2 and the point (0, r); any shape type
            // not matched here leaves pontos empty.
            double a = 2 * M_PI * i / FISICA_LADOS_CIRCULO;
            pontos.emplace_back(r * (btScalar)cos(a), r * (btScalar)sin(a), 0);
        }
    } else if (auto* casco = dynamic_cast<const btConvexHullShape*>(forma)) {
        // The hull's stored points are copied as they are, without any local scaling applied.
        for (int i = 0; i < casco->getNumPoints(); i++)
            pontos.push_back(casco->getUnscaledPoints()[i]);
    }
}

void fisica_percorrerContornos(fisica_contorno desenhar, void* dados) {
    // Sides of live cancelled collisions, as (body, figure).
    std::set<std::pair<unsigned, unsigned>> canceladas;
    // Collision ids run from 1 to the table's slot count, and only those whose cancelled flag is
    // 'S' mark both of their sides.
    for (unsigned c = 1; c <= FISICA_colisoes_quantidade(); c++) {
        if (fisica_colisao_pegarCancelada(c) != 'S') continue;
        for (unsigned corpo :
             {fisica_colisao_pegarPrimeiroCorpo(c), fisica_colisao_pegarSegundoCorpo(c)})
            canceladas.emplace(corpo, fisica_colisao_pegarFigura(c, corpo));
    }
    std::vector<btVector3> local;
    std::vector<float> mundo;
    // Body ids run from 1 to the slot count; empty slots give null and are skipped.
    for (unsigned id = 1; id <= FISICA_quantidadeCorpos(); id++) {
        _fisica_corpo* corpo = FISICA_corpo(id);
        if (!corpo) continue;
        btTransform transformacao = FISICA_transformacao(corpo->rigido);
        // The body's collision shape is taken to be a compound, as the figure code also treats it.
        auto* composto = (btCompoundShape*)corpo->rigido->getCollisionShape();
        for (int i = 0; i < composto->getNumChildShapes(); i++) {
            auto* anexo = (_fisica_anexo*)composto->getChildShape(i)->getUserPointer();
            // Children with no attachment record in their user pointer are not drawn.
            if (!anexo) continue;
            // Both buffers are reused across figures and cleared for each one.
            local.clear();
            FISICA_contornoLocal(composto->getChildShape(i), local);
            if (local.empty()) continue;
            // The child's own offset is applied before the body's transform, taking each point
            // from the figure's frame to the body's frame and then to the world.
            btTransform t = transformacao * composto->getChildTransform(i);
            mundo.clear();
            for (const btVector3& p : local) {
                btVector3 w = t * p;
                // Library units are multiplied by 10 back into engine units, so a world x of 2.5
                // is passed as 25; mundo ends up holding x,y pairs, two floats per point.
                mundo.push_back(w.x() * 10);
                mundo.push_back(w.y() * 10);
            }
            // A cancelled side takes precedence over dynamic; it matches on the (body, figure)
            // pair, so the same figure attached to another body is still drawn by its body's kind.
            int tipo = canceladas.count({id, anexo->figura}) ? FISICA_CONTORNO_CANCELADO
                       : corpo->dinamico == 'S'              ? FISICA_CONTORNO_DINAMICO
                                                             : FISICA_CONTORNO_FIXO;
            // The count passed is the number of points, not floats; the buffer is reused for the
            // next figure after the call returns.
            desenhar(tipo, mundo.data(), (int)local.size(), dados);
        }
    }
}
