// The compressed layer: stored format, the chunk search for any data, lazy chunk decoding,
// seeks, refused and damaged streams.
#include <lzma.h>

#include <algorithm>

#include "arquivo_fixture.h"

using namespace teste;

namespace {

const uint32_t PEDACO = 65536;

// What liblzma's easy encoder (preset 9 extreme, no check) makes of dados, as one xz stream.
Bytes xzFacil(const Bytes& dados) {
    lzma_stream s = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_easy_encoder(&s, 9 | LZMA_PRESET_EXTREME, LZMA_CHECK_NONE), LZMA_OK);
    Bytes saida(lzma_stream_buffer_bound(dados.size()));
    s.next_in = dados.data();
    s.avail_in = dados.size();
    s.next_out = saida.data();
    s.avail_out = saida.size();
    EXPECT_EQ(lzma_code(&s, LZMA_FINISH), LZMA_STREAM_END);
    saida.resize(saida.size() - s.avail_out);
    lzma_end(&s);
    return saida;
}

Bytes comprimir(const Bytes& dados, size_t pedaco, uint32_t* tentativas = nullptr) {
    Memoria m;
    _arquivo* a = arquivo_criarXZ(abrirMemoria(&m, 'N'));
    for (size_t i = 0; i < dados.size(); i += pedaco) {
        uint32_t n = (uint32_t)std::min(pedaco, dados.size() - i);
        EXPECT_EQ(a->escrever(a, dados.data() + i, n), n);
    }
    EXPECT_EQ(a->posicao(a), dados.size());
    if (tentativas) *tentativas = ARQUIVO_xz_tentativas(a);
    a->fechar(a);
    EXPECT_EQ(m.abertos, 0);
    return m.bytes;
}

uint32_t numero(const unsigned char* b) {
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

// Checks the stored format with liblzma alone: C from the size, chunk k at 65536·k, each chunk
// (with an xz stream header put back in front) one complete xz stream that ends exactly where
// the chunk ends and decodes to the data between its table entries.
void conferirFormato(const Bytes& guardado, const Bytes& dados) {
    ASSERT_GE(guardado.size(), 4u);
    size_t pedacos = (guardado.size() + 65539) / 65540,
           inicioTabela = guardado.size() - 4 * pedacos;
    ASSERT_GT(inicioTabela, (pedacos - 1) * PEDACO);
    lzma_stream_flags opcoes = {};
    opcoes.check = LZMA_CHECK_NONE;
    unsigned char cabecalho[LZMA_STREAM_HEADER_SIZE];
    ASSERT_EQ(lzma_stream_header_encode(&opcoes, cabecalho), LZMA_OK);
    uint32_t inicio = 0;
    for (size_t k = 0; k < pedacos; k++) {
        uint32_t fim = numero(&guardado[inicioTabela + 4 * k]);
        ASSERT_GE(fim, inicio);
        size_t de = k * PEDACO, ate = std::min<size_t>(de + PEDACO, inicioTabela);
        Bytes fluxo(cabecalho, cabecalho + sizeof cabecalho);
        fluxo.insert(fluxo.end(), guardado.begin() + de, guardado.begin() + ate);
        Bytes saida(fim - inicio + 1);
        uint64_t limite = UINT64_MAX;
        size_t lidos = 0, escritos = 0;
        ASSERT_EQ(lzma_stream_buffer_decode(&limite, 0, nullptr, fluxo.data(), &lidos, fluxo.size(),
                                            saida.data(), &escritos, saida.size()),
                  LZMA_OK)
            << "chunk " << k;
        EXPECT_EQ(lidos, fluxo.size()) << "chunk " << k << " does not end where the next begins";
        ASSERT_EQ(escritos, fim - inicio) << "chunk " << k;
        EXPECT_TRUE(std::equal(saida.begin(), saida.begin() + escritos, dados.begin() + inicio))
            << "chunk " << k;
        inicio = fim;
    }
    EXPECT_EQ(inicio, dados.size());
}

_arquivo* ler(Memoria* m) {
    return arquivo_lerXZ(abrirMemoria(m, 'S'));
}

TEST(ArquivoXZ, MilBytesFormamUmPedacoComoOCodificadorFacil) {
    Bytes dados = misturados(1000, 1);
    Bytes guardado = comprimir(dados, 1000);
    Bytes facil = xzFacil(dados);
    ASSERT_EQ(guardado.size(), facil.size() - 12 + 4);
    EXPECT_TRUE(std::equal(facil.begin() + 12, facil.end(), guardado.begin()));
    EXPECT_EQ(numero(&guardado[guardado.size() - 4]), 1000u);
    Memoria m;
    m.bytes = guardado;
    _arquivo* a = ler(&m);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tamanho(a), 1000u);
    EXPECT_EQ(lerTudo(a, 33), dados);
    EXPECT_EQ(a->posicao(a), a->tamanho(a));
    unsigned char b;
    EXPECT_EQ(a->ler(a, &b, 1), 0u);
    a->fechar(a);
    EXPECT_EQ(m.abertos, 0);
}

