// Physics world and bodies: start, frame update, stop, the body properties of model 1 and
// their configurations.
#include "physics/fisica_interno.h"

#include "core/dados.h"

#include <BulletCollision/CollisionDispatch/btConvex2dConvex2dAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btMinkowskiPenetrationDepthSolver.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// --- Constants and messages ---

static const char* FISICA_FORMATO = "F\xcdSICA - %s";

// These error texts are returned as char* by the setters and the body functions, where null means
// success. They are static arrays, so every call returns the same storage.
static char FISICA_CORPO_INVALIDO[] = "Corpo invalido";
static char FISICA_VELOCIDADE_PROIBIDA[] = "Proibido mudar velocidade de corpo nao-dinamico";
static char FISICA_IMPULSO_PROIBIDO[] = "Proibido aplicar impulso a corpo nao-dinamico";
static char FISICA_MASSA_NEGATIVA[] = "Massa negativa";
static char FISICA_CORPO_CONFIGURADO_INEXISTENTE[] = "Corpo configurado inexistente";
static char FISICA_CONFIGURACAO_NAO_ENCONTRADA[] = "Configuracao cancelada nao encontrada no corpo";
static char FISICA_ERRO_CANCELAR[] = "Erro ao cancelar configuracao: ";

// Used for converting between radians and tenths of a degree: one turn is 2 * FISICA_PI radians,
// or 3600 tenths.
static const double FISICA_PI = 3.14159265358979323846;

// --- Records ---

// Library work that waits for the end of the world step (see emPasso below).
enum { FISICA_ADICIONAR, FISICA_REINSERIR, FISICA_DESTRUIR, FISICA_REMOVER_FILHO };

// This is one deferred library call. The tipo is one of the FISICA_ constants above. rigido is
// used by ADICIONAR, REINSERIR and DESTRUIR. composto and filho are used only by REMOVER_FILHO,
// whose rigido is null.
struct _fisica_pendencia {
    int tipo;
    btRigidBody* rigido;
    btCompoundShape* composto;
    btCollisionShape* filho;
};

// --- State ---

static struct {
    // This is passed unchanged to engine_logar with each message. It is set on every start.
    char log;
    // This sums the tempo of every update, and it is reset to 0 on each start. tempo reaches
    // stepSimulation as tempo * 0.001 seconds, so this counts milliseconds. It is the time handed
    // to configurations.
    ulongo relogio;
    // The library objects from here to mundo are created in FISICA_construirMundo and deleted in
    // FISICA_liberar. The world itself is deleted first, because it uses the others.
    btBroadphaseInterface* broadphase;
    btDefaultCollisionConfiguration* configuracao;
    btCollisionDispatcher* despachante;
    btVoronoiSimplexSolver* simplex;
    btMinkowskiPenetrationDepthSolver* penetracao;
    btConvex2dConvex2dAlgorithm::CreateFunc* algoritmo2d;
    btSequentialImpulseConstraintSolver* solucionador;
    // This is null whenever the module is not running. FISICA_corpo, fisica_atualizar and
    // FISICA_liberar all test it before doing anything.
    btDiscreteDynamicsWorld* mundo;
    unsigned corpos; // pointer vector: position = entity id
    // While stepSimulation runs, contact handlers may create, refile or destroy bodies and
    // change compounds; the library is iterating its pair cache and compound trees then, so
    // that work is queued here and done right after the step.
    bool emPasso;
    // The queue is run in the order it was filled, right after each step, and emptied.
    // FISICA_liberar also runs it, so that nothing queued is lost at shutdown.
    std::vector<_fisica_pendencia> pendencias;
} fisica;

// --- Internal helpers ---

int FISICA_logar(const char* mensagem, int valor) {
    // This always returns 1, which lets a log call sit inside a condition or a return.
    engine_logar(fisica.log, FISICA_FORMATO, mensagem, valor);
    return 1;
}

ulongo FISICA_relogio() {
    return fisica.relogio;
}

btDiscreteDynamicsWorld* FISICA_mundo() {
    return fisica.mundo;
}

// This returns null before a start and after a release, even for an id that once had a body,
// because the vector handle is not touched once the world is gone. Otherwise it returns the
// pointer stored at position id, which is null for a cleared slot.
_fisica_corpo* FISICA_corpo(unsigned id) {
    if (!fisica.mundo) return nullptr;
    return (_fisica_corpo*)engine_vetorPonteiro_pegarPonteiro(FISICA_MODULO, fisica.corpos, id);
}

// Every body is created with a btCompoundShape as its collision shape in fisica_criarCorpo, so the
// cast holds for every body this module makes.
static btCompoundShape* FISICA_composto(btRigidBody* rigido) {
    return (btCompoundShape*)rigido->getCollisionShape();
}

// Children are removed from the last index down, so the indices still to be visited stay valid
// after each removal. The body must already be out of the world: both callers remove it first.
static void FISICA_apagarRigido(btRigidBody* rigido) {
    btCompoundShape* composto = FISICA_composto(rigido);
    for (int i = composto->getNumChildShapes() - 1; i >= 0; i--) {
        btCollisionShape* filho = composto->getChildShape(i);
        composto->removeChildShapeByIndex(i);
        delete filho;
    }
    delete composto;
    delete rigido->getMotionState();
    delete rigido;
}

