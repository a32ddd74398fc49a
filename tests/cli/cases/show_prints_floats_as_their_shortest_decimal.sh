# Intensities 0.2 and 0.1 as floats: printed as 0.2 and 0.1, not 0.200000003.
printf '\nKORranking\0\2\0\1\0\1A\0\0\0\315\314\114\076\1B\0\1\0\315\314\314\075' > tenths.r01
run 0 show tenths.r01
expect_stdout 'A +intensity 0\.2'$'\n' 'B +intensity 0\.1'$'\n'