struct Caso {
    const char* nome;
    Bytes (*dados)();
    size_t pedaco;
    size_t minimoPedacos; // so that the search really runs
};

void PrintTo(const Caso& c, std::ostream* saida) {
    *saida << c.nome;
}

Bytes aleatorios300k() {
    return aleatorios(300000, 21);
}
Bytes repetitivos2m() {
    return repetitivos(2000000);
}
// Words drawn at random: compressible about four to one, so several chunks.
Bytes palavras800k() {
    static const char* lista[] = {"pedra ",    "porta ", "chave ",      "bau ", "sala ",
                                  "alavanca ", "botao ", "personagem ", "fim ", "creditos\n"};
    Bytes b;
    uint32_t s = 26;
    while (b.size() < 800000)
        for (const char* p = lista[proximo(&s) % 10]; *p; p++) b.push_back((unsigned char)*p);
    return b;
}
Bytes misturados600k() {
    return misturados(600000, 22);
}
Bytes aleatoriosEntaoRepetitivos() {
    Bytes a = aleatorios(150000, 23), b = repetitivos(500000), c = aleatorios(80000, 24);
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}
Bytes pequenoDemais() {
    return aleatorios(65500, 25);
}

// The chunk search must end, and store every chunk but the last at exactly 65536 bytes,
// whatever the data and however it is written.
class Busca : public ::testing::TestWithParam<Caso> {};

TEST_P(Busca, TodoPedacoMenosOUltimoTemExatamente65536Bytes) {
    Bytes dados = GetParam().dados();
    uint32_t tentativas = 0;
    Bytes guardado = comprimir(dados, GetParam().pedaco, &tentativas);
    conferirFormato(guardado, dados);
    Memoria m;
    m.bytes = guardado;
    _arquivo* a = ler(&m);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tamanho(a), dados.size());
    EXPECT_TRUE(lerTudo(a, 40000) == dados);
    a->fechar(a);
    size_t pedacos = (guardado.size() + 65539) / 65540;
    EXPECT_GE(pedacos, GetParam().minimoPedacos);
    RecordProperty("pedacos", (int)pedacos);
    RecordProperty("tentativas", (int)tentativas);
}

