#pragma once
// Shared by the commerce containers' tests: storage texts fed through a container's own requests,
// the clock at an instant, the local player's quest keys and gender, local files, the club shop id.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/date_time.hpp"
#include "base/time_span.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/time_utils.hpp"
#include "data/base_data_container.hpp"
#include "data/player_state_hooks.hpp"
#include "data/text_asset_loader.hpp"
#include "memory_text_assets.hpp"
#include "engine/file_io.hpp"
#include "engine/tasks.hpp"
#include "source_tree.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville::test {

// The result of feeding one key.
struct FeedResult {
  bool found = false;      // the container asked for the key
  bool converted = false;  // the text converted into the request's record
  bool received = false;   // the container's receiver took it
};

inline lv::DateTimeOffset Th(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return lv::DateTimeOffset(year, month, day, hour, minute, second, lv::TimeSpan(7, 0, 0));
}

class CommerceFixture : public lv::test::TaskFixture {
 protected:
  CommerceFixture() {
    ResetAll();
    assets_ = std::make_shared<MemoryTextAssets>();
    TextAssets::SetLoader(assets_);
  }
  ~CommerceFixture() override { ResetAll(); }

  static void ResetAll() {
    TimeUtils::ResetForTests();
    PlayerStateHooks::ResetForTests();
    TextAssets::ResetForTests();
    ConfigStorage::SetReader(nullptr);
    Config::Reset();
  }

  // Feeds the text to the container's request for the key, as a load does.
  static FeedResult Feed(BaseDataContainer& container, std::string_view key, std::string text) {
    StorageRequestList requests;
    container.AddStaticStorageObjects(requests);
    FeedResult result;
    for (const auto& request : requests) {
      if (request->key() != key) continue;
      result.found = true;
      request->SetValue(std::move(text), "v1");
      result.converted = request->ConvertJson();
      if (result.converted) result.received = request->InitializeContainer();
      break;
    }
    return result;
  }
  // Feeds and expects the container to take it.
  static void FeedOk(BaseDataContainer& container, std::string_view key, std::string text) {
    const FeedResult result = Feed(container, key, std::move(text));
    ASSERT_TRUE(result.found) << key;
    ASSERT_TRUE(result.converted) << key;
    ASSERT_TRUE(result.received) << key;
  }
  // The keys the container asks for, in its order.
  static std::vector<std::string> KeysOf(BaseDataContainer& container) {
    StorageRequestList requests;
    container.AddStaticStorageObjects(requests);
    std::vector<std::string> keys;
    for (const auto& request : requests) {
      EXPECT_EQ(request->collection(), "Static");
      keys.push_back(request->key());
    }
    return keys;
  }
  // The embedded master-data file of a key.
  static std::string EmbeddedStatic(std::string_view key) {
    return lv::engine::File::ReadAllText(MasterdataFolder() / "Static" / (std::string(key) + ".json"));
  }

  // Sets the clock to the instant; it stays there until the loop ticks.
  static void SetNow(const lv::DateTimeOffset& now) { TimeUtils::SetServerTime(now); }

  // The local player holds these quest progress and reward keys and has this gender.
  void SetPlayer(std::set<std::string> progressKeys, std::set<std::string> rewardKeys, Gender gender = Gender::all) {
    auto progress = std::make_shared<std::set<std::string>>(std::move(progressKeys));
    auto reward = std::make_shared<std::set<std::string>>(std::move(rewardKeys));
    auto asked = questAsks_;
    PlayerStateHooks::Hooks hooks;
    hooks.HasQuestProgressKey = [progress, asked](std::string_view key) {
      ++*asked;
      return progress->count(std::string(key)) > 0;
    };
    hooks.HasQuestRewardKey = [reward, asked](std::string_view key) {
      ++*asked;
      return reward->count(std::string(key)) > 0;
    };
    hooks.GetGender = [gender] { return gender; };
    PlayerStateHooks::Install(std::move(hooks));
  }
  int QuestAsks() const { return *questAsks_; }

  // Reads a server configuration whose club shop id is the given one.
  void SetClubShop(const std::string& clubShop) {
    static std::string document;
    document = R"({"player":{"staminaRegenDuration":"6m","onsenStaminaRegenDuration":"2m",)"
               R"("onsenStaminaRegenDurationVip":"1m","bedStaminaRegenDuration":"3m"},)"
               R"("club":{"clubShop":")" +
               clubShop + R"("}})";
    ConfigStorage::SetReader([](std::string, std::string, std::string) {
      return lv::engine::FromResult(std::optional<std::string>(document));
    });
    auto task = Config::SyncServerConfig();
    ASSERT_TRUE(RunUntilCompleted(task));
    ASSERT_TRUE(task.GetResult());
    ASSERT_EQ(Config::ClubShop(), clubShop);
  }

  // Runs a task to its end and gives its result (rethrows its error).
  template <class T>
  T Run(lv::engine::Task<T> task) {
    EXPECT_TRUE(RunUntilCompleted(task));
    return task.GetResult();
  }

  std::shared_ptr<MemoryTextAssets> assets_;
  std::shared_ptr<int> questAsks_ = std::make_shared<int>(0);
};

}  // namespace Lumaville::test
