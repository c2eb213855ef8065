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

// An archive file in the test folder made of the given bytes.
void gravarBytes(const std::string& caminho, const Bytes& b) {
    std::ofstream(caminho, std::ios::binary)
        .write((const char*)b.data(), (std::streamsize)b.size());
}

TEST_F(Ferramenta, CriarListarMostrarExtrairVerificar) {
    std::string heroi = como(misturados(90000, 1)), pulo = como(aleatorios(5000, 2));
    gravar("origem/imagens/heroi.png", heroi);
    gravar("origem/sons/pulo.ogg", pulo);
    gravar("origem/Leia-me.txt", "ola\n");
    gravar("origem/vazio", "");

    Processo s = rodar(arquivar("criar recursos.dad origem"));
    ASSERT_EQ(s.status, 0) << s.erro;
    // The list: a header line and one line of 64 + 1 + size + 1 + name + 1 bytes per member.
    uint32_t lista = 30 + (67 + 11 + 1) + (67 + 5 + 17) + (67 + 4 + 13) + (67 + 1 + 5);
    EXPECT_EQ(s.saida, "Leia-me.txt, 4 bytes finalizados\n"
                       "imagens/heroi.png, 90000 bytes finalizados\n"
                       "sons/pulo.ogg, 5000 bytes finalizados\n"
                       "vazio, 0 bytes finalizados\n"
                       ".integridade.sha256, " +
                           std::to_string(lista) + " bytes finalizados\n");
    EXPECT_TRUE(existe("recursos.dad"));

    s = rodar(arquivar("listar recursos.dad"));
    EXPECT_EQ(s.status, 0);
    char linhaDaLista[200];
    snprintf(linhaDaLista, sizeof linhaDaLista,
             "%10u  [lista de integridade: .integridade.sha256, com nome, tamanho e SHA-256 de "
             "cada membro]\n",
             lista);
    EXPECT_EQ(s.saida, std::string("         4  Leia-me.txt\n"
                                   "     90000  imagens/heroi.png\n"
                                   "      5000  sons/pulo.ogg\n"
                                   "         0  vazio\n") +
                           linhaDaLista);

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
    EXPECT_EQ(s.saida, "recursos.dad: 4 membros, 95004 bytes, todos conferem com a lista de "
                       "integridade (SHA-256)\n");
    // The list is the SHA-256 of each member, as sha256sum gives it.
    s = rodar(arquivar("mostrar recursos.dad .integridade.sha256"));
    EXPECT_EQ(s.status, 0) << s.erro;
    Processo soma = rodar("cd origem && sha256sum Leia-me.txt imagens/heroi.png");
    std::string primeira = soma.saida.substr(0, 64),
                segunda = soma.saida.substr(soma.saida.find('\n') + 1, 64);
    EXPECT_EQ(s.saida.substr(0, 30 + 64 + 14),
              "arquivar-integridade 1 sha256\n" + primeira + " 4 Leia-me.txt");
    EXPECT_NE(s.saida.find(segunda + " 90000 imagens/heroi.png\n"), std::string::npos) << s.saida;

    // The engine reads what the tool wrote, and the list in it.
    Memoria m;
    std::string dad = ler(pasta + "/recursos.dad");
    m.bytes.assign(dad.begin(), dad.end());
    unsigned id = lerArquivo(&m);
    ASSERT_NE(id, 0u);
    _arquivo* a = arquivo_lerArquivo(id, "imagens/heroi.png");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(como(lerTudo(a)) == heroi);
    a->fechar(a);
    EXPECT_EQ(arquivo_lerListaIntegridade(id), nullptr);
    EXPECT_EQ(arquivo_conferirMembro(id, "Imagens/Heroi.png"), nullptr);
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
    std::string bom = ler(pasta + "/bom.dad");
    gravar("curto.dad", bom.substr(0, bom.size() - 5));
    gravar("vazio.dad", "");
    struct Caso {
        const char* linha;
        const char* mensagem;
    } casos[] = {
        {"listar nada.dad", "não foi possível abrir nada.dad"},
        {"listar lixo.dad", "lixo.dad não é um arquivo de recursos, ou a chave está errada"},
        {"listar curto.dad", "curto.dad está truncado: o fim falta ou está danificado"},
        {"listar vazio.dad", "vazio.dad está vazio"},
        {"listar origem", "origem é uma pasta, não um arquivo de recursos"},
        {"mostrar bom.dad b.txt", "não há membro chamado b.txt"},
        {"extrair bom.dad b.txt saida.txt", "não há membro chamado b.txt"},
        {"criar novo.dad nao-existe", "não foi possível ler a pasta nao-existe"},
        {"criar novo.dad origem/a.txt", "não foi possível ler a pasta origem/a.txt"},
        {"verificar lixo.dad", "não é um arquivo de recursos"},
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
    EXPECT_NE(s.erro.find("ou a chave está errada"), std::string::npos);
    s = rodar("ZEMBRASCA_CHAVE=curta " + arquivar("listar bom.dad"));
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.erro.find("ZEMBRASCA_CHAVE deve ter exatamente 16 bytes"), std::string::npos);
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
    EXPECT_NE(s.erro.find("(nome com mais de 255 bytes)"), std::string::npos) << s.erro;
    EXPECT_EQ(ler(pasta + "/alvo.dad"), "antigo");
    EXPECT_EQ(system(("test -z \"$(ls -A '" + pasta + "' | grep arquivar)\"").c_str()), 0)
        << "a temporary file was left behind";
}

