// The client's shipped folders: a start without one of them names it at once.
#include "app/shipped_folders.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "data/text_asset_loader.hpp"
#include "support/temp_data_dir.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {
namespace {

// Runs FindMissingShippedFolder over a table of folder pairs. Each case points LocalizationSystem
// and TextAssets at its own folders, then compares the answer and its message with what the case
// expects.
TEST(ShippedFoldersTest, TheFirstMissingFolderIsNamedWithWhatItHolds) {
  lv::test::TempDataDir dir;
  // A path that exists but is a regular file must count as missing too, so a bare existence check
  // would fail the third case.
  const std::filesystem::path file = dir.Path() / "a-file";
  std::ofstream(file) << "not a folder";
  struct Case {
    const char* name;
    std::filesystem::path localization;
    std::filesystem::path textAssets;
    // Without a value, the case expects no folder to be reported.
    std::optional<std::filesystem::path> named;
    const char* holds;
  };
  const std::filesystem::path tables = LocalizationSystem::SourceTreeAssetFolder();
  const std::filesystem::path assets = TextAssets::SourceTreeFolder();
  // Each failing case breaks one folder and keeps the other valid, so the name reported can only
  // come from the broken one.
  const Case cases[] = {
      {"every folder shipped", tables, assets, std::nullopt, ""},
      {"no localization", dir.Path() / "localization", assets, dir.Path() / "localization", "the localization tables"},
      {"localization is a file", file, assets, file, "the localization tables"},
      {"no text assets", tables, dir.Path() / "resources", dir.Path() / "resources", "the text assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalizationSystem::SetAssetFolder(c.localization);
    TextAssets::SetFolder(c.textAssets);
    const auto missing = FindMissingShippedFolder();
    ASSERT_EQ(missing.has_value(), c.named.has_value());
    if (!missing) continue;
    EXPECT_EQ(missing->folder, *c.named);
    EXPECT_EQ(missing->Message(), "The shipped folder " + c.named->string() + " (" + c.holds +
                                      ") is missing: the client cannot start without it");
  }
  // The folders are set through static calls and outlive this test's temp directory, so both are
  // put back.
  LocalizationSystem::ResetForTests();
  TextAssets::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
