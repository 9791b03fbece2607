#pragma once
// The avatar screens against the embedded world (its content served on loopback to a content
// system, so that the screens' pictures load as in the client): the local player (its record and starting emotes
// loaded from the world, the local save store in a test folder) with its character in a segment
// match, and a second player's client on a socket of its own that records what reaches it. The
// characters' skeleton has the emotes' animations, named by their master item ids.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/detail/small_buttons.hpp"
#include "world/match/match_fixture.hpp"
#include "avatar/avatar_town.hpp"
#include "avatar/emotes/emotional_panel.hpp"
#include "base/json/json.hpp"
#include "content/sprite_loader.hpp"
#include "engine/ui/button.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/game_object.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/match_message.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "server/masterdata_world.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "support/world_content.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/main_character_control.hpp"

namespace Lumaville::test {

namespace gs = lv::services::gameserver;

// The body and face skeletons of the emote tests: the idles and walks, the floor sit and the
// emotes of the world's master data.
inline std::shared_ptr<const sk::SkeletonData> EmoteSkeleton(const std::vector<std::string>& names, bool body) {
  std::string animations;
  for (const std::string& name : names) {
    animations += std::string(animations.empty() ? "" : ",") + R"({"name":")" + name + R"(","duration":1})";
  }
  const std::string parts =
      body ? R"("bones":[{"name":"root"}],"slots":[{"name":"skn_head","bone":"root","attachment":"skn_head"}],)"
             R"("skins":[{"name":"default","attachments":[{"slot":"skn_head","name":"skn_head","width":8,"height":8}]},{"name":"template","attachments":[]}],)"
           : R"("bones":[{"name":"root"}],"slots":[],"skins":[{"name":"default","attachments":[]}],)";
  return sk::SkeletonData::Parse("{" + parts + R"("animations":[)" + animations + "]}");
}

class EmoteFixture : public lv::test::MatchFixture {
 protected:
  EmoteFixture() {
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
  }

  void SetUp() override {
    // The world's characters behind the avatar, as the composition root hands them.
    AvatarTown::Own().doors = &avatarDoors;
    save.emplace(data.Path());
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
    ASSERT_TRUE(content.Start(data.Path(), loop_, [this](const std::function<bool()>& done) { return Until(done); }));
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    UseAnimationTable();
    LoadPlayer();
    ConnectSocket();
    ASSERT_TRUE(Await(NetworkService::nakamaService().LoadAccoutAsync()));
    matchId = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":1})");
    ASSERT_TRUE(Await(NetworkService::JoinMatchAsync(matchId)));
    mainCharacters.emplace();
    me = Build<LocalCharacterControl>(session.UserId);
    mainCharacters->Adopt(me);
    OtherPlayer& bob = AddOtherPlayer("bob");
    peerSocket = bob.socket;
    subscriptions.emplace_back(peerSocket->ReceivedMatchState().Add([this](const gs::IMatchState& e) { received.push_back(e); }));
    Await(peerSocket->JoinMatchAsync(matchId));
    Match::JoinedMatch::PlayerCount = 2;
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    Ticks(5, 0.02);
  }

  void TearDown() override {
    subscriptions.clear();
    if (panelObject) lv::engine::Object::DestroyImmediate(panelObject);
    FirebaseAnalyticsManager::SetService(nullptr);
    MainCharacterControl::ResetForTests();
    AvatarTown::Own().doors = nullptr;
    mainCharacters.reset();
    DefaultAnimation::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    MainGameMessageState::ResetForTests();
    TimeUtils::ResetForTests();
    MatchFixture::TearDown();
    SpriteLoader::ResetForTests();
    content.Stop();
    save.reset();
  }