// The names refused on extraction, and why. Each is refused alone: the members beside it are
// extracted, and the exit is 1. criar refuses those a folder can hold before packing anything.
struct NomeRecusado {
    const char* nome;
    const char* motivo;
    bool emPasta; // a file of a folder can be named so
};
const NomeRecusado NOMES_RECUSADOS[] = {
    {"../fora.txt", "componente '..' no caminho", false},
    {"/tmp/absoluto.txt", "caminho absoluto", false},
    {"a/../../fora.txt", "componente '..' no caminho", false},
    {"a/b/..", "componente '..' no caminho", false},
    {"./x", "componente '.' no caminho", false},
    {"a//b", "componente vazio no caminho", false},
    {"a/", "componente vazio no caminho", false},
    {"", "nome vazio", false},
    {"z\\y", "barra invertida, um separador de pastas no Windows", true},
    {"linha\nquebrada", "caractere de controle", true},
    {"sino\x07", "caractere de controle", true},
};

TEST_F(Ferramenta, ExtrairTudoRecusaCadaNomeInseguroEExtraiOResto) {
    for (const NomeRecusado& c : NOMES_RECUSADOS) {
        Memoria m;
        escreverArquivo(
            &m, {{"bom.txt", Bytes(3, 'b')}, {c.nome, Bytes(3, 'x')}, {"z/fim.txt", Bytes(2, 'z')}},
            plataforma_chaveRecursos());
        gravarBytes(pasta + "/mau.dad", m.bytes);
        Processo s = rodar(arquivar("extrair-tudo mau.dad dentro/fundo"));
        EXPECT_EQ(s.status, 1) << c.nome;
        EXPECT_NE(s.erro.find("recusado: " + ARQUIVO_escaparNome(c.nome) + " (" + c.motivo + ")"),
                  std::string::npos)
            << c.nome << ": " << s.erro;
        EXPECT_EQ(ler(pasta + "/dentro/fundo/bom.txt"), "bbb") << c.nome;
        EXPECT_EQ(ler(pasta + "/dentro/fundo/z/fim.txt"), "zz") << c.nome;
        EXPECT_EQ(rodar("find . -name '*fora*' -o -name '*absoluto*' -o -name 'x' -o -name 'b' -o "
                        "-name '*quebrada' -o -name 'z*y' -o -name 'sino*'")
                      .saida,
                  "")
            << c.nome;
        ASSERT_EQ(rodar("rm -rf dentro").status, 0);
    }
}

TEST_F(Ferramenta, CriarRecusaOsMesmosNomesAntesDeEmpacotar) {
    gravar("alvo.dad", "antigo");
    for (const NomeRecusado& c : NOMES_RECUSADOS) {
        if (!c.emPasta) continue;
        gravar("origem/bom.txt", "bbb");
        gravar(std::string("origem/") + c.nome, "x");
        Processo s = rodar(arquivar("criar alvo.dad origem"));
        EXPECT_EQ(s.status, 1) << c.nome;
        EXPECT_NE(s.erro.find("recusado: " + ARQUIVO_escaparNome(c.nome) + " (" + c.motivo + ")"),
                  std::string::npos)
            << c.nome << ": " << s.erro;
        EXPECT_EQ(s.saida, "") << c.nome << ": nothing was packed";
        EXPECT_EQ(ler(pasta + "/alvo.dad"), "antigo") << c.nome;
        EXPECT_EQ(rodar("ls -A").saida, "alvo.dad\norigem\n") << c.nome;
        ASSERT_EQ(rodar("rm -rf origem").status, 0);
    }
    // The list's name is the archive's own, in any letter case.
    for (const char* nome : {".integridade.sha256", ".INTEGRIDADE.Sha256"}) {
        gravar("origem/bom.txt", "bbb");
        gravar(std::string("origem/") + nome, "x");
        Processo s = rodar(arquivar("criar alvo.dad origem"));
        EXPECT_EQ(s.status, 1) << nome;
        EXPECT_NE(s.erro.find(std::string("recusado: ") + nome +
                              " (nome reservado para a lista de integridade)"),
                  std::string::npos)
            << s.erro;
        ASSERT_EQ(rodar("rm -rf origem").status, 0);
    }
}

TEST_F(Ferramenta, OJogoPassaDaPlataformaComUmArquivoDaFerramenta) {
    gravar("origem/x.png", como(misturados(3000, 4)));
    // The one member the game does not start without.
    gravar("origem/template.png", ler(std::string(MOTOR_DIR_BUILD) + "/recursos/template.png"));
    ASSERT_EQ(rodar(arquivar("criar recursos.dad origem")).status, 0);
    // A script ends the game's frame loop once it has started.
    gravar("fim.txt", "100 fim\n");
    Processo s =
        rodar(std::string("timeout -s KILL 30 '") + MOTOR_BINARIO_JOGO + "' -log -roteiro fim.txt");
    EXPECT_EQ(s.status, 0);
    EXPECT_NE(s.erro.find("PLATAFORMA - Iniciando módulo de plataforma\n"), std::string::npos)
        << s.erro;
    EXPECT_NE(s.erro.find("ARQUIVO - Arquivo compactado aberto para leitura com sucesso\n"),
              std::string::npos);
    EXPECT_NE(s.erro.find("PLATAFORMA - Módulo de plataforma iniciado com sucesso\n"),
              std::string::npos);
    EXPECT_EQ(s.erro.find("Erro ao abrir arquivo de recursos"), std::string::npos);
}

