// Helpers shared by every part of the game: variables, properties, resources, drawables,
// figures, events and the collision being handled.
#include "content/conteudo_interno.h"

#include <initializer_list>

#include "audio/audio.h"
#include "core/dados.h"
#include "core/entidades.h"
#include "core/jogo.h"
#include "core/tempo.h"
#include "input/entrada.h"
#include "physics/fisica.h"
#include "video/video.h"

// --- Variables ---

longo CONTEUDO_var(unsigned dono, const char* nome) {
    // The 0 after the name passes no index; the element forms below pass 1 and then one index.
    return dados_pegarVariavel(dono, nome, 0);
}

void CONTEUDO_mudarVar(unsigned dono, const char* nome, longo valor) {
    dados_mudarVariavel(dono, nome, valor, 0);
}

longo CONTEUDO_elemento(unsigned dono, const char* nome, unsigned indice) {
    return dados_pegarVariavel(dono, nome, 1, indice);
}

void CONTEUDO_mudarElemento(unsigned dono, const char* nome, unsigned indice, longo valor) {
    dados_mudarVariavel(dono, nome, valor, 1, indice);
}

unsigned CONTEUDO_tamanho(unsigned dono, const char* nome) {
    return (unsigned)dados_variavel_pegarTamanho(dono, nome, 0);
}

void CONTEUDO_acrescentar(unsigned dono, const char* nome, longo valor) {
    // Elements are numbered from 1, so the new value lands at size + 1: a variable with 3 elements
    // gets it at index 4.
    CONTEUDO_mudarElemento(dono, nome, CONTEUDO_tamanho(dono, nome) + 1, valor);
}

// --- Properties ---

longo CONTEUDO_corpo(unsigned corpo, unsigned propriedade) {
    return engine_propriedade_pegarValor(FISICA_MODULO, FISICA_MODELO_CORPO, propriedade, corpo,
                                         nullptr);
}

void CONTEUDO_mudarCorpo(unsigned corpo, unsigned propriedade, longo valor) {
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_CORPO, propriedade, corpo, valor);
}

longo CONTEUDO_impressao(unsigned impressao, unsigned propriedade) {
    return engine_propriedade_pegarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade,
                                         impressao, nullptr);
}

void CONTEUDO_mudarImpressao(unsigned impressao, unsigned propriedade, longo valor) {
    engine_propriedade_mudarValor(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, propriedade, impressao,
                                  valor);
}

void CONTEUDO_mudarFigura(unsigned figura, unsigned propriedade, longo valor) {
    engine_propriedade_mudarValor(FISICA_MODULO, FISICA_MODELO_FIGURA, propriedade, figura, valor);
}

// --- Value resources ---

unsigned CONTEUDO_constante(longo valor) {
    // The value travels as the first operand of a constant operation, converted to unsigned.
    return engine_criarOperacao((unsigned)valor, ENGINE_CONSTANTE, 0);
}

unsigned CONTEUDO_operar(unsigned a, int operacao, unsigned b) {
    return engine_criarOperacao(a, operacao, b);
}

unsigned CONTEUDO_refCorpo(unsigned corpo, unsigned propriedade) {
    return engine_criarReferencia(FISICA_MODULO, FISICA_MODELO_CORPO, propriedade, corpo);
}

unsigned CONTEUDO_refVar(unsigned dono, const char* nome) {
    // The variable's position is looked up now, so the reference is bound to that position, not to
    // the name.
    return engine_criarReferencia(DADOS_MODULO, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                  dados_variavel_pegarPosicao(dono, nome));
}

// Clamps a to 0..2: min(a, 2), then max(0, that); 5 gives 2.
unsigned CONTEUDO_entreZeroEDois(unsigned a) {
    unsigned menor = CONTEUDO_operar(a, ENGINE_MINIMO, CONTEUDO_constante(2));
    return CONTEUDO_operar(CONTEUDO_constante(0), ENGINE_MAXIMO, menor);
}

// --- Drawables and figures ---

unsigned CONTEUDO_animacao(const char* imagem, unsigned quadrosX, unsigned quadrosY,
                           unsigned entidade, longo camada, longo x, longo y) {
    // A picture that cannot be used was named here: it costs only itself, and the engine is not
    // asked for it to say so again.
    unsigned textura =
        CONTEUDO_recurso(imagem) ? video_abrirImagem(imagem, quadrosX, quadrosY) : 0;
    // An unusable picture yields no texture and so returns 0 before any property is set.
    unsigned a = textura ? video_criarAnimacao(textura) : 0;
    if (!a) return 0;
    // Entity, x and y are set only when non-zero, so a 0 leaves the engine's own starting value.
    if (entidade) CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_ENTIDADE, (longo)entidade);
    CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_CAMADA, camada);
    if (x) CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_X, x);
    if (y) CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_Y, y);
    return a;
}

