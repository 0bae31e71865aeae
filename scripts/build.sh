#!/usr/bin/env bash
# scripts/build.sh KIND [TARGET...]: configures once and builds incrementally into build/KIND
# (everything, or just the targets named).
#   release  the application (run.sh, screenshots)
#   test     everything with AddressSanitizer and UndefinedBehaviorSanitizer (test.sh)
#   fuzz     the core and the libFuzzer targets of tests/fuzz, with clang (scripts/fuzz)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kind=${1:-release}
shift || true
dir="$root/build/$kind"
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=OFF) ;;
  test)    flags=(-DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON) ;;
  fuzz)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
                  -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_TESTS=OFF) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
# A new source file reaches the build through the glob, but the moc step may not notice a new
# header on its own: when the set of files changed, make it run again.
listing=$(cd "$root" && find src bench tests -name '*.h' -o -name '*.cpp' | LC_ALL=C sort | md5sum)
if [[ "$(cat "$dir/.source-listing" 2>/dev/null)" != "$listing" ]]; then
  find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
  printf '%s' "$listing" >"$dir/.source-listing"
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# Nothing but the core and the fuzz targets: the screens and tools are never built there.
[[ "$kind" == fuzz && ${#targets[@]} -eq 0 ]] && targets=(--target quorvel_fuzz_targets)
cmake --build "$dir" "${targets[@]}" -- --quiet