static void FISICA_executar(const _fisica_pendencia& p) {
    switch (p.tipo) {
    // The body enters the world with its current flags and mass, and only from this point does it
    // take part in steps and contacts.
    case FISICA_ADICIONAR: fisica.mundo->addRigidBody(p.rigido); break;
    // Removing and adding again makes the world file the body anew under its current kinematic
    // flag and mass. This is what FISICA_mudarMassa and FISICA_mudarDinamico need after they
    // change those.
    case FISICA_REINSERIR:
        fisica.mundo->removeRigidBody(p.rigido);
        fisica.mundo->addRigidBody(p.rigido);
        break;
    case FISICA_DESTRUIR:
        fisica.mundo->removeRigidBody(p.rigido);
        FISICA_apagarRigido(p.rigido);
        break;
    // The child is removed by pointer, not by index. The index it had when queued may have
    // changed, because other children were removed before the queue runs.
    case FISICA_REMOVER_FILHO:
        p.composto->removeChildShape(p.filho);
        delete p.filho;
        break;
    }
}

// Outside a step the work is done at once, so callers see the same result either way; only the
// moment differs. The default arguments serve the kinds that need only the body.
static void FISICA_agendar(int tipo, btRigidBody* rigido, btCompoundShape* composto = nullptr,
                           btCollisionShape* filho = nullptr) {
    _fisica_pendencia p = {tipo, rigido, composto, filho};
    if (fisica.emPasso)
        fisica.pendencias.push_back(p);
    else
        FISICA_executar(p);
}

void FISICA_compostoRemover(btCompoundShape* composto, btCollisionShape* filho) {
    // From now on its contacts lead nowhere, even while it waits for the end of the step.
    filho->setUserPointer(nullptr);
    // No body is passed: the compound and the child are all this kind of work uses.
    FISICA_agendar(FISICA_REMOVER_FILHO, nullptr, composto, filho);
}

// This reads the motion state rather than the body's own transform. FISICA_escreverTransformacao
// writes to that same state, so a position written is read back at once, even before the next
// step.
btTransform FISICA_transformacao(btRigidBody* rigido) {
    btTransform t;
    rigido->getMotionState()->getWorldTransform(t);
    return t;
}

// The motion state is what the world takes a kinematic body's position from at the next step.
// Updating the bounds now lets contact queries see the new place before then.
static void FISICA_escreverTransformacao(btRigidBody* rigido, const btTransform& t) {
    rigido->getMotionState()->setWorldTransform(t);
    // A body whose addition waits for the end of the step has no bounds in the world yet.
    if (rigido->getBroadphaseHandle()) fisica.mundo->updateSingleAabb(rigido);
}

// Kinematic: moves the motion state at once. Dynamic: steers, covering the gap in a second.
static char* FISICA_mover(unsigned id, longo valor, int eixo) {
    // valor is in tenths of a world unit, as FISICA_pegarX and FISICA_pegarY read it. For example,
    // 250 targets 25.0. For a dynamic body at x = 10, the new x velocity becomes 15, which reaches
    // 25 in one second if nothing else acts on it.
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    btTransform t = FISICA_transformacao(c->rigido);
    btScalar alvo = (btScalar)(valor * 0.1);
    if (c->dinamico != 'S') {
        btVector3 origem = t.getOrigin();
        origem[eixo] = alvo;
        // Every body is kept on the z = 0 plane, whether it is moved directly or steered by
        // velocity.
        origem.setZ(0);
        t.setOrigin(origem);
        FISICA_escreverTransformacao(c->rigido, t);
    } else {
        btVector3 v = c->rigido->getLinearVelocity();
        v[eixo] = alvo - t.getOrigin()[eixo];
        v.setZ(0);
        c->rigido->setLinearVelocity(v);
    }
    return nullptr;
}

