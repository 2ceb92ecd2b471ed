#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on the bundled sample show: the project is
# read through the show model, written back in the system's exact form, and every slide is laid out
# and rendered to a PNG picture that a person can look at.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VL_BUILD_DIR:-"$here/build"}

"$here/scripts/setup.sh" "$build"

out=$(mktemp -d)
sample="$here/samples/Sample/Sample.VLP"
cp "$here"/samples/Sample/* "$out/"
echo "Reading $sample through the show model and saving it to $out/Sample.VLP"
QT_QPA_PLATFORM=offscreen "$build/tools/vl-project-roundtrip" "$sample" "$out/Sample.VLP"
if cmp -s "$sample" "$out/Sample.VLP"; then
  echo "The saved project is byte for byte the bundled one."
else
  echo "The saved project differs from the bundled one:"
  diff "$sample" "$out/Sample.VLP" || true
fi
count=$(sed -n '/^\[Nodes\]/,/^\[/s/^Count=//p' "$sample" | tr -d '\r')
for ((n = 0; n < ${count:-0}; n++)); do
  QT_QPA_PLATFORM=offscreen "$build/tools/vl-render-frame" "$sample" --node "$n" --out "$out/Slide$n.png"
done
echo "Rendered ${count:-0} slides:"
ls -l "$out"/Slide*.png
