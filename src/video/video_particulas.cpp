// Particle systems: copies of a base drawable emitted over an area and moved every frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "video/video_interno.h"

static char VIDEO_PARTICULAS_INVALIDO[] = "Sistema de particulas invalido";
static char VIDEO_CONFIGURACAO_AUSENTE[] = "Configuracao nao encontrada no sistema de particulas";
static char VIDEO_BASE_INVALIDA[] = "Impresao do sistema invalida";

// Only drawables of the particles kind yield data, so every accessor below rejects ids of other
// kinds.
static _video_particulas* VIDEO_particulasDe(unsigned id) {
    _video_impressao* impressao = VIDEO_pegarImpressao(id);
    if (!impressao || impressao->tipo != VIDEO_PARTICULAS) return nullptr;
    return (_video_particulas*)impressao->dados;
}

// Counts live particles, which can be fewer than slots: VIDEO_particulas_soltar empties a slot,
// and the list is only compacted during the next draw.
static unsigned VIDEO_quantidade(const _video_particulas* p) {
    return p->vivas;
}

// Appends to the particle list; false when it cannot grow.
static bool VIDEO_acrescentar(_video_particulas* p, const _video_particula& particula) {
    // Capacity starts at 16 and doubles, stopping at 2^27 entries so the byte count stays bounded.
    // slots counts used entries, including emptied ones, and vivas counts only live ones.
    if (p->slots == p->capacidade) {
        if (p->capacidade >= (1u << 27)) return false;
        unsigned capacidade = p->capacidade ? 2 * p->capacidade : 16;
        auto* novas = (_video_particula*)realloc(p->particulas,
                                                 (size_t)capacidade * sizeof(_video_particula));
        if (!novas) return false;
        p->particulas = novas;
        p->capacidade = capacidade;
    }
    p->particulas[p->slots++] = particula;
    p->vivas++;
    return true;
}

// --- Sampling ---

// Uniform in [0, 1).
static double VIDEO_uniforme() {
    return (rand() % 32767) / 32767.0;
}

// Where a sample lies between the centre (1) and the edge (-1) of its area; 0 spreads evenly.
static double VIDEO_fatorCentral(longo centralidade) {
    // Centrality is clamped to ±1000. The sample is u raised to 10^(-0.0012 c). With c = 500 the
    // exponent is about 0.25, so u = 0.5 gives about 0.84, near the centre. With c = -500 the
    // exponent is about 3.98, so f - 1 comes out near -0.94, out by the edge.
    if (centralidade == 0) return 0;
    if (centralidade <= -1000) return -1;
    if (centralidade >= 1000) return 1;
    double f = pow(VIDEO_uniforme(), pow(10.0, -centralidade * 0.0012));
    return centralidade < 0 ? f - 1 : f;
}

// A point of the area of half extents (hw, hh) about its centre. An evenly spread sample has
// the relative radius r0 (0 centre, 1 edge); f > 0 pulls it in to r0 (1 - f), f < 0 pushes it
// out to r0 + (1 - r0)(-f). Ellipses use polar samples (r0 = sqrt(u) keeps the density even),
// rectangles the largest of the two relative coordinates; the low two bits of a random number
// choose the quadrant.
static void VIDEO_amostrar(double f, bool elipse, double hw, double hh, double* x, double* y) {
    double dx, dy, r0;
    if (elipse) {
        double a = VIDEO_uniforme() * VIDEO_PI / 2;
        dx = cos(a), dy = sin(a);
        r0 = sqrt(VIDEO_uniforme());
    } else {
        double ux = VIDEO_uniforme(), uy = VIDEO_uniforme();
        // With ux 0.3 and uy 0.6, r0 is 0.6 and the direction is (0.5, 1). With f = 0 the point is
        // (0.3 hw, 0.6 hh), the sample itself.
        r0 = ux > uy ? ux : uy;
        if (r0 > 0)
            dx = ux / r0, dy = uy / r0;
        else
            dx = 1, dy = 0;
    }
    double r = f >= 0 ? r0 * (1 - f) : r0 + (1 - r0) * -f;
    int quadrante = rand() & 3;
    *x = dx * r * hw * ((quadrante & 1) ? -1 : 1);
    *y = dy * r * hh * ((quadrante & 2) ? -1 : 1);
}

