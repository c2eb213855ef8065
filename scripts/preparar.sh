#!/usr/bin/env bash
# Installs the Debian packages that are missing, configures when needed, and builds.
# Usage: preparar.sh [--jogo] BUILD_DIR [extra cmake options...]
#   --jogo: only what playing needs (the game's packages, the game and its archive);
#   without it everything, the tests included.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
listas=("$raiz/scripts/pacotes_jogo.txt" "$raiz/scripts/pacotes_testes.txt")
querer=("${listas[@]}")
alvos=()
if [[ "${1:-}" == "--jogo" ]]; then
    shift
    querer=("$raiz/scripts/pacotes_jogo.txt")
    # The game depends on its archive (recursos): one target, one pass of make's checks.
    alvos=(--target zembrasca)
fi
build="$1"; shift

ler() { grep -hv -e '^#' -e '^[[:space:]]*$' "$@"; }
# The packages of both lists that are installed, in one query.
instalados() {
    # shellcheck disable=SC2046
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $(ler "${listas[@]}") 2>/dev/null |
        awk '$1 == "ii" { print $2 }' | sort -u || true
}
mapfile -t faltando < <(comm -13 <(instalados) <(ler "${querer[@]}" | sort -u))
if ((${#faltando[@]})); then
    echo "Instalando: ${faltando[*]}"
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltando[@]}"
fi

# Configured again only when the options or the installed packages (which decide, say, whether
# the tests are built) differ from the last time; otherwise the build reruns CMake by itself
# when a CMakeLists.txt changes.
opcoes=(-DCMAKE_BUILD_TYPE=Release "$@")
marca="$build/preparar.marca"
estado="$(printf '%s\n' "${opcoes[@]}"; echo "--"; instalados)"
if [[ ! -f "$build/CMakeCache.txt" || ! -f "$marca" || "$(cat "$marca")" != "$estado" ]]; then
    rm -f "$marca"
    cmake -S "$raiz" -B "$build" "${opcoes[@]}" >/dev/null
    printf '%s\n' "$estado" > "$marca"
fi
cmake --build "$build" -j "$(nproc)" "${alvos[@]}"
