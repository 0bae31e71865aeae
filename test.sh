#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" test
cd "$root/build/test"
ctest --output-on-failure --timeout 600 "$@"
