// The profile's gift, popularity and water-splash actions against the embedded world with a second
// player: the gift from another's profile through the gift screen (the screen closes only while it
// is on top, the profile stays and its button follows the new counters), a refused gift, the
// button's rule by friend state, the vote's online and level refusals and its daily cap, and the
// splash's rules on the own profile, off the festival's map and for a splashed player.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "core/config.hpp"
#include "net/social_server_installer.hpp"
#include "player/community.hpp"
#include "player/player_social.hpp"
#include "player/popular.hpp"
#include "social/community/gift_fixture.hpp"
#include "social/profile/give_gift.hpp"
#include "social/profile/give_pop.hpp"
#include "social/profile/splash_water.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_navigator.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "support/notification_sink.hpp"
#include "data/records/avatar_data.hpp"
#include "world/areas/area_data.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville::test {
namespace {

using Profile::UserProfileScene;

// Opens profiles through the real navigator and scene, with the three action components
// registered, and talks to the embedded server behind the gift fixture. Some tests find a
// component in the opened scene; others build it alone under a probe object and feed it through
// the static target data. Scene registrations, target data and the current map are static, so they
// are reset before and after each test. Local refusals are told from server ones by the alert's
// text and by the number of requests the server logged.
class ProfileActions : public GiftFixture {
 protected:
  void SetUp() override {
    GiftFixture::SetUp();
    ASSERT_TRUE(Await(Config::SyncServerConfig()));
    SocialServerInstaller::Install();  // the vote's request, as the client sends it
    // Cleared before registering, since the list is static and could still hold entries from an
    // earlier test. Registration has to be finished before OpenProfile creates the scene whose
    // components Find searches.
    UserProfileScene::ClearRegisteredComponents();
    UserProfileScene::RegisterScene(*scenes);
    Profile::GiveGift::Register();
    Profile::GivePop::Register();
    Profile::SplashWater::Register();
    TargetProfileData::Reset();
    // With no current map the splash button refuses for its location, so a test that needs the
    // festival's map sets it itself.
    AreaData::CurrentMapId.clear();
  }
  void TearDown() override {
    UserProfileScene::ClearRegisteredComponents();
    TargetProfileData::Reset();
    // The close callback is dropped explicitly as well, so nothing a test left there can run in a
    // later one.
    TargetProfileData::OnClose = nullptr;
    AreaData::CurrentMapId.clear();
    GiftFixture::TearDown();
  }

