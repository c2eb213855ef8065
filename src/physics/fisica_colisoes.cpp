// Collisions: the contact hook, collision records and their events, handlers and queries.
#include "physics/fisica_interno.h"

#include "core/entidades.h"
#include "core/entidades_interno.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

// --- Messages ---

static char FISICA_CORPO_INVALIDO_TRATAR[] = "Corpo invalido ao tratar colisoes";
static char FISICA_ERRO_TRATAR[] = "Erro ao tratar colisoes";
static char FISICA_CORPO_INVALIDO_CANCELAR[] = "Corpo invalido ao cancelar evento";
static char FISICA_EVENTO_INVALIDO[] = "Evento invalido a ser cancelado";
static char FISICA_COLISAO_INVALIDA[] = "Colisao invalida ao mudar cancelada";

static const double FISICA_PI = 3.14159265358979323846;
// A collision ends once its pair has not touched for more than this many ms.
static const ulongo FISICA_VALIDADE = 40;
// A change event needs a turn of more than this many tenths of a degree.
static const longo FISICA_VIRADA = 300;

// --- State ---

// The two sides of a collision, which identify it.
struct FISICA_par {
    unsigned corpo1, figura1, corpo2, figura2;
    bool operator==(const FISICA_par& outro) const {
        return corpo1 == outro.corpo1 && figura1 == outro.figura1 && corpo2 == outro.corpo2 &&
               figura2 == outro.figura2;
    }
};

struct FISICA_espalhar {
    size_t operator()(const FISICA_par& p) const {
        uint64_t a = ((uint64_t)p.corpo1 << 32 | p.figura1) * 0x9e3779b97f4a7c15ull;
        uint64_t b = ((uint64_t)p.corpo2 << 32 | p.figura2) * 0xc2b2ae3d27d4eb4full;
        return (size_t)(a ^ (b >> 7) ^ (b << 29));
    }
};

static struct {
    unsigned tabela; // persistent vector: position = collision id
    // The collision of each pair, found by numbers: the contact hook runs for every contact
    // point of every sub-step. Their text keys only order the ending scan.
    std::unordered_map<FISICA_par, unsigned, FISICA_espalhar> pares;
    unsigned maior; // the collision whose key sorts last, 0 when there is none
    unsigned atual;
    char iniciando;
    char terminando;
    fisica_chamador chamador;
} colisoes;

// --- The contact hook ---
//
// A contact handler may cancel a collision, and then the point must never reach the solver,
// including on the very first contact. Bullet's btManifoldResult stores each new point in
// the pair's contact cache first and only then calls gContactAddedCallback, ignoring its
// answer. So the dispatcher gets a near callback of our own that is the library's default
// one except for the result object (and the order of the pair's objects, see there):
// ResultadoContato builds the point exactly as the library does, asks
// gContactAddedCallback first, and only on true adds it (or replaces the cached point it
// matches). On false the point is dropped and the pair's cache emptied: points kept from
// earlier sub-steps would go on pushing a pair cancelled since. Compound shapes pass this
// result object down to their children's algorithms, so every point of every child pair
// goes through it, cached or not: a pair that stays in touch refreshes its collision in
// every sub-step while the caches, and the impulses the solver keeps in them, live on
// from frame to frame (with caches emptied each frame, bodies that may rotate never
// settle). Handlers therefore run in the middle of the library's pair iteration; that is
// why the world holds back body and compound changes until the step is over (fisica.cpp),
// and why a child detached meanwhile answers false here.