static void VIDEO_girar(double* x, double* y, longo decimos) {
    // decimos is in tenths of a degree, so 900 is a quarter turn.
    double a = decimos * VIDEO_PI / 1800.0, c = cos(a), s = sin(a);
    double nx = *x * c - *y * s, ny = *x * s + *y * c;
    *x = nx, *y = ny;
}

// How many particles this frame, from the 31-bit accumulator and the constancy.
static uint32_t VIDEO_aEmitir(_video_particulas* p, unsigned tempo) {
    // Below 1, nothing is emitted and the accumulator is left as it is.
    if (p->frequencia < 1) return 0;
    // The accumulator holds the fractional part in 31 bits. With frequencia 30 and tempo 50000, 30
    // * 50000 / 1000000 = 1.5, so one particle comes now and half is carried; the next equal frame
    // reaches 2.0 and emits two. The 128-bit product cannot overflow.
    unsigned __int128 a =
        (unsigned __int128)(uint32_t)p->frequencia * tempo * (1u << 31) / 1000000 +
        (uint32_t)p->acumulador;
    uint32_t n = (uint32_t)(a >> 31);
    p->acumulador = (longo)(uint32_t)(a & 0x7fffffff);
    if (n == 0 || p->constancia == 1000) return n;
    // Constancy 0 draws uniformly from [0, 2n), so the mean stays near n.
    if (p->constancia == 0) {
        uint32_t dobro = 2 * n;
        return dobro ? (uint32_t)rand() % dobro : (uint32_t)rand();
    }
    // Otherwise a fixed part c*n/1000 is added to a random part below n(1000-c)/500. With n 10 and
    // c 500, that gives 5 plus 0 to 9.
    uint32_t c = (uint32_t)p->constancia;
    uint32_t limite = n * (1000 - c) / 500;
    uint32_t variavel = limite ? (uint32_t)rand() % limite : 0;
    return variavel + c * n / 1000;
}

// --- Interface ---

unsigned video_criarParticulas(unsigned base) {
    _video_impressao* b = VIDEO_pegarImpressao(base);
    if (!b) {
        VIDEO_avisar("video_criarParticulas: a impressão %u não existe", base);
        return 0;
    }
    auto* p = (_video_particulas*)calloc(1, sizeof(_video_particulas));
    if (!p) return 0;
    p->impressao = base;
    // Constancy 1000 emits exact counts. Frequency starts at 0 from calloc, so nothing is emitted
    // until it is set.
    p->constancia = 1000;
    p->morrendo = 'N';
    p->configuracoes = engine_criarVetorInteiro(VIDEO_MODULO);
    // If either allocation fails, everything is released and 0 is returned.
    unsigned id = p->configuracoes ? VIDEO_criarImpressao(VIDEO_PARTICULAS, p) : 0;
    if (!id) {
        if (p->configuracoes) engine_destruirVetorInteiro(VIDEO_MODULO, p->configuracoes);
        free(p);
        return 0;
    }
    // The base counts one more use here, given back in VIDEO_particulas_liberar.
    VIDEO_usarBase(VIDEO_pegarImpressao(base));
    return id;
}

// --- Properties 10 to 25 ---

static longo VIDEO_pegar(unsigned) {
    return 0;
}

static char* VIDEO_mudar(unsigned, longo) {
    return nullptr;
}

// One getter and one setter per longo field, picked by member pointer. The setter stores any value
// unchecked, and both refuse ids that are not particle systems.
template <longo _video_particulas::*campo> static longo VIDEO_particulas_pegar(unsigned id) {
    _video_particulas* p = VIDEO_particulasDe(id);
    return p ? p->*campo : 0;
}

template <longo _video_particulas::*campo>
static char* VIDEO_particulas_mudar(unsigned id, longo valor) {
    _video_particulas* p = VIDEO_particulasDe(id);
    if (!p) return VIDEO_PARTICULAS_INVALIDO;
    p->*campo = valor;
    return nullptr;
}

static longo VIDEO_particulas_pegarImpressao(unsigned id) {
    _video_particulas* p = VIDEO_particulasDe(id);
    return p ? (longo)p->impressao : 0;
}

