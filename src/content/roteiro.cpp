// Scripted and recorded play: a replaceable clock that advances a fixed step per frame, an
// input source that feeds key events through the input module, and the script's actions.
#include "content/roteiro.h"

#include <SFML/Graphics.hpp>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "content/conteudo.h"
#include "core/tempo.h"
#include "core/tempo_interno.h"
#include "input/entrada.h"
#include "video/video.h"

// SFML's key names, in the order of sf::Keyboard::Key from A (0) to Pause (100).
static const char* const ROTEIRO_TECLAS[] = {
    "A",        "B",        "C",         "D",        "E",        "F",         "G",
    "H",        "I",        "J",         "K",        "L",        "M",         "N",
    "O",        "P",        "Q",         "R",        "S",        "T",         "U",
    "V",        "W",        "X",         "Y",        "Z",        "Num0",      "Num1",
    "Num2",     "Num3",     "Num4",      "Num5",     "Num6",     "Num7",      "Num8",
    "Num9",     "Escape",   "LControl",  "LShift",   "LAlt",     "LSystem",   "RControl",
    "RShift",   "RAlt",     "RSystem",   "Menu",     "LBracket", "RBracket",  "Semicolon",
    "Comma",    "Period",   "Quote",     "Slash",    "Backslash", "Tilde",    "Equal",
    "Hyphen",   "Space",    "Enter",     "Backspace", "Tab",     "PageUp",    "PageDown",
    "End",      "Home",     "Insert",    "Delete",   "Add",      "Subtract",  "Multiply",
    "Divide",   "Left",     "Right",     "Up",       "Down",     "Numpad0",   "Numpad1",
    "Numpad2",  "Numpad3",  "Numpad4",   "Numpad5",  "Numpad6",  "Numpad7",   "Numpad8",
    "Numpad9",  "F1",       "F2",        "F3",       "F4",       "F5",        "F6",
    "F7",       "F8",       "F9",        "F10",      "F11",      "F12",       "F13",
    "F14",      "F15",      "Pause",
};
// Each key's name must sit at the index equal to its sf::Keyboard::Key value, since both
// ROTEIRO_tecla and the recording look keys up by index. The build fails if the table's length and
// SFML's key count differ.
static_assert(sizeof ROTEIRO_TECLAS / sizeof *ROTEIRO_TECLAS == sf::Keyboard::KeyCount,
              "one name per key");

// APERTA and SOLTA reach the game as key events through ROTEIRO_fonteRoteiro. FOTO, ESTADO and FIM
// are taken after a frame by roteiro_depoisDoQuadro.
enum RoteiroTipo { APERTA, SOLTA, FOTO, ESTADO, FIM };

// One script line. tempo is compared with tempo_tempoAtual, tecla is set only for APERTA and SOLTA
// (otherwise -1), and caminho only for FOTO.
struct _roteiro_acao {
    unsigned long tempo;
    RoteiroTipo tipo;
    int tecla;
    std::string caminho;
};

// Either roteiro_carregar or roteiro_gravar sets ativo; everything else does nothing while it is
// false. proxima only moves forward, and keys and after-frame actions share it.
static struct {
    bool ativo;
    std::vector<_roteiro_acao> acoes;
    size_t proxima;      // the next action to take
    FILE* gravacao;      // recording, when not null
    int64_t relogio;     // the game clock, in microseconds
    // Frames since roteiro_iniciar, used to pace a recording against real time.
    unsigned long quadros;
    std::chrono::steady_clock::time_point inicioReal;
    sf::RenderWindow* janela;
    // The pointers the loaders return point into this string, so each one stays valid until the
    // next failure overwrites it.
    std::string erro;
} roteiro;

// Ctrl+C or a termination request ends a recording as closing the window does.
static volatile sig_atomic_t ROTEIRO_interrompido;

