// Compressed layer, reading. The chunks of a stream are independent xz blocks, so one shared
// reader (the source, the chunk table and the decoded chunks) serves every position opened over
// the stream: a chunk is decoded once, however many members it holds and however many threads
// read them, and chunks ahead of a reader are decoded on other cores.
#include <lzma.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"

static const uint32_t PEDACO = ARQUIVO_XZ_PEDACO;
static const uint32_t ENTRADA_TABELA = ARQUIVO_XZ_ENTRADA;
// A chunk of up to this many data bytes is decoded whole into one buffer that all readers share;
// a larger one (the format lets a chunk hold up to 4 GiB) goes through a window of JANELA bytes
// that each reader decodes on its own, so that memory stays bounded whatever a chunk holds. Such
// a chunk cannot be checked whole before its bytes are handed out: a reader gets its bytes as
// they decode, all but the last until the block ends where its table entry says.
static const uint64_t COMPARTILHADO_MAXIMO = 4u << 20;
static const size_t JANELA = 1u << 20;
// The dictionary is no bigger than the chunk's data nor than preset 9's (64 MiB, the most the
// format's writer uses), whatever the block header asks for.
static const uint64_t DICIONARIO_MAXIMO = 64u << 20;
// Decoding ahead stops this many chunks, or this many data bytes, ahead of a reader.
static const uint32_t ANTECIPADOS_MAXIMO = 8;
static const uint64_t ANTECIPACAO_BYTES = 16u << 20;
static const char ERRO_PEDACO_DANIFICADO[] =
    "Leitura interrompida: peda\xe7o compactado danificado";

// --- Decoding one chunk's block as a stream, so that it can stop anywhere and go on later ---

struct Decodificador {
    enum Estado { ANDANDO, FIM, FALHOU };
    lzma_stream s = LZMA_STREAM_INIT;
    lzma_block bloco = {};
    lzma_filter filtros[LZMA_FILTERS_MAX + 1] = {};
    bool ativo = false; // s and the filter options hold memory
    uint64_t tamanho = 0, produzidos = 0;
    uint64_t dicionario = 0; // what the decoder allocates for its dictionary
    Estado estado = FALHOU;
};

// Reads the block header at the start of the stored chunk b (n bytes) into *bloco, whose filter
// options the caller then releases with XZ_liberarFiltros; false when it does not check.
static bool XZ_lerCabecalho(const unsigned char* b, size_t n, lzma_block* bloco,
                            lzma_filter* filtros) {
    *bloco = {};
    bloco->version = 1;
    bloco->check = LZMA_CHECK_NONE;
    bloco->filters = filtros;
    if (n == 0) return false;
    bloco->header_size = lzma_block_header_size_decode(b[0]);
    return bloco->header_size <= n && lzma_block_header_decode(bloco, nullptr, b) == LZMA_OK;
}

static void XZ_liberarFiltros(lzma_filter* filtros) {
    for (int f = 0; f < LZMA_FILTERS_MAX && filtros[f].id != LZMA_VLI_UNKNOWN; f++)
        free(filtros[f].options);
}

static void DEC_encerrar(Decodificador* d) {
    if (!d->ativo) return;
    lzma_end(&d->s);
    XZ_liberarFiltros(d->filtros);
    d->ativo = false;
}

