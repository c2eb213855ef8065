// What a person reads of a whole playthrough is UTF-8, and the game makes no mistake the engine
// would warn of.
#include <gtest/gtest.h>

#include "content/jogo_teste.h"
#include "utf8_teste.h"

namespace {

TEST(LogUtf8, PartidaInteiraComLogEUtf8SemAvisos) {
    jogo::Partida p =
        jogo::rodar("-log -semLimite -roteiro " + jogo::roteiroGuardado("mecanica.txt"), "640x360",
                    "ALSOFT_DRIVERS=null timeout -s KILL 300");
    EXPECT_EQ(p.status, 0);
    ASSERT_FALSE(p.estados.empty());
    // The engine's own texts, accents and all.
    EXPECT_NE(p.erro.find("FÍSICA - Módulo de física iniciado com sucesso\n"), std::string::npos);
    EXPECT_NE(p.erro.find("ENTRADA - Módulo de entrada iniciado com sucesso\n"), std::string::npos);
    size_t ruim = teste::foraDeUtf8(p.erro);
    EXPECT_EQ(ruim, std::string::npos)
        << "at byte " << ruim << ": " << p.erro.substr(p.erro.rfind('\n', ruim) + 1, 120);
    EXPECT_EQ(p.erro.find("Aviso: "), std::string::npos)
        << p.erro.substr(p.erro.find("Aviso: "), 200);
}

} // namespace
