// Members read from the files under a folder in place of an archive, and the changes of the
// files in use.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "arquivo/plataforma.h"
#include "arquivo_fixture.h"
#include "pasta_teste.h"

using namespace teste;

namespace {

// Everything a Recurso over nome reads, or "(ausente)" when it has no bytes.
std::string lerRecurso(const char* nome) {
    std::unique_ptr<Recurso> r(plataforma_pegarRecurso(nome));
    if (r->getSize() <= 0) return "(ausente)";
    std::string s((size_t)r->getSize(), '\0');
    if (r->read(&s[0], (sf::Int64)s.size()) != (sf::Int64)s.size()) return "(curto)";
    return s;
}

std::string texto(const char* t) {
    return t ? t : "(nulo)";
}

// The start-up with the log on, its lines kept out of the test's output.
std::string iniciarComLog(PastaDeMembros& pasta) {
    testing::internal::CaptureStderr();
    std::string erro = texto(pasta.iniciar('S'));
    testing::internal::GetCapturedStderr();
    return erro;
}

class PastaDeMembrosTeste : public Arquivos {
  protected:
    PastaDeMembros pasta;
};

TEST_F(PastaDeMembrosTeste, MembrosSaoOsArquivosDaPasta) {
    pasta.gravar("template.png", "personagem");
    pasta.gravar("sons/pulo.ogg", "pulo");
    // Given relative to the working folder, it is kept absolute, whatever that folder does next.
    char atual[4096];
    ASSERT_NE(getcwd(atual, sizeof atual), nullptr);
    ASSERT_EQ(chdir(pasta.raiz.c_str()), 0);
    plataforma_mudarPasta("membros");
    std::string erro = texto(plataforma_iniciar('N'));
    ASSERT_EQ(chdir(atual), 0);
    ASSERT_EQ(erro, "(nulo)");
    EXPECT_EQ(texto(plataforma_pegarPasta()), pasta.caminho);
    EXPECT_EQ(lerRecurso("template.png"), "personagem");
    EXPECT_EQ(lerRecurso("sons/pulo.ogg"), "pulo");
    EXPECT_EQ(plataforma_conferirRecurso("sons/pulo.ogg"), nullptr);

    // Seeking as the decoders do, to the very end included.
    std::unique_ptr<Recurso> r(plataforma_pegarRecurso("template.png"));
    char c[4] = {};
    EXPECT_EQ(r->seek(6), 6);
    EXPECT_EQ(r->read(c, 4), 4);
    EXPECT_EQ(std::string(c, 4), "agem");
    EXPECT_EQ(r->seek(10), 10);
    EXPECT_EQ(r->tell(), 10);
    EXPECT_EQ(r->read(c, 4), 0);

    // The archive again once the folder is taken back.
    plataforma_mudarPasta(nullptr);
    plataforma_iniciar('N');
    EXPECT_EQ(plataforma_pegarPasta(), nullptr);
}

// A member open while its file is saved again in place (cut short, then rewritten) keeps the
// bytes it was opened with: a sound playing goes on as it was until it is read again.
TEST_F(PastaDeMembrosTeste, MembroAbertoGuardaOQueTinha) {
    pasta.gravar("sons/pulo.ogg", "pulo antigo");
    ASSERT_EQ(texto(pasta.iniciar()), "(nulo)");
    std::unique_ptr<Recurso> r(plataforma_pegarRecurso("sons/pulo.ogg"));
    char c[5] = {};
    ASSERT_EQ(r->read(c, 5), 5);
    pasta.gravar("sons/pulo.ogg", "x");
    EXPECT_EQ(r->getSize(), 11);
    char resto[6] = {};
    EXPECT_EQ(r->read(resto, 6), 6);
    EXPECT_EQ(std::string(resto, 6), "antigo");
    EXPECT_EQ(lerRecurso("sons/pulo.ogg"), "x");
}

TEST_F(PastaDeMembrosTeste, AVariavelDeAmbienteVenceAChamada) {
    pasta.gravar("a.txt", "da pasta");
    std::string outra = pasta.raiz + "/outra";
    ASSERT_EQ(mkdir(outra.c_str(), 0700), 0);
    FILE* f = fopen((outra + "/a.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("da variavel", f);
    fclose(f);
    setenv("ZEMBRASCA_PASTA", outra.c_str(), 1);
    ASSERT_EQ(texto(pasta.iniciar()), "(nulo)");
    EXPECT_EQ(lerRecurso("a.txt"), "da variavel");
    // Set but empty: the archive, whatever the call asked for (here none opens).
    setenv("ZEMBRASCA_PASTA", "", 1);
    PLATAFORMA_mudarPastaDoExecutavel("");
    char atual[4096];
    ASSERT_NE(getcwd(atual, sizeof atual), nullptr);
    ASSERT_EQ(chdir(outra.c_str()), 0);
    std::string erro = texto(pasta.iniciar());
    EXPECT_EQ(chdir(atual), 0);
    PLATAFORMA_mudarPastaDoExecutavel(nullptr);
    unsetenv("ZEMBRASCA_PASTA");
    EXPECT_EQ(erro,
              "Erro ao abrir arquivo de recursos\n  " + outra + "/recursos.dad: n\xe3o existe");
}

// A folder has no integrity list: asked to check, the start-up says so and refuses nothing.
TEST_F(PastaDeMembrosTeste, SemListaDeIntegridadeNadaSeConfere) {
    pasta.gravar("a.png", "a");
    setenv("ZEMBRASCA_VERIFICAR", "1", 1);
    testing::internal::CaptureStderr();
    std::string erro = texto(pasta.iniciar('S'));
    std::string log = testing::internal::GetCapturedStderr();
    unsetenv("ZEMBRASCA_VERIFICAR");
    EXPECT_EQ(erro, "(nulo)");
    EXPECT_EQ(log, "PLATAFORMA - Iniciando módulo de plataforma\n"
                   "PLATAFORMA - Lendo os recursos da pasta: " +
                       pasta.caminho +
                       "\n"
                       "PLATAFORMA - Pasta sem lista de integridade: ZEMBRASCA_VERIFICAR não "
                       "confere nada\n"
                       "PLATAFORMA - Módulo de plataforma iniciado com sucesso\n");
    EXPECT_EQ(plataforma_conferirRecurso("a.png"), nullptr);
    EXPECT_EQ(lerRecurso("a.png"), "a");
}

TEST_F(PastaDeMembrosTeste, PastaQueNaoServeNaoDeixaComecar) {
    std::string arquivo = pasta.raiz + "/arquivo";
    FILE* f = fopen(arquivo.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    struct Caso {
        std::string pasta, motivo;
    } casos[] = {
        {pasta.raiz + "/nada", "n\xe3o existe"},
        {arquivo, "n\xe3o \xe9 uma pasta"},
    };
    for (const Caso& c : casos) {
        plataforma_mudarPasta(c.pasta.c_str());
        EXPECT_EQ(texto(plataforma_iniciar('N')),
                  "Erro ao abrir arquivo de recursos\n  " + c.pasta + ": " + c.motivo);
        EXPECT_EQ(plataforma_pegarPasta(), nullptr);
    }
}

// A file that is not there is a missing member: the same answer and the same log line.
TEST_F(PastaDeMembrosTeste, ArquivoQueFaltaEMembroQueFalta) {
    pasta.gravar("sub/x.png", "x");
    ASSERT_EQ(mkfifo((pasta.caminho + "/fila").c_str(), 0600), 0);
    ASSERT_EQ(iniciarComLog(pasta), "(nulo)");
    // A folder and a FIFO (which would hold the game until written to) are no members either.
    for (const char* nome : {"nada.png", "sub", "fila", "sub/X.png"}) {
        EXPECT_EQ(texto(plataforma_conferirRecurso(nome)), PLATAFORMA_RECURSO_AUSENTE) << nome;
        testing::internal::CaptureStderr();
        EXPECT_EQ(lerRecurso(nome), "(ausente)") << nome;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("PLATAFORMA - Recurso não encontrado no arquivo: ") + nome + "\n");
    }
}

// A member name is looked up under the folder, never taken as a path: each of these names a
// file that is there, outside the folder or beside the rule.
TEST_F(PastaDeMembrosTeste, NomesQueSaemDaPastaSaoRecusados) {
    pasta.gravar("a/b.png", "dentro");
    FILE* f = fopen((pasta.raiz + "/fora.png").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("fora", f);
    fclose(f);
    // A link the developer put there on purpose is followed, as the archive tool packs it.
    ASSERT_EQ(symlink("../fora.png", (pasta.caminho + "/ligado.png").c_str()), 0);
    ASSERT_EQ(iniciarComLog(pasta), "(nulo)");
    EXPECT_EQ(lerRecurso("ligado.png"), "fora");

    const std::string absoluto = pasta.raiz + "/fora.png";
    struct Caso {
        std::string nome, motivo;
    } casos[] = {
        {"../fora.png", "componente '..' no caminho"},
        {"a/../../fora.png", "componente '..' no caminho"},
        {"a/../a/b.png", "componente '..' no caminho"},
        {"./a/b.png", "componente '.' no caminho"},
        {"a//b.png", "componente vazio no caminho"},
        {"a/b.png/", "componente vazio no caminho"},
        {absoluto, "caminho absoluto"},
        {"a\\b.png", "barra invertida, um separador de pastas no Windows"},
        {"a/b\n.png", "caractere de controle"},
        {std::string(300, 'a'), "nome com mais de 255 bytes"},
        {"", "nome vazio"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ARQUIVO_nomeRecusado(c.nome), c.motivo) << c.nome;
        testing::internal::CaptureStderr();
        EXPECT_EQ(texto(plataforma_conferirRecurso(c.nome.c_str())), PLATAFORMA_RECURSO_AUSENTE)
            << c.nome;
        testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        EXPECT_EQ(lerRecurso(c.nome.c_str()), "(ausente)") << c.nome;
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("PLATAFORMA - Nome de recurso recusado na pasta: " +
                           ARQUIVO_escaparNome(c.nome) + " (" + c.motivo + ")\n"),
                  std::string::npos)
            << log;
    }
    EXPECT_EQ(lerRecurso("a/b.png"), "dentro");
}

TEST_F(PastaDeMembrosTeste, MudancasDosArquivosEmUso) {
    pasta.gravar("a.png", "um");
    pasta.gravar("b.png", "outro");
    pasta.gravar("fora-de-uso.png", "nunca aberto");
    ASSERT_EQ(texto(pasta.iniciar()), "(nulo)");
    unsigned antes = plataforma_mudancas();
    EXPECT_EQ(lerRecurso("a.png"), "um");
    EXPECT_EQ(lerRecurso("b.png"), "outro");
    PastaDeMembros::olhar();
    EXPECT_EQ(plataforma_mudancas(), antes);

    pasta.gravar("a.png", "dois");
    pasta.gravar("fora-de-uso.png", "mudou");
    // The first look sees it move; the change is taken when the next sees it still.
    PLATAFORMA_olharPasta();
    EXPECT_EQ(plataforma_mudancas(), antes);
    PLATAFORMA_olharPasta();
    ASSERT_EQ(plataforma_mudancas(), antes + 1);
    EXPECT_EQ(texto(plataforma_mudanca(antes + 1)), "a.png");
    EXPECT_EQ(plataforma_mudanca(antes + 2), nullptr);
    EXPECT_EQ(plataforma_mudanca(0), nullptr);
    PastaDeMembros::olhar();
    EXPECT_EQ(plataforma_mudancas(), antes + 1);

    // Still being written at each look: taken only once it holds still.
    pasta.gravar("b.png", "met");
    PLATAFORMA_olharPasta();
    pasta.gravar("b.png", "metade e o resto");
    PLATAFORMA_olharPasta();
    EXPECT_EQ(plataforma_mudancas(), antes + 1);
    PLATAFORMA_olharPasta();
    ASSERT_EQ(plataforma_mudancas(), antes + 2);
    EXPECT_EQ(texto(plataforma_mudanca(antes + 2)), "b.png");

    // Gone is a change too, and so is its coming back.
    ASSERT_EQ(unlink((pasta.caminho + "/a.png").c_str()), 0);
    PastaDeMembros::olhar();
    EXPECT_EQ(plataforma_mudancas(), antes + 3);
    EXPECT_EQ(lerRecurso("a.png"), "(ausente)");
    pasta.gravar("a.png", "tres");
    PastaDeMembros::olhar();
    EXPECT_EQ(plataforma_mudancas(), antes + 4);
    EXPECT_EQ(lerRecurso("a.png"), "tres");

    // Nothing is watched with an archive, and the count goes on across start-ups.
    plataforma_mudarPasta(nullptr);
    plataforma_iniciar('N');
    PastaDeMembros::olhar();
    EXPECT_EQ(plataforma_mudancas(), antes + 4);
}

} // namespace