// Only later emissions copy the new base; particles already out keep their own copies.
static char* VIDEO_particulas_mudarImpressao(unsigned id, longo valor) {
    _video_particulas* p = VIDEO_particulasDe(id);
    if (!p) return VIDEO_PARTICULAS_INVALIDO;
    _video_impressao* nova = VIDEO_pegarImpressao((unsigned)valor);
    if (!nova) return VIDEO_IMPRESSAO_INVALIDA;
    if (_video_impressao* antiga = VIDEO_pegarImpressao(p->impressao)) antiga->usos--;
    VIDEO_usarBase(nova);
    p->impressao = (unsigned)valor;
    return nullptr;
}

// Configurations are applied to each new particle in the order they were added, and the same one
// may be added more than once.
static char* VIDEO_particulas_adicionarConfiguracao(unsigned id, longo config) {
    _video_particulas* p = VIDEO_particulasDe(id);
    if (!p) return VIDEO_PARTICULAS_INVALIDO;
    engine_vetorInteiro_adicionarNumero(VIDEO_MODULO, p->configuracoes, config);
    return nullptr;
}

static char* VIDEO_particulas_removerConfiguracao(unsigned id, longo config) {
    _video_particulas* p = VIDEO_particulasDe(id);
    if (!p) return VIDEO_PARTICULAS_INVALIDO;
    // Fails with VIDEO_CONFIGURACAO_AUSENTE when VIDEO_retirarUltimo reports that nothing was
    // removed.
    return VIDEO_retirarUltimo(p->configuracoes, config) ? nullptr : VIDEO_CONFIGURACAO_AUSENTE;
}

static char* VIDEO_particulas_limparConfiguracoes(unsigned id, longo) {
    _video_particulas* p = VIDEO_particulasDe(id);
    if (!p) return VIDEO_PARTICULAS_INVALIDO;
    // Removes from the end of the list, which counts from 1, until it is empty.
    while (unsigned n = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, p->configuracoes))
        engine_vetorInteiro_removerNumero(VIDEO_MODULO, p->configuracoes, n);
    return nullptr;
}

// A share of 1000: outside it the count of a frame has no bound.
static char* VIDEO_particulas_mudarConstancia(unsigned id, longo valor) {
    // The range is checked before the template setter runs; a value out of range gets the same
    // invalid-system error.
    if (valor < 0 || valor > 1000) return VIDEO_PARTICULAS_INVALIDO;
    return VIDEO_particulas_mudar<&_video_particulas::constancia>(id, valor);
}

static char* VIDEO_particulas_mudarFrequencia(unsigned id, longo valor) {
    _video_particulas* p = VIDEO_particulasDe(id);
    // Refused once the system is dying, so emission stopped by VIDEO_particulas_adiar can't be
    // restarted.
    if (!p || p->morrendo == 'S') return VIDEO_PARTICULAS_INVALIDO;
    p->frequencia = valor;
    return nullptr;
}

static longo VIDEO_particulas_pegarNumeroParticulas(unsigned id) {
    _video_particulas* p = VIDEO_particulasDe(id);
    return p ? (longo)VIDEO_quantidade(p) : 0;
}

