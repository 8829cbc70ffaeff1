#!/usr/bin/env bash
# Builds and runs every test: the C++ unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short fuzz run of every libFuzzer target, then
# the C++ and Python module tests of the release build, the Python ones with
# what their corpus test prints.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

cmake -S . -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DILVEX_SANITIZE=ON -DILVEX_PYTHON=OFF >/dev/null
cmake --build "$SANITIZE_DIR"
ctest --test-dir "$SANITIZE_DIR" --output-on-failure -j "$JOBS"

ILVEX_FUZZ_SEED=1 bash scripts/fuzz.sh 20

bash scripts/build_release.sh
ctest --test-dir "$RELEASE_DIR" --output-on-failure -j "$JOBS" -E '^python_module_tests$'

# The module tests run here rather than in ctest, which shows a passing
# test's output to no one: their corpus test prints what each format of the
# shared corpus imports and refuses (it is skipped without the corpus), and
# a failure shows whole.
PYTHONPATH="$RELEASE_DIR/python" PYTHONDONTWRITEBYTECODE=1 \
  "$PYTHON" -m unittest discover -s python/tests -p 'test_*.py'
