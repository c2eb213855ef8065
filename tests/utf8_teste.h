// Whether bytes are well-formed UTF-8, written apart from the engine's own converter.
#pragma once

#include <string>

namespace teste {

// The offset of the first byte that breaks UTF-8, or npos when the whole text is well formed.
inline size_t foraDeUtf8(const std::string& texto) {
    const auto* s = (const unsigned char*)texto.data();
    size_t n = texto.size();
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        size_t tamanho;
        unsigned minimo;
        if (c < 0x80)
            tamanho = 1, minimo = 0;
        else if ((c & 0xe0) == 0xc0)
            tamanho = 2, minimo = 0x80, c &= 0x1f;
        else if ((c & 0xf0) == 0xe0)
            tamanho = 3, minimo = 0x800, c &= 0x0f;
        else if ((c & 0xf8) == 0xf0)
            tamanho = 4, minimo = 0x10000, c &= 0x07;
        else
            return i;
        if (i + tamanho > n) return i;
        for (size_t k = 1; k < tamanho; k++) {
            if ((s[i + k] & 0xc0) != 0x80) return i;
            c = c << 6 | (s[i + k] & 0x3f);
        }
        if (c < minimo || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return i;
        i += tamanho;
    }
    return std::string::npos;
}

} // namespace teste
