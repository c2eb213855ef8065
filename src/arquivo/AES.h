// The block cipher of the encrypted layer: Rijndael as FIPS-197 defines it, 128-bit blocks,
// 128-, 192- or 256-bit keys, rounds run through lookup tables.
#pragma once

#include <cstddef>

// A 128-bit block cipher working on blocks of four 32-bit words.
class BlockCipher {
  public:
    virtual unsigned int blockBits() = 0;
    virtual unsigned int blockSize() = 0;
    virtual unsigned int keyBits() = 0;
    virtual unsigned int keySize() = 0;
    // Sixteen bytes to four words and back; the first byte of each group is the most significant.
    virtual void byte2int(const unsigned char* bytes, unsigned int* palavras) = 0;
    virtual void int2byte(const unsigned int* palavras, unsigned char* bytes) = 0;
    virtual void makeKey(const unsigned char* chave, unsigned int bits, unsigned int direcao) = 0;
    virtual void encrypt(const unsigned int* entrada, unsigned int* saida) = 0;
    virtual void decrypt(const unsigned int* entrada, unsigned int* saida) = 0;

  protected:
    ~BlockCipher() = default;
};

class AES : public BlockCipher {
  public:
    // Directions of makeKey: which round keys to prepare.
    enum { DIR_NONE = 0, DIR_ENCRYPT = 1, DIR_DECRYPT = 2, DIR_BOTH = 3 };

    AES();
    unsigned int blockBits() override { return 128; }
    unsigned int blockSize() override { return 16; }
    unsigned int keyBits() override { return (unsigned int)(Nr - 6) * 32; }
    unsigned int keySize() override { return (unsigned int)Nr * 4 - 24; }
    void byte2int(const unsigned char* bytes, unsigned int* palavras) override;
    void int2byte(const unsigned int* palavras, unsigned char* bytes) override;
    // bits: 16, 24, 32 or 128, 192, 256; anything else throws "Invalid AES key size".
    void makeKey(const unsigned char* chave, unsigned int bits, unsigned int direcao) override;
    // One block of four words; entrada and saida may be the same block.
    void encrypt(const unsigned int* entrada, unsigned int* saida) override;
    void decrypt(const unsigned int* entrada, unsigned int* saida) override;
    // Wipes the key schedule.
    virtual ~AES();

    // In place over n blocks of 16 bytes whose words are stored little-endian (the layout of
    // the encrypted layer): the same transformation as encrypt/decrypt on each block. They run on
    // the processor's AES instructions where it has them and they are in use.
    void encryptBlocks(unsigned char* blocos, size_t n);
    void decryptBlocks(unsigned char* blocos, size_t n);
    // The same through the lookup tables, always: the reference the instructions are held to.
    void encryptBlocksTabela(unsigned char* blocos, size_t n);
    void decryptBlocksTabela(unsigned char* blocos, size_t n);

    // Whether the processor has AES instructions, and whether encryptBlocks and decryptBlocks
    // use them (by default they do when it has them). For comparisons and benchmarks.
    static bool temInstrucoes();
    static void usarInstrucoes(bool usar);

  private:
    void expandirChave(const unsigned char* chave, int Nk);
    void derivarChavesDecifrar();

    int Nr;
    unsigned int rk[60]; // encryption round keys
    unsigned int dk[60]; // decryption round keys (equivalent inverse cipher)
};
