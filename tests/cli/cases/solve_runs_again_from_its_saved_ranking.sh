run 0 solve "$FLAT" --order "$FLAT_ORDER" --yes --save-ranking flat.r01
cp stdout.txt first.out
run 0 solve "$FLAT" --ranking flat.r01 --yes
cmp first.out stdout.txt
run 0 solve "$FLAT" --order "$FLAT_ORDER" --intensities 1,0.7,0.4,0.1 --yes --save-ranking flat_scaled.r01
cp stdout.txt scaled.out
run 0 solve "$FLAT" --ranking flat_scaled.r01 --intensities ranking --yes
cmp scaled.out stdout.txt
expect_stdout 'threshold ---------'
run 2 solve "$FLAT" --ranking flat.r01 --intensities ranking
expect_stderr 'holds no preference intensities'