// --- Damage, limits and folders ---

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
        std::string danificado = "o membro imagens/grande.png está danificado: só " +
                                 std::to_string(c.inteiros) + " de seus 1000000 bytes decodificam";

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
        EXPECT_NE(s.erro.find("d.dad: problemas: " + std::to_string(c.danificados) +
                              "; nenhum membro errado foi extraído"),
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
    struct Caso {
        const char* nome;
        Bytes comprimido;
    } casos[] = {
        {"o pedaco do diretorio danificado", diretorioDanificado},
        {"o diretorio aponta para fora", semContainer.bytes},
        {"a tabela promete mais do que o pedaco tem",
         comEntradaNaTabela(bom, 0, (uint32_t)bom.size() + ARQUIVO_XZ_DADOS_MAXIMO)},
    };
    const unsigned char* chave = plataforma_chaveRecursos();
    for (const Caso& c : casos) {
        gravarBytes(pasta + "/d.dad", emAES(c.comprimido, chave));
        for (const char* comando :
             {"listar d.dad", "verificar d.dad", "extrair-tudo d.dad saida"}) {
            Processo s = rodar(arquivar(comando));
            EXPECT_EQ(s.status, 1) << c.nome << ", " << comando << ": " << s.erro;
            EXPECT_NE(s.erro.find("d.dad está danificado: a tabela de pedaços ou o diretório não "
                                  "se lê"),
                      std::string::npos)
                << c.nome << ", " << comando << ": " << s.erro;
            EXPECT_EQ(s.erro.find("chave"), std::string::npos) << c.nome << ": " << s.erro;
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
                EXPECT_NE(s.erro.find("bomba.dad está danificado"), std::string::npos) << s.erro;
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

// A member whose path crosses a symbolic link in the output folder is refused; the others are
// extracted, and the file outside is left alone.
TEST_F(Ferramenta, ExtrairTudoNaoSegueLinksDaPastaDeSaida) {
    Memoria m;
    escreverArquivo(&m, {{"imagens/x.png", Bytes(5, 'x')}, {"b.txt", Bytes(3, 'b')}},
                    plataforma_chaveRecursos());
    gravarBytes(pasta + "/a.dad", m.bytes);
    struct Caso {
        const char* nome;
        const char* preparar; // shell lines run in the test folder
        const char* recusado;
        const char* link;
        const char* fora;     // the file outside saida the link leads to
        const char* conteudo; // what it must still hold ("": it must not exist)
        const char* extraido; // the other member, which is extracted
    } casos[] = {
        {"link para uma pasta", "mkdir -p saida fora && ln -s ../fora saida/imagens",
         "imagens/x.png", "saida/imagens", "fora/x.png", "", "saida/b.txt"},
        {"link para um arquivo",
         "mkdir -p saida && echo antigo > alvo.txt && ln -s ../alvo.txt saida/b.txt", "b.txt",
         "saida/b.txt", "alvo.txt", "antigo\n", "saida/imagens/x.png"},
    };
    for (const Caso& c : casos) {
        ASSERT_EQ(rodar(c.preparar).status, 0) << c.nome;
        Processo s = rodar(arquivar("extrair-tudo a.dad saida"));
        EXPECT_EQ(s.status, 1) << c.nome;
        EXPECT_NE(s.erro.find(std::string("recusado: ") + c.recusado +
                              " (o caminho passa pelo link simbólico " + c.link + ")"),
                  std::string::npos)
            << c.nome << ": " << s.erro;
        EXPECT_EQ(ler(pasta + "/" + c.fora), c.conteudo) << c.nome;
        EXPECT_EQ(rodar("find saida -type f").saida, std::string(c.extraido) + "\n") << c.nome;
        ASSERT_EQ(rodar("rm -rf saida fora alvo.txt").status, 0);
    }
    // Without links everything is extracted.
    EXPECT_EQ(rodar(arquivar("extrair-tudo a.dad saida")).status, 0);
    EXPECT_EQ(ler(pasta + "/saida/imagens/x.png"), "xxxxx");
}

TEST_F(Ferramenta, CriarRecusaNomesQueSoDiferemNaCaixa) {
    struct Caso {
        std::vector<std::string> arquivos;
        const char* par; // the two names the message gives
    } casos[] = {
        {{"Leia.txt", "M.txt", "leia.txt"}, "Leia.txt e leia.txt"},
        {{"x.txt", "X.txt", "X.TXT"}, "X.TXT e X.txt"},
        {{"sub/Fundo.png", "SUB/fundo.png"}, "SUB/fundo.png e sub/Fundo.png"},
    };
    for (const Caso& c : casos) {
        for (const std::string& a : c.arquivos) gravar("origem/" + a, a);
        Processo s = rodar(arquivar("criar a.dad origem"));
        EXPECT_EQ(s.status, 1) << c.par;
        EXPECT_NE(
            s.erro.find(std::string("recusados ") + c.par + ": nomes que diferem só em maiúsculas"),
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
        EXPECT_NE(s.erro.find("dentro da pasta empacotada"), std::string::npos)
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
        {"ulimit -f 64",
         "arquivar: um arquivo sendo escrito passou do limite de tamanho (ulimit -f)"},
        {"trap '' XFSZ; ulimit -f 64", "arquivar: não foi possível escrever a.dad: File too large"},
    };
    for (const Caso& c : casos) {
        Processo s = rodar(std::string(c.antes) + "; " + arquivar("criar a.dad origem"));
        EXPECT_EQ(s.status, 1) << c.antes;
        EXPECT_NE(s.erro.find(c.mensagem), std::string::npos) << c.antes << ": " << s.erro;
        EXPECT_EQ(s.erro.find("chave"), std::string::npos) << s.erro;
        EXPECT_EQ(rodar("ls -A").saida, "origem\n") << c.antes << ": nothing left behind";
    }
}

// Names reach the terminal as valid UTF-8 only: control bytes (C0, DEL, C1), the backslash and
// every byte outside a valid UTF-8 sequence are escaped.
TEST_F(Ferramenta, ListarEscapaTudoQueNaoEUTF8ValidoEOsControles) {
    struct Caso {
        const char* nome;
        const char* impresso;
    } casos[] = {
        {"linha\nquebrada.png", "linha\\nquebrada.png"},
        {"tab\there", "tab\\there"},
        {"sino\x07\x7f", "sino\\x07\\x7f"},
        {"barra\\invertida", "barra\\\\invertida"},
        {"latin1 acentua\xe7\xe3o", "latin1 acentua\\xe7\\xe3o"},
        {"utf8 acentua\xc3\xa7\xc3\xa3o", "utf8 acentua\xc3\xa7\xc3\xa3o"},
        {"jogo \xf0\x9f\x8e\xae", "jogo \xf0\x9f\x8e\xae"},
        {"csi \x9b[31m", "csi \\x9b[31m"},
        {"csi utf8 \xc2\x9b[31m", "csi utf8 \\xc2\\x9b[31m"},
        {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},
        {"longo \xc0\xaf", "longo \\xc0\\xaf"},
        {"cortado \xe2\x82", "cortado \\xe2\\x82"},
        {"metade \xed\xa0\x80", "metade \\xed\\xa0\\x80"},
        {"alem \xf4\x90\x80\x80", "alem \\xf4\\x90\\x80\\x80"},
    };
    Membros membros;
    std::string esperado;
    for (const Caso& c : casos) {
        membros.push_back({c.nome, Bytes(3, 'x')});
        esperado += std::string("         3  ") + c.impresso + "\n";
    }
    Memoria m;
    escreverArquivo(&m, membros, plataforma_chaveRecursos());
    gravarBytes(pasta + "/a.dad", m.bytes);
    Processo s = rodar(arquivar("listar a.dad"));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.saida, esperado);
}

// Symbolic links are followed, to files and to folders; a link back to a folder on the way
// down, a link without a target and special files are left out, each named, and the rest is
// packed.
TEST_F(Ferramenta, CriarSegueLinksEAvisaDoQueDeixaDeFora) {
    gravar("origem/a.txt", "aaa");
    gravar("origem/sub/b.txt", "bbb");
    gravar("fora/c.txt", "ccc");
    ASSERT_EQ(rodar("cd origem && ln -s sub link-sub && ln -s a.txt link-a && ln -s ../../fora "
                    "sub/fora && ln -s .. sub/volta && ln -s nada quebrado && mkfifo fila")
                  .status,
              0);
    Processo s = rodar("timeout 60 " + arquivar("criar a.dad origem"));
    EXPECT_EQ(s.status, 0) << s.erro;
    for (const char* aviso :
         {"arquivar: ignorado: fila (arquivo especial: FIFO)\n",
          "arquivar: ignorado: quebrado (link simbólico sem destino)\n",
          "arquivar: ignorado: sub/volta (laço de links: leva a uma pasta que o contém)\n",
          "arquivar: ignorado: link-sub/volta (laço de links: leva a uma pasta que o contém)\n"})
        EXPECT_NE(s.erro.find(aviso), std::string::npos) << aviso << s.erro;
    s = rodar(arquivar("listar a.dad") + " | grep -v integridade");
    EXPECT_EQ(s.saida, "         3  a.txt\n"
                       "         3  link-a\n"
                       "         3  link-sub/b.txt\n"
                       "         3  link-sub/fora/c.txt\n"
                       "         3  sub/b.txt\n"
                       "         3  sub/fora/c.txt\n");
}

// An interruption by any of these signals removes the temporary archive.
TEST_F(Ferramenta, SinaisLimpamOTemporario) {
    gravar("origem/grande.bin", como(misturados(3u << 20, 12)));
    struct Caso {
        const char* sinal;
        const char* status; // the shell's for a process the signal ended
    } casos[] = {{"INT", "130"}, {"TERM", "143"}, {"HUP", "129"}, {"QUIT", "131"}};
    for (const Caso& c : casos) {
        // A background job of sh ignores INT and QUIT unless told otherwise. Waits (boundedly)
        // for the temporary file, then sends the signal.
        Processo s = rodar(std::string("ulimit -c 0; env --default-signal ") +
                           arquivar("criar a.dad origem") +
                           " >/dev/null & p=$!; n=0; while [ -z \"$(ls -A | grep arquivar-)\" ] "
                           "&& [ $n -lt 3000 ]; do sleep 0.01; n=$((n+1)); done; kill -" +
                           c.sinal + " $p; wait $p; echo $?");
        EXPECT_EQ(s.saida, std::string(c.status) + "\n") << c.sinal;
        EXPECT_EQ(rodar("ls -A").saida, "origem\n") << c.sinal << ": nothing left behind";
        ASSERT_EQ(rodar("rm -f a.dad").status, 0);
    }
}

// The temporary file of a killed criar is removed by the next criar to the same folder, and
// only such files: of its name pattern, older than that run, and held by no writer.
TEST_F(Ferramenta, CriarRemoveOTemporarioDeUmCriarMorto) {
    gravar("origem/grande.bin", como(misturados(3u << 20, 17)));
    Processo s = rodar(arquivar("criar a.dad origem") +
                       " >/dev/null 2>&1 & p=$!; n=0; while [ -z \"$(ls -A | grep arquivar-)\" ] "
                       "&& [ $n -lt 3000 ]; do sleep 0.01; n=$((n+1)); done; kill -KILL $p; "
                       "wait $p; ls -A | grep arquivar-");
    std::string morto = s.saida.substr(0, s.saida.find('\n'));
    ASSERT_EQ(morto.size(), 16u) << s.saida;
    ASSERT_EQ(rodar("rm -rf origem/grande.bin && mkdir outra && touch -d '1 hour ago' "
                    ".arquivar-Velho1 .arquivar-Preso1 .arquivar-curto outra/.arquivar-Velho2 && "
                    "touch -d '+1 hour' .arquivar-Novo12 && mkdir .arquivar-Pasta1")
                  .status,
              0);
    gravar("origem/a.txt", "aaa");
    // Another writer holds .arquivar-Preso1 all the while.
    s = rodar("flock .arquivar-Preso1 " + arquivar("criar a.dad origem"));
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_NE(
        s.erro.find("arquivar: removido ./" + morto + ", deixado por um processo interrompido\n"),
        std::string::npos)
        << s.erro;
    EXPECT_NE(s.erro.find("removido ./.arquivar-Velho1,"), std::string::npos) << s.erro;
    EXPECT_EQ(rodar("ls -A | tr '\\n' ' '").saida,
              ".arquivar-Novo12 .arquivar-Pasta1 .arquivar-Preso1 .arquivar-curto a.dad origem "
              "outra ");
    EXPECT_EQ(rodar("ls -A outra").saida, ".arquivar-Velho2\n");
}

// The free space of the target's folder is weighed against the files before any compression
// (a full disc used to show after minutes of work). A small file system of its own, where the
// machine lets an unprivileged user mount one.
TEST_F(Ferramenta, CriarConfereOEspacoLivreAntes) {
    gravar("origem/grande.bin", como(aleatorios(2u << 20, 18)));
    ASSERT_EQ(rodar("mkdir alvo").status, 0);
    Processo s = rodar("unshare -rm sh -c 'mount -t tmpfs -o size=1m tmpfs alvo || exit 99; " +
                       arquivar("criar alvo/a.dad origem") + "; echo status=$?; ls -A alvo'");
    if (s.status == 99) GTEST_SKIP() << "no small file system to test in: " << s.erro;
    EXPECT_EQ(s.saida, "status=1\n") << "nothing written: " << s.saida;
    EXPECT_NE(s.erro.find("arquivar: não há espaço na pasta de alvo/a.dad: 1048576 bytes livres, "
                          "e os arquivos somam 2097171 bytes\n"),
              std::string::npos)
        << s.erro;
}

// Past a file-size limit, extrair-tudo names the member it could not write and goes on with
// the others (it used to stop there); nothing of that member is left.
TEST_F(Ferramenta, ExtrairTudoSegueDepoisDeUmMembroQueNaoSeEscreve) {
    gravar("origem/a.txt", "aaa");
    gravar("origem/grande.bin", como(aleatorios(300000, 19)));
    gravar("origem/z.txt", "zz");
    ASSERT_EQ(rodar(arquivar("criar a.dad origem")).status, 0);
    Processo s = rodar("ulimit -f 200; " + arquivar("extrair-tudo a.dad saida"));
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.erro.find("arquivar: não foi possível escrever saida/grande.bin: File too large\n"),
              std::string::npos)
        << s.erro;
    EXPECT_EQ(ler(pasta + "/saida/a.txt"), "aaa");
    EXPECT_EQ(ler(pasta + "/saida/z.txt"), "zz");
    EXPECT_EQ(rodar("ls -A saida | tr '\\n' ' '").saida, "a.txt z.txt ");
}

// A file of a member's name already in the folder is never replaced silently: the member is
// refused and named, unless --sobrescrever is given.
TEST_F(Ferramenta, ExtrairTudoNaoSobrescreveSemPedir) {
    gravar("origem/a.txt", "aaa");
    gravar("origem/b/c.txt", "ccc");
    ASSERT_EQ(rodar(arquivar("criar a.dad origem")).status, 0);
    gravar("saida/a.txt", "velho");
    Processo s = rodar(arquivar("extrair-tudo a.dad saida"));
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.erro.find("arquivar: recusado: a.txt (já existe em saida; --sobrescrever o "
                          "substitui)\n"),
              std::string::npos)
        << s.erro;
    EXPECT_EQ(ler(pasta + "/saida/a.txt"), "velho");
    EXPECT_EQ(ler(pasta + "/saida/b/c.txt"), "ccc");
    for (const char* comando :
         {"extrair-tudo --sobrescrever a.dad saida", "extrair-tudo a.dad saida --sobrescrever"}) {
        gravar("saida/a.txt", "velho");
        s = rodar(arquivar(comando));
        EXPECT_EQ(s.status, 0) << comando << ": " << s.erro;
        EXPECT_EQ(ler(pasta + "/saida/a.txt"), "aaa") << comando;
    }
}

// The target is checked before any work: a folder, something that is not a regular file, a
// folder that does not exist.
TEST_F(Ferramenta, CriarRecusaODestinoAntesDeEmpacotar) {
    gravar("origem/a.txt", "aaa");
    ASSERT_EQ(rodar("mkdir pasta.dad && mkfifo fila.dad").status, 0);
    struct Caso {
        const char* destino;
        const char* mensagem;
    } casos[] = {
        {"pasta.dad", "arquivar: pasta.dad é uma pasta\n"},
        {"fila.dad", "arquivar: fila.dad existe e não é um arquivo comum\n"},
        {"nao/existe/a.dad", "arquivar: não foi possível escrever na pasta de nao/existe/a.dad: "
                             "No such file or directory\n"},
    };
    for (const Caso& c : casos) {
        Processo s = rodar("timeout 60 " + arquivar(std::string("criar ") + c.destino + " origem"));
        EXPECT_EQ(s.status, 1) << c.destino;
        EXPECT_EQ(s.erro, c.mensagem);
        EXPECT_EQ(s.saida, "") << c.destino << ": nothing was packed";
    }
    EXPECT_EQ(rodar("ls -A . pasta.dad | tr '\\n' ' '").saida,
              ".: fila.dad origem pasta.dad  pasta.dad: ");
}

// The same folder packs into the same bytes, whatever the time. The case: a compressed layer
// whose length is a multiple of 16, where the encrypted layer's trailer starts with a seed byte
// drawn from its generator, which would otherwise be seeded from the clock.
TEST_F(Ferramenta, CriarDaSempreOsMesmosBytes) {
    bool achado = false;
    for (size_t k = 0; k < 64 && !achado; k++) {
        gravar("origem/a.bin", como(aleatorios(1000 + k, 16)));
        ASSERT_EQ(rodar(arquivar("criar a.dad origem")).status, 0);
        achado =
            decifrado(bytes(ler(pasta + "/a.dad")), plataforma_chaveRecursos()).size() % 16 == 0;
    }
    ASSERT_TRUE(achado);
    ASSERT_EQ(rodar("sleep 1").status, 0);
    ASSERT_EQ(rodar(arquivar("criar b.dad origem")).status, 0);
    EXPECT_TRUE(ler(pasta + "/a.dad") == ler(pasta + "/b.dad"));
}

// --- The integrity list against damage that still decodes ---

class Integridade : public Ferramenta {
  protected:
    void SetUp() override {
        Ferramenta::SetUp();
        arquivos = {{"a.txt", "aaa"},
                    {"ruido.bin", como(aleatorios(140000, 13))},
                    {"texto.txt", como(misturados(250000, 14))},
                    {"z.txt", "zz"}};
        for (const auto& a : arquivos) gravar("origem/" + a.first, a.second);
        ASSERT_EQ(rodar(arquivar("criar bom.dad origem")).status, 0);
        guardado = decifrado(bytes(ler(pasta + "/bom.dad")), plataforma_chaveRecursos());
        tabela = tabelaDePedacos(guardado);
        Memoria m;
        m.bytes = descomprimido(guardado);
        container = m.bytes;
        _arquivo* f = abrirMemoria(&m, 'S');
        ASSERT_TRUE(ARQUIVO_lerDiretorio(f, &entradas));
        f->fechar(f);
    }
    // An archive over compressed-layer bytes.
    void gravarArquivo(const Bytes& comprimido) {
        gravarBytes(pasta + "/d.dad", emAES(comprimido, plataforma_chaveRecursos()));
    }
    const _arquivo_membro& entrada(const std::string& nome) {
        for (const _arquivo_membro& e : entradas)
            if (nome == e.nome) return e;
        ADD_FAILURE() << nome;
        return entradas[0];
    }
    // verificar and extrair-tudo on d.dad: both fail, name the problems, and extract exactly
    // the members in `extraidos`, byte for byte.
    void conferirDano(const char* dano, const std::vector<std::string>& problemas,
                      const std::vector<std::string>& extraidos) {
        Processo v = rodar(arquivar("verificar d.dad"));
        EXPECT_EQ(v.status, 1) << dano;
        EXPECT_EQ(v.saida, "") << dano;
        Processo x = rodar(arquivar("extrair-tudo d.dad saida"));
        EXPECT_EQ(x.status, 1) << dano;
        for (const std::string& p : problemas) {
            EXPECT_NE(v.erro.find("arquivar: " + p + "\n"), std::string::npos)
                << dano << ": " << v.erro;
            EXPECT_NE(x.erro.find("arquivar: " + p + "\n"), std::string::npos)
                << dano << ": " << x.erro;
        }
        std::string lista;
        for (const auto& a : arquivos)
            if (std::find(extraidos.begin(), extraidos.end(), a.first) != extraidos.end()) {
                EXPECT_TRUE(ler(pasta + "/saida/" + a.first) == a.second)
                    << dano << ", " << a.first;
                lista += "saida/" + a.first + "\n";
            }
        EXPECT_EQ(rodar("find saida -type f | sort").saida, lista) << dano;
        ASSERT_EQ(rodar("rm -rf saida").status, 0);
    }

    std::vector<std::pair<std::string, std::string>> arquivos;
    Bytes guardado, container;
    std::vector<uint32_t> tabela;
    std::vector<_arquivo_membro> entradas;
};

// The first chunk that stores some of the data range [de, ate) uncompressed after compressed
// data (a "tail"), or wholly uncompressed when cauda is false; the stored offset of one of
// those bytes and the data offset it holds, or false.
bool acharCru(const Bytes& guardado, const std::vector<uint32_t>& tabela, uint32_t de, uint32_t ate,
              bool cauda, size_t* pos, uint32_t* dado) {
    for (size_t k = 0; k + 1 < tabela.size(); k++) {
        const unsigned char* p = &guardado[k * 65536];
        size_t i = ((size_t)p[0] + 1) * 4;
        uint32_t fora = k ? tabela[k - 1] : 0;
        bool comprimido = false;
        while (p[i] != 0x00) {
            unsigned controle = p[i];
            if (controle == 0x01 || controle == 0x02) {
                uint32_t n = (((uint32_t)p[i + 1] << 8) | p[i + 2]) + 1;
                if ((comprimido || !cauda) && fora + n / 2 >= de && fora + n / 2 < ate) {
                    *pos = k * 65536 + i + 3 + n / 2;
                    *dado = fora + n / 2;
                    return true;
                }
                i += 3 + n, fora += n;
            } else {
                comprimido = true;
                fora +=
                    (((uint32_t)(controle & 0x1f) << 16) | ((uint32_t)p[i + 1] << 8) | p[i + 2]) +
                    1;
                i += (controle >= 0xc0 ? 6 : 5) + (((size_t)p[i + 3] << 8 | p[i + 4]) + 1);
            }
        }
    }
    return false;
}

TEST_F(Integridade, BitTrocadoEmDadosGuardadosSemCompressao) {
    struct Caso {
        const char* nome;
        const char* membro;
        bool cauda;
    } casos[] = {
        {"dados incompressiveis", "ruido.bin", false},
        {"cauda sem compressao de um pedaco", "texto.txt", true},
    };
    for (const Caso& c : casos) {
        const _arquivo_membro& m = entrada(c.membro);
        size_t pos = 0;
        uint32_t dado = 0;
        ASSERT_TRUE(acharCru(guardado, tabela, m.inicio, m.fim, c.cauda, &pos, &dado)) << c.nome;
        Bytes danificado = guardado;
        danificado[pos] ^= 0x08;
        // Without the list this damage would go unseen: the chunk decodes to its full size.
        Bytes lido = descomprimido(danificado);
        ASSERT_EQ(lido.size(), container.size()) << c.nome;
        EXPECT_EQ(lido[dado], container[dado] ^ 0x08) << c.nome;
        gravarArquivo(danificado);
        std::vector<std::string> extraidos;
        for (const auto& a : arquivos)
            if (a.first != c.membro) extraidos.push_back(a.first);
        conferirDano(c.nome,
                     {std::string("o membro ") + c.membro + " difere da lista de integridade"},
                     extraidos);
    }
}

// A flip in the directory that renames a member (the directory stored uncompressed decodes
// whatever its bytes): the new name is not in the list and the old one is missing.
TEST_F(Integridade, BitTrocadoNoDiretorio) {
    struct Caso {
        const char* nome;
        const char* membro;
        const char* novo;
        std::vector<std::string> problemas;
        std::vector<std::string> extraidos;
    } casos[] = {
        {"um membro renomeado",
         "texto.txt",
         "texto.txu",
         {"o membro texto.txu não está na lista de integridade",
          "o membro texto.txt da lista de integridade falta no arquivo"},
         {"a.txt", "ruido.bin", "z.txt"}},
        {"a lista renomeada",
         ".integridade.sha256",
         ".integridade.sha257",
         {"a lista de integridade está sob um nome danificado: .integridade.sha257"},
         {"a.txt", "ruido.bin", "texto.txt", "z.txt"}},
    };
    for (const Caso& c : casos) {
        Bytes dados = container;
        // The name, searched backwards from the trailing offset.
        size_t diretorio = dados.size() - 4 - strlen(c.membro);
        while (std::string((const char*)&dados[diretorio], strlen(c.membro)) != c.membro)
            diretorio--;
        dados[diretorio + strlen(c.membro) - 1] ^= 0x01;
        gravarArquivo(comprimido(dados));
        conferirDano(c.nome, c.problemas, c.extraidos);
    }
}

// The memory limit a command of the tool runs under (a bound far below what reading a list
// whole would take); AddressSanitizer reserves terabytes of address space, so not there.
std::string limiteDeMemoria() {
#ifdef __SANITIZE_ADDRESS__
    return "";
#else
    return "ulimit -v 200000; ";
#endif
}

// A list of its header and ten million blank lines (about 800 KB packed): damaged, said once
// with the count of the lines skipped, in bounded memory (the whole list and a message per
// line took 1.15 GB, and 100 million lines ran out of memory).
TEST_F(Ferramenta, ListaDeMilhoesDeLinhasEmMemoriaLimitada) {
    Membros membros = {{"a.txt", Bytes(3, 'a')}, {"b.txt", Bytes(2, 'b')}};
    membros.push_back({ARQUIVO_LISTA_NOME,
                       bytes("arquivar-integridade 1 sha256\n" + std::string(10000000, '\n'))});
    Memoria m;
    escreverArquivo(&m, membros, plataforma_chaveRecursos(), 1 << 20);
    gravarBytes(pasta + "/l.dad", m.bytes);
    ASSERT_LT(m.bytes.size(), 2000000u);
    const std::string esperado =
        "arquivar: a lista de integridade está danificada: tem mais linhas que os 2 membros do "
        "arquivo; 9999998 linhas a mais não foram lidas\n"
        "arquivar: a linha 2 da lista de integridade não se lê\n"
        "arquivar: a linha 3 da lista de integridade não se lê\n"
        "arquivar: o membro a.txt não está na lista de integridade\n"
        "arquivar: o membro b.txt não está na lista de integridade\n";
    Processo s = rodar(limiteDeMemoria() + "timeout 120 " + arquivar("verificar l.dad"));
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.erro, esperado + "arquivar: l.dad: 2 membros, problemas: 5\n");
    s = rodar(limiteDeMemoria() + "timeout 120 " + arquivar("extrair-tudo l.dad saida"));
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.erro.substr(0, esperado.size()), esperado);
    EXPECT_FALSE(existe("saida/a.txt"));
    s = rodar(limiteDeMemoria() + "timeout 120 " + arquivar("mostrar l.dad b.txt"));
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.erro, "arquivar: o membro b.txt não está na lista de integridade\n");
}

