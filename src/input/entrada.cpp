#include "input/entrada.h"

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "arquivo/plataforma.h"
#include "core/entidades.h"
#include "core/entidades_interno.h"
#include "input/entrada_interno.h"
#include "physics/fisica.h"
#include "video/video.h"

static const char* ENTRADA_FORMATO = "ENTRADA - %s";

// Control characters that reach TextEntered: Ctrl+V and backspace.
static const unsigned char ENTRADA_COLAR = 22;
static const unsigned char ENTRADA_APAGAR = 8;

// The mouse pointer's body: its position is the mouse's axes.
static const unsigned ENTRADA_CORPO_PONTEIRO = 1;
static_assert(FISICA_CORPO_Y - FISICA_CORPO_X == ENTRADA_MOUSE_EIXO_Y - ENTRADA_MOUSE_EIXO_X,
              "a mouse axis reads the body's position property of the same offset");

// The handler lists, created in this order.
enum {
    ENTRADA_FECHAR,
    ENTRADA_FOCO,
    ENTRADA_TEXTO,
    ENTRADA_PRESSIONAR,
    ENTRADA_SOLTAR,
    ENTRADA_EIXO,
    ENTRADA_DISPOSITIVOS,
    ENTRADA_LISTAS
};

// One registered handler; malloc'ed, the engine frees it on removal.
struct _entrada_evento {
    unsigned entidade;
    const char* funcao;
};

static struct {
    char log;
    sf::RenderWindow* janela;
    unsigned listas[ENTRADA_LISTAS];
    char foco;
    // The current update's text buffer, which is also the text handlers read.
    std::string texto;
    unsigned dispositivo;
    int elemento;
    bool mouseMovido;
    // The window the events came from last: a re-created window does not bring the old one's
    // pending releases along.
    sf::WindowHandle alca;
    entrada_chamador chamador = entidades_entidade_chamarFuncao;
    entrada_copiado copiado = plataforma_pegarTextoCopiado;
    // Scripted or recorded play: where events come from, and who hears what was handled.
    entrada_fonte fonte;
    entrada_observador observador;
    // What the events handled so far hold down: released when the focus goes, and the
    // answers to queries while a script or recording feeds the events.
    bool teclas[sf::Keyboard::KeyCount];
    bool botoesMouse[sf::Mouse::ButtonCount];
    bool botoesJoystick[sf::Joystick::Count][sf::Joystick::ButtonCount];
    float eixos[sf::Joystick::Count][sf::Joystick::AxisCount];
    // A joystick a script has used counts as connected.
    bool joystickUsado[sf::Joystick::Count];
} entrada;

int ENTRADA_logar(const char* mensagem, int valor) {
    engine_logar(entrada.log, ENTRADA_FORMATO, mensagem, valor);
    return 1;
}

static void ENTRADA_chamarLista(unsigned lista) {
    unsigned id = entrada.listas[lista];
    for (unsigned p = engine_vetorPersistente_pegarTamanho(ENTRADA_MODULO, id); p >= 1; p--) {
        _entrada_evento* e =
            (_entrada_evento*)engine_vetorPersistente_pegarPonteiro(ENTRADA_MODULO, id, p);
        if (e) entrada.chamador(e->entidade, e->funcao);
    }
}

static unsigned ENTRADA_criarEvento(unsigned lista, unsigned entidade, const char* funcao,
                                    const char* chamada) {
    if (!funcao) return 0;
    // Kept all the same: the warning comes again when it would have been called.
    if (entrada.chamador == entidades_entidade_chamarFuncao)
        ENTIDADES_verificarFuncao(entidade, funcao, chamada);
    _entrada_evento* e = (_entrada_evento*)malloc(sizeof *e);
    if (!e) return 0;
    e->entidade = entidade;
    e->funcao = funcao;
    unsigned id =
        engine_vetorPersistente_adicionarPonteiro(ENTRADA_MODULO, entrada.listas[lista], e);
    if (!id) free(e);
    return id;
}

