// Scripted and recorded play through the real binary: bad scripts are refused before anything
// starts, a script replays byte for byte, and a recording replays to the state it ended in.
#include "content/jogo_teste.h"
#include "content/roteiro.h"

#include <algorithm>

namespace {

using namespace jogo;

struct RoteiroRuim {
    const char* nome;
    std::string texto;
    const char* mensagem;
    const char* caminho = nullptr; // read from there instead; "" for a file that does not exist
};

// A comment as long as a long recording's notes, past any fixed line buffer.
const std::string COMENTARIO_LONGO = "# " + std::string(5000, 'x');

// Each is refused at start with exit status 2 and a message naming what is wrong, where.
TEST(Roteiro, RoteiroRuimERecusadoAntesDeComecar) {
    const RoteiroRuim casos[] = {
        {"tecla desconhecida", "100 aperta Direita\n200 fim\n", ":1: tecla desconhecida: Direita"},
        {"tempo para tras", "500 aperta Left\n400 solta Left\n600 fim\n",
         ":2: tempo volta atras: 400 depois de 500"},
        {"sem tempo", "aperta Left\n100 fim\n", ":1: linha sem tempo valido"},
        {"tempo negativo", "-5 estado\n100 fim\n", ":1: linha sem tempo valido"},
        {"acao desconhecida", "# ok\n100 pula\n200 fim\n", ":2: acao desconhecida: pula"},
        {"estado com argumento", "100 estado agora\n200 fim\n", ":1: acao desconhecida"},
        {"foto sem caminho", "100 foto\n200 fim\n", ":1: foto sem caminho"},
        {"sem fim", "100 estado\n", "roteiro sem a acao fim"},
        {"depois do fim", "100 fim\n200 estado\n", ":2: acao depois de fim"},
        {"arquivo ausente", "", "arquivo de roteiro nao encontrado", ""},
        // Lines of any length are read whole: a comment's tail is no line, and the lines after
        // it keep their numbers.
        {"fim so dentro de um comentario", "100 estado " + COMENTARIO_LONGO + "200 fim\n",
         "roteiro sem a acao fim"},
        {"linha contada depois de um comentario longo",
         COMENTARIO_LONGO + "\n100 estado\n200 pula\n300 fim\n", ":3: acao desconhecida: pula"},
        // Text, and no more of it than any real script: endless input ends at once.
        {"byte nulo", std::string("100 estado\n200 f\0im\n", 20), ":2: byte nulo"},
        {"so bytes nulos", "", "/dev/zero:1: byte nulo", "/dev/zero"},
        {"maior que o limite", std::string(ROTEIRO_TAMANHO_MAXIMO, '\n') + "100 fim\n",
         "roteiro maior que 16 MiB"},
        {"joystick alem do 7", "100 aperta J8:0\n200 fim\n",
         ":1: botao de joystick invalido: J8:0"},
        {"botao alem do 31", "100 solta J0:32\n200 fim\n", ":1: botao de joystick invalido"},
        {"botao negativo", "100 aperta J0:-1\n200 fim\n", ":1: botao de joystick invalido"},
        {"botao sem numero", "100 aperta J0:X\n200 fim\n", ":1: botao de joystick invalido"},
        {"eixo desconhecido", "100 eixo J0:W 50\n200 fim\n", ":1: eixo de joystick invalido: J0:W"},
        {"eixo de tecla", "100 eixo Left 50\n200 fim\n", ":1: eixo de joystick invalido"},
        {"posicao alem de 100", "100 eixo J0:X 101\n200 fim\n", ":1: posicao de eixo fora"},
        {"posicao abaixo de -100", "100 eixo J0:PovY -101\n200 fim\n", ":1: posicao de eixo fora"},
        {"eixo sem posicao", "100 eixo J0:X\n200 fim\n", ":1: posicao de eixo fora"},
        {"posicao com texto", "100 eixo J0:X 5a\n200 fim\n", ":1: posicao de eixo fora"},
    };
    for (const RoteiroRuim& c : casos) {
        PastaTemporaria pasta;
        if (!c.caminho) std::ofstream(pasta / "roteiro.txt") << c.texto;
        // No display: a refused script never gets as far as opening a window.
        teste::Processo p = teste::rodarProcesso(
            pasta.caminho, std::string("timeout -s KILL 60 ") + MOTOR_BINARIO_JOGO + " -roteiro " +
                               (c.caminho && *c.caminho ? c.caminho : "roteiro.txt"));
        EXPECT_EQ(p.status, 2) << c.nome;
        EXPECT_NE(p.erro.find(c.mensagem), std::string::npos) << c.nome << ": " << p.erro;
        EXPECT_EQ(p.erro.compare(0, 11, "zembrasca: "), 0) << c.nome << ": " << p.erro;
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
