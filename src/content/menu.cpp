// The pause menu, drawn over the dimmed and frozen game (pausa.png): Continue, Restart, Full
// screen, the music and effects volumes, and Quit, by keyboard or gamepad.
#include "content/conteudo_interno.h"

#include "audio/audio.h"
#include "core/jogo.h"
#include "video/video.h"

// Rows of menu.png: each label plain (column 0) and chosen (column 1).
enum {
    LINHA_CONTINUAR,
    LINHA_RECOMECAR,
    LINHA_JANELA,
    LINHA_TELA_CHEIA,
    LINHA_MUSICA,
    LINHA_EFEITOS,
    LINHA_SAIR,
    LINHAS,
};

// The items, top to bottom.
enum { ITEM_CONTINUAR, ITEM_RECOMECAR, ITEM_TELA, ITEM_MUSICA, ITEM_EFEITOS, ITEM_SAIR, ITENS };

// Where the items sit on the internal screen (tenths of a pixel), inside pausa.png's panel; a
// volume's bar (volume.png, a row per level) beside its label.
static const longo MENU_X = 3600, MENU_Y = 2270, MENU_PASSO = 620, MENU_BARRA_X = 6200;
static const longo CAMADA_FUNDO = 33000, CAMADA_ITENS = 33100, CAMADA_BARRAS = 33200;
// Volumes go in tenths of the whole.
static const longo NIVEL = 100, NIVEIS = 10;

static struct {
    unsigned fundo;
    unsigned itens[ITENS];
    unsigned barras[2]; // music, effects
    int escolhido;
    // A pad's last push each way, so one push moves one step however long it is held.
    int eixoX, eixoY;
} menu;

// --- Drawing ---

// Made at the first pause: the start-up decodes nothing it may never show.
static void MENU_criar() {
    menu.fundo = CONTEUDO_sobreposicao("pausa.png", CAMADA_FUNDO, 1000);
    for (int i = 0; i < ITENS; i++)
        menu.itens[i] = CONTEUDO_animacao("menu.png", 2, LINHAS, 0, CAMADA_ITENS, MENU_X,
                                          MENU_Y + i * MENU_PASSO);
    for (int k = 0; k < 2; k++)
        menu.barras[k] = CONTEUDO_animacao("volume.png", 1, NIVEIS + 1, 0, CAMADA_BARRAS,
                                           MENU_BARRA_X, MENU_Y + (ITEM_MUSICA + k) * MENU_PASSO);
}

static unsigned MENU_canal(int item) {
    return item == ITEM_MUSICA ? CANAL_MUSICA : CANAL_EFEITOS;
}

static longo MENU_nivel(int item) {
    return (audio_pegarVolumeCanal(MENU_canal(item)) + NIVEL / 2) / NIVEL;
}

static void MENU_mostrarTudo(longo transparencia) {
    CONTEUDO_mudarImpressao(menu.fundo, VIDEO_IMPRESSAO_TRANSPARENCIA, transparencia);
    for (unsigned item : menu.itens)
        CONTEUDO_mudarImpressao(item, VIDEO_IMPRESSAO_TRANSPARENCIA, transparencia);
    for (unsigned barra : menu.barras)
        CONTEUDO_mudarImpressao(barra, VIDEO_IMPRESSAO_TRANSPARENCIA, transparencia);
}

void MENU_atualizar() {
    if (!menu.fundo) return;
    static const longo LINHA_DO_ITEM[ITENS] = {LINHA_CONTINUAR, LINHA_RECOMECAR, LINHA_JANELA,
                                               LINHA_MUSICA,    LINHA_EFEITOS,   LINHA_SAIR};
    for (int i = 0; i < ITENS; i++) {
        longo linha = LINHA_DO_ITEM[i];
        if (i == ITEM_TELA && video_pegarTelaCheia() == 'S') linha = LINHA_TELA_CHEIA;
        CONTEUDO_mudarImpressao(menu.itens[i], VIDEO_ANIMACAO_QUADRO_Y, linha);
        CONTEUDO_mudarImpressao(menu.itens[i], VIDEO_ANIMACAO_QUADRO_X, i == menu.escolhido);
    }
    for (int k = 0; k < 2; k++)
        CONTEUDO_mudarImpressao(menu.barras[k], VIDEO_ANIMACAO_QUADRO_Y,
                                MENU_nivel(ITEM_MUSICA + k));
}

