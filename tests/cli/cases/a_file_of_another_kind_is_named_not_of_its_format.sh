# A file that is there but holds something else says which format it is not,
# naming the file; convert reads each by its name's extension.
head -c 100 /dev/zero > zeros
for extension in kor pc csv txt xlsx ods xml; do cp zeros "zeros.$extension"; done
while IFS='|' read -r file expected; do
  run 1 convert "$file" out.kor
  whole stderr.txt
  [[ $text == *"$file"* && $text == *"$expected"* ]] || fail "$file: $text"
  [ ! -e out.kor ] || fail "a file was written from $file"
done <<'CASES'
zeros.kor|not a KOR+ problem file
zeros.pc|not a PC problem file (it holds NUL bytes, which no text holds)
zeros.csv|not a CSV or text file (it holds NUL bytes, which no text holds)
zeros.txt|not a CSV or text file
zeros.xlsx|not an Excel workbook (it is no zip archive
zeros.ods|not an OpenDocument spreadsheet (it is no zip archive
zeros.xml|not an XMCDA file (it holds no XML element)
CASES
# The program's own numbered files, as show recognises them by their tags.
printf '\x05Hello\x00' > other.r01
run 1 show other.r01
expect_stderr 'Bad file format'$'\n''other.r01'$'\n''not a ranking file'
head -c 50 /dev/zero > zeros.f01
run 1 show zeros.f01
expect_stderr 'Bad file format'$'\n''zeros.f01'$'\n''not a function file'
cp zeros zeros.z01
run 1 show zeros.z01
expect_stderr 'zeros.z01: not a final ranking file'
