// The compressed layer written at the fast preset (arquivar criar --rapido): the same format,
// read by the engine and by liblzma, with the preset's own dictionary declared and used.
#include <lzma.h>

#include <fstream>
#include <string>
#include <vector>

#include "arquivo_fixture.h"
#include "processo.h"

using namespace teste;

namespace {

const uint32_t PEDACO = ARQUIVO_XZ_PEDACO;

// The dictionary size each chunk's Block Header declares.
std::vector<uint32_t> dicionarios(const Bytes& guardado) {
    std::vector<uint32_t> d;
    size_t pedacos = tabelaDePedacos(guardado).size();
    for (size_t k = 0; k < pedacos; k++) {
        const unsigned char* p = &guardado[k * PEDACO];
        lzma_filter filtros[LZMA_FILTERS_MAX + 1];
        lzma_block bloco = {};
        bloco.version = 1;
        bloco.check = LZMA_CHECK_NONE;
        bloco.filters = filtros;
        bloco.header_size = lzma_block_header_size_decode(p[0]);
        if (lzma_block_header_decode(&bloco, nullptr, p) != LZMA_OK) return d;
        d.push_back(((lzma_options_lzma*)filtros[0].options)->dict_size);
        for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++) free(filtros[f].options);
    }
    return d;
}

// The data as liblzma's own stream decoder reads it: each chunk is an xz stream without its
// 12-byte Stream Header.
Bytes lerComLiblzma(const Bytes& guardado) {
    std::vector<uint32_t> tabela = tabelaDePedacos(guardado);
    size_t fimDados = guardado.size() - ARQUIVO_XZ_ENTRADA * tabela.size();
    Bytes dados;
    uint32_t inicio = 0;
    for (size_t k = 0; k < tabela.size(); k++) {
        lzma_stream_flags flags = {};
        flags.check = LZMA_CHECK_NONE;
        Bytes fluxo(LZMA_STREAM_HEADER_SIZE);
        EXPECT_EQ(lzma_stream_header_encode(&flags, fluxo.data()), LZMA_OK);
        size_t fim = std::min<size_t>((k + 1) * PEDACO, fimDados);
        fluxo.insert(fluxo.end(), guardado.begin() + k * PEDACO, guardado.begin() + fim);
        Bytes saida(tabela[k] - inicio);
        uint64_t limite = UINT64_MAX;
        size_t lidos = 0, escritos = 0;
        lzma_ret r = lzma_stream_buffer_decode(&limite, 0, nullptr, fluxo.data(), &lidos,
                                               fluxo.size(), saida.data(), &escritos, saida.size());
        EXPECT_EQ(r, LZMA_OK) << "chunk " << k;
        if (r != LZMA_OK) break;
        dados.insert(dados.end(), saida.begin(), saida.begin() + escritos);
        inicio = tabela[k];
    }
    return dados;
}

uint32_t dicionarioDoPreset(uint32_t preset) {
    lzma_options_lzma o;
    EXPECT_FALSE(lzma_lzma_preset(&o, preset));
    return o.dict_size;
}

// Noise, then zeros, three times over: each copy of the noise lies further back than the fast
// preset's dictionary reaches, and the zeros make a chunk hold more input than it.
Bytes dadosRepetidos() {
    const Bytes ruido = aleatorios(15000, 5);
    Bytes dados;
    for (int i = 0; i < 3; i++) {
        dados.insert(dados.end(), ruido.begin(), ruido.end());
        dados.insert(dados.end(), 300000, 0);
    }
    return dados;
}

void gravarBytes(const std::string& caminho, const Bytes& b) {
    std::ofstream(caminho, std::ios::binary)
        .write((const char*)b.data(), (std::streamsize)b.size());
}

class PresetRapido : public ::testing::Test {
  protected:
    void TearDown() override { ARQUIVO_xz_mudarPreset(ARQUIVO_XZ_PRESET); }
};

TEST_F(PresetRapido, LeDeVoltaEDeclaraODicionarioQueUsa) {
    const Bytes dados = dadosRepetidos();
    const Bytes normal = comprimido(dados);
    ARQUIVO_xz_mudarPreset(ARQUIVO_XZ_PRESET_RAPIDO);
    const Bytes rapido = comprimido(dados);
    ARQUIVO_xz_mudarPreset(ARQUIVO_XZ_PRESET);

    for (const Bytes* g : {&normal, &rapido}) {
        EXPECT_TRUE(descomprimido(*g) == dados);
        EXPECT_TRUE(lerComLiblzma(*g) == dados);
    }
    std::vector<uint32_t> dn = dicionarios(normal), dr = dicionarios(rapido);
    ASSERT_EQ(dn.size(), tabelaDePedacos(normal).size());
    ASSERT_EQ(dr.size(), tabelaDePedacos(rapido).size());
    for (uint32_t d : dn) EXPECT_EQ(d, dicionarioDoPreset(ARQUIVO_XZ_PRESET));
    for (uint32_t d : dr) EXPECT_EQ(d, dicionarioDoPreset(ARQUIVO_XZ_PRESET_RAPIDO));
    // The repeats are out of its reach: less effort, a larger stream.
    EXPECT_GT(rapido.size(), normal.size() + normal.size() / 2);
}

// The tool's --rapido: an archive that verifies, that the engine reads, with the fast preset's
// dictionary in its chunks.
class ArquivarRapido : public Arquivos {};

TEST_F(ArquivarRapido, ArquivoRapidoSeLeEmTodaParte) {
    PastaTemporaria pasta;
    const Bytes dados = dadosRepetidos();
    std::filesystem::create_directory(pasta / "origem");
    gravarBytes(pasta / "origem/texto.txt", dados);
    gravarBytes(pasta / "origem/ruido.bin", aleatorios(100000, 3));
    std::string arquivar = std::string("'") + MOTOR_DIR_BUILD + "/arquivar' ";

    Processo ajuda = rodarProcesso(pasta.caminho, arquivar + "--help");
    EXPECT_NE(ajuda.saida.find("arquivar criar --rapido SAIDA.dad PASTA"), std::string::npos);

    for (const char* opcao : {"", "--rapido "}) {
        Processo s =
            rodarProcesso(pasta.caminho, arquivar + "criar " + opcao + "recursos.dad origem");
        ASSERT_EQ(s.status, 0) << opcao << s.erro;
        s = rodarProcesso(pasta.caminho, arquivar + "verificar recursos.dad");
        EXPECT_EQ(s.status, 0) << opcao << s.erro;

        Memoria m;
        std::string dad = conteudo(pasta / "recursos.dad");
        m.bytes.assign(dad.begin(), dad.end());
        unsigned id = lerArquivo(&m, plataforma_chaveRecursos());
        ASSERT_NE(id, 0u) << opcao;
        _arquivo* a = arquivo_lerArquivo(id, "texto.txt");
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(lerTudo(a) == dados) << opcao;
        a->fechar(a);
        ARQUIVO_descartarArquivos(id);

        uint32_t esperado =
            dicionarioDoPreset(*opcao ? ARQUIVO_XZ_PRESET_RAPIDO : ARQUIVO_XZ_PRESET);
        for (uint32_t d : dicionarios(decifrado(m.bytes, plataforma_chaveRecursos())))
            EXPECT_EQ(d, esperado) << opcao;
    }
}

} // namespace
