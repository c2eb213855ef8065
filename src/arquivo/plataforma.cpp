#include "arquivo/plataforma.h"

#include <SFML/Window/Clipboard.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <deque>
#include <locale>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"

#ifndef MOTOR_CHAVE_RECURSOS
#error "MOTOR_CHAVE_RECURSOS (the archive key) comes from the build settings"
#endif

static const char* PLATAFORMA_FORMATO = "PLATAFORMA - %s";
static const char ERRO_ABRIR_RECURSOS[] = "Erro ao abrir arquivo de recursos";
// Why a path tried at start-up gave no archive, one line each under the error.
static const char NAO_EXISTE[] = "n\xe3o existe";
static const char E_PASTA[] = "\xe9 uma pasta, n\xe3o um arquivo";
static const char SEM_PERMISSAO[] = "sem permiss\xe3o de leitura";
static const char NAO_PODE_SER_LIDO[] = "n\xe3o pode ser lido: ";
static const char RECURSO_INEXISTENTE[] = "Recurso n\xe3o encontrado no arquivo: ";
static const char RECURSO_RECUSADO[] = "Recurso recusado pela lista de integridade: ";
static const char RECURSO_DANIFICADO[] = "Recurso danificado no arquivo: ";
static const char NAO_E_PASTA[] = "n\xe3o \xe9 uma pasta";
static const char PASTA_RECURSOS[] = "Lendo os recursos da pasta: ";
static const char PASTA_SEM_LISTA[] =
    "Pasta sem lista de integridade: ZEMBRASCA_VERIFICAR n\xe3o confere nada";
static const char NOME_RECUSADO[] = "Nome de recurso recusado na pasta: ";
static const char RECURSO_MUDOU[] = "Recurso mudou na pasta: ";
static const char PLATAFORMA_INICIADA[] = "M\xf3"
                                          "dulo de plataforma iniciado com sucesso";
// The same, for the player without -log, after the game's name: UTF-8, as every line the game
// prints.
static const char RECURSO_DANIFICADO_AVISO[] = "%s: recurso danificado no arquivo: %s\n";
static const char* ARQUIVO_RECURSOS = "recursos.dad";
static const char* PASTA_DADOS = "zembrasca";
static const char* VARIAVEL_CHAVE = "ZEMBRASCA_CHAVE";
// Set to 1, every member opened is first checked against the archive's integrity list.
static const char* VARIAVEL_VERIFICAR = "ZEMBRASCA_VERIFICAR";
// Set, the members come from the files under that folder (a developer's assets).
static const char* VARIAVEL_PASTA = "ZEMBRASCA_PASTA";
static const size_t TAMANHO_CHAVE = 16;
// How often the files in use are looked at when reading from a folder.
static const std::chrono::milliseconds INTERVALO_OLHAR(250);

struct _plataforma_arquivo {
    char* caminho;
    FILE* arquivo;
    char modo; // 'S' reading, 'N' writing
};

// What a look at a file tells of it: another value means another file or other bytes.
struct PLATAFORMA_assinatura {
    bool existe;
    dev_t dispositivo;
    ino_t no;
    off_t tamanho;
    long long mudado; // ns
    bool operator==(const PLATAFORMA_assinatura& o) const {
        return existe == o.existe && (!existe || (dispositivo == o.dispositivo && no == o.no &&
                                                  tamanho == o.tamanho && mudado == o.mudado));
    }
    bool operator!=(const PLATAFORMA_assinatura& o) const { return !(*this == o); }
};

// A file in use under the folder: as it was read, and as the last look saw it.
struct PLATAFORMA_vigia {
    PLATAFORMA_assinatura lida, vista;
};

