// A real window under the virtual display, driven by input synthesized through XTEST: key
// presses, the pointer and the close request travel through the X server to the handlers.
#include "input/entrada_fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <functional>
#include <unistd.h>

#include "core/entidades.h"
#include "core/entidades_interno.h"

namespace {

using namespace entrada_teste;

char* semConteudo() {
    return nullptr;
}

// The test entity's functions, recorded under their own names.
void* pressionar(unsigned id) {
    return registrarChamada(id, "pressionar");
}
void* soltar(unsigned id) {
    return registrarChamada(id, "soltar");
}
void* texto(unsigned id) {
    return registrarChamada(id, "texto");
}
void* fechar(unsigned id) {
    return registrarChamada(id, "fechar");
}
void* eixo(unsigned id) {
    return registrarChamada(id, "eixo");
}

// A recording's input, as the game's: the window's own events, each heard by the observer.
sf::RenderWindow* janelaGravada = nullptr;
std::vector<sf::Event>& ouvidos() {
    static std::vector<sf::Event> lista;
    return lista;
}
bool fonteDaJanela(sf::Event* e) {
    while (janelaGravada && janelaGravada->pollEvent(*e)) {
        switch (e->type) {
        case sf::Event::MouseMoved:
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased:
        case sf::Event::MouseWheelMoved: break; // a script cannot hold them
        default: return true;
        }
    }
    return false;
}
void ouvir(const sf::Event& e) {
    ouvidos().push_back(e);
}

class EntradaJanela : public EntradaTeste {
  protected:
    void SetUp() override {
        x = conectarX();
        ASSERT_NE(x, nullptr);
        int evento, erro, maior, menor;
        ASSERT_TRUE(XTestQueryExtension(x, &evento, &erro, &maior, &menor));
        engine_iniciar(true);
        // The video module knows the window, so the picture's place in it follows resizes.
        video_iniciar('N', 'N', 'S', &janela);
        largura = video_pegarLargura();
        altura = video_pegarAltura();
        janela.create(sf::VideoMode((unsigned)largura, (unsigned)altura), "entrada",
                      0u); // no decorations; X11 defines None as a macro
        janela.setKeyRepeatEnabled(false);
        // The whole window on screen, so the pointer can reach every pixel of it.
        janela.setPosition(sf::Vector2i(0, 0));
        iniciar(&janela);
        // Handlers reach a real entity through the entities module.
        ENTRADA_mudarChamador(nullptr);
        entidades_mudarRegistro(semConteudo);
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
        unsigned modelo = entidades_criarModelo(nullptr);
        const struct {
            const char* nome;
            entidades_funcao funcao;
        } funcoes[] = {{"Pressionar", pressionar},
                       {"soltar", soltar},
                       {"texto", texto},
                       {"fechar", fechar},
                       {"eixo", eixo}};
        for (const auto& f : funcoes)
            ASSERT_EQ(entidades_modelo_criarFuncao(modelo, f.nome, f.funcao), nullptr);
        entidade = entidades_criarEntidade(modelo, 0, 0);
        ASSERT_NE(entidade, 0u);
        alca = (Window)janela.getSystemHandle();
        XMapRaised(x, alca);
        XSync(x, False);
        ASSERT_NO_FATAL_FAILURE(darTeclado());
        apontar(largura / 2, altura / 2);
        // Whatever the window received while opening is not part of the tests.
        entrada_atualizar();
        chamadas().clear();
    }

    void TearDown() override {
        entrada_mudarFonte(nullptr);
        janelaGravada = nullptr;
        if (janela.isOpen()) janela.close();
        entidades_mudarRegistro(nullptr);
        EntradaTeste::TearDown();
    }

    // Gives the keyboard to the window once it is viewable (the X server refuses it before).
    void darTeclado() {
        alca = (Window)janela.getSystemHandle();
        XWindowAttributes atributos;
        for (int i = 0; i < 500; i++) {
            XGetWindowAttributes(x, alca, &atributos);
            if (atributos.map_state == IsViewable) break;
            usleep(10000);
        }
        ASSERT_EQ(atributos.map_state, IsViewable);
        XSetInputFocus(x, alca, RevertToParent, CurrentTime);
        XSync(x, False);
    }

    // Moves the pointer to (px, py) inside the window.
    void apontar(int px, int py) {
        int raizX, raizY;
        Window filho;
        XTranslateCoordinates(x, alca, DefaultRootWindow(x), px, py, &raizX, &raizY, &filho);
        XTestFakeMotionEvent(x, DefaultScreen(x), raizX, raizY, CurrentTime);
        XSync(x, False);
    }

