// The rooms' pictures the build generated (build/recursos/) against the level table the game is
// built with: opaque exactly where the rock is (every solid figure, every hollow behind walls
// and floors), transparent where the character can be and above every floor it walks on, the
// pictures and wall tiles meeting without gaps or overlaps, and no seam where they meet.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "mapa.h"

namespace {

const char* const SALAS[] = {"sala1a.png", "sala1b.png", "sala2a.png", "sala2b.png",
                             "sala3a.png", "sala3b.png", "fim.png"};
const int CAMADA_SALA = 25000;

bool ehSala(const MapaQuadro& q) {
    return q.camada == CAMADA_SALA && q.imagem != "parede.png";
}

const sf::Image& imagem(const std::string& nome) {
    static std::map<std::string, sf::Image> cache;
    auto it = cache.find(nome);
    if (it == cache.end()) {
        sf::Image img;
        EXPECT_TRUE(img.loadFromFile(std::string(RECURSOS_PASTA) + "/" + nome)) << nome;
        it = cache.emplace(nome, img).first;
    }
    return it->second;
}

// The room pictures and wall tiles put together over the level, as the game draws its layer
// 25000: the alpha at each world pixel, -1 where none of them reaches.
struct Nivel {
    MapaRetangulo area;
    std::vector<int16_t> alfa;
    int em(int x, int y) const {
        x -= area.x;
        y -= area.y;
        if (x < 0 || y < 0 || x >= area.largura || y >= area.altura) return -1;
        return alfa[(size_t)y * area.largura + x];
    }
};

const Nivel& nivel() {
    static const Nivel n = [] {
        Nivel n{mapa_limites(), {}};
        n.alfa.assign((size_t)n.area.largura * n.area.altura, -1);
        for (const MapaQuadro& q : mapa_quadros()) {
            if (q.camada != CAMADA_SALA) continue;
            const sf::Image& img = imagem(q.imagem);
            for (int y = 0; y < q.area.altura; y++)
                for (int x = 0; x < q.area.largura; x++) {
                    int wx = q.area.x + x - n.area.x, wy = q.area.y + y - n.area.y;
                    if (wx < 0 || wy < 0 || wx >= n.area.largura || wy >= n.area.altura) continue;
                    int16_t& a = n.alfa[(size_t)wy * n.area.largura + wx];
                    a = std::max<int16_t>(a, img.getPixel(x, y).a);
                }
        }
        return n;
    }();
    return n;
}

// Within a pixel and a half of a circle's outline, where the picture is partly covered.
bool naBordaDeCirculo(const std::vector<MapaFigura>& figuras, int x, int y) {
    for (const MapaFigura& f : figuras) {
        if (f.forma != 'C') continue;
        float d = std::hypot(x + 0.5f - f.x, y + 0.5f - f.y);
        if (std::fabs(d - f.raio) < 1.5f) return true;
    }
    return false;
}

// A figure's bounding box, whole pixels.
MapaRetangulo caixa(const MapaFigura& f) {
    float x = f.forma == 'C' ? f.x - f.raio : f.x, y = f.forma == 'C' ? f.y - f.raio : f.y;
    int x0 = (int)std::floor(x), y0 = (int)std::floor(y);
    return {x0, y0, (int)std::ceil(x + f.largura) - x0, (int)std::ceil(y + f.altura) - y0};
}

// Disagreements between the pictures and one figure: a pixel inside it that is not opaque, or,
// along the top of a floor, a pixel among the three above it that is not transparent wherever
// the character walks there (the play space above the top of the figure as the level has it,
// original, when f is that figure moved).
int desacordos(const MapaFigura& f, const MapaFigura& original) {
    const Nivel& n = nivel();
    const MapaEspaco& e = mapa_espaco();
    const MapaRetangulo branco = mapa_quadro("branco.png").area;
    int erros = 0;
    const MapaRetangulo c = caixa(f);
    const int x0 = c.x, y0 = c.y, x1 = c.x + c.largura, y1 = c.y + c.altura;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            if (x >= branco.x) continue; // the blinding outside covers the floor beyond the exit
            if (f.forma == 'C' && std::hypot(x + 0.5f - f.x, y + 0.5f - f.y) > f.raio - 1) continue;
            int a = n.em(x, y);
            if (a != -1 && a != 255) erros++;
            // Beyond every picture only where the level ends.
            if (a == -1 && x >= n.area.x && y >= n.area.y && x < n.area.x + n.area.largura &&
                y < n.area.y + n.area.altura)
                erros++;
        }
    if (!f.plataforma) return erros;
    const int topo = caixa(original).y;
    for (int x = x0; x < x1; x++) {
        if (x >= branco.x || !e.emJogo(x, topo - 4) || !e.emJogo(x, topo - 20)) continue;
        for (int k = 1; k <= 3; k++) {
            int a = n.em(x, y0 - k);
            if (a > 0 && !naBordaDeCirculo(mapa_figuras(), x, y0 - k)) erros++;
        }
    }
    return erros;
}

