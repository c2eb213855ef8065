// Scripted play (-roteiro) and recorded play (-gravar). Both run the game on a fixed step of
// game time per frame, so a recording replays exactly.
//
// A script has one action per line, times in game milliseconds from start-up, never going
// back; '#' starts a comment:
//   T aperta TECLA | T solta TECLA   a key press or release (SFML's key names: Left, Space, R)
//   T aperta J0:0 | T solta J0:0     joystick 0's button 0 (joysticks 0..7, buttons 0..31)
//   T eixo J0:X 100                   joystick 0's axis X at 100 (X, Y, Z, R, U, V, PovX, PovY;
//                                     -100..100); a joystick a script uses counts as connected
//   T foto CAMINHO.png                saves the frame drawn at T
//   T estado                          prints the game's state on standard output
//   T fim                             ends the run
#pragma once

namespace sf {
class RenderWindow;
}

enum { ROTEIRO_PASSO = 16 };

// The largest script read: a recording of hours of play takes a few hundred KB, and endless
// input (/dev/zero, a pipe that never ends) must stop somewhere.
const unsigned long ROTEIRO_TAMANHO_MAXIMO = 16ul << 20;

// Script and recording times count frames, ROTEIRO_PASSO each, also while the game is paused.
// Reads and checks a script (whole lines of any length; a NUL byte or a file over
// ROTEIRO_TAMANHO_MAXIMO is refused); null, or a message naming the file and the line.
const char* roteiro_carregar(const char* caminho);
// Opens the file a recording is written to; null or a message.
const char* roteiro_gravar(const char* caminho);
// Installs the fixed-step clock and the input source; before the time module starts.
void roteiro_iniciar(sf::RenderWindow* janela);
// Before each frame: one step of game time (a recording first waits for it in real time).
void roteiro_antesDoQuadro();
// After each frame: pictures, states and the end of a script; false when the run is over.
bool roteiro_depoisDoQuadro();
// The game paused with no key (its window lost the focus): a recording writes the Escape
// that does the same now, so its replay pauses in the same frame.
void roteiro_pausaSemTecla();
// After the frame loop: closes a recording with its last line.
void roteiro_finalizar();
// The run's exit status: 1 when a picture, a state line or the recording could not be
// written, else 0.
int roteiro_status();