// Rows follow the order of the shared drawable table's VIDEO_PARTICULAS_ lines, which the
// static_assert below checks at compile time.
static constexpr engine_acesso VIDEO_ACESSOS_PARTICULAS[] = {
    {VIDEO_PARTICULAS_BASE, VIDEO_particulas_pegarImpressao, VIDEO_particulas_mudarImpressao, 'S'},
    {VIDEO_PARTICULAS_CONFIGURACAO, VIDEO_pegar, VIDEO_particulas_adicionarConfiguracao, 'S'},
    {VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, VIDEO_pegar, VIDEO_particulas_removerConfiguracao, 'S'},
    {VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES, VIDEO_pegar, VIDEO_particulas_limparConfiguracoes, 'S'},
    {VIDEO_PARTICULAS_AREA, VIDEO_particulas_pegar<&_video_particulas::tipo>,
     VIDEO_particulas_mudar<&_video_particulas::tipo>, 'S'},
    {VIDEO_PARTICULAS_CENTRALIDADE, VIDEO_particulas_pegar<&_video_particulas::centralidade>,
     VIDEO_particulas_mudar<&_video_particulas::centralidade>, 'S'},
    {VIDEO_PARTICULAS_VELOCIDADE_X, VIDEO_particulas_pegar<&_video_particulas::velocidadeX>,
     VIDEO_particulas_mudar<&_video_particulas::velocidadeX>, 'S'},
    {VIDEO_PARTICULAS_VELOCIDADE_Y, VIDEO_particulas_pegar<&_video_particulas::velocidadeY>,
     VIDEO_particulas_mudar<&_video_particulas::velocidadeY>, 'S'},
    {VIDEO_PARTICULAS_MARGEM_X, VIDEO_particulas_pegar<&_video_particulas::margemVelocidadeX>,
     VIDEO_particulas_mudar<&_video_particulas::margemVelocidadeX>, 'S'},
    {VIDEO_PARTICULAS_MARGEM_Y, VIDEO_particulas_pegar<&_video_particulas::margemVelocidadeY>,
     VIDEO_particulas_mudar<&_video_particulas::margemVelocidadeY>, 'S'},
    {VIDEO_PARTICULAS_ESTAGNACAO, VIDEO_particulas_pegar<&_video_particulas::estagnacao>,
     VIDEO_particulas_mudar<&_video_particulas::estagnacao>, 'S'},
    {VIDEO_PARTICULAS_ACELERACAO_X, VIDEO_particulas_pegar<&_video_particulas::aceleracaoX>,
     VIDEO_particulas_mudar<&_video_particulas::aceleracaoX>, 'S'},
    {VIDEO_PARTICULAS_ACELERACAO_Y, VIDEO_particulas_pegar<&_video_particulas::aceleracaoY>,
     VIDEO_particulas_mudar<&_video_particulas::aceleracaoY>, 'S'},
    {VIDEO_PARTICULAS_FREQUENCIA, VIDEO_particulas_pegar<&_video_particulas::frequencia>,
     VIDEO_particulas_mudarFrequencia, 'S'},
    {VIDEO_PARTICULAS_CONSTANCIA, VIDEO_particulas_pegar<&_video_particulas::constancia>,
     VIDEO_particulas_mudarConstancia, 'S'},
    {VIDEO_PARTICULAS_QUANTAS, VIDEO_particulas_pegarNumeroParticulas, VIDEO_mudar, 'S'},
};
static_assert(engine_tabela_confere(VIDEO_LINHAS_IMPRESSAO, "VIDEO_PARTICULAS_",
                                    VIDEO_ACESSOS_PARTICULAS),
              "each row of the particle systems has its functions, in the table's order");

void VIDEO_registrarParticulas() {
    engine_registrarTabela(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_LINHAS_IMPRESSAO,
                           "VIDEO_PARTICULAS_", VIDEO_ACESSOS_PARTICULAS);
}

// --- Emission, movement and drawing ---

// Product of two colour factors, and of two transparencies (as opacities).
static longo VIDEO_produto(longo a, longo b) {
    // Factors are out of 1000: 500 and 800 give 400.
    return (longo)((int64_t)a * b / 1000);
}

static longo VIDEO_transparencia(longo a, longo b) {
    // Combines the two as opacities: transparencies 200 and 500 leave 800 * 500 / 1000 = 400
    // opacity, so the result is 600.
    return (longo)(1000 - (int64_t)(1000 - (int64_t)a) * (1000 - (int64_t)b) / 1000);
}

static longo VIDEO_truncar(double valor) {
    // Clamps to the 32-bit range. NaN fails both tests and becomes INT32_MIN.
    if (!(valor > -2147483648.0)) return INT32_MIN;
    if (!(valor < 2147483647.0)) return INT32_MAX;
    return (longo)valor;
}

