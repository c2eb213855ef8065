// The player's settings file: read, checked line by line, and written whole.
#include "content/ajustes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include "audio/audio.h"
#include "content/conteudo_interno.h"
#include "core/jogo.h"
#include "video/video.h"

// Far more than the five lines the game writes: anything bigger is not the game's file.
static const size_t AJUSTES_MAXIMO = 4096;

// Written as the file's first line; on reading, everything from '#' on is dropped, so this line is
// skipped like a blank one.
static const char AJUSTES_CABECALHO[] = "# Zembrasca: ajustes do jogador (chave=valor)\n";

// A window smaller than this shows nothing useful; larger than this is no screen.
static const longo AJUSTES_MENOR_LADO = 160, AJUSTES_MAIOR_LADO = 16384;

// Each value indexes AJUSTES_CHAVES below, so the two must list the keys in the same order.
enum AjustesChave { CHAVE_TELA_CHEIA, CHAVE_LARGURA, CHAVE_ALTURA, CHAVE_MUSICA, CHAVE_EFEITOS };

static const char* const AJUSTES_CHAVES[] = {"tela_cheia", "largura", "altura", "musica",
                                             "efeitos"};
// Five keys; it also sizes the array that marks keys already seen in a file.
static const size_t AJUSTES_QUANTIDADE = sizeof AJUSTES_CHAVES / sizeof *AJUSTES_CHAVES;

// Strips spaces, tabs and carriage returns at both ends, so a line ending in "\r\n" reads the same
// as one ending in "\n"; an all-blank string gives "".
static std::string AJUSTES_aparar(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A whole number within [minimo, maximo], or -1.
static longo AJUSTES_numero(const std::string& texto, longo minimo, longo maximo) {
    // At most five digits and no sign, so "16384" passes, while "100000" and "-1" fail before
    // atol, which cannot overflow here; "0160" reads as 160. Returning -1 works as failure because
    // every minimum passed in is 0 or more.
    if (texto.empty() || texto.size() > 5) return -1;
    for (char c : texto)
        if (c < '0' || c > '9') return -1;
    longo n = (longo)atol(texto.c_str());
    return n < minimo || n > maximo ? -1 : n;
}

// One chave=valor line into *a; false when the key is unknown or the value is not valid.
static bool AJUSTES_linha(const std::string& chave, const std::string& valor, _ajustes* a) {
    // An unknown key leaves k at AJUSTES_QUANTIDADE and falls into the default case.
    size_t k = 0;
    while (k < AJUSTES_QUANTIDADE && chave != AJUSTES_CHAVES[k]) k++;
    switch (k) {
    case CHAVE_TELA_CHEIA:
        if (valor != "sim" && valor != "nao") return false;
        a->telaCheia = valor == "sim" ? 'S' : 'N';
        return true;
    case CHAVE_LARGURA:
    case CHAVE_ALTURA: {
        longo n = AJUSTES_numero(valor, AJUSTES_MENOR_LADO, AJUSTES_MAIOR_LADO);
        (k == CHAVE_LARGURA ? a->largura : a->altura) = n;
        return n >= 0;
    }
    case CHAVE_MUSICA:
    case CHAVE_EFEITOS: {
        // Percent in the file, thousandths in the game.
        longo n = AJUSTES_numero(valor, 0, 100);
        (k == CHAVE_MUSICA ? a->musica : a->efeitos) = n * 10;
        return n >= 0;
    }
    default: return false;
    }
}

// Sets both outputs at once, so every failure leaves *a as the defaults, as ajustes_ler promises.
static AjustesLeitura AJUSTES_ruins(std::string* motivo, const std::string& texto, _ajustes* a) {
    *motivo = texto;
    *a = ajustes_padrao();
    return AJUSTES_RUINS;
}

_ajustes ajustes_padrao() {
    // Fields in declaration order: windowed, sizes 0 (the game's choice), both volumes at 1000.
    return _ajustes{'N', 0, 0, 1000, 1000};
}

std::string ajustes_caminho() {
    // With XDG_CONFIG_HOME=/x the path is /x/zembrasca/ajustes.conf; with it unset and HOME=/h it
    // is /h/.config/zembrasca/ajustes.conf.
    const char* xdg = getenv("XDG_CONFIG_HOME");
    const char* casa = getenv("HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME is not to be trusted: fall back to ~/.config.
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (casa && casa[0])
        base = std::string(casa) + "/.config";
    else
        return "";
    return base + "/zembrasca/ajustes.conf";
}

AjustesLeitura ajustes_ler(const std::string& caminho, _ajustes* a, std::string* motivo) {
    *a = ajustes_padrao();
    // Defaults are set before opening, so a missing file also leaves *a as the defaults. Only
    // ENOENT counts as missing; any other failure to open, such as no permission, is
    // AJUSTES_RUINS.
    FILE* f = fopen(caminho.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT) return AJUSTES_AUSENTES;
        return AJUSTES_ruins(motivo, strerror(errno), a);
    }
    // One byte more than the maximum: a 4096-byte file fits, while a larger one fills the buffer
    // and is refused without reading the rest.
    std::string texto(AJUSTES_MAXIMO + 1, '\0');
    size_t lidos = fread(&texto[0], 1, texto.size(), f);
    // errno is taken before fclose, which could overwrite it.
    int erro = ferror(f) ? errno : 0;
    fclose(f);
    if (erro) return AJUSTES_ruins(motivo, strerror(erro), a);
    if (lidos > AJUSTES_MAXIMO) return AJUSTES_ruins(motivo, "arquivo grande demais", a);
    texto.resize(lidos);
    // A NUL byte marks the file as not the game's text.
    if (texto.find('\0') != std::string::npos)
        return AJUSTES_ruins(motivo, "arquivo com bytes nulos", a);
    bool vistas[AJUSTES_QUANTIDADE] = {};
    size_t inicio = 0;
    // numero counts every line from 1, blank ones included, for the message; a last line without
    // '\n' is still read, because fim becomes the text's end.
    for (unsigned numero = 1; inicio < texto.size(); numero++) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        // '#' starts a comment anywhere on a line, so no value can contain it; lines left empty
        // are skipped.
        linha = AJUSTES_aparar(linha.substr(0, linha.find('#')));
        if (linha.empty()) continue;
        size_t igual = linha.find('=');
        std::string chave = AJUSTES_aparar(linha.substr(0, igual));
        std::string valor =
            igual == std::string::npos ? "" : AJUSTES_aparar(linha.substr(igual + 1));
        // Same lookup as AJUSTES_linha, repeated here to index vistas.
        size_t k = 0;
        while (k < AJUSTES_QUANTIDADE && chave != AJUSTES_CHAVES[k]) k++;
        // A line without '=', an unknown key, a key seen twice or a bad value rejects the whole
        // file, e.g. "linha 3 invalida", not just that line.
        if (igual == std::string::npos || k == AJUSTES_QUANTIDADE || vistas[k] ||
            !AJUSTES_linha(chave, valor, a))
            return AJUSTES_ruins(motivo, "linha " + std::to_string(numero) + " invalida", a);
        vistas[k] = true;
    }
    return AJUSTES_LIDOS;
}

