// Containers: the byte layout, the directory, member lookups and member streams.
#include "arquivo_fixture.h"

using namespace teste;

namespace {

// Writes members (name, bytes) into a plain memory container; the standard output it printed.
std::string escreverContainer(Memoria* m, const Membros& membros) {
    unsigned id = arquivo_criarArquivos(abrirMemoria(m, 'N'));
    EXPECT_NE(id, 0u);
    for (const auto& membro : membros) {
        _arquivo* a = arquivo_criarArquivo(id, membro.first.c_str());
        EXPECT_NE(a, nullptr);
        if (!a) continue;
        EXPECT_EQ(a->escrever(a, membro.second.data(), (uint32_t)membro.second.size()),
                  membro.second.size());
        EXPECT_EQ(a->tamanho(a), membro.second.size());
        a->fechar(a);
    }
    // Finalizing prints one "name, N bytes finalizados" line per member, so stdout is captured and
    // returned for the caller to compare.
    testing::internal::CaptureStdout();
    EXPECT_EQ(arquivo_finalizarArquivos(id), nullptr);
    return testing::internal::GetCapturedStdout();
}

// The source is closed here only when opening fails, so every refused case leaves the memory's
// count of open streams at zero; on success it is left to the container.
unsigned abrirContainer(Memoria* m) {
    _arquivo* fonte = abrirMemoria(m, 'S');
    unsigned id = arquivo_lerArquivos(fonte);
    if (!id) fonte->fechar(fonte);
    return id;
}

Bytes texto(const char* s) {
    return Bytes(s, s + strlen(s));
}

TEST_F(Arquivos, ExemploDeVinteEQuatroBytes) {
    Memoria m;
    std::string saida = escreverContainer(&m, {{"a", texto("xyz")}, {"B", texto("12345")}});
    // Member bytes come first, stored back to back. A directory follows with one entry per member:
    // a 4-byte little-endian end offset, a 1-byte name length, then the name. The last 4 bytes
    // give where the directory starts, 8 here: "xyz" ends at 3, "12345" at 8.
    const unsigned char esperado[24] = {'x', 'y', 'z', '1', '2', '3', '4', '5', 3, 0, 0, 0,
                                        1,   'a', 8,   0,   0,   0,   1,   'B', 8, 0, 0, 0};
    EXPECT_EQ(m.bytes, Bytes(esperado, esperado + 24));
    EXPECT_EQ(saida, "a, 3 bytes finalizados\nB, 5 bytes finalizados\n");
    EXPECT_EQ(m.abertos, 0); // finalizing closed the destination

    unsigned id = abrirContainer(&m);
    ASSERT_NE(id, 0u);
    // Lookup ignores case, so "b" finds the member written as "B" and "A" finds "a".
    _arquivo* b = arquivo_lerArquivo(id, "b");
    _arquivo* a = arquivo_lerArquivo(id, "A");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b->tamanho(b), 5u);
    EXPECT_EQ(lerTudo(b, 2), texto("12345"));
    EXPECT_EQ(lerTudo(a), texto("xyz"));
    a->fechar(a);
    b->fechar(b);
    EXPECT_EQ(arquivo_lerArquivo(id, "c"), nullptr);
    EXPECT_EQ(arquivo_lerArquivo(id, nullptr), nullptr);
}