// Starts on the stored chunk guardado (n bytes, kept by the caller until the end), whose table
// entry gives tamanho data bytes. A chunk of no data is whole without decoding.
static void DEC_iniciar(Decodificador* d, const unsigned char* guardado, size_t n,
                        uint64_t tamanho) {
    DEC_encerrar(d);
    d->tamanho = tamanho;
    d->produzidos = 0;
    d->dicionario = 0;
    d->estado = tamanho == 0 ? Decodificador::FIM : Decodificador::FALHOU;
    if (tamanho == 0) return;
    d->s = LZMA_STREAM_INIT;
    if (!XZ_lerCabecalho(guardado, n, &d->bloco, d->filtros)) return;
    d->ativo = true;
    uint64_t dicionario = std::min<uint64_t>(tamanho, DICIONARIO_MAXIMO);
    if (dicionario < LZMA_DICT_SIZE_MIN) dicionario = LZMA_DICT_SIZE_MIN;
    for (int f = 0; d->filtros[f].id != LZMA_VLI_UNKNOWN; f++)
        if (d->filtros[f].id == LZMA_FILTER_LZMA2 && d->filtros[f].options) {
            lzma_options_lzma* opcoes = (lzma_options_lzma*)d->filtros[f].options;
            if (opcoes->dict_size > dicionario) opcoes->dict_size = (uint32_t)dicionario;
            d->dicionario = opcoes->dict_size;
        }
    // A known size makes the decoder refuse a block that ends early or runs on.
    d->bloco.uncompressed_size = tamanho;
    if (lzma_block_decoder(&d->s, &d->bloco) != LZMA_OK) return;
    d->s.next_in = guardado + d->bloco.header_size;
    d->s.avail_in = n - d->bloco.header_size;
    d->estado = Decodificador::ANDANDO;
}

// Decodes up to maximo more bytes into saida; how many came out. Once all the bytes the table
// promises are out, the block must end right there: only then is the chunk whole (FIM).
static size_t DEC_produzir(Decodificador* d, unsigned char* saida, size_t maximo) {
    if (d->estado != Decodificador::ANDANDO) return 0;
    maximo = (size_t)std::min<uint64_t>(maximo, d->tamanho - d->produzidos);
    d->s.next_out = saida;
    d->s.avail_out = maximo;
    lzma_ret r;
    do r = lzma_code(&d->s, LZMA_FINISH);
    while (r == LZMA_OK && d->s.avail_out > 0);
    size_t feitos = maximo - d->s.avail_out;
    d->produzidos += feitos;
    if (r == LZMA_OK && d->produzidos == d->tamanho) {
        d->s.avail_out = 0;
        do r = lzma_code(&d->s, LZMA_FINISH);
        while (r == LZMA_OK);
    }
    if (r == LZMA_STREAM_END)
        d->estado = d->produzidos == d->tamanho ? Decodificador::FIM : Decodificador::FALHOU;
    else if (r != LZMA_OK)
        d->estado = Decodificador::FALHOU;
    if (d->estado != Decodificador::ANDANDO) DEC_encerrar(d);
    return feitos;
}

// The bytes a reader may take: all of them once the chunk is whole, else all but the last, so
// that a chunk whose data runs on past its table entry is caught before it is handed out whole.
static uint64_t DEC_publicados(const Decodificador& d) {
    if (d.estado == Decodificador::FIM) return d.tamanho;
    return d.tamanho ? std::min(d.produzidos, d.tamanho - 1) : 0;
}

// A chunk the writer stored without compression (LZMA2 chunks of raw bytes only, as data that
// does not compress is kept) is copied out without the decoder: no dictionary, one copy. False,
// with nothing decided, for any other chunk; the decoder then reads it, damaged or not.
static bool DEC_copiarCru(const unsigned char* guardado, size_t n, uint64_t tamanho,
                          unsigned char* saida) {
    lzma_filter filtros[LZMA_FILTERS_MAX + 1];
    lzma_block bloco;
    if (!XZ_lerCabecalho(guardado, n, &bloco, filtros)) return false;
    bool soLZMA2 = filtros[0].id == LZMA_FILTER_LZMA2 && filtros[1].id == LZMA_VLI_UNKNOWN;
    XZ_liberarFiltros(filtros);
    if (!soLZMA2) return false;
    size_t pos = bloco.header_size;
    uint64_t copiados = 0;
    for (bool primeiro = true;; primeiro = false) {
        if (pos >= n) return false;
        unsigned char controle = guardado[pos];
        if (controle == 0x00) break;
        // Raw bytes only, and the first chunk resets the dictionary.
        if (controle != 0x01 && (controle != 0x02 || primeiro)) return false;
        if (pos + 3 > n) return false;
        size_t parte = ((size_t)guardado[pos + 1] << 8 | guardado[pos + 2]) + 1;
        if (pos + 3 + parte > n || copiados + parte > tamanho) return false;
        memcpy(saida + copiados, guardado + pos + 3, parte);
        copiados += parte;
        pos += 3 + parte;
    }
    uint64_t comprimido = pos + 1 - bloco.header_size;
    if (copiados != tamanho || (bloco.compressed_size != LZMA_VLI_UNKNOWN &&
                                bloco.compressed_size != comprimido) ||
        (bloco.uncompressed_size != LZMA_VLI_UNKNOWN && bloco.uncompressed_size != tamanho))
        return false;
    // Block padding: zero bytes up to a multiple of four.
    for (pos++; pos % 4; pos++)
        if (pos >= n || guardado[pos] != 0) return false;
    return true;
}

