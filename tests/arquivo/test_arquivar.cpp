// The archive tool and the game, run as processes over archives the tool makes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "arquivo_fixture.h"
#include "processo.h"

using namespace teste;

namespace {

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
    Processo rodar(const std::string& linha) { return rodarProcesso(pasta, linha); }
    std::string arquivar(const std::string& argumentos) {
        return std::string("'") + MOTOR_DIR_BUILD + "/arquivar' " + argumentos;
    }
    void gravar(const std::string& nome, const std::string& conteudo) {
        std::string caminho = pasta + "/" + nome;
        std::string comando = "mkdir -p \"$(dirname '" + caminho + "')\"";
        ASSERT_EQ(system(comando.c_str()), 0);
        std::ofstream(caminho, std::ios::binary) << conteudo;
    }
    std::string ler(const std::string& caminho) { return conteudo(caminho); }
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

    Processo s = rodar(arquivar("criar recursos.dad origem"));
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
    // No checksum in the format: it says what it checked, and no more.
    EXPECT_EQ(s.saida,
              "recursos.dad: 4 members, 95004 bytes, every member decodes to its full size\n");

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
    Processo s = rodar(arquivar("--help"));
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
        Processo s = rodar(arquivar(c.linha));
        EXPECT_EQ(s.status, 1) << c.linha;
        EXPECT_NE(s.erro.find(c.mensagem), std::string::npos) << c.linha << ": " << s.erro;
    }
    EXPECT_FALSE(existe("saida.txt"));
    EXPECT_FALSE(existe("novo.dad"));

    // Another key: the archive does not open.
    Processo s = rodar("ZEMBRASCA_CHAVE=0123456789abcdef " + arquivar("listar bom.dad"));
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
    Processo s = rodar(arquivar("criar alvo.dad origem"));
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
        Processo s = rodar(arquivar("extrair-tudo mau.dad dentro/fundo"));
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
    // A script ends the game's frame loop once it has started.
    gravar("fim.txt", "100 fim\n");
    Processo s =
        rodar(std::string("timeout -s KILL 30 '") + MOTOR_BINARIO_JOGO + "' -log -roteiro fim.txt");
    EXPECT_EQ(s.status, 0);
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

// --- Damage, limits and folders ---

// An archive file in the test folder made of the given bytes.
void gravarBytes(const std::string& caminho, const Bytes& b) {
    std::ofstream(caminho, std::ios::binary)
        .write((const char*)b.data(), (std::streamsize)b.size());
}

// A member across a damaged chunk: every command that reads it names it and exits 1, and
// nothing of it is written out; whole members still extract.
TEST_F(Ferramenta, MembroDanificadoEApontadoENuncaExtraido) {
    Membros membros = {{"a.txt", Bytes(3000, 'a')},
                       {"imagens/grande.png", misturados(1000000, 7)},
                       {"z.txt", Bytes(10, 'z')}};
    Bytes bom = conteudoComprimido(membros);
    std::vector<uint32_t> tabela = tabelaDePedacos(bom);
    ASSERT_GE(tabela.size(), 4u); // the last chunk, which holds the directory, stays whole
    Bytes ruido = bom, r = aleatorios(300, 9);
    std::copy(r.begin(), r.end(), ruido.begin() + 65536 + 1000);
    struct Caso {
        const char* nome;
        Bytes comprimido;
        uint64_t inteiros; // bytes of the member before its first damaged chunk
        int danificados;   // members that cross a damaged chunk
    } casos[] = {
        {"ruido no segundo pedaco", ruido, tabela[0] - 3000, 1},
        {"a tabela promete bytes a mais", comEntradaNaTabela(bom, 1, tabela[1] + 7),
         tabela[0] - 3000, 1},
        {"a tabela promete bytes a menos", comEntradaNaTabela(bom, 0, tabela[0] - 1), 0, 2},
    };
    const unsigned char* chave = plataforma_chaveRecursos();
    for (const Caso& c : casos) {
        gravarBytes(pasta + "/d.dad", emAES(c.comprimido, chave));
        std::string danificado = "member imagens/grande.png is damaged: only " +
                                 std::to_string(c.inteiros) + " of its 1000000 bytes decode";

        Processo s = rodar(arquivar("listar d.dad"));
        EXPECT_EQ(s.status, 0) << c.nome << ": the directory itself is whole";

        s = rodar(arquivar("mostrar d.dad imagens/grande.png"));
        EXPECT_EQ(s.status, 1) << c.nome;
        EXPECT_NE(s.erro.find(danificado), std::string::npos) << c.nome << ": " << s.erro;
        EXPECT_EQ(s.saida.size(), c.inteiros) << c.nome;
        EXPECT_EQ(s.saida, como(membros[1].second).substr(0, c.inteiros)) << c.nome;

        s = rodar(arquivar("extrair d.dad imagens/grande.png g.png"));
        EXPECT_EQ(s.status, 1) << c.nome;
        EXPECT_NE(s.erro.find(danificado), std::string::npos) << c.nome << ": " << s.erro;
        EXPECT_FALSE(existe("g.png")) << c.nome;

        s = rodar(arquivar("extrair-tudo d.dad saida"));
        EXPECT_EQ(s.status, 1) << c.nome;
        EXPECT_NE(s.erro.find(danificado), std::string::npos) << c.nome << ": " << s.erro;
        EXPECT_NE(s.erro.find(std::to_string(c.danificados) + " damaged members not extracted"),
                  std::string::npos)
            << s.erro;
        EXPECT_FALSE(existe("saida/imagens/grande.png")) << c.nome;
        EXPECT_EQ(ler(pasta + "/saida/z.txt"), "zzzzzzzzzz") << c.nome;
        EXPECT_EQ(existe("saida/a.txt"), c.danificados == 1) << c.nome;

        s = rodar(arquivar("verificar d.dad"));
        EXPECT_EQ(s.status, 1) << c.nome;
        EXPECT_NE(s.erro.find(danificado), std::string::npos) << c.nome << ": " << s.erro;
        EXPECT_EQ(s.saida, "") << c.nome;
        ASSERT_EQ(rodar("rm -rf saida g.png").status, 0);
    }
}

