#!/usr/bin/env bash
# Sets up what the game needs, builds the game and its archive, and starts it beside them.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/preparar.sh" --jogo "$raiz/build"
cd "$raiz/build"
exec ./zembrasca "$@"
