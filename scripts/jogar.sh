#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game beside its archive.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/preparar.sh" "$raiz/build"
cd "$raiz/build"
exec ./zembrasca "$@"
