// Engine vectors, persistent vectors and the named index.
#include "core/engine_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using teste::Engine;

char* item(char c) {
    char* p = (char*)malloc(1);
    *p = c;
    return p;
}

// The vector's contents as letters, '-' for an empty slot.
std::string letras(const _engine_vetorPonteiro& v) {
    std::string s;
    // A null slot prints as '-', so "A-BC" means position 2 is empty; quantidade counts empty
    // slots as well as filled ones.
    for (unsigned i = 0; i < v.quantidade; i++) s += v.itens[i] ? *(char*)v.itens[i] : '-';
    return s;
}

// The same rendering for the persistent vector, where removed positions below the last one stay as
// null slots until an insertion reuses them.
std::string letras(const _engine_vetorPersistente& v) {
    std::string s;
    for (unsigned i = 0; i < v.quantidade; i++) s += v.itens[i] ? *(char*)v.itens[i] : '-';
    return s;
}

std::vector<unsigned> livres(const _engine_vetorPersistente& v) {
    // Calls ENGINE_pegarLivres twice: first with no buffer and capacity 0 to learn the count, then
    // to fill a vector of exactly that size. The free list holds zero-based indices in the order
    // the engine keeps them, so removing position 2 shows as {1}.
    std::vector<unsigned> r(ENGINE_pegarLivres(&v, nullptr, 0));
    ENGINE_pegarLivres(&v, r.data(), (unsigned)r.size());
    return r;
}

void esvaziar(_engine_vetorPonteiro* v) {
    // The test frees every item itself, null slots included (free of a null pointer does nothing),
    // before the vector's own storage is released.
    for (unsigned i = 0; i < v->quantidade; i++) free(v->itens[i]);
    ENGINE_liberarVetorPonteiro(v);
}

void esvaziar(_engine_vetorPersistente* v) {
    for (unsigned i = 0; i < v->quantidade; i++) free(v->itens[i]);
    ENGINE_liberarVetorPersistente(v);
}

// Inserting at position 5 of an empty vector pads positions 1 to 4 with null slots, so quantidade
// becomes 5 and the letters read "----p".
TEST(VetorPonteiro, InserirEmPosicaoAlemDoFimCresceComVazios) {
    _engine_vetorPonteiro v;
    ENGINE_construirVetorPonteiro(&v);
    EXPECT_EQ(ENGINE_inserirPonteiroEm(&v, item('p'), 5), nullptr);
    EXPECT_EQ(v.quantidade, 5u);
    EXPECT_EQ(letras(v), "----p");
    esvaziar(&v);
}

// Inserting at an occupied position shifts the later items right ("ABC" becomes "ApBC").
// limparPonteiro only nulls the slot, and inserting into a null slot fills it in place, so the
// count stays 4.
TEST(VetorPonteiro, InserirEmOcupadaDeslocaEmVaziaPreenche) {
    _engine_vetorPonteiro v;
    ENGINE_construirVetorPonteiro(&v);
    for (char c : std::string("ABC")) ENGINE_inserirPonteiro(&v, item(c));
    EXPECT_EQ(ENGINE_inserirPonteiroEm(&v, item('p'), 2), nullptr);
    EXPECT_EQ(letras(v), "ApBC");
    EXPECT_EQ(ENGINE_limparPonteiro(&v, 2), nullptr);
    EXPECT_EQ(letras(v), "A-BC");
    EXPECT_EQ(ENGINE_inserirPonteiroEm(&v, item('q'), 2), nullptr);
    EXPECT_EQ(letras(v), "AqBC");
    esvaziar(&v);
}

