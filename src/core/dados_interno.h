// Data module internals: the random generator can be replaced (tests).
#pragma once

// A generator of 15-bit numbers, 0 to 32767.
typedef int (*dados_gerador)();

// Replaces the generator behind random numbers; null restores the C library's rand.
void DADOS_mudarGerador(dados_gerador gerador);
// The module's log line, tag "DADOS - %s".
void DADOS_logar(const char* mensagem, int valor);
