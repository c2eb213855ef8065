// Platform files, the clipboard, the resource archive start-up and Recurso.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include "arquivo/plataforma.h"
#include "arquivo_fixture.h"

using namespace teste;

namespace {

// A start-up's answer as text, so that a success compares unequal to any error.
std::string texto(const char* erro) {
    return erro ? erro : "(sucesso)";
}

// The start-up's error for these lines, one for each path tried.
std::string erroDosRecursos(const std::vector<std::string>& linhas) {
    std::string erro = "Erro ao abrir arquivo de recursos";
    for (const std::string& linha : linhas) erro += "\n  " + linha;
    return erro;
}

// Starts the platform: it must find membro (null: fail with these lines, one per path tried).
void conferirPartida(const char* nome, const char* membro, const std::vector<std::string>& linhas) {
    char* erro = plataforma_iniciar('N');
    if (!membro) {
        EXPECT_EQ(texto(erro), erroDosRecursos(linhas)) << nome;
        return;
    }
    EXPECT_EQ(texto(erro), texto(nullptr)) << nome;
    Recurso* r = plataforma_pegarRecurso(membro);
    EXPECT_GT(r->getSize(), 0) << nome;
    delete r;
}

// A fresh folder under /tmp, made the working directory for the test's life, and the only place
// the start-up looks for the archive (the test program sits beside the game's).
class Pasta : public Arquivos {
  protected:
    void SetUp() override {
        Arquivos::SetUp();
        char modelo[] = "/tmp/zembrasca-plataforma-XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        pasta = modelo;
        char atual[4096];
        ASSERT_NE(getcwd(atual, sizeof atual), nullptr);
        anterior = atual;
        ASSERT_EQ(chdir(pasta.c_str()), 0);
        PLATAFORMA_mudarPastaDoExecutavel(pasta.c_str());
    }
    void TearDown() override {
        PLATAFORMA_mudarPastaDoExecutavel(nullptr);
        plataforma_mudarRecursos(nullptr, nullptr);
        EXPECT_EQ(chdir(anterior.c_str()), 0);
        std::string comando = "rm -rf '" + pasta + "'";
        EXPECT_EQ(system(comando.c_str()), 0);
    }
    void gravar(const char* nome, const Bytes& bytes) {
        FILE* f = fopen(nome, "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    std::string pasta, anterior;
};

TEST_F(Pasta, ArquivosDaPlataforma) {
    _arquivo* w = plataforma_criarArquivo("f.bin");
    ASSERT_NE(w, nullptr);
    unsigned char b[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(w->escrever(w, b, 10), 10u);
    EXPECT_EQ(w->ler(w, b, 4), 0u);
    w->irPara(w, 2); // ignored while writing
    EXPECT_EQ(w->posicao(w), 10u);
    EXPECT_EQ(w->tamanho(w), 10u);
    w->fechar(w);

    _arquivo* r = plataforma_lerArquivo("f.bin");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->escrever(r, b, 3), 0u);
    r->irPara(r, 4);
    EXPECT_EQ(r->tamanho(r), 10u);
    EXPECT_EQ(r->posicao(r), 4u); // tamanho leaves the position alone
    unsigned char c[10];
    ASSERT_EQ(r->ler(r, c, 10), 6u);
    EXPECT_EQ(c[0], 4);
    _arquivo* outro = r->criar(r);
    ASSERT_NE(outro, nullptr);
    EXPECT_EQ(outro->posicao(outro), 0u);
    ASSERT_EQ(outro->ler(outro, c, 3), 3u);
    EXPECT_EQ(c[2], 2);
    EXPECT_EQ(r->posicao(r), 10u);
    outro->fechar(outro);
    r->fechar(r);

    // criar on a writer makes the file again, empty.
    w = plataforma_criarArquivo("f.bin");
    _arquivo* w2 = w->criar(w);
    ASSERT_NE(w2, nullptr);
    w2->fechar(w2);
    w->fechar(w);
    r = plataforma_lerArquivo("f.bin");
    EXPECT_EQ(r->tamanho(r), 0u);
    r->fechar(r);
    EXPECT_EQ(plataforma_criarArquivo("sem/pasta/f.bin"), nullptr);
}

TEST_F(Pasta, SemArquivoDeRecursos) {
    testing::internal::CaptureStderr();
    char* erro = plataforma_iniciar('S');
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(texto(erro), erroDosRecursos({pasta + "/recursos.dad: n\xe3o existe"}));
    EXPECT_EQ(log, "PLATAFORMA - Iniciando módulo de plataforma\n"
                   "PLATAFORMA - Tentando ler arquivo:\n"
                   "PLATAFORMA - recursos.dad\n"
                   "PLATAFORMA - Erro ao abrir arquivo:\n"
                   "PLATAFORMA - No such file or directory\n"
                   "PLATAFORMA - Erro ao abrir arquivo de recursos\n");
    // Every resource is then missing.
    Recurso* r = plataforma_pegarRecurso("qualquer.png");
    EXPECT_EQ(r->getSize(), 0);
    delete r;
    plataforma_iniciar('N');
}

TEST_F(Pasta, RecursosDoArquivo) {
    Membros membros = {{"heroi.png", misturados(80000, 5)}, {"musica.ogg", aleatorios(3000, 6)}};
    Memoria m;
    escreverArquivo(&m, membros);
    gravar("recursos.dad", m.bytes);
    ASSERT_EQ(plataforma_iniciar('N'), nullptr);

    Recurso* r = plataforma_pegarRecurso("HEROI.png");
    ASSERT_EQ(r->getSize(), 80000);
    EXPECT_EQ(r->tell(), 0);
    Bytes b(100);
    EXPECT_EQ(r->read(b.data(), 100), 100);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), membros[0].second.begin()));
    EXPECT_EQ(r->seek(79990), 79990);
    EXPECT_EQ(r->read(b.data(), 100), 10);
    EXPECT_EQ(r->read(b.data(), 100), 0);
    EXPECT_EQ(r->tell(), 80000);
    // seek answers what it was asked, also when the stream ignores it.
    EXPECT_EQ(r->seek(80000), 80000);
    EXPECT_EQ(r->seek((1LL << 32) + 80000), (1LL << 32) + 80000); // its low 32 bits: the size
    EXPECT_EQ(r->tell(), 80000);
    EXPECT_EQ(r->read(b.data(), -5), 0);
    r->seek(0);
    Bytes tudo(80000);
    EXPECT_EQ(r->read(tudo.data(), 1LL << 33), 80000); // a count beyond 32 bits is cut
    EXPECT_EQ(tudo, membros[0].second);
    delete r;

