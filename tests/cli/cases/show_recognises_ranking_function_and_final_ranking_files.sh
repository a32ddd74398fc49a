run 0 show "$KOR_FIXTURES/cars.r01"
expect_stdout '^Ranking file' 'class +2 +Car A'
run 0 show "$KOR_FIXTURES/cars.f01"
expect_stdout '^Function file' 'price +cost 2 breakpoints' '175 +u = 0.75'
printf '\x0fKORfinalranking\x00\x01\x00\x13    1. U=0.500    X\x00' > show.z01
run 0 show show.z01
expect_stdout $'\n    1. U=0.500    X\n'
