// The input module fed with window events directly: which handlers run, in which order, and
// what they read.
#include "input/entrada_fixture.h"

#include <climits>
#include <cstdint>

#include "arquivo/plataforma.h"

namespace {

using namespace entrada_teste;

// The shape of every entrada_criarEvento* function: an entity and a handler name go in, and the
// handler's id in that kind's list comes out, or 0 when the handler is refused (a null name, for
// one).
typedef unsigned (*Criar)(unsigned, const char*);
// The shape of every entrada_destruirEvento* function: it returns null when the id was removed,
// and otherwise the message "Posicao invalida".
typedef char* (*Destruir)(unsigned);

// One handler kind for the table tests. nome is both the label shown in failures and the function
// name registered, so each recorded call can be matched to its kind.
struct Tipo {
    const char* nome;
    Criar criar;
    Destruir destruir;
    // An event that fires this kind's list and no other kind's.
    sf::Event disparo;
};

// The position is a fixed 50; the tests read only the device and element that the event reports.
sf::Event joystickMovido(unsigned joystick, sf::Joystick::Axis eixo) {
    sf::Event e = evento(sf::Event::JoystickMoved);
    e.joystickMove.joystickId = joystick;
    e.joystickMove.axis = eixo;
    e.joystickMove.position = 50.0f;
    return e;
}

sf::Event joystickBotao(sf::Event::EventType tipo, unsigned joystick, unsigned botao) {
    sf::Event e = evento(tipo);
    e.joystickButton.joystickId = joystick;
    e.joystickButton.button = botao;
    return e;
}

sf::Event joystickConexao(sf::Event::EventType tipo, unsigned joystick) {
    sf::Event e = evento(tipo);
    e.joystickConnect.joystickId = joystick;
    return e;
}

sf::Event mouseBotao(sf::Event::EventType tipo, sf::Mouse::Button botao) {
    sf::Event e = evento(tipo);
    e.mouseButton.button = botao;
    return e;
}

// Positive and negative deltas are different wheel elements, and each unit of delta is one step,
// as RodaPressionaESoltaUmaVezPorPasso checks.
sf::Event roda(int delta) {
    sf::Event e = evento(sf::Event::MouseWheelMoved);
    e.mouseWheel.delta = delta;
    return e;
}

sf::Event mouseMovido(int x, int y) {
    sf::Event e = evento(sf::Event::MouseMoved);
    e.mouseMove.x = x;
    e.mouseMove.y = y;
    return e;
}

// Built once and kept, so every test sees the same seven kinds, each with an event that only it
// answers.
const std::vector<Tipo>& tipos() {
    static const std::vector<Tipo> lista = {
        {"fechar", entrada_criarEventoFechar, entrada_destruirEventoFechar,
         evento(sf::Event::Closed)},
        {"foco", entrada_criarEventoFoco, entrada_destruirEventoFoco, evento(sf::Event::LostFocus)},
        {"texto", entrada_criarEventoTexto, entrada_destruirEventoTexto, texto('x')},
        {"pressionar", entrada_criarEventoPressionar, entrada_destruirEventoPressionar,
         tecla(sf::Event::KeyPressed, sf::Keyboard::Right)},
        {"soltar", entrada_criarEventoSoltar, entrada_destruirEventoSoltar,
         tecla(sf::Event::KeyReleased, sf::Keyboard::Right)},
        {"eixo", entrada_criarEventoEixo, entrada_destruirEventoEixo,
         joystickMovido(0, sf::Joystick::X)},
        {"dispositivos", entrada_criarEventoDispositivos, entrada_destruirEventoDispositivos,
         joystickConexao(sf::Event::JoystickConnected, 0)},
    };
    return lista;
}

// Only the names of the recorded calls, in call order, so a test can compare the order of calls
// with a single vector.
std::vector<std::string> funcoes() {
    std::vector<std::string> nomes;
    for (const Chamada& c : chamadas()) nomes.push_back(c.funcao);
    return nomes;
}

// Every kind's event reaches that kind's handlers and no other kind's.
TEST_F(EntradaTeste, CadaEventoChamaSoASuaLista) {
    // Ids are counted per kind: the first handler of each of the seven lists gets 1, even though
    // handlers of other kinds were created before it.
    for (const Tipo& t : tipos()) ASSERT_EQ(t.criar(7, t.nome), 1u) << t.nome;
    for (const Tipo& t : tipos()) {
        chamadas().clear();
        // Handlers run inside ENTRADA_tratarEvento, so their calls are already recorded by the
        // time it returns.
        ENTRADA_tratarEvento(t.disparo);
        ASSERT_EQ(chamadas().size(), 1u) << t.nome;
        EXPECT_EQ(chamadas()[0].entidade, 7u);
        EXPECT_EQ(chamadas()[0].funcao, t.nome);
    }
}

TEST_F(EntradaTeste, HandlerDestruidoNaoEChamadoEIdERecusado) {
    for (const Tipo& t : tipos()) {
        SCOPED_TRACE(t.nome);
        // Within one kind's list, ids go 1, 2, 3 in creation order, because the previous pass
        // destroyed all of its own handlers.
        unsigned a = t.criar(2, "a"), b = t.criar(3, "b"), c = t.criar(4, "c");
        EXPECT_EQ(a, 1u);
        EXPECT_EQ(b, 2u);
        EXPECT_EQ(c, 3u);
        EXPECT_EQ(t.destruir(b), nullptr);
        chamadas().clear();
        ENTRADA_tratarEvento(t.disparo);
        // With b gone, the list runs newest first, c then a, and skips the freed slot.
        EXPECT_EQ(funcoes(), (std::vector<std::string>{"c", "a"}));
        // Id 0, the freed id, an id never handed out (4) and a far one (1000) all get the same
        // message and change nothing.
        for (unsigned id : {0u, b, 4u, 1000u}) EXPECT_STREQ(t.destruir(id), "Posicao invalida");
        // The freed id is handed out again.
        EXPECT_EQ(t.criar(5, "d"), b);
        // Destroying all three, including the reused b, empties the list, so the event below
        // reaches nobody.
        EXPECT_EQ(t.destruir(a), nullptr);
        EXPECT_EQ(t.destruir(b), nullptr);
        EXPECT_EQ(t.destruir(c), nullptr);
        chamadas().clear();
        ENTRADA_tratarEvento(t.disparo);
        EXPECT_TRUE(chamadas().empty());
    }
}

TEST_F(EntradaTeste, HandlerSemNomeNaoERegistrado) {
    // A null handler name gets id 0, and nothing is added to the list.
    for (const Tipo& t : tipos()) EXPECT_EQ(t.criar(2, nullptr), 0u) << t.nome;
}

TEST_F(EntradaTeste, ListaChamadaDoUltimoAoPrimeiroEDuplicadoDuasVezes) {
    // Registering the same entity and name twice keeps both entries: the key press gives three
    // calls, with the newest registration called first.
    entrada_criarEventoPressionar(2, "primeiro");
    entrada_criarEventoPressionar(3, "segundo");
    entrada_criarEventoPressionar(2, "primeiro");
    ENTRADA_tratarEvento(tecla(sf::Event::KeyPressed, sf::Keyboard::A));
    ASSERT_EQ(chamadas().size(), 3u);
    EXPECT_EQ(chamadas()[0].entidade, 2u);
    EXPECT_EQ(chamadas()[0].funcao, "primeiro");
    EXPECT_EQ(chamadas()[1].entidade, 3u);
    EXPECT_EQ(chamadas()[1].funcao, "segundo");
    EXPECT_EQ(chamadas()[2].entidade, 2u);
    EXPECT_EQ(chamadas()[2].funcao, "primeiro");
}

// A handler that removes an earlier handler of its list while the list is being called.
unsigned alvoRemovido;
char* removerAlvo(unsigned entidade, const char* funcao) {
    registrarChamada(entidade, funcao);
    // Destroys the handler whose id the test stored, from inside the list that is running.
    if (std::string(funcao) == "remove") entrada_destruirEventoPressionar(alvoRemovido);
    return nullptr;
}

TEST_F(EntradaTeste, HandlerRemovidoDuranteAChamadaNaoEChamado) {
    ENTRADA_mudarChamador(removerAlvo);
    // alvo is created first, so in a list called newest first it would run after remove. remove
    // destroys it before its turn, and only remove is recorded.
    alvoRemovido = entrada_criarEventoPressionar(2, "alvo");
    entrada_criarEventoPressionar(3, "remove");
    ENTRADA_tratarEvento(tecla(sf::Event::KeyPressed, sf::Keyboard::A));
    EXPECT_EQ(funcoes(), (std::vector<std::string>{"remove"}));
}

struct CasoBotao {
    const char* nome;
    sf::Event evento;
    const char* lista;
    // The expected device: the keyboard, the mouse, or ENTRADA_JOYSTICK plus the joystick's
    // number.
    unsigned dispositivo;
    // The expected element; -1 stands for a key with no code of its own.
    int elemento;
};

TEST_F(EntradaTeste, BotoesEEixosDizemDispositivoEElemento) {
    const CasoBotao casos[] = {
        {"tecla A", tecla(sf::Event::KeyPressed, sf::Keyboard::A), "pressionar", ENTRADA_TECLADO,
         ENTRADA_TECLA_A},
        {"tecla Direita", tecla(sf::Event::KeyPressed, sf::Keyboard::Right), "pressionar",
         ENTRADA_TECLADO, ENTRADA_TECLA_DIREITA},
        {"soltar Espaco", tecla(sf::Event::KeyReleased, sf::Keyboard::Space), "soltar",
         ENTRADA_TECLADO, ENTRADA_TECLA_ESPACO},
        {"tecla sem nome", tecla(sf::Event::KeyPressed, sf::Keyboard::Unknown), "pressionar",
         ENTRADA_TECLADO, -1},
        {"Pause", tecla(sf::Event::KeyReleased, sf::Keyboard::Pause), "soltar", ENTRADA_TECLADO,
         ENTRADA_TECLA_PAUSA},
        {"mouse esquerdo", mouseBotao(sf::Event::MouseButtonPressed, sf::Mouse::Left), "pressionar",
         ENTRADA_MOUSE, ENTRADA_MOUSE_ESQUERDO},
        {"mouse extra 2", mouseBotao(sf::Event::MouseButtonReleased, sf::Mouse::XButton2), "soltar",
         ENTRADA_MOUSE, ENTRADA_MOUSE_EXTRA_2},
        {"joystick 0 botao 0", joystickBotao(sf::Event::JoystickButtonPressed, 0, 0), "pressionar",
         ENTRADA_JOYSTICK, 0},
        {"joystick 7 botao 31", joystickBotao(sf::Event::JoystickButtonReleased, 7, 31), "soltar",
         ENTRADA_JOYSTICK + 7, 31},
        {"joystick 1 PovY", joystickMovido(1, sf::Joystick::PovY), "eixo", ENTRADA_JOYSTICK + 1,
         ENTRADA_JOYSTICK_EIXO_POV_Y},
        {"joystick 0 X", joystickMovido(0, sf::Joystick::X), "eixo", ENTRADA_JOYSTICK,
         ENTRADA_JOYSTICK_EIXO_X},
    };
    // One handler for each list these events use; each case must reach exactly one of them.
    entrada_criarEventoPressionar(2, "pressionar");
    entrada_criarEventoSoltar(2, "soltar");
    entrada_criarEventoEixo(2, "eixo");
    for (const CasoBotao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        chamadas().clear();
        ENTRADA_tratarEvento(caso.evento);
        ASSERT_EQ(chamadas().size(), 1u);
        EXPECT_EQ(chamadas()[0].funcao, caso.lista);
        EXPECT_EQ(chamadas()[0].dispositivo, caso.dispositivo);
        EXPECT_EQ(chamadas()[0].elemento, caso.elemento);
        // The device and element stay readable after the event has been handled, not only inside
        // the handler.
        EXPECT_EQ(entrada_pegarDispositivo(), caso.dispositivo);
        EXPECT_EQ(entrada_pegarElemento(), caso.elemento);
    }
}

TEST_F(EntradaTeste, JoystickConectadoEDesconectadoComoDispositivo) {
    entrada_criarEventoDispositivos(2, "dispositivos");
    // This key press reaches no handler, since only the device list has one, but it sets the
    // element to K's value, 10, which the checks below expect to survive.
    ENTRADA_tratarEvento(tecla(sf::Event::KeyPressed, sf::Keyboard::K));
    ENTRADA_tratarEvento(joystickConexao(sf::Event::JoystickConnected, 0));
    // A disconnect gives the same call as a connect; only the joystick number inside the device
    // differs.
    ENTRADA_tratarEvento(joystickConexao(sf::Event::JoystickDisconnected, 3));
    ASSERT_EQ(chamadas().size(), 2u);
    EXPECT_EQ(chamadas()[0].dispositivo, ENTRADA_JOYSTICK + 0u);
    EXPECT_EQ(chamadas()[1].dispositivo, ENTRADA_JOYSTICK + 3u);
    // Device events leave the element of the last key alone.
    EXPECT_EQ(chamadas()[0].elemento, 10);
    EXPECT_EQ(chamadas()[1].elemento, 10);
}

TEST_F(EntradaTeste, RodaPressionaESoltaUmaVezPorPasso) {
    struct Caso {
        int delta;
        int elemento;
        unsigned passos;
    } casos[] = {{1, 5, 1}, {-3, 6, 3}, {2, 5, 2}, {-1, 6, 1}, {0, 0, 0}};
    // Each case gives a delta, the expected element and the number of press-release pairs. Delta 1
    // gives one pair on element 5, -3 gives three pairs on element 6, and 0 calls nothing.
    entrada_criarEventoPressionar(2, "pressionar");
    entrada_criarEventoSoltar(2, "soltar");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.delta);
        chamadas().clear();
        ENTRADA_tratarEvento(roda(caso.delta));
        // Each step is a press followed by its release, so delta -3 yields six calls that
        // alternate pressionar and soltar.
        ASSERT_EQ(chamadas().size(), 2 * caso.passos);
        for (unsigned i = 0; i < chamadas().size(); i++) {
            EXPECT_EQ(chamadas()[i].funcao, i % 2 == 0 ? "pressionar" : "soltar");
            EXPECT_EQ(chamadas()[i].dispositivo, ENTRADA_MOUSE);
            EXPECT_EQ(chamadas()[i].elemento, caso.elemento);
        }
        // The wheel has no held state, not even during its own event.
        EXPECT_EQ(entrada_pegarBotaoPressionado(ENTRADA_MOUSE, ENTRADA_MOUSE_RODA_LONGE), 'N');
        EXPECT_EQ(entrada_pegarBotaoPressionado(ENTRADA_MOUSE, ENTRADA_MOUSE_RODA_PERTO), 'N');
    }
}

