// The puzzle objects: moving blocks, buttons, levers, doors and chests; the key counter on the
// screen, the scrolling background with the music, and the empty bodies that carry walls.
#include "content/conteudo_interno.h"

#include <initializer_list>

#include "audio/audio.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

// --- Moving blocks ---

static void BLOCO_iniciar(unsigned k, unsigned eixo, const _nivel_figura* topo,
                          const _nivel_figura* corpo, size_t figurasCorpo) {
    bool vertical = eixo == FISICA_CORPO_Y;
    unsigned desenho = vertical ? CONTEUDO_animacao("bloco.png", 1, 1, k, 20000, 0, 0)
                                : CONTEUDO_animacao("bloco.png", 1, 1, k, 20000,
                                                    BLOCO_HORIZONTAL_DESENHO.x,
                                                    BLOCO_HORIZONTAL_DESENHO.y);
    if (!vertical)
        CONTEUDO_mudarImpressao(desenho, VIDEO_IMPRESSAO_ROTACAO, BLOCO_HORIZONTAL_ROTACAO);
    // The stone itself follows the block; the block keeps only the walkable top.
    unsigned g = vertical ? CONTEUDO_vazio(k, 0, 0, 0, nullptr, 0)
                          : CONTEUDO_criar(MODELO_VAZIO, 0, 0);
    CONTEUDO_anexar(k, topo, 1);
    CONTEUDO_anexar(g, corpo, figurasCorpo);
    if (vertical) fisica_tratarColisoes(k, k, "colisao");

    longo inicio = CONTEUDO_corpo(k, eixo);
    CONTEUDO_mudarVar(k, "inicio", inicio);
    CONTEUDO_mudarVar(k, "fim", inicio + CONTEUDO_var(k, "dist"));
    CONTEUDO_seguir(g, k);
    CONTEUDO_mudarVar(k, "plataforma", 1);
    CONTEUDO_mudarVar(k, "lista", CONTEUDO_somEmLaco("bloco.ogg", 0));
}

// Toggles the block between its two ends, from wherever it is now: 50 units in 500 ms, the
// middle in as many milliseconds as the whole distance, the last 50 in 500 ms, with the grinding
// sound faded in and out.
static void BLOCO_mover(unsigned k, unsigned eixo) {
    bool voltando = CONTEUDO_var(k, "indo") == SIM;
    CONTEUDO_mudarVar(k, "indo", voltando ? NAO : SIM);
    longo alvo = CONTEUDO_var(k, voltando ? "inicio" : "fim");
    longo c = CONTEUDO_corpo(k, eixo);
    longo b = alvo - c;
    longo f = b < 0 ? -b : b;
    longo s = b < 0 ? -50 : 50;

    CONTEUDO_destruirConfig(AUDIO_MODULO, AUDIO_MODELO_LISTA, k, "confl");
    unsigned som = audio_configurarLista();
    audio_config_passarTempo(som, 250);
    audio_config_mudarVolume(som, 200);
    audio_config_passarTempo(som, 250);
    audio_config_mudarVolume(som, 1000);
    audio_config_passarTempo(som, f);
    audio_config_passarTempo(som, 500);
    audio_config_mudarVolume(som, 0);
    audio_aplicarConfigLista(som, (unsigned)CONTEUDO_var(k, "lista"));
    CONTEUDO_mudarVar(k, "confl", som);

    CONTEUDO_destruirConfig(FISICA_MODULO, FISICA_MODELO_CORPO, k, "conf");
    unsigned movimento = CONTEUDO_configCorpo(eixo, c + s, 500);
    fisica_config_passarTempo(movimento, f);
    engine_config_mudarPropriedadeContinua(FISICA_MODULO, FISICA_MODELO_CORPO, movimento, eixo,
                                           c + b - s);
    fisica_config_passarTempo(movimento, 500);
    engine_config_mudarPropriedadeContinua(FISICA_MODULO, FISICA_MODELO_CORPO, movimento, eixo,
                                           c + b);
    fisica_aplicarConfiguracao(movimento, k);
    CONTEUDO_mudarVar(k, "conf", movimento);
}

CONTEUDO_FUNCAO(bloco_vertical, iniciar) {
    BLOCO_iniciar(id, FISICA_CORPO_Y, BLOCO_VERTICAL_TOPO, BLOCO_VERTICAL_CORPO,
                  nivel_tamanho(BLOCO_VERTICAL_CORPO));
    return nullptr;
}

// The top of a column is a sensor: the character counts it as ground, the stone below holds it.
CONTEUDO_FUNCAO(bloco_vertical, colisao) {
    if (CONTEUDO_iniciando()) CONTEUDO_cancelarColisao();
    return nullptr;
}

