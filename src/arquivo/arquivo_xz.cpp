// Compressed layer, reading: xz chunks of exactly 65536 stored bytes (the last one shorter)
// and a table of chunk ends, so that any position is one chunk decode away. The writer is in
// arquivo_xz_escrita.cpp.
#include <lzma.h>

#include <cstdlib>
#include <cstring>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"

// Stored bytes of every chunk but the last; a chunk is an xz stream without its 12-byte header.
static const uint32_t PEDACO = 65536;
static const uint32_t ENTRADA_TABELA = 4;
static const char ERRO_PEDACO_DANIFICADO[] =
    "Leitura interrompida: peda\xe7o compactado danificado";

struct _arquivo_xz {
    _arquivo* origem;
    uint32_t tamanhoDadosGuardados;
    uint32_t pedacos;
    uint32_t* tabela;
    uint32_t atual;       // decoded chunk counted from 1; 0 before the first
    unsigned char* dados; // the decoded chunk
    size_t tamanhoDados;  // the chunk's size from the table
    size_t capacidadeDados;
    uint32_t posicao;         // position inside the chunk
    uint32_t proximoGuardado; // stored offset of the chunk after the current one
    unsigned char* bruto;     // one stored chunk
    bool inteiro;             // the current chunk decoded to its full size
};

static _arquivo_xz* XZ_estado(_arquivo* a) {
    return (_arquivo_xz*)a->estado;
}

// --- Reading chunks ---

static uint32_t XZ_inicioPedaco(_arquivo_xz* e, uint32_t k) {
    return k ? e->tabela[k - 1] : 0;
}

static uint32_t XZ_guardadoPedaco(_arquivo_xz* e, uint32_t k) {
    return k + 1 == e->pedacos ? e->tamanhoDadosGuardados - PEDACO * k : PEDACO;
}

static bool XZ_crescerDados(_arquivo_xz* e, size_t quer) {
    if (e->capacidadeDados >= quer) return true;
    unsigned char* novo = (unsigned char*)realloc(e->dados, quer);
    if (!novo) return false;
    e->dados = novo;
    e->capacidadeDados = quer;
    return true;
}

// Decodes the block of a stored chunk into e->dados; true only when it decodes to exactly the
// size the table gives, which the opening capped. The dictionary is no bigger than that size,
// whatever the header asks for, so a chunk never costs more than twice the cap.
static bool XZ_decodificarBloco(_arquivo_xz* e, const unsigned char* guardado, size_t n) {
    if (n == 0) return false;
    lzma_filter filtros[LZMA_FILTERS_MAX + 1];
    lzma_block bloco = {};
    bloco.version = 1;
    bloco.check = LZMA_CHECK_NONE;
    bloco.filters = filtros;
    bloco.header_size = lzma_block_header_size_decode(guardado[0]);
    if (bloco.header_size > n || lzma_block_header_decode(&bloco, nullptr, guardado) != LZMA_OK)
        return false;
    uint32_t dicionario = (uint32_t)e->tamanhoDados;
    if (dicionario < LZMA_DICT_SIZE_MIN) dicionario = LZMA_DICT_SIZE_MIN;
    for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++)
        if (filtros[f].id == LZMA_FILTER_LZMA2 && filtros[f].options) {
            lzma_options_lzma* opcoes = (lzma_options_lzma*)filtros[f].options;
            if (opcoes->dict_size > dicionario) opcoes->dict_size = dicionario;
        }
    // A known size makes the decoder refuse a block that ends early or runs on.
    bloco.uncompressed_size = e->tamanhoDados;
    size_t lidos = bloco.header_size, escritos = 0;
    bool inteiro = lzma_block_buffer_decode(&bloco, nullptr, guardado, &lidos, n, e->dados,
                                            &escritos, e->tamanhoDados) == LZMA_OK &&
                   escritos == e->tamanhoDados;
    for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++) free(filtros[f].options);
    return inteiro;
}

// Reads chunk k from where the source stands and decodes it. A chunk that does not decode
// whole hands out none of its bytes: reads stop at its start, and the log says where.
static void XZ_decodificar(_arquivo_xz* e, uint32_t k) {
    e->atual = k + 1;
    e->posicao = 0;
    e->tamanhoDados = e->tabela[k] - XZ_inicioPedaco(e, k);
    e->inteiro = false;
    if (!e->bruto) e->bruto = (unsigned char*)malloc(PEDACO);
    if (e->bruto && XZ_crescerDados(e, e->tamanhoDados)) {
        // Read even when nothing is to be decoded: the next chunk is read from where this ends.
        uint32_t lidos = e->origem->ler(e->origem, e->bruto, XZ_guardadoPedaco(e, k));
        if (lidos > PEDACO) lidos = PEDACO;
        e->inteiro = e->tamanhoDados == 0 || XZ_decodificarBloco(e, e->bruto, lidos);
    }
    if (!e->inteiro) ARQUIVO_logar(ERRO_PEDACO_DANIFICADO, (int)k);
}

// --- Operations ---

static void XZ_liberar(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    free(e->tabela);
    free(e->dados);
    free(e->bruto);
    free(e);
    free(a);
}