  // Null while no profile scene exists, which OpenProfile relies on while waiting. The function
  // shares its name with the Profile namespace; that works because a name before :: is looked up
  // among namespaces and types, not functions.
  static UserProfileScene* Profile() {
    return Navigator().Record(Node::UserProfile).GetSceneRootComponent<UserProfileScene>();
  }
  // Another player's profile opened through the navigator and filled.
  UserProfileScene& OpenProfile(const Session& other) {
    std::optional<AccountBulk> account = Await(NetworkService::GetAccount(other.UserId));
    // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
    // that returns a reference.
    EXPECT_TRUE(account);
    account->Initialize();
    UserProfileNavigator::OpenUserProfile(std::move(*account), nullptr, true);
    // Opening is asynchronous: the scene appears first and is filled later, so the wait asks for
    // both before a reference is handed out.
    EXPECT_TRUE(TickUntilReal([] { return Profile() != nullptr && Profile()->IsInitialized(); }));
    return *Profile();
  }
  // Returns the first component that casts to T. It throws instead of giving null, so a missing
  // registration ends the test with a clear message.
  template <class T>
  static T& Find(UserProfileScene& scene) {
    for (const auto& component : scene.profileComponents) {
      if (auto* found = dynamic_cast<T*>(component.Get())) return *found;
    }
    throw std::logic_error("the profile has no such component");
  }
  // Sets the level first and then reads the record back to add the votes, so the second write
  // keeps the level. LoadPlayer brings the record to the client, and the popular counter is
  // initialised separately with the same number.
  void SetLevelAndVotes(std::int64_t level, std::int64_t votes) {
    SetRecord(session.UserId, {}, level);
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    info["rewardCount"].as_object()["popular"] = votes;
    records.Write(session.UserId, info);
    LoadPlayer();
    PlayerSocial::Popular().Init(static_cast<std::int32_t>(votes));
  }
  // Empty when no popup is showing, so a test can wait for a non-empty text as the sign that a
  // message appeared.
  std::string Alert() const {
    return NavigatorState::IsPopupShowing() ? NavigatorState::AlertPopup().alertPopupData().message : std::string();
  }
  // Counts the requests the server logged for one procedure. A count of 0 after a click shows that
  // the client refused without asking the server.
  std::size_t Calls(const std::string& procedure) {
    return server.RequestLog(lv::services::gameserver::RpcOperation(procedure)).size();
  }
};

TEST_F(ProfileActions, AGiftFromAFriendsProfileClosesOnlyTheGiftScreenAndDisablesTheButton) {
  const Session anna = NewFriend("anna");
  // The friend list must be on the client before the profile opens, because the button's state
  // depends on the friendship.
  ReadFriends();
  UserProfileScene& profile = OpenProfile(anna);
  Profile::GiveGift& gift = Find<Profile::GiveGift>(profile);
  ASSERT_TRUE(gift.isInteractable) << "a friend without a gift";

  ASSERT_TRUE(gift.button->Click());
  ASSERT_TRUE(TickUntilReal([] { return ShownGiftPanel() != nullptr && ShownGiftPanel()->IsInit(); }));
  GiftPanel& panel = *ShownGiftPanel();
  ASSERT_FALSE(panel.ShownItems().empty());
  // Held by its own pointer, since its id is compared with the mailed item after the gift screen
  // has closed.
  const UsableItemButtonDataPtr item = panel.ShownItems().front();
  item->OnSelect(item);
  // Confirming does not send the gift yet; it raises a question naming the receiver, which is
  // answered further down.
  ASSERT_TRUE(panel.confirmButton->Click());
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_NE(Alert().find(" to anna?"), std::string::npos) << Alert();
  // Gives a premature close the frames to happen, so the check below means something.
  Frames();
  EXPECT_EQ(Top(), Node::Gift) << "the screen's own close waits behind the question";

  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  // The screen change alone is not enough: the wait also asks for the overlay to be gone, so the
  // checks do not run in the middle of the request.
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::UserProfile && !NavigatorState::IsAlphaOverlayShown(); }));
  Frames();
  EXPECT_EQ(Top(), Node::UserProfile) << "the profile stays open";
  EXPECT_EQ(Profile(), &profile);
  EXPECT_EQ(MailedItems(anna.UserId), std::vector<std::string>{item->ItemId});
  ASSERT_FALSE(NavigatorState::Notices().empty());
  EXPECT_EQ(NavigatorState::Notices().back().text, "Gift sent");
  // A separate wait, because the button follows the refreshed counters and may change after the
  // screen has closed.
  ASSERT_TRUE(TickUntilReal([&gift] { return !gift.isInteractable; })) << "the counters list anna now";
  EXPECT_FALSE(gift.button->interactable());
}

TEST_F(ProfileActions, ARefusedGiftLeavesTheGiftScreenOpenAndTheButtonAsItWas) {
  const Session anna = NewFriend("anna");
  ReadFriends();
  UserProfileScene& profile = OpenProfile(anna);
  Profile::GiveGift& gift = Find<Profile::GiveGift>(profile);
  ASSERT_TRUE(gift.button->Click());
  ASSERT_TRUE(TickUntilReal([] { return ShownGiftPanel() != nullptr && ShownGiftPanel()->IsInit(); }));
  GiftPanel& panel = *ShownGiftPanel();
  const UsableItemButtonDataPtr item = panel.ShownItems().front();
  item->OnSelect(item);
  ASSERT_TRUE(panel.confirmButton->Click());
  // Removed on the server while the client still lists her and the question is already open. The
  // request therefore goes out and it is the server that refuses it.
  server.DeleteFriends(session, {anna.UserId}, {});  // anna is no friend by the time the gift goes
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(TickUntilReal([this] { return Alert() == "Request failed"; }));
  NavigatorState::HideAlertPopup();
  Frames();
  EXPECT_EQ(Top(), Node::Gift) << "the gift screen stays";
  EXPECT_TRUE(MailedItems(anna.UserId).empty());
  EXPECT_TRUE(gift.isInteractable);
}