namespace {

// The circle a figure is, when it is one: its centre in the world and its radius.
bool FISICA_circulo(const btCollisionObjectWrapper* w, btVector3* centro, btScalar* raio) {
    const btCollisionShape* forma = w->getCollisionShape();
    if (forma->getShapeType() == CONVEX_2D_SHAPE_PROXYTYPE)
        forma = static_cast<const btConvex2dShape*>(forma)->getChildShape();
    if (forma->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    *centro = w->getWorldTransform().getOrigin();
    *raio = static_cast<const btSphereShape*>(forma)->getRadius();
    return true;
}

btVector3 FISICA_velocidadeEm(const btCollisionObjectWrapper* w, const btVector3& ponto) {
    const btRigidBody* r = btRigidBody::upcast(w->getCollisionObject());
    return r ? r->getVelocityInLocalPoint(ponto - r->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// Two circles still apart: the solver holds them along today's line of centres, so a circle
// that only grazes another one on its way (a foot rising past a rounded corner it stands
// beside, or falling past one) reads as closing in on it and is thrown sideways or held back.
// Their paths over this step are followed instead: a pass that grazes (comes no nearer than a
// hair's overlap) is held along the line of centres where they come nearest, across the
// motion; a pass that truly meets, along the line where it first touches.
const btScalar FISICA_RASPAO = btScalar(0.1); // library units: a tenth of a pixel

bool FISICA_normalNoEncontro(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                             btScalar passo, btVector3* normal, btVector3* pontoEmB,
                             btScalar* distancia) {
    btVector3 ca, cb;
    btScalar ra, rb;
    if (!FISICA_circulo(a, &ca, &ra) || !FISICA_circulo(b, &cb, &rb)) return false;
    btVector3 d = ca - cb;
    btVector3 v = FISICA_velocidadeEm(a, ca) - FISICA_velocidadeEm(b, cb);
    d.setZ(0), v.setZ(0);
    btScalar r = ra + rb, vv = v.length2();
    if (vv <= SIMD_EPSILON) return false;
    btScalar dv = d.dot(v);
    btScalar t = btMax(btScalar(0), btMin(-dv / vv, passo));
    if ((d + v * t).length() < r - FISICA_RASPAO) {
        // First touch: |d + v t| = r.
        btScalar discriminante = dv * dv - vv * (d.length2() - r * r);
        t = btMax(btScalar(0), (-dv - btSqrt(btMax(btScalar(0), discriminante))) / vv);
    }
    btVector3 encontro = d + v * t;
    if (encontro.length2() <= SIMD_EPSILON) return false;
    *normal = encontro.normalized();
    *pontoEmB = cb + *normal * rb;
    *distancia = d.dot(*normal) - r;
    return true;
}

class ResultadoContato : public btManifoldResult {
  public:
    ResultadoContato(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                     btScalar passo)
        : btManifoldResult(a, b), passo(passo) {}

    void addContactPoint(const btVector3& normalDado, const btVector3& pontoDado,
                         btScalar distanciaDada) override {
        btVector3 normalEmB = normalDado, pontoEmB = pontoDado;
        btScalar distancia = distanciaDada;
        if (distancia > 0) {
            const btCollisionObjectWrapper *a = m_body0Wrap, *b = m_body1Wrap;
            btVector3 n;
            btVector3 pb;
            btScalar dist;
            // Two circles touch at one point: the one kept from an earlier step, along an
            // older line of centres, would push along that line.
            if (FISICA_normalNoEncontro(a, b, passo, &n, &pb, &dist)) {
                normalEmB = n, pontoEmB = pb, distancia = dist;
                m_manifoldPtr->clearManifold();
            }
        }
        if (distancia > m_manifoldPtr->getContactBreakingThreshold()) return;
        const btCollisionObject* corpo0 = m_body0Wrap->getCollisionObject();
        const btCollisionObject* corpo1 = m_body1Wrap->getCollisionObject();
        bool trocado = m_manifoldPtr->getBody0() != corpo0;
        bool primeiro = m_manifoldPtr->getNumContacts() == 0;
        const btCollisionObjectWrapper* a = trocado ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* b = trocado ? m_body0Wrap : m_body1Wrap;

        btVector3 pontoEmA = pontoEmB + normalEmB * distancia;
        btManifoldPoint p(a->getCollisionObject()->getWorldTransform().invXform(pontoEmA),
                          b->getCollisionObject()->getWorldTransform().invXform(pontoEmB),
                          normalEmB, distancia);
        p.m_positionWorldOnA = pontoEmA;
        p.m_positionWorldOnB = pontoEmB;
        int cache = m_manifoldPtr->getCacheEntry(p);

        p.m_combinedFriction = gCalculateCombinedFrictionCallback(corpo0, corpo1);
        p.m_combinedRestitution = gCalculateCombinedRestitutionCallback(corpo0, corpo1);
        p.m_combinedRollingFriction = gCalculateCombinedRollingFrictionCallback(corpo0, corpo1);
        p.m_combinedSpinningFriction = gCalculateCombinedSpinningFrictionCallback(corpo0, corpo1);
        int bandeiras = corpo0->getCollisionFlags() | corpo1->getCollisionFlags();
        if (bandeiras & btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING) {
            p.m_combinedContactDamping1 = gCalculateCombinedContactDampingCallback(corpo0, corpo1);
            p.m_combinedContactStiffness1 =
                gCalculateCombinedContactStiffnessCallback(corpo0, corpo1);
            p.m_contactPointFlags |= BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING;
        }
        if (bandeiras & btCollisionObject::CF_HAS_FRICTION_ANCHOR)
            p.m_contactPointFlags |= BT_CONTACT_FLAG_FRICTION_ANCHOR;
        btPlaneSpace1(p.m_normalWorldOnB, p.m_lateralFrictionDir1, p.m_lateralFrictionDir2);
        p.m_partId0 = trocado ? m_partId1 : m_partId0;
        p.m_partId1 = trocado ? m_partId0 : m_partId1;
        p.m_index0 = trocado ? m_index1 : m_index0;
        p.m_index1 = trocado ? m_index0 : m_index1;

        // Every point of a manifold belongs to one pair of figures, so one collision: the
        // hook gets the one the points stored so far were for, and gives back the point's own.
        if (int n = m_manifoldPtr->getNumContacts())
            p.m_userPersistentData =
                m_manifoldPtr->getContactPoint(cache >= 0 ? cache : n - 1).m_userPersistentData;
        bool guardar = true;
        if (gContactAddedCallback && (bandeiras & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK))
            guardar =
                gContactAddedCallback(p, a, p.m_partId0, p.m_index0, b, p.m_partId1, p.m_index1);
        if (!guardar) {
            m_manifoldPtr->clearManifold();
            return;
        }
        if (cache >= 0) {
            // The library keeps the replaced point's user data.
            m_manifoldPtr->replaceContactPoint(p, cache);
            m_manifoldPtr->getContactPoint(cache).m_userPersistentData = p.m_userPersistentData;
        } else {
            m_manifoldPtr->addManifoldPoint(p);
        }
        if (gContactStartedCallback && primeiro) gContactStartedCallback(m_manifoldPtr);
    }

  private:
    btScalar passo;
};

} // namespace

static void FISICA_vizinhanca(btBroadphasePair& par, btCollisionDispatcher& despachante,
                              const btDispatcherInfo& info) {
    if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
        btCollisionDispatcher::defaultNearCallback(par, despachante, info);
        return;
    }
    btCollisionObject* a = (btCollisionObject*)par.m_pProxy0->m_clientObject;
    btCollisionObject* b = (btCollisionObject*)par.m_pProxy1->m_clientObject;
    // The body with the smaller id goes first, whatever order the broadphase made the pair
    // in: the normal between two flat faces carries rounding that depends on that order,
    // and the angle events show it (900 or 899 for a body resting on a floor).
    if (a->getUserIndex() > b->getUserIndex()) std::swap(a, b);
    if (!despachante.needsCollision(a, b)) return;
    btCollisionObjectWrapper envoltorioA(0, a->getCollisionShape(), a, a->getWorldTransform(), -1,
                                         -1);
    btCollisionObjectWrapper envoltorioB(0, b->getCollisionShape(), b, b->getWorldTransform(), -1,
                                         -1);
    if (!par.m_algorithm)
        par.m_algorithm =
            despachante.findAlgorithm(&envoltorioA, &envoltorioB, 0, BT_CONTACT_POINT_ALGORITHMS);
    if (!par.m_algorithm) return;
    ResultadoContato resultado(&envoltorioA, &envoltorioB, info.m_timeStep);
    par.m_algorithm->processCollision(&envoltorioA, &envoltorioB, info, &resultado);
}

// --- Internal helpers ---

static _fisica_colisao* FISICA_colisao(unsigned id) {
    return (_fisica_colisao*)engine_vetorPersistente_pegarPonteiro(FISICA_MODULO, colisoes.tabela,
                                                                   id);
}

// The body and figure of child indice of the object's compound, as side 1 of lado; false once
// the child is detached. Both numbers sit on the library's objects, which the step has just
// read, rather than in the attachment record.
static bool FISICA_ladoDo(const btCollisionObjectWrapper* objeto, int indice, FISICA_par* lado) {
    const btCollisionObject* corpo = objeto->getCollisionObject();
    const btCollisionShape* forma = corpo->getCollisionShape();
    if (!forma || !forma->isCompound()) return false;
    const btCompoundShape* composto = (const btCompoundShape*)forma;
    if (indice < 0 || indice >= composto->getNumChildShapes()) return false;
    const btCollisionShape* filho = composto->getChildShape(indice);
    if (!filho->getUserPointer()) return false;
    lado->corpo1 = (unsigned)corpo->getUserIndex();
    lado->figura1 = (unsigned)filho->getUserIndex();
    return true;
}

// Writes n in plain decimal followed by fim; returns the end.
static char* FISICA_escreverNumero(char* p, unsigned n, char fim) {
    char digitos[10];
    int k = 0;
    do {
        digitos[k++] = (char)('0' + n % 10);
        n /= 10;
    } while (n);
    while (k) *p++ = digitos[--k];
    *p++ = fim;
    return p;
}

// "corpo1-figura1-corpo2-figura2"
static void FISICA_chave(char* chave, const FISICA_par& par) {
    char* p = FISICA_escreverNumero(chave, par.corpo1, '-');
    p = FISICA_escreverNumero(p, par.figura1, '-');
    p = FISICA_escreverNumero(p, par.corpo2, '-');
    FISICA_escreverNumero(p, par.figura2, '\0');
}

// From the last handler to the first; a handler may remove handlers or the body itself.
static void FISICA_chamarTratadores(unsigned corpo) {
    _fisica_corpo* c = FISICA_corpo(corpo);
    if (!c) return;
    unsigned lista = c->tratadores;
    for (unsigned i = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, lista); i >= 1; i--) {
        c = FISICA_corpo(corpo);
        if (!c || c->tratadores != lista) return;
        _fisica_tratador* t =
            (_fisica_tratador*)engine_vetorPonteiro_pegarPonteiro(FISICA_MODULO, lista, i);
        if (!t) continue;
        unsigned entidade = t->entidade;
        const char* funcao = t->funcao;
        colisoes.chamador(entidade, funcao);
    }
}

static void FISICA_chamarColisao(unsigned id) {
    _fisica_colisao* col = FISICA_colisao(id);
    if (!col) return;
    unsigned corpo2 = col->corpo2;
    FISICA_chamarTratadores(col->corpo1);
    FISICA_chamarTratadores(corpo2);
}

static FISICA_par FISICA_parDe(const _fisica_colisao* col) {
    return {col->corpo1, col->figura1, col->corpo2, col->figura2};
}

// The collision whose key sorts last, found again after that one ended.
static void FISICA_acharMaior() {
    colisoes.maior = 0;
    const char* maior = nullptr;
    unsigned n = engine_vetorPersistente_pegarTamanho(FISICA_MODULO, colisoes.tabela);
    for (unsigned i = 1; i <= n; i++) {
        _fisica_colisao* col = FISICA_colisao(i);
        if (col && (!maior || strcmp(col->chave, maior) > 0)) {
            colisoes.maior = i;
            maior = col->chave;
        }
    }
}

static void FISICA_esquecer(unsigned id) {
    _fisica_colisao* col = FISICA_colisao(id);
    if (!col) return;
    colisoes.pares.erase(FISICA_parDe(col));
    engine_vetorPersistente_removerPosicao(FISICA_MODULO, colisoes.tabela, id);
    if (id == colisoes.maior) FISICA_acharMaior();
}

// --- Module plumbing ---

void FISICA_colisoes_reiniciar() {
    colisoes.atual = 0;
    colisoes.iniciando = 'N';
    colisoes.terminando = 'N';
    if (!colisoes.chamador) colisoes.chamador = entidades_entidade_chamarFuncao;
}

void FISICA_colisoes_criarTabelas() {
    colisoes.tabela = engine_criarVetorPersistente(FISICA_MODULO);
    colisoes.pares.clear();
    colisoes.maior = 0;
}

void FISICA_colisoes_liberar(bool reiniciar) {
    if (!reiniciar) {
        unsigned n = engine_vetorPersistente_pegarTamanho(FISICA_MODULO, colisoes.tabela);
        for (unsigned i = n; i >= 1; i--)
            engine_vetorPersistente_removerPosicao(FISICA_MODULO, colisoes.tabela, i);
        engine_destruirVetorPersistente(FISICA_MODULO, colisoes.tabela);
    }
    colisoes.pares.clear();
    colisoes.tabela = 0;
    colisoes.maior = 0;
    colisoes.atual = 0;
}

void FISICA_colisoes_instalar(btCollisionDispatcher* despachante) {
    despachante->setNearCallback(FISICA_vizinhanca);
}

void FISICA_mudarChamador(fisica_chamador chamador) {
    colisoes.chamador = chamador ? chamador : entidades_entidade_chamarFuncao;
}

bool FISICA_contatoAdicionado(btManifoldPoint& ponto, const btCollisionObjectWrapper* objeto0, int,
                              int indice0, const btCollisionObjectWrapper* objeto1, int,
                              int indice1) {
    FISICA_par lado0, lado1;
    // A child detached during this step waits for its removal: it touches nothing.
    if (!FISICA_ladoDo(objeto0, indice0, &lado0) || !FISICA_ladoDo(objeto1, indice1, &lado1))
        return false;
    bool trocado = lado1.corpo1 < lado0.corpo1 ||
                   (lado1.corpo1 == lado0.corpo1 && lado1.figura1 < lado0.figura1);
    const FISICA_par& primeiro = trocado ? lado1 : lado0;
    const FISICA_par& segundo = trocado ? lado0 : lado1;
    FISICA_par par = {primeiro.corpo1, primeiro.figura1, segundo.corpo1, segundo.figura1};

    // The collision the pair's points were stored for comes with the point; it still has to
    // be this pair's, since ids are reused.
    unsigned id = (unsigned)(uintptr_t)ponto.m_userPersistentData;
    _fisica_colisao* col = FISICA_colisao(id);
    bool nova = false;
    if (!col || !(FISICA_parDe(col) == par)) {
        auto guardado = colisoes.pares.find(par);
        nova = guardado == colisoes.pares.end();
        if (nova) {
            col = (_fisica_colisao*)calloc(1, sizeof(_fisica_colisao));
            id = col ? engine_vetorPersistente_adicionarPonteiro(FISICA_MODULO, colisoes.tabela,
                                                                 col)
                     : 0;
            if (!id) {
                free(col);
                return true;
            }
            colisoes.atual = id;
            colisoes.pares.emplace(par, id);
            col->corpo1 = par.corpo1;
            col->figura1 = par.figura1;
            col->corpo2 = par.corpo2;
            col->figura2 = par.figura2;
            FISICA_chave(col->chave, par);
            _fisica_colisao* maior = FISICA_colisao(colisoes.maior);
            if (!maior || strcmp(col->chave, maior->chave) > 0) colisoes.maior = id;
        } else {
            id = guardado->second;
            col = FISICA_colisao(id);
            if (!col) return true;
        }
    }
    ponto.m_userPersistentData = (void*)(uintptr_t)id;
    col->tempo = FISICA_relogio();

    // The library's normal lies on object 1 and points towards object 0; u points from
    // side 1 towards side 2.
    const btVector3& pontoA = trocado ? ponto.m_localPointB : ponto.m_localPointA;
    const btVector3& pontoB = trocado ? ponto.m_localPointA : ponto.m_localPointB;
    btVector3 u = trocado ? ponto.m_normalWorldOnB : -ponto.m_normalWorldOnB;
    double d = ponto.getDistance();
    col->x1 = FISICA_truncar(pontoA.x() * 1000.0);
    col->y1 = FISICA_truncar(pontoA.y() * 1000.0);
    col->x2 = FISICA_truncar(pontoB.x() * 1000.0);
    col->y2 = FISICA_truncar(pontoB.y() * 1000.0);
    // A resting pair gives the same normal point after point: its angle is kept.
    if (nova || u.x() != col->normalX || u.y() != col->normalY) {
        longo graus = FISICA_truncar(atan2((double)u.y(), (double)u.x()) * 1800.0 / FISICA_PI);
        col->angulo = (graus + 3600) % 3600;
        col->normalX = u.x();
        col->normalY = u.y();
    }
    col->impactoX = FISICA_truncar(u.x() * d * 10.0);
    col->impactoY = FISICA_truncar(u.y() * d * 10.0);

    bool chamou = true;
    if (nova) {
        col->cancelada = 'N';
        col->anguloAvisado = col->angulo;
        colisoes.iniciando = 'S';
        FISICA_chamarColisao(id);
        colisoes.iniciando = 'N';
    } else if (col->anguloAvisado < col->angulo - FISICA_VIRADA ||
               col->anguloAvisado > col->angulo + FISICA_VIRADA) {
        colisoes.atual = id;
        FISICA_chamarColisao(id);
        col = FISICA_colisao(id);
        if (col) col->anguloAvisado = col->angulo;
    } else {
        chamou = false;
    }

    // Handlers may have cancelled the collision or detached either figure.
    if (chamou) {
        col = FISICA_colisao(id);
        if (!col || !FISICA_ladoDo(objeto0, indice0, &lado0) ||
            !FISICA_ladoDo(objeto1, indice1, &lado1))
            return false;
    }
    if (col->cancelada == 'S') return false;
    _fisica_figura* f1 = FISICA_figura(col->figura1);
    _fisica_figura* f2 = FISICA_figura(col->figura2);
    if (f1 && f2) {
        ponto.m_combinedFriction = (btScalar)sqrt((double)f1->atrito * f2->atrito * 1e-6);
        ponto.m_combinedRestitution =
            (btScalar)sqrt((1000.0 - f1->amortecimento) * (1000.0 - f2->amortecimento) * 1e-6);
    }
    return true;
}

void FISICA_colisoes_encerrar() {
    colisoes.terminando = 'S';
    // The scan goes through the collisions in the ascending order of their text keys and ends
    // the first stale one it meets; every one it passes becomes the current collision on the
    // way, so with none stale the last key's is current.
    unsigned vencida = 0;
    const char* chaveVencida = nullptr;
    ulongo agora = FISICA_relogio();
    unsigned n = engine_vetorPersistente_pegarTamanho(FISICA_MODULO, colisoes.tabela);
    for (unsigned i = 1; i <= n; i++) {
        _fisica_colisao* col = FISICA_colisao(i);
        if (col && (ulongo)(agora - col->tempo) > FISICA_VALIDADE &&
            (!chaveVencida || strcmp(col->chave, chaveVencida) < 0)) {
            vencida = i;
            chaveVencida = col->chave;
        }
    }
    if (vencida) {
        colisoes.atual = vencida;
        FISICA_chamarColisao(vencida);
        FISICA_esquecer(vencida);
    } else if (colisoes.maior) {
        colisoes.atual = colisoes.maior;
    }
    colisoes.terminando = 'N';
}

// --- Handlers ---

char* fisica_tratarColisoes(unsigned entidade, unsigned corpo, const char* funcao) {
    _fisica_corpo* c = FISICA_corpo(corpo);
    if (!c) return FISICA_CORPO_INVALIDO_TRATAR;
    // Kept all the same: the warning comes again when it would have been called.
    if (colisoes.chamador == entidades_entidade_chamarFuncao)
        ENTIDADES_verificarFuncao(entidade, funcao, "fisica_tratarColisoes");
    _fisica_tratador* t = (_fisica_tratador*)calloc(1, sizeof(_fisica_tratador));
    t->entidade = entidade;
    t->funcao = funcao;
    if (!engine_vetorPonteiro_adicionarPonteiro(FISICA_MODULO, c->tratadores, t)) {
        free(t);
        return FISICA_ERRO_TRATAR;
    }
    return nullptr;
}

char* fisica_pararDeTratarColisoes(unsigned entidade, unsigned corpo) {
    _fisica_corpo* c = FISICA_corpo(corpo);
    if (!c) return FISICA_CORPO_INVALIDO_CANCELAR;
    for (unsigned i = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, c->tratadores); i >= 1;
         i--) {
        _fisica_tratador* t =
            (_fisica_tratador*)engine_vetorPonteiro_pegarPonteiro(FISICA_MODULO, c->tratadores, i);
        if (t && t->entidade == entidade)
            return engine_vetorPonteiro_removerPonteiro(FISICA_MODULO, c->tratadores, i);
    }
    return FISICA_EVENTO_INVALIDO;
}

