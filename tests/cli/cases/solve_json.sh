run 0 solve "$FLAT" --order "$FITS" --json
[ ! -s stderr.txt ] || fail "--json wrote to standard error"
expect_stdout '"threshold": 0\.33333334,' '"kendall": 1\.0,' '"objective": 0\.0' '"error": 0\.0,'
expect_json GET mode auto
expect_json GET accepted ON
expect_json GET passes.0.pass 1
expect_json GET passes.0.iterations 1
expect_json GET messages.0.caption Information
expect_json GET messages.0.text "The function found fits your ranking "
expect_json GET criteria.0.name Rent
expect_json GET criteria.0.unit EUR/month
expect_json GET criteria.0.kind cost
expect_json GET ranking.0.rank 1
expect_json GET ranking.0.reference ON
expect_json TYPE messages.0.answer NULL
expect_json TYPE criteria.0.utilities.3 NUMBER
expect_json TYPE ranking.0.utility NUMBER
expect_json LENGTH passes 1
expect_json LENGTH postopt 0
expect_json LENGTH messages 1
expect_json LENGTH criteria 6
expect_json LENGTH criteria.0.breakpoints 4
expect_json LENGTH criteria.0.utilities 4
expect_json LENGTH ranking 10
