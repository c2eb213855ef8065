#!/usr/bin/env bash
# Runs the archive benchmarks and, on the same machine and the same data, their baselines
# (OpenSSL's software AES-128-ECB, xz -dc, xz -9e), then prints the ratios.
# Usage: bench_arquivo.sh [build folder]     (default: build/; needs python3, openssl, xz)
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$raiz/build}"
dir="$(mktemp -d /tmp/zembrasca-bench-XXXXXX)"
trap 'rm -rf "$dir"' EXIT

echo "== motor_bench (packs a 20 MB member first: preset 9 extreme is slow)" >&2
ARQUIVO_BENCH_DIR="$dir" "$build/motor_bench" --benchmark_filter='^Arquivo' \
    --benchmark_out="$dir/motor.json" --benchmark_out_format=json >&2

echo "== baselines" >&2
# OpenSSL with the AES instructions (and carry-less multiply) masked: its software AES.
openssl_kbs() {
    OPENSSL_ia32cap="~0x200000200000000" openssl speed -elapsed -seconds 3 "$@" -evp aes-128-ecb \
        2>/dev/null | awk '/^AES-128-ECB/ { sub("k", "", $NF); print $NF }'
}
ssl_cifrar="$(openssl_kbs)"
ssl_decifrar="$(openssl_kbs -decrypt)"
xz -9e -T1 -k -c "$dir/leitura.bin" >"$dir/leitura.xz"

python3 - "$dir" "$ssl_cifrar" "$ssl_decifrar" <<'EOF'
import json, os, subprocess, sys, time
pasta, ssl_cifrar, ssl_decifrar = sys.argv[1], float(sys.argv[2]) * 1e3, float(sys.argv[3]) * 1e3
r = {b["name"].split("/")[0]: b for b in json.load(open(os.path.join(pasta, "motor.json")))["benchmarks"]}

def melhor(comando, vezes=3):
    tempos = []
    for _ in range(vezes):
        t = time.perf_counter()
        subprocess.run(comando, shell=True, check=True, stdout=subprocess.DEVNULL)
        tempos.append(time.perf_counter() - t)
    return min(tempos)

leitura = os.path.join(pasta, "leitura.bin")
amostra = os.path.join(pasta, "amostra.bin")
tamanho = os.path.getsize(leitura)
xz_dc = tamanho / melhor(f"xz -dc -T1 '{pasta}/leitura.xz'")
xz_9e = melhor(f"xz -9e -T1 -c '{amostra}'", 1) / (os.path.getsize(amostra) / 1048576)
xz_9e_bytes = int(subprocess.run(f"xz -9e -T1 -c '{amostra}' | wc -c", shell=True, capture_output=True, text=True).stdout)

aes = r["ArquivoAESCamada"]["bytes_per_second"]
seq = r["ArquivoLeituraSequencial"]["bytes_per_second"]
alea = r["ArquivoLeituraAleatoria4K"]
emp = r["ArquivoEmpacotar"]
MB = 1e6
print(f"AES-128 layer decryption   {aes / MB:8.1f} MB/s   openssl ecb encrypt {ssl_cifrar / MB:6.1f} MB/s  ratio {aes / ssl_cifrar:.2f}"
      f"   (decrypt {ssl_decifrar / MB:6.1f} MB/s  ratio {aes / ssl_decifrar:.2f})")
print(f"20 MB member, whole chain  {seq / MB:8.1f} MB/s   xz -dc              {xz_dc / MB:6.1f} MB/s  ratio {seq / xz_dc:.2f}")
print(f"random 4 KiB reads         {alea['real_time']:8.0f} us per read ({1e6 / alea['real_time']:.0f} reads/s, one chunk decode each)")
print(f"packing                    {emp['s_por_MB']:8.2f} s/MB     xz -9e              {xz_9e:6.2f} s/MB  ratio {emp['s_por_MB'] / xz_9e:.2f}"
      f"   {emp['tentativas_por_pedaco']:.2f} trials per chunk, {int(emp['guardado'])} bytes stored vs {xz_9e_bytes} for xz -9e")
EOF