static char* ENTRADA_destruirEvento(unsigned lista, unsigned id) {
    return engine_vetorPersistente_removerPosicao(ENTRADA_MODULO, entrada.listas[lista], id);
}

static bool ENTRADA_continuacao(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

static void ENTRADA_codificar(sf::Uint32 c, std::string& destino) {
    // Surrogate leads and values past Unicode encode nothing; a NUL would cut the text short.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDBFF)) return;
    if (c < 0x80) {
        destino += (char)c;
    } else if (c < 0x800) {
        destino += (char)(0xC0 | (c >> 6));
        destino += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        destino += (char)(0xE0 | (c >> 12));
        destino += (char)(0x80 | ((c >> 6) & 0x3F));
        destino += (char)(0x80 | (c & 0x3F));
    } else {
        destino += (char)(0xF0 | (c >> 18));
        destino += (char)(0x80 | ((c >> 12) & 0x3F));
        destino += (char)(0x80 | ((c >> 6) & 0x3F));
        destino += (char)(0x80 | (c & 0x3F));
    }
}

// Replaces the byte at posicao with the clipboard's text.
static void ENTRADA_colar(size_t posicao) {
    char* copiado = entrada.copiado();
    std::string texto;
    for (const char* c = copiado; c && *c; c++) {
        // A Ctrl+V inside the pasted text would be pasted again by every later character of
        // the update, doubling the buffer each time.
        if ((unsigned char)*c == ENTRADA_COLAR) continue;
        // The clipboard gives 8-bit text; the buffer is UTF-8.
        ENTRADA_codificar((unsigned char)*c, texto);
    }
    free(copiado);
    entrada.texto.replace(posicao, 1, texto);
}

// Removes the backspace at posicao and the character before it; returns where that began.
static size_t ENTRADA_apagar(size_t posicao) {
    const std::string& t = entrada.texto;
    // The character before is its lead byte and up to three continuation bytes; bytes that
    // do not form one (pasted 8-bit text) go one at a time, never past the buffer's start.
    size_t inicio = posicao - 1;
    while (inicio > 0 && ENTRADA_continuacao(t[inicio]) && posicao - inicio < 4) inicio--;
    if (inicio < posicao - 1 && (unsigned char)t[inicio] < 0xC0) inicio++;
    entrada.texto.erase(inicio, posicao - inicio + 1);
    return inicio;
}

static void ENTRADA_receberTexto(sf::Uint32 caractere) {
    std::string& t = entrada.texto;
    ENTRADA_codificar(caractere, t);
    // From the last byte down to the second; each scan resumes before what it changed.
    for (size_t i = t.size(); i-- > 1;) {
        if ((unsigned char)t[i] == ENTRADA_COLAR) ENTRADA_colar(i);
    }
    for (size_t i = t.size(); i-- > 1;) {
        if ((unsigned char)t[i] == ENTRADA_APAGAR) i = ENTRADA_apagar(i);
    }
    if (!t.empty() && (unsigned char)t[0] == ENTRADA_COLAR) ENTRADA_colar(0);
    ENTRADA_chamarLista(ENTRADA_TEXTO);
}

static void ENTRADA_botao(unsigned dispositivo, int elemento, unsigned lista) {
    entrada.dispositivo = dispositivo;
    entrada.elemento = elemento;
    ENTRADA_chamarLista(lista);
}

static void ENTRADA_roda(int delta) {
    entrada.dispositivo = ENTRADA_MOUSE;
    entrada.elemento = delta > 0 ? ENTRADA_MOUSE_RODA_LONGE : ENTRADA_MOUSE_RODA_PERTO;
    unsigned passos = delta < 0 ? 0u - (unsigned)delta : (unsigned)delta;
    for (unsigned i = 0; i < passos; i++) {
        ENTRADA_chamarLista(ENTRADA_PRESSIONAR);
        ENTRADA_chamarLista(ENTRADA_SOLTAR);
    }
}

static bool ENTRADA_joystickValido(unsigned dispositivo) {
    return dispositivo >= ENTRADA_JOYSTICK && dispositivo - ENTRADA_JOYSTICK < sf::Joystick::Count;
}

// A key, button or axis held when the focus goes would never see its release (it happens in
// another window): each is let go through the handlers as a real release would be.
static void ENTRADA_soltarTudo() {
    sf::Event solta;
    for (int k = 0; k < sf::Keyboard::KeyCount; k++) {
        if (!entrada.teclas[k]) continue;
        solta.type = sf::Event::KeyReleased;
        solta.key = {};
        solta.key.code = (sf::Keyboard::Key)k;
        ENTRADA_tratarEvento(solta);
    }
    for (int b = 0; b < sf::Mouse::ButtonCount; b++) {
        if (!entrada.botoesMouse[b]) continue;
        solta.type = sf::Event::MouseButtonReleased;
        solta.mouseButton = {(sf::Mouse::Button)b, 0, 0};
        ENTRADA_tratarEvento(solta);
    }
    for (unsigned j = 0; j < sf::Joystick::Count; j++) {
        for (unsigned b = 0; b < sf::Joystick::ButtonCount; b++) {
            if (!entrada.botoesJoystick[j][b]) continue;
            solta.type = sf::Event::JoystickButtonReleased;
            solta.joystickButton = {j, b};
            ENTRADA_tratarEvento(solta);
        }
        for (int e = 0; e < sf::Joystick::AxisCount; e++) {
            if (entrada.eixos[j][e] == 0.f) continue;
            solta.type = sf::Event::JoystickMoved;
            solta.joystickMove = {j, (sf::Joystick::Axis)e, 0.f};
            ENTRADA_tratarEvento(solta);
        }
    }
}

// Where body 1 goes: the pointer's place in the picture, counted from the picture's corner,
// not the window's (the bars beside it are no part of the game). Scripts and recordings cannot
// replay the real pointer, whose place in the window depends on the screen, the desktop and the
// window manager; there it rests at the corner, so the world is the same on every screen.
static sf::Vector2i ENTRADA_ponteiro() {
    if (entrada.fonte || !entrada.janela) return sf::Vector2i();
    longo x, y, largura, altura;
    video_pegarQuadro(&x, &y, &largura, &altura);
    return sf::Mouse::getPosition(*entrada.janela) - sf::Vector2i(x, y);
}

// A window re-created (the full-screen switch) or closed takes with it the releases still on
// their way to it: what its events held is let go, as when the focus goes. A script's keys
// never came from the window (only a recording's observed events did), so they stay held.
static void ENTRADA_janelaRecriada() {
    sf::WindowHandle alca = entrada.janela->getSystemHandle();
    if (alca == entrada.alca) return;
    bool perdida = entrada.alca != sf::WindowHandle();
    entrada.alca = alca;
    if (perdida && (!entrada.fonte || entrada.observador)) ENTRADA_soltarTudo();
}

void ENTRADA_comecarAtualizacao() {
    entrada.texto.clear();
    entrada.mouseMovido = false;
}

void ENTRADA_tratarEvento(const sf::Event& evento) {
    // The releases come before the focus event itself, for the handlers and the observer.
    if (evento.type == sf::Event::LostFocus) ENTRADA_soltarTudo();
    if (entrada.observador) entrada.observador(evento);
    switch (evento.type) {
    case sf::Event::Closed:
        if (engine_vetorPersistente_pegarTamanho(ENTRADA_MODULO, entrada.listas[ENTRADA_FECHAR]))
            ENTRADA_chamarLista(ENTRADA_FECHAR);
        else if (entrada.janela)
            entrada.janela->close();
        break;
    case sf::Event::LostFocus:
    case sf::Event::GainedFocus:
        entrada.foco = evento.type == sf::Event::GainedFocus ? 'S' : 'N';
        ENTRADA_chamarLista(ENTRADA_FOCO);
        break;
    case sf::Event::TextEntered: ENTRADA_receberTexto(evento.text.unicode); break;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased: {
        bool pressionada = evento.type == sf::Event::KeyPressed;
        // Before the handlers run: a release handler that re-reads the keys sees it let go.
        if (evento.key.code >= 0 && evento.key.code < sf::Keyboard::KeyCount)
            entrada.teclas[evento.key.code] = pressionada;
        ENTRADA_botao(ENTRADA_TECLADO, evento.key.code,
                      pressionada ? ENTRADA_PRESSIONAR : ENTRADA_SOLTAR);
        break;
    }
    case sf::Event::MouseWheelMoved: ENTRADA_roda(evento.mouseWheel.delta); break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: {
        bool pressionado = evento.type == sf::Event::MouseButtonPressed;
        if (evento.mouseButton.button >= 0 && evento.mouseButton.button < sf::Mouse::ButtonCount)
            entrada.botoesMouse[evento.mouseButton.button] = pressionado;
        ENTRADA_botao(ENTRADA_MOUSE, evento.mouseButton.button,
                      pressionado ? ENTRADA_PRESSIONAR : ENTRADA_SOLTAR);
        break;
    }
    case sf::Event::MouseMoved:
        if (entrada.mouseMovido) break;
        ENTRADA_botao(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_X, ENTRADA_EIXO);
        ENTRADA_botao(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_Y, ENTRADA_EIXO);
        entrada.mouseMovido = true;
        break;
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased: {
        bool pressionado = evento.type == sf::Event::JoystickButtonPressed;
        unsigned j = evento.joystickButton.joystickId, b = evento.joystickButton.button;
        if (j < sf::Joystick::Count && b < sf::Joystick::ButtonCount) {
            entrada.botoesJoystick[j][b] = pressionado;
            if (entrada.fonte) entrada.joystickUsado[j] = true;
        }
        ENTRADA_botao(j + ENTRADA_JOYSTICK, (int)b,
                      pressionado ? ENTRADA_PRESSIONAR : ENTRADA_SOLTAR);
        break;
    }
    case sf::Event::JoystickMoved: {
        unsigned j = evento.joystickMove.joystickId;
        int e = evento.joystickMove.axis;
        if (j < sf::Joystick::Count && e >= 0 && e < sf::Joystick::AxisCount) {
            entrada.eixos[j][e] = evento.joystickMove.position;
            if (entrada.fonte) entrada.joystickUsado[j] = true;
        }
        ENTRADA_botao(j + ENTRADA_JOYSTICK, e, ENTRADA_EIXO);
        break;
    }
    case sf::Event::JoystickConnected:
    case sf::Event::JoystickDisconnected:
        entrada.dispositivo = evento.joystickConnect.joystickId + ENTRADA_JOYSTICK;
        ENTRADA_chamarLista(ENTRADA_DISPOSITIVOS);
        break;
    default: break;
    }
}

void ENTRADA_mudarChamador(entrada_chamador chamador) {
    entrada.chamador = chamador ? chamador : entidades_entidade_chamarFuncao;
}

void ENTRADA_mudarCopiado(entrada_copiado copiado) {
    entrada.copiado = copiado ? copiado : plataforma_pegarTextoCopiado;
}

// Nothing held: a new source, or a new start, owes no releases to what came before.
static void ENTRADA_esquecerSegurados() {
    std::fill(std::begin(entrada.teclas), std::end(entrada.teclas), false);
    std::fill(std::begin(entrada.botoesMouse), std::end(entrada.botoesMouse), false);
    std::fill(&entrada.botoesJoystick[0][0],
              &entrada.botoesJoystick[0][0] + sizeof entrada.botoesJoystick / sizeof(bool),
              false);
    std::fill(&entrada.eixos[0][0], &entrada.eixos[0][0] + sizeof entrada.eixos / sizeof(float),
              0.f);
    std::fill(std::begin(entrada.joystickUsado), std::end(entrada.joystickUsado), false);
}

int entrada_iniciar(char log, sf::RenderWindow* janela) {
    entrada.log = log;
    ENTRADA_logar("Iniciando módulo de entrada", -1);
    entrada.janela = nullptr;
    std::fill(entrada.listas, entrada.listas + ENTRADA_LISTAS, 0u);
    if (char* erro = engine_registrarModulo(ENTRADA_MODULO)) {
        ENTRADA_logar("Falha ao iniciar módulo de entrada", -1);
        ENTRADA_logar(erro, -1);
        return 0;
    }
    entrada.janela = janela;
    entrada.alca = janela ? janela->getSystemHandle() : sf::WindowHandle();
    sf::Vector2i ponteiro = ENTRADA_ponteiro();
    fisica_criarCorpo(ENTRADA_CORPO_PONTEIRO, (longo)((sf::Uint32)ponteiro.x * 10u),
                      (longo)((sf::Uint32)ponteiro.y * 10u));
    for (unsigned& lista : entrada.listas) lista = engine_criarVetorPersistente(ENTRADA_MODULO);
    entrada.foco = 'S';
    entrada.dispositivo = ENTRADA_TECLADO;
    entrada.elemento = 0;
    entrada.texto.clear();
    entrada.mouseMovido = false;
    ENTRADA_esquecerSegurados();
    ENTRADA_logar("Módulo de entrada iniciado com sucesso", -1);
    return 1;
}

int entrada_atualizar() {
    ENTRADA_logar("Atualizando modulo de entrada", -1);
    if (entrada.janela) {
        ENTRADA_janelaRecriada();
        // Every frame, moved or not, so body 1 stays under the pointer.
        sf::Vector2i ponteiro = ENTRADA_ponteiro();
        engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                      ENTRADA_CORPO_PONTEIRO,
                                      (longo)((sf::Uint32)ponteiro.x * 10u));
        engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                      ENTRADA_CORPO_PONTEIRO,
                                      (longo)((sf::Uint32)ponteiro.y * 10u));
    }
    ENTRADA_comecarAtualizacao();
    sf::Event evento;
    if (entrada.fonte)
        while (entrada.fonte(&evento)) ENTRADA_tratarEvento(evento);
    else
        while (entrada.janela && entrada.janela->pollEvent(evento)) ENTRADA_tratarEvento(evento);
    ENTRADA_logar("Modulo de entrada atualizaco com sucesso", -1);
    return 1;
}

