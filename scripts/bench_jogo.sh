#!/usr/bin/env bash
# The game's start-up, memory, frames, particles and physics next to programs that do the same
# with the libraries alone, printed side by side in one run:
#  - start-up to the first frame: the game on a script that ends after its first frame, against
#    bench/base/sprite.cpp (one window, one sprite, one frame), both as whole processes;
#  - peak memory and time per frame over the playthrough to the exit (final_saida.txt, vertical
#    sync off), against the same window drawing one full-window sprite for as many frames;
#    per frame = (whole run - one-frame run) / (frames - 1), so start-up is left out;
#  - the longest frames of the game's own work (motor_bench, no window), against its median;
#  - particles per live particle per frame against one vertex array per frame, and the physics
#    frame against the same scene stepped with Bullet directly (both in motor_bench).
# Everything runs under one virtual display of 1920 x 1080 with Mesa's software renderer, in
# rounds that alternate which side goes first; figures are medians over the rounds and ratios
# the medians of each round's own ratios (their range in brackets). CPU is user + system time
# of the process, all its threads.
# Usage: bench_jogo.sh [build folder] [rounds]   (defaults: build/ and 3; needs python3, g++,
#        pkg-config, xvfb-run, and a Release build with motor_bench)
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$raiz/build}" && pwd)"
rodadas="${2:-3}"
if ! [[ "$rodadas" =~ ^[0-9]+$ ]] || ((rodadas < 1)); then
    echo "bench_jogo.sh: rounds must be a positive number" >&2
    exit 2
fi
for f in zembrasca motor_bench recursos.dad recursos/logo.png; do
    [[ -e "$build/$f" ]] || { echo "bench_jogo.sh: $build/$f is missing (build first)" >&2; exit 1; }
done
dir="$(mktemp -d /tmp/zembrasca-bench-XXXXXX)"
trap 'rm -rf "$dir"' EXIT

g++ -O2 -std=c++17 -o "$dir/sprite" "$raiz/bench/base/sprite.cpp" $(pkg-config --libs sfml-graphics)

export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" python3 - "$build" "$dir" "$rodadas" \
    "$raiz/tests/content/roteiros/final_saida.txt" <<'EOF'
import json, math, os, statistics, subprocess, sys, time

build, pasta, rodadas, roteiro = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
jogo, sprite = os.path.join(build, "zembrasca"), os.path.join(pasta, "sprite")
logo = os.path.join(build, "recursos", "logo.png")
PASSO = 16  # ms of game time per scripted frame

def ultima_acao(caminho):
    linhas = [l.split("#")[0].split() for l in open(caminho)]
    return int([l for l in linhas if l][-1][0])

quadros = math.ceil(ultima_acao(roteiro) / PASSO)
um_quadro = os.path.join(pasta, "um_quadro.txt")
with open(um_quadro, "w") as f:
    f.write("0 fim\n")

def rodar(comando):
    """Wall seconds, CPU seconds (user + system, every thread) and peak resident MB."""
    inicio = time.monotonic()
    with open(os.devnull, "wb") as nada:
        p = subprocess.Popen(comando, cwd=build, stdout=nada, stderr=nada)
        _, status, uso = os.wait4(p.pid, 0)
    parede = time.monotonic() - inicio
    if status != 0:
        sys.exit(f"bench_jogo.sh: {' '.join(comando)} failed ({status})")
    return parede, uso.ru_utime + uso.ru_stime, uso.ru_maxrss / 1024

def bench(filtro):
    saida = os.path.join(pasta, "bench.json")
    with open(os.devnull, "wb") as nada:
        subprocess.run([os.path.join(build, "motor_bench"), f"--benchmark_filter={filtro}",
                        f"--benchmark_out={saida}", "--benchmark_out_format=json"],
                       check=True, cwd=build, stdout=nada, stderr=nada)
    return {b["name"]: b for b in json.load(open(saida))["benchmarks"]}

