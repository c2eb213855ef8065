#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks it as its users meet it: the files in
# place, the installed game playing a script from another folder, a program built against the
# installed engine alone through pkg-config, the three example games through CMake, their
# scripts played and their state lines checked, and the Debian packages: their files, their
# dependencies, lintian's verdict (no error, no warning), and the game unpacked from one
# playing.
# Usage: testar_instalacao.sh BUILD_DIR   (a display is needed: run it under xvfb-run)
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d /tmp/zembrasca-instalacao-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
export ALSOFT_DRIVERS=null
falhas=0
falhar() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }

# The game plays a two-line script from a folder that is neither its own nor the build's.
jogar() { # BINARIO DESCRICAO
    mkdir -p "$tmp/outra"
    printf '300 estado\n300 fim\n' > "$tmp/outra/curto.txt"
    local saida
    if ! saida="$(cd "$tmp/outra" && "$1" -roteiro curto.txt 2> "$tmp/erro")"; then
        falhar "$2: $saida $(cat "$tmp/erro")"
    elif [[ "$saida" != t=*\ x=*\ sala=1\ * ]]; then
        falhar "$2: sem linha de estado: $saida"
    fi
}

# --- Install ---
prefixo="$tmp/usr"
cmake --install "$build" --prefix "$prefixo" > /dev/null
# The engine goes to Debian's multiarch folder, as the compiler names it.
multiarch="$(g++ -print-multiarch)"
lib="lib${multiarch:+/$multiarch}"
esperados=(games/zembrasca bin/arquivar share/zembrasca/recursos.dad
    share/applications/zembrasca.desktop share/man/man6/zembrasca.6.gz share/man/man1/arquivar.1.gz
    "$lib/libmotor.a" "$lib/pkgconfig/zembrasca.pc"
    "$lib/cmake/Zembrasca/ZembrascaConfig.cmake" "$lib/cmake/Zembrasca/ZembrascaConfigVersion.cmake"
    "$lib/cmake/Zembrasca/ZembrascaAlvos.cmake" "$lib/cmake/Zembrasca/ZembrascaAlvos-release.cmake")
for pacote in zembrasca zembrasca-dev; do
    esperados+=("share/doc/$pacote/copyright" "share/doc/$pacote/changelog.Debian.gz"
        "share/lintian/overrides/$pacote")
done
for tamanho in 48 128 256; do
    esperados+=("share/icons/hicolor/${tamanho}x${tamanho}/apps/zembrasca.png")
done
cabecalhos=(core/engine.h core/entidades.h core/tempo.h core/dados.h core/jogo.h arquivo/arquivo.h
    arquivo/plataforma.h video/video.h physics/fisica.h input/entrada.h audio/audio.h
    core/tabela.h core/tempo_tabela.h core/dados_tabela.h video/video_tabela.h
    physics/fisica_tabela.h input/entrada_tabela.h audio/audio_tabela.h)
