// The script runner behind jogo.h: scripted play (-roteiro), recorded play (-gravar) and the
// fixed-step clock they share. The script language is described in jogo.h.
#pragma once

#include <string>

namespace sf {
class RenderWindow;
}

// The largest script read: a recording of hours of play takes a few hundred KB, and endless
// input (/dev/zero, a pipe that never ends) must stop somewhere.
const unsigned long ROTEIRO_TAMANHO_MAXIMO = 16ul << 20;

// The program's name (given to the engine, which starts every module's lines for a player with
// it) and the game's title, which heads a recording.
void ROTEIRO_mudarNome(const char* nome, const char* titulo);
// Reads and checks a script (whole lines of any length; a NUL byte or a file over
// ROTEIRO_TAMANHO_MAXIMO is refused); null, or a message naming the file and the line.
const char* ROTEIRO_carregar(const char* caminho);
// Opens the file a recording is written to, never over an existing file; null or a message.
const char* ROTEIRO_gravar(const char* caminho);
// True from a script's load or a recording's opening to ROTEIRO_finalizar.
bool ROTEIRO_ativo();
// Installs the fixed-step clock (for a script, a recording, or passoFixo alone) and the input
// source; before the time module starts. estado writes a state line's fields (null: none).
void ROTEIRO_iniciar(sf::RenderWindow* janela, bool passoFixo, void (*estado)(std::string*));
// Whether the run goes by the fixed step.
bool ROTEIRO_passoFixo();
// Game milliseconds of the fixed step: frames times the step, paused or not.
unsigned long ROTEIRO_tempo();
// Before each frame: one step of game time (a recording first waits for it in real time).
void ROTEIRO_antesDoQuadro();
// After each frame: pictures, states and the end of a script; false when the run is over.
bool ROTEIRO_depoisDoQuadro();
// The game paused with no key: a recording writes the Escape that does the same now.
void ROTEIRO_pausaSemTecla();
// After the frame loop: closes a recording (with its last state when the game was played), puts
// the real clock and the window's input back, and forgets the script.
void ROTEIRO_finalizar(bool jogou);
// 1 once a picture, a state line or the recording could not be written, else 0.
int ROTEIRO_status();