CONTEUDO_FUNCAO(bloco_vertical, mover) {
    BLOCO_mover(id, FISICA_CORPO_Y);
    return nullptr;
}

CONTEUDO_FUNCAO(bloco_horizontal, iniciar) {
    BLOCO_iniciar(id, FISICA_CORPO_X, BLOCO_HORIZONTAL_TOPO, BLOCO_HORIZONTAL_CORPO,
                  nivel_tamanho(BLOCO_HORIZONTAL_CORPO));
    return nullptr;
}

CONTEUDO_FUNCAO(bloco_horizontal, mover) {
    BLOCO_mover(id, FISICA_CORPO_X);
    return nullptr;
}

// Sends every block of the list (from the last to the first) toward an end: indo = 'S' makes
// the next move go back to the start.
static void BLOCOS_mover(unsigned dono, longo indo) {
    for (unsigned i = CONTEUDO_tamanho(dono, "blocos"); i >= 1; i--) {
        unsigned bloco = (unsigned)CONTEUDO_elemento(dono, "blocos", i);
        CONTEUDO_mudarVar(bloco, "indo", indo);
        CONTEUDO_chamar(bloco, "mover");
    }
}

// --- Buttons ---

CONTEUDO_FUNCAO(botao, inicio) {
    unsigned k = id;
    CONTEUDO_animacao("botao.png", 1, 1, k, 10000, 0, 0);
    CONTEUDO_mudarVar(k, "altura", CONTEUDO_corpo(k, FISICA_CORPO_Y));
    fisica_tratarColisoes(k, k, "colisao");
    unsigned e = CONTEUDO_vazio(k, 0, 0, 0, nullptr, 0);
    unsigned h = CONTEUDO_vazio(k, 0, 0, 0, nullptr, 0);
    CONTEUDO_seguir(e, k);
    CONTEUDO_seguir(h, k);
    CONTEUDO_mudarVar(h, "plataforma", 1);
    CONTEUDO_anexar(h, &BOTAO_PLACA, 1);
    CONTEUDO_anexar(k, &BOTAO_SENSOR, 1);
    CONTEUDO_anexar(e, BOTAO_CORPO, nivel_tamanho(BOTAO_CORPO));
    return nullptr;
}

// Stepping on sends the blocks to their ends; stepping off sends them back. The plate sinks
// and rises at 5 ms a unit.
CONTEUDO_FUNCAO(botao, colisao) {
    unsigned k = id;
    bool apertando = CONTEUDO_iniciando();
    if (apertando) CONTEUDO_cancelarColisao();
    if (!(apertando || CONTEUDO_terminando()) || !CONTEUDO_jogadorNaColisao()) return nullptr;
    BLOCOS_mover(k, apertando ? NAO : SIM);
    longo y = CONTEUDO_corpo(k, FISICA_CORPO_Y);
    longo altura = CONTEUDO_var(k, "altura");
    longo duracao = (apertando ? altura + BOTAO_CURSO - y : y - altura) * 100 / 20;
    CONTEUDO_destruirConfig(FISICA_MODULO, FISICA_MODELO_CORPO, k, "config_botao");
    unsigned c =
        CONTEUDO_configCorpo(FISICA_CORPO_Y, altura + (apertando ? BOTAO_CURSO : 0), duracao);
    fisica_aplicarConfiguracao(c, k);
    CONTEUDO_mudarVar(k, "config_botao", c);
    return nullptr;
}

// --- Levers ---

CONTEUDO_FUNCAO(alavanca, inicio) {
    unsigned k = id;
    CONTEUDO_animacao("alavanca-base.png", 1, 1, k, 10000, 0, ALAVANCA_BASE_Y);
    unsigned haste = CONTEUDO_vazio(k, ALAVANCA_HASTE.x, ALAVANCA_HASTE.y, 0, nullptr, 0);
    CONTEUDO_mudarVar(k, "ent_alavanca", haste);
    CONTEUDO_animacao("alavanca-alavanca.png", 1, 1, haste, 9000, ALAVANCA_HASTE_DESENHO.x,
                      ALAVANCA_HASTE_DESENHO.y);
    CONTEUDO_mudarCorpo(haste, FISICA_CORPO_ROTACAO, -ALAVANCA_ANGULO);
    CONTEUDO_anexar(k, &ALAVANCA_AREA, 1);
    fisica_tratarColisoes(k, k, "colisao");
    entrada_criarEventoPressionar(k, "pressionado");
    entrada_criarEventoEixo(k, "eixo");
    return nullptr;
}

CONTEUDO_FUNCAO(alavanca, colisao) {
    bool iniciando = CONTEUDO_iniciando();
    if (!iniciando && !CONTEUDO_terminando()) return nullptr;
    if (iniciando) CONTEUDO_cancelarColisao();
    if (CONTEUDO_jogadorNaColisao()) CONTEUDO_mudarVar(id, "contato_com_alavanca", iniciando);
    return nullptr;
}