static struct {
    char log;
    unsigned recursos; // the archive's container; 0 when it could not be read
    bool verificar;    // members are checked against the integrity list before use
    std::string erro;  // the last start-up failure, with the paths tried and why
    bool pastaDefinida;
    std::string pastaExecutavel;          // where to look after the working folder; "" for nowhere
    std::string nome = ARQUIVO_RECURSOS;  // the archive's file name, or a path
    std::string pastaDados = PASTA_DADOS; // its folder under share/ in an install
    // Members found damaged: named once, then opened as missing. Read by every loading thread.
    std::mutex trava;
    std::set<std::string> danificados;
    // Reading from a folder: the one asked for and the one in use (absolute; "" for the
    // archive), the files opened, and every change seen (never cleared: modules count them).
    std::string pastaPedida;
    std::string pasta;
    std::map<std::string, PLATAFORMA_vigia> vigiados;
    std::deque<std::string> mudancas;
    std::chrono::steady_clock::time_point olhada;
} plataforma;

static int PLATAFORMA_logar(const char* mensagem, int valor) {
    engine_logar(plataforma.log, PLATAFORMA_FORMATO, mensagem, valor);
    return 1;
}

// --- Platform files ---

static _plataforma_arquivo* PLATAFORMA_estado(_arquivo* a) {
    return (_plataforma_arquivo*)a->estado;
}

static uint32_t PLATAFORMA_ler(_arquivo* a, void* destino, uint32_t quantidade) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    return e->modo == 'S' ? (uint32_t)fread(destino, 1, quantidade, e->arquivo) : 0;
}

static uint32_t PLATAFORMA_escrever(_arquivo* a, const void* origem, uint32_t quantidade) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    return e->modo == 'N' ? (uint32_t)fwrite(origem, 1, quantidade, e->arquivo) : 0;
}

static uint32_t PLATAFORMA_posicao(_arquivo* a) {
    return (uint32_t)ftell(PLATAFORMA_estado(a)->arquivo);
}

static void PLATAFORMA_irPara(_arquivo* a, uint32_t posicao) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    if (e->modo == 'S') fseek(e->arquivo, (long)posicao, SEEK_SET);
}

static uint32_t PLATAFORMA_tamanho(_arquivo* a) {
    FILE* f = PLATAFORMA_estado(a)->arquivo;
    long posicao = ftell(f);
    fseek(f, 0, SEEK_END);
    long tamanho = ftell(f);
    fseek(f, posicao, SEEK_SET);
    return tamanho < 0 ? 0 : (uint32_t)tamanho;
}

static void PLATAFORMA_fechar(_arquivo* a) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    fclose(e->arquivo);
    free(e->caminho);
    free(e);
    free(a);
}

static _arquivo* PLATAFORMA_criar(_arquivo* a) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    return e->modo == 'S' ? plataforma_lerArquivo(e->caminho) : plataforma_criarArquivo(e->caminho);
}

static const _arquivo PLATAFORMA_OPERACOES = {
    PLATAFORMA_ler,     PLATAFORMA_escrever, PLATAFORMA_posicao, PLATAFORMA_irPara,
    PLATAFORMA_tamanho, PLATAFORMA_fechar,   PLATAFORMA_criar,   nullptr};

// The stream record over f (taken over: closed on failure).
static _arquivo* PLATAFORMA_embrulhar(FILE* f, const char* caminho, char modo) {
    _plataforma_arquivo* e = (_plataforma_arquivo*)malloc(sizeof(_plataforma_arquivo));
    char* copia = strdup(caminho);
    _arquivo* a = e && copia ? ARQUIVO_novoArquivo(PLATAFORMA_OPERACOES, e) : nullptr;
    if (!a) {
        fclose(f);
        free(copia);
        free(e);
        return nullptr;
    }
    e->caminho = copia;
    e->arquivo = f;
    e->modo = modo;
    return a;
}

static _arquivo* PLATAFORMA_abrir(const char* caminho, char modo) {
    FILE* f = fopen(caminho, modo == 'S' ? "rb" : "wb");
    if (!f) return nullptr;
    // A folder opens for reading too, and then reads as nothing at all.
    struct stat info;
    if (modo == 'S' && fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
        fclose(f);
        errno = EISDIR;
        return nullptr;
    }
    return PLATAFORMA_embrulhar(f, caminho, modo);
}

