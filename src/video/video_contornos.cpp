// A view of the physics for level building: with ZEMBRASCA_FIGURAS set (and not "0"), every
// figure's outline is drawn over the scene, through the cameras, in the colour of its kind.
#include "video/video_interno.h"

#include <cstdlib>
#include <cstring>

#include "physics/fisica.h"

static const sf::Color VIDEO_CORES_CONTORNO[] = {
    sf::Color(0, 255, 160),  // bodies that do not move
    sf::Color(255, 220, 0),  // dynamic bodies
    sf::Color(255, 60, 255), // figures in a cancelled collision
};

static void VIDEO_acrescentarContorno(int tipo, const float* pontos, int n, void* dados) {
    auto* linhas = (sf::VertexArray*)dados;
    for (int i = 0; i < n; i++) {
        int j = (i + 1) % n;
        // Engine units are tenths of a pixel.
        linhas->append({{pontos[2 * i] / 10, pontos[2 * i + 1] / 10}, VIDEO_CORES_CONTORNO[tipo]});
        linhas->append({{pontos[2 * j] / 10, pontos[2 * j + 1] / 10}, VIDEO_CORES_CONTORNO[tipo]});
    }
}

static bool VIDEO_contornosLigados() {
    static const bool ligados = [] {
        const char* valor = getenv("ZEMBRASCA_FIGURAS");
        return valor && *valor && strcmp(valor, "0") != 0;
    }();
    return ligados;
}

void VIDEO_desenharContornos() {
    if (!VIDEO_contornosLigados()) return;
    sf::VertexArray linhas(sf::Lines);
    fisica_percorrerContornos(VIDEO_acrescentarContorno, &linhas);
    // Drawn as something bound to an entity: once through every camera view.
    _video_impressao noMundo{};
    noMundo.entidade = 2;
    VIDEO_desenharNasVistas(&noMundo, linhas, sf::RenderStates::Default);
}