INSTANTIATE_TEST_SUITE_P(
    Dados, Busca,
    ::testing::Values(Caso{"aleatorios", aleatorios300k, 300000, 4},
                      Caso{"aleatoriosEmPedacosDe100", aleatorios300k, 100, 4},
                      Caso{"repetitivos", repetitivos2m, 2000000, 1},
                      Caso{"palavras", palavras800k, 800000, 2},
                      Caso{"palavrasEmPedacosDe4096", palavras800k, 4096, 2},
                      Caso{"misturados", misturados600k, 600000, 3},
                      Caso{"misturadosEmPedacosDe1", misturados600k, 1, 3},
                      Caso{"misturadosEmPedacosDe70001", misturados600k, 70001, 3},
                      Caso{"aleatoriosEntaoRepetitivos", aleatoriosEntaoRepetitivos, 730000, 3},
                      Caso{"umPedacoQuaseCheio", pequenoDemais, 65500, 2}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// With a single trial allowed the search gives up at once and stores uncompressed chunks;
// they are exact too.
TEST(ArquivoXZ, PedacosSemCompressaoTambemSaoExatos) {
    ARQUIVO_xz_mudarLimiteTentativas(1);
    for (Bytes dados : {aleatorios(250000, 31), misturados(300000, 32)}) {
        Bytes guardado = comprimir(dados, 50000);
        conferirFormato(guardado, dados);
    }
    ARQUIVO_xz_mudarLimiteTentativas(16);
}

TEST(ArquivoXZ, TamanhoDoEscritorEOTamanhoFinal) {
    Bytes dados = misturados(200000, 33);
    Memoria m;
    _arquivo* a = arquivo_criarXZ(abrirMemoria(&m, 'N'));
    a->escrever(a, dados.data(), 120000);
    unsigned char b;
    EXPECT_EQ(a->ler(a, &b, 1), 0u);
    a->irPara(a, 0);
    EXPECT_EQ(a->posicao(a), 120000u);
    a->escrever(a, dados.data() + 120000, 80000);
    uint32_t previsto = a->tamanho(a);
    a->fechar(a);
    EXPECT_EQ(previsto, m.bytes.size());
    conferirFormato(m.bytes, dados);
}

TEST(ArquivoXZ, SemDadosNadaEGuardadoEOLeitorRecusa) {
    Memoria m;
    _arquivo* a = arquivo_criarXZ(abrirMemoria(&m, 'N'));
    a->fechar(a);
    EXPECT_TRUE(m.bytes.empty());
    _arquivo* fonte = abrirMemoria(&m, 'S');
    EXPECT_EQ(arquivo_lerXZ(fonte), nullptr);
    fonte->fechar(fonte);
    EXPECT_EQ(arquivo_criarXZ(nullptr), nullptr);
    EXPECT_EQ(arquivo_lerXZ(nullptr), nullptr);
}

// A stream of several chunks over counted memory, shared by the reading tests.
class Leitura : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dados = new Bytes(aleatorios(330000, 41));
        guardado = new Bytes(comprimir(*dados, 330000));
    }
    static void TearDownTestSuite() {
        delete dados;
        delete guardado;
    }
    void SetUp() override {
        m.bytes = *guardado;
        pedacos = (uint32_t)((m.bytes.size() + 65539) / 65540);
        for (uint32_t k = 0; k < pedacos; k++)
            tabela.push_back(numero(&m.bytes[m.bytes.size() - 4 * pedacos + 4 * k]));
        a = ler(&m);
        ASSERT_NE(a, nullptr);
        ASSERT_GE(pedacos, 5u);
    }
    void TearDown() override { a->fechar(a); }
    Bytes lerEm(uint32_t posicao, uint32_t n) {
        a->irPara(a, posicao);
        Bytes b(n);
        b.resize(a->ler(a, b.data(), n));
        return b;
    }
    Bytes trecho(uint32_t de, uint32_t n) {
        return Bytes(dados->begin() + de, dados->begin() + de + n);
    }

    static Bytes* dados;
    static Bytes* guardado;
    Memoria m;
    _arquivo* a = nullptr;
    uint32_t pedacos = 0;
    std::vector<uint32_t> tabela;
};
Bytes* Leitura::dados;
Bytes* Leitura::guardado;

TEST_F(Leitura, LeituraAtravessaABordaDeUmPedaco) {
    EXPECT_EQ(lerEm(tabela[0] - 5, 10), trecho(tabela[0] - 5, 10));
    EXPECT_EQ(a->posicao(a), tabela[0] + 5);
}

TEST_F(Leitura, BuscaNoTerceiroPedacoDecodificaSoEle) {
    m.leituras.clear();
    m.buscas.clear();
    uint32_t p = tabela[1] + 100;
    a->irPara(a, p);
    ASSERT_EQ(m.leituras.size(), 1u);
    EXPECT_EQ(m.leituras[0], std::make_pair(2 * PEDACO, PEDACO));
    EXPECT_EQ(m.buscas, std::vector<uint32_t>({2 * PEDACO}));
    Bytes b(tabela[2] - p + 10);
    ASSERT_EQ(a->ler(a, b.data(), (uint32_t)b.size()), b.size()); // on into the fourth chunk
    EXPECT_EQ(b, trecho(p, (uint32_t)b.size()));
    ASSERT_EQ(m.leituras.size(), 2u);
    EXPECT_EQ(m.leituras[1], std::make_pair(3 * PEDACO, PEDACO));
    EXPECT_EQ(m.buscas.size(), 1u); // no seek: the source already stood there
}

TEST_F(Leitura, BuscaDentroDoPedacoAtualNaoLeAFonte) {
    EXPECT_EQ(lerEm(tabela[2] + 7, 50), trecho(tabela[2] + 7, 50));
    size_t leituras = m.leituras.size();
    EXPECT_EQ(lerEm(tabela[2], 50), trecho(tabela[2], 50));
    EXPECT_EQ(lerEm(tabela[3] - 1, 1), trecho(tabela[3] - 1, 1));
    EXPECT_EQ(m.leituras.size(), leituras);
}

