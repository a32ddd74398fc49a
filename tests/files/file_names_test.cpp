/*
 * Checks the helpers that take paths and printer descriptions apart, the numbering of new file
 * names, and the byte encoding of the basic binary reads and writes. Expected values are spelled
 * out, and files are created only where a helper looks at the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/binary_io.h"
#include "files/file_names.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(FileNames, NameAndStemOfAPath) {
  // A dot in a directory name does not start an extension, and of "b.c.r01" only the last part is
  // removed.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"/data/CARS.KOR", "CARS", "/data/CARS"},
      {"cars.kor", "cars", "cars"},
      {"/data.d/cars", "cars", "/data.d/cars"},
      {"/a/b.c.r01", "b.c", "/a/b.c"}};
  for (const auto& [path, name, stem] : cases) {
    std::string out;
    GetFileName(path, out);
    EXPECT_EQ(out, name) << path;
    EjectExt(path, out);
    EXPECT_EQ(out, stem) << path;
  }
}

TEST(FileNames, GenFileNameTakesTheFirstFreeNumber) {
  const ScratchDir scratch;
  const fs::path& dir = scratch.path();
  const std::string base = (dir / "cars.kor").string();
  std::string result;
  GenFileName(base, 'r', result);
  EXPECT_EQ(result, (dir / "cars.r01").string());
  // Each temporary stream creates an empty file and closes it at once; its existence is enough to
  // make the number taken.
  for (int n = 1; n <= 9; ++n) std::ofstream(dir / ("cars.r0" + std::to_string(n)));
  GenFileName(base, 'r', result);
  EXPECT_EQ(result, (dir / "cars.r10").string());
  for (int n = 10; n <= 99; ++n) std::ofstream(dir / ("cars.r" + std::to_string(n)));
  GenFileName(base, 'r', result);
  // With 01 to 99 all taken the result is r99, a file that exists, so a returned name is not proof
  // that the name is free.
  EXPECT_EQ(result, (dir / "cars.r99").string());
  GenFileName(base, 't', result);
  // Each letter is numbered on its own.
  EXPECT_EQ(result, (dir / "cars.t01").string());
}

TEST(FileNames, CutUpToAndSplitPrinter) {
  std::string before = "old", after = "old";
  // Without the separator both outputs keep their old text.
  EXPECT_EQ(CutUpTo(',', "no comma", before, after), 0);
  EXPECT_EQ(before, "old");
  EXPECT_EQ(CutUpTo(',', "a,b,c", before, after), 1);
  EXPECT_EQ(before, "a");
  EXPECT_EQ(after, "b,c");
  std::string device, driver, port;
  EXPECT_EQ(SplitPrinter("PDF file,PDF,FILE:", device, driver, port), 1);
  EXPECT_EQ(device, "PDF file");
  EXPECT_EQ(driver, "PDF");
  EXPECT_EQ(port, "FILE:");
  // Two commas are needed; one gives 0.
  EXPECT_EQ(SplitPrinter("Laser,HPPCL", device, driver, port), 0);
}

TEST(BinaryPrimitives, EncodingsAndShortReads) {
  const ScratchDir scratch;
  const std::string path = scratch.File("primitives.bin");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(WriteAsInt(out, -2), 1);
  EXPECT_EQ(WriteAsByte(out, 0x1FF), 1);
  EXPECT_EQ(WriteText(out, ""), 1);
  EXPECT_EQ(WriteText(out, "Hi"), 1);
  std::fclose(out);
  std::ifstream check(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(check)), {});
  // -2 is FE FF, low byte first; 0x1FF keeps only FF; the empty text is a single 00; "Hi" is its
  // length, its letters and a zero. The length 8 is passed because the zeros would otherwise end
  // the string early.
  EXPECT_EQ(bytes, std::string("\xFE\xFF\xFF\x00\x02Hi\x00", 8));

  std::FILE* in = std::fopen(path.c_str(), "rb");
  int v = 0, length = 0;
  std::string text = "kept";
  EXPECT_EQ(ReadFromInt(in, &v), 1);
  EXPECT_EQ(v, -2);
  EXPECT_EQ(ReadFromByte(in, &v), 1);
  EXPECT_EQ(v, 255);
  EXPECT_EQ(ReadText(in, text, &length), 1);
  EXPECT_EQ(length, 0);
  // An empty text reads successfully but leaves the string as it was, so callers must look at the
  // length.
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(ReadText(in, text, &length), 1);
  EXPECT_EQ(text, "Hi");
  EXPECT_EQ(ReadText(in, text, &length), 0);
  // -1 tells a failed read from an empty text, whose length is 0.
  EXPECT_EQ(length, -1);
  EXPECT_EQ(ReadFromInt(in, &v), 0);
  std::fclose(in);
  std::remove(path.c_str());
}

}  // namespace
