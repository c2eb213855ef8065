// A small anti-aliased CPU raster layer for the asset generator: closed paths filled with exact
// area coverage, paints (solid, gradients, any function of the position), premultiplied
// compositing, blur, relief lighting, value noise and FreeType text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Straight (not premultiplied) colour, components 0..1 in sRGB.
struct Cor {
    float r, g, b, a;
};

struct Ponto {
    float x, y;
};

// Premultiplied RGBA, four floats per pixel, rows top to bottom.
struct Imagem {
    int largura = 0, altura = 0;
    std::vector<float> px;
};

// Coverage 0..1 over a rectangle of an image (x0, y0 its top-left pixel).
struct Mascara {
    int x0 = 0, y0 = 0, largura = 0, altura = 0;
    std::vector<float> a;
};

// Closed contours. Filling is non-zero with coverage clamped to 1, so contours of the same
// orientation unite and a contour of the opposite orientation cuts a hole.
struct Caminho {
    std::vector<std::vector<Ponto>> contornos;
};

// 2D affine map: x' = a·x + b·y + c, y' = d·x + e·y + f.
struct Transformacao {
    float a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
};

using Pintura = std::function<Cor(float x, float y)>;

// Colours.
Cor cor_hex(uint32_t rgb, float alfa = 1.0f);
Cor cor_misturar(Cor de, Cor para, float t);
Cor cor_escurecer(Cor c, float fator);
Cor cor_alfa(Cor c, float alfa);

// Small maths.
float mat_limitar(float v, float lo, float hi);
int mat_modulo(int v, int p); // into 0..p-1, negatives too
float mat_suave(float borda0, float borda1, float v);
Ponto mat_somar(Ponto p, Ponto q);
Ponto mat_escalar(Ponto p, float s);
Ponto mat_interpolar(Ponto p, Ponto q, float t);

// Transforms.
Transformacao transf_translacao(float x, float y);
Transformacao transf_escala(float sx, float sy, Ponto centro);
Ponto transf_aplicar(const Transformacao& t, Ponto p);

// Path builders; each appends one contour in the filled orientation unless said otherwise.
void caminho_poligono(Caminho& c, const std::vector<Ponto>& pontos);
void caminho_buraco(Caminho& c, const std::vector<Ponto>& pontos); // opposite orientation
void caminho_retangulo(Caminho& c, float x, float y, float largura, float altura);
void caminho_retanguloArredondado(Caminho& c, float x, float y, float largura, float altura,
                                  float raio);
void caminho_elipse(Caminho& c, float cx, float cy, float rx, float ry);
void caminho_circulo(Caminho& c, float cx, float cy, float raio);
// A stroke from a to b with round ends of radii ra and rb (a tapered capsule).
void caminho_capsula(Caminho& c, Ponto a, Ponto b, float ra, float rb);
// A polyline stroked with round joins, as capsules.
void caminho_linha(Caminho& c, const std::vector<Ponto>& pontos, float espessura);
void caminho_transformar(Caminho& c, const Transformacao& t);
// Every contour with its orientation reversed (a filled path becomes a hole and back).
void caminho_inverter(Caminho& c);

// Coverage of a path over an image of the given size (clipped to it).
Mascara mascara_caminho(const Caminho& c, int largura, int altura);
// Coverage value at an image pixel (0 outside the mask's rectangle).
float mascara_valor(const Mascara& m, int x, int y);

// Paints.
Pintura pintura_solida(Cor c);
Pintura pintura_linear(Ponto a, Cor ca, Ponto b, Cor cb);
Pintura pintura_radial(Ponto centro, float raio, Cor dentro, Cor fora);
// Evenly spaced colour stops from a to b (a linear gradient with several colours).
Pintura pintura_gradiente(Ponto a, Ponto b, const std::vector<Cor>& paradas);

// Images.
Imagem imagem_criar(int largura, int altura, Cor fundo = Cor{0, 0, 0, 0});
Cor imagem_pegar(const Imagem& img, int x, int y); // straight colour
void imagem_pintarMascara(Imagem& img, const Mascara& m, const Pintura& p, float opacidade = 1);
void imagem_preencher(Imagem& img, const Caminho& c, const Pintura& p, float opacidade = 1);
void imagem_preencherCor(Imagem& img, const Caminho& c, Cor cor);
// The whole image painted (every pixel fully covered).
void imagem_pintarTudo(Imagem& img, const Pintura& p, float opacidade = 1);
// Source over destination, source top-left at (dx, dy).
void imagem_compor(Imagem& destino, const Imagem& fonte, int dx, int dy, float opacidade = 1);
// Keeps the destination only where the mask covers it (alpha multiplied by coverage).
void imagem_recortarPorMascara(Imagem& img, const Mascara& m);
// Approximate Gaussian blur (three box passes); repetirX wraps around left and right.
void imagem_desfocar(Imagem& img, float sigma, bool repetirX = false);
// Lights the covered area as a raised relief whose height is the blurred coverage: a light
// colour where the slope faces luz, a dark colour where it faces away.
void imagem_relevo(Imagem& img, const Mascara& m, float sigma, Ponto luz, Cor claro, Cor escuro,
                   float forca);
// The alpha outline around what is drawn: coverage of everything within raio of a drawn pixel.
Imagem imagem_contorno(const Imagem& img, float raio, Cor cor);
Imagem imagem_recortar(const Imagem& img, int x, int y, int largura, int altura);
Imagem imagem_espelharX(const Imagem& img);
// Box-filtered reduction by an integer factor.
Imagem imagem_reduzir(const Imagem& img, int fator);
// Straight 8-bit RGBA, rounded.
std::vector<uint8_t> imagem_rgba8(const Imagem& img);
bool imagem_salvarPng(const Imagem& img, const std::string& caminho);

// Value noise in 0..1 on an integer lattice; a period > 0 wraps the lattice (seamless tiles).
uint32_t ruido_misturar(uint32_t h); // a 32-bit hash finaliser
float ruido_valor(float x, float y, uint32_t semente, int periodoX = 0, int periodoY = 0);
// Fractal sum of octaves of value noise, in 0..1; periods double with each octave.
float ruido_fbm(float x, float y, uint32_t semente, int oitavas, int periodoX = 0,
                int periodoY = 0);
// A deterministic pseudo-random sequence (for scattering details).
struct Sorteio {
    uint32_t estado;
};
float sorteio_real(Sorteio& s); // 0..1
float sorteio_faixa(Sorteio& s, float lo, float hi);

// Text through FreeType. Fonts are opened by path and kept for the life of the process.
struct Fonte;
Fonte* fonte_abrir(const std::string& caminho);
float texto_largura(Fonte* f, float pixels, const std::u32string& texto);
// Coverage of a line of text with its baseline starting at (x, y).
Mascara texto_mascara(Fonte* f, float pixels, const std::u32string& texto, float x, float y,
                      int largura, int altura);
// The same centred on x.
Mascara texto_mascaraCentrada(Fonte* f, float pixels, const std::u32string& texto, float x, float y,
                              int largura, int altura);
