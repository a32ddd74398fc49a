# The helpers of the korplus-cli test cases (sourced by run_case.sh).
# Patterns are extended regular expressions matched against the whole text:
# '.' and [^x] cross lines, $'\n' stands for a line break.

# The example problem and three reference rankings of its flats.
FLAT="$KOR_EXAMPLES/flat.kor"
FITS="Park view flat > Campus room"
# No model reaches the acceptance bound for this ranking of all ten flats.
REFUSED="Old Town loft > Garden flat > Riverside studio > Harbour flat > Suburb house > Campus room > Station apartment > Park view flat > Market square flat > Hillside flat"
# The best model of this one has Kendall 0.82: it is offered for acceptance.
OFFERED="Riverside studio > Market square flat > Garden flat > Old Town loft > Hillside flat > Suburb house > Campus room > Park view flat > Harbour flat > Station apartment"
# A ranking of five flats that a model fits.
FLAT_ORDER="Park view flat > Garden flat = Hillside flat > Campus room > Station apartment"

fail() {
  echo "FAILED: $*" >&2
  echo "--- stdout ---" >&2; cat stdout.txt >&2 2>/dev/null || true
  echo "--- stderr ---" >&2; cat stderr.txt >&2 2>/dev/null || true
  exit 1
}

# skip REASON: the case cannot run on this machine; ctest reports it as skipped.
skip() {
  echo "skipped: $*"
  exit 77
}

# The whole text of files, one after the other, trailing line breaks included.
whole() {
  local file part
  text=""
  for file in "$@"; do
    part=""
    IFS= read -r -d '' part < "$file" || true
    text+="$part"
  done
}

# run EXIT ARGS...: runs korplus-cli with ARGS, keeps its output in stdout.txt
# and stderr.txt, and fails unless it exits with EXIT.
run() {
  local expected="$1"
  shift
  local code=0
  "$KOR_CLI" "$@" > stdout.txt 2> stderr.txt || code=$?
  [ "$code" -eq "$expected" ] || fail "korplus-cli $* exited with $code, expected $expected"
}

# expect_stdout / expect_stderr / expect_output PATTERN...: every pattern matches
# standard output, standard error, or both together (output first).
expect_in() {
  local what="$1" files="$2" pattern
  shift 2
  # shellcheck disable=SC2086
  whole $files
  for pattern in "$@"; do [[ $text =~ $pattern ]] || fail "$what does not match: $pattern"; done
}
expect_stdout() { expect_in "standard output" stdout.txt "$@"; }
expect_stderr() { expect_in "standard error" stderr.txt "$@"; }
expect_output() { expect_in "the output" "stdout.txt stderr.txt" "$@"; }

# reject_output PATTERN...: no pattern matches the output.
reject_output() {
  local pattern
  whole stdout.txt stderr.txt
  for pattern in "$@"; do [[ ! $text =~ $pattern ]] || fail "the output matches: $pattern"; done
}

# expect_json KIND PATH VALUE: of the JSON on standard output, the element at
# PATH (elements separated by ".") has VALUE; KIND is GET (its value, as CMake
# prints it: booleans ON/OFF), TYPE (NULL, NUMBER, STRING, BOOLEAN, ARRAY,
# OBJECT) or LENGTH. Numbers are best checked in the raw text (expect_stdout).
expect_json() {
  # The value travels in the environment: CMake trims the blanks of a -D value.
  KOR_JSON_WANTED="$3" cmake -DJSON_FILE="$PWD/stdout.txt" -DKIND="$1" -DELEMENT="$2" \
    -P "$KOR_CLI_TESTS/json_element.cmake" || fail "JSON $1 $2 is not '$3'"
}
