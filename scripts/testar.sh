#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite headless.
# Usage: testar.sh            (Release build in build/)
#        testar.sh sanitize   (AddressSanitizer + UBSan build in build-sanitize/, then the five
#                              playthroughs played by its game)
#        testar.sh tsan       (ThreadSanitizer build in build-tsan/, the threaded audio tests,
#                              those of the picture decoding thread, then the five playthroughs
#                              played by its game)
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$raiz/build"
opcoes=()

# The playthroughs to both endings, both deaths, and the walking and turning, played by the
# sanitizer build of the game in $1 (built with its archive by preparar.sh, as everything is):
# a report of the sanitizer, a status other than 0 or a run that does not end fails.
jogar_roteiros() {
    local pasta="$1" roteiro inicio erros
    erros="$(mktemp)"
    for roteiro in mecanica morte_beco morte_queda final_saida final_escondido; do
        inicio=$SECONDS
        if ! (cd "$pasta" && xvfb-run -a -s "-screen 0 640x360x24" timeout -s KILL 1800 \
                ./zembrasca -semLimite -roteiro "$raiz/tests/content/roteiros/$roteiro.txt" \
                >/dev/null 2>"$erros") || grep -q "Sanitizer\|runtime error" "$erros"; then
            echo "Roteiro $roteiro em $(basename "$pasta"): falhou" >&2
            cat "$erros" >&2
            rm -f "$erros"
            return 1
        fi
        echo "Roteiro $roteiro em $(basename "$pasta"): $((SECONDS - inicio)) s"
    done
    rm -f "$erros"
}

if [[ "${1:-}" == "sanitize" ]]; then
    build="$raiz/build-sanitize"
    opcoes=(-DMOTOR_SANITIZE=ON)
    # Any report fails the run. The leak check does not follow the dynamic TLS of the graphics
    # driver's threads: it reads it wrong for the libraries the driver loads itself, and its
    # tracer dies on that (at random, as the memory lies).
    export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$raiz/scripts/lsan.supp"
fi
export ALSOFT_DRIVERS=null
if [[ "${1:-}" == "tsan" ]]; then
    bash "$raiz/scripts/preparar.sh" "$raiz/build-tsan" -DMOTOR_TSAN=ON
    # OpenAL Soft is not built with the sanitizer; only reports inside it are suppressed.
    export TSAN_OPTIONS="halt_on_error=1 suppressions=$raiz/tests/audio/tsan.supp"
    cd "$raiz/build-tsan"
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ./motor_testes \
        --gtest_filter='Audio*:Lista*:VideoTeste.ImagensDecodificadasQuandoPedidas:VideoTeste.DecodificacaoInterrompida:VideoTeste.InvisivelSoDecodificadaSeVaiAparecer'
    jogar_roteiros "$raiz/build-tsan"
    exit 0
fi
bash "$raiz/scripts/preparar.sh" "$build" "${opcoes[@]}"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir "$build" --output-on-failure -j 2
if [[ "${1:-}" == "sanitize" ]]; then
    jogar_roteiros "$build"
fi
