// arquivar: packs a folder into a resource archive (.dad) and lists, shows, extracts and
// verifies archives. Exit status: 0 success, 1 failure, 2 bad command line. Its messages are
// Portuguese, like its commands and the lines the engine prints while packing.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "arquivo/arquivo.h"
#include "arquivo/arquivo_interno.h"
#include "arquivo/plataforma.h"
#include "core/dados.h"
#include "core/engine.h"

namespace fs = std::filesystem;

namespace {

const char* AJUDA =
    "Uso:\n"
    "  arquivar criar SAIDA.dad PASTA          empacota todo arquivo sob PASTA em SAIDA.dad\n"
    "  arquivar criar --rapido SAIDA.dad PASTA o mesmo, com a compressão rápida\n"
    "  arquivar listar ARQ.dad                 lista os membros e seus tamanhos\n"
    "  arquivar mostrar ARQ.dad NOME           escreve o membro NOME na saída padrão\n"
    "  arquivar extrair ARQ.dad NOME DESTINO   escreve o membro NOME no arquivo DESTINO\n"
    "  arquivar extrair-tudo [--sobrescrever] ARQ.dad PASTA\n"
    "                                          escreve cada membro dentro de PASTA\n"
    "  arquivar verificar ARQ.dad              confere cada membro com a lista de integridade\n"
    "  arquivar --help\n"
    "\n"
    "Os membros levam o caminho relativo a PASTA, separado por '/', de até 255 bytes. criar\n"
    "recusa, antes de comprimir, nomes que não se extraem com segurança (barra invertida,\n"
    "caracteres de controle, componentes vazios, '.' ou '..'), o nome reservado\n"
    "'.integridade.sha256' e nomes que diferem só em maiúsculas (as buscas as ignoram).\n"
    "Links simbólicos são seguidos, com guarda contra laços; arquivos especiais (FIFO, socket,\n"
    "dispositivo) e links sem destino são ignorados, cada um com um aviso.\n"
    "criar guarda no arquivo uma lista de integridade com o nome, o tamanho e o SHA-256 de cada\n"
    "membro; verificar, extrair e extrair-tudo conferem cada membro com ela e nunca escrevem\n"
    "um membro que difere ou não decodifica por inteiro. Arquivos sem lista (de versões\n"
    "anteriores) só se conferem pela decodificação, e verificar diz isso.\n"
    "extrair-tudo extrai cada membro que pode escrever com segurança, nomeia cada um que\n"
    "recusa ou não consegue escrever e por quê, e nunca escreve através de um link simbólico\n"
    "dentro de PASTA; um arquivo que já existe em PASTA só é substituído com --sobrescrever.\n"
    "Nomes aparecem com barras invertidas, caracteres de controle e bytes fora de UTF-8 válido\n"
    "escapados (\\\\, \\n, \\x01).\n"
    "Os arquivos são comprimidos com xz (preset 9 extremo; o que quase não comprime fica sem\n"
    "compressão) em todos os núcleos, e cifrados com AES-128 com a chave da compilação, ou\n"
    "com ZEMBRASCA_CHAVE (16 bytes) quando essa variável existe.\n"
    "criar --rapido comprime com o preset 0, para compilações de desenvolvimento: o mesmo\n"
    "formato, que todo leitor lê, um pouco maior. 3,1 MB de texto: 0,27 s de CPU em vez de\n"
    "3,3 s, 583 KB em vez de 480 KB; as imagens e os sons do jogo, já comprimidos (7,7 MB):\n"
    "1,15 s em vez de 1,43 s.\n"
    "Um arquivo novo ou extraído é escrito ao lado do destino e posto no lugar só quando\n"
    "completo e conferido; criar confere antes o espaço livre e remove os temporários\n"
    "(.arquivar-XXXXXX) que um criar interrompido deixou ali.\n"
    "Saída: 0 sucesso, 1 falha, 2 linha de comando errada.\n";

const int FALHA = 1;
const int USO = 2;
const size_t PEDACO_LEITURA = 256 * 1024;

// The temporary file being written, removed if the process is interrupted.
char temporarioAtivo[4096];

void aoInterromper(int sinal) {
    if (temporarioAtivo[0]) unlink(temporarioAtivo);
    signal(sinal, SIG_DFL);
    raise(sinal);
}

// A file that grows past the size limit (ulimit -f) would kill the process silently.
void aoExcederLimite(int) {
    if (temporarioAtivo[0]) unlink(temporarioAtivo);
    static const char mensagem[] =
        "arquivar: um arquivo sendo escrito passou do limite de tamanho (ulimit -f)\n";
    ssize_t escritos = write(STDERR_FILENO, mensagem, sizeof mensagem - 1);
    (void)escritos;
    _exit(1);
}

// Installs tratador for sinal, unless the signal was ignored when the tool started (nohup, or
// a shell's trap ''): then it stays ignored, and a write past the size limit fails instead.
void tratar(int sinal, void (*tratador)(int)) {
    if (signal(sinal, tratador) == SIG_IGN) signal(sinal, SIG_IGN);
}

int falhar(const std::string& mensagem) {
    fprintf(stderr, "arquivar: %s\n", mensagem.c_str());
    return FALHA;
}

std::string escapar(const std::string& nome) {
    return ARQUIVO_escaparNome(nome);
}

std::string erroDoSistema(int erro) {
    return strerror(erro ? erro : EIO);
}

const unsigned char* chave() {
    const unsigned char* c = plataforma_chaveRecursos();
    if (!c) falhar(PLATAFORMA_ERRO_CHAVE);
    return c;
}

std::string minusculo(const std::string& nome) {
    char* m = dados_texto_paraMinusculo(nome.c_str());
    std::string s = m ? m : "";
    free(m);
    return s;
}

bool ehALista(const std::string& nome) {
    return minusculo(nome) == ARQUIVO_LISTA_NOME;
}

// --- Temporary files ---

const char PREFIXO_TEMPORARIO[] = ".arquivar-";

// The descriptor that holds the lock of criar's temporary file while it is written, or -1.
int travaDoTemporario = -1;

std::string pastaDe(const std::string& caminho) {
    fs::path pasta = fs::path(caminho).parent_path();
    return pasta.empty() ? std::string(".") : pasta.string();
}

// A temporary file in the folder of destino, open for writing in *f; its path, or "". Its
// writer holds a lock on it, which tells it from one a killed process left.
std::string criarTemporario(const std::string& destino, FILE** f = nullptr) {
    std::string modelo = pastaDe(destino) + "/" + PREFIXO_TEMPORARIO + "XXXXXX";
    std::vector<char> caminho(modelo.begin(), modelo.end());
    caminho.push_back(0);
    int fd = mkostemp(caminho.data(), O_CLOEXEC);
    if (fd < 0) return "";
    flock(fd, LOCK_EX | LOCK_NB);
    snprintf(temporarioAtivo, sizeof temporarioAtivo, "%s", caminho.data());
    if (f) {
        *f = fdopen(fd, "wb");
        if (!*f) {
            int erro = errno;
            close(fd);
            unlink(caminho.data());
            temporarioAtivo[0] = 0;
            errno = erro;
            return "";
        }
    } else {
        travaDoTemporario = fd;
    }
    return caminho.data();
}

void soltarTemporario() {
    if (travaDoTemporario >= 0) close(travaDoTemporario);
    travaDoTemporario = -1;
    temporarioAtivo[0] = 0;
}

// Removes, from the folder of destino, the temporary files a killed criar or extrair left: only
// files of its name pattern, last written before this run began, that no writer holds. Each is
// named.
void limparTemporariosVelhos(const std::string& destino, const timespec& inicio) {
    std::error_code erro;
    for (fs::directory_iterator it(pastaDe(destino), erro), fim; !erro && it != fim;
         it.increment(erro)) {
        std::string nome = it->path().filename().string();
        size_t n = sizeof PREFIXO_TEMPORARIO - 1;
        if (nome.size() != n + 6 || nome.compare(0, n, PREFIXO_TEMPORARIO) != 0 ||
            !std::all_of(nome.begin() + n, nome.end(),
                         [](char c) { return isalnum((unsigned char)c); }))
            continue;
        std::string caminho = it->path().string();
        int fd = open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        bool velho =
            fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            (info.st_mtim.tv_sec < inicio.tv_sec ||
             (info.st_mtim.tv_sec == inicio.tv_sec && info.st_mtim.tv_nsec < inicio.tv_nsec)) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (velho && unlink(caminho.c_str()) == 0)
            fprintf(stderr, "arquivar: removido %s, deixado por um processo interrompido\n",
                    escapar(caminho).c_str());
        close(fd);
    }
}

bool colocarNoLugar(const std::string& temporario, const std::string& destino) {
    // mkstemp makes the file private; give it the usual permissions.
    static const mode_t mascara = [] {
        mode_t m = umask(0);
        umask(m);
        return m;
    }();
    chmod(temporario.c_str(), 0666 & ~mascara);
    bool ok = rename(temporario.c_str(), destino.c_str()) == 0;
    int erro = errno;
    if (!ok) unlink(temporario.c_str());
    soltarTemporario();
    errno = erro;
    return ok;
}

void descartarTemporario(const std::string& temporario) {
    if (!temporario.empty()) unlink(temporario.c_str());
    soltarTemporario();
}

// --- Progress on standard error, only when it is a terminal ---

struct Progresso {
    bool ativo = isatty(STDERR_FILENO);
    uint64_t total = 0, feito = 0;
    std::chrono::steady_clock::time_point ultimo{};