unsigned CONTEUDO_sobreposicao(const char* imagem, longo camada, longo transparencia) {
    unsigned a = CONTEUDO_animacao(imagem, 1, 1, 0, camada, 0, 0);
    // Stretched to the whole screen, TELA_LARGURA by TELA_ALTURA.
    CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_LARGURA, TELA_LARGURA);
    CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_ALTURA, TELA_ALTURA);
    CONTEUDO_mudarImpressao(a, VIDEO_IMPRESSAO_TRANSPARENCIA, transparencia);
    return a;
}

unsigned CONTEUDO_criarFigura(const _nivel_figura& figura) {
    // 'C' makes a circle from largura alone; any other forma makes a rectangle of largura by
    // altura.
    if (figura.forma == 'C') return fisica_criarCirculo((unsigned)figura.largura);
    return fisica_criarRetangulo(figura.largura, figura.altura);
}

void CONTEUDO_anexar(unsigned corpo, const _nivel_figura* figuras, size_t quantidade, longo dx,
                     longo dy) {
    for (size_t i = 0; i < quantidade; i++)
        fisica_anexarFigura(corpo, CONTEUDO_criarFigura(figuras[i]), figuras[i].x + dx,
                            figuras[i].y + dy);
}

unsigned CONTEUDO_vazio(unsigned perto, longo x, longo y, longo plataforma,
                        const _nivel_figura* figuras, size_t quantidade) {
    // Placed relative to body perto's current position; the "plataforma" variable is set only when
    // non-zero.
    unsigned v = CONTEUDO_criar(MODELO_VAZIO, CONTEUDO_corpo(perto, FISICA_CORPO_X) + x,
                                CONTEUDO_corpo(perto, FISICA_CORPO_Y) + y);
    if (plataforma) CONTEUDO_mudarVar(v, "plataforma", plataforma);
    CONTEUDO_anexar(v, figuras, quantidade);
    return v;
}

void CONTEUDO_seguir(unsigned seguidor, unsigned seguido) {
    // Each axis of seguidor gets a reference to the same axis of seguido as its resource.
    for (unsigned eixo : {FISICA_CORPO_X, FISICA_CORPO_Y})
        engine_propriedade_mudarRecurso(FISICA_MODULO, FISICA_MODELO_CORPO, eixo, seguidor,
                                        CONTEUDO_refCorpo(seguido, eixo));
}

// --- Events and configurations kept in variables ---

void CONTEUDO_trocarEvento(unsigned dono, const char* nome, const char* funcao, longo atraso) {
    // Cancelling first means an event already stored under this name is destroyed and not just
    // forgotten.
    CONTEUDO_cancelarEvento(dono, nome);
    CONTEUDO_mudarVar(dono, nome, (longo)tempo_criarEvento(dono, funcao, atraso));
}

void CONTEUDO_cancelarEvento(unsigned dono, const char* nome) {
    // 0 means no event; zeroing afterwards makes a second cancel do nothing.
    if (longo evento = CONTEUDO_var(dono, nome)) tempo_destruirEvento((unsigned)evento);
    CONTEUDO_mudarVar(dono, nome, 0);
}

void CONTEUDO_destruirConfig(unsigned modulo, unsigned modelo, unsigned dono, const char* nome) {
    // Same rule as events: 0 is no configuration, and the variable is zeroed afterwards.
    if (longo config = CONTEUDO_var(dono, nome))
        engine_destruirConfig(modulo, modelo, (unsigned)config);
    CONTEUDO_mudarVar(dono, nome, 0);
}

unsigned CONTEUDO_configImpressao(unsigned propriedade, longo valor, longo duracao) {
    // The property moves toward valor over duracao; the id is returned so the caller can apply it
    // later.
    unsigned c = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(c, duracao);
    engine_config_mudarPropriedadeContinua(VIDEO_MODULO, VIDEO_MODELO_IMPRESSAO, c, propriedade,
                                           valor);
    return c;
}

unsigned CONTEUDO_configCorpo(unsigned propriedade, longo valor, longo duracao) {
    unsigned c = fisica_configurarCorpo();
    fisica_config_passarTempo(c, duracao);
    engine_config_mudarPropriedadeContinua(FISICA_MODULO, FISICA_MODELO_CORPO, c, propriedade,
                                           valor);
    return c;
}

unsigned CONTEUDO_somEmLaco(const char* nome, longo volume) {
    // The list is made even for an unusable sound, so the caller still gets a valid id for a
    // silent, empty list.
    bool usavel = CONTEUDO_recurso(nome);
    unsigned lista = audio_criarLista();
    // From 0 to 0 plays the whole member.
    if (usavel) audio_lista_adicionarItem(lista, nome, 0, 0);
    // After the last item, jump to item 0 each time: an endless loop.
    audio_lista_pularPara(lista, 0, -1);
    engine_propriedade_mudarValor(AUDIO_MODULO, AUDIO_MODELO_LISTA, AUDIO_LISTA_VOLUME, lista,
                                  volume);
    audio_lista_reproduzir(lista);
    return lista;
}