// This is the body's row table. Its order must match the access table below, entry for entry,
// which the static_assert checks at compile time.
static constexpr engine_linha FISICA_LINHAS_CORPO[] = {FISICA_TABELA_CORPO(FISICA_LINHA)};
static constexpr engine_acesso FISICA_ACESSOS_CORPO[] = {
    {FISICA_CORPO_X, FISICA_pegarX, FISICA_mudarX, 'S'},
    {FISICA_CORPO_Y, FISICA_pegarY, FISICA_mudarY, 'S'},
    {FISICA_CORPO_ROTACAO, FISICA_pegarRotacao, FISICA_mudarRotacao, 'S'},
    {FISICA_CORPO_VELOCIDADE_X, FISICA_pegarVelocidadeX, FISICA_mudarVelocidadeX, 'S'},
    {FISICA_CORPO_VELOCIDADE_Y, FISICA_pegarVelocidadeY, FISICA_mudarVelocidadeY, 'S'},
    {FISICA_CORPO_VELOCIDADE_ROTACAO, FISICA_pegarVelocidadeRot, FISICA_mudarVelocidadeRot, 'S'},
    {FISICA_CORPO_FORCA_X, FISICA_pegarForcaX, FISICA_mudarForcaX, 'N'},
    {FISICA_CORPO_FORCA_Y, FISICA_pegarForcaY, FISICA_mudarForcaY, 'N'},
    {FISICA_CORPO_TORCAO, FISICA_pegarTorcao, FISICA_mudarTorcao, 'N'},
    {FISICA_CORPO_IMPULSO_X, FISICA_pegarImpulsoX, FISICA_mudarImpulsoX, 'S'},
    {FISICA_CORPO_IMPULSO_Y, FISICA_pegarImpulsoY, FISICA_mudarImpulsoY, 'S'},
    {FISICA_CORPO_IMPULSO_ROTACAO, FISICA_pegarImpulsoRot, FISICA_mudarImpulsoRot, 'S'},
    {FISICA_CORPO_AMORTECIMENTO, FISICA_pegarDificuldadeMov, FISICA_mudarDificuldadeMov, 'S'},
    {FISICA_CORPO_AMORTECIMENTO_ROTACAO, FISICA_pegarDificuldadeRot, FISICA_mudarDificuldadeRot,
     'S'},
    {FISICA_CORPO_MASSA, FISICA_pegarMassa, FISICA_mudarMassa, 'S'},
    {FISICA_CORPO_DINAMICO, FISICA_pegarDinamico, FISICA_mudarDinamico, 'N'},
    {FISICA_CORPO_PODE_RODAR, FISICA_pegarPodeRodar, FISICA_mudarPodeRodar, 'S'},
};
static_assert(engine_tabela_confere(FISICA_LINHAS_CORPO, "FISICA_CORPO_", FISICA_ACESSOS_CORPO),
              "each row of the body's table has its functions, in the table's order");

// The model must be registered before its table, since the table is filed under the model's
// number.
static void FISICA_registrarCorpo() {
    engine_registrarModelo(FISICA_MODULO, FISICA_MODELO_CORPO);
    engine_registrarTabela(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_LINHAS_CORPO, "FISICA_CORPO_",
                           FISICA_ACESSOS_CORPO);
}

// Every pointer in tratadores is removed from the last position down, so each removal leaves the
// lower positions in place; then the vector is destroyed. With an empty vector the loop does not
// run, because i starts at 0 and fails i >= 1.
static void FISICA_liberarCorpoRegistro(_fisica_corpo* c) {
    engine_destruirVetorInteiro(FISICA_MODULO, c->configuracoes);
    unsigned n = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, c->tratadores);
    for (unsigned i = n; i >= 1; i--)
        engine_vetorPonteiro_removerPonteiro(FISICA_MODULO, c->tratadores, i);
    engine_destruirVetorPonteiro(FISICA_MODULO, c->tratadores);
}

// Releases everything the module built. reiniciar: the engine was reset under us, so its
// vectors are gone and only the library objects are ours to release.
static void FISICA_liberar(bool reiniciar) {
    // This makes a release on a module that never started, or that was already released, a no-op.
    // fisica_iniciar relies on this for its first call.
    if (!fisica.mundo) return;
    // Queued work is run first, so a pending addition or destruction completes while the world
    // still exists.
    for (const _fisica_pendencia& p : fisica.pendencias) FISICA_executar(p);
    fisica.pendencias.clear();
    // Each body's registry records are released and its slot cleared only when the engine still
    // holds those vectors.
    if (!reiniciar) {
        unsigned n = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, fisica.corpos);
        for (unsigned i = 1; i <= n; i++) {
            _fisica_corpo* c = FISICA_corpo(i);
            if (!c) continue;
            FISICA_liberarCorpoRegistro(c);
            engine_vetorPonteiro_limparPonteiro(FISICA_MODULO, fisica.corpos, i);
        }
        engine_destruirVetorPonteiro(FISICA_MODULO, fisica.corpos);
    }
    // Every rigid body still in the world is removed and deleted. The loop goes from the end,
    // since removing a body shortens this array.
    btCollisionObjectArray& objetos = fisica.mundo->getCollisionObjectArray();
    for (int i = objetos.size() - 1; i >= 0; i--) {
        btRigidBody* rigido = btRigidBody::upcast(objetos[i]);
        fisica.mundo->removeRigidBody(rigido);
        FISICA_apagarRigido(rigido);
    }
    FISICA_figuras_liberar(reiniciar);
    FISICA_colisoes_liberar(reiniciar);

    // The global contact hook is cleared only if it still points at this module's handler, so a
    // handler installed elsewhere is left in place.
    if (gContactAddedCallback == FISICA_contatoAdicionado) gContactAddedCallback = nullptr;
    delete fisica.mundo;
    delete fisica.solucionador;
    delete fisica.despachante;
    delete fisica.configuracao;
    delete fisica.broadphase;
    delete fisica.simplex;
    delete fisica.penetracao;
    delete fisica.algoritmo2d;
    // A null world marks the module as stopped. corpos is set to 0 so no stale vector handle is
    // kept.
    fisica.mundo = nullptr;
    fisica.corpos = 0;
}

