// The level as its pictures see it, read from the game's own level table: every figure of the
// rooms and every picture placed in the world, in pixels (the table's tenths / 10), the size
// each room picture is drawn at, and the play space, where the character can get to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The wall tile the rooms place edge to edge around their own pictures.
inline const std::string MAPA_PAREDE = "parede.png";

struct MapaRetangulo {
    int x, y, largura, altura;
};

// A figure of a room body, world pixels. 'R': the rectangle x, y, largura, altura; 'C': a circle
// of radius raio centred at (x, y).
struct MapaFigura {
    char forma;
    float x, y, largura, altura, raio;
    bool plataforma; // the character stands on it
};

// A picture placed in the world: a room's own picture, a wall tile, the light layers.
struct MapaQuadro {
    std::string imagem;
    MapaRetangulo area; // world pixels, at the size the picture is drawn
    int camada;
    int sala; // index in the level table
};

// A puzzle object at its start. Kinds: 'H' and 'V' blocks, 'P' door, 'I' inverted door,
// 'B' chest, 'T' button, 'A' lever.
struct MapaObjeto {
    char tipo;
    float x, y;     // world pixels
    float percurso; // blocks: travel along their axis; doors: travel down (negative: up)
};

// Every figure of every room body that never moves, in the level table's order.
const std::vector<MapaFigura>& mapa_figuras();
// The figures of the puzzle objects at their start (blocks also at the end of their travel);
// sensores selects the ones whose collisions are cancelled (chambers, chests, plates, levers).
std::vector<MapaFigura> mapa_figurasObjetos(bool sensores);
const std::vector<MapaObjeto>& mapa_objetos();
// Where the character's body starts (the top-left of its frame), world pixels.
void mapa_inicio(float& x, float& y);
// A room's origin in the world, pixels (index in the level table).
void mapa_origem(int sala, int& x, int& y);

// Every picture the rooms place, each with the size it is drawn at.
const std::vector<MapaQuadro>& mapa_quadros();
// The first placement of a picture (its size is the picture's own).
const MapaQuadro& mapa_quadro(const std::string& imagem);
// The frame a room picture may fill, before it is cut to the rock it holds: from its place to
// the next room's origin (or a picture of its own room beside it) and down to the picture or
// tile below. The one placed by its height reaches up to the top of mapa_limites().
MapaRetangulo mapa_celula(const std::string& imagem);
// The wall tile's size: how far apart the rooms place their tiles.
int mapa_paredeLargura();
int mapa_paredeAltura();
// The rectangle around everything placed.
MapaRetangulo mapa_limites();

// The play space on a grid of world pixels over mapa_limites(): a box the size of the drawn
// character (MAPA_SONDA_*) that can get from the start to a place without crossing a figure or
// a wall tile marks it. What it never reaches inside a room's frame (hollows behind walls and
// under floors, cracks too narrow to enter) is rock. Objects do not count: they move.
const int MAPA_SONDA_LARGURA = 40, MAPA_SONDA_ALTURA = 80;
struct MapaEspaco {
    MapaRetangulo area;
    std::vector<uint8_t> jogo;   // 1 where the character can be
    std::vector<uint8_t> figura; // 1 inside a figure or a wall tile
    bool emJogo(int x, int y) const;
    bool solido(int x, int y) const;
};
MapaEspaco mapa_calcularEspaco(const std::vector<MapaFigura>& figuras);
// The play space of the level as it is, computed once.
const MapaEspaco& mapa_espaco();