_arquivo* plataforma_lerArquivo(const char* caminho) {
    PLATAFORMA_logar("Tentando ler arquivo:", -1);
    PLATAFORMA_logar(caminho, -1);
    errno = 0;
    _arquivo* a = caminho ? PLATAFORMA_abrir(caminho, 'S') : nullptr;
    if (!a) {
        int erro = errno ? errno : EINVAL;
        PLATAFORMA_logar("Erro ao abrir arquivo:", -1);
        PLATAFORMA_logar(strerror(erro), -1);
        return nullptr;
    }
    PLATAFORMA_logar("Arquivo aberto com sucesso", -1);
    return a;
}

_arquivo* plataforma_criarArquivo(const char* caminho) {
    return caminho ? PLATAFORMA_abrir(caminho, 'N') : nullptr;
}

// --- Clipboard: 8-bit text, each byte taken as the Latin-1 character of that code ---

// The media library converts clipboard text through the global C++ locale when it exchanges
// it as X's STRING type, which is Latin-1; in the "C" locale every byte above 127 would turn
// into 0. While the clipboard is used, the global locale maps bytes and characters 0-255 one
// to one.
struct Latin1 : std::ctype<wchar_t> {
    char do_narrow(wchar_t c, char outro) const override {
        return (uint32_t)c <= 0xff ? (char)c : outro;
    }
    const wchar_t* do_narrow(const wchar_t* de, const wchar_t* ate, char outro,
                             char* saida) const override {
        for (; de < ate; ++de, ++saida) *saida = do_narrow(*de, outro);
        return ate;
    }
    wchar_t do_widen(char c) const override { return (unsigned char)c; }
    const char* do_widen(const char* de, const char* ate, wchar_t* saida) const override {
        for (; de < ate; ++de, ++saida) *saida = (unsigned char)*de;
        return ate;
    }
};

class LocalidadeLatin1 {
  public:
    LocalidadeLatin1()
        : anterior(std::locale::global(std::locale(std::locale::classic(), new Latin1))) {}
    ~LocalidadeLatin1() { std::locale::global(anterior); }

  private:
    std::locale anterior;
};

int plataforma_copiarTexto(const char* texto) {
    std::vector<sf::Uint32> codigos;
    for (const unsigned char* c = (const unsigned char*)(texto ? texto : ""); *c; c++)
        codigos.push_back(*c);
    LocalidadeLatin1 latin1;
    sf::Clipboard::setString(sf::String::fromUtf32(codigos.begin(), codigos.end()));
    return 0;
}

char* plataforma_pegarTextoCopiado() {
    sf::String texto;
    {
        LocalidadeLatin1 latin1;
        texto = sf::Clipboard::getString();
    }
    char* copia = (char*)malloc(texto.getSize() + 1);
    if (!copia) return nullptr;
    size_t n = 0;
    for (size_t i = 0; i < texto.getSize(); i++) {
        sf::Uint32 c = texto[i];
        if (c != 0) copia[n++] = c <= 0xff ? (char)c : '?';
    }
    copia[n] = 0;
    return copia;
}

// --- The resource archive ---

const unsigned char* plataforma_chaveRecursos() {
    static const unsigned char* chave = [] {
        static const char padrao[] = MOTOR_CHAVE_RECURSOS;
        static_assert(sizeof padrao == TAMANHO_CHAVE + 1, "the archive key is 16 bytes");
        const char* ambiente = getenv(VARIAVEL_CHAVE);
        if (!ambiente) return (const unsigned char*)padrao;
        static char outra[TAMANHO_CHAVE + 1];
        if (strlen(ambiente) != TAMANHO_CHAVE) return (const unsigned char*)nullptr;
        memcpy(outra, ambiente, TAMANHO_CHAVE);
        return (const unsigned char*)outra;
    }();
    return chave;
}

// The folder of the running program, where the build and installs put the archive.
static std::string PLATAFORMA_pastaExecutavel() {
    if (plataforma.pastaDefinida) return plataforma.pastaExecutavel;
    char caminho[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0) return "";
    std::string s(caminho, (size_t)n);
    size_t barra = s.rfind('/');
    return barra == std::string::npos ? "" : s.substr(0, barra ? barra : 1);
}