// Archives the chain cannot open, down to the directory: a clear message and exit 1, and
// every stream the tool opened is closed again (the sanitizer build checks for leaks).
TEST_F(Ferramenta, ArquivosQueNaoAbremSaoRecusados) {
    Membros membros = {{"a.txt", misturados(3000, 8)}};
    Bytes bom = conteudoComprimido(membros);
    Bytes diretorioDanificado = bom;
    for (size_t k = 100; k < 116; k++) diretorioDanificado[k] ^= 0x5a;
    // A container whose trailing offset points past its end, through a sound compressed layer.
    Memoria semContainer;
    {
        _arquivo* xz = arquivo_criarXZ(abrirMemoria(&semContainer, 'N'));
        Bytes lixo = misturados(2000, 9);
        lixo.insert(lixo.end(), 4, 0xff);
        xz->escrever(xz, lixo.data(), (uint32_t)lixo.size());
        xz->fechar(xz);
    }
    Bytes semTabela = bom;
    semTabela.resize(4);
    struct Caso {
        const char* nome;
        Bytes comprimido;
        const char* mensagem;
    } casos[] = {
        {"o pedaco do diretorio danificado", diretorioDanificado, "its directory does not read"},
        {"o diretorio aponta para fora", semContainer.bytes, "its directory does not read"},
        {"a tabela promete mais do que o pedaco tem",
         comEntradaNaTabela(bom, 0, (uint32_t)bom.size() + ARQUIVO_XZ_DADOS_MAXIMO),
         "its directory does not read"},
    };
    const unsigned char* chave = plataforma_chaveRecursos();
    for (const Caso& c : casos) {
        gravarBytes(pasta + "/d.dad", emAES(c.comprimido, chave));
        for (const char* comando :
             {"listar d.dad", "verificar d.dad", "extrair-tudo d.dad saida"}) {
            Processo s = rodar(arquivar(comando));
            EXPECT_EQ(s.status, 1) << c.nome << ", " << comando << ": " << s.erro;
            EXPECT_NE(s.erro.find(std::string("d.dad is damaged: ") + c.mensagem),
                      std::string::npos)
                << c.nome << ", " << comando << ": " << s.erro;
            EXPECT_EQ(s.erro.find("key"), std::string::npos) << c.nome << ": " << s.erro;
            EXPECT_EQ(s.saida, "") << c.nome;
        }
        EXPECT_FALSE(existe("saida"));
    }
}

