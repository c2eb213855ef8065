// Entities module internals: the registration run at start-up can be replaced (tests).
#pragma once

// The content's registration: builds models and entities; null or a text to log.
typedef char* (*entidades_registro)();

// Replaces the registration run by entidades_iniciar; null restores the content's.
void ENTIDADES_mudarRegistro(entidades_registro registro);
// The module's log line, tag "ENTIDADES - %s".
void ENTIDADES_logar(const char* mensagem, int valor);
