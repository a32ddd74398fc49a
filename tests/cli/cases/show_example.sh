run 0 show "$FLAT"
expect_stdout 'Rent +EUR/month +cost +4 breakpoints +in use.*Hillside flat +830.00'