// One particle: a copy of the base with its place and velocity; false when none can be made.
static bool VIDEO_emitir(_video_impressao* sistema, _video_particulas* p, double hw, double hh,
                         double cx, double cy, longo R) {
    double ox, oy, vx, vy;
    // The start point comes from the system's area, an ellipse when tipo is 0. The velocity spread
    // comes from an ellipse with half the margins as half extents, with estagnacao as its
    // centrality.
    VIDEO_amostrar(VIDEO_fatorCentral(p->centralidade), p->tipo == 0, hw, hh, &ox, &oy);
    VIDEO_amostrar(VIDEO_fatorCentral(p->estagnacao), true, p->margemVelocidadeX / 2.0,
                   p->margemVelocidadeY / 2.0, &vx, &vy);
    vx = VIDEO_truncar(p->velocidadeX + vx);
    vy = VIDEO_truncar(p->velocidadeY + vy);
    // The system's own rotation turns only the velocity, while the anchor's R turns both the
    // offset and the velocity.
    if (sistema->rotacao != 0) VIDEO_girar(&vx, &vy, sistema->rotacao);
    // The system's own offset moves the area's centre, turned with it by the anchor.
    ox += sistema->x * 0.1, oy += sistema->y * 0.1;
    if (R != 0) {
        VIDEO_girar(&ox, &oy, R);
        VIDEO_girar(&vx, &vy, R);
    }

    _video_impressao* base = VIDEO_pegarImpressao(p->impressao);
    unsigned copia = video_copiarImpressao(p->impressao);
    if (!copia) return false;
    _video_particula particula;
    particula.impressao = copia;
    particula.x = (float)(cx + ox);
    particula.y = (float)(cy + oy);
    particula.rotacao = (float)(R * 0.1);
    particula.vx = VIDEO_truncar(vx);
    particula.vy = VIDEO_truncar(vy);
    _video_impressao* c = VIDEO_pegarImpressao(copia);
    // indice is the slot the particle is about to take; VIDEO_particulas_soltar uses it to find
    // the particle.
    c->indice = p->slots;
    // A copy that can't be stored is destroyed at once, so no copy is left untracked.
    if (!VIDEO_acrescentar(p, particula)) {
        video_destruirImpressao(copia);
        return false;
    }

    // Particles live in the system's space, so they are drawn through the same views.
    c->entidade = sistema->entidade;
    c->sistema = sistema->id;
    if (c->tipo == VIDEO_PARTICULAS) {
        // A system emitted as a particle starts emitting where it appears.
        auto* interno = (_video_particulas*)c->dados;
        interno->anteriorX = VIDEO_truncar(particula.x * 10.0);
        interno->anteriorY = VIDEO_truncar(particula.y * 10.0);
        interno->anteriorR = R;
    }
    // The copy's colours and transparency combine the base's values with the system's, written
    // through the property interface.
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_VERMELHO,
                                  copia, VIDEO_produto(base->vermelho, sistema->vermelho));
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_VERDE,
                                  copia, VIDEO_produto(base->verde, sistema->verde));
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_AZUL, copia,
                                  VIDEO_produto(base->azul, sistema->azul));
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                  VIDEO_IMPRESSAO_TRANSPARENCIA, copia,
                                  VIDEO_transparencia(base->transparencia, sistema->transparencia));
    unsigned n = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, p->configuracoes);
    for (unsigned i = 1; i <= n; i++) {
        longo config = engine_vetorInteiro_pegarNumero(VIDEO_MODULO, p->configuracoes, i);
        VIDEO_aplicarConfiguracao(VIDEO_pegarImpressao(copia), (unsigned)config);
    }
    return true;
}

