// Scripted and recorded play through the real binary: bad scripts are refused before anything
// starts, a script replays byte for byte, and a recording replays to the state it ended in.
#include "content/jogo_teste.h"

#include <algorithm>

namespace {

using namespace jogo;

// A script the engine's runner refuses (its messages are checked in tests/core) stops the game
// before anything starts: exit status 2 and the message after the game's name.
TEST(Roteiro, RoteiroRuimERecusadoAntesDeComecar) {
    PastaTemporaria pasta;
    std::ofstream(pasta / "roteiro.txt") << "100 aperta Direita\n200 fim\n";
    const struct {
        const char* caminho;
        const char* mensagem;
    } casos[] = {
        {"roteiro.txt", "roteiro.txt:1: tecla desconhecida: Direita\n"},
        {"ausente.txt", "ausente.txt: arquivo de roteiro nao encontrado\n"},
        {"/dev/zero", "/dev/zero:1: byte nulo: um roteiro e texto\n"},
    };
    for (const auto& c : casos) {
        // No display of its own: a refused script never gets as far as opening a window.
        teste::Processo p = teste::rodarProcesso(
            pasta.caminho, std::string("timeout -s KILL 60 ") + MOTOR_BINARIO_JOGO +
                               " -roteiro " + c.caminho);
        EXPECT_EQ(p.status, 2) << c.caminho;
        EXPECT_EQ(p.erro, std::string("zembrasca: ") + c.mensagem) << c.caminho;
        EXPECT_EQ(p.saida, "") << c.caminho;
    }
    EXPECT_EQ(teste::rodarProcesso(".", std::string(MOTOR_BINARIO_JOGO) + " -roteiro").status, 2);
}

// A key at the end of a long comment is part of the comment: the character stands (the tail of
// a line past 4095 bytes used to be read as a line of its own, and walked).
TEST(Roteiro, ComentarioLongoNaoEExecutado) {
    Partida p = jogar("5100 estado # " + std::string(4081, 'x') +
                      "5200 aperta Right\n6500 estado\n6500 fim\n");
    ASSERT_EQ(p.status, 0) << p.erro;
    ASSERT_EQ(p.estados.size(), 2u) << p.saida;
    EXPECT_EQ(p.estados[1].n("x"), p.estados[0].n("x"));
    EXPECT_EQ(p.estados[1].n("vx"), 0);
}

// State lines that cannot be written end the run with a message and exit status 1: a full
// disc, and a reader that went away (a closed pipe, which used to kill the game silently).
TEST(Roteiro, EstadoQueNaoSeEscreveFalha) {
    PastaTemporaria pasta;
    std::ofstream(pasta / "roteiro.txt") << "5000 estado\n5100 estado\n5100 fim\n";
    struct Caso {
        const char* nome;
        const char* antes;
        const char* depois;
        const char* razao;
    } casos[] = {
        {"disco cheio", "", " > /dev/full", "No space left on device"},
        {"leitor fechado", "(", "; echo status=$? >&2) | true", "Broken pipe"},
    };
    for (const Caso& c : casos) {
        // On the tests' own display: the run ends before a virtual display of its own would.
        teste::Processo p = teste::rodarProcesso(
            pasta.caminho, std::string(c.antes) + "ALSOFT_DRIVERS=null timeout -s KILL 120 " +
                               MOTOR_BINARIO_JOGO + " -vsyncOff -roteiro roteiro.txt" + c.depois);
        std::string mensagem =
            std::string("zembrasca: nao foi possivel escrever o estado na saida padrao: ") +
            c.razao + "\n";
        EXPECT_NE(p.erro.find(mensagem), std::string::npos) << c.nome << ": " << p.erro;
        if (*c.antes)
            EXPECT_NE(p.erro.find("status=1\n"), std::string::npos) << c.nome << ": " << p.erro;
        else
            EXPECT_EQ(p.status, 1) << c.nome;
    }
}

// Walking, a turn and a jump, with a state every half second: the same lines both times.
TEST(Roteiro, MesmoRoteiroMesmasLinhas) {
    std::string roteiro = "5100 aperta Right\n6300 aperta Left\n6400 solta Right\n"
                          "6900 aperta Space\n7000 solta Space\n7600 solta Left\n";
    for (int t = 0; t <= 9000; t += 500) roteiro += std::to_string(t) + " estado\n";
    roteiro += "9000 fim\n";
    // Keys at the same time as states are taken in file order: keep the file sorted.
    std::vector<std::pair<long, std::string>> linhas;
    std::istringstream in(roteiro);
    for (std::string l; std::getline(in, l);) linhas.emplace_back(std::stol(l), l);
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::string ordenado;
    for (auto& l : linhas) ordenado += l.second + "\n";

    Partida a = jogar(ordenado), b = jogar(ordenado);
    ASSERT_EQ(a.status, 0) << a.erro;
    ASSERT_EQ(b.status, 0) << b.erro;
    EXPECT_EQ(a.estados.size(), 19u);
    EXPECT_EQ(a.saida, b.saida);
    // It did move: the run is not trivially the same.
    EXPECT_NE(a.em(9000).n("x"), a.em(0).n("x"));
}

// The screen decides the window's size and place and where the real pointer sits in it; none
// of that may reach the game, nor may a switch to full screen and back, which re-creates the
// window at the screen's size. The start of the exit's playthrough (the first button, the pit
// and its chest) on screens of three sizes, on two of them with the switches (F11 before the
// walk, Alt+Enter while Right is held): the same lines every time.
TEST(Roteiro, MesmasLinhasEmQualquerTela) {
    std::string roteiro = teste::conteudo(roteiroGuardado("final_saida.txt"));
    size_t corte = roteiro.find("16000 estado\n");
    ASSERT_NE(corte, std::string::npos);
    roteiro = roteiro.substr(0, corte) + "16000 estado\n16000 fim\n";
    std::string comTrocas = roteiro;
    size_t andar = comTrocas.find("5100 aperta Right\n");
    ASSERT_NE(andar, std::string::npos);
    comTrocas.replace(andar, 18,
                      "4000 aperta F11\n4100 solta F11\n5100 aperta Right\n5150 aperta LAlt\n"
                      "5160 aperta Enter\n5170 solta Enter\n5180 solta LAlt\n");
    const struct {
        const char* tela;
        const std::string& roteiro;
    } casos[] = {{"800x600", roteiro}, {"1920x1080", comTrocas}, {"1366x768", comTrocas}};
    Partida primeira;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tela);
        // A time limit: a run that hangs fails with the limit's status 124.
        Partida p = jogar(c.roteiro, c.tela, "ALSOFT_DRIVERS=null timeout 300");
        ASSERT_EQ(p.status, 0) << p.erro;
        ASSERT_EQ(p.estados.size(), 3u) << p.saida;
        if (primeira.estados.empty())
            primeira = p;
        else
            EXPECT_EQ(p.saida, primeira.saida);
    }
}

