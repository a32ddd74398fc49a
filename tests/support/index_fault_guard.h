#pragma once
// Every core test fails on an index fault of the code it runs (an array read
// outside its elements), unless the test provokes them on purpose: then it
// holds an ExpectIndexFaults for as long as it does, which keeps their texts.
#include <string>
#include <vector>

class ExpectIndexFaults {
 public:
  ExpectIndexFaults();
  ~ExpectIndexFaults();
  ExpectIndexFaults(const ExpectIndexFaults&) = delete;
  ExpectIndexFaults& operator=(const ExpectIndexFaults&) = delete;

  // The texts of the faults seen so far (" Index err : 4").
  std::vector<std::string> Texts() const;
};