// --- Chunks decoded whole and shared ---

// None of a shared chunk's bytes is handed out before the whole chunk has decoded to exactly its
// table's size: damage that the decoder only notices further on must not reach a reader.
struct Pedaco {
    uint64_t tamanho = 0;
    std::vector<unsigned char> guardado; // released once decoded
    std::unique_ptr<unsigned char[]> dados;
    std::mutex trava;
    std::condition_variable mudou;
    // Guarded by trava: someone is decoding outside the lock; decoding has ended, whole or not.
    bool ocupado = false, terminado = false, inteiro = false;
    bool enfileirado = false; // guarded by the helpers' lock
};

// Decodes p whole; trava is held on entry and on return, released while decoding.
static void PEDACO_decodificar(Pedaco* p, std::unique_lock<std::mutex>& trava) {
    p->ocupado = true;
    trava.unlock();
    Decodificador dec;
    p->dados.reset(new (std::nothrow) unsigned char[p->tamanho ? p->tamanho : 1]);
    bool cru = p->dados && DEC_copiarCru(p->guardado.data(), p->guardado.size(), p->tamanho,
                                         p->dados.get());
    if (p->dados && !cru) {
        DEC_iniciar(&dec, p->guardado.data(), p->guardado.size(), p->tamanho);
        DEC_produzir(&dec, p->dados.get(), p->tamanho);
    }
    bool inteiro = cru || (p->dados && dec.estado == Decodificador::FIM);
    if (!inteiro) p->dados.reset();
    DEC_encerrar(&dec);
    std::vector<unsigned char>().swap(p->guardado);
    trava.lock();
    p->inteiro = inteiro;
    p->terminado = true;
    p->ocupado = false;
    p->mudou.notify_all();
}

// --- Helper threads: they decode the queued chunks ---

// Never destroyed, its threads detached: readers on other threads may still queue chunks while
// the process ends.
static struct Ajudantes {
    std::mutex trava;
    std::condition_variable chegou;
    std::deque<std::shared_ptr<Pedaco>> fila;
    unsigned iniciados = 0, quantos = 0; // threads started, and wanted (settled at first use)
    bool definido = false;
}& ajudantes = *new Ajudantes();

static unsigned AJUDANTES_quantos() {
    if (!ajudantes.definido) {
        unsigned nucleos = std::thread::hardware_concurrency();
        ajudantes.quantos = nucleos > 1 ? std::min(nucleos - 1, 7u) : 1;
        ajudantes.definido = true;
    }
    return ajudantes.quantos;
}

// Decodes the first queued chunk, when nobody has started it; false when the queue was empty.
// fila (the helpers' lock) is held on entry and on return.
static bool AJUDANTES_um(std::unique_lock<std::mutex>& fila) {
    if (ajudantes.fila.empty()) return false;
    std::shared_ptr<Pedaco> p = std::move(ajudantes.fila.front());
    ajudantes.fila.pop_front();
    p->enfileirado = false;
    fila.unlock();
    {
        std::unique_lock<std::mutex> trava(p->trava);
        if (!p->terminado && !p->ocupado) PEDACO_decodificar(p.get(), trava);
    }
    fila.lock();
    return true;
}

static void AJUDANTES_trabalhar() {
    std::unique_lock<std::mutex> fila(ajudantes.trava);
    for (;;)
        if (!AJUDANTES_um(fila)) ajudantes.chegou.wait(fila);
}

