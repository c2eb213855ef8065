// arquivar: packs a folder into a resource archive (.dad) and lists, shows, extracts and
// verifies archives. Exit status: 0 success, 1 failure, 2 bad command line.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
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
    "Usage:\n"
    "  arquivar criar SAIDA.dad PASTA          pack every file under PASTA into SAIDA.dad\n"
    "  arquivar listar ARQ.dad                 list the members and their sizes\n"
    "  arquivar mostrar ARQ.dad NOME           write member NOME to standard output\n"
    "  arquivar extrair ARQ.dad NOME DESTINO   write member NOME to the file DESTINO\n"
    "  arquivar extrair-tudo ARQ.dad PASTA     write every member into PASTA\n"
    "  arquivar verificar ARQ.dad              check that every member decodes to its full size\n"
    "  arquivar --help\n"
    "\n"
    "Members are named by their paths relative to PASTA, '/'-separated, at most 255 bytes;\n"
    "names match regardless of letter case, so criar refuses two that differ only in case.\n"
    "Names are printed with control bytes and backslashes escaped (\\n, \\x01, \\\\).\n"
    "Archives are xz-compressed (preset 9 extreme, slow) and AES-128 encrypted with the\n"
    "build's key, or with ZEMBRASCA_CHAVE (16 bytes) when that variable is set.\n"
    "The archive holds no checksum: verificar finds members that do not decode, not bytes\n"
    "altered in place. A damaged member is reported and never extracted.\n"
    "A new archive or extracted file is written beside its target and renamed into place\n"
    "only when complete; extrair-tudo never follows a symbolic link inside PASTA.\n"
    "Exit status: 0 success, 1 failure, 2 bad command line.\n";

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
        "arquivar: a file being written passed the file size limit (ulimit -f)\n";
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

// A member name as printed: control bytes and backslashes escaped, so that a name can neither
// break a line nor pass for another.
std::string escapar(const std::string& nome) {
    std::string r;
    for (unsigned char c : nome) {
        if (c == '\\')
            r += "\\\\";
        else if (c == '\n')
            r += "\\n";
        else if (c == '\t')
            r += "\\t";
        else if (c == '\r')
            r += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            char b[5];
            snprintf(b, sizeof b, "\\x%02x", c);
            r += b;
        } else {
            r += (char)c;
        }
    }
    return r;
}

const unsigned char* chave() {
    const unsigned char* c = plataforma_chaveRecursos();
    if (!c) fprintf(stderr, "arquivar: ZEMBRASCA_CHAVE must be exactly 16 bytes\n");
    return c;
}

// A temporary file in the folder of destino; its path, or "" on failure.
std::string criarTemporario(const std::string& destino) {
    fs::path pasta = fs::path(destino).parent_path();
    std::string modelo = (pasta.empty() ? std::string(".") : pasta.string()) + "/.arquivar-XXXXXX";
    std::vector<char> caminho(modelo.begin(), modelo.end());
    caminho.push_back(0);
    int fd = mkstemp(caminho.data());
    if (fd < 0) return "";
    close(fd);
    snprintf(temporarioAtivo, sizeof temporarioAtivo, "%s", caminho.data());
    return caminho.data();
}

bool colocarNoLugar(const std::string& temporario, const std::string& destino) {
    // mkstemp makes the file private; give it the usual permissions.
    mode_t mascara = umask(0);
    umask(mascara);
    chmod(temporario.c_str(), 0666 & ~mascara);
    bool ok = rename(temporario.c_str(), destino.c_str()) == 0;
    int erro = errno;
    if (!ok) unlink(temporario.c_str());
    temporarioAtivo[0] = 0;
    errno = erro;
    return ok;
}

