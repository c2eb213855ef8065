// The engine running a game: a tiny game of the test's own (a clock entity, a timed event, an
// Escape handler), run in this process through jogo.h on scripts and a recording; and the
// script runner's checks of a script.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Context.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <string>
#include <unistd.h>

#include "arquivo/processo.h"
#include "core/entidades.h"
#include "core/jogo.h"
#include "core/roteiro_interno.h"
#include "core/tempo.h"
#include "input/entrada.h"

namespace {

// The tiny game: what it saw, and what the test asks of it at given frames (0: never).
struct {
    unsigned quadros, passados, evento, escapes;
    int sorte; // the first rand() after the start
    unsigned pausarEm, retomarEm, perderFocoEm, sairEm;
    bool sairNoEvento;
} mini;

void* RELOGIO_construir(unsigned id) {
    tempo_criarEvento(id, "marcar", 100);
    entrada_criarEventoPressionar(id, "tecla");
    mini.sorte = rand();
    return nullptr;
}

void* RELOGIO_marcar(unsigned) {
    mini.evento = (unsigned)tempo_tempoAtual();
    if (mini.sairNoEvento) jogo_sair();
    return nullptr;
}

// Escape pauses, as the window losing the focus does.
void* RELOGIO_tecla(unsigned) {
    if (entrada_pegarDispositivo() == ENTRADA_TECLADO &&
        entrada_pegarElemento() == ENTRADA_TECLA_ESC) {
        mini.escapes++;
        jogo_pausar(true);
    }
    return nullptr;
}

char* registrar() {
    unsigned modelo = entidades_criarModelo(RELOGIO_construir);
    entidades_modelo_criarFuncao(modelo, "marcar", RELOGIO_marcar);
    entidades_modelo_criarFuncao(modelo, "tecla", RELOGIO_tecla);
    entidades_criarEntidade(modelo, 0, 0);
    return nullptr;
}

void quadro(int passados) {
    mini.quadros++;
    mini.passados += (unsigned)passados;
    if (mini.quadros == mini.pausarEm) jogo_pausar(true);
    if (mini.quadros == mini.retomarEm) jogo_pausar(false);
    if (mini.quadros == mini.perderFocoEm) {
        jogo_pausar(true);
        jogo_pausaSemTecla();
    }
    if (mini.quadros == mini.sairEm) jogo_sair();
}

void estado(std::string* campos) {
    *campos = "quadros=" + std::to_string(mini.quadros) +
              " passados=" + std::to_string(mini.passados) +
              " relogio=" + std::to_string(tempo_tempoAtual()) +
              " evento=" + std::to_string(mini.evento) + " pausado=" + (jogo_pausado() ? "S" : "N") +
              " escapes=" + std::to_string(mini.escapes) + " sorte=" + std::to_string(mini.sorte);
}

_jogo miniJogo() {
    _jogo jogo = {};
    jogo.nome = "mini";
    jogo.titulo = "Mini";
    // Any archive opens the start; the game reads nothing of it.
    jogo.recursos = MOTOR_DIR_BUILD "/recursos.dad";
    jogo.registrar = registrar;
    jogo.quadro = quadro;
    jogo.estado = estado;
    return jogo;
}

_jogo_opcoes opcoesDeTeste() {
    _jogo_opcoes o = {};
    o.log = o.telaCheia = o.vsync = o.limitar = o.passoFixo = o.semJanela = 'N';
    return o;
}

struct Rodada {
    std::string saida, erro;
    int status = -1;
};

// One whole run of the tiny game, its standard output and error kept.
Rodada rodar(const _jogo_opcoes& opcoes) {
    const unsigned pausarEm = mini.pausarEm, retomarEm = mini.retomarEm,
                   perderFocoEm = mini.perderFocoEm, sairEm = mini.sairEm;
    const bool sairNoEvento = mini.sairNoEvento;
    mini = {};
    mini.pausarEm = pausarEm;
    mini.retomarEm = retomarEm;
    mini.perderFocoEm = perderFocoEm;
    mini.sairEm = sairEm;
    mini.sairNoEvento = sairNoEvento;
    _jogo jogo = miniJogo();
    Rodada r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    if (char* erro = jogo_iniciar(&jogo, &opcoes)) {
        fprintf(stderr, "%s\n", erro);
        r.status = 1;
    } else {
        while (jogo_quadro()) {
        }
    }
    jogo_finalizar();
    if (r.status < 0) r.status = jogo_status();
    r.erro = testing::internal::GetCapturedStderr();
    r.saida = testing::internal::GetCapturedStdout();
    return r;
}

Rodada rodarRoteiro(const std::string& roteiro) {
    teste::PastaTemporaria pasta;
    std::ofstream(pasta / "roteiro.txt") << roteiro;
    std::string caminho = pasta / "roteiro.txt";
    _jogo_opcoes o = opcoesDeTeste();
    o.roteiro = caminho.c_str();
    return rodar(o);
}

class MotorJogo : public testing::Test {
protected:
    // The graphics driver keeps blocks of its own, which a picture taken from the window
    // touches, until the display closes with the last context, and then loses them: a context
    // kept for the whole process keeps the display, so the leak check sees none of the driver's.
    static void SetUpTestSuite() { static sf::Context* contexto = new sf::Context(); (void)contexto; }
    void TearDown() override { mini = {}; }
};

// Every frame of a script advances the game by one fixed step, whatever the machine's speed;
// the timed event fires when the script's clock reaches it, and the state line is "t=T " and
// the game's fields. A second run, in another second of the real clock, gives the same lines,
// rand() included.
TEST_F(MotorJogo, RoteiroAvancaUmPassoFixoPorQuadro) {
    Rodada r = rodarRoteiro("0 estado\n96 estado\n112 estado\n200 estado\n200 fim\n");
    ASSERT_EQ(r.status, 0) << r.erro;
    std::string esperado;
    for (const char* linha : {"t=16 quadros=1 passados=16 relogio=16 evento=0",
                              "t=96 quadros=6 passados=96 relogio=96 evento=0",
                              "t=112 quadros=7 passados=112 relogio=112 evento=112",
                              "t=208 quadros=13 passados=208 relogio=208 evento=112"})
        esperado += std::string(linha) + " pausado=N escapes=0 sorte=" +
                    std::to_string(mini.sorte) + "\n";
    EXPECT_EQ(r.saida, esperado);
    EXPECT_EQ(r.erro, "");
    for (time_t agora = time(nullptr); time(nullptr) == agora;)
        usleep(10000);
    EXPECT_EQ(rodarRoteiro("0 estado\n96 estado\n112 estado\n200 estado\n200 fim\n").saida,
              esperado);
}

// A key is handed over in the frame it falls due, whether or not a state line falls due in the
// same frame before it: asking for a state changes nothing of the run.
TEST_F(MotorJogo, EstadoNoMesmoQuadroNaoAtrasaATecla) {
    Rodada sem = rodarRoteiro("100 aperta Escape\n112 estado\n112 fim\n");
    Rodada com = rodarRoteiro("97 estado\n100 aperta Escape\n112 estado\n112 fim\n");
    ASSERT_EQ(sem.status, 0) << sem.erro;
    ASSERT_EQ(com.status, 0) << com.erro;
    EXPECT_NE(sem.saida.find("escapes=1"), std::string::npos) << sem.saida;
    // Both of the second run's lines are taken after frame 112, the key's frame.
    EXPECT_EQ(com.saida, sem.saida + sem.saida);
}

// Paused, the game's clock, its timed events and the frames' steps stand still while the
// script's time goes on; resumed, they go on from where they stood.
TEST_F(MotorJogo, PausaParaORelogioDoJogoMasNaoODoRoteiro) {
    mini.pausarEm = 3;
    mini.retomarEm = 13;
    Rodada r = rodarRoteiro("100 estado\n300 estado\n300 fim\n");
    ASSERT_EQ(r.status, 0) << r.erro;
    std::string sorte = " escapes=0 sorte=" + std::to_string(mini.sorte) + "\n";
    EXPECT_EQ(r.saida, "t=112 quadros=7 passados=48 relogio=48 evento=0 pausado=S" + sorte +
                           "t=304 quadros=19 passados=144 relogio=144 evento=112 pausado=N" +
                           sorte);
}

// jogo_sair ends the run after the frame being played, whose state lines are still printed;
// fim ends it at its time, past which nothing runs.
TEST_F(MotorJogo, SairEFimTerminamARodada) {
    mini.sairNoEvento = true;
    Rodada r = rodarRoteiro("112 estado\n1000 estado\n1000 fim\n");
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(mini.quadros, 7u);
    EXPECT_EQ(r.saida.rfind("t=112 quadros=7 ", 0), 0u) << r.saida;
    EXPECT_EQ(r.saida.find("t=1000"), std::string::npos) << r.saida;

    mini.sairNoEvento = false;
    r = rodarRoteiro("50 fim\n");
    EXPECT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(mini.quadros, 4u);
    EXPECT_EQ(r.saida, "");
}

// foto saves the frame drawn at its time; a picture that cannot be saved names itself and
// fails the run (status 1) at once.
TEST_F(MotorJogo, FotoSalvaOQuadroOuFalha) {
    teste::PastaTemporaria pasta;
    std::string foto = pasta / "quadro.png";
    Rodada r = rodarRoteiro("50 foto " + foto + "\n100 fim\n");
    ASSERT_EQ(r.status, 0) << r.erro;
    sf::Image imagem;
    ASSERT_TRUE(imagem.loadFromFile(foto));
    EXPECT_GT(imagem.getSize().x, 0u);

    std::string impossivel = pasta / "nao/existe.png";
    r = rodarRoteiro("50 foto " + impossivel + "\n100 estado\n100 fim\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.erro.rfind("mini: " + impossivel + ": ", 0), 0u) << r.erro;
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(mini.quadros, 4u);
}

// jogo_rodar reads the command line, lets the game change the options before anything starts,
// and runs: here the game asks for a fixed step and no window.
TEST_F(MotorJogo, RodarDeixaOJogoPrepararAsOpcoes) {
    static unsigned preparadas;
    static bool comJanela;
    preparadas = 0;
    comJanela = true;
    mini.sairEm = 10;
    _jogo jogo = miniJogo();
    jogo.preparar = [](_jogo_opcoes* o) {
        preparadas++;
        o->passoFixo = o->semJanela = 'S';
    };
    jogo.quadro = [](int passados) {
        comJanela = comJanela && jogo_janela();
        quadro(passados);
    };
    char programa[] = "mini", semLimite[] = "-semLimite";
    char* argv[] = {programa, semLimite, nullptr};
    testing::internal::CaptureStderr();
    int status = jogo_rodar(&jogo, 2, argv);
    std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << erro;
    EXPECT_EQ(preparadas, 1u);
    EXPECT_FALSE(comJanela);
    EXPECT_EQ(mini.passados, 160u);
}

// A fixed step without a script: the same clock, nothing read from a script, and the run ends
// only when the game says so.
TEST_F(MotorJogo, PassoFixoSemRoteiro) {
    mini.sairEm = 10;
    _jogo_opcoes o = opcoesDeTeste();
    o.passoFixo = 'S';
    Rodada r = rodar(o);
    EXPECT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(mini.passados, 160u);
    EXPECT_EQ(mini.evento, 112u);
    EXPECT_FALSE(jogo_roteirizado());
}

// A recording in which the game paused with no key (the window lost the focus) writes the
// Escape that does the same, its last state and fim; played back as a script it pauses in the
// same frame and ends in the same state line.
TEST_F(MotorJogo, GravacaoRepeteAMesmaLinha) {
    teste::PastaTemporaria pasta;
    std::string gravacao = pasta / "gravado.txt";
    mini.perderFocoEm = 5;
    mini.sairEm = 20;
    _jogo_opcoes o = opcoesDeTeste();
    o.gravacao = gravacao.c_str();
    Rodada gravada = rodar(o);
    ASSERT_EQ(gravada.status, 0) << gravada.erro;
    EXPECT_EQ(mini.escapes, 0u);
    EXPECT_EQ(teste::conteudo(gravacao), "# Mini: jogo gravado; repita com mini -roteiro\n"
                                         "80 aperta Escape\n80 solta Escape\n"
                                         "320 estado\n320 fim\n");
    std::string linha = "t=320 quadros=20 passados=80 relogio=80 evento=0 pausado=S escapes=0 sorte=" +
                        std::to_string(mini.sorte) + "\n";
    EXPECT_EQ(gravada.saida, linha);

    // Never over an existing file.
    Rodada denovo = rodar(o);
    EXPECT_EQ(denovo.status, 1);
    EXPECT_NE(denovo.erro.find("-gravar nunca sobrescreve um arquivo"), std::string::npos);

    mini.perderFocoEm = 0;
    _jogo_opcoes repetir = opcoesDeTeste();
    repetir.roteiro = gravacao.c_str();
    Rodada repetida = rodar(repetir);
    ASSERT_EQ(repetida.status, 0) << repetida.erro;
    EXPECT_EQ(mini.escapes, 1u);
    EXPECT_EQ(repetida.saida, "t=320 quadros=20 passados=80 relogio=80 evento=0 pausado=S escapes=1 sorte=" +
                                  std::to_string(mini.sorte) + "\n");
}

// With no desktop the media library would abort the process: the start says so and starts
// nothing, with a window or without.
TEST_F(MotorJogo, SemTelaNadaComeca) {
    std::string tela = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    setenv("DISPLAY", "", 1);
    for (char semJanela : {'N', 'S'}) {
        _jogo_opcoes o = opcoesDeTeste();
        o.semJanela = semJanela;
        o.passoFixo = 'S';
        Rodada r = rodar(o);
        EXPECT_EQ(r.status, 1) << semJanela;
        EXPECT_EQ(r.erro.find("Nenhuma tela para abrir a janela"), 0u) << r.erro;
        EXPECT_EQ(mini.quadros, 0u);
    }
    setenv("DISPLAY", tela.c_str(), 1);
}

// The switches every game understands: -1 to go on, else the exit status with its message.
TEST_F(MotorJogo, OpcoesDaLinhaDeComando) {
    teste::PastaTemporaria pasta;
    std::ofstream(pasta / "bom.txt") << "100 fim\n";
    std::ofstream(pasta / "ruim.txt") << "100 pula\n";
    std::ofstream(pasta / "existe.txt") << "\n";
    _jogo jogo = miniJogo();
    jogo.uso = "Teclas: nenhuma.\n";
    const struct {
        std::vector<std::string> argumentos;
        int status;
        const char* saida;
        const char* erro;
    } casos[] = {
        {{"-log", "-semLimite", "-telacheia"}, -1, "", ""},
        {{"-h"}, 0, "Uso: mini [-log]", ""},
        {{"--help"}, 0, "Teclas: nenhuma.\nRoteiro:", ""},
        {{"-logx"}, 2, "", "mini: opcao desconhecida: -logx\nUso: mini "},
        {{"-roteiro"}, 2, "", "mini: -roteiro e -gravar pedem um arquivo\n"},
        {{"-roteiro", "bom.txt", "-gravar", "g.txt"}, 2, "", "mini: use -roteiro ou -gravar"},
        {{"-roteiro", "ruim.txt"}, 2, "", "mini: ruim.txt:1: acao desconhecida: pula\n"},
        {{"-gravar", "existe.txt"}, 2, "", "mini: existe.txt: o arquivo ja existe"},
        {{"-roteiro", "bom.txt"}, -1, "", ""},
    };
    for (const auto& c : casos) {
        std::vector<std::string> todos = {"mini"};
        todos.insert(todos.end(), c.argumentos.begin(), c.argumentos.end());
        std::vector<char*> argv;
        for (std::string& a : todos) argv.push_back(&a[0]);
        std::string atual = std::filesystem::current_path();
        std::filesystem::current_path(pasta.caminho);
        _jogo_opcoes o;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = jogo_lerOpcoes(&jogo, (int)argv.size(), argv.data(), &o);
        std::string erro = testing::internal::GetCapturedStderr();
        std::string saida = testing::internal::GetCapturedStdout();
        std::filesystem::current_path(atual);
        std::string nome = todos.back();
        EXPECT_EQ(status, c.status) << nome;
        EXPECT_NE(saida.find(c.saida), std::string::npos) << nome << ": " << saida;
        EXPECT_NE(erro.find(c.erro), std::string::npos) << nome << ": " << erro;
        if (*c.erro) {
            EXPECT_EQ(erro.find(c.erro), 0u) << nome << ": " << erro;
        }
        if (c.status == -1 && c.argumentos.size() == 3) {
            EXPECT_TRUE(o.log == 'S' && o.telaCheia == 'S' && o.vsync == 'N' && o.limitar == 'N' &&
                        !o.roteiro && !o.gravacao);
        }
        // A loaded script belongs to the next start; none follows here, only the stop.
        jogo_finalizar();
        EXPECT_FALSE(jogo_roteirizado()) << nome;
    }
    EXPECT_FALSE(std::filesystem::exists(pasta / "g.txt"));
}

struct RoteiroRuim {
    const char* nome;
    std::string texto;
    const char* mensagem;
    const char* caminho = nullptr; // read from there instead
};

// A comment as long as a long recording's notes, past any fixed line buffer.
const std::string COMENTARIO_LONGO = "# " + std::string(5000, 'x');

// Each is refused with a message naming what is wrong, where.
TEST_F(MotorJogo, RoteiroRuimERecusado) {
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
        {"arquivo ausente", "", "nao/existe.txt: arquivo de roteiro nao encontrado", ""},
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
        teste::PastaTemporaria pasta;
        if (!c.caminho) std::ofstream(pasta / "roteiro.txt") << c.texto;
        std::string caminho = !c.caminho ? pasta / "roteiro.txt"
                              : *c.caminho ? c.caminho
                                           : pasta / "nao/existe.txt";
        const char* erro = ROTEIRO_carregar(caminho.c_str());
        ASSERT_NE(erro, nullptr) << c.nome;
        EXPECT_EQ(std::string(erro).rfind(caminho, 0), 0u) << c.nome << ": " << erro;
        EXPECT_NE(std::string(erro).find(c.mensagem), std::string::npos) << c.nome << ": " << erro;
        EXPECT_FALSE(ROTEIRO_ativo()) << c.nome;
    }
}

// Every action the language has, the joystick's included, is taken.
TEST_F(MotorJogo, RoteiroCompletoEAceito) {
    teste::PastaTemporaria pasta;
    std::ofstream(pasta / "roteiro.txt")
        << "# comentario\n\n0 aperta Left # e outro\n10 solta Left\n20 aperta J0:0\n"
           "20\tsolta J7:31\n30 eixo J0:PovX -100\n30 eixo J1:X 100\n40 foto a.png\n"
           "50 estado\n50 fim\n";
    EXPECT_EQ(ROTEIRO_carregar((pasta / "roteiro.txt").c_str()), nullptr);
    EXPECT_TRUE(ROTEIRO_ativo());
    ROTEIRO_finalizar(false);
    EXPECT_FALSE(ROTEIRO_ativo());
}

} // namespace
