#!/usr/bin/env bash
# Builds and runs every test twice: a normal build in build/ (benchmarks built, not
# run) and an AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/.
# The end-to-end tests get an X display from Xvfb. Then gives each fuzz target a
# smoke run of a few seconds in a clang build, build-fuzz/. Exits non-zero on any
# failure.
set -euo pipefail

cd "$(dirname "$0")/.."
scripts/install-deps.sh

repo="$(pwd)"
failed=()

run_suite() {
    local build_dir="$1"
    shift
    cmake -S . -B "$build_dir" "$@"
    cmake --build "$build_dir" -j2
    if ! xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$build_dir" --output-on-failure </dev/null; then
        failed+=("$build_dir")
    fi
}

run_suite build -DZARVO_BENCHMARKS=ON -DZARVO_SANITIZE=OFF

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$repo/scripts/lsan.supp:print_suppressions=0"
run_suite build-asan -DZARVO_BENCHMARKS=OFF -DZARVO_SANITIZE=ON

cmake -S . -B build-fuzz -DZARVO_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
cmake --build build-fuzz -j2
if ! ctest --test-dir build-fuzz --output-on-failure </dev/null; then
    failed+=(build-fuzz)
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "Tests failed in: ${failed[*]}" >&2
    exit 1
fi
echo "All tests passed in build/, build-asan/ and build-fuzz/."