    Recurso* outro = plataforma_pegarRecurso("nao/existe.png");
    EXPECT_EQ(outro->getSize(), 0);
    EXPECT_EQ(outro->tell(), 0);
    EXPECT_EQ(outro->read(b.data(), 10), 0);
    EXPECT_EQ(outro->seek(5), 5);
    delete outro;
}

// An archive the chain cannot open fails the start-up as a missing one does, and the error says
// why, as far as the bytes tell: a wrong key apart from a truncated or damaged archive.
TEST_F(Pasta, ArquivoQueACadeiaNaoAbreFalhaComoUmAusente) {
    const char* motivos[] = {
        "", "est\xe1 vazio", "n\xe3o \xe9 um arquivo de recursos, ou a chave est\xe1 errada",
        "est\xe1 truncado: o fim falta ou est\xe1 danificado",
        "est\xe1 danificado: a tabela de peda\xe7os ou o diret\xf3rio n\xe3o se l\xea"};
    for (const ArquivoRuim& caso : arquivosQueNaoAbrem()) {
        gravar("recursos.dad", caso.bytes);
        testing::internal::CaptureStderr();
        char* erro = plataforma_iniciar('S');
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(texto(erro), erroDosRecursos({pasta + "/recursos.dad: " + motivos[caso.motivo]}))
            << caso.nome;
        EXPECT_NE(log.find("PLATAFORMA - Erro ao abrir arquivo de recursos\n"), std::string::npos)
            << caso.nome << ": " << log;
        EXPECT_EQ(log.find("dulo de plataforma iniciado com sucesso"), std::string::npos)
            << caso.nome;
        Recurso* r = plataforma_pegarRecurso("a.png");
        EXPECT_EQ(r->getSize(), 0) << caso.nome;
        delete r;
    }
    // A folder by that name.
    ASSERT_EQ(unlink("recursos.dad"), 0);
    ASSERT_EQ(mkdir("recursos.dad", 0755), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(texto(plataforma_iniciar('S')),
              erroDosRecursos({pasta + "/recursos.dad: \xe9 uma pasta, n\xe3o um arquivo"}));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("PLATAFORMA - Erro ao abrir arquivo:\nPLATAFORMA - Is a directory\n"),
              std::string::npos)
        << log;
    ASSERT_EQ(rmdir("recursos.dad"), 0);
    Memoria m;
    escreverArquivo(&m, {{"a.png", Bytes(100, 1)}}, plataforma_chaveRecursos());
    gravar("recursos.dad", m.bytes);
    ASSERT_EQ(plataforma_iniciar('N'), nullptr);
}