TEST_F(EntradaTeste, SoOPrimeiroMovimentoDoMouseDaAtualizacaoConta) {
    entrada_criarEventoEixo(2, "eixo");
    for (int atualizacao = 0; atualizacao < 2; atualizacao++) {
        // Starts a new update, so the first mouse move after it counts again; the loop's second
        // pass checks this.
        ENTRADA_comecarAtualizacao();
        chamadas().clear();
        ENTRADA_tratarEvento(mouseMovido(10, 20));
        ENTRADA_tratarEvento(mouseMovido(30, 40));
        ENTRADA_tratarEvento(mouseMovido(50, 60));
        // Three moves give two calls, both from the first move: one for the X axis and one for the
        // Y axis.
        ASSERT_EQ(chamadas().size(), 2u);
        EXPECT_EQ(chamadas()[0].dispositivo, ENTRADA_MOUSE);
        EXPECT_EQ(chamadas()[0].elemento, ENTRADA_MOUSE_EIXO_X);
        EXPECT_EQ(chamadas()[1].dispositivo, ENTRADA_MOUSE);
        EXPECT_EQ(chamadas()[1].elemento, ENTRADA_MOUSE_EIXO_Y);
    }
}

TEST_F(EntradaTeste, FocoPerdidoEGanho) {
    EXPECT_EQ(entrada_pegarFoco(), 'S');
    entrada_criarEventoFoco(2, "foco");
    ENTRADA_tratarEvento(evento(sf::Event::LostFocus));
    ENTRADA_tratarEvento(evento(sf::Event::GainedFocus));
    ASSERT_EQ(chamadas().size(), 2u);
    // Each focus handler reads the focus as already changed by its own event.
    EXPECT_EQ(chamadas()[0].foco, 'N');
    EXPECT_EQ(chamadas()[1].foco, 'S');
}

