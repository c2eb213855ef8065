// Compressed layer, writing: the data cut into xz chunks of exactly 65536 stored bytes (the last
// one shorter), followed by a table of chunk ends, so that any position is one chunk decode away.
// Reading is in arquivo_xz_leitura.cpp.
#include <lzma.h>

#include <cstdlib>
#include <cstring>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"

// Stored bytes of every chunk but the last; a chunk is an xz stream without its 12-byte header.
static const uint32_t PEDACO = ARQUIVO_XZ_PEDACO;
static const uint32_t ENTRADA_TABELA = ARQUIVO_XZ_ENTRADA;

// The chunk search's knowledge about the pending bytes from their current start: the longest
// input known to fall below the window (and the one before it) and the shortest known to land
// above it, with their stored lengths. Appending keeps it true; storing a chunk resets it.
struct Busca {
    size_t baixo, baixoAnterior, alto; // alto is SIZE_MAX while unknown
    uint64_t tamBaixo, tamBaixoAnterior, tamAlto;
    int mesmoLado; // trials in a row that moved the same end of the bracket
    bool ultimoBaixo;
    // The last trial, and the input and output sizes of its last LZMA2 chunk when it had more
    // than one: the compression rate right where the chunk has to end.
    size_t ultimo;
    uint64_t tamUltimo;
    uint32_t localEntrada, localSaida;
};

struct _arquivo_xz {
    _arquivo* origem; // the destination
    uint32_t pedacos;
    uint32_t* tabela;
    uint32_t capacidadeTabela;
    unsigned char* dados; // pending bytes
    size_t tamanhoDados;  // pending bytes
    size_t capacidadeDados;
    uint32_t total;       // writing: data bytes inside the stored chunks
    uint32_t tentativa;   // writing: input length tried first for the next chunk
    unsigned char* bruto; // writing: compressor output
    size_t capacidadeBruto;
    size_t inicioPendente;   // writing: first pending byte inside dados
    size_t limiar;           // writing: pending bytes worth the next search
    uint32_t tentativas;     // writing: compression trials so far
    Busca busca;             // writing
    lzma_stream codificador; // writing: reused, so that its large tables are allocated once
    size_t brutoEntrada;     // writing: bruto holds the LZMA2 of this many pending bytes (0: none)
    size_t brutoComprimidos; // writing: and its length
    bool cabe;               // writing: the pending bytes, unchanged since, fit one last chunk
};

static struct {
    int limiteTentativas;
    uint32_t tetoDados;
} xz = {16, ARQUIVO_XZ_DADOS_MAXIMO};

static _arquivo_xz* XZ_estado(_arquivo* a) {
    return (_arquivo_xz*)a->estado;
}

// --- Building chunks ---
//
// The chunk search. A chunk must occupy exactly 65536 stored bytes, but the compressed length
// of i input bytes is not a smooth function of i: it moves in steps of four (xz pads every
// part to four bytes) and can jump, so a search for an i that lands exactly may never end.
// The way out is in the xz format itself: a Block Header may carry up to 1012 bytes of zero
// padding, any multiple of four. So a chunk is built from its parts (header, LZMA2 data, Index,
// Footer) and any compressed length in the window [65536 - 1012, 65536] is padded to exactly
// 65536. Compressed lengths are multiples of four, so the padding always fits. The search only
// has to land in a window 1012 bytes wide. It aims at the middle, estimating from the last
// trial at the rate of that trial's final LZMA2 chunk (the rate of the data right where the
// chunk ends), else by secant or interpolation between the lengths tried; what it learns is
// kept while more data arrives. From the second trial on, a trial that falls short of the
// window by up to 4 KB is completed with the next bytes stored uncompressed (an LZMA2 chunk
// without compression), sized to land exactly. Chunks cost two or three trials on average.
//
// Termination for any data: the search keeps a bracket of input lengths (below the window,
// above it) and gives up after a few trials or when the bracket closes (one more input byte
// jumps over the whole window). It then stores the next 65496 bytes as one uncompressed LZMA2
// chunk, whose length is exact by construction. That needs at least 65496 pending bytes; the
// writer only cuts when the pending bytes do not fit one last chunk either compressed or
// uncompressed, which means more than 65496 of them. Every store consumes at least one byte
// and every search is bounded, so writing and closing always end, and every chunk but the last
// is exactly 65536 stored bytes. Without padding a chunk is byte for byte what liblzma's easy
// encoder makes of it (preset 9 extreme, no check), minus the stream header; with padding it
// is still a valid xz stream that any xz decoder reads.