// --- Queries ---

unsigned fisica_colisaoDoEvento() {
    return colisoes.atual;
}

char fisica_iniciandoColisao() {
    return colisoes.iniciando;
}

char fisica_terminandoColisao() {
    return colisoes.terminando;
}

unsigned fisica_colisao_pegarPrimeiroCorpo(unsigned colisao) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    return col ? col->corpo1 : 0;
}

unsigned fisica_colisao_pegarSegundoCorpo(unsigned colisao) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    return col ? col->corpo2 : 0;
}

unsigned fisica_colisao_pegarOutroCorpo(unsigned colisao, unsigned corpo) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 0;
    if (corpo == col->corpo1) return col->corpo2;
    if (corpo == col->corpo2) return col->corpo1;
    return 0;
}

unsigned fisica_colisao_pegarFigura(unsigned colisao, unsigned corpo) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 0;
    if (corpo == col->corpo1) return col->figura1;
    if (corpo == col->corpo2) return col->figura2;
    return 0;
}

longo fisica_colisao_pegarX(unsigned colisao, unsigned corpo) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 0;
    if (corpo == col->corpo1) return col->x1;
    if (corpo == col->corpo2) return col->x2;
    return 0;
}

longo fisica_colisao_pegarY(unsigned colisao, unsigned corpo) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 0;
    if (corpo == col->corpo1) return col->y1;
    if (corpo == col->corpo2) return col->y2;
    return 0;
}

