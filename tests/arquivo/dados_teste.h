// Deterministic test data for the archive layers: random, repetitive and asset-like mixes.
// Shared by the tests and the benchmarks, so both measure the same kinds of input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace teste {

typedef std::vector<unsigned char> Bytes;

inline uint32_t proximo(uint32_t* s) {
    *s ^= *s << 13;
    *s ^= *s >> 17;
    *s ^= *s << 5;
    return *s;
}

inline Bytes aleatorios(size_t n, uint32_t semente) {
    Bytes b(n);
    uint32_t s = semente | 1;
    for (auto& c : b) c = (unsigned char)(proximo(&s) >> 24);
    return b;
}

inline Bytes repetitivos(size_t n) {
    static const char frase[] = "o personagem pula sobre a alavanca e abre o bau; ";
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = (unsigned char)frase[i % (sizeof frase - 1)];
    return b;
}

// Like game assets: stretches of text-like words, runs, noise and repeated structures.
inline Bytes misturados(size_t n, uint32_t semente) {
    static const char* palavras[] = {"bloco ",    "pedra ", "chave ",  "porta ", "sala ", "luz ",
                                     "vermelho ", "azul ",  "quadro ", "som ",   "\n",    "0123 "};
    Bytes b;
    b.reserve(n);
    uint32_t s = semente | 1;
    while (b.size() < n) {
        uint32_t tipo = proximo(&s) % 4, tamanho = 200 + proximo(&s) % 3000;
        for (uint32_t i = 0; i < tamanho && b.size() < n; i++) {
            if (tipo == 0) {
                const char* p = palavras[proximo(&s) % 12];
                while (*p && b.size() < n) b.push_back((unsigned char)*p++);
            } else if (tipo == 1) {
                b.push_back((unsigned char)(tamanho & 0xff));
            } else if (tipo == 2) {
                b.push_back((unsigned char)(proximo(&s) >> 24));
            } else {
                b.push_back((unsigned char)((i % 16) * 3 + (proximo(&s) % 3)));
            }
        }
    }
    return b;
}

} // namespace teste