// Only sets the flag. ROTEIRO_fonteGravacao turns 1 into 2 after delivering one close, so the
// close is sent only once.
static void ROTEIRO_interromper(int) {
    ROTEIRO_interrompido = 1;
}

// --- Clock ---

static int64_t ROTEIRO_agora() {
    return roteiro.relogio;
}

// Nothing sleeps: the clock only moves by whole steps, or to where the time module asks.
static void ROTEIRO_dormirAte(int64_t microssegundos) {
    // The clock never goes back. With relogio at 32000, a request for 20000 leaves it there, while
    // a request for 40000 jumps straight to 40000.
    if (microssegundos > roteiro.relogio) roteiro.relogio = microssegundos;
}

// --- Reading a script ---

static int ROTEIRO_tecla(const std::string& nome) {
    // Returns the table index, which equals the SFML key code. A misspelled or differently cased
    // name gives -1.
    for (int i = 0; i < sf::Keyboard::KeyCount; i++)
        if (nome == ROTEIRO_TECLAS[i]) return i;
    return -1;
}

// Builds "path:line: text" in roteiro.erro, so the caller can return it.
static const char* ROTEIRO_falha(const char* caminho, unsigned linha, const std::string& texto) {
    roteiro.erro = std::string(caminho) + ":" + std::to_string(linha) + ": " + texto;
    return roteiro.erro.c_str();
}

