// The files of the preference stores: the encrypted store's file and side files are the owner's
// alone from their creation, an empty store file is logged, a damaged player store is kept aside
// and a new one started.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/encrypted_prefs.hpp"
#include "engine/paths.hpp"
#include "engine/prefs.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"

namespace lv::engine {
namespace {

constexpr std::uint32_t kIterations = 1000;
constexpr const char* kPassword = "PelkaRoun";
constexpr const char* kSalt = "TorvaMilden";

unsigned ModeOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreFilesTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return temp_.Path() / "secure.db"; }
  std::unique_ptr<EncryptedPrefs> Open(std::uint32_t iterations = kIterations) const {
    return std::make_unique<EncryptedPrefs>(File(), kPassword, kSalt, iterations);
  }
  test::TempDataDir temp_;
};

// ---- side files

TEST_F(StoreFilesTest, TheStoreAndItsSideFilesAreOwnerOnlyFromTheirCreation) {
  const mode_t before = ::umask(022);  // what makes files 0644 unless the mode is chosen
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"a new store", [] {}},
      {"a store an earlier run left readable",
       [this] {
         { Open()->SetString("k", "v"); }
         for (const char* suffix : {"", "-wal", "-shm"}) {
           std::ofstream(File().string() + suffix, std::ios::app).close();
           std::filesystem::permissions(File().string() + suffix,
                                        std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(temp_.Path());
    std::filesystem::create_directories(temp_.Path());
    c.prepare();
    auto prefs = Open();
    prefs->SetString("nakama.auth", "token");  // the log and its index exist while it is open
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const std::filesystem::path side = File().string() + suffix;
      ASSERT_TRUE(std::filesystem::exists(side)) << side;
      EXPECT_EQ(ModeOf(side), 0600u) << side;
    }
  }
  ::umask(before);
}

// ---- empty and damaged files

TEST_F(StoreFilesTest, AnEmptyStoreFileOpensEmptyAndIsLogged) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> open;
  };
  const Case cases[] = {
      {"encrypted", [](const std::filesystem::path& f) {
         EncryptedPrefs prefs(f, kPassword, kSalt, kIterations);
         EXPECT_FALSE(prefs.HasKey("k"));
       }},
      {"plain", [](const std::filesystem::path& f) {
         PrefsStore prefs(f);
         EXPECT_FALSE(prefs.HasKey("k"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = temp_.Path() / (std::string(c.name) + ".db");
    std::ofstream(file).close();
    test::LogCapture log;
    c.open(file);
    EXPECT_EQ(log.CountOf(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("is empty")) << file;
    log.Clear();
    c.open(file);  // a store now: nothing more to say
    EXPECT_EQ(log.CountOf(LogType::Error), 0);
  }
}

TEST_F(StoreFilesTest, ADamagedPlayerStoreIsKeptAsideAndANewOneStarts) {
  const auto file = temp_.Path() / PlayerPrefs::kFileName;
  PlayerPrefs::Close();
  std::ofstream(file) << "this is not an SQLite database, just some text long enough to be read";
  test::LogCapture log;
  EXPECT_NO_THROW(PlayerPrefs::SetInt("review_first_times", 2));
  EXPECT_EQ(PlayerPrefs::GetInt("review_first_times"), 2);
  EXPECT_TRUE(log.Contains("moved to")) << file;
  EXPECT_EQ(ReadBytes(file.string() + ".damaged").substr(0, 12), "this is not ");
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("review_first_times"), 2);  // the new store is on disk
  PlayerPrefs::Close();
}

}  // namespace
}  // namespace lv::engine
