// The player's settings file: where it lives, what reads as valid, and a write that leaves the
// file whole or as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "arquivo/processo.h"
#include "content/ajustes.h"

namespace {

using teste::PastaTemporaria;

// Sets (or, for null, removes) an environment variable for the life of the object.
struct Ambiente {
    // nome and antes keep copies, because the string getenv returns may not outlive the setenv or
    // unsetenv below. tinha tells the destructor whether to put antes back or remove the variable.
    std::string nome, antes;
    bool tinha;
    // The old value is read before anything is changed, so a null valor still leaves the previous
    // setting on record for the destructor.
    Ambiente(const char* n, const char* valor) : nome(n) {
        const char* v = getenv(n);
        tinha = v != nullptr;
        antes = v ? v : "";
        if (valor)
            setenv(n, valor, 1);
        else
            unsetenv(n);
    }
    // Each object restores only its own variable. At the end of a loop pass, casa and xdg undo
    // their changes independently, so the order in which they are destroyed does not matter.
    ~Ambiente() {
        if (tinha)
            setenv(nome.c_str(), antes.c_str(), 1);
        else
            unsetenv(nome.c_str());
    }
};

// Reads in binary, so CRLF and null bytes come back as written. A file that cannot be opened reads
// as an empty string.
std::string ler(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The cases show the rule. XDG_CONFIG_HOME is used only when it is set, non-empty and absolute.
// Otherwise HOME plus /.config is used. With neither usable, the path is empty.
TEST(Ajustes, CaminhoNaPastaDeConfiguracaoDoUsuario) {
    const struct {
        const char *xdg, *casa, *esperado;
    } casos[] = {
        {"/x/conf", "/home/a", "/x/conf/zembrasca/ajustes.conf"},
        {nullptr, "/home/a", "/home/a/.config/zembrasca/ajustes.conf"},
        {"", "/home/a", "/home/a/.config/zembrasca/ajustes.conf"},
        // A relative XDG_CONFIG_HOME is not to be used.
        {"conf", "/home/a", "/home/a/.config/zembrasca/ajustes.conf"},
        {"/x/conf", nullptr, "/x/conf/zembrasca/ajustes.conf"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : casos) {
        // Both variables are set again on every pass and restored at its end, so no case sees
        // another case's environment.
        Ambiente xdg("XDG_CONFIG_HOME", c.xdg), casa("HOME", c.casa);
        EXPECT_EQ(ajustes_caminho(), c.esperado)
            << (c.xdg ? c.xdg : "(sem)") << " " << (c.casa ? c.casa : "(sem)");
    }
}

TEST(Ajustes, LeituraAceitaSoOArquivoInteiroValido) {
    PastaTemporaria pasta;
    const std::string caminho = pasta / "ajustes.conf";
    // The refused cases expect padrao in a. This shows that ajustes_ler leaves the defaults in
    // place even when it turns the file down.
    const _ajustes padrao = ajustes_padrao();
    const struct {
        const char* nome;
        std::string texto;
        AjustesLeitura leitura;
        // Field order is telaCheia, largura, altura, musica, efeitos. Volumes are written as
        // percentages and expected times ten: musica=30 gives 300, efeitos=55 gives 550.
        _ajustes esperado;
    } casos[] = {
        {"completo",
         "tela_cheia=sim\nlargura=800\naltura=450\nmusica=30\nefeitos=0\n",
         AJUSTES_LIDOS,
         {'S', 800, 450, 300, 0}},
        {"comentarios, espacos e CRLF",
         "# meus ajustes\r\n\r\n  musica = 70 # baixa\r\n\ttela_cheia=nao\r\n",
         AJUSTES_LIDOS,
         {'N', 0, 0, 700, 1000}},
        {"vazio", "", AJUSTES_LIDOS, padrao},
        {"sem fim de linha", "efeitos=55", AJUSTES_LIDOS, {'N', 0, 0, 1000, 550}},
        {"chave desconhecida", "musica=30\nbrilho=5\n", AJUSTES_RUINS, padrao},
        {"sem igual", "musica 30\n", AJUSTES_RUINS, padrao},
        {"volume acima de 100", "musica=101\n", AJUSTES_RUINS, padrao},
        {"volume negativo", "efeitos=-1\n", AJUSTES_RUINS, padrao},
        {"numero com letras", "largura=80x\n", AJUSTES_RUINS, padrao},
        {"janela pequena demais", "largura=20\n", AJUSTES_RUINS, padrao},
        {"janela grande demais", "altura=99999\n", AJUSTES_RUINS, padrao},
        {"tela cheia sem sim nem nao", "tela_cheia=1\n", AJUSTES_RUINS, padrao},
        {"chave repetida", "musica=30\nmusica=40\n", AJUSTES_RUINS, padrao},
        {"byte nulo", std::string("musica=30\n\0\n", 12), AJUSTES_RUINS, padrao},
        {"grande demais", "#" + std::string(5000, 'x') + "\n", AJUSTES_RUINS, padrao},
    };
    for (const auto& c : casos) {
        // trunc makes each case replace the last one whole. binary writes the CRLF pairs and the
        // embedded null byte exactly as given.
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << c.texto;
        // a starts with values no case expects, so each field's check proves that ajustes_ler
        // wrote that field.
        _ajustes a{'?', -1, -1, -1, -1};
        std::string motivo;
        EXPECT_EQ(ajustes_ler(caminho, &a, &motivo), c.leitura) << c.nome;
        EXPECT_EQ(a.telaCheia, c.esperado.telaCheia) << c.nome;
        EXPECT_EQ(a.largura, c.esperado.largura) << c.nome;
        EXPECT_EQ(a.altura, c.esperado.altura) << c.nome;
        EXPECT_EQ(a.musica, c.esperado.musica) << c.nome;
        EXPECT_EQ(a.efeitos, c.esperado.efeitos) << c.nome;
        // A reason must be given exactly when the read is not AJUSTES_LIDOS.
        EXPECT_EQ(motivo.empty(), c.leitura == AJUSTES_LIDOS) << c.nome << ": " << motivo;
    }
    // Not there, and a folder in its place.
    _ajustes a;
    std::string motivo;
    // A missing file is told apart from a bad one.
    EXPECT_EQ(ajustes_ler(pasta / "nao_existe.conf", &a, &motivo), AJUSTES_AUSENTES);
    ASSERT_EQ(mkdir((pasta / "pasta.conf").c_str(), 0755), 0);
    // A folder at the file's path counts as bad, not missing, and must come with a reason.
    EXPECT_EQ(ajustes_ler(pasta / "pasta.conf", &a, &motivo), AJUSTES_RUINS);
    EXPECT_FALSE(motivo.empty());
}

TEST(Ajustes, EscritaCriaAsPastasETrocaOArquivoInteiro) {
    PastaTemporaria pasta;
    // Neither folder exists yet, so the write has to create both.
    const std::string caminho = pasta / "config/zembrasca/ajustes.conf";
    const _ajustes a{'S', 1024, 576, 400, 900};
    // An empty string means success; anything else is the reason for failure.
    ASSERT_EQ(ajustes_escrever(caminho, a), "");
    _ajustes lido;
    std::string motivo;
    ASSERT_EQ(ajustes_ler(caminho, &lido, &motivo), AJUSTES_LIDOS) << ler(caminho);
    EXPECT_EQ(lido.telaCheia, 'S');
    EXPECT_EQ(lido.largura, 1024);
    EXPECT_EQ(lido.altura, 576);
    EXPECT_EQ(lido.musica, 400);
    EXPECT_EQ(lido.efeitos, 900);
    // The stored 400 is written back as the percentage 40.
    EXPECT_NE(ler(caminho).find("musica=40\n"), std::string::npos) << ler(caminho);
    // Over a file that is read-only, and with no size to keep: whole, and nothing left beside.
    ASSERT_EQ(chmod(caminho.c_str(), 0444), 0);
    ASSERT_EQ(ajustes_escrever(caminho, ajustes_padrao()), "");
    // The new text is shorter and has no largura line. If that key still shows up, part of the old
    // file was left behind.
    EXPECT_EQ(ler(caminho).find("largura"), std::string::npos) << ler(caminho);
    ASSERT_EQ(ajustes_ler(caminho, &lido, &motivo), AJUSTES_LIDOS);
    EXPECT_EQ(lido.musica, 1000);
    size_t arquivos = 0;
    // Exactly one entry in the folder means the write left no temporary file beside the settings
    // file.
    for (auto& e : std::filesystem::directory_iterator(pasta / "config/zembrasca")) {
        EXPECT_EQ(e.path().filename(), "ajustes.conf");
        arquivos++;
    }
    EXPECT_EQ(arquivos, 1u);
    // A file where a folder must be: refused with the reason, nothing written.
    std::ofstream(pasta / "arquivo") << "x";
    // pasta/arquivo is a regular file, so the folders below it cannot be created.
    EXPECT_NE(ajustes_escrever(pasta / "arquivo/zembrasca/ajustes.conf", a), "");
    // A folder where the file must be: the old folder stays, no temporary file is left.
    ASSERT_EQ(mkdir((pasta / "outra").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((pasta / "outra/ajustes.conf").c_str(), 0755), 0);
    // The write must fail and leave the existing folder in place.
    EXPECT_NE(ajustes_escrever(pasta / "outra/ajustes.conf", a), "");
    arquivos = 0;
    for (auto& e : std::filesystem::directory_iterator(pasta / "outra")) {
        EXPECT_EQ(e.path().filename(), "ajustes.conf");
        arquivos++;
    }
    EXPECT_EQ(arquivos, 1u);
}

} // namespace