TEST_F(Leitura, BuscaNoFimOuAlemEIgnorada) {
    EXPECT_EQ(lerEm(1000, 10), trecho(1000, 10));
    a->irPara(a, tabela.back());
    EXPECT_EQ(a->posicao(a), 1010u);
    a->irPara(a, 0xffffffffu);
    EXPECT_EQ(a->posicao(a), 1010u);
    EXPECT_EQ(lerEm(tabela.back() - 3, 10), trecho(tabela.back() - 3, 3));
    EXPECT_EQ(a->posicao(a), a->tamanho(a));
    EXPECT_EQ(lerEm(0, 4), trecho(0, 4));
}

TEST_F(Leitura, CriarDaUmLeitorIndependente) {
    EXPECT_EQ(lerEm(200000, 5), trecho(200000, 5));
    _arquivo* outro = a->criar(a);
    ASSERT_NE(outro, nullptr);
    EXPECT_EQ(outro->posicao(outro), 0u);
    Bytes b(5);
    ASSERT_EQ(outro->ler(outro, b.data(), 5), 5u);
    EXPECT_EQ(b, trecho(0, 5));
    EXPECT_EQ(a->posicao(a), 200005u);
    EXPECT_EQ(a->escrever(a, b.data(), 5), 0u);
    outro->fechar(outro);
}

// Readers made by criar share the decoded chunks: a chunk is read from the source and decoded
// once, whichever reader asks first, and a reader moving about inside its chunk reads nothing.
TEST_F(Leitura, LeitoresDoMesmoFluxoDecodificamCadaPedacoUmaVez) {
    _arquivo* outro = a->criar(a);
    ASSERT_NE(outro, nullptr);
    m.leituras.clear();
    EXPECT_EQ(lerEm(tabela[1] + 10, 100), trecho(tabela[1] + 10, 100)); // the third chunk
    outro->irPara(outro, tabela[1] + 5);
    Bytes b(tabela[2] - tabela[1]);
    ASSERT_EQ(outro->ler(outro, b.data(), (uint32_t)b.size()), b.size()); // on into the fourth
    EXPECT_EQ(b, trecho(tabela[1] + 5, (uint32_t)b.size()));
    EXPECT_EQ(lerEm(tabela[0] + 1, 10), trecho(tabela[0] + 1, 10)); // the second
    outro->irPara(outro, tabela[0] + 5);
    ASSERT_EQ(outro->ler(outro, b.data(), 10), 10u);
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 10, dados->begin() + tabela[0] + 5));
    std::vector<std::pair<uint32_t, uint32_t>> esperadas = {
        {2 * PEDACO, PEDACO}, {3 * PEDACO, PEDACO}, {PEDACO, PEDACO}};
    EXPECT_EQ(m.leituras, esperadas);
    outro->fechar(outro);
    EXPECT_EQ(m.abertos, 1) << "criar opens nothing below";
}

// With no room for decoded chunks, each reader still keeps the one it stands in.
TEST_F(Leitura, SemCacheCadaLeitorGuardaOPedacoOndeEsta) {
    ARQUIVO_xz_mudarCache(0);
    m.leituras.clear();
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(lerEm(tabela[0] + 7 * i, 5), trecho(tabela[0] + 7 * i, 5));
        EXPECT_EQ(lerEm(tabela[2] + 9 * i, 5), trecho(tabela[2] + 9 * i, 5));
    }
    ARQUIVO_xz_mudarCache(32u << 20);
    EXPECT_EQ(m.leituras.size(), 6u) << "each move to the other chunk decodes it again";
    size_t antes = m.leituras.size();
    EXPECT_EQ(lerEm(tabela[2] + 100, 5), trecho(tabela[2] + 100, 5));
    EXPECT_EQ(m.leituras.size(), antes);
}

// A reader told how far it will read has the chunks up to there decoded ahead: their stored
// bytes are fetched at once, and other threads decode them. Without helpers, nothing ahead.
TEST_F(Leitura, LeituraAnunciadaDecodificaAdiante) {
    unsigned antes = ARQUIVO_xz_mudarAjudantes(1);
    for (unsigned ajudantes : {0u, 1u}) {
        ARQUIVO_xz_mudarAjudantes(ajudantes);
        _arquivo* b = ler(&m);                     // decoded chunks of its own
        ARQUIVO_xz_anteciparAte(b, tabela[3] + 1); // into the fifth chunk
        m.leituras.clear();
        b->irPara(b, tabela[0] + 3);
        std::vector<std::pair<uint32_t, uint32_t>> esperadas = {{PEDACO, PEDACO}};
        for (uint32_t k = 2; ajudantes && k <= 4; k++) esperadas.push_back({k * PEDACO, PEDACO});
        EXPECT_EQ(m.leituras, esperadas) << ajudantes << " helpers";
        Bytes tudo = lerTudo(b, 7000);
        EXPECT_TRUE(tudo == trecho(tabela[0] + 3, (uint32_t)(dados->size() - tabela[0] - 3)));
        b->fechar(b);
    }
    ARQUIVO_xz_mudarAjudantes(antes);
}

