#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, and runs every test through ctest; then
# builds and checks the Debian package (with its install trial: QUORVEL_PACKAGE_TRIAL, 0 to leave
# it out), runs each fuzz target for a few seconds (QUORVEL_FUZZ_SECONDS, 0 to leave them out), and
# checks the user guide's screenshots.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" test
cd "$root/build/test"
ctest --output-on-failure --timeout 600 "$@"
"$root/scripts/check-package"
fuzz_seconds=${QUORVEL_FUZZ_SECONDS:-8}
if ((fuzz_seconds > 0)); then "$root/scripts/fuzz" --all "$fuzz_seconds"; fi
# Every screenshot of the user guide still renders, and as it looks now.
"$root/scripts/guide-screens" --check
