// Links: copies of a base drawable laid end to end between two entities with bodies.
#include <cmath>
#include <cstdlib>

#include "physics/fisica.h"
#include "video/video_interno.h"

static char VIDEO_LIGACAO_INVALIDA[] = "Ligacao invalida";
static char VIDEO_FORMA_INVALIDA[] = "Forma de preenchimento invalida";
static char VIDEO_ENTIDADES_INVALIDAS[] = "Entidades da ligacao invalidas";
static char VIDEO_BASE_LIGACAO_INVALIDA[] = "Impressao base de ligacao invalida";

// Null when the id names no link; every caller in this file checks for that before touching
// fields.
_video_ligacao* VIDEO_pegarLigacao(unsigned id) {
    return (_video_ligacao*)engine_vetorPersistente_pegarPonteiro(VIDEO_MODULO, video.ligacoes, id);
}

static unsigned VIDEO_pecas(const _video_ligacao* ligacao) {
    return engine_vetorInteiro_pegarTamanho(VIDEO_MODULO, ligacao->pecas);
}

static unsigned VIDEO_peca(const _video_ligacao* ligacao, unsigned i) {
    return (unsigned)engine_vetorInteiro_pegarNumero(VIDEO_MODULO, ligacao->pecas, i);
}

// Destroys the last piece. One that survives (something uses it as a base) leaves the link
// and stands free in the link's layer; a dying particle system already did so on its own.
static void VIDEO_largarUltimaPeca(_video_ligacao* ligacao) {
    unsigned n = VIDEO_pecas(ligacao);
    // The pieces list counts from 1, so the piece count n is also the index of the last piece.
    unsigned id = VIDEO_peca(ligacao, n);
    video_destruirImpressao(id);
    _video_impressao* resto = VIDEO_pegarImpressao(id);
    if (resto && resto->ligacao == ligacao->id) {
        resto->ligacao = 0;
        resto->camada = (longo)ligacao->camada;
        VIDEO_porNaCamada(resto);
    }
    // A destroyed piece took itself out of the list; make sure the last slot is gone.
    if (VIDEO_pecas(ligacao) == n)
        engine_vetorInteiro_removerNumero(VIDEO_MODULO, ligacao->pecas, n);
}

// Used whenever the current pieces no longer fit the link, so that a later draw copies them afresh
// from the base.
static void VIDEO_largarPecas(_video_ligacao* ligacao) {
    while (VIDEO_pecas(ligacao) > 0) VIDEO_largarUltimaPeca(ligacao);
}

// --- Interface ---

unsigned video_criarLigacao(unsigned entidadeA, unsigned entidadeB, unsigned impressao) {
    // Every new link starts in layer 10000, and no link is made if that layer can't be had.
    _video_camada* camada = VIDEO_pegarCamada(10000);
    if (!camada) return 0;
    _video_impressao* base = VIDEO_pegarImpressao(impressao);
    if (!base) {
        VIDEO_avisar("video_criarLigacao: a impressão %u não existe", impressao);
        return 0;
    }
    // Both ends need a physics body, because drawing reads each end's anchor; the check is
    // repeated at every draw, since a body can go away later.
    for (unsigned entidade : {entidadeA, entidadeB})
        if (fisica_existeCorpo(entidade) != 'S') {
            VIDEO_avisar("video_criarLigacao: a entidade %u não tem corpo", entidade);
            return 0;
        }
    auto* ligacao = (_video_ligacao*)calloc(1, sizeof(_video_ligacao));
    if (!ligacao) return 0;
    ligacao->entidadeA = entidadeA;
    ligacao->entidadeB = entidadeB;
    // Defaults are fill kind 1 with value 1: a single piece drawn at A and stretched across the
    // whole distance to B.
    ligacao->forma = 1;
    ligacao->valor = 1;
    ligacao->impressao = impressao;
    ligacao->camada = 10000;
    ligacao->pecas = engine_criarVetorInteiro(VIDEO_MODULO);
    // The pieces vector must exist before the link is stored. If either step fails, everything
    // allocated so far is released and 0 is returned.
    unsigned id =
        ligacao->pecas
            ? engine_vetorPersistente_adicionarPonteiro(VIDEO_MODULO, video.ligacoes, ligacao)
            : 0;
    if (!id) {
        if (ligacao->pecas) engine_destruirVetorInteiro(VIDEO_MODULO, ligacao->pecas);
        free(ligacao);
        return 0;
    }
    ligacao->id = id;
    // The layer lists the link by id. The use counted on the base is given back by the usos-- in
    // video_destruirLigacao and video_ligacao_mudarImpressao.
    engine_vetorInteiro_adicionarNumero(VIDEO_MODULO, camada->ligacoes, (longo)id);
    VIDEO_usarBase(base);
    return id;
}

