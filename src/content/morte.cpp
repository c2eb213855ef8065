// Death and restart: a hard landing or a dead end drains the character's strength while the
// vision darkens and the music fades; it falls, the death screen shows, and R starts over.
#include "content/conteudo_interno.h"

#include <initializer_list>

#include "audio/audio.h"
#include "core/dados.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "video/video.h"

// Landing faster than this (library units a second) breaks something.
static const longo QUEDA_FATAL = 800;

// --- Death ---

CONTEUDO_FUNCAO(morte, inicio) {
    // The death model's start binds the character's strength to the vision overlay and the music
    // volume, prepares the hidden death screen and the red flash, and makes itself reachable
    // through the global and the character's "morte".
    unsigned m = id;
    unsigned p = CONTEUDO_personagem();
    // At strength 100 the vision is clear and the music full; at 50 both are gone.
    unsigned visao = CONTEUDO_animacao("visao.png", 1, 1, 0, 30100, 0, 0);
    // e is força × 20. At força 75 it is 1500, so both the overlay's transparency and the volume
    // below are 1500 − 1000 = 500.
    unsigned e = CONTEUDO_operar(CONTEUDO_refVar(p, "força"), ENGINE_MULTIPLICACAO,
                                 CONTEUDO_constante(20));
    // A resource rather than a value, so the transparency follows força as the drains below change
    // it.
    engine_propriedade_mudarRecurso(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO,
                                    VIDEO_IMPRESSAO_TRANSPARENCIA, visao,
                                    CONTEUDO_operar(e, ENGINE_SUBTRACAO, CONTEUDO_constante(1000)));
    engine_propriedade_mudarRecurso(AUDIO_MODULO, AUDIO_MODELO_LISTA, AUDIO_LISTA_VOLUME,
                                    (unsigned)CONTEUDO_var(0, "lista"),
                                    CONTEUDO_operar(e, ENGINE_SUBTRACAO, CONTEUDO_constante(1000)));

    // The death screen starts fully transparent; morreu3 fades it in and the restart hides it
    // again.
    unsigned morreu = CONTEUDO_animacao("morreu.png", 1, 1, 0, 30200, 0, 0);
    CONTEUDO_mudarImpressao(morreu, VIDEO_IMPRESSAO_TRANSPARENCIA, 1000);
    CONTEUDO_mudarVar(0, "anm_morreu", morreu);

    CONTEUDO_mudarVar(p, "morte", m);
    // The red overlay starts transparent and only flashes on a hard landing.
    CONTEUDO_mudarVar(m, "vermelho", CONTEUDO_sobreposicao("vermelho.png", 30300, 1000));
    CONTEUDO_mudarVar(0, "morte", m);
    return nullptr;
}

// Called on every landing: a hard one drains the strength in nine heartbeats, each deeper.
CONTEUDO_FUNCAO(morte, caiu) {
    unsigned m = id;
    unsigned p = CONTEUDO_personagem();
    // "morreu" holds the pending death event's id, so a landing while a death is already running
    // does nothing.
    if (CONTEUDO_corpo(p, FISICA_CORPO_VELOCIDADE_Y) <= QUEDA_FATAL ||
        CONTEUDO_var(0, "morreu") != 0)
        return nullptr;
    // Timeline: 750 ms wait, then nine one-second beats. Beat k dips to 60 − k at +250 and
    // recovers to 95 − 5k at +500. For k = 8 that is 52, then 55, then 50 at 750 + 9000 = 9750 ms,
    // when morreu1 fires.
    unsigned c = dados_configurarVariavel();
    dados_config_passarTempo(c, 750);
    for (longo k = 0; k <= 8; k++) {
        dados_config_passarTempo(c, 250);
        dados_config_mudarValor(c, 60 - k);
        dados_config_passarTempo(c, 250);
        dados_config_mudarValor(c, 95 - 5 * k);
        dados_config_passarTempo(c, 500);
        if (k == 8) dados_config_mudarValor(c, 50);
    }
    dados_aplicarConfigVariavel(c, p, "força");
    // Kept so the restart can destroy the drain before restoring the strength.
    CONTEUDO_mudarVar(0, "conf_morte", c);
    // Each step of the chain puts its own event id here, so "morreu" is nonzero until morreu3 and
    // can be cancelled by the restart.
    CONTEUDO_mudarVar(0, "morreu", (longo)tempo_criarEvento(m, "morreu1", 9750));

    // One list per landing; the previous one has long finished.
    if (longo anterior = CONTEUDO_var(m, "som")) audio_destruirLista((unsigned)anterior);
    // The list is made and played even when the sound cannot be used, so "som" always holds one to
    // destroy on the next landing.
    unsigned som = audio_criarLista();
    if (CONTEUDO_recurso("quebrou.ogg")) audio_lista_adicionarItem(som, "quebrou.ogg", 0, 0);
    audio_lista_reproduzir(som);
    CONTEUDO_mudarVar(m, "som", som);

    // The flash fades in over 250 ms, holds for 250 ms and fades out over 250 ms, ending at 750
    // ms, when the drain's first beat begins.
    unsigned flash = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(flash, 250);
    video_configuracao_impressao_mudarTransparencia(flash, 0);
    video_configuracao_impressao_passarTempo(flash, 250);
    video_configuracao_impressao_passarTempo(flash, 250);
    video_configuracao_impressao_mudarTransparencia(flash, 1000);
    video_aplicarConfiguracaoImpressao(flash, (unsigned)CONTEUDO_var(m, "vermelho"));
    return nullptr;
}

