// The game binary run as a real process: switches, the start-up log and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Saida {
    std::string erro;
    int status;
};

// Runs the game in an empty folder (no recursos.dad) and captures stderr.
Saida rodarSemArquivo(const std::string& argumentos) {
    char pasta[] = "/tmp/zembrasca-XXXXXX";
    EXPECT_NE(mkdtemp(pasta), nullptr);
    std::string comando = std::string("cd ") + pasta + " && " + MOTOR_BINARIO_JOGO + " " +
                          argumentos + " 2>&1 >/dev/null";
    FILE* p = popen(comando.c_str(), "r");
    Saida s{"", -1};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) s.erro.append(buf, n);
    int st = pclose(p);
    s.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    rmdir(pasta);
    return s;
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
    Saida s = rodarSemArquivo("-log");
    EXPECT_EQ(s.erro, LOG_SEM_ARQUIVO);
    EXPECT_EQ(s.status, 1);
}

TEST(Principal, SemLogSoAMensagemDeErro) {
    Saida s = rodarSemArquivo("");
    EXPECT_EQ(s.erro, "Erro ao abrir arquivo de recursos\n");
    EXPECT_EQ(s.status, 1);
}

TEST(Principal, ChavesEmQualquerOrdemEIgnoraParecidas) {
    struct Caso {
        const char* argumentos;
        bool log;
    } casos[] = {
        {"-vsyncOff -log -telacheia", true},
        {"-telacheia -log -vsyncOff -log", true},
        {"-LOG", false},
        {"--log", false},
        {"-logx", false},
        {"log", false},
    };
    for (const Caso& c : casos) {
        Saida s = rodarSemArquivo(c.argumentos);
        EXPECT_EQ(s.erro, c.log ? LOG_SEM_ARQUIVO : "Erro ao abrir arquivo de recursos\n")
            << c.argumentos;
        EXPECT_EQ(s.status, 1) << c.argumentos;
    }
}

} // namespace