// A restarted module starts with nothing held: what the last run held is not let go again
// when the focus goes.
TEST_F(EntradaTeste, ReiniciadaNadaFicaSegurado) {
    ENTRADA_tratarEvento(tecla(sf::Event::KeyPressed, sf::Keyboard::K));
    ENTRADA_tratarEvento(mouseBotao(sf::Event::MouseButtonPressed, sf::Mouse::Left));
    ENTRADA_tratarEvento(joystickBotao(sf::Event::JoystickButtonPressed, 0, 3));
    ENTRADA_tratarEvento(joystickMovido(1, sf::Joystick::X));
    // Restarts every module and clears the recorded calls, as SetUp does; nothing pressed before
    // this line may survive it.
    iniciar(nullptr);
    for (const Tipo& t : tipos()) t.criar(2, t.nome);
    // Losing the focus lets held things go through the release handlers, as the window tests show.
    // After the restart nothing is held, so only foco runs.
    ENTRADA_tratarEvento(evento(sf::Event::LostFocus));
    EXPECT_EQ(funcoes(), std::vector<std::string>{"foco"});
}

TEST_F(EntradaTeste, EventosSemEfeito) {
    for (const Tipo& t : tipos()) t.criar(2, t.nome);
    // Sets the device and element to the keyboard and D, which the ignored events below must leave
    // in place.
    ENTRADA_tratarEvento(tecla(sf::Event::KeyPressed, sf::Keyboard::D));
    chamadas().clear();
    for (sf::Event::EventType tipo :
         {sf::Event::Resized, sf::Event::MouseEntered, sf::Event::MouseLeft,
          sf::Event::MouseWheelScrolled, sf::Event::TouchBegan, sf::Event::SensorChanged})
        ENTRADA_tratarEvento(evento(tipo));
    // None of these six event types calls any list.
    EXPECT_TRUE(chamadas().empty());
    EXPECT_EQ(entrada_pegarDispositivo(), ENTRADA_TECLADO);
    EXPECT_EQ(entrada_pegarElemento(), ENTRADA_TECLA_D);
}

