/*
 * Implements the sound helpers declared in som.h. Float sample buffers are measured, normalized,
 * clamped to 16-bit PCM and written as OGG through SFML's OutputSoundFile. Alongside them are an
 * xorshift noise source, biquad filters and a stereo reverb; for each channel the reverb sums
 * eight damped comb lines in parallel and then runs the sum through four all-passes in series.
 * Filter and reverb state lives in the caller's Biquad or heap-allocated Reverb, so samples must
 * be fed one at a time in order.
 */
#include "som.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const float PI = 3.14159265358979f;

// A delay line with a damped feedback (comb) or an all-pass around it.
struct Linha {
    std::vector<float> buf;
    size_t pos = 0;
    float filtrado = 0;
};

// Returns the sample written buf.size() steps earlier, so the output lags the input by the line
// length. A larger amortecimento keeps more of the previous filtrado, which dulls the highs that
// are fed back.
float pente(Linha& l, float x, float realimentacao, float amortecimento) {
    float y = l.buf[l.pos];
    l.filtrado = y * (1 - amortecimento) + l.filtrado * amortecimento;
    l.buf[l.pos] = x + l.filtrado * realimentacao;
    l.pos = (l.pos + 1) % l.buf.size();
    return y;
}

// All-pass with gain 0.5: the output is the delayed value minus half the input, and the buffer
// stores the input plus half the delayed value.
float passaTudo(Linha& l, float x) {
    float atrasado = l.buf[l.pos];
    float y = atrasado - 0.5f * x;
    l.buf[l.pos] = x + 0.5f * atrasado;
    l.pos = (l.pos + 1) % l.buf.size();
    return y;
}

// Dividing everything by a0 lets biquad_processar skip a0 entirely; it subtracts the a1 and a2
// terms.
Biquad biquad(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

} // namespace

struct Reverb {
    Linha pentes[2][8];
    Linha passaTudos[2][4];
    float realimentacao, amortecimento;
};

Som som_criar(int canais, size_t quadros) {
    Som s;
    s.canais = canais;
    s.amostras.assign(quadros * canais, 0.0f);
    return s;
}

size_t som_quadros(const Som& s) {
    // Assumes canais is nonzero, since it divides by it.
    return s.amostras.size() / s.canais;
}

float som_pico(const Som& s) {
    float p = 0;
    for (float v : s.amostras) p = std::max(p, std::fabs(v));
    return p;
}

void som_normalizar(Som& s, float pico) {
    float p = som_pico(s);
    // A silent buffer with peak 0 is left as is, which avoids dividing by zero.
    if (p <= 0) return;
    for (float& v : s.amostras) v *= pico / p;
}

std::vector<int16_t> som_pcm16(const Som& s) {
    std::vector<int16_t> pcm(s.amostras.size());
    for (size_t i = 0; i < pcm.size(); i++) {
        float v = std::max(-1.0f, std::min(1.0f, s.amostras[i]));
        // lround rounds halves away from zero, so 0.5 gives 16383.5, which becomes 16384. The
        // value -1 maps to -32767.
        pcm[i] = (int16_t)std::lround(v * 32767);
    }
    return pcm;
}

bool som_salvarOgg(const Som& s, const std::string& caminho) {
    std::vector<int16_t> pcm = som_pcm16(s);
    // The Vorbis writer takes its stream serial number from rand(): fixed, so files repeat.
    std::srand(1);
    sf::OutputSoundFile arquivo;
    if (!arquivo.openFromFile(caminho, SOM_TAXA, s.canais)) return false;
    // The count passed to write is the total number of samples across all channels, not the number
    // of frames.
    arquivo.write(pcm.data(), pcm.size());
    return true;
}

float chiado_amostra(Chiado& c) {
    uint32_t x = c.estado;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c.estado = x;
    // Keeps the top 24 bits and scales them into [-1, 1).
    return (x >> 8) * (2.0f / 16777216.0f) - 1;
}

Biquad biquad_passaBaixa(float frequencia, float q) {
    // w is the centre or cutoff in radians per sample; for example, 11025 Hz gives w = pi/2 and c
    // = 0.
    float w = 2 * PI * frequencia / SOM_TAXA, c = std::cos(w), a = std::sin(w) / (2 * q);
    return biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad biquad_passaAlta(float frequencia, float q) {
    float w = 2 * PI * frequencia / SOM_TAXA, c = std::cos(w), a = std::sin(w) / (2 * q);
    return biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad biquad_passaFaixa(float frequencia, float q) {
    float w = 2 * PI * frequencia / SOM_TAXA, c = std::cos(w), a = std::sin(w) / (2 * q);
    return biquad(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

float biquad_processar(Biquad& f, float x) {
    // Direct form I: it uses the previous two inputs and the previous two outputs, which are
    // shifted below.
    float y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
    f.x2 = f.x1;
    f.x1 = x;
    f.y2 = f.y1;
    f.y1 = y;
    return y;
}

Reverb* reverb_criar(float tamanho, float amortecimento) {
    // Mutually prime delays (samples at 44.1 kHz); the right channel is slightly longer.
    const int pentes[8] = {1103, 1171, 1289, 1361, 1427, 1499, 1553, 1621};
    const int passaTudos[4] = {547, 443, 337, 227};
    Reverb* r = new Reverb;
    for (int c = 0; c < 2; c++) {
        for (int i = 0; i < 8; i++)
            r->pentes[c][i].buf.assign((size_t)(pentes[i] * tamanho) + c * 23, 0.0f);
        for (int i = 0; i < 4; i++) r->passaTudos[c][i].buf.assign(passaTudos[i] + c * 23, 0.0f);
    }
    // Feedback rises from 0.7 and caps at 0.98 once tamanho reaches 2; tamanho 1.7 gives 0.938.
    r->realimentacao = 0.7f + 0.28f * std::min(1.0f, tamanho / 2.0f);
    r->amortecimento = amortecimento;
    return r;
}

void reverb_destruir(Reverb* r) {
    delete r;
}

void reverb_processar(Reverb* r, float entradaE, float entradaD, float& saidaE, float& saidaD) {
    float entrada[2] = {entradaE, entradaD};
    float saida[2];
    for (int c = 0; c < 2; c++) {
        // Both channels take the same scaled mono sum, so the stereo spread comes only from the
        // differing line lengths.
        float x = (entrada[0] + entrada[1]) * 0.015f;
        float soma = 0;
        for (Linha& l : r->pentes[c]) soma += pente(l, x, r->realimentacao, r->amortecimento);
        for (Linha& l : r->passaTudos[c]) soma = passaTudo(l, soma);
        saida[c] = soma;
    }
    saidaE = saida[0];
    saidaD = saida[1];
}

void som_filtrarCircular(std::vector<float>& sinal, Biquad f) {
    // f is taken by value, so the caller's Biquad is left untouched; this first pass only primes
    // its state.
    for (float v : sinal) biquad_processar(f, v);
    for (float& v : sinal) v = biquad_processar(f, v);
}
