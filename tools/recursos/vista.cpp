// The whole level as one picture, for the README: the generated pictures put where the level
// table places them, layer by layer as the game draws them, with the objects at their start,
// and, on request, the physics figures outlined over it.
#include <algorithm>
#include <cmath>
#include <map>

#include "content/nivel.h"
#include "mapa.h"
#include "materiais.h"
#include "recursos.h"

namespace {

// Layers the game draws these on.
const int CAMADA_HASTE = 9000, CAMADA_OBJETOS = 10000, CAMADA_PERSONAGEM = 15000,
          CAMADA_BLOCOS = 20000;

// A picture to put into the view: its image, the world rectangle it is drawn over (stretched to
// it), turned by angulo degrees about its centre, the frame of a sheet it shows.
struct Peca {
    const Imagem* imagem;
    float x, y, largura, altura;
    float angulo;
    int camada;
    MapaRetangulo quadro;
};

// Each picture drawn once by its generator, then kept.
const Imagem& imagemDe(const std::string& nome) {
    static std::map<std::string, Imagem> cache;
    auto it = cache.find(nome);
    if (it != cache.end()) return it->second;
    for (const RecursoGerado& r : recursos_lista())
        if (nome == r.nome) return cache.emplace(nome, r.imagem()).first->second;
    return cache.emplace(nome, imagem_criar(1, 1)).first->second;
}

Peca peca(const std::string& nome, float x, float y, int camada, float angulo = 0) {
    const Imagem& img = imagemDe(nome);
    return {&img,
            x,
            y,
            (float)img.largura,
            (float)img.altura,
            angulo,
            camada,
            {0, 0, img.largura, img.altura}};
}

// Where the character lands from its start: the first solid pixel under its feet.
void personagemNoChao(float& x, float& y) {
    mapa_inicio(x, y);
    const MapaEspaco& e = mapa_espaco();
    int pe = (int)y + 123;
    while (pe < e.area.y + e.area.altura && !e.solido((int)x + 64, pe)) pe++;
    y = (float)(pe - 123);
}

std::vector<Peca> pecas() {
    std::vector<Peca> v;
    for (const MapaQuadro& q : mapa_quadros()) {
        const Imagem& img = imagemDe(q.imagem);
        v.push_back({&img,
                     (float)q.area.x,
                     (float)q.area.y,
                     (float)q.area.largura,
                     (float)q.area.altura,
                     0,
                     q.camada,
                     {0, 0, img.largura, img.altura}});
    }
    for (const MapaObjeto& o : mapa_objetos()) {
        switch (o.tipo) {
        case 'H':
            // bloco.png turned about its centre; its offset from the block turns with it.
            v.push_back(peca("bloco.png", o.x + BLOCO_HORIZONTAL_DESENHO.y / 10.0f,
                             o.y - BLOCO_HORIZONTAL_DESENHO.x / 10.0f, CAMADA_BLOCOS,
                             BLOCO_HORIZONTAL_ROTACAO / 10.0f));
            break;
        case 'V': v.push_back(peca("bloco.png", o.x, o.y, CAMADA_BLOCOS)); break;
        case 'P':
        case 'I': v.push_back(peca("porta.png", o.x, o.y, CAMADA_OBJETOS)); break;
        case 'B': {
            Peca p = peca("bau.png", o.x, o.y, CAMADA_OBJETOS);
            p.largura = (float)(p.quadro.largura /= 4);
            v.push_back(p);
            break;
        }
        case 'T': v.push_back(peca("botao.png", o.x, o.y, CAMADA_OBJETOS)); break;
        case 'A': {
            v.push_back(
                peca("alavanca-base.png", o.x, o.y + ALAVANCA_BASE_Y / 10.0f, CAMADA_OBJETOS));
            // The handle hangs from its pivot, turned to the left; its centre turns about it.
            Peca h = peca("alavanca-alavanca.png", 0, 0, CAMADA_HASTE, -ALAVANCA_ANGULO / 10.0f);
            const float a = h.angulo * 3.14159265f / 180;
            float cx = ALAVANCA_HASTE_DESENHO.x / 10.0f + h.largura / 2;
            float cy = ALAVANCA_HASTE_DESENHO.y / 10.0f + h.altura / 2;
            float rx = cx * std::cos(a) - cy * std::sin(a),
                  ry = cx * std::sin(a) + cy * std::cos(a);
            h.x = o.x + ALAVANCA_HASTE.x / 10.0f + rx - h.largura / 2;
            h.y = o.y + ALAVANCA_HASTE.y / 10.0f + ry - h.altura / 2;
            v.push_back(h);
            break;
        }
        }
    }
    float px, py;
    personagemNoChao(px, py);
    Peca p = peca("template.png", px, py, CAMADA_PERSONAGEM);
    p.largura = p.altura = 128;
    p.quadro = {0, 0, 128, 128};
    v.push_back(p);
    std::stable_sort(v.begin(), v.end(),
                     [](const Peca& a, const Peca& b) { return a.camada < b.camada; });
    return v;
}

// Straight colour of a picture at a point of its own rectangle (0..1 across), nearest pixel.
Cor amostra(const Peca& p, float u, float v) {
    int x = p.quadro.x + std::min((int)(u * p.quadro.largura), p.quadro.largura - 1);
    int y = p.quadro.y + std::min((int)(v * p.quadro.altura), p.quadro.altura - 1);
    return imagem_pegar(*p.imagem, x, y);
}

// Draws one piece over a strip of the view at full scale (strip: world rectangle).
void desenhar(Imagem& faixa, const MapaRetangulo& f, const Peca& p) {
    float a = p.angulo * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    float cx = p.x + p.largura / 2, cy = p.y + p.altura / 2;
    float meia = std::max(std::fabs(c * p.largura) + std::fabs(s * p.altura),
                          std::fabs(s * p.largura) + std::fabs(c * p.altura)) /
                 2;
    int x0 = std::max(f.x, (int)std::floor(cx - meia)),
        x1 = std::min(f.x + f.largura, (int)std::ceil(cx + meia));
    int y0 = std::max(f.y, (int)std::floor(cy - meia)),
        y1 = std::min(f.y + f.altura, (int)std::ceil(cy + meia));
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            // Back into the picture's own frame.
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float u = (dx * c + dy * s) / p.largura + 0.5f,
                  v = (-dx * s + dy * c) / p.altura + 0.5f;
            if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
            Cor k = amostra(p, u, v);
            if (k.a <= 0) continue;
            float* d = &faixa.px[((size_t)(y - f.y) * faixa.largura + (x - f.x)) * 4];
            for (int i = 0; i < 3; i++) d[i] = (&k.r)[i] * k.a + d[i] * (1 - k.a);
            d[3] = k.a + d[3] * (1 - k.a);
        }
}

} // namespace