// Up, Down, W or S beside the lever throws it: every block it controls toggles, and the handle
// swings (3010 ms end to end) together with the levers linked to it.
static void ALAVANCA_puxar(unsigned k) {
    if (CONTEUDO_var(k, "contato_com_alavanca") != 1) return;
    longo direita = CONTEUDO_var(k, "a_direita");
    BLOCOS_mover(k, direita);

    unsigned haste = (unsigned)CONTEUDO_var(k, "ent_alavanca");
    longo a = CONTEUDO_corpo(haste, FISICA_CORPO_ROTACAO);
    bool voltar = direita == SIM;
    longo duracao = (voltar ? a * 100 + 35000 : 35000 - a * 100) * 43 / 1000;
    longo lado = voltar ? NAO : SIM;
    CONTEUDO_mudarVar(k, "a_direita", lado);
    CONTEUDO_destruirConfig(FISICA_MODULO, FISICA_MODELO_CORPO, k, "config_alavanca");
    unsigned d = CONTEUDO_configCorpo(FISICA_CORPO_ROTACAO,
                                      voltar ? -ALAVANCA_ANGULO : ALAVANCA_ANGULO, duracao);
    fisica_aplicarConfiguracao(d, haste);
    CONTEUDO_mudarVar(k, "config_alavanca", d);
    for (unsigned i = CONTEUDO_tamanho(k, "alavancas"); i >= 1; i--) {
        unsigned l = (unsigned)CONTEUDO_elemento(k, "alavancas", i);
        CONTEUDO_mudarVar(l, "a_direita", lado);
        CONTEUDO_mudarVar(l, "config_alavanca", d);
        fisica_aplicarConfiguracao(d, (unsigned)CONTEUDO_var(l, "ent_alavanca"));
    }
}

CONTEUDO_FUNCAO(alavanca, pressionado) {
    switch (CONTEUDO_comando()) {
    case COMANDO_CHAVES: CONTEUDO_mudarVar(0, "quantidade_de_chaves", 2); break; // debugging aid
    case COMANDO_CIMA:
    case COMANDO_BAIXO:
    case COMANDO_ALAVANCA: ALAVANCA_puxar(id); break;
    default: break;
    }
    return nullptr;
}

// A gamepad's D-pad or stick pulls the lever as it is pushed up or down, once per push.
CONTEUDO_FUNCAO(alavanca, eixo) {
    unsigned dispositivo = entrada_pegarDispositivo();
    int eixo = entrada_pegarElemento();
    if (dispositivo < ENTRADA_JOYSTICK ||
        (eixo != ENTRADA_JOYSTICK_EIXO_Y && eixo != ENTRADA_JOYSTICK_EIXO_POV_Y))
        return nullptr;
    longo empurrado = CONTEUDO_eixoJoystick(dispositivo, ENTRADA_JOYSTICK_EIXO_POV_Y,
                                            ENTRADA_JOYSTICK_EIXO_Y) != 0;
    longo antes = CONTEUDO_var(id, "eixo");
    CONTEUDO_mudarVar(id, "eixo", empurrado);
    if (empurrado && !antes && CONTEUDO_comandosLivres()) ALAVANCA_puxar(id);
    return nullptr;
}

// --- Doors ---

CONTEUDO_FUNCAO(porta, inicio) {
    unsigned k = id;
    CONTEUDO_animacao("porta.png", 1, 1, k, 10000, 0, 0);
    CONTEUDO_anexar(k, &PORTA_FIGURA, 1);
    fisica_tratarColisoes(k, k, "colisao");
    CONTEUDO_acrescentar(0, "portas", k);
    CONTEUDO_mudarVar(k, "altura", CONTEUDO_corpo(k, FISICA_CORPO_Y));
    return nullptr;
}

// A door stays solid; touched with a key, it takes the key and opens.
CONTEUDO_FUNCAO(porta, colisao) {
    if (!CONTEUDO_iniciando()) return nullptr;
    if (CONTEUDO_var(id, "aberta") != 0) return nullptr;
    longo chaves = CONTEUDO_var(0, "quantidade_de_chaves");
    if (chaves == 0 || !CONTEUDO_jogadorNaColisao()) return nullptr;
    CONTEUDO_mudarVar(0, "quantidade_de_chaves", chaves - 1);
    CONTEUDO_mudarVar(id, "aberta", 1);
    CONTEUDO_chamar(id, "abrir_porta");
    return nullptr;
}