void descartarTemporario(const std::string& temporario) {
    if (!temporario.empty()) unlink(temporario.c_str());
    temporarioAtivo[0] = 0;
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

// --- Opening an archive ---

struct Arquivo {
    unsigned id = 0;
    std::vector<_arquivo_membro> entradas;
};

// Opens the archive at caminho layer by layer; "" on success, else what is wrong with it.
std::string abrirArquivo(const std::string& caminho, const unsigned char* k, Arquivo* a) {
    struct stat info;
    if (stat(caminho.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return caminho + " is a folder, not an archive";
    errno = 0;
    _arquivo* f = plataforma_lerArquivo(caminho.c_str());
    if (!f) return "cannot open " + caminho + ": " + strerror(errno ? errno : ENOENT);
    _arquivo* aes = arquivo_lerAES(f, k);
    if (!aes) {
        f->fechar(f);
        return caminho + " is not a resource archive, or the key is wrong";
    }
    _arquivo* xz = arquivo_lerXZ(aes);
    if (!xz) {
        aes->fechar(aes);
        return caminho + " is damaged: its compressed layer does not open";
    }
    a->id = arquivo_lerArquivos(xz);
    if (!a->id) {
        xz->fechar(xz); // a refused container leaves its source to us
        return caminho + " is damaged: its directory does not read";
    }
    if (!ARQUIVO_lerDiretorio(xz, &a->entradas))
        return caminho + " is damaged: its directory does not read";
    return "";
}

int abrir(const std::string& caminho, Arquivo* a) {
    const unsigned char* k = chave();
    if (!k) return FALHA;
    std::string erro = abrirArquivo(caminho, k, a);
    return erro.empty() ? 0 : falhar(erro);
}

std::string minusculo(const std::string& nome) {
    char* m = dados_texto_paraMinusculo(nome.c_str());
    std::string s = m ? m : "";
    free(m);
    return s;
}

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

enum Copia { COPIADO, DESCONHECIDO, DANIFICADO, SEM_ESCRITA };

// Copies member nome to f, or only reads it through when f is null. A damaged member stops
// short: *lidos gets the bytes that read, *tamanho the member's size.
Copia copiarMembro(const Arquivo& a, const std::string& nome, FILE* f, uint64_t* lidos,
                   uint32_t* tamanho) {
    _arquivo* m = arquivo_lerArquivo(a.id, nome.c_str());
    if (!m) return DESCONHECIDO;
    std::vector<unsigned char> buffer(PEDACO_LEITURA);
    bool escrito = true;
    *lidos = 0;
    *tamanho = m->tamanho(m);
    while (uint32_t n = m->ler(m, buffer.data(), (uint32_t)buffer.size())) {
        if (f && fwrite(buffer.data(), 1, n, f) != n) escrito = false;
        *lidos += n;
    }
    m->fechar(m);
    if (!escrito) return SEM_ESCRITA;
    return *lidos == *tamanho ? COPIADO : DANIFICADO;
}

std::string danificado(const std::string& nome, uint64_t lidos, uint32_t tamanho) {
    return "member " + escapar(nome) + " is damaged: only " + std::to_string(lidos) + " of its " +
           std::to_string(tamanho) + " bytes decode";
}

// Member names that would land outside the output folder are refused.
bool nomeSeguro(const std::string& nome) {
    if (nome.empty() || nome[0] == '/' || nome.find('\\') != std::string::npos) return false;
    size_t inicio = 0;
    while (inicio <= nome.size()) {
        size_t fim = nome.find('/', inicio);
        if (fim == std::string::npos) fim = nome.size();
        std::string parte = nome.substr(inicio, fim - inicio);
        if (parte == ".." || (parte.empty() && fim == nome.size())) return false;
        inicio = fim + 1;
    }
    return true;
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

// Writes member nome into the file destino through a temporary file; a damaged member is
// reported (*estragado set) and leaves destino alone.
int extrairPara(const Arquivo& a, const std::string& nome, const std::string& destino,
                bool* estragado = nullptr) {
    std::string temporario = criarTemporario(destino);
    if (temporario.empty())
        return falhar("cannot write in the folder of " + destino + ": " + strerror(errno));
    FILE* f = fopen(temporario.c_str(), "wb");
    uint64_t lidos = 0;
    uint32_t tamanho = 0;
    Copia c = f ? copiarMembro(a, nome, f, &lidos, &tamanho) : SEM_ESCRITA;
    int erro = errno;
    if (f && fclose(f) != 0 && c == COPIADO) {
        c = SEM_ESCRITA;
        erro = errno;
    }
    if (c != COPIADO) {
        descartarTemporario(temporario);
        if (estragado) *estragado = c == DANIFICADO;
        if (c == DESCONHECIDO) return falhar("no member named " + escapar(nome));
        if (c == DANIFICADO) return falhar(danificado(nome, lidos, tamanho));
        return falhar("cannot write " + destino + ": " + strerror(erro));
    }
    if (!colocarNoLugar(temporario, destino))
        return falhar("cannot write " + destino + ": " + strerror(errno));
    return 0;
}

// --- Commands ---

struct Entrada {
    std::string nome;
    fs::path caminho;
    uint64_t tamanho;
};

int listarPasta(const std::string& pasta, std::vector<Entrada>* entradas) {
    std::error_code erro;
    if (!fs::is_directory(pasta, erro))
        return falhar("cannot read folder " + pasta + ": not a folder");
    fs::recursive_directory_iterator it(pasta, erro), fim;
    for (; !erro && it != fim; it.increment(erro)) {
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        std::string nome = it->path().lexically_relative(pasta).generic_string();
        uint64_t tamanho = it->file_size(e2);
        if (e2) return falhar("cannot read " + it->path().string() + ": " + e2.message());
        entradas->push_back({nome, it->path(), tamanho});
    }
    if (erro) return falhar("cannot read folder " + pasta + ": " + erro.message());
    std::sort(entradas->begin(), entradas->end(),
              [](const Entrada& x, const Entrada& y) { return x.nome < y.nome; });
    return 0;
}

// Reads the archive just written back and compares every member with its file.
bool conferir(const std::string& caminho, const unsigned char* k,
              const std::vector<Entrada>& entradas) {
    Arquivo a;
    if (!abrirArquivo(caminho, k, &a).empty() || a.entradas.size() != entradas.size()) return false;
    std::vector<unsigned char> esperado(PEDACO_LEITURA), lido(PEDACO_LEITURA);
    for (const Entrada& e : entradas) {
        _arquivo* m = arquivo_lerArquivo(a.id, e.nome.c_str());
        FILE* f = fopen(e.caminho.c_str(), "rb");
        bool igual = m && f && m->tamanho(m) == e.tamanho;
        while (igual) {
            size_t n = fread(esperado.data(), 1, esperado.size(), f);
            uint32_t l = m->ler(m, lido.data(), (uint32_t)n);
            igual = l == n && memcmp(esperado.data(), lido.data(), n) == 0;
            if (n == 0) break;
        }
        if (f) fclose(f);
        if (m) m->fechar(m);
        if (!igual) return false;
    }
    return true;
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

int criar(const std::string& saida, const std::string& pasta) {
    const unsigned char* k = chave();
    if (!k) return FALHA;
    std::vector<Entrada> entradas;
    if (int r = listarPasta(pasta, &entradas)) return r;
    if (entradas.empty()) return falhar("folder " + pasta + " holds no files");
    if (entradas.size() > ARQUIVO_MEMBROS_MAXIMO) return falhar("too many files (at most 65536)");
    // Written there, the archive would pack itself, or replace one of the files being packed.
    if (dentroDe(saida, pasta))
        return falhar("refusing to write " + saida + " inside the folder being packed, " + pasta);
    Progresso progresso;
    uint64_t diretorio = 4;
    std::map<std::string, std::string> nomes; // lowered name, name
    for (const Entrada& e : entradas) {
        if (e.nome.size() > ARQUIVO_NOME_MAXIMO)
            return falhar("member name longer than 255 bytes: " + escapar(e.nome));
        auto par = nomes.emplace(minusculo(e.nome), e.nome);
        if (!par.second)
            return falhar("refusing to pack " + escapar(par.first->second) + " and " +
                          escapar(e.nome) +
                          ": names that differ only in letter case find the same member");
        progresso.total += e.tamanho;
        diretorio += 5 + e.nome.size();
    }
    if (progresso.total + diretorio > UINT32_MAX)
        return falhar("the files add up to 4 GiB or more");

    std::string temporario = criarTemporario(saida);
    if (temporario.empty())
        return falhar("cannot write in the folder of " + saida + ": " + strerror(errno));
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
        return falhar("cannot write " + saida);
    }
    std::vector<unsigned char> buffer(PEDACO_LEITURA);
    for (const Entrada& e : entradas) {
        FILE* f = fopen(e.caminho.c_str(), "rb");
        _arquivo* m = f ? arquivo_criarArquivo(id, e.nome.c_str()) : nullptr;
        uint64_t copiados = 0;
        while (m) {
            size_t n = fread(buffer.data(), 1, buffer.size(), f);
            if (n == 0) break;
            copiados += m->escrever(m, buffer.data(), (uint32_t)n);
            progresso.feito += n;
            progresso.mostrar(false);
        }
        bool ok = f && m && !ferror(f) && copiados == e.tamanho;
        int erro = errno;
        if (m) m->fechar(m);
        if (f) fclose(f);
        if (!ok) {
            descartarTemporario(temporario);
            if (progresso.ativo) fputc('\n', stderr);
            return falhar("cannot read " + e.caminho.string() + ": " +
                          (f && !ferror(f) ? "it changed while being packed" : strerror(erro)));
        }
    }
    progresso.mostrar(true);
    if (char* erro = arquivo_finalizarArquivos(id)) {
        descartarTemporario(temporario);
        return falhar(std::string("cannot finish the archive: ") + erro);
    }
    if (erroDeEscrita) {
        descartarTemporario(temporario);
        return falhar("cannot write " + saida + ": " + strerror(erroDeEscrita));
    }
    if (!conferir(temporario, k, entradas)) {
        descartarTemporario(temporario);
        return falhar("the archive written to " + saida + " does not read back (disk full?)");
    }
    uint64_t tamanho = fs::file_size(temporario);
    if (!colocarNoLugar(temporario, saida))
        return falhar("cannot write " + saida + ": " + strerror(errno));
    fprintf(stderr, "arquivar: %zu files, %llu bytes packed into %llu bytes\n", entradas.size(),
            (unsigned long long)progresso.total, (unsigned long long)tamanho);
    return 0;
}

int listar(const std::string& caminho) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    std::vector<bool> vence = vencedores(a.entradas);
    for (size_t k = 0; k < a.entradas.size(); k++) {
        const _arquivo_membro& m = a.entradas[k];
        printf("%10u  %s%s\n", m.fim - m.inicio, escapar(m.nome).c_str(),
               vence[k] ? "" : "  (hidden by a later member)");
    }
    return 0;
}

int mostrar(const std::string& caminho, const std::string& nome) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    uint64_t lidos = 0;
    uint32_t tamanho = 0;
    Copia c = copiarMembro(a, nome, stdout, &lidos, &tamanho);
    if (c == DESCONHECIDO) return falhar("no member named " + escapar(nome) + " in " + caminho);
    if (fflush(stdout) != 0 || c == SEM_ESCRITA) return falhar("cannot write to standard output");
    if (c == DANIFICADO) return falhar(danificado(nome, lidos, tamanho));
    return 0;
}

int extrair(const std::string& caminho, const std::string& nome, const std::string& destino) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    if (_arquivo* m = arquivo_lerArquivo(a.id, nome.c_str()))
        m->fechar(m);
    else
        return falhar("no member named " + escapar(nome) + " in " + caminho);
    return extrairPara(a, nome, destino);
}

// Extracts every whole member; damaged ones are reported and skipped, and make the exit 1.
int extrairTudo(const std::string& caminho, const std::string& pasta) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    std::vector<bool> vence = vencedores(a.entradas);
    for (const _arquivo_membro& m : a.entradas) {
        if (!nomeSeguro(m.nome))
            return falhar("refusing member name that leaves the output folder: " + escapar(m.nome));
        std::string link = linkNoCaminho(pasta, m.nome);
        if (!link.empty())
            return falhar("refusing to follow the symbolic link " + link + " inside " + pasta +
                          " (extract into a folder without links)");
    }
    std::error_code erro;
    fs::create_directories(pasta, erro);
    if (erro) return falhar("cannot create folder " + pasta + ": " + erro.message());
    size_t estragados = 0;
    for (size_t k = 0; k < a.entradas.size(); k++) {
        if (!vence[k]) continue;
        fs::path destino = fs::path(pasta) / a.entradas[k].nome;
        fs::create_directories(destino.parent_path(), erro);
        if (erro)
            return falhar("cannot create folder " + destino.parent_path().string() + ": " +
                          erro.message());
        bool estragado = false;
        if (extrairPara(a, a.entradas[k].nome, destino.string(), &estragado) && !estragado)
            return FALHA;
        estragados += estragado;
    }
    if (estragados) return falhar(std::to_string(estragados) + " damaged members not extracted");
    return 0;
}