char* VIDEO_desenharParticulas(_video_impressao* impressao, _video_particulas* p, longo X, longo Y,
                               longo R, unsigned comprimento, longo, unsigned tempo) {
    if (!VIDEO_pegarImpressao(p->impressao)) return VIDEO_BASE_INVALIDA;
    // The half extents are a twentieth of the stored size, matching positions kept in tenths. When
    // comprimento is given, as from a link piece, it replaces the height.
    double hh = (comprimento ? (double)comprimento : (double)impressao->altura) * 0.05;
    double hw = impressao->largura * 0.05;

    uint32_t n = VIDEO_aEmitir(p, tempo);
    // Spread along the emitter's path: the k-th of n sits k/n of the way from the last anchor.
    for (uint32_t k = 1; k <= n; k++) {
        // With n 4 the factors are 0.25, 0.5, 0.75 and 1, so the last particle lands on the
        // current anchor and none on the previous one.
        double f2 = (double)k / n, f3 = 1 - f2;
        double cx = (X * f2 + p->anteriorX * f3) * 0.1, cy = (Y * f2 + p->anteriorY * f3) * 0.1;
        // A failed emission ends the rest of this frame's emissions.
        if (!VIDEO_emitir(impressao, p, hw, hh, cx, cy, R)) break;
        p->ultimo = (longo)VIDEO_quantidade(p);
    }
    // Saved after emitting, so the next frame spreads its particles from here.
    p->anteriorX = X, p->anteriorY = Y, p->anteriorR = R;

    // Moves the live particles down over the empty slots while walking. Drawing a particle
    // never touches this list, but the loop reads it afresh each time rather than trust that.
    // Animations, whatever their number, go to the window in one draw per texture.
    int64_t t = tempo;
    unsigned destino = 0;
    VIDEO_lote& lote = video.lote;
    // Batch setup: the highest positions of the animation frame properties, the number of views,
    // and no texture bound yet.
    lote.comQuadro = std::max(engine_propriedade_pegarUltimaPosicao(
                                  VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X),
                              engine_propriedade_pegarUltimaPosicao(
                                  VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_Y));
    lote.vistas = engine_vetorPonteiro_pegarTamanho(VIDEO_MODULO, video.vistas);
    lote.textura = nullptr;
    for (unsigned i = 0; i < p->slots; i++) {
        _video_particula particula = p->particulas[i];
        // Slots emptied by VIDEO_particulas_soltar are skipped and so dropped, with vivas already
        // lowered there. A particle whose drawable is gone is dropped and counted off here.
        if (!particula.impressao) continue;
        _video_impressao* propria = VIDEO_pegarImpressao(particula.impressao);
        if (!propria) {
            p->vivas--;
            continue;
        }
        // Acceleration over t/100000 feeds the velocity, and velocity times t/100000 moves the
        // position. For example, vx 1000 with t 16000 moves x by 160.
        particula.vx = (longo)(uint32_t)((int64_t)particula.vx + p->aceleracaoX * t / 100000);
        particula.x += (float)(particula.vx * t * 0.00001);
        particula.vy = (longo)(uint32_t)((int64_t)particula.vy + p->aceleracaoY * t / 100000);
        particula.y += (float)(particula.vy * t * 0.00001);
        // indice follows the particle to its new slot, so soltar can still find it.
        propria->indice = destino;
        p->particulas[destino++] = particula;
        longo X = VIDEO_truncar(particula.x * 10.0), Y = VIDEO_truncar(particula.y * 10.0);
        longo R = VIDEO_truncar(particula.rotacao * 10.0);
        // A particle that can't join the batch flushes the batch first, keeping draw order, and is
        // then drawn on its own.
        if (!VIDEO_loteAnimacao(&lote, propria, X, Y, R)) {
            VIDEO_desenharLote(&lote);
            VIDEO_desenharImpressao(particula.impressao, X, Y, R, 0, 0, tempo);
        }
    }
    VIDEO_desenharLote(&lote);
    // The tail beyond destino held only dropped slots.
    p->slots = destino;
    // Beyond 64 entries, the buffer halves when less than a quarter is used: capacity 128 with 20
    // slots becomes 64. A failed realloc keeps the larger buffer.
    if (p->capacidade > 64 && p->slots < p->capacidade / 4) {
        auto* menor = (_video_particula*)realloc(p->particulas, (size_t)(p->capacidade / 2) *
                                                                    sizeof(_video_particula));
        if (menor) {
            p->particulas = menor;
            p->capacidade /= 2;
        }
    }
    return nullptr;
}

// --- Kind table entries ---

char* VIDEO_particulas_desenhar(_video_impressao* impressao, longo X, longo Y, longo R,
                                unsigned comprimento, longo corte, unsigned tempo) {
    return VIDEO_desenharParticulas(impressao, (_video_particulas*)impressao->dados, X, Y, R,
                                    comprimento, corte, tempo);
}

