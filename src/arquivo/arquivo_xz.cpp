// Compressed layer, writing: the data cut into xz chunks of exactly 65536 stored bytes (the
// last one shorter), followed by a table of chunk ends, so that any position is one chunk decode
// away. Reading is in arquivo_xz_leitura.cpp.
#include <lzma.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"

// Stored bytes of every chunk but the last; a chunk is an xz stream without its 12-byte header.
static const uint32_t PEDACO = ARQUIVO_XZ_PEDACO;
static const uint32_t ENTRADA_TABELA = ARQUIVO_XZ_ENTRADA;
// A chunk whose first trial saves less than 1/ECONOMIA of the stored size is stored without
// compression: reading it back is then a copy instead of an LZMA decode.
static const uint32_t ECONOMIA = 50;
// A trial that fell short of the window by at most this much is completed, from the second
// trial on, with the next input bytes stored uncompressed (see the chunk search).
static const uint32_t PREENCHIMENTO_MAXIMO = 4096;
static const unsigned MAXIMO_AJUDANTES = 15;

// The chunk search's knowledge about the data from the chunk's start: the longest input known
// to fall below the window (and the one before it) and the shortest known to land above it,
// with their stored lengths.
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

// A trial: the raw LZMA2 of the n data bytes from data offset inicio.
struct Ensaio {
    uint32_t inicio;
    size_t n;
    std::vector<unsigned char> entrada, saida;
    size_t comprimidos; // length of the LZMA2 in saida; 0 when compressing failed
    char estado;        // 'E' waiting, 'R' running, 'P' done
};

struct _arquivo_xz_escrita {
    _arquivo* destino;
    std::vector<uint32_t> tabela; // the end of every stored chunk
    std::vector<unsigned char> pendente;
    size_t inicio = 0;  // the first pending byte inside pendente
    uint32_t total = 0; // data bytes inside the stored chunks
    uint32_t tentativa; // input length tried first for the next chunk
    bool acertou;       // the last chunk was stored from its first trial
    uint32_t tentativas = 0;
    uint32_t preset;                  // liblzma's, taken when the writer is made
    std::vector<unsigned char> bruto; // the LZMA2 of the chunk being stored
    lzma_stream codificador = LZMA_STREAM_INIT;
    // Trials: the known ones, those waiting for a thread (the most needed first), the helper
    // threads. The mutex guards the states and the queue; a trial's buffers belong to whoever
    // runs it until it is done.
    std::mutex trava;
    std::condition_variable sinal;
    std::list<Ensaio> ensaios;
    std::deque<Ensaio*> fila;
    std::vector<std::thread> ajudantes;
    bool fim = false;
};

static struct {
    int limiteTentativas;
    uint32_t tetoDados; // the most data bytes in one chunk
    int ajudantes;      // -1: one fewer than the cores
    uint32_t preset;
} xz = {16, ARQUIVO_XZ_DADOS_MAXIMO, -1, ARQUIVO_XZ_PRESET};

static _arquivo_xz_escrita* XZ_estado(_arquivo* a) {
    return (_arquivo_xz_escrita*)a->estado;
}

static size_t XZ_pendentes(const _arquivo_xz_escrita* e) {
    return e->pendente.size() - e->inicio;
}

