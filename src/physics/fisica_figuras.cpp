// Figures: the shapes attached to bodies, their material (model 2) and their configurations.
#include "physics/fisica_interno.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// --- Messages ---

static char FISICA_FIGURA_INVALIDA[] = "Figura invalida";
// Errors are returned as pointers to these static strings, while a null return means success.
static char FISICA_NAO_POLIGONO[] = "Figura nao e poligono";
static char FISICA_CORPO_NAO_ENCONTRADO[] = "Corpo nao encontrado";
static char FISICA_FIGURA_NAO_ENCONTRADA[] = "Figura nao encontrada";
static char FISICA_ERRO_ANEXAR[] = "Erro ao anexar figura";
static char FISICA_ENTIDADE_INVALIDA[] = "Entidade invalida";
static char FISICA_ANEXADA_INVALIDA[] = "Figura anexada invalida";
static char FISICA_DENSIDADE_NEGATIVA[] = "Densidade negativa";
static char FISICA_ATRITO_NEGATIVO[] = "Atrito negativo";
static char FISICA_AMORTECIMENTO_FORA[] = "Amortecimento fora da faixa de 0 a 100%";

// The figure's rows, whose bounds the setters enforce.
static constexpr engine_linha FISICA_LINHAS_FIGURA[] = {FISICA_TABELA_FIGURA(FISICA_LINHA)};

// --- State ---

static struct {
    unsigned tabela; // persistent vector: position = figure id
    // Every figure shape made, so that they can be released even after an engine reset.
    std::vector<btConvexShape*> formas;
} figuras;

// --- Internal helpers ---

_fisica_figura* FISICA_figura(unsigned id) {
    return (_fisica_figura*)engine_vetorPersistente_pegarPonteiro(FISICA_MODULO, figuras.tabela,
                                                                  id);
}

static btCompoundShape* FISICA_compostoDe(_fisica_corpo* c) {
    return (btCompoundShape*)c->rigido->getCollisionShape();
}

// The figure's bounding box under the identity, margins included.
static void FISICA_caixa(_fisica_figura* f, btVector3& minimo, btVector3& maximo) {
    // An identity transform measures the box in the figure's own frame, whatever body or offset it
    // is attached with.
    btTransform identidade;
    identidade.setIdentity();
    f->forma->getAabb(identidade, minimo, maximo);
}

// Stores a new record of this kind; its shape is built by the caller. 0 if refused.
static unsigned FISICA_novaFigura(int tipo, const char* erro, _fisica_figura** saida) {
    // calloc leaves forma null until the caller stores a shape, and anexos zero until it is
    // created below.
    _fisica_figura* f = (_fisica_figura*)calloc(1, sizeof(_fisica_figura));
    unsigned id = engine_vetorPersistente_adicionarPonteiro(FISICA_MODULO, figuras.tabela, f);
    // A table that refuses the record yields id 0: the error is logged and the zeroed record
    // freed.
    if (!id) {
        FISICA_logar(erro, -1);
        free(f);
        return 0;
    }
    f->tipo = tipo;
    // Defaults for a new figure are density 1000, friction 500 and damping 500.
    f->densidade = 1000;
    f->atrito = 500;
    f->amortecimento = 500;
    f->anexos = engine_criarVetorPonteiro(FISICA_MODULO);
    *saida = f;
    return id;
}

static void FISICA_guardarForma(_fisica_figura* f, btConvexShape* forma) {
    f->forma = forma;
    // The shape is also listed in figuras.formas so that liberar deletes it whether or not the
    // table still holds the record.
    figuras.formas.push_back(forma);
}

static btConvex2dShape* FISICA_envolver(_fisica_figura* f, _fisica_anexo* anexo) {
    // Each attachment gets its own wrapper, but they all wrap the one shape the figure holds, so
    // adding a point to a polygon changes it on every body at once.
    btConvex2dShape* envoltorio = new btConvex2dShape(f->forma);
    envoltorio->setUserPointer(anexo);
    // The contact hook reads the figure here, beside the shape the library has just used.
    envoltorio->setUserIndex((int)anexo->figura);
    anexo->forma = envoltorio;
    return envoltorio;
}