// The archive in the working folder comes first; only when there is none there, the one beside
// the program. One that is there but does not open is not passed over for the other.
TEST_F(Pasta, ProcuraNaPastaDeTrabalhoEDepoisAoLadoDoPrograma) {
    ASSERT_EQ(mkdir("programa", 0755), 0);
    std::string programa = pasta + "/programa";
    PLATAFORMA_mudarPastaDoExecutavel(programa.c_str());
    Memoria aqui, ali;
    escreverArquivo(&aqui, {{"aqui.png", Bytes(10, 1)}}, plataforma_chaveRecursos());
    escreverArquivo(&ali, {{"ali.png", Bytes(20, 2)}}, plataforma_chaveRecursos());
    struct Caso {
        const char* nome;
        const Bytes* aqui; // null: no file
        const Bytes* ali;
        const char* membro; // the member found, or null when the start-up fails
        std::vector<std::string> linhas;
    } casos[] = {
        {"nos dois", &aqui.bytes, &ali.bytes, "aqui.png", {}},
        {"so ao lado do programa", nullptr, &ali.bytes, "ali.png", {}},
        {"em nenhum",
         nullptr,
         nullptr,
         nullptr,
         {pasta + "/recursos.dad: n\xe3o existe", programa + "/recursos.dad: n\xe3o existe"}},
        {"o daqui vazio",
         &arquivosQueNaoAbrem()[0].bytes,
         &ali.bytes,
         nullptr,
         {pasta + "/recursos.dad: est\xe1 vazio"}},
        {"o de la vazio",
         nullptr,
         &arquivosQueNaoAbrem()[0].bytes,
         nullptr,
         {pasta + "/recursos.dad: n\xe3o existe", programa + "/recursos.dad: est\xe1 vazio"}},
    };
    for (const Caso& c : casos) {
        unlink("recursos.dad");
        unlink("programa/recursos.dad");
        if (c.aqui) gravar("recursos.dad", *c.aqui);
        if (c.ali) gravar("programa/recursos.dad", *c.ali);
        conferirPartida(c.nome, c.membro, c.linhas);
    }
}

// Installed, the program sits in PREFIX/bin and its archive in PREFIX/share/zembrasca/: looked
// at after the program's folder, and only when that folder exists (a build folder never names
// it). One that is there but does not open is not passed over.
TEST_F(Pasta, ProcuraNaPastaDeDadosDaInstalacao) {
    ASSERT_EQ(mkdir("bin", 0755), 0);
    std::string bin = pasta + "/bin", dados = pasta + "/share/zembrasca";
    PLATAFORMA_mudarPastaDoExecutavel(bin.c_str());
    Memoria aoLado, instalado;
    escreverArquivo(&aoLado, {{"ao_lado.png", Bytes(10, 1)}}, plataforma_chaveRecursos());
    escreverArquivo(&instalado, {{"instalado.png", Bytes(20, 2)}}, plataforma_chaveRecursos());
    const Bytes vazio;
    std::string aqui = pasta + "/recursos.dad: n\xe3o existe";
    struct Caso {
        const char* nome;
        bool pastaDados;
        const Bytes* noBin; // null: no file
        const Bytes* nosDados;
        const char* membro; // the member found, or null when the start-up fails
        std::vector<std::string> linhas;
    } casos[] = {
        {"so nos dados", true, nullptr, &instalado.bytes, "instalado.png", {}},
        {"ao lado do programa primeiro", true, &aoLado.bytes, &instalado.bytes, "ao_lado.png", {}},
        {"o do programa vazio",
         true,
         &vazio,
         &instalado.bytes,
         nullptr,
         {aqui, bin + "/recursos.dad: est\xe1 vazio"}},
        {"o dos dados vazio",
         true,
         nullptr,
         &vazio,
         nullptr,
         {aqui, bin + "/recursos.dad: n\xe3o existe", dados + "/recursos.dad: est\xe1 vazio"}},
        {"sem pasta de dados",
         false,
         nullptr,
         nullptr,
         nullptr,
         {aqui, bin + "/recursos.dad: n\xe3o existe"}},
    };
    for (const Caso& c : casos) {
        ASSERT_EQ(system(("rm -rf share bin/recursos.dad" +
                          std::string(c.pastaDados ? " && mkdir -p share/zembrasca" : ""))
                             .c_str()),
                  0);
        if (c.noBin) gravar("bin/recursos.dad", *c.noBin);
        if (c.nosDados) gravar("share/zembrasca/recursos.dad", *c.nosDados);
        conferirPartida(c.nome, c.membro, c.linhas);
    }
}

