// The player: the controller that turns keys into commands, and the character it drives, with
// its sprite-sheet animations, walking, turning around, jumping, landing and falling.
#include "content/conteudo_interno.h"

#include <cstdint>

#include "core/jogo.h"
#include "core/entidades.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

// Columns of the sprite sheet.
enum : longo {
    COLUNA_AGACHAR = 14, // from here on a jump key is ignored
    COLUNA_PULO = 15,
    COLUNA_PULO_FIM = 18,
    COLUNA_AR = 19,
    COLUNA_AR_FIM = 26,
    COLUNA_VIRAR = 10,
    COLUNA_VIROU = 13,
    COLUNA_VIROU_PULANDO = 30,
    COLUNAS = 31,
};

// The character's walking push on the ground, and in the air.
static const longo FORCA_CHAO = 500;
static const longo FORCA_AR = 250;

static const char* const TEMPLATE = "template.png";

// The logo holds the controls for five seconds; any key or button skips it after the first.
static const longo LOGO_DURACAO = 5000, LOGO_PULAVEL = 1000, LOGO_SUMIR = 300;

// --- The character's animation ---

static unsigned PERSONAGEM_animacao(unsigned p) {
    return (unsigned)CONTEUDO_var(p, "animacao");
}

static longo PERSONAGEM_coluna(unsigned p) {
    return CONTEUDO_impressao(PERSONAGEM_animacao(p), VIDEO_ANIMACAO_QUADRO_X);
}

static bool PERSONAGEM_noAr(longo coluna) {
    return coluna >= COLUNA_PULO_FIM && coluna <= COLUNA_AR_FIM;
}

// Cancels the running animation configuration. An id that no longer names an application of
// this animation (it may have been reused by another drawable) is left alone.
static void PERSONAGEM_cancelarAplicada(unsigned p) {
    unsigned aplicada = (unsigned)CONTEUDO_var(p, "aplicada");
    if (engine_configAplicada_pegarPosicao(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, aplicada) ==
        PERSONAGEM_animacao(p))
        video_cancelarConfiguracaoImpressao(aplicada);
    CONTEUDO_mudarVar(p, "aplicada", 0);
}

// Applies one of the character's configurations (by its variable) and keeps the application.
static void PERSONAGEM_aplicar(unsigned p, const char* config) {
    unsigned c = (unsigned)CONTEUDO_var(p, config);
    CONTEUDO_mudarVar(p, "aplicada",
                      (longo)video_aplicarConfiguracaoImpressao(c, PERSONAGEM_animacao(p)));
}

// A frame-column configuration: column de at the start, ate after duracao.
static unsigned PERSONAGEM_configColunas(longo de, longo ate, longo duracao) {
    unsigned c = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(c, de);
    video_configuracao_impressao_passarTempo(c, duracao);
    video_configuracao_animacao_mudarQuadroX(c, ate);
    return c;
}

// Replaces "config temp" by a new column sweep and runs it.
static void PERSONAGEM_novaConfigTemp(unsigned p, longo de, longo ate, longo duracao) {
    CONTEUDO_destruirConfig(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, p, "config temp");
    CONTEUDO_mudarVar(p, "config temp", (longo)PERSONAGEM_configColunas(de, ate, duracao));
    PERSONAGEM_aplicar(p, "config temp");
}

static void PERSONAGEM_ligarAoAr(unsigned p, bool ligar) {
    unsigned recurso = ligar ? (unsigned)CONTEUDO_var(p, "no ar") : 0;
    engine_propriedade_mudarRecurso(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X,
                                    PERSONAGEM_animacao(p), recurso);
}

static void PERSONAGEM_espelhar(unsigned p) {
    unsigned a = PERSONAGEM_animacao(p);
    CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_LARGURA,
                            -CONTEUDO_impressao(a, VIDEO_IMPRESSAO_LARGURA));
}

// --- Forces ---

// The walking push content sets; the body feels it scaled by strength and mass.
static void PERSONAGEM_empurrar(unsigned p, longo forca) {
    CONTEUDO_mudarCorpo(p, FISICA_CORPO_FORCA_X, forca);
}

static longo PERSONAGEM_forcaEfetiva(unsigned p) {
    return CONTEUDO_corpo(p, FISICA_CORPO_FORCA_X);
}

// --- Controller ---