// A 39 KB archive whose one chunk decodes to 256 MB: a valid archive when its table says so,
// damaged when the table claims less; read in bounded memory either way.
TEST_F(Ferramenta, BombaDeDescompressaoEmMemoriaLimitada) {
    Memoria pequeno;
    escreverArquivo(&pequeno, {{"a.png", misturados(3000, 10)}}, plataforma_chaveRecursos());
    gravarBytes(pasta + "/pequeno.dad", pequeno.bytes);
    long base = rodar(arquivar("listar pequeno.dad")).picoKB;
    ASSERT_GT(base, 0);
    for (uint32_t declarado : {0u, ARQUIVO_XZ_DADOS_MAXIMO}) {
        Bytes bomba = arquivoBomba(256u << 20, declarado, "a.png");
        ASSERT_LT(bomba.size(), 65536u);
        gravarBytes(pasta + "/bomba.dad", bomba);
        for (const char* comando : {"listar bomba.dad", "verificar bomba.dad"}) {
            Processo s = rodar(arquivar(comando));
            if (declarado == 0) {
                EXPECT_EQ(s.status, 0) << comando << ": " << s.erro;
            } else {
                EXPECT_EQ(s.status, 1) << comando << ": " << s.erro;
                EXPECT_NE(s.erro.find("bomba.dad is damaged"), std::string::npos) << s.erro;
            }
            EXPECT_LT(s.picoKB, base + 32 * 1024) << comando << " (declared " << declarado << ")";
        }
    }
}

// An archive as the format's writer packs 256 MB of zeros beside small members: the members show
// whole, and the tool holds no more than the chunk's dictionary and a window.
TEST_F(Ferramenta, PedacoDeCentenasDeMegabytesEmMemoriaLimitada) {
    const ArquivoDeZeros& z = arquivoDeZeros();
    Memoria pequeno;
    escreverArquivo(&pequeno, {{"a.png", misturados(3000, 10)}}, plataforma_chaveRecursos());
    gravarBytes(pasta + "/pequeno.dad", pequeno.bytes);
    long base = rodar(arquivar("mostrar pequeno.dad a.png > /dev/null")).picoKB;
    ASSERT_GT(base, 0);
    gravarBytes(pasta + "/zeros.dad", emAES(z.comprimido, plataforma_chaveRecursos()));
    // Only zeros, as many as there should be: cmp reaches the end of what the tool printed.
    Processo s = rodar(arquivar("mostrar zeros.dad zeros.bin | cmp - /dev/zero"));
    EXPECT_NE(s.erro.find("EOF on - after byte " + std::to_string(ArquivoDeZeros::ZEROS) + ","),
              std::string::npos)
        << s.erro;
    EXPECT_LT(s.picoKB, base + 96 * 1024);
    s = rodar(arquivar("mostrar zeros.dad depois.png"));
    EXPECT_EQ(s.saida, como(z.pequenos[1].second));
}

TEST_F(Ferramenta, ExtrairTudoNaoSegueLinksDaPastaDeSaida) {
    Memoria m;
    escreverArquivo(&m, {{"imagens/x.png", Bytes(5, 'x')}, {"b.txt", Bytes(3, 'b')}},
                    plataforma_chaveRecursos());
    gravarBytes(pasta + "/a.dad", m.bytes);
    struct Caso {
        const char* nome;
        const char* preparar; // shell lines run in the test folder
        const char* link;
        const char* fora;     // the file outside saida the link leads to
        const char* conteudo; // what it must still hold ("": it must not exist)
    } casos[] = {
        {"link para uma pasta", "mkdir -p saida fora && ln -s ../fora saida/imagens",
         "saida/imagens", "fora/x.png", ""},
        {"link para um arquivo",
         "mkdir -p saida && echo antigo > alvo.txt && ln -s ../alvo.txt saida/b.txt", "saida/b.txt",
         "alvo.txt", "antigo\n"},
    };
    for (const Caso& c : casos) {
        ASSERT_EQ(rodar(c.preparar).status, 0) << c.nome;
        Processo s = rodar(arquivar("extrair-tudo a.dad saida"));
        EXPECT_EQ(s.status, 1) << c.nome;
        EXPECT_NE(s.erro.find(std::string("refusing to follow the symbolic link ") + c.link),
                  std::string::npos)
            << c.nome << ": " << s.erro;
        EXPECT_EQ(ler(pasta + "/" + c.fora), c.conteudo) << c.nome;
        EXPECT_EQ(rodar("find saida -type f").saida, "") << c.nome << ": nothing is extracted";
        ASSERT_EQ(rodar("rm -rf saida fora alvo.txt").status, 0);
    }
    // Without links the same extraction works.
    EXPECT_EQ(rodar(arquivar("extrair-tudo a.dad saida")).status, 0);
    EXPECT_EQ(ler(pasta + "/saida/imagens/x.png"), "xxxxx");
}

