/*
 * Writes module log lines and warnings to standard error and keeps the game name used in messages.
 * Each line is converted by engine_utf8 and formatted with its module's tag, and an optional value
 * is appended. Warnings are always written, but when the log is off, a line repeated within a
 * second is held back.
 */
#include "core/engine.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

static const char NOME_PADRAO[] = "zembrasca";
static std::string nomeDoJogo = NOME_PADRAO;

// Length of the valid UTF-8 sequence of two to four bytes at s, or 0.
static int LOG_sequencia(const unsigned char* s) {
    unsigned char c = s[0];
    int n = 0;
    // Only lead bytes 0xc2 to 0xf4 count; 0xc0 and 0xc1 could only start overlong forms.
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef)
        n = 3;
    else if (c >= 0xf0 && c <= 0xf4)
        n = 4;
    // A NUL fails the continuation test, so this loop never reads past the string's end.
    for (int i = 1; i < n; i++)
        if ((s[i] & 0xc0) != 0x80) return 0;
    // Rejects overlong three-byte forms and the surrogate range (0xed followed by 0xa0 or more).
    if (n == 3 && ((c == 0xe0 && s[1] < 0xa0) || (c == 0xed && s[1] >= 0xa0))) return 0;
    // Rejects overlong four-byte forms and those beyond U+10FFFF.
    if (n == 4 && ((c == 0xf0 && s[1] < 0x90) || (c == 0xf4 && s[1] >= 0x90))) return 0;
    return n;
}

// Byte by byte, so that a Latin-1 message holding a UTF-8 file name comes out whole.
std::string engine_utf8(const char* texto) {
    std::string saida;
    if (!texto) return saida;
    const unsigned char* s = (const unsigned char*)texto;
    while (*s) {
        if (*s < 0x80) {
            saida += (char)*s++;
        } else if (int n = LOG_sequencia(s)) {
            saida.append((const char*)s, (size_t)n);
            s += n;
        } else {
            // A byte that starts no valid sequence is taken as Latin-1: 0xe3 followed by ASCII
            // becomes 0xc3 0xa3.
            saida += (char)(0xc0 | (*s >> 6));
            saida += (char)(0x80 | (*s++ & 0x3f));
        }
    }
    return saida;
}

void engine_mudarNome(const char* nome) {
    // A null or empty name restores the default.
    nomeDoJogo = nome && *nome ? engine_utf8(nome) : NOME_PADRAO;
}

const char* engine_pegarNome() {
    return nomeDoJogo.c_str();
}

static std::string LOG_linha(const char* formato, const char* mensagem, int valor) {
    std::string f = engine_utf8(formato), m = engine_utf8(mensagem);
    // The message is the format's only argument. The first call only measures; the buffer then
    // gets room for the terminator, which resize drops.
    int n = snprintf(nullptr, 0, f.c_str(), m.c_str());
    if (n < 0) return {};
    std::string linha((size_t)n + 1, '\0');
    snprintf(&linha[0], linha.size(), f.c_str(), m.c_str());
    linha.resize((size_t)n);
    // A value of -1 means no value is shown.
    if (valor != -1) linha += "; Valor: " + std::to_string(valor);
    return linha + '\n';
}

// One write per line so that lines from different threads never interleave.
static void LOG_escrever(const std::string& linha) {
    fwrite(linha.data(), 1, linha.size(), stderr);
    fflush(stderr);
}

void engine_logar(char log, const char* formato, const char* mensagem, int valor) {
    if (log != 'S') return;
    LOG_escrever(LOG_linha(formato, mensagem, valor));
}

void engine_avisar(char log, const char* formato, const char* aviso, ...) {
    char texto[512] = "Aviso: ";
    va_list argumentos;
    va_start(argumentos, aviso);
    // The warning is written after the 7-byte prefix and cut to fit 512 bytes including it.
    vsnprintf(texto + 7, sizeof texto - 7, aviso, argumentos);
    va_end(argumentos);
    std::string linha = LOG_linha(formato, texto, -1);
    if (log == 'S') return LOG_escrever(linha);

    // Without the log a mistake made every frame is said once a second, not every frame.
    using relogio = std::chrono::steady_clock;
    static std::mutex trava;
    static std::unordered_map<std::string, relogio::time_point> ditos;
    std::lock_guard<std::mutex> guarda(trava);
    relogio::time_point agora = relogio::now();
    // Pruning starts only past 1024 lines and removes only those not said in the last second,
    // which keeps the map bounded.
    if (ditos.size() > 1024)
        for (auto i = ditos.begin(); i != ditos.end();)
            i = agora - i->second >= std::chrono::seconds(1) ? ditos.erase(i) : std::next(i);
    auto [dito, novo] = ditos.try_emplace(linha, agora);
    // The key is the whole formatted line, so the same warning with different numbers counts as a
    // different line.
    if (!novo && agora - dito->second < std::chrono::seconds(1)) return;
    dito->second = agora;
    LOG_escrever(linha);
}