    void botao(unsigned numero, bool pressionado) {
        XTestFakeButtonEvent(x, numero, pressionado, CurrentTime);
        XSync(x, False);
    }

    void tecla(KeySym simbolo, bool pressionada) {
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, simbolo), pressionada, CurrentTime);
        XSync(x, False);
    }

    void pedirFechamento() {
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = alca;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)XInternAtom(x, "WM_DELETE_WINDOW", False);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, alca, False, NoEventMask, &e);
        XSync(x, False);
    }

    // Runs frames until pronto holds; the X server delivers asynchronously.
    bool atualizarAte(const std::function<bool()>& pronto) {
        for (int i = 0; i < 500; i++) {
            entrada_atualizar();
            if (pronto()) return true;
            usleep(10000);
        }
        return false;
    }

    bool chamou(const char* funcao) {
        for (const Chamada& c : chamadas())
            if (c.funcao == funcao) return true;
        return false;
    }

    Window alca = 0;
    unsigned entidade = 0;
    sf::RenderWindow janela;
    longo largura = 0, altura = 0;
};

TEST_F(EntradaJanela, TeclaRealChegaAosHandlers) {
    entrada_criarEventoPressionar(entidade, "pressionar");
    entrada_criarEventoSoltar(entidade, "soltar");
    entrada_criarEventoTexto(entidade, "texto");

    tecla(XK_Right, true);
    ASSERT_TRUE(atualizarAte([&] { return chamou("pressionar"); }));
    EXPECT_EQ(chamadas().back().entidade, entidade);
    EXPECT_EQ(chamadas().back().dispositivo, ENTRADA_TECLADO);
    EXPECT_EQ(chamadas().back().elemento, ENTRADA_TECLA_DIREITA);
    EXPECT_EQ(entrada_pegarBotaoPressionado(ENTRADA_TECLADO, ENTRADA_TECLA_DIREITA), 'S');
    tecla(XK_Right, false);
    ASSERT_TRUE(atualizarAte([&] { return chamou("soltar"); }));
    EXPECT_EQ(chamadas().back().elemento, 72);
    EXPECT_EQ(entrada_pegarBotaoPressionado(ENTRADA_TECLADO, ENTRADA_TECLA_DIREITA), 'N');

    chamadas().clear();
    tecla(XK_a, true);
    tecla(XK_a, false);
    ASSERT_TRUE(atualizarAte([&] { return chamou("texto") && chamou("soltar"); }));
    for (const Chamada& c : chamadas()) {
        if (c.funcao == "texto")
            EXPECT_EQ(c.texto, "a");
        else
            EXPECT_EQ(c.elemento, 0);
    }
}

TEST_F(EntradaJanela, PedidoDeFechamentoComESemHandler) {
    unsigned id = entrada_criarEventoFechar(entidade, "fechar");
    pedirFechamento();
    ASSERT_TRUE(atualizarAte([&] { return chamou("fechar"); }));
    EXPECT_TRUE(janela.isOpen());

    EXPECT_EQ(entrada_destruirEventoFechar(id), nullptr);
    pedirFechamento();
    EXPECT_TRUE(atualizarAte([&] { return !janela.isOpen(); }));
    EXPECT_EQ(chamadas().size(), 1u);
}

TEST_F(EntradaJanela, FecharFechaAJanela) {
    EXPECT_EQ(entrada_fechar(), 0);
    EXPECT_FALSE(janela.isOpen());
}

// A game's title stays when the window is re-created, as the full-screen switch does.
TEST_F(EntradaJanela, TituloDoJogoFicaQuandoAJanelaERecriada) {
    auto titulo = [&] {
        sf::Event e; // reading events sends the window library's requests to the server
        while (janela.pollEvent(e)) {
        }
        XSync(x, False);
        char* nome = nullptr;
        std::string t;
        if (XFetchName(x, (Window)janela.getSystemHandle(), &nome) && nome) t = nome;
        if (nome) XFree(nome);
        return t;
    };
    EXPECT_EQ(video_mudarTitulo("Caixas"), 0);
    EXPECT_EQ(titulo(), "Caixas");
    video_criarJanela();
    EXPECT_EQ(titulo(), "Caixas");
    video_mudarTitulo(nullptr);
    video_criarJanela();
    EXPECT_EQ(titulo(), "Zembrasca");
}