// A person plays (keys sent to the window in real time) under -gravar; Ctrl+C ends the
// recording like closing the window, printing the last state, which its replay reproduces.
TEST(Roteiro, GravacaoRepeteOMesmoJogo) {
    PastaTemporaria pasta;
    std::string gravacao = pasta / "gravado.txt";
    std::string jogador =
        "'" + std::string(MOTOR_BINARIO_JOGO) + " -semLimite -gravar " + gravacao +
        " 2>/dev/null & pid=$!; w=$(xdotool search --sync --name Zembrasca | head -1); "
        "xdotool windowfocus --sync $w; sleep 5.6; xdotool keydown Right; sleep 0.7; "
        "xdotool key space; sleep 0.5; xdotool keydown Left; sleep 0.3; xdotool keyup Right; "
        "sleep 0.6; xdotool keyup Left; sleep 0.5; kill -INT $pid; wait $pid'";
    std::string comando = std::string("cd ") + MOTOR_DIR_BUILD +
                          " && ALSOFT_DRIVERS=null timeout 120 xvfb-run -a -s '-screen 0 "
                          "640x360x24' sh -c " +
                          jogador + " >" + (pasta / "saida");
    int st = system(comando.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    std::string gravado = teste::conteudo(gravacao);
    for (const char* linha : {" aperta Right\n", " aperta Space\n", " solta Space\n",
                              " aperta Left\n", " solta Right\n", " solta Left\n", " estado\n"})
        EXPECT_NE(gravado.find(linha), std::string::npos) << linha << " in\n" << gravado;
    EXPECT_EQ(gravado.substr(gravado.size() - 4), "fim\n");

    std::string final = teste::conteudo(pasta / "saida");
    Partida repetida = rodar("-semLimite -roteiro " + gravacao);
    ASSERT_EQ(repetida.status, 0) << repetida.erro;
    EXPECT_EQ(repetida.saida, final);
    EXPECT_EQ(final.compare(0, 2, "t="), 0) << final;
}

} // namespace