// Adds to a body's mass, stopping at the largest mass instead of wrapping round; the mass
// setter refuses a sum below 0, so the body keeps the mass it had.
static void FISICA_somarMassa(unsigned corpo, int64_t acrescimo) {
    // The sum is taken in 64 bits and then clamped; 2,000,000,000 plus 500,000,000 gives
    // 2,147,483,647.
    int64_t massa = (int64_t)FISICA_pegarMassa(corpo) + acrescimo;
    if (massa > INT32_MAX) massa = INT32_MAX;
    if (massa < INT32_MIN) massa = INT32_MIN;
    FISICA_mudarMassa(corpo, (longo)massa);
}

// --- Module plumbing ---

void FISICA_figuras_criarTabela() {
    // The table must exist before any figure is created or looked up; liberar sets it back to 0.
    figuras.tabela = engine_criarVetorPersistente(FISICA_MODULO);
}

// One entry per row of FISICA_LINHAS_FIGURA, pairing each property with its getter and setter.
static constexpr engine_acesso FISICA_ACESSOS_FIGURA[] = {
    {FISICA_FIGURA_DENSIDADE, FISICA_figura_pegarDensidade, FISICA_figura_mudarDensidade, 'S'},
    {FISICA_FIGURA_ATRITO, FISICA_figura_pegarAtrito, FISICA_figura_mudarAtrito, 'S'},
    {FISICA_FIGURA_AMORTECIMENTO_QUIQUE, FISICA_figura_pegarAmortecimento,
     FISICA_figura_mudarAmortecimento, 'S'},
};
// Checked at compile time, so adding a row to the table without its accessors fails to build.
static_assert(engine_tabela_confere(FISICA_LINHAS_FIGURA, "FISICA_FIGURA_", FISICA_ACESSOS_FIGURA),
              "each row of the figure's table has its functions, in the table's order");

void FISICA_figuras_registrar() {
    engine_registrarModelo(FISICA_MODULO, FISICA_MODELO_FIGURA);
    engine_registrarTabela(FISICA_MODULO, FISICA_MODELO_FIGURA, FISICA_LINHAS_FIGURA,
                           "FISICA_FIGURA_", FISICA_ACESSOS_FIGURA);
}

// In a normal release each figure is visited from the last id down to 1, its attachment vector
// emptied and destroyed, and its slot removed before the table itself goes; with reiniciar only
// the library shapes are deleted.
void FISICA_figuras_liberar(bool reiniciar) {
    if (!reiniciar) {
        unsigned n = engine_vetorPersistente_pegarTamanho(FISICA_MODULO, figuras.tabela);
        for (unsigned i = n; i >= 1; i--) {
            _fisica_figura* f = FISICA_figura(i);
            if (!f) continue;
            for (unsigned k = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, f->anexos); k >= 1;
                 k--)
                engine_vetorPonteiro_removerPonteiro(FISICA_MODULO, f->anexos, k);
            engine_destruirVetorPonteiro(FISICA_MODULO, f->anexos);
            engine_vetorPersistente_removerPosicao(FISICA_MODULO, figuras.tabela, i);
        }
        engine_destruirVetorPersistente(FISICA_MODULO, figuras.tabela);
    }
    // The shapes are deleted after the records, and the list is cleared so a later release does
    // not delete them twice.
    for (btConvexShape* forma : figuras.formas) delete forma;
    figuras.formas.clear();
    figuras.tabela = 0;
}

// --- Creators ---

unsigned fisica_criarRetangulo(int largura, int altura) {
    // Zero or negative sizes are refused with 0 before any record is stored.
    if (largura <= 0 || altura <= 0) {
        FISICA_logar("Dimensoes incorretas ao criar quadrilatero", -1);
        return 0;
    }
    _fisica_figura* f;
    unsigned id = FISICA_novaFigura(FISICA_RETANGULO, "Erro ao criar quadrilatero", &f);
    if (id)
        FISICA_guardarForma(
            f, new btBoxShape(btVector3((btScalar)(largura * 0.05), (btScalar)(altura * 0.05), 5)));
    return id;
}

