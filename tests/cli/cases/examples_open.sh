# The bundled examples open as they are.
run 0 show "$KOR_EXAMPLES/flat.r01"
expect_stdout 'class +4 +Station apartment'
run 0 rank "$FLAT" --function "$KOR_EXAMPLES/flat.f01"
expect_stdout $'\nr\\.  3\\. U=0\\.875    Park view flat\n'
run 0 convert "$KOR_EXAMPLES/cars.pc" cars_example.kor
run 0 show cars_example.kor
expect_stdout 'Car B'
