# 12000 ranked alternatives need tableaux of many gigabytes: under a limit of
# 1 GB they cannot be had, and the solve says so before it starts, with the
# number of ranked alternatives that would fit. A sanitized build reserves far more
# address space than such a limit allows: there the case cannot run.
# (The whole of ldd's output is read first: grep -q would leave ldd writing into a closed pipe.)
if [[ "$(ldd "$KOR_CLI")" == *libasan* ]]; then skip "a sanitized korplus-cli cannot live under a memory limit"; fi
awk 'BEGIN { print "P"; print "PRICE SPEED NB.MOR.LINEAIRES"; print "1 1"; print "MAX 1 1 MIN 0 0";
             for (i = 0; i < 12000; i++) printf "a%-15d%d %d\n", i, i, 12000 - i }' > big.pc
run 0 convert big.pc big.kor
order=$(awk 'BEGIN { for (i = 0; i < 12000; i++) printf "%sa%d", (i ? " > " : ""), i }')
code=0
(ulimit -v 1000000; "$KOR_CLI" solve big.kor --order "$order" --engine tableau > stdout.txt 2> stderr.txt) || code=$?
[ "$code" -eq 1 ] || fail "exited with $code"
expect_output 'Not enough memory to solve this problem: it needs about [0-9]+ MB, this machine has [0-9]+ MB free' \
  'it can take about [0-9]+ ranked alternatives'
reject_output 'Pass 1'
