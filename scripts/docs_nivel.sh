#!/usr/bin/env bash
# Redraws the README's pictures in docs/: the contact sheet of the assets, the character's sheet,
# the whole level with and without its physics figures, and one picture of each room in play,
# taken from the playthrough to the exit. Uses the build in build/ (or the folder given).
#   bash scripts/docs_nivel.sh [BUILD]
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$raiz/build}" && pwd)
docs="$raiz/docs"

"$build/gerar_recursos" --docs "$docs"

# The playthrough with a picture added before the first action later than each time.
fotos="16000 sala1 44000 sala2 76000 sala3 86000 fim"
roteiro=$(mktemp)
trap 'rm -f "$roteiro"' EXIT
awk -v fotos="$fotos" -v docs="$docs" '
    BEGIN { n = split(fotos, f, " "); k = 1 }
    /^[0-9]/ {
        while (k < n && ($1 + 0 > f[k] + 0 || / fim/)) {
            print f[k] " foto " docs "/" f[k + 1] ".png"
            k += 2
        }
    }
    { print }
' "$raiz/tests/content/roteiros/final_saida.txt" > "$roteiro"

cd "$build"
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" \
    ./zembrasca -semLimite -roteiro "$roteiro" > /dev/null
echo "docs/: recursos.png personagem.png nivel.png nivel-figuras.png sala1.png sala2.png sala3.png fim.png"