TEST_F(EntradaTeste, EstadoInicial) {
    EXPECT_EQ(entrada_pegarFoco(), 'S');
    EXPECT_STREQ(entrada_pegarTexto(), "");
    EXPECT_EQ(entrada_pegarDispositivo(), ENTRADA_TECLADO);
    // The element starts at 0, the same number the A key reports.
    EXPECT_EQ(entrada_pegarElemento(), 0);
}

// --- Text ---

struct CasoTexto {
    const char* nome;
    std::vector<sf::Uint32> caracteres;
    // The text the paste reads in this case; CopiadoIlegivelNaoInsereNada covers an unreadable
    // clipboard.
    const char* copiado;
    // What the handlers read after each character.
    std::vector<std::string> textos;
};

TEST_F(EntradaTeste, TextoDaAtualizacao) {
    // 8 is backspace and 22 is Ctrl+V. Each character calls the text handler once, and the text
    // grows within the update: 'a', 0xE9, 8 reads "a", then "a" plus the two UTF-8 bytes of 0xE9,
    // then "a" again, because the backspace removes the whole two-byte letter. A backspace on
    // empty text is kept as a byte.
    const CasoTexto casos[] = {
        {"a e apagar", {'a', 8}, "", {"a", ""}},
        {"apagar sozinho", {8}, "", {"\x08"}},
        {"e acentuado e apagar", {0xE9, 8}, "", {"\xc3\xa9", ""}},
        {"apagar so o ultimo", {'a', 0xE9, 8}, "", {"a", "a\xc3\xa9", "a"}},
        {"apagar duas vezes", {'a', 'b', 8, 8}, "", {"a", "ab", "a", ""}},
        {"apagar no inicio fica",
         {8, 'a'},
         "",
         {"\x08", "\x08"
                  "a"}},
        {"colar no meio", {'a', 22, 'b'}, "XY", {"a", "aXY", "aXYb"}},
        {"colar sozinho", {22}, "copiado", {"copiado"}},
        {"colar vazio", {'a', 22}, "", {"a", "a"}},
        {"colar vazio sozinho", {22}, "", {""}},
        {"colar e apagar", {22, 8}, "ab", {"ab", "a"}},
        {"colado com apagar", {'a', 'b', 22}, "\x08", {"a", "ab", "a"}},
        // A Ctrl+V inside the clipboard is not pasted again by the next characters.
        {"colado com colar", {22, 'z', 'z'}, "x\x16y", {"xy", "xyz", "xyzz"}},
        // The clipboard's 8-bit text arrives as UTF-8, so a backspace takes a whole letter.
        {"latin-1 colado e apagar", {'x', 22, 8}, "\xe9", {"x", "x\xc3\xa9", "x"}},
        {"acao colado e apagado",
         {22, 8, 8},
         "a\xe7\xe3o",
         {"a\xc3\xa7\xc3\xa3o", "a\xc3\xa7\xc3\xa3", "a\xc3\xa7"}},
        {"simbolo latin-1 sozinho", {22, 8}, "\xa9", {"\xc2\xa9", ""}},
        // Three- and four-byte characters go whole.
        {"euro e apagar", {'a', 0x20AC, 8}, "", {"a", "a\xe2\x82\xac", "a"}},
        {"emoji e apagar", {0x1F600, 8}, "", {"\xf0\x9f\x98\x80", ""}},
    };
    entrada_criarEventoTexto(2, "texto");
    for (const CasoTexto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Text belongs to one update, so each case starts from empty.
        ENTRADA_comecarAtualizacao();
        chamadas().clear();
        // A backspace inside the pasted text deletes like a typed one, while a Ctrl+V inside it is
        // dropped.
        copiado().texto = caso.copiado;
        for (sf::Uint32 c : caso.caracteres) ENTRADA_tratarEvento(texto(c));
        ASSERT_EQ(chamadas().size(), caso.textos.size());
        for (size_t i = 0; i < caso.textos.size(); i++)
            EXPECT_EQ(chamadas()[i].texto, caso.textos[i]);
        // The getter returns the text as the last handler saw it.
        EXPECT_EQ(entrada_pegarTexto(), caso.textos.back());
    }
}

