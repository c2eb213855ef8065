// Containers: named members back to back, then a directory of (end, name length, name)
// entries and the directory's offset in the last four bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"
#include "core/dados.h"
#include "core/engine_interno.h"

static char ERRO_ARQUIVOS_INVALIDOS[] = "Arquivos invalidos";
static char ERRO_NENHUM_ARQUIVO[] = "Nenhum arquivo adicionado";

static struct {
    // Writing and reading containers share the module's vectors: element 1 of a writing one is
    // its destination stream, so the writing ids are kept apart to tell them from readers.
    std::mutex trava;
    std::vector<unsigned> escrevendo;
} arquivos;

static bool CONTAINER_escrevendo(unsigned id) {
    std::lock_guard<std::mutex> trava(arquivos.trava);
    return std::find(arquivos.escrevendo.begin(), arquivos.escrevendo.end(), id) !=
           arquivos.escrevendo.end();
}

static void CONTAINER_marcarEscrevendo(unsigned id, bool escrevendo) {
    std::lock_guard<std::mutex> trava(arquivos.trava);
    auto fim = std::remove(arquivos.escrevendo.begin(), arquivos.escrevendo.end(), id);
    arquivos.escrevendo.erase(fim, arquivos.escrevendo.end());
    if (escrevendo) arquivos.escrevendo.push_back(id);
}

static void CONTAINER_escreverNumero(_arquivo* destino, uint32_t n) {
    unsigned char b[4] = {(unsigned char)n, (unsigned char)(n >> 8), (unsigned char)(n >> 16),
                          (unsigned char)(n >> 24)};
    destino->escrever(destino, b, 4);
}

static bool CONTAINER_lerNumero(_arquivo* origem, uint32_t* n) {
    unsigned char b[4];
    if (origem->ler(origem, b, 4) != 4) return false;
    *n = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return true;
}

// --- Member streams ---

static _arquivo_membro* MEMBRO_estado(_arquivo* a) {
    return (_arquivo_membro*)a->estado;
}

static uint32_t ARQUIVO_ler(_arquivo* a, void* destino, uint32_t quantidade) {
    _arquivo_membro* m = MEMBRO_estado(a);
    if (m->modo != 'S') return 0;
    uint32_t p = m->origem->posicao(m->origem);
    if (p >= m->fim) return 0;
    if (quantidade > m->fim - p) quantidade = m->fim - p;
    return m->origem->ler(m->origem, destino, quantidade);
}

static uint32_t ARQUIVO_escrever(_arquivo* a, const void* origem, uint32_t quantidade) {
    _arquivo_membro* m = MEMBRO_estado(a);
    if (m->modo != 'N') return 0;
    uint32_t aceitos = m->origem->escrever(m->origem, origem, quantidade);
    m->fim += aceitos;
    return aceitos;
}

static uint32_t ARQUIVO_posicao(_arquivo* a) {
    _arquivo_membro* m = MEMBRO_estado(a);
    return m->origem->posicao(m->origem) - m->inicio;
}

static void ARQUIVO_irPara(_arquivo* a, uint32_t alvo) {
    _arquivo_membro* m = MEMBRO_estado(a);
    if ((uint64_t)alvo + m->inicio < m->fim) m->origem->irPara(m->origem, alvo + m->inicio);
}

static uint32_t ARQUIVO_tamanho(_arquivo* a) {
    _arquivo_membro* m = MEMBRO_estado(a);
    return m->fim - m->inicio;
}

static void ARQUIVO_fechar(_arquivo* a) {
    _arquivo_membro* m = MEMBRO_estado(a);
    // A writing member's record stays in its container until the container is finalized.
    if (m->modo == 'S') {
        m->origem->fechar(m->origem);
        free(m);
    }
    free(a);
}

static _arquivo* MEMBRO_abrir(const _arquivo_membro* registro);

static _arquivo* ARQUIVO_criar(_arquivo* a) {
    _arquivo_membro* m = MEMBRO_estado(a);
    return m->modo == 'S' ? MEMBRO_abrir(m) : nullptr;
}

