#!/usr/bin/env bash
# Makes the Debian packages into $KOR_SCRATCH, checks that python3-korplus
# holds the korplus module and its stubs where Debian's Python 3 finds them
# and declares what it needs, unpacks it with korplus into a scratch root and
# imports the module from there, reading, solving and explaining the example
# the korplus package holds.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$KOR_SCRATCH"
mkdir -p "$KOR_SCRATCH"
cd "$KOR_SCRATCH"
if ! "$KOR_CPACK" -G DEB --config "$KOR_CPACK_CONFIG" -B "$KOR_SCRATCH" >cpack.log 2>&1; then
  cat cpack.log >&2
  fail "cpack could not make the packages"
fi
arch="$(dpkg --print-architecture)"
deb="python3-korplus_${KOR_DEBIAN_VERSION}_$arch.deb"
main="korplus_${KOR_DEBIAN_VERSION}_$arch.deb"
[[ -f $deb && -f $main ]] || fail "the same cpack run made no $deb beside $main: $(ls)"

dist=/usr/lib/python3/dist-packages
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >contents
for path in "$dist/korplus$KOR_MODULE_SUFFIX" "$dist/korplus.pyi" /usr/share/doc/python3-korplus/copyright \
            /usr/share/doc/python3-korplus/changelog.Debian.gz; do
  grep -qxF "$path" contents || fail "python3-korplus does not hold $path; it holds: $(tr '\n' ' ' <contents)"
done
! dpkg-deb -c "$main" | grep -q 'korplus\.cpython' || fail "the korplus package holds the module too"

[[ $(dpkg-deb -f "$deb" Package) == python3-korplus ]] || fail "the package is not named python3-korplus"
[[ $(dpkg-deb -f "$deb" Version) == "$KOR_DEBIAN_VERSION" ]] || fail "python3-korplus is not version $KOR_DEBIAN_VERSION"
[[ $(dpkg-deb -f "$deb" Section) == python ]] || fail "python3-korplus is not in the section python"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in "python3 (>= $KOR_PYTHON_VERSION~)" "python3 (<< " python3-numpy coinor-libclp libglpk libpugixml; do
  [[ $depends == *"$needed"* ]] || fail "Depends does not name $needed: $depends"
done

# The unpacked module, and nothing from the build, is the one imported.
dpkg -x "$deb" root
dpkg -x "$main" root
"$KOR_PYTHON" - "$PWD/root" "$KOR_VERSION" >import.txt 2>&1 <<'PY' || fail "the installed module does not work: $(cat import.txt)"
import sys
root, version = sys.argv[1], sys.argv[2]
sys.path.insert(0, root + "/usr/lib/python3/dist-packages")
import korplus
assert korplus.__file__.startswith(root), korplus.__file__
assert korplus.__version__ == version, korplus.__version__
examples = root + "/usr/share/korplus/examples/"
problem = korplus.read(examples + "flat.kor")
korplus.read_ranking(problem, examples + "flat.r01")
model = korplus.solve(problem)
assert model.accepted and model.kendall == 1.0, model.to_dict()
assert len(model.ranking) == 10, model.ranking
explanation = korplus.explain(problem, model, samples=200, only="acceptability")
assert explanation.rank_acceptability.shape == (10, 10)
print("the installed module solves the installed example")
PY
cat import.txt
