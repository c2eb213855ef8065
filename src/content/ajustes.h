// The player's settings, kept between runs in a small text file of chave=valor lines under the
// user's configuration folder: full screen, the window's size, and the music and effects
// volumes.
#pragma once

#include <string>

#include "core/engine.h"

struct _ajustes {
    char telaCheia;        // 'S' or 'N'
    longo largura, altura; // the window's size in pixels; 0 = the game's own choice
    longo musica, efeitos; // volumes in thousandths, 0..1000
};

enum AjustesLeitura { AJUSTES_LIDOS, AJUSTES_AUSENTES, AJUSTES_RUINS };

// Full volumes, a window of the game's choosing.
_ajustes ajustes_padrao();
// $XDG_CONFIG_HOME/zembrasca/ajustes.conf (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/zembrasca/ajustes.conf; empty when neither is set.
std::string ajustes_caminho();
// Reads the file into *a, which keeps the defaults for what the file leaves out. A file that is
// not there is AJUSTES_AUSENTES; one that cannot be read, or holds a line that is not a known
// key with a valid value, is AJUSTES_RUINS with the reason in *motivo and *a left as the
// defaults.
AjustesLeitura ajustes_ler(const std::string& caminho, _ajustes* a, std::string* motivo);
// Writes the settings through a temporary file in the same folder renamed over the old one (the
// folders are made when missing): the file is whole or as it was. Empty, or the reason.
std::string ajustes_escrever(const std::string& caminho, const _ajustes& a);

// The settings of a player's own run (a script or a recording must not depend on them). Read
// before the window opens: a full-screen file turns *telaCheia on, and the switch -telacheia
// wins over the file.
void ajustes_lerDaPartida(char* telaCheia);
// Once the modules started, before the window opens: the window's size and the volumes.
void ajustes_aplicar();
// After each frame: the window's last size out of full screen.
void ajustes_acompanhar();
// At the stop: written when they changed, or when the file was missing or damaged.
void ajustes_gravarDaPartida();
