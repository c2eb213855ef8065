// The character's sprite sheet: 31 columns by 4 rows of 128 x 128 frames. The figure is a small
// jointed body in three dimensions, posed per frame, turned about its vertical axis and
// projected, so the turning frames come from the same model as the walking ones.
#include <algorithm>
#include <cmath>
#include <functional>

#include "recursos.h"

namespace {

// Each frame starts as a Pose chosen from its row and column; montar turns the pose into an
// Esqueleto of projected joints, desenharQuadro moves it into the frame and paints limbs, torso,
// scarf and head back to front before outlining. Rows 0 to 2 share one column layout: 0 to 9 a
// ten-step cycle, 10 to 13 turning, 14 standing, 15 to 18 crouching, 19 to 26 in the air, 27 to 30
// turning while crouched; row 3 is the fall. Painting reads the scale in estado, which
// desenharQuadro sets for one frame and puts back to 1. recursos_personagem tiles every frame into
// the sheet.
const int QUADRO = 128, COLUNAS = 31, LINHAS = 4;
// The body's collision shapes are centred on x 64 of the frame and end at y 123.
const float CENTRO_X = 64, CHAO = 123, QUADRIL_NO_AR = 79;
const float PI = 3.14159265f;

// Body measures in pixels.
const float TORSO = 26, PESCOCO_CABECA = 12.5f, COXA = 19, CANELA = 18, BRACO = 14, ANTEBRACO = 13;

// Angles are in radians. misturar interpolates every float here, but takes apoiado from its first
// pose.
struct Pose {
    float giro = 0;                   // about the vertical axis: 0 faces right, PI left
    float inclinacao = 0;             // torso leaning forward
    float cabeca = 0;                 // head bowed forward
    float coxa[2] = {0, 0};           // from straight down, forward positive; 0 = near side
    float joelho[2] = {0.1f, 0.1f};   // knee bend
    float pe[2] = {0, 0};             // toes up
    float ombro[2] = {0, 0};          // upper arm from straight down, forward positive
    float cotovelo[2] = {0.3f, 0.3f}; // elbow bend
    float respiro = 0;                // chest swell, 0..1
    float vento = 0;                  // how far the scarf streams back, 0..1
    float fase = 0;                   // ripple of the scarf
    float queda = 0;                  // the whole body pitched forward (falling over)
    float elevacao = 0;               // raised off the ground, pixels
    bool apoiado = true;              // feet on the ground (else hip at a fixed height)
    float olhos = 1;                  // 1 open, 0 closed
};

// Body-space point with the hip at the origin; projetar turns it about the y axis by giro.
struct V3 {
    float x, y, z; // x forward, y down, z towards the near side
};

// A projected point: screen position and depth towards the viewer.
struct P2 {
    // prof grows towards the viewer: at giro 0 it equals the body's z, so index 0 is the nearer
    // side.
    float x, y, prof;
};

// After montar the points are relative to the hip; after mover they are in frame pixels. The
// Frente values are roughly the cosine between a feature's direction from the face centre and the
// view direction, so 1 means square to the viewer and negative means turned away.
struct Esqueleto {
    P2 quadril, pescoco, cabeca, rosto, capuz, capuzTopo, ponta0, ponta1, fivela;
    P2 ombro[2], cotovelo[2], mao[2];
    P2 junta[2], joelho[2], tornozelo[2], calcanhar[2], dedos[2], cano[2];
    P2 olho[2], bochecha[2], nariz;
    float olhoFrente[2], bochechaFrente[2], narizFrente;
    std::vector<P2> cachecol;
    // Half-width of an ellipse 7 deep and 10 wide (both grow with respiro) seen from angle giro:
    // at giro 0 and respiro 0 it is sqrt(7 * 7) = 7, at giro PI/2 it is 10.
    float meiaLargura; // of the torso on screen
    float olhos;
};

struct Tons {
    Cor base, claro, escuro;
};

Tons tons(uint32_t base, uint32_t claro, uint32_t escuro) {
    return {cor_hex(base), cor_hex(claro), cor_hex(escuro)};
}

const Tons ROUPA = tons(0xb2472f, 0xdc7450, 0x6a261e);
const Tons PELE = tons(0xeec39a, 0xfde0bd, 0xc08562);
const Tons CALCA = tons(0x4f3c2f, 0x715846, 0x2b201a);
const Tons BOTA = tons(0x5c3b27, 0x84593a, 0x2e1d13);
const Tons CACHECOL = tons(0xe3b14a, 0xf8dc8e, 0xa4722a);
const Cor CINTO = cor_hex(0x3b2a20), FIVELA = cor_hex(0xe0b050), OLHO = cor_hex(0x241a1e);
const Cor CONTORNO = cor_hex(0x1b1315);
// Screen direction of the light, up and to the left since y grows downward; nearly unit length.
const Ponto LUZ = {-0.35f, -0.94f};

// Frames can be drawn larger than the sheet's (title and credit pictures): every path and paint
// goes through this scale.
struct Estado {
    float escala = 1;
};
// Shared by every paint call, so frames must be drawn one at a time.
Estado estado;

// The path is scaled about the origin, and the paint is sampled at x / k, y / k, so paints stay in
// 128-pixel frame units. c is taken by value, so the caller's path is left unscaled.
void pintar(Imagem& img, Caminho c, const Pintura& p) {
    float k = estado.escala;
    caminho_transformar(c, transf_escala(k, k, {0, 0}));
    imagem_preencher(img, c, [&p, k](float x, float y) { return p(x / k, y / k); });
}

void pintarCor(Imagem& img, const Caminho& c, Cor cor) {
    pintar(img, c, pintura_solida(cor));
}

// Darkened set for limbs on the far side; the base is darkened a little more than the light and
// shade.
Tons longe(const Tons& t) {
    return {cor_escurecer(t.base, 0.78f), cor_escurecer(t.claro, 0.8f),
            cor_escurecer(t.escuro, 0.8f)};
}

// Lit like a cylinder: light on the side facing the light, shade on the other.
Pintura pinturaCilindro(Ponto a, Ponto b, float r, const Tons& t) {
    // Shading runs across the segment: the normal of a to b is flipped to face LUZ, and the
    // gradient runs from the lit edge to the shaded edge, r either side of a. A segment shorter
    // than 1e-4 uses LUZ itself as the normal.
    float dx = b.x - a.x, dy = b.y - a.y;
    float d = std::sqrt(dx * dx + dy * dy);
    Ponto n = d > 1e-4f ? Ponto{-dy / d, dx / d} : Ponto{LUZ.x, LUZ.y};
    if (n.x * LUZ.x + n.y * LUZ.y < 0) n = {-n.x, -n.y};
    return pintura_gradiente(mat_somar(a, mat_escalar(n, r)), mat_somar(a, mat_escalar(n, -r)),
                             {t.claro, t.base, t.base, t.escuro});
}

// The highlight sits 0.4 r from the centre towards the light. Distance from it over 1.35 r,
// clamped to 0..1, picks the tone: below 0.45 it blends light to base, above it base to shade. For
// r = 10, a point 13.5 or more from the highlight is fully shaded.
Pintura pinturaEsfera(Ponto c, float r, const Tons& t) {
    Ponto brilho = mat_somar(c, mat_escalar(LUZ, 0.4f * r));
    return [=](float x, float y) {
        float d = std::sqrt((x - brilho.x) * (x - brilho.x) + (y - brilho.y) * (y - brilho.y));
        float u = mat_limitar(d / (1.35f * r), 0, 1);
        return u < 0.45f ? cor_misturar(t.claro, t.base, u / 0.45f)
                         : cor_misturar(t.base, t.escuro, (u - 0.45f) / 0.55f);
    };
}

// Tapers from ra at a to rb at b; the shading spans the larger radius.
void capsula(Imagem& img, P2 a, P2 b, float ra, float rb, const Tons& t) {
    Caminho c;
    caminho_capsula(c, {a.x, a.y}, {b.x, b.y}, ra, rb);
    pintar(img, c, pinturaCilindro({a.x, a.y}, {b.x, b.y}, std::max(ra, rb), t));
}

void esfera(Imagem& img, P2 c, float r, const Tons& t) {
    Caminho k;
    caminho_circulo(k, c.x, c.y, r);
    pintar(img, k, pinturaEsfera({c.x, c.y}, r, t));
}

V3 somar(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
// The angle is measured from straight down, positive forward: angle 0 gives (0, comprimento), PI/2
// gives (comprimento, 0).
V3 direcao(float angulo, float comprimento) {
    return {std::sin(angulo) * comprimento, std::cos(angulo) * comprimento, 0};
}

// Joints are built in body space with y down, then the whole body is pitched about the feet by
// queda, turned by giro and reduced to screen x, screen y and depth.
Esqueleto montar(const Pose& p) {
    // Joints in body space, origin at the hip.
    V3 quadril = {0, 0, 0};
    // The neck lies TORSO pixels above the hip, tilted forward by inclinacao.
    V3 pescoco = {std::sin(p.inclinacao) * TORSO, -std::cos(p.inclinacao) * TORSO, 0};
    // The head's angle is the torso lean plus the head's own bow, so head features follow both.
    float ac = p.inclinacao + p.cabeca;
    V3 cabeca =
        somar(pescoco, {std::sin(ac) * PESCOCO_CABECA + 1.5f, -std::cos(ac) * PESCOCO_CABECA, 0});
    auto naCabeca = [&](float frente, float baixo, float lado) {
        // Head-relative offsets follow the head's tilt.
        float c = std::cos(ac), s = std::sin(ac);
        // Rotates the head-relative offset (frente, baixo) by ac in the x-y plane; lado passes
        // through as z.
        return somar(cabeca, {frente * c - baixo * s, frente * s + baixo * c, lado});
    };
    V3 ombro[2], cotovelo[2], mao[2], junta[2], joelho[2], tornozelo[2], calcanhar[2], dedos[2],
        cano[2];
    for (int i = 0; i < 2; i++) {
        // Side 0 is +z, the near side when giro is 0.
        float lado = i == 0 ? 1 : -1;
        ombro[i] = somar(
            pescoco, {-std::sin(p.inclinacao) * 3 - 1, std::cos(p.inclinacao) * 3, 10.5f * lado});
        cotovelo[i] = somar(ombro[i], direcao(p.ombro[i], BRACO));
        // The elbow bend adds to the upper-arm angle, so cotovelo is relative to the upper arm.
        mao[i] = somar(cotovelo[i], direcao(p.ombro[i] + p.cotovelo[i], ANTEBRACO));
        // Hip joints sit 1 pixel below the hip, 5 to either side.
        junta[i] = {0, 1, 5 * lado};
        joelho[i] = somar(junta[i], direcao(p.coxa[i], COXA));
        // The shin's angle is the thigh's minus the knee bend, so bending swings the shin back:
        // coxa 0.5 with joelho 0.5 leaves the shin straight down.
        tornozelo[i] = somar(joelho[i], direcao(p.coxa[i] - p.joelho[i], CANELA));
        // The negative length puts the boot top 7 pixels back up the shin from the ankle.
        cano[i] = somar(tornozelo[i], direcao(p.coxa[i] - p.joelho[i], -7));
        // The foot's frame is turned by pe; positive pe moves the toes up, since the forward axis
        // gains a negative y.
        V3 frente = {std::cos(p.pe[i]), -std::sin(p.pe[i]), 0};
        V3 baixo = {std::sin(p.pe[i]), std::cos(p.pe[i]), 0};
        auto pe = [&](float f, float b) {
            return somar(tornozelo[i], {frente.x * f + baixo.x * b, frente.y * f + baixo.y * b, 0});
        };
        calcanhar[i] = pe(-2.5f, 3.2f);
        dedos[i] = pe(8, 3.4f);
    }
    V3 rosto = naCabeca(1.5f, 0.5f, 0);
    V3 capuz = naCabeca(-2.5f, -0.5f, 0);
    V3 capuzTopo = naCabeca(-4.5f, -5, 0);
    V3 ponta0 = naCabeca(-9, -5, 0), ponta1 = naCabeca(-20, 6, 0);
    V3 nariz = naCabeca(11.5f, 3, 0);
    V3 olho[2], bochecha[2];
    for (int i = 0; i < 2; i++) {
        float lado = i == 0 ? 1 : -1;
        olho[i] = naCabeca(10, 1.5f, 4.2f * lado);
        bochecha[i] = naCabeca(8, 5.5f, 6 * lado);
    }
    // The buckle has z 0, so it stays in the body's middle plane 7.5 pixels in front.
    V3 fivela = {std::sin(p.inclinacao) * 3 + 7.5f, -3, 0};

    // The scarf's tail streams back from the neck and ripples.
    std::vector<V3> cachecol = {somar(pescoco, {-4, 3, -1})};
    // Six links of 5 pixels each, measured back from straight down. With vento 0 the angle is 0.25
    // give or take 0.12; with vento 1 it is 1.4 give or take 0.37, close to horizontal.
    for (int i = 0; i < 6; i++) {
        float angulo =
            0.25f + 1.15f * p.vento + (0.12f + 0.25f * p.vento) * std::sin(p.fase + i * 0.9f);
        V3 ultimo = cachecol.back();
        cachecol.push_back({ultimo.x - std::sin(angulo) * 5, ultimo.y + std::cos(angulo) * 5, -1});
    }

    // Pitching the whole body forward about the feet, for the fall.
    V3 pivo = {0.5f * (dedos[0].x + dedos[1].x), 0.5f * (dedos[0].y + dedos[1].y), 0};
    // The pivot is the midpoint of the two toes. Positive queda turns points above the pivot
    // forward: a point straight above it, at y -10, moves to x 10 sin(queda).
    float cq = std::cos(p.queda), sq = std::sin(p.queda);
    float cg = std::cos(p.giro), sg = std::sin(p.giro);
    auto projetar = [&](V3 v) {
        float x = v.x - pivo.x, y = v.y - pivo.y;
        V3 w = {pivo.x + x * cq - y * sq, pivo.y + x * sq + y * cq, v.z};
        // Screen x is forward at giro 0 and backward at PI, where the depth of every point is its
        // negated z, so side 0 becomes the far side.
        return P2{w.x * cg - w.z * sg, w.y, w.x * sg + w.z * cg};
    };
    Esqueleto e;
    e.quadril = projetar(quadril);
    e.pescoco = projetar(pescoco);
    e.cabeca = projetar(cabeca);
    e.rosto = projetar(rosto);
    e.capuz = projetar(capuz);
    e.capuzTopo = projetar(capuzTopo);
    e.ponta0 = projetar(ponta0);
    e.ponta1 = projetar(ponta1);
    e.fivela = projetar(fivela);
    for (int i = 0; i < 2; i++) {
        e.ombro[i] = projetar(ombro[i]);
        e.cotovelo[i] = projetar(cotovelo[i]);
        e.mao[i] = projetar(mao[i]);
        e.junta[i] = projetar(junta[i]);
        e.joelho[i] = projetar(joelho[i]);
        e.tornozelo[i] = projetar(tornozelo[i]);
        e.calcanhar[i] = projetar(calcanhar[i]);
        e.dedos[i] = projetar(dedos[i]);
        e.cano[i] = projetar(cano[i]);
        e.olho[i] = projetar(olho[i]);
        e.bochecha[i] = projetar(bochecha[i]);
        // How squarely the eye faces the viewer: depth of its direction from the face centre.
        V3 d = {olho[i].x - rosto.x, olho[i].y - rosto.y, olho[i].z - rosto.z};
        float n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // At giro 0 the near eye's offset from the face is about (8.5, 1, 4.2) with length 9.53,
        // giving 0.44; the far eye gets -0.44 and is skipped when drawn.
        e.olhoFrente[i] = (d.x * sg + d.z * cg) / n;
        V3 b = {bochecha[i].x - rosto.x, bochecha[i].y - rosto.y, bochecha[i].z - rosto.z};
        n = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
        e.bochechaFrente[i] = (b.x * sg + b.z * cg) / n;
    }
    e.nariz = projetar(nariz);
    // The nose's offset from the face is about 10.3 long, so dividing by 11 gives roughly its unit
    // depth: near 0 at giro 0 and about 0.9 at giro PI/2 with the head upright.
    e.narizFrente = ((nariz.x - rosto.x) * sg + (nariz.z - rosto.z) * cg) / 11;
    for (V3 v : cachecol) e.cachecol.push_back(projetar(v));
    float profundidade = 7 + 0.6f * p.respiro, largura = 10 + 0.4f * p.respiro;
    e.meiaLargura = std::sqrt(profundidade * cg * profundidade * cg + largura * sg * largura * sg);
    e.olhos = p.olhos;
    return e;
}

// Every P2 of the skeleton is listed here; a point left out would stay relative to the hip.
void mover(Esqueleto& e, float dx, float dy) {
    auto m = [&](P2& p) {
        p.x += dx;
        p.y += dy;
    };
    for (P2* p : {&e.quadril, &e.pescoco, &e.cabeca, &e.rosto, &e.capuz, &e.capuzTopo, &e.ponta0,
                  &e.ponta1, &e.fivela, &e.nariz})
        m(*p);
    for (int i = 0; i < 2; i++)
        for (P2* p :
             {&e.ombro[i], &e.cotovelo[i], &e.mao[i], &e.junta[i], &e.joelho[i], &e.tornozelo[i],
              &e.calcanhar[i], &e.dedos[i], &e.cano[i], &e.olho[i], &e.bochecha[i]})
            m(*p);
    for (P2& p : e.cachecol) m(p);
}

// Horizontal extent and lowest point of what will be drawn.
void limites(const Esqueleto& e, float& esquerda, float& direita, float& baixo) {
    esquerda = 1e9f;
    direita = -1e9f;
    baixo = -1e9f;
    auto incluir = [&](P2 p, float r) {
        esquerda = std::min(esquerda, p.x - r);
        direita = std::max(direita, p.x + r);
        baixo = std::max(baixo, p.y + r);
    };
    incluir(e.cabeca, 13.5f);
    incluir(e.capuz, 13.5f);
    incluir(e.ponta1, 2);
    incluir(e.quadril, e.meiaLargura + 3);
    for (int i = 0; i < 2; i++) {
        incluir(e.mao[i], 3.4f);
        incluir(e.cotovelo[i], 3.6f);
        incluir(e.joelho[i], 4.6f);
        incluir(e.calcanhar[i], 3.4f);
        incluir(e.dedos[i], 3.0f);
    }
}

// Builds a polygon from neck to hem along the neck-to-hip axis, extended 12 pixels past the hip.
// Each perfil row is (fraction along that length, multiple of meiaLargura): at 0.16 the tunic is
// full width, at the hem 1.2 times. One side runs forward, then the hem point, then the other side
// in reverse to close the outline.
void desenharTorso(Imagem& img, const Esqueleto& e) {
    // Outline from the neck down to the hem, widths along the axis.
    P2 a = e.pescoco, b = e.quadril;
    float dx = b.x - a.x, dy = b.y - a.y;
    float comprimento = std::sqrt(dx * dx + dy * dy);
    Ponto eixo = {dx / comprimento, dy / comprimento};
    Ponto normal = {-eixo.y, eixo.x};
    float total = comprimento + 12; // the tunic reaches below the hip
    float w = e.meiaLargura;
    const float perfil[][2] = {{0, 0.55f},    {0.06f, 0.9f}, {0.16f, 1.0f}, {0.5f, 0.92f},
                               {0.7f, 0.95f}, {0.9f, 1.15f}, {1.0f, 1.2f}};
    std::vector<Ponto> esq, dir;
    for (const auto& k : perfil) {
        Ponto c = {a.x + eixo.x * total * k[0], a.y + eixo.y * total * k[0]};
        esq.push_back(mat_somar(c, mat_escalar(normal, w * k[1])));
        dir.push_back(mat_somar(c, mat_escalar(normal, -w * k[1])));
    }
    std::vector<Ponto> contorno = esq;
    // The hem curves down a little in the middle.
    Ponto fundo = {a.x + eixo.x * (total + 2.5f), a.y + eixo.y * (total + 2.5f)};
    contorno.push_back(fundo);
    for (auto it = dir.rbegin(); it != dir.rend(); ++it) contorno.push_back(*it);
    Caminho c;
    caminho_poligono(c, contorno);
    pintar(img, c, pinturaCilindro({a.x, a.y}, {b.x, b.y}, w, ROUPA));
    // Belt.
    Ponto cintoC = {b.x - eixo.x * 3, b.y - eixo.y * 3};
    Caminho cinto;
    caminho_poligono(
        cinto,
        {mat_somar(cintoC, mat_escalar(normal, w * 0.97f)),
         mat_somar(cintoC, mat_escalar(normal, -w * 0.97f)),
         mat_somar(mat_somar(cintoC, mat_escalar(normal, -w * 0.97f)), mat_escalar(eixo, 3.2f)),
         mat_somar(mat_somar(cintoC, mat_escalar(normal, w * 0.97f)), mat_escalar(eixo, 3.2f))});
    pintarCor(img, cinto, CINTO);
    // The buckle's depth is about 7.5 sin(giro): 0 at giro 0, so it is drawn, and about -7.5 at
    // PI, so it is hidden.
    if (e.fivela.prof > -3) {
        Caminho f;
        caminho_retanguloArredondado(f, e.fivela.x - 2, e.fivela.y - 0.2f, 4, 3.6f, 0.8f);
        pintarCor(img, f, FIVELA);
    }
}

// Drawn back to front: hood tail, hood, face, cheeks, hood brim, nose, eyes.
void desenharCabeca(Imagem& img, const Esqueleto& e) {
    Tons capuz = ROUPA;
    capsula(img, e.ponta0, e.ponta1, 5.2f, 1.8f, longe(capuz));
    esfera(img, e.capuz, 13, capuz);
    esfera(img, e.rosto, 11, PELE);
    for (int i = 0; i < 2; i++) {
        // Cheeks narrow as they turn away and are skipped below 0.25.
        if (e.bochechaFrente[i] < 0.25f) continue;
        Caminho b;
        caminho_elipse(b, e.bochecha[i].x, e.bochecha[i].y, 2.4f * e.bochechaFrente[i], 1.5f);
        pintarCor(img, b, cor_hex(0xe88a78, 0.45f));
    }
    // The hood's brim over the forehead.
    esfera(img, e.capuzTopo, 9.5f, capuz);
    if (e.narizFrente > -0.2f) esfera(img, e.nariz, 1.9f, PELE);
    for (int i = 0; i < 2; i++) {
        float frente = e.olhoFrente[i];
        // Eyes turned away are skipped; the visible ones narrow with facing: the near eye at 0.44
        // gets rx = 1.8 times 0.636, about 1.15.
        if (frente < 0.2f) continue;
        float rx = 1.8f * (0.35f + 0.65f * frente);
        Caminho o;
        // Open eyes are ellipses whose height scales with olhos; below 0.15 a thin line just under
        // the eye is drawn instead.
        if (e.olhos > 0.15f) {
            caminho_elipse(o, e.olho[i].x, e.olho[i].y, rx, 2.8f * e.olhos);
            pintarCor(img, o, OLHO);
            Caminho brilho;
            caminho_circulo(brilho, e.olho[i].x - 0.4f, e.olho[i].y - 0.9f * e.olhos, 0.6f);
            pintarCor(img, brilho, cor_hex(0xffffff, 0.9f));
        } else {
            caminho_capsula(o, {e.olho[i].x - rx - 0.4f, e.olho[i].y + 0.6f},
                            {e.olho[i].x + rx + 0.4f, e.olho[i].y + 0.6f}, 0.6f, 0.6f);
            pintarCor(img, o, OLHO);
        }
    }
}

// Later capsules cover earlier ones: thigh, shin, boot shaft, then foot.
void desenharPerna(Imagem& img, const Esqueleto& e, int i, bool distante) {
    Tons calca = distante ? longe(CALCA) : CALCA;
    Tons bota = distante ? longe(BOTA) : BOTA;
    capsula(img, e.junta[i], e.joelho[i], 4.8f, 4.3f, calca);
    capsula(img, e.joelho[i], e.tornozelo[i], 4.3f, 3.8f, calca);
    capsula(img, e.cano[i], e.tornozelo[i], 4.4f, 4.0f, bota);
    capsula(img, e.calcanhar[i], e.dedos[i], 3.5f, 3.0f, bota);
}

void desenharBraco(Imagem& img, const Esqueleto& e, int i, bool distante) {
    Tons roupa = distante ? longe(ROUPA) : ROUPA;
    Tons pele = distante ? longe(PELE) : PELE;
    capsula(img, e.ombro[i], e.cotovelo[i], 4.0f, 3.4f, roupa);
    capsula(img, e.cotovelo[i], e.mao[i], 3.4f, 2.9f, roupa);
    esfera(img, e.mao[i], 3.4f, pele);
}

// With cauda the trailing tail is drawn, always in far tones; otherwise the wrap round the neck.
// The tail's radius tapers 0.25 per link, from 2.8 down to 1.3 on the sixth.
void desenharCachecol(Imagem& img, const Esqueleto& e, bool cauda) {
    if (cauda) {
        for (size_t k = 0; k + 1 < e.cachecol.size(); k++) {
            float r0 = 2.8f - 0.25f * k, r1 = 2.8f - 0.25f * (k + 1);
            capsula(img, e.cachecol[k], e.cachecol[k + 1], r0, r1, longe(CACHECOL));
        }
        return;
    }
    // The wrap around the neck.
    Caminho c;
    caminho_elipse(c, e.pescoco.x + 0.3f, e.pescoco.y + 1.5f, e.meiaLargura * 0.85f + 1, 3.6f);
    pintar(img, c, pinturaEsfera({e.pescoco.x, e.pescoco.y + 1.5f}, 9, CACHECOL));
}

// Builds the skeleton, measures it, moves it into the frame, then paints at the given scale.
// recuoFracao 0 centres the hip on x 64; 1 centres the drawn extent instead.
Imagem desenharQuadro(const Pose& p, float recuoFracao = 0, float escala = 1) {
    Esqueleto e = montar(p);
    float esquerda, direita, baixo;
    limites(e, esquerda, direita, baixo);
    // On the ground the lowest point lands on y 123; in the air the hip is held at y 79. elevacao
    // then lifts either one.
    float dy = p.apoiado ? CHAO - baixo : QUADRIL_NO_AR - e.quadril.y;
    dy -= p.elevacao;
    // Falling over, the figure slides back so the body lying down stays inside the frame.
    float dx = CENTRO_X - e.quadril.x;
    // Hip at x 0 and extent -40..20: the base shift is 64, and with recuoFracao 1 it becomes 64 +
    // (64 + 10 - 64) = 74, putting the extent's centre on 64.
    dx += recuoFracao * (CENTRO_X - 0.5f * (esquerda + direita) - (CENTRO_X - e.quadril.x));
    mover(e, dx, dy);

    estado.escala = escala;
    // escala 2 gives a 256-pixel square.
    int lado = (int)std::lround(QUADRO * escala);
    Imagem img = imagem_criar(lado, lado);
    // Painter's order: far limbs, legs under the tunic, scarf tail, body, head, near arm.
    int bracoLonge = e.ombro[0].prof < e.ombro[1].prof ? 0 : 1;
    int pernaLonge = e.junta[0].prof < e.junta[1].prof ? 0 : 1;
    desenharBraco(img, e, bracoLonge, true);
    desenharPerna(img, e, pernaLonge, true);
    desenharPerna(img, e, 1 - pernaLonge, false);
    desenharCachecol(img, e, true);
    desenharTorso(img, e);
    desenharCachecol(img, e, false);
    desenharCabeca(img, e);
    // The near arm goes on top of everything, drawn in far tones only if its shoulder's depth is
    // below -4.
    desenharBraco(img, e, 1 - bracoLonge, e.ombro[1 - bracoLonge].prof < -4);

    // The figure is composed over an outline made from it, so only the outline's outer part shows;
    // the scale goes back to 1 for the next frame.
    Imagem saida = imagem_contorno(img, 1.25f * escala, CONTORNO);
    imagem_compor(saida, img, 0, 0);
    estado.escala = 1;
    return saida;
}

// Linear blend: t 0 gives a, t 1 gives b's values except apoiado.
Pose misturar(const Pose& a, const Pose& b, float t) {
    auto m = [t](float x, float y) { return x + (y - x) * t; };
    Pose p = a;
    p.giro = m(a.giro, b.giro);
    p.inclinacao = m(a.inclinacao, b.inclinacao);
    p.cabeca = m(a.cabeca, b.cabeca);
    for (int i = 0; i < 2; i++) {
        p.coxa[i] = m(a.coxa[i], b.coxa[i]);
        p.joelho[i] = m(a.joelho[i], b.joelho[i]);
        p.pe[i] = m(a.pe[i], b.pe[i]);
        p.ombro[i] = m(a.ombro[i], b.ombro[i]);
        p.cotovelo[i] = m(a.cotovelo[i], b.cotovelo[i]);
    }
    p.respiro = m(a.respiro, b.respiro);
    p.vento = m(a.vento, b.vento);
    p.fase = m(a.fase, b.fase);
    p.queda = m(a.queda, b.queda);
    p.elevacao = m(a.elevacao, b.elevacao);
    p.olhos = m(a.olhos, b.olhos);
    return p;
}

// Rows 0, 1 and 2 are the same poses at rest, walking and running.
struct Ritmo {
    float inclinacao, vento, passada;
};
// passada is 0 at rest, 0.5 walking and 1 running, and scales stride, arm swing and elbow bend.
const Ritmo RITMOS[3] = {{0.03f, 0.12f, 0}, {0.1f, 0.45f, 0.5f}, {0.22f, 0.85f, 1}};

Pose poseParada(int linha) {
    const Ritmo& r = RITMOS[linha];
    Pose p;
    p.inclinacao = r.inclinacao;
    p.vento = r.vento;
    p.coxa[0] = 0.07f + 0.12f * r.passada;
    p.coxa[1] = -0.05f - 0.1f * r.passada;
    p.joelho[0] = p.joelho[1] = 0.08f + 0.12f * r.passada;
    p.ombro[0] = 0.1f - 0.15f * r.passada;
    p.ombro[1] = -0.02f + 0.2f * r.passada;
    p.cotovelo[0] = p.cotovelo[1] = 0.25f + 0.5f * r.passada * r.passada;
    return p;
}

// Columns 0 to 9 step 2 PI / 10 through one cycle. At rest the figure only breathes; moving, the
// two legs run half a cycle apart, and the scarf ripples twice per cycle.
Pose poseCiclo(int linha, int coluna) {
    float fi = 2 * PI * coluna / 10;
    Pose p = poseParada(linha);
    p.fase = fi * (linha == 0 ? 1 : 2);
    if (linha == 0) {
        // Breathing at rest.
        p.respiro = 0.5f + 0.5f * std::sin(fi);
        p.cabeca = 0.03f * std::sin(fi - 0.5f);
        p.ombro[0] += 0.05f * std::sin(fi);
        p.ombro[1] += 0.05f * std::sin(fi);
        p.vento = 0.12f + 0.06f * std::sin(fi);
        return p;
    }
    bool corre = linha == 2;
    for (int i = 0; i < 2; i++) {
        float psi = fi + i * PI;
        float s = std::sin(psi), c = std::cos(psi);
        // Positive only in the half of the cycle with cosine above zero, when the knee bends most.
        float balanco = std::max(0.0f, c);
        if (corre) {
            p.coxa[i] = 0.15f + 0.7f * s;
            p.joelho[i] = 0.3f + 1.5f * std::pow(balanco, 1.3f) + 0.2f * std::max(0.0f, -s);
            p.pe[i] = 0.3f * std::max(0.0f, s) - 0.5f * std::max(0.0f, -s);
            p.ombro[i] = -0.85f * s;
            p.cotovelo[i] = 1.4f + 0.2f * s;
        } else {
            p.coxa[i] = 0.05f + 0.42f * s;
            p.joelho[i] = 0.12f + 0.85f * balanco * balanco + 0.25f * std::max(0.0f, -s);
            p.pe[i] = 0.25f * std::max(0.0f, s) - 0.35f * std::max(0.0f, -s);
            p.ombro[i] = -0.45f * s;
            p.cotovelo[i] = 0.3f + 0.35f * std::max(0.0f, -s);
        }
    }
    if (corre) {
        p.cabeca = -0.12f;
        // Lift comes twice per cycle, once per step: at column 2, 2 fi is 144 degrees and the lift
        // is about 2.43 pixels.
        p.elevacao = 3 * std::max(0.0f, -std::cos(2 * fi));
    } else {
        p.cabeca = -0.03f;
    }
    p.vento = RITMOS[linha].vento + 0.1f * std::sin(2 * fi);
    return p;
}

Pose poseAgachada(int linha, float fundo) {
    Pose p = poseParada(linha);
    for (int i = 0; i < 2; i++) {
        p.coxa[i] = 0.75f * fundo + (i == 0 ? 0.05f : -0.05f);
        p.joelho[i] = 1.5f * fundo + 0.08f;
        p.ombro[i] = -0.9f * fundo + (i == 0 ? 0.05f : -0.1f);
        p.cotovelo[i] = 0.3f;
    }
    p.inclinacao += 0.45f * fundo;
    p.cabeca = -0.25f * fundo;
    return p;
}

// Keyed by column: 19 to 22 blend rising into the top of the jump, 22 to 25 the top into falling,
// and 26 braces for landing. Column 21 gives i = 2, two thirds of the way to the top.
Pose poseNoAr(int linha, int coluna) {
    Pose k[3];
    // Rising, top of the jump, falling.
    k[0].coxa[0] = 0.15f, k[0].coxa[1] = -0.35f;
    k[0].joelho[0] = 0.35f, k[0].joelho[1] = 0.5f;
    k[0].pe[0] = k[0].pe[1] = -0.3f;
    k[0].ombro[0] = 2.5f, k[0].ombro[1] = 2.2f;
    k[0].cotovelo[0] = 0.2f, k[0].cotovelo[1] = 0.3f;
    k[0].inclinacao = 0.05f, k[0].cabeca = -0.15f, k[0].vento = 0.9f;
    k[1].coxa[0] = 1.0f, k[1].coxa[1] = 0.7f;
    k[1].joelho[0] = 1.6f, k[1].joelho[1] = 1.4f;
    k[1].ombro[0] = 1.3f, k[1].ombro[1] = 0.9f;
    k[1].cotovelo[0] = 0.6f, k[1].cotovelo[1] = 0.8f;
    k[1].inclinacao = 0.15f, k[1].vento = 0.55f, k[1].elevacao = 3;
    k[2].coxa[0] = 0.35f, k[2].coxa[1] = -0.1f;
    k[2].joelho[0] = 0.3f, k[2].joelho[1] = 0.55f;
    k[2].pe[0] = 0.2f, k[2].pe[1] = -0.1f;
    k[2].ombro[0] = 2.7f, k[2].ombro[1] = 2.35f;
    k[2].cotovelo[0] = 0.1f, k[2].cotovelo[1] = 0.2f;
    k[2].inclinacao = -0.05f, k[2].cabeca = 0.12f, k[2].vento = 0.25f;
    // Bracing for the landing.
    Pose aterrissar;
    aterrissar.coxa[0] = 0.6f, aterrissar.coxa[1] = 0.4f;
    aterrissar.joelho[0] = 0.9f, aterrissar.joelho[1] = 1.0f;
    aterrissar.ombro[0] = 1.2f, aterrissar.ombro[1] = 0.9f;
    aterrissar.cotovelo[0] = aterrissar.cotovelo[1] = 0.5f;
    aterrissar.inclinacao = 0.2f, aterrissar.cabeca = 0.05f, aterrissar.vento = 0.35f;
    Pose p;
    int i = coluna - 19;
    if (i <= 3)
        p = misturar(k[0], k[1], i / 3.0f);
    else if (i <= 6)
        p = misturar(k[1], k[2], (i - 3) / 3.0f);
    else
        p = aterrissar;
    // Off the ground, desenharQuadro places the hip at a fixed height instead of setting the feet
    // on the floor.
    p.apoiado = false;
    p.inclinacao += RITMOS[linha].inclinacao;
    // The row's pace widens the stride and strengthens the wind, capped at 1.
    p.vento = std::min(1.0f, p.vento + 0.2f * RITMOS[linha].passada);
    p.coxa[0] += 0.2f * RITMOS[linha].passada;
    p.coxa[1] -= 0.2f * RITMOS[linha].passada;
    p.fase = coluna * 0.9f;
    return p;
}

// Six keyframes of the collapse; columns past 5 reuse the last. The far leg is offset slightly
// from the near one, queda rises to 1.5 radians and the eyes close by the fifth key.
Pose poseMorte(int coluna) {
    Pose p;
    const struct {
        float inclinacao, cabeca, coxa, joelho, ombro0, ombro1, cotovelo, queda, pe, olhos;
    } k[6] = {
        {0.35f, 0.45f, 0.18f, 0.35f, 0.25f, 0.15f, 0.1f, 0, 0, 0.5f},
        {0.55f, 0.5f, 0.6f, 1.2f, 0.5f, 0.35f, 0.15f, 0, 0, 0.4f},
        {0.6f, 0.5f, 1.0f, 2.3f, 0.6f, 0.5f, 0.3f, 0, -0.4f, 0.25f},
        {0.5f, 0.35f, 0.85f, 1.8f, 1.3f, 1.1f, 0.3f, 0.45f, -0.5f, 0.1f},
        {0.3f, 0.1f, 0.5f, 1.0f, 2.0f, 1.8f, 0.3f, 1.0f, -0.6f, 0},
        {0.0f, -0.25f, 0.12f, 0.2f, 2.6f, 2.4f, 0.3f, 1.5f, -0.9f, 0},
    };
    const auto& q = k[std::min(coluna, 5)];
    p.inclinacao = q.inclinacao;
    p.cabeca = q.cabeca;
    p.coxa[0] = q.coxa;
    p.coxa[1] = q.coxa - 0.08f;
    p.joelho[0] = q.joelho;
    p.joelho[1] = q.joelho + 0.05f;
    p.ombro[0] = q.ombro0;
    p.ombro[1] = q.ombro1;
    p.cotovelo[0] = p.cotovelo[1] = q.cotovelo;
    p.pe[0] = p.pe[1] = q.pe;
    p.queda = q.queda;
    p.olhos = q.olhos;
    p.vento = 0.05f;
    return p;
}

// Dispatches a row and column to its pose, using the column layout shared by rows 0 to 2.
Imagem quadro(int linha, int coluna, float escala) {
    if (linha == 3) {
        // Falls forward; drawn facing left because the game mirrors it for a character
        // facing right.
        const float recuo[6] = {0, 0, 0.3f, 0.6f, 0.85f, 1};
        int c = std::min(coluna, 5);
        return imagem_espelharX(desenharQuadro(poseMorte(c), recuo[c], escala));
    }
    Pose p;
    if (coluna <= 9)
        p = poseCiclo(linha, coluna);
    else if (coluna <= 13) {
        // Turning round: 13 faces the other way, just before the sprite is mirrored.
        p = poseParada(linha);
        p.giro = (coluna - 9) * PI / 4;
    } else if (coluna == 14)
        p = poseParada(linha);
    else if (coluna <= 18)
        p = poseAgachada(linha, (coluna - 14) / 4.0f);
    else if (coluna <= 26)
        p = poseNoAr(linha, coluna);
    else {
        // Turning round in the crouch before a jump.
        p = poseAgachada(linha, 0.25f + 0.75f * (coluna - 27) / 3.0f);
        p.giro = (coluna - 26) * PI / 4;
    }
    return desenharQuadro(p, 0, escala);
}

} // namespace

// Lets single frames be drawn at any scale outside the sheet.
Imagem recursos_quadroPersonagem(int linha, int coluna, float escala) {
    return quadro(linha, coluna, escala);
}

// The sheet is 3968 by 512 pixels. Row 3 is drawn only through column 5; later columns copy the
// last frame drawn.
Imagem recursos_personagem() {
    Imagem folha = imagem_criar(QUADRO * COLUNAS, QUADRO * LINHAS);
    for (int linha = 0; linha < LINHAS; linha++) {
        Imagem morte;
        for (int coluna = 0; coluna < COLUNAS; coluna++) {
            // The rest of the death row repeats the body lying down.
            if (linha == 3 && coluna > 5) {
                imagem_compor(folha, morte, coluna * QUADRO, linha * QUADRO);
                continue;
            }
            Imagem q = quadro(linha, coluna, 1);
            imagem_compor(folha, q, coluna * QUADRO, linha * QUADRO);
            // Kept at each drawn column of row 3, so from column 6 on it holds column 5's frame.
            if (linha == 3) morte = q;
        }
    }
    return folha;
}
