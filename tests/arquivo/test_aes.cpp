// The AES block cipher against the FIPS-197 appendix vectors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arquivo/AES.h"

namespace {

// Reads the string two hex digits at a time, so "2b7e" gives {0x2b, 0x7e}; a trailing odd digit is
// dropped, because the loop stops when i + 1 reaches the length.
std::vector<unsigned char> hex(const std::string& s) {
    std::vector<unsigned char> b;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        b.push_back((unsigned char)std::stoi(s.substr(i, 2), nullptr, 16));
    return b;
}

// Hex strings for key, plaintext and ciphertext; the key's length alone picks the key size: 32, 48
// or 64 digits give 128, 192 or 256 bits.
struct Vetor {
    const char* chave;
    const char* claro;
    const char* cifrado;
};

// FIPS-197 Appendix B and Appendix C.1 to C.3.
const Vetor VETORES[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

// Each vector is encrypted and then decrypted on one key schedule. The block passes through
// byte2int and int2byte, so both the cipher and the word packing must agree with the standard.
TEST(AES, VetoresDoPadraoCiframEDecifram) {
    for (const Vetor& v : VETORES) {
        std::vector<unsigned char> chave = hex(v.chave), claro = hex(v.claro),
                                   cifrado = hex(v.cifrado);
        AES aes;
        // makeKey takes a bit count (16 bytes × 8 = 128), while keySize is expected back in bytes.
        aes.makeKey(chave.data(), (unsigned)chave.size() * 8, AES::DIR_BOTH);
        EXPECT_EQ(aes.keySize(), chave.size()) << v.chave;
        unsigned int palavras[4];
        unsigned char saida[16];
        aes.byte2int(claro.data(), palavras);
        aes.encrypt(palavras, palavras); // in place
        aes.int2byte(palavras, saida);
        EXPECT_EQ(0, memcmp(saida, cifrado.data(), 16)) << v.chave;
        aes.decrypt(palavras, palavras);
        aes.int2byte(palavras, saida);
        EXPECT_EQ(0, memcmp(saida, claro.data(), 16)) << v.chave;
    }
}

// byte2int packs each four bytes big-endian, {1, 2, 3, 4} giving 0x01020304, and int2byte must
// restore the exact bytes.
TEST(AES, PalavrasTemOPrimeiroByteComoMaisSignificativo) {
    AES aes;
    const unsigned char b[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    unsigned int p[4];
    aes.byte2int(b, p);
    EXPECT_EQ(p[0], 0x01020304u);
    EXPECT_EQ(p[3], 0x0d0e0f10u);
    unsigned char volta[16];
    aes.int2byte(p, volta);
    EXPECT_EQ(0, memcmp(b, volta, 16));
}

// The layer's layout: words stored little-endian, so each group of four bytes is reversed.
TEST(AES, BlocosDaCamadaInvertemOsBytesDeCadaPalavra) {
    std::vector<unsigned char> chave = hex("000102030405060708090a0b0c0d0e0f");
    // The C.1 plaintext with each word's bytes reversed: 00112233 becomes 33221100.
    std::vector<unsigned char> bloco = hex("3322110077665544bbaa9988ffeeddcc");
    // The C.1 ciphertext reversed the same way: 69c4e0d8 becomes d8e0c469.
    std::vector<unsigned char> esperado = hex("d8e0c46930047b6a80b7cdd85ac5b470");
    AES aes;
    aes.makeKey(chave.data(), 128, AES::DIR_BOTH);
    aes.encryptBlocks(bloco.data(), 1);
    EXPECT_EQ(bloco, esperado);
    aes.decryptBlocks(bloco.data(), 1);
    EXPECT_EQ(bloco, hex("3322110077665544bbaa9988ffeeddcc"));
}

TEST(AES, LotesIguaisABlocoABloco) {
    std::vector<unsigned char> chave = hex("2b7e151628aed2a6abf7158809cf4f3c");
    AES aes;
    // As TamanhosDeChave checks, 16 is accepted in place of 128 and gives the 128-bit key.
    aes.makeKey(chave.data(), 16, AES::DIR_DECRYPT);
    // Counts of one, odd counts and eight. Each 16-byte slice of the batch must equal that slice
    // encrypted alone, and decrypting the batch must restore the data.
    for (size_t n : {1u, 2u, 3u, 5u, 8u}) {
        std::vector<unsigned char> dados(16 * n);
        // The fill depends on n, so each count sees different data: for n = 2 the bytes are 2, 9,
        // 16, and so on.
        for (size_t i = 0; i < dados.size(); i++) dados[i] = (unsigned char)(i * 7 + n);
        std::vector<unsigned char> lote = dados;
        aes.encryptBlocks(lote.data(), n);
        for (size_t k = 0; k < n; k++) {
            std::vector<unsigned char> um(dados.begin() + 16 * k, dados.begin() + 16 * k + 16);
            aes.encryptBlocks(um.data(), 1);
            EXPECT_TRUE(std::equal(um.begin(), um.end(), lote.begin() + 16 * k)) << n;
        }
        aes.decryptBlocks(lote.data(), n);
        EXPECT_EQ(lote, dados) << n;
    }
}

// The AES instructions give, block for block, what the lookup tables give, for every key size,
// random keys and data, and any number of blocks (the fast path works eight at a time).
TEST(AES, InstrucoesDoProcessadorIguaisAsTabelas) {
    // Only the table path exists on such a processor, so there is nothing to compare.
    if (!AES::temInstrucoes()) GTEST_SKIP() << "this processor has no AES instructions";
    // A xorshift generator with a fixed seed, so every run draws the same keys and data; each draw
    // is the state's top byte.
    uint32_t s = 2024;
    auto aleatorio = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (unsigned char)(s >> 24);
    };
    for (unsigned bits : {128u, 192u, 256u})
        for (int rodada = 0; rodada < 20; rodada++) {
            unsigned char chave[32];
            for (unsigned char& c : chave) c = aleatorio();
            AES aes;
            aes.makeKey(chave, bits, AES::DIR_BOTH);
            // The product is taken modulo 37 before adding one: round 0 gives 1 block, 12 gives 37
            // and 13 gives 3. Counts thus run from 1 to 37 and include ones that are not multiples
            // of eight.
            size_t n = 1 + (size_t)rodada * 3 % 37;
            std::vector<unsigned char> claro(16 * n);
            for (unsigned char& c : claro) c = aleatorio();
            std::vector<unsigned char> rapido = claro, tabela = claro;
            aes.encryptBlocks(rapido.data(), n);
            aes.encryptBlocksTabela(tabela.data(), n);
            ASSERT_EQ(rapido, tabela) << bits << " bits, round " << rodada;
            // Without this check, two paths that both left the data untouched would compare equal.
            ASSERT_NE(rapido, claro);
            aes.decryptBlocks(rapido.data(), n);
            aes.decryptBlocksTabela(tabela.data(), n);
            ASSERT_EQ(rapido, claro) << bits << " bits, round " << rodada;
            ASSERT_EQ(tabela, claro) << bits << " bits, round " << rodada;
        }
}

// Both the byte count and the bit count are accepted for each size, and both give the same key;
// the block stays 16 bytes.
TEST(AES, TamanhosDeChave) {
    struct Caso {
        unsigned bits, keyBits, keySize;
    } casos[] = {{16, 128, 16},  {128, 128, 16}, {24, 192, 24},
                 {192, 192, 24}, {32, 256, 32},  {256, 256, 32}};
    unsigned char chave[32] = {};
    for (const Caso& c : casos) {
        AES aes;
        aes.makeKey(chave, c.bits, AES::DIR_ENCRYPT);
        EXPECT_EQ(aes.keyBits(), c.keyBits) << c.bits;
        EXPECT_EQ(aes.keySize(), c.keySize) << c.bits;
        EXPECT_EQ(aes.blockBits(), 128u);
        EXPECT_EQ(aes.blockSize(), 16u);
    }
}

TEST(AES, TamanhoDeChaveInvalidoLanca) {
    unsigned char chave[64] = {};
    // Each value is neither a valid byte count nor a valid bit count. makeKey reports the error by
    // throwing a C string, and any value it accepts is recorded as a failure.
    for (unsigned bits : {0u, 8u, 15u, 17u, 64u, 127u, 129u, 255u, 384u, 512u}) {
        AES aes;
        try {
            aes.makeKey(chave, bits, AES::DIR_BOTH);
            ADD_FAILURE() << bits << " was accepted";
        } catch (const char* mensagem) {
            EXPECT_STREQ(mensagem, "Invalid AES key size");
        }
    }
}

#ifndef NDEBUG
// Built only when NDEBUG is not defined, because the failure this test expects comes from an
// assertion.
TEST(AESMorte, DirecaoInvalidaFalhaAAssercao) {
    // The threadsafe style runs the statement in a freshly started child, so the gtest threads do
    // not disturb the fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    unsigned char chave[16] = {};
    EXPECT_DEATH(
        {
            AES aes;
            aes.makeKey(chave, 128, 4);
        },
        "dir >= DIR_NONE && dir <= DIR_BOTH");
}
#endif

} // namespace
