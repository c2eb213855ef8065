#!/usr/bin/env bash
# Runs the archive benchmarks and, on the same machine and the same data, their baselines
# (OpenSSL's software AES-128-ECB decryption, xz -dc, xz -9e), then prints the ratios.
# Both sides are measured in CPU time, which a busy machine disturbs far less than the wall
# clock, in rounds that run the engine and then the baselines, so that a drift of the machine's
# speed reaches both. Each figure is the median over the rounds and each ratio the median of
# the rounds' own ratios (their range in brackets).
# Usage: bench_arquivo.sh [build folder] [rounds]   (defaults: build/ and 5, at least 5;
#        needs python3, openssl, xz)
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
print(f"packing                    {mediana('emp'):8.2f} s/MB     xz -9e              {mediana('xz_9e'):6.2f} s/MB  {razao('emp', 'xz_9e')}"
      f"   {emp['tentativas_por_pedaco']:.2f} trials per chunk, {int(emp['guardado'])} bytes stored vs {os.path.getsize(amostra + '.xz')} for xz -9e")
EOF
