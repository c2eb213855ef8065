// Input: dispatching one event to many handlers, and a burst of typed text in one update
// (each character rescans the buffer, so the cost per character grows with the burst).
#include <benchmark/benchmark.h>

#include <SFML/Window/Event.hpp>
#include <cstdlib>
#include <cstring>

#include "input/entrada.h"
#include "input/entrada_interno.h"
#include "physics/fisica.h"

namespace {

char* ignorar(unsigned, const char*) {
    return nullptr;
}

char* copiado() {
    return strdup("texto colado");
}

void iniciar(unsigned handlers) {
    engine_iniciar(true);
    fisica_iniciar('N', 1000);
    entrada_iniciar('N', nullptr);
    ENTRADA_mudarChamador(ignorar);
    ENTRADA_mudarCopiado(copiado);
    for (unsigned i = 0; i < handlers; i++) {
        entrada_criarEventoPressionar(i + 2, "pressionar");
        entrada_criarEventoTexto(i + 2, "texto");
    }
}

void BM_TeclaParaHandlers(benchmark::State& estado) {
    iniciar((unsigned)estado.range(0));
    sf::Event tecla;
    memset(&tecla, 0, sizeof tecla);
    tecla.type = sf::Event::KeyPressed;
    tecla.key.code = sf::Keyboard::Right;
    for (auto _ : estado) ENTRADA_tratarEvento(tecla);
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}
BENCHMARK(BM_TeclaParaHandlers)->Arg(1)->Arg(16)->Arg(256);

// A burst of letters with a backspace every eighth and a paste every 32nd character.
void BM_TextoNumaAtualizacao(benchmark::State& estado) {
    iniciar(1);
    sf::Event texto;
    memset(&texto, 0, sizeof texto);
    texto.type = sf::Event::TextEntered;
    for (auto _ : estado) {
        ENTRADA_comecarAtualizacao();
        for (int64_t i = 0; i < estado.range(0); i++) {
            texto.text.unicode = i % 32 == 31 ? 22 : i % 8 == 7 ? 8 : 0xE0 + (unsigned)(i % 26);
            ENTRADA_tratarEvento(texto);
        }
        benchmark::DoNotOptimize(entrada_pegarTexto());
    }
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}
BENCHMARK(BM_TextoNumaAtualizacao)->Arg(1)->Arg(16)->Arg(256);

} // namespace