static const unsigned char* XZ_dados(const _arquivo_xz_escrita* e) {
    return e->pendente.data() + e->inicio;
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
// chunk ends), else by secant or interpolation between the lengths tried. From the second
// trial on, a trial that falls short of the window by up to 4 KB is completed with the next
// bytes stored uncompressed (an LZMA2 chunk without compression), sized to land exactly.
// Chunks cost two or three trials on average; data that hardly compresses costs one, as it is
// stored uncompressed after the first.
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
// is still a valid xz stream that any xz decoder reads. A faster preset changes only the LZMA2
// data and the dictionary size its Block Header declares: chunks, padding and table stay.

static_assert(ARQUIVO_XZ_PRESET == (9 | LZMA_PRESET_EXTREME), "the default preset is 9 extreme");

static lzma_options_lzma XZ_opcoesPreset(uint32_t preset) {
    lzma_options_lzma opcoes;
    if (lzma_lzma_preset(&opcoes, preset)) lzma_lzma_preset(&opcoes, ARQUIVO_XZ_PRESET);
    return opcoes;
}

static uint32_t XZ_alinhar4(uint64_t n) {
    return (uint32_t)((n + 3) & ~(uint64_t)3);
}

// Size of the Block Header the easy encoder writes (sizes not recorded in it): the same for
// every preset, whose dictionary size is always one byte of LZMA2 properties.
static uint32_t XZ_cabecalhoNatural() {
    static const uint32_t tamanho = [] {
        lzma_options_lzma opcoes = XZ_opcoesPreset(ARQUIVO_XZ_PRESET);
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

// Writes the chunk of writer e into saida (capacidade bytes): Block Header padded by folga, the
// LZMA2 data, Block Padding, Index and Stream Footer. Its length, or 0 when it does not fit.
static uint32_t XZ_montar(const _arquivo_xz_escrita* e, const unsigned char* comprimido,
                          size_t comprimidos, uint64_t n, uint32_t folga, unsigned char* saida,
                          size_t capacidade) {
    if (XZ_tamanhoMontado(comprimidos, n, folga) > capacidade) return 0;
    lzma_options_lzma opcoes = XZ_opcoesPreset(e->preset);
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

// LZMA2 data storing n bytes uncompressed (chunks of at most 65536 bytes); its length.
static size_t XZ_tamanhoCru(size_t n) {
    return n + 3 * ((n + 65535) / 65536) + 1;
}

// Appends to saida the LZMA2 chunks that store n bytes uncompressed; the first one resets the
// dictionary when reiniciar (a block's first chunk must).
static void XZ_acrescentarCru(std::vector<unsigned char>* saida, const unsigned char* dados,
                              size_t n, bool reiniciar) {
    for (size_t feito = 0; feito < n;) {
        size_t parte = std::min<size_t>(n - feito, 65536);
        saida->push_back(feito == 0 && reiniciar ? 0x01 : 0x02);
        saida->push_back((unsigned char)((parte - 1) >> 8));
        saida->push_back((unsigned char)(parte - 1));
        saida->insert(saida->end(), dados + feito, dados + feito + parte);
        feito += parte;
    }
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

// True when a chunk of n input bytes whose LZMA2 takes tamanho stored bytes saves less than a
// fiftieth of what the same bytes take uncompressed.
static bool XZ_incompressivel(uint64_t tamanho, size_t n) {
    uint64_t cru = XZ_tamanhoMontado(XZ_tamanhoCru(n), n, 0);
    return tamanho * ECONOMIA > cru * (ECONOMIA - 1);
}

// --- Trials on every core ---
//
// A trial is the raw LZMA2 of the n data bytes from a given data offset: a pure function of
// those bytes, so it may run on any thread and ahead of need. The chunk search asks for its
// trials one at a time and decides on their results alone, as if it ran each itself; meanwhile
// the helper threads run the trials it will probably ask for next: the first trial of each of
// the next chunks, supposing that the trial just asked for lands (chunks of data that hardly
// compresses, or that compresses evenly, all hold the same number of bytes). A guess that
// fails costs only idle time of another core. The stored bytes never depend on the threads.
//
// Each trial compresses with the smallest dictionary that holds its input rather than the
// preset's 64 MiB: an input shorter than either finds the same matches, and a fresh encoder
// clears its match finder's tables, which for 64 MiB costs several times the compression of
// one chunk. The Block Header still declares the preset's dictionary, as the easy encoder does;
// a fast preset's may be smaller than a chunk's input, and then it is the one used.

static uint32_t XZ_dicionario(size_t n) {
    uint32_t d = LZMA_DICT_SIZE_MIN;
    while (d < n) d *= 2;
    return d;
}

// The raw LZMA2 of n bytes into saida; its length, or 0 on failure.
static size_t XZ_lzma2(lzma_stream* c, uint32_t preset, const unsigned char* dados, size_t n,
                       std::vector<unsigned char>* saida) {
    lzma_options_lzma opcoes = XZ_opcoesPreset(preset);
    // Never beyond the preset's, which the Block Header declares and a decoder allocates.
    opcoes.dict_size = std::min(opcoes.dict_size, XZ_dicionario(n));
    lzma_filter filtros[2] = {{LZMA_FILTER_LZMA2, &opcoes}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_raw_encoder(c, filtros) != LZMA_OK) return 0;
    saida->resize(lzma_block_buffer_bound(n));
    c->next_in = dados;
    c->avail_in = n;
    c->next_out = saida->data();
    c->avail_out = saida->size();
    lzma_ret r;
    do r = lzma_code(c, LZMA_FINISH);
    while (r == LZMA_OK && c->avail_out > 0);
    if (r != LZMA_STREAM_END) return 0;
    return saida->size() - c->avail_out;
}

// Runs a trial taken out of the queue, with the mutex held on entry and on return.
static void XZ_executar(_arquivo_xz_escrita* e, Ensaio* x, lzma_stream* c,
                        std::unique_lock<std::mutex>& trava) {
    x->estado = 'R';
    trava.unlock();
    x->comprimidos = XZ_lzma2(c, e->preset, x->entrada.data(), x->n, &x->saida);
    std::vector<unsigned char>().swap(x->entrada);
    trava.lock();
    x->estado = 'P';
    e->sinal.notify_all();
}

static void XZ_ajudar(_arquivo_xz_escrita* e) {
    lzma_stream c = LZMA_STREAM_INIT;
    std::unique_lock<std::mutex> trava(e->trava);
    for (;;) {
        e->sinal.wait(trava, [e] { return e->fim || !e->fila.empty(); });
        if (e->fim) break;
        Ensaio* x = e->fila.front();
        e->fila.pop_front();
        XZ_executar(e, x, &c, trava);
    }
    trava.unlock();
    lzma_end(&c);
}

static unsigned XZ_quantosAjudantes() {
    if (xz.ajudantes >= 0) return (unsigned)xz.ajudantes;
    unsigned nucleos = std::thread::hardware_concurrency();
    return std::min(nucleos > 1 ? nucleos - 1 : 0, MAXIMO_AJUDANTES);
}

static void XZ_pararAjudantes(_arquivo_xz_escrita* e) {
    {
        std::lock_guard<std::mutex> trava(e->trava);
        e->fim = true;
    }
    e->sinal.notify_all();
    for (std::thread& t : e->ajudantes) t.join();
    e->ajudantes.clear();
}

// The trial of n bytes at data offset inicio, created (waiting, outside the queue) if unknown.
// With the mutex held.
static Ensaio* XZ_achar(_arquivo_xz_escrita* e, uint32_t inicio, size_t n) {
    for (Ensaio& x : e->ensaios)
        if (x.inicio == inicio && x.n == n) return &x;
    const unsigned char* dados = XZ_dados(e) + (inicio - e->total);
    e->ensaios.push_back({inicio, n, std::vector<unsigned char>(dados, dados + n), {}, 0, 'E'});
    return &e->ensaios.back();
}

// Queues the trials that follow the one of n bytes at the chunk's start, x, should it land (when
// adivinhar), and forgets every other trial that is not running. With the mutex held.
static void XZ_prever(_arquivo_xz_escrita* e, Ensaio* x, size_t n, bool adivinhar) {
    unsigned ajudantes = adivinhar ? XZ_quantosAjudantes() : 0;
    std::vector<Ensaio*> guardar = {x};
    e->fila.clear();
    uint64_t fim = (uint64_t)e->total + XZ_pendentes(e);
    for (unsigned j = 1; j <= ajudantes; j++) {
        uint64_t inicio = (uint64_t)e->total + j * (uint64_t)n;
        if (inicio >= fim) break;
        Ensaio* y = XZ_achar(e, (uint32_t)inicio, (size_t)std::min<uint64_t>(n, fim - inicio));
        guardar.push_back(y);
        if (y->estado == 'E') e->fila.push_back(y);
    }
    e->ensaios.remove_if([&](const Ensaio& y) {
        return y.estado != 'R' && std::find(guardar.begin(), guardar.end(), &y) == guardar.end();
    });
    try {
        while (e->ajudantes.size() < ajudantes && !e->fila.empty())
            e->ajudantes.emplace_back(XZ_ajudar, e);
    } catch (const std::system_error&) {
        // No more threads: the queue then waits for this one.
    }
    e->sinal.notify_all();
}

// The trial of the first n pending bytes. While it runs elsewhere, this thread runs the queue.
// adivinhar: the trials that follow it are worth running ahead.
static const Ensaio* XZ_ensaio(_arquivo_xz_escrita* e, size_t n, bool adivinhar) {
    e->tentativas++;
    std::unique_lock<std::mutex> trava(e->trava);
    Ensaio* x = XZ_achar(e, e->total, n);
    XZ_prever(e, x, n, adivinhar);
    while (x->estado != 'P') {
        Ensaio* y = x->estado == 'E' ? x : e->fila.empty() ? nullptr : e->fila.front();
        if (!y) {
            e->sinal.wait(trava);
            continue;
        }
        e->fila.erase(std::remove(e->fila.begin(), e->fila.end(), y), e->fila.end());
        XZ_executar(e, y, &e->codificador, trava);
    }
    return x;
}

// --- Storing chunks ---

// Writes a chunk built from comprimidos bytes of LZMA2 for the first n pending bytes.
static bool XZ_guardarPedaco(_arquivo_xz_escrita* e, const unsigned char* comprimido,
                             size_t comprimidos, size_t n, uint32_t folga) {
    unsigned char* pedaco = (unsigned char*)malloc(PEDACO);
    if (!pedaco) return false;
    bool ok = XZ_montar(e, comprimido, comprimidos, n, folga, pedaco, PEDACO) == PEDACO;
    if (ok) {
        e->destino->escrever(e->destino, pedaco, PEDACO);
        e->inicio += n;
        e->total += (uint32_t)n;
        e->tabela.push_back(e->total);
    }
    free(pedaco);
    return ok;
}

// Stores the first n pending bytes uncompressed, in one chunk of exactly 65536 bytes.
static bool XZ_guardarCru(_arquivo_xz_escrita* e, size_t n) {
    e->bruto.clear();
    XZ_acrescentarCru(&e->bruto, XZ_dados(e), n, true);
    e->bruto.push_back(0x00);
    uint64_t tamanho = XZ_tamanhoMontado(e->bruto.size(), n, 0);
    return tamanho <= PEDACO &&
           XZ_guardarPedaco(e, e->bruto.data(), e->bruto.size(), n, (uint32_t)(PEDACO - tamanho));
}

// Stores the first i pending bytes (the trial x) followed by as many next bytes stored
// uncompressed as make the chunk exactly 65536 bytes; *usados gets the input the chunk holds.
// False when there are not enough pending bytes.
static bool XZ_guardarComCru(_arquivo_xz_escrita* e, const Ensaio* x, size_t limite,
                             size_t* usados) {
    size_t i = x->n, comprimidos = x->comprimidos;
    if (comprimidos == 0 || x->saida[comprimidos - 1] != 0x00) return false;
    size_t base = comprimidos - 1; // without the end marker
    uint64_t falta = PEDACO - XZ_tamanhoMontado(comprimidos, i, 0);
    for (size_t k = (size_t)falta; k > 0; k--) {
        uint64_t tamanho = XZ_tamanhoMontado(base + 3 + k + 1, i + k, 0);
        if (tamanho > PEDACO) continue;
        if (tamanho + XZ_folgaMaxima() < PEDACO || i + k > limite || k > 65536) return false;
        e->bruto.assign(x->saida.begin(), x->saida.begin() + base);
        XZ_acrescentarCru(&e->bruto, XZ_dados(e) + i, k, false);
        e->bruto.push_back(0x00);
        *usados = i + k;
        return XZ_guardarPedaco(e, e->bruto.data(), e->bruto.size(), i + k,
                                (uint32_t)(PEDACO - tamanho));
    }
    return false;
}

// All that a chunk may hold compresses to less than a chunk: compresses a shorter prefix and
// fills the chunk up with the bytes after it stored uncompressed, which never take more than a
// chunk's worth of input.
static bool XZ_guardarNoTeto(_arquivo_xz_escrita* e, size_t limite, size_t* usados) {
    const Ensaio* x = XZ_ensaio(e, limite - PEDACO, false);
    if (!x->comprimidos || XZ_tamanhoMontado(x->comprimidos, x->n, 0) > PEDACO) return false;
    return XZ_guardarComCru(e, x, limite, usados);
}

// --- The search ---

// The length the search aims at: the middle of the window, so that estimation errors either
// way stay inside.
static uint64_t XZ_alvo() {
    return PEDACO - XZ_folgaMaxima() / 2;
}

static Busca XZ_buscaNova() {
    return {0, 0, SIZE_MAX, 0, 0, 0, 0, false, 0, 0, 0, 0};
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

static void XZ_anotar(Busca* b, const Ensaio* x, uint64_t tamanho) {
    size_t i = x->n;
    b->ultimo = i, b->tamUltimo = tamanho;
    if (!x->comprimidos ||
        !XZ_ultimoTrechoLZMA2(x->saida.data(), x->comprimidos, &b->localEntrada, &b->localSaida))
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

static bool XZ_naJanela(uint64_t tamanho) {
    return tamanho <= PEDACO && tamanho + XZ_folgaMaxima() >= PEDACO;
}

// Stores the next chunk unless every pending byte fits one last chunk (only when fechando,
// the data being complete). False when nothing was stored.
static bool XZ_guardarProximo(_arquivo_xz_escrita* e) {
    const size_t maximoCru = XZ_maximoCru();
    size_t resta = XZ_pendentes(e);
    if (resta <= maximoCru) return false; // one last chunk holds it all, uncompressed at worst
    size_t limite = std::min<size_t>(resta, xz.tetoDados);
    Busca b = XZ_buscaNova();
    size_t i = std::min<size_t>(e->tentativa, limite);
    for (int tentativa = 1;; tentativa++) {
        // A first trial lands when the last chunk's did (data that compresses evenly, or not
        // at all); later ones, from estimates, usually do.
        const Ensaio* x = XZ_ensaio(e, i, tentativa > 1 || e->acertou);
        uint64_t tamanho = x->comprimidos ? XZ_tamanhoMontado(x->comprimidos, i, 0) : UINT64_MAX;
        if (i == resta && tamanho <= PEDACO) return false;
        // Before any store is tried: one may ask for another trial, which forgets this one.
        XZ_anotar(&b, x, tamanho);
        size_t usados = i;
        bool guardou = false;
        if (tentativa == 1 && XZ_incompressivel(tamanho, i)) {
            guardou = XZ_guardarCru(e, maximoCru);
            usados = maximoCru;
        } else if (XZ_naJanela(tamanho)) {
            guardou = XZ_guardarPedaco(e, x->saida.data(), x->comprimidos, i,
                                       (uint32_t)(PEDACO - tamanho));
        } else if (i == limite && tamanho < PEDACO) {
            guardou = XZ_guardarNoTeto(e, limite, &usados);
        } else if (tentativa >= 2 && tamanho < PEDACO && PEDACO - tamanho <= PREENCHIMENTO_MAXIMO) {
            guardou = XZ_guardarComCru(e, x, limite, &usados);
        }
        if (guardou) {
            e->tentativa = (uint32_t)usados;
            e->acertou = tentativa == 1 && usados == i;
            return true;
        }
        if (b.alto - b.baixo <= 1 || tentativa >= xz.limiteTentativas) break;
        i = XZ_estimar(b, limite);
    }
    // Given up: one chunk of uncompressed bytes, exact by construction.
    if (!XZ_guardarCru(e, maximoCru)) return false;
    e->tentativa = (uint32_t)maximoCru;
    e->acertou = false;
    return true;
}

// Stores the chunks that are due: when fechando, every one but the last; while writing, a chunk
// is cut only once twice what it may hold lies after its start. Where it is cut then depends on
// the data alone, never on how the data was handed in, and the trials run ahead have data.
static void XZ_processar(_arquivo_xz_escrita* e, bool fechando) {
    while (XZ_pendentes(e) > (fechando ? 0 : 2 * (uint64_t)xz.tetoDados))
        if (!XZ_guardarProximo(e)) return;
}

// The last chunk's LZMA2 into e->bruto: the pending bytes compressed, or stored uncompressed
// when that saves too little or compressing would not fit (the search leaves no more than fits
// one way or the other). Its stored length in *tamanho; false on failure.
static bool XZ_ultimoPedaco(_arquivo_xz_escrita* e, uint64_t* tamanho) {
    size_t n = XZ_pendentes(e);
    const Ensaio* x = XZ_ensaio(e, n, false);
    uint64_t comprimido = x->comprimidos ? XZ_tamanhoMontado(x->comprimidos, n, 0) : UINT64_MAX;
    e->bruto.clear();
    if (n <= XZ_maximoCru() && (comprimido > PEDACO || XZ_incompressivel(comprimido, n))) {
        XZ_acrescentarCru(&e->bruto, XZ_dados(e), n, true);
        e->bruto.push_back(0x00);
    } else if (comprimido <= PEDACO) {
        e->bruto.assign(x->saida.begin(), x->saida.begin() + x->comprimidos);
    } else {
        return false;
    }
    *tamanho = XZ_tamanhoMontado(e->bruto.size(), n, 0);
    return true;
}

// --- Operations ---

static uint32_t ARQUIVO_xz_escrita_ler(_arquivo*, void*, uint32_t) {
    return 0;
}

static uint32_t ARQUIVO_xz_escrever(_arquivo* a, const void* origem, uint32_t quantidade) {
    _arquivo_xz_escrita* e = XZ_estado(a);
    // Positions are 32-bit: accept no more than the stream can address.
    uint64_t livre = (uint64_t)UINT32_MAX - e->total - XZ_pendentes(e);
    if (quantidade > livre) quantidade = (uint32_t)livre;
    if (quantidade == 0) return 0;
    if (e->inicio > 0 && e->inicio >= e->pendente.size() / 2) {
        e->pendente.erase(e->pendente.begin(), e->pendente.begin() + e->inicio);
        e->inicio = 0;
    }
    const unsigned char* bytes = (const unsigned char*)origem;
    e->pendente.insert(e->pendente.end(), bytes, bytes + quantidade);
    XZ_processar(e, false);
    return quantidade;
}

static uint32_t ARQUIVO_xz_escrita_posicao(_arquivo* a) {
    _arquivo_xz_escrita* e = XZ_estado(a);
    return e->total + (uint32_t)XZ_pendentes(e);
}

static void ARQUIVO_xz_escrita_irPara(_arquivo*, uint32_t) {}

// Once closed: what is stored, the last chunk and the table. Stores the chunks that are due.
static uint32_t ARQUIVO_xz_escrita_tamanho(_arquivo* a) {
    _arquivo_xz_escrita* e = XZ_estado(a);
    XZ_processar(e, true);
    uint64_t tamanho =
        e->destino->tamanho(e->destino) + (uint64_t)ENTRADA_TABELA * e->tabela.size();
    uint64_t ultimo = 0;
    if (XZ_pendentes(e) > 0 && XZ_ultimoPedaco(e, &ultimo)) tamanho += ultimo + ENTRADA_TABELA;
    return (uint32_t)tamanho;
}

static void ARQUIVO_xz_escrita_fechar(_arquivo* a) {
    _arquivo_xz_escrita* e = XZ_estado(a);
    XZ_processar(e, true);
    bool ok = true;
    uint64_t tamanho = 0;
    if (XZ_pendentes(e) > 0) {
        unsigned char* pedaco = (unsigned char*)malloc(PEDACO);
        ok = pedaco && XZ_ultimoPedaco(e, &tamanho);
        uint32_t montado =
            ok ? XZ_montar(e, e->bruto.data(), e->bruto.size(), XZ_pendentes(e), 0, pedaco, PEDACO)
               : 0;
        ok = montado > 0;
        if (ok) {
            e->destino->escrever(e->destino, pedaco, montado);
            e->total += (uint32_t)XZ_pendentes(e);
            e->tabela.push_back(e->total);
        }
        free(pedaco);
    }
    // A writer that never stored anything leaves an empty stream, which readers reject.
    if (ok && !e->tabela.empty()) {
        std::vector<unsigned char> tabela;
        for (uint32_t fim : e->tabela)
            for (int b = 0; b < 4; b++) tabela.push_back((unsigned char)(fim >> (8 * b)));
        e->destino->escrever(e->destino, tabela.data(), (uint32_t)tabela.size());
    }
    XZ_pararAjudantes(e);
    e->destino->fechar(e->destino);
    lzma_end(&e->codificador);
    delete e;
    free(a);
}

static _arquivo* ARQUIVO_xz_escrita_criar(_arquivo* a) {
    _arquivo* nova = XZ_estado(a)->destino->criar(XZ_estado(a)->destino);
    return nova ? arquivo_criarXZ(nova) : nullptr;
}

static const _arquivo XZ_OPERACOES_ESCRITA = {ARQUIVO_xz_escrita_ler,     ARQUIVO_xz_escrever,
                                              ARQUIVO_xz_escrita_posicao, ARQUIVO_xz_escrita_irPara,
                                              ARQUIVO_xz_escrita_tamanho, ARQUIVO_xz_escrita_fechar,
                                              ARQUIVO_xz_escrita_criar,   nullptr};

_arquivo* arquivo_criarXZ(_arquivo* destino) {
    if (!destino) return nullptr;
    _arquivo_xz_escrita* e = new (std::nothrow) _arquivo_xz_escrita();
    if (!e) return nullptr;
    _arquivo* a = ARQUIVO_novoArquivo(XZ_OPERACOES_ESCRITA, e);
    if (!a) {
        delete e;
        return nullptr;
    }
    e->destino = destino;
    e->preset = xz.preset;
    // Data that does not compress fills a chunk with exactly this much, so the first trial of
    // the next chunk starts where it is guessed to start.
    e->tentativa = (uint32_t)XZ_maximoCru();
    e->acertou = true;
    return a;
}

uint32_t ARQUIVO_xz_tentativas(_arquivo* a) {
    return XZ_estado(a)->tentativas;
}

uint32_t ARQUIVO_xz_pedacos(_arquivo* a) {
    return (uint32_t)XZ_estado(a)->tabela.size();
}

void ARQUIVO_xz_mudarLimiteTentativas(int limite) {
    xz.limiteTentativas = limite < 1 ? 1 : limite;
}

void ARQUIVO_xz_mudarTetoDados(uint32_t teto) {
    xz.tetoDados = teto ? teto : 1;
}

void ARQUIVO_xz_mudarAjudantesDoEscritor(int ajudantes) {
    xz.ajudantes = ajudantes;
}

void ARQUIVO_xz_mudarPreset(uint32_t preset) {
    xz.preset = preset;
}
