// A started engine with a small test-only module whose getters and setters count calls.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/engine.h"
#include "core/dados_tabela.h"
#include "core/engine_interno.h"

namespace teste {

const unsigned MODULO = 11;   // not used by any real module
const unsigned MODELO = 1;    // objects with properties 1 (eager) and 2, 3 (lazy)
const unsigned ALEATORIO = DADOS_MODELO_ALEATORIO; // random numbers: volatile references
const unsigned ANSIOSA = 1, PREGUICOSA = 2, OUTRA = 3;
const unsigned OBJETOS = 16;

struct Objetos {
    longo valor[4][OBJETOS + 1];
    int pegar[4];
    int mudar[4];
    longo ultimoMudado[4];
    longo proximoAleatorio;
    int pegarAleatorio;
};
inline Objetos objetos;
// Every value each setter received, in order.
inline std::vector<longo> historico[4];
// Every setter call across properties, as property * 100 + object, in order.
inline std::vector<int> ordem;

template <int P> longo pegar(unsigned n) {
    objetos.pegar[P]++;
    return n <= OBJETOS ? objetos.valor[P][n] : 0;
}

template <int P> char* mudar(unsigned n, longo v) {
    objetos.mudar[P]++;
    objetos.ultimoMudado[P] = v;
    historico[P].push_back(v);
    ordem.push_back(P * 100 + (int)n);
    if (n <= OBJETOS) objetos.valor[P][n] = v;
    return nullptr;
}

// Each read of a random number gives the next value of a counter.
inline longo pegarAleatorio(unsigned) {
    objetos.pegarAleatorio++;
    return objetos.proximoAleatorio++;
}
inline char* mudarAleatorio(unsigned, longo) {
    return nullptr;
}

inline void zerarContagens() {
    memset(objetos.pegar, 0, sizeof objetos.pegar);
    memset(objetos.mudar, 0, sizeof objetos.mudar);
    objetos.pegarAleatorio = 0;
}

class Engine : public ::testing::Test {
  protected:
    void SetUp() override {
        memset(&objetos, 0, sizeof objetos);
        for (auto& h : historico) h.clear();
        ordem.clear();
        objetos.proximoAleatorio = 1000;
        engine_iniciar(true);
        ASSERT_EQ(engine_registrarModulo(MODULO), nullptr);
        ASSERT_EQ(engine_registrarModelo(MODULO, MODELO), nullptr);
        ASSERT_EQ(engine_registrarPropriedade(MODULO, MODELO, ANSIOSA, pegar<1>, mudar<1>, 'S'),
                  nullptr);
        ASSERT_EQ(engine_registrarPropriedade(MODULO, MODELO, PREGUICOSA, pegar<2>, mudar<2>, 'N'),
                  nullptr);
        ASSERT_EQ(engine_registrarPropriedade(MODULO, MODELO, OUTRA, pegar<3>, mudar<3>, 'N'),
                  nullptr);
    }

    // Standing in for the data module's random numbers.
    void registrarAleatorios() {
        ASSERT_EQ(engine_registrarModulo(DADOS_MODULO), nullptr);
        ASSERT_EQ(engine_registrarModelo(DADOS_MODULO, ALEATORIO), nullptr);
        ASSERT_EQ(engine_registrarPropriedade(DADOS_MODULO, ALEATORIO, DADOS_ALEATORIO_VALOR,
                                              pegarAleatorio, mudarAleatorio, 'N'),
                  nullptr);
    }

    longo ler(unsigned p, unsigned n, char* recalculado = nullptr) {
        return engine_propriedade_pegarValor(MODULO, MODELO, p, n, recalculado);
    }
    char* escrever(unsigned p, unsigned n, longo v) {
        return engine_propriedade_mudarValor(MODULO, MODELO, p, n, v);
    }
};

} // namespace teste