// apagarPonteiro closes the gap by moving later items down. With 'S' the test never frees B
// itself; with 'N' the pointer stays the caller's, hence the free of retirado.
TEST(VetorPonteiro, ApagarMoveOsSeguintes) {
    _engine_vetorPonteiro v;
    ENGINE_construirVetorPonteiro(&v);
    for (char c : std::string("ABC")) ENGINE_inserirPonteiro(&v, item(c));
    EXPECT_EQ(ENGINE_apagarPonteiro(&v, 2, 'S'), nullptr);
    EXPECT_EQ(letras(v), "AC");
    char* retirado = (char*)v.itens[0];
    EXPECT_EQ(ENGINE_apagarPonteiro(&v, 1, 'N'), nullptr);
    free(retirado);
    EXPECT_EQ(letras(v), "C");
    esvaziar(&v);
}

// Position 0 and any position past quantidade are refused by erase and clear. A refused insert
// leaves x with the caller, and a null vector yields "Posicao invalida" or position 0.
TEST(VetorPonteiro, PosicoesInvalidas) {
    _engine_vetorPonteiro v;
    ENGINE_construirVetorPonteiro(&v);
    ENGINE_inserirPonteiro(&v, item('A'));
    char* x = item('x');
    EXPECT_STREQ(ENGINE_inserirPonteiroEm(&v, x, 0), "Posicao invalida");
    free(x);
    for (unsigned p : {0u, 2u, 1000u}) {
        EXPECT_STREQ(ENGINE_apagarPonteiro(&v, p, 'S'), "Posicao invalida") << p;
        EXPECT_STREQ(ENGINE_limparPonteiro(&v, p), "Posicao invalida") << p;
    }
    EXPECT_STREQ(ENGINE_inserirPonteiroEm(nullptr, nullptr, 1), "Posicao invalida");
    EXPECT_EQ(ENGINE_inserirPonteiro(nullptr, nullptr), 0u);
    EXPECT_EQ(letras(v), "A");
    esvaziar(&v);
}

// Erasing position 2 of 10, 20, 30 moves 30 down to index 1. Position 0 and position 3 (past the
// new count of 2) are refused.
TEST(VetorInteiro, InserirEApagar) {
    _engine_vetorInteiro v;
    ENGINE_construirVetorInteiro(&v);
    for (longo n : {10, 20, 30}) ENGINE_inserirNumero(&v, n);
    EXPECT_EQ(ENGINE_apagarNumero(&v, 2), nullptr);
    ASSERT_EQ(v.quantidade, 2u);
    EXPECT_EQ(v.itens[0], 10);
    EXPECT_EQ(v.itens[1], 30);
    EXPECT_STREQ(ENGINE_apagarNumero(&v, 0), "Posicao invalida");
    EXPECT_STREQ(ENGINE_apagarNumero(&v, 3), "Posicao invalida");
    ENGINE_liberarVetorInteiro(&v);
}

// The walk-through: slots A B C D; remove 2, remove 3, insert X, remove 4, remove 2, insert.
TEST(VetorPersistente, ExemploPassoAPasso) {
    _engine_vetorPersistente v;
    ENGINE_construirVetorPersistente(&v);
    for (char c : std::string("ABCD")) ENGINE_inserirPersistente(&v, item(c));
    EXPECT_EQ(letras(v), "ABCD");

    // Removing a middle slot leaves a null in place and records its zero-based index 1 in the free
    // list, so quantidade stays 4.
    EXPECT_EQ(ENGINE_apagarPersistente(&v, 2), nullptr);
    EXPECT_EQ(letras(v), "A-CD");
    EXPECT_EQ(livres(v), std::vector<unsigned>({1}));

    EXPECT_EQ(ENGINE_apagarPersistente(&v, 3), nullptr);
    EXPECT_EQ(letras(v), "A--D");
    EXPECT_EQ(livres(v), std::vector<unsigned>({1, 2}));

    // The free list holds {1, 2}. The insert takes index 1, the one freed first, and returns the
    // one-based position 2.
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('X')), 2u);
    EXPECT_EQ(letras(v), "AX-D");
    EXPECT_EQ(livres(v), std::vector<unsigned>({2}));

    // Removing the last slot also trims the empty slot 3 behind it, so quantidade drops to 2 and
    // index 2 leaves the free list, emptying it.
    EXPECT_EQ(ENGINE_apagarPersistente(&v, 4), nullptr);
    EXPECT_EQ(letras(v), "AX");
    EXPECT_EQ(livres(v), std::vector<unsigned>());
    EXPECT_EQ(v.quantidadeLivres, 0u);

    // Removing the last slot when nothing below it is empty just shrinks the vector, so the next
    // insert appends at position 2 again.
    EXPECT_EQ(ENGINE_apagarPersistente(&v, 2), nullptr);
    EXPECT_EQ(letras(v), "A");
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('Y')), 2u);
    EXPECT_EQ(letras(v), "AY");
    esvaziar(&v);
}

