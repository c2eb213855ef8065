// Scripted and recorded play: a replaceable clock that advances a fixed step per frame, an
// input source that feeds key events through the input module, and the script's actions.
#include "core/roteiro_interno.h"

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/jogo.h"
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
static_assert(sizeof ROTEIRO_TECLAS / sizeof *ROTEIRO_TECLAS == sf::Keyboard::KeyCount,
              "one name per key");

// SFML's joystick axis names, in the order of sf::Joystick::Axis.
static const char* const ROTEIRO_EIXOS[] = {"X", "Y", "Z", "R", "U", "V", "PovX", "PovY"};
static_assert(sizeof ROTEIRO_EIXOS / sizeof *ROTEIRO_EIXOS == sf::Joystick::AxisCount,
              "one name per axis");

enum RoteiroTipo { APERTA, SOLTA, EIXO, FOTO, ESTADO, FIM };

struct _roteiro_acao {
    unsigned long tempo;
    RoteiroTipo tipo;
    int joystick; // -1 for the keyboard
    int tecla;    // key, joystick button or axis
    int valor;    // axis position, -100..100
    std::string caminho;
};

static struct {
    std::string titulo = "Jogo";
    bool ativo, fixo;
    void (*estado)(std::string*);
    std::vector<_roteiro_acao> acoes;
    size_t proxima;      // the next state line, picture or end to take
    size_t proximaEntrada; // the next key, button or axis to hand over
    FILE* gravacao;      // recording, when not null
    std::string caminhoGravacao;
    bool falhou;         // a picture, a state line or the recording could not be written
    int64_t relogio;     // the game clock, in microseconds
    unsigned long quadros;
    std::chrono::steady_clock::time_point inicioReal;
    sf::RenderWindow* janela;
    std::string erro;
} roteiro;

// Script time: frames keep counting at a fixed step while the game's own clock is paused.
unsigned long ROTEIRO_tempo() {
    return roteiro.quadros * JOGO_PASSO;
}

// Ctrl+C, a termination request or a closed terminal ends a recording as closing the window
// does.
static volatile sig_atomic_t ROTEIRO_interrompido;

static void ROTEIRO_interromper(int) {
    ROTEIRO_interrompido = 1;
}

// --- Clock ---

static int64_t ROTEIRO_agora() {
    return roteiro.relogio;
}

// Nothing sleeps: the clock only moves by whole steps, or to where the time module asks.
static void ROTEIRO_dormirAte(int64_t microssegundos) {
    if (microssegundos > roteiro.relogio) roteiro.relogio = microssegundos;
}

// --- Reading a script ---

static int ROTEIRO_tecla(const std::string& nome) {
    for (int i = 0; i < sf::Keyboard::KeyCount; i++)
        if (nome == ROTEIRO_TECLAS[i]) return i;
    return -1;
}

static int ROTEIRO_numero(const std::string& texto, int minimo, int maximo) {
    if (texto.empty() || texto.size() > 4) return INT32_MIN;
    size_t i = texto[0] == '-' ? 1 : 0;
    if (i == texto.size()) return INT32_MIN;
    for (size_t k = i; k < texto.size(); k++)
        if (!isdigit((unsigned char)texto[k])) return INT32_MIN;
    int n = atoi(texto.c_str());
    return n < minimo || n > maximo ? INT32_MIN : n;
}

// "J0:7" for a button or "J0:PovX" for an axis: the joystick, and the button or axis in
// *elemento; false when it is not that form.
static bool ROTEIRO_joystick(const std::string& nome, bool eixo, int* joystick, int* elemento) {
    size_t doisPontos = nome.find(':');
    if (nome.size() < 4 || nome[0] != 'J' || doisPontos == std::string::npos) return false;
    *joystick = ROTEIRO_numero(nome.substr(1, doisPontos - 1), 0, sf::Joystick::Count - 1);
    std::string resto = nome.substr(doisPontos + 1);
    if (*joystick == INT32_MIN || nome[1] == '-') return false;
    if (!eixo) {
        *elemento = resto[0] == '-' ? INT32_MIN
                                    : ROTEIRO_numero(resto, 0, sf::Joystick::ButtonCount - 1);
        return *elemento != INT32_MIN;
    }
    for (int i = 0; i < sf::Joystick::AxisCount; i++)
        if (resto == ROTEIRO_EIXOS[i]) *elemento = i;
    return *elemento >= 0;
}