TEST_F(EntradaTeste, CodificacaoUtf8) {
    // Each case sits at a UTF-8 length boundary: 0x7F is the last one-byte character and 0x80 the
    // first two-byte one, and 0x7FF/0x800 and 0xFFFF/0x10000 mark the next two limits. 0xD800,
    // 0xDBFF, anything past 0x10FFFF, and 0 append nothing.
    const struct {
        sf::Uint32 caractere;
        const char* bytes;
    } casos[] = {
        {0x41, "A"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0xD7FF, "\xed\x9f\xbf"},
        {0xD800, ""},
        {0xDBFF, ""},
        {0xDC00, "\xed\xb0\x80"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
        {0x110000, ""},
        {0xFFFFFFFF, ""},
        {0, ""},
    };
    entrada_criarEventoTexto(2, "texto");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caractere);
        // Restarts the text so that each case's bytes are read on their own.
        ENTRADA_comecarAtualizacao();
        chamadas().clear();
        ENTRADA_tratarEvento(texto(caso.caractere));
        // The text handlers are called even when nothing was appended.
        ASSERT_EQ(chamadas().size(), 1u);
        EXPECT_EQ(chamadas()[0].texto, caso.bytes);
    }
}

TEST_F(EntradaTeste, ColarLeOCopiadoUmaVezPorCtrlV) {
    entrada_criarEventoTexto(2, "texto");
    copiado().texto = "ok";
    for (sf::Uint32 c : std::vector<sf::Uint32>{'a', 22, 'b', 22}) ENTRADA_tratarEvento(texto(c));
    // Each Ctrl+V reads the clipboard once, so 'a', 22, 'b', 22 reads it twice and pastes "ok" in
    // both places.
    EXPECT_EQ(copiado().leituras, 2);
    EXPECT_STREQ(entrada_pegarTexto(), "aokbok");
}