static bool AJUDANTES_ativos() {
    std::lock_guard<std::mutex> l(ajudantes.trava);
    return AJUDANTES_quantos() > 0;
}

static void AJUDANTES_enfileirar(const std::vector<std::shared_ptr<Pedaco>>& pedacos) {
    if (pedacos.empty()) return;
    std::lock_guard<std::mutex> l(ajudantes.trava);
    if (AJUDANTES_quantos() == 0) return;
    try {
        for (; ajudantes.iniciados < ajudantes.quantos; ajudantes.iniciados++)
            std::thread(AJUDANTES_trabalhar).detach();
    } catch (const std::system_error&) {
        ajudantes.quantos = ajudantes.iniciados; // the system allows no more threads
    }
    if (ajudantes.iniciados == 0) return;
    for (const std::shared_ptr<Pedaco>& p : pedacos)
        if (!p->enfileirado) {
            p->enfileirado = true;
            ajudantes.fila.push_back(p);
        }
    ajudantes.chegou.notify_all();
}

// Waits for p to be decoded, decoding it here when nobody has started it; whether it is whole.
// While a helper decodes p, the waiting thread decodes queued chunks instead of sitting idle.
static bool PEDACO_obter(Pedaco* p) {
    std::unique_lock<std::mutex> trava(p->trava);
    while (!p->terminado) {
        if (!p->ocupado) {
            PEDACO_decodificar(p, trava);
            break;
        }
        trava.unlock();
        bool ajudou;
        {
            std::unique_lock<std::mutex> fila(ajudantes.trava);
            ajudou = AJUDANTES_um(fila);
        }
        trava.lock();
        if (!ajudou) p->mudou.wait(trava, [p] { return p->terminado; });
    }
    return p->inteiro;
}

// --- The shared reader of a stream ---

static std::atomic<size_t> limiteCache{32u << 20};

struct Nucleo {
    std::mutex trava; // the source and the cache
    _arquivo* origem = nullptr;
    uint64_t posicaoOrigem = 0; // where the source stands; UINT64_MAX when unknown
    uint32_t pedacos = 0, dadosGuardados = 0;
    std::vector<uint32_t> tabela;
    std::list<std::pair<uint32_t, std::shared_ptr<Pedaco>>> recentes; // most recent first
    std::unordered_map<uint32_t, decltype(recentes)::iterator> indice;
    uint64_t emCache = 0;
    std::atomic<bool> tudo{false}; // every reader reads on to the end

    ~Nucleo() {
        if (origem) origem->fechar(origem);
    }
    uint32_t inicio(uint32_t k) const { return k ? tabela[k - 1] : 0; }
    uint64_t tamanho(uint32_t k) const { return tabela[k] - inicio(k); }
};

// The stored bytes of chunk k. Holds n->trava.
static void NUCLEO_lerGuardado(Nucleo* n, uint32_t k, std::vector<unsigned char>* guardado) {
    uint64_t de = (uint64_t)PEDACO * k;
    uint32_t quer = k + 1 == n->pedacos ? n->dadosGuardados - PEDACO * k : PEDACO;
    if (n->posicaoOrigem != de) n->origem->irPara(n->origem, (uint32_t)de);
    guardado->resize(quer);
    uint32_t lidos = n->origem->ler(n->origem, guardado->data(), quer);
    if (lidos > quer) lidos = quer;
    guardado->resize(lidos);
    n->posicaoOrigem = lidos == quer ? de + lidos : UINT64_MAX;
}

// Chunk k from the cache, or a new one with its stored bytes (not decoded yet). Holds n->trava.
static std::shared_ptr<Pedaco> NUCLEO_pedaco(Nucleo* n, uint32_t k) {
    auto achado = n->indice.find(k);
    if (achado != n->indice.end()) {
        n->recentes.splice(n->recentes.begin(), n->recentes, achado->second);
        return achado->second->second;
    }
    auto p = std::make_shared<Pedaco>();
    p->tamanho = n->tamanho(k);
    NUCLEO_lerGuardado(n, k, &p->guardado);
    n->recentes.emplace_front(k, p);
    n->indice[k] = n->recentes.begin();
    n->emCache += p->tamanho;
    // The newest always stays; readers keep what they hold alive past eviction.
    while (n->emCache > limiteCache && n->recentes.size() > 1) {
        n->emCache -= n->recentes.back().second->tamanho;
        n->indice.erase(n->recentes.back().first);
        n->recentes.pop_back();
    }
    return p;
}

