/*
 * Checks whole-file reads and writes of text and bytes, each test in its own temporary folder.
 * Beyond the contents it looks at what surrounds them: leftover files in the folder, modification
 * times, permissions, and the path and code carried by errors. Names lists the folder so that a
 * temporary file left by a write shows up as an extra entry.
 */
#include "engine/file_io.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "support/temp_data_dir.hpp"

namespace lv::engine {
namespace {

// directory_iterator gives entries in no fixed order, so the names are sorted to compare with a
// fixed list.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(File, TextRoundTripIsExactUtf8WithoutBom) {
  test::TempDataDir temp;
  const auto path = temp.Path() / "masterdata";
  const std::string text = "สวัสดี Lumaville \xE2\x9C\x93\n";
  File::WriteAllText(path, text);
  // Raw bytes are compared because ReadAllText drops a leading byte-order mark and would hide one
  // that had been written.
  EXPECT_EQ(ToString(File::ReadAllBytes(path)), text);  // no byte-order mark added
  EXPECT_EQ(File::ReadAllText(path), text);

  File::WriteAllText(path, "shorter");  // replaced, not overwritten in place
  EXPECT_EQ(File::ReadAllText(path), "shorter");
  File::WriteAllText(path, "");
  EXPECT_EQ(File::ReadAllText(path), "");
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"masterdata"});  // no temporary left
}

TEST(File, ATextIsWrittenOnlyWhenTheFileDoesNotHoldItAlready) {
  test::TempDataDir temp;
  const auto path = temp.Path() / "board.json";
  EXPECT_TRUE(File::WriteAllTextIfChanged(path, "{\"a\":1}"));
  const auto written = std::filesystem::last_write_time(path);
  EXPECT_FALSE(File::WriteAllTextIfChanged(path, "{\"a\":1}"));
  // An unchanged modification time shows that the second call did not touch the file, beyond just
  // returning false.
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
  // The two texts differ in one digit and have equal length, so the contents must be compared, not
  // the sizes.
  EXPECT_TRUE(File::WriteAllTextIfChanged(path, "{\"a\":2}")) << "the same size, another text";
  EXPECT_EQ(File::ReadAllText(path), "{\"a\":2}");
  EXPECT_TRUE(File::WriteAllTextIfChanged(path, ""));
  EXPECT_EQ(File::ReadAllText(path), "");
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"board.json"});
}

TEST(File, BytesRoundTripAndByteOrderMark) {
  test::TempDataDir temp;
  const auto path = temp.Path() / "blob";
  // The odd length cannot be split evenly into even-sized blocks, so a last partial block has to
  // survive too. The fill keeps the low eight bits of i * 7: index 37 gives 259, stored as 3.
  Bytes bytes(1'000'003);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  File::WriteAllBytes(path, bytes);
  EXPECT_EQ(File::ReadAllBytes(path), bytes);

  File::WriteAllBytes(path, Bytes{0xEF, 0xBB, 0xBF, 'h', 'i'});
  EXPECT_EQ(File::ReadAllText(path), "hi");         // the mark is not text
  EXPECT_EQ(File::ReadAllBytes(path).size(), 5U);   // but the bytes are the file's
}

TEST(File, ExistsAndDelete) {
  test::TempDataDir temp;
  const auto path = temp.Path() / "f.txt";
  EXPECT_FALSE(File::Exists(path));
  File::WriteAllText(path, "x");
  EXPECT_TRUE(File::Exists(path));
  EXPECT_FALSE(File::Exists(temp.Path()));  // a folder is not a file
  EXPECT_TRUE(File::Delete(path));
  EXPECT_FALSE(File::Exists(path));
  EXPECT_FALSE(File::Delete(path));  // nothing to delete is not an error
  // A missing file gives false, but a folder in its place is an error.
  EXPECT_THROW(File::Delete(temp.Path()), std::filesystem::filesystem_error);
}

TEST(File, FailuresNameThePathAndLeaveNothingBehind) {
  test::TempDataDir temp;
  // Two parent folders are missing as well, so the write below also shows that parents are not
  // created on the way.
  const auto missing = temp.Path() / "no" / "such" / "file";
  try {
    (void)File::ReadAllBytes(missing);
    FAIL();
  } catch (const std::filesystem::filesystem_error& e) {
    EXPECT_EQ(e.path1(), missing);
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
  EXPECT_THROW((void)File::ReadAllText(temp.Path()), std::filesystem::filesystem_error);
  EXPECT_THROW(File::WriteAllText(missing, "x"), std::filesystem::filesystem_error);

  // A folder in the way: the write fails and the folder and its neighbours are untouched.
  std::filesystem::create_directory(temp.Path() / "dir");
  File::WriteAllText(temp.Path() / "keep", "old");
  EXPECT_THROW(File::WriteAllText(temp.Path() / "dir", "x"), std::filesystem::filesystem_error);
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "dir"));
  EXPECT_EQ(File::ReadAllText(temp.Path() / "keep"), "old");
  // A temporary file left by either failed write into this folder would appear as a third name.
  EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"dir", "keep"}));
}

TEST(File, OwnerOnlyWritesAreNeverReadableByOthers) {
  test::TempDataDir temp;
  const auto path = temp.Path() / "secret.json";
  const auto mode = [&] { return std::filesystem::status(path).permissions() & std::filesystem::perms::all; };
  constexpr auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  File::WriteAllText(path, "open");
  // The readable mode is set by hand because the process umask might already have made the new
  // file owner-only, and the check would then prove nothing.
  std::filesystem::permissions(path, ownerOnly | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  // Replacing a readable file with an owner-only write leaves an owner-only file.
  File::WriteAllText(path, "closed", FileAccess::OwnerOnly);
  EXPECT_EQ(mode(), ownerOnly);
  EXPECT_EQ(File::ReadAllText(path), "closed");
  // The byte version must keep the mode as well when it replaces a file that is already
  // owner-only.
  File::WriteAllBytes(path, Bytes{1, 2}, FileAccess::OwnerOnly);
  EXPECT_EQ(mode(), ownerOnly);
  EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"secret.json"}));
}

}  // namespace
}  // namespace lv::engine