medidas = []
for r in range(rodadas):
    print(f"== round {r + 1} of {rodadas} (the playthrough runs twice: about three minutes)",
          file=sys.stderr)
    m = {}
    lados = [("jogo", [jogo, "-semLimite", "-roteiro"]), ("base", [sprite, logo])]
    if r % 2:
        lados.reverse()
    for lado, comando in lados:
        extra_um = [um_quadro] if lado == "jogo" else ["1"]
        extra_todos = [roteiro] if lado == "jogo" else [str(quadros)]
        m[lado + "_um"] = rodar(comando + extra_um)
        m[lado + "_todos"] = rodar(comando + extra_todos)
    b = bench("BM_JogoQuadro|BM_Particulas|BM_FisicaQuadro")
    m["jogo_proprio"] = b["BM_JogoQuadroSemDesenho/iterations:1"]
    m["particulas"] = {n.split("/")[1]: (b[f"BM_Particulas/{n.split('/')[1]}"]["por_particula"],
                                          b[n]["por_particula"])
                       for n in b if n.startswith("BM_ParticulasVertices/")}
    m["fisica"] = {n.split("/")[1]: (b[n]["real_time"], b[n]["bullet_us"])
                   for n in b if n.startswith("BM_FisicaQuadro/")}
    medidas.append(m)

def med(valores):
    return statistics.median(valores)

def linha(nome, unidade, jogo, base, meta):
    q = [a / b for a, b in zip(jogo, base)]
    print(f"{nome:<44} {med(jogo):9.{unidade[1]}f} {unidade[0]:<3} {med(base):9.{unidade[1]}f} "
          f"{unidade[0]:<3} {med(q):6.2f}x [{min(q):.2f}-{max(q):.2f}]  goal <= {meta}x")

def por_quadro(m, lado, i):
    return (m[lado + "_todos"][i] - m[lado + "_um"][i]) / (quadros - 1) * 1e3

print(f"\nMedians of {rodadas} round(s); the game against its baseline")
print(f"{'Figure':<44} {'Zembrasca':>13} {'Baseline':>13} {'Ratio':>8}")
linha("start-up to the first frame, wall", ("s", 3),
      [m["jogo_um"][0] for m in medidas], [m["base_um"][0] for m in medidas], 2.5)
linha("start-up to the first frame, CPU", ("s", 3),
      [m["jogo_um"][1] for m in medidas], [m["base_um"][1] for m in medidas], 3)
linha("peak memory, whole playthrough", ("MB", 0),
      [m["jogo_todos"][2] for m in medidas], [m["base_todos"][2] for m in medidas], 1.4)
linha(f"CPU per frame, {quadros} frames, -semLimite", ("ms", 2),
      [por_quadro(m, "jogo", 1) for m in medidas], [por_quadro(m, "base", 1) for m in medidas], 1.3)
linha(f"wall per frame, {quadros} frames, -semLimite", ("ms", 2),
      [por_quadro(m, "jogo", 0) for m in medidas], [por_quadro(m, "base", 0) for m in medidas], 1.3)
for n in sorted(medidas[0]["particulas"], key=int):
    linha(f"particles, per live particle ({n}/s)", ("us", 3),
          [m["particulas"][n][0] * 1e6 for m in medidas],
          [m["particulas"][n][1] * 1e6 for m in medidas], 1.5)
for n in sorted(medidas[0]["fisica"], key=int):
    linha(f"physics frame, {n} bodies", ("us", 1), [m["fisica"][n][0] for m in medidas],
          [m["fisica"][n][1] for m in medidas], 1.1)
proprio = [m["jogo_proprio"] for m in medidas]
print(f"{'longest frame of the game own work':<44} {med(p['us_max'] for p in proprio) / 1e3:9.2f} ms  "
      f"{med(p['us_mediana'] for p in proprio) / 1e3:9.3f} ms  (median frame)  goal <= 4 ms")
for i, p in enumerate(proprio):
    print(f"  round {i + 1}, longest three (game time, CPU, members read): {p.get('label', '')}")
EOF