// A member listed twice, a wrong line first and the right one after (in place of another
// member's line): never taken as matching.
TEST_F(Ferramenta, MembroListadoDuasVezesNaoPassa) {
    Bytes a(3, 'a'), b(2, 'b');
    std::vector<ARQUIVO_entradaLista> linhas = {{"a.txt", 3, {}}, {"a.txt", 3, {}}};
    for (ARQUIVO_entradaLista& e : linhas) {
        _arquivo_sha256* h = ARQUIVO_sha256_criar();
        ARQUIVO_sha256_acrescentar(h, a.data(), a.size());
        ARQUIVO_sha256_terminar(h, &e.resumo);
    }
    linhas[0].resumo.bytes[7] ^= 1;
    Memoria m;
    escreverArquivo(
        &m, {{"a.txt", a}, {"b.txt", b}, {ARQUIVO_LISTA_NOME, bytes(ARQUIVO_lista_texto(linhas))}},
        plataforma_chaveRecursos());
    gravarBytes(pasta + "/r.dad", m.bytes);
    const std::string problema =
        "arquivar: o membro a.txt aparece mais de uma vez na lista de integridade\n";
    Processo s = rodar(arquivar("verificar r.dad"));
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.erro, problema + "arquivar: o membro b.txt não está na lista de integridade\n"
                                 "arquivar: r.dad: 2 membros, problemas: 2\n");
    s = rodar(arquivar("mostrar r.dad a.txt"));
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.erro, problema);
    s = rodar(arquivar("extrair r.dad a.txt copia.txt"));
    EXPECT_EQ(s.status, 1);
    EXPECT_FALSE(existe("copia.txt"));
}