TEST_F(Arquivos, MembrosAbertosJuntosTemPosicoesIndependentes) {
    Memoria m;
    escreverContainer(&m,
                      {{"um", texto("abcdefghij")}, {"dois", texto("0123456789")}, {"vazio", {}}});
    unsigned id = abrirContainer(&m);
    ASSERT_NE(id, 0u);
    _arquivo* p = arquivo_lerArquivo(id, "um");
    // The same member opened twice gives two streams whose positions move apart, as the reads
    // below show.
    _arquivo* q = arquivo_lerArquivo(id, "UM");
    _arquivo* r = arquivo_lerArquivo(id, "dois");
    unsigned char b[4];
    ASSERT_EQ(p->ler(p, b, 3), 3u);
    ASSERT_EQ(r->ler(r, b, 2), 2u);
    EXPECT_EQ(p->posicao(p), 3u);
    EXPECT_EQ(q->posicao(q), 0u);
    EXPECT_EQ(r->posicao(r), 2u);
    ASSERT_EQ(q->ler(q, b, 4), 4u);
    EXPECT_EQ(Bytes(b, b + 4), texto("abcd"));
    ASSERT_EQ(p->ler(p, b, 4), 4u);
    EXPECT_EQ(Bytes(b, b + 4), texto("defg"));
    // Past the end: only what is left, then nothing.
    EXPECT_EQ(p->ler(p, b, 4), 3u);
    EXPECT_EQ(p->ler(p, b, 4), 0u);
    // A seek to the size is ignored, one to size - 1 works.
    r->irPara(r, 10);
    EXPECT_EQ(r->posicao(r), 2u);
    r->irPara(r, 9);
    ASSERT_EQ(r->ler(r, b, 4), 1u);
    EXPECT_EQ(b[0], '9');
    r->irPara(r, 0xfffffffdu); // no wrap-around into another member
    // The read at 9 returned one byte and left the position at 10; the seek past the end is
    // ignored, just like the seek to 10.
    EXPECT_EQ(r->posicao(r), 10u);
    // criar gives a new stream over the same member, starting at 0 whatever r's position is; it
    // reads but refuses writes.
    _arquivo* s = r->criar(r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->posicao(s), 0u);
    EXPECT_EQ(lerTudo(s), texto("0123456789"));
    EXPECT_EQ(s->escrever(s, b, 1), 0u);
    _arquivo* v = arquivo_lerArquivo(id, "vazio");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tamanho(v), 0u);
    EXPECT_EQ(v->ler(v, b, 4), 0u);
    for (_arquivo* x : {p, q, r, s, v}) x->fechar(x);
}

TEST_F(Arquivos, ONomePosteriorVence) {
    Memoria m;
    escreverContainer(
        &m, {{"Som.ogg", texto("primeiro")}, {"x", texto("x")}, {"som.OGG", texto("segundo")}});
    unsigned id = abrirContainer(&m);
    ASSERT_NE(id, 0u);
    for (const char* nome : {"som.ogg", "SOM.OGG", "Som.ogg"}) {
        _arquivo* a = arquivo_lerArquivo(id, nome);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(lerTudo(a), texto("segundo")) << nome;
        a->fechar(a);
    }
    std::vector<_arquivo_membro> entradas;
    _arquivo* fonte = abrirMemoria(&m, 'S');
    ASSERT_TRUE(ARQUIVO_lerDiretorio(fonte, &entradas));
    fonte->fechar(fonte);
    ASSERT_EQ(entradas.size(), 3u);
    EXPECT_STREQ(entradas[0].nome, "Som.ogg");
    // "primeiro" takes 0..8 and "x" 8..9, so "segundo" spans 9..16. The directory keeps all three
    // entries, and lookup answers with the later one.
    EXPECT_EQ(entradas[2].inicio, 9u);
    EXPECT_EQ(entradas[2].fim, 16u);
}

