// Members of the game's archive that are missing or refused by the integrity list, through the
// real binary: one the game cannot do without stops the start; any other costs only itself.
#include <set>

#include "arquivo/arquivo_fixture.h"
#include "content/jogo_teste.h"

namespace {

using teste::Processo;

class RecursosFaltando : public teste::Arquivos {
  protected:
    // An archive in pasta of the build's members (those in `so`, when given), with their list
    // after mudar has had its way with it; "" as the list's text leaves an empty list.
    void montar(const teste::PastaTemporaria& pasta, const std::set<std::string>& so,
                const std::function<void(std::vector<ARQUIVO_entradaLista>*)>& mudar,
                bool listaVazia = false) {
        std::string origem = std::string(MOTOR_DIR_BUILD) + "/recursos";
        teste::Membros membros;
        std::vector<ARQUIVO_entradaLista> lista;
        std::vector<std::string> nomes;
        for (const auto& e : std::filesystem::directory_iterator(origem))
            nomes.push_back(e.path().filename().string());
        std::sort(nomes.begin(), nomes.end());
        for (const std::string& nome : nomes) {
            if (!so.empty() && !so.count(nome)) continue;
            teste::Bytes b = teste::bytes(teste::conteudo(origem + "/" + nome));
            ARQUIVO_entradaLista e{nome, b.size(), {}};
            _arquivo_sha256* h = ARQUIVO_sha256_criar();
            ARQUIVO_sha256_acrescentar(h, b.data(), b.size());
            ARQUIVO_sha256_terminar(h, &e.resumo);
            lista.push_back(e);
            membros.push_back({nome, b});
        }
        ASSERT_FALSE(membros.empty());
        mudar(&lista);
        membros.push_back({ARQUIVO_LISTA_NOME,
                           teste::bytes(listaVazia ? std::string() : ARQUIVO_lista_texto(lista))});
        teste::Memoria m;
        ASSERT_NO_FATAL_FAILURE(teste::escreverArquivo(&m, membros, plataforma_chaveRecursos()));
        std::ofstream(pasta / "recursos.dad", std::ios::binary)
            .write((const char*)m.bytes.data(), (std::streamsize)m.bytes.size());
    }
    // The game on a script in pasta, beside its archive: on a small virtual display of its own
    // (as the kept scripts are played), or, for a start that fails before any window, on the
    // tests' own display.
    Processo jogar(const teste::PastaTemporaria& pasta, const std::string& roteiro,
                   const std::string& ambiente, bool telaPropria) {
        std::ofstream(pasta / "roteiro.txt") << roteiro;
        return teste::rodarProcesso(
            pasta.caminho, ambiente + " ALSOFT_DRIVERS=null timeout -s KILL 300 " +
                               (telaPropria ? "xvfb-run -a -s '-screen 0 640x360x24' " : "") +
                               MOTOR_BINARIO_JOGO + " -vsyncOff -roteiro roteiro.txt");
    }
};

void mudarResumo(std::vector<ARQUIVO_entradaLista>* lista, const std::string& nome) {
    for (ARQUIVO_entradaLista& e : *lista)
        if (e.nome == nome) e.resumo.bytes[3] ^= 0x10;
}

// The character's sprite sheet gives its body its size and its state its frames: without it
// (refused, listed wrong, or not there) the game does not start, says why and exits 1. It
// used to start with the character hanging in the air, and exit 0.
TEST_F(RecursosFaltando, SemAFiguraDoPersonagemOJogoNaoComeca) {
    struct Caso {
        const char* nome;
        std::set<std::string> membros;
        std::function<void(std::vector<ARQUIVO_entradaLista>*)> mudar;
        bool listaVazia;
        const char* ambiente;
        const char* porque;
    } casos[] = {
        {"recusada pela lista",
         {"template.png", "logo.png"},
         [](std::vector<ARQUIVO_entradaLista>* l) { mudarResumo(l, "template.png"); },
         false,
         "ZEMBRASCA_VERIFICAR=1",
         "Membro difere da lista de integridade"},
        {"lista vazia",
         {"template.png", "logo.png"},
         [](std::vector<ARQUIVO_entradaLista>*) {},
         true,
         "ZEMBRASCA_VERIFICAR=1",
         "Lista de integridade danificada"},
        {"ausente",
         {"logo.png"},
         [](std::vector<ARQUIVO_entradaLista>*) {},
         false,
         "",
         "Membro não encontrado no arquivo"},
    };
    for (const Caso& c : casos) {
        teste::PastaTemporaria pasta;
        ASSERT_NO_FATAL_FAILURE(montar(pasta, c.membros, c.mudar, c.listaVazia));
        Processo p = jogar(pasta, "100 estado\n200 fim\n", c.ambiente, false);
        EXPECT_EQ(p.status, 1) << c.nome << ": " << p.erro;
        EXPECT_EQ(p.saida, "") << c.nome;
        EXPECT_NE(p.erro.find(std::string("zembrasca: o jogo não começa sem a figura do "
                                          "personagem: template.png (") +
                              c.porque + ")\n"),
                  std::string::npos)
            << c.nome << ": " << p.erro;
    }
}

// The death picture refused or not there: it is named once, by the game alone (the engine is not
// asked for it, to name it again), and the game plays on to the very same states (the death used
// to be read from that picture's transparency: morreu=S from the start).
TEST_F(RecursosFaltando, SemAFiguraDaMorteOJogoSegueIgual) {
    std::set<std::string> semAFigura;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(MOTOR_DIR_BUILD) + "/recursos"))
        if (e.path().filename() != "morreu.png") semAFigura.insert(e.path().filename().string());
    const struct {
        const char* nome;
        std::set<std::string> membros;
        std::function<void(std::vector<ARQUIVO_entradaLista>*)> mudar;
        const char *ambiente, *porque;
    } casos[] = {
        {"recusada pela lista",
         {},
         [](std::vector<ARQUIVO_entradaLista>* l) { mudarResumo(l, "morreu.png"); },
         "ZEMBRASCA_VERIFICAR=1",
         "Membro difere da lista de integridade"},
        {"ausente", semAFigura, [](std::vector<ARQUIVO_entradaLista>*) {}, "",
         "Membro não encontrado no arquivo"},
    };
    jogo::Partida normal = jogo::jogarArquivo("morte_beco.txt");
    ASSERT_EQ(normal.status, 0) << normal.erro;
    EXPECT_NE(normal.saida.find("morreu=S"), std::string::npos);
    std::string roteiro = teste::conteudo(jogo::roteiroGuardado("morte_beco.txt"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::PastaTemporaria pasta;
        ASSERT_NO_FATAL_FAILURE(montar(pasta, c.membros, c.mudar));
        Processo p = jogar(pasta, roteiro, c.ambiente, true);
        ASSERT_EQ(p.status, 0) << p.erro;
        EXPECT_EQ(p.erro, std::string("zembrasca: recurso inutilizável, o jogo segue sem ele: "
                                      "morreu.png (") +
                              c.porque + ")\n")
            << "named once, and nothing else";
        EXPECT_EQ(p.saida, normal.saida);
    }
}

} // namespace
