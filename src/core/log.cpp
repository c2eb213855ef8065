#include "core/engine.h"

#include <cstdio>

void engine_logar(char log, const char* formato, const char* mensagem, int valor) {
    if (log != 'S') return;
    // One write per line so that lines from different threads never interleave.
    char linha[1024];
    int n = snprintf(linha, sizeof linha - 1, formato, mensagem ? mensagem : "");
    if (n < 0) return;
    if (n > (int)sizeof linha - 64) n = (int)sizeof linha - 64;
    if (valor != -1) n += snprintf(linha + n, sizeof linha - n, "; Valor: %d", valor);
    linha[n++] = '\n';
    fwrite(linha, 1, (size_t)n, stderr);
    fflush(stderr);
}
