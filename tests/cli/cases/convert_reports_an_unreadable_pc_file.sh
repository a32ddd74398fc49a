printf 'P\nA B C\n1 2 3\n' > broken.pc
run 1 convert broken.pc broken_out.kor
[ "$(cat stderr.txt)" = "Information: Can't read the file
broken.pc
not a PC problem file: no NB.MOR.LINEAIRES ends the names of the criteria" ] || fail "the message"
[ ! -e broken_out.kor ] || fail "a file was written"