static uint32_t ARQUIVO_xz_ler(_arquivo* a, void* destino, uint32_t quantidade) {
    _arquivo_xz* e = XZ_estado(a);
    unsigned char* saida = (unsigned char*)destino;
    uint32_t entregue = 0;
    while (entregue < quantidade) {
        if (e->atual > 0 && !e->inteiro) break; // a damaged chunk: the stream ends here
        if (e->atual > 0 && e->posicao < e->tamanhoDados) {
            uint32_t parte = quantidade - entregue;
            if (parte > e->tamanhoDados - e->posicao)
                parte = (uint32_t)(e->tamanhoDados - e->posicao);
            memcpy(saida + entregue, e->dados + e->posicao, parte);
            e->posicao += parte;
            entregue += parte;
            continue;
        }
        if (e->atual == e->pedacos) break;
        uint32_t k = e->atual;
        XZ_decodificar(e, k);
        e->proximoGuardado += XZ_guardadoPedaco(e, k);
    }
    return entregue;
}

static uint32_t ARQUIVO_xz_escrever(_arquivo*, const void*, uint32_t) {
    return 0;
}

static uint32_t ARQUIVO_xz_posicao(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    return (e->atual > 1 ? e->tabela[e->atual - 2] : 0) + e->posicao;
}

static void ARQUIVO_xz_irPara(_arquivo* a, uint32_t p) {
    _arquivo_xz* e = XZ_estado(a);
    if (e->atual > 0) {
        uint32_t inicio = XZ_inicioPedaco(e, e->atual - 1);
        if (inicio <= p && p < e->tabela[e->atual - 1]) {
            e->posicao = p - inicio;
            return;
        }
    }
    if (p >= e->tabela[e->pedacos - 1]) return;
    uint32_t baixo = 0, alto = e->pedacos - 1; // the first chunk whose end lies past p
    while (baixo < alto) {
        uint32_t meio = baixo + (alto - baixo) / 2;
        if (p < e->tabela[meio])
            alto = meio;
        else
            baixo = meio + 1;
    }
    e->origem->irPara(e->origem, PEDACO * baixo);
    XZ_decodificar(e, baixo);
    e->proximoGuardado = PEDACO * baixo + XZ_guardadoPedaco(e, baixo);
    e->posicao = p - XZ_inicioPedaco(e, baixo);
}

static uint32_t ARQUIVO_xz_tamanho(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    return e->tabela[e->pedacos - 1];
}

static void ARQUIVO_xz_fechar(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    e->origem->fechar(e->origem);
    XZ_liberar(a);
}

static _arquivo* ARQUIVO_xz_criar(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    _arquivo* nova = e->origem->criar(e->origem);
    if (!nova) return nullptr;
    _arquivo* leitor = arquivo_lerXZ(nova);
    if (!leitor) nova->fechar(nova);
    return leitor;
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
    return a;
}

_arquivo* arquivo_lerXZ(_arquivo* origem) {
    ARQUIVO_logar("Abrindo arquivo compactado para leitura", -1);
    if (origem) {
        uint64_t guardado = origem->tamanho(origem);
        uint64_t pedacos = (guardado + PEDACO + ENTRADA_TABELA - 1) / (PEDACO + ENTRADA_TABELA);
        uint64_t dadosGuardados = guardado - ENTRADA_TABELA * pedacos;
        // The last chunk must hold 1 to 65536 stored bytes, which also keeps the table inside.
        bool valido = pedacos > 0 && dadosGuardados > (uint64_t)PEDACO * (pedacos - 1);
        _arquivo* a = valido ? XZ_novo(origem) : nullptr;
        if (a) {
            _arquivo_xz* e = XZ_estado(a);
            size_t bytes = (size_t)pedacos * ENTRADA_TABELA;
            unsigned char* tabela = (unsigned char*)malloc(bytes);
            e->tabela = (uint32_t*)malloc((size_t)pedacos * sizeof(uint32_t));
            e->pedacos = (uint32_t)pedacos;
            e->tamanhoDadosGuardados = (uint32_t)dadosGuardados;
            origem->irPara(origem, (uint32_t)dadosGuardados);
            valido = tabela && e->tabela && origem->ler(origem, tabela, (uint32_t)bytes) == bytes;
            for (uint32_t k = 0; valido && k < e->pedacos; k++) {
                const unsigned char* b = tabela + ENTRADA_TABELA * k;
                e->tabela[k] = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 |
                               (uint32_t)b[3] << 24;
                uint32_t inicio = k ? e->tabela[k - 1] : 0;
                valido = e->tabela[k] >= inicio && e->tabela[k] - inicio <= ARQUIVO_XZ_DADOS_MAXIMO;
            }
            free(tabela);
            if (valido) {
                origem->irPara(origem, 0);
                ARQUIVO_logar("Arquivo compactado aberto para leitura com sucesso", -1);
                return a;
            }
            e->origem = nullptr;
            XZ_liberar(a);
        }
    }
    ARQUIVO_logar("Erro ao abrir arquivo compactado para leitura", -1);
    return nullptr;
}

size_t ARQUIVO_xz_memoria(_arquivo* a) {
    _arquivo_xz* e = XZ_estado(a);
    return e->capacidadeDados + (e->bruto ? PEDACO : 0) + (size_t)e->pedacos * 4;
}
