#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvel. Arguments are passed on (--app-folder DIR).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" release
exec "$root/build/release/src/quorvel" "$@"
