// Data (module 6): variables, random numbers and the text helpers.
#pragma once

#include "core/engine.h"

char* dados_iniciar(char log);
void dados_atualizar(int d);
int dados_finalizar();

// --- Text helpers: every returned string is newly allocated (malloc) and owned by the caller. ---

// The one-character string made of c.
char* dados_texto_caractereParaTexto(char c);
// A copy with ASCII letters lower-cased; null for null.
char* dados_texto_paraMinusculo(const char* texto);
// Number of UTF-8 characters; 0 for null.
longo dados_texto_tamanho(const char* texto);
// a followed by b; a leading backspace in b first removes the last byte of a, in place.
char* dados_texto_concatenar(char* a, const char* b);
// Decimal text of numero, zero-padded to largura characters when largura is not 0.
char* dados_texto_numeroParaTexto(longo numero, longo largura);
// Characters [inicio, fim); to the end when fim is not a character at or after inicio.
char* dados_texto_parte(const char* texto, longo inicio, longo fim);
// Character index of busca in texto, searching forward ('F') or backward ('T'); -1 if absent.
longo dados_texto_posicao(const char* texto, const char* busca, longo inicio, char direcao);
