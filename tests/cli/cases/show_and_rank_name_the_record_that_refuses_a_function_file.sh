# A criterion record whose name holds a control character refuses the file in
# one message: the words, the file, and the record at fault, in show as in rank.
zeros16='\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
printf '\x0bKORfunction\x00\x01\x00\x05Ren\x07t\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00'"$zeros16$zeros16"'\x0aKORranking\x00\x00\x00\x00\x00' > bell.f01
run 1 show bell.f01
whole stderr.txt
[ "$text" = $'Error!: Bad file format\nbell.f01\nThe name of criterion record 1 holds a control character\nkorplus-cli show: bell.f01 cannot be read as a function file\n' ] || fail "show's message"
run 1 rank "$FLAT" --function bell.f01
whole stderr.txt
[ "$text" = $'Error!: Bad file format\nbell.f01\nThe name of criterion record 1 holds a control character\n' ] || fail "rank's message"