// Another game names its own archive and data folder; a name with a '/' is a path, looked at
// alone.
TEST_F(Pasta, OJogoEscolheSeuArquivoESuaPastaDeDados) {
    ASSERT_EQ(system("mkdir -p bin share/caixas sub"), 0);
    std::string bin = pasta + "/bin";
    PLATAFORMA_mudarPastaDoExecutavel(bin.c_str());
    Memoria m;
    escreverArquivo(&m, {{"caixa.png", Bytes(30, 3)}}, plataforma_chaveRecursos());
    gravar("share/caixas/caixas.dad", m.bytes);
    gravar("recursos.dad", m.bytes); // Zembrasca's name: not looked at
    plataforma_mudarRecursos("caixas.dad", "caixas");
    EXPECT_EQ(texto(plataforma_iniciar('N')), texto(nullptr));
    plataforma_mudarRecursos("caixas.dad", "");
    EXPECT_EQ(texto(plataforma_iniciar('N')),
              erroDosRecursos(
                  {pasta + "/caixas.dad: n\xe3o existe", bin + "/caixas.dad: n\xe3o existe"}));
    plataforma_mudarRecursos("sub/caixas.dad", nullptr);
    EXPECT_EQ(texto(plataforma_iniciar('N')), erroDosRecursos({"sub/caixas.dad: n\xe3o existe"}));
    gravar("sub/caixas.dad", m.bytes);
    EXPECT_EQ(texto(plataforma_iniciar('N')), texto(nullptr));
    plataforma_mudarRecursos(nullptr, nullptr);
    EXPECT_EQ(texto(plataforma_iniciar('N')), texto(nullptr)); // recursos.dad again
    Recurso* r = plataforma_pegarRecurso("caixa.png");
    EXPECT_EQ(r->getSize(), 30);
    delete r;
}

// A member that is not there logs one line naming it. One that is damaged reads up to the
// damage, then stands at its end: read gives 0 with tell() at the size, and seek fails; never 0
// bytes short of the size, on which a sound decoder's probe used to wait for ever. It is named
// once, by the log or, without it, on standard error; opened again it is as good as missing,
// and named no more.
TEST_F(Pasta, RecursoAusenteOuDanificadoDizNoLog) {
    Membros membros = {{"inteiro.png", misturados(3000, 12)},
                       {"danificado.png", misturados(700000, 13)}};
    Bytes comprimido = conteudoComprimido(membros);
    std::vector<uint32_t> tabela = tabelaDePedacos(comprimido);
    ASSERT_GE(tabela.size(), 3u);
    for (size_t k = 65536 + 500; k < 65536 + 800; k++) comprimido[k] ^= 0xa5; // the second chunk
    gravar("recursos.dad", emAES(comprimido, plataforma_chaveRecursos()));
    struct Caso {
        const char* nome;
        sf::Int64 tamanho, lidos;
        bool danificado;    // found damaged by these reads
        const char* linhas; // the log lines the reads give, in order
    } casos[] = {
        {"ausente.png", 0, 0, false,
         "PLATAFORMA - Recurso não encontrado no arquivo: ausente.png\n"},
        {"inteiro.png", 3000, 3000, false, ""},
        {"danificado.png", 700000, tabela[0] - 3000, true,
         "ARQUIVO - Leitura interrompida: pedaço compactado danificado; Valor: 1\n"
         "PLATAFORMA - Recurso danificado no arquivo: danificado.png\n"},
        // Known damaged: nothing is read, nothing said.
        {"danificado.png", 0, 0, false, ""},
    };
    for (char log : {'S', 'N'}) {
        arquivo_iniciar(log);
        ASSERT_EQ(plataforma_iniciar(log), nullptr);
        for (const Caso& c : casos) {
            testing::internal::CaptureStderr();
            Recurso* r = plataforma_pegarRecurso(c.nome);
            EXPECT_EQ(r->getSize(), c.tamanho) << c.nome;
            Bytes b(800000);
            sf::Int64 lidos = 0, n;
            while ((n = r->read(b.data() + lidos, (sf::Int64)b.size() - lidos)) > 0) lidos += n;
            EXPECT_EQ(n, 0) << c.nome;
            EXPECT_EQ(r->tell(), r->getSize()) << c.nome;
            EXPECT_EQ(r->read(b.data(), 10), 0) << c.nome;
            EXPECT_EQ(r->seek(0), c.danificado ? -1 : 0) << c.nome;
            delete r;
            std::string saida = testing::internal::GetCapturedStderr();
            EXPECT_EQ(lidos, c.lidos) << c.nome;
            if (log == 'S') {
                std::string linhas;
                std::istringstream s(saida);
                for (std::string l; std::getline(s, l);)
                    if (l.find("Leitura interrompida") != std::string::npos ||
                        l.find("Recurso") != std::string::npos)
                        linhas += l + "\n";
                EXPECT_EQ(linhas, c.linhas) << c.nome;
            } else {
                EXPECT_EQ(saida, c.danificado ? "zembrasca: recurso danificado no arquivo: "
                                                "danificado.png\n"
                                              : "")
                    << c.nome;
            }
        }
    }
    arquivo_iniciar('N');
    plataforma_iniciar('N');
}