unsigned entrada_criarEventoFechar(unsigned entidade, const char* funcao) {
    return ENTRADA_criarEvento(ENTRADA_FECHAR, entidade, funcao, "entrada_criarEventoFechar");
}
unsigned entrada_criarEventoFoco(unsigned entidade, const char* funcao) {
    return ENTRADA_criarEvento(ENTRADA_FOCO, entidade, funcao, "entrada_criarEventoFoco");
}
unsigned entrada_criarEventoTexto(unsigned entidade, const char* funcao) {
    return ENTRADA_criarEvento(ENTRADA_TEXTO, entidade, funcao, "entrada_criarEventoTexto");
}
unsigned entrada_criarEventoPressionar(unsigned entidade, const char* funcao) {
    return ENTRADA_criarEvento(ENTRADA_PRESSIONAR, entidade, funcao,
                               "entrada_criarEventoPressionar");
}
unsigned entrada_criarEventoSoltar(unsigned entidade, const char* funcao) {
    return ENTRADA_criarEvento(ENTRADA_SOLTAR, entidade, funcao, "entrada_criarEventoSoltar");
}
unsigned entrada_criarEventoEixo(unsigned entidade, const char* funcao) {
    return ENTRADA_criarEvento(ENTRADA_EIXO, entidade, funcao, "entrada_criarEventoEixo");
}
unsigned entrada_criarEventoDispositivos(unsigned entidade, const char* funcao) {
    return ENTRADA_criarEvento(ENTRADA_DISPOSITIVOS, entidade, funcao,
                               "entrada_criarEventoDispositivos");
}

