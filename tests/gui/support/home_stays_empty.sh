#!/usr/bin/env bash
# Runs every desktop test under a fresh home folder, with the XDG folders
# unset as on a plain login, and fails unless that folder is still empty
# afterwards: whatever the tests write belongs in their scratch homes.
# Usage: home_stays_empty.sh CTEST BUILD_DIR
set -euo pipefail
ctest="$1"
build="$2"
home="$(mktemp -d)"
log="$(mktemp)"
trap 'rm -rf "$home" "$log"' EXIT
code=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME HOME="$home" \
  "$ctest" --test-dir "$build" -L '^gui$' --no-tests=error -j2 --output-on-failure > "$log" 2>&1 || code=$?
if [ "$code" -ne 0 ]; then
  cat "$log"
  echo "FAILED: the desktop tests did not all pass (ctest exited with $code)" >&2
  exit 1
fi
grep -E '^[0-9]+% tests passed' "$log"
left="$(find "$home" -mindepth 1)"
if [ -n "$left" ]; then
  echo "FAILED: the desktop tests wrote into the home folder:" >&2
  echo "$left" >&2
  exit 1
fi
echo "the home folder stayed empty"