TEST(Salas, CadaQuadroTemOTamanhoQueOMapaEscolhe) {
    for (const MapaQuadro& q : mapa_quadros()) {
        const sf::Image& img = imagem(q.imagem);
        if (q.imagem == "branco.png") {
            // Stretched by the room: a whole reduction of its size.
            ASSERT_GT(img.getSize().x, 0u);
            EXPECT_EQ(q.area.largura % img.getSize().x, 0u);
            EXPECT_EQ(q.area.largura / img.getSize().x, q.area.altura / img.getSize().y);
            continue;
        }
        EXPECT_EQ((int)img.getSize().x, q.area.largura) << q.imagem;
        EXPECT_EQ((int)img.getSize().y, q.area.altura) << q.imagem;
    }
    EXPECT_EQ((int)imagem("parede.png").getSize().x, mapa_paredeLargura());
    EXPECT_EQ((int)imagem("parede.png").getSize().y, mapa_paredeAltura());
}

TEST(Salas, QuadrosNaoSeSobrepoem) {
    // No room picture doubles another or a tile (tiles over tiles are the table's own choice).
    const std::vector<MapaQuadro>& q = mapa_quadros();
    for (size_t i = 0; i < q.size(); i++)
        for (size_t j = 0; j < q.size(); j++) {
            if (i == j || !ehSala(q[i]) || q[j].camada != CAMADA_SALA) continue;
            const MapaRetangulo &a = q[i].area, &b = q[j].area;
            bool sobrepoe = a.x < b.x + b.largura && b.x < a.x + a.largura &&
                            a.y < b.y + b.altura && b.y < a.y + a.altura;
            EXPECT_FALSE(sobrepoe) << q[i].imagem << " e " << q[j].imagem;
        }
}

// Every pixel of each room picture: opaque where the character cannot be, transparent where
// it can (a circle's outline shares its pixel); and the rock of each picture's whole frame is
// covered, so no hole shows the background through a wall.
TEST(Salas, RochaOpacaEJogoTransparente) {
    const MapaEspaco& e = mapa_espaco();
    const Nivel& n = nivel();
    for (const char* nome : SALAS) {
        const MapaRetangulo q = mapa_quadro(nome).area;
        const sf::Image& img = imagem(nome);
        long opacasNoJogo = 0, vazadasNaRocha = 0;
        for (int y = 0; y < q.altura; y++)
            for (int x = 0; x < q.largura; x++) {
                int wx = q.x + x, wy = q.y + y;
                int a = img.getPixel(x, y).a;
                if (naBordaDeCirculo(mapa_figuras(), wx, wy)) continue;
                if (e.emJogo(wx, wy)) opacasNoJogo += a != 0;
                else vazadasNaRocha += a != 255;
            }
        EXPECT_EQ(opacasNoJogo, 0) << nome;
        EXPECT_EQ(vazadasNaRocha, 0) << nome;
        const MapaRetangulo c = mapa_celula(nome);
        long buracos = 0;
        for (int y = c.y; y < c.y + c.altura; y++)
            for (int x = c.x; x < c.x + c.largura; x++)
                if (!e.emJogo(x, y) && !naBordaDeCirculo(mapa_figuras(), x, y))
                    buracos += n.em(x, y) != 255;
        EXPECT_EQ(buracos, 0) << nome;
    }
}

TEST(Salas, FigurasSolidasOpacasETopoDosChaosLivre) {
    int comTopo = 0;
    for (const MapaFigura& f : mapa_figuras()) {
        EXPECT_EQ(desacordos(f, f), 0) << f.forma << " em " << f.x << "," << f.y;
        comTopo += f.plataforma;
    }
    EXPECT_GE(comTopo, 7);
}

// The test sees a figure that moved 5 px without its picture: in some direction for every
// figure, and up and down for every floor the character walks on.
TEST(Salas, FiguraMovidaCincoPixelsDiscordaDaArte) {
    const MapaEspaco& e = mapa_espaco();
    const struct {
        float dx, dy;
    } passos[] = {{5, 0}, {-5, 0}, {0, 5}, {0, -5}};
    for (const MapaFigura& f : mapa_figuras()) {
        int vistos = 0;
        bool cima = false, baixo = false;
        for (const auto& p : passos) {
            MapaFigura movida = f;
            movida.x += p.dx;
            movida.y += p.dy;
            bool visto = desacordos(movida, f) > 0;
            vistos += visto;
            if (p.dy < 0) cima = visto;
            if (p.dy > 0) baixo = visto;
        }
        EXPECT_GT(vistos, 0) << f.forma << " em " << f.x << "," << f.y;
        const MapaRetangulo c = caixa(f);
        bool andado = false;
        for (int x = c.x; x < c.x + c.largura && !andado; x++)
            andado = f.plataforma && e.emJogo(x, c.y - 4);
        if (andado) {
            EXPECT_TRUE(cima) << "chao em " << f.x << "," << f.y;
            EXPECT_TRUE(baixo) << "chao em " << f.x << "," << f.y;
        }
    }
}