TEST_F(Arquivos, ErrosDoEscritor) {
    // Id 0 and id 99 are not containers, so each call is refused.
    EXPECT_EQ(arquivo_criarArquivos(nullptr), 0u);
    EXPECT_STREQ(arquivo_finalizarArquivos(0), "Arquivos invalidos");
    EXPECT_STREQ(arquivo_finalizarArquivos(99), "Arquivos invalidos");
    EXPECT_EQ(arquivo_criarArquivo(99, "a"), nullptr);
    Memoria m;
    unsigned id = arquivo_criarArquivos(abrirMemoria(&m, 'N'));
    ASSERT_NE(id, 0u);
    // Nothing added: an error, and the container is still usable.
    EXPECT_STREQ(arquivo_finalizarArquivos(id), "Nenhum arquivo adicionado");
    EXPECT_TRUE(m.bytes.empty());
    EXPECT_EQ(arquivo_criarArquivo(id, nullptr), nullptr);
    // The name length is stored in one byte, so 255 characters fit and 256 are refused.
    EXPECT_EQ(arquivo_criarArquivo(id, std::string(256, 'n').c_str()), nullptr);
    _arquivo* a = arquivo_criarArquivo(id, std::string(255, 'n').c_str());
    ASSERT_NE(a, nullptr);
    unsigned char b[3] = {1, 2, 3};
    EXPECT_EQ(a->ler(a, b, 3), 0u);
    EXPECT_EQ(a->criar(a), nullptr);
    a->escrever(a, b, 3);
    a->fechar(a);
    testing::internal::CaptureStdout();
    EXPECT_EQ(arquivo_finalizarArquivos(id), nullptr);
    testing::internal::GetCapturedStdout();
    // Data 3 bytes, end offset 4, name length 1, the 255-byte name, then the 4-byte directory
    // start.
    EXPECT_EQ(m.bytes.size(), 3u + 4 + 1 + 255 + 4);
    // After a successful finalize the id no longer names a writing container.
    EXPECT_STREQ(arquivo_finalizarArquivos(id), "Arquivos invalidos");
    unsigned lido = abrirContainer(&m);
    ASSERT_NE(lido, 0u);
    // A reading container is not a writing one.
    EXPECT_EQ(arquivo_criarArquivo(lido, "x"), nullptr);
    EXPECT_STREQ(arquivo_finalizarArquivos(lido), "Arquivos invalidos");
    _arquivo* r = arquivo_lerArquivo(lido, std::string(255, 'N').c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(lerTudo(r), Bytes(b, b + 3));
    r->fechar(r);
}

// Readers refuse a directory of more than 65536 entries, so the writer refuses the 65537th
// member and what it finalizes still reads back whole.
TEST_F(Arquivos, OEscritorRecusaMembrosAlemDoQueOLeitorAceita) {
    Memoria m;
    unsigned id = arquivo_criarArquivos(abrirMemoria(&m, 'N'));
    ASSERT_NE(id, 0u);
    // 65536 members is the most a reader accepts; each holds one byte, k cut to its low byte, so
    // member 300 holds 44.
    for (unsigned k = 1; k <= 65536; k++) {
        _arquivo* a = arquivo_criarArquivo(id, std::to_string(k).c_str());
        ASSERT_NE(a, nullptr) << k;
        unsigned char b = (unsigned char)k;
        a->escrever(a, &b, 1);
        a->fechar(a);
    }
    _arquivo* demais = arquivo_criarArquivo(id, "demais");
    EXPECT_EQ(demais, nullptr);
    if (demais) demais->fechar(demais);
    testing::internal::CaptureStdout();
    EXPECT_EQ(arquivo_finalizarArquivos(id), nullptr);
    testing::internal::GetCapturedStdout();

    unsigned lido = abrirContainer(&m);
    ASSERT_NE(lido, 0u);
    for (unsigned k : {1u, 300u, 65536u}) {
        _arquivo* a = arquivo_lerArquivo(lido, std::to_string(k).c_str());
        ASSERT_NE(a, nullptr) << k;
        EXPECT_EQ(lerTudo(a), Bytes(1, (unsigned char)k)) << k;
        a->fechar(a);
    }
    // Only the refused 65537th name is missing; what was written before it reads back.
    EXPECT_EQ(arquivo_lerArquivo(lido, "demais"), nullptr);
}

TEST_F(Arquivos, ContainersInvalidosSaoRecusados) {
    Memoria bom;
    escreverContainer(&bom, {{"a", texto("xyz")}, {"B", texto("12345")}});
    // Each case is the good 24-byte container with one byte overwritten.
    auto com = [&](size_t i, unsigned char v) {
        Bytes b = bom.bytes;
        b[i] = v;
        return b;
    };
    struct Caso {
        const char* nome;
        Bytes bytes;
    } casos[] = {
        {"vazio", {}},
        {"3 bytes", {1, 2, 3}},
        {"so o deslocamento", {0, 0, 0, 0}},
        {"deslocamento igual a tamanho - 4", com(20, 20)},
        {"deslocamento alem do fim", com(23, 0x80)},
        {"fim depois do diretorio", com(14, 9)},
        {"fins decrescentes", com(14, 2)},
        {"nome passa do diretorio", com(18, 9)},
        {"entrada cortada", Bytes({'x', 5, 0, 0, 0, 1, 0, 0, 0})},
    };
    for (const Caso& c : casos) {
        Memoria m;
        m.bytes = c.bytes;
        EXPECT_EQ(abrirContainer(&m), 0u) << c.nome;
        EXPECT_EQ(m.abertos, 0) << c.nome;
    }
    // A null source is refused outright.
    EXPECT_EQ(arquivo_lerArquivos(nullptr), 0u);
}

} // namespace