TEST_F(ProfileActions, TheGiftButtonServesOnlyAFriendWithoutAGift) {
  const Session anna = NewFriend("anna");
  ReadFriends();
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Probe");
  // Built alone under a probe object without a scene, so the test can set the target, friend state
  // and counters directly and recompute the button for each case.
  auto* gift = static_cast<Profile::GiveGift*>(Profile::GiveGift::Build(root->transform()));
  TargetProfileData::SetData(*Await(NetworkService::GetAccount(anna.UserId)), nullptr);
  struct Case {
    CommunitySubtype state;
    bool gifted;
    bool usable;
  };
  // The two friend cases differ just in the gift: an empty list gives a usable button, a list with
  // anna's id does not. The other four have no gift recorded, so there the friend state alone
  // refuses.
  for (const Case c : {Case{CommunitySubtype::friend_, false, true}, Case{CommunitySubtype::friend_, true, false},
                       Case{CommunitySubtype::pending, false, false}, Case{CommunitySubtype::request, false, false},
                       Case{CommunitySubtype::block, false, false}, Case{CommunitySubtype::normal, false, false}}) {
    // Works on a copy of the counters with a fresh list, so anna's id from the gifted case does
    // not leak into the next one and the object held before is not changed.
    auto counts = std::make_shared<PlayerRewardCount>(PlayerData::RewardCount() ? *PlayerData::RewardCount()
                                                                                 : PlayerRewardCount{});
    counts->LastGiftUids = std::make_shared<std::vector<std::string>>();
    if (c.gifted) counts->LastGiftUids->push_back(anna.UserId);
    PlayerData::PlayerInfo.RewardCount = counts;
    TargetProfileData::FriendState = c.state;
    Await(gift->SetValueAsync());
    EXPECT_EQ(gift->isInteractable, c.usable) << static_cast<int>(c.state) << " gifted " << c.gifted;
  }
  lv::engine::Object::DestroyImmediate(root);
}

TEST_F(ProfileActions, AVoteNeedsTheTargetOnlineAndLevelTenAndStopsAtTheCap) {
  const Session anna = NewPlayer("anna");
  // The socket has to be connected before presence is initialised, or the online event sent later
  // would not reach the community.
  ConnectSocket();
  Await(Presence().Initialize());  // the presence events reach the community
  // One below the required level of 10 and one below the cap of 3 votes, so a single change later
  // on tips each rule.
  SetLevelAndVotes(9, 2);
  UserProfileScene& profile = OpenProfile(anna);
  Profile::GivePop& pop = Find<Profile::GivePop>(profile);
  // Usable although anna is offline and the level is too low: these two rules are answered by a
  // message on the click, not by a disabled button.
  ASSERT_TRUE(pop.isInteractable);

  // Offline: only the offline message, whatever the level.
  ASSERT_TRUE(pop.button->Click());
  ASSERT_TRUE(TickUntilReal([this] { return !Alert().empty(); }));
  EXPECT_EQ(Alert(), "Offline");
  NavigatorState::HideAlertPopup();
  // Leaves room for a second message, which would show that the level check had run after the
  // offline one.
  Frames();
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "no level message after it";
  EXPECT_EQ(Calls("add_popular"), 0u);
  EXPECT_TRUE(pop.button->interactable());

  Online(anna, "online");
  // The click asks the community for anna's state, so it has to wait until the presence event has
  // arrived there.
  ASSERT_TRUE(TickUntilReal([this, &anna] { return Community().IsOnline(anna.UserId); })) << "the presence followed";
  ASSERT_TRUE(pop.button->Click());
  ASSERT_TRUE(TickUntilReal([this] { return !Alert().empty(); }));
  EXPECT_EQ(Alert(), "From level 10");
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(Calls("add_popular"), 0u);

  // The button is not refreshed after the change; the next click must see the new level by itself.
  SetLevelAndVotes(10, 2);
  ASSERT_TRUE(pop.button->Click());
  // Waits for the logged request and for the overlay to go, since the request is logged before the
  // client has handled the answer.
  ASSERT_TRUE(TickUntilReal([this] { return Calls("add_popular") == 1 && !NavigatorState::IsAlphaOverlayShown(); }));
  Frames();
  ASSERT_FALSE(NavigatorState::Notices().empty());
  EXPECT_EQ(NavigatorState::Notices().back().text, "Pop to anna");
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  // 2 votes before plus this one make 3, the cap, so the button turns itself off without the
  // profile being reopened.
  EXPECT_FALSE(pop.isInteractable) << "the third vote of three reaches the cap";
}

