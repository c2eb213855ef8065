// The game's assets, generated in code: every picture and sound the content asks the archive
// for, made deterministically (fixed seeds, no clock, no threads).
#pragma once

#include <string>
#include <vector>

#include "mapa.h"
#include "raster.h"
#include "som.h"

// One generated file: a picture or a sound.
struct RecursoGerado {
    const char* nome;
    Imagem (*imagem)();
    Som (*som)();
};

// Every asset, in the order they are written.
const std::vector<RecursoGerado>& recursos_lista();
// Writes the assets named (all when the list is empty) into pasta, one line per file when
// mostrar; returns how many failed (unknown names included).
int recursos_gerar(const std::string& pasta, const std::vector<std::string>& nomes, bool mostrar);
// The pictures for the documentation: a contact sheet, the character's frames, and the whole
// level (nivel.png) with its figures outlined over it (nivel-figuras.png).
bool recursos_gerarDocs(const std::string& pasta);
// The launcher icon, drawn at tamanho x tamanho, and written at each installed size under
// pasta as hicolor/NxN/apps/zembrasca.png (the desktops' icon theme layout).
Imagem recursos_icone(int tamanho);
bool recursos_gerarIcones(const std::string& pasta);

// The fonts the pictures are lettered with.
Fonte* recursos_fonteTitulo();
Fonte* recursos_fonteTexto();

// Pictures.
Imagem recursos_personagem();
// One frame of the character's sheet, drawn at a scale (1 = the sheet's 128 x 128).
Imagem recursos_quadroPersonagem(int linha, int coluna, float escala);
Imagem recursos_bloco();
Imagem recursos_porta();
Imagem recursos_bau();
Imagem recursos_botao();
Imagem recursos_alavancaBase();
Imagem recursos_alavancaHaste();
Imagem recursos_chaves();
Imagem recursos_fundo();
Imagem recursos_logo();
Imagem recursos_visao();
Imagem recursos_morreu();
Imagem recursos_pausa();
// The pause menu's labels (7 rows, plain and chosen) and a volume's bar (11 levels).
Imagem recursos_menu();
Imagem recursos_volume();
Imagem recursos_vermelho();
Imagem recursos_preto();
Imagem recursos_creditos1();
Imagem recursos_creditos2();
// The level: the wall tile, the rooms' rock and the final room's light (salas.cpp).
Imagem recursos_parede();
// A room's rock, or the final room, by its picture's name (sala1a.png ... sala3b.png, fim.png).
Imagem recursos_sala(const std::string& nome);
Imagem recursos_fim2();
Imagem recursos_branco();
// The level's region (world pixels) as the game would draw it with everything at its start,
// reduced by a whole factor.
Imagem recursos_vistaNivel(const MapaRetangulo& regiao, int reducao);
// The level's figures outlined over such a view, in the colours of the game's physics view.
void recursos_contornarFiguras(Imagem& img, const MapaRetangulo& regiao, int reducao);

// Sounds.
Som recursos_musica();
Som recursos_rumor();
Som recursos_queda();
