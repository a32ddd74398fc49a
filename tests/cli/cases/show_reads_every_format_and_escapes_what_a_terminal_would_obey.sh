# show reads every problem format, not only the binary files.
for example in flat.csv flat.xml cars.pc; do
  run 0 show "$KOR_EXAMPLES/$example"
  expect_stdout '^Problem ' 'Criteria \([0-9]+\):' 'Alternatives \([0-9]+\):'
done
# A file name with an escape sequence reaches the terminal as text.
name=$'\e[31mred.kor'
run 1 show "$name"
expect_stderr '\\x1b\[31mred\.kor'
reject_output $'\e'
