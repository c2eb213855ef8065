// Room 3: the door back in room 2's end, two buttons (low and high) that drive four blocks
// together, and a chest at the top.
#include "content/conteudo_interno.h"

// Builds room 3 around the room entity's body position (x, y). It stores the door in scope 0,
// because room 2's test looks it up there. It flips one picture by its height, creates three
// horizontal blocks and one vertical block, and wires both buttons to the same four blocks. Last
// come the chest, the end marker and the chamber.
CONTEUDO_FUNCAO(sala_3, inicio) {
    unsigned s = id;
    longo x = CONTEUDO_corpo(s, FISICA_CORPO_X), y = CONTEUDO_corpo(s, FISICA_CORPO_Y);
    // Stored under "porta_3" in scope 0, where room 2's SALA_testarComChaves reads the door's
    // "aberta" variable.
    CONTEUDO_mudarVar(0, "porta_3",
                      CONTEUDO_criar(MODELO_PORTA, x + SALA3_PORTA.x, y + SALA3_PORTA.y));

    // One slot per drawing, filled by SALA_desenhar in table order, so SALA3_DESENHO_ACIMA indexes
    // the entity made for that table row.
    unsigned desenhos[nivel_tamanho(SALA3_DESENHOS)];
    SALA_desenhar(s, SALA3_DESENHOS, nivel_tamanho(SALA3_DESENHOS), desenhos);
    unsigned acima = desenhos[SALA3_DESENHO_ACIMA];
    // Sets the picture's print Y to minus its own height. A picture 300 high gets Y -300, so it is
    // shifted by exactly its height from its drawn point.
    CONTEUDO_mudarImpressao(acima, VIDEO_IMPRESSAO_Y,
                            -CONTEUDO_impressao(acima, VIDEO_IMPRESSAO_ALTURA));

    CONTEUDO_mudarVar(s, "plataforma", 1);
    CONTEUDO_vazio(s, 0, 0, 0, SALA3_PAREDES, nivel_tamanho(SALA3_PAREDES));

    unsigned esquerda = SALA_criarBloco(s, MODELO_BLOCO_HORIZONTAL, SALA3_BLOCO_ESQUERDA);
    unsigned meio = SALA_criarBloco(s, MODELO_BLOCO_VERTICAL, SALA3_BLOCO_MEIO);
    // The middle block is the one SALA_testarComChaves reads as "bloco" to decide whether the room
    // can still be solved.
    CONTEUDO_mudarVar(s, "bloco", meio);

    unsigned baixo = CONTEUDO_criar(MODELO_BOTAO, x + SALA3_BOTAO_BAIXO.x, y + SALA3_BOTAO_BAIXO.y);
    CONTEUDO_mudarElemento(baixo, "blocos", 1, esquerda);
    CONTEUDO_mudarElemento(baixo, "blocos", 2, meio);
    // Created after the low button, but it still takes element 3 in both buttons' lists, so the
    // two lists give each block the same number.
    unsigned direita = SALA_criarBloco(s, MODELO_BLOCO_HORIZONTAL, SALA3_BLOCO_DIREITA);
    CONTEUDO_mudarElemento(baixo, "blocos", 3, direita);

    unsigned cima = CONTEUDO_criar(MODELO_BOTAO, x + SALA3_BOTAO_CIMA.x, y + SALA3_BOTAO_CIMA.y);
    CONTEUDO_mudarElemento(cima, "blocos", 1, esquerda);
    CONTEUDO_mudarElemento(cima, "blocos", 2, meio);
    CONTEUDO_mudarElemento(cima, "blocos", 3, direita);
    // The high block is element 4 on both buttons, so either button moves all four blocks
    // together.
    unsigned alto = SALA_criarBloco(s, MODELO_BLOCO_HORIZONTAL, SALA3_BLOCO_ALTO);
    CONTEUDO_mudarElemento(baixo, "blocos", 4, alto);
    CONTEUDO_mudarElemento(cima, "blocos", 4, alto);

    CONTEUDO_criar(MODELO_BAU, x + SALA3_BAU.x, y + SALA3_BAU.y);
    CONTEUDO_criar(MODELO_FIM, x + SALA3_PROXIMA.x, y + SALA3_PROXIMA.y);
    SALA_criarCamara(s, SALA3_CAMARA, SALA3_CAMARA_AREA);
    return nullptr;
}

CONTEUDO_FUNCAO(sala_3, camara) {
    SALA_camara(id);
    return nullptr;
}

// Open while the middle block has left its start, or a key or the final door remains.
CONTEUDO_FUNCAO(sala_3, teste) {
    // Open when room Y + 4899 < middle block Y. With room Y 1000, a block at 5900 gives 5899 <
    // 5900, so the room stays open; a block at 5899 fails this part of the test.
    SALA_testarComChaves(id, 4899, "porta_fim");
    return nullptr;
}