// --- Readers: positions over the shared reader ---

// A chunk too large to share, decoded by one reader through a window.
struct Janela {
    std::vector<unsigned char> guardado;
    std::unique_ptr<unsigned char[]> buffer;
    Decodificador dec;
    uint64_t tamanho = 0, inicio = 0; // the window holds the chunk's bytes from inicio on
    size_t cheio = 0;
    bool comecou = false;
    ~Janela() { DEC_encerrar(&dec); }
};

// The chunk's bytes from offset q on (at most quer) through *dados; 0 at a damaged spot. A seek
// back before the window decodes again from the chunk's start.
static size_t JANELA_obter(Janela* j, uint64_t q, size_t quer, const unsigned char** dados) {
    if (!j->buffer) return 0;
    if (!j->comecou || q < j->inicio) {
        DEC_iniciar(&j->dec, j->guardado.data(), j->guardado.size(), j->tamanho);
        j->inicio = j->cheio = 0;
        j->comecou = true;
    }
    while (q >= j->inicio + j->cheio && j->dec.estado == Decodificador::ANDANDO) {
        j->inicio += j->cheio;
        j->cheio = DEC_produzir(&j->dec, j->buffer.get(), JANELA);
    }
    uint64_t visivel = std::min<uint64_t>(j->inicio + j->cheio, DEC_publicados(j->dec));
    if (q >= visivel || q < j->inicio) return 0;
    *dados = j->buffer.get() + (q - j->inicio);
    return (size_t)std::min<uint64_t>(quer, visivel - q);
}

struct Leitor {
    std::shared_ptr<Nucleo> nucleo;
    uint32_t atual = 0;   // chunk counted from 1; 0 before the first
    uint64_t posicao = 0; // inside the chunk
    std::shared_ptr<Pedaco> pedaco;
    int inteiro = -1; // whether pedaco decoded whole; -1 until known
    std::unique_ptr<Janela> janela;
    uint32_t limite = 0; // reading is expected up to this data offset
    bool avisado = false;
};

static Leitor* XZ_leitor(_arquivo* a) {
    return (Leitor*)a->estado;
}

// Queues the chunks after k that the reader is expected to reach, up to a few ahead.
static void XZ_antecipar(Leitor* v, uint32_t k) {
    Nucleo* n = v->nucleo.get();
    uint64_t limite = n->tudo ? n->tabela.back() : v->limite;
    if (limite <= n->tabela[k] || !AJUDANTES_ativos()) return;
    std::vector<std::shared_ptr<Pedaco>> fila;
    {
        std::lock_guard<std::mutex> l(n->trava);
        uint64_t bytes = 0;
        for (uint32_t j = k + 1; j < n->pedacos && j <= k + ANTECIPADOS_MAXIMO; j++) {
            if (n->inicio(j) >= limite || n->tamanho(j) > COMPARTILHADO_MAXIMO) break;
            bytes += n->tamanho(j);
            if (bytes > ANTECIPACAO_BYTES) break;
            fila.push_back(NUCLEO_pedaco(n, j));
        }
    }
    AJUDANTES_enfileirar(fila);
}

static void XZ_entrar(Leitor* v, uint32_t k) {
    Nucleo* n = v->nucleo.get();
    v->atual = k + 1;
    v->posicao = 0;
    v->inteiro = -1;
    v->avisado = false;
    v->pedaco.reset();
    v->janela.reset();
    if (n->tamanho(k) <= COMPARTILHADO_MAXIMO) {
        std::lock_guard<std::mutex> l(n->trava);
        v->pedaco = NUCLEO_pedaco(n, k);
    } else {
        v->janela.reset(new Janela());
        v->janela->tamanho = n->tamanho(k);
        v->janela->buffer.reset(new (std::nothrow) unsigned char[JANELA]);
        std::lock_guard<std::mutex> l(n->trava);
        NUCLEO_lerGuardado(n, k, &v->janela->guardado);
    }
    XZ_antecipar(v, k);
}

