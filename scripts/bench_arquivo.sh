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
#        needs python3, xz, tar, xvfb-run)
# ZEMBRASCA_BASE=path/to/an/older/zembrasca also times that game's start-up, for a ratio.
# Then the archive tool against tar and xz in wall and CPU time, the two sides alternating round
# by round: packing the game's asset folder (build/recursos/) against xz -9e -T1 on a tar of it;
# 20,000 files of 16 bytes packed, verified and extracted against tar with xz; and verificar of
# 65,536 members of 16 bytes.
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
                            CPU_DE, jogo, "-semLimite", "-roteiro", roteiro],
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
    x["cru"] = m["ArquivoXZLeituraSemCompressao"]["bytes_per_second"]
    x["copia"] = m["ArquivoCopia"]["bytes_per_second"]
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
print(f"uncompressed chunks, xz layer {mediana('cru') / MB:7.0f} MB/s  memcpy {mediana('copia') / MB:7.0f} MB/s  ratio {razao('cru', 'copia')}")
print(f"packing                       {mediana('emp'):7.2f} s/MB   xz -9e {mediana('xz_9e'):6.2f} s/MB  CPU ratio {razao('emp', 'xz_9e')}"
      f"   {emp['tentativas_por_pedaco']:.2f} trials per chunk, {int(emp['guardado'])} bytes stored vs {os.path.getsize(amostra + '.xz')} for xz -9e")
linha = f"game start-up (script '0 fim')  CPU {mediana('partida'):.3f} s"
if base:
    linha += f"   {base}: {mediana('partida_base'):.3f} s  ratio {razao('partida', 'partida_base')}"
print(linha)
EOF

python3 - "$build" "$dir" "$rodadas" <<'EOF'
import os, random, resource, shutil, statistics, subprocess, sys, time

build, pasta, rodadas = sys.argv[1], sys.argv[2], int(sys.argv[3])
arquivar, recursos = os.path.join(build, "arquivar"), os.path.join(build, "recursos")
# What the writer made of the asset folder before uncompressed chunks and parallel trials:
# 7528261 bytes in 29 files packed into 7497344 bytes.
ANTES_ENTRADA, ANTES_SAIDA = 7528261, 7497344

def medir(comando):
    """Wall and CPU seconds (user + system, children included) of a shell command."""
    antes = resource.getrusage(resource.RUSAGE_CHILDREN)
    inicio = time.monotonic()
    subprocess.run(comando, shell=True, check=True, cwd=pasta, stdout=subprocess.DEVNULL)
    parede = time.monotonic() - inicio
    depois = resource.getrusage(resource.RUSAGE_CHILDREN)
    return parede, depois.ru_utime - antes.ru_utime + depois.ru_stime - antes.ru_stime

def pares(nome, a, b, preparar=lambda: None):
    """Runs a and b in turn, rounds times: the medians and the median of the rounds' ratios."""
    print(f"== {nome}", file=sys.stderr)
    r = []
    for _ in range(rodadas):
        preparar()
        ma = medir(a)
        preparar()
        r.append((ma, medir(b)))
    def mediana(lado, k): return statistics.median(x[lado][k] for x in r)
    def razao(k):
        q = [x[0][k] / x[1][k] for x in r]
        return f"{statistics.median(q):.2f} [{min(q):.2f}-{max(q):.2f}]"
    return (f"wall {mediana(0, 0):6.2f} s vs {mediana(1, 0):6.2f} s, ratio {razao(0)}; "
            f"CPU {mediana(0, 1):6.2f} s vs {mediana(1, 1):6.2f} s, ratio {razao(1)}")

def muitos(destino, n):
    """n files of 16 bytes, 1000 to a folder, the same bytes every run."""
    g = random.Random(16)
    for k in range(n):
        sub = os.path.join(destino, f"p{k // 1000:02d}")
        if k % 1000 == 0: os.makedirs(sub)
        with open(os.path.join(sub, f"m{k:05d}.bin"), "wb") as f:
            f.write(g.randbytes(16))

def criar(saida, origem):
    subprocess.run([arquivar, "criar", saida, origem], check=True, cwd=pasta,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

linhas = []
subprocess.run(["tar", "-C", build, "-cf", os.path.join(pasta, "recursos.tar"), "recursos"], check=True)
entrada = sum(os.path.getsize(os.path.join(r, f)) for r, _, fs in os.walk(recursos) for f in fs)
linha = pares("packing build/recursos", f"'{arquivar}' criar recursos.dad '{recursos}' 2>/dev/null",
              "xz -9e -T1 -c recursos.tar > recursos.tar.xz")
saida = os.path.getsize(os.path.join(pasta, "recursos.dad"))
xz = os.path.getsize(os.path.join(pasta, "recursos.tar.xz"))
antes = (f"{saida / ANTES_SAIDA:.4f} of the {ANTES_SAIDA} bytes before" if entrada == ANTES_ENTRADA
         else f"the folder is not the one of the {ANTES_SAIDA} bytes recorded before")
linhas.append(f"packing build/recursos vs xz -9e -T1 on its tar:  {linha}")
linhas.append(f"    {entrada} bytes packed into {saida}: {antes}; xz -9e -T1 on the tar: {xz} bytes")

muitos(os.path.join(pasta, "muitos"), 20000)
subprocess.run("tar -cf - muitos | xz -9e -T1 > muitos.tar.xz", shell=True, check=True, cwd=pasta)
criar("muitos.dad", "muitos")
def limpar():
    for d in ("x", "y"):
        shutil.rmtree(os.path.join(pasta, d), ignore_errors=True)
    os.makedirs(os.path.join(pasta, "y"))
linhas.append("20,000 files of 16 bytes:")
linhas.append("    criar vs tar -c | xz -9e -T1:     " +
              pares("criar, 20,000 members", f"'{arquivar}' criar novo.dad muitos 2>/dev/null",
                    "tar -cf - muitos | xz -9e -T1 > novo.tar.xz"))
linhas.append("    verificar vs xz -dc | tar -x:     " +
              pares("verificar, 20,000 members", f"'{arquivar}' verificar muitos.dad",
                    "xz -dc muitos.tar.xz | tar -x -C y", limpar))
linhas.append("    extrair-tudo vs xz -dc | tar -x:  " +
              pares("extrair-tudo, 20,000 members", f"'{arquivar}' extrair-tudo muitos.dad x",
                    "xz -dc muitos.tar.xz | tar -x -C y", limpar))

# The most members a directory holds: 65,535 files and the integrity list.
shutil.rmtree(os.path.join(pasta, "muitos"))
muitos(os.path.join(pasta, "muitos"), 65535)
criar("muitos.dad", "muitos")
print("== verificar, 65,536 members", file=sys.stderr)
v = [medir(f"'{arquivar}' verificar muitos.dad") for _ in range(rodadas)]
linhas.append(f"verificar, 65,536 members of 16 bytes: wall {statistics.median(x[0] for x in v):.2f} s, "
              f"CPU {statistics.median(x[1] for x in v):.2f} s")

print(f"\nThe archive tool, medians of {rodadas} alternated rounds (goals: packing wall ratio <= 1.0"
      " and output <= 1.02 of before; criar <= 1.5; verificar and extrair-tudo <= 5)")
print("\n".join(linhas))
EOF
