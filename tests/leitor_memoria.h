// An sf::InputStream over bytes it holds: what the loaders of the tests and benchmarks hand out
// in place of archive members. An empty one stands for a missing member, as in the archive.
#pragma once

#include <SFML/System/InputStream.hpp>

#include <algorithm>
#include <cstring>
#include <string>

namespace teste {

class LeitorMemoria : public sf::InputStream {
  public:
    explicit LeitorMemoria(std::string bytes) : dados(std::move(bytes)) {}
    LeitorMemoria(const void* bytes, size_t tamanho) : dados((const char*)bytes, tamanho) {}

    sf::Int64 read(void* destino, sf::Int64 quantidade) override {
        sf::Int64 n = std::min(quantidade, getSize() - posicao);
        if (n <= 0) return 0;
        memcpy(destino, dados.data() + posicao, (size_t)n);
        posicao += n;
        return n;
    }
    // A position outside the bytes is refused and the stream stays where it was.
    sf::Int64 seek(sf::Int64 p) override {
        if (p < 0 || p > getSize()) return -1;
        return posicao = p;
    }
    sf::Int64 tell() override { return posicao; }
    sf::Int64 getSize() override { return (sf::Int64)dados.size(); }

  private:
    std::string dados;
    sf::Int64 posicao = 0;
};

} // namespace teste
