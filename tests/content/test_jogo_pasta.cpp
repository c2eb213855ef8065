// The game played from the folder of its assets (ZEMBRASCA_PASTA), with no archive anywhere it
// looks: the same states as from the archive.
#include <filesystem>
#include <string>

#include "arquivo/processo.h"
#include "content/jogo_teste.h"

namespace {

// The game binary copied alone into pasta (beside it and under ../share, no archive), run there
// on the script at roteiro with ambiente.
teste::Processo jogarSemArquivo(const teste::PastaTemporaria& pasta, const std::string& ambiente,
                                const std::string& roteiro) {
    std::filesystem::copy_file(MOTOR_BINARIO_JOGO, pasta / "zembrasca",
                               std::filesystem::copy_options::overwrite_existing);
    return teste::rodarProcesso(pasta.caminho, ambiente +
                                                   " ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 "
                                                   "640x360x24' timeout -s KILL 600 ./zembrasca "
                                                   "-semLimite -roteiro '" +
                                                   roteiro + "'");
}

std::string linhasDeEstado(const std::string& saida) {
    std::istringstream linhas(saida);
    std::string l, estados;
    while (std::getline(linhas, l))
        if (l.compare(0, 2, "t=") == 0) estados += l + "\n";
    return estados;
}

TEST(JogoDaPasta, MesmosEstadosQueComOArquivo) {
    const std::string roteiro = jogo::roteiroGuardado("pulo_parado.txt");
    jogo::Partida comArquivo = jogo::jogarArquivo("pulo_parado.txt");
    ASSERT_EQ(comArquivo.status, 0) << comArquivo.erro;
    ASSERT_FALSE(comArquivo.estados.empty());

    teste::PastaTemporaria pasta;
    teste::Processo semPasta = jogarSemArquivo(pasta, "", roteiro);
    EXPECT_EQ(semPasta.status, 1);
    EXPECT_NE(semPasta.erro.find("Erro ao abrir arquivo de recursos"), std::string::npos)
        << semPasta.erro;

    teste::Processo p = jogarSemArquivo(
        pasta, std::string("ZEMBRASCA_PASTA='") + MOTOR_DIR_BUILD + "/recursos'", roteiro);
    EXPECT_EQ(p.status, 0) << p.erro;
    EXPECT_EQ(linhasDeEstado(p.saida), linhasDeEstado(comArquivo.saida));
    // Every picture and sound was there: none is said to be missing.
    EXPECT_EQ(p.erro.find("recurso"), std::string::npos) << p.erro;
}

// A file missing from the folder is a member missing from the archive, down to the words.
TEST(JogoDaPasta, SemAFiguraDoPersonagemNaoComeca) {
    teste::PastaTemporaria pasta;
    std::filesystem::create_directory(pasta / "vazia");
    teste::Processo p =
        jogarSemArquivo(pasta, "ZEMBRASCA_PASTA=vazia", jogo::roteiroGuardado("pulo_parado.txt"));
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.saida, "");
    EXPECT_NE(p.erro.find("zembrasca: o jogo não começa sem a figura do personagem: template.png "
                          "(Membro não encontrado no arquivo)\n"),
              std::string::npos)
        << p.erro;
}

} // namespace