TEST_F(EntradaTeste, CopiadoIlegivelNaoInsereNada) {
    entrada_criarEventoTexto(2, "texto");
    // lerCopiado then returns null; the paste adds nothing, while the characters around it still
    // arrive.
    copiado().texto = nullptr;
    for (sf::Uint32 c : std::vector<sf::Uint32>{'a', 22, 'b'}) ENTRADA_tratarEvento(texto(c));
    EXPECT_STREQ(entrada_pegarTexto(), "ab");
}

// The real clipboard through the platform module: its 8-bit text, pasted as UTF-8.
TEST_F(EntradaTeste, ColaDaAreaDeTransferencia) {
    // Without a test reader, the module reads the platform's clipboard.
    ENTRADA_mudarCopiado(nullptr);
    entrada_criarEventoTexto(2, "texto");
    // Each byte above 0x7F in this 8-bit string comes back as two UTF-8 bytes between the
    // brackets.
    plataforma_copiarTexto("a\xe7\xe3o");
    for (sf::Uint32 c : std::vector<sf::Uint32>{'[', 22, ']'}) ENTRADA_tratarEvento(texto(c));
    EXPECT_STREQ(entrada_pegarTexto(), "[a\xc3\xa7\xc3\xa3o]");
}

TEST_F(EntradaTeste, TextoValeAteAProximaAtualizacao) {
    ENTRADA_tratarEvento(texto('a'));
    // A key event in between does not clear the text.
    ENTRADA_tratarEvento(tecla(sf::Event::KeyPressed, sf::Keyboard::A));
    EXPECT_STREQ(entrada_pegarTexto(), "a");
    // entrada_atualizar empties the text, so typed text lasts for one update.
    entrada_atualizar();
    EXPECT_STREQ(entrada_pegarTexto(), "");
}