char* entrada_destruirEventoFechar(unsigned id) {
    return ENTRADA_destruirEvento(ENTRADA_FECHAR, id);
}
char* entrada_destruirEventoFoco(unsigned id) {
    return ENTRADA_destruirEvento(ENTRADA_FOCO, id);
}
char* entrada_destruirEventoTexto(unsigned id) {
    return ENTRADA_destruirEvento(ENTRADA_TEXTO, id);
}
char* entrada_destruirEventoPressionar(unsigned id) {
    return ENTRADA_destruirEvento(ENTRADA_PRESSIONAR, id);
}
char* entrada_destruirEventoSoltar(unsigned id) {
    return ENTRADA_destruirEvento(ENTRADA_SOLTAR, id);
}
char* entrada_destruirEventoEixo(unsigned id) {
    return ENTRADA_destruirEvento(ENTRADA_EIXO, id);
}
char* entrada_destruirEventoDispositivos(unsigned id) {
    return ENTRADA_destruirEvento(ENTRADA_DISPOSITIVOS, id);
}

char entrada_pegarFoco() {
    return entrada.foco;
}

char* entrada_pegarTexto() {
    return entrada.texto.data();
}

unsigned entrada_pegarDispositivo() {
    return entrada.dispositivo;
}

int entrada_pegarElemento() {
    return entrada.elemento;
}

