#!/usr/bin/env bash
# Builds the plug-in state and slot tests with ThreadSanitizer in a build folder
# of their own and runs them: two host threads restoring states beside the
# message thread, bank exchanges beside the audio thread, and the message
# thread's own life and access lock. Any data race fails.
#   wrapperlib/tests/VST3State/run-tsan.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/../../.."
BUILD=${1:-build-l-tsan}
FLAGS="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$BUILD" -j "${JOBS:-16}" --target wrapperlib_vst3_state_tests wrapperlib_vst3_slot_tests \
  wrapperlib_vst3_mapping_tests wrapperlib_vst3_message_thread_tests
RUN=()
if command -v setarch >/dev/null && setarch "$(uname -m)" -R true 2>/dev/null; then
  RUN=(setarch "$(uname -m)" -R)
fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export TARVEX_SOURCE_DIR="$PWD"
cd "$BUILD/wrapperlib/tests"
for program in VST3State/wrapperlib_vst3_state_tests VST3State/wrapperlib_vst3_slot_tests \
  VST3State/wrapperlib_vst3_mapping_tests VST3/wrapperlib_vst3_message_thread_tests; do
  echo "run-tsan: $program"
  (cd "$(dirname "$program")" && "${RUN[@]}" "./$(basename "$program")" --gtest_brief=1 >/dev/null)
done
echo "run-tsan: no data race"
