#include "player/local_save_manager.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville {
namespace {

struct Favourite {
  std::string name;
  std::int32_t count = 0;
  std::vector<std::string> ids;
  bool operator==(const Favourite&) const = default;
};
LV_JSON_STRUCT(Favourite, (), (name, count, ids))

class LocalSaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalSaveSettings settings;
    settings.iterations = 1000;  // the derivation's cost is not what these tests look at
    settings.file = dir_.Path() / "saves.db";
    LocalSaveManager::SetSettings(settings);
  }
  void TearDown() override { LocalSaveManager::ResetSettings(); }

  std::unique_ptr<LocalSaveManager> Open() {
    auto manager = std::make_unique<LocalSaveManager>();
    manager->Initialize();
    return manager;
  }

  lv::test::TempDataDir dir_;
};

TEST_F(LocalSaveManagerTest, DefaultSettingsAreTheBuiltInPasswordAndSalt) {
  const LocalSaveSettings defaults;
  EXPECT_EQ(defaults.SaveUserName, "PelkaRoun");
  EXPECT_EQ(defaults.SavePassword, "TorvaMilden");
  EXPECT_EQ(defaults.iterations, lv::engine::EncryptedPrefs::kDefaultIterations);
}

TEST_F(LocalSaveManagerTest, AbsentKeysGiveTheirDefaultsAndMinusOneIsStillAValue) {
  auto save = Open();
  EXPECT_FALSE(save->HasKey("skip_tutorial"));
  EXPECT_EQ(save->LoadInt("skip_tutorial"), -1);
  EXPECT_EQ(save->LoadFloat("banner_size_w"), -1.0f);
  EXPECT_FALSE(save->LoadString("nakama.auth").has_value());
  EXPECT_FALSE(save->LoadObject<Favourite>("FavoriteEmotion").has_value());
  // An absent key is never cached.
  EXPECT_FALSE(save->CachedForTests("skip_tutorial").has_value());

  save->Save("skip_tutorial", -1);
  EXPECT_TRUE(save->HasKey("skip_tutorial"));
  EXPECT_EQ(save->LoadInt("skip_tutorial"), -1);
}

TEST_F(LocalSaveManagerTest, TypedValuesSurviveAReopen) {
  {
    auto save = Open();
    save->Save("nakama.auth", "token-text");
    save->Save("QuestFloatPanel.previousIsShowPanel", 2);
    save->Save("banner_size_h", 512.5f);
    save->Save("empty", std::string());
  }
  auto save = Open();
  EXPECT_EQ(save->LoadString("nakama.auth"), "token-text");
  EXPECT_EQ(save->LoadInt("QuestFloatPanel.previousIsShowPanel"), 2);
  EXPECT_EQ(save->LoadFloat("banner_size_h"), 512.5f);
  EXPECT_EQ(save->LoadString("empty"), "");
  // Loaded values are cached with their kind.
  ASSERT_TRUE(save->CachedForTests("nakama.auth").has_value());
  EXPECT_EQ(std::get<std::string>(*save->CachedForTests("nakama.auth")), "token-text");
}

TEST_F(LocalSaveManagerTest, AClosedManagerLeavesItsStoreWholeOnDiskAndOpensItAgain) {
  auto save = Open();
  save->Save("nakama.auth", "token-text");
  save->Save("banner_size_h", 512.5f);
  save->Close();
  EXPECT_FALSE(save->IsInitialized());
  EXPECT_THROW(save->Save("k", 1), std::logic_error);
  EXPECT_FALSE(save->CachedForTests("nakama.auth").has_value());
  // The store's file holds every save by itself: its write-ahead log went with the close.
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "saves.db"));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "saves.db-wal"));
  save->Initialize();
  EXPECT_EQ(save->LoadString("nakama.auth"), "token-text");
  EXPECT_EQ(save->LoadFloat("banner_size_h"), 512.5f);
}

TEST_F(LocalSaveManagerTest, ObjectsLoadAsEqualButDistinctCopiesAndTheCacheThenHoldsTheText) {
  auto save = Open();
  const Favourite saved{"emotes", 3, {"emo00001", "emo00002"}};
  save->Save("FavoriteEmotion", saved);
  ASSERT_TRUE(save->CachedForTests("FavoriteEmotion").has_value());
  EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const void>>(
      *save->CachedForTests("FavoriteEmotion")));

  auto first = save->LoadObject<Favourite>("FavoriteEmotion");
  auto second = save->LoadObject<Favourite>("FavoriteEmotion");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, saved);
  EXPECT_EQ(*second, saved);
  EXPECT_NE(&*first, &*second);
  first->ids.push_back("changed");
  EXPECT_EQ(*save->LoadObject<Favourite>("FavoriteEmotion"), saved);
  EXPECT_EQ(std::get<std::string>(*save->CachedForTests("FavoriteEmotion")),
            lv::json::WriteText(saved));
}

TEST_F(LocalSaveManagerTest, LoadStringOfAnObjectEntryReadsTheJsonTextFromTheStore) {
  auto save = Open();
  save->Save("Setting", Favourite{"x", 1, {}});
  EXPECT_EQ(save->LoadString("Setting"), R"({"name":"x","count":1,"ids":[]})");
}

TEST_F(LocalSaveManagerTest, TextThatIsNotTheRecordRaisesTheReadersError) {
  auto save = Open();
  save->Save("FavoriteEmotion", "[1,2");
  EXPECT_THROW((void)save->LoadObject<Favourite>("FavoriteEmotion"), lv::json::JsonError);
  save->Save("FavoriteEmotion", "");
  EXPECT_FALSE(save->LoadObject<Favourite>("FavoriteEmotion").has_value());
}

