// The integrity list: its text, the check of a member against it, the game's check when asked,
// and the game's own archive carrying one.
#include <cstdlib>

#include "arquivo_fixture.h"

using namespace teste;

namespace {

ARQUIVO_resumo sha256(const Bytes& b) {
    ARQUIVO_resumo r;
    _arquivo_sha256* h = ARQUIVO_sha256_criar();
    EXPECT_NE(h, nullptr);
    ARQUIVO_sha256_acrescentar(h, b.data(), b.size());
    ARQUIVO_sha256_terminar(h, &r);
    return r;
}

std::string hexa(const ARQUIVO_resumo& r) {
    std::string s;
    char b[3];
    for (unsigned char c : r.bytes) {
        snprintf(b, sizeof b, "%02x", c);
        s += b;
    }
    return s;
}

TEST(ArquivoIntegridade, SHA256ComoOPadrao) {
    // FIPS 180-2, appendix B.1, and the empty message.
    EXPECT_EQ(hexa(sha256(bytes(std::string("abc")))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hexa(sha256({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // In pieces as in one go.
    Bytes dados = misturados(300000, 1);
    _arquivo_sha256* h = ARQUIVO_sha256_criar();
    for (size_t i = 0; i < dados.size(); i += 7777)
        ARQUIVO_sha256_acrescentar(h, dados.data() + i, std::min<size_t>(7777, dados.size() - i));
    ARQUIVO_resumo r;
    ARQUIVO_sha256_terminar(h, &r);
    EXPECT_EQ(hexa(r), hexa(sha256(dados)));
}

// The list read back in pieces of pedaco bytes, for a container of membros members.
ARQUIVO_leitorLista lerLista(const std::string& texto, size_t membros, size_t pedaco = 7) {
    ARQUIVO_leitorLista leitor(membros);
    for (size_t i = 0; i < texto.size(); i += pedaco)
        leitor.acrescentar((const unsigned char*)texto.data() + i,
                           std::min(pedaco, texto.size() - i));
    leitor.terminar();
    return leitor;
}

// Any name goes through the text and back; lines that do not read are numbered.
TEST(ArquivoIntegridade, TextoDaListaIdaEVolta) {
    std::vector<ARQUIVO_entradaLista> entradas = {
        {"a.txt", 3, sha256(bytes(std::string("aaa")))},
        {"pasta/com espa\xc3\xa7o e \\barra", 0, sha256({})},
        {"linha\nnova\t\r\x01\x7f\xe7\xff", 4000000000u, sha256(aleatorios(10, 2))},
    };
    std::string texto = ARQUIVO_lista_texto(entradas);
    EXPECT_EQ(texto.substr(0, 30 + 65),
              "arquivar-integridade 1 sha256\n" + hexa(entradas[0].resumo) + " ");
    EXPECT_NE(texto.find(" 4000000000 linha\\nnova\\t\\r\\x01\\x7f\\xe7\\xff\n"), std::string::npos)
        << texto;
    for (size_t pedaco : {1, 7, 4096}) {
        ARQUIVO_leitorLista l = lerLista(texto, 3, pedaco);
        ASSERT_TRUE(l.lista);
        EXPECT_FALSE(l.danificada());
        EXPECT_TRUE(l.ruins.empty());
        ASSERT_EQ(l.entradas.size(), entradas.size());
        for (size_t k = 0; k < l.entradas.size(); k++) {
            EXPECT_EQ(l.entradas[k].nome, entradas[k].nome);
            EXPECT_EQ(l.entradas[k].tamanho, entradas[k].tamanho);
            EXPECT_EQ(hexa(l.entradas[k].resumo), hexa(entradas[k].resumo));
        }
    }
    // The longest line a member can need reads; the size bound holds it.
    std::vector<ARQUIVO_entradaLista> longa = {{std::string(255, '\x01'), 4000000000u, {}}};
    std::string textoLongo = ARQUIVO_lista_texto(longa);
    EXPECT_EQ(textoLongo.size(), ARQUIVO_lista_tamanhoMaximo(1));
    EXPECT_EQ(lerLista(textoLongo, 1).entradas.size(), 1u);

    std::vector<ARQUIVO_entradaLista> repetida = {entradas[0], entradas[0], entradas[1]};
    repetida[0].resumo.bytes[0] ^= 1;
    struct Caso {
        const char* nome;
        std::string texto;
        bool lista;
        std::vector<size_t> ruins;
        size_t entradas;
        uint64_t demais;
        std::vector<std::string> repetidos;
    } casos[] = {
        {"vazio", "", false, {}, 0, 0, {}},
        {"outro cabecalho", "arquivar-integridade 2 sha256\n", false, {}, 0, 0, {}},
        {"cabecalho com mais", "arquivar-integridade 1 sha256 x\n", false, {}, 0, 0, {}},
        {"so o cabecalho", "arquivar-integridade 1 sha256\n", true, {}, 0, 0, {}},
        {"hexa errado na linha 2", std::string(texto).replace(30, 1, "g"), true, {2}, 2, 0, {}},
        {"tamanho errado na linha 3",
         std::string(texto).replace(texto.find(" 0 ") + 1, 1, "x"),
         true,
         {3},
         2,
         0,
         {}},
        {"escape errado na linha 4",
         std::string(texto).replace(texto.find("\\x01"), 3, "\\q0"),
         true,
         {4},
         2,
         0,
         {}},
        {"ultima linha cortada", texto.substr(0, texto.size() - 1), true, {4}, 2, 0, {}},
        {"tamanho alem de 32 bits",
         std::string(texto).replace(texto.find("4000000000"), 10, "4294967296"),
         true,
         {4},
         2,
         0,
         {}},
        {"linha longa demais",
         std::string(texto).insert(texto.find("a.txt"), 5000, 'a'),
         true,
         {2},
         2,
         0,
         {}},
        // Lines past the members' are counted, never read: a million blank ones cost nothing.
        {"um milhao de linhas em branco",
         texto + std::string(1000000, '\n'),
         true,
         {},
         3,
         1000000,
         {}},
        {"linhas em branco no lugar das entradas",
         "arquivar-integridade 1 sha256\n" + std::string(10, '\n') + "x",
         true,
         {2, 3, 4},
         0,
         8,
         {}},
        // The wrong line first and the right one after: neither is taken.
        {"membro repetido", ARQUIVO_lista_texto(repetida), true, {}, 2, 0, {"a.txt"}},
    };
    for (const Caso& c : casos) {
        ARQUIVO_leitorLista l = lerLista(c.texto, 3);
        EXPECT_EQ(l.lista, c.lista) << c.nome;
        EXPECT_EQ(l.ruins, c.ruins) << c.nome;
        EXPECT_EQ(l.entradas.size(), c.entradas) << c.nome;
        EXPECT_EQ(l.demais, c.demais) << c.nome;
        EXPECT_EQ(l.repetidos, c.repetidos) << c.nome;
        EXPECT_EQ(l.danificada(), c.demais > 0 || !c.repetidos.empty()) << c.nome;
    }
}

// A container with members and, unless lista is "", a list member of that text.
unsigned containerComLista(Memoria* m, const Membros& membros, const std::string& lista) {
    Membros todos = membros;
    if (!lista.empty()) todos.push_back({ARQUIVO_LISTA_NOME, bytes(lista)});
    escreverArquivo(m, todos);
    return lerArquivo(m);
}

class Conferencia : public Arquivos {
  protected:
    Membros membros = {
        {"Imagens/Bom.png", misturados(80000, 3)}, {"som.ogg", aleatorios(5000, 4)}, {"vazio", {}}};
    std::vector<ARQUIVO_entradaLista> lista() {
        std::vector<ARQUIVO_entradaLista> l;
        for (const auto& m : membros) l.push_back({m.first, m.second.size(), sha256(m.second)});
        return l;
    }
};

TEST_F(Conferencia, MembrosContraALista) {
    std::vector<ARQUIVO_entradaLista> certa = lista();
    std::vector<ARQUIVO_entradaLista> outra = certa;
    outra[0].resumo.bytes[31] ^= 1; // Imagens/Bom.png differs
    outra[1].tamanho += 1;          // so does som.ogg, by its size
    outra.pop_back();               // vazio is not listed
    // A wrong line for a member, then the right one: as many lines as members.
    std::vector<ARQUIVO_entradaLista> repetida = {outra[0], certa[0], certa[1]};
    const char* DANIFICADA = "Lista de integridade danificada";
    struct Caso {
        const char* nome;
        std::string lista;
        const char* leitura;      // arquivo_lerListaIntegridade
        const char* respostas[4]; // for imagens/bom.PNG, som.ogg, vazio, nada
    } casos[] = {
        {"lista certa",
         ARQUIVO_lista_texto(certa),
         nullptr,
         {nullptr, nullptr, nullptr, "Membro n\xe3o encontrado no arquivo"}},
        {"lista de outros bytes",
         ARQUIVO_lista_texto(outra),
         nullptr,
         {"Membro difere da lista de integridade", "Membro difere da lista de integridade",
          "Membro fora da lista de integridade", "Membro n\xe3o encontrado no arquivo"}},
        {"sem lista", "", "Arquivo sem lista de integridade", {nullptr, nullptr, nullptr, nullptr}},
        {"membro repetido",
         ARQUIVO_lista_texto(repetida),
         DANIFICADA,
         {DANIFICADA, DANIFICADA, DANIFICADA, DANIFICADA}},
        {"mais linhas que membros",
         ARQUIVO_lista_texto(certa) + std::string(100000, '\n'),
         DANIFICADA,
         {DANIFICADA, DANIFICADA, DANIFICADA, DANIFICADA}},
        {"lista ilegivel",
         "lixo",
         "Lista de integridade danificada",
         {"Lista de integridade danificada", "Lista de integridade danificada",
          "Lista de integridade danificada", "Lista de integridade danificada"}},
    };
    for (const Caso& c : casos) {
        Memoria m;
        unsigned id = containerComLista(&m, membros, c.lista);
        ASSERT_NE(id, 0u);
        auto texto = [](const char* t) { return std::string(t ? t : "(null)"); };
        EXPECT_EQ(texto(arquivo_lerListaIntegridade(id)), texto(c.leitura)) << c.nome;
        const char* nomes[] = {"imagens/bom.PNG", "som.ogg", "vazio", "nada"};
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(texto(arquivo_conferirMembro(id, nomes[k])), texto(c.respostas[k]))
                << c.nome << ", " << nomes[k];
    }
}

// A member found whole is not read again; one that differs is read each time it is asked for.
TEST_F(Conferencia, OQueConferiuNaoELidoDeNovo) {
    Memoria m;
    std::vector<ARQUIVO_entradaLista> l = lista();
    l[1].resumo.bytes[0] ^= 1;
    unsigned id = containerComLista(&m, membros, ARQUIVO_lista_texto(l));
    EXPECT_EQ(arquivo_conferirMembro(id, "Imagens/Bom.png"), nullptr);
    size_t leituras = m.leituras.size();
    EXPECT_EQ(arquivo_conferirMembro(id, "Imagens/Bom.png"), nullptr);
    EXPECT_LT(m.leituras.size() - leituras, 20u) << "opening only, no 80 KB read";
    EXPECT_NE(arquivo_conferirMembro(id, "som.ogg"), nullptr);
    EXPECT_NE(arquivo_conferirMembro(id, "som.ogg"), nullptr);
}

// The game checks the members it opens only when ZEMBRASCA_VERIFICAR is 1: then a member that
// differs from the list is missing, and the log says why.
TEST_F(Conferencia, OJogoConfereQuandoPedido) {
    std::vector<ARQUIVO_entradaLista> l = lista();
    l[1].resumo.bytes[5] ^= 1;
    membros.push_back({ARQUIVO_LISTA_NOME, bytes(ARQUIVO_lista_texto(l))});
    for (const char* valor : {"", "0", "1"}) {
        if (*valor)
            setenv("ZEMBRASCA_VERIFICAR", valor, 1);
        else
            unsetenv("ZEMBRASCA_VERIFICAR");
        PastaDeRecursos recursos;
        ASSERT_NO_FATAL_FAILURE(recursos.abrir(membros));
        testing::internal::CaptureStderr();
        ASSERT_EQ(plataforma_iniciar('S'), nullptr);
        Recurso bom("imagens/bom.png"), ruim("som.ogg");
        std::string log = testing::internal::GetCapturedStderr();
        bool verifica = std::string(valor) == "1";
        EXPECT_EQ(bom.getSize(), 80000) << valor;
        EXPECT_EQ(ruim.getSize(), verifica ? 0 : 5000) << valor;
        EXPECT_EQ(log.find("PLATAFORMA - Recurso recusado pela lista de integridade: som.ogg "
                           "(Membro difere da lista de integridade)\n") != std::string::npos,
                  verifica)
            << valor << ": " << log;
    }
    unsetenv("ZEMBRASCA_VERIFICAR");
}

// The archive the build packs for the game carries the list, and every member matches it.
TEST_F(Conferencia, ORecursosDaCompilacaoTemALista) {
    std::string caminho = std::string(MOTOR_DIR_BUILD) + "/recursos.dad";
    _arquivo* conteudo = nullptr;
    unsigned id = ARQUIVO_lerCadeia(plataforma_lerArquivo(caminho.c_str()),
                                    plataforma_chaveRecursos(), &conteudo);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(arquivo_lerListaIntegridade(id), nullptr);
    std::vector<_arquivo_membro> entradas;
    ASSERT_TRUE(ARQUIVO_lerDiretorio(conteudo, &entradas));
    EXPECT_GE(entradas.size(), 20u);
    for (const _arquivo_membro& e : entradas) {
        if (std::string(e.nome) == ARQUIVO_LISTA_NOME) continue;
        EXPECT_EQ(arquivo_conferirMembro(id, e.nome), nullptr) << e.nome;
    }
    ARQUIVO_descartarArquivos(id);
}

} // namespace