static const _arquivo MEMBRO_OPERACOES = {ARQUIVO_ler,    ARQUIVO_escrever, ARQUIVO_posicao,
                                          ARQUIVO_irPara, ARQUIVO_tamanho,  ARQUIVO_fechar,
                                          ARQUIVO_criar,  nullptr};

// A reading member over a fresh chain of the record's source, at the member's start.
static _arquivo* MEMBRO_abrir(const _arquivo_membro* registro) {
    _arquivo* origem = registro->origem->criar(registro->origem);
    if (!origem) return nullptr;
    _arquivo_membro* copia = (_arquivo_membro*)malloc(sizeof(_arquivo_membro));
    _arquivo* a = copia ? ARQUIVO_novoArquivo(MEMBRO_OPERACOES, copia) : nullptr;
    if (!a) {
        free(copia);
        origem->fechar(origem);
        return nullptr;
    }
    *copia = *registro;
    copia->origem = origem;
    copia->modo = 'S';
    // Loaders read a member through: the layer below may decode ahead up to its end.
    ARQUIVO_xz_anteciparAte(origem, copia->fim);
    origem->irPara(origem, copia->inicio);
    return a;
}

// --- Writing ---

unsigned arquivo_criarArquivos(_arquivo* destino) {
    if (!destino) return 0;
    unsigned id = engine_criarVetorPonteiro(ARQUIVO_MODULO);
    if (id == 0) return 0;
    if (engine_vetorPonteiro_adicionarPonteiro(ARQUIVO_MODULO, id, destino) == 0) {
        engine_destruirVetorPonteiro(ARQUIVO_MODULO, id);
        return 0;
    }
    CONTAINER_marcarEscrevendo(id, true);
    return id;
}

_arquivo* arquivo_criarArquivo(unsigned arquivos, const char* nome) {
    if (!nome || strlen(nome) > ARQUIVO_NOME_MAXIMO || !CONTAINER_escrevendo(arquivos))
        return nullptr;
    _arquivo* destino = (_arquivo*)engine_vetorPonteiro_pegarPonteiro(ARQUIVO_MODULO, arquivos, 1);
    // Element 1 is the destination, so a full container holds one element more than members.
    if (!destino ||
        engine_vetorPonteiro_pegarTamanho(ARQUIVO_MODULO, arquivos) > ARQUIVO_MEMBROS_MAXIMO)
        return nullptr;
    _arquivo_membro* m = (_arquivo_membro*)calloc(1, sizeof(_arquivo_membro));
    if (!m) return nullptr;
    strcpy(m->nome, nome);
    m->inicio = m->fim = destino->posicao(destino);
    m->origem = destino;
    m->modo = 'N';
    _arquivo* a = ARQUIVO_novoArquivo(MEMBRO_OPERACOES, m);
    if (!a || engine_vetorPonteiro_adicionarPonteiro(ARQUIVO_MODULO, arquivos, m) == 0) {
        free(a);
        free(m);
        return nullptr;
    }
    return a;
}

char* arquivo_finalizarArquivos(unsigned arquivos) {
    if (!CONTAINER_escrevendo(arquivos)) return ERRO_ARQUIVOS_INVALIDOS;
    _arquivo* destino =
        (_arquivo*)engine_vetorPonteiro_retirarPonteiro(ARQUIVO_MODULO, arquivos, 1);
    if (!destino) return ERRO_ARQUIVOS_INVALIDOS;
    unsigned membros = engine_vetorPonteiro_pegarTamanho(ARQUIVO_MODULO, arquivos);
    if (membros == 0) {
        // Nothing written: the container keeps its destination and can still take members.
        engine_vetorPonteiro_adicionarPonteiroEm(ARQUIVO_MODULO, arquivos, destino, 1);
        return ERRO_NENHUM_ARQUIVO;
    }
    uint32_t diretorio = destino->posicao(destino);
    uint32_t fimAnterior = 0;
    for (unsigned k = 1; k <= membros; k++) {
        _arquivo_membro* m =
            (_arquivo_membro*)engine_vetorPonteiro_pegarPonteiro(ARQUIVO_MODULO, arquivos, k);
        if (!m) continue;
        size_t tamanhoNome = strlen(m->nome);
        unsigned char tamanho = (unsigned char)tamanhoNome;
        CONTAINER_escreverNumero(destino, m->fim);
        destino->escrever(destino, &tamanho, 1);
        destino->escrever(destino, m->nome, tamanho);
        printf("%s, %d bytes finalizados\n", m->nome, (int)(m->fim - fimAnterior));
        fimAnterior = m->fim;
    }
    fflush(stdout);
    CONTAINER_escreverNumero(destino, diretorio);
    destino->fechar(destino);
    // The member records are the container's: take each out and release it, from the end so
    // that nothing moves.
    for (unsigned k = membros; k >= 1; k--)
        free(engine_vetorPonteiro_retirarPonteiro(ARQUIVO_MODULO, arquivos, k));
    CONTAINER_marcarEscrevendo(arquivos, false);
    return engine_destruirVetorPonteiro(ARQUIVO_MODULO, arquivos);
}

