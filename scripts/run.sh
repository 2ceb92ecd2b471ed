#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on the bundled sample show.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VL_BUILD_DIR:-"$here/build"}

"$here/scripts/setup.sh" "$build"

out=$(mktemp -d)/Sample.VLP
echo "Loading samples/Sample/Sample.VLP with the INI reader and writing it back to $out"
"$build/tools/vl-ini-roundtrip" "$here/samples/Sample/Sample.VLP" "$out"
echo "Written $(wc -c <"$out") bytes; sections in written order:"
grep '^\[' "$out"
