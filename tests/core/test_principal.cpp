// The game binary run as a real process: switches, the start-up log and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "arquivo/arquivo_fixture.h"
#include "arquivo/processo.h"

namespace {

// Runs the game in an empty folder (no recursos.dad), on a sound device every machine has.
teste::Processo rodarSemArquivo(const std::string& argumentos) {
    teste::PastaTemporaria pasta;
    return teste::rodarProcesso(pasta.caminho, std::string("ALSOFT_DRIVERS=null ") +
                                                   MOTOR_BINARIO_JOGO + " " + argumentos);
}

const char* LOG_SEM_ARQUIVO =
    "F\xcdSICA - Iniciando m\xf3" "dulo de f\xedsica\n"
    "F\xcdSICA - M\xf3" "dulo de f\xedsica iniciado com sucesso\n"
    "VIDEO - Iniciando m\xf3" "dulo de v\xed" "deo\n"
    "VIDEO - M\xf3" "dulo de v\xed" "deo iniciado com sucesso\n"
    "AUDIO - Iniciando m\xf3" "dulo de audio\n"
    "AUDIO - M\xf3" "dulo de audio iniciado com sucesso\n"
    "DADOS - Iniciando m\xf3" "dulo de dados\n"
    "DADOS - M\xf3" "dulo de dados iniciado com sucesso\n"
    "ENTRADA - Iniciando módulo de entrada\n"
    "ENTRADA - Módulo de entrada iniciado com sucesso\n"
    "ARQUIVO - Iniciando m\xf3" "dulo de arquivo\n"
    "ARQUIVO - M\xf3" "dulo de arquivo iniciado com sucesso\n"
    "PLATAFORMA - Iniciando m\xf3" "dulo de plataforma\n"
    "PLATAFORMA - Tentando ler arquivo:\n"
    "PLATAFORMA - recursos.dad\n"
    "PLATAFORMA - Erro ao abrir arquivo:\n"
    "PLATAFORMA - No such file or directory\n"
    "PLATAFORMA - Erro ao abrir arquivo de recursos\n"
    "Erro ao abrir arquivo de recursos\n"
    "ARQUIVO - Finalizando m\xf3" "dulo de arquivo\n"
    "AUDIO - Finalizando m\xf3" "dulo de audio\n"
    "VIDEO - Finalizando m\xf3" "dulo de v\xed" "deo\n"
    "F\xcdSICA - M\xf3" "dulo de f\xedsica finalizado\n";

TEST(Principal, SemArquivoComLogEscreveCadaModuloESaiComFalha) {
    teste::Processo s = rodarSemArquivo("-log");
    EXPECT_EQ(s.erro, LOG_SEM_ARQUIVO);
    EXPECT_EQ(s.status, 1);
}

TEST(Principal, SemLogSoAMensagemDeErro) {
    teste::Processo s = rodarSemArquivo("");
    EXPECT_EQ(s.erro, "Erro ao abrir arquivo de recursos\n");
    EXPECT_EQ(s.status, 1);
}

TEST(Principal, ChavesEmQualquerOrdemERepetidas) {
    for (const char* argumentos : {"-vsyncOff -log -telacheia", "-telacheia -log -vsyncOff -log"}) {
        teste::Processo s = rodarSemArquivo(argumentos);
        EXPECT_EQ(s.erro, LOG_SEM_ARQUIVO) << argumentos;
        EXPECT_EQ(s.status, 1) << argumentos;
    }
}

// A switch that is not one (a typo, another case) is no longer ignored: the usage on standard
// error and status 2, before anything starts. -h and --help print it on standard output.
TEST(Principal, AjudaEChaveDesconhecida) {
    teste::Processo ajuda = rodarSemArquivo("-h");
    EXPECT_EQ(ajuda.status, 0);
    EXPECT_EQ(ajuda.erro, "");
    for (const char* parte : {"-telacheia", "-vsyncOff", "-log", "-roteiro", "-gravar", "Esc",
                              "F11", "Alt+Enter", "J0:", "eixo", "estado"})
        EXPECT_NE(ajuda.saida.find(parte), std::string::npos) << parte;
    EXPECT_EQ(rodarSemArquivo("--help").saida, ajuda.saida);
    EXPECT_EQ(rodarSemArquivo("-log --help").saida, ajuda.saida);
    const struct {
        const char *argumentos, *desconhecida;
    } casos[] = {{"-LOG", "-LOG"}, {"--log", "--log"}, {"-logx", "-logx"},
                 {"log", "log"},   {"-log -vsync", "-vsync"}, {"-", "-"}};
    for (const auto& [argumentos, desconhecida] : casos) {
        teste::Processo s = rodarSemArquivo(argumentos);
        EXPECT_EQ(s.status, 2) << argumentos;
        EXPECT_EQ(s.saida, "") << argumentos;
        EXPECT_EQ(s.erro.rfind("zembrasca: opcao desconhecida: " + std::string(desconhecida) + "\n",
                               0),
                  0u)
            << s.erro;
        EXPECT_NE(s.erro.find(ajuda.saida), std::string::npos) << argumentos;
        // Refused before any module starts.
        EXPECT_EQ(s.erro.find("Iniciando"), std::string::npos) << argumentos;
    }
}

// --- With an archive in the folder ---

class ComArquivo : public teste::Arquivos {
  protected:
    void gravar(const teste::Bytes& b) {
        FILE* f = fopen((pasta / "recursos.dad").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
    // The game in the folder; a game that does start is killed after a while.
    teste::Processo jogar(const std::string& argumentos) {
        return teste::rodarProcesso(pasta.caminho, std::string("timeout -s KILL 20 ") +
                                                       MOTOR_BINARIO_JOGO + " " + argumentos);
    }
    teste::PastaTemporaria pasta;
};

// A recursos.dad that the chain cannot open is the start-up failure a missing one is: its
// error line and exit status 1, never a game with nothing to show; and in bounded memory.
TEST_F(ComArquivo, ArquivoQueNaoAbreSaiComFalha) {
    long base = jogar("").picoKB;
    ASSERT_GT(base, 0);
    for (const auto& caso : teste::arquivosQueNaoAbrem()) {
        gravar(caso.second);
        teste::Processo p = jogar("");
        EXPECT_EQ(p.erro, "Erro ao abrir arquivo de recursos\n") << caso.first;
        EXPECT_EQ(p.status, 1) << caso.first;
        EXPECT_LT(p.picoKB, base + 32 * 1024) << caso.first;
    }
    // With the log: the layer that refused it, then the same lines as a missing archive.
    gravar(teste::arquivosQueNaoAbrem()[5].second); // a bit flipped under the directory
    teste::Processo p = jogar("-log");
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.erro.find("ARQUIVO - Leitura interrompida: peda\xe7o compactado danificado; "
                          "Valor: 0\n"),
              std::string::npos)
        << p.erro;
    const char* fim = strstr(LOG_SEM_ARQUIVO, "PLATAFORMA - Erro ao abrir arquivo de recursos\n");
    ASSERT_NE(fim, nullptr);
    ASSERT_GE(p.erro.size(), strlen(fim));
    EXPECT_EQ(p.erro.substr(p.erro.size() - strlen(fim)), fim);
    // A folder named recursos.dad.
    ASSERT_EQ(unlink((pasta / "recursos.dad").c_str()), 0);
    ASSERT_EQ(mkdir((pasta / "recursos.dad").c_str(), 0755), 0);
    p = jogar("");
    EXPECT_EQ(p.erro, "Erro ao abrir arquivo de recursos\n");
    EXPECT_EQ(p.status, 1);
}

// A member that is missing or damaged costs its picture, not the game: one line names it and
// the scripted run goes on to its end.
TEST_F(ComArquivo, MembroAusenteOuDanificadoNaoParaOJogo) {
    // The player's picture, damaged from its first chunk on; every other picture is missing.
    teste::Bytes comprimido =
        teste::conteudoComprimido({{"template.png", teste::misturados(700000, 14)}});
    for (size_t k = 500; k < 800; k++) comprimido[k] ^= 0xa5;
    gravar(teste::emAES(comprimido, plataforma_chaveRecursos()));
    FILE* f = fopen((pasta / "fim.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("300 fim\n", f);
    fclose(f);
    teste::Processo p = jogar("-log -roteiro fim.txt");
    EXPECT_EQ(p.status, 0) << p.erro.substr(0, 2000);
    EXPECT_NE(p.erro.find("PLATAFORMA - Recurso n\xe3o encontrado no arquivo: fundo.png\n"),
              std::string::npos);
    EXPECT_NE(p.erro.find("ARQUIVO - Leitura interrompida: peda\xe7o compactado danificado; "
                          "Valor: 0\n"),
              std::string::npos);
    EXPECT_EQ(p.erro.find("Erro ao abrir arquivo de recursos"), std::string::npos);
}

} // namespace
