// Room 2: a locked door, two linked levers (below and above) that raise a column to climb and
// lower another high up, and a chest on a ledge.
#include "content/conteudo_interno.h"

CONTEUDO_FUNCAO(sala_2, inicio) {
    unsigned s = id;
    longo x = CONTEUDO_corpo(s, FISICA_CORPO_X), y = CONTEUDO_corpo(s, FISICA_CORPO_Y);
    SALA_desenhar(s, SALA2_DESENHOS, nivel_tamanho(SALA2_DESENHOS));
    CONTEUDO_mudarVar(s, "plataforma", 1);
    CONTEUDO_anexar(s, SALA2_CHAO, nivel_tamanho(SALA2_CHAO));
    CONTEUDO_vazio(s, 0, 0, 0, SALA2_PAREDES, nivel_tamanho(SALA2_PAREDES));

    CONTEUDO_mudarVar(s, "porta",
                      CONTEUDO_criar(MODELO_PORTA, x + SALA2_PORTA.x, y + SALA2_PORTA.y));

    unsigned coluna = SALA_criarBloco(s, MODELO_BLOCO_VERTICAL, SALA2_BLOCO);
    CONTEUDO_mudarVar(s, "bloco", coluna);

    unsigned baixo =
        CONTEUDO_criar(MODELO_ALAVANCA, x + SALA2_ALAVANCA_BAIXO.x, y + SALA2_ALAVANCA_BAIXO.y);
    CONTEUDO_mudarElemento(baixo, "blocos", 1, coluna);
    unsigned cima =
        CONTEUDO_criar(MODELO_ALAVANCA, x + SALA2_ALAVANCA_CIMA.x, y + SALA2_ALAVANCA_CIMA.y);
    CONTEUDO_mudarElemento(cima, "blocos", 1, coluna);
    CONTEUDO_mudarElemento(baixo, "alavancas", 1, cima);
    CONTEUDO_mudarElemento(cima, "alavancas", 1, baixo);

    CONTEUDO_criar(MODELO_BAU, x + SALA2_BAU.x, y + SALA2_BAU.y);

    unsigned alto = SALA_criarBloco(s, MODELO_BLOCO_VERTICAL, SALA2_BLOCO_ALTO);
    CONTEUDO_mudarElemento(baixo, "blocos", 2, alto);
    CONTEUDO_mudarElemento(cima, "blocos", 2, alto);

    CONTEUDO_criar(MODELO_SALA_3, x + SALA2_PROXIMA.x, y + SALA2_PROXIMA.y);
    SALA_criarCamara(s, SALA2_CAMARA, SALA2_CAMARA_AREA);
    return nullptr;
}

CONTEUDO_FUNCAO(sala_2, camara) {
    SALA_camara(id);
    return nullptr;
}

// Open while the column has not reached the top, or a key or room 3's open door remains.
CONTEUDO_FUNCAO(sala_2, teste) {
    SALA_testarComChaves(id, 1499, "porta_3");
    return nullptr;
}
