printf '<xmcda:XMCDA xmlns:xmcda="http://www.decision-deck.org/2019/XMCDA-3.1.1">\n<criteria>\n</xmcda:XMCDA>\n' > bad.xml
run 1 convert bad.xml bad.kor
[ ! -e bad.kor ] || fail "a file was written"
grep -qx 'Error!: bad.xml, line 3: not well-formed XML (Start-end tags mismatch)' stderr.txt || fail "the message"
