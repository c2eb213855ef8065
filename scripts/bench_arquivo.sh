#!/usr/bin/env bash
# Runs the archive benchmarks and, on the same machine and the same data, their baselines
# (OpenSSL's software AES-128-ECB decryption, xz -dc, xz -9e), then prints the ratios.
# Both sides are measured in CPU time, which a busy machine disturbs far less than the wall
# clock, in rounds that run the engine and then the baselines, so that a drift of the machine's
# speed reaches both. Each figure is the median over the rounds and each ratio the median of
# the rounds' own ratios (their range in brackets).
# Then the archive tool against tar and xz in wall and CPU time, the two sides alternating round
# by round: packing the game's asset folder (build/recursos/) against xz -9e -T1 on a tar of it;
# 20,000 files of 16 bytes packed, verified and extracted against tar with xz; and verificar of
# 65,536 members of 16 bytes.
# Usage: bench_arquivo.sh [build folder] [rounds]   (defaults: build/ and 5, at least 5;
#        needs python3, openssl, xz, tar)
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$raiz/build}"
rodadas="${2:-5}"
if ! [[ "$rodadas" =~ ^[0-9]+$ ]] || ((rodadas < 5)); then
    echo "bench_arquivo.sh: rounds must be a number, at least 5" >&2
    exit 2
fi
dir="$(mktemp -d /tmp/zembrasca-bench-XXXXXX)"
trap 'rm -rf "$dir"' EXIT

python3 - "$build/motor_bench" "$dir" "$rodadas" <<'EOF'
import json, os, resource, statistics, subprocess, sys

bench, pasta, rodadas = sys.argv[1], sys.argv[2], int(sys.argv[3])
leitura, amostra = os.path.join(pasta, "leitura.bin"), os.path.join(pasta, "amostra.bin")
MB = 1e6

def cpu(comando, **opcoes):
    """CPU seconds (user + system) of a command run to its end."""
    antes = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(comando, check=True, **opcoes)
    depois = resource.getrusage(resource.RUSAGE_CHILDREN)
    return depois.ru_utime - antes.ru_utime + depois.ru_stime - antes.ru_stime

def motor(rodada):
    """The archive benchmarks, whose rates Google Benchmark takes over CPU time."""
    saida = os.path.join(pasta, f"motor{rodada}.json")
    # Every round after the first reads the 20 MB archive the first one packed.
    ambiente = dict(os.environ, ARQUIVO_BENCH_DIR=pasta, ARQUIVO_BENCH_REUSAR="1")
    subprocess.run([bench, "--benchmark_filter=^Arquivo", f"--benchmark_out={saida}",
                    "--benchmark_out_format=json"], check=True, env=ambiente, stdout=sys.stderr)
    return {b["name"].split("/")[0]: b for b in json.load(open(saida))["benchmarks"]}

def openssl_decifrar():
    """Bytes per second of OpenSSL's software AES-128-ECB decryption in 16 KiB blocks, which
    openssl speed takes over its own CPU time (without -elapsed)."""
    # The AES instructions (and carry-less multiply) masked.
    ambiente = dict(os.environ, OPENSSL_ia32cap="~0x200000200000000")
    saida = subprocess.run(["openssl", "speed", "-seconds", "2", "-bytes", "16384", "-decrypt",
                            "-evp", "aes-128-ecb"], check=True, env=ambiente,
                           capture_output=True, text=True).stdout
    for linha in saida.splitlines():
        if linha.startswith("AES-128-ECB"):
            return float(linha.split()[-1].rstrip("k")) * 1e3
    sys.exit("bench_arquivo.sh: openssl speed printed no AES-128-ECB figure")

medidas = []
for r in range(rodadas):
    print(f"== round {r + 1} of {rodadas}" + (" (packs a 20 MB member first: preset 9 extreme is slow)" if r == 0 else ""),
          file=sys.stderr)
    m = motor(r)
    if r == 0:
        with open(leitura + ".xz", "wb") as f:
            subprocess.run(["xz", "-9e", "-T1", "-c", leitura], check=True, stdout=f)
    with open(os.devnull, "wb") as nada:
        xz_dc = cpu(["xz", "-dc", "-T1", leitura + ".xz"], stdout=nada)
    with open(amostra + ".xz", "wb") as f:
        xz_9e = cpu(["xz", "-9e", "-T1", "-c", amostra], stdout=f)
    medidas.append({
        "camada": m["ArquivoAESCamada"]["bytes_per_second"],
        "blocos": m["ArquivoAESBlocos"]["bytes_per_second"],
        "ssl": openssl_decifrar(),
        "seq": m["ArquivoLeituraSequencial"]["bytes_per_second"],
        "xz_dc": os.path.getsize(leitura) / xz_dc,
        "alea": 1e6 * 4096 / m["ArquivoLeituraAleatoria4K"]["bytes_per_second"],
        "emp": m["ArquivoEmpacotar"]["s_por_MB"],
        "xz_9e": xz_9e / (os.path.getsize(amostra) / 1048576),
        "cru": m["ArquivoXZLeituraSemCompressao"]["bytes_per_second"],
        "copia": m["ArquivoCopia"]["bytes_per_second"],
    })

def mediana(chave):
    return statistics.median(x[chave] for x in medidas)

def razao(a, b):
    q = [x[a] / x[b] for x in medidas]
    return f"ratio {statistics.median(q):.2f} [{min(q):.2f}-{max(q):.2f}]"

emp = m["ArquivoEmpacotar"]
print(f"CPU time, median of {rodadas} rounds")
print(f"AES-128 layer decryption   {mediana('camada') / MB:8.1f} MB/s   openssl ecb decrypt {mediana('ssl') / MB:6.1f} MB/s  {razao('camada', 'ssl')}")
print(f"AES-128 block decryption   {mediana('blocos') / MB:8.1f} MB/s   openssl ecb decrypt {mediana('ssl') / MB:6.1f} MB/s  {razao('blocos', 'ssl')}")
print(f"20 MB member, whole chain  {mediana('seq') / MB:8.1f} MB/s   xz -dc              {mediana('xz_dc') / MB:6.1f} MB/s  {razao('seq', 'xz_dc')}")
print(f"random 4 KiB reads         {mediana('alea'):8.0f} us per read (one chunk decode each)")
print(f"uncompressed chunks, xz    {mediana('cru') / MB:8.1f} MB/s   memcpy              {mediana('copia') / MB:6.1f} MB/s  {razao('cru', 'copia')}")
print(f"packing                    {mediana('emp'):8.2f} s/MB     xz -9e              {mediana('xz_9e'):6.2f} s/MB  {razao('emp', 'xz_9e')}"
      f"   {emp['tentativas_por_pedaco']:.2f} trials per chunk, {int(emp['guardado'])} bytes stored vs {os.path.getsize(amostra + '.xz')} for xz -9e")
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