unsigned fisica_criarCirculo(unsigned raio) {
    if (raio == 0) {
        FISICA_logar("Raio incorreto ao criar circulo", -1);
        // A zero radius returns 4294967295, while a refused record returns 0.
        return 4294967295u;
    }
    _fisica_figura* f;
    unsigned id = FISICA_novaFigura(FISICA_CIRCULO, "Erro ao criar circulo", &f);
    // The radius is scaled by 0.1, so 15 becomes 1.5.
    if (id) FISICA_guardarForma(f, new btSphereShape((btScalar)(raio * 0.1)));
    return id;
}

unsigned fisica_criarLinha(int x1, int y1, int x2, int y2) {
    _fisica_figura* f;
    unsigned id = FISICA_novaFigura(FISICA_LINHA, "Erro ao criar linha", &f);
    if (!id) return 0;
    // s is the sign of x1 - x2; ends with the same x have none, and are built like a line
    // drawn left to right, which gives a sound band instead of 0/0.
    double s = (double)x1 - (double)x2 > 0 ? 1.0 : -1.0;
    // The band reaches one unit past each end and one unit to either side: (0,0) to (100,0) gives
    // s = -1 and points (-1,1), (-1,-1), (11,-1), (11,1).
    btConvexHullShape* casco = new btConvexHullShape();
    casco->addPoint(btVector3((btScalar)(x1 * 0.1 + s), (btScalar)(y1 * 0.1 - s), 0));
    casco->addPoint(btVector3((btScalar)(x1 * 0.1 + s), (btScalar)(y1 * 0.1 + s), 0));
    casco->addPoint(btVector3((btScalar)(x2 * 0.1 - s), (btScalar)(y2 * 0.1 + s), 0));
    casco->addPoint(btVector3((btScalar)(x2 * 0.1 - s), (btScalar)(y2 * 0.1 - s), 0));
    FISICA_guardarForma(f, casco);
    return id;
}

unsigned fisica_criarPoligono() {
    _fisica_figura* f;
    unsigned id = FISICA_novaFigura(FISICA_POLIGONO, "Erro ao criar poligono", &f);
    // The hull starts empty and gains points only through fisica_poligono_adicionarPonto; until
    // then its outline is empty and is not drawn.
    if (id) FISICA_guardarForma(f, new btConvexHullShape());
    return id;
}

char* fisica_poligono_adicionarPonto(unsigned figura, int x, int y) {
    _fisica_figura* f = FISICA_figura(figura);
    if (!f) return FISICA_FIGURA_INVALIDA;
    // Only polygons are built on a hull that takes extra points.
    if (f->tipo != FISICA_POLIGONO) return FISICA_NAO_POLIGONO;
    ((btConvexHullShape*)f->forma)
        ->addPoint(btVector3((btScalar)(x * 0.1), (btScalar)(y * 0.1), 0));
    // The compounds keep their children's bounds: replace each wrapper so they are recomputed.
    for (unsigned i = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, f->anexos); i >= 1; i--) {
        _fisica_anexo* anexo =
            (_fisica_anexo*)engine_vetorPonteiro_pegarPonteiro(FISICA_MODULO, f->anexos, i);
        _fisica_corpo* c = anexo ? FISICA_corpo(anexo->corpo) : nullptr;
        if (!c) continue;
        btCompoundShape* composto = FISICA_compostoDe(c);
        btTransform local;
        local.setIdentity();
        // The child's current offset is found by searching from the last child back; if the
        // wrapper is not found, the identity is used.
        for (int k = composto->getNumChildShapes() - 1; k >= 0; k--) {
            if (composto->getChildShape(k) == anexo->forma) {
                local = composto->getChildTransform(k);
                break;
            }
        }
        // The old wrapper must be removed before FISICA_envolver overwrites anexo->forma, which is
        // the only handle to it; the new wrapper goes back in at the same offset.
        FISICA_compostoRemover(composto, anexo->forma);
        composto->addChildShape(local, FISICA_envolver(f, anexo));
    }
    return nullptr;
}

