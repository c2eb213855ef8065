#!/usr/bin/env bash
# Runs the archive benchmarks and, on the same machine and the same data, their baselines, then
# prints each goal against its baseline: reading the game's archive and a 200 MB mixed member
# against xz -dc -T1 (wall time and CPU time), the AES layer on the processor's instructions
# against the lookup tables, random 4 KiB reads, one member of a 20,000-member archive against
# one of a small archive, packing against xz -9e, and the game's start-up CPU.
# Rounds alternate the engine and the baselines, so that a drift of the machine's speed reaches
# both; each figure is the median over the rounds and each ratio the median of the rounds' own
# ratios (their range in brackets). Wall times need a quiet machine; CPU times much less so.
# Usage: bench_arquivo.sh [build folder] [rounds]   (defaults: build/ and 5, at least 5;
#        needs python3, xz, xvfb-run)
# ZEMBRASCA_BASE=path/to/an/older/zembrasca also times that game's start-up, for a ratio.
# The 200 MB and the 20,000-member archives are packed once into BUILD/bench-arquivo/ (preset 9
# extreme takes minutes for 200 MB) and reused while they are there.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$raiz/build}" && pwd)"
rodadas="${2:-5}"
if ! [[ "$rodadas" =~ ^[0-9]+$ ]] || ((rodadas < 5)); then
    echo "bench_arquivo.sh: rounds must be a number, at least 5" >&2
    exit 2
fi
dir="$(mktemp -d /tmp/zembrasca-bench-XXXXXX)"
trap 'rm -rf "$dir"' EXIT

python3 - "$build" "$dir" "$rodadas" <<'EOF'
import json, os, resource, statistics, subprocess, sys, time

build, pasta, rodadas = sys.argv[1], sys.argv[2], int(sys.argv[3])
bench = os.path.join(build, "motor_bench")
cache = os.path.join(build, "bench-arquivo")
os.makedirs(cache, exist_ok=True)
amostra = os.path.join(pasta, "amostra.bin")
MB = 1e6

def medir(comando, **opcoes):
    """Wall and CPU seconds (user + system, children included) of a command run to its end."""
    antes = resource.getrusage(resource.RUSAGE_CHILDREN)
    inicio = time.perf_counter()
    subprocess.run(comando, check=True, **opcoes)
    parede = time.perf_counter() - inicio
    depois = resource.getrusage(resource.RUSAGE_CHILDREN)
    return parede, depois.ru_utime - antes.ru_utime + depois.ru_stime - antes.ru_stime

def motor(rodada):
    """The archive benchmarks, in one run of the benchmark program."""
    saida = os.path.join(pasta, f"motor{rodada}.json")
    ambiente = dict(os.environ, ARQUIVO_BENCH_DIR=pasta, ARQUIVO_BENCH_CACHE=cache)
    subprocess.run([bench, "--benchmark_filter=^Arquivo", f"--benchmark_out={saida}",
                    "--benchmark_out_format=json"], check=True, env=ambiente, stdout=sys.stderr)
    return {b["name"]: b for b in json.load(open(saida))["benchmarks"]}

def xz(entrada):
    """The data compressed by xz -9e -T1, made once."""
    saida = entrada + ".xz"
    if not os.path.exists(saida):
        with open(saida + ".parte", "wb") as f:
            subprocess.run(["xz", "-9e", "-T1", "-c", entrada], check=True, stdout=f)
        os.rename(saida + ".parte", saida)
    return saida

def xz_dc(arquivo):
    with open(os.devnull, "wb") as nada:
        return medir(["xz", "-dc", "-T1", arquivo], stdout=nada)

roteiro = os.path.join(pasta, "fim.txt")
with open(roteiro, "w") as f:
    f.write("0 fim\n")

# Runs a command and prints the CPU seconds it took, without those of the virtual display.
CPU_DE = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, "
          "stderr=subprocess.DEVNULL); u = resource.getrusage(resource.RUSAGE_CHILDREN); "
          "print(u.ru_utime + u.ru_stime)")

def partida(jogo):
    """CPU seconds of the game from start to a script's end at time 0, beside its archive."""
    ambiente = dict(os.environ, ALSOFT_DRIVERS="null")
    saida = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", sys.executable, "-c",
                            CPU_DE, jogo, "-vsyncOff", "-roteiro", roteiro],
                           cwd=os.path.dirname(jogo), env=ambiente, check=True,
                           capture_output=True, text=True).stdout
    return float(saida.split()[-1])