TEST_F(EntradaJanela, CorpoDoPonteiroSegueOMouse) {
    entrada_criarEventoEixo(entidade, "eixo");
    const struct {
        int x, y;
    } pontos[] = {{(int)largura / 2, (int)altura / 2},
                  {0, 0},
                  {(int)largura - 1, (int)altura - 1},
                  {(int)largura / 4, (int)altura / 3}};
    for (const auto& p : pontos) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        apontar(p.x, p.y);
        ASSERT_TRUE(atualizarAte([&] {
            return engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                                 1, nullptr) /
                           10 ==
                       p.x &&
                   engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                                 1, nullptr) /
                           10 ==
                       p.y;
        }));
        longo px = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                                 1, nullptr);
        longo py = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                                 1, nullptr);
        EXPECT_EQ(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_X),
                  (longo)((int64_t)px * 200 / largura - 1000));
        EXPECT_EQ(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_Y),
                  (longo)((int64_t)py * 200 / altura - 1000));
    }
    // Centre and left edge, as the player sees them.
    apontar((int)largura / 2, 0);
    entrada_atualizar();
    EXPECT_NEAR(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_X), 0, 1);
    EXPECT_EQ(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_Y), -1000);
    apontar(0, 0);
    entrada_atualizar();
    EXPECT_EQ(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_X), -1000);
    EXPECT_TRUE(chamou("eixo"));
}

// Resized to another shape, the window shows the picture between black bars: the pointer's
// body and the axes count from the picture's corner and span the picture, not the window.
TEST_F(EntradaJanela, PonteiroRelativoAoQuadroNaoAsBarras) {
    unsigned lado = (unsigned)std::min(largura, altura);
    // The window knows its size from resize events the X server sends late; a late one from
    // the window's opening is taken in before the size is trusted.
    for (int i = 0; i < 20; i++) {
        janela.setSize(sf::Vector2u(lado, lado));
        usleep(100000);
        entrada_atualizar();
        if (janela.getSize() == sf::Vector2u(lado, lado)) break;
    }
    ASSERT_EQ(janela.getSize(), sf::Vector2u(lado, lado));
    longo qx, qy, qw, qh;
    video_pegarQuadro(&qx, &qy, &qw, &qh);
    EXPECT_EQ(qx, 0);
    EXPECT_EQ(qw, (longo)lado);
    EXPECT_EQ(qh, ((longo)lado * 720 + 640) / 1280);
    EXPECT_EQ(qy, ((longo)lado - qh) / 2);
    const struct {
        int x, y;         // in the window
        longo eixoX, eixoY; // the axes there
    } pontos[] = {
        {0, (int)qy, -1000, -1000},
        {(int)qw / 2, (int)(qy + qh / 2), 0, 0},
        {(int)qw - 1, (int)(qy + qh - 1), 1000, 1000},
    };
    for (const auto& p : pontos) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        apontar(p.x, p.y);
        ASSERT_TRUE(atualizarAte([&] {
            return engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                                 1, nullptr) == p.x * 10 &&
                   engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                                 1, nullptr) == (p.y - qy) * 10;
        }));
        EXPECT_NEAR(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_X), p.eixoX, 5);
        EXPECT_NEAR(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_Y), p.eixoY, 5);
    }
    // On the bar above the picture: above its top edge.
    apontar((int)qw / 2, (int)qy / 2);
    ASSERT_TRUE(atualizarAte([&] {
        return engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y, 1,
                                             nullptr) < 0;
    }));
    EXPECT_LT(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_Y), -1000);
}

// Keys, mouse buttons held when the window loses the focus reach the release handlers as
// real releases would (their real releases happen in another window and never arrive).
TEST_F(EntradaJanela, FocoPerdidoSoltaOQueEstaApertado) {
    entrada_criarEventoSoltar(entidade, "soltar");
    entrada_criarEventoPressionar(entidade, "Pressionar");
    tecla(XK_Right, true);
    tecla(XK_a, true);
    ASSERT_TRUE(atualizarAte([&] {
        int n = 0;
        for (const Chamada& c : chamadas()) n += c.funcao == "pressionar";
        return n == 2;
    }));
    chamadas().clear();
    // Another window takes the keyboard; the keys are let go there.
    Window outra = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 50, 50, 0, 0, 0);
    XMapRaised(x, outra);
    XSync(x, False);
    XWindowAttributes atributos;
    for (int i = 0; i < 500; i++) {
        XGetWindowAttributes(x, outra, &atributos);
        if (atributos.map_state == IsViewable) break;
        usleep(10000);
    }
    XSetInputFocus(x, outra, RevertToParent, CurrentTime);
    XSync(x, False);
    tecla(XK_Right, false);
    tecla(XK_a, false);
    ASSERT_TRUE(atualizarAte([&] { return entrada_pegarFoco() == 'N'; }));
    std::vector<int> soltas;
    for (const Chamada& c : chamadas())
        if (c.funcao == "soltar") {
            EXPECT_EQ(c.dispositivo, ENTRADA_TECLADO);
            EXPECT_EQ(c.foco, 'S') << "released before the focus is gone";
            soltas.push_back(c.elemento);
        }
    std::sort(soltas.begin(), soltas.end());
    EXPECT_EQ(soltas, std::vector<int>({sf::Keyboard::A, sf::Keyboard::Right}));
    // Nothing is released twice when the focus comes back.
    chamadas().clear();
    XSetInputFocus(x, alca, RevertToParent, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(atualizarAte([&] { return entrada_pegarFoco() == 'S'; }));
    EXPECT_FALSE(chamou("soltar"));
    XDestroyWindow(x, outra);
    XSync(x, False);
}