longo entrada_pegarValor(unsigned dispositivo, unsigned elemento) {
    if (dispositivo == ENTRADA_MOUSE) {
        if (elemento > ENTRADA_MOUSE_EIXO_Y) return 0;
        longo posicao = engine_propriedade_pegarValor(
            FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X + elemento - ENTRADA_MOUSE_EIXO_X,
            ENTRADA_CORPO_PONTEIRO, nullptr);
        longo x, y, largura, altura;
        video_pegarQuadro(&x, &y, &largura, &altura);
        longo tamanho = elemento == ENTRADA_MOUSE_EIXO_X ? largura : altura;
        // No window size yet: nothing to scale by.
        if (tamanho <= 0) return 0;
        longo escalado = (longo)((sf::Uint32)posicao * 200u) / tamanho;
        return (longo)((sf::Uint32)escalado - 1000u);
    }
    if (!ENTRADA_joystickValido(dispositivo) || elemento >= sf::Joystick::AxisCount) return 0;
    unsigned j = dispositivo - ENTRADA_JOYSTICK;
    float valor = entrada.fonte ? entrada.eixos[j][elemento]
                                : sf::Joystick::getAxisPosition(j, (sf::Joystick::Axis)elemento);
    return (longo)(valor * 10.0f);
}

char entrada_pegarBotaoPressionado(unsigned dispositivo, unsigned elemento) {
    bool pressionado = false;
    if (dispositivo == ENTRADA_TECLADO) {
        pressionado = elemento < sf::Keyboard::KeyCount &&
                      (entrada.fonte ? entrada.teclas[elemento]
                                     : sf::Keyboard::isKeyPressed((sf::Keyboard::Key)elemento));
    } else if (dispositivo == ENTRADA_MOUSE) {
        // The wheel's elements have no held state.
        pressionado = elemento < sf::Mouse::ButtonCount &&
                      (entrada.fonte ? entrada.botoesMouse[elemento]
                                     : sf::Mouse::isButtonPressed((sf::Mouse::Button)elemento));
    } else if (ENTRADA_joystickValido(dispositivo)) {
        unsigned j = dispositivo - ENTRADA_JOYSTICK;
        pressionado = elemento < sf::Joystick::ButtonCount &&
                      (entrada.fonte ? entrada.botoesJoystick[j][elemento]
                                     : sf::Joystick::isButtonPressed(j, elemento));
    }
    return pressionado ? 'S' : 'N';
}

char entrada_pegarDispositivoConectado(unsigned dispositivo) {
    if (dispositivo == ENTRADA_TECLADO || dispositivo == ENTRADA_MOUSE) return 'S';
    if (!ENTRADA_joystickValido(dispositivo)) return 'N';
    unsigned j = dispositivo - ENTRADA_JOYSTICK;
    if (entrada.fonte && entrada.joystickUsado[j]) return 'S';
    return sf::Joystick::isConnected(j) ? 'S' : 'N';
}

void entrada_mudarFonte(entrada_fonte fonte, entrada_observador observador) {
    entrada.fonte = fonte;
    entrada.observador = observador;
    ENTRADA_esquecerSegurados();
}

int entrada_fechar() {
    if (entrada.janela) entrada.janela->close();
    return 0;
}