base = os.environ.get("ZEMBRASCA_BASE")
medidas = []
for r in range(rodadas):
    print(f"== round {r + 1} of {rodadas}" + (" (the first packs what is missing: minutes)" if r == 0 else ""),
          file=sys.stderr)
    m = motor(r)
    jogo_xz, misturados_xz = xz(os.path.join(pasta, "jogo.bin")), xz(os.path.join(cache, "misturados200.bin"))
    x = {}
    x["jogo_parede"], x["jogo_cpu"] = xz_dc(jogo_xz)
    x["m200_parede"], x["m200_cpu"] = xz_dc(misturados_xz)
    with open(amostra + ".xz", "wb") as f:
        x["xz_9e"] = medir(["xz", "-9e", "-T1", "-c", amostra], stdout=f)[1]
    x["partida"] = partida(os.path.join(build, "zembrasca"))
    if base:
        x["partida_base"] = partida(base)
    def tempo(nome, chave):
        return m[nome][chave] / 1e3  # ms to s
    for nome, chave in (("jogo", "ArquivoLerJogo/{}/iterations:5/process_time/real_time"),
                        ("m200", "ArquivoLer200MB/{}/iterations:1/process_time/real_time")):
        for arg, sufixo in ((1, ""), (0, "_sozinho")):
            b = m[chave.format(arg)]
            x[nome + "_motor_parede" + sufixo] = tempo(chave.format(arg), "real_time")
            x[nome + "_motor_cpu" + sufixo] = tempo(chave.format(arg), "cpu_time")
    x["aes_tabela"] = m["ArquivoAESCamada/0"]["bytes_per_second"]
    x["aes_instrucoes"] = m["ArquivoAESCamada/1"]["bytes_per_second"]
    x["alea_cache"] = m["ArquivoLeituraAleatoria4K/1/iterations:1"]["mediana_ms"]
    x["alea_cache_p90"] = m["ArquivoLeituraAleatoria4K/1/iterations:1"]["p90_ms"]
    x["alea_frio"] = m["ArquivoLeituraAleatoria4K/0/iterations:1"]["mediana_ms"]
    for membros in (20000, 10):
        for frio in (0, 1):
            x[f"membro{membros}_{frio}"] = m[f"ArquivoLerUmMembro/{membros}/{frio}/manual_time"]["real_time"]
    emp = m["ArquivoEmpacotar/iterations:1"]
    x["emp"] = emp["s_por_MB"]
    x["xz_9e"] /= os.path.getsize(amostra) / 1048576
    medidas.append(x)

def mediana(chave):
    return statistics.median(x[chave] for x in medidas)

def razao(a, b):
    q = [x[a] / x[b] for x in medidas]
    return f"{statistics.median(q):5.2f} [{min(q):.2f}-{max(q):.2f}]"

print(f"Median of {rodadas} rounds; ratios are engine / baseline unless said otherwise")
for nome, titulo, goal in (("jogo", "game's archive, every member", 0.6), ("m200", "200 MB mixed member", 0.6)):
    print(f"{titulo:29s} wall {mediana(nome + '_motor_parede'):7.3f} s  xz -dc -T1 {mediana(nome + '_parede'):7.3f} s"
          f"  wall ratio {razao(nome + '_motor_parede', nome + '_parede')} (goal <= {goal})")
    print(f"{'':29s} CPU  {mediana(nome + '_motor_cpu'):7.3f} s  xz -dc -T1 {mediana(nome + '_cpu'):7.3f} s"
          f"  CPU ratio  {razao(nome + '_motor_cpu', nome + '_cpu')}"
          f"   (reader alone: wall {razao(nome + '_motor_parede_sozinho', nome + '_parede')},"
          f" CPU {razao(nome + '_motor_cpu_sozinho', nome + '_cpu')})")
print(f"AES-128 layer decryption      instructions {mediana('aes_instrucoes') / MB:7.0f} MB/s  lookup tables {mediana('aes_tabela') / MB:5.0f} MB/s"
      f"  ratio {razao('aes_instrucoes', 'aes_tabela')} (goal >= 5)")
print(f"random 4 KiB read, 20 MB      median {mediana('alea_cache'):.4f} ms (p90 {mediana('alea_cache_p90'):.3f} ms) with the chunk cache (goal <= 1 ms);"
      f" {mediana('alea_frio'):.3f} ms when every read decodes its chunk")
print(f"one member, 20,000 members    {mediana('membro20000_0'):7.2f} us  small archive {mediana('membro10_0'):7.2f} us"
      f"  ratio {razao('membro20000_0', 'membro10_0')} (chunks decoded earlier)")
print(f"{'':29s} {mediana('membro20000_1'):7.0f} us  small archive {mediana('membro10_1'):7.0f} us"
      f"  (first read after opening: decodes the member's chunk unless the directory's did)")
print(f"packing                       {mediana('emp'):7.2f} s/MB   xz -9e {mediana('xz_9e'):6.2f} s/MB  CPU ratio {razao('emp', 'xz_9e')}")
linha = f"game start-up (script '0 fim')  CPU {mediana('partida'):.3f} s"
if base:
    linha += f"   {base}: {mediana('partida_base'):.3f} s  ratio {razao('partida', 'partida_base')}"
print(linha)
EOF
