// The game binary run as a real process: switches, the start-up log and the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "arquivo/arquivo_fixture.h"
#include "arquivo/processo.h"
#include "utf8_teste.h"

namespace {

// A copy of the game in a folder of its own, which is then run from there (on a sound device
// every machine has): the game looks for recursos.dad beside itself too, and the build's sits
// beside the built game.
struct JogoSozinho {
    teste::PastaTemporaria pasta;
    JogoSozinho() {
        std::filesystem::copy_file(MOTOR_BINARIO_JOGO, pasta / "zembrasca");
    }
    teste::Processo rodar(const std::string& argumentos, const std::string& ambiente = "") {
        return teste::rodarProcesso(pasta.caminho, "ALSOFT_DRIVERS=null " + ambiente +
                                                       " ./zembrasca " + argumentos);
    }
};

// The error line when there is no recursos.dad in the folder, where the game is.
std::string semArquivo(const std::string& pasta) {
    return "Erro ao abrir arquivo de recursos\n  " + pasta + "/recursos.dad: não existe\n";
}

const char* LOG_SEM_ARQUIVO =
    "FÍSICA - Iniciando módulo de física\n"
    "FÍSICA - Módulo de física iniciado com sucesso\n"
    "VIDEO - Iniciando módulo de vídeo\n"
    "VIDEO - Módulo de vídeo iniciado com sucesso\n"
    "AUDIO - Iniciando módulo de audio\n"
    "AUDIO - Módulo de audio iniciado com sucesso\n"
    "DADOS - Iniciando módulo de dados\n"
    "DADOS - Módulo de dados iniciado com sucesso\n"
    "ENTRADA - Iniciando módulo de entrada\n"
    "ENTRADA - Módulo de entrada iniciado com sucesso\n"
    "ARQUIVO - Iniciando módulo de arquivo\n"
    "ARQUIVO - Módulo de arquivo iniciado com sucesso\n"
    "PLATAFORMA - Iniciando módulo de plataforma\n"
    "PLATAFORMA - Tentando ler arquivo:\n"
    "PLATAFORMA - recursos.dad\n"
    "PLATAFORMA - Erro ao abrir arquivo:\n"
    "PLATAFORMA - No such file or directory\n"
    "PLATAFORMA - Erro ao abrir arquivo de recursos\n"
    "%s"
    "ARQUIVO - Finalizando módulo de arquivo\n"
    "AUDIO - Finalizando módulo de audio\n"
    "VIDEO - Finalizando módulo de vídeo\n"
    "FÍSICA - Módulo de física finalizado\n";

// The log without an archive, the error line in its place.
std::string logSemArquivo(const std::string& pasta) {
    std::string log = LOG_SEM_ARQUIVO;
    return log.replace(log.find("%s"), 2, semArquivo(pasta));
}

TEST(Principal, SemArquivoComLogEscreveCadaModuloESaiComFalha) {
    JogoSozinho jogo;
    teste::Processo s = jogo.rodar("-log");
    EXPECT_EQ(s.erro, logSemArquivo(jogo.pasta.caminho));
    EXPECT_EQ(s.status, 1);
}

TEST(Principal, SemLogSoAMensagemDeErro) {
    JogoSozinho jogo;
    teste::Processo s = jogo.rodar("");
    EXPECT_EQ(s.erro, semArquivo(jogo.pasta.caminho));
    // The reason is read on a terminal: UTF-8 (it was Latin-1).
    EXPECT_EQ(teste::foraDeUtf8(s.erro), std::string::npos);
    EXPECT_EQ(s.status, 1);
}

TEST(Principal, ChavesEmQualquerOrdemERepetidas) {
    JogoSozinho jogo;
    for (const char* argumentos : {"-vsyncOff -log -telacheia", "-telacheia -log -vsyncOff -log",
                                   "-semLimite -log", "-log -vsyncOff -semLimite"}) {
        teste::Processo s = jogo.rodar(argumentos);
        EXPECT_EQ(s.erro, logSemArquivo(jogo.pasta.caminho)) << argumentos;
        EXPECT_EQ(s.status, 1) << argumentos;
    }
}

// A switch that is not one (a typo, another case) is no longer ignored: the usage on standard
// error and status 2, before anything starts. -h and --help print it on standard output.
TEST(Principal, AjudaEChaveDesconhecida) {
    JogoSozinho jogo;
    teste::Processo ajuda = jogo.rodar("-h");
    EXPECT_EQ(ajuda.status, 0);
    EXPECT_EQ(ajuda.erro, "");
    for (const char* parte : {"-telacheia", "-vsyncOff", "-semLimite", "-log", "-roteiro",
                              "-gravar", "Esc", "F11", "Alt+Enter", "J0:", "eixo", "estado"})
        EXPECT_NE(ajuda.saida.find(parte), std::string::npos) << parte;
    EXPECT_EQ(jogo.rodar("--help").saida, ajuda.saida);
    EXPECT_EQ(jogo.rodar("-log --help").saida, ajuda.saida);
    const struct {
        const char *argumentos, *desconhecida;
    } casos[] = {{"-LOG", "-LOG"}, {"--log", "--log"}, {"-logx", "-logx"},
                 {"log", "log"},   {"-log -vsync", "-vsync"}, {"-", "-"}};
    for (const auto& [argumentos, desconhecida] : casos) {
        teste::Processo s = jogo.rodar(argumentos);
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

// Without a desktop (no DISPLAY, or one that does not answer) the window library aborted the
// process (status 134): now one line says so, before any module starts and before a recording's
// file is made, and the status is 1.
TEST(Principal, SemTelaSaiComUmaMensagem) {
    JogoSozinho jogo;
    const struct {
        const char *ambiente, *mensagem;
    } casos[] = {
        {"env -u DISPLAY",
         "Nenhuma tela para abrir a janela: a variável DISPLAY não está definida\n"},
        {"DISPLAY=", "Nenhuma tela para abrir a janela: a variável DISPLAY não está definida\n"},
        {"DISPLAY=:4711", "Nenhuma tela para abrir a janela: a tela :4711 (DISPLAY) não abre\n"},
    };
    for (const auto& [ambiente, mensagem] : casos) {
        for (const char* argumentos : {"", "-log", "-gravar gravado.txt"}) {
            teste::Processo s = jogo.rodar(argumentos, ambiente);
            EXPECT_EQ(s.status, 1) << ambiente << " " << argumentos;
            EXPECT_EQ(s.erro, mensagem) << ambiente << " " << argumentos;
            EXPECT_FALSE(std::filesystem::exists(jogo.pasta / "gravado.txt"));
        }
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
    // The game in the folder; a game that does start is killed after limite seconds.
    teste::Processo jogar(const std::string& argumentos, int limite = 20) {
        return teste::rodarProcesso(pasta.caminho, "timeout -s KILL " + std::to_string(limite) +
                                                       " " + MOTOR_BINARIO_JOGO + " " + argumentos);
    }
    teste::PastaTemporaria pasta;
};

// A recursos.dad that the chain cannot open is the start-up failure a missing one is: its
// error line, saying why, and exit status 1, never a game with nothing to show; and in bounded
// memory.
TEST_F(ComArquivo, ArquivoQueNaoAbreSaiComFalha) {
    const char* motivos[] = {
        "", "está vazio", "não é um arquivo de recursos, ou a chave está errada",
        "está truncado: o fim falta ou está danificado",
        "está danificado: a tabela de pedaços ou o diretório não se lê"};
    gravar({});
    long base = jogar("").picoKB;
    ASSERT_GT(base, 0);
    for (const teste::ArquivoRuim& caso : teste::arquivosQueNaoAbrem()) {
        gravar(caso.bytes);
        teste::Processo p = jogar("");
        EXPECT_EQ(p.erro, "Erro ao abrir arquivo de recursos\n  " + pasta.caminho +
                              "/recursos.dad: " + motivos[caso.motivo] + "\n")
            << caso.nome;
        EXPECT_EQ(p.status, 1) << caso.nome;
        EXPECT_LT(p.picoKB, base + 32 * 1024) << caso.nome;
    }
    // With the log: the layer that refused it, then the same lines as a missing archive.
    gravar(teste::arquivosQueNaoAbrem()[5].bytes); // a bit flipped under the directory
    teste::Processo p = jogar("-log");
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.erro.find("ARQUIVO - Leitura interrompida: pedaço compactado danificado; "
                          "Valor: 0\n"),
              std::string::npos)
        << p.erro;
    std::string fim = logSemArquivo(pasta.caminho);
    fim = fim.substr(fim.find("PLATAFORMA - Erro ao abrir arquivo de recursos\n"));
    fim.replace(fim.find("não existe"), strlen("não existe"), motivos[ARQUIVO_DANIFICADO]);
    ASSERT_GE(p.erro.size(), fim.size());
    EXPECT_EQ(p.erro.substr(p.erro.size() - fim.size()), fim);
    // A folder named recursos.dad.
    ASSERT_EQ(unlink((pasta / "recursos.dad").c_str()), 0);
    ASSERT_EQ(mkdir((pasta / "recursos.dad").c_str(), 0755), 0);
    p = jogar("");
    EXPECT_EQ(p.erro, "Erro ao abrir arquivo de recursos\n  " + pasta.caminho +
                          "/recursos.dad: é uma pasta, não um arquivo\n");
    EXPECT_EQ(p.status, 1);
}

// A 39 KB archive whose one chunk holds 256 MB of zeros and then the directory: a valid archive.
// The game reads its directory through all those zeros and starts, in bounded memory: measured
// against the same run on the same archive with 16 zeros. The zeros are the one member the game
// does not start without, which it then finds no picture in.
TEST_F(ComArquivo, BombaDeDescompressaoAbreEmMemoriaLimitada) {
    std::ofstream(pasta / "fim.txt") << "300 fim\n";
    gravar(teste::arquivoBomba(16, 0, "template.png"));
    teste::Processo pequeno = jogar("-roteiro fim.txt");
    ASSERT_EQ(pequeno.status, 0) << pequeno.erro.substr(0, 2000);
    long base = pequeno.picoKB;
    ASSERT_GT(base, 0);
    gravar(teste::arquivoBomba(256u << 20, 0, "template.png"));
    teste::Processo p = jogar("-roteiro fim.txt");
    EXPECT_EQ(p.status, 0) << p.erro.substr(0, 2000);
    EXPECT_LT(p.picoKB, base + 32 * 1024);
}

// Run from another folder, the game finds the archive beside itself; when neither folder has
// one, it names both. A key of the wrong length is said as such.
TEST_F(ComArquivo, ProcuraOArquivoAoLadoDoJogo) {
    JogoSozinho jogo;
    std::string comando = "'" + jogo.pasta.caminho + "/zembrasca' ";
    teste::Processo s = teste::rodarProcesso(pasta.caminho, comando);
    EXPECT_EQ(s.erro, "Erro ao abrir arquivo de recursos\n  " + pasta.caminho +
                          "/recursos.dad: não existe\n  " + jogo.pasta.caminho +
                          "/recursos.dad: não existe\n");
    EXPECT_EQ(s.status, 1);
    // An archive of a picture the game does not use and the one it does not start without: it
    // starts without the others.
    teste::Memoria m;
    teste::Bytes figura =
        teste::bytes(teste::conteudo(std::string(MOTOR_DIR_BUILD) + "/recursos/template.png"));
    teste::escreverArquivo(&m, {{"nada.png", teste::Bytes(10, 1)}, {"template.png", figura}},
                           plataforma_chaveRecursos());
    std::ofstream(jogo.pasta / "recursos.dad", std::ios::binary)
        .write((const char*)m.bytes.data(), (std::streamsize)m.bytes.size());
    std::ofstream(pasta / "fim.txt") << "300 estado\n300 fim\n";
    s = teste::rodarProcesso(pasta.caminho, "timeout -s KILL 60 " + comando + "-roteiro fim.txt");
    EXPECT_EQ(s.status, 0) << s.erro.substr(0, 2000);
    EXPECT_EQ(s.saida.compare(0, 2, "t="), 0) << s.saida;
    for (const char* chave : {"curta", "uma chave longa demais"}) {
        s = jogo.rodar("", std::string("ZEMBRASCA_CHAVE='") + chave + "'");
        EXPECT_EQ(s.erro, "Erro ao abrir arquivo de recursos\n  ZEMBRASCA_CHAVE deve ter "
                          "exatamente 16 bytes\n")
            << chave;
        EXPECT_EQ(s.status, 1);
    }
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
    // Named by the game, which then does not ask the engine for it.
    EXPECT_NE(p.erro.find("zembrasca: recurso inutilizável, o jogo segue sem ele: fundo.png "
                          "(Membro não encontrado no arquivo)\n"),
              std::string::npos);
    EXPECT_EQ(p.erro.find("fundo.png\" não existe"), std::string::npos);
    EXPECT_NE(p.erro.find("ARQUIVO - Leitura interrompida: pedaço compactado danificado; "
                          "Valor: 0\n"),
              std::string::npos);
    EXPECT_EQ(p.erro.find("Erro ao abrir arquivo de recursos"), std::string::npos);
}

} // namespace

// --- Damage in the game's own archive ---

// The build's recursos.dad taken apart: the compressed layer under its encryption, the data end
// of each chunk and each member's extent, to damage one chunk and know whom it hits.
struct ArquivoDoJogo {
    struct Membro {
        std::string nome;
        uint32_t inicio, fim;
    };
    teste::Bytes original, comprimido;
    std::vector<uint32_t> tabela;
    std::vector<Membro> membros;

    ArquivoDoJogo() {
        std::ifstream f(std::string(MOTOR_DIR_BUILD) + "/recursos.dad", std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(f), {});
        comprimido = teste::decifrado(original, plataforma_chaveRecursos());
        tabela = teste::tabelaDePedacos(comprimido);
        teste::Bytes c = teste::descomprimido(comprimido);
        EXPECT_GT(c.size(), 4u);
        auto numero = [&](size_t p) {
            return (uint32_t)c[p] | (uint32_t)c[p + 1] << 8 | (uint32_t)c[p + 2] << 16 |
                   (uint32_t)c[p + 3] << 24;
        };
        uint32_t inicio = 0;
        for (size_t p = numero(c.size() - 4); p + 5 <= c.size() - 4;) {
            uint32_t fim = numero(p);
            std::string nome((const char*)&c[p + 5], c[p + 4]);
            membros.push_back({nome, inicio, fim});
            inicio = fim;
            p += 5 + nome.size();
        }
    }
    // The chunk holding data byte p.
    size_t pedacoEm(uint32_t p) const {
        return (size_t)(std::upper_bound(tabela.begin(), tabela.end(), p) - tabela.begin());
    }
    // The members with bytes in chunk k.
    std::vector<std::string> noPedaco(size_t k) const {
        uint32_t de = k ? tabela[k - 1] : 0, ate = tabela[k];
        std::vector<std::string> nomes;
        for (const Membro& m : membros)
            if (m.inicio < ate && m.fim > de && m.fim > m.inicio) nomes.push_back(m.nome);
        return nomes;
    }
    // The archive with chunk k's block header broken: the chunk does not decode.
    teste::Bytes comPedacoDanificado(size_t k) const {
        teste::Bytes c = comprimido;
        for (size_t i = 0; i < 8; i++) c[k * ARQUIVO_XZ_PEDACO + i] ^= 0x5a;
        return teste::emAES(c, plataforma_chaveRecursos());
    }
    // The chunk holding the byte of member nome at this fraction of its length.
    size_t pedacoDe(const std::string& nome, double fracao) const {
        for (const Membro& m : membros)
            if (m.nome == nome) return pedacoEm(m.inicio + (uint32_t)((m.fim - m.inicio) * fracao));
        ADD_FAILURE() << "no member " << nome;
        return 0;
    }
};

// One damaged byte used to hang the game for good: a sound decoder probing a member that read
// as nothing, with its position short of its size, waited for bytes for ever. A member that
// does not decode costs its picture or sound only: the script plays to its end, exit status 0,
// and each damaged member the game reads is named once, on standard error, with nothing else.
TEST_F(ComArquivo, PedacoDanificadoNaoParaOJogo) {
    ArquivoDoJogo jogo;
    ASSERT_GT(jogo.tabela.size(), 3u);
    std::ofstream(pasta / "fim.txt") << "2000 estado\n2000 fim\n";
    teste::Bytes primeiro = jogo.original;
    primeiro[20] ^= 0xff; // inside the first chunk's block header, under the encryption
    // Each with the member the first seconds surely read: the block's sound, loaded with the
    // level (the one that hung), the music, and the logo, drawn from the first frame.
    const size_t musica = jogo.pedacoDe("fundo.ogg", 0), logo = jogo.pedacoDe("logo.png", 0.5);
    const struct {
        const char* nome;
        teste::Bytes arquivo;
        size_t pedaco;
        std::string lido;
    } casos[] = {
        {"o primeiro pedaco", primeiro, 0, "bloco.ogg"},
        {"um som", jogo.comPedacoDanificado(musica), musica, "fundo.ogg"},
        {"uma imagem", jogo.comPedacoDanificado(logo), logo, "logo.png"},
    };
    const std::string aviso = "zembrasca: recurso danificado no arquivo: ";
    for (const auto& c : casos) {
        gravar(c.arquivo);
        std::vector<std::string> atingidos = jogo.noPedaco(c.pedaco);
        // A hang is killed; the limit is loose for a loaded machine and the sanitizer builds.
        teste::Processo p = jogar("-vsyncOff -roteiro fim.txt", 120);
        EXPECT_EQ(p.status, 0) << c.nome << ": " << p.erro.substr(0, 2000);
        EXPECT_EQ(p.saida.compare(0, 7, "t=2000 "), 0) << c.nome << ": " << p.saida;
        std::istringstream linhas(p.erro);
        std::vector<std::string> nomeados;
        for (std::string linha; std::getline(linhas, linha);) {
            ASSERT_EQ(linha.compare(0, aviso.size(), aviso), 0) << c.nome << ": " << p.erro;
            std::string nome = linha.substr(aviso.size());
            EXPECT_NE(std::find(atingidos.begin(), atingidos.end(), nome), atingidos.end())
                << c.nome << ": " << nome;
            EXPECT_EQ(std::count(nomeados.begin(), nomeados.end(), nome), 0)
                << c.nome << ": named twice: " << nome;
            nomeados.push_back(nome);
        }
        EXPECT_EQ(std::count(nomeados.begin(), nomeados.end(), c.lido), 1)
            << c.nome << ": " << p.erro;
    }
}
