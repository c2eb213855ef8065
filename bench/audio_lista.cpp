// The list stream's work on the streaming thread: one block (a second of audio) from a WAV or
// an OGG item, and a block that also switches items (a preparation thread each time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include <SFML/Audio/OutputSoundFile.hpp>

#include "audio/Lista.h"
#include "../tests/leitor_memoria.h"

namespace {

std::vector<char> somWav, somOgg;

// Ten seconds of a stereo tone at 44100 Hz, encoded through a temporary file.
std::vector<char> gerar(const char* extensao) {
    std::vector<sf::Int16> amostras;
    for (int q = 0; q < 441000; q++) {
        sf::Int16 v = (sf::Int16)(8000 * std::sin(2 * M_PI * 440 * q / 44100.0));
        amostras.push_back(v);
        amostras.push_back(v);
    }
    char caminho[64];
    snprintf(caminho, sizeof caminho, "/tmp/motor-bench-XXXXXX.%s", extensao);
    int fd = mkstemps(caminho, (int)strlen(extensao) + 1);
    close(fd);
    {
        sf::OutputSoundFile saida;
        saida.openFromFile(caminho, 44100, 2);
        saida.write(amostras.data(), amostras.size());
    }
    std::vector<char> bytes;
    FILE* f = fopen(caminho, "rb");
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    unlink(caminho);
    return bytes;
}

sf::InputStream* carregar(const char* nome) {
    const std::vector<char>& som = strcmp(nome, "ogg") == 0 ? somOgg : somWav;
    return new teste::LeitorMemoria(som.data(), som.size());
}

class ListaAberta : public Lista {
  public:
    ListaAberta() : Lista(carregar) {}
    bool bloco() {
        Chunk c;
        return onGetData(c);
    }
};

void BM_ListaBloco(benchmark::State& estado, const char* formato) {
    if (somWav.empty()) somWav = gerar("wav"), somOgg = gerar("ogg");
    ListaAberta lista;
    lista.adicionarItem(formato, 0, 0);
    lista.mudarRegra(0, -1);
    for (auto _ : estado) benchmark::DoNotOptimize(lista.bloco());
}
BENCHMARK_CAPTURE(BM_ListaBloco, wav, "wav")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ListaBloco, ogg, "ogg")->Unit(benchmark::kMicrosecond);

void BM_ListaTrocaDeItem(benchmark::State& estado) {
    if (somWav.empty()) somWav = gerar("wav"), somOgg = gerar("ogg");
    ListaAberta lista;
    for (int i = 0; i < 4; i++) lista.adicionarItem("ogg", 1000 * i, 50);
    lista.mudarRegra(0, -1);
    for (auto _ : estado) benchmark::DoNotOptimize(lista.bloco());
}
BENCHMARK(BM_ListaTrocaDeItem)->Unit(benchmark::kMicrosecond);

} // namespace
