// Integrity list: one more member of a container, of a reserved name, giving every other
// member's name, size and SHA-256. The format itself carries no checksum, and data stored
// uncompressed decodes to its full size whatever its bytes: the list is what tells them apart.
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"
#include "core/engine.h"

const char ARQUIVO_LISTA_NOME[] = ".integridade.sha256";

static const char CABECALHO[] = "arquivar-integridade 1 sha256\n";

static char ERRO_SEM_LISTA[] = "Arquivo sem lista de integridade";
static char ERRO_LISTA_DANIFICADA[] = "Lista de integridade danificada";
static char ERRO_INEXISTENTE[] = "Membro n\xe3o encontrado no arquivo";
static char ERRO_FORA_DA_LISTA[] = "Membro fora da lista de integridade";
static char ERRO_DIFERE[] = "Membro difere da lista de integridade";

// What is known of one reading container's list.
struct Lista {
    char* erro = nullptr; // why there is none to check against; null when there is
    std::map<std::string, ARQUIVO_entradaLista> entradas;
    std::set<std::string> conferidos; // members already found to match
};

static struct {
    std::mutex trava;
    std::map<unsigned, std::shared_ptr<Lista>> listas; // by container
} integridade;

// --- SHA-256 ---

struct _arquivo_sha256 {
    EVP_MD_CTX* contexto;
};

_arquivo_sha256* ARQUIVO_sha256_criar() {
    EVP_MD_CTX* contexto = EVP_MD_CTX_new();
    if (!contexto) return nullptr;
    if (EVP_DigestInit_ex(contexto, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(contexto);
        return nullptr;
    }
    return new _arquivo_sha256{contexto};
}

void ARQUIVO_sha256_acrescentar(_arquivo_sha256* h, const void* dados, size_t n) {
    EVP_DigestUpdate(h->contexto, dados, n);
}

void ARQUIVO_sha256_terminar(_arquivo_sha256* h, ARQUIVO_resumo* resumo) {
    unsigned n = 0;
    if (EVP_DigestFinal_ex(h->contexto, resumo->bytes, &n) != 1 || n != sizeof resumo->bytes)
        memset(resumo->bytes, 0, sizeof resumo->bytes);
    EVP_MD_CTX_free(h->contexto);
    delete h;
}

// --- Names as text ---

// The length of the valid UTF-8 sequence that starts at s (at most n bytes), or 0. Overlong
// forms, surrogates and code points past U+10FFFF are not valid.
static size_t NOME_sequenciaUTF8(const unsigned char* s, size_t n) {
    unsigned c = s[0];
    size_t tamanho;
    unsigned minimo, ponto;
    if (c < 0x80) return 1;
    if (c >= 0xc2 && c <= 0xdf)
        tamanho = 2, minimo = 0x80, ponto = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef)
        tamanho = 3, minimo = 0x800, ponto = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4)
        tamanho = 4, minimo = 0x10000, ponto = c & 0x07;
    else
        return 0;
    if (n < tamanho) return 0;
    for (size_t k = 1; k < tamanho; k++) {
        if ((s[k] & 0xc0) != 0x80) return 0;
        ponto = ponto << 6 | (s[k] & 0x3f);
    }
    if (ponto < minimo || ponto > 0x10ffff || (ponto >= 0xd800 && ponto <= 0xdfff)) return 0;
    return tamanho;
}

std::string ARQUIVO_escaparNome(const std::string& nome) {
    std::string r;
    const unsigned char* s = (const unsigned char*)nome.data();
    size_t n = nome.size();
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        size_t sequencia = NOME_sequenciaUTF8(s + i, n - i);
        // C1 controls (U+0080 to U+009F) act on some terminals even in UTF-8: escaped too.
        bool controleC1 = sequencia == 2 && c == 0xc2 && s[i + 1] < 0xa0;
        if (c == '\\') {
            r += "\\\\";
        } else if (c == '\n') {
            r += "\\n";
        } else if (c == '\t') {
            r += "\\t";
        } else if (c == '\r') {
            r += "\\r";
        } else if (c < 0x20 || c == 0x7f || sequencia == 0 || controleC1) {
            size_t escapar = controleC1 ? 2 : 1;
            for (size_t k = 0; k < escapar; k++) {
                char b[5];
                snprintf(b, sizeof b, "\\x%02x", s[i + k]);
                r += b;
            }
            i += escapar;
            continue;
        } else {
            r.append(nome, i, sequencia);
            i += sequencia;
            continue;
        }
        i++;
    }
    return r;
}