static const char* ROTEIRO_falha(const char* caminho, unsigned linha, const std::string& texto) {
    roteiro.erro = std::string(caminho) + ":" + std::to_string(linha) + ": " + texto;
    return roteiro.erro.c_str();
}

static std::string ROTEIRO_aparar(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The whole script, read in pieces so that endless input (/dev/zero, a pipe that never ends)
// stops at the first NUL byte or at the size limit; null, or the message.
static const char* ROTEIRO_lerTudo(const char* caminho, std::string* texto) {
    FILE* f = fopen(caminho, "rb");
    if (!f) {
        roteiro.erro = std::string(caminho) + ": arquivo de roteiro nao encontrado";
        return roteiro.erro.c_str();
    }
    char buffer[65536];
    const char* erro = nullptr;
    while (!erro) {
        size_t n = fread(buffer, 1, sizeof buffer, f);
        if (n == 0) break;
        if (const char* nulo = (const char*)memchr(buffer, 0, n)) {
            texto->append(buffer, (size_t)(nulo - buffer));
            unsigned linha = 1 + (unsigned)std::count(texto->begin(), texto->end(), '\n');
            erro = ROTEIRO_falha(caminho, linha, "byte nulo: um roteiro e texto");
        } else if (texto->size() + n > ROTEIRO_TAMANHO_MAXIMO) {
            roteiro.erro = std::string(caminho) + ": roteiro maior que " +
                           std::to_string(ROTEIRO_TAMANHO_MAXIMO >> 20) +
                           " MiB; nenhum roteiro de verdade chega perto";
            erro = roteiro.erro.c_str();
        } else {
            texto->append(buffer, n);
        }
    }
    if (!erro && ferror(f)) {
        roteiro.erro = std::string(caminho) + ": erro de leitura: " + strerror(errno);
        erro = roteiro.erro.c_str();
    }
    fclose(f);
    return erro;
}

const char* ROTEIRO_carregar(const char* caminho) {
    roteiro.falhou = false;
    std::string todo;
    if (const char* erro = ROTEIRO_lerTudo(caminho, &todo)) return erro;
    roteiro.acoes.clear();
    unsigned linha = 0;
    unsigned long anterior = 0;
    bool terminou = false;
    const char* erro = nullptr;
    // Whole lines of any length: a comment's tail is never read as a line of its own.
    for (size_t inicio = 0; !erro && inicio < todo.size();) {
        linha++;
        size_t quebra = todo.find('\n', inicio);
        if (quebra == std::string::npos) quebra = todo.size();
        std::string texto = todo.substr(inicio, quebra - inicio);
        inicio = quebra + 1;
        if (size_t c = texto.find('#'); c != std::string::npos) texto.erase(c);
        texto = ROTEIRO_aparar(texto);
        if (texto.empty()) continue;
        if (terminou) {
            erro = ROTEIRO_falha(caminho, linha, "acao depois de fim");
            break;
        }
        char* resto = nullptr;
        errno = 0;
        unsigned long tempo = strtoul(texto.c_str(), &resto, 10);
        if (resto == texto.c_str() || !isdigit((unsigned char)texto[0]) || errno ||
            tempo > 0x7fffffffUL || (*resto != ' ' && *resto != '\t')) {
            erro = ROTEIRO_falha(caminho, linha, "linha sem tempo valido: " + texto);
            break;
        }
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
        _roteiro_acao acao{tempo, FIM, -1, -1, 0, ""};
        if (verbo == "aperta" || verbo == "solta") {
            acao.tipo = verbo == "aperta" ? APERTA : SOLTA;
            if (argumento.compare(0, 1, "J") == 0 && argumento.find(':') != std::string::npos) {
                if (!ROTEIRO_joystick(argumento, false, &acao.joystick, &acao.tecla))
                    erro = ROTEIRO_falha(caminho, linha, "botao de joystick invalido: " + argumento);
            } else {
                acao.tecla = ROTEIRO_tecla(argumento);
                if (acao.tecla < 0)
                    erro = ROTEIRO_falha(caminho, linha, "tecla desconhecida: " + argumento);
            }
        } else if (verbo == "eixo") {
            acao.tipo = EIXO;
            size_t espacoValor = argumento.find_first_of(" \t");
            std::string nome = argumento.substr(0, espacoValor);
            std::string valor =
                espacoValor == std::string::npos ? "" : ROTEIRO_aparar(argumento.substr(espacoValor));
            acao.valor = ROTEIRO_numero(valor, -100, 100);
            if (!ROTEIRO_joystick(nome, true, &acao.joystick, &acao.tecla))
                erro = ROTEIRO_falha(caminho, linha, "eixo de joystick invalido: " + nome);
            else if (acao.valor == INT32_MIN)
                erro = ROTEIRO_falha(caminho, linha, "posicao de eixo fora de -100..100: " + valor);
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
    if (erro) return erro;
    if (!terminou) return ROTEIRO_falha(caminho, linha, "roteiro sem a acao fim");
    // A reader of the state lines that goes away makes a failed write, not a silent death.
    signal(SIGPIPE, SIG_IGN);
    roteiro.ativo = true;
    return nullptr;
}

// Every line of a recording goes through here: a line that cannot be written (a full disc, a
// file-size limit) ends the run with a failure instead of leaving a recording that lies.
static void ROTEIRO_escrever(const char* formato, ...) {
    if (!roteiro.gravacao || roteiro.falhou) return;
    va_list argumentos;
    va_start(argumentos, formato);
    bool escrito = vfprintf(roteiro.gravacao, formato, argumentos) >= 0;
    va_end(argumentos);
    if (escrito && fflush(roteiro.gravacao) == 0) return;
    fprintf(stderr, "%s: %s: nao foi possivel gravar: %s\n", engine_pegarNome(),
            roteiro.caminhoGravacao.c_str(), strerror(errno));
    roteiro.falhou = true;
}

const char* ROTEIRO_gravar(const char* caminho) {
    roteiro.falhou = false;
    ROTEIRO_interrompido = 0;
    roteiro.caminhoGravacao = caminho;
    // Never over an existing file: it may be the game's own archive.
    int fd = open(caminho, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        roteiro.erro = std::string(caminho) +
                       (errno == EEXIST ? ": o arquivo ja existe; -gravar nunca sobrescreve um arquivo"
                                        : std::string(": nao foi possivel criar o arquivo de "
                                                      "gravacao: ") + strerror(errno));
        return roteiro.erro.c_str();
    }
    roteiro.gravacao = fdopen(fd, "w");
    if (!roteiro.gravacao) close(fd);
    // Past a file-size limit a write fails instead of killing the game.
    signal(SIGXFSZ, SIG_IGN);
    ROTEIRO_escrever("# %s: jogo gravado; repita com %s -roteiro\n", roteiro.titulo.c_str(),
                     engine_pegarNome());
    if (!roteiro.gravacao || roteiro.falhou) {
        if (roteiro.gravacao) fclose(roteiro.gravacao);
        roteiro.gravacao = nullptr;
        unlink(caminho);
        roteiro.erro = std::string(caminho) + ": nao foi possivel gravar";
        return roteiro.erro.c_str();
    }
    signal(SIGINT, ROTEIRO_interromper);
    signal(SIGTERM, ROTEIRO_interromper);
    signal(SIGHUP, ROTEIRO_interromper);
    signal(SIGPIPE, SIG_IGN);
    roteiro.ativo = true;
    return nullptr;
}

// --- Input ---

static bool ROTEIRO_entrada(const _roteiro_acao& a) {
    return a.tipo == APERTA || a.tipo == SOLTA || a.tipo == EIXO;
}

// A script's input: the window is drained for its close request only, then the key, button
// and axis actions due by this frame's time are handed over in order. A state line or a
// picture due in the same frame is taken after it, and holds back no input.
static bool ROTEIRO_fonteRoteiro(sf::Event* evento) {
    while (roteiro.janela && roteiro.janela->pollEvent(*evento))
        if (evento->type == sf::Event::Closed) return true;
    size_t& i = roteiro.proximaEntrada;
    while (i < roteiro.acoes.size() && !ROTEIRO_entrada(roteiro.acoes[i])) i++;
    if (i == roteiro.acoes.size() || roteiro.acoes[i].tempo > ROTEIRO_tempo()) return false;
    const _roteiro_acao& a = roteiro.acoes[i++];
    if (a.tipo == EIXO) {
        evento->type = sf::Event::JoystickMoved;
        evento->joystickMove = {(unsigned)a.joystick, (sf::Joystick::Axis)a.tecla, (float)a.valor};
    } else if (a.joystick >= 0) {
        evento->type =
            a.tipo == APERTA ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
        evento->joystickButton = {(unsigned)a.joystick, (unsigned)a.tecla};
    } else {
        evento->type = a.tipo == APERTA ? sf::Event::KeyPressed : sf::Event::KeyReleased;
        evento->key = {};
        evento->key.code = (sf::Keyboard::Key)a.tecla;
    }
    return true;
}

// A recording's input: keys, joystick buttons and axes (axis positions rounded to the whole
// numbers a script holds), the focus and the close request. Mouse presses are left out, since
// the script format cannot replay them.
static bool ROTEIRO_fonteGravacao(sf::Event* evento) {
    if (ROTEIRO_interrompido == 1) {
        ROTEIRO_interrompido = 2;
        evento->type = sf::Event::Closed;
        return true;
    }
    while (roteiro.janela && roteiro.janela->pollEvent(*evento)) {
        switch (evento->type) {
        case sf::Event::Closed:
        case sf::Event::LostFocus:
        case sf::Event::GainedFocus: // the game pauses when the window loses the focus
        case sf::Event::JoystickButtonPressed:
        case sf::Event::JoystickButtonReleased: return true;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased:
            if (evento->key.code >= 0 && evento->key.code < sf::Keyboard::KeyCount) return true;
            break;
        case sf::Event::JoystickMoved: {
            sf::Event::JoystickMoveEvent& m = evento->joystickMove;
            m.position = std::round(m.position);
            // Noise within a whole step is no move at all.
            if (m.position !=
                (float)(entrada_pegarValor(ENTRADA_JOYSTICK + m.joystickId, m.axis) / 10))
                return true;
            break;
        }
        default: break;
        }
    }
    return false;
}

// Writes down what the input module handles, its own releases when the focus goes included.
static void ROTEIRO_anotar(const sf::Event& e) {
    unsigned long t = ROTEIRO_tempo();
    switch (e.type) {
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        if (e.key.code >= 0 && e.key.code < sf::Keyboard::KeyCount)
            ROTEIRO_escrever("%lu %s %s\n", t, e.type == sf::Event::KeyPressed ? "aperta" : "solta",
                             ROTEIRO_TECLAS[e.key.code]);
        break;
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased:
        ROTEIRO_escrever("%lu %s J%u:%u\n", t,
                         e.type == sf::Event::JoystickButtonPressed ? "aperta" : "solta",
                         e.joystickButton.joystickId, e.joystickButton.button);
        break;
    case sf::Event::JoystickMoved:
        if ((int)e.joystickMove.axis >= 0 && (int)e.joystickMove.axis < (int)sf::Joystick::AxisCount)
            ROTEIRO_escrever("%lu eixo J%u:%s %d\n", t, e.joystickMove.joystickId,
                             ROTEIRO_EIXOS[e.joystickMove.axis], (int)e.joystickMove.position);
        break;
    default: break;
    }
}

void ROTEIRO_pausaSemTecla() {
    unsigned long t = ROTEIRO_tempo();
    ROTEIRO_escrever("%lu aperta Escape\n%lu solta Escape\n", t, t);
}

// --- The run ---

void ROTEIRO_mudarNome(const char* nome, const char* titulo) {
    engine_mudarNome(nome);
    roteiro.titulo = titulo;
}

bool ROTEIRO_ativo() {
    return roteiro.ativo;
}

bool ROTEIRO_passoFixo() {
    return roteiro.fixo;
}

void ROTEIRO_iniciar(sf::RenderWindow* janela, bool passoFixo, void (*estado)(std::string*)) {
    if (!roteiro.ativo) roteiro.falhou = false;
    roteiro.fixo = roteiro.ativo || passoFixo;
    roteiro.estado = estado;
    roteiro.janela = janela;
    roteiro.relogio = 0;
    roteiro.quadros = 0;
    roteiro.proxima = roteiro.proximaEntrada = 0;
    roteiro.inicioReal = std::chrono::steady_clock::now();
    if (!roteiro.fixo) return;
    TEMPO_mudarRelogio(ROTEIRO_agora, ROTEIRO_dormirAte);
    if (roteiro.gravacao)
        entrada_mudarFonte(ROTEIRO_fonteGravacao, ROTEIRO_anotar);
    else if (roteiro.ativo)
        entrada_mudarFonte(ROTEIRO_fonteRoteiro);
}

void ROTEIRO_antesDoQuadro() {
    if (!roteiro.fixo) return;
    roteiro.quadros++;
    roteiro.relogio += JOGO_PASSO * 1000;
    if (roteiro.gravacao)
        std::this_thread::sleep_until(roteiro.inicioReal +
                                      std::chrono::milliseconds(JOGO_PASSO * roteiro.quadros));
}

// Prints the state line; false, said on standard error, when it could not be written (a full
// disc, a closed pipe): a run whose state lines are lost has failed.
static bool ROTEIRO_estado() {
    std::string linha = "t=" + std::to_string(ROTEIRO_tempo());
    if (roteiro.estado) {
        std::string campos;
        roteiro.estado(&campos);
        linha += " " + campos;
    }
    linha += "\n";
    errno = 0;
    if (fwrite(linha.data(), 1, linha.size(), stdout) == linha.size() && fflush(stdout) == 0 &&
        !ferror(stdout))
        return true;
    fprintf(stderr, "%s: nao foi possivel escrever o estado na saida padrao: %s\n",
            engine_pegarNome(), strerror(errno ? errno : EIO));
    roteiro.falhou = true;
    return false;
}

bool ROTEIRO_depoisDoQuadro() {
    if (!roteiro.ativo) return true;
    if (roteiro.gravacao) return !roteiro.falhou;
    unsigned long agora = ROTEIRO_tempo();
    while (roteiro.proxima < roteiro.acoes.size()) {
        const _roteiro_acao& a = roteiro.acoes[roteiro.proxima];
        if (a.tempo > agora) return true;
        roteiro.proxima++;
        if (ROTEIRO_entrada(a)) continue; // handed over before the frame
        if (a.tipo == FIM) return false;
        if (a.tipo == ESTADO) {
            if (!ROTEIRO_estado()) return false;
        } else if (char* erro = video_salvarTela(a.caminho.c_str())) {
            // A run for automation: a picture that is not there is a failed run.
            fprintf(stderr, "%s: %s: %s\n", engine_pegarNome(), a.caminho.c_str(),
                    engine_utf8(erro).c_str());
            roteiro.falhou = true;
            return false;
        }
    }
    return true;
}

void ROTEIRO_finalizar(bool jogou) {
    if (roteiro.gravacao) {
        // The state the recording ended in, printed and written down, so its replay can be
        // checked.
        if (jogou) {
            ROTEIRO_estado();
            unsigned long t = ROTEIRO_tempo();
            ROTEIRO_escrever("%lu estado\n%lu fim\n", t, t);
        }
        if (fclose(roteiro.gravacao) != 0 && !roteiro.falhou) {
            fprintf(stderr, "%s: %s: nao foi possivel gravar: %s\n", engine_pegarNome(),
                    roteiro.caminhoGravacao.c_str(), strerror(errno));
            roteiro.falhou = true;
        }
        roteiro.gravacao = nullptr;
    }
    if (roteiro.fixo) {
        TEMPO_mudarRelogio(nullptr, nullptr);
        entrada_mudarFonte(nullptr);
    }
    roteiro.ativo = roteiro.fixo = false;
    roteiro.acoes.clear();
    roteiro.proxima = roteiro.proximaEntrada = 0;
    roteiro.janela = nullptr;
}

int ROTEIRO_status() {
    return roteiro.falhou ? 1 : 0;
}