// Archives written before the list existed (by the engine alone) read and verify as before,
// and say that their bytes were not checked.
TEST_F(Ferramenta, ArquivoSemListaVerificaEDizQueNaoConferiu) {
    Memoria m;
    escreverArquivo(&m, {{"a.txt", Bytes(3, 'a')}, {"b/c.png", misturados(70000, 15)}},
                    plataforma_chaveRecursos());
    gravarBytes(pasta + "/velho.dad", m.bytes);
    Processo s = rodar(arquivar("verificar velho.dad"));
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_EQ(s.saida, "velho.dad: 2 membros, 70003 bytes, todos decodificam por inteiro; sem "
                       "lista de integridade, os bytes em si não foram conferidos\n");
    s = rodar(arquivar("extrair-tudo velho.dad saida"));
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_EQ(ler(pasta + "/saida/a.txt"), "aaa");
    EXPECT_EQ(rodar(arquivar("listar velho.dad")).saida,
              "         3  a.txt\n     70000  b/c.png\n");
}

// As many members as a directory may hold, 16 bytes each: read in stored order through one
// chain, they verify (each used to re-open the chain and decode its chunk again: minutes).
TEST_F(Ferramenta, MuitosMembrosPequenos) {
    Membros membros;
    for (uint32_t k = 0; k < ARQUIVO_MEMBROS_MAXIMO; k++) {
        char nome[32];
        snprintf(nome, sizeof nome, "p%02u/m%05u", k % 64, k);
        membros.push_back({nome, aleatorios(16, k + 1)});
    }
    Memoria m;
    escreverArquivo(&m, membros, plataforma_chaveRecursos());
    gravarBytes(pasta + "/muitos.dad", m.bytes);
    Processo s = rodar(arquivar("verificar muitos.dad"));
    EXPECT_EQ(s.status, 0) << s.erro;
    EXPECT_NE(s.saida.find("muitos.dad: 65536 membros, 1048576 bytes"), std::string::npos);
}

} // namespace
