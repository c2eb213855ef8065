// Platform: files of the operating system, the clipboard and the resource archive.
#pragma once

#include "core/engine.h"

// Opens recursos.dad from the working directory; null or "Erro ao abrir arquivo de recursos".
char* plataforma_iniciar(char log);
void plataforma_atualizar();
void plataforma_finalizar();
