// Shared by the input tests: a started input module whose handler calls are recorded.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>
#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/engine.h"
#include "input/entrada.h"
#include "input/entrada_interno.h"
#include "physics/fisica.h"
#include "video/video.h"

// Named so that these helpers never meet another test folder's of the same name.
namespace entrada_teste {

// One handler call and what the handler could read while it ran.
struct Chamada {
    unsigned entidade;
    std::string funcao;
    unsigned dispositivo;
    int elemento;
    char foco;
    std::string texto;
};

inline std::vector<Chamada>& chamadas() {
    static std::vector<Chamada> lista;
    return lista;
}

inline char* registrarChamada(unsigned entidade, const char* funcao) {
    chamadas().push_back({entidade, funcao, entrada_pegarDispositivo(), entrada_pegarElemento(),
                          entrada_pegarFoco(), entrada_pegarTexto()});
    return nullptr;
}

// The clipboard as the tests set it; null text stands for a clipboard that cannot be read.
struct Copiado {
    const char* texto = "";
    int leituras = 0;
};

inline Copiado& copiado() {
    static Copiado c;
    return c;
}

inline char* lerCopiado() {
    copiado().leituras++;
    return copiado().texto ? strdup(copiado().texto) : nullptr;
}

// The X server resets when its last client leaves: it hangs up on clients that connect
// meanwhile (the media library then aborts) and forgets the atoms the media library keeps
// cached. So the tests hold one connection for the rest of the process, retrying while a
// previous process's reset is under way.
inline Display* conectarX() {
    static Display* conexao = [] {
        for (int i = 0; i < 500; i++) {
            if (Display* x = XOpenDisplay(nullptr)) {
                // The media library's clipboard asks for this atom only if it exists and
                // caches the answer; a window created later in the process would then name
                // its title's type as None and die of an X error.
                XInternAtom(x, "UTF8_STRING", False);
                return x;
            }
            usleep(10000);
        }
        return (Display*)nullptr;
    }();
    return conexao;
}

// Connected before any test of the process runs, so that other folders' clipboard tests
// find the atom already there.
inline const bool X_PREPARADO = getenv("DISPLAY") && conectarX();

class EntradaTeste : public ::testing::Test {
  protected:
    void SetUp() override {
        x = conectarX();
        ASSERT_NE(x, nullptr);
        iniciar(nullptr);
    }

    void TearDown() override {
        ENTRADA_mudarChamador(nullptr);
        ENTRADA_mudarCopiado(nullptr);
    }

    // Starts the engine, physics, video and input over janela (may be null).
    void iniciar(sf::RenderWindow* janela) {
        engine_iniciar(true);
        fisica_iniciar('N', 1000);
        video_iniciar('N', 'N', 'S', janela);
        ASSERT_EQ(entrada_iniciar('N', janela), 1);
        ENTRADA_mudarChamador(registrarChamada);
        ENTRADA_mudarCopiado(lerCopiado);
        chamadas().clear();
        copiado() = Copiado();
    }

    Display* x = nullptr;
};

inline sf::Event evento(sf::Event::EventType tipo) {
    sf::Event e;
    memset(&e, 0, sizeof e);
    e.type = tipo;
    return e;
}

inline sf::Event tecla(sf::Event::EventType tipo, sf::Keyboard::Key codigo) {
    sf::Event e = evento(tipo);
    e.key.code = codigo;
    return e;
}

inline sf::Event texto(sf::Uint32 caractere) {
    sf::Event e = evento(sf::Event::TextEntered);
    e.text.unicode = caractere;
    return e;
}

} // namespace entrada_teste