CONTEUDO_FUNCAO(jogador, inicio) {
    unsigned j = id;
    unsigned p = CONTEUDO_criar(MODELO_PERSONAGEM, CONTEUDO_corpo(j, FISICA_CORPO_X),
                                CONTEUDO_corpo(j, FISICA_CORPO_Y));
    CONTEUDO_mudarVar(p, "recurso", CONTEUDO_guardarTexto(TEMPLATE));
    CONTEUDO_mudarVar(p, "linhas", 4);
    CONTEUDO_mudarVar(p, "força", 100);
    CONTEUDO_mudarVar(p, "jogador", SIM);
    CONTEUDO_chamar(p, "iniciar");

    entrada_criarEventoPressionar(j, "pressionar");
    entrada_criarEventoSoltar(j, "soltar");
    entrada_criarEventoEixo(j, "eixo");
    entrada_criarEventoFoco(j, "foco");

    CONTEUDO_mudarVar(j, "personagem", p);
    unsigned camera = video_criarCamera();
    video_camera_adicionarReferencia(camera, video_criarReferencia(p));
    CONTEUDO_mudarVar(j, "camera", camera);
    CONTEUDO_mudarVar(0, "jogador", j);

    MENU_iniciar();
    // The logo fades out after five seconds, while the controls are still frozen.
    unsigned logo = CONTEUDO_animacao("logo.png", 1, 1, 0, 32000, 0, 0);
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, LOGO_DURACAO);
    video_configuracao_impressao_passarTempo(c, 2000);
    video_configuracao_impressao_mudarTransparencia(c, 1000);
    CONTEUDO_mudarVar(j, "logo", logo);
    CONTEUDO_mudarVar(j, "logo aplicada", (longo)video_aplicarConfiguracaoImpressao(c, logo));

    CONTEUDO_chamar(j, "parar");
    CONTEUDO_mudarVar(j, "abertura", (longo)tempo_criarEvento(j, "continuar", LOGO_DURACAO));
    return nullptr;
}

CONTEUDO_FUNCAO(jogador, parar) {
    CONTEUDO_chamar((unsigned)CONTEUDO_var(id, "personagem"), "parar");
    CONTEUDO_mudarVar(id, "parado", SIM);
    return nullptr;
}

static void JOGADOR_reler(unsigned j);

CONTEUDO_FUNCAO(jogador, continuar) {
    CONTEUDO_mudarVar(id, "abertura", 0);
    CONTEUDO_mudarVar(id, "parado", NAO);
    JOGADOR_reler(id);
    return nullptr;
}

static void JOGADOR_andar(unsigned p, longo direcao) {
    CONTEUDO_mudarVar(p, "dir", direcao);
    CONTEUDO_chamar(p, "andar");
}

// Esc, Start, or the window losing the focus: everything stops under the menu. Resuming
// re-reads what is held, since keys may have changed meanwhile.
static void JOGADOR_pausar(unsigned j, bool pausar) {
    if (pausar == jogo_pausado()) return;
    MENU_mostrar(pausar);
    jogo_pausar(pausar);
    if (!pausar) JOGADOR_reler(j);
}

static bool JOGADOR_segurando(int tecla, int outra) {
    return entrada_pegarBotaoPressionado(ENTRADA_TECLADO, (unsigned)tecla) == 'S' ||
           entrada_pegarBotaoPressionado(ENTRADA_TECLADO, (unsigned)outra) == 'S';
}

// Keys go first, as they always did; then a gamepad's D-pad or stick.
static int JOGADOR_direcaoSegurada() {
    if (JOGADOR_segurando(ENTRADA_TECLA_ESQUERDA, ENTRADA_TECLA_A)) return -1;
    if (JOGADOR_segurando(ENTRADA_TECLA_D, ENTRADA_TECLA_DIREITA)) return 1;
    return CONTEUDO_joystickAndando();
}

// The window's own keys work whatever the game is doing: F11 and Alt+Enter switch between full
// screen and a window, Esc and a pad's Start open the menu, and while it shows every press is
// the menu's.
static bool JOGADOR_teclaDaJanela(unsigned j) {
    unsigned dispositivo = entrada_pegarDispositivo();
    int elemento = entrada_pegarElemento();
    if (dispositivo == 0 &&
        (elemento == ENTRADA_TECLA_F11 ||
         (elemento == ENTRADA_TECLA_ENTER &&
          JOGADOR_segurando(ENTRADA_TECLA_ALT_ESQUERDO, ENTRADA_TECLA_ALT_DIREITO)))) {
        video_mudarTelaCheia(video_pegarTelaCheia() == 'S' ? 'N' : 'S');
        MENU_atualizar();
        return true;
    }
    if (jogo_pausado()) {
        MenuAcao acao = MENU_pressionar(dispositivo, elemento);
        if (acao != MENU_NADA) JOGADOR_pausar(j, false);
        if (acao == MENU_RECOMECAR) CONTEUDO_recomecar();
        return true;
    }
    if (CONTEUDO_comando() == COMANDO_MENU) {
        JOGADOR_pausar(j, true);
        return true;
    }
    return false;
}