for c in "${cabecalhos[@]}"; do esperados+=("include/zembrasca/$c"); done
for f in "${esperados[@]}"; do [[ -f "$prefixo/$f" ]] || falhar "não instalado: $f"; done
instalados=$(cd "$prefixo" && find . -type f | wc -l)
[[ $instalados -eq ${#esperados[@]} ]] || falhar "$instalados arquivos instalados, ${#esperados[@]} esperados"
# Each icon is a PNG of its size (width and height are big-endian at bytes 16 and 20).
for tamanho in 48 128 256; do
    png="$prefixo/share/icons/hicolor/${tamanho}x${tamanho}/apps/zembrasca.png"
    lado=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
    [[ "$lado" == "$tamanho $tamanho" ]] || falhar "ícone de ${tamanho}: $lado"
done
desktop-file-validate "$prefixo/share/applications/zembrasca.desktop" || falhar "entrada .desktop"
grep -qx "Exec=$prefixo/games/zembrasca" "$prefixo/share/applications/zembrasca.desktop" ||
    falhar "a entrada .desktop não roda $prefixo/games/zembrasca"
# The manual pages read without a warning of man's.
for pagina in man6/zembrasca.6.gz man1/arquivar.1.gz; do
    avisos="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefixo/share/man/$pagina" 2>&1 > /dev/null)"
    [[ -z "$avisos" ]] || falhar "página de manual $pagina: $avisos"
done
# The engine alone: the game's content is not in the library.
if nm "$prefixo/$lib/libmotor.a" 2>/dev/null | grep -q ' T .*conteudo_registrar_entidades'; then
    falhar "libmotor.a traz o conteúdo do jogo"
fi
jogar "$prefixo/games/zembrasca" "jogo instalado"

# --- A program on the engine through pkg-config, and the example through find_package ---
cat > "$tmp/minimo.cpp" <<'FIM'
#include "arquivo/plataforma.h"
#include "core/engine.h"
#include "core/entidades.h"
#include "core/tempo.h"
#include "physics/fisica.h"
// The named numbers come with the headers.
static_assert(FISICA_CORPO_X == 1 && FISICA_FIGURA_AMORTECIMENTO_QUIQUE == 3, "tables");
static void* pular(unsigned) { return nullptr; }
// The engine alone: no content linked in, so no registration runs by default. Then a misspelt
// function name, which the engine warns of on standard error.
int main() {
    plataforma_mudarRecursos("outro.dad", "outro");
    engine_iniciar(true);
    if (entidades_iniciar('N') != nullptr || entidades_criarModelo(nullptr) != 1) return 1;
    entidades_modelo_criarFuncao(1, "pular", pular);
    tempo_iniciar('N', 1000);
    tempo_criarEvento(entidades_criarEntidade(1, 0, 0), "pulr", 0);
    return 0;
}
FIM
export PKG_CONFIG_PATH="$prefixo/$lib/pkgconfig"
# Plain paths into the prefix, with nothing to resolve.
[[ "$(pkg-config --cflags-only-I zembrasca)" == "-I$prefixo/include/zembrasca "* ]] ||
    falhar "pkg-config: $(pkg-config --cflags-only-I zembrasca)"
[[ "$(pkg-config --variable=libdir zembrasca)" == "$prefixo/$lib" ]] ||
    falhar "pkg-config: libdir $(pkg-config --variable=libdir zembrasca)"
# shellcheck disable=SC2046
if g++ -o "$tmp/minimo" "$tmp/minimo.cpp" $(pkg-config --cflags --libs zembrasca); then
    "$tmp/minimo" 2> "$tmp/minimo.erro" || falhar "o motor sozinho não inicia as entidades"
    grep -qx 'ENTIDADES - Aviso: tempo_criarEvento: a entidade 2 (modelo 1) não tem a função "pulr"' \
        "$tmp/minimo.erro" || falhar "nome de função errado sem aviso: $(cat "$tmp/minimo.erro")"
else
    falhar "pkg-config: não compila nem liga"
fi

# Each example built against the install alone and its script played from another folder, its
# state lines in $tmp/NOME.saida. It makes no mistake the engine would warn of, and what it
# writes for a person is UTF-8.
exemplo() { # NOME
    local nome="$1"
    cmake -S "$raiz/examples/$nome" -B "$tmp/exemplos/$nome" -DCMAKE_PREFIX_PATH="$prefixo" > /dev/null
    if ! cmake --build "$tmp/exemplos/$nome" -j 2 > "$tmp/$nome.log" 2>&1; then
        cat "$tmp/$nome.log"
        falhar "$nome não compila"
        return 1
    fi
    if nm --defined-only "$tmp/exemplos/$nome/$nome" | grep -qi 'conteudo'; then
        falhar "$nome traz o conteúdo de Zembrasca"
    fi
    if ! (cd "$tmp/outra" && timeout -s KILL 120 "$tmp/exemplos/$nome/$nome" -semLimite \
            -roteiro "$raiz/examples/$nome/roteiro.txt" > "$tmp/$nome.saida" 2> "$tmp/erro"); then
        falhar "$nome: $(cat "$tmp/$nome.saida" "$tmp/erro")"
        return 1
    fi
    if grep -q 'Aviso: ' "$tmp/erro" || ! iconv -f UTF-8 -t UTF-8 "$tmp/erro" > /dev/null; then
        falhar "$nome: $(cat "$tmp/erro")"
    fi
}

# Mínimo's and Pulo's state lines are the ones kept beside their scripts, byte for byte.
for nome in minimo pulo; do
    if exemplo "$nome"; then
        diff -u "$raiz/examples/$nome/esperado.txt" "$tmp/$nome.saida" ||
            falhar "$nome: outras linhas de estado"
    fi
done
if exemplo caixas; then
    ultima="$(tail -n 1 "$tmp/caixas.saida")"
    # The ball rolled right from x=2000 and the three boxes landed.
    if [[ ! "$ultima" =~ ^t=[0-9]+\ bola=([0-9]+),[0-9]+\ caixas=[0-9,\;]+\ batidas=([0-9]+)\ faiscas=[0-9]+$ ]] ||
        (( BASH_REMATCH[1] <= 3000 || BASH_REMATCH[2] < 3 )); then
        falhar "caixas: $(cat "$tmp/caixas.saida")"
    fi
    # The engine's script runner repeats a run: the example's script with a state line every
    # 100 ms, played twice, prints the same lines, the sparks flying at each moment included.
    { grep -v ' fim$' "$raiz/examples/caixas/roteiro.txt"; seq -f '%g estado' 100 100 3000
        echo '3000 fim'; } | grep '^[0-9]' | sort -s -n -k1,1 > "$tmp/outra/denso.txt"
    for rodada in 1 2; do
        (cd "$tmp/outra" && "$tmp/exemplos/caixas/caixas" -semLimite -roteiro denso.txt > "denso$rodada.txt" 2> "$tmp/erro") ||
            falhar "caixas, roteiro denso: $(cat "$tmp/erro")"
    done
    cmp -s "$tmp/outra/denso1.txt" "$tmp/outra/denso2.txt" ||
        falhar "caixas: duas rodadas do mesmo roteiro diferem: $(diff "$tmp/outra/denso1.txt" "$tmp/outra/denso2.txt")"
    grep -q 'faiscas=[1-9]' "$tmp/outra/denso1.txt" || falhar "caixas: nenhuma faísca: $(cat "$tmp/outra/denso1.txt")"
fi

# --- Debian packages ---
(cd "$build" && cpack -G DEB -B "$tmp/deb" > "$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; falhar "cpack"; }
jogo=$(ls "$tmp"/deb/zembrasca_*.deb 2>/dev/null | head -n 1)
dev=$(ls "$tmp"/deb/zembrasca-dev_*.deb 2>/dev/null | head -n 1)
if [[ -z "$jogo" || -z "$dev" ]]; then
    falhar "pacotes não gerados: $(ls "$tmp/deb")"
else
    conteudo_jogo="$(dpkg-deb -c "$jogo")"
    for f in usr/games/zembrasca usr/share/zembrasca/recursos.dad usr/share/applications/zembrasca.desktop \
        usr/share/icons/hicolor/256x256/apps/zembrasca.png usr/share/man/man6/zembrasca.6.gz; do
        grep -q " \./$f\$" <<< "$conteudo_jogo" || falhar "$jogo sem $f"
    done
    conteudo_dev="$(dpkg-deb -c "$dev")"
    for f in usr/bin/arquivar "usr/$lib/libmotor.a" usr/include/zembrasca/core/engine.h \
        "usr/$lib/cmake/Zembrasca/ZembrascaConfig.cmake" "usr/$lib/pkgconfig/zembrasca.pc" \
        usr/share/man/man1/arquivar.1.gz; do
        grep -q " \./$f\$" <<< "$conteudo_dev" || falhar "$dev sem $f"
    done
    depende="$(dpkg-deb -f "$jogo" Depends)"
    for d in libsfml-graphics libsfml-audio libsfml-window libsfml-system libbullet liblzma libssl libopenal; do
        grep -q "$d" <<< "$depende" || falhar "$jogo não depende de $d: $depende"
    done
    depende="$(dpkg-deb -f "$dev" Depends)"
    for d in libsfml-dev libbullet-dev liblzma-dev libssl-dev libopenal-dev; do
        grep -q "$d" <<< "$depende" || falhar "$dev não depende de $d: $depende"
    done
    [[ "$(dpkg-deb -f "$jogo" Description)" != "$(dpkg-deb -f "$dev" Description)" ]] ||
        falhar "os dois pacotes com a mesma descrição"
    # Debian's checker, on its default profile: any error or warning fails.
    if ! veredito="$(lintian --fail-on error,warning "$jogo" "$dev" 2> "$tmp/lintian.erro")"; then
        falhar "lintian: $veredito $(grep -v 'root privileges' "$tmp/lintian.erro")"
    fi
    dpkg-deb -x "$jogo" "$tmp/raiz"
    dpkg-deb -x "$dev" "$tmp/raiz"
    grep -qx "Exec=/usr/games/zembrasca" "$tmp/raiz/usr/share/applications/zembrasca.desktop" ||
        falhar "a entrada .desktop do pacote não roda /usr/games/zembrasca"
    pc="$tmp/raiz/usr/$lib/pkgconfig"
    [[ "$(PKG_CONFIG_PATH="$pc" pkg-config --cflags-only-I zembrasca)" == "-I/usr/include/zembrasca "* ]] ||
        falhar "pkg-config do pacote: $(PKG_CONFIG_PATH="$pc" pkg-config --cflags-only-I zembrasca)"
    jogar "$tmp/raiz/usr/games/zembrasca" "jogo do pacote"
fi

((falhas == 0)) || exit 1
echo "instalação, exemplo e pacotes: tudo certo"