// Stored streams of C full chunks: 65540·C bytes still give C chunks.
TEST(ArquivoXZ, PedacosTodosCheios) {
    // Random data: find the length whose easy-encoder stream is exactly 65548 bytes.
    Bytes fonte = aleatorios(70000, 51);
    size_t baixo = 60000, alto = 66000;
    Bytes pedaco;
    while (baixo <= alto) {
        size_t meio = (baixo + alto) / 2;
        Bytes x = xzFacil(Bytes(fonte.begin(), fonte.begin() + meio));
        if (x.size() == PEDACO + 12) {
            pedaco.assign(x.begin() + 12, x.end());
            baixo = meio;
            break;
        }
        if (x.size() < PEDACO + 12)
            baixo = meio + 1;
        else
            alto = meio - 1;
    }
    ASSERT_EQ(pedaco.size(), PEDACO);
    uint32_t n = (uint32_t)baixo;
    Memoria m;
    m.bytes = pedaco;
    m.bytes.insert(m.bytes.end(), pedaco.begin(), pedaco.end());
    for (uint32_t fim : {n, 2 * n})
        for (int b = 0; b < 4; b++) m.bytes.push_back((unsigned char)(fim >> (8 * b)));
    ASSERT_EQ(m.bytes.size(), 2u * 65540);
    _arquivo* a = ler(&m);
    ASSERT_NE(a, nullptr);
    Bytes metade(fonte.begin(), fonte.begin() + n), esperado = metade;
    esperado.insert(esperado.end(), metade.begin(), metade.end());
    EXPECT_EQ(lerTudo(a), esperado);
    a->fechar(a);
}

TEST(ArquivoXZ, TabelasInvalidasSaoRecusadas) {
    Bytes dados = aleatorios(140000, 61);
    Bytes bom = comprimir(dados, 140000);
    std::vector<uint32_t> tabela = tabelaDePedacos(bom);
    ASSERT_EQ(tabela.size(), 3u);
    // The first two entries swapped.
    Bytes decrescente = comEntradaNaTabela(comEntradaNaTabela(bom, 0, tabela[1]), 1, tabela[0]);
    struct Caso {
        const char* nome;
        Bytes guardado;
    } casos[] = {
        {"vazio", {}},
        {"1 byte", Bytes(1, 0)},
        {"3 bytes", Bytes(3, 0)},
        {"segunda entrada menor que a primeira", decrescente},
        {"ultimo pedaco vazio", Bytes(65540 + 1, 0)},
        {"ultimo pedaco negativo", Bytes(65540 + 3, 0)},
    };
    for (const Caso& c : casos) {
        Memoria m;
        m.bytes = c.guardado;
        _arquivo* fonte = abrirMemoria(&m, 'S');
        EXPECT_EQ(arquivo_lerXZ(fonte), nullptr) << c.nome;
        fonte->fechar(fonte); // a refused source stays with the caller
        EXPECT_EQ(m.abertos, 0);
    }
}

