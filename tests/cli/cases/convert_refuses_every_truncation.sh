size=$(stat -c %s "$KOR_FIXTURES/price.kor")
for n in $(seq 0 $((size - 1))); do
  head -c "$n" "$KOR_FIXTURES/price.kor" > cut.kor
  rm -f cut_out.kor
  run 1 convert cut.kor cut_out.kor
  [ ! -e cut_out.kor ] || fail "length $n wrote a file"
done