static bool PLATAFORMA_mesmaPasta(const std::string& a, const std::string& b) {
    struct stat x, y;
    return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

static const char* PLATAFORMA_textoMotivo(ArquivoMotivo motivo) {
    switch (motivo) {
    case ARQUIVO_VAZIO: return "est\xe1 vazio";
    case ARQUIVO_CHAVE_OU_FORMATO:
        return "n\xe3o \xe9 um arquivo de recursos, ou a chave est\xe1 errada";
    case ARQUIVO_TRUNCADO: return "est\xe1 truncado: o fim falta ou est\xe1 danificado";
    case ARQUIVO_DANIFICADO:
        return "est\xe1 danificado: a tabela de peda\xe7os ou o diret\xf3rio n\xe3o se l\xea";
    case ARQUIVO_ABERTO: break;
    }
    return "";
}

static std::string PLATAFORMA_textoErro(int erro) {
    if (erro == ENOENT || erro == ENOTDIR) return NAO_EXISTE;
    if (erro == EISDIR) return E_PASTA;
    if (erro == EACCES || erro == EPERM) return SEM_PERMISSAO;
    return std::string(NAO_PODE_SER_LIDO) + strerror(erro);
}

// Opens the archive at caminho; 0, and why in *motivo, when it is not there or not readable.
// *ausente tells a file that does not exist from one that does but failed.
static unsigned PLATAFORMA_abrirRecursos(const std::string& caminho, const unsigned char* chave,
                                         std::string* motivo, bool* ausente) {
    errno = 0;
    _arquivo* arquivo = plataforma_lerArquivo(caminho.c_str());
    if (!arquivo) {
        int erro = errno ? errno : ENOENT;
        *ausente = erro == ENOENT;
        *motivo = PLATAFORMA_textoErro(erro);
        return 0;
    }
    *ausente = false;
    ArquivoMotivo m = ARQUIVO_ABERTO;
    unsigned id = ARQUIVO_lerCadeia(arquivo, chave, nullptr, &m);
    if (!id) *motivo = PLATAFORMA_textoMotivo(m);
    return id;
}

// Where the start-up looks for the archive, in order, each as opened and as reported: the
// working folder, the program's folder, and the data folder of an installed program
// (PROGRAMA/../share/PASTA/), only when that folder exists, so a build folder never names it.
// A name with a '/' is a path and is the only place looked at.
static std::vector<std::pair<std::string, std::string>> PLATAFORMA_caminhosRecursos() {
    const std::string& nome = plataforma.nome;
    if (nome.find('/') != std::string::npos) return {{nome, nome}};
    char atual[PATH_MAX];
    std::string pastaAtual = getcwd(atual, sizeof atual) ? atual : "";
    std::vector<std::pair<std::string, std::string>> caminhos = {
        {nome, pastaAtual.empty() ? nome : pastaAtual + "/" + nome}};
    std::string aoLado = PLATAFORMA_pastaExecutavel();
    if (aoLado.empty()) return caminhos;
    std::vector<std::string> pastas = {aoLado};
    struct stat info;
    std::string dados = aoLado.substr(0, aoLado.rfind('/')) + "/share/" + plataforma.pastaDados;
    if (!plataforma.pastaDados.empty() && stat(dados.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        pastas.push_back(dados);
    std::vector<std::string> vistas = {pastaAtual};
    for (const std::string& pasta : pastas) {
        bool vista = false;
        for (const std::string& v : vistas) vista = vista || PLATAFORMA_mesmaPasta(pasta, v);
        if (vista) continue;
        vistas.push_back(pasta);
        caminhos.push_back({pasta + "/" + nome, pasta + "/" + nome});
    }
    return caminhos;
}

// --- Members from a folder ---

static PLATAFORMA_assinatura PLATAFORMA_assinar(const struct stat* info) {
    PLATAFORMA_assinatura a = {};
    a.existe = info != nullptr;
    if (!info) return a;
    a.dispositivo = info->st_dev;
    a.no = info->st_ino;
    a.tamanho = info->st_size;
    a.mudado = (long long)info->st_mtim.tv_sec * 1000000000LL + info->st_mtim.tv_nsec;
    return a;
}

// --- Members read from the folder: a copy taken whole when opened, so that a file saved in
// place while its sound plays or its picture decodes leaves the game the bytes it had ---

struct _plataforma_copia {
    std::shared_ptr<const std::string> bytes; // shared by the streams made from one another
    uint32_t posicao;
};

static _plataforma_copia* PLATAFORMA_copia(_arquivo* a) {
    return (_plataforma_copia*)a->estado;
}

static uint32_t PLATAFORMA_copia_ler(_arquivo* a, void* destino, uint32_t quantidade) {
    _plataforma_copia* c = PLATAFORMA_copia(a);
    uint32_t n = (uint32_t)std::min<size_t>(quantidade, c->bytes->size() - c->posicao);
    memcpy(destino, c->bytes->data() + c->posicao, n);
    c->posicao += n;
    return n;
}

static uint32_t PLATAFORMA_copia_escrever(_arquivo*, const void*, uint32_t) {
    return 0;
}

static uint32_t PLATAFORMA_copia_posicao(_arquivo* a) {
    return PLATAFORMA_copia(a)->posicao;
}

static void PLATAFORMA_copia_irPara(_arquivo* a, uint32_t posicao) {
    _plataforma_copia* c = PLATAFORMA_copia(a);
    c->posicao = (uint32_t)std::min<size_t>(posicao, c->bytes->size());
}

static uint32_t PLATAFORMA_copia_tamanho(_arquivo* a) {
    return (uint32_t)PLATAFORMA_copia(a)->bytes->size();
}

static void PLATAFORMA_copia_fechar(_arquivo* a) {
    delete PLATAFORMA_copia(a);
    free(a);
}

static _arquivo* PLATAFORMA_copia_nova(std::shared_ptr<const std::string> bytes);

static _arquivo* PLATAFORMA_copia_criar(_arquivo* a) {
    return PLATAFORMA_copia_nova(PLATAFORMA_copia(a)->bytes);
}

static const _arquivo PLATAFORMA_COPIA_OPERACOES = {
    PLATAFORMA_copia_ler,     PLATAFORMA_copia_escrever,
    PLATAFORMA_copia_posicao, PLATAFORMA_copia_irPara,
    PLATAFORMA_copia_tamanho, PLATAFORMA_copia_fechar,
    PLATAFORMA_copia_criar,   nullptr};

static _arquivo* PLATAFORMA_copia_nova(std::shared_ptr<const std::string> bytes) {
    _plataforma_copia* c = new _plataforma_copia{std::move(bytes), 0};
    _arquivo* a = ARQUIVO_novoArquivo(PLATAFORMA_COPIA_OPERACOES, c);
    if (!a) delete c;
    return a;
}

// The file of member nome under the folder, read whole, and what it is in *info; null when the
// name is refused, no regular file of that name is there, or it does not read (members are
// limited to 32-bit sizes, as in the archive). The open does not wait: a FIFO put there would
// hold the game until something wrote to it.
static _arquivo* PLATAFORMA_abrirNaPasta(const std::string& nome, struct stat* info) {
    std::string recusa = ARQUIVO_nomeRecusado(nome);
    if (!recusa.empty()) {
        if (plataforma.log == 'S')
            PLATAFORMA_logar(
                (NOME_RECUSADO + ARQUIVO_escaparNome(nome) + " (" + recusa + ")").c_str(), -1);
        return nullptr;
    }
    std::string caminho = plataforma.pasta + "/" + nome;
    int fd = open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto bytes = std::make_shared<std::string>();
    bool lido = fstat(fd, info) == 0 && S_ISREG(info->st_mode) && fcntl(fd, F_SETFL, 0) == 0 &&
                (unsigned long long)info->st_size <= UINT32_MAX;
    // Read to the end rather than to the size seen: the file may grow or shrink meanwhile.
    char bloco[65536];
    for (ssize_t n; lido && (n = read(fd, bloco, sizeof bloco)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        lido = n > 0 && bytes->size() + (size_t)n <= UINT32_MAX;
        if (lido) bytes->append(bloco, (size_t)n);
    }
    close(fd);
    return lido ? PLATAFORMA_copia_nova(std::move(bytes)) : nullptr;
}

// Watches a file just opened from the folder. One watched already keeps what was read first,
// so that a change seen by nobody yet is still reported, whoever opened the file again.
static void PLATAFORMA_vigiar(const std::string& nome, const struct stat* info) {
    std::lock_guard<std::mutex> trava(plataforma.trava);
    PLATAFORMA_assinatura a = PLATAFORMA_assinar(info);
    plataforma.vigiados.insert({nome, {a, a}});
}

void PLATAFORMA_olharPasta() {
    std::lock_guard<std::mutex> trava(plataforma.trava);
    for (auto& [nome, vigia] : plataforma.vigiados) {
        struct stat info;
        bool existe = stat((plataforma.pasta + "/" + nome).c_str(), &info) == 0;
        PLATAFORMA_assinatura agora = PLATAFORMA_assinar(existe ? &info : nullptr);
        // Taken once it held still from one look to the next: a file being written is not
        // read half-way, as far as the looks can tell.
        if (agora != vigia.lida && agora == vigia.vista) {
            vigia.lida = agora;
            plataforma.mudancas.push_back(nome);
            plataforma.danificados.erase(nome);
            if (plataforma.log == 'S')
                PLATAFORMA_logar((RECURSO_MUDOU + ARQUIVO_escaparNome(nome)).c_str(), -1);
        }
        vigia.vista = agora;
    }
}

void plataforma_mudarPasta(const char* pasta) {
    plataforma.pastaPedida = pasta ? pasta : "";
}

const char* plataforma_pegarPasta() {
    return plataforma.pasta.empty() ? nullptr : plataforma.pasta.c_str();
}

unsigned plataforma_mudancas() {
    std::lock_guard<std::mutex> trava(plataforma.trava);
    return (unsigned)plataforma.mudancas.size();
}

const char* plataforma_mudanca(unsigned k) {
    std::lock_guard<std::mutex> trava(plataforma.trava);
    return k >= 1 && k <= plataforma.mudancas.size() ? plataforma.mudancas[k - 1].c_str() : nullptr;
}

// Start-up from the folder pasta: null, or the start-up's error with the folder's line.
static char* PLATAFORMA_iniciarPasta(const std::string& pasta) {
    struct stat info;
    std::string motivo;
    char absoluta[PATH_MAX];
    if (stat(pasta.c_str(), &info) != 0)
        motivo = PLATAFORMA_textoErro(errno);
    else if (!S_ISDIR(info.st_mode))
        motivo = NAO_E_PASTA;
    else if (access(pasta.c_str(), R_OK | X_OK) != 0)
        motivo = PLATAFORMA_textoErro(errno);
    else if (!realpath(pasta.c_str(), absoluta))
        motivo = PLATAFORMA_textoErro(errno);
    if (!motivo.empty()) {
        PLATAFORMA_logar(ERRO_ABRIR_RECURSOS, -1);
        plataforma.erro = std::string(ERRO_ABRIR_RECURSOS) + "\n  " + pasta + ": " + motivo;
        return &plataforma.erro[0];
    }
    // Absolute, so that a change of the working folder changes nothing.
    plataforma.pasta = absoluta;
    PLATAFORMA_logar((PASTA_RECURSOS + plataforma.pasta).c_str(), -1);
    const char* verificar = getenv(VARIAVEL_VERIFICAR);
    if (verificar && strcmp(verificar, "1") == 0) PLATAFORMA_logar(PASTA_SEM_LISTA, -1);
    plataforma.olhada = std::chrono::steady_clock::now();
    PLATAFORMA_logar(PLATAFORMA_INICIADA, -1);
    return nullptr;
}

char* plataforma_iniciar(char log) {
    plataforma.log = log;
    plataforma.recursos = 0;
    plataforma.verificar = false;
    plataforma.pasta.clear();
    {
        std::lock_guard<std::mutex> trava(plataforma.trava);
        plataforma.danificados.clear();
        plataforma.vigiados.clear();
    }
    PLATAFORMA_logar("Iniciando m\xf3"
                     "dulo de plataforma",
                     -1);
    const char* pasta = getenv(VARIAVEL_PASTA);
    std::string pastaUsada = pasta ? pasta : plataforma.pastaPedida;
    if (!pastaUsada.empty()) return PLATAFORMA_iniciarPasta(pastaUsada);
    // The first archive found is the one to use. One that the chain cannot open fails the
    // start-up like a missing one: without it the game would start with nothing to show.
    std::vector<std::string> motivos;
    const unsigned char* chave = plataforma_chaveRecursos();
    if (!chave) {
        PLATAFORMA_logar("Chave de recursos inv\xe1lida em ZEMBRASCA_CHAVE", -1);
        motivos.push_back(PLATAFORMA_ERRO_CHAVE);
    } else {
        std::vector<std::pair<std::string, std::string>> caminhos = PLATAFORMA_caminhosRecursos();
        for (const auto& caminho : caminhos) {
            std::string motivo;
            bool ausente = false;
            plataforma.recursos = PLATAFORMA_abrirRecursos(caminho.first, chave, &motivo, &ausente);
            if (plataforma.recursos) break;
            motivos.push_back(caminho.second + ": " + motivo);
            if (!ausente) break;
        }
    }
    if (!plataforma.recursos) {
        PLATAFORMA_logar(ERRO_ABRIR_RECURSOS, -1);
        plataforma.erro = ERRO_ABRIR_RECURSOS;
        for (const std::string& motivo : motivos) plataforma.erro += "\n  " + motivo;
        return &plataforma.erro[0];
    }
    // Checking reads each member twice, so only when asked; an archive without a list (or
    // with a damaged one) is said once here.
    const char* verificar = getenv(VARIAVEL_VERIFICAR);
    plataforma.verificar = verificar && strcmp(verificar, "1") == 0;
    if (plataforma.verificar) {
        char* erro = arquivo_lerListaIntegridade(plataforma.recursos);
        if (erro) PLATAFORMA_logar(erro, -1);
    }
    PLATAFORMA_logar(PLATAFORMA_INICIADA, -1);
    return nullptr;
}

void PLATAFORMA_mudarPastaDoExecutavel(const char* pasta) {
    plataforma.pastaDefinida = pasta != nullptr;
    plataforma.pastaExecutavel = pasta ? pasta : "";
}

void plataforma_mudarRecursos(const char* nome, const char* pastaDados) {
    plataforma.nome = nome && *nome ? nome : ARQUIVO_RECURSOS;
    plataforma.pastaDados = pastaDados ? pastaDados : PASTA_DADOS;
}

void plataforma_atualizar() {
    if (plataforma.pasta.empty()) return;
    auto agora = std::chrono::steady_clock::now();
    if (agora - plataforma.olhada < INTERVALO_OLHAR) return;
    plataforma.olhada = agora;
    PLATAFORMA_olharPasta();
}

void plataforma_finalizar() {}

Recurso* plataforma_pegarRecurso(const char* nome) {
    return new Recurso(nome);
}

// Whether member nome may be used: always, unless checking was asked for and the member does
// not match the archive's integrity list.
static bool PLATAFORMA_conferido(const char* nome) {
    if (!plataforma.verificar || !nome) return true;
    char* erro = arquivo_conferirMembro(plataforma.recursos, nome);
    if (!erro) return true;
    if (plataforma.log == 'S')
        PLATAFORMA_logar((std::string(RECURSO_RECUSADO) + nome + " (" + erro + ")").c_str(), -1);
    return false;
}

const char* plataforma_conferirRecurso(const char* nome) {
    if (!plataforma.pasta.empty()) {
        struct stat info;
        _arquivo* a = nome ? PLATAFORMA_abrirNaPasta(nome, &info) : nullptr;
        if (!a) return PLATAFORMA_RECURSO_AUSENTE;
        a->fechar(a);
        return nullptr;
    }
    if (plataforma.verificar)
        if (char* erro = arquivo_conferirMembro(plataforma.recursos, nome)) return erro;
    // Opening a member reads nothing of it.
    _arquivo* a = arquivo_lerArquivo(plataforma.recursos, nome);
    if (!a) return PLATAFORMA_RECURSO_AUSENTE;
    a->fechar(a);
    return nullptr;
}

static bool PLATAFORMA_sabidoDanificado(const char* nome) {
    std::lock_guard<std::mutex> trava(plataforma.trava);
    return plataforma.danificados.count(nome) > 0;
}

// Names a damaged member the first time it is found, whatever the thread.
static void PLATAFORMA_danificado(const std::string& nome) {
    {
        std::lock_guard<std::mutex> trava(plataforma.trava);
        if (!plataforma.danificados.insert(nome).second) return;
    }
    std::string escapado = ARQUIVO_escaparNome(nome);
    if (plataforma.log == 'S')
        PLATAFORMA_logar((RECURSO_DANIFICADO + escapado).c_str(), -1);
    else
        fprintf(stderr, RECURSO_DANIFICADO_AVISO, engine_pegarNome(), escapado.c_str());
}

Recurso::Recurso(const char* nome) : arquivo(nullptr), nome(nome ? nome : "") {
    // A member already found damaged costs nothing more, and is not named again.
    if (nome && PLATAFORMA_sabidoDanificado(nome)) return;
    if (!plataforma.pasta.empty()) {
        struct stat info;
        arquivo = nome ? PLATAFORMA_abrirNaPasta(nome, &info) : nullptr;
        if (arquivo) PLATAFORMA_vigiar(nome, &info);
    } else if (PLATAFORMA_conferido(nome)) {
        arquivo = arquivo_lerArquivo(plataforma.recursos, nome);
    } else {
        return;
    }
    ausente = !arquivo;
    if (ausente && plataforma.log == 'S')
        PLATAFORMA_logar((std::string(RECURSO_INEXISTENTE) + (nome ? nome : "")).c_str(), -1);
}

std::string Recurso::ausencia() const {
    if (!ausente) return "";
    std::string texto = "\"" + ARQUIVO_escaparNome(nome) + "\" n\xc3\xa3o existe ";
    if (plataforma.pasta.empty()) return texto + "no arquivo de recursos";
    texto += "na pasta " + engine_utf8(plataforma.pasta.c_str());
    std::string recusa = ARQUIVO_nomeRecusado(nome);
    return recusa.empty() ? texto : texto + " (nome recusado: " + recusa + ")";
}

std::string plataforma_ausencia(sf::InputStream* recurso) {
    Recurso* r = dynamic_cast<Recurso*>(recurso);
    return r ? r->ausencia() : "";
}

Recurso::~Recurso() {
    if (arquivo) arquivo->fechar(arquivo);
}

void Recurso::falhar() {
    if (!erro) PLATAFORMA_danificado(nome);
    erro = true;
}

sf::Int64 Recurso::read(void* destino, sf::Int64 quantidade) {
    if (erro || !arquivo || quantidade <= 0) return 0;
    uint32_t n = quantidade > (sf::Int64)UINT32_MAX ? UINT32_MAX : (uint32_t)quantidade;
    uint32_t lidos = arquivo->ler(arquivo, destino, n);
    // Short of the end, a short read is a chunk that does not decode: what came before it is
    // handed out, and the stream is at its end from then on.
    if (lidos < n && arquivo->posicao(arquivo) < arquivo->tamanho(arquivo)) falhar();
    return lidos;
}

sf::Int64 Recurso::seek(sf::Int64 posicao) {
    if (erro) return -1;
    if (!arquivo) return posicao;
    uint32_t alvo = (uint32_t)posicao, tamanho = arquivo->tamanho(arquivo);
    if (alvo == tamanho && tamanho > 0) {
        // A member ignores a move to its very end, but the media library's Ogg reader seeks
        // there to find where the file ends: reach the end by reading the last byte.
        unsigned char ultimo;
        arquivo->irPara(arquivo, tamanho - 1);
        if (arquivo->ler(arquivo, &ultimo, 1) != 1) {
            falhar();
            return -1;
        }
    } else {
        arquivo->irPara(arquivo, alvo);
    }
    return posicao;
}

sf::Int64 Recurso::tell() {
    if (erro) return getSize();
    return arquivo ? arquivo->posicao(arquivo) : 0;
}

sf::Int64 Recurso::getSize() {
    return arquivo ? arquivo->tamanho(arquivo) : 0;
}
