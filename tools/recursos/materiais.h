// The look shared by the pictures: palette, stone, wood and metal, and a few recurring shapes.
#pragma once

#include "raster.h"

// Palette: an old underground ruin, warm stone against dark teal shadows.
namespace paleta {
const uint32_t SOMBRA = 0x0e2226, TEAL_ESCURO = 0x173a3e, TEAL = 0x2b6563, TEAL_CLARO = 0x5fa39a;
const uint32_t PEDRA_ESCURA = 0x5a4c42, PEDRA = 0x8f7b66, PEDRA_CLARA = 0xc2a986;
const uint32_t MADEIRA_ESCURA = 0x4a2e1c, MADEIRA = 0x7c4f2e, MADEIRA_CLARA = 0xa8733f;
const uint32_t BRONZE_ESCURO = 0x6b4a22, BRONZE = 0xb07d3a, BRONZE_CLARO = 0xe6b866;
const uint32_t FERRO_ESCURO = 0x2a2f33, FERRO = 0x555d63, FERRO_CLARO = 0x9aa4aa;
const uint32_t OURO = 0xe8b64c, OURO_CLARO = 0xfde49a, OURO_ESCURO = 0x9c6a1e;
const uint32_t LUZ = 0xffd58a, TEXTO = 0xf1e2c4;
} // namespace paleta

// Light comes from the upper left in every picture.
const Ponto LUZ_PADRAO = {-0.55f, -0.85f};

// Stone with mottled colour and fine grain; escala is the size of the blotches in pixels.
Pintura material_pedra(uint32_t semente, Cor base, float escala, int periodoX = 0);
// Wood grain running along the given axis (vertical when true).
Pintura material_madeira(uint32_t semente, Cor base, bool vertical);
// Metal lit by a sheen across the a→b direction.
Pintura material_metal(Ponto a, Ponto b, Cor escuro, Cor base, Cor claro);

// A dressed stone: mottled fill, bevelled edges, a few cracks and chips.
void material_blocoPedra(Imagem& img, float x, float y, float largura, float altura,
                         uint32_t semente, Cor base);
// Raised lighting over a path (bevel), with the default light.
void material_bisel(Imagem& img, const Caminho& c, float sigma, float forca);
// A drop shadow of a path, blurred.
void material_sombra(Imagem& img, const Caminho& c, float dx, float dy, float sigma, float alfa);
// A key lying horizontally, bit to the right; cheia draws it in gold, else as an empty slot.
void material_chave(Imagem& img, Ponto centro, float escala, bool cheia);
// A carved ring with a diamond and rays, glowing teal in its grooves (brilho 0..1).
void material_runa(Imagem& img, Ponto centro, float raio, float brilho);
// Soft round light, added over what is there.
void material_brilho(Imagem& img, Ponto centro, float raio, Cor cor, float alfa);
// Dressed-stone wall texture for full-screen pictures (tiles left to right when periodo > 0).
void material_parede(Imagem& img, uint32_t semente, Cor base, float curso, int periodo);
