#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on the bundled sample show: the project is
# read through the show model, written back in the system's exact form, and every slide is laid out
# and rendered to a PNG picture that a person can look at. Then the programs are installed into a
# private prefix in the output folder and, with a display, the installed editor Vellumark opens on the
# bundled sample project; without one, the installed replayer plays a published show on a virtual X
# server instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VL_BUILD_DIR:-"$here/build"}

"$here/scripts/setup.sh" "$build"

out=$(mktemp -d)
sample="$here/samples/Sample/Sample.VLP"
# The round trip is exact where the project and its pictures stay together: a copy of the sample
# folder is read and saved beside itself, so the pictures keep their bare names. (Saved into another
# folder, a project names the pictures it left behind in full, as it must.)
cp "$here"/samples/Sample/* "$out/"
echo "Reading a copy of $sample through the show model and saving it beside itself as $out/Saved.VLP"
QT_QPA_PLATFORM=offscreen "$build/tools/vl-project-roundtrip" "$out/Sample.VLP" "$out/Saved.VLP"
if cmp -s "$sample" "$out/Saved.VLP"; then
  echo "The saved project is byte for byte the bundled one."
else
  echo "The saved project differs from the bundled one:"
  diff "$sample" "$out/Saved.VLP" || true
fi
count=$(sed -n '/^\[Nodes\]/,/^\[/s/^Count=//p' "$sample" | tr -d '\r')
for ((n = 0; n < ${count:-0}; n++)); do
  QT_QPA_PLATFORM=offscreen "$build/tools/vl-render-frame" "$sample" --node "$n" --out "$out/Slide$n.png"
done
echo "Rendered ${count:-0} slides:"
ls -l "$out"/Slide*.png

# The programs run as installed, from a private prefix: an installed program folder is never written,
# so the editor keeps its data, repository and job log in $XDG_DATA_HOME/Vellumark and its thumbnail
# cache in $XDG_CACHE_HOME/Vellumark, and nothing of the run lands in the checkout or the build.
prefix="$out/install"
cmake --install "$build" --prefix "$prefix" >/dev/null
echo "Installed the programs into $prefix"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # The program folder's demo folder holds the bundled sample project and its pictures; a first start
  # shows it in the Files tab (later starts show the folder the user left).
  echo "Opening Vellumark on the bundled sample project ($prefix/lib/vellumark/Demos/About Vellumark)"
  "$prefix/bin/Vellumark"
  exit 0
fi

# Without a display, the replayer plays a show: the bundled show project is published into a show
# folder (its pictures converted and renamed, the project written as AUTOSHOW.VLP) and Start plays
# it full screen from its splash to its outro: music, a welcome frame with text, an index slide and
# three picture slides of 3 s each. It ends by itself; without a display it runs on a virtual X
# server.
show="$out/PublishedShow"
echo "Publishing $here/samples/Show/Show.VLP into $show"
VELLUMARK_APPDIR="$prefix/lib/vellumark" QT_QPA_PLATFORM=offscreen \
  "$build/tools/vl-publish" "$here/samples/Show/Show.VLP" --purpose 0 --to "$show" 2>&1 | tr '\r' '\n' |
  grep -v '^Generating' || true
ls "$show"
echo "Playing $show/AUTOSHOW.VLP with Start"
# No screen, and no sound card to expect either: the silent audio device.
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} timeout 90 \
  xvfb-run -a -s '-screen 0 1280x720x24' "$prefix/bin/Start" "$show/AUTOSHOW.VLP"
echo "The show played to its end."
echo "To open the editor, run $prefix/bin/Vellumark on a desktop session (it starts on the bundled"
echo "sample project's folder), or without a display: xvfb-run -a $prefix/bin/Vellumark"