TEST_F(ProfileActions, AVoteIsRefusedOnTheOwnProfileAndForABlockingPlayer) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Probe");
  auto* pop = static_cast<Profile::GivePop*>(Profile::GivePop::Build(root->transform()));
  // Level 20 and 0 votes keep the level and the cap out of play, so the target alone decides.
  SetLevelAndVotes(20, 0);
  TargetProfileData::Reset();  // none shown: the own profile
  Await(pop->SetValueAsync());
  EXPECT_FALSE(pop->isInteractable) << "the own profile";
  const Session anna = NewPlayer("anna");
  TargetProfileData::SetData(*Await(NetworkService::GetAccount(anna.UserId)), nullptr);
  // A vote needs no friendship: a normal player is as good as a friend, and a block is what
  // refuses it.
  for (const auto& [state, usable] : {std::pair{CommunitySubtype::normal, true}, std::pair{CommunitySubtype::block, false},
                                      std::pair{CommunitySubtype::friend_, true}}) {
    TargetProfileData::FriendState = state;
    Await(pop->SetValueAsync());
    EXPECT_EQ(pop->isInteractable, usable) << static_cast<int>(state);
  }
  lv::engine::Object::DestroyImmediate(root);
}

TEST_F(ProfileActions, TheSplashRefusesOffItsMapAndAwayFromTheTargetAndGreysForASplashedPlayer) {
  const Session anna = NewPlayer("anna");
  UserProfileScene& profile = OpenProfile(anna);
  Profile::SplashWater& splash = Find<Profile::SplashWater>(profile);
  ASSERT_TRUE(splash.IsEnable()) << "the festival runs";
  EXPECT_TRUE(splash.gameObject()->activeSelf());

  // The fixture left the current map empty, so the location rule answers first, before the
  // target's presence is looked at.
  ASSERT_TRUE(splash.button->Click());
  Frames();
  EXPECT_EQ(Alert(), LocalizationSystem::GetEventMenuLocalized("splash_location"));
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  NavigatorState::HideAlertPopup();
  // Taken from the component's own constant, so the location rule passes and the next one, the
  // target's presence in the area, is reached.
  AreaData::CurrentMapId = std::string(Profile::SplashWater::ConditionMapId);
  ASSERT_TRUE(splash.button->Click());
  Frames();
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "anna is not in the area";
  EXPECT_EQ(Alert(), LocalizationSystem::GetEventMenuLocalized("player_not_active"));
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(Calls("event_songkran_2504_splashwater"), 0u);

  // Splashed today (the world keeps it): grey, and the button only says so.
  Server::PlayerRecords records(server);
  // The splash is written straight into the stored record and not made through the call, which is
  // why the request count at the end is still 0.
  boost::json::object info = records.Read(session.UserId);
  info["rewardCount"].as_object()["eventSongkran2025Uids"] = boost::json::array{boost::json::value(anna.UserId)};
  records.Write(session.UserId, info);
  LoadPlayer();
  // Loading the player does not repaint the button; its value has to be set again to pick up the
  // new list.
  Await(splash.SetValueAsync());
  EXPECT_TRUE(splash.IsGrey());
  // Grey is a tint of half brightness at full opacity, not a disabled button: the click must still
  // work to give its message.
  const lv::engine::Color tint = splash.button->targetGraphic()->color();
  EXPECT_FLOAT_EQ(tint.r, 0.5f);
  EXPECT_FLOAT_EQ(tint.b, 0.5f);
  EXPECT_FLOAT_EQ(tint.a, 1.0f);
  ASSERT_TRUE(splash.button->Click());
  EXPECT_EQ(Alert(), LocalizationSystem::GetEventMenuLocalized("already_splash"));
  EXPECT_EQ(Calls("event_songkran_2504_splashwater"), 0u);
}

