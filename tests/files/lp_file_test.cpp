#include "files/lp_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scratch_dir.h"

namespace {

// min x0 + 2.5 x2 subject to x0 - x1/3 = 1, an empty row, and a row of nine
// terms; x3 appears nowhere but in the bounds. Every number is written so
// that it reads back as itself: a third, and the float 0.1 held in a double,
// take all their digits, a right-hand side of twelve digits all twelve.
LpData TinyLp() {
  LpData lp;
  lp.Resize(3, 10);
  lp.Add(0, 0, 1.0);
  lp.Add(0, 1, -1.0 / 3.0);
  for (int j = 1; j <= 9; ++j) lp.Add(2, j, j == 9 ? 1.0e-5 : static_cast<double>(j));
  lp.rhs = {1.0, 0.0, 123456789.123};
  lp.cost[0] = 1.0;
  lp.cost[1] = static_cast<float>(0.1);
  lp.cost[2] = 2.5;
  return lp;
}

constexpr const char* kTinyLpText =
    "Minimize\n"
    " obj: + 1 x0 + 0.10000000149011612 x1 + 2.5 x2\n"
    "Subject To\n"
    " c0: + 1 x0 - 0.3333333333333333 x1 = 1\n"
    " c1: 0 x0 = 0\n"
    " c2: + 1 x1 + 2 x2 + 3 x3 + 4 x4 + 5 x5 + 6 x6 + 7 x7 + 8 x8\n"
    "    + 1e-05 x9 = 123456789.123\n"
    "Bounds\n"
    " x0 >= 0\n x1 >= 0\n x2 >= 0\n x3 >= 0\n x4 >= 0\n x5 >= 0\n x6 >= 0\n x7 >= 0\n x8 >= 0\n x9 >= 0\n"
    "End\n";

TEST(LpFile, WritesEveryRowColumnAndCostInCplexLpFormat) { EXPECT_EQ(LpFileText(TinyLp()), kTinyLpText); }

TEST(LpFile, SavesTheTextAndReportsAFolderThatTakesNoFile) {
  ScratchDir dir;
  const std::string path = dir.File("pass1.lp");
  ASSERT_TRUE(WriteLpFile(path, TinyLp()));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), kTinyLpText);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"pass1.lp"});
  const Outcome nowhere = WriteLpFile(dir.File("no-such-folder/pass1.lp"), TinyLp());
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error().kind, FaultKind::CannotWrite);
  EXPECT_EQ(nowhere.error().text, "Can't write " + dir.File("no-such-folder/pass1.lp") + ": No such file or directory");
}

}  // namespace
