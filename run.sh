#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvel. Arguments are passed on (--app-folder DIR).
# --demo starts it on a demo application folder whose data folder 0001 holds generated cases;
# the folder is made on first use and kept.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" release quorvel quorvel-cli

args=()
demo=0
for arg in "$@"; do
  if [[ "$arg" == --demo ]]; then demo=1; else args+=("$arg"); fi
done
if ((demo)); then
  demo_folder="${XDG_DATA_HOME:-$HOME/.local/share}/Quorvel-demo"
  # Frm.Ini is written last, so a demo folder that has it is complete.
  if [[ ! -f "$demo_folder/Frm.Ini" ]]; then
    echo "Making the demo data in $demo_folder"
    "$root/build/release/src/quorvel-cli" --app-folder "$demo_folder" \
      generate 1 --cases 300 --seed 1 --title "デモデータ" >/dev/null
    printf '[FrmFile]\r\npu_lnFileNo=1\r\n' >"$demo_folder/Frm.Ini"
  fi
  args=(--app-folder "$demo_folder" "${args[@]}")
fi
exec "$root/build/release/src/quorvel" "${args[@]}"
