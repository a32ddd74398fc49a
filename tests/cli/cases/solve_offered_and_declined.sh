run 1 solve "$FLAT" --order "$OFFERED"
expect_output $'Question: The function found has Kendall\'s coeff\\.=0\\.82\n4 reference pairs inverted\nDo you accept it\\? \\[no\\]'
