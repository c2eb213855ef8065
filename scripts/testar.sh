#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite headless.
# Usage: testar.sh            (Release build in build/)
#        testar.sh sanitize   (AddressSanitizer + UBSan build in build-sanitize/)
#        testar.sh tsan       (ThreadSanitizer build in build-tsan/, the threaded audio tests
#                              and those of the picture decoding thread)
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$raiz/build"
opcoes=()
if [[ "${1:-}" == "sanitize" ]]; then
    build="$raiz/build-sanitize"
    opcoes=(-DMOTOR_SANITIZE=ON)
    # Any report fails the run.
    export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$raiz/scripts/lsan.supp"
fi
export ALSOFT_DRIVERS=null
if [[ "${1:-}" == "tsan" ]]; then
    bash "$raiz/scripts/preparar.sh" "$raiz/build-tsan" -DMOTOR_TSAN=ON
    # OpenAL Soft is not built with the sanitizer; only reports inside it are suppressed.
    export TSAN_OPTIONS="halt_on_error=1 suppressions=$raiz/tests/audio/tsan.supp"
    cd "$raiz/build-tsan"
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ./motor_testes \
        --gtest_filter='Audio*:Lista*:VideoTeste.ImagensDecodificadasQuandoPedidas:VideoTeste.DecodificacaoInterrompida:VideoTeste.InvisivelSoDecodificadaSeVaiAparecer'
fi
bash "$raiz/scripts/preparar.sh" "$build" "${opcoes[@]}"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir "$build" --output-on-failure -j 2