static int NOME_hexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The name ARQUIVO_escaparNome made texto of; false when texto is not such an escape.
static bool NOME_desescapar(const std::string& texto, std::string* nome) {
    nome->clear();
    for (size_t i = 0; i < texto.size(); i++) {
        char c = texto[i];
        if (c != '\\') {
            *nome += c;
            continue;
        }
        if (++i >= texto.size()) return false;
        char e = texto[i];
        if (e == '\\')
            *nome += '\\';
        else if (e == 'n')
            *nome += '\n';
        else if (e == 't')
            *nome += '\t';
        else if (e == 'r')
            *nome += '\r';
        else if (e == 'x' && i + 2 < texto.size() && NOME_hexa(texto[i + 1]) >= 0 &&
                 NOME_hexa(texto[i + 2]) >= 0) {
            *nome += (char)(NOME_hexa(texto[i + 1]) * 16 + NOME_hexa(texto[i + 2]));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// --- The list as text: a header line, then one line per member ---
//
//     arquivar-integridade 1 sha256
//     <SHA-256 in 64 lower-case hex digits> <size in decimal> <name, escaped as listar prints it>

std::string ARQUIVO_lista_texto(const std::vector<ARQUIVO_entradaLista>& entradas) {
    std::string texto = CABECALHO;
    for (const ARQUIVO_entradaLista& e : entradas) {
        char linha[64 + 1 + 20 + 2];
        for (int k = 0; k < 32; k++) snprintf(linha + 2 * k, 3, "%02x", e.resumo.bytes[k]);
        snprintf(linha + 64, sizeof linha - 64, " %llu ", (unsigned long long)e.tamanho);
        texto += linha;
        texto += ARQUIVO_escaparNome(e.nome);
        texto += '\n';
    }
    return texto;
}

bool ARQUIVO_lista_parece(const unsigned char* inicio, size_t n) {
    size_t cabecalho = sizeof CABECALHO - 1;
    return n >= cabecalho && memcmp(inicio, CABECALHO, cabecalho) == 0;
}

// One entry line; false when it is not one.
static bool LISTA_linha(const std::string& linha, ARQUIVO_entradaLista* e) {
    if (linha.size() < 64 + 3 || linha[64] != ' ') return false;
    for (int k = 0; k < 32; k++) {
        int alto = NOME_hexa(linha[2 * k]), baixo = NOME_hexa(linha[2 * k + 1]);
        if (alto < 0 || baixo < 0) return false;
        e->resumo.bytes[k] = (unsigned char)(alto * 16 + baixo);
    }
    size_t espaco = linha.find(' ', 65);
    if (espaco == std::string::npos || espaco == 65 || espaco - 65 > 10) return false;
    e->tamanho = 0;
    for (size_t k = 65; k < espaco; k++) {
        if (linha[k] < '0' || linha[k] > '9') return false;
        e->tamanho = e->tamanho * 10 + (uint64_t)(linha[k] - '0');
    }
    return e->tamanho <= UINT32_MAX && NOME_desescapar(linha.substr(espaco + 1), &e->nome) &&
           !e->nome.empty() && e->nome.size() <= ARQUIVO_NOME_MAXIMO;
}

// A line of the longest name, each of its 255 bytes escaped as \xHH.
static const size_t LINHA_MAXIMA = 64 + 1 + 10 + 1 + 4 * ARQUIVO_NOME_MAXIMO;

uint64_t ARQUIVO_lista_tamanhoMaximo(size_t membros) {
    return sizeof CABECALHO - 1 + (uint64_t)membros * (LINHA_MAXIMA + 1);
}

void ARQUIVO_leitorLista::ENTRADA_linha() {
    linhas++;
    if (linhas == 1) {
        lista = !longa && linha + "\n" == CABECALHO;
        fora = !lista;
    } else if (linhas - 1 > membros) {
        demais++;
    } else {
        ARQUIVO_entradaLista e;
        if (longa || !LISTA_linha(linha, &e)) {
            ruins.push_back(linhas);
        } else if (nomes.insert(e.nome).second) {
            entradas.push_back(e);
        } else if (std::find(repetidos.begin(), repetidos.end(), e.nome) == repetidos.end()) {
            repetidos.push_back(e.nome);
        }
    }
    linha.clear();
    longa = false;
}

void ARQUIVO_leitorLista::acrescentar(const unsigned char* bytes, size_t n) {
    const char* b = (const char*)bytes;
    while (n > 0 && !fora) {
        const char* quebra = (const char*)memchr(b, '\n', n);
        size_t parte = quebra ? (size_t)(quebra - b) : n;
        // Past the members' lines only the line breaks count.
        if (linhas > membros) {
            longa = longa || parte > 0; // a line is under way
        } else if (!longa) {
            if (linha.size() + parte > LINHA_MAXIMA)
                longa = true, linha.clear();
            else
                linha.append(b, parte);
        }
        if (!quebra) return;
        ENTRADA_linha();
        b += parte + 1;
        n -= parte + 1;
    }
}

void ARQUIVO_leitorLista::terminar() {
    if (fora) return;
    if (!linha.empty() || longa) {
        // Cut short: never an entry, and no list when it is the header.
        longa = true;
        ENTRADA_linha();
    }
}

// --- Checking members of a reading container ---

// Reads a member stream through into its SHA-256; false when it reads short.
static bool INTEGRIDADE_resumir(_arquivo* a, ARQUIVO_resumo* resumo, uint64_t* lidos) {
    _arquivo_sha256* h = ARQUIVO_sha256_criar();
    if (!h) return false;
    std::vector<unsigned char> buffer(1 << 16);
    uint32_t tamanho = a->tamanho(a);
    *lidos = 0;
    while (uint32_t n = a->ler(a, buffer.data(), (uint32_t)buffer.size())) {
        ARQUIVO_sha256_acrescentar(h, buffer.data(), n);
        *lidos += n;
    }
    ARQUIVO_sha256_terminar(h, resumo);
    return *lidos == tamanho;
}

// The list of container arquivos, read on first use. Members are opened on several threads at
// once; whoever comes first reads it.
static std::shared_ptr<Lista> INTEGRIDADE_lista(unsigned arquivos) {
    std::lock_guard<std::mutex> trava(integridade.trava);
    std::shared_ptr<Lista>& lista = integridade.listas[arquivos];
    if (lista) return lista;
    lista = std::make_shared<Lista>();
    _arquivo* a = arquivo_lerArquivo(arquivos, ARQUIVO_LISTA_NOME);
    if (!a) {
        lista->erro = ERRO_SEM_LISTA;
        return lista;
    }
    // Bounded by the members, so that a list of millions of lines costs nothing to refuse.
    size_t membros = engine_vetorPonteiro_pegarTamanho(ARQUIVO_MODULO, arquivos);
    ARQUIVO_leitorLista leitor(membros > 0 ? membros - 1 : 0);
    uint32_t tamanho = a->tamanho(a);
    uint64_t lidos = 0;
    if (tamanho <= ARQUIVO_lista_tamanhoMaximo(leitor.membros)) {
        std::vector<unsigned char> buffer(1 << 16);
        while (uint32_t n = a->ler(a, buffer.data(), (uint32_t)buffer.size())) {
            leitor.acrescentar(buffer.data(), n);
            lidos += n;
        }
        leitor.terminar();
    }
    a->fechar(a);
    if (lidos != tamanho || !leitor.lista || leitor.danificada()) {
        lista->erro = ERRO_LISTA_DANIFICADA;
        return lista;
    }
    // A line that does not read leaves its member out of the list, which is enough: that
    // member is then refused as unlisted.
    lista->erro = nullptr;
    for (const ARQUIVO_entradaLista& e : leitor.entradas) lista->entradas[e.nome] = e;
    return lista;
}

char* arquivo_lerListaIntegridade(unsigned arquivos) {
    return INTEGRIDADE_lista(arquivos)->erro;
}

char* arquivo_conferirMembro(unsigned arquivos, const char* nome) {
    std::shared_ptr<Lista> lista = INTEGRIDADE_lista(arquivos);
    if (lista->erro == ERRO_SEM_LISTA) return nullptr; // nothing to check against
    if (lista->erro) return lista->erro;
    _arquivo* a = arquivo_lerArquivo(arquivos, nome);
    if (!a) return ERRO_INEXISTENTE;
    // The stored name, as the list has it: lookups ignore letter case.
    std::string guardado = ((_arquivo_membro*)a->estado)->nome;
    auto entrada = lista->entradas.find(guardado);
    bool conferido;
    {
        std::lock_guard<std::mutex> trava(integridade.trava);
        conferido = lista->conferidos.count(guardado) > 0;
    }
    if (entrada == lista->entradas.end() || conferido) {
        a->fechar(a);
        return conferido ? nullptr : ERRO_FORA_DA_LISTA;
    }
    ARQUIVO_resumo resumo;
    uint64_t lidos = 0;
    bool inteiro = INTEGRIDADE_resumir(a, &resumo, &lidos);
    a->fechar(a);
    if (!inteiro || lidos != entrada->second.tamanho ||
        memcmp(resumo.bytes, entrada->second.resumo.bytes, sizeof resumo.bytes) != 0)
        return ERRO_DIFERE;
    std::lock_guard<std::mutex> trava(integridade.trava);
    lista->conferidos.insert(guardado);
    return nullptr;
}

void ARQUIVO_integridade_esquecer(unsigned arquivos) {
    std::lock_guard<std::mutex> trava(integridade.trava);
    integridade.listas.erase(arquivos);
}
