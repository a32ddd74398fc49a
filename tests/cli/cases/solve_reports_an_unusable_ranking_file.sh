printf '\x0aKORranking\x00\x02\x00\x00\x00\x05Nohow\x00\x00\x00\x05Other\x00\x01\x00' > strange.r01
run 1 solve "$FLAT" --ranking strange.r01
[ "$(cat stderr.txt)" = 'Error!: Different alternatives!
strange.r01
no alternative of the problem is named "Nohow"' ] || fail "the message"
[ ! -s stdout.txt ] || fail "a run was printed"
run 1 solve "$FLAT" --ranking absent.r01
[ "$(cat stderr.txt)" = "Error!: Unable to open a file
absent.r01: No such file or directory" ] || fail "the message"
# A file given with its folders is named with them.
run 1 solve "$FLAT" --ranking "$PWD/nowhere/absent.r01"
[ "$(cat stderr.txt)" = "Error!: Unable to open a file
$PWD/nowhere/absent.r01: No such file or directory" ] || fail "the message of a file in a folder"