TEST(VetorPersistente, ReusaOMaisAntigoPrimeiro) {
    _engine_vetorPersistente v;
    ENGINE_construirVetorPersistente(&v);
    for (char c : std::string("ABCDEF")) ENGINE_inserirPersistente(&v, item(c));
    for (unsigned p : {4u, 2u, 5u}) ENGINE_apagarPersistente(&v, p);
    // Positions 4, 2 and 5 removed in that order sit in the list as zero-based 3, 1, 4. The
    // inserts take them in the same order (4, 2, 5), then append at 7 once the list is empty.
    EXPECT_EQ(livres(v), std::vector<unsigned>({3, 1, 4}));
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('x')), 4u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('y')), 2u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('z')), 5u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('w')), 7u);
    EXPECT_EQ(letras(v), "AyCxzFw");
    esvaziar(&v);
}

// Slots dropped by a shrink leave the free list, and positions freed after the vector has
// grown again are handed out in the order they were freed.
TEST(VetorPersistente, EncolherERecrescerMantemAOrdem) {
    _engine_vetorPersistente v;
    ENGINE_construirVetorPersistente(&v);
    for (char c : std::string("ABCDEF")) ENGINE_inserirPersistente(&v, item(c));
    ENGINE_apagarPersistente(&v, 5);
    ENGINE_apagarPersistente(&v, 2);
    ENGINE_apagarPersistente(&v, 4);
    // Removing 6 trims the already free slots 5 and 4 as well, leaving quantidade 3 and only index
    // 1 (position 2) on the free list.
    ENGINE_apagarPersistente(&v, 6); // drops 6, 5 and 4
    EXPECT_EQ(letras(v), "A-C");
    EXPECT_EQ(livres(v), std::vector<unsigned>({1}));
    // x reuses position 2. With the list then empty, y, z and w append at 4, 5 and 6.
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('x')), 2u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('y')), 4u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('z')), 5u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('w')), 6u);
    ENGINE_apagarPersistente(&v, 5);
    ENGINE_apagarPersistente(&v, 4);
    // Freed as 5 then 4, the list reads {4, 3}, so the next two inserts return 5 and then 4.
    EXPECT_EQ(livres(v), std::vector<unsigned>({4, 3}));
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('5')), 5u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item('4')), 4u);
    EXPECT_EQ(letras(v), "AxC45w");
    esvaziar(&v);
}

