#!/usr/bin/env bash
# Makes the Debian packages into $KOR_SCRATCH and checks every one of them
# with lintian, pedantic tags and information included: any tag that is not
# overridden (packaging/*.lintian-overrides, each with its reason) fails.
# Without lintian the test is skipped (exit 77). A build that is not hardened
# ($KOR_HARDENED=0: debug and sanitizer builds) has its hardening tags left out.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed: the packages are not checked (scripts/build installs it)"
  exit 77
fi

rm -rf "$KOR_SCRATCH"
mkdir -p "$KOR_SCRATCH"
cd "$KOR_SCRATCH"
if ! "$KOR_CPACK" -G DEB --config "$KOR_CPACK_CONFIG" -B "$KOR_SCRATCH" >cpack.log 2>&1; then
  cat cpack.log >&2
  fail "cpack could not make the packages"
fi
shopt -s nullglob
packages=(*.deb)
[[ ${#packages[@]} -gt 0 ]] || fail "cpack made no package: $(ls)"

options=(--pedantic --display-info --fail-on error,warning,info,pedantic)
if [[ $KOR_HARDENED != 1 ]]; then
  echo "this build is not hardened: its packages are checked for everything else"
  options+=(--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro)
fi

status=0
for deb in "${packages[@]}"; do
  # Lintian warns on stderr that it runs as root; the tags go to stdout.
  if ! lintian "${options[@]}" "$deb" >"$deb.lintian" 2>"$deb.stderr"; then
    echo "lintian finds in $deb:" >&2
    cat "$deb.lintian" "$deb.stderr" >&2
    status=1
  elif [[ -s $deb.lintian ]]; then
    echo "lintian prints for $deb:" >&2
    cat "$deb.lintian" >&2
    status=1
  else
    echo "lintian accepts $deb"
  fi
done
exit "$status"
