#!/bin/sh
# The desktop program's command line: --version and --help answer and exit 0
# without a display to show a window on; an unknown option is a usage error.
# Usage: command_line_test.sh KORPLUS VERSION
set -u
program=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version 2>/dev/null); status=$?
[ "$status" -eq 0 ] || fail "--version exited $status"
[ "$out" = "korplus $version" ] || fail "--version printed '$out'"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help 2>/dev/null); status=$?
[ "$status" -eq 0 ] || fail "--help exited $status"
echo "$out" | grep -q '^Usage: korplus \[options\] \[FILE\.\.\.\]$' || fail "--help printed no usage: $out"
echo "$out" | grep -q -- '--version' || fail "--help does not name --version"

err=$(QT_QPA_PLATFORM=offscreen "$program" --no-such-option 2>&1 >/dev/null); status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited $status"
echo "$err" | grep -q "Unknown option 'no-such-option'" || fail "an unknown option said '$err'"
echo "command line ok"