TEST_F(LocalSaveManagerTest, DeleteTakesEffectAtOnceAndSurvivesAReopen) {
  {
    auto save = Open();
    save->Save("Tutorial Skip Popup", 1);
    save->Save("Player Status", 1);
    save->DeleteKey("Tutorial Skip Popup");
    EXPECT_FALSE(save->HasKey("Tutorial Skip Popup"));
    EXPECT_EQ(save->LoadInt("Tutorial Skip Popup"), -1);
  }
  auto save = Open();
  EXPECT_FALSE(save->HasKey("Tutorial Skip Popup"));
  EXPECT_TRUE(save->HasKey("Player Status"));
}

TEST_F(LocalSaveManagerTest, OperationsBeforeInitializeAreAClearError) {
  LocalSaveManager save;
  EXPECT_FALSE(save.IsInitialized());
  EXPECT_THROW(save.Save("k", 1), std::logic_error);
  EXPECT_THROW((void)save.HasKey("k"), std::logic_error);
  EXPECT_THROW((void)save.LoadString("k"), std::logic_error);
}

TEST_F(LocalSaveManagerTest, OtherSettingsReadAsMissingAndNothingSecretIsLogged) {
  {
    auto save = Open();
    save->Save("firebase.uId", "identity-user");
  }
  struct Case {
    const char* password;
    const char* salt;
  };
  for (const Case& c : {Case{"OtherPassw", "TorvaMilden"}, Case{"PelkaRoun", "OtherSalt"}}) {
    SCOPED_TRACE(std::string(c.password) + "/" + c.salt);
    LocalSaveSettings settings = LocalSaveManager::Settings();
    settings.SaveUserName = c.password;
    settings.SavePassword = c.salt;
    LocalSaveManager::SetSettings(settings);
    lv::test::LogCapture log;
    auto save = Open();
    EXPECT_FALSE(save->LoadString("firebase.uId").has_value());
    for (const auto& line : log.Lines()) {
      EXPECT_EQ(line.text.find(c.password), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find(c.salt), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find("identity-user"), std::string::npos) << line.text;
    }
  }
}

TEST_F(LocalSaveManagerTest, AFileThatIsNotAStoreIsMovedAsideAndANewStoreServes) {
  const auto file = LocalSaveManager::Settings().file;
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database at all, just some words that fill a page";
  }
  lv::test::LogCapture log;
  auto save = Open();
  EXPECT_TRUE(log.Contains("moved to"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(file.string() + ".damaged")));
  ASSERT_NE(save->Store(), nullptr);
  save->Save("skip_tutorial", 1);
  EXPECT_EQ(Open()->LoadInt("skip_tutorial"), 1);
}

TEST_F(LocalSaveManagerTest, OverlappingSavesFromManyThreadsLoseNoKey) {
  constexpr int kThreads = 6;
  constexpr int kKeys = 25;
  {
    auto save = Open();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&save, t] {
        for (int k = 0; k < kKeys; ++k) {
          const std::string key = "t" + std::to_string(t) + "_" + std::to_string(k);
          if (k % 2 == 0) {
            save->Save(key, t * 1000 + k);
          } else {
            save->Save(key, Favourite{key, k, {}});
          }
        }
      });
    }
    for (auto& thread : threads) thread.join();
  }
  auto save = Open();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = "t" + std::to_string(t) + "_" + std::to_string(k);
      if (k % 2 == 0) {
        EXPECT_EQ(save->LoadInt(key), t * 1000 + k) << key;
      } else {
        auto loaded = save->LoadObject<Favourite>(key);
        ASSERT_TRUE(loaded) << key;
        EXPECT_EQ(loaded->count, k);
      }
    }
  }
}

// A process killed in the middle of its saves: every save that had returned is there after a
// reopen, and the store still opens and takes new saves.
TEST_F(LocalSaveManagerTest, SavesThatReturnedSurviveAProcessKilledBetweenWrites) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    LocalSaveManager save;
    save.Initialize();
    for (int i = 0;; ++i) {
      save.Save("k" + std::to_string(i), "value-" + std::to_string(i));
      const char done = 1;
      if (::write(pipeFds[1], &done, 1) != 1) ::_exit(2);
    }
  }
  ::close(pipeFds[1]);
  int confirmed = 0;
  char byte = 0;
  while (confirmed < 40 && ::read(pipeFds[0], &byte, 1) == 1) ++confirmed;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeFds[0]);
  ASSERT_EQ(confirmed, 40);

  auto save = Open();
  for (int i = 0; i < confirmed; ++i) {
    EXPECT_EQ(save->LoadString("k" + std::to_string(i)), "value-" + std::to_string(i)) << i;
  }
  save->Save("after", 7);
  EXPECT_EQ(Open()->LoadInt("after"), 7);
}

TEST_F(LocalSaveManagerTest, EnvironmentSettingsReplaceOnlyWhatTheyName) {
  ::setenv(LocalSaveSettings::kSavePasswordVariable, "EnvSalt", 1);
  EXPECT_TRUE(LocalSaveManager::LoadFromEnvironment());
  ::unsetenv(LocalSaveSettings::kSavePasswordVariable);
  EXPECT_EQ(LocalSaveManager::Settings().SaveUserName, "PelkaRoun");
  EXPECT_EQ(LocalSaveManager::Settings().SavePassword, "EnvSalt");
  EXPECT_FALSE(LocalSaveManager::LoadFromEnvironment());
}

}  // namespace
}  // namespace Lumaville