// Damaged chunks: the stream hands out every byte before the first chunk that does not decode
// to exactly its size, then stops there and says so in the log; never a byte of that chunk.
TEST(ArquivoXZ, PedacoDanificadoParaALeituraEDizOnde) {
    Bytes dados = misturados(700000, 71);
    Bytes bom = comprimir(dados, 700000);
    std::vector<uint32_t> tabela = tabelaDePedacos(bom);
    size_t pedacos = tabela.size();
    ASSERT_GE(pedacos, 3u);
    auto comBytes = [&](size_t de, size_t n, uint32_t semente) {
        Bytes b = bom, r = aleatorios(n, semente);
        std::copy(r.begin(), r.end(), b.begin() + de);
        return b;
    };
    struct Caso {
        const char* nome;
        Bytes guardado;
        uint32_t pedaco; // the first chunk that does not decode
    } casos[] = {
        {"cabecalho do primeiro bloco", comBytes(5, 40, 2), 0},
        {"byte de tamanho do cabecalho", comBytes(0, 1, 1), 0},
        {"dados do segundo pedaco", comBytes(PEDACO + 3000, 500, 3), 1},
        {"segundo pedaco inteiro de ruido", comBytes(PEDACO, PEDACO, 5), 1},
        {"tabela promete mais do que o pedaco tem", comEntradaNaTabela(bom, 0, tabela[0] + 10), 0},
        {"tabela promete menos do que o pedaco tem", comEntradaNaTabela(bom, 1, tabela[1] - 1), 1},
    };
    engine_iniciar(true);
    for (const Caso& c : casos) {
        Memoria m;
        m.bytes = c.guardado;
        _arquivo* a = ler(&m);
        ASSERT_NE(a, nullptr) << c.nome;
        testing::internal::CaptureStderr();
        arquivo_iniciar('S');
        Bytes lido = lerTudo(a, 30000);
        arquivo_iniciar('N');
        std::string log = testing::internal::GetCapturedStderr();
        uint32_t inteiros = c.pedaco ? tabela[c.pedaco - 1] : 0;
        ASSERT_EQ(lido.size(), inteiros) << c.nome;
        EXPECT_TRUE(std::equal(lido.begin(), lido.end(), dados.begin())) << c.nome;
        EXPECT_NE(log.find("ARQUIVO - Leitura interrompida: pedaço compactado danificado; "
                           "Valor: " +
                           std::to_string(c.pedaco) + "\n"),
                  std::string::npos)
            << c.nome << ": " << log;
        unsigned char b[16];
        EXPECT_EQ(a->ler(a, b, sizeof b), 0u) << c.nome << ": the stream stays stopped";
        EXPECT_EQ(a->posicao(a), inteiros) << c.nome;
        // The chunks after it still read, by a seek.
        a->irPara(a, tabela[pedacos - 2]);
        ASSERT_EQ(a->ler(a, b, sizeof b), sizeof b) << c.nome;
        EXPECT_TRUE(std::equal(b, b + sizeof b, dados.begin() + tabela[pedacos - 2])) << c.nome;
        a->fechar(a);
    }
    // The intact stream reads whole, and logs nothing while reading.
    Memoria m;
    m.bytes = bom;
    _arquivo* a = ler(&m);
    testing::internal::CaptureStderr();
    arquivo_iniciar('S');
    EXPECT_TRUE(lerTudo(a) == dados);
    arquivo_iniciar('N');
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("danificado"), std::string::npos) << log;
    a->fechar(a);
}

// Reads a stream to its end in pieces of 1 MiB without keeping the bytes: how many came, whether
// they were all zero, and the most memory the reader held meanwhile.
struct Varredura {
    uint64_t bytes = 0;
    bool zeros = true;
    size_t memoria = 0;
};

Varredura varrer(_arquivo* a) {
    Varredura v;
    Bytes buffer(1 << 20);
    while (uint32_t n = a->ler(a, buffer.data(), (uint32_t)buffer.size())) {
        v.bytes += n;
        v.zeros = v.zeros && std::all_of(buffer.begin(), buffer.begin() + n,
                                         [](unsigned char c) { return c == 0; });
        v.memoria = std::max(v.memoria, ARQUIVO_xz_memoria(a));
    }
    return v;
}

