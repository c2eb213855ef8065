// The generator's sound helpers: filters, looped filtering, 16-bit conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "som.h"

namespace {

// A constant input settles at 1 after 20000 samples; a 5000 Hz sine is judged only after sample
// 10000, once the start-up transient has decayed.
TEST(Som, PassaBaixaDeixaPassarOContinuoEAtenuaOAgudo) {
    Biquad f = biquad_passaBaixa(200, 0.707f);
    float y = 0;
    for (int i = 0; i < 20000; i++) y = biquad_processar(f, 1.0f);
    EXPECT_NEAR(y, 1.0f, 1e-3f);
    Biquad g = biquad_passaBaixa(200, 0.707f);
    float pico = 0;
    for (int i = 0; i < 20000; i++) {
        float v = biquad_processar(g, std::sin(2 * 3.14159265f * 5000 * i / SOM_TAXA));
        if (i > 10000) pico = std::max(pico, std::fabs(v));
    }
    EXPECT_LT(pico, 0.01f);
}

// Filtering on the circle should match what a running filter outputs once its state has wrapped:
// the sixth pass over the repeated signal, which starts at index 5n.
TEST(Som, FiltroCircularDaOEstadoDeUmSomQueSeRepete) {
    // A loop filtered on the circle equals the steady state of the repeated signal.
    const size_t n = 3000;
    std::vector<float> sinal(n);
    Chiado c{7};
    for (float& v : sinal) v = chiado_amostra(c);
    std::vector<float> circular = sinal;
    som_filtrarCircular(circular, biquad_passaBaixa(300, 0.7f));
    Biquad f = biquad_passaBaixa(300, 0.7f);
    std::vector<float> continuo;
    for (int volta = 0; volta < 6; volta++)
        for (float v : sinal) continuo.push_back(biquad_processar(f, v));
    for (size_t i = 0; i < n; i++) EXPECT_NEAR(circular[i], continuo[5 * n + i], 1e-4f);
}

// Samples scale by 32767, round to nearest and clamp symmetrically: 0.5 gives 16383.5, which
// rounds to 16384; -1/32767 gives -1; 1.5 and -2.0 clamp to 32767 and -32767.
TEST(Som, Pcm16ArredondaELimita) {
    Som s = som_criar(1, 5);
    s.amostras = {0.0f, 1.5f, -2.0f, 0.5f, -1.0f / 32767};
    std::vector<int16_t> pcm = som_pcm16(s);
    EXPECT_EQ(pcm[0], 0);
    EXPECT_EQ(pcm[1], 32767);
    EXPECT_EQ(pcm[2], -32767);
    EXPECT_EQ(pcm[3], 16384);
    EXPECT_EQ(pcm[4], -1);
}

// The peak is 0.4, so the gain is 2 and the first sample becomes 0.2; six samples over two
// channels make 3 frames.
TEST(Som, NormalizarLevaOPicoAoValorPedido) {
    Som s = som_criar(2, 3);
    s.amostras = {0.1f, -0.4f, 0.2f, 0.3f, 0.0f, -0.1f};
    som_normalizar(s, 0.8f);
    EXPECT_NEAR(som_pico(s), 0.8f, 1e-6f);
    EXPECT_NEAR(s.amostras[0], 0.2f, 1e-6f);
    EXPECT_EQ(som_quadros(s), 3u);
}

// Equal seeds must give identical sequences, every value in [-1, 1), and a mean within 0.01 of
// zero over 100000 samples.
TEST(Som, ChiadoDeterministicoEMedioNulo) {
    Chiado a{42}, b{42};
    double soma = 0;
    for (int i = 0; i < 100000; i++) {
        float v = chiado_amostra(a);
        EXPECT_EQ(v, chiado_amostra(b));
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 1.0f);
        soma += v;
    }
    EXPECT_NEAR(soma / 100000, 0.0, 0.01);
}

} // namespace
