size=$(stat -c %s "$KOR_FIXTURES/cars.f01")
for n in $(seq 1 $((size - 1))); do
  head -c "$n" "$KOR_FIXTURES/cars.f01" > cut.f01
  run 1 show cut.f01
done
