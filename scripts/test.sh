#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite through CTest, then each
# fuzz target for a few seconds. Exits non-zero on any failure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VL_BUILD_DIR:-"$here/build"}
fuzz_seconds=${VL_FUZZ_SECONDS:-5}

# Benchmarks are run by hand; the test build leaves them out to keep CI short.
"$here/scripts/setup.sh" "$build" -DVL_BENCH=OFF

# The stock desktops that published shows are played on: made once per machine (a few minutes each,
# from the machine's own Debian mirror) and kept below /var/cache; where none can be made, the tests
# that need them skip and say why.
echo "== stock desktops"
for desktop in debian11 debian12 debian13; do
  "$here/scripts/stock-root.sh" "$desktop" &
done
wait

echo "== test suite"
summary=$(mktemp)
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300 | tee "$summary"
total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$summary" | tail -n 1)
rm -f "$summary"

echo "== fuzz targets (${fuzz_seconds}s each)"
fuzz_build="$build-fuzz"
cmake -S "$here" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVL_FUZZ=ON -DVL_TESTS=OFF -DVL_BENCH=OFF >/dev/null
targets=$(sed -n 's/^vl_fuzzer(\([a-z_0-9]*\) .*/\1/p' "$here/fuzz/CMakeLists.txt")
cmake --build "$fuzz_build" --parallel "$(nproc)" --target $targets
for t in $targets; do
  corpus="$fuzz_build/corpus/$t"
  mkdir -p "$corpus"
  seeds="$here/fuzz/seeds/$t"
  [ -d "$seeds" ] || seeds=""
  echo "-- $t"
  "$fuzz_build/fuzz/$t" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" $seeds 2>&1 | tail -n 3
done
echo "fuzz targets ran clean"
# CTest stopped the script above on any failure, so every test of the suite passed.
echo "suite: ${total:-0} passed, 0 failed"
