// Sound synthesis for the asset generator: float buffers at 44.1 kHz (mono, or stereo
// interleaved), a few filters, a room reverb, and OGG Vorbis output through SFML.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

const int SOM_TAXA = 44100;

struct Som {
    int canais = 1;
    std::vector<float> amostras; // interleaved, full scale -1..1
};

Som som_criar(int canais, size_t quadros);
size_t som_quadros(const Som& s);
float som_pico(const Som& s);
// Scales so the loudest sample has the given magnitude.
void som_normalizar(Som& s, float pico);
// Signed 16-bit samples, rounded and clamped.
std::vector<int16_t> som_pcm16(const Som& s);
bool som_salvarOgg(const Som& s, const std::string& caminho);

// White noise from a fixed seed.
struct Chiado {
    uint32_t estado;
};
float chiado_amostra(Chiado& c); // -1..1

// Second-order filter (RBJ cookbook forms).
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
Biquad biquad_passaBaixa(float frequencia, float q);
Biquad biquad_passaAlta(float frequencia, float q);
Biquad biquad_passaFaixa(float frequencia, float q);
float biquad_processar(Biquad& f, float x);

// A stereo room: parallel damped combs and series all-passes per channel.
struct Reverb;
Reverb* reverb_criar(float tamanho, float amortecimento);
void reverb_destruir(Reverb* r);
// Feeds one stereo frame, returns the wet frame in saidaE and saidaD.
void reverb_processar(Reverb* r, float entradaE, float entradaD, float& saidaE, float& saidaD);

// For loops: runs a mono signal of n samples through a filter twice, end into start, and keeps
// the second pass, so the filter's state at the seam is what a repeating sound would have.
void som_filtrarCircular(std::vector<float>& sinal, Biquad f);
