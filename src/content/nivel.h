// The level's geometry: every room's pictures, figures and objects with their offsets, and the
// shapes of the puzzle objects. The rooms' creation functions read these tables, and so does the
// asset generator that draws the room pictures, so the art and the physics never drift apart.
//
// Units: tenths of a pixel. Offsets are from the room's (or object's) body position; a figure's
// offset is where the top-left corner of its bounding box lies.
#pragma once

#include <cstddef>

#include "core/engine.h"

struct _nivel_ponto {
    longo x, y;
};

// 'R': a largura x altura rectangle; 'C': a circle of radius largura (altura unused).
struct _nivel_figura {
    char forma;
    longo largura, altura;
    longo x, y;
};

// A picture attached to its room: layer, and size when it is not the image's own (0 = as loaded).
struct _nivel_desenho {
    const char* imagem;
    longo x, y;
    longo camada;
    longo largura, altura;
};

// A moving block: where it is created and how far it travels along its axis.
struct _nivel_bloco {
    longo x, y;
    longo distancia;
};

// A body of a room that never moves, with its figures; plataforma 1 = the character stands on it.
struct _nivel_corpo {
    longo x, y;
    longo plataforma;
    const _nivel_figura* figuras;
    size_t quantidade;
};

// Everything of one room that art or a level view needs.
struct _nivel_sala {
    const char* nome;
    _nivel_ponto origem; // in the world
    const _nivel_desenho* desenhos;
    size_t quantidadeDesenhos;
    const _nivel_corpo* corpos;
    size_t quantidadeCorpos;
};

enum : longo {
    NIVEL_CAMADA_SALA = 25000,
    NIVEL_CAMADA_LUZ = 26000,
};

template <typename T, size_t N> constexpr size_t nivel_tamanho(const T (&)[N]) {
    return N;
}

// --- Room 1: the first pit, a button and a sliding block ---

inline constexpr _nivel_ponto SALA1_ORIGEM = {11180, 7090};
inline constexpr _nivel_desenho SALA1_DESENHOS[] = {
    {"sala1a.png", 480, -5280, NIVEL_CAMADA_SALA, 0, 0},
    {"sala1b.png", 0, 0, NIVEL_CAMADA_SALA, 0, 0},
    {"parede.png", -15840, -9120, NIVEL_CAMADA_SALA, 0, 0},
    {"parede.png", -16320, 0, NIVEL_CAMADA_SALA, 0, 0},
    {"parede.png", -16320, 9120, NIVEL_CAMADA_SALA, 0, 0},
    {"parede.png", 0, 9120, NIVEL_CAMADA_SALA, 0, 0},
    {"parede.png", 16320, 4320, NIVEL_CAMADA_SALA, 0, 0},
};
// Walls, on the room itself.
inline constexpr _nivel_figura SALA1_PAREDES[] = {
    {'R', 100, 12260, 850, -5280}, {'C', 50, 0, 4700, 6660}, {'C', 50, 0, 10600, 3800},
    {'R', 100, 2000, 4700, 6710},  {'R', 100, 4800, 10600, 3850},
};
// Floors, on a body of their own.
inline constexpr _nivel_figura SALA1_CHAO[] = {
    {'R', 3800, 100, 950, 6660},
    {'R', 5850, 100, 4800, 8600},
    {'R', 44000, 100, 10650, 3800},
};
inline constexpr _nivel_ponto SALA1_JOGADOR = {1000, 5000};
inline constexpr _nivel_bloco SALA1_BLOCO = {4700, 5400, 5700};
inline constexpr _nivel_ponto SALA1_BOTAO = {3000, 6400};
inline constexpr _nivel_ponto SALA1_BAU = {7000, 7920};
inline constexpr _nivel_ponto SALA1_PROXIMA = {16320, -4800};
inline constexpr _nivel_ponto SALA1_CAMARA = {4600, 6900};
inline constexpr _nivel_figura SALA1_CAMARA_AREA = {'R', 6200, 1900, 0, 0};

// --- Room 2: a door, two linked levers and two rising columns ---

