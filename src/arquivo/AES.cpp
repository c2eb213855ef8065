/*
 * Implements AES block encryption and decryption for 128-, 192- and 256-bit keys with lookup
 * tables built at compile time and, on x86, a second path through the processor's AES
 * instructions. makeKey must run before any block call: it sets the round count, expands the
 * encryption round keys into rk and, when decryption is asked for, derives the equivalent-inverse
 * keys into dk. encrypt and decrypt take one block as four words whose first row sits in the most
 * significant byte. encryptBlocks and decryptBlocks transform runs of 16-byte blocks in place,
 * choosing on each call between table rounds and instructions from one process-wide flag; both
 * paths read each four-byte group as a little-endian word, so they produce the same bytes.
 */
#include "arquivo/AES.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
// The instruction path is compiled only on x86 targets; elsewhere the block calls always use the
// tables and temInstrucoes reports false.
#define AES_X86 1
#include <tmmintrin.h>
#include <wmmintrin.h>
#else
#define AES_X86 0
#endif

// The round tables are derived at compile time from the field arithmetic of FIPS-197: the S-box
// is the multiplicative inverse in GF(2^8) followed by the affine map, and each Te/Td word holds
// one S-box (or inverse S-box) output already multiplied by a MixColumns (InvMixColumns) column.
// Words hold a state column with its first row in the most significant byte.

