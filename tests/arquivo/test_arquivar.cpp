// The archive tool and the game, run as processes over archives the tool makes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "arquivo_fixture.h"

using namespace teste;

namespace {

struct Saida {
    std::string saida, erro;
    int status;
};

class Ferramenta : public Arquivos {
  protected:
    void SetUp() override {
        Arquivos::SetUp();
        char modelo[] = "/tmp/zembrasca-arquivar-XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        pasta = modelo;
    }
    void TearDown() override {
        std::string comando = "rm -rf '" + pasta + "'";
        EXPECT_EQ(system(comando.c_str()), 0);
    }
    // Runs a command line in the test folder; standard output and error kept apart.
    Saida rodar(const std::string& linha) {
        std::string erro = pasta + "/.erro";
        std::string comando = "cd '" + pasta + "' && " + linha + " 2>'" + erro + "'";
        FILE* p = popen(comando.c_str(), "r");
        Saida s{"", "", -1};
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) s.saida.append(buf, n);
        int st = pclose(p);
        s.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        s.erro = ler(erro);
        unlink(erro.c_str());
        return s;
    }
    std::string arquivar(const std::string& argumentos) {
        return std::string("'") + MOTOR_DIR_BUILD + "/arquivar' " + argumentos;
    }
    void gravar(const std::string& nome, const std::string& conteudo) {
        std::string caminho = pasta + "/" + nome;
        std::string comando = "mkdir -p \"$(dirname '" + caminho + "')\"";
        ASSERT_EQ(system(comando.c_str()), 0);
        std::ofstream(caminho, std::ios::binary) << conteudo;
    }
    std::string ler(const std::string& caminho) {
        std::ifstream f(caminho, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    bool existe(const std::string& nome) { return access((pasta + "/" + nome).c_str(), F_OK) == 0; }
    std::string pasta;
};

std::string como(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

TEST_F(Ferramenta, CriarListarMostrarExtrairVerificar) {
    std::string heroi = como(misturados(90000, 1)), pulo = como(aleatorios(5000, 2));
    gravar("origem/imagens/heroi.png", heroi);
    gravar("origem/sons/pulo.ogg", pulo);
    gravar("origem/Leia-me.txt", "ola\n");
    gravar("origem/vazio", "");

    Saida s = rodar(arquivar("criar recursos.dad origem"));
    ASSERT_EQ(s.status, 0) << s.erro;
    EXPECT_EQ(s.saida, "Leia-me.txt, 4 bytes finalizados\n"
                       "imagens/heroi.png, 90000 bytes finalizados\n"
                       "sons/pulo.ogg, 5000 bytes finalizados\n"
                       "vazio, 0 bytes finalizados\n");
    EXPECT_TRUE(existe("recursos.dad"));

    s = rodar(arquivar("listar recursos.dad"));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.saida, "         4  Leia-me.txt\n"
                       "     90000  imagens/heroi.png\n"
                       "      5000  sons/pulo.ogg\n"
                       "         0  vazio\n");

    s = rodar(arquivar("mostrar recursos.dad IMAGENS/Heroi.PNG"));
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.saida == heroi);

    s = rodar(arquivar("extrair recursos.dad sons/pulo.ogg copia.ogg"));
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_TRUE(ler(pasta + "/copia.ogg") == pulo);

    s = rodar(arquivar("extrair-tudo recursos.dad saida"));
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_EQ(system(("diff -r '" + pasta + "/origem' '" + pasta + "/saida'").c_str()), 0);

    s = rodar(arquivar("verificar recursos.dad"));
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_EQ(s.saida, "recursos.dad: 4 members, 95004 bytes, all readable\n");

    // The engine reads what the tool wrote.
    Memoria m;
    std::string dad = ler(pasta + "/recursos.dad");
    m.bytes.assign(dad.begin(), dad.end());
    unsigned id = lerArquivo(&m);
    ASSERT_NE(id, 0u);
    _arquivo* a = arquivo_lerArquivo(id, "imagens/heroi.png");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(como(lerTudo(a)) == heroi);
    a->fechar(a);
}

TEST_F(Ferramenta, AjudaEUsoErrado) {
    Saida s = rodar(arquivar("--help"));
    EXPECT_EQ(s.status, 0);
    EXPECT_NE(s.saida.find("arquivar criar SAIDA.dad PASTA"), std::string::npos);
    EXPECT_EQ(rodar(arquivar("")).status, 2);
    EXPECT_EQ(rodar(arquivar("comprimir a b")).status, 2);
    EXPECT_EQ(rodar(arquivar("listar")).status, 2);
    EXPECT_EQ(rodar(arquivar("extrair a.dad b")).status, 2);
}

TEST_F(Ferramenta, ErrosComMensagemESaidaDiferenteDeZero) {
    gravar("origem/a.txt", "aaa");
    ASSERT_EQ(rodar(arquivar("criar bom.dad origem")).status, 0);
    gravar("lixo.dad", como(aleatorios(4096, 3)));
    struct Caso {
        const char* linha;
        const char* mensagem;
    } casos[] = {
        {"listar nada.dad", "cannot open nada.dad"},
        {"listar lixo.dad", "lixo.dad is not a resource archive, or the key is wrong"},
        {"listar origem", "origem is a folder, not an archive"},
        {"mostrar bom.dad b.txt", "no member named b.txt"},
        {"extrair bom.dad b.txt saida.txt", "no member named b.txt"},
        {"criar novo.dad nao-existe", "cannot read folder nao-existe"},
        {"criar novo.dad origem/a.txt", "cannot read folder origem/a.txt"},
        {"verificar lixo.dad", "not a resource archive"},
    };
    for (const Caso& c : casos) {
        Saida s = rodar(arquivar(c.linha));
        EXPECT_EQ(s.status, 1) << c.linha;
        EXPECT_NE(s.erro.find(c.mensagem), std::string::npos) << c.linha << ": " << s.erro;
    }
    EXPECT_FALSE(existe("saida.txt"));
    EXPECT_FALSE(existe("novo.dad"));

    // Another key: the archive does not open.
    Saida s = rodar("ZEMBRASCA_CHAVE=0123456789abcdef " + arquivar("listar bom.dad"));
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.erro.find("or the key is wrong"), std::string::npos);
    s = rodar("ZEMBRASCA_CHAVE=curta " + arquivar("listar bom.dad"));
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.erro.find("ZEMBRASCA_CHAVE must be exactly 16 bytes"), std::string::npos);
    // The same variable packs and reads with its own key.
    ASSERT_EQ(
        rodar("ZEMBRASCA_CHAVE=0123456789abcdef " + arquivar("criar outro.dad origem")).status, 0);
    EXPECT_EQ(rodar("ZEMBRASCA_CHAVE=0123456789abcdef " + arquivar("verificar outro.dad")).status,
              0);
    EXPECT_EQ(rodar(arquivar("verificar outro.dad")).status, 1);
}

