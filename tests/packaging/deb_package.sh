#!/usr/bin/env bash
# Makes the Debian package into $KOR_SCRATCH, checks what it lists and declares,
# unpacks it into a scratch root there and runs the korplus-cli it holds on the
# example it holds. The desktop parts are checked when the build has them ($KOR_GUI=1).
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$KOR_SCRATCH"
mkdir -p "$KOR_SCRATCH"
cd "$KOR_SCRATCH"

if ! "$KOR_CPACK" -G DEB --config "$KOR_CPACK_CONFIG" -B "$KOR_SCRATCH" >cpack.log 2>&1; then
  cat cpack.log >&2
  fail "cpack could not make the package"
fi
deb="korplus_${KOR_DEBIAN_VERSION}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "cpack made no $deb: $(ls)"

# What the package holds.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >contents
expected=(
  /usr/bin/korplus-cli
  /usr/share/doc/korplus/copyright
  /usr/share/doc/korplus/changelog.Debian.gz
  /usr/share/man/man1/korplus-cli.1.gz
  /usr/share/bash-completion/completions/korplus-cli
  /usr/share/korplus/examples/flat.kor
  /usr/share/korplus/examples/flat.f01
  /usr/share/korplus/examples/flat.r01
  /usr/share/korplus/examples/xmcda-run/in/alternatives.xml
  /usr/share/korplus/examples/xmcda-run/in/criteria.xml
  /usr/share/korplus/examples/xmcda-run/in/criteriaValues.xml
  /usr/share/korplus/examples/xmcda-run/in/performanceTable.xml
  /usr/share/korplus/examples/xmcda-run/in/ranks.xml
)
desktop_parts=(
  /usr/bin/korplus
  /usr/share/applications/korplus.desktop
  /usr/share/icons/hicolor/128x128/apps/korplus.png
  /usr/share/mime/packages/korplus.xml
  "/usr/share/metainfo/$KOR_APPSTREAM_ID.metainfo.xml"
  /usr/share/man/man1/korplus.1.gz
)
if [[ $KOR_GUI == 1 ]]; then
  expected+=("${desktop_parts[@]}")
else
  for path in "${desktop_parts[@]}"; do
    ! grep -qxF "$path" contents || fail "a build without the desktop program packs $path"
  done
fi
for path in "${expected[@]}"; do
  grep -qxF "$path" contents || fail "the package does not hold $path; it holds: $(tr '\n' ' ' <contents)"
done

# The control fields: found, not written by hand, run-time libraries included.
[[ $(dpkg-deb -f "$deb" Package) == korplus ]] || fail "the package is not named korplus"
[[ $(dpkg-deb -f "$deb" Version) == "$KOR_DEBIAN_VERSION" ]] || fail "the package is not version $KOR_DEBIAN_VERSION"
depends="$(dpkg-deb -f "$deb" Depends)"
needed=(libc6 libglpk coinor-libclp libpugixml libcsv)
if [[ $KOR_GUI == 1 ]]; then needed+=(libqt6widgets6 libqt6svg6); fi
for library in "${needed[@]}"; do
  [[ $depends == *"$library"* ]] || fail "Depends does not name $library: $depends"
done

# The unpacked package works on its own files.
dpkg -x "$deb" root

# The changelog's newest entry is the package's version.
zcat root/usr/share/doc/korplus/changelog.Debian.gz >changelog
logged="$(dpkg-parsechangelog -l changelog -S Version)"
[[ $logged == "$KOR_DEBIAN_VERSION" ]] || fail "the changelog's newest entry is $logged, the package is $KOR_DEBIAN_VERSION"
cli=root/usr/bin/korplus-cli
examples=root/usr/share/korplus/examples
"$cli" show "$examples/flat.kor" >show.txt 2>show.err || fail "show of the installed example failed: $(cat show.err)"
for criterion in Rent "Floor area" "Travel time" Rooms "Noise level" Daylight; do
  grep -q "$criterion" show.txt || fail "show of the installed example does not name the criterion $criterion"
done
"$cli" rank "$examples/flat.kor" --function "$examples/flat.f01" >rank.txt 2>rank.err ||
  fail "rank of the installed example failed: $(cat rank.err)"
