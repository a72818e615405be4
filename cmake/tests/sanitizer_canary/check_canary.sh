#!/usr/bin/env bash
# Runs the canary with one fault and passes when the sanitizer stopped it and
# named the faulty line. The report stays inside this script: scripts/run-ctest
# fails a whole run on any sanitizer report in a test's output.
set -uo pipefail
canary=$1 fault=$2 expected=$3
output=$("$canary" "$fault" 40 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
  echo "the canary's $fault fault ran without a report"
  exit 1
fi
if ! grep -Eq "$expected" <<<"$output"; then
  echo "the canary's $fault fault stopped it (status $status) without the expected report"
  grep -E '^ +#[0-9]+ .*sanitizer_canary\.cpp:[0-9]+' <<<"$output" | head -3
  exit 1
fi
line=$(grep -Eo 'sanitizer_canary\.cpp:[0-9]+' <<<"$output" | head -1)
if [ -z "$line" ]; then
  echo "the canary's $fault report names no line of the canary"
  exit 1
fi
echo "$fault: stopped at $line"
