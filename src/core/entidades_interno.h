// Entities module internals.
#pragma once

// The module's log line, tag "ENTIDADES - %s".
void ENTIDADES_logar(const char* mensagem, int valor);