// Scripts and recordings cannot replay the real pointer: there body 1 rests at the picture's
// corner and no real mouse button is held, wherever the pointer is and whatever it presses.
TEST_F(EntradaJanela, ComFonteOPonteiroRealNaoChegaAoJogo) {
    janelaGravada = &janela;
    entrada_mudarFonte(fonteDaJanela, ouvir);
    apontar((int)largura / 2, (int)altura / 3);
    botao(Button1, true);
    for (int i = 0; i < 20; i++) {
        entrada_atualizar();
        usleep(10000);
    }
    EXPECT_EQ(engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, 1,
                                            nullptr),
              0);
    EXPECT_EQ(engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_Y, 1,
                                            nullptr),
              0);
    EXPECT_EQ(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_X), -1000);
    EXPECT_EQ(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_Y), -1000);
    EXPECT_EQ(entrada_pegarBotaoPressionado(ENTRADA_MOUSE, ENTRADA_MOUSE_ESQUERDO), 'N');
    // Back to the window: body 1 follows the pointer again, and the button is held.
    entrada_mudarFonte(nullptr);
    EXPECT_TRUE(atualizarAte([&] {
        return engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, 1,
                                             nullptr) == largura / 2 * 10;
    }));
    EXPECT_EQ(entrada_pegarBotaoPressionado(ENTRADA_MOUSE, ENTRADA_MOUSE_ESQUERDO), 'S');
    botao(Button1, false);
}

// The full-screen switch re-creates the window, and Alt and Enter are let go while neither the
// old window nor the new one has the keyboard: their releases never arrive, nor does the old
// window's focus loss. What the old window held is let go through the handlers as when the
// focus goes, so Alt is not left held for every later Enter.
TEST_F(EntradaJanela, JanelaRecriadaSoltaOQueEstavaApertado) {
    for (bool gravando : {false, true}) {
        SCOPED_TRACE(gravando ? "recording" : "window");
        janelaGravada = &janela;
        entrada_mudarFonte(gravando ? fonteDaJanela : nullptr, gravando ? ouvir : nullptr);
        ouvidos().clear();
        entrada_criarEventoPressionar(entidade, "Pressionar");
        entrada_criarEventoSoltar(entidade, "soltar");
        ASSERT_NO_FATAL_FAILURE(darTeclado());
        tecla(XK_Alt_L, true);
        tecla(XK_Return, true);
        ASSERT_TRUE(atualizarAte([&] {
            int n = 0;
            for (const Chamada& c : chamadas()) n += c.funcao == "pressionar";
            return n == 2;
        }));
        chamadas().clear();
        // The keyboard leaves the old window and the keys are let go; then the window is
        // re-created, before the game heard of either.
        XSetInputFocus(x, None, RevertToNone, CurrentTime);
        tecla(XK_Return, false);
        tecla(XK_Alt_L, false);
        video_criarJanela();
        for (int i = 0; i < 10; i++) {
            entrada_atualizar();
            usleep(10000);
        }
        std::vector<int> soltas;
        for (const Chamada& c : chamadas())
            if (c.funcao == "soltar") soltas.push_back(c.elemento);
        std::sort(soltas.begin(), soltas.end());
        EXPECT_EQ(soltas, std::vector<int>({sf::Keyboard::LAlt, sf::Keyboard::Enter}));
        EXPECT_EQ(entrada_pegarBotaoPressionado(ENTRADA_TECLADO, ENTRADA_TECLA_ALT_ESQUERDO), 'N');
        if (gravando) {
            // The recording writes the releases down, so its replay lets go at the same frame.
            int soltasOuvidas = 0;
            for (const sf::Event& e : ouvidos()) soltasOuvidas += e.type == sf::Event::KeyReleased;
            EXPECT_EQ(soltasOuvidas, 2);
        }
        chamadas().clear();
        entrada_destruirEventoPressionar(1);
        entrada_destruirEventoSoltar(1);
    }
}

} // namespace
