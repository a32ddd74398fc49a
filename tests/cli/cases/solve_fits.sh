run 0 solve "$FLAT" --order "$FITS"
expect_output 'Pass 1    threshold 0.333    Kendall 1.000' $'Information: The function found fits your ranking \n' \
              'Result: accepted' 'r\.  1\. U=[0-9.]+    Park view flat'