char* video_destruirLigacao(unsigned id) {
    _video_ligacao* ligacao = VIDEO_pegarLigacao(id);
    if (!ligacao) return nullptr;
    // Pieces go first, while the link still exists, so any survivor can read the link's layer and
    // be placed there.
    VIDEO_largarPecas(ligacao);
    engine_destruirVetorInteiro(VIDEO_MODULO, ligacao->pecas);
    if (_video_impressao* base = VIDEO_pegarImpressao(ligacao->impressao)) base->usos--;
    // The layer is only looked up, never created. It goes to VIDEO_largarSeVazia only when this
    // link's id was actually taken out of its list.
    if (_video_camada* camada = VIDEO_camadaExistente((longo)ligacao->camada)) {
        if (VIDEO_retirarUltimo(camada->ligacoes, (longo)id)) VIDEO_largarSeVazia(camada);
    }
    // An unknown id also gives nullptr, just as success does.
    return engine_vetorPersistente_removerPosicao(VIDEO_MODULO, video.ligacoes, id);
}

char* video_ligacao_mudarImpressao(unsigned id, unsigned impressao) {
    _video_ligacao* ligacao = VIDEO_pegarLigacao(id);
    if (!ligacao) return VIDEO_LIGACAO_INVALIDA;
    _video_impressao* nova = VIDEO_pegarImpressao(impressao);
    if (!nova) return VIDEO_IMPRESSAO_INVALIDA;
    // The same base again changes nothing, so the use is not counted twice.
    if (ligacao->impressao == impressao) return nullptr;
    if (_video_impressao* antiga = VIDEO_pegarImpressao(ligacao->impressao)) antiga->usos--;
    VIDEO_usarBase(nova);
    ligacao->impressao = impressao;
    // The existing pieces are copies of the old base, so all of them are dropped; the next draw
    // makes new copies of the new base.
    VIDEO_largarPecas(ligacao);
    return nullptr;
}

char* video_ligacao_mudarPreenchimento(unsigned id, int forma, unsigned valor) {
    _video_ligacao* ligacao = VIDEO_pegarLigacao(id);
    if (!ligacao) return VIDEO_LIGACAO_INVALIDA;
    // The unsigned cast turns negatives into huge values, so only 0 and 1 pass. Pieces are not
    // touched here; the next draw adds or drops pieces to match the new count.
    if ((unsigned)forma > 1) return VIDEO_FORMA_INVALIDA;
    ligacao->forma = forma;
    ligacao->valor = valor;
    return nullptr;
}

longo video_ligacao_pegarFormaPreenchimento(unsigned id) {
    _video_ligacao* ligacao = VIDEO_pegarLigacao(id);
    return ligacao ? ligacao->forma : 0;
}

unsigned video_ligacao_pegarValorPreenchimento(unsigned id) {
    _video_ligacao* ligacao = VIDEO_pegarLigacao(id);
    return ligacao ? ligacao->valor : 0;
}

unsigned video_ligacao_pegarImpressao(unsigned id) {
    _video_ligacao* ligacao = VIDEO_pegarLigacao(id);
    return ligacao ? ligacao->impressao : 0;
}

// --- Drawing ---

