#!/usr/bin/env bash
# Runs one korplus-cli test case, a script of cases/, in a scratch folder of
# its own (so that cases running side by side share no file), with the helpers
# of case_helpers.sh. KOR_CLI and KOR_EXAMPLES come from ctest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export KOR_CLI_TESTS="$here"
export KOR_FIXTURES="$here/fixtures"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
# shellcheck source=case_helpers.sh
source "$here/case_helpers.sh"
# shellcheck disable=SC1090
source "$1"