// --- Reading ---

// Reads the entries from D up to T. Ends must not decrease nor pass D, and every entry must
// lie wholly before T: anything else is a damaged directory, refused as a whole.
static bool CONTAINER_lerDiretorio(_arquivo* origem, uint32_t diretorio, uint32_t limite,
                                   std::vector<_arquivo_membro*>& membros) {
    uint64_t r = diretorio;
    uint32_t fimAnterior = 0;
    while (r < limite) {
        // The bound also keeps a damaged directory from taking unbounded time and memory.
        if (membros.size() >= ARQUIVO_MEMBROS_MAXIMO || r + 5 > limite) return false;
        _arquivo_membro* m = (_arquivo_membro*)calloc(1, sizeof(_arquivo_membro));
        if (!m) return false;
        membros.push_back(m);
        unsigned char tamanho = 0;
        bool ok = CONTAINER_lerNumero(origem, &m->fim) && origem->ler(origem, &tamanho, 1) == 1 &&
                  r + 5 + tamanho <= limite &&
                  (tamanho == 0 || origem->ler(origem, m->nome, tamanho) == tamanho) &&
                  m->fim >= fimAnterior && m->fim <= diretorio;
        if (!ok) return false;
        m->nome[tamanho] = 0;
        m->inicio = fimAnterior;
        m->origem = origem;
        m->modo = 'S';
        fimAnterior = m->fim;
        r += 5 + tamanho;
    }
    return true;
}

// Fills the container's name index. The entries go in sorted by their lowered names, so each
// lands at the end of the index, and of equal names only the later one goes in at all.
static bool CONTAINER_indexar(unsigned id, std::vector<_arquivo_membro*>& membros) {
    struct Chave {
        std::string nome;
        size_t ordem;
    };
    std::vector<Chave> chaves;
    chaves.reserve(membros.size());
    for (size_t k = 0; k < membros.size(); k++) {
        char* minusculo = dados_texto_paraMinusculo(membros[k]->nome);
        if (!minusculo) return false;
        chaves.push_back({minusculo, k});
        free(minusculo);
    }
    std::stable_sort(chaves.begin(), chaves.end(),
                     [](const Chave& a, const Chave& b) { return a.nome < b.nome; });
    for (size_t k = 0; k < chaves.size(); k++) {
        _arquivo_membro*& m = membros[chaves[k].ordem];
        if (k + 1 < chaves.size() && chaves[k + 1].nome == chaves[k].nome) {
            free(m); // a later entry of the same name replaces it
            m = nullptr;
            continue;
        }
        engine_vetorPonteiro_indice_adicionarPonteiro(ARQUIVO_MODULO, id, m->nome, m);
        m = nullptr; // the index holds it now
    }
    return true;
}

// The trailing offset and the entries of the container in origem.
static bool CONTAINER_lerTudo(_arquivo* origem, std::vector<_arquivo_membro*>& membros) {
    uint32_t tamanho = origem->tamanho(origem);
    if (tamanho < 4) return false;
    uint32_t limite = tamanho - 4, diretorio = 0;
    origem->irPara(origem, limite);
    if (!CONTAINER_lerNumero(origem, &diretorio) || diretorio >= limite) return false;
    origem->irPara(origem, diretorio);
    return CONTAINER_lerDiretorio(origem, diretorio, limite, membros);
}