// A copy takes the settings and configurations but no particles, and starts with a fresh
// accumulator. When it has an entity, it also takes that entity's anchor, so it starts emitting
// where it stands.
void* VIDEO_particulas_copiar(const _video_impressao* origem, _video_impressao* copia) {
    auto* fonte = (const _video_particulas*)origem->dados;
    _video_impressao* base = VIDEO_pegarImpressao(fonte->impressao);
    if (!base) return nullptr;
    auto* p = (_video_particulas*)malloc(sizeof(_video_particulas));
    if (!p) return nullptr;
    *p = *fonte;
    p->particulas = nullptr;
    p->slots = p->capacidade = p->vivas = 0;
    p->configuracoes = engine_criarVetorInteiro(VIDEO_MODULO);
    if (!p->configuracoes) {
        free(p);
        return nullptr;
    }
    unsigned n = engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, fonte->configuracoes);
    for (unsigned i = 1; i <= n; i++)
        engine_vetorInteiro_adicionarNumero(
            VIDEO_MODULO, p->configuracoes,
            engine_vetorInteiro_pegarNumero(VIDEO_MODULO, fonte->configuracoes, i));
    p->morrendo = 'N';
    p->acumulador = 0;
    p->ultimo = 0;
    p->anteriorX = p->anteriorY = p->anteriorR = 0;
    if (copia->entidade) VIDEO_ancora(copia->entidade, &p->anteriorX, &p->anteriorY, &p->anteriorR);
    // This use is given back in VIDEO_particulas_liberar.
    base->usos++;
    return p;
}

void VIDEO_particulas_liberar(_video_impressao* impressao) {
    auto* p = (_video_particulas*)impressao->dados;
    engine_destruirVetorInteiro(VIDEO_MODULO, p->configuracoes);
    // Each particle is destroyed, last first. Any that survives stays in the list and is handed
    // over below.
    for (unsigned i = p->slots; i-- > 0;)
        if (p->particulas[i].impressao) video_destruirImpressao(p->particulas[i].impressao);
    // Particles that refused (something uses them as a base) stay as plain copies.
    for (unsigned i = p->slots; i-- > 0;) {
        if (!p->particulas[i].impressao) continue;
        if (_video_impressao* resto = VIDEO_pegarImpressao(p->particulas[i].impressao)) {
            // Survivors leave the system and take its layer.
            resto->sistema = 0;
            resto->camada = impressao->camada;
        }
    }
    free(p->particulas);
    p->particulas = nullptr;
    p->slots = p->capacidade = p->vivas = 0;
    if (_video_impressao* base = VIDEO_pegarImpressao(p->impressao)) base->usos--;
}

// Returns true only the first time: that call marks the system as dying and stops its emission.
bool VIDEO_particulas_adiar(_video_impressao* impressao) {
    auto* p = (_video_particulas*)impressao->dados;
    if (p->morrendo == 'S') return false;
    p->morrendo = 'S';
    p->frequencia = 0;
    return true;
}

// True once a dying system has no live particles left.
bool VIDEO_particulas_esgotado(_video_impressao* impressao) {
    auto* p = (_video_particulas*)impressao->dados;
    return p && p->morrendo == 'S' && VIDEO_quantidade(p) == 0;
}

// Resets the previous anchor to the new entity's, or to zero when there is none, so the next
// frame's emissions don't spread from the old place.
void VIDEO_particulas_entidadeMudou(_video_impressao* impressao) {
    auto* p = (_video_particulas*)impressao->dados;
    if (!p) return;
    p->anteriorX = p->anteriorY = p->anteriorR = 0;
    if ((longo)impressao->entidade > 0)
        VIDEO_ancora(impressao->entidade, &p->anteriorX, &p->anteriorY, &p->anteriorR);
}

// Detaches a particle that leaves the system. It is found through its stored indice and cleared
// only if that slot really holds it. The layer returned is the system's, or, without a system, the
// particle's own layer or 10000.
longo VIDEO_particulas_soltar(unsigned sistema, unsigned impressao) {
    _video_impressao* dono = VIDEO_pegarImpressao(sistema);
    _video_particulas* p = VIDEO_particulasDe(sistema);
    _video_impressao* propria = VIDEO_pegarImpressao(impressao);
    if (!dono || !p) return propria ? propria->camada : 10000;
    unsigned i = propria ? propria->indice : p->slots;
    if (i < p->slots && p->particulas[i].impressao == impressao) {
        p->particulas[i].impressao = 0;
        p->vivas--;
    }
    return dono->camada;
}
