// The game's sounds: the music, the rumble of moving stone and the crack of a hard landing.
// The two that loop are rendered on a circle: every note, echo and filter state that runs past
// the end wraps into the beginning, so the file repeats without a seam.
#include <cmath>
#include <map>

#include "recursos.h"

namespace {

const double PI = 3.14159265358979;
const int TAXA = SOM_TAXA;

double frequencia(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A stereo buffer read and written modulo its length.
struct Anel {
    size_t n;
    std::vector<float> e, d;
    explicit Anel(size_t quadros) : n(quadros), e(quadros, 0.0f), d(quadros, 0.0f) {}
    void somar(size_t t, float v, float pan) {
        // Equal-power panning, pan -1 (left) .. 1 (right).
        float a = (float)((pan + 1) * PI / 4);
        e[t % n] += v * std::cos(a);
        d[t % n] += v * std::sin(a);
    }
};

// One cycle of a band-limited tone: harmonics falling off as 1/n^inclinacao up to limite Hz,
// even ones softer, for a warm hollow pad.
std::vector<float> tabela(double f, double limite, float inclinacao) {
    const int TAM = 4096;
    std::vector<float> t(TAM, 0.0f);
    int harmonicos = std::max(1, (int)(limite / f));
    float pico = 0;
    for (int i = 0; i < TAM; i++) {
        double soma = 0;
        for (int h = 1; h <= harmonicos; h++)
            soma += (h % 2 == 0 ? 0.55 : 1.0) / std::pow(h, inclinacao) *
                    std::sin(2 * PI * h * i / TAM);
        t[i] = (float)soma;
        pico = std::max(pico, std::fabs(t[i]));
    }
    for (float& v : t) v /= pico;
    return t;
}

float ler(const std::vector<float>& t, double fase) {
    double p = (fase - std::floor(fase)) * t.size();
    size_t i = (size_t)p;
    float f = (float)(p - i);
    return t[i % t.size()] * (1 - f) + t[(i + 1) % t.size()] * f;
}

// Chords of the eight-bar progression (D minor), low to high.
const std::vector<int> ACORDES[8] = {
    {50, 57, 64, 65},     // Dm(add9)
    {46, 53, 57, 62},     // Bbmaj7
    {53, 57, 60, 64},     // Fmaj7
    {52, 55, 60, 62},     // C(add9)/E
    {50, 53, 57, 60},     // Dm7
    {43, 50, 53, 57, 58}, // Gm9
    {46, 50, 53, 57},     // Bbmaj7
    {45, 52, 57, 61},     // A
};

struct Nota {
    float compasso, tempo; // bar, beat (one beat per second)
    int midi;
    float forca;
};

// The bell melody: a first phrase and its variation, sixteen bars of four seconds.
const Nota MELODIA[] = {
    {0, 1, 81, .7f},     {0, 2.5f, 77, .5f},   {0, 3, 76, .45f},     {1, .5f, 74, .6f},
    {1, 2, 77, .5f},     {1, 3.5f, 81, .4f},   {2, 1, 84, .65f},     {2, 2, 81, .5f},
    {2, 3, 79, .4f},     {3, .5f, 76, .55f},   {3, 1.5f, 79, .45f},  {3, 3, 74, .5f},
    {4, 0, 77, .6f},     {4, 1, 81, .5f},      {4, 2, 86, .55f},     {4, 3.5f, 84, .35f},
    {5, 1, 82, .6f},     {5, 2, 81, .45f},     {5, 3, 79, .45f},     {6, .5f, 77, .55f},
    {6, 1.5f, 74, .45f}, {6, 2.5f, 77, .4f},   {7, 0, 76, .55f},     {7, 1, 73, .5f},
    {7, 2, 76, .45f},    {7, 3, 69, .5f},      {8, 0, 86, .6f},      {8, 2, 81, .45f},
    {9, 1, 77, .5f},     {9, 1.5f, 79, .35f},  {9, 2, 81, .5f},      {9, 3.5f, 74, .4f},
    {10, 0, 76, .5f},    {10, 1, 77, .45f},    {10, 2, 81, .55f},    {10, 3, 84, .45f},
    {11, 1, 86, .55f},   {11, 2.5f, 79, .4f},  {12, .5f, 81, .5f},   {12, 1, 77, .4f},
    {12, 2, 76, .45f},   {12, 3, 74, .5f},     {13, 0, 79, .5f},     {13, 1.5f, 82, .5f},
    {13, 3, 86, .45f},   {14, .5f, 84, .5f},   {14, 1.5f, 81, .45f}, {14, 2.5f, 77, .4f},
    {15, 0, 76, .5f},    {15, 1.5f, 73, .45f}, {15, 3, 76, .35f},
};

size_t amostra(double segundos) {
    return (size_t)std::llround(segundos * TAXA);
}

// A soft bell: frequency modulation at an inharmonic ratio, the brightness dying first.
void sino(Anel& a, size_t inicio, double f, float forca, float pan) {
    size_t n = amostra(4.0);
    for (size_t i = 0; i < n; i++) {
        double t = (double)i / TAXA;
        double indice = 1.6 * std::exp(-t / 0.35);
        double env = (1 - std::exp(-t / 0.003)) * std::exp(-t / 1.2);
        double v = std::sin(2 * PI * f * t + indice * std::sin(2 * PI * 3.5 * f * t)) +
                   0.25 * std::sin(2 * PI * 2 * f * t) * std::exp(-t / 0.3);
        a.somar(inicio + i, (float)(v * env * forca * 0.2), pan);
    }
}

// A muted pluck, like a kalimba tine.
void dedilhado(Anel& a, size_t inicio, double f, float forca, float pan) {
    size_t n = amostra(2.5);
    for (size_t i = 0; i < n; i++) {
        double t = (double)i / TAXA;
        double env = (1 - std::exp(-t / 0.002)) * std::exp(-t / 0.55);
        double v =
            std::sin(2 * PI * f * t) + 0.3 * std::sin(2 * PI * 4.02 * f * t) * std::exp(-t / 0.07);
        a.somar(inicio + i, (float)(v * env * forca * 0.22), pan);
    }
}

// A drop of water falling into a pool: a short sine gliding up.
void gota(Anel& a, size_t inicio, double f0, float forca, float pan) {
    size_t n = amostra(0.3);
    double fase = 0;
    for (size_t i = 0; i < n; i++) {
        double t = (double)i / TAXA;
        double f = f0 * (1 + 0.7 * (1 - std::exp(-t / 0.015)));
        fase += 2 * PI * f / TAXA;
        double env = (1 - std::exp(-t / 0.001)) * std::exp(-t / 0.045);
        a.somar(inicio + i, (float)(std::sin(fase) * env * forca), pan);
    }
}

void reverbCircular(const Anel& entrada, Anel& saida, float tamanho, float amortecimento) {
    Reverb* r = reverb_criar(tamanho, amortecimento);
    float e, d;
    for (size_t i = 0; i < entrada.n; i++) reverb_processar(r, entrada.e[i], entrada.d[i], e, d);
    for (size_t i = 0; i < entrada.n; i++) {
        reverb_processar(r, entrada.e[i], entrada.d[i], e, d);
        saida.e[i] += e;
        saida.d[i] += d;
    }
    reverb_destruir(r);
}

float rms(const std::vector<float>& v) {
    double s = 0;
    for (float x : v) s += (double)x * x;
    return (float)std::sqrt(s / v.size());
}

// Hann-shaped bumps at random places of a loop of n samples (distance measured round the loop).
std::vector<float> envoltoriaDeGraos(size_t n, int graos, uint32_t semente, float minimo,
                                     float largoMin, float largoMax) {
    std::vector<float> env(n, minimo);
    Sorteio s{semente};
    for (int g = 0; g < graos; g++) {
        double centro = sorteio_real(s) * n;
        double largo = sorteio_faixa(s, largoMin, largoMax) * TAXA;
        float altura = sorteio_faixa(s, 0.4f, 1.0f);
        for (long k = (long)(-largo / 2); k <= (long)(largo / 2); k++) {
            size_t i = (size_t)(((long)std::floor(centro) + k) % (long)n + (long)n) % n;
            env[i] += altura * (float)(0.5 + 0.5 * std::cos(2 * PI * k / largo));
        }
    }
    return env;
}

std::vector<float> ruidoFiltrado(size_t n, uint32_t semente, Biquad f) {
    Chiado c{semente};
    std::vector<float> v(n);
    for (float& x : v) x = chiado_amostra(c);
    som_filtrarCircular(v, f);
    float r = rms(v);
    for (float& x : v) x /= r;
    return v;
}

} // namespace

Som recursos_musica() {
    const double COMPASSO = 4.0;
    const int COMPASSOS = 16;
    const size_t N = amostra(COMPASSO * COMPASSOS);
    Anel pad(N), sinos(N), dedos(N), gotas(N), envio(N);

    // Pad: three slightly detuned voices per chord note, swelling in and overlapping the next.
    std::map<int, std::vector<float>> tabelas;
    Sorteio fases{17};
    for (int b = 0; b < COMPASSOS; b++) {
        const std::vector<int>& acorde = ACORDES[b % 8];
        size_t inicio = amostra(b * COMPASSO);
        size_t duracao = amostra(COMPASSO + 2.5);
        for (int midi : acorde) {
            if (!tabelas.count(midi)) tabelas[midi] = tabela(frequencia(midi), 2600, 1.35f);
            const std::vector<float>& t = tabelas[midi];
            for (int v = -1; v <= 1; v++) {
                double f = frequencia(midi) * std::pow(2.0, v * 7 / 1200.0);
                double fase = sorteio_real(fases);
                for (size_t i = 0; i < duracao; i++) {
                    double s = (double)i / TAXA;
                    double env = 0.5 - 0.5 * std::cos(PI * std::min(1.0, s / 1.8));
                    if (s > COMPASSO) env *= 0.5 + 0.5 * std::cos(PI * (s - COMPASSO) / 2.5);
                    float x = ler(t, fase + f * s) * (float)env * 0.045f;
                    pad.somar(inicio + i, x, v * 0.6f);
                }
            }
            // The root an octave down, for body.
            if (midi == acorde[0]) {
                double f = frequencia(midi - 12);
                for (size_t i = 0; i < duracao; i++) {
                    double s = (double)i / TAXA;
                    double env = 0.5 - 0.5 * std::cos(PI * std::min(1.0, s / 1.2));
                    if (s > COMPASSO) env *= 0.5 + 0.5 * std::cos(PI * (s - COMPASSO) / 2.5);
                    double x = std::sin(2 * PI * f * s) + 0.25 * std::sin(4 * PI * f * s);
                    pad.somar(inicio + i, (float)(x * env * 0.09), 0);
                }
            }
        }
    }
    // The pad breathes: a low-pass opening and closing twice per loop.
    for (std::vector<float>* canal : {&pad.e, &pad.d}) {
        float y = 0;
        for (int passada = 0; passada < 2; passada++)
            for (size_t i = 0; i < N; i++) {
                double s = (double)i / TAXA;
                double corte = 900 + 700 * std::sin(2 * PI * s / (N / (double)TAXA / 2));
                float k = (float)(1 - std::exp(-2 * PI * corte / TAXA));
                y += k * ((*canal)[i] - y);
                if (passada == 1) (*canal)[i] = y;
            }
    }

    for (const Nota& m : MELODIA) {
        float pan = std::max(-0.6f, std::min(0.6f, (m.midi - 78) / 10.0f));
        sino(sinos, amostra(m.compasso * COMPASSO + m.tempo), frequencia(m.midi), m.forca, pan);
    }
    // A quiet plucked figure on each bar's chord: root, fifth and the next tone up.
    for (int b = 0; b < COMPASSOS; b++) {
        const std::vector<int>& acorde = ACORDES[b % 8];
        const float tempos[3] = {0, 1.5f, 3};
        for (int k = 0; k < 3; k++) {
            int midi = acorde[std::min<size_t>(k + 1, acorde.size() - 1)];
            while (midi < 57) midi += 12;
            dedilhado(dedos, amostra(b * COMPASSO + tempos[k]), frequencia(midi),
                      k == 0 ? 0.55f : 0.35f, k == 1 ? -0.35f : 0.3f);
        }
    }
    Sorteio s{2024};
    for (int i = 0; i < 14; i++) {
        double t = sorteio_real(s) * (N / (double)TAXA);
        gota(gotas, amostra(t), sorteio_faixa(s, 1300, 2500), sorteio_faixa(s, 0.05f, 0.1f),
             sorteio_faixa(s, -0.8f, 0.8f));
    }
    // Echoes of the bells, alternating sides, a dotted half-beat apart.
    Anel eco(N);
    size_t atraso = amostra(0.75);
    for (size_t i = 0; i < N; i++) {
        float mono = 0.5f * (sinos.e[i] + sinos.d[i]);
        float ganho = 0.32f;
        for (int k = 1; k <= 4; k++) {
            eco.somar(i + k * atraso, mono * ganho, k % 2 ? -0.7f : 0.7f);
            ganho *= 0.45f;
        }
    }

    // Dry mix, then a large cave around it.
    Anel mistura(N);
    for (size_t i = 0; i < N; i++) {
        mistura.e[i] = pad.e[i] + sinos.e[i] + eco.e[i] + dedos.e[i] + gotas.e[i];
        mistura.d[i] = pad.d[i] + sinos.d[i] + eco.d[i] + dedos.d[i] + gotas.d[i];
        envio.e[i] = 0.3f * pad.e[i] + 0.6f * (sinos.e[i] + eco.e[i]) + 0.45f * dedos.e[i] +
                     0.9f * gotas.e[i];
        envio.d[i] = 0.3f * pad.d[i] + 0.6f * (sinos.d[i] + eco.d[i]) + 0.45f * dedos.d[i] +
                     0.9f * gotas.d[i];
    }
    Anel molhado(N);
    reverbCircular(envio, molhado, 1.7f, 0.35f);
    // The wet part at about half the loudness of the dry part.
    float g = 0.55f * rms(mistura.e) / std::max(1e-6f, rms(molhado.e));
    // A faint breath of air moving through the cave.
    std::vector<float> arE = ruidoFiltrado(N, 91, biquad_passaFaixa(420, 0.5f));
    std::vector<float> arD = ruidoFiltrado(N, 92, biquad_passaFaixa(420, 0.5f));
    float nivelAr = 0.06f * rms(mistura.e);

    Som som = som_criar(2, N);
    for (size_t i = 0; i < N; i++) {
        double t = (double)i / TAXA;
        float ar = nivelAr * (float)(0.6 + 0.4 * std::sin(2 * PI * t / 16));
        som.amostras[2 * i] = mistura.e[i] + g * molhado.e[i] + ar * arE[i];
        som.amostras[2 * i + 1] = mistura.d[i] + g * molhado.d[i] + ar * arD[i];
    }
    som_normalizar(som, 0.7f);
    return som;
}

Som recursos_rumor() {
    // Stone grinding on stone: a deep rumble, a gritty mid band in uneven bursts, scratches.
    const size_t N = amostra(2.0);
    std::vector<float> grave = ruidoFiltrado(N, 11, biquad_passaBaixa(110, 0.8f));
    std::vector<float> medio = ruidoFiltrado(N, 12, biquad_passaFaixa(620, 0.9f));
    std::vector<float> agudo = ruidoFiltrado(N, 13, biquad_passaFaixa(2300, 2.0f));
    std::vector<float> atrito = envoltoriaDeGraos(N, 18, 14, 0.35f, 0.04f, 0.16f);
    std::vector<float> arranhao = envoltoriaDeGraos(N, 10, 15, 0.05f, 0.02f, 0.08f);
    std::vector<float> estalos(N, 0.0f);
    Sorteio s{16};
    for (int k = 0; k < 40; k++) estalos[(size_t)(sorteio_real(s) * N)] += sorteio_faixa(s, -1, 1);
    som_filtrarCircular(estalos, biquad_passaFaixa(3200, 3));
    float r = rms(estalos);
    Som som = som_criar(1, N);
    for (size_t i = 0; i < N; i++) {
        double t = (double)i / TAXA;
        float tremor = (float)(0.85 + 0.15 * std::sin(2 * PI * 4 * t));
        som.amostras[i] = tremor * (0.6f * grave[i] + 0.3f * atrito[i] * medio[i] +
                                    0.12f * arranhao[i] * agudo[i]) +
                          0.08f * estalos[i] / r;
    }
    // Remove any offset, then level.
    double media = 0;
    for (float v : som.amostras) media += v;
    media /= N;
    for (float& v : som.amostras) v -= (float)media;
    som_normalizar(som, 0.7f);
    return som;
}

Som recursos_queda() {
    // A hard landing: sharp cracks, a heavy low thud, pebbles settling, a small room.
    const size_t N = amostra(1.0);
    Som som = som_criar(1, N);
    std::vector<float> seco(N, 0.0f);
    Chiado c{21};
    double fase = 0;
    Biquad grave = biquad_passaBaixa(260, 0.7f);
    for (size_t i = 0; i < N; i++) {
        double t = (double)i / TAXA;
        double f = 45 + 60 * std::exp(-t / 0.06);
        fase += 2 * PI * f / TAXA;
        double ataque = 1 - std::exp(-t / 0.002);
        double baque = (std::sin(fase) + 0.25 * std::sin(2 * fase) * std::exp(-t / 0.05)) *
                       std::exp(-t / 0.14) * ataque;
        double poeira = biquad_processar(grave, chiado_amostra(c)) * std::exp(-t / 0.05) * ataque;
        seco[i] = (float)(0.9 * baque + 1.6 * poeira);
    }
    // Cracks: bursts of bright noise and a ringing snap.
    Biquad brilho = biquad_passaAlta(1800, 0.7f);
    Biquad estalo1 = biquad_passaFaixa(2600, 12), estalo2 = biquad_passaFaixa(1900, 10);
    const double rachas[3] = {0.0, 0.011, 0.026};
    const float forcas[3] = {0.8f, 0.55f, 0.4f};
    for (size_t i = 0; i < N; i++) {
        double t = (double)i / TAXA;
        double v = 0;
        for (int k = 0; k < 3; k++)
            if (t >= rachas[k]) v += forcas[k] * std::exp(-(t - rachas[k]) / 0.004);
        float ruido = biquad_processar(brilho, chiado_amostra(c));
        float impulso1 = i == 0 ? 1.0f : 0.0f;
        float impulso2 = i == amostra(0.011) ? 1.0f : 0.0f;
        seco[i] += (float)(v * ruido) + 6 * biquad_processar(estalo1, impulso1) +
                   4 * biquad_processar(estalo2, impulso2);
    }
    // Pebbles: tiny clicks, thicker and louder at first.
    std::vector<float> pedrinhas(N, 0.0f);
    Sorteio s{22};
    for (int k = 0; k < 26; k++) {
        double t = 0.04 + 0.5 * std::pow(sorteio_real(s), 1.5);
        float forca = 0.5f * (1 - (float)((t - 0.04) / 0.5)) * sorteio_faixa(s, 0.3f, 1);
        size_t inicio = amostra(t);
        for (size_t i = 0; i < amostra(0.002) && inicio + i < N; i++)
            pedrinhas[inicio + i] += forca * chiado_amostra(c);
    }
    Biquad cascalho = biquad_passaFaixa(4200, 1.5f);
    for (size_t i = 0; i < N; i++) seco[i] += 2.5f * biquad_processar(cascalho, pedrinhas[i]);
    Reverb* r = reverb_criar(0.5f, 0.5f);
    for (size_t i = 0; i < N; i++) {
        float e, d;
        reverb_processar(r, seco[i], seco[i], e, d);
        double t = (double)i / TAXA;
        // Fade out the tail so the sound ends in silence.
        float fim = (float)mat_suave(1.0f, 0.75f, (float)t);
        som.amostras[i] = (seco[i] + 0.6f * (e + d)) * fim;
    }
    reverb_destruir(r);
    som_normalizar(som, 0.7f);
    return som;
}