// After its first second the logo gives way to any key or button but R (which restarts): it
// fades at once and the controls come back.
static bool JOGADOR_pularLogo(unsigned j) {
    if (!CONTEUDO_var(j, "abertura") || tempo_tempoAtual() < (ulongo)LOGO_PULAVEL ||
        entrada_pegarDispositivo() == 1 || CONTEUDO_comando() == COMANDO_REINICIAR)
        return false;
    unsigned logo = (unsigned)CONTEUDO_var(j, "logo");
    unsigned aplicada = (unsigned)CONTEUDO_var(j, "logo aplicada");
    if (engine_configAplicada_pegarPosicao(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, aplicada) == logo)
        video_cancelarConfiguracaoImpressao(aplicada);
    video_aplicarConfiguracaoImpressao(
        CONTEUDO_configImpressao(VIDEO_IMPRESSAO_TRANSPARENCIA, 1000, LOGO_SUMIR), logo);
    CONTEUDO_cancelarEvento(j, "abertura");
    CONTEUDO_chamar(j, "continuar");
    return true;
}

CONTEUDO_FUNCAO(jogador, pressionar) {
    if (JOGADOR_teclaDaJanela(id) || JOGADOR_pularLogo(id) || CONTEUDO_var(id, "parado") == SIM)
        return nullptr;
    unsigned p = (unsigned)CONTEUDO_var(id, "personagem");
    switch (CONTEUDO_comando()) {
    case COMANDO_ESQUERDA: JOGADOR_andar(p, -1); break;
    case COMANDO_DIREITA: JOGADOR_andar(p, 1); break;
    case COMANDO_PULAR: CONTEUDO_chamar(p, "pular"); break;
    // Up and Down would call the character's "crescer" and "diminuir", which it does not have:
    // not called, so that the engine does not warn of a missing function on every press.
    default: break;
    }
    return nullptr;
}

// The keys the window uses are not the game's: letting them go changes nothing.
static bool JOGADOR_teclaDaJanelaSolta() {
    if (entrada_pegarDispositivo() != 0) return false;
    switch (entrada_pegarElemento()) {
    case ENTRADA_TECLA_ESC:
    case ENTRADA_TECLA_F11:
    case ENTRADA_TECLA_ENTER:
    case ENTRADA_TECLA_ALT_ESQUERDO:
    case ENTRADA_TECLA_ALT_DIREITO: return true;
    default: return false;
    }
}

// Walks the way what is held says, or stops.
static void JOGADOR_reler(unsigned j) {
    if (CONTEUDO_var(j, "parado") == SIM || jogo_pausado()) return;
    unsigned p = (unsigned)CONTEUDO_var(j, "personagem");
    if (int direcao = JOGADOR_direcaoSegurada())
        JOGADOR_andar(p, direcao);
    else
        CONTEUDO_chamar(p, "parar");
}

// Any other release re-reads what is held, so letting go of one direction walks the other way.
CONTEUDO_FUNCAO(jogador, soltar) {
    if (!JOGADOR_teclaDaJanelaSolta()) JOGADOR_reler(id);
    return nullptr;
}

// A gamepad's horizontal axes walk: only a change of direction counts, not every tremor.
CONTEUDO_FUNCAO(jogador, eixo) {
    unsigned dispositivo = entrada_pegarDispositivo();
    int eixo = entrada_pegarElemento();
    if (jogo_pausado()) MENU_eixo(dispositivo);
    if (dispositivo < 2 || (eixo != ENTRADA_JOYSTICK_EIXO_X && eixo != ENTRADA_JOYSTICK_EIXO_POV_X))
        return nullptr;
    longo zona =
        CONTEUDO_eixoJoystick(dispositivo, ENTRADA_JOYSTICK_EIXO_POV_X, ENTRADA_JOYSTICK_EIXO_X);
    if (zona == CONTEUDO_var(id, "eixo")) return nullptr;
    CONTEUDO_mudarVar(id, "eixo", zona);
    JOGADOR_reler(id);
    return nullptr;
}