// Many removals and reinsertions keep the invariants: the last slot is occupied and every
// empty slot below it is free exactly once.
TEST(VetorPersistente, InvariantesSobMuitasOperacoes) {
    _engine_vetorPersistente v;
    ENGINE_construirVetorPersistente(&v);
    std::vector<bool> ocupado;
    // A linear congruential generator with a fixed seed makes the 20000 steps the same on every
    // run; the shift drops the low bits, which cycle quickly in this kind of generator.
    unsigned semente = 12345;
    for (int passo = 0; passo < 20000; passo++) {
        semente = semente * 1103515245u + 12345u;
        unsigned r = semente >> 8;
        // About two steps in three insert. A removal is only tried when the vector has slots,
        // since r % quantidade needs a nonzero count.
        if (r % 3 != 0 || v.quantidade == 0) {
            unsigned p = ENGINE_inserirPersistente(&v, item('a'));
            ASSERT_NE(p, 0u);
            // ocupado mirrors slot occupancy and grows when the engine returns a position past its
            // end. ASSERT_FALSE catches a position handed out while still occupied.
            if (ocupado.size() < p) ocupado.resize(p, false);
            ASSERT_FALSE(ocupado[p - 1]);
            ocupado[p - 1] = true;
        } else {
            // The chosen position may be an empty slot, so removal must succeed exactly when the
            // model says it was occupied.
            unsigned p = 1 + r % v.quantidade;
            bool estava = ocupado[p - 1];
            EXPECT_EQ(ENGINE_apagarPersistente(&v, p) == nullptr, estava);
            ocupado[p - 1] = false;
            while (!ocupado.empty() && !ocupado.back()) ocupado.pop_back();
        }
        // After every step the model, trimmed of trailing empties, must match quantidade. The
        // empty slots below the last must equal both quantidadeLivres and the length of the free
        // list, which also rules out duplicates.
        ASSERT_EQ(v.quantidade, ocupado.size());
        unsigned vazios = 0;
        for (bool o : ocupado) vazios += !o;
        ASSERT_EQ(v.quantidadeLivres, vazios);
        ASSERT_EQ(livres(v).size(), vazios);
    }
    esvaziar(&v);
}

TEST(VetorPersistente, PosicoesInvalidas) {
    _engine_vetorPersistente v;
    ENGINE_construirVetorPersistente(&v);
    // Removing position 2 below makes it an empty slot. It is then refused like 0, 4 (past the
    // end) and the largest unsigned value.
    ENGINE_inserirPersistente(&v, item('A'));
    ENGINE_inserirPersistente(&v, item('B'));
    ENGINE_inserirPersistente(&v, item('C'));
    ENGINE_apagarPersistente(&v, 2);
    for (unsigned p : {0u, 2u, 4u, 0xFFFFFFFFu})
        EXPECT_STREQ(ENGINE_apagarPersistente(&v, p), "Posicao invalida") << p;
    // A null item or a null vector returns position 0 and leaves the contents "A-C" untouched.
    EXPECT_EQ(ENGINE_inserirPersistente(&v, nullptr), 0u);
    EXPECT_EQ(ENGINE_inserirPersistente(nullptr, &v), 0u);
    EXPECT_EQ(letras(v), "A-C");
    esvaziar(&v);
}

// --- Named index ---

TEST(Indice, MaiusculasEMinusculasSaoOMesmoNome) {
    _engine_vetorPonteiro indice;
    ENGINE_construirVetorPonteiro(&indice);
    int um = 1, dois = 2;
    // Names compare without regard to case, so the second insert lands on the same entry. One
    // entry remains, named "jogador" and holding &dois, and mixed-case lookup and removal both
    // find it.
    ENGINE_inserirIndice(&indice, "JoGaDoR", &um);
    ENGINE_inserirIndice(&indice, "jogador", &dois);
    ASSERT_EQ(indice.quantidade, 1u);
    EXPECT_STREQ(((_engine_entradaIndice*)indice.itens[0])->nome, "jogador");
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&indice, "JOGADOR"), &dois);
    EXPECT_EQ(ENGINE_apagarIndice(&indice, "Jogador", 'S'), nullptr);
    EXPECT_EQ(indice.quantidade, 0u);
    ENGINE_liberarVetorPonteiro(&indice);
}