// --- Live queries ---

TEST_F(EntradaTeste, ValorDoMouseEmEscalaDaJanela) {
    // The window size in pixels. The positions below are tenths of a pixel, so the picture spans 0
    // to largura * 10.
    longo largura = video_pegarLargura(), altura = video_pegarAltura();
    ASSERT_GT(largura, 0);
    ASSERT_GT(altura, 0);
    // Positions in tenths of a pixel: left edge, centre, last pixel, right edge, outside.
    const longo posicoes[] = {
        0, largura * 5, largura * 10 - 10, largura * 10, -10, -largura * 10, largura * 20, 1, 7};
    for (unsigned elemento : {ENTRADA_MOUSE_EIXO_X, ENTRADA_MOUSE_EIXO_Y}) {
        longo tamanho = elemento == ENTRADA_MOUSE_EIXO_X ? largura : altura;
        for (longo base : posicoes) {
            // The table is built for the width; for Y each entry is scaled by altura / largura, so
            // it lands at the same fraction of the height.
            longo posicao = elemento == 0 ? base : base * altura / largura;
            // Body 1 is the pointer's body; writing its coordinate moves what the mouse axes
            // report.
            engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                          FISICA_CORPO_X + elemento, 1, posicao);
            // The scale uses the position as the registry gives it back.
            longo lido = engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO,
                                                       FISICA_CORPO_X + elemento, 1, nullptr);
            SCOPED_TRACE(lido);
            EXPECT_EQ(entrada_pegarValor(ENTRADA_MOUSE, elemento),
                      (longo)((int64_t)lido * 200 / tamanho - 1000));
        }
    }
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, 1,
                                  largura * 5);
    // The centre reads 0 within one unit; the left edge reads exactly -1000.
    EXPECT_NEAR(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_X), 0, 1);
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_X, 1, 0);
    EXPECT_EQ(entrada_pegarValor(ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_X), -1000);
}