static uint32_t ARQUIVO_xz_ler(_arquivo* a, void* destino, uint32_t quantidade) {
    Leitor* v = XZ_leitor(a);
    Nucleo* n = v->nucleo.get();
    unsigned char* saida = (unsigned char*)destino;
    uint32_t entregue = 0;
    while (entregue < quantidade) {
        if (v->atual == 0 || v->posicao >= n->tamanho(v->atual - 1)) {
            if (v->atual == n->pedacos) break;
            XZ_entrar(v, v->atual);
            continue;
        }
        uint64_t tamanho = n->tamanho(v->atual - 1);
        size_t quer = (size_t)std::min<uint64_t>(quantidade - entregue, tamanho - v->posicao);
        const unsigned char* dados = nullptr;
        size_t obtidos = 0;
        if (v->pedaco) {
            if (v->inteiro < 0) v->inteiro = PEDACO_obter(v->pedaco.get());
            if (v->inteiro) {
                obtidos = quer;
                dados = v->pedaco->dados.get() + v->posicao;
            }
        } else {
            obtidos = JANELA_obter(v->janela.get(), v->posicao, quer, &dados);
        }
        if (obtidos == 0) {
            // A damaged chunk: the stream ends here, and the log says where once.
            if (!v->avisado) ARQUIVO_logar(ERRO_PEDACO_DANIFICADO, (int)(v->atual - 1));
            v->avisado = true;
            break;
        }
        memcpy(saida + entregue, dados, obtidos);
        v->posicao += obtidos;
        entregue += (uint32_t)obtidos;
    }
    return entregue;
}

static uint32_t ARQUIVO_xz_escrever(_arquivo*, const void*, uint32_t) {
    return 0;
}

static uint32_t ARQUIVO_xz_posicao(_arquivo* a) {
    Leitor* v = XZ_leitor(a);
    return v->atual ? v->nucleo->inicio(v->atual - 1) + (uint32_t)v->posicao : 0;
}

static void ARQUIVO_xz_irPara(_arquivo* a, uint32_t p) {
    Leitor* v = XZ_leitor(a);
    Nucleo* n = v->nucleo.get();
    if (v->atual > 0 && n->inicio(v->atual - 1) <= p && p < n->tabela[v->atual - 1]) {
        v->posicao = p - n->inicio(v->atual - 1);
        return;
    }
    if (p >= n->tabela.back()) return;
    // The first chunk whose end lies past p.
    uint32_t k =
        (uint32_t)(std::upper_bound(n->tabela.begin(), n->tabela.end(), p) - n->tabela.begin());
    XZ_entrar(v, k);
    v->posicao = p - n->inicio(k);
}

static uint32_t ARQUIVO_xz_tamanho(_arquivo* a) {
    return XZ_leitor(a)->nucleo->tabela.back();
}

static void ARQUIVO_xz_fechar(_arquivo* a) {
    delete XZ_leitor(a);
    free(a);
}

static _arquivo* XZ_novoLeitor(std::shared_ptr<Nucleo> nucleo);

// Another position over the same shared reader: nothing is opened again.
static _arquivo* ARQUIVO_xz_criar(_arquivo* a) {
    return XZ_novoLeitor(XZ_leitor(a)->nucleo);
}

static const _arquivo XZ_LEITURA = {
    ARQUIVO_xz_ler,     ARQUIVO_xz_escrever, ARQUIVO_xz_posicao, ARQUIVO_xz_irPara,
    ARQUIVO_xz_tamanho, ARQUIVO_xz_fechar,   ARQUIVO_xz_criar,   nullptr};

static _arquivo* XZ_novoLeitor(std::shared_ptr<Nucleo> nucleo) {
    Leitor* v = new (std::nothrow) Leitor();
    if (!v) return nullptr;
    _arquivo* a = ARQUIVO_novoArquivo(XZ_LEITURA, v);
    if (!a) {
        delete v;
        return nullptr;
    }
    v->nucleo = std::move(nucleo);
    return a;
}