namespace {

// A figure's outline, a line one pixel wide at the view's scale.
void contorno(Imagem& img, const MapaRetangulo& regiao, int reducao, const MapaFigura& f, Cor cor) {
    const float e = 1.0f, k = 1.0f / reducao;
    Caminho c;
    if (f.forma == 'C') {
        float cx = (f.x - regiao.x) * k, cy = (f.y - regiao.y) * k, r = std::max(f.raio * k, e);
        caminho_circulo(c, cx, cy, r + e / 2);
        Caminho dentro;
        caminho_circulo(dentro, cx, cy, std::max(r - e / 2, 0.0f));
        caminho_inverter(dentro);
        c.contornos.push_back(dentro.contornos[0]);
    } else {
        float x = (f.x - regiao.x) * k, y = (f.y - regiao.y) * k;
        float l = std::max(f.largura * k, e), a = std::max(f.altura * k, e);
        caminho_retangulo(c, x - e / 2, y - e / 2, l + e, a + e);
        if (l > e && a > e)
            caminho_buraco(c, {{x + e / 2, y + e / 2},
                               {x + l - e / 2, y + e / 2},
                               {x + l - e / 2, y + a - e / 2},
                               {x + e / 2, y + a - e / 2}});
    }
    imagem_preencherCor(img, c, cor);
}

} // namespace

void recursos_contornarFiguras(Imagem& img, const MapaRetangulo& regiao, int reducao) {
    // The game's own colours for its view of the figures: bodies that do not move, and
    // figures whose collisions the game cancels (sensors).
    const Cor fixo = cor_hex(0x00ffa0), sensor = cor_hex(0xff3cff);
    for (const MapaFigura& f : mapa_figuras()) contorno(img, regiao, reducao, f, fixo);
    for (const MapaFigura& f : mapa_figurasObjetos(false)) contorno(img, regiao, reducao, f, fixo);
    for (const MapaFigura& f : mapa_figurasObjetos(true)) contorno(img, regiao, reducao, f, sensor);
}

Imagem recursos_vistaNivel(const MapaRetangulo& regiao, int reducao) {
    std::vector<Peca> todas = pecas();
    const Imagem& fundo = imagemDe("fundo.png");
    Imagem saida = imagem_criar(regiao.largura / reducao, regiao.altura / reducao);
    // In strips, so the full-scale picture never exists all at once.
    const int linhas = reducao * 64;
    for (int topo = 0; topo < saida.altura * reducao; topo += linhas) {
        MapaRetangulo f = {regiao.x, regiao.y + topo, saida.largura * reducao,
                           std::min(linhas, saida.altura * reducao - topo)};
        Imagem faixa = imagem_criar(f.largura, f.altura);
        // The cave behind, repeated over the world and dimmed, so the level stands out.
        for (int y = 0; y < f.altura; y++)
            for (int x = 0; x < f.largura; x++) {
                int fx = mat_modulo(f.x + x, fundo.largura);
                int fy = mat_modulo(f.y + y, fundo.altura);
                const float* o = &fundo.px[((size_t)fy * fundo.largura + fx) * 4];
                float* d = &faixa.px[((size_t)y * f.largura + x) * 4];
                for (int c = 0; c < 3; c++) d[c] = o[c] * 0.6f;
                d[3] = 1;
            }
        for (const Peca& p : todas) desenhar(faixa, f, p);
        Imagem menor = imagem_reduzir(faixa, reducao);
        imagem_compor(saida, menor, 0, topo / reducao);
    }
    return saida;
}