TEST_F(Ferramenta, CriarRecusaNomesQueSoDiferemNaCaixa) {
    struct Caso {
        std::vector<std::string> arquivos;
        const char* par; // the two names the message gives
    } casos[] = {
        {{"Leia.txt", "M.txt", "leia.txt"}, "Leia.txt and leia.txt"},
        {{"x.txt", "X.txt", "X.TXT"}, "X.TXT and X.txt"},
        {{"sub/Fundo.png", "SUB/fundo.png"}, "SUB/fundo.png and sub/Fundo.png"},
    };
    for (const Caso& c : casos) {
        for (const std::string& a : c.arquivos) gravar("origem/" + a, a);
        Processo s = rodar(arquivar("criar a.dad origem"));
        EXPECT_EQ(s.status, 1) << c.par;
        EXPECT_NE(s.erro.find(std::string("refusing to pack ") + c.par +
                              ": names that differ only in letter case"),
                  std::string::npos)
            << s.erro;
        EXPECT_FALSE(existe("a.dad")) << c.par;
        ASSERT_EQ(rodar("rm -rf origem").status, 0);
    }
}

TEST_F(Ferramenta, CriarRecusaODestinoDentroDaPastaEmpacotada) {
    gravar("origem/a.txt", "aaa");
    gravar("origem/sub/b.txt", "bbb");
    for (const char* destino : {"origem/a.dad", "origem/a.txt", "origem/sub/novo.dad",
                                "origem/../origem/c.dad", "./origem/sub/../d.dad"}) {
        Processo s = rodar(arquivar(std::string("criar ") + destino + " origem"));
        EXPECT_EQ(s.status, 1) << destino;
        EXPECT_NE(s.erro.find("inside the folder being packed"), std::string::npos)
            << destino << ": " << s.erro;
    }
    EXPECT_EQ(ler(pasta + "/origem/a.txt"), "aaa");
    EXPECT_EQ(rodar("ls -A origem origem/sub | tr '\\n' ' '").saida,
              "origem: a.txt sub  origem/sub: b.txt ");
    EXPECT_EQ(rodar(arquivar("criar origem.dad origem")).status, 0);
}

// A file-size limit: the tool stops with a message and leaves no temporary file, whether the
// limit comes as a signal or, with the signal ignored, as a failed write.
TEST_F(Ferramenta, LimiteDeTamanhoDeArquivo) {
    gravar("origem/grande.bin", como(aleatorios(300000, 11)));
    struct Caso {
        const char* antes;
        const char* mensagem;
    } casos[] = {
        {"ulimit -f 64", "arquivar: a file being written passed the file size limit (ulimit -f)"},
        {"trap '' XFSZ; ulimit -f 64", "arquivar: cannot write a.dad: File too large"},
    };
    for (const Caso& c : casos) {
        Processo s = rodar(std::string(c.antes) + "; " + arquivar("criar a.dad origem"));
        EXPECT_EQ(s.status, 1) << c.antes;
        EXPECT_NE(s.erro.find(c.mensagem), std::string::npos) << c.antes << ": " << s.erro;
        EXPECT_EQ(s.erro.find("key"), std::string::npos) << s.erro;
        EXPECT_EQ(rodar("ls -A").saida, "origem\n") << c.antes << ": nothing left behind";
    }
}

TEST_F(Ferramenta, ListarEscapaCaracteresDeControle) {
    Memoria m;
    escreverArquivo(&m,
                    {{"linha\nquebrada.png", Bytes(1, 1)},
                     {"tab\there", Bytes(2, 2)},
                     {"sino\x07\x7f", Bytes(3, 3)},
                     {"barra\\invertida", Bytes(4, 4)},
                     {"acentua\xe7\xe3o", Bytes(5, 5)}},
                    plataforma_chaveRecursos());
    gravarBytes(pasta + "/a.dad", m.bytes);
    Processo s = rodar(arquivar("listar a.dad"));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.saida, "         1  linha\\nquebrada.png\n"
                       "         2  tab\\there\n"
                       "         3  sino\\x07\\x7f\n"
                       "         4  barra\\\\invertida\n"
                       "         5  acentua\xe7\xe3o\n");
}

} // namespace