// A dead end: the strength drains to 50 over ten seconds.
CONTEUDO_FUNCAO(morte, morte) {
    // A death already pending, from a landing or an earlier dead end, takes precedence.
    if (CONTEUDO_var(0, "morreu") != 0) return nullptr;
    unsigned c = dados_configurarVariavel();
    // The drain reaches 50 at 10000 ms, the same moment morreu1 is due.
    dados_config_passarTempo(c, 10000);
    dados_config_mudarValor(c, 50);
    dados_aplicarConfigVariavel(c, CONTEUDO_personagem(), "força");
    CONTEUDO_mudarVar(0, "conf_morte", c);
    CONTEUDO_mudarVar(0, "morreu", (longo)tempo_criarEvento(id, "morreu1", 10000));
    return nullptr;
}

CONTEUDO_FUNCAO(morte, morreu1) {
    // Input stops two seconds before the character falls.
    CONTEUDO_chamar(CONTEUDO_controlador(), "parar");
    CONTEUDO_mudarVar(0, "morreu", (longo)tempo_criarEvento(id, "morreu2", 2000));
    return nullptr;
}

// The character falls over where it stands.
CONTEUDO_FUNCAO(morte, morreu2) {
    unsigned p = CONTEUDO_personagem();
    // The character is switched off and replaced by row 3 of template.png, attached to it. The row
    // is mirrored by a negative width when direcao is 1.
    CONTEUDO_chamar(p, "desligar");
    unsigned deitar = CONTEUDO_animacao("template.png", 31, 4, p, 15000, 0, 0);
    CONTEUDO_mudarImpressao(deitar, VIDEO_ANIMACAO_QUADRO_Y, 3);
    if (CONTEUDO_var(p, "direcao") == 1)
        CONTEUDO_mudarImpressao(deitar, VIDEO_IMPRESSAO_LARGURA,
                                -CONTEUDO_impressao(deitar, VIDEO_IMPRESSAO_LARGURA));
    unsigned c = video_configurarImpressao();
    // The fall plays by stepping the frame to 5 over one second. "deitar" keeps the drawable so
    // the restart can destroy it.
    video_configuracao_impressao_passarTempo(c, 1000);
    video_configuracao_animacao_mudarQuadroX(c, 5);
    video_aplicarConfiguracaoImpressao(c, deitar);
    CONTEUDO_mudarVar(0, "deitar", deitar);
    CONTEUDO_mudarVar(0, "morreu", (longo)tempo_criarEvento(id, "morreu3", 1000));
    return nullptr;
}

CONTEUDO_FUNCAO(morte, morreu3) {
    // The fade is kept in conf_morreu so a restart can cut it short.
    unsigned c = CONTEUDO_configImpressao(VIDEO_IMPRESSAO_TRANSPARENCIA, 0, 1000);
    video_aplicarConfiguracaoImpressao(c, (unsigned)CONTEUDO_var(0, "anm_morreu"));
    CONTEUDO_mudarVar(0, "conf_morreu", c);
    CONTEUDO_mudarVar(0, "morreu", 0);
    // The death screen shows from now on, whether its picture could be opened or not.
    CONTEUDO_mudarVar(0, "tela_de_morte", SIM);
    return nullptr;
}

// --- Restart ---

CONTEUDO_FUNCAO(reinicio, inicio) {
    // The global "reinicio" lets CONTEUDO_recomecar, used by the menu, find this entity.
    CONTEUDO_mudarVar(0, "reinicio", id);
    // Layer 32001 lies above the credits (32000) and below the pause menu (33000).
    CONTEUDO_mudarVar(id, "preto", CONTEUDO_sobreposicao("preto.png", 32001, 1000));
    CONTEUDO_mudarVar(id, "evento", entrada_criarEventoPressionar(id, "pressionado"));
    return nullptr;
}

