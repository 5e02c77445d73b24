#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the tracked sources and
# the layering of their includes, configures, builds and runs every test:
# first in build/, then with AddressSanitizer and UBSan in build-asan/, where
# the fuzz targets of fuzz/ are also built with clang (build-fuzz/) and each
# runs for ANULACION_FUZZ_SECONDS (60) from its seeds.
# Usage: scripts/test.sh [--plain | --sanitize]   (only one of the two runs)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

# The formatting first: a badly formatted file fails here, before the build.
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror; then
  echo "Formatting differs from .clang-format. Fix it with:" >&2
  echo "  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i" >&2
  exit 1
fi

# Then the layers: no folder includes one above it.
scripts/capas.sh

run() {
  local build=$1
  shift
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build" -j"$(nproc)"
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
}

# A crash, a leak, undefined behaviour or a time-out found in the time fails
# the run; the input is left in build-fuzz/ (fuzz_<target>-crash-...).
fuzz() {
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANULACION_FUZZ=ON \
    -DANULACION_TESTS=OFF >/dev/null
  cmake --build build-fuzz -j"$(nproc)" --target fuzz_dialecto fuzz_proveedor
  local t
  for t in dialecto proveedor; do
    mkdir -p "build-fuzz/corpus/$t"
    echo "fuzz_$t: ${ANULACION_FUZZ_SECONDS:-60} s"
    if ! "build-fuzz/fuzz/fuzz_$t" -max_total_time="${ANULACION_FUZZ_SECONDS:-60}" -timeout=30 \
      -dict=fuzz/tsql.dict -artifact_prefix="build-fuzz/fuzz_$t-" "build-fuzz/corpus/$t" "fuzz/semillas/$t" \
      >"build-fuzz/fuzz_$t.log" 2>&1; then
      tail -n 80 "build-fuzz/fuzz_$t.log" >&2
      echo "fuzz_$t failed: see build-fuzz/fuzz_$t.log" >&2
      return 1
    fi
  done
}

case "${1:-}" in
  --plain) run build ;;
  --sanitize) run build-asan -DANULACION_SANITIZE=ON; fuzz ;;
  "") run build; run build-asan -DANULACION_SANITIZE=ON; fuzz ;;
  *) echo "usage: $0 [--plain | --sanitize]" >&2; exit 2 ;;
esac