// Makes each missing folder of the path up to its last '/'.
static bool AJUSTES_criarPastas(const std::string& caminho) {
    // The search starts at 1, so an absolute path never asks mkdir for "". The last component has
    // no '/' after it, so the file itself is never made: "/h/.config/z/a.conf" makes "/h",
    // "/h/.config" and "/h/.config/z". EEXIST is not an error.
    for (size_t barra = caminho.find('/', 1); barra != std::string::npos;
         barra = caminho.find('/', barra + 1)) {
        std::string pasta = caminho.substr(0, barra);
        if (mkdir(pasta.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string ajustes_escrever(const std::string& caminho, const _ajustes& a) {
    // errno still holds the failing mkdir's error here.
    if (!AJUSTES_criarPastas(caminho)) return strerror(errno);
    std::string texto = std::string(AJUSTES_CABECALHO) +
                        "tela_cheia=" + (a.telaCheia == 'S' ? "sim" : "nao") + "\n";
    // The sizes are written only as a pair; left out, they read back as 0.
    if (a.largura > 0 && a.altura > 0)
        texto +=
            "largura=" + std::to_string(a.largura) + "\naltura=" + std::to_string(a.altura) + "\n";
    // Integer division turns thousandths into percent, so 755 is written as 75 and reads back as
    // 750.
    texto += "musica=" + std::to_string(a.musica / 10) +
             "\nefeitos=" + std::to_string(a.efeitos / 10) + "\n";
    // mkstemp replaces the six X in place; keeping the temporary in the same folder lets rename
    // replace the file in one step.
    std::string temporario = caminho + ".XXXXXX";
    int fd = mkstemp(&temporario[0]);
    if (fd < 0) return strerror(errno);
    int erro = 0;
    // mkstemp creates the file readable only by its owner, so fchmod widens that. A short write
    // may leave errno at 0, hence EIO. fsync puts the text on disk before the rename replaces the
    // old file.
    if (fchmod(fd, 0644) != 0 || write(fd, texto.data(), texto.size()) != (ssize_t)texto.size() ||
        fsync(fd) != 0)
        erro = errno ? errno : EIO;
    // A close error counts only when nothing failed before it.
    if (close(fd) != 0 && !erro) erro = errno;
    // On success the temporary name is gone; on any failure it is unlinked below.
    if (!erro && rename(temporario.c_str(), caminho.c_str()) == 0) return "";
    // Here errno is rename's.
    if (!erro) erro = errno;
    unlink(temporario.c_str());
    return strerror(erro);
}

// --- A player's run ---

static struct {
    // Whether this run uses them, what was read, whether the file must be written whatever
    // changes (missing or damaged), and the window's last size out of full screen.
    bool comAjustes, regravar;
    // Empty when no configuration folder could be found; comAjustes is then false and nothing is
    // read or written.
    std::string caminho;
    // The settings as read, or the defaults when the file was missing or bad; the stop compares
    // the run's values against these.
    _ajustes ajustes;
    // Zero until a frame is seen outside full screen.
    sf::Vector2u tamanho;
} partida;

static void AJUSTES_avisar(const char* texto, const std::string& motivo) {
    // Prints "zembrasca: PATH: TEXT: REASON" on one line.
    fprintf(stderr, "zembrasca: %s: %s: %s\n", partida.caminho.c_str(), texto, motivo.c_str());
}

void ajustes_lerDaPartida(char* telaCheia) {
    // Reset on each call, so a size from an earlier run is never written.
    partida.tamanho = {};
    partida.caminho = ajustes_caminho();
    partida.comAjustes = !partida.caminho.empty();
    if (!partida.comAjustes) return;
    std::string motivo;
    AjustesLeitura leitura = ajustes_ler(partida.caminho, &partida.ajustes, &motivo);
    if (leitura == AJUSTES_RUINS)
        AJUSTES_avisar("ajustes ignorados, o arquivo sera regravado", motivo);
    // A missing or bad file is rewritten at the stop even when nothing changed.
    partida.regravar = leitura != AJUSTES_LIDOS;
    // The file can only turn full screen on; a *telaCheia already 'S' stays 'S'.
    if (partida.ajustes.telaCheia == 'S') *telaCheia = 'S';
}

void ajustes_aplicar() {
    if (!partida.comAjustes) return;
    const _ajustes& a = partida.ajustes;
    // The video module fits a size kept from a larger screen into this one's work area.
    if (a.largura > 0 && a.altura > 0) {
        video_mudarLargura(a.largura);
        video_mudarAltura(a.altura);
    }
    // Percent read from the file became thousandths, the unit these channels take.
    audio_mudarVolumeCanal(CANAL_MUSICA, (int)a.musica);
    audio_mudarVolumeCanal(CANAL_EFEITOS, (int)a.efeitos);
}

void ajustes_acompanhar() {
    sf::RenderWindow* janela = jogo_janela();
    // Full screen is skipped, so the full-screen size never replaces the last windowed size.
    if (partida.comAjustes && janela && janela->isOpen() && video_pegarTelaCheia() != 'S')
        partida.tamanho = janela->getSize();
}

void ajustes_gravarDaPartida() {
    if (!partida.comAjustes) return;
    _ajustes a = partida.ajustes;
    // Anything the video module reports other than 'S' is stored as 'N'.
    a.telaCheia = video_pegarTelaCheia() == 'S' ? 'S' : 'N';
    // Still zero when no windowed frame was seen; the size read from the file is then kept.
    if (partida.tamanho.x > 0 && partida.tamanho.y > 0) {
        a.largura = (longo)partida.tamanho.x;
        a.altura = (longo)partida.tamanho.y;
    }
    a.musica = audio_pegarVolumeCanal(CANAL_MUSICA);
    a.efeitos = audio_pegarVolumeCanal(CANAL_EFEITOS);
    const _ajustes& b = partida.ajustes;
    // With regravar false and all five fields equal, nothing is written; changing the music from
    // 1000 to 750 in the run writes the file.
    if (!partida.regravar && a.telaCheia == b.telaCheia && a.largura == b.largura &&
        a.altura == b.altura && a.musica == b.musica && a.efeitos == b.efeitos)
        return;
    std::string erro = ajustes_escrever(partida.caminho, a);
    // A failed write is only reported; the stop goes on.
    if (!erro.empty()) AJUSTES_avisar("nao foi possivel gravar os ajustes", erro);
}
