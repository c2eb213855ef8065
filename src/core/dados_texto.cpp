// Text helpers of the data module. They keep no state and may run before any module starts.
// A character is a UTF-8 character: every byte that is not a continuation byte starts one.
#include "core/dados.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Zero-padding wider than this is refused rather than allocating without bound.
static const longo DADOS_LARGURA_MAXIMA = 65535;

static bool DADOS_continuacao(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}

static char* DADOS_copiar(const char* texto, size_t n) {
    char* r = (char*)malloc(n + 1);
    if (!r) return nullptr;
    memcpy(r, texto, n);
    r[n] = 0;
    return r;
}

// Byte offset at which character `indice` starts; -1 when the text has no such character.
static long DADOS_inicioCaractere(const char* texto, longo indice) {
    if (indice < 0) return -1;
    longo k = -1;
    for (long b = 0; texto[b]; b++) {
        if (DADOS_continuacao((unsigned char)texto[b])) continue;
        if (++k == indice) return b;
    }
    return -1;
}

// Number of characters that start before byte offset p.
static longo DADOS_caracteresAntes(const char* texto, size_t p) {
    longo n = 0;
    for (size_t b = 0; b < p; b++)
        if (!DADOS_continuacao((unsigned char)texto[b])) n++;
    return n;
}

char* dados_texto_caractereParaTexto(char c) {
    char* r = (char*)malloc(2);
    if (!r) return nullptr;
    r[0] = c;
    r[1] = 0;
    return r;
}

// Folds ASCII letters only, which is what tolower does in the default locale, without
// depending on whatever locale a library may have set.
char* dados_texto_paraMinusculo(const char* texto) {
    if (!texto) return nullptr;
    size_t n = strlen(texto);
    char* r = DADOS_copiar(texto, n);
    if (!r) return nullptr;
    for (size_t i = 0; i < n; i++)
        if (r[i] >= 'A' && r[i] <= 'Z') r[i] = (char)(r[i] - 'A' + 'a');
    return r;
}

longo dados_texto_tamanho(const char* texto) {
    if (!texto) return 0;
    return DADOS_caracteresAntes(texto, strlen(texto));
}

char* dados_texto_concatenar(char* a, const char* b) {
    if (!a && !b) return nullptr;
    if (!a) return DADOS_copiar(b, strlen(b));
    if (!b) return DADOS_copiar(a, strlen(a));
    if (b[0] == 8) {
        size_t na = strlen(a);
        if (na) a[na - 1] = 0;
        b++;
    }
    size_t na = strlen(a), nb = strlen(b);
    char* r = (char*)malloc(na + nb + 1);
    if (!r) return nullptr;
    memcpy(r, a, na);
    memcpy(r + na, b, nb + 1);
    return r;
}

char* dados_texto_numeroParaTexto(longo numero, longo largura) {
    if (largura > DADOS_LARGURA_MAXIMA || largura < -DADOS_LARGURA_MAXIMA) return nullptr;
    // "%0<largura>d": a negative width left-justifies, as the written-out format would.
    int n = largura ? snprintf(nullptr, 0, "%0*d", (int)largura, (int)numero)
                    : snprintf(nullptr, 0, "%d", (int)numero);
    if (n < 0) return nullptr;
    char* r = (char*)malloc((size_t)n + 1);
    if (!r) return nullptr;
    if (largura)
        snprintf(r, (size_t)n + 1, "%0*d", (int)largura, (int)numero);
    else
        snprintf(r, (size_t)n + 1, "%d", (int)numero);
    return r;
}

char* dados_texto_parte(const char* texto, longo inicio, longo fim) {
    if (!texto || !texto[0]) return nullptr;
    long de = DADOS_inicioCaractere(texto, inicio);
    if (de < 0) return nullptr;
    long ate = fim >= inicio ? DADOS_inicioCaractere(texto, fim) : -1;
    if (ate < 0) ate = (long)strlen(texto);
    return DADOS_copiar(texto + de, (size_t)(ate - de));
}

// The backward search goes down to byte 0, so an occurrence at the very start is found.
longo dados_texto_posicao(const char* texto, const char* busca, longo inicio, char direcao) {
    if (!texto || !busca) return -1;
    long long len = (long long)strlen(texto), blen = (long long)strlen(busca);
    if (blen == 0) return direcao == 'F' ? 0 : (longo)len;

    long long p;
    if (inicio >= 0) {
        // The byte where that character starts (past the end when there is none), so that
        // a start after multi-byte characters never lands inside one.
        long b = DADOS_inicioCaractere(texto, inicio);
        p = b < 0 ? len : b;
    } else {
        p = len ? ((long long)inicio % len + len) % len : 0;
    }

    if (direcao == 'F') {
        for (; p + blen <= len; p++)
            if (memcmp(texto + p, busca, (size_t)blen) == 0)
                return DADOS_caracteresAntes(texto, (size_t)p);
        return -1;
    }
    if (p == 0 || p >= len) p = len;
    for (; p >= 0; p--)
        if (p + blen <= len && memcmp(texto + p, busca, (size_t)blen) == 0)
            return DADOS_caracteresAntes(texto, (size_t)p);
    return -1;
}