static void FISICA_construirMundo() {
    fisica.broadphase = new btDbvtBroadphase();
    fisica.configuracao = new btDefaultCollisionConfiguration();
    fisica.despachante = new btCollisionDispatcher(fisica.configuracao);
    // The collision part gets the dispatcher before the 2D algorithm is registered on it.
    FISICA_colisoes_instalar(fisica.despachante);
    fisica.simplex = new btVoronoiSimplexSolver();
    fisica.penetracao = new btMinkowskiPenetrationDepthSolver();
    fisica.algoritmo2d =
        new btConvex2dConvex2dAlgorithm::CreateFunc(fisica.simplex, fisica.penetracao);
    // Pairs of 2D convex shapes, and pairs of a 2D box with a 2D convex shape in either order, use
    // the 2D algorithm. The same CreateFunc serves all three registrations, and it holds the
    // simplex and penetration solvers built just above.
    fisica.despachante->registerCollisionCreateFunc(CONVEX_2D_SHAPE_PROXYTYPE,
                                                    CONVEX_2D_SHAPE_PROXYTYPE, fisica.algoritmo2d);
    fisica.despachante->registerCollisionCreateFunc(BOX_2D_SHAPE_PROXYTYPE,
                                                    CONVEX_2D_SHAPE_PROXYTYPE, fisica.algoritmo2d);
    fisica.despachante->registerCollisionCreateFunc(CONVEX_2D_SHAPE_PROXYTYPE,
                                                    BOX_2D_SHAPE_PROXYTYPE, fisica.algoritmo2d);
    fisica.solucionador = new btSequentialImpulseConstraintSolver();
    fisica.mundo = new btDiscreteDynamicsWorld(fisica.despachante, fisica.broadphase,
                                               fisica.solucionador, fisica.configuracao);
    // Gravity points along +y, which is downward in this module's coordinates, matching the mouse
    // y axis growing towards the bottom.
    fisica.mundo->setGravity(btVector3(0, 980, 0));
}

// --- Module ---

int fisica_iniciar(char log, int) {
    fisica.log = log;
    FISICA_logar("Iniciando m\xf3"
                 "dulo de f\xedsica",
                 -1);
    // A second start follows an engine reset: the old vectors died with the registry.
    FISICA_liberar(true);
    // On failure the world is never built and the function returns 0. Later calls then find a null
    // world and do nothing.
    if (char* erro = engine_registrarModulo(FISICA_MODULO)) {
        FISICA_logar("Falha ao iniciar m\xf3"
                     "dulo de f\xedsica",
                     -1);
        FISICA_logar(erro, -1);
        return 0;
    }
    fisica.relogio = 0;
    FISICA_colisoes_reiniciar();
    // The contact hook is installed before any body exists, since bodies are created with the
    // custom material flag that makes the library call it.
    gContactAddedCallback = FISICA_contatoAdicionado;
    FISICA_construirMundo();
    fisica.emPasso = false;

    // The body vector and the tables are created only after the module is registered with the
    // engine, which owns them.
    fisica.corpos = engine_criarVetorPonteiro(FISICA_MODULO);
    FISICA_figuras_criarTabela();
    FISICA_colisoes_criarTabelas();
    FISICA_registrarCorpo();
    FISICA_figuras_registrar();

    FISICA_logar("M\xf3"
                 "dulo de f\xedsica iniciado com sucesso",
                 -1);
    return 1;
}

