// Text helpers: characters are UTF-8 characters, results are new strings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/dados.h"

namespace {

// Takes ownership of a helper's result.
std::string tomar(char* s) {
    if (!s) return "<null>";
    std::string r(s);
    free(s);
    return r;
}

// "ação" in UTF-8: a, c-cedilla (2 bytes), a-tilde (2 bytes), o.
const char* ACAO = "a\xc3\xa7\xc3\xa3o";

TEST(DadosTexto, CaractereParaTexto) {
    EXPECT_EQ(tomar(dados_texto_caractereParaTexto('x')), "x");
    EXPECT_EQ(tomar(dados_texto_caractereParaTexto('\xe9')), "\xe9");
}

TEST(DadosTexto, ParaMinusculoSoLetrasAscii) {
    EXPECT_EQ(tomar(dados_texto_paraMinusculo("AbC-Z 09")), "abc-z 09");
    EXPECT_EQ(tomar(dados_texto_paraMinusculo("\xc9\xc7\x80\xff")), "\xc9\xc7\x80\xff");
    EXPECT_EQ(tomar(dados_texto_paraMinusculo("")), "");
    EXPECT_EQ(dados_texto_paraMinusculo(nullptr), nullptr);
}

TEST(DadosTexto, TamanhoContaCaracteres) {
    struct {
        const char* texto;
        longo tamanho;
    } casos[] = {
        {"", 0}, {"abc", 3}, {"\xc3\xa9xy", 3}, {ACAO, 4}, {"\xe2\x82\xac", 1}, {nullptr, 0},
    };
    for (auto& c : casos) EXPECT_EQ(dados_texto_tamanho(c.texto), c.tamanho) << c.texto;
}

TEST(DadosTexto, Concatenar) {
    char a[] = "abc";
    EXPECT_EQ(tomar(dados_texto_concatenar(a, "de")), "abcde");
    EXPECT_STREQ(a, "abc");
    EXPECT_EQ(tomar(dados_texto_concatenar(a, nullptr)), "abc");
    EXPECT_EQ(tomar(dados_texto_concatenar(nullptr, "xy")), "xy");
    EXPECT_EQ(dados_texto_concatenar(nullptr, nullptr), nullptr);
    EXPECT_EQ(tomar(dados_texto_concatenar(a, "")), "abc");
}

// A leading backspace in b removes the last byte of a, in place.
TEST(DadosTexto, ConcatenarComBackspace) {
    char a[] = "abc";
    EXPECT_EQ(tomar(dados_texto_concatenar(a, "\bz")), "abz");
    EXPECT_STREQ(a, "ab");
    char vazio[] = "";
    EXPECT_EQ(tomar(dados_texto_concatenar(vazio, "\bz")), "z");
    char um[] = "q";
    EXPECT_EQ(tomar(dados_texto_concatenar(um, "\b")), "");
    EXPECT_STREQ(um, "");
}

TEST(DadosTexto, NumeroParaTexto) {
    struct {
        longo numero, largura;
        const char* texto;
    } casos[] = {
        {7, 3, "007"},
        {-12, 0, "-12"},
        {0, 0, "0"},
        {12345, 3, "12345"},
        {-5, 4, "-005"},
        {INT32_MIN, 0, "-2147483648"},
        {INT32_MAX, 12, "002147483647"},
        {7, -3, "7  "},
    };
    for (auto& c : casos)
        EXPECT_EQ(tomar(dados_texto_numeroParaTexto(c.numero, c.largura)), c.texto)
            << c.numero << " " << c.largura;
    EXPECT_EQ(dados_texto_numeroParaTexto(1, 2000000000), nullptr);
    EXPECT_EQ(dados_texto_numeroParaTexto(1, INT32_MIN), nullptr);
}

TEST(DadosTexto, ParteContaCaracteres) {
    struct {
        const char* texto;
        longo inicio, fim;
        const char* parte;
    } casos[] = {
        {"abcdef", 1, 3, "bc"},
        {"abcdef", 0, 6, "abcdef"},
        {"abcdef", 2, 100, "cdef"}, // fim beyond the text: to the end
        {"abcdef", 3, 1, "def"},    // fim before inicio: to the end
        {"abcdef", 3, 3, ""},       // fim at inicio: nothing
        {ACAO, 1, 3, "\xc3\xa7\xc3\xa3"},
        {ACAO, 2, 4, "\xc3\xa3o"},
        {ACAO, 3, 9, "o"},
        {"abc", 3, 4, "<null>"}, // no character at inicio
        {"abc", -1, 2, "<null>"},
        {"", 0, 1, "<null>"},
        {nullptr, 0, 1, "<null>"},
    };
    for (auto& c : casos)
        EXPECT_EQ(tomar(dados_texto_parte(c.texto, c.inicio, c.fim)), c.parte)
            << (c.texto ? c.texto : "null") << " " << c.inicio << " " << c.fim;
}

TEST(DadosTexto, Posicao) {
    struct {
        const char* texto;
        const char* busca;
        longo inicio;
        char direcao;
        longo resultado;
    } casos[] = {
        {"abcabc", "bc", 0, 'F', 1},
        {"abcabc", "bc", 2, 'F', 4},
        {"abcabc", "bc", 5, 'F', -1},
        {"abcabc", "bc", 9, 'F', -1},
        {"abcabc", "x", 0, 'F', -1},
        {"abcabc", "", 3, 'F', 0}, // empty: 0 forward
        {"abcabc", "", 3, 'T', 6}, // empty: byte length backward
        {ACAO, "", 0, 'T', 6},
        {"abcabc", "bc", 0, 'T', 4}, // 0 means from the end
        {"abcabc", "bc", 3, 'T', 1},
        {"abcabc", "ab", 0, 'T', 3},
        {"abcabc", "ab", 2, 'T', 0}, // an occurrence at the very start is found
        {"abcabc", "abc", 0, 'T', 3},
        {"abcabc", "c", -1, 'F', 5}, // negative: bytes back from the end
        {"abcabc", "c", -4, 'F', 2},
        {"abcabc", "a", -12, 'F', 0},
        {ACAO, "o", 0, 'F', 3},        // result in characters
        {ACAO, "\xc3\xa3", 2, 'F', 2}, // inicio in characters
        {ACAO, "\xc3\xa7", 2, 'F', -1},
        {ACAO, "\xc3\xa3", 2, 'T', 2}, // backward from a character after a 2-byte one
        {ACAO, "o", 4, 'F', -1},
        {ACAO, "a", 0, 'T', 0},
        {"", "a", 0, 'F', -1},
        {"", "a", -3, 'F', -1},
        {nullptr, "a", 0, 'F', -1},
        {"a", nullptr, 0, 'F', -1},
    };
    for (auto& c : casos)
        EXPECT_EQ(dados_texto_posicao(c.texto, c.busca, c.inicio, c.direcao), c.resultado)
            << (c.texto ? c.texto : "null") << " / " << (c.busca ? c.busca : "null") << " "
            << c.inicio << " " << c.direcao;
}

} // namespace