TEST(Indice, OrdenadoEBuscaBinaria) {
    _engine_vetorPonteiro indice;
    ENGINE_construirVetorPonteiro(&indice);
    const char* nomes[] = {"m", "c", "x", "a", "p", "e", "b", "z", "k"};
    int valores[9];
    // Entries end up sorted by name whatever the insertion order, which is what lets lookups use
    // binary search.
    for (int i = 0; i < 9; i++) ENGINE_inserirIndice(&indice, nomes[i], &valores[i]);
    std::string ordem;
    for (unsigned i = 0; i < indice.quantidade; i++)
        ordem += ((_engine_entradaIndice*)indice.itens[i])->nome;
    EXPECT_EQ(ordem, "abcekmpxz");
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(ENGINE_pegarValorEmIndice(&indice, nomes[i]), &valores[i]);
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&indice, "zz"), nullptr);
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&indice, "0"), nullptr);
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&indice, "d"), nullptr);
    // The search itself is case-sensitive: "D" sorts before every lower-case name.
    EXPECT_EQ(ENGINE_pegarIndice(&indice, "d"), 3u);
    EXPECT_EQ(ENGINE_pegarIndice(&indice, "D"), 0u);
    // "zz" sorts after every name, so the answer is the count, 9.
    EXPECT_EQ(ENGINE_pegarIndice(&indice, "zz"), 9u);
    // An existing name returns its own zero-based index; "k" is fifth in "abcekmpxz".
    EXPECT_EQ(ENGINE_pegarIndice(&indice, "k"), 4u);
    for (int i = 0; i < 9; i++) ENGINE_apagarIndice(&indice, nomes[i], 'S');
    EXPECT_EQ(indice.quantidade, 0u);
    ENGINE_liberarVetorPonteiro(&indice);
}

TEST(Indice, Erros) {
    _engine_vetorPonteiro indice;
    ENGINE_construirVetorPonteiro(&indice);
    // On an empty index, removal reports "Indice vazio" before any name search, and lookups give 0
    // or null.
    EXPECT_STREQ(ENGINE_apagarIndice(&indice, "a", 'S'), "Indice vazio");
    EXPECT_EQ(ENGINE_pegarIndice(&indice, "a"), 0u);
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&indice, "a"), nullptr);
    int um = 1;
    ENGINE_inserirIndice(&indice, "a", &um);
    EXPECT_STREQ(ENGINE_apagarIndice(&indice, "b", 'S'), "Nome nao encontrado");
    EXPECT_STREQ(ENGINE_apagarIndice(&indice, nullptr, 'S'), "Nome nao encontrado");
    // A null name is refused with 0 and adds nothing, so quantidade stays at 1.
    EXPECT_EQ(ENGINE_inserirIndice(&indice, nullptr, &um), 0);
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&indice, nullptr), nullptr);
    EXPECT_EQ(indice.quantidade, 1u);
    // 'N' keeps the value (never released anyway) and still releases the entry.
    EXPECT_EQ(ENGINE_apagarIndice(&indice, "A", 'N'), nullptr);
    EXPECT_EQ(indice.quantidade, 0u);
    ENGINE_liberarVetorPonteiro(&indice);
}

// --- Module vectors ---