// The window lost the focus: the game pauses at the next frame unless it is back by then (a
// window manager may take it and give it back while the window opens).
CONTEUDO_FUNCAO(jogador, foco) {
    if (entrada_pegarFoco() != 'S') tempo_criarEvento(id, "desfocou", 0);
    return nullptr;
}

CONTEUDO_FUNCAO(jogador, desfocou) {
    if (entrada_pegarFoco() == 'S' || jogo_pausado()) return nullptr;
    JOGADOR_pausar(id, true);
    jogo_pausaSemTecla();
    return nullptr;
}

// --- Character ---

CONTEUDO_FUNCAO(personagem, iniciar) {
    unsigned p = id;
    unsigned a = CONTEUDO_animacao(CONTEUDO_texto(CONTEUDO_var(p, "recurso")), COLUNAS,
                                   (unsigned)CONTEUDO_var(p, "linhas"), p, 15000, 0, 0);
    CONTEUDO_mudarVar(p, "personagem", SIM);
    CONTEUDO_mudarVar(p, "animacao", a);
    CONTEUDO_mudarVar(p, "direcao", 1);
    CONTEUDO_mudarVar(p, "virando", 1);
    CONTEUDO_mudarVar(p, "pulando", NAO);
    CONTEUDO_mudarVar(p, "andando", NAO);

    // The walking cycle, 1000 a round; the crouch before a jump; the airborne loop.
    unsigned ciclo = PERSONAGEM_configColunas(0, 9, 900);
    video_configuracao_impressao_passarTempo(ciclo, 100);
    video_configuracao_impressao_criarPonto(ciclo, 0, -1);
    CONTEUDO_mudarVar(p, "config", ciclo);
    CONTEUDO_mudarVar(p, "config pulo", PERSONAGEM_configColunas(COLUNA_PULO, COLUNA_PULO_FIM, 300));
    unsigned ar = PERSONAGEM_configColunas(0, 2, 200);
    video_configuracao_impressao_passarTempo(ar, 100);
    video_configuracao_impressao_criarPonto(ar, 0, -1);
    CONTEUDO_mudarVar(p, "config ar", ar);
    PERSONAGEM_aplicar(p, "config ar");

    // Airborne pose by vertical speed: 19 rising, 22 at the top, 25 falling.
    unsigned vy = CONTEUDO_refCorpo(p, FISICA_CORPO_VELOCIDADE_Y);
    unsigned faixaAr = CONTEUDO_entreZeroEDois(CONTEUDO_operar(
        CONTEUDO_operar(vy, ENGINE_SOMA, CONTEUDO_constante(300)), ENGINE_DIVISAO,
        CONTEUDO_constante(200)));
    unsigned noAr = CONTEUDO_operar(
        CONTEUDO_constante(COLUNA_AR), ENGINE_SOMA,
        CONTEUDO_operar(CONTEUDO_constante(3), ENGINE_MULTIPLICACAO, faixaAr));
    CONTEUDO_mudarVar(p, "no ar", noAr);
    PERSONAGEM_ligarAoAr(p, true);

    // Row by speed along the facing (rest, walk, run), and a cycle that runs faster within it.
    unsigned n =
        CONTEUDO_operar(CONTEUDO_operar(CONTEUDO_refCorpo(p, FISICA_CORPO_VELOCIDADE_X),
                                        ENGINE_MULTIPLICACAO, CONTEUDO_refVar(p, "direcao")),
                        ENGINE_SOMA, CONTEUDO_constante(190));
    unsigned faixa =
        CONTEUDO_entreZeroEDois(CONTEUDO_operar(n, ENGINE_DIVISAO, CONTEUDO_constante(200)));
    unsigned linha = CONTEUDO_operar(
        CONTEUDO_operar(CONTEUDO_constante(3), ENGINE_MULTIPLICACAO, CONTEUDO_refVar(p, "linha")),
        ENGINE_SOMA, faixa);
    engine_propriedade_mudarRecurso(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_Y,
                                    a, linha);
    unsigned velocidade = CONTEUDO_operar(
        CONTEUDO_operar(
            CONTEUDO_operar(CONTEUDO_constante(1000), ENGINE_MULTIPLICACAO, n), ENGINE_DIVISAO,
            CONTEUDO_constante(200)),
        ENGINE_SUBTRACAO,
        CONTEUDO_operar(CONTEUDO_constante(700), ENGINE_MULTIPLICACAO, faixa));
    engine_config_vincularVelocidade(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, ciclo, velocidade);
    engine_config_vincularVelocidade(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, ar, velocidade);

    // The body: a rectangle for the trunk and a circle for the feet, sized from the frame.
    longo w = CONTEUDO_impressao(a, VIDEO_IMPRESSAO_LARGURA);
    longo h = CONTEUDO_impressao(a, VIDEO_IMPRESSAO_ALTURA);
    unsigned ret = fisica_criarRetangulo(w / 4, 10 * h / 16);
    CONTEUDO_mudarFigura(ret, FISICA_FIGURA_AMORTECIMENTO_QUIQUE, 1000);
    fisica_anexarFigura(p, ret, 10 * w / 27, 10 * h / 51);
    CONTEUDO_mudarVar(p, "ret", ret);
    unsigned circ = fisica_criarCirculo((unsigned)(w / 8));
    CONTEUDO_mudarFigura(circ, FISICA_FIGURA_AMORTECIMENTO_QUIQUE, 1000);
    CONTEUDO_mudarFigura(circ, FISICA_FIGURA_ATRITO, 300);
    fisica_anexarFigura(p, circ, 10 * w / 27, 10 * h / 14);
    CONTEUDO_mudarVar(p, "circ", circ);

    CONTEUDO_mudarCorpo(p, FISICA_CORPO_PODE_RODAR, NAO);
    CONTEUDO_mudarCorpo(p, FISICA_CORPO_DINAMICO, SIM);
    fisica_tratarColisoes(p, p, "colisao");

    int64_t dif = (int64_t)w - h;
    int64_t massa = ((5 * dif * dif) / 10 + ((int64_t)w * h) / 10) * 1000000 / 16384000;
    CONTEUDO_mudarVar(p, "massa", (longo)massa);

    // Force = set force x strength / (10000 / (mass / 100)).
    unsigned forca =
        CONTEUDO_operar(CONTEUDO_operar(CONTEUDO_refCorpo(p, FISICA_CORPO_FORCA_X),
                                        ENGINE_MULTIPLICACAO, CONTEUDO_refVar(p, "força")),
                        ENGINE_DIVISAO,
                        CONTEUDO_operar(CONTEUDO_constante(10000), ENGINE_DIVISAO,
                                        CONTEUDO_operar(CONTEUDO_refVar(p, "massa"), ENGINE_DIVISAO,
                                                        CONTEUDO_constante(100))));
    engine_propriedade_mudarRecurso(FISICA_MODULO, FISICA_MODELO_CORPO, FISICA_CORPO_FORCA_X, p,
                                    forca);
    CONTEUDO_mudarVar(p, "tamanho", 1);
    return nullptr;
}