// A chunk may hold any amount of data: hundreds of megabytes of zeros, as the format's writer
// packs them, read back byte for byte, at any position, in bounded memory.
TEST(ArquivoXZ, PedacoDeCentenasDeMegabytesLeByteAByte) {
    const ArquivoDeZeros& z = arquivoDeZeros();
    std::vector<uint32_t> tabela = tabelaDePedacos(z.comprimido);
    const Bytes& antes = z.pequenos[0].second;
    ASSERT_GE(tabela.size(), 3u);
    ASSERT_GT(tabela[0], ArquivoDeZeros::ZEROS); // one chunk holds them all
    Memoria m;
    m.bytes = z.comprimido;
    _arquivo* a = ler(&m);
    ASSERT_NE(a, nullptr);
    // The first member, the zeros, then the rest (the other members and the directory).
    Bytes b(antes.size());
    ASSERT_EQ(a->ler(a, b.data(), (uint32_t)b.size()), b.size());
    EXPECT_EQ(b, antes);
    Bytes resto;
    for (size_t k = 1; k < z.pequenos.size(); k++)
        resto.insert(resto.end(), z.pequenos[k].second.begin(), z.pequenos[k].second.end());
    Bytes buffer(1 << 20);
    uint64_t zeros = 0;
    size_t memoria = 0;
    while (zeros < ArquivoDeZeros::ZEROS) {
        uint32_t n = (uint32_t)std::min<uint64_t>(buffer.size(), ArquivoDeZeros::ZEROS - zeros);
        ASSERT_EQ(a->ler(a, buffer.data(), n), n) << zeros;
        ASSERT_TRUE(std::all_of(buffer.begin(), buffer.begin() + n, [](unsigned char c) {
            return c == 0;
        })) << zeros;
        zeros += n;
        memoria = std::max(memoria, ARQUIVO_xz_memoria(a));
    }
    Bytes depois = lerTudo(a);
    ASSERT_GE(depois.size(), resto.size());
    EXPECT_TRUE(std::equal(resto.begin(), resto.end(), depois.begin()));
    EXPECT_EQ(a->posicao(a), a->tamanho(a));
    // The dictionary (64 MiB, as declared) and a window: not the chunk's size.
    EXPECT_LE(memoria, (64u << 20) + (4u << 20));
    // Seeks into the zeros, forwards and back, and out to the member after them.
    uint32_t depoisDosZeros = (uint32_t)(antes.size() + ArquivoDeZeros::ZEROS);
    for (uint32_t p : {200u << 20, 5u << 20, depoisDosZeros - 10, (uint32_t)antes.size() - 3}) {
        a->irPara(a, p);
        Bytes lido(20);
        ASSERT_EQ(a->ler(a, lido.data(), 20), 20u) << p;
        for (uint32_t i = 0; i < 20; i++) {
            uint32_t q = p + i;
            unsigned char esperado = q < antes.size()     ? antes[q]
                                     : q < depoisDosZeros ? 0
                                                          : resto[q - depoisDosZeros];
            ASSERT_EQ(lido[i], esperado) << q;
        }
    }
    a->fechar(a);
    EXPECT_EQ(m.abertos, 0);
}

// A chunk of raw LZMA2 chunks only (how the writer keeps data that does not compress) is copied
// out without the decoder. Whatever its bytes, the reader hands out what liblzma's block decoder
// makes of it: all of it when that decodes to the table's size, else nothing.
TEST(ArquivoXZ, PedacoSemCompressaoComoODecodificador) {
    Bytes a = aleatorios(40000, 3), b = aleatorios(20001, 4), c3 = aleatorios(20002, 5);
    auto cru = [](std::vector<std::pair<unsigned char, const Bytes*>> trechos) {
        Bytes lzma2;
        for (const auto& t : trechos) {
            lzma2.push_back(t.first);
            lzma2.push_back((unsigned char)((t.second->size() - 1) >> 8));
            lzma2.push_back((unsigned char)(t.second->size() - 1));
            lzma2.insert(lzma2.end(), t.second->begin(), t.second->end());
        }
        lzma2.push_back(0x00);
        return lzma2;
    };
    Bytes comprimido = lzma2Rapido(b.data(), b.size());
    comprimido.push_back(0x00);
    Bytes semFim = cru({{1, &a}});
    semFim.pop_back();
    Bytes desconhecido = cru({{1, &a}});
    desconhecido[0] = 0x03;
    struct Caso {
        const char* nome;
        Bytes lzma2;
        uint32_t declarado;
        bool padding; // a non-zero byte in the block padding
    } casos[] = {
        {"um trecho", cru({{1, &a}}), 40000, false},
        {"dois trechos", cru({{1, &a}, {2, &b}}), 60001, false},
        {"os dois reiniciam o dicionario", cru({{1, &a}, {1, &b}}), 60001, false},
        {"o primeiro sem reiniciar", cru({{2, &a}}), 40000, false},
        {"a tabela promete mais", cru({{1, &a}}), 40001, false},
        {"a tabela promete menos", cru({{1, &a}}), 39999, false},
        {"sem o marcador do fim", semFim, 40000, false},
        {"controle desconhecido", desconhecido, 40000, false},
        {"preenchimento nao nulo", cru({{1, &a}, {2, &c3}}), 60002, true},
        {"comprimido", comprimido, 20001, false},
    };
    for (const Caso& c : casos) {
        Bytes pedaco = montarPedaco(c.lzma2, c.declarado, 1u << 20);
        size_t cabecalho = lzma_block_header_size_decode(pedaco[0]);
        if (c.padding) {
            ASSERT_NE((cabecalho + c.lzma2.size()) % 4, 0u) << c.nome;
            pedaco[cabecalho + c.lzma2.size()] = 1;
        }
        // What liblzma makes of the block.
        lzma_filter filtros[LZMA_FILTERS_MAX + 1];
        lzma_block bloco = {};
        bloco.version = 1;
        bloco.filters = filtros;
        bloco.header_size = (uint32_t)cabecalho;
        ASSERT_EQ(lzma_block_header_decode(&bloco, nullptr, pedaco.data()), LZMA_OK) << c.nome;
        bloco.uncompressed_size = c.declarado;
        Bytes esperado(c.declarado);
        size_t lidos = cabecalho, escritos = 0;
        bool inteiro = lzma_block_buffer_decode(&bloco, nullptr, pedaco.data(), &lidos,
                                                pedaco.size(), esperado.data(), &escritos,
                                                esperado.size()) == LZMA_OK &&
                       escritos == c.declarado;
        for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++) free(filtros[f].options);
        Memoria m;
        m.bytes = pedaco;
        for (int k = 0; k < 4; k++) m.bytes.push_back((unsigned char)(c.declarado >> (8 * k)));
        _arquivo* x = ler(&m);
        ASSERT_NE(x, nullptr) << c.nome;
        EXPECT_TRUE(lerTudo(x) == (inteiro ? esperado : Bytes())) << c.nome << ", whole: " << inteiro;
        x->fechar(x);
    }
}

