run 0 solve "$FLAT" --order "  park VIEW flat>campus ROOM "
expect_output 'fits your ranking'