inline constexpr _nivel_desenho SALA2_DESENHOS[] = {
    {"sala2b.png", 0, 0, NIVEL_CAMADA_SALA, 0, 0},
    {"sala2a.png", 0, -9600, NIVEL_CAMADA_SALA, 0, 0},
};
// Ledges, on the room itself (plataforma 1).
inline constexpr _nivel_figura SALA2_CHAO[] = {
    {'R', 1850, 100, 1400, 2840},
    {'R', 8440, 100, 6350, 900},
    {'R', 1850, 100, 13900, 3810},
};
inline constexpr _nivel_figura SALA2_PAREDES[] = {
    {'R', 850, 16700, 550, -9600}, {'R', 1900, 480, 1400, 2890}, {'R', 1900, 480, 13900, 3860},
    {'C', 50, 0, 3200, 2840},      {'C', 50, 0, 6300, 900},      {'C', 50, 0, 14740, 900},
    {'C', 50, 0, 15700, 3860},     {'R', 7600, 6150, 6300, 950}, {'R', 960, 430, 13900, 950},
};
inline constexpr _nivel_ponto SALA2_PORTA = {780, 7120};
inline constexpr _nivel_bloco SALA2_BLOCO = {4500, 8400, -7000};
inline constexpr _nivel_ponto SALA2_ALAVANCA_BAIXO = {2400, 7970};
inline constexpr _nivel_ponto SALA2_ALAVANCA_CIMA = {2500, 2210};
inline constexpr _nivel_ponto SALA2_BAU = {1600, 2160};
inline constexpr _nivel_bloco SALA2_BLOCO_ALTO = {7000, -1600, -2000};
inline constexpr _nivel_ponto SALA2_PROXIMA = {16320, 0};
inline constexpr _nivel_ponto SALA2_CAMARA = {5500, 4000};
inline constexpr _nivel_figura SALA2_CAMARA_AREA = {'R', 3000, 4800, 0, 0};

// --- Room 3: two buttons driving four blocks ---

inline constexpr _nivel_ponto SALA3_PORTA = {-8000, 7120};
// sala3b's y is minus its own height; the room's function reads that from the image.
inline constexpr _nivel_desenho SALA3_DESENHOS[] = {
    {"sala3a.png", 0, 0, NIVEL_CAMADA_SALA, 0, 0},
    {"parede.png", 0, 9120, NIVEL_CAMADA_SALA, 0, 0},
    {"sala3b.png", 10550, 0, NIVEL_CAMADA_SALA, 0, 0},
    {"parede.png", 11040, -9120, NIVEL_CAMADA_SALA, 0, 0},
};
inline constexpr size_t SALA3_DESENHO_ACIMA = 2; // the one placed by its height
inline constexpr _nivel_figura SALA3_PAREDES[] = {
    {'R', 5720, 12110, 10600, -5000},
};
inline constexpr _nivel_bloco SALA3_BLOCO_ESQUERDA = {-10000, 4800, 7500};
inline constexpr _nivel_bloco SALA3_BLOCO_MEIO = {4500, 4800, 3600};
inline constexpr _nivel_ponto SALA3_BOTAO_BAIXO = {3500, 8320};
inline constexpr _nivel_bloco SALA3_BLOCO_DIREITA = {10100, 2800, -7500};
inline constexpr _nivel_ponto SALA3_BOTAO_CIMA = {-1100, 3520};
inline constexpr _nivel_bloco SALA3_BLOCO_ALTO = {2600, 1300, 7500};
inline constexpr _nivel_ponto SALA3_BAU = {-2320, 250};
inline constexpr _nivel_ponto SALA3_PROXIMA = {16320, 3850};
inline constexpr _nivel_ponto SALA3_CAMARA = {5500, 5800};
inline constexpr _nivel_figura SALA3_CAMARA_AREA = {'R', 8000, 4000, 0, 0};

// --- The final room: the exit to the right, the hidden place to the left ---

inline constexpr _nivel_desenho FIM_DESENHOS[] = {
    {"fim.png", 0, 0, NIVEL_CAMADA_SALA, 0, 0},
    {"fim2.png", 0, 0, NIVEL_CAMADA_LUZ, 0, 0},
    {"parede.png", 0, -9120, NIVEL_CAMADA_SALA, 0, 0},
    {"parede.png", 0, 9120, NIVEL_CAMADA_SALA, 0, 0},
    {"fim2.png", 0, -9120, NIVEL_CAMADA_LUZ, 0, 0},
    {"fim2.png", 0, 9120, NIVEL_CAMADA_LUZ, 0, 0},
    {"branco.png", 16320, -9120, NIVEL_CAMADA_LUZ, 16320, 27360},
};
// The floor, on the room itself; it runs far beyond both ends.
inline constexpr _nivel_figura FIM_CHAO[] = {
    {'R', 100000, 100, -40000, 6660},
};
inline constexpr _nivel_figura FIM_PAREDES[] = {
    {'R', 16320, 3300, 0, 0},
    {'R', 8620, 1900, 7700, 3300},
    {'R', 5740, 430, 0, 4800},
    {'C', 50, 0, 5640, 4750},
};
inline constexpr _nivel_ponto FIM_PORTA = {-3000, 3270};
inline constexpr _nivel_ponto FIM_PORTA_ESCONDIDA = {5200, 5200};
inline constexpr _nivel_ponto FIM_SAIDA = {16320, 5200};
inline constexpr _nivel_ponto FIM_ESCONDERIJO = {5100, 5200};
inline constexpr _nivel_figura FIM_SENSOR = {'R', 100, 1500, 0, 0};

// --- Puzzle objects, from the object's own position ---

