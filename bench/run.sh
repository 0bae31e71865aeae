#!/usr/bin/env bash
# Builds the release build and runs every benchmark of bench/. Arguments go to quorvel-bench:
#   --cases=N  --seed=S  --work=DIR  and Google Benchmark's own, such as --benchmark_filter=REGEX
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" release
exec "$root/build/release/bench/quorvel-bench" "$@"
