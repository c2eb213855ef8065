#include "core/tempo.h"

#include <chrono>
#include <thread>

static struct {
    char log;
    std::chrono::microseconds periodo{1000};
    std::chrono::steady_clock::time_point ultimo;
} tempo;

int tempo_iniciar(char log, unsigned ticksPorSegundo) {
    tempo.log = log;
    if (engine_registrarModulo(TEMPO_MODULO)) return 0;
    tempo.periodo = std::chrono::microseconds(1000000 / (ticksPorSegundo ? ticksPorSegundo : 1000));
    tempo.ultimo = std::chrono::steady_clock::now();
    return 1;
}

int tempo_aguardar() {
    using namespace std::chrono;
    auto agora = steady_clock::now();
    if (agora - tempo.ultimo < tempo.periodo) {
        std::this_thread::sleep_until(tempo.ultimo + tempo.periodo);
        agora = steady_clock::now();
    }
    int ticks = (int)((agora - tempo.ultimo) / tempo.periodo);
    tempo.ultimo += tempo.periodo * ticks;
    return ticks;
}