// What the game draws of the objects at rest, less the figures they sit against, is in the
// open: the room pictures never hide a chest, a button, a lever or a closed door.
TEST(Salas, ObjetosEmRepousoAVista) {
    const Nivel& n = nivel();
    const MapaEspaco& e = mapa_espaco();
    int vistos = 0;
    for (const MapaObjeto& o : mapa_objetos()) {
        MapaRetangulo r;
        switch (o.tipo) {
        case 'B': r = {(int)o.x, (int)o.y, 70, 70}; break;
        case 'T': r = {(int)o.x, (int)o.y, 60, 35}; break;
        case 'A': r = {(int)o.x, (int)o.y + 2, 50, 63}; break;
        case 'P':
        case 'I': r = {(int)o.x, (int)o.y, 40, 150}; break;
        default: continue;
        }
        long escondidos = 0;
        for (int y = r.y; y < r.y + r.altura; y++)
            for (int x = r.x; x < r.x + r.largura; x++)
                if (!e.solido(x, y)) escondidos += n.em(x, y) > 0;
        EXPECT_EQ(escondidos, 0) << o.tipo << " em " << o.x << "," << o.y;
        vistos++;
    }
    EXPECT_EQ(vistos, 12);
}

// The final room's light lies over the play space without hiding the character, but in the
// last steps where the passage opens into the light outside.
TEST(Salas, LuzDoFimNaoEscondeOPersonagem) {
    const MapaEspaco& e = mapa_espaco();
    const MapaQuadro& f = mapa_quadro("fim2.png");
    const sf::Image& img = imagem("fim2.png");
    int maximo = 0;
    for (int y = 0; y < f.area.altura; y++)
        for (int x = 0; x < f.area.largura - 40; x++)
            if (e.emJogo(f.area.x + x, f.area.y + y)) maximo = std::max(maximo, (int)img.getPixel(x, y).a);
    EXPECT_LE(maximo, 160);
    EXPECT_GE(maximo, 60);
    // The three copies stack: its top row is its bottom row.
    for (unsigned x = 0; x < img.getSize().x; x += 7) {
        sf::Color a = img.getPixel(x, 0), b = img.getPixel(x, img.getSize().y - 1);
        EXPECT_LE(std::abs(a.a - b.a), 2) << x;
    }
}

double diferenca(sf::Color a, sf::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The tile wraps round in both directions without a seam, and where a room picture meets a
// tile, crossing from one to the other changes no more than a step inside the stone.
TEST(Salas, SemEmendaEntreLadrilhosESalas) {
    const sf::Image& p = imagem("parede.png");
    const unsigned L = p.getSize().x, A = p.getSize().y;
    double dentro = 0, bordaX = 0, bordaY = 0;
    for (unsigned y = 0; y < A; y++) {
        dentro += diferenca(p.getPixel(L / 2, y), p.getPixel(L / 2 + 1, y));
        bordaX += diferenca(p.getPixel(L - 1, y), p.getPixel(0, y));
    }
    for (unsigned x = 0; x < L; x++) bordaY += diferenca(p.getPixel(x, A - 1), p.getPixel(x, 0));
    EXPECT_LE(bordaX, 1.5 * dentro + A);
    EXPECT_LE(bordaY / L, 1.5 * dentro / A + 1);

    const MapaEspaco& e = mapa_espaco();
    int juntas = 0;
    for (const char* nome : SALAS) {
        const MapaRetangulo s = mapa_quadro(nome).area;
        const sf::Image& img = imagem(nome);
        for (const MapaQuadro& t : mapa_quadros()) {
            if (t.imagem != "parede.png") continue;
            // A tile against the picture's left or right edge.
            bool esquerda = t.area.x + t.area.largura == s.x, direita = t.area.x == s.x + s.largura;
            if (!esquerda && !direita) continue;
            double atraves = 0, aoLado = 0;
            int linhas = 0;
            for (int y = std::max(s.y, t.area.y); y < std::min(s.y + s.altura, t.area.y + t.area.altura); y++) {
                int xs = esquerda ? 0 : s.largura - 1, xt = esquerda ? t.area.largura - 1 : 0;
                int wx = s.x + xs;
                if (e.emJogo(wx, y) || e.emJogo(wx + (esquerda ? 1 : -1), y)) continue;
                sf::Color na = img.getPixel(xs, y - s.y), vizinha = img.getPixel(xs + (esquerda ? 1 : -1), y - s.y);
                atraves += diferenca(na, p.getPixel(xt, y - t.area.y));
                aoLado += diferenca(na, vizinha);
                linhas++;
            }
            if (linhas < 20) continue;
            EXPECT_LE(atraves / linhas, 1.5 * aoLado / linhas + 3) << nome << " junto ao ladrilho em "
                                                                   << t.area.x << "," << t.area.y;
            juntas++;
        }
    }
    EXPECT_GE(juntas, 4);
}

} // namespace