TEST_F(ProfileActions, ASplashOnTheFestivalsMapOfAPlayerInTheAreaIsKeptAndGreysTheButton) {
  const Session anna = NewPlayer("anna");
  // The world splashes only a player who is online.
  server.SocketConnect(anna, true, "en", std::make_shared<lv::test::NotificationSink>());
  // Lives until the end of the test. The entry queued in it is enough to count anna as present in
  // the area, with no character made for her; without it the click would end in the not-active
  // message.
  MainGameCharacterManager characters;
  characters.AddAvatarDataToExecute(anna.UserId, std::make_shared<AvatarData>());  // anna is arriving here
  AreaData::CurrentMapId = std::string(Profile::SplashWater::ConditionMapId);
  UserProfileScene& profile = OpenProfile(anna);
  Profile::SplashWater& splash = Find<Profile::SplashWater>(profile);
  ASSERT_FALSE(splash.IsGrey());
  ASSERT_TRUE(splash.button->Click());
  // The button turns grey through the server's answer, not at the click, so the test waits for it.
  ASSERT_TRUE(TickUntilReal([&splash] { return splash.IsGrey(); }));
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(Calls("event_songkran_2504_splashwater"), 1u);
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  ASSERT_TRUE(counts && counts->EventSongkran2025Uids);
  // No player reload happens in between, so the list can only have come with the answer to the
  // call.
  EXPECT_EQ(*counts->EventSongkran2025Uids, std::vector<std::string>{anna.UserId}) << "the answer's counters";

  // The second click is stopped by the client: the message appears and the count stays at 1.
  ASSERT_TRUE(splash.button->Click());
  Frames();
  EXPECT_EQ(Alert(), LocalizationSystem::GetEventMenuLocalized("already_splash"));
  EXPECT_EQ(Calls("event_songkran_2504_splashwater"), 1u) << "once a day";
}

TEST_F(ProfileActions, TheSplashIsHiddenOutsideTheFestivalAndDeadOnTheOwnProfile) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Probe");
  auto* splash = static_cast<Profile::SplashWater*>(Profile::SplashWater::Build(root->transform()));
  // The target carries the session's own id, which is what makes this the own profile.
  TargetProfileData::Account.User.Id = session.UserId;
  // Initialisation decides by the date whether the component is shown at all; setting the value
  // then decides whether its button works.
  Await(splash->InitializeAsync());
  ASSERT_TRUE(splash->IsEnable());
  Await(splash->SetValueAsync());
  EXPECT_FALSE(splash->button->interactable()) << "the own profile";

  TimeUtils::SetServerTime(lv::DateTimeOffset(2027, 6, 1, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
  // The date is looked at during initialisation, so moving the clock has no effect until it runs
  // again.
  Await(splash->InitializeAsync());
  EXPECT_FALSE(splash->IsEnable());
  EXPECT_FALSE(splash->gameObject()->activeSelf()) << "past the festival";
  lv::engine::Object::DestroyImmediate(root);
}

TEST_F(ProfileActions, TheWorldSplashesAPlayerOncePerDayAndOnlyDuringTheFestival) {
  const Session anna = NewPlayer("anna");
  server.SocketConnect(anna, true, "en", std::make_shared<lv::test::NotificationSink>());
  struct Call {
    std::string target;
    bool accepted;
  };
  // The order matters: the first call is accepted and that makes the identical second one fail.
  // The last two are refused for their target, the player's own id and an unknown one.
  for (const Call& c : {Call{anna.UserId, true}, Call{anna.UserId, false}, Call{session.UserId, false},
                        Call{"nobody", false}}) {
    boost::json::object payload{{"IsWin", false}, {"OtherPlayerId", c.target}};
    const lv::services::gameserver::Rpc reply =
        server.CallRpc(session, "event_songkran_2504_splashwater", boost::json::serialize(payload));
    EXPECT_EQ(boost::json::parse(reply.Payload).at("ok").as_bool(), c.accepted) << c.target;
  }
  // Read after all four calls, so a single id shows that the refused ones left nothing behind.
  const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
  EXPECT_EQ(info.at("rewardCount").at("eventSongkran2025Uids"), (boost::json::array{boost::json::value(anna.UserId)}));
}

}  // namespace
}  // namespace Lumaville::test