// Every decoder of the media library gives up on a damaged member. The sound files' probe used to
// spin for ever inside the FLAC decoder, given 0 bytes while the position was short of the size;
// given -1, it read past its buffer.
TEST_F(Pasta, DecodificadoresDesistemDeRecursoDanificado) {
    Bytes comprimido =
        conteudoComprimido({{"antes.png", aleatorios(30000, 4)}, {"a.ogg", aleatorios(200000, 5)}});
    for (size_t k = 0; k < 16; k++) comprimido[k] ^= 0x5a; // the first chunk's block header
    gravar("recursos.dad", emAES(comprimido, plataforma_chaveRecursos()));
    ASSERT_EQ(plataforma_iniciar('N'), nullptr);
    std::streambuf* erros = sf::err().rdbuf(nullptr);
    testing::internal::CaptureStderr();
    for (int vez = 0; vez < 2; vez++) {
        Recurso som("a.ogg"), imagem("a.ogg"), fonte("a.ogg");
        sf::InputSoundFile leitor;
        EXPECT_FALSE(leitor.openFromStream(som)) << vez;
        sf::Image figura;
        EXPECT_FALSE(figura.loadFromStream(imagem)) << vez;
        sf::Font letra;
        EXPECT_FALSE(letra.loadFromStream(fonte)) << vez;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zembrasca: recurso danificado no arquivo: a.ogg\n");
    sf::err().rdbuf(erros);
}

// The line for the player names the running game: the one it set, or the engine's default.
TEST_F(Pasta, RecursoDanificadoComONomeDoJogo) {
    Bytes comprimido = conteudoComprimido({{"a.ogg", aleatorios(200000, 5)}});
    for (size_t k = 0; k < 16; k++) comprimido[k] ^= 0x5a; // the first chunk's block header
    gravar("recursos.dad", emAES(comprimido, plataforma_chaveRecursos()));
    const struct {
        const char* nome;
        std::string linha;
    } casos[] = {{"caixas", "caixas: recurso danificado no arquivo: a.ogg\n"},
                 {"pulo", "pulo: recurso danificado no arquivo: a.ogg\n"},
                 {nullptr, "zembrasca: recurso danificado no arquivo: a.ogg\n"}};
    for (const auto& c : casos) {
        // Started again: a member is said damaged once a start.
        ASSERT_EQ(plataforma_iniciar('N'), nullptr);
        engine_mudarNome(c.nome);
        testing::internal::CaptureStderr();
        Recurso r("a.ogg");
        char b[100];
        r.read(b, sizeof b);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.linha);
    }
    EXPECT_STREQ(engine_pegarNome(), "zembrasca");
}

TEST(Plataforma, AChaveNuncaVaiParaOLog) {
    engine_iniciar(true);
    testing::internal::CaptureStderr();
    arquivo_iniciar('S');
    Memoria m;
    escreverArquivo(&m, {{"a", Bytes(10, 1)}});
    ASSERT_NE(lerArquivo(&m), 0u);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("vQ7mK2pX9rL4wN8z"), std::string::npos);
    arquivo_iniciar('N');
}

TEST(Plataforma, AreaDeTransferenciaGuardaTextoDeOitoBits) {
    for (const char* texto : {"ol\xe1 mundo, a\xe7\xe3o!", "linha 1\nlinha 2", "x"}) {
        EXPECT_EQ(plataforma_copiarTexto(texto), 0);
        char* copia = plataforma_pegarTextoCopiado();
        ASSERT_NE(copia, nullptr);
        EXPECT_STREQ(copia, texto);
        free(copia);
    }
    plataforma_copiarTexto("");
    char* vazio = plataforma_pegarTextoCopiado();
    ASSERT_NE(vazio, nullptr);
    EXPECT_STREQ(vazio, "");
    free(vazio);
}

} // namespace