int verificar(const std::string& caminho) {
    Arquivo a;
    if (int r = abrir(caminho, &a)) return r;
    std::vector<bool> vence = vencedores(a.entradas);
    size_t membros = 0, estragados = 0;
    uint64_t bytes = 0;
    for (size_t k = 0; k < a.entradas.size(); k++) {
        if (!vence[k]) continue;
        uint64_t lidos = 0;
        uint32_t tamanho = 0;
        if (copiarMembro(a, a.entradas[k].nome, nullptr, &lidos, &tamanho) != COPIADO) {
            falhar(danificado(a.entradas[k].nome, lidos, tamanho));
            estragados++;
        }
        membros++;
        bytes += lidos;
    }
    if (estragados)
        return falhar(caminho + ": " + std::to_string(estragados) + " of " +
                      std::to_string(membros) + " members are damaged");
    // The format holds no checksum: this is all that can be said.
    printf("%s: %zu members, %llu bytes, every member decodes to its full size\n", caminho.c_str(),
           membros, (unsigned long long)bytes);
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
    for (int sinal : {SIGINT, SIGTERM, SIGHUP}) tratar(sinal, aoInterromper);
    tratar(SIGXFSZ, aoExcederLimite);
    engine_iniciar(true);
    arquivo_iniciar('N');
    const std::string& c = args[0];
    size_t n = args.size() - 1;
    if (c == "criar" && n == 2) return criar(args[1], args[2]);
    if (c == "listar" && n == 1) return listar(args[1]);
    if (c == "mostrar" && n == 2) return mostrar(args[1], args[2]);
    if (c == "extrair" && n == 3) return extrair(args[1], args[2], args[3]);
    if (c == "extrair-tudo" && n == 2) return extrairTudo(args[1], args[2]);
    if (c == "verificar" && n == 1) return verificar(args[1]);
    fprintf(stderr, "arquivar: bad command line\n\n%s", AJUDA);
    return USO;
}