CONTEUDO_FUNCAO(personagem, andar) {
    unsigned p = id;
    CONTEUDO_mudarVar(p, "andando", SIM);
    bool noAr = PERSONAGEM_noAr(PERSONAGEM_coluna(p));
    longo dir = CONTEUDO_var(p, "dir");
    PERSONAGEM_empurrar(p, dir * (noAr ? FORCA_AR : FORCA_CHAO));
    if (dir * CONTEUDO_var(p, "direcao") < 1) {
        if (!noAr && CONTEUDO_var(p, "virando") == 1) CONTEUDO_chamar(p, "virar");
    } else if (CONTEUDO_var(p, "virando") == -1) {
        CONTEUDO_chamar(p, "desvirar");
    }
    return nullptr;
}

CONTEUDO_FUNCAO(personagem, parar) {
    CONTEUDO_mudarVar(id, "andando", NAO);
    PERSONAGEM_empurrar(id, 0);
    return nullptr;
}

CONTEUDO_FUNCAO(personagem, ligar) {
    CONTEUDO_mudarCorpo(id, FISICA_CORPO_DINAMICO, SIM);
    CONTEUDO_mudarImpressao(PERSONAGEM_animacao(id), VIDEO_IMPRESSAO_TRANSPARENCIA, 0);
    return nullptr;
}