int fisica_atualizar(int tempo) {
    // Before a start, or after finalize, an update only reports success.
    if (!fisica.mundo) return 1;
    fisica.relogio += (ulongo)tempo;
    FISICA_logar("Atualizando m\xf3"
                 "dulo de f\xedsica com tempo atual",
                 (int)fisica.relogio);
    // Configurations advance first, so the values they write are in place before forces are read
    // and the world steps.
    engine_config_configurar(FISICA_MODULO, FISICA_MODELO_CORPO, fisica.relogio, tempo);
    engine_config_configurar(FISICA_MODULO, FISICA_MODELO_FIGURA, fisica.relogio, tempo);

    // Bodies the registry keeps no record of (no binding, nothing reading them) are read and
    // invalidated without asking it.
    unsigned comForca = std::max(engine_propriedade_pegarUltimaPosicao(
                                     FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_FORCA_X),
                                 engine_propriedade_pegarUltimaPosicao(
                                     FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_FORCA_Y));
    unsigned n = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, fisica.corpos);
    for (unsigned i = 1; i <= n; i++) {
        _fisica_corpo* c = FISICA_corpo(i);
        if (!c) continue;
        FISICA_logar("Ajustando corpo", (int)i);
        if (c->dinamico == 'S') {
            longo fx = c->forcaX, fy = c->forcaY;
            if (i <= comForca) {
                fx = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                   FISICA_CORPO_FORCA_X, i, nullptr);
                fy = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                   FISICA_CORPO_FORCA_Y, i, nullptr);
                // The body is fetched again after the two reads and skipped if it is gone, so that
                // a pointer taken before them is never used afterwards.
                c = FISICA_corpo(i);
                if (!c) continue;
            }
            // A stored force is scaled by 100 into world units. For example, forcaX = 3 applies
            // 300 along x. Torque is applied unscaled, and neither is applied to a non-dynamic
            // body.
            if (fx != 0 || fy != 0)
                c->rigido->applyCentralForce(
                    btVector3((btScalar)(fx * 100.0), (btScalar)(fy * 100.0), 0));
            if (c->torcao != 0) c->rigido->applyTorque(btVector3(0, 0, (btScalar)c->torcao));
        }
        FISICA_logar("Corpo ajustado", (int)i);
    }

    // While emPasso is set, FISICA_agendar queues work instead of running it. The flag must be
    // cleared before the queue runs, so that work done by the queue is not queued again.
    fisica.emPasso = true;
    // tempo is in milliseconds. For example, 16 becomes 0.016 s, stepped in fixed 1/60 s substeps.
    // With at most 10 substeps per call, at most 10/60 s is simulated, and any time beyond that is
    // dropped by the library.
    fisica.mundo->stepSimulation((btScalar)(tempo * 0.001), 10, btScalar(1.) / btScalar(60.));
    fisica.emPasso = false;
    for (const _fisica_pendencia& p : fisica.pendencias) FISICA_executar(p);
    fisica.pendencias.clear();

    // The size is read again, because work run from contact handlers or from the queue may have
    // added bodies during the step.
    n = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, fisica.corpos);
    unsigned comRegistro = 0;
    // This assumes that FISICA_CORPO_X through FISICA_CORPO_VELOCIDADE_ROTACAO are numbered in one
    // contiguous run. These are the properties a step changes. Invalidation stops at the highest
    // position any of them records.
    for (unsigned p = FISICA_CORPO_X; p <= FISICA_CORPO_VELOCIDADE_ROTACAO; p++)
        comRegistro =
            std::max(comRegistro,
                     engine_propriedade_pegarUltimaPosicao(FISICA_MODULO, FISICA_MODELO_CORPO, p));
    for (unsigned i = 1; i <= n && i <= comRegistro; i++) {
        if (!FISICA_corpo(i)) continue;
        engine_propriedades_invalidar(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                      FISICA_CORPO_VELOCIDADE_ROTACAO, i);
    }
    // The frame's collision bookkeeping is closed only after the step and the queued work are
    // done.
    FISICA_colisoes_encerrar();
    return 1;
}

int fisica_finalizar() {
    // Unlike the release inside fisica_iniciar, this also frees every body's registry records and
    // the body vector.
    FISICA_liberar(false);
    FISICA_logar("M\xf3"
                 "dulo de f\xedsica finalizado",
                 -1);
    return 1;
}

// --- Bodies ---

