// Room 1: the start, a pit with a button that slides a stone bridge across it, and a chest.
#include "content/conteudo_interno.h"

#include <initializer_list>

CONTEUDO_FUNCAO(sala_1, inicio) {
    unsigned s = id;
    longo x = CONTEUDO_corpo(s, FISICA_CORPO_X), y = CONTEUDO_corpo(s, FISICA_CORPO_Y);
    SALA_desenhar(s, SALA1_DESENHOS, nivel_tamanho(SALA1_DESENHOS));
    unsigned chao = CONTEUDO_vazio(s, 0, 0, 1, nullptr, 0);
    CONTEUDO_anexar(s, SALA1_PAREDES, nivel_tamanho(SALA1_PAREDES));
    CONTEUDO_anexar(chao, SALA1_CHAO, nivel_tamanho(SALA1_CHAO));

    CONTEUDO_criar(MODELO_JOGADOR, x + SALA1_JOGADOR.x, y + SALA1_JOGADOR.y);

    unsigned bloco = SALA_criarBloco(s, MODELO_BLOCO_HORIZONTAL, SALA1_BLOCO);
    CONTEUDO_mudarVar(s, "bloco", bloco);
    unsigned botao = CONTEUDO_criar(MODELO_BOTAO, x + SALA1_BOTAO.x, y + SALA1_BOTAO.y);
    CONTEUDO_mudarElemento(botao, "blocos", 1, bloco);

    CONTEUDO_criar(MODELO_BAU, x + SALA1_BAU.x, y + SALA1_BAU.y);
    CONTEUDO_criar(MODELO_SALA_2, x + SALA1_PROXIMA.x, y + SALA1_PROXIMA.y);
    CONTEUDO_mudarVar(0, "sala_1", s);
    SALA_criarCamara(s, SALA1_CAMARA, SALA1_CAMARA_AREA);
    return nullptr;
}

CONTEUDO_FUNCAO(sala_1, camara) {
    SALA_camara(id);
    return nullptr;
}

// Open while the bridge has left its start.
CONTEUDO_FUNCAO(sala_1, teste) {
    unsigned bloco = (unsigned)CONTEUDO_var(id, "bloco");
    SALA_testar(id,
                CONTEUDO_corpo(id, FISICA_CORPO_X) + 4799 < CONTEUDO_corpo(bloco, FISICA_CORPO_X));
    return nullptr;
}

// Never called: one entity of each kind the level builds indirectly, at the origin.
CONTEUDO_FUNCAO(sala_1, gambiarra) {
    for (ConteudoModelo m : {MODELO_PERSONAGEM, MODELO_PORTA, MODELO_ALAVANCA,
                             MODELO_BLOCO_VERTICAL, MODELO_SALA_3, MODELO_FIM})
        CONTEUDO_criar(m, 0, 0);
    return nullptr;
}
