#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
# Usage: preparar.sh BUILD_DIR [extra cmake options...]
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"; shift

faltando=()
while read -r pacote; do
    [[ -z "$pacote" || "$pacote" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pacote" 2>/dev/null | grep -q "ok installed" || faltando+=("$pacote")
done < "$raiz/scripts/pacotes.txt"

if ((${#faltando[@]})); then
    echo "Instalando: ${faltando[*]}"
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltando[@]}"
fi

cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