TEST_F(Engine, VetoresDoModulo) {
    unsigned p = engine_criarVetorPonteiro(teste::MODULO);
    unsigned i = engine_criarVetorInteiro(teste::MODULO);
    unsigned s = engine_criarVetorPersistente(teste::MODULO);
    ASSERT_NE(p, 0u);
    ASSERT_NE(i, 0u);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(teste::MODULO, p, item('A')), 1u);
    EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(teste::MODULO, p, item('B')), 2u);
    // Inserting at position 1 shifts A and B right, giving C, A, B and a size of 3.
    EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiroEm(teste::MODULO, p, item('C'), 1), nullptr);
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(teste::MODULO, p), 3u);
    // retirarPonteiro hands back the pointer and removes its slot, so the caller owns C and frees
    // it.
    char* c = (char*)engine_vetorPonteiro_retirarPonteiro(teste::MODULO, p, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c, 'C');
    free(c);
    EXPECT_EQ(*(char*)engine_vetorPonteiro_pegarPonteiro(teste::MODULO, p, 1), 'A');
    EXPECT_EQ(engine_vetorPonteiro_removerPonteiro(teste::MODULO, p, 1), nullptr);
    EXPECT_EQ(*(char*)engine_vetorPonteiro_pegarPonteiro(teste::MODULO, p, 1), 'B');
    // limparPonteiro empties the slot without shrinking the vector: the size stays 1 and reading
    // position 1 gives null.
    EXPECT_EQ(engine_vetorPonteiro_limparPonteiro(teste::MODULO, p, 1), nullptr);
    EXPECT_EQ(engine_vetorPonteiro_pegarPonteiro(teste::MODULO, p, 1), nullptr);
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(teste::MODULO, p), 1u);

    EXPECT_EQ(engine_vetorInteiro_adicionarNumero(teste::MODULO, i, -7), 1u);
    EXPECT_EQ(engine_vetorInteiro_adicionarNumero(teste::MODULO, i, 9), 2u);
    // Removing -7 moves 9 down to position 1 and leaves a size of 1.
    EXPECT_EQ(engine_vetorInteiro_removerNumero(teste::MODULO, i, 1), nullptr);
    EXPECT_EQ(engine_vetorInteiro_pegarNumero(teste::MODULO, i, 1), 9);
    EXPECT_EQ(engine_vetorInteiro_pegarTamanho(teste::MODULO, i), 1u);

    EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(teste::MODULO, s, item('A')), 1u);
    EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(teste::MODULO, s, item('B')), 2u);
    // A persistent removal keeps the size at 2 with position 1 empty, which is why the add of C
    // below returns 1.
    EXPECT_EQ(engine_vetorPersistente_removerPosicao(teste::MODULO, s, 1), nullptr);
    EXPECT_EQ(engine_vetorPersistente_pegarPonteiro(teste::MODULO, s, 1), nullptr);
    EXPECT_EQ(*(char*)engine_vetorPersistente_pegarPonteiro(teste::MODULO, s, 2), 'B');
    EXPECT_EQ(engine_vetorPersistente_pegarTamanho(teste::MODULO, s), 2u);
    EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(teste::MODULO, s, item('C')), 1u);

    unsigned idx = engine_criarVetorPonteiro(teste::MODULO);
    int valor = 5;
    // The index functions work on an ordinary pointer vector; 0 reports success, and the lookups
    // and removal ignore case.
    EXPECT_EQ(engine_vetorPonteiro_indice_adicionarPonteiro(teste::MODULO, idx, "Nome", &valor), 0);
    EXPECT_EQ(engine_vetorPonteiro_indice_pegarPonteiro(teste::MODULO, idx, "NOME"), &valor);
    EXPECT_EQ(engine_vetorPonteiro_indice_removerPonteiro(teste::MODULO, idx, "nome", 'S'),
              nullptr);
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(teste::MODULO, idx), 0u);

    // Destroying frees the ids; a new vector takes the oldest freed id.
    EXPECT_EQ(engine_vetorPersistente_removerPosicao(teste::MODULO, s, 1), nullptr);
    // Both positions are emptied before the persistent vector is destroyed, since the engine is
    // not shown freeing the items.
    EXPECT_EQ(engine_vetorPersistente_removerPosicao(teste::MODULO, s, 2), nullptr);
    EXPECT_EQ(engine_destruirVetorPersistente(teste::MODULO, s), nullptr);
    EXPECT_EQ(engine_destruirVetorInteiro(teste::MODULO, i), nullptr);
    unsigned p2 = engine_criarVetorPonteiro(teste::MODULO);
    EXPECT_EQ(engine_vetorPonteiro_removerPonteiro(teste::MODULO, p, 1), nullptr);
    EXPECT_EQ(engine_destruirVetorPonteiro(teste::MODULO, p), nullptr);
    EXPECT_EQ(engine_destruirVetorPonteiro(teste::MODULO, p2), nullptr);
}

