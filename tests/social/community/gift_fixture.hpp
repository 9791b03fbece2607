#pragma once
// The gift screens against the embedded world and its master data: the community fixture's player
// and its socket, the game database loaded, the player's record and friends loaded, the navigator
// over the main scene with the gift screen's template and the profile scene, the texts the gift
// flows show, and helpers that make friends and read what the world holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/scene_manager.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "social/community/community_fixture.hpp"
#include "social/community/gift_const.hpp"
#include "inventory/gift_panel.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {

// The player's items as the world keeps them: id -> {amount, isLocked, rentEndAt}.
inline void WriteHeldItems(lv::services::gameserver::LocalServer& server, const std::string& userId,
                           const boost::json::object& items) {
  Server::PlayerRecords records(server);
  boost::json::object info = records.Read(userId);
  info["items"] = items;
  records.Write(userId, info);
}

class GiftFixture : public lv::test::CommunityFixture {
 protected:
  GiftFixture() {
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    lv::test::UseTexts({{"ok", "OK"},
                        {"cancel", "Cancel"},
                        {"send_gift", "Send a gift"},
                        {"community_sendGift_confirm", "Confirm the gift"},
                        {"community_sendGift_confirm_item", "Send {0}?"},
                        {"community_sendGift_confirm_profile", "Send {0} to {1}?"},
                        {"community_sendGift_success", "Gift sent"},
                        {"community_alreadyGift", "Everyone has a gift"},
                        {"gift_friend_limit", "At most 100"},
                        {"no_friend_select", "Choose a friend"},
                        {"pop_sent", "Pop to {0}"},
                        {"pop_target_offline", "Offline"},
                        {"pop_level_notpassed", "From level {0}"},
                        {"request_failed", "Request failed"},
                        {"sort_name", "By name"},
                        {"sort_tier", "By tier"},
                        {"sort_price", "By price"}});
  }

  void SetUp() override {
    saveStore.emplace(saveDir.Path());  // the screens' sounds read the sound settings
    GiftConst::ResetForTests();
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    Await(NetworkService::SyncServerTime());
    LoadPlayer();
    SceneNavigator::InstallHooks();
    LocalizationSystem::InstallHooks();
    GiftPanel::RegisterTemplate();
    scenes.emplace(loop_);
    scenes->RegisterScene("MainGame", [](lv::engine::Scene&) {});
    auto load = scenes->LoadScene("MainGame");
    ASSERT_TRUE(TickUntilReal([&load] { return load->isDone(); }));
  }

  void TearDown() override {
    GiftConst::ResetForTests();
    NavigatorState::ResetForTests();
    scenes.reset();
    saveStore.reset();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    TimeUtils::ResetForTests();
    CommunityFixture::TearDown();
  }

  // The client's state of the player from the world's record.
  void LoadPlayer() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(boost::json::serialize(info)));
  }
  // A friend of the local player, with the friend list read again.
  Session NewFriend(const std::string& name) {
    Session other = NewPlayer(name);
    BeFriends(session, other);
    return other;
  }
  void ReadFriends() { Await(Community().UpdateFriendsData()); }
  // The caller's gift list as the world keeps it.
  std::vector<std::string> Gifted() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    std::vector<std::string> ids;
    const boost::json::value* counts = info.if_contains("rewardCount");
    const boost::json::value* list = counts && counts->is_object() ? counts->as_object().if_contains("lastGiftUids") : nullptr;
    if (list && list->is_array()) {
      for (const auto& id : list->as_array()) ids.emplace_back(id.as_string());
    }
    return ids;
  }
  // The items of the friend mails a player has.
  std::vector<std::string> MailedItems(const std::string& userId) {
    std::vector<std::string> items;
    for (const auto& object : server.AdminListStorage("Mails", userId, 100, "").Objects) {
      const boost::json::value mail = boost::json::parse(object.Value);
      if (!mail.is_object()) continue;
      const boost::json::value* category = mail.as_object().if_contains("category");
      if (!category || !category->is_int64() || category->as_int64() != 1) continue;
      const boost::json::value* rewards = mail.as_object().if_contains("attachments");
      if (!rewards || !rewards->is_array()) continue;
      for (const auto& reward : rewards->as_array()) {
        const boost::json::value* item = reward.is_object() ? reward.as_object().if_contains("itemId") : nullptr;
        if (item && item->is_string()) items.emplace_back(item->as_string());
      }
    }
    return items;
  }

  static SceneNavigator& Navigator() { return *SceneNavigator::Instance(); }
  static Node Top() {
    const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
    return stack.empty() ? Node::MainGame : stack.front()->node;
  }
  static GiftPanel* ShownGiftPanel() { return dynamic_cast<GiftPanel*>(Navigator().Record(Node::Gift).nodeObject); }
  static std::vector<std::string> ShownIds(const GiftPanel& panel) {
    std::vector<std::string> ids;
    for (const auto& item : panel.ShownItems()) ids.push_back(item->ItemId);
    return ids;
  }
  // A few frames for the work started without waiting.
  void Frames(int count = 10) {
    for (int i = 0; i < count; ++i) Tick();
  }

  std::optional<lv::engine::SceneManager> scenes;
  lv::test::TempDataDir saveDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

}  // namespace Lumaville::test