static std::string ROTEIRO_aparar(const std::string& s) {
    // Trims spaces, tabs, CR and LF at both ends; a line that is all blanks becomes empty.
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

const char* roteiro_carregar(const char* caminho) {
    FILE* f = fopen(caminho, "r");
    if (!f) {
        roteiro.erro = std::string(caminho) + ": arquivo de roteiro nao encontrado";
        return roteiro.erro.c_str();
    }
    roteiro.acoes.clear();
    char buffer[4096];
    unsigned linha = 0;
    unsigned long anterior = 0;
    bool terminou = false;
    const char* erro = nullptr;
    // Reading stops at the first error, leaving erro set for the return below.
    while (!erro && fgets(buffer, sizeof buffer, f)) {
        linha++;
        std::string texto = buffer;
        // A '#' starts a comment anywhere on the line, including after an action.
        if (size_t c = texto.find('#'); c != std::string::npos) texto.erase(c);
        texto = ROTEIRO_aparar(texto);
        if (texto.empty()) continue;
        // Once fim has been read, any further non-blank line is refused.
        if (terminou) {
            erro = ROTEIRO_falha(caminho, linha, "acao depois de fim");
            break;
        }
        char* resto = nullptr;
        errno = 0;
        unsigned long tempo = strtoul(texto.c_str(), &resto, 10);
        // strtoul alone would accept a sign or leading spaces, so the first character must be a
        // digit. The value must fit 31 bits and be followed by a blank. "120 aperta A" gives 120
        // with resto " aperta A", while "120aperta A" is refused.
        if (resto == texto.c_str() || !isdigit((unsigned char)texto[0]) || errno ||
            tempo > 0x7fffffffUL || (*resto != ' ' && *resto != '\t')) {
            erro = ROTEIRO_falha(caminho, linha, "linha sem tempo valido: " + texto);
            break;
        }
        // Equal times are allowed and run in file order; only a decrease is refused.
        if (tempo < anterior) {
            erro = ROTEIRO_falha(caminho, linha, "tempo volta atras: " + std::to_string(tempo) +
                                                     " depois de " + std::to_string(anterior));
            break;
        }
        anterior = tempo;
        std::string corpo = ROTEIRO_aparar(resto);
        size_t espaco = corpo.find_first_of(" \t");
        std::string verbo = corpo.substr(0, espaco);
        std::string argumento = espaco == std::string::npos ? "" : ROTEIRO_aparar(corpo.substr(espaco));
        _roteiro_acao acao{tempo, FIM, -1, ""};
        if (verbo == "aperta" || verbo == "solta") {
            acao.tipo = verbo == "aperta" ? APERTA : SOLTA;
            acao.tecla = ROTEIRO_tecla(argumento);
            if (acao.tecla < 0) erro = ROTEIRO_falha(caminho, linha, "tecla desconhecida: " + argumento);
        } else if (verbo == "foto") {
            acao.tipo = FOTO;
            acao.caminho = argumento;
            if (argumento.empty()) erro = ROTEIRO_falha(caminho, linha, "foto sem caminho");
        } else if ((verbo == "estado" || verbo == "fim") && argumento.empty()) {
            acao.tipo = verbo == "estado" ? ESTADO : FIM;
            terminou = acao.tipo == FIM;
        } else {
            erro = ROTEIRO_falha(caminho, linha, "acao desconhecida: " + corpo);
        }
        roteiro.acoes.push_back(acao);
    }
    // ferror must be read before fclose releases the stream.
    bool lido = !ferror(f);
    fclose(f);
    if (erro) return erro;
    if (!lido) return ROTEIRO_falha(caminho, linha, "erro de leitura");
    // Only a complete script with a fim turns the run on, so every replay ends by itself.
    if (!terminou) return ROTEIRO_falha(caminho, linha, "roteiro sem a acao fim");
    roteiro.ativo = true;
    return nullptr;
}

const char* roteiro_gravar(const char* caminho) {
    // A recording is itself a script: key lines are added as they happen, and roteiro_finalizar
    // appends estado and fim.
    roteiro.gravacao = fopen(caminho, "w");
    if (!roteiro.gravacao) {
        roteiro.erro = std::string(caminho) + ": nao foi possivel criar o arquivo de gravacao";
        return roteiro.erro.c_str();
    }
    fprintf(roteiro.gravacao, "# Zembrasca: jogo gravado; repita com zembrasca -roteiro\n");
    // Ctrl+C or SIGTERM goes through the normal close path, so the final state is still written.
    signal(SIGINT, ROTEIRO_interromper);
    signal(SIGTERM, ROTEIRO_interromper);
    roteiro.ativo = true;
    return nullptr;
}

// --- Input ---

// A script's input: the window is drained for its close request only, then the key actions
// due by this frame's time are handed over in order.
static bool ROTEIRO_fonteRoteiro(sf::Event* evento) {
    // Every window event except a close is thrown away, so the real keyboard cannot disturb a
    // replay. Without a window nothing is polled.
    while (roteiro.janela && roteiro.janela->pollEvent(*evento))
        if (evento->type == sf::Event::Closed) return true;
    unsigned long agora = tempo_tempoAtual();
    // At most one action is handed over per call. A due non-key action at the head holds back the
    // keys behind it until roteiro_depoisDoQuadro takes it.
    if (roteiro.proxima == roteiro.acoes.size()) return false;
    const _roteiro_acao& a = roteiro.acoes[roteiro.proxima];
    if (a.tempo > agora || (a.tipo != APERTA && a.tipo != SOLTA)) return false;
    roteiro.proxima++;
    evento->type = a.tipo == APERTA ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    evento->key = {};
    evento->key.code = (sf::Keyboard::Key)a.tecla;
    return true;
}

// A recording's input: keys (written down as they come) and the close request. Mouse and
// joystick presses are left out, since the script format cannot replay them.
static bool ROTEIRO_fonteGravacao(sf::Event* evento) {
    // Checked before polling, so an interrupt ends the run even while no window events arrive.
    if (ROTEIRO_interrompido == 1) {
        ROTEIRO_interrompido = 2;
        evento->type = sf::Event::Closed;
        return true;
    }
    while (roteiro.janela && roteiro.janela->pollEvent(*evento)) {
        if (evento->type == sf::Event::Closed) return true;
        bool aperta = evento->type == sf::Event::KeyPressed;
        if (!aperta && evento->type != sf::Event::KeyReleased) continue;
        int tecla = evento->key.code;
        // Keys SFML does not know (code -1) have no name in the table and are not recorded.
        if (tecla < 0 || tecla >= sf::Keyboard::KeyCount) continue;
        // The game time at which the event is read is written, so a replay hands the key over on
        // the same step. fflush keeps the file whole if the process is killed.
        fprintf(roteiro.gravacao, "%u %s %s\n", (unsigned)tempo_tempoAtual(),
                aperta ? "aperta" : "solta", ROTEIRO_TECLAS[tecla]);
        fflush(roteiro.gravacao);
        return true;
    }
    return false;
}

// --- The run ---

void roteiro_iniciar(sf::RenderWindow* janela) {
    if (!roteiro.ativo) return;
    roteiro.janela = janela;
    roteiro.relogio = 0;
    roteiro.quadros = 0;
    roteiro.inicioReal = std::chrono::steady_clock::now();
    // Time restarts at 0 on the fixed-step clock before any input is read.
    TEMPO_mudarRelogio(ROTEIRO_agora, ROTEIRO_dormirAte);
    entrada_mudarFonte(roteiro.gravacao ? ROTEIRO_fonteGravacao : ROTEIRO_fonteRoteiro);
}

void roteiro_antesDoQuadro() {
    if (!roteiro.ativo) return;
    roteiro.quadros++;
    // relogio is in microseconds, so each frame adds ROTEIRO_PASSO ms. Frame k therefore starts at
    // k times ROTEIRO_PASSO ms of game time.
    roteiro.relogio += ROTEIRO_PASSO * 1000;
    if (roteiro.gravacao)
        std::this_thread::sleep_until(roteiro.inicioReal +
                                      std::chrono::milliseconds(ROTEIRO_PASSO * roteiro.quadros));
}

// Prints one line of the content state with its time; the flush lets a reader of the pipe see it
// at once.
static void ROTEIRO_estado() {
    _conteudo_estado e = conteudo_pegarEstado();
    printf("t=%u x=%d y=%d vx=%d vy=%d direcao=%d forca=%d chaves=%d sala=%s morreu=%c ending=%c "
           "parado=%c portas=%d baus=%d\n",
           (unsigned)tempo_tempoAtual(), (int)e.x, (int)e.y, (int)e.vx, (int)e.vy, (int)e.direcao,
           (int)e.forca, (int)e.chaves, e.sala, e.morreu, e.ending, e.parado, (int)e.portas,
           (int)e.baus);
    fflush(stdout);
}

bool roteiro_depoisDoQuadro() {
    // A recording takes no actions here and never ends the run by itself.
    if (!roteiro.ativo || roteiro.gravacao) return true;
    unsigned long agora = tempo_tempoAtual();
    while (roteiro.proxima < roteiro.acoes.size()) {
        const _roteiro_acao& a = roteiro.acoes[roteiro.proxima];
        // A key due now waits for the next frame's input.
        if (a.tempo > agora || a.tipo == APERTA || a.tipo == SOLTA) return true;
        roteiro.proxima++;
        // false tells the caller that the script has ended the run.
        if (a.tipo == FIM) return false;
        if (a.tipo == ESTADO) {
            ROTEIRO_estado();
        } else if (char* erro = video_salvarTela(a.caminho.c_str())) {
            fprintf(stderr, "%s: %s\n", a.caminho.c_str(), erro);
        }
    }
    return true;
}

// The state the recording ended in, printed and written down, so its replay can be checked.
void roteiro_finalizar() {
    if (!roteiro.gravacao) return;
    ROTEIRO_estado();
    // Both lines carry the same final time, so replaying the file prints the state at the point
    // where the recording stopped.
    fprintf(roteiro.gravacao, "%u estado\n%u fim\n", (unsigned)tempo_tempoAtual(),
            (unsigned)tempo_tempoAtual());
    fclose(roteiro.gravacao);
    // Cleared so a second call writes nothing.
    roteiro.gravacao = nullptr;
}