// Every id-taking vector function refuses module 0, 5 (never registered), beyond the end,
// and a destroyed vector id, changing nothing.
TEST_F(Engine, VetoresDoModuloRecusamIdsInvalidos) {
    // Builds one live and one destroyed vector of each kind, so the loops below can check refusal
    // of a freed id next to ids that never existed.
    unsigned p = engine_criarVetorPonteiro(teste::MODULO);
    unsigned i = engine_criarVetorInteiro(teste::MODULO);
    unsigned s = engine_criarVetorPersistente(teste::MODULO);
    unsigned pMorto = engine_criarVetorPonteiro(teste::MODULO);
    unsigned iMorto = engine_criarVetorInteiro(teste::MODULO);
    unsigned sMorto = engine_criarVetorPersistente(teste::MODULO);
    engine_destruirVetorPonteiro(teste::MODULO, pMorto);
    engine_destruirVetorInteiro(teste::MODULO, iMorto);
    engine_destruirVetorPersistente(teste::MODULO, sMorto);
    int x = 0;

    // 0, 5 and 12 are not registered modules, and 1000 and the largest unsigned value lie far past
    // any module.
    for (unsigned m : {0u, 5u, 12u, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(engine_criarVetorPonteiro(m), 0u);
        EXPECT_EQ(engine_criarVetorInteiro(m), 0u);
        EXPECT_EQ(engine_criarVetorPersistente(m), 0u);
        // The module is checked before the vector id, so even live ids get "Modulo invalido" here.
        EXPECT_STREQ(engine_destruirVetorPonteiro(m, p), "Modulo invalido");
        EXPECT_STREQ(engine_destruirVetorInteiro(m, i), "Modulo invalido");
        EXPECT_STREQ(engine_destruirVetorPersistente(m, s), "Modulo invalido");
        EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(m, p, &x), 0u);
        EXPECT_STREQ(engine_vetorPonteiro_adicionarPonteiroEm(m, p, &x, 1), "Modulo invalido");
        EXPECT_STREQ(engine_vetorPonteiro_removerPonteiro(m, p, 1), "Modulo invalido");
        EXPECT_STREQ(engine_vetorPonteiro_limparPonteiro(m, p, 1), "Modulo invalido");
        EXPECT_STREQ(engine_vetorPonteiro_indice_removerPonteiro(m, p, "a", 'S'),
                     "Modulo invalido");
        EXPECT_STREQ(engine_vetorInteiro_removerNumero(m, i, 1), "Modulo invalido");
        EXPECT_STREQ(engine_vetorPersistente_removerPosicao(m, s, 1), "Modulo invalido");
        EXPECT_EQ(engine_vetorInteiro_adicionarNumero(m, i, 1), 0u);
        EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(m, s, &x), 0u);
        EXPECT_EQ(engine_vetorPonteiro_indice_adicionarPonteiro(m, p, "a", &x), 0);
    }
    for (unsigned id : {0u, pMorto, 100u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(engine_destruirVetorPonteiro(teste::MODULO, id),
                     "Vetor de ponteiros invalido");
        EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(teste::MODULO, id, &x), 0u);
        EXPECT_STREQ(engine_vetorPonteiro_adicionarPonteiroEm(teste::MODULO, id, &x, 1),
                     "Vetor de ponteiros invalido");
        EXPECT_EQ(engine_vetorPonteiro_pegarPonteiro(teste::MODULO, id, 1), nullptr);
        EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(teste::MODULO, id), 0u);
        EXPECT_STREQ(engine_vetorPonteiro_removerPonteiro(teste::MODULO, id, 1),
                     "Vetor de ponteiros invalido");
        EXPECT_EQ(engine_vetorPonteiro_retirarPonteiro(teste::MODULO, id, 1), nullptr);
        EXPECT_STREQ(engine_vetorPonteiro_limparPonteiro(teste::MODULO, id, 1),
                     "Vetor de ponteiros invalido");
        EXPECT_EQ(engine_vetorPonteiro_indice_adicionarPonteiro(teste::MODULO, id, "a", &x), 0);
        EXPECT_EQ(engine_vetorPonteiro_indice_pegarPonteiro(teste::MODULO, id, "a"), nullptr);
        // A bad vector id makes index removal report "Indice nao encontrado" rather than the
        // vector message the other pointer functions give.
        EXPECT_STREQ(engine_vetorPonteiro_indice_removerPonteiro(teste::MODULO, id, "a", 'S'),
                     "Indice nao encontrado");
    }
    for (unsigned id : {0u, iMorto, 100u}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(engine_destruirVetorInteiro(teste::MODULO, id),
                     "Vetor de numeros inteiros invalido");
        EXPECT_EQ(engine_vetorInteiro_adicionarNumero(teste::MODULO, id, 1), 0u);
        EXPECT_EQ(engine_vetorInteiro_pegarNumero(teste::MODULO, id, 1), 0);
        EXPECT_EQ(engine_vetorInteiro_pegarTamanho(teste::MODULO, id), 0u);
        EXPECT_STREQ(engine_vetorInteiro_removerNumero(teste::MODULO, id, 1),
                     "Vetor de numeros inteiros invalido");
    }
    for (unsigned id : {0u, sMorto, 100u}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(engine_destruirVetorPersistente(teste::MODULO, id),
                     "Vetor persistente invalido");
        EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(teste::MODULO, id, &x), 0u);
        EXPECT_EQ(engine_vetorPersistente_pegarPonteiro(teste::MODULO, id, 1), nullptr);
        EXPECT_EQ(engine_vetorPersistente_pegarTamanho(teste::MODULO, id), 0u);
        EXPECT_STREQ(engine_vetorPersistente_removerPosicao(teste::MODULO, id, 1),
                     "Vetor persistente invalido");
    }
    // Positions and pointers inside a valid vector.
    EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(teste::MODULO, p, nullptr), 0u);
    // A null pointer is refused with position 0, so both vectors stay empty for the position
    // checks below.
    EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(teste::MODULO, s, nullptr), 0u);
    // Position 1 fails along with 0 and the largest value, because every vector here is empty.
    for (unsigned pos : {0u, 1u, 0xFFFFFFFFu}) {
        EXPECT_EQ(engine_vetorPonteiro_pegarPonteiro(teste::MODULO, p, pos), nullptr);
        EXPECT_STREQ(engine_vetorPonteiro_removerPonteiro(teste::MODULO, p, pos),
                     "Posicao invalida");
        EXPECT_STREQ(engine_vetorPonteiro_limparPonteiro(teste::MODULO, p, pos),
                     "Posicao invalida");
        EXPECT_EQ(engine_vetorPonteiro_retirarPonteiro(teste::MODULO, p, pos), nullptr);
        EXPECT_STREQ(engine_vetorInteiro_removerNumero(teste::MODULO, i, pos), "Posicao invalida");
        EXPECT_EQ(engine_vetorInteiro_pegarNumero(teste::MODULO, i, pos), 0);
        EXPECT_STREQ(engine_vetorPersistente_removerPosicao(teste::MODULO, s, pos),
                     "Posicao invalida");
        EXPECT_EQ(engine_vetorPersistente_pegarPonteiro(teste::MODULO, s, pos), nullptr);
    }
    // A wild position fails instead of allocating without bound.
    EXPECT_STREQ(engine_vetorPonteiro_adicionarPonteiroEm(teste::MODULO, p, &x, 0xFFFFFFFFu),
                 "Posicao invalida");
    // Position 0 is refused as well; neither call grows the vector, so its size is still 0.
    EXPECT_STREQ(engine_vetorPonteiro_adicionarPonteiroEm(teste::MODULO, p, &x, 0),
                 "Posicao invalida");
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(teste::MODULO, p), 0u);
    EXPECT_EQ(engine_vetorPonteiro_indice_pegarPonteiro(teste::MODULO, p, nullptr), nullptr);
    // The empty-index check comes before the name lookup, even for a live vector.
    EXPECT_STREQ(engine_vetorPonteiro_indice_removerPonteiro(teste::MODULO, p, "a", 'S'),
                 "Indice vazio");
}

} // namespace