namespace {

// Multiplication by x in GF(2^8): shift left and, when the top bit falls out, reduce with the low
// byte of the AES polynomial, e.g. xtime(0x80) = 0x00 ^ 0x1b = 0x1b.
constexpr uint8_t xtime(uint8_t x) {
    return (uint8_t)((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

// Shift-and-add over the field: each set bit of b adds the current a, and a is doubled with xtime
// per bit; b loses a bit per pass, so the loop runs at most eight times.
constexpr uint8_t multiplicar(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

constexpr uint8_t rotl8(uint8_t x, int n) {
    return (uint8_t)((x << n) | (x >> (8 - n)));
}
constexpr uint32_t rotr32(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Te[0..3] fuse SubBytes and MixColumns for each of the four rows; Te[4] (Td[4]) holds the plain
// S-box (inverse S-box) byte repeated in every byte, so a mask picks it out for any row.
struct Tabelas {
    uint8_t S[256];
    uint8_t Si[256];
    uint32_t Te[5][256];
    uint32_t Td[5][256];
};

constexpr Tabelas gerarTabelas() {
    Tabelas t{};
    // Powers of the generator 3 enumerate every non-zero element, which gives the inverses.
    uint8_t potencia[256] = {}, logaritmo[256] = {};
    uint8_t x = 1;
    // 255 powers cover the 255 non-zero elements exactly once, so logaritmo is filled for every v
    // but 0, which the next loop treats apart.
    for (int i = 0; i < 255; i++) {
        potencia[i] = x;
        logaritmo[x] = (uint8_t)i;
        x = multiplicar(x, 3);
    }
    for (int v = 0; v < 256; v++) {
        // The inverse of 3^i is 3^(255-i); the modulo turns v = 1 (logaritmo 0) into index 0
        // instead of the unset potencia[255].
        uint8_t inverso = v == 0 ? 0 : potencia[(255 - logaritmo[v]) % 255];
        // The affine map; for v = 0 the inverse is 0, so S[0] = 0x63, and Si is filled as the
        // exact inverse of S in the same pass.
        uint8_t s = (uint8_t)(inverso ^ rotl8(inverso, 1) ^ rotl8(inverso, 2) ^ rotl8(inverso, 3) ^
                              rotl8(inverso, 4) ^ 0x63);
        t.S[v] = s;
        t.Si[s] = (uint8_t)v;
    }
    for (int v = 0; v < 256; v++) {
        uint8_t s = t.S[v], si = t.Si[v];
        // MixColumns column {2,1,1,3} applied to s, first row in the top byte; d is InvMixColumns
        // column {0e,09,0d,0b} applied to the inverse S-box output.
        uint32_t e = (uint32_t)multiplicar(s, 2) << 24 | (uint32_t)s << 16 | (uint32_t)s << 8 |
                     multiplicar(s, 3);
        uint32_t d = (uint32_t)multiplicar(si, 0x0e) << 24 | (uint32_t)multiplicar(si, 0x09) << 16 |
                     (uint32_t)multiplicar(si, 0x0d) << 8 | multiplicar(si, 0x0b);
        for (int k = 0; k < 4; k++) {
            // Each further table is the same word rotated a row further, which lets a round use
            // one lookup per row; k = 0 is kept apart so rotr32 is never asked to shift by 32.
            t.Te[k][v] = k == 0 ? e : rotr32(e, 8 * k);
            t.Td[k][v] = k == 0 ? d : rotr32(d, 8 * k);
        }
        // Multiplying by 0x01010101 copies the byte into all four, e.g. 0x63 becomes 0x63636363.
        t.Te[4][v] = s * 0x01010101u;
        t.Td[4][v] = si * 0x01010101u;
    }
    return t;
}

// Being constexpr, the whole table set is computed by the compiler; the pointers below are only
// short names for its rows.
constexpr Tabelas T = gerarTabelas();
const uint32_t* const Te0 = T.Te[0];
const uint32_t* const Te1 = T.Te[1];
const uint32_t* const Te2 = T.Te[2];
const uint32_t* const Te3 = T.Te[3];
const uint32_t* const Te4 = T.Te[4];
const uint32_t* const Td0 = T.Td[0];
const uint32_t* const Td1 = T.Td[1];
const uint32_t* const Td2 = T.Td[2];
const uint32_t* const Td3 = T.Td[3];
const uint32_t* const Td4 = T.Td[4];

// Used by the block paths only: byte p[0] lands in the least significant byte, so the fourth byte
// of each group becomes the column's first row.
inline uint32_t carregarLE(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline void guardarLE(unsigned char* p, uint32_t v) {
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

inline uint32_t b0(uint32_t w) {
    return w >> 24;
}
inline uint32_t b1(uint32_t w) {
    return (w >> 16) & 0xff;
}
inline uint32_t b2(uint32_t w) {
    return (w >> 8) & 0xff;
}
inline uint32_t b3(uint32_t w) {
    return w & 0xff;
}

// One block, state in s[0..3], round keys k; the encryption rounds of FIPS-197.
inline void cifrar(const uint32_t* k, int Nr, uint32_t s[4]) {
    // Initial AddRoundKey with the first four key words, then Nr - 1 full rounds and a final round
    // without MixColumns.
    uint32_t s0 = s[0] ^ k[0], s1 = s[1] ^ k[1], s2 = s[2] ^ k[2], s3 = s[3] ^ k[3];
    for (int r = 1; r < Nr; r++) {
        k += 4;
        // ShiftRows is done by picking row r of column c + r: output column 0 reads row 0 of s0,
        // row 1 of s1, row 2 of s2, row 3 of s3.
        uint32_t t0 = Te0[b0(s0)] ^ Te1[b1(s1)] ^ Te2[b2(s2)] ^ Te3[b3(s3)] ^ k[0];
        uint32_t t1 = Te0[b0(s1)] ^ Te1[b1(s2)] ^ Te2[b2(s3)] ^ Te3[b3(s0)] ^ k[1];
        uint32_t t2 = Te0[b0(s2)] ^ Te1[b1(s3)] ^ Te2[b2(s0)] ^ Te3[b3(s1)] ^ k[2];
        uint32_t t3 = Te0[b0(s3)] ^ Te1[b1(s0)] ^ Te2[b2(s1)] ^ Te3[b3(s2)] ^ k[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    k += 4;
    // The last round has no MixColumns, so each row takes only its masked byte of Te4 (a plain
    // S-box output).
    s[0] = (Te4[b0(s0)] & 0xff000000) ^ (Te4[b1(s1)] & 0x00ff0000) ^ (Te4[b2(s2)] & 0x0000ff00) ^
           (Te4[b3(s3)] & 0x000000ff) ^ k[0];
    s[1] = (Te4[b0(s1)] & 0xff000000) ^ (Te4[b1(s2)] & 0x00ff0000) ^ (Te4[b2(s3)] & 0x0000ff00) ^
           (Te4[b3(s0)] & 0x000000ff) ^ k[1];
    s[2] = (Te4[b0(s2)] & 0xff000000) ^ (Te4[b1(s3)] & 0x00ff0000) ^ (Te4[b2(s0)] & 0x0000ff00) ^
           (Te4[b3(s1)] & 0x000000ff) ^ k[2];
    s[3] = (Te4[b0(s3)] & 0xff000000) ^ (Te4[b1(s0)] & 0x00ff0000) ^ (Te4[b2(s1)] & 0x0000ff00) ^
           (Te4[b3(s2)] & 0x000000ff) ^ k[3];
}

// Equivalent inverse cipher: the same shape as the encryption rounds, with the decryption keys.
inline void decifrar(const uint32_t* k, int Nr, uint32_t s[4]) {
    uint32_t s0 = s[0] ^ k[0], s1 = s[1] ^ k[1], s2 = s[2] ^ k[2], s3 = s[3] ^ k[3];
    for (int r = 1; r < Nr; r++) {
        k += 4;
        // InvShiftRows shifts the other way, so row r comes from column c - r: s3, s2, s1 for rows
        // 1 to 3 of column 0.
        uint32_t t0 = Td0[b0(s0)] ^ Td1[b1(s3)] ^ Td2[b2(s2)] ^ Td3[b3(s1)] ^ k[0];
        uint32_t t1 = Td0[b0(s1)] ^ Td1[b1(s0)] ^ Td2[b2(s3)] ^ Td3[b3(s2)] ^ k[1];
        uint32_t t2 = Td0[b0(s2)] ^ Td1[b1(s1)] ^ Td2[b2(s0)] ^ Td3[b3(s3)] ^ k[2];
        uint32_t t3 = Td0[b0(s3)] ^ Td1[b1(s2)] ^ Td2[b2(s1)] ^ Td3[b3(s0)] ^ k[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    k += 4;
    s[0] = (Td4[b0(s0)] & 0xff000000) ^ (Td4[b1(s3)] & 0x00ff0000) ^ (Td4[b2(s2)] & 0x0000ff00) ^
           (Td4[b3(s1)] & 0x000000ff) ^ k[0];
    s[1] = (Td4[b0(s1)] & 0xff000000) ^ (Td4[b1(s0)] & 0x00ff0000) ^ (Td4[b2(s3)] & 0x0000ff00) ^
           (Td4[b3(s2)] & 0x000000ff) ^ k[1];
    s[2] = (Td4[b0(s2)] & 0xff000000) ^ (Td4[b1(s1)] & 0x00ff0000) ^ (Td4[b2(s0)] & 0x0000ff00) ^
           (Td4[b3(s3)] & 0x000000ff) ^ k[2];
    s[3] = (Td4[b0(s3)] & 0xff000000) ^ (Td4[b1(s2)] & 0x00ff0000) ^ (Td4[b2(s1)] & 0x0000ff00) ^
           (Td4[b3(s0)] & 0x000000ff) ^ k[3];
}

// Two blocks at once: their table lookups are independent, so the processor overlaps them.
inline void decifrarDois(const uint32_t* k, int Nr, uint32_t a[4], uint32_t b[4]) {
    // Both blocks go through the same key word at each step, so k advances once per round for the
    // pair.
    uint32_t a0 = a[0] ^ k[0], a1 = a[1] ^ k[1], a2 = a[2] ^ k[2], a3 = a[3] ^ k[3];
    uint32_t c0 = b[0] ^ k[0], c1 = b[1] ^ k[1], c2 = b[2] ^ k[2], c3 = b[3] ^ k[3];
    for (int r = 1; r < Nr; r++) {
        k += 4;
        uint32_t t0 = Td0[b0(a0)] ^ Td1[b1(a3)] ^ Td2[b2(a2)] ^ Td3[b3(a1)] ^ k[0];
        uint32_t t1 = Td0[b0(a1)] ^ Td1[b1(a0)] ^ Td2[b2(a3)] ^ Td3[b3(a2)] ^ k[1];
        uint32_t t2 = Td0[b0(a2)] ^ Td1[b1(a1)] ^ Td2[b2(a0)] ^ Td3[b3(a3)] ^ k[2];
        uint32_t t3 = Td0[b0(a3)] ^ Td1[b1(a2)] ^ Td2[b2(a1)] ^ Td3[b3(a0)] ^ k[3];
        uint32_t u0 = Td0[b0(c0)] ^ Td1[b1(c3)] ^ Td2[b2(c2)] ^ Td3[b3(c1)] ^ k[0];
        uint32_t u1 = Td0[b0(c1)] ^ Td1[b1(c0)] ^ Td2[b2(c3)] ^ Td3[b3(c2)] ^ k[1];
        uint32_t u2 = Td0[b0(c2)] ^ Td1[b1(c1)] ^ Td2[b2(c0)] ^ Td3[b3(c3)] ^ k[2];
        uint32_t u3 = Td0[b0(c3)] ^ Td1[b1(c2)] ^ Td2[b2(c1)] ^ Td3[b3(c0)] ^ k[3];
        a0 = t0, a1 = t1, a2 = t2, a3 = t3;
        c0 = u0, c1 = u1, c2 = u2, c3 = u3;
    }
    k += 4;
    a[0] = (Td4[b0(a0)] & 0xff000000) ^ (Td4[b1(a3)] & 0x00ff0000) ^ (Td4[b2(a2)] & 0x0000ff00) ^
           (Td4[b3(a1)] & 0x000000ff) ^ k[0];
    a[1] = (Td4[b0(a1)] & 0xff000000) ^ (Td4[b1(a0)] & 0x00ff0000) ^ (Td4[b2(a3)] & 0x0000ff00) ^
           (Td4[b3(a2)] & 0x000000ff) ^ k[1];
    a[2] = (Td4[b0(a2)] & 0xff000000) ^ (Td4[b1(a1)] & 0x00ff0000) ^ (Td4[b2(a0)] & 0x0000ff00) ^
           (Td4[b3(a3)] & 0x000000ff) ^ k[2];
    a[3] = (Td4[b0(a3)] & 0xff000000) ^ (Td4[b1(a2)] & 0x00ff0000) ^ (Td4[b2(a1)] & 0x0000ff00) ^
           (Td4[b3(a0)] & 0x000000ff) ^ k[3];
    b[0] = (Td4[b0(c0)] & 0xff000000) ^ (Td4[b1(c3)] & 0x00ff0000) ^ (Td4[b2(c2)] & 0x0000ff00) ^
           (Td4[b3(c1)] & 0x000000ff) ^ k[0];
    b[1] = (Td4[b0(c1)] & 0xff000000) ^ (Td4[b1(c0)] & 0x00ff0000) ^ (Td4[b2(c3)] & 0x0000ff00) ^
           (Td4[b3(c2)] & 0x000000ff) ^ k[1];
    b[2] = (Td4[b0(c2)] & 0xff000000) ^ (Td4[b1(c1)] & 0x00ff0000) ^ (Td4[b2(c0)] & 0x0000ff00) ^
           (Td4[b3(c3)] & 0x000000ff) ^ k[2];
    b[3] = (Td4[b0(c3)] & 0xff000000) ^ (Td4[b1(c2)] & 0x00ff0000) ^ (Td4[b2(c1)] & 0x0000ff00) ^
           (Td4[b3(c0)] & 0x000000ff) ^ k[3];
}

// InvMixColumns of one round-key word: Td applies InvSubBytes first, so feed it S-box outputs.
inline uint32_t misturaInversa(uint32_t w) {
    // Td0 applies the inverse S-box before its column, and Si[S[b]] = b, so this yields
    // InvMixColumns of w itself.
    return Td0[T.S[b0(w)]] ^ Td1[T.S[b1(w)]] ^ Td2[T.S[b2(w)]] ^ Td3[T.S[b3(w)]];
}

} // namespace

// Nr 0 and zeroed keys mark an object not yet given a key.
AES::AES() : Nr(0), rk{}, dk{} {}

AES::~AES() {
    // Not a plain memset: stores to memory about to be released may be dropped by the compiler.
    volatile unsigned int* e = rk;
    volatile unsigned int* d = dk;
    // 60 words is the largest schedule, 4 x (14 + 1) for a 256-bit key, so every key word in both
    // arrays is cleared.
    for (int i = 0; i < 60; i++) e[i] = d[i] = 0;
    *(volatile int*)&Nr = 0;
}

// Big-endian per group: the first byte of each four becomes the most significant byte, the row-0
// layout encrypt and decrypt expect.
void AES::byte2int(const unsigned char* bytes, unsigned int* palavras) {
    for (int i = 0; i < 4; i++, bytes += 4)
        palavras[i] = (unsigned int)bytes[0] << 24 | (unsigned int)bytes[1] << 16 |
                      (unsigned int)bytes[2] << 8 | bytes[3];
}

void AES::int2byte(const unsigned int* palavras, unsigned char* bytes) {
    for (int i = 0; i < 4; i++, bytes += 4) {
        bytes[0] = (unsigned char)(palavras[i] >> 24);
        bytes[1] = (unsigned char)(palavras[i] >> 16);
        bytes[2] = (unsigned char)(palavras[i] >> 8);
        bytes[3] = (unsigned char)palavras[i];
    }
}

void AES::makeKey(const unsigned char* chave, unsigned int bits, unsigned int direcao) {
    // Sizes 16, 24 and 32 are taken as bytes and turned into bits; any other value outside 128,
    // 192 and 256 throws a string literal.
    if (bits == 16 || bits == 24 || bits == 32) bits *= 8;
    if (bits != 128 && bits != 192 && bits != 256) throw "Invalid AES key size";
    int dir = (int)direcao;
    assert(dir >= DIR_NONE && dir <= DIR_BOTH);
    // 128 bits gives 10 rounds, 192 gives 12, 256 gives 14; Nr is set before the early return so
    // expandirChave and derivarChavesDecifrar can rely on it.
    Nr = (int)bits / 32 + 6;
    // With DIR_NONE, or an out-of-range direction in a build without asserts, only Nr changes and
    // no round keys are written.
    if (dir <= DIR_NONE || dir > DIR_BOTH) return;
    expandirChave(chave, (int)bits / 32);
    // Decryption keys are built from rk, so the encryption expansion above always runs first, even
    // when only decryption is asked for.
    if (dir >= DIR_DECRYPT) derivarChavesDecifrar();
}

// FIPS-197 section 5.2.
void AES::expandirChave(const unsigned char* chave, int Nk) {
    // The key bytes become Nk words, first byte most significant; chave must hold 4 x Nk bytes.
    for (int i = 0; i < Nk; i++)
        rk[i] = (uint32_t)chave[4 * i] << 24 | (uint32_t)chave[4 * i + 1] << 16 |
                (uint32_t)chave[4 * i + 2] << 8 | chave[4 * i + 3];
    uint32_t rcon = 0x01;
    // Fills 4 x (Nr + 1) words: 44, 52 or 60.
    for (int i = Nk; i < 4 * (Nr + 1); i++) {
        uint32_t w = rk[i - 1];
        if (i % Nk == 0) {
            // RotWord then SubWord, then the round constant in the first row.
            w = (Te4[b1(w)] & 0xff000000) ^ (Te4[b2(w)] & 0x00ff0000) ^ (Te4[b3(w)] & 0x0000ff00) ^
                (Te4[b0(w)] & 0x000000ff) ^ rcon << 24;
            // Round constants go 01, 02, 04 up to 80, then 1b and 36 as xtime reduces.
            rcon = xtime((uint8_t)rcon);
        } else if (Nk > 6 && i % Nk == 4) {
            // Only 256-bit keys (Nk = 8) get this extra SubWord, with no rotation and no round
            // constant, halfway through each group of eight words.
            w = (Te4[b0(w)] & 0xff000000) ^ (Te4[b1(w)] & 0x00ff0000) ^ (Te4[b2(w)] & 0x0000ff00) ^
                (Te4[b3(w)] & 0x000000ff);
        }
        rk[i] = rk[i - Nk] ^ w;
    }
}

// Equivalent inverse cipher (FIPS-197 section 5.3.5): round keys in reverse order, the inner
// ones passed through InvMixColumns.
void AES::derivarChavesDecifrar() {
    assert(Nr == 10 || Nr == 12 || Nr == 14);
    // Round r of dk is round Nr - r of rk, so decrypting starts from the last encryption key.
    for (int r = 0; r <= Nr; r++)
        for (int c = 0; c < 4; c++) dk[4 * r + c] = rk[4 * (Nr - r) + c];
    // The first and last four words, the outer AddRoundKey steps, stay untouched; every inner word
    // gets InvMixColumns.
    for (int i = 4; i < 4 * Nr; i++) dk[i] = misturaInversa(dk[i]);
}

void AES::encrypt(const unsigned int* entrada, unsigned int* saida) {
    uint32_t s[4] = {entrada[0], entrada[1], entrada[2], entrada[3]};
    cifrar(rk, Nr, s);
    memcpy(saida, s, sizeof s);
}

void AES::decrypt(const unsigned int* entrada, unsigned int* saida) {
    uint32_t s[4] = {entrada[0], entrada[1], entrada[2], entrada[3]};
    decifrar(dk, Nr, s);
    memcpy(saida, s, sizeof s);
}

void AES::encryptBlocksTabela(unsigned char* blocos, size_t n) {
    // Each block is transformed in place and independently of the others, with no chaining between
    // blocks.
    for (; n > 0; n--, blocos += 16) {
        uint32_t s[4];
        for (int i = 0; i < 4; i++) s[i] = carregarLE(blocos + 4 * i);
        cifrar(rk, Nr, s);
        for (int i = 0; i < 4; i++) guardarLE(blocos + 4 * i, s[i]);
    }
}

void AES::decryptBlocksTabela(unsigned char* blocos, size_t n) {
    // Pairs go through decifrarDois; an odd last block goes alone, e.g. n = 5 makes two pairs and
    // one single.
    for (; n >= 2; n -= 2, blocos += 32) {
        uint32_t a[4], b[4];
        for (int i = 0; i < 4; i++) a[i] = carregarLE(blocos + 4 * i);
        for (int i = 0; i < 4; i++) b[i] = carregarLE(blocos + 16 + 4 * i);
        decifrarDois(dk, Nr, a, b);
        for (int i = 0; i < 4; i++) guardarLE(blocos + 4 * i, a[i]);
        for (int i = 0; i < 4; i++) guardarLE(blocos + 16 + 4 * i, b[i]);
    }
    if (n) {
        uint32_t s[4];
        for (int i = 0; i < 4; i++) s[i] = carregarLE(blocos + 4 * i);
        decifrar(dk, Nr, s);
        for (int i = 0; i < 4; i++) guardarLE(blocos + 4 * i, s[i]);
    }
}

#if AES_X86

namespace {

#define INSTRUCOES_AES __attribute__((target("aes,ssse3")))

// The instructions work on the state in FIPS-197 byte order, column after column with the first
// row first. The layer stores each column as a little-endian word, so the bytes of each group of
// four are reversed on the way in and out; a round-key word, first row in its most significant
// byte, is the same column byte-swapped.
INSTRUCOES_AES inline __m128i inverterPalavras(__m128i x) {
    // Reverses the bytes within each group of four, turning each little-endian word into the
    // column's FIPS-197 byte order and back.
    return _mm_shuffle_epi8(x, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
}

INSTRUCOES_AES inline void carregarChaves(const uint32_t* k, int Nr, __m128i* chaves) {
    // Byte-swapping puts the first row in the lowest byte, where the instructions expect it.
    for (int r = 0; r <= Nr; r++)
        chaves[r] = _mm_setr_epi32(
            (int)__builtin_bswap32(k[4 * r]), (int)__builtin_bswap32(k[4 * r + 1]),
            (int)__builtin_bswap32(k[4 * r + 2]), (int)__builtin_bswap32(k[4 * r + 3]));
}

// Eight blocks at a time: each round instruction has a latency of several cycles but starts
// every cycle, so independent blocks fill the pipeline.
template <bool cifra>
INSTRUCOES_AES void blocosComInstrucoes(const uint32_t* k, int Nr, unsigned char* blocos,
                                        size_t n) {
    // 15 entries hold the round keys of the longest schedule, Nr = 14.
    __m128i chaves[15];
    carregarChaves(k, Nr, chaves);
    while (n > 0) {
        // Batches of up to eight, with the remainder in the last one, e.g. n = 19 runs as 8, 8 and
        // 3.
        const size_t lote = n < 8 ? n : 8;
        __m128i x[8];
        for (size_t i = 0; i < lote; i++)
            x[i] = _mm_xor_si128(
                inverterPalavras(_mm_loadu_si128((const __m128i*)(blocos + 16 * i))), chaves[0]);
        // The round loop is outside the block loop, so successive instructions work on different
        // blocks and do not wait on each other.
        for (int r = 1; r < Nr; r++)
            for (size_t i = 0; i < lote; i++)
                x[i] =
                    cifra ? _mm_aesenc_si128(x[i], chaves[r]) : _mm_aesdec_si128(x[i], chaves[r]);
        for (size_t i = 0; i < lote; i++) {
            x[i] = cifra ? _mm_aesenclast_si128(x[i], chaves[Nr])
                         : _mm_aesdeclast_si128(x[i], chaves[Nr]);
            _mm_storeu_si128((__m128i*)(blocos + 16 * i), inverterPalavras(x[i]));
        }
        blocos += 16 * lote;
        n -= lote;
    }
}

bool processadorTemAES() {
    static const bool tem = __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3");
    return tem;
}

// Set at static initialisation from the processor check; being atomic, it can be read by block
// calls while usarInstrucoes changes it on another thread.
std::atomic<bool> usarAES{processadorTemAES()};

} // namespace

bool AES::temInstrucoes() {
    return processadorTemAES();
}

void AES::usarInstrucoes(bool usar) {
    // The instructions can be switched off at any time but switched on only where the processor
    // reports both AES and SSSE3.
    usarAES = usar && processadorTemAES();
}

void AES::encryptBlocks(unsigned char* blocos, size_t n) {
    // The flag is read on each call, so a change by usarInstrucoes takes effect on the next call;
    // the one-block encrypt and decrypt always use the tables.
    if (usarAES)
        blocosComInstrucoes<true>(rk, Nr, blocos, n);
    else
        encryptBlocksTabela(blocos, n);
}

// The decryption keys are those of the equivalent inverse cipher, which is what the
// instructions' decryption rounds expect.
void AES::decryptBlocks(unsigned char* blocos, size_t n) {
    // dk is used directly because its inner keys have already been through InvMixColumns, the form
    // the decryption instruction rounds take.
    if (usarAES)
        blocosComInstrucoes<false>(dk, Nr, blocos, n);
    else
        decryptBlocksTabela(blocos, n);
}

#else

// Without the x86 path the switch is ignored and the table rounds are always used.
bool AES::temInstrucoes() {
    return false;
}

void AES::usarInstrucoes(bool) {}

void AES::encryptBlocks(unsigned char* blocos, size_t n) {
    encryptBlocksTabela(blocos, n);
}

void AES::decryptBlocks(unsigned char* blocos, size_t n) {
    decryptBlocksTabela(blocos, n);
}

#endif
