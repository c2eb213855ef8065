// Running a game: every module started in order on one window, the frame loop (real time or a
// fixed step), scripted and recorded play, and the stop. A game hands over its registration
// function, its archive and a few hooks; the engine does the rest.
//
//   static char* registrar() { ... entidades_criarModelo ... return nullptr; }
//   int main(int argc, char** argv) {
//       _jogo jogo = {};
//       jogo.nome = "meujogo";
//       jogo.titulo = "Meu jogo";
//       jogo.recursos = "meujogo.dad";
//       jogo.registrar = registrar;
//       return jogo_rodar(&jogo, argc, argv);
//   }
//
// Switches every game understands (jogo_lerOpcoes): -log, -telacheia, -vsyncOff, -semLimite,
// -roteiro FILE, -gravar FILE, -h/--help. A script has one action per line, times in game
// milliseconds from start-up, never going back; '#' starts a comment:
//   T aperta TECLA | T solta TECLA   a key (SFML's key names: Left, Space, R...)
//   T aperta J0:0 | T solta J0:0     joystick 0's button 0 (joysticks 0..7, buttons 0..31)
//   T eixo J0:X 100                   joystick 0's axis X at 100 (X Y Z R U V PovX PovY; -100..100)
//   T foto CAMINHO.png                saves the frame drawn at T
//   T estado                          prints "t=T " and the game's state fields on standard output
//   T fim                             ends the run
// Scripts and recordings run on a fixed step of JOGO_PASSO ms of game time per frame: the time
// module's clock, timed events, configurations, physics and particles all follow it, so a
// scripted run repeats byte for byte.
#pragma once

#include <string>

#include "core/engine.h"

namespace sf {
class RenderWindow;
}

enum { JOGO_PASSO = 16 };

// How a run was asked for; jogo_lerOpcoes fills it from the command line.
struct _jogo_opcoes {
    char log;             // 'S': every module's trace on standard error
    char telaCheia;       // 'S': start in full screen
    char vsync;           // 'S': vertical sync
    char limitar;         // 'S': frames capped at the display's rate
    char passoFixo;       // 'S': a fixed JOGO_PASSO step per frame even without a script
    const char* roteiro;  // script to play, or null
    const char* gravacao; // recording to write (never over an existing file), or null
    char semJanela;       // 'S': no window, so nothing is drawn nor read from one (measurements;
                          // a screen is still needed)
};

// What a game hands to the loop. Only nome, recursos and registrar are required.
struct _jogo {
    const char* nome;      // the program's name: prefixes its messages ("nome: ...")
    const char* titulo;    // the window's title (null: nome)
    const char* recursos;  // the archive's file name, as plataforma_mudarRecursos takes it
    const char* pastaDados; // its folder under share/ once installed (null: nome)
    const char* icone;     // a picture of the archive for the window's icon, or null
    const char* uso;       // lines added to --help (the game's keys), or null
    // Builds the entity models and first entities (entidades_mudarRegistro).
    char* (*registrar)();
    // Optional, for jogo_rodar: after the command line is read, before anything starts; the
    // game may change the options (full screen from its own settings file, say).
    void (*preparar)(_jogo_opcoes* opcoes);
    // Optional: after every module started, before the entities: null, or a message that fails
    // the start with exit status 1 (a required member missing, say).
    char* (*iniciar)();
    // Optional: after each frame's modules, with the game milliseconds it advanced (0 paused).
    void (*quadro)(int passados);
    // Optional: the fields of a state line, after "t=T ", without the line break.
    void (*estado)(std::string* campos);
    // Optional: before the modules stop, when the start got as far as the entities.
    void (*finalizar)();
};

// Reads the standard switches, checks there is a screen, loads the script or opens the
// recording; -1 to go on, else the exit status (2 for a bad switch or script, 1 with no
// screen, 0 after --help), the message already written.
int jogo_lerOpcoes(const _jogo* jogo, int argc, char** argv, _jogo_opcoes* opcoes);
// Starts every module in order, the archive, the entities and the window (a script or a
// recording named in opcoes that jogo_lerOpcoes did not take is loaded here, and with no
// screen nothing starts); null or the message (the start failed: only jogo_finalizar follows).
char* jogo_iniciar(const _jogo* jogo, const _jogo_opcoes* opcoes);
// One frame of every module, the script's actions due after it; false when the run is over
// (window closed, a script's fim, jogo_sair).
bool jogo_quadro();
// Stops the entities and every module, in the reverse order.
void jogo_finalizar();
// All of the above, with the game's preparar between reading the switches and the start: the
// exit status (1 when the start failed or a picture, state line or recording could not be
// written).
int jogo_rodar(const _jogo* jogo, int argc, char** argv);

// Pauses (true) or resumes: the clock, timed events, physics, configurations and sound stand
// still, and each frame draws the same moment again.
void jogo_pausar(bool pausar);
bool jogo_pausado();
// Ends the run after the frame being played.
void jogo_sair();
// Game milliseconds since start-up as scripts count them: a fixed step a frame, paused or not.
unsigned long jogo_tempo();
// True while a script plays or a recording is made (a game must not read the player's
// settings then, so the run repeats anywhere).
bool jogo_roteirizado();
// A pause that came without a key (the window lost the focus): a recording writes the Escape
// that does the same, so its replay pauses in the same frame.
void jogo_pausaSemTecla();
// The window the engine draws on (null before the start, after the stop, or with semJanela).
sf::RenderWindow* jogo_janela();
// The exit status so far: 1 once a picture, a state line or the recording failed, else 0.
int jogo_status();