unsigned arquivo_lerArquivos(_arquivo* origem) {
    if (!origem) return 0;
    std::vector<_arquivo_membro*> membros;
    unsigned id = 0;
    if (CONTAINER_lerTudo(origem, membros)) {
        id = engine_criarVetorPonteiro(ARQUIVO_MODULO);
        if (id != 0) CONTAINER_marcarEscrevendo(id, false);
        // The id may have served an earlier container (the engine restarted, or it was released).
        if (id != 0) ARQUIVO_integridade_esquecer(id);
        if (id != 0 && !CONTAINER_indexar(id, membros)) {
            engine_destruirVetorPonteiro(ARQUIVO_MODULO, id);
            id = 0;
        }
    }
    for (_arquivo_membro* m : membros) free(m);
    return id;
}

bool ARQUIVO_lerDiretorio(_arquivo* origem, std::vector<_arquivo_membro>* entradas) {
    std::vector<_arquivo_membro*> membros;
    bool ok = origem && CONTAINER_lerTudo(origem, membros);
    for (_arquivo_membro* m : membros) {
        if (ok) entradas->push_back(*m);
        free(m);
    }
    return ok;
}

_arquivo* arquivo_lerArquivo(unsigned arquivos, const char* nome) {
    if (!nome || arquivos == 0 || CONTAINER_escrevendo(arquivos)) return nullptr;
    _arquivo_membro* registro =
        (_arquivo_membro*)engine_vetorPonteiro_indice_pegarPonteiro(ARQUIVO_MODULO, arquivos, nome);
    return registro ? MEMBRO_abrir(registro) : nullptr;
}

void ARQUIVO_anteciparArquivos(unsigned arquivos) {
    if (arquivos == 0 || CONTAINER_escrevendo(arquivos) ||
        engine_vetorPonteiro_pegarTamanho(ARQUIVO_MODULO, arquivos) == 0)
        return;
    auto* entrada =
        (_engine_entradaIndice*)engine_vetorPonteiro_pegarPonteiro(ARQUIVO_MODULO, arquivos, 1);
    if (entrada) ARQUIVO_xz_anteciparTudo(((_arquivo_membro*)entrada->valor)->origem);
}

void ARQUIVO_descartarArquivos(unsigned arquivos) {
    if (arquivos == 0 || CONTAINER_escrevendo(arquivos)) return;
    _arquivo* origem = nullptr;
    while (engine_vetorPonteiro_pegarTamanho(ARQUIVO_MODULO, arquivos) > 0) {
        auto* entrada =
            (_engine_entradaIndice*)engine_vetorPonteiro_pegarPonteiro(ARQUIVO_MODULO, arquivos, 1);
        auto* m = (_arquivo_membro*)entrada->valor;
        origem = m->origem;
        engine_vetorPonteiro_indice_removerPonteiro(ARQUIVO_MODULO, arquivos, m->nome, 'S');
        free(m);
    }
    engine_destruirVetorPonteiro(ARQUIVO_MODULO, arquivos);
    ARQUIVO_integridade_esquecer(arquivos);
    if (origem) origem->fechar(origem);
}

std::string ARQUIVO_nomeRecusado(const std::string& nome) {
    if (nome.empty()) return "nome vazio";
    if (nome.size() > ARQUIVO_NOME_MAXIMO) return "nome com mais de 255 bytes";
    if (nome[0] == '/') return "caminho absoluto";
    for (unsigned char c : nome) {
        if (c == '\\') return "barra invertida, um separador de pastas no Windows";
        if (c < 0x20 || c == 0x7f) return "caractere de controle";
    }
    size_t inicio = 0;
    while (inicio <= nome.size()) {
        size_t fim = std::min(nome.find('/', inicio), nome.size());
        std::string parte = nome.substr(inicio, fim - inicio);
        if (parte.empty()) return "componente vazio no caminho";
        if (parte == "." || parte == "..") return "componente '" + parte + "' no caminho";
        inicio = fim + 1;
    }
    return "";
}