// --- Actions ---

static void MENU_mover(int passo) {
    menu.escolhido = (menu.escolhido + passo + ITENS) % ITENS;
}

// Left and right: a volume a tenth down or up, or the full screen switched.
static void MENU_ajustar(int passo) {
    if (menu.escolhido == ITEM_TELA) {
        video_mudarTelaCheia(video_pegarTelaCheia() == 'S' ? 'N' : 'S');
    } else if (menu.escolhido == ITEM_MUSICA || menu.escolhido == ITEM_EFEITOS) {
        longo nivel = MENU_nivel(menu.escolhido) + passo;
        nivel = nivel < 0 ? 0 : nivel > NIVEIS ? NIVEIS : nivel;
        audio_mudarVolumeCanal(MENU_canal(menu.escolhido), (int)(nivel * NIVEL));
    }
}

static MenuAcao MENU_escolher() {
    switch (menu.escolhido) {
    case ITEM_CONTINUAR: return MENU_CONTINUAR;
    case ITEM_RECOMECAR: return MENU_RECOMECAR;
    case ITEM_TELA: MENU_ajustar(1); break;
    case ITEM_SAIR: jogo_sair(); break;
    default: break;
    }
    return MENU_NADA;
}

// --- Interface ---

void MENU_iniciar() {
    menu = {};
}

void MENU_mostrar(bool mostrar) {
    if (mostrar && !menu.fundo) MENU_criar();
    if (!menu.fundo) return;
    menu.escolhido = ITEM_CONTINUAR;
    MENU_atualizar();
    MENU_mostrarTudo(mostrar ? 0 : 1000);
}

MenuAcao MENU_pressionar(unsigned dispositivo, int elemento) {
    MenuAcao acao = MENU_NADA;
    if (dispositivo == ENTRADA_TECLADO) {
        switch (elemento) {
        case ENTRADA_TECLA_ESC: acao = MENU_CONTINUAR; break;
        case ENTRADA_TECLA_CIMA:
        case ENTRADA_TECLA_W: MENU_mover(-1); break;
        case ENTRADA_TECLA_BAIXO:
        case ENTRADA_TECLA_S: MENU_mover(1); break;
        case ENTRADA_TECLA_ESQUERDA:
        case ENTRADA_TECLA_A: MENU_ajustar(-1); break;
        case ENTRADA_TECLA_DIREITA:
        case ENTRADA_TECLA_D: MENU_ajustar(1); break;
        case ENTRADA_TECLA_ENTER:
        case ENTRADA_TECLA_ESPACO: acao = MENU_escolher(); break;
        default: break;
        }
    } else if (dispositivo >= ENTRADA_JOYSTICK) {
        if (elemento == BOTAO_PULAR) acao = MENU_escolher();
        if (elemento == BOTAO_MENU || elemento == BOTAO_VOLTAR) acao = MENU_CONTINUAR;
    }
    MENU_atualizar();
    return acao;
}

void MENU_eixo(unsigned dispositivo) {
    if (dispositivo < ENTRADA_JOYSTICK) return;
    int y =
        CONTEUDO_eixoJoystick(dispositivo, ENTRADA_JOYSTICK_EIXO_POV_Y, ENTRADA_JOYSTICK_EIXO_Y);
    int x =
        CONTEUDO_eixoJoystick(dispositivo, ENTRADA_JOYSTICK_EIXO_POV_X, ENTRADA_JOYSTICK_EIXO_X);
    if (y != menu.eixoY && y) MENU_mover(y);
    if (x != menu.eixoX && x) MENU_ajustar(x);
    menu.eixoY = y;
    menu.eixoX = x;
    MENU_atualizar();
}