  // The animation table with the floor sit named as the floor sit's item id.
  static void UseAnimationTable() {
    SetTestAnimationTable();
    auto table = std::make_shared<std::vector<AvatarAnimation>>(*DefaultAnimation::AvatarAnimations());
    for (auto [direction, id] : {std::pair{AvatarAnimationDirection::Forward, "eca00123_front"},
                                 std::pair{AvatarAnimationDirection::Backward, "eca00123_back"}}) {
      AvatarAnimation floor;
      floor.animationTypeData.type = AvatarAnimationType::Sit;
      floor.animationTypeData.subtype = AvatarAnimationSubtype::Floor;
      floor.animationTypeData.direction = direction;
      floor.animationId = id;
      table->push_back(floor);
    }
    DefaultAnimation::SetAvatarAnimations(table);
    DefaultAnimation::MapAvatarAnimations();
  }

  void LoadPlayer() {
    PlayerData::UserId = session.UserId;
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(boost::json::serialize(info)));
  }

  // A character of the user on the emote skeletons; with `owned` false its animator belongs to no
  // world character (as the save-avatar screen's avatar).
  template <class TControl>
  TestCharacter* Build(const std::string& userId, bool owned = true) {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("Character " + userId);
    auto* character = CharacterTemplate::Build<TestCharacter, TControl>(
        root,
        EmoteSkeleton({"idle_front", "idle_back", "walk_front", "walk_back", "eca00001", "eca00002", "eca00003",
                       "eca00123_front", "eca00123_back"},
                      true),
        EmoteSkeleton({"ece00001", "ece00002", "ece00003"}, false));
    character->UserId = userId;
    character->CharacterName = userId;
    if (owned) {
      character->Control()->SetUserId(userId);
      character->Control()->InitCharacter(character);
      lv::engine::Task<void> init = character->Animator()->Init(character);
      EXPECT_TRUE(init.IsCompleted());
    }
    character->Animator()->ShowAvatarGraphic();
    return character;
  }

  // The emote panel, opened as the navigator opens it (or inside another screen with an animator).
  EmotionalPanel& OpenPanel() {
    if (!panelObject) {
      panelObject = EmotionalPanel::BuildTemplate();
      panel = panelObject->GetComponent<EmotionalPanel>();
    }
    panel->WhenOpen();
    return *panel;
  }
  const std::vector<std::string>& Shown() const { return panel->emotionalButtons->ShownItemIds(); }
  // Taps the shown button of the item.
  void Tap(const std::string& itemId) {
    const auto& ids = Shown();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] == itemId) {
        ASSERT_TRUE(panel->emotionalButtons->Buttons()[i]->button->Click()) << itemId;
        return;
      }
    }
    FAIL() << itemId << " is not shown";
  }
  // The bodies of the emote messages that reached the second player.
  std::vector<MessageStateData> Emotes() const {
    std::vector<MessageStateData> bodies;
    for (const gs::IMatchState& state : received) {
      if (state.OpCode == static_cast<std::int64_t>(MatchOperationCode::ActionEmotion)) {
        bodies.push_back(MessageStateData::Parse(state.State));
      }
    }
    return bodies;
  }
  std::vector<std::string> SavedFavourites() {
    return LocalSaveManager::Instance()
        .LoadObject<std::vector<std::string>>(ActionEmotion::FavoriteEmoteSaveKey)
        .value_or(std::vector<std::string>{});
  }
  void Settle() { Ticks(5, 0.02); }

  CharacterAvatarDoors avatarDoors;
  lv::test::TempDataDir data;
  std::optional<lv::test::ScopedLocalSaveStore> save;
  lv::test::WorldContent content;
  std::string matchId;
  // The main game's manager whose main character `me` is, as MainCharacterControl finds it.
  std::optional<TestMainCharacters> mainCharacters;
  TestCharacter* me = nullptr;
  std::shared_ptr<gs::ISocket> peerSocket;
  std::vector<gs::IMatchState> received;
  std::vector<lv::ScopedConnection> subscriptions;
  lv::engine::GameObject* panelObject = nullptr;
  EmotionalPanel* panel = nullptr;
};

}  // namespace Lumaville::test
