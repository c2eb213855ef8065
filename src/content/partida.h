// One run of the game: the engine and its modules started in order, a frame, and the stop.
// The game's main and the benchmark of its frames share it, so they run the same thing.
#pragma once

namespace sf {
class RenderWindow;
}

// Starts the engine and every module on the window (none: nothing is drawn nor read from it),
// then the level. Null, or the archive's error: the game cannot start, only the stop follows.
char* partida_iniciar(char log, char telaCheia, char vsync, sf::RenderWindow* janela);
// One frame of every module; false when a script has ended the run.
bool partida_quadro();
// Pauses (true) or resumes the game: its clock, timed events, physics, configurations and
// sound stand still, and each frame draws the same moment again.
void partida_pausar(bool pausar);
bool partida_pausada();
// Stops the level, when it started, and every module.
void partida_finalizar();
// Ends the run after the frame being played (the menu's Quit).
void partida_sair();
// The player's settings (ajustes.h) are read at the next start and written at its stop. Only a
// player's own run asks for them: a script or a recording must not depend on them.
void partida_lembrarAjustes();
