/*
 * Checks how the data directory is chosen, from the environment, from code or from the command
 * line, and when its folders appear on disk. The chosen directory is shared by the whole process,
 * so the tests that read it set or reset it first. ScopedEnv and TempDataDir keep changes to the
 * environment and the disk local to a test.
 */
#include "engine/paths.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_data_dir.hpp"

namespace lv::engine {
namespace {

// Sets (or unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // the change. An empty old_ means the variable was not set, so the destructor unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Held as a bare pointer and used again in the destructor, so the name must outlive this object;
  // string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Paths, DefaultFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/lumaville"},
      {"relative/xdg", "/home/u", "/home/u/.local/share/lumaville"},  // not absolute: ignored
      {"", "/home/u", "/home/u/.local/share/lumaville"},
      {nullptr, "/home/v", "/home/v/.local/share/lumaville"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected));
    // Drops any directory chosen earlier, so that DataDirectory falls back to the default for this
    // case's variables.
    ResetDataDirectory();
    EXPECT_EQ(DataDirectory(), std::filesystem::path(c.expected));
  }
}

TEST(Paths, ChosenFolderIsAbsoluteAndCreatedOnDemand) {
  test::TempDataDir temp;
  const auto chosen = temp.Path() / "run" / "data";
  SetDataDirectory(chosen);
  EXPECT_FALSE(std::filesystem::exists(chosen));  // nothing made until asked for
  EXPECT_EQ(PersistentDataPath(), chosen.string());
  EXPECT_TRUE(std::filesystem::is_directory(chosen));
  EXPECT_EQ(TemporaryCachePath(), (chosen / "cache").string());
  EXPECT_TRUE(std::filesystem::is_directory(chosen / "cache"));

  SetDataDirectory(chosen / "");  // a trailing separator never reaches the game's "/name"
  EXPECT_EQ(PersistentDataPath(), chosen.string());

  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path());
  // The relative path is made absolute here, against the working directory of this moment, and its
  // "./" is removed. The working directory belongs to the whole process, so it is put back at
  // once.
  SetDataDirectory("relative/./dir");
  std::filesystem::current_path(previous);  // a later change of directory does not move it
  EXPECT_EQ(DataDirectory(), temp.Path() / "relative" / "dir");

  EXPECT_THROW(SetDataDirectory(""), std::invalid_argument);
}

TEST(Paths, FolderThatCannotBeCreatedIsAnError) {
  test::TempDataDir temp;
  std::ofstream(temp.Path() / "occupied") << "a file, not a folder";
  // Choosing the path succeeds because nothing is created yet; the error comes when a path is
  // asked for and the file stands in the folder's place.
  SetDataDirectory(temp.Path() / "occupied");
  EXPECT_THROW((void)PersistentDataPath(), std::filesystem::filesystem_error);
  EXPECT_THROW((void)TemporaryCachePath(), std::filesystem::filesystem_error);
}

TEST(Paths, DataDirArgument) {
  struct Case {
    std::vector<const char*> args;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {{"lumaville"}, std::nullopt},
      {{"lumaville", "--version"}, std::nullopt},
      {{"lumaville", "--data-dir", "/tmp/a"}, "/tmp/a"},
      {{"lumaville", "--data-dir=/tmp/b", "--other"}, "/tmp/b"},
      {{"lumaville", "--data-dir", "/tmp/a", "--data-dir=rel/c"}, "rel/c"},  // the last one wins
      {{"lumaville", "--data-directory=/x"}, std::nullopt},
      {{"lumaville", "--data-dir", "--data-dir"}, "--data-dir"},  // a value is taken as it is
  };
  for (const auto& c : cases) {
    // These arrays end without a null pointer, so the parser has to keep to the count it is given.
    const auto got = DataDirectoryArgument(static_cast<int>(c.args.size()), c.args.data());
    // An ASSERT, since the comparison below reads c.expected and may do so only when it holds a
    // value.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->string(), *c.expected);
    }
  }
  for (std::vector<const char*> bad :
       {std::vector<const char*>{"lumaville", "--data-dir"}, {"lumaville", "--data-dir="},
        {"lumaville", "--data-dir", ""}}) {
    EXPECT_THROW((void)DataDirectoryArgument(static_cast<int>(bad.size()), bad.data()),
                 std::invalid_argument);
  }
}

}  // namespace
}  // namespace lv::engine
