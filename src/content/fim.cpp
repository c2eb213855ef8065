// The final room: daylight through the exit on the right, a hidden place behind a door that
// opens downward on the left, and the two endings with their credits.
#include "content/conteudo_interno.h"

#include "core/tempo.h"
#include "physics/fisica.h"
#include "video/video.h"

CONTEUDO_FUNCAO(fim, inicio) {
    unsigned f = id;
    longo x = CONTEUDO_corpo(f, FISICA_CORPO_X), y = CONTEUDO_corpo(f, FISICA_CORPO_Y);
    SALA_desenhar(f, FIM_DESENHOS, nivel_tamanho(FIM_DESENHOS));
    // Ground like every other floor, so landing, walking and jumping work here too.
    CONTEUDO_mudarVar(f, "plataforma", 1);
    CONTEUDO_anexar(f, FIM_CHAO, nivel_tamanho(FIM_CHAO));
    CONTEUDO_vazio(f, 0, 0, 0, FIM_PAREDES, nivel_tamanho(FIM_PAREDES));

    CONTEUDO_mudarVar(0, "porta_fim", CONTEUDO_criar(MODELO_PORTA, x + FIM_PORTA.x, y + FIM_PORTA.y));
    unsigned escondida =
        CONTEUDO_criar(MODELO_PORTA, x + FIM_PORTA_ESCONDIDA.x, y + FIM_PORTA_ESCONDIDA.y);
    CONTEUDO_mudarVar(escondida, "invertida", SIM);

    fisica_tratarColisoes(f, CONTEUDO_vazio(f, FIM_SAIDA.x, FIM_SAIDA.y, 0, &FIM_SENSOR, 1),
                          "terminou");
    fisica_tratarColisoes(f, CONTEUDO_vazio(f, FIM_ESCONDERIJO.x, FIM_ESCONDERIJO.y, 0, &FIM_SENSOR, 1),
                          "encontrou");
    CONTEUDO_mudarVar(0, "preto", CONTEUDO_sobreposicao("preto.png", 31000, 1000));
    return nullptr;
}

CONTEUDO_FUNCAO(fim, parar) {
    CONTEUDO_chamar(CONTEUDO_personagem(), "parar");
    return nullptr;
}

// The character walks on by itself for two seconds toward the side it reached, and the credits
// fade in; the game stays there until R. False when the touch does not end the game.
static bool FIM_terminar(unsigned f, longo direcao, const char* creditos) {
    if (!CONTEUDO_iniciando()) return false;
    CONTEUDO_cancelarColisao();
    if (!CONTEUDO_jogadorNaColisao() || CONTEUDO_var(0, "ending") == SIM) return false;
    CONTEUDO_chamar(CONTEUDO_controlador(), "parar");
    unsigned p = CONTEUDO_personagem();
    CONTEUDO_mudarVar(p, "dir", direcao);
    CONTEUDO_chamar(p, "andar");
    tempo_criarEvento(f, "parar", 2000);

    unsigned a = CONTEUDO_animacao(creditos, 1, 1, 0, 32000, 0, 0);
    CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_TRANSPARENCIA, 1000);
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 2000);
    video_configuracao_impressao_passarTempo(c, 1000);
    video_configuracao_impressao_mudarTransparencia(c, 0);
    video_aplicarConfiguracaoImpressao(c, a);
    CONTEUDO_mudarVar(0, "creditos", a);
    return true;
}

CONTEUDO_FUNCAO(fim, terminou) {
    if (FIM_terminar(id, 1, "creditos1.png")) CONTEUDO_mudarVar(0, "ending", SIM);
    return nullptr;
}

// The hidden place: a blackout hides the way in before the credits.
CONTEUDO_FUNCAO(fim, encontrou) {
    if (!FIM_terminar(id, -1, "creditos2.png")) return nullptr;
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 2000);
    video_configuracao_impressao_mudarTransparencia(c, 0);
    video_configuracao_impressao_passarTempo(c, 1000);
    video_configuracao_impressao_passarTempo(c, 100);
    video_configuracao_impressao_mudarTransparencia(c, 1000);
    video_aplicarConfiguracaoImpressao(c, (unsigned)CONTEUDO_var(0, "preto"));
    CONTEUDO_mudarVar(0, "ending", SIM);
    return nullptr;
}