static lzma_options_lzma XZ_opcoesPreset() {
    lzma_options_lzma opcoes;
    lzma_lzma_preset(&opcoes, 9 | LZMA_PRESET_EXTREME);
    return opcoes;
}

static uint32_t XZ_alinhar4(uint64_t n) {
    return (uint32_t)((n + 3) & ~(uint64_t)3);
}

// Size of the Block Header the easy encoder writes (sizes not recorded in it).
static uint32_t XZ_cabecalhoNatural() {
    static const uint32_t tamanho = [] {
        lzma_options_lzma opcoes = XZ_opcoesPreset();
        lzma_filter filtros[2] = {{LZMA_FILTER_LZMA2, &opcoes}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_block bloco = {};
        bloco.check = LZMA_CHECK_NONE;
        bloco.compressed_size = LZMA_VLI_UNKNOWN;
        bloco.uncompressed_size = LZMA_VLI_UNKNOWN;
        bloco.filters = filtros;
        return lzma_block_header_size(&bloco) == LZMA_OK ? bloco.header_size : 12u;
    }();
    return tamanho;
}

static uint32_t XZ_folgaMaxima() {
    return LZMA_BLOCK_HEADER_SIZE_MAX - XZ_cabecalhoNatural();
}

// Stored length of a chunk with comprimidos bytes of LZMA2 data for n input bytes.
static uint64_t XZ_tamanhoMontado(size_t comprimidos, uint64_t n, uint32_t folga) {
    uint64_t cabecalho = XZ_cabecalhoNatural() + folga;
    uint64_t naoPreenchido = cabecalho + comprimidos;
    uint64_t indice =
        XZ_alinhar4(1 + lzma_vli_size(1) + lzma_vli_size(naoPreenchido) + lzma_vli_size(n)) + 4;
    return cabecalho + XZ_alinhar4(comprimidos) + indice + LZMA_STREAM_HEADER_SIZE;
}

// Writes the chunk into saida (capacidade bytes): Block Header padded by folga, the LZMA2 data,
// Block Padding, Index and Stream Footer. Its length, or 0 when it does not fit.
static uint32_t XZ_montar(const unsigned char* comprimido, size_t comprimidos, uint64_t n,
                          uint32_t folga, unsigned char* saida, size_t capacidade) {
    if (XZ_tamanhoMontado(comprimidos, n, folga) > capacidade) return 0;
    lzma_options_lzma opcoes = XZ_opcoesPreset();
    lzma_filter filtros[2] = {{LZMA_FILTER_LZMA2, &opcoes}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_block bloco = {};
    bloco.check = LZMA_CHECK_NONE;
    bloco.compressed_size = LZMA_VLI_UNKNOWN;
    bloco.uncompressed_size = LZMA_VLI_UNKNOWN;
    bloco.filters = filtros;
    if (lzma_block_header_size(&bloco) != LZMA_OK) return 0;
    bloco.header_size += folga;
    if (bloco.header_size > LZMA_BLOCK_HEADER_SIZE_MAX ||
        lzma_block_header_encode(&bloco, saida) != LZMA_OK)
        return 0;
    size_t pos = bloco.header_size;
    memcpy(saida + pos, comprimido, comprimidos);
    pos += comprimidos;
    while (pos % 4) saida[pos++] = 0;
    lzma_index* indice = lzma_index_init(nullptr);
    if (!indice) return 0;
    bool ok = lzma_index_append(indice, nullptr, bloco.header_size + comprimidos, n) == LZMA_OK &&
              lzma_index_buffer_encode(indice, saida, &pos, capacidade) == LZMA_OK &&
              pos + LZMA_STREAM_HEADER_SIZE <= capacidade;
    lzma_stream_flags rodape = {};
    rodape.check = LZMA_CHECK_NONE;
    rodape.backward_size = lzma_index_size(indice);
    lzma_index_end(indice, nullptr);
    if (!ok || lzma_stream_footer_encode(&rodape, saida + pos) != LZMA_OK) return 0;
    return (uint32_t)(pos + LZMA_STREAM_HEADER_SIZE);
}

static bool XZ_reservarBruto(_arquivo_xz* e, size_t limite) {
    if (e->capacidadeBruto >= limite) return true;
    unsigned char* novo = (unsigned char*)realloc(e->bruto, limite);
    if (!novo) return false;
    e->bruto = novo;
    e->capacidadeBruto = limite;
    return true;
}

// Raw LZMA2, with the preset's options, of the first n pending bytes into e->bruto; its length,
// or 0 on failure. The same prefix is not compressed twice in a row.
static size_t XZ_comprimir(_arquivo_xz* e, size_t n) {
    if (e->brutoEntrada == n && n > 0) return e->brutoComprimidos;
    size_t limite = lzma_block_buffer_bound(n);
    e->brutoEntrada = 0;
    if (!XZ_reservarBruto(e, limite)) return 0;
    lzma_options_lzma opcoes = XZ_opcoesPreset();
    lzma_filter filtros[2] = {{LZMA_FILTER_LZMA2, &opcoes}, {LZMA_VLI_UNKNOWN, nullptr}};
    e->tentativas++;
    lzma_stream* c = &e->codificador;
    if (lzma_raw_encoder(c, filtros) != LZMA_OK) return 0;
    c->next_in = e->dados + e->inicioPendente;
    c->avail_in = n;
    c->next_out = e->bruto;
    c->avail_out = limite;
    lzma_ret r;
    do r = lzma_code(c, LZMA_FINISH);
    while (r == LZMA_OK && c->avail_out > 0);
    if (r != LZMA_STREAM_END) return 0;
    e->brutoEntrada = n;
    e->brutoComprimidos = limite - c->avail_out;
    return e->brutoComprimidos;
}

// LZMA2 data storing n bytes uncompressed (chunks of at most 65536 bytes); its length.
static size_t XZ_tamanhoCru(size_t n) {
    return n + 3 * ((n + 65535) / 65536) + 1;
}

static size_t XZ_guardarCru(_arquivo_xz* e, size_t n) {
    const unsigned char* dados = e->dados + e->inicioPendente;
    e->brutoEntrada = 0;
    if (!XZ_reservarBruto(e, XZ_tamanhoCru(n))) return 0;
    size_t pos = 0;
    for (size_t feito = 0; feito < n;) {
        size_t parte = n - feito < 65536 ? n - feito : 65536;
        e->bruto[pos++] = feito == 0 ? 0x01 : 0x02; // the first one resets the dictionary
        e->bruto[pos++] = (unsigned char)((parte - 1) >> 8);
        e->bruto[pos++] = (unsigned char)(parte - 1);
        memcpy(e->bruto + pos, dados + feito, parte);
        pos += parte;
        feito += parte;
    }
    e->bruto[pos++] = 0x00;
    return pos;
}

// The most input bytes an uncompressed chunk holds within 65536 stored bytes.
static size_t XZ_maximoCru() {
    static const size_t maximo = [] {
        size_t n = PEDACO;
        while (n > 0 && XZ_tamanhoMontado(XZ_tamanhoCru(n), n, 0) > PEDACO) n--;
        return n;
    }();
    return maximo;
}

static bool XZ_acrescentarTabela(_arquivo_xz* e, uint32_t fim) {
    if (e->pedacos == e->capacidadeTabela) {
        uint32_t nova = e->capacidadeTabela ? e->capacidadeTabela * 2 : 64;
        uint32_t* tabela = (uint32_t*)realloc(e->tabela, nova * sizeof(uint32_t));
        if (!tabela) return false;
        e->tabela = tabela;
        e->capacidadeTabela = nova;
    }
    e->tabela[e->pedacos++] = fim;
    return true;
}

static Busca XZ_buscaNova() {
    return {0, 0, SIZE_MAX, 0, 0, 0, 0, false, 0, 0, 0, 0};
}

// Writes a chunk built from e->bruto (comprimidos bytes of LZMA2 for n input bytes).
static bool XZ_guardarPedaco(_arquivo_xz* e, size_t comprimidos, size_t n, uint32_t folga) {
    unsigned char* pedaco = (unsigned char*)malloc(PEDACO);
    if (!pedaco) return false;
    uint32_t tamanho = XZ_montar(e->bruto, comprimidos, n, folga, pedaco, PEDACO);
    bool ok = tamanho == PEDACO;
    if (ok) {
        e->origem->escrever(e->origem, pedaco, PEDACO);
        e->inicioPendente += n;
        e->tamanhoDados -= n;
        e->total += (uint32_t)n;
        e->limiar = n; // the next chunk probably holds about as much
        e->brutoEntrada = 0;
        e->busca = XZ_buscaNova();
        ok = XZ_acrescentarTabela(e, e->total);
    }
    free(pedaco);
    return ok;
}

// A trial that fell short of the window by at most this much is completed, from the second
// trial on, with the next input bytes stored uncompressed: an LZMA2 chunk without compression
// after the compressed ones, sized so that the chunk lands exactly. It spends up to a few
// kilobytes of the chunk on uncompressed bytes, but saves the third and later trials.
static const uint32_t PREENCHIMENTO_MAXIMO = 4096;

// Stores the first i pending bytes (comprimidos bytes of LZMA2 in e->bruto) followed by as many
// next bytes stored uncompressed as make the chunk exactly 65536 bytes; *usados gets the input
// the chunk holds. False when there are not enough pending bytes.
static bool XZ_guardarComCru(_arquivo_xz* e, size_t comprimidos, size_t i, size_t resta,
                             size_t* usados) {
    if (comprimidos == 0 || e->bruto[comprimidos - 1] != 0x00) return false;
    size_t base = comprimidos - 1; // without the end marker
    uint64_t falta = PEDACO - XZ_tamanhoMontado(comprimidos, i, 0);
    for (size_t k = (size_t)falta; k > 0; k--) {
        uint64_t tamanho = XZ_tamanhoMontado(base + 3 + k + 1, i + k, 0);
        if (tamanho > PEDACO) continue;
        if (tamanho + XZ_folgaMaxima() < PEDACO || i + k > resta || k > 65536) return false;
        if (!XZ_reservarBruto(e, base + 3 + k + 1)) return false;
        e->brutoEntrada = 0;
        e->bruto[base] = 0x02; // uncompressed, same dictionary
        e->bruto[base + 1] = (unsigned char)((k - 1) >> 8);
        e->bruto[base + 2] = (unsigned char)(k - 1);
        memcpy(e->bruto + base + 3, e->dados + e->inicioPendente + i, k);
        e->bruto[base + 3 + k] = 0x00;
        *usados = i + k;
        return XZ_guardarPedaco(e, base + 3 + k + 1, i + k, (uint32_t)(PEDACO - tamanho));
    }
    return false;
}

// The length the search aims at: the middle of the window, so that estimation errors either
// way stay inside.
static uint64_t XZ_alvo() {
    return PEDACO - XZ_folgaMaxima() / 2;
}

// Next input length to try. First choice: from the last trial at the rate of its last LZMA2
// chunk. The encoder closes an LZMA2 chunk at about 61 KB of output, so a trial near the
// target ends with a short chunk that measures the rate of the last few kilobytes, which is
// what the correction runs through. Otherwise, below the window only: the secant through the
// two longest lengths below (the ratio from zero with one), at most 8 times longer. With a
// bracket: interpolation, or bisection when it stalls on one side.
static size_t XZ_estimar(const Busca& b, size_t resta) {
    uint64_t alvo = XZ_alvo();
    if (b.localSaida > 0 && b.localEntrada >= 256 && b.ultimo > 0) {
        int64_t passo = ((int64_t)alvo - (int64_t)b.tamUltimo) * b.localEntrada / b.localSaida;
        int64_t estimativa = (int64_t)b.ultimo + passo;
        uint64_t teto = b.alto < resta ? b.alto : (uint64_t)resta + 1;
        if (estimativa > (int64_t)b.baixo && (uint64_t)estimativa < teto) return (size_t)estimativa;
    }
    if (b.alto > resta) {
        uint64_t estimativa;
        if (b.baixoAnterior < b.baixo && b.tamBaixoAnterior < b.tamBaixo)
            estimativa = b.baixo + (alvo - b.tamBaixo) * (b.baixo - b.baixoAnterior) /
                                       (b.tamBaixo - b.tamBaixoAnterior);
        else
            estimativa = (uint64_t)b.baixo * alvo / (b.tamBaixo ? b.tamBaixo : 1);
        // Past everything, or close to it: try everything, which also tells whether it all
        // fits, unless that is far longer than what is known.
        if (estimativa + resta / 16 >= resta && resta / 16 <= b.baixo) return resta;
        if (estimativa > (uint64_t)b.baixo * 8) estimativa = (uint64_t)b.baixo * 8;
        if (estimativa <= b.baixo) estimativa = b.baixo + 1;
        return estimativa > resta ? resta : (size_t)estimativa;
    }
    uint64_t estimativa = b.baixo;
    if (b.mesmoLado < 2 && b.tamAlto > b.tamBaixo && alvo > b.tamBaixo)
        estimativa =
            b.baixo + (alvo - b.tamBaixo) * (uint64_t)(b.alto - b.baixo) / (b.tamAlto - b.tamBaixo);
    if (estimativa <= b.baixo || estimativa >= b.alto)
        estimativa = b.baixo + (b.alto - b.baixo) / 2;
    return (size_t)estimativa;
}

// The input and output sizes of the last chunk of LZMA2 data; false with fewer than two.
static bool XZ_ultimoTrechoLZMA2(const unsigned char* dados, size_t n, uint32_t* entrada,
                                 uint32_t* saida) {
    size_t pos = 0;
    int trechos = 0;
    while (pos < n && dados[pos] != 0x00) {
        unsigned controle = dados[pos];
        if (controle == 0x01 || controle == 0x02) {
            if (pos + 3 > n) return false;
            *entrada = *saida = ((uint32_t)dados[pos + 1] << 8 | dados[pos + 2]) + 1;
            pos += 3 + *saida;
        } else if (controle >= 0x80) {
            if (pos + 5 > n) return false;
            *entrada = ((uint32_t)(controle & 0x1f) << 16 | (uint32_t)dados[pos + 1] << 8 |
                        dados[pos + 2]) +
                       1;
            *saida = ((uint32_t)dados[pos + 3] << 8 | dados[pos + 4]) + 1;
            pos += (controle >= 0xc0 ? 6 : 5) + *saida;
        } else {
            return false;
        }
        trechos++;
    }
    return trechos >= 2;
}

static void XZ_anotar(Busca* b, size_t i, uint64_t tamanho, const unsigned char* bruto,
                      size_t comprimidos) {
    b->ultimo = i, b->tamUltimo = tamanho;
    if (!comprimidos || !XZ_ultimoTrechoLZMA2(bruto, comprimidos, &b->localEntrada, &b->localSaida))
        b->localEntrada = b->localSaida = 0;
    bool ladoBaixo = tamanho < PEDACO;
    b->mesmoLado = ladoBaixo == b->ultimoBaixo ? b->mesmoLado + 1 : 1;
    b->ultimoBaixo = ladoBaixo;
    if (ladoBaixo && i > b->baixo) {
        // The secant's two points stay well apart: one close to the last only replaces it.
        if (tamanho > b->tamBaixo && (i - b->baixo) * 8 >= i)
            b->baixoAnterior = b->baixo, b->tamBaixoAnterior = b->tamBaixo;
        b->baixo = i, b->tamBaixo = tamanho;
    } else if (!ladoBaixo && i < b->alto) {
        b->alto = i, b->tamAlto = tamanho;
    }
}

// Pending bytes worth the next search, after all resta of them fit in tamanho stored bytes:
// enough to reach the target at the rate the stored length has been growing.
static size_t XZ_limiar(const Busca& b, size_t resta, uint64_t tamanho) {
    uint64_t alvo = XZ_alvo();
    if (tamanho >= alvo) return resta + 1;
    uint64_t falta;
    if (b.baixoAnterior < b.baixo && b.tamBaixoAnterior < b.tamBaixo)
        falta = (alvo - tamanho) * (b.baixo - b.baixoAnterior) / (b.tamBaixo - b.tamBaixoAnterior);
    else
        falta = (alvo - tamanho) * resta / (tamanho ? tamanho : 1);
    if (falta > (uint64_t)resta * 8) falta = (uint64_t)resta * 8;
    return resta + (size_t)falta + 1;
}

static bool XZ_naJanela(uint64_t tamanho) {
    return tamanho <= PEDACO && tamanho + XZ_folgaMaxima() >= PEDACO;
}

// All that a chunk may hold compresses to less than a chunk: compresses a shorter prefix and
// fills the chunk up with the bytes after it stored uncompressed, which never take more than a
// chunk's worth of input.
static bool XZ_guardarNoTeto(_arquivo_xz* e, size_t limite, size_t* usados) {
    size_t i = limite - PEDACO;
    size_t comprimidos = XZ_comprimir(e, i);
    if (!comprimidos || XZ_tamanhoMontado(comprimidos, i, 0) > PEDACO) return false;
    return XZ_guardarComCru(e, comprimidos, i, limite, usados);
}

// Stores chunks while the pending bytes would not fit one last chunk. forcar skips the test
// that postpones the work until enough new data has arrived.
static void XZ_processar(_arquivo_xz* e, bool forcar) {
    const size_t maximoCru = XZ_maximoCru();
    while (e->tamanhoDados > 0 && !e->cabe) {
        size_t resta = e->tamanhoDados;
        // No chunk holds more than the cap, so the search looks no further.
        size_t limite = resta < xz.tetoDados ? resta : xz.tetoDados;
        if (!forcar && limite == resta && (resta * 11 / 10 <= PEDACO + 11 || resta < e->limiar))
            return;
        Busca& b = e->busca;
        size_t i;
        if (b.baixo > 0 && XZ_naJanela(b.tamBaixo))
            i = b.baixo; // found before more data came
        else if (b.baixo > 0 || b.alto <= limite)
            i = XZ_estimar(b, limite);
        else
            i = e->tentativa < limite ? e->tentativa : limite;
        bool guardou = false;
        for (int tentativa = 1;; tentativa++) {
            size_t comprimidos = XZ_comprimir(e, i);
            uint64_t tamanho = comprimidos ? XZ_tamanhoMontado(comprimidos, i, 0) : UINT64_MAX;
            if (i == resta && (tamanho <= PEDACO || resta <= maximoCru)) {
                // Everything left fits one last chunk: wait for more data.
                XZ_anotar(&b, i, tamanho, e->bruto, comprimidos);
                e->cabe = true;
                e->limiar = tamanho <= PEDACO ? XZ_limiar(b, resta, tamanho) : maximoCru + 1;
                return;
            }
            size_t usados = i;
            if (XZ_naJanela(tamanho))
                guardou = XZ_guardarPedaco(e, comprimidos, i, (uint32_t)(PEDACO - tamanho));
            else if (i == limite && tamanho < PEDACO)
                guardou = XZ_guardarNoTeto(e, limite, &usados);
            else if (tentativa >= 2 && tamanho < PEDACO && PEDACO - tamanho <= PREENCHIMENTO_MAXIMO)
                guardou = XZ_guardarComCru(e, comprimidos, i, limite, &usados);
            if (guardou) {
                e->tentativa = (uint32_t)usados;
                break;
            }
            XZ_anotar(&b, i, tamanho, e->bruto, comprimidos);
            if (b.alto - b.baixo <= 1 || tentativa >= xz.limiteTentativas) break;
            i = XZ_estimar(b, limite);
        }
        if (guardou) continue;
        if (resta <= maximoCru) {
            e->cabe = true;
            e->limiar = maximoCru + 1;
            return;
        }
        size_t cru = XZ_guardarCru(e, maximoCru);
        uint64_t tamanho = XZ_tamanhoMontado(cru, maximoCru, 0);
        if (!cru || tamanho > PEDACO ||
            !XZ_guardarPedaco(e, cru, maximoCru, (uint32_t)(PEDACO - tamanho)))
            return;
    }
}

static bool XZ_crescerDados(_arquivo_xz* e, size_t quer) {
    if (e->capacidadeDados >= quer) return true;
    unsigned char* novo = (unsigned char*)realloc(e->dados, quer);
    if (!novo) return false;
    e->dados = novo;
    e->capacidadeDados = quer;
    return true;
}

// --- Operations ---

static void XZ_liberar(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    lzma_end(&e->codificador);
    free(e->tabela);
    free(e->dados);
    free(e->bruto);
    free(e);
    free(a);
}

static uint32_t ARQUIVO_xz_ler(_arquivo*, void*, uint32_t) {
    return 0;
}

static uint32_t ARQUIVO_xz_escrever(_arquivo* a, const void* origem, uint32_t quantidade) {
    _arquivo_xz* e = XZ_estado(a);
    // Positions are 32-bit: accept no more than the stream can address.
    uint64_t livre = (uint64_t)UINT32_MAX - e->total - e->tamanhoDados;
    if (quantidade > livre) quantidade = (uint32_t)livre;
    if (quantidade == 0) return 0;
    size_t fim = e->inicioPendente + e->tamanhoDados;
    if (fim + quantidade > e->capacidadeDados && e->inicioPendente > 0) {
        memmove(e->dados, e->dados + e->inicioPendente, e->tamanhoDados);
        e->inicioPendente = 0;
        fim = e->tamanhoDados;
    }
    if (fim + quantidade > e->capacidadeDados) {
        size_t nova = e->capacidadeDados ? e->capacidadeDados : 1u << 17;
        while (nova < fim + quantidade) nova *= 2;
        if (!XZ_crescerDados(e, nova)) return 0;
    }
    memcpy(e->dados + fim, origem, quantidade);
    e->tamanhoDados += quantidade;
    e->cabe = false;
    XZ_processar(e, false);
    return quantidade;
}

static uint32_t ARQUIVO_xz_posicao(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    return e->total + (uint32_t)e->tamanhoDados;
}

static void ARQUIVO_xz_irPara(_arquivo*, uint32_t) {}

// The last chunk: what the easy encoder makes of the pending bytes, or the same bytes stored
// uncompressed when that would not fit (the chunk search leaves no more than fits that way).
static size_t XZ_ultimoPedaco(_arquivo_xz* e, uint64_t* tamanho) {
    size_t n = e->tamanhoDados;
    size_t comprimidos = XZ_comprimir(e, n);
    *tamanho = comprimidos ? XZ_tamanhoMontado(comprimidos, n, 0) : UINT64_MAX;
    if (*tamanho <= PEDACO) return comprimidos;
    comprimidos = XZ_guardarCru(e, n);
    *tamanho = comprimidos ? XZ_tamanhoMontado(comprimidos, n, 0) : UINT64_MAX;
    return *tamanho <= PEDACO ? comprimidos : 0;
}

// Once closed: what is stored, the last chunk and the table. Stores the chunks that are due.
static uint32_t ARQUIVO_xz_tamanho(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    XZ_processar(e, true);
    uint64_t tamanho = e->origem->tamanho(e->origem) + (uint64_t)ENTRADA_TABELA * e->pedacos;
    if (e->tamanhoDados > 0) {
        uint64_t ultimo = 0;
        XZ_ultimoPedaco(e, &ultimo);
        tamanho += ultimo + ENTRADA_TABELA;
    }
    return (uint32_t)tamanho;
}

static void ARQUIVO_xz_fechar(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    XZ_processar(e, true);
    bool ok = true;
    if (e->tamanhoDados > 0) {
        uint64_t tamanho = 0;
        size_t comprimidos = XZ_ultimoPedaco(e, &tamanho);
        unsigned char* pedaco = comprimidos ? (unsigned char*)malloc(PEDACO) : nullptr;
        uint32_t montado =
            pedaco ? XZ_montar(e->bruto, comprimidos, e->tamanhoDados, 0, pedaco, PEDACO) : 0;
        ok = montado > 0 && montado <= PEDACO;
        if (ok) {
            e->origem->escrever(e->origem, pedaco, montado);
            e->total += (uint32_t)e->tamanhoDados;
            ok = XZ_acrescentarTabela(e, e->total);
        }
        free(pedaco);
    }
    // A writer that never stored anything leaves an empty stream, which readers reject.
    if (ok && e->pedacos > 0) {
        unsigned char* tabela = (unsigned char*)malloc((size_t)e->pedacos * ENTRADA_TABELA);
        if (tabela) {
            for (uint32_t k = 0; k < e->pedacos; k++)
                for (int b = 0; b < 4; b++)
                    tabela[4 * k + b] = (unsigned char)(e->tabela[k] >> (8 * b));
            e->origem->escrever(e->origem, tabela, e->pedacos * ENTRADA_TABELA);
            free(tabela);
        }
    }
    e->origem->fechar(e->origem);
    XZ_liberar(a);
}

static _arquivo* ARQUIVO_xz_criar(_arquivo* a) {
    _arquivo* nova = XZ_estado(a)->origem->criar(XZ_estado(a)->origem);
    return nova ? arquivo_criarXZ(nova) : nullptr;
}

static const _arquivo XZ_OPERACOES = {
    ARQUIVO_xz_ler,     ARQUIVO_xz_escrever, ARQUIVO_xz_posicao, ARQUIVO_xz_irPara,
    ARQUIVO_xz_tamanho, ARQUIVO_xz_fechar,   ARQUIVO_xz_criar,   nullptr};

static _arquivo* XZ_novo(_arquivo* origem) {
    _arquivo_xz* e = (_arquivo_xz*)calloc(1, sizeof(_arquivo_xz));
    if (!e) return nullptr;
    _arquivo* a = ARQUIVO_novoArquivo(XZ_OPERACOES, e);
    if (!a) {
        free(e);
        return nullptr;
    }
    e->origem = origem;
    e->tentativa = PEDACO;
    e->busca = XZ_buscaNova();
    return a;
}

_arquivo* arquivo_criarXZ(_arquivo* destino) {
    return destino ? XZ_novo(destino) : nullptr;
}

uint32_t ARQUIVO_xz_tentativas(_arquivo* a) {
    return XZ_estado(a)->tentativas;
}

uint32_t ARQUIVO_xz_pedacos(_arquivo* a) {
    return XZ_estado(a)->pedacos;
}

void ARQUIVO_xz_mudarLimiteTentativas(int limite) {
    xz.limiteTentativas = limite < 1 ? 1 : limite;
}

void ARQUIVO_xz_mudarTetoDados(uint32_t teto) {
    xz.tetoDados = teto ? teto : 1;
}