CONTEUDO_FUNCAO(porta, abrir_porta) {
    unsigned k = id;
    longo desvio = CONTEUDO_var(k, "invertida") == SIM ? PORTA_DESCIDA : PORTA_SUBIDA;
    fisica_aplicarConfiguracao(
        CONTEUDO_configCorpo(FISICA_CORPO_Y, CONTEUDO_corpo(k, FISICA_CORPO_Y) + desvio, 3000), k);
    // The grinding fades in and out, then the list stops instead of looping on in silence.
    if (longo anterior = CONTEUDO_var(k, "lista")) audio_destruirLista((unsigned)anterior);
    unsigned lista = CONTEUDO_somEmLaco("bloco.ogg", 0);
    CONTEUDO_mudarVar(k, "lista", lista);
    unsigned som = audio_configurarLista();
    audio_config_passarTempo(som, 500);
    audio_config_mudarVolume(som, 500);
    audio_config_passarTempo(som, 2000);
    audio_config_passarTempo(som, 500);
    audio_config_mudarVolume(som, 0);
    audio_config_parar(som);
    audio_aplicarConfigLista(som, lista);
    return nullptr;
}

CONTEUDO_FUNCAO(porta, fechar) {
    unsigned k = id;
    longo altura = CONTEUDO_var(k, "altura");
    CONTEUDO_mudarCorpo(k, FISICA_CORPO_Y, altura);
    fisica_aplicarConfiguracao(CONTEUDO_configCorpo(FISICA_CORPO_Y, altura, 5000), k);
    CONTEUDO_mudarVar(k, "aberta", 0);
    return nullptr;
}

// --- Chests ---

CONTEUDO_FUNCAO(bau, inicio) {
    unsigned k = id;
    CONTEUDO_mudarVar(k, "animacao_bau", CONTEUDO_animacao("bau.png", 4, 1, k, 10000, 0, 0));
    CONTEUDO_anexar(k, &BAU_AREA, 1);
    fisica_tratarColisoes(k, k, "colisao");
    CONTEUDO_acrescentar(0, "baus", k);
    return nullptr;
}

// The chest does not block; the first touch opens it for a key.
CONTEUDO_FUNCAO(bau, colisao) {
    unsigned k = id;
    if (!CONTEUDO_iniciando()) return nullptr;
    CONTEUDO_cancelarColisao();
    if (CONTEUDO_var(k, "aberta") != 0 || !CONTEUDO_jogadorNaColisao()) return nullptr;
    CONTEUDO_mudarVar(k, "aberta", 1);
    CONTEUDO_mudarVar(0, "quantidade_de_chaves", CONTEUDO_var(0, "quantidade_de_chaves") + 1);
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, 1000);
    video_configuracao_animacao_mudarQuadroX(c, 3);
    video_aplicarConfiguracaoImpressao(c, (unsigned)CONTEUDO_var(k, "animacao_bau"));
    return nullptr;
}

CONTEUDO_FUNCAO(bau, fechar) {
    CONTEUDO_mudarImpressao((unsigned)CONTEUDO_var(id, "animacao_bau"), VIDEO_ANIMACAO_QUADRO_X, 0);
    CONTEUDO_mudarVar(id, "aberta", 0);
    return nullptr;
}

// --- The screen: keys held, background, music ---

CONTEUDO_FUNCAO(chaves, inicio) {
    unsigned a = CONTEUDO_animacao("chaves.png", 1, 3, 0, 30000, 500, 500);
    CONTEUDO_mudarVar(0, "quantidade_de_chaves", 0);
    engine_propriedade_mudarRecurso(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_Y,
                                    a, CONTEUDO_refVar(0, "quantidade_de_chaves"));
    return nullptr;
}

// Two copies side by side scroll at half the character's speed and repeat every 25600.
CONTEUDO_FUNCAO(fundo, inicio) {
    unsigned m =
        CONTEUDO_operar(CONTEUDO_operar(CONTEUDO_refCorpo(CONTEUDO_personagem(), FISICA_CORPO_X),
                                        ENGINE_RESTO, CONTEUDO_constante(25600)),
                        ENGINE_DIVISAO, CONTEUDO_constante(2));
    for (longo inicio : {(longo)0, (longo)TELA_LARGURA}) {
        unsigned a = CONTEUDO_animacao("fundo.png", 1, 1, 0, 5000, 0, 0);
        engine_propriedade_mudarRecurso(
            VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X, a,
            CONTEUDO_operar(CONTEUDO_constante(inicio), ENGINE_SUBTRACAO, m));
    }
    unsigned musica = CONTEUDO_somEmLaco("fundo.ogg", 1000);
    audio_lista_mudarCanal(musica, CANAL_MUSICA);
    CONTEUDO_mudarVar(0, "lista", musica);
    return nullptr;
}

// Walls, floors, followers, chambers and the lever's handle: only what their creator attaches.
CONTEUDO_FUNCAO(vazio, inicio) {
    return nullptr;
}