inline constexpr _nivel_figura BLOCO_VERTICAL_TOPO[] = {{'R', 1100, 100, 50, -100}};
inline constexpr _nivel_figura BLOCO_VERTICAL_CORPO[] = {
    {'R', 1100, 100, 50, 20}, {'R', 1200, 7930, 0, 70}, {'C', 50, 0, 0, 20}, {'C', 50, 0, 1100, 20},
};
inline constexpr _nivel_figura BLOCO_HORIZONTAL_TOPO[] = {{'R', 7900, 100, 50, 0}};
inline constexpr _nivel_figura BLOCO_HORIZONTAL_CORPO[] = {
    {'R', 8000, 1050, 0, 50}, {'C', 50, 0, 0, 0}, {'C', 50, 0, 7900, 0},
};
inline constexpr _nivel_ponto BLOCO_HORIZONTAL_DESENHO = {3470, 3400};
inline constexpr longo BLOCO_HORIZONTAL_ROTACAO = -900;

inline constexpr _nivel_figura BOTAO_PLACA = {'R', 500, 100, 50, 0};
inline constexpr _nivel_figura BOTAO_SENSOR = {'R', 300, 200, 150, -200};
inline constexpr _nivel_figura BOTAO_CORPO[] = {
    {'R', 600, 300, 0, 50}, {'C', 50, 0, 0, 0}, {'C', 50, 0, 500, 0},
};
inline constexpr longo BOTAO_CURSO = 200;

inline constexpr longo ALAVANCA_BASE_Y = 350;
inline constexpr _nivel_ponto ALAVANCA_HASTE = {250, 400};
inline constexpr _nivel_ponto ALAVANCA_HASTE_DESENHO = {-75, -400};
inline constexpr longo ALAVANCA_ANGULO = 350;
inline constexpr _nivel_figura ALAVANCA_AREA = {'R', 500, 650, 0, 0};

inline constexpr _nivel_figura PORTA_FIGURA = {'R', 400, 1500, 0, 0};
inline constexpr longo PORTA_SUBIDA = -1300;
inline constexpr longo PORTA_DESCIDA = 1500;

inline constexpr _nivel_figura BAU_AREA = {'R', 700, 700, 0, 0};

// --- The rooms as the art and level views walk them ---

inline constexpr _nivel_ponto SALA2_ORIGEM = {SALA1_ORIGEM.x + SALA1_PROXIMA.x,
                                              SALA1_ORIGEM.y + SALA1_PROXIMA.y};
inline constexpr _nivel_ponto SALA3_ORIGEM = {SALA2_ORIGEM.x + SALA2_PROXIMA.x,
                                              SALA2_ORIGEM.y + SALA2_PROXIMA.y};
inline constexpr _nivel_ponto FIM_ORIGEM = {SALA3_ORIGEM.x + SALA3_PROXIMA.x,
                                            SALA3_ORIGEM.y + SALA3_PROXIMA.y};

inline constexpr _nivel_corpo SALA1_CORPOS[] = {
    {0, 0, 0, SALA1_PAREDES, nivel_tamanho(SALA1_PAREDES)},
    {0, 0, 1, SALA1_CHAO, nivel_tamanho(SALA1_CHAO)},
};
inline constexpr _nivel_corpo SALA2_CORPOS[] = {
    {0, 0, 1, SALA2_CHAO, nivel_tamanho(SALA2_CHAO)},
    {0, 0, 0, SALA2_PAREDES, nivel_tamanho(SALA2_PAREDES)},
};
inline constexpr _nivel_corpo SALA3_CORPOS[] = {
    {0, 0, 0, SALA3_PAREDES, nivel_tamanho(SALA3_PAREDES)},
};
inline constexpr _nivel_corpo FIM_CORPOS[] = {
    {0, 0, 1, FIM_CHAO, nivel_tamanho(FIM_CHAO)},
    {0, 0, 0, FIM_PAREDES, nivel_tamanho(FIM_PAREDES)},
};

inline constexpr _nivel_sala NIVEL_SALAS[] = {
    {"sala 1", SALA1_ORIGEM, SALA1_DESENHOS, nivel_tamanho(SALA1_DESENHOS), SALA1_CORPOS,
     nivel_tamanho(SALA1_CORPOS)},
    {"sala 2", SALA2_ORIGEM, SALA2_DESENHOS, nivel_tamanho(SALA2_DESENHOS), SALA2_CORPOS,
     nivel_tamanho(SALA2_CORPOS)},
    {"sala 3", SALA3_ORIGEM, SALA3_DESENHOS, nivel_tamanho(SALA3_DESENHOS), SALA3_CORPOS,
     nivel_tamanho(SALA3_CORPOS)},
    {"fim", FIM_ORIGEM, FIM_DESENHOS, nivel_tamanho(FIM_DESENHOS), FIM_CORPOS,
     nivel_tamanho(FIM_CORPOS)},
};