// R: black from 0 to 1000, the character back at the start at 1500, input back at 2000 while
// the black fades out until 3000, R armed again at 3000.
static void REINICIO_comecar(unsigned r) {
    // Destroying the press event disarms R until corrigir. "reiniciando" also guards the menu's
    // path.
    CONTEUDO_chamar(CONTEUDO_controlador(), "parar");
    entrada_destruirEventoPressionar((unsigned)CONTEUDO_var(r, "evento"));
    CONTEUDO_mudarVar(r, "evento", 0);
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 1000);
    video_configuracao_impressao_mudarTransparencia(c, 0);
    video_configuracao_impressao_passarTempo(c, 1000);
    video_configuracao_impressao_passarTempo(c, 1000);
    video_configuracao_impressao_mudarTransparencia(c, 1000);
    video_aplicarConfiguracaoImpressao(c, (unsigned)CONTEUDO_var(r, "preto"));
    // At 1500 ms the screen has been fully black since 1000 ms and stays so until 2000 ms.
    tempo_criarEvento(r, "intermediario", 1500);
    CONTEUDO_mudarVar(r, "reiniciando", SIM);
}

CONTEUDO_FUNCAO(reinicio, pressionado) {
    // R counts only when no restart is under way.
    if (CONTEUDO_comando() == COMANDO_REINICIAR && CONTEUDO_var(id, "reiniciando") != SIM)
        REINICIO_comecar(id);
    return nullptr;
}

void CONTEUDO_recomecar() {
    unsigned r = (unsigned)CONTEUDO_var(0, "reinicio");
    // Nothing happens before the restart entity exists (r is 0).
    if (r && CONTEUDO_var(r, "reiniciando") != SIM) REINICIO_comecar(r);
}

// The screen is black: everything but the blocks, buttons and levers goes back to the start.
CONTEUDO_FUNCAO(reinicio, intermediario) {
    unsigned r = id;
    unsigned p = CONTEUDO_personagem();
    unsigned sala = (unsigned)CONTEUDO_var(0, "sala_1");
    // The character is switched off while it is moved to room 1's starting point, then switched on
    // again.
    CONTEUDO_chamar(p, "desligar");
    CONTEUDO_mudarCorpo(p, FISICA_CORPO_X, CONTEUDO_corpo(sala, FISICA_CORPO_X) + SALA1_JOGADOR.x);
    CONTEUDO_mudarCorpo(p, FISICA_CORPO_Y, CONTEUDO_corpo(sala, FISICA_CORPO_Y) + SALA1_JOGADOR.y);
    CONTEUDO_chamar(p, "ligar");
    if (CONTEUDO_var(p, "direcao") == -1) CONTEUDO_chamar(p, "virou");
    // 1500 + 500 = 2000 ms from R, when input returns.
    tempo_criarEvento(r, "final", 500);

    // Lists are 1-based and walked from the last element down. An empty list runs no iteration.
    CONTEUDO_mudarVar(0, "quantidade_de_chaves", 0);
    for (const char* lista : {"baus", "portas"})
        for (unsigned i = CONTEUDO_tamanho(0, lista); i >= 1; i--)
            CONTEUDO_chamar((unsigned)CONTEUDO_elemento(0, lista, i), "fechar");

    // The death screen's fade is destroyed first, so it cannot finish showing after the screen is
    // hidden.
    CONTEUDO_destruirConfig(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, 0, "conf_morreu");
    CONTEUDO_mudarImpressao((unsigned)CONTEUDO_var(0, "anm_morreu"), VIDEO_IMPRESSAO_TRANSPARENCIA,
                            1000);
    CONTEUDO_mudarVar(0, "tela_de_morte", NAO);
    if (longo deitar = CONTEUDO_var(0, "deitar")) video_destruirImpressao((unsigned)deitar);
    CONTEUDO_mudarVar(0, "deitar", 0);
    // The drain is destroyed before the new configuration below starts on the same variable.
    CONTEUDO_destruirConfig(DADOS_MODULO, DADOS_MODELO_VARIAVEL, 0, "conf_morte");

    // Strength returns to 100 over 1.5 s, so the vision clears and the music returns through the
    // bindings made at start.
    unsigned c = dados_configurarVariavel();
    dados_config_passarTempo(c, 1500);
    dados_config_mudarValor(c, 100);
    dados_aplicarConfigVariavel(c, p, "força");

    // Cancels whichever step of the death chain is pending.
    CONTEUDO_cancelarEvento(0, "morreu");
    if (longo creditos = CONTEUDO_var(0, "creditos")) video_destruirImpressao((unsigned)creditos);
    CONTEUDO_mudarVar(0, "creditos", 0);
    // Clearing "ending" lets the final room's sensors end the game again.
    CONTEUDO_mudarVar(0, "ending", NAO);
    return nullptr;
}

CONTEUDO_FUNCAO(reinicio, final) {
    CONTEUDO_chamar(CONTEUDO_controlador(), "continuar");
    // This fires at 3000 ms, when the black has faded out.
    tempo_criarEvento(id, "corrigir", 1000);
    return nullptr;
}

CONTEUDO_FUNCAO(reinicio, corrigir) {
    // R is re-armed, and a new restart may begin.
    CONTEUDO_mudarVar(id, "evento", entrada_criarEventoPressionar(id, "pressionado"));
    CONTEUDO_mudarVar(id, "reiniciando", NAO);
    return nullptr;
}