// A table entry that does not match its chunk, under a block header that claims a 1.5 GiB
// dictionary: reading stops where the data and the table part, never hands out more than the
// table promises, and memory stays within the dictionary's cap (64 MiB, preset 9's) however
// large the chunk or the claim.
TEST(ArquivoXZ, TabelaQueNaoBateComOPedacoEmMemoriaLimitada) {
    const uint32_t ZEROS = 96u << 20;
    Bytes zeros(ZEROS, 0);
    Bytes lzma2 = lzma2Rapido(zeros.data(), zeros.size());
    zeros = Bytes();
    lzma2.push_back(0x00);
    Bytes pedaco = montarPedaco(lzma2, ZEROS, 3u << 29);
    ASSERT_LT(pedaco.size(), 65536u);
    struct Caso {
        const char* nome;
        uint32_t declarado;
    } casos[] = {
        {"a tabela diz a verdade", ZEROS},
        {"a tabela promete mais", 1u << 30},
        {"a tabela promete menos", 8u << 20},
        {"a tabela promete pouco mais de 1 MiB", (1u << 20) + 1},
        {"a tabela promete 1000 bytes", 1000},
    };
    for (const Caso& c : casos) {
        Memoria m;
        m.bytes = pedaco;
        for (int b = 0; b < 4; b++) m.bytes.push_back((unsigned char)(c.declarado >> (8 * b)));
        _arquivo* a = ler(&m);
        ASSERT_NE(a, nullptr) << c.nome;
        EXPECT_EQ(a->tamanho(a), c.declarado) << c.nome;
        Varredura v = varrer(a);
        EXPECT_TRUE(v.zeros) << c.nome;
        if (c.declarado == ZEROS)
            EXPECT_EQ(v.bytes, ZEROS) << c.nome;
        else
            EXPECT_LT(v.bytes, c.declarado) << c.nome << ": stops short";
        EXPECT_LE(v.bytes, ZEROS) << c.nome;
        unsigned char b;
        EXPECT_EQ(a->ler(a, &b, 1), 0u) << c.nome << ": and stays stopped";
        EXPECT_LE(v.memoria, (64u << 20) + (4u << 20)) << c.nome;
        a->fechar(a);
    }
}

// The writer keeps to the cap however well the data compresses, and every chunk but the last
// still takes exactly 65536 stored bytes.
TEST(ArquivoXZ, OEscritorRespeitaOTeto) {
    for (Bytes dados : {Bytes(5u << 20, 0), repetitivos(3u << 20), misturados(2u << 20, 35)}) {
        Bytes guardado = comprimir(dados, 1 << 20);
        conferirFormato(guardado, dados);
        std::vector<uint32_t> tabela = tabelaDePedacos(guardado);
        uint32_t anterior = 0;
        for (size_t k = 0; k < tabela.size(); k++) {
            EXPECT_LE(tabela[k] - anterior, ARQUIVO_XZ_DADOS_MAXIMO) << k;
            anterior = tabela[k];
        }
        EXPECT_GE(tabela.size(), dados.size() / ARQUIVO_XZ_DADOS_MAXIMO);
    }
}

} // namespace