TEST_F(Ferramenta, FalhaAoEmpacotarNaoTocaODestino) {
    gravar("alvo.dad", "antigo");
    gravar("origem/" + std::string(200, 'p') + "/" + std::string(60, 'q'), "x"); // name > 255 bytes
    Saida s = rodar(arquivar("criar alvo.dad origem"));
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.erro.find("longer than 255 bytes"), std::string::npos);
    EXPECT_EQ(ler(pasta + "/alvo.dad"), "antigo");
    EXPECT_EQ(system(("test -z \"$(ls -A '" + pasta + "' | grep arquivar)\"").c_str()), 0)
        << "a temporary file was left behind";
}

TEST_F(Ferramenta, NomesQueSaemDaPastaSaoRecusados) {
    for (const char* nome : {"../fora.txt", "/tmp/absoluto.txt", "a/../../fora.txt", "a/b/.."}) {
        Memoria m;
        escreverArquivo(&m, {{"bom.txt", Bytes(3, 'b')}, {nome, Bytes(3, 'x')}});
        std::ofstream(pasta + "/mau.dad", std::ios::binary)
            .write((const char*)m.bytes.data(), m.bytes.size());
        Saida s = rodar(arquivar("extrair-tudo mau.dad dentro/fundo"));
        EXPECT_EQ(s.status, 1) << nome;
        EXPECT_NE(s.erro.find("refusing member name"), std::string::npos) << nome;
        EXPECT_FALSE(existe("dentro/fora.txt"));
        EXPECT_FALSE(existe("fora.txt"));
        EXPECT_FALSE(existe("dentro/fundo/bom.txt")) << "nothing is extracted from such an archive";
    }
}

TEST_F(Ferramenta, OJogoPassaDaPlataformaComUmArquivoDaFerramenta) {
    gravar("origem/x.png", como(misturados(3000, 4)));
    ASSERT_EQ(rodar(arquivar("criar recursos.dad origem")).status, 0);
    // The game runs its frame loop once started; the log up to the platform is what counts.
    Saida s = rodar(std::string("timeout -s KILL 15 '") + MOTOR_BINARIO_JOGO + "' -log");
    EXPECT_NE(s.erro.find("PLATAFORMA - Iniciando m\xf3"
                          "dulo de plataforma\n"),
              std::string::npos)
        << s.erro;
    EXPECT_NE(s.erro.find("ARQUIVO - Arquivo compactado aberto para leitura com sucesso\n"),
              std::string::npos);
    EXPECT_NE(s.erro.find("PLATAFORMA - M\xf3"
                          "dulo de plataforma iniciado com sucesso\n"),
              std::string::npos);
    EXPECT_EQ(s.erro.find("Erro ao abrir arquivo de recursos"), std::string::npos);
}

} // namespace
