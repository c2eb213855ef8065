// Physics: one 16 ms frame of fisica_atualizar with n dynamic bodies (a rectangle and a
// circle each) resting on a floor, against the same scene stepped with Bullet directly,
// contacts of the same friction and bounce included. The difference is the module's own
// cost: reading the force properties through the registry, invalidating positions and the
// contact hook. Both sides are timed in CPU time, alternately, frame by frame; razao is the
// module's time over the library's.
#include <benchmark/benchmark.h>

#include "physics/fisica_interno.h"

#include <BulletCollision/CollisionDispatch/btConvex2dConvex2dAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btMinkowskiPenetrationDepthSolver.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

const int QUADRO = 16;
const int ASSENTAR = 150; // frames for the bodies to come to rest before timing
const longo ESPACO = 150; // between bodies, so that they touch only the floor

// The module's scene: body 2 is the floor, bodies 3.. the boxes.
void cenaModulo(int n) {
    engine_iniciar(true);
    fisica_iniciar('N', 1000);
    fisica_criarCorpo(2, 0, 1000);
    fisica_anexarFigura(2, fisica_criarRetangulo((int)(n * ESPACO + 1000), 200), 0, 0);
    unsigned retangulo = fisica_criarRetangulo(100, 100);
    unsigned circulo = fisica_criarCirculo(50);
    for (int i = 0; i < n; i++) {
        unsigned id = 3 + (unsigned)i;
        fisica_criarCorpo(id, 500 + i * ESPACO, 850);
        fisica_anexarFigura(id, retangulo, 0, 0);
        fisica_anexarFigura(id, circulo, 0, 50);
        fisica_corpo_mudar(id, FISICA_CORPO_PODE_RODAR, 'N');
        fisica_corpo_mudar(id, FISICA_CORPO_DINAMICO, 'S');
    }
    for (int i = 0; i < ASSENTAR; i++) fisica_atualizar(QUADRO);
}

// The same scene built straight on the library, as the module builds it.
struct CenaBullet {
    btDbvtBroadphase broadphase;
    btDefaultCollisionConfiguration configuracao;
    btCollisionDispatcher despachante{&configuracao};
    btVoronoiSimplexSolver simplex;
    btMinkowskiPenetrationDepthSolver penetracao;
    btConvex2dConvex2dAlgorithm::CreateFunc algoritmo{&simplex, &penetracao};
    btSequentialImpulseConstraintSolver solucionador;
    btDiscreteDynamicsWorld mundo{&despachante, &broadphase, &solucionador, &configuracao};
    btBoxShape caixa{btVector3(5, 5, 5)};
    btSphereShape esfera{5};
    btBoxShape chaoForma;
    std::vector<std::unique_ptr<btCollisionShape>> formas;
    std::vector<std::unique_ptr<btDefaultMotionState>> movimentos;
    std::vector<std::unique_ptr<btRigidBody>> corpos;

    btRigidBody* corpo(btCompoundShape* composto, btScalar x, btScalar y, btScalar massa) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(x, y, 0));
        movimentos.emplace_back(new btDefaultMotionState(t));
        btVector3 inercia(0, 0, 0);
        if (massa > 0) composto->calculateLocalInertia(massa, inercia);
        btRigidBody::btRigidBodyConstructionInfo info(massa, movimentos.back().get(), composto,
                                                      inercia);
        corpos.emplace_back(new btRigidBody(info));
        btRigidBody* r = corpos.back().get();
        r->setActivationState(DISABLE_DEACTIVATION);
        r->setDamping(0.5, 0.5);
        // The module's bodies that are not dynamic are kinematic, so that configurations can
        // move them; the solver keeps a velocity for them.
        if (massa == 0)
            r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // The module's figures (friction and damping 500) give every contact friction 0.5
        // and restitution 0.5; Bullet multiplies the two bodies' own values.
        r->setFriction(btSqrt(btScalar(0.5)));
        r->setRestitution(btSqrt(btScalar(0.5)));
        mundo.addRigidBody(r);
        return r;
    }

    btCompoundShape* composto() {
        formas.emplace_back(new btCompoundShape(true));
        return (btCompoundShape*)formas.back().get();
    }

    btConvex2dShape* envolver(btConvexShape* forma) {
        formas.emplace_back(new btConvex2dShape(forma));
        return (btConvex2dShape*)formas.back().get();
    }

    explicit CenaBullet(int n) : chaoForma(btVector3((n * ESPACO + 1000) * 0.05f, 10, 5)) {
        for (int a : {CONVEX_2D_SHAPE_PROXYTYPE, BOX_2D_SHAPE_PROXYTYPE})
            for (int b : {CONVEX_2D_SHAPE_PROXYTYPE, BOX_2D_SHAPE_PROXYTYPE})
                if (a == CONVEX_2D_SHAPE_PROXYTYPE || b == CONVEX_2D_SHAPE_PROXYTYPE)
                    despachante.registerCollisionCreateFunc(a, b, &algoritmo);
        mundo.setGravity(btVector3(0, 980, 0));
        btTransform local;
        local.setIdentity();
        btCompoundShape* chao = composto();
        local.setOrigin(btVector3((n * ESPACO + 1000) * 0.05f, 10, 0));
        chao->addChildShape(local, envolver(&chaoForma));
        corpo(chao, 0, 100, 0);
        for (int i = 0; i < n; i++) {
            btCompoundShape* c = composto();
            local.setOrigin(btVector3(5, 5, 0));
            c->addChildShape(local, envolver(&caixa));
            local.setOrigin(btVector3(5, 10, 0));
            c->addChildShape(local, envolver(&esfera));
            btRigidBody* r = corpo(c, (500 + i * ESPACO) * 0.1f, 85, 8 + 8);
            r->setAngularFactor(btVector3(0, 0, 0));
        }
        for (int i = 0; i < ASSENTAR; i++) passo();
    }

    ~CenaBullet() {
        for (auto& r : corpos) mundo.removeRigidBody(r.get());
    }

    void passo() { mundo.stepSimulation(QUADRO * 0.001f, 10, btScalar(1.) / btScalar(60.)); }
};

// CPU time of this thread: other work on a busy machine does not count against either side.
double segundos() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_FisicaQuadro(benchmark::State& estado) {
    const int n = (int)estado.range(0);
    cenaModulo(n);
    CenaBullet direta(n);
    double modulo = 0, bullet = 0;
    for (auto _ : estado) {
        double inicio = segundos();
        fisica_atualizar(QUADRO);
        double t = segundos() - inicio;
        estado.SetIterationTime(t);
        modulo += t;
        inicio = segundos();
        direta.passo();
        bullet += segundos() - inicio;
    }
    double quadros = (double)estado.iterations();
    estado.counters["bullet_us"] = bullet / quadros * 1e6;
    estado.counters["razao"] = bullet > 0 ? modulo / bullet : 0;
    estado.SetItemsProcessed(estado.iterations() * n);
    fisica_finalizar();
}
BENCHMARK(BM_FisicaQuadro)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
