#!/bin/sh
# Builds the engine host's tests with ThreadSanitizer in a build folder of
# their own (everything in it instrumented) and runs the threaded ones: slot
# locks against a simulated audio thread, the garbage collector, the engine
# cache's pool, the mixer's worker, the feedback rings and the exchange.
#
#   wrapperlib/tests/EngineHost/run-tsan.sh [build folder]   (default: build-tsan)
set -e
ROOT=$(cd "$(dirname "$0")/../../.." && pwd)
BUILD=${1:-$ROOT/build-tsan}
FLAGS="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_ENGINEHOST_TSAN=ON \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread >/dev/null
ninja -C "$BUILD" -j"${JOBS:-16}" wrapperlib_enginehost_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  "$BUILD/wrapperlib/tests/EngineHost/wrapperlib_enginehost_tests" \
  --gtest_filter='PlugInsManager.*:PlugInsMixer.*:ProcessDataManager.*'
