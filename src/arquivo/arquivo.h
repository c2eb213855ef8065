// Files (module 10): streams, the resource container, the compressed and encrypted layers.
#pragma once

#include "core/engine.h"

void arquivo_iniciar(char log);
void arquivo_atualizar();
void arquivo_finalizar();