unsigned fisica_criarCorpo(unsigned id, longo x, longo y) {
    // A second body for the same entity is refused with 0, and the existing body is kept.
    if (FISICA_corpo(id)) {
        FISICA_logar("Corpo j\xe1 existe para entidade", (int)id);
        return 0;
    }
    // calloc zeroes every field. The fields that matter are still set explicitly below.
    _fisica_corpo* c = (_fisica_corpo*)calloc(1, sizeof(_fisica_corpo));
    // The body is stored at position id, so the entity id is the body's key. If storing fails,
    // nothing of the library has been built yet, and only the record is freed.
    char* erro = engine_vetorPonteiro_adicionarPonteiroEm(FISICA_MODULO, fisica.corpos, c, id);
    if (erro) {
        FISICA_logar("Falha ao criar corpo para entidade", (int)id);
        FISICA_logar(erro, -1);
        free(c);
        return 0;
    }
    // true enables the compound's dynamic bounds tree for its children. The compound starts empty,
    // and attached figures are added to it.
    btCompoundShape* composto = new btCompoundShape(true);
    btTransform inicio;
    inicio.setIdentity();
    // x and y are in tenths of a world unit. For example, (250, -40) starts the body at (25.0,
    // -4.0).
    inicio.setOrigin(btVector3((btScalar)(x * 0.1), (btScalar)(y * 0.1), 0));
    btDefaultMotionState* movimento = new btDefaultMotionState(inicio);
    // Mass 0 and zero inertia: the body starts with no mass. FISICA_mudarMassa only applies a mass
    // once the body is dynamic.
    btRigidBody::btRigidBodyConstructionInfo info(0, movimento, composto, btVector3(0, 0, 0));
    c->rigido = new btRigidBody(info);
    // The kinematic flag makes the body move only as it is told. The custom material flag makes
    // the library call gContactAddedCallback for its contacts.
    c->rigido->setCollisionFlags(c->rigido->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // The body never sleeps. Otherwise the library would stop simulating a body that holds still,
    // even while forces are being set on it.
    c->rigido->setActivationState(DISABLE_DEACTIVATION);
    c->rigido->setUserIndex((int)id); // orders the objects of a contact pair
    // A damping of 0.5 reads back as 1000 through FISICA_pegarDificuldadeMov and
    // FISICA_pegarDificuldadeRot.
    c->rigido->setDamping(0.5, 0.5);
    FISICA_agendar(FISICA_ADICIONAR, c->rigido);

    // A new body is kinematic with no mass and no forces. Its configuration and handler vectors
    // are created here and destroyed by FISICA_liberarCorpoRegistro.
    c->dinamico = 'N';
    c->massa = 0;
    c->forcaX = c->forcaY = c->torcao = 0;
    c->configuracoes = engine_criarVetorInteiro(FISICA_MODULO);
    c->tratadores = engine_criarVetorPonteiro(FISICA_MODULO);
    return id;
}

char* fisica_destruirCorpo(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    btCompoundShape* composto = FISICA_composto(c->rigido);
    // Children waiting for removal no longer lead to an attachment; and detaching a figure
    // takes its latest attachment, which need not be this child's, so loop until none is left.
    for (;;) {
        // The scan runs from the last child and stops at the first one that still has an
        // attachment. Children waiting for removal have a null user pointer, so they are skipped.
        _fisica_anexo* anexo = nullptr;
        for (int i = composto->getNumChildShapes() - 1; i >= 0 && !anexo; i--)
            anexo = (_fisica_anexo*)composto->getChildShape(i)->getUserPointer();
        if (!anexo) break;
        // A non-null result is an error. Stopping here avoids looping forever on an attachment
        // that cannot be removed.
        if (fisica_removerFiguraAnexada(id, anexo->figura)) break;
    }
    // The library body is kept aside before the record's vectors are released, and it is then
    // destroyed at once or after the step.
    btRigidBody* rigido = c->rigido;
    FISICA_liberarCorpoRegistro(c);
    FISICA_agendar(FISICA_DESTRUIR, rigido);
    return engine_vetorPonteiro_limparPonteiro(FISICA_MODULO, fisica.corpos, id);
}

// This answers 'S' or 'N', never an error. A stopped module answers 'N' for every id.
char fisica_existeCorpo(unsigned id) {
    return FISICA_corpo(id) ? 'S' : 'N';
}

// --- Properties of model 1 ---

longo FISICA_pegarX(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return 0;
    // The origin is scaled by 10 into tenths and truncated. For example, x = 25.37 reads as 253.
    return FISICA_truncar(FISICA_transformacao(c->rigido).getOrigin().x() * 10.0);
}

char* FISICA_mudarX(unsigned id, longo valor) {
    return FISICA_mover(id, valor, 0);
}

longo FISICA_pegarY(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return 0;
    return FISICA_truncar(FISICA_transformacao(c->rigido).getOrigin().y() * 10.0);
}

char* FISICA_mudarY(unsigned id, longo valor) {
    return FISICA_mover(id, valor, 1);
}

// The orientation in tenths of a degree, signed by the axis: -3600 to 3600, not truncated.
static double FISICA_rotacao(const btTransform& t) {
    // getAngle clamps w and getAxis falls back to (1, 0, 0) near the identity.
    btQuaternion q = t.getRotation();
    return (double)q.getAngle() * q.getAxis().z() * 1800.0 / FISICA_PI;
}

longo FISICA_pegarRotacao(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    return c ? FISICA_truncar(FISICA_rotacao(FISICA_transformacao(c->rigido))) : 0;
}

// valor is in tenths of a degree. For a kinematic body, 900 sets a quarter turn about z at once.
// For a dynamic body, the angular velocity is set so that the turn completes in one second.
char* FISICA_mudarRotacao(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    btTransform t = FISICA_transformacao(c->rigido);
    if (c->dinamico != 'S') {
        t.setRotation(btQuaternion(btVector3(0, 0, 1), (btScalar)(valor * FISICA_PI / 1800.0)));
        FISICA_escreverTransformacao(c->rigido, t);
    } else {
        // The short way round: the turn is brought into (-1800, 1800].
        double giro = fmod(valor - FISICA_rotacao(t), 3600.0);
        if (giro > 1800) giro -= 3600;
        if (giro <= -1800) giro += 3600;
        c->rigido->setAngularVelocity(btVector3(0, 0, (btScalar)(giro * FISICA_PI / 1800.0)));
    }
    return nullptr;
}

longo FISICA_pegarVelocidadeX(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    return c ? FISICA_truncar(c->rigido->getLinearVelocity().x()) : 0;
}

char* FISICA_mudarVelocidadeX(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    // Velocity can be set only on a dynamic body; a kinematic body is moved through FISICA_mudarX,
    // FISICA_mudarY and FISICA_mudarRotacao.
    if (c->dinamico != 'S') return FISICA_VELOCIDADE_PROIBIDA;
    btVector3 v = c->rigido->getLinearVelocity();
    // The y velocity is kept and z is forced to 0, so the body stays in the plane.
    c->rigido->setLinearVelocity(btVector3((btScalar)(valor * 0.1), v.y(), 0));
    return nullptr;
}

longo FISICA_pegarVelocidadeY(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    return c ? FISICA_truncar(c->rigido->getLinearVelocity().y()) : 0;
}

char* FISICA_mudarVelocidadeY(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    if (c->dinamico != 'S') return FISICA_VELOCIDADE_PROIBIDA;
    btVector3 v = c->rigido->getLinearVelocity();
    c->rigido->setLinearVelocity(btVector3(v.x(), (btScalar)(valor * 0.1), 0));
    return nullptr;
}

longo FISICA_pegarVelocidadeRot(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    return c ? FISICA_truncar(c->rigido->getAngularVelocity().z() * 10.0) : 0;
}

char* FISICA_mudarVelocidadeRot(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    // Angular velocity is set about z only, so the body turns within the plane.
    if (c->dinamico != 'S') return FISICA_VELOCIDADE_PROIBIDA;
    c->rigido->setAngularVelocity(btVector3(0, 0, (btScalar)(valor * 0.001)));
    return nullptr;
}

// Forces and torque are stored as given and applied in the update.
template <longo _fisica_corpo::*campo> static longo FISICA_pegarCampo(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    return c ? c->*campo : 0;
}
template <longo _fisica_corpo::*campo> static char* FISICA_mudarCampo(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    c->*campo = valor;
    return nullptr;
}

longo FISICA_pegarForcaX(unsigned id) {
    return FISICA_pegarCampo<&_fisica_corpo::forcaX>(id);
}
char* FISICA_mudarForcaX(unsigned id, longo valor) {
    return FISICA_mudarCampo<&_fisica_corpo::forcaX>(id, valor);
}
longo FISICA_pegarForcaY(unsigned id) {
    return FISICA_pegarCampo<&_fisica_corpo::forcaY>(id);
}
char* FISICA_mudarForcaY(unsigned id, longo valor) {
    return FISICA_mudarCampo<&_fisica_corpo::forcaY>(id, valor);
}
longo FISICA_pegarTorcao(unsigned id) {
    return FISICA_pegarCampo<&_fisica_corpo::torcao>(id);
}
char* FISICA_mudarTorcao(unsigned id, longo valor) {
    return FISICA_mudarCampo<&_fisica_corpo::torcao>(id, valor);
}

// An impulse is applied once and not stored, so reading it always gives 0.
longo FISICA_pegarImpulsoX(unsigned) {
    return 0;
}

char* FISICA_mudarImpulsoX(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    if (c->dinamico != 'S') return FISICA_IMPULSO_PROIBIDO;
    // valor × 10 is applied as a one-time change of momentum, and its effect on velocity depends
    // on the body's mass.
    c->rigido->applyCentralImpulse(btVector3((btScalar)(valor * 10.0), 0, 0));
    return nullptr;
}

longo FISICA_pegarImpulsoY(unsigned) {
    return 0;
}

char* FISICA_mudarImpulsoY(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    if (c->dinamico != 'S') return FISICA_IMPULSO_PROIBIDO;
    c->rigido->applyCentralImpulse(btVector3(0, (btScalar)(valor * 10.0), 0));
    return nullptr;
}

longo FISICA_pegarImpulsoRot(unsigned) {
    return 0;
}

char* FISICA_mudarImpulsoRot(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    if (c->dinamico != 'S') return FISICA_IMPULSO_PROIBIDO;
    // A torque impulse is scaled by 0.1, about z only.
    c->rigido->applyTorqueImpulse(btVector3(0, 0, (btScalar)(valor * 0.1)));
    return nullptr;
}

longo FISICA_pegarDificuldadeMov(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    // The stored damping is scaled by 2000. For example, the default 0.5 reads as 1000.
    return c ? FISICA_truncar(c->rigido->getLinearDamping() * 2000.0) : 0;
}

char* FISICA_mudarDificuldadeMov(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    // valor × 0.0005 inverts the read scale, so 1000 sets 0.5. The library clamps damping to [0,
    // 1], so any value above 2000 reads back as 2000. The angular damping is kept.
    c->rigido->setDamping((btScalar)(valor * 0.0005), c->rigido->getAngularDamping());
    return nullptr;
}

longo FISICA_pegarDificuldadeRot(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    return c ? FISICA_truncar(c->rigido->getAngularDamping() * 2000.0) : 0;
}

char* FISICA_mudarDificuldadeRot(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    // Only the angular damping changes; the linear damping is passed back unchanged.
    c->rigido->setDamping(c->rigido->getLinearDamping(), (btScalar)(valor * 0.0005));
    return nullptr;
}

longo FISICA_pegarMassa(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    return c ? c->massa : 0;
}

char* FISICA_mudarMassa(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    // Setting the same mass again returns early, before any refiling. A mass set on a non-dynamic
    // body is only stored, and FISICA_mudarDinamico applies it when the body becomes dynamic.
    if (valor < 0) return FISICA_MASSA_NEGATIVA;
    if (c->massa == valor) return nullptr;
    c->massa = valor;
    if (c->dinamico != 'S') return nullptr;
    btRigidBody* rigido = c->rigido;
    btTransform t = FISICA_transformacao(rigido);
    // Refiled in the world so that it is simulated as a body of the new mass.
    bool agora = !fisica.emPasso;
    // During a step the body is not taken out of the world. Only its re-adding is queued, and that
    // queue work removes it and adds it again.
    if (agora) fisica.mundo->removeRigidBody(rigido);
    // valor is in thousandths of a world mass unit. For example, 2000 gives a mass of 2.0, with
    // inertia taken from the compound's current children.
    btScalar massa = (btScalar)(valor * 0.001);
    btVector3 inercia(0, 0, 0);
    FISICA_composto(rigido)->calculateLocalInertia(massa, inercia);
    rigido->setMassProps(massa, inercia);
    rigido->updateInertiaTensor();
    if (agora)
        fisica.mundo->addRigidBody(rigido);
    else
        FISICA_agendar(FISICA_REINSERIR, rigido);
    // The position is restored from the motion state read before the change, and the linear
    // velocity is zeroed. A mass change therefore also stops the body's motion.
    rigido->setCenterOfMassTransform(t);
    rigido->setLinearVelocity(btVector3(0, 0, 0));
    return nullptr;
}

longo FISICA_pegarDinamico(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    return c ? c->dinamico : 0;
}

char* FISICA_mudarDinamico(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    if (valor == c->dinamico) return nullptr;
    // Any value other than 'S' is stored and treated as not dynamic.
    c->dinamico = (char)valor;
    btRigidBody* rigido = c->rigido;
    if (valor == 'S') {
        rigido->setCollisionFlags(rigido->getCollisionFlags() &
                                  ~btCollisionObject::CF_KINEMATIC_OBJECT);
        longo massa = c->massa;
        // The stored mass is zeroed first, so that FISICA_mudarMassa does not take the same-value
        // early return and really applies the mass.
        c->massa = 0;
        FISICA_mudarMassa(id, massa);
    } else {
        rigido->setCollisionFlags(rigido->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        // The body becomes kinematic again but keeps its mass properties. Refiling makes the world
        // treat it under the new flag.
        FISICA_agendar(FISICA_REINSERIR, rigido);
    }
    return nullptr;
}

longo FISICA_pegarPodeRodar(unsigned id) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return 'N';
    // The answer is 'S' only when the z factor is exactly 1, which is what FISICA_mudarPodeRodar
    // sets for 'S'.
    return c->rigido->getAngularFactor().z() == btScalar(1.0) ? 'S' : 'N';
}

char* FISICA_mudarPodeRodar(unsigned id, longo valor) {
    _fisica_corpo* c = FISICA_corpo(id);
    if (!c) return FISICA_CORPO_INVALIDO;
    // Any value other than 'S' sets all three factors to 0, so the body cannot be turned by
    // contacts or forces.
    btScalar fator = valor == 'S' ? 1 : 0;
    c->rigido->setAngularFactor(btVector3(fator, fator, fator));
    return nullptr;
}

// --- Configurations of bodies ---

unsigned fisica_configurarCorpo() {
    FISICA_logar("Configurando corpo", -1);
    // This returns the engine's id for a new body configuration. Points and time are added to it
    // by id before it is applied.
    return engine_criarConfig(FISICA_MODULO, FISICA_MODELO_CORPO);
}

unsigned fisica_config_criarPonto(unsigned config, unsigned destino, longo modo) {
    FISICA_logar("Criando ponto para a configura\xe7\xe3o de corpo", (int)config);
    return engine_config_criarPonto(FISICA_MODULO, FISICA_MODELO_CORPO, config, destino, modo);
}

char* fisica_config_passarTempo(unsigned config, longo tempo) {
    return engine_config_passarTempo(FISICA_MODULO, FISICA_MODELO_CORPO, config, tempo);
}

unsigned fisica_aplicarConfiguracao(unsigned config, unsigned corpo) {
    _fisica_corpo* c = FISICA_corpo(corpo);
    // A missing body answers 0, the same answer as a failed application.
    if (!c) return 0;
    unsigned aplicada =
        engine_config_aplicar(FISICA_MODULO, FISICA_MODELO_CORPO, config, corpo, fisica.relogio);
    // The application id is what fisica_cancelarConfiguracao needs; a failed application
    // is not recorded on the body.
    if (aplicada == 0) return 0;
    engine_vetorInteiro_adicionarNumero(FISICA_MODULO, c->configuracoes, (longo)aplicada);
    return aplicada;
}

char* fisica_cancelarConfiguracao(unsigned aplicada) {
    unsigned corpo =
        engine_configAplicada_pegarPosicao(FISICA_MODULO, FISICA_MODELO_CORPO, aplicada);
    if (char* erro = engine_config_cancelar(FISICA_MODULO, FISICA_MODELO_CORPO, aplicada))
        return dados_texto_concatenar(FISICA_ERRO_CANCELAR, erro);
    _fisica_corpo* c = FISICA_corpo(corpo);
    if (!c) return FISICA_CORPO_CONFIGURADO_INEXISTENTE;
    unsigned n = engine_vetorInteiro_pegarTamanho(FISICA_MODULO, c->configuracoes);
    // The search runs from the last entry, so if an id was recorded twice, the later entry is the
    // one removed.
    for (unsigned i = n; i >= 1; i--)
        if ((unsigned)engine_vetorInteiro_pegarNumero(FISICA_MODULO, c->configuracoes, i) ==
            aplicada)
            return engine_vetorInteiro_removerNumero(FISICA_MODULO, c->configuracoes, i);
    return FISICA_CONFIGURACAO_NAO_ENCONTRADA;
}

unsigned FISICA_quantidadeCorpos() {
    // This is the vector's size, so it includes cleared slots; each loop over bodies checks every
    // slot for null.
    return engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, fisica.corpos);
}