[[ $(grep -c 'U=' rank.txt) -eq 10 ]] || fail "rank does not list the ten alternatives: $(cat rank.txt)"
grep -q "Harbour flat" rank.txt || fail "rank does not list Harbour flat"
"$cli" xmcda-run --input "$examples/xmcda-run/in" --output xmcda-out >xmcda-run.txt 2>&1 ||
  fail "xmcda-run of the installed example failed: $(cat xmcda-run.txt)"
grep -q 'ok' xmcda-out/messages.xml || fail "xmcda-run of the installed example did not end ok: $(cat xmcda-out/messages.xml)"
[[ -s xmcda-out/valueFunctions.xml && -s xmcda-out/ranks.xml ]] ||
  fail "xmcda-run of the installed example wrote no model or ranks: $(ls xmcda-out)"
[[ "$("$cli" --version)" == "korplus-cli $KOR_VERSION" ]] || fail "the installed korplus-cli is not version $KOR_VERSION"

# Manual pages: compressed, carrying the version, free of formatting warnings.
pages=(korplus-cli)
if [[ $KOR_GUI == 1 ]]; then pages+=(korplus); fi
for page in "${pages[@]}"; do
  file="root/usr/share/man/man1/$page.1.gz"
  gzip -t "$file" || fail "$page.1.gz is not gzip"
  zcat "$file" | grep -q "^\.TH .* \"KOR+ $KOR_VERSION\"" || fail "$page(1) does not carry version $KOR_VERSION"
  warnings="$(zcat "$file" | groff -man -Tutf8 -ww -z 2>&1)"
  [[ -z $warnings ]] || fail "$page(1) formats with warnings: $warnings"
done

# The completion loads and completes the commands.
# shellcheck disable=SC1091
source root/usr/share/bash-completion/completions/korplus-cli
COMP_WORDS=(korplus-cli s)
COMP_CWORD=1
_korplus_cli
[[ "${COMPREPLY[*]}" == "show solve" ]] || fail "the installed completion offers '${COMPREPLY[*]}' for 's'"

[[ $KOR_GUI == 1 ]] || { echo "the command-line package is complete"; exit 0; }

# The desktop entry, the MIME type and the software-centre data are valid and
# agree: problem files, by name or by content, open with korplus.
desktop=root/usr/share/applications/korplus.desktop
# Hints too: a second main category would show the program in two menus.
desktop-file-validate "$desktop" >validate.txt 2>&1 || fail "the desktop entry is invalid: $(cat validate.txt)"
[[ ! -s validate.txt ]] || fail "the desktop entry has faults: $(cat validate.txt)"
grep -qx 'MimeType=application/x-korplus-problem;' "$desktop" || fail "the desktop entry does not claim problem files"

mkdir -p mime/packages
cp root/usr/share/mime/packages/korplus.xml mime/packages/
XDG_DATA_DIRS="$KOR_SCRATCH" update-mime-database "$KOR_SCRATCH/mime" >/dev/null 2>mime.err || fail "the MIME type is refused: $(cat mime.err)"
[[ ! -s mime.err ]] || fail "the MIME type has faults: $(cat mime.err)"
grep -qx '50:application/x-korplus-problem:\*\.kor' mime/globs2 || fail "*.kor is not a problem file: $(cat mime/globs2)"
# The magic rule matches the installed example's first bytes.
offset_and_tag="$(sed -n 's/^>\([0-9]*\)=..\(.*\)$/\1 \2/p' mime/magic)"
[[ -n $offset_and_tag ]] || fail "the MIME type has no magic rule"
read -r offset tag <<<"$offset_and_tag"
[[ "$(head -c $((offset + ${#tag})) "$examples/flat.kor" | tail -c "${#tag}")" == "$tag" ]] ||
  fail "the magic rule ('$tag' at $offset) does not match flat.kor"

appstreamcli validate --no-net --pedantic "root/usr/share/metainfo/$KOR_APPSTREAM_ID.metainfo.xml" >appstream.txt 2>&1 ||
  fail "the metainfo is invalid: $(cat appstream.txt)"
grep -q "<release version=\"$KOR_VERSION\"" "root/usr/share/metainfo/$KOR_APPSTREAM_ID.metainfo.xml" ||
  fail "the metainfo has no release entry for version $KOR_VERSION"
appstreamcli validate-tree --no-net root >appstream-tree.txt 2>&1 ||
  fail "the installed tree does not validate: $(cat appstream-tree.txt)"
echo "the package is complete"