// --- Attaching ---

char* fisica_anexarFigura(unsigned corpo, unsigned figura, int x, int y) {
    _fisica_corpo* c = FISICA_corpo(corpo);
    if (!c) return FISICA_CORPO_NAO_ENCONTRADO;
    _fisica_figura* f = FISICA_figura(figura);
    if (!f) return FISICA_FIGURA_NAO_ENCONTRADA;
    // The body and figure are both checked before anything is allocated; if the vector refuses the
    // record it is freed.
    _fisica_anexo* anexo = (_fisica_anexo*)calloc(1, sizeof(_fisica_anexo));
    if (!engine_vetorPonteiro_adicionarPonteiro(FISICA_MODULO, f->anexos, anexo)) {
        free(anexo);
        return FISICA_ERRO_ANEXAR;
    }
    btVector3 minimo, maximo;
    FISICA_caixa(f, minimo, maximo);
    btTransform local;
    local.setIdentity();
    // The offset adds half the bounding box's size, so for shapes centred on their origin, such as
    // boxes and circles, (x, y) becomes roughly the box's lower-left corner in engine units.
    local.setOrigin(btVector3((btScalar)(x * 0.1 + (maximo.x() - minimo.x()) / 2.0),
                              (btScalar)(y * 0.1 + (maximo.y() - minimo.y()) / 2.0), 0));
    // Both ids are set before wrapping, since FISICA_envolver copies figura into the wrapper's
    // user index.
    anexo->figura = figura;
    anexo->corpo = corpo;
    FISICA_compostoDe(c)->addChildShape(local, FISICA_envolver(f, anexo));

    // Mass grows by the bounding sphere's radius times the density.
    btScalar raio = (maximo - minimo).length() * btScalar(0.5);
    // Ignoring margins, a 4 by 2 box has a diagonal of about 4.47, a radius of 2.236 truncated to
    // 2, and at density 1000 adds 2000 to the mass.
    FISICA_somarMassa(corpo, (int64_t)FISICA_truncar(raio) * f->densidade);
    return nullptr;
}

char* fisica_removerFiguraAnexada(unsigned corpo, unsigned figura) {
    _fisica_corpo* c = FISICA_corpo(corpo);
    if (!c) return FISICA_ENTIDADE_INVALIDA;
    _fisica_figura* f = FISICA_figura(figura);
    if (!f) return FISICA_FIGURA_INVALIDA;
    // The newest attachment of this figure to the body is found and removed, one per call; the
    // body's mass is left as it is.
    for (unsigned i = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, f->anexos); i >= 1; i--) {
        _fisica_anexo* anexo =
            (_fisica_anexo*)engine_vetorPonteiro_pegarPonteiro(FISICA_MODULO, f->anexos, i);
        if (!anexo || anexo->corpo != corpo) continue;
        FISICA_compostoRemover(FISICA_compostoDe(c), anexo->forma);
        return engine_vetorPonteiro_removerPonteiro(FISICA_MODULO, f->anexos, i);
    }
    return FISICA_ANEXADA_INVALIDA;
}

// --- Properties of model 2 ---

static bool FISICA_fora(unsigned propriedade, longo valor) {
    // The property's row gives its bounds; an unknown property counts as within range.
    const engine_linha* linha = engine_tabela_linha(
        FISICA_LINHAS_FIGURA, sizeof FISICA_LINHAS_FIGURA / sizeof *FISICA_LINHAS_FIGURA,
        propriedade);
    return linha && engine_linha_fora(*linha, valor);
}

longo FISICA_figura_pegarDensidade(unsigned id) {
    _fisica_figura* f = FISICA_figura(id);
    return f ? f->densidade : 0;
}