    void mostrar(bool final) {
        if (!ativo) return;
        auto agora = std::chrono::steady_clock::now();
        if (!final && agora - ultimo < std::chrono::milliseconds(100)) return;
        ultimo = agora;
        const int largura = 40;
        double fracao = total ? (double)feito / (double)total : 1.0;
        int cheios = (int)(fracao * largura);
        fprintf(stderr, "\r[%.*s%*s] %3d%% %.1f/%.1f MB", cheios,
                "########################################", largura - cheios, "",
                (int)(fracao * 100), feito / 1e6, total / 1e6);
        if (final) fputc('\n', stderr);
        fflush(stderr);
    }
};

// --- Member names ---

// Why a member name cannot be written safely under a folder, or "" when it can. criar refuses
// the same names, so that what it packs extracts again; it also refuses the list's name.
std::string motivoRecusa(const std::string& nome, bool criando) {
    std::string motivo = ARQUIVO_nomeRecusado(nome);
    if (motivo.empty() && criando && ehALista(nome))
        return "nome reservado para a lista de integridade";
    return motivo;
}

// The first symbolic link on the way from pasta to the member's file, or "": writing through
// one would put the file wherever the link points.
std::string linkNoCaminho(const fs::path& pasta, const std::string& nome) {
    fs::path p = pasta;
    for (const fs::path& parte : fs::path(nome)) {
        p /= parte;
        std::error_code erro;
        fs::file_status estado = fs::symlink_status(p, erro);
        if (fs::is_symlink(estado)) return p.string();
        if (!fs::exists(estado)) break;
    }
    return "";
}

// --- Opening an archive ---

struct Arquivo {
    unsigned id = 0;
    _arquivo* conteudo = nullptr; // the compressed layer the container reads
    std::vector<_arquivo_membro> entradas;
    std::vector<bool> vence; // entry k is found by name (no later entry has its name)
};

// Entry k is found by name only when no later entry has the same name regardless of case.
std::vector<bool> vencedores(const std::vector<_arquivo_membro>& entradas) {
    std::vector<bool> vence(entradas.size(), true);
    std::vector<std::pair<std::string, size_t>> chaves;
    for (size_t k = 0; k < entradas.size(); k++) chaves.push_back({minusculo(entradas[k].nome), k});
    std::sort(chaves.begin(), chaves.end());
    for (size_t k = 0; k + 1 < chaves.size(); k++)
        if (chaves[k].first == chaves[k + 1].first) vence[chaves[k].second] = false;
    return vence;
}

// Opens the archive at caminho; "" on success, else what is wrong with it, as far as its bytes
// tell (a first chunk that decrypts to a valid block header proves the key right).
std::string abrirArquivo(const std::string& caminho, const unsigned char* k, Arquivo* a) {
    struct stat info;
    if (stat(caminho.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return caminho + " é uma pasta, não um arquivo de recursos";
    errno = 0;
    _arquivo* f = plataforma_lerArquivo(caminho.c_str());
    if (!f)
        return "não foi possível abrir " + caminho + ": " + erroDoSistema(errno ? errno : ENOENT);
    ArquivoMotivo motivo = ARQUIVO_ABERTO;
    a->id = ARQUIVO_lerCadeia(f, k, &a->conteudo, &motivo);
    switch (motivo) {
    case ARQUIVO_ABERTO: break;
    case ARQUIVO_VAZIO: return caminho + " está vazio";
    case ARQUIVO_CHAVE_OU_FORMATO:
        return caminho + " não é um arquivo de recursos, ou a chave está errada";
    case ARQUIVO_TRUNCADO: return caminho + " está truncado: o fim falta ou está danificado";
    case ARQUIVO_DANIFICADO:
        return caminho + " está danificado: a tabela de pedaços ou o diretório não se lê";
    }
    if (!ARQUIVO_lerDiretorio(a->conteudo, &a->entradas))
        return caminho + " está danificado: o diretório não se lê";
    a->vence = vencedores(a->entradas);
    return "";
}

int abrir(const std::string& caminho, Arquivo* a) {
    const unsigned char* k = chave();
    if (!k) return FALHA;
    std::string erro = abrirArquivo(caminho, k, a);
    return erro.empty() ? 0 : falhar(erro);
}

// --- Reading members ---

// Reads members through one chain of their own, in stored order, so that every chunk is
// decoded once however many members it holds.
struct Leitor {
    _arquivo* fluxo;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(PEDACO_LEITURA);

    explicit Leitor(const Arquivo& a) : fluxo(a.conteudo->criar(a.conteudo)) {}
    ~Leitor() {
        if (fluxo) fluxo->fechar(fluxo);
    }
    Leitor(const Leitor&) = delete;
    Leitor& operator=(const Leitor&) = delete;

    // Hands the member's bytes to parte piece by piece; the bytes that read (fewer than the
    // member's size when it is damaged).
    uint64_t ler(const _arquivo_membro& m,
                 const std::function<void(const unsigned char*, size_t)>& parte) {
        if (!fluxo || m.fim <= m.inicio) return 0;
        fluxo->irPara(fluxo, m.inicio);
        if (fluxo->posicao(fluxo) != m.inicio) return 0;
        uint64_t lidos = 0, tamanho = m.fim - m.inicio;
        while (lidos < tamanho) {
            uint32_t quer = (uint32_t)std::min<uint64_t>(buffer.size(), tamanho - lidos);
            uint32_t n = fluxo->ler(fluxo, buffer.data(), quer);
            if (n == 0) break;
            parte(buffer.data(), n);
            lidos += n;
        }
        return lidos;
    }
};

// The integrity list of an archive, when it has one.
struct Lista {
    bool presente = false;
    size_t entrada = SIZE_MAX; // its directory entry
    std::map<std::string, ARQUIVO_entradaLista> membros;
    std::set<std::string> repetidos;    // names on more than one line: never taken as matching
    std::vector<std::string> problemas; // of the list itself
};

// Finds and reads the list: the entry of the reserved name or, when a damaged directory
// renamed it, the last entry if its bytes begin like a list (packing writes it last).
Lista lerLista(const Arquivo& a, Leitor& leitor) {
    Lista lista;
    for (size_t k = 0; k < a.entradas.size(); k++)
        if (a.vence[k] && ehALista(a.entradas[k].nome)) lista.entrada = k;
    if (lista.entrada == SIZE_MAX && !a.entradas.empty()) {
        const _arquivo_membro& ultimo = a.entradas.back();
        std::string inicio;
        _arquivo_membro pedaco = ultimo;
        pedaco.fim = std::min(ultimo.fim, ultimo.inicio + 64);
        leitor.ler(pedaco,
                   [&](const unsigned char* b, size_t n) { inicio.append((const char*)b, n); });
        if (ARQUIVO_lista_parece((const unsigned char*)inicio.data(), inicio.size())) {
            lista.entrada = a.entradas.size() - 1;
            lista.problemas.push_back("a lista de integridade está sob um nome danificado: " +
                                      escapar(ultimo.nome));
        }
    }
    if (lista.entrada == SIZE_MAX) return lista;
    lista.presente = true;
    const _arquivo_membro& m = a.entradas[lista.entrada];
    // Read in pieces and bounded by the members: a list of millions of lines costs its
    // decoding, not its size in memory nor a message per line.
    ARQUIVO_leitorLista leitorLista(a.entradas.size() - 1);
    uint64_t lidos =
        leitor.ler(m, [&](const unsigned char* b, size_t n) { leitorLista.acrescentar(b, n); });
    leitorLista.terminar();
    if (lidos < m.fim - m.inicio)
        lista.problemas.push_back("a lista de integridade está danificada: só " +
                                  std::to_string(lidos) + " de seus " +
                                  std::to_string(m.fim - m.inicio) + " bytes decodificam");
    if (!leitorLista.lista) {
        lista.problemas.push_back("a lista de integridade não se lê");
        return lista;
    }
    if (leitorLista.demais)
        lista.problemas.push_back(
            "a lista de integridade está danificada: tem mais linhas que os " +
            std::to_string(leitorLista.membros) + " membros do arquivo; " +
            std::to_string(leitorLista.demais) + " linhas a mais não foram lidas");
    for (size_t linha : leitorLista.ruins)
        lista.problemas.push_back("a linha " + std::to_string(linha) +
                                  " da lista de integridade não se lê");
    for (const ARQUIVO_entradaLista& e : leitorLista.entradas) lista.membros[e.nome] = e;
    lista.repetidos.insert(leitorLista.repetidos.begin(), leitorLista.repetidos.end());
    return lista;
}

enum Conferencia { CONFERE, DANIFICADO, DIFERE, FORA_DA_LISTA, REPETIDO };

// What the bytes read of entry k say against the list (or, without one, against its size). The
// list itself is whole when every member matches it.
Conferencia conferir(const Arquivo& a, const Lista& lista, size_t k, uint64_t lidos,
                     const ARQUIVO_resumo& resumo) {
    const _arquivo_membro& m = a.entradas[k];
    if (lidos < m.fim - m.inicio) return DANIFICADO;
    if (!lista.presente || k == lista.entrada) return CONFERE;
    if (lista.repetidos.count(m.nome)) return REPETIDO;
    auto e = lista.membros.find(m.nome);
    if (e == lista.membros.end()) return FORA_DA_LISTA;
    bool igual = e->second.tamanho == lidos &&
                 memcmp(e->second.resumo.bytes, resumo.bytes, sizeof resumo.bytes) == 0;
    return igual ? CONFERE : DIFERE;
}

std::string problema(Conferencia c, const _arquivo_membro& m, uint64_t lidos) {
    std::string nome = "o membro " + escapar(m.nome);
    if (c == DANIFICADO)
        return nome + " está danificado: só " + std::to_string(lidos) + " de seus " +
               std::to_string(m.fim - m.inicio) + " bytes decodificam";
    if (c == DIFERE) return nome + " difere da lista de integridade";
    // Which of its lines is right cannot be told: the list is damaged there.
    if (c == REPETIDO) return nome + " aparece mais de uma vez na lista de integridade";
    return nome + " não está na lista de integridade";
}

// Members of the list that the directory lacks, each reported; how many.
size_t ausentes(const Arquivo& a, const Lista& lista) {
    std::set<std::string> nomes;
    for (const _arquivo_membro& m : a.entradas) nomes.insert(m.nome);
    size_t faltam = 0;
    for (const auto& par : lista.membros)
        if (!nomes.count(par.first)) {
            falhar("o membro " + escapar(par.first) + " da lista de integridade falta no arquivo");
            faltam++;
        }
    return faltam;
}

// A member read through: into f when given (whose errors the caller checks), its SHA-256 into
// *resumo; the bytes that read.
typedef std::function<uint64_t(FILE* f, ARQUIVO_resumo* resumo)> Copia;

// Reads member k through a stream of its own (for the commands that read a single member).
uint64_t lerSozinho(const Arquivo& a, size_t k, FILE* f, ARQUIVO_resumo* resumo) {
    _arquivo* s = arquivo_lerArquivo(a.id, a.entradas[k].nome);
    _arquivo_sha256* h = s ? ARQUIVO_sha256_criar() : nullptr;
    std::vector<unsigned char> buffer(PEDACO_LEITURA);
    uint64_t lidos = 0;
    while (h) {
        uint32_t n = s->ler(s, buffer.data(), (uint32_t)buffer.size());
        if (n == 0) break;
        ARQUIVO_sha256_acrescentar(h, buffer.data(), n);
        if (f) fwrite(buffer.data(), 1, n, f);
        lidos += n;
    }
    if (h) ARQUIVO_sha256_terminar(h, resumo);
    if (s) s->fechar(s);
    return h ? lidos : 0;
}

// The visible entry named nome (regardless of case), or SIZE_MAX.
size_t acharMembro(const Arquivo& a, const std::string& nome) {
    std::string procurado = minusculo(nome);
    for (size_t k = 0; k < a.entradas.size(); k++)
        if (a.vence[k] && minusculo(a.entradas[k].nome) == procurado) return k;
    return SIZE_MAX;
}

// --- Packing ---

struct Entrada {
    std::string nome;
    fs::path caminho;
    uint64_t tamanho;
};

// Walks pasta, following symbolic links. Folders already on the way down (by device and
// inode) are a loop; they, special files and links without a target are left out, each named
// in *ignorados with the reason.
bool percorrer(const fs::path& pasta, const std::string& prefixo,
               std::vector<std::pair<dev_t, ino_t>>* caminho, std::vector<Entrada>* entradas,
               std::vector<std::string>* ignorados, std::string* erro) {
    std::error_code e;
    fs::directory_iterator it(pasta, e), fim;
    for (; !e && it != fim; it.increment(e)) {
        fs::path p = it->path();
        std::string nome = prefixo + p.filename().string();
        struct stat info;
        if (stat(p.c_str(), &info) != 0) {
            struct stat link;
            if (lstat(p.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                ignorados->push_back(escapar(nome) + " (link simbólico sem destino)");
                continue;
            }
            *erro = "não foi possível ler " + p.string() + ": " + erroDoSistema(errno);
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            std::pair<dev_t, ino_t> id(info.st_dev, info.st_ino);
            if (std::find(caminho->begin(), caminho->end(), id) != caminho->end()) {
                ignorados->push_back(escapar(nome) +
                                     " (laço de links: leva a uma pasta que o contém)");
                continue;
            }
            caminho->push_back(id);
            bool ok = percorrer(p, nome + "/", caminho, entradas, ignorados, erro);
            caminho->pop_back();
            if (!ok) return false;
        } else if (S_ISREG(info.st_mode)) {
            entradas->push_back({nome, p, (uint64_t)info.st_size});
        } else {
            const char* tipo = S_ISFIFO(info.st_mode)   ? "FIFO"
                               : S_ISSOCK(info.st_mode) ? "socket"
                                                        : "dispositivo";
            ignorados->push_back(escapar(nome) + " (arquivo especial: " + tipo + ")");
        }
    }
    if (e) {
        *erro = "não foi possível ler a pasta " + pasta.string() + ": " + e.message();
        return false;
    }
    return true;
}

int listarPasta(const std::string& pasta, std::vector<Entrada>* entradas) {
    struct stat info;
    if (stat(pasta.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return falhar("não foi possível ler a pasta " + pasta + ": não é uma pasta");
    std::vector<std::pair<dev_t, ino_t>> caminho = {{info.st_dev, info.st_ino}};
    std::vector<std::string> ignorados;
    std::string erro;
    if (!percorrer(pasta, "", &caminho, entradas, &ignorados, &erro)) return falhar(erro);
    for (const std::string& i : ignorados) falhar("ignorado: " + i);
    std::sort(entradas->begin(), entradas->end(),
              [](const Entrada& x, const Entrada& y) { return x.nome < y.nome; });
    return 0;
}

// The archive's file keeps the first error of its writes: the layers above do not look at
// what a write accepted, and a full disk would otherwise show only as an unreadable archive.
uint32_t (*escreverNoArquivo)(_arquivo*, const void*, uint32_t);
int erroDeEscrita;

uint32_t escreverVigiado(_arquivo* a, const void* origem, uint32_t quantidade) {
    errno = 0;
    uint32_t aceitos = escreverNoArquivo(a, origem, quantidade);
    if (aceitos < quantidade && !erroDeEscrita) erroDeEscrita = errno ? errno : EIO;
    return aceitos;
}

// True when caminho would lie inside the folder pasta (pasta itself included).
bool dentroDe(const std::string& caminho, const std::string& pasta) {
    std::error_code erro;
    fs::path p = fs::weakly_canonical(fs::absolute(caminho), erro);
    fs::path q = fs::canonical(pasta, erro);
    if (erro) return false;
    fs::path relativo = p.lexically_relative(q);
    return !relativo.empty() && *relativo.begin() != "..";
}

// Reads the archive just written back through one chain and checks every member against what
// was packed; the first problem, or "".
std::string conferirEscrito(const std::string& caminho, const unsigned char* k,
                            const std::vector<ARQUIVO_entradaLista>& esperado) {
    Arquivo a;
    std::string erro = abrirArquivo(caminho, k, &a);
    if (!erro.empty()) return erro;
    if (a.entradas.size() != esperado.size() + 1) return "o diretório não tem todos os membros";
    ARQUIVO_anteciparArquivos(a.id);
    Leitor leitor(a);
    Lista lista = lerLista(a, leitor);
    if (!lista.problemas.empty()) return lista.problemas[0];
    for (size_t i = 0; i < esperado.size(); i++) {
        const _arquivo_membro& m = a.entradas[i];
        if (m.nome != esperado[i].nome) return "o diretório não tem todos os membros";
        _arquivo_sha256* h = ARQUIVO_sha256_criar();
        if (!h) return "SHA-256 indisponível";
        uint64_t lidos = leitor.ler(
            m, [&](const unsigned char* b, size_t n) { ARQUIVO_sha256_acrescentar(h, b, n); });
        ARQUIVO_resumo resumo;
        ARQUIVO_sha256_terminar(h, &resumo);
        Conferencia c = conferir(a, lista, i, lidos, resumo);
        if (c != CONFERE) return problema(c, m, lidos);
    }
    return "";
}

int criar(const std::string& saida, const std::string& pasta) {
    timespec inicio;
    clock_gettime(CLOCK_REALTIME, &inicio);
    const unsigned char* k = chave();
    if (!k) return FALHA;
    // The target first: a folder or a special file there would only show when renaming.
    struct stat alvo;
    if (stat(saida.c_str(), &alvo) == 0) {
        if (S_ISDIR(alvo.st_mode)) return falhar(saida + " é uma pasta");
        if (!S_ISREG(alvo.st_mode)) return falhar(saida + " existe e não é um arquivo comum");
    }
    std::vector<Entrada> entradas;
    if (int r = listarPasta(pasta, &entradas)) return r;
    if (entradas.empty()) return falhar("a pasta " + pasta + " não tem arquivos");
    // One entry more for the list.
    if (entradas.size() >= ARQUIVO_MEMBROS_MAXIMO)
        return falhar("arquivos demais (no máximo " + std::to_string(ARQUIVO_MEMBROS_MAXIMO - 1) +
                      ")");
    // Written there, the archive would pack itself, or replace one of the files being packed.
    if (dentroDe(saida, pasta))
        return falhar("recusado escrever " + saida + " dentro da pasta empacotada, " + pasta);
    Progresso progresso;
    uint64_t diretorio = 4;
    std::map<std::string, std::string> nomes; // lowered name, name
    int recusados = 0;
    for (const Entrada& e : entradas) {
        std::string motivo = motivoRecusa(e.nome, true);
        if (!motivo.empty()) {
            falhar("recusado: " + escapar(e.nome) + " (" + motivo + ")");
            recusados++;
            continue;
        }
        auto par = nomes.emplace(minusculo(e.nome), e.nome);
        if (!par.second) {
            falhar("recusados " + escapar(par.first->second) + " e " + escapar(e.nome) +
                   ": nomes que diferem só em maiúsculas acham o mesmo membro");
            recusados++;
        }
        progresso.total += e.tamanho;
        diretorio += 5 + e.nome.size();
    }
    if (recusados)
        return falhar(std::to_string(recusados) +
                      " nomes recusados; nada foi empacotado (renomeie-os e tente de novo)");
    if (progresso.total + diretorio + 70 * entradas.size() > UINT32_MAX)
        return falhar("os arquivos somam 4 GiB ou mais");
    limparTemporariosVelhos(saida, inicio);
    // What does not compress is stored as it is: a folder with less room than the files take
    // would only show as a full disc after all the work.
    struct statvfs disco;
    uint64_t precisa = progresso.total + diretorio;
    if (statvfs(pastaDe(saida).c_str(), &disco) == 0 &&
        (uint64_t)disco.f_bavail * disco.f_frsize < precisa)
        return falhar("não há espaço na pasta de " + saida + ": " +
                      std::to_string((uint64_t)disco.f_bavail * disco.f_frsize) +
                      " bytes livres, e os arquivos somam " + std::to_string(precisa) + " bytes");

    std::string temporario = criarTemporario(saida);
    if (temporario.empty())
        return falhar("não foi possível escrever na pasta de " + saida + ": " +
                      erroDoSistema(errno));
    _arquivo* arquivo = plataforma_criarArquivo(temporario.c_str());
    if (arquivo) {
        escreverNoArquivo = arquivo->escrever;
        arquivo->escrever = escreverVigiado;
    }
    _arquivo* aes = arquivo ? arquivo_criarAES(arquivo, k) : nullptr;
    _arquivo* xz = aes ? arquivo_criarXZ(aes) : nullptr;
    unsigned id = xz ? arquivo_criarArquivos(xz) : 0;
    if (!id) {
        descartarTemporario(temporario);
        return falhar("não foi possível escrever " + saida);
    }
    std::vector<unsigned char> buffer(PEDACO_LEITURA);
    std::vector<ARQUIVO_entradaLista> lista;
    for (const Entrada& e : entradas) {
        FILE* f = fopen(e.caminho.c_str(), "rb");
        _arquivo* m = f ? arquivo_criarArquivo(id, e.nome.c_str()) : nullptr;
        _arquivo_sha256* h = m ? ARQUIVO_sha256_criar() : nullptr;
        uint64_t copiados = 0;
        while (h) {
            size_t n = fread(buffer.data(), 1, buffer.size(), f);
            if (n == 0) break;
            ARQUIVO_sha256_acrescentar(h, buffer.data(), n);
            copiados += m->escrever(m, buffer.data(), (uint32_t)n);
            progresso.feito += n;
            progresso.mostrar(false);
        }
        bool ok = h && !ferror(f) && copiados == e.tamanho;
        int erro = errno;
        lista.push_back({e.nome, copiados, {}});
        if (h) ARQUIVO_sha256_terminar(h, &lista.back().resumo);
        if (m) m->fechar(m);
        if (f) fclose(f);
        if (!ok) {
            descartarTemporario(temporario);
            if (progresso.ativo) fputc('\n', stderr);
            return falhar(
                "não foi possível ler " + e.caminho.string() + ": " +
                (f && !ferror(f) ? "mudou enquanto era empacotado" : erroDoSistema(erro)));
        }
    }
    progresso.mostrar(true);
    std::string texto = ARQUIVO_lista_texto(lista);
    _arquivo* m = arquivo_criarArquivo(id, ARQUIVO_LISTA_NOME);
    bool listaEscrita = m && m->escrever(m, texto.data(), (uint32_t)texto.size()) == texto.size();
    if (m) m->fechar(m);
    // The same folder gives the same bytes, the encrypted layer's trailer included.
    ARQUIVO_AES_semear(0);
    char* erroFinal = listaEscrita ? arquivo_finalizarArquivos(id) : nullptr;
    if (!listaEscrita || erroFinal) {
        descartarTemporario(temporario);
        return falhar(std::string("não foi possível terminar o arquivo") +
                      (erroFinal ? std::string(": ") + erroFinal : ""));
    }
    if (erroDeEscrita) {
        descartarTemporario(temporario);
        return falhar("não foi possível escrever " + saida + ": " + erroDoSistema(erroDeEscrita));
    }
    std::string problema = conferirEscrito(temporario, k, lista);
    if (!problema.empty()) {
        descartarTemporario(temporario);
        return falhar("o arquivo escrito em " + saida +
                      " não se lê de volta (disco cheio?): " + problema);
    }
    uint64_t tamanho = fs::file_size(temporario);
    if (!colocarNoLugar(temporario, saida))
        return falhar("não foi possível escrever " + saida + ": " + erroDoSistema(errno));
    fprintf(stderr, "arquivar: %zu arquivos, %llu bytes empacotados em %llu bytes\n",
            entradas.size(), (unsigned long long)progresso.total, (unsigned long long)tamanho);
    return 0;
}

// --- Reading commands ---

int listar(const std::string& caminho) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    const _arquivo_membro* lista = nullptr;
    size_t membros = 0;
    for (size_t k = 0; k < a.entradas.size(); k++) {
        const _arquivo_membro& m = a.entradas[k];
        if (a.vence[k] && ehALista(m.nome)) {
            lista = &m;
            continue;
        }
        printf("%10u  %s%s\n", m.fim - m.inicio, escapar(m.nome).c_str(),
               a.vence[k] ? "" : "  (escondido por um membro posterior)");
        membros++;
    }
    if (lista)
        printf("%10u  [lista de integridade: %s, com nome, tamanho e SHA-256 de cada membro]\n",
               lista->fim - lista->inicio, escapar(lista->nome).c_str());
    return 0;
}

// The list for the single-member commands, read through a chain of its own.
Lista listaDe(const Arquivo& a) {
    Leitor leitor(a);
    return lerLista(a, leitor);
}

int mostrar(const std::string& caminho, const std::string& nome) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    size_t k = acharMembro(a, nome);
    if (k == SIZE_MAX) return falhar("não há membro chamado " + escapar(nome) + " em " + caminho);
    Lista lista = listaDe(a);
    ARQUIVO_resumo resumo = {};
    uint64_t lidos = lerSozinho(a, k, stdout, &resumo);
    if (fflush(stdout) != 0 || ferror(stdout))
        return falhar("não foi possível escrever na saída padrão");
    Conferencia c = conferir(a, lista, k, lidos, resumo);
    return c == CONFERE ? 0 : falhar(problema(c, a.entradas[k], lidos));
}

// Writes member k into the file destino through a temporary file, which takes its place only
// when the member is whole and matches the list; "" on success, else the problem.
std::string extrairPara(const Arquivo& a, const Lista& lista, size_t k, const std::string& destino,
                        const Copia& copiar) {
    FILE* f = nullptr;
    std::string temporario = criarTemporario(destino, &f);
    if (temporario.empty())
        return "não foi possível escrever na pasta de " + destino + ": " + erroDoSistema(errno);
    ARQUIVO_resumo resumo = {};
    uint64_t lidos = copiar(f, &resumo);
    bool escrito = !ferror(f);
    int erro = errno;
    if (fclose(f) != 0 && escrito) {
        escrito = false;
        erro = errno;
    }
    Conferencia c = conferir(a, lista, k, lidos, resumo);
    if (c != CONFERE || !escrito) {
        descartarTemporario(temporario);
        return c != CONFERE ? problema(c, a.entradas[k], lidos)
                            : "não foi possível escrever " + destino + ": " + erroDoSistema(erro);
    }
    if (!colocarNoLugar(temporario, destino))
        return "não foi possível escrever " + destino + ": " + erroDoSistema(errno);
    return "";
}

int extrair(const std::string& caminho, const std::string& nome, const std::string& destino) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    size_t k = acharMembro(a, nome);
    if (k == SIZE_MAX) return falhar("não há membro chamado " + escapar(nome) + " em " + caminho);
    Lista lista = listaDe(a);
    std::string erro = extrairPara(a, lista, k, destino, [&](FILE* f, ARQUIVO_resumo* resumo) {
        return lerSozinho(a, k, f, resumo);
    });
    return erro.empty() ? 0 : falhar(erro);
}

// Reads every member in stored order through one chain; fazer gets each visible one other than
// the list, and how to read it through.
void percorrerMembros(const Arquivo& a, Leitor& leitor, const Lista& lista,
                      const std::function<void(size_t k, const Copia& copiar)>& fazer) {
    for (size_t k = 0; k < a.entradas.size(); k++) {
        if (!a.vence[k] || k == lista.entrada) continue;
        fazer(k, [&](FILE* f, ARQUIVO_resumo* resumo) {
            _arquivo_sha256* h = ARQUIVO_sha256_criar();
            if (!h) return (uint64_t)0;
            uint64_t lidos = leitor.ler(a.entradas[k], [&](const unsigned char* b, size_t n) {
                ARQUIVO_sha256_acrescentar(h, b, n);
                if (f) fwrite(b, 1, n, f);
            });
            ARQUIVO_sha256_terminar(h, resumo);
            return lidos;
        });
    }
}

// Extracts every member that can be written safely and reads whole (and matches the list when
// there is one); each of the others is named with the reason, and makes the exit 1.
int extrairTudo(const std::string& caminho, const std::string& pasta, bool sobrescrever) {
    // Past a file-size limit a write fails, and that member alone is lost, instead of the
    // whole run.
    signal(SIGXFSZ, SIG_IGN);
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    ARQUIVO_anteciparArquivos(a.id);
    Leitor leitor(a);
    Lista lista = lerLista(a, leitor);
    size_t problemas = 0;
    auto relatar = [&](const std::string& p) {
        falhar(p);
        problemas++;
    };
    for (const std::string& p : lista.problemas) relatar(p);
    std::vector<bool> recusado(a.entradas.size(), false);
    for (size_t k = 0; k < a.entradas.size(); k++) {
        if (!a.vence[k] || k == lista.entrada) continue;
        const std::string& nome = a.entradas[k].nome;
        std::string motivo = motivoRecusa(nome, false);
        if (motivo.empty()) {
            std::string link = linkNoCaminho(pasta, nome);
            if (!link.empty()) motivo = "o caminho passa pelo link simbólico " + link;
        }
        std::error_code erro;
        if (motivo.empty() && !sobrescrever &&
            fs::exists(fs::symlink_status(fs::path(pasta) / nome, erro)))
            motivo = "já existe em " + pasta + "; --sobrescrever o substitui";
        if (!motivo.empty()) {
            relatar("recusado: " + escapar(nome) + " (" + motivo + ")");
            recusado[k] = true;
        }
    }
    std::error_code erro;
    fs::create_directories(pasta, erro);
    if (erro) return falhar("não foi possível criar a pasta " + pasta + ": " + erro.message());
    std::set<fs::path> pastas;
    percorrerMembros(a, leitor, lista, [&](size_t k, const Copia& copiar) {
        if (recusado[k]) return;
        fs::path destino = fs::path(pasta) / a.entradas[k].nome;
        fs::path acima = destino.parent_path();
        if (pastas.insert(acima).second) fs::create_directories(acima, erro);
        std::string e =
            erro ? "não foi possível criar a pasta " + acima.string() + ": " + erro.message()
                 : extrairPara(a, lista, k, destino.string(), copiar);
        if (erro) pastas.erase(acima);
        erro.clear();
        if (!e.empty()) relatar(e);
    });
    problemas += ausentes(a, lista);
    if (problemas)
        return falhar(caminho + ": problemas: " + std::to_string(problemas) +
                      "; nenhum membro errado foi extraído");
    return 0;
}

int verificar(const std::string& caminho) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    ARQUIVO_anteciparArquivos(a.id);
    Leitor leitor(a);
    Lista lista = lerLista(a, leitor);
    size_t problemas = 0, membros = 0;
    uint64_t bytes = 0;
    auto relatar = [&](const std::string& p) {
        falhar(p);
        problemas++;
    };
    for (const std::string& p : lista.problemas) relatar(p);
    percorrerMembros(a, leitor, lista, [&](size_t k, const Copia& copiar) {
        ARQUIVO_resumo resumo = {};
        uint64_t lidos = copiar(nullptr, &resumo);
        Conferencia c = conferir(a, lista, k, lidos, resumo);
        if (c != CONFERE) relatar(problema(c, a.entradas[k], lidos));
        membros++;
        bytes += lidos;
    });
    problemas += ausentes(a, lista);
    if (problemas)
        return falhar(caminho + ": " + std::to_string(membros) +
                      " membros, problemas: " + std::to_string(problemas));
    if (lista.presente)
        printf("%s: %zu membros, %llu bytes, todos conferem com a lista de integridade (SHA-256)\n",
               caminho.c_str(), membros, (unsigned long long)bytes);
    else
        printf("%s: %zu membros, %llu bytes, todos decodificam por inteiro; sem lista de "
               "integridade, os bytes em si não foram conferidos\n",
               caminho.c_str(), membros, (unsigned long long)bytes);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        fputs(AJUDA, stderr);
        return USO;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        fputs(AJUDA, stdout);
        return 0;
    }
    for (int sinal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) tratar(sinal, aoInterromper);
    tratar(SIGXFSZ, aoExcederLimite);
    engine_iniciar(true);
    arquivo_iniciar('N');
    const std::string& c = args[0];
    size_t n = args.size() - 1;
    if (c == "criar") {
        auto opcao = std::find(args.begin() + 1, args.end(), "--rapido");
        if (opcao != args.end()) {
            args.erase(opcao);
            ARQUIVO_xz_mudarPreset(ARQUIVO_XZ_PRESET_RAPIDO);
        }
        if (args.size() == 3) return criar(args[1], args[2]);
    }
    if (c == "listar" && n == 1) return listar(args[1]);
    if (c == "mostrar" && n == 2) return mostrar(args[1], args[2]);
    if (c == "extrair" && n == 3) return extrair(args[1], args[2], args[3]);
    if (c == "extrair-tudo") {
        auto opcao = std::find(args.begin() + 1, args.end(), "--sobrescrever");
        bool sobrescrever = opcao != args.end();
        if (sobrescrever) args.erase(opcao);
        if (args.size() == 3) return extrairTudo(args[1], args[2], sobrescrever);
    }
    if (c == "verificar" && n == 1) return verificar(args[1]);
    fprintf(stderr, "arquivar: linha de comando errada\n\n%s", AJUDA);
    return USO;
}