CONTEUDO_FUNCAO(personagem, desligar) {
    CONTEUDO_mudarCorpo(id, FISICA_CORPO_DINAMICO, NAO);
    CONTEUDO_mudarImpressao(PERSONAGEM_animacao(id), VIDEO_IMPRESSAO_TRANSPARENCIA, 1000);
    return nullptr;
}

// The sprite turns toward column 13; the world turns in "virou".
CONTEUDO_FUNCAO(personagem, virar) {
    unsigned p = id;
    PERSONAGEM_cancelarAplicada(p);
    longo coluna = PERSONAGEM_coluna(p);
    if (CONTEUDO_var(p, "pulando") != SIM) {
        longo c = COLUNA_VIROU - coluna;
        if (c < 0 || c > 3) c = 3;
        PERSONAGEM_novaConfigTemp(p, COLUNA_VIROU - c, COLUNA_VIROU, c * 100);
        CONTEUDO_trocarEvento(p, "virou", "virou", c * 100 + 100);
        CONTEUDO_cancelarEvento(p, "desvirou");
    } else {
        // Still crouching: turn within the jump frames.
        PERSONAGEM_novaConfigTemp(p, coluna + 13, COLUNA_VIROU_PULANDO, (17 - coluna) * 100);
    }
    CONTEUDO_mudarVar(p, "virando", -1);
    return nullptr;
}

CONTEUDO_FUNCAO(personagem, virou) {
    unsigned p = id;
    longo direcao = CONTEUDO_var(p, "direcao");
    longo virando = CONTEUDO_var(p, "virando");
    // Still sliding the old way while pushed the new way: wait for the slide to stop.
    if (CONTEUDO_corpo(p, FISICA_CORPO_VELOCIDADE_X) * direcao > 0 &&
        PERSONAGEM_forcaEfetiva(p) == virando * direcao * FORCA_CHAO) {
        CONTEUDO_mudarVar(p, "virou", (longo)tempo_criarEvento(p, "virou", 1));
        return nullptr;
    }
    CONTEUDO_mudarVar(p, "direcao", -direcao);
    CONTEUDO_mudarVar(p, "virando", 1);
    PERSONAGEM_cancelarAplicada(p);
    PERSONAGEM_aplicar(p, "config");
    PERSONAGEM_espelhar(p);
    CONTEUDO_mudarVar(p, "virou", 0);
    return nullptr;
}

// The player turned back before the turn completed.
CONTEUDO_FUNCAO(personagem, desvirar) {
    unsigned p = id;
    CONTEUDO_mudarVar(p, "virando", 1);
    PERSONAGEM_cancelarAplicada(p);
    CONTEUDO_destruirConfig(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, p, "config temp");
    longo c = PERSONAGEM_coluna(p);
    if (CONTEUDO_var(p, "pulando") == SIM) {
        PERSONAGEM_novaConfigTemp(p, c - 17, COLUNA_VIROU, (30 - c) * 100);
    } else {
        PERSONAGEM_novaConfigTemp(p, c, COLUNA_VIRAR, (c - 10) * 100);
        CONTEUDO_trocarEvento(p, "desvirou", "desvirou", c * 100 - 900);
        CONTEUDO_cancelarEvento(p, "virou");
    }
    return nullptr;
}

CONTEUDO_FUNCAO(personagem, desvirou) {
    PERSONAGEM_cancelarAplicada(id);
    PERSONAGEM_aplicar(id, "config");
    CONTEUDO_mudarVar(id, "desvirou", 0);
    return nullptr;
}

CONTEUDO_FUNCAO(personagem, pular) {
    unsigned p = id;
    if (PERSONAGEM_coluna(p) >= COLUNA_AGACHAR) return nullptr;
    CONTEUDO_mudarVar(p, "pulando", SIM);
    PERSONAGEM_cancelarAplicada(p);
    longo atraso;
    if (CONTEUDO_var(p, "virando") == -1) {
        // Turning: finish the turn within the crouch, and take off when it is done.
        CONTEUDO_destruirConfig(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, p, "config temp");
        longo d = PERSONAGEM_coluna(p);
        PERSONAGEM_novaConfigTemp(p, d + 17, COLUNA_VIROU_PULANDO, (13 - d) * 100);
        CONTEUDO_cancelarEvento(p, "virou");
        atraso = (13 - d) * 100;
    } else {
        CONTEUDO_cancelarEvento(p, "desvirou");
        PERSONAGEM_aplicar(p, "config pulo");
        atraso = 300;
    }
    CONTEUDO_trocarEvento(p, "pulou", "pulou", atraso);
    return nullptr;
}