char* VIDEO_desenharLigacao(unsigned id, unsigned tempo) {
    _video_ligacao* ligacao = VIDEO_pegarLigacao(id);
    if (!ligacao) return VIDEO_LIGACAO_INVALIDA;
    if (fisica_existeCorpo(ligacao->entidadeA) != 'S' ||
        fisica_existeCorpo(ligacao->entidadeB) != 'S')
        return VIDEO_ENTIDADES_INVALIDAS;
    if (!VIDEO_pegarImpressao(ligacao->impressao)) return VIDEO_BASE_LIGACAO_INVALIDA;
    longo ax, ay, ar, bx, by, br;
    VIDEO_ancora(ligacao->entidadeA, &ax, &ay, &ar);
    VIDEO_ancora(ligacao->entidadeB, &bx, &by, &br);
    // The offsets are computed in 64 bits.
    int64_t dx = (int64_t)bx - ax, dy = (int64_t)by - ay;

    // Direction; straight up or down (and coinciding ends, taken as down) exactly, so a
    // vertical link gets whole steps and a whole-degree turn.
    double angulo = 0, graus = 0;
    if (dx == 0) {
        angulo = dy < 0 ? 3 * VIDEO_PI / 2 : VIDEO_PI / 2;
        graus = dy < 0 ? 270 : 90;
    } else {
        // atan only covers (-90, 90) degrees. Pointing left adds 180 to graus, while angulo stays
        // in that half and the step signs are flipped below instead.
        angulo = atan((double)dy / (double)dx);
        graus = angulo * 180 / VIDEO_PI + (dx < 0 ? 180 : 0);
    }

    int64_t passoX = 0, passoY = 0, n = 0, corte = 0;
    unsigned comprimento = 0;
    if (ligacao->forma == 0) {
        // Fill kind 0 lays pieces of fixed size valor*10 along the line. With valor 5, dx 120 and
        // dy 0, the step is 50 and n = (120+49)/50 = 3 pieces at x offsets 0, 50 and 100.
        int64_t s = (int64_t)ligacao->valor * 10;
        if (dx != 0) passoX = (int64_t)(s * cos(angulo));
        if (dx == 0 && dy != 0)
            passoY = dy < 0 ? -s : s;
        else if (dy != 0)
            passoY = (int64_t)(s * sin(angulo));
        if (dx < 0) passoX = -passoX, passoY = -passoY;
        // Pieces to cover the distance along the longer axis, rounded up in either direction.
        if (passoX != 0 && llabs(passoX) > llabs(passoY))
            n = (llabs(dx) + llabs(passoX) - 1) / llabs(passoX);
        else if (passoY != 0)
            n = (llabs(dy) + llabs(passoY) - 1) / llabs(passoY);
        if (n > 0) {
            // corte is what the length leaves over after whole steps, and only the last piece
            // receives it: 120 % 50 = 20 in the example above.
            uint64_t L = (uint64_t)std::sqrt((double)dx * dx + (double)dy * dy);
            corte = (int64_t)(L % (uint64_t)s);
        }
    } else {
        // Fill kind 1 shares the distance among valor pieces. With valor 4 and dx 100, the step is
        // 25 and each piece is drawn 25 long.
        n = ligacao->valor;
        if (n > 0) {
            passoX = dx / n;
            passoY = dy / n;
            comprimento = (unsigned)std::sqrt((double)passoX * passoX + (double)passoY * passoY);
        }
    }

    // Grows or shrinks the pieces to n. A copy that fails keeps the pieces made so far and reports
    // the base as invalid.
    while ((int64_t)VIDEO_pecas(ligacao) < n) {
        unsigned copia = video_copiarImpressao(ligacao->impressao);
        if (!copia) return VIDEO_BASE_LIGACAO_INVALIDA;
        _video_impressao* peca = VIDEO_pegarImpressao(copia);
        // The link id on the piece is what VIDEO_largarUltimaPeca checks to recognise the piece as
        // the link's own.
        peca->ligacao = id;
        // Pieces are placed in A's space, so they are drawn through the same views as A.
        peca->entidade = ligacao->entidadeA;
        engine_vetorInteiro_adicionarNumero(VIDEO_MODULO, ligacao->pecas, (longo)copia);
    }
    while ((int64_t)VIDEO_pecas(ligacao) > n) VIDEO_largarUltimaPeca(ligacao);
    // With no pieces, for example kind 1 with valor 0, nothing is drawn.
    if (n == 0) return nullptr;

    // The rotation is in tenths of a degree, shifted by 90 and then 180 degrees: a link pointing
    // right (graus 0) gets 900 + 1800 = 2700. The last piece is passed this value modulo 3600.
    longo rot = (longo)((graus + 90) * 10) + 1800;
    int64_t x = ax, y = ay;
    // Pieces 1 to n-1 are drawn at successive steps from A with no cut; the last piece is drawn
    // after n-1 steps and carries corte.
    for (int64_t i = 1; i < n; i++) {
        VIDEO_desenharImpressao(VIDEO_peca(ligacao, (unsigned)i), (longo)x, (longo)y, rot,
                                comprimento, 0, tempo);
        x += passoX, y += passoY;
    }
    VIDEO_desenharImpressao(VIDEO_peca(ligacao, (unsigned)n), (longo)x, (longo)y, rot % 3600,
                            comprimento, (longo)corte, tempo);
    return nullptr;
}

// Gives the layer where a piece leaving the link should go: the link's layer, or, when the link is
// gone, the piece's own layer or 10000. When the link exists, it also takes the piece out of the
// link's list.
longo VIDEO_ligacao_soltarPeca(unsigned id, unsigned impressao) {
    _video_ligacao* ligacao = VIDEO_pegarLigacao(id);
    if (!ligacao) {
        _video_impressao* propria = VIDEO_pegarImpressao(impressao);
        return propria ? propria->camada : 10000;
    }
    VIDEO_retirarUltimo(ligacao->pecas, (longo)impressao);
    return (longo)ligacao->camada;
}