void CONTEUDO_chamar(unsigned entidade, const char* funcao) {
    entidades_entidade_chamarFuncao(entidade, funcao);
}

// --- The collision being handled ---

bool CONTEUDO_iniciando() {
    // The physics module reports 'S' or other characters; these turn them into bool.
    return fisica_iniciandoColisao() == 'S';
}

bool CONTEUDO_terminando() {
    return fisica_terminandoColisao() == 'S';
}

unsigned CONTEUDO_jogadorNaColisao() {
    unsigned c = fisica_colisaoDoEvento();
    // Both bodies are checked in order, skipping 0; the first one whose "jogador" variable is SIM
    // is returned.
    for (unsigned corpo : {fisica_colisao_pegarPrimeiroCorpo(c), fisica_colisao_pegarSegundoCorpo(c)})
        if (corpo && CONTEUDO_var(corpo, "jogador") == SIM) return corpo;
    return 0;
}

void CONTEUDO_cancelarColisao() {
    fisica_colisao_mudarCancelada(fisica_colisaoDoEvento(), 'S');
}

unsigned CONTEUDO_controlador() {
    // The controller's id sits in the "jogador" variable of owner 0; the character is that
    // controller's "personagem".
    return (unsigned)CONTEUDO_var(0, "jogador");
}

unsigned CONTEUDO_personagem() {
    return (unsigned)CONTEUDO_var(CONTEUDO_controlador(), "personagem");
}

// --- Commands ---

bool CONTEUDO_comandosLivres() {
    // While the game is paused, every command reads as COMMAND_NENHUM.
    return !jogo_pausado();
}

ConteudoComando CONTEUDO_comando() {
    if (!CONTEUDO_comandosLivres()) return COMANDO_NENHUM;
    unsigned dispositivo = entrada_pegarDispositivo();
    int elemento = entrada_pegarElemento();
    // Arrows or A/D move; W and S both work the lever.
    if (dispositivo == ENTRADA_TECLADO) {
        switch (elemento) {
        case ENTRADA_TECLA_ESQUERDA:
        case ENTRADA_TECLA_A: return COMANDO_ESQUERDA;
        case ENTRADA_TECLA_DIREITA:
        case ENTRADA_TECLA_D: return COMANDO_DIREITA;
        case ENTRADA_TECLA_ESPACO: return COMANDO_PULAR;
        case ENTRADA_TECLA_CIMA: return COMANDO_CIMA;
        case ENTRADA_TECLA_BAIXO: return COMANDO_BAIXO;
        case ENTRADA_TECLA_W:
        case ENTRADA_TECLA_S: return COMANDO_ALAVANCA;
        case ENTRADA_TECLA_R: return COMANDO_REINICIAR;
        case ENTRADA_TECLA_K: return COMANDO_CHAVES;
        case ENTRADA_TECLA_ESC: return COMANDO_MENU;
        default: return COMANDO_NENHUM;
        }
    }
    // Any device id at or above ENTRADA_JOYSTICK counts as a joystick, which has only jump and
    // menu.
    if (dispositivo >= ENTRADA_JOYSTICK) {
        if (elemento == BOTAO_PULAR) return COMANDO_PULAR;
        if (elemento == BOTAO_MENU) return COMANDO_MENU;
    }
    return COMANDO_NENHUM;
}

static int CONTEUDO_zona(longo valor) {
    // The dead zone's bound itself counts: -EIXO_ZONA_MORTA gives -1, and anything strictly
    // between the bounds gives 0.
    return valor <= -EIXO_ZONA_MORTA ? -1 : valor >= EIXO_ZONA_MORTA ? 1 : 0;
}

int CONTEUDO_eixoJoystick(unsigned dispositivo, unsigned a, unsigned b) {
    int zona = CONTEUDO_zona(entrada_pegarValor(dispositivo, a));
    // The second axis is read only when the first is centered.
    return zona ? zona : CONTEUDO_zona(entrada_pegarValor(dispositivo, b));
}

int CONTEUDO_joystickAndando() {
    // The first connected joystick off center decides, its POV before its stick; with none, the
    // result is 0.
    for (unsigned d = ENTRADA_JOYSTICK; d < ENTRADA_JOYSTICK + ENTRADA_JOYSTICKS; d++)
        if (entrada_pegarDispositivoConectado(d) == 'S')
            if (int zona =
                    CONTEUDO_eixoJoystick(d, ENTRADA_JOYSTICK_EIXO_POV_X, ENTRADA_JOYSTICK_EIXO_X))
                return zona;
    return 0;
}