// Take-off.
CONTEUDO_FUNCAO(personagem, pulou) {
    unsigned p = id;
    PERSONAGEM_cancelarAplicada(p);
    PERSONAGEM_aplicar(p, "config ar");
    PERSONAGEM_ligarAoAr(p, true);
    longo massa = CONTEUDO_var(p, "massa");
    longo forca = CONTEUDO_var(p, "força");
    CONTEUDO_mudarCorpo(p, FISICA_CORPO_IMPULSO_Y, -(massa * (forca * 6500 / 1000) / 1000));
    longo vx = CONTEUDO_corpo(p, FISICA_CORPO_VELOCIDADE_X);
    if (vx == 0) {
        // A standing jump goes straight up: pin the sideways speed a moment after take-off.
        CONTEUDO_destruirConfig(FISICA_MODULO, FISICA_MODELO_CORPO, p, "config parado");
        unsigned c = fisica_configurarCorpo();
        fisica_config_passarTempo(c, 1);
        engine_config_mudarPropriedadeDiscreta(FISICA_MODULO, FISICA_MODELO_CORPO, c,
                                               FISICA_CORPO_VELOCIDADE_X, vx);
        fisica_aplicarConfiguracao(c, p);
        CONTEUDO_mudarVar(p, "config parado", c);
    }
    CONTEUDO_mudarVar(p, "pulando", NAO);
    if (CONTEUDO_var(p, "virando") == -1) {
        CONTEUDO_mudarVar(p, "direcao", -CONTEUDO_var(p, "direcao"));
        CONTEUDO_mudarVar(p, "virando", 1);
        PERSONAGEM_espelhar(p);
    }
    CONTEUDO_mudarVar(p, "pulou", 0);
    return nullptr;
}

// Every collision of the character's body: counts the platforms it touches by class, and
// switches between the ground and the air as the first one is touched and the last one left.
CONTEUDO_FUNCAO(personagem, colisao) {
    unsigned p = id;
    unsigned c = fisica_colisaoDoEvento();
    longo plataforma1 = CONTEUDO_var(fisica_colisao_pegarPrimeiroCorpo(c), "plataforma");
    longo plataforma2 = CONTEUDO_var(fisica_colisao_pegarSegundoCorpo(c), "plataforma");
    bool iniciando = CONTEUDO_iniciando(), terminando = CONTEUDO_terminando();
    for (unsigned k = 1; k <= 2; k++) {
        if (plataforma1 != (longo)k && plataforma2 != (longo)k) continue;
        longo n = CONTEUDO_elemento(0, "plataformas", k);
        if (iniciando) CONTEUDO_mudarElemento(0, "plataformas", k, n + 1);
        if (terminando) CONTEUDO_mudarElemento(0, "plataformas", k, n - 1);
    }
    longo tamanho = CONTEUDO_var(p, "tamanho");
    if (plataforma1 != tamanho && plataforma2 != tamanho) return nullptr;
    longo contatos = CONTEUDO_elemento(0, "plataformas", (unsigned)tamanho);
    longo direcao = CONTEUDO_var(p, "direcao");

    if (iniciando && contatos == 1) {
        // Landing.
        PERSONAGEM_ligarAoAr(p, false);
        PERSONAGEM_cancelarAplicada(p);
        PERSONAGEM_aplicar(p, "config");
        if (direcao * PERSONAGEM_forcaEfetiva(p) < 0) CONTEUDO_chamar(p, "virar");
        if (CONTEUDO_var(p, "andando") == SIM)
            PERSONAGEM_empurrar(p, direcao * FORCA_CHAO * CONTEUDO_var(p, "virando"));
        CONTEUDO_chamar((unsigned)CONTEUDO_var(p, "morte"), "caiu");
    } else if (terminando && contatos == 0) {
        // Left the last platform.
        PERSONAGEM_cancelarAplicada(p);
        PERSONAGEM_aplicar(p, "config ar");
        PERSONAGEM_ligarAoAr(p, true);
        if (CONTEUDO_var(p, "andando") == SIM)
            PERSONAGEM_empurrar(p, direcao * FORCA_AR * CONTEUDO_var(p, "virando"));
        if (CONTEUDO_var(p, "virando") == -1) {
            CONTEUDO_cancelarEvento(p, "virou");
            CONTEUDO_chamar(p, "virou");
        }
    }
    return nullptr;
}
