// What the game's content asks the archive for: every picture with the frame grid it opens it
// with and the frame size its placements imply, and every sound.
#pragma once

namespace {

// Frame grids the game's content opens each picture with, and the frame size its collision
// shapes and offsets (tenths of a pixel) imply. 0 = free size.
struct Figura {
    const char* nome;
    unsigned largura, altura, colunas, linhas;
};
const Figura FIGURAS[] = {
    // Character: body formulas are normalised for 1280 x 1280 units per frame.
    {"template.png", 128, 128, 31, 4},
    // Moving block: follower rectangle 1200 wide, 70 to 8000 high.
    {"bloco.png", 120, 800, 1, 1},
    // Door: rectangle 400 x 1500.
    {"porta.png", 40, 150, 1, 1},
    // Chest: rectangle 700 x 700, four stages of opening.
    {"bau.png", 70, 70, 4, 1},
    // Button: plate 500 wide between two circles of radius 50, body 350 high.
    {"botao.png", 60, 35, 1, 1},
    // Lever: base at y 350 over a 500 x 650 sensor; handle offset (-75, -400) from its pivot.
    {"alavanca-base.png", 50, 30, 1, 1},
    {"alavanca-alavanca.png", 15, 40, 1, 1},
    {"chaves.png", 0, 0, 1, 3},
    // Free drawables shown at the size loaded: the whole 1280 x 720 screen.
    {"fundo.png", 1280, 720, 1, 1},
    {"logo.png", 1280, 720, 1, 1},
    {"visao.png", 1280, 720, 1, 1},
    {"morreu.png", 1280, 720, 1, 1},
    {"pausa.png", 1280, 720, 1, 1},
    // The pause menu's labels (plain and chosen, a row per label) and its volume bars (a row
    // per level, 0 to 10), placed by the game at their frame size.
    {"menu.png", 560, 56, 2, 7},
    {"volume.png", 260, 56, 1, 11},
    {"creditos1.png", 1280, 720, 1, 1},
    {"creditos2.png", 1280, 720, 1, 1},
    // Stretched to the screen by the game: any size.
    {"vermelho.png", 0, 0, 1, 1},
    {"preto.png", 0, 0, 1, 1},
    // The level's pictures: their sizes follow from the level table (test_salas.cpp).
    {"parede.png", 0, 0, 1, 1},
    {"sala1a.png", 0, 0, 1, 1},
    {"sala1b.png", 0, 0, 1, 1},
    {"sala2a.png", 0, 0, 1, 1},
    {"sala2b.png", 0, 0, 1, 1},
    {"sala3a.png", 0, 0, 1, 1},
    {"sala3b.png", 0, 0, 1, 1},
    {"fim.png", 0, 0, 1, 1},
    {"fim2.png", 0, 0, 1, 1},
    {"branco.png", 0, 0, 1, 1},
    // The window's icon.
    {"icone.png", 64, 64, 1, 1},
};

struct Sonoro {
    const char* nome;
    float minimo, maximo; // seconds
    bool repete, mono;
};
const Sonoro SONS[] = {
    {"fundo.ogg", 60, 600, true, false},
    // Lists attached to bodies are placed in space, which needs one channel.
    {"bloco.ogg", 1.5f, 2.5f, true, true},
    {"quebrou.ogg", 0.5f, 1.5f, false, true},
};

}  // namespace