char* FISICA_figura_mudarDensidade(unsigned id, longo valor) {
    _fisica_figura* f = FISICA_figura(id);
    if (!f) return FISICA_FIGURA_INVALIDA;
    if (FISICA_fora(FISICA_FIGURA_DENSIDADE, valor)) return FISICA_DENSIDADE_NEGATIVA;
    // An unchanged value returns early, so no body's mass is touched.
    if (valor == f->densidade) return nullptr;
    int64_t delta = (int64_t)valor - f->densidade;
    f->densidade = valor;
    // A density change weighs the bounding box's area, not the sphere used when attaching.
    btVector3 minimo, maximo;
    FISICA_caixa(f, minimo, maximo);
    // The box's sides are in library units, so the area is multiplied by 10 squared: a 4 by 2 box
    // gives 800, and raising density from 1000 to 1500 adds 400,000.
    double area = (double)(maximo.x() - minimo.x()) * (double)(maximo.y() - minimo.y()) * 100.0;
    int64_t acrescimo = delta * FISICA_truncar(area);
    unsigned n = engine_vetorPonteiro_pegarTamanho(FISICA_MODULO, f->anexos);
    // Each attachment adds the change once, so a body holding the figure twice gets it twice.
    for (unsigned i = 1; i <= n; i++) {
        _fisica_anexo* anexo =
            (_fisica_anexo*)engine_vetorPonteiro_pegarPonteiro(FISICA_MODULO, f->anexos, i);
        if (anexo) FISICA_somarMassa(anexo->corpo, acrescimo);
    }
    return nullptr;
}

longo FISICA_figura_pegarAtrito(unsigned id) {
    _fisica_figura* f = FISICA_figura(id);
    return f ? f->atrito : 0;
}

char* FISICA_figura_mudarAtrito(unsigned id, longo valor) {
    _fisica_figura* f = FISICA_figura(id);
    if (!f) return FISICA_FIGURA_INVALIDA;
    if (FISICA_fora(FISICA_FIGURA_ATRITO, valor)) return FISICA_ATRITO_NEGATIVO;
    // Friction is only stored in the record here.
    f->atrito = valor;
    return nullptr;
}

longo FISICA_figura_pegarAmortecimento(unsigned id) {
    _fisica_figura* f = FISICA_figura(id);
    return f ? f->amortecimento : 0;
}

char* FISICA_figura_mudarAmortecimento(unsigned id, longo valor) {
    _fisica_figura* f = FISICA_figura(id);
    if (!f) return FISICA_FIGURA_INVALIDA;
    if (FISICA_fora(FISICA_FIGURA_AMORTECIMENTO_QUIQUE, valor)) return FISICA_AMORTECIMENTO_FORA;
    f->amortecimento = valor;
    return nullptr;
}

// --- Configurations of figures ---

unsigned fisica_configurarFigura() {
    FISICA_logar("Configurando figura", -1);
    // The new configuration belongs to the figure model, so its points use this model's table.
    return engine_criarConfig(FISICA_MODULO, FISICA_MODELO_FIGURA);
}

unsigned fisica_configFigura_criarPonto(unsigned config, unsigned destino, longo modo) {
    FISICA_logar("Criando ponto para a configura\xe7\xe3o de figura", (int)config);
    return engine_config_criarPonto(FISICA_MODULO, FISICA_MODELO_FIGURA, config, destino, modo);
}

char* fisica_configFigura_passarTempo(unsigned config, longo tempo) {
    return engine_config_passarTempo(FISICA_MODULO, FISICA_MODELO_FIGURA, config, tempo);
}

unsigned fisica_aplicarConfigFigura(unsigned config, unsigned figura) {
    // An unknown figure returns 0 without applying anything; otherwise the configuration starts at
    // the module's current clock.
    if (!FISICA_figura(figura)) return 0;
    return engine_config_aplicar(FISICA_MODULO, FISICA_MODELO_FIGURA, config, figura,
                                 FISICA_relogio());
}

char* fisica_cancelarConfigFigura(unsigned aplicada) {
    return engine_config_cancelar(FISICA_MODULO, FISICA_MODELO_FIGURA, aplicada);
}