longo fisica_colisao_pegarAngulo(unsigned colisao, unsigned corpo) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 0;
    if (corpo == col->corpo1) return col->angulo;
    return (col->angulo + 1800) % 3600;
}

// Negation that wraps instead of overflowing.
static longo FISICA_oposto(longo valor) {
    return (longo)(0u - (ulongo)valor);
}

longo fisica_colisao_pegarImpactoX(unsigned colisao, unsigned corpo) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 0;
    return corpo == col->corpo1 ? col->impactoX : FISICA_oposto(col->impactoX);
}

longo fisica_colisao_pegarImpactoY(unsigned colisao, unsigned corpo) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 0;
    return corpo == col->corpo1 ? col->impactoY : FISICA_oposto(col->impactoY);
}

char fisica_colisao_pegarCancelada(unsigned colisao) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    return col ? col->cancelada : 'N';
}

char* fisica_colisao_mudarCancelada(unsigned colisao, char cancelada) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return FISICA_COLISAO_INVALIDA;
    col->cancelada = cancelada;
    return nullptr;
}

char fisica_colisao_comFigura(unsigned colisao, unsigned corpo, unsigned figura) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 'N';
    bool lado = (corpo == col->corpo1 && figura == col->figura1) ||
                (corpo == col->corpo2 && figura == col->figura2);
    bool corpoQualquer = figura == 0 && (corpo == col->corpo1 || corpo == col->corpo2);
    bool figuraQualquer = corpo == 0 && (figura == col->figura1 || figura == col->figura2);
    return lado || corpoQualquer || figuraQualquer ? 'S' : 'N';
}

char fisica_colisao_entreCorpos(unsigned colisao, unsigned corpoA, unsigned corpoB) {
    _fisica_colisao* col = FISICA_colisao(colisao);
    if (!col) return 'N';
    auto casa = [](unsigned pedido, unsigned lado) { return pedido == 0 || pedido == lado; };
    bool direto = casa(corpoA, col->corpo1) && casa(corpoB, col->corpo2);
    bool inverso = casa(corpoA, col->corpo2) && casa(corpoB, col->corpo1);
    return direto || inverso ? 'S' : 'N';
}

unsigned FISICA_colisoes_quantidade() {
    return engine_vetorPersistente_pegarTamanho(FISICA_MODULO, colisoes.tabela);
}