TEST_F(EntradaTeste, ValoresForaDoAlcanceSaoZero) {
    const struct {
        unsigned dispositivo, elemento;
    } casos[] = {{ENTRADA_TECLADO, ENTRADA_TECLA_A},
                 {ENTRADA_TECLADO, ENTRADA_TECLA_DIREITA},
                 {ENTRADA_MOUSE, ENTRADA_MOUSE_EIXO_Y + 1},
                 {ENTRADA_MOUSE, UINT_MAX},
                 {ENTRADA_JOYSTICK, ENTRADA_JOYSTICK_EIXO_POV_Y + 1},
                 {ENTRADA_JOYSTICK, UINT_MAX},
                 {ENTRADA_JOYSTICK + 7, ENTRADA_JOYSTICK_EIXO_POV_Y + 1},
                 {ENTRADA_JOYSTICK + ENTRADA_JOYSTICKS, 0},
                 {100, 0},
                 {UINT_MAX, 0}};
    // Any query past a range reads 0: keys have no value, the mouse has only X and Y, joystick
    // axes end at PovY, and ENTRADA_JOYSTICKS is the first joystick number past the last.
    for (const auto& caso : casos)
        EXPECT_EQ(entrada_pegarValor(caso.dispositivo, caso.elemento), 0)
            << caso.dispositivo << " " << caso.elemento;
}

TEST_F(EntradaTeste, BotoesForaDoAlcanceNaoEstaoPressionados) {
    const struct {
        unsigned dispositivo, elemento;
    } casos[] = {{ENTRADA_TECLADO, sf::Keyboard::KeyCount},
                 {ENTRADA_TECLADO, UINT_MAX},
                 {ENTRADA_MOUSE, ENTRADA_MOUSE_RODA_LONGE},
                 {ENTRADA_MOUSE, ENTRADA_MOUSE_RODA_PERTO},
                 {ENTRADA_MOUSE, UINT_MAX},
                 {ENTRADA_JOYSTICK, ENTRADA_JOYSTICK_BOTOES},
                 {ENTRADA_JOYSTICK + 7, ENTRADA_JOYSTICK_BOTOES},
                 {ENTRADA_JOYSTICK, UINT_MAX},
                 {ENTRADA_JOYSTICK + ENTRADA_JOYSTICKS, 0},
                 {UINT_MAX, 0}};
    // The wheel elements are never held. Key codes from KeyCount up, joystick buttons from
    // ENTRADA_JOYSTICK_BOTOES up, and unknown devices all read 'N'.
    for (const auto& caso : casos)
        EXPECT_EQ(entrada_pegarBotaoPressionado(caso.dispositivo, caso.elemento), 'N')
            << caso.dispositivo << " " << caso.elemento;
}

TEST_F(EntradaTeste, TecladoEMouseSempreConectados) {
    EXPECT_EQ(entrada_pegarDispositivoConectado(ENTRADA_TECLADO), 'S');
    EXPECT_EQ(entrada_pegarDispositivoConectado(ENTRADA_MOUSE), 'S');
    // Other device numbers, 10 and 11 among them, read as not connected in this run.
    for (unsigned d : {10u, 11u, 1000u, UINT_MAX})
        EXPECT_EQ(entrada_pegarDispositivoConectado(d), 'N');
}

// --- Start and update ---

TEST_F(EntradaTeste, CriaOCorpoDoPonteiro) {
    // entrada_iniciar in SetUp creates body 1, the body the mouse tests move as the pointer.
    EXPECT_EQ(fisica_existeCorpo(1), 'S');
}

TEST_F(EntradaTeste, LinhasDeLog) {
    // The modules are restarted here so that the capture below begins after the engine, physics
    // and video have started.
    engine_iniciar(true);
    fisica_iniciar('N', 1000);
    video_iniciar('N', 'N', 'S', nullptr);
    testing::internal::CaptureStderr();
    // 'S' as the first argument turns on the module's log lines on stderr. The capture must hold
    // exactly its start lines and one update's lines, in order.
    EXPECT_EQ(entrada_iniciar('S', nullptr), 1);
    EXPECT_EQ(entrada_atualizar(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ENTRADA - Iniciando m\xc3\xb3"
              "dulo de entrada\n"
              "ENTRADA - M\xc3\xb3"
              "dulo de entrada iniciado com sucesso\n"
              "ENTRADA - Atualizando modulo de entrada\n"
              "ENTRADA - Modulo de entrada atualizaco com sucesso\n");
}

} // namespace