// The table of the stream in origem, checked: C chunks from the stored size, the last one 1 to
// 65536 stored bytes (which keeps the table inside), ends that never decrease. Any data size
// per chunk is valid: reading costs bounded memory whatever a chunk holds.
static bool XZ_lerTabela(_arquivo* origem, Nucleo* n) {
    uint64_t guardado = origem->tamanho(origem);
    uint64_t pedacos = (guardado + PEDACO + ENTRADA_TABELA - 1) / (PEDACO + ENTRADA_TABELA);
    uint64_t dadosGuardados = guardado - ENTRADA_TABELA * pedacos;
    if (pedacos == 0 || dadosGuardados <= (uint64_t)PEDACO * (pedacos - 1)) return false;
    std::vector<unsigned char> bytes(pedacos * ENTRADA_TABELA);
    origem->irPara(origem, (uint32_t)dadosGuardados);
    if (origem->ler(origem, bytes.data(), (uint32_t)bytes.size()) != bytes.size()) return false;
    n->tabela.resize(pedacos);
    for (uint32_t k = 0; k < pedacos; k++) {
        const unsigned char* b = &bytes[ENTRADA_TABELA * k];
        n->tabela[k] =
            (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
        if (n->tabela[k] < n->inicio(k)) return false;
    }
    n->pedacos = (uint32_t)pedacos;
    n->dadosGuardados = (uint32_t)dadosGuardados;
    origem->irPara(origem, 0);
    return true;
}

_arquivo* arquivo_lerXZ(_arquivo* origem) {
    ARQUIVO_logar("Abrindo arquivo compactado para leitura", -1);
    if (origem) {
        auto nucleo = std::make_shared<Nucleo>();
        if (XZ_lerTabela(origem, nucleo.get())) {
            nucleo->origem = origem;
            if (_arquivo* a = XZ_novoLeitor(nucleo)) {
                ARQUIVO_logar("Arquivo compactado aberto para leitura com sucesso", -1);
                return a;
            }
            nucleo->origem = nullptr; // the source stays with the caller
        }
    }
    ARQUIVO_logar("Erro ao abrir arquivo compactado para leitura", -1);
    return nullptr;
}

bool ARQUIVO_xz_comecaPedaco(const unsigned char* b, size_t n) {
    lzma_filter filtros[LZMA_FILTERS_MAX + 1];
    lzma_block bloco;
    if (!XZ_lerCabecalho(b, n, &bloco, filtros)) return false;
    XZ_liberarFiltros(filtros);
    return true;
}

void ARQUIVO_xz_anteciparAte(_arquivo* a, uint32_t fim) {
    if (a && a->ler == ARQUIVO_xz_ler) XZ_leitor(a)->limite = fim;
}

void ARQUIVO_xz_anteciparTudo(_arquivo* a) {
    if (a && a->ler == ARQUIVO_xz_ler) XZ_leitor(a)->nucleo->tudo = true;
}

size_t ARQUIVO_xz_memoria(_arquivo* a) {
    if (!a || a->ler != ARQUIVO_xz_ler) return 0;
    Leitor* v = XZ_leitor(a);
    size_t bytes = 0;
    if (v->janela) {
        bytes += v->janela->guardado.capacity() + (v->janela->buffer ? JANELA : 0);
        if (v->janela->dec.ativo) bytes += (size_t)v->janela->dec.dicionario;
    }
    Nucleo* n = v->nucleo.get();
    std::lock_guard<std::mutex> l(n->trava);
    return bytes + (size_t)n->emCache + n->tabela.capacity() * sizeof(uint32_t);
}

void ARQUIVO_xz_mudarCache(size_t bytes) {
    limiteCache = bytes;
}

unsigned ARQUIVO_xz_mudarAjudantes(unsigned quantos) {
    std::lock_guard<std::mutex> l(ajudantes.trava);
    unsigned antes = AJUDANTES_quantos();
    ajudantes.quantos = quantos;
    return antes;
}
