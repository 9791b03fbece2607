// The action menus of the profile screen against the embedded world with two accounts: the travel
// menu's entries by the shown player's club and marriage and its enablement by block, developer
// and opener; the challenge button without a player in the match; the request menu's three
// entries in order and its enablement; the friend entry's faces through a sent request and its
// cancel, an accepted request and a removal; the club entry's join request and withdrawal, and when
// it hides; the engagement entry's refusals; a received engagement request as the client keeps it.
#include "social/profile/action_menus.hpp"

#include <gtest/gtest.h>

#include "server/player_records.hpp"

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/time_utils.hpp"
#include "core/main_game_message.hpp"
#include "engine/game_object.hpp"
#include "games/arcade/duel/rps_duel.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/social_server_installer.hpp"
#include "player/club_records.hpp"
#include "profile_content_fixture.hpp"
#include "server/club_memberships.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/profile/request_buttons.hpp"
#include "social/profile/selection_node.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "support/game/test_texts.hpp"
#include "support/game/world_groups.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;

// Builds a bare profile screen by hand, holding only the travel, challenge and request menus, and
// works it against the embedded server. A test writes the other account's metadata on the server,
// calls BuildScreen when it needs menus not yet filled, then Open, which puts the account into the
// static TargetProfileData and lets the scene fill the menus from it. Taps go through the entries'
// buttons, and results are read from labels, notices, popups and the server's own lists. The
// target, the player data, the managers and the texts are shared between tests, so SetUp and
// TearDown reset managers and texts, and tests put back other state they change.
class ActionMenus : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    // Both managers keep static state, so they are reset here and again in TearDown; otherwise a
    // club or an engagement request of one test would be seen by the next.
    ClubManager::ResetForTests();
    MarriageManager::ResetForTests();
    SocialServerInstaller::Install();  // the friend caps asked of the world, as the client does
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    // A player of the clubs' level, on both sides.
    PlayerData::LevelAndExp.Init(ExpData{20, 0}, nullptr);
    Server::PlayerRecords records(server);
    // The record is read, changed and written back whole, so its other members survive. A player
    // without a record starts from an empty object.
    boost::json::object info = records.Find(session.UserId).value_or(boost::json::object());
    info["baseLevel"] = boost::json::object{{"level", 20}, {"exp", 0}};
    records.Write(session.UserId, info);
    // A failure here leaves SetUp before BuildScreen has run, and root is then still null;
    // TearDown checks it for that reason.
    ASSERT_TRUE(Await(NetworkService::ReconnectSocket()));
    Await(PlayerSocial::Community().Init());
    // Each listed key becomes a text of its own name, "T:" before it and "{0}" after it. A label
    // thus tells which key was used and whether a value was filled in: "T:club_cancel{0}" was
    // given none, while "T:propose_notify_receivedanna" was given "anna".
    lv::test::UseTexts(lv::test::MarkedTexts(
        {"friend_send_add_request", "friend_accept_request", "friend_cancel_request", "friend_remove",
         "community_confirm_unfriend", "community_confirm_unfriend_desc", "community_confirm_cancel_friend_request",
         "club_send_join_request", "club_cancel", "club_join_failed", "club_join_success", "marriage_request",
         "propose_notify_target_not_available", "propose_notify_need_ring", "propose_notify_target_not_present",
         "propose_notify_received", "my_room", "club", "marriage_room", "rockPaperScissors", "ok", "cancel"},
        "T:", "{0}"));
    BuildScreen();
  }
  // The screen with its one request menu, made anew.
  void BuildScreen() {
    // SetUp has already built a screen when a test calls this again. The old one is destroyed at
    // once, so two sets of menus never stand side by side.
    if (root) lv::engine::Object::DestroyImmediate(root);
    root = lv::engine::GameObject::Create("UserProfile");
    root->AddComponent<lv::engine::RectTransform>();
    scene = root->AddComponent<P::UserProfileScene>();
    scene->overlayPopupObject = lv::engine::GameObject::Create("OverlayPopup", root->transform());
    travel = AddMenu<P::Travel>("Travel");
    challenge = AddMenu<P::Challenge>("Challenge");
    request = AddMenu<P::Request>("Request");
  }
  // Puts the button on the menu's own object and the entries on a child, which serves both as the
  // SelectionNodes component and as the container of its nodes. Works for any component with the
  // members button and selectionNodes.
  template <class T>
  T* AddMenu(const char* name) {
    auto* object = lv::engine::GameObject::Create(name, root->transform());
    object->AddComponent<lv::engine::RectTransform>();
    T* component = object->AddComponent<T>();
    component->button = object->AddComponent<lv::engine::ui::Button>();
    auto* menu = lv::engine::GameObject::Create("Menu", object->transform());
    menu->AddComponent<lv::engine::RectTransform>();
    component->selectionNodes = menu->AddComponent<P::SelectionNodes>();
    component->selectionNodes->nodeContainer = menu->transform();
    // The scene fills the components in this list while it initialises, which is why tests can
    // read the labels right after Open without calling Fill.
    scene->profileComponents.emplace_back(component);
    return component;
  }
  template <class T>
  static std::vector<std::string> Labels(T* component) {
    std::vector<std::string> labels;
    for (const auto& node : component->selectionNodes->selectionNodes) labels.push_back(Label(node.Get()));
    return labels;
  }
  void TearDown() override {
    // The screen goes first, while the texts and managers it was filled from are still in place.
    if (root) lv::engine::Object::DestroyImmediate(root);
    lv::test::ResetTexts();
    ClubManager::ResetForTests();
    MarriageManager::ResetForTests();
    ProfileContentFixture::TearDown();
  }
  // Fetches the account from the server on each call, so metadata has to be written before it.
  // Tests that open a profile a second time call BuildScreen first, to start from a scene that has
  // not initialised yet. The ASSERTs leave only this helper, not the calling test.
  void Open(const std::string& userId) {
    std::optional<AccountBulk> account = Await(NetworkService::GetAccount(userId));
    ASSERT_TRUE(account);
    account->Initialize();
    TargetProfileData::SetData(std::move(*account), nullptr);
    scene->PreInitailize();
    ASSERT_TRUE(TickUntilReal([this] { return scene->IsInitialized(); }));
  }
  template <class T>
  static P::SelectionNode* Entry(T* component, std::size_t index) {
    const auto& nodes = component->selectionNodes->selectionNodes;
    return index < nodes.size() ? nodes[index].Get() : nullptr;
  }
  // The same for the request menu, where index 0 is the friend entry, 1 the club entry and 2 the
  // engagement entry.
  P::SelectionNode* Entry(std::size_t index) {
    const auto& nodes = request->selectionNodes->selectionNodes;
    return index < nodes.size() ? nodes[index].Get() : nullptr;
  }
  static std::string Label(P::SelectionNode* node) {
    return node != nullptr && node->valueText ? node->valueText->text() : std::string("<none>");
  }
  static bool Shown(P::SelectionNode* node) { return node != nullptr && node->gameObject()->activeSelf(); }
  // Waits until neither overlay is shown, then ticks three more frames so that what follows the
  // action can reach the labels.
  void Settle() {
    ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown() && !NavigatorState::IsClearOverlayShown(); }));
    Ticks(3);
  }
  // Taps an entry; confirms the question it asks, when it asks one.
  void Tap(P::SelectionNode* node) {
    ASSERT_NE(node, nullptr);
    // Cleared first, so that an empty question after the tap means that none was asked.
    question.clear();
    ASSERT_TRUE(node->Button->Click());
    // A popup with OnConfirm is a question, and its text is read before the confirmation closes
    // it. A popup without one is a plain message and is left open for the test to read.
    if (NavigatorState::IsPopupShowing() && NavigatorState::AlertPopup().alertPopupData().OnConfirm) {
      question = AlertMessage();
      ASSERT_TRUE(NavigatorState::ConfirmPopup());
    }
    Settle();
  }
  // Reads only the newest notice, and gives an empty string when there has been none.
  std::string LastNotice() {
    const auto& notices = NavigatorState::Notices();
    return notices.empty() ? std::string() : notices.back().text;
  }
  // The club's name starts with the server's club mark. The join test relies on this club not
  // admitting a player at once: a request to it ends in the state JoinRequest.
  gs::Group NewClub(const gs::Session& leader) {
    return lv::test::WorldClub(server, leader.UserId, std::string(Server::kClubMark) + "Pond", {}, false);
  }

  // These pointers belong to the screen's object tree and are set anew by BuildScreen. An entry
  // taken from a menu before that call is gone after it and must be fetched again.
  lv::engine::GameObject* root = nullptr;
  P::UserProfileScene* scene = nullptr;
  P::Travel* travel = nullptr;
  P::Challenge* challenge = nullptr;
  P::Request* request = nullptr;
  std::string question;
};

TEST_F(ActionMenus, TheTravelMenuOffersTheShownPlayersRoomClubAndMaritalHouse) {
  const gs::Session anna = Other("anna");
  struct Case {
    const char* what;
    bool club;
    bool married;
    std::vector<std::string> entries;
  };
  // The own room is offered in each case and comes first; the club stands before the marital house
  // when both are there.
  const Case cases[] = {
      {"neither", false, false, {"T:my_room{0}"}},
      {"a club", true, false, {"T:my_room{0}", "T:club{0}"}},
      {"a marriage", false, true, {"T:my_room{0}", "T:marriage_room{0}"}},
      {"both", true, true, {"T:my_room{0}", "T:club{0}", "T:marriage_room{0}"}},
  };
  for (const Case& c : cases) {
    // Both members are written in each case because the account outlives it. Without the empty
    // object, the case "a marriage" would still find club-1 from the case "a club" and list three
    // entries instead of two.
    SetMetadataMember(anna.UserId, "club",
                      c.club ? boost::json::value(boost::json::object{{"clubUid", "club-1"}}) : boost::json::object{});
    SetMetadataMember(anna.UserId, "marry",
                      boost::json::object{{"State", c.married ? 2 : 0}, {"marryUid", c.married ? "m1" : ""}});
    BuildScreen();
    Open(anna.UserId);
    EXPECT_EQ(Labels(travel), c.entries) << c.what;
    EXPECT_TRUE(travel->button->interactable()) << c.what;
  }
}

TEST_F(ActionMenus, TheTravelButtonIsClosedToBlockedAndDeveloperPlayersUnlessTheLocalPlayerIsADeveloper) {
  const gs::Session anna = Other("anna");
  struct Case {
    const char* what;
    bool blocked;
    bool targetIsGameMaster;
    bool localIsDeveloper;
    bool enabled;
  };
  // The button is open when the local player is a developer, or when the target is neither blocked
  // nor a game master. A blocked target seen by a developer is therefore open, and the same target
  // seen by an ordinary player is closed.
  const Case cases[] = {
      {"an ordinary player", false, false, false, true},
      {"a blocked player", true, false, false, false},
      {"a blocked player seen by a developer", true, false, true, true},
      {"a game master", false, true, false, false},
      {"a game master seen by a developer", false, true, true, true},
  };
  for (const Case& c : cases) {
    // The target's flag travels through the server with the account, so it is written before Open,
    // unlike the two local values set after it.
    SetMetadataMember(anna.UserId, "isGameMaster", c.targetIsGameMaster);
    BuildScreen();
    Open(anna.UserId);
    PlayerData::PlayerInfo.IsCustomerService = c.localIsDeveloper;
    TargetProfileData::FriendState = c.blocked ? CommunitySubtype::block : CommunitySubtype::normal;
    // The enablement is worked out when the menu is filled. Open has already filled it with the
    // former values, so it is filled again after the change.
    Fill(travel);
    EXPECT_EQ(travel->button->interactable(), c.enabled) << c.what;
    // The player data is static, so the flag is taken back before the next case opens its screen
    // and before another test runs.
    PlayerData::PlayerInfo.IsCustomerService = false;
  }
}

TEST_F(ActionMenus, WhileWorkingOrInAMinigameTravelDuelAndProposalAreRefusedAndTheProfileStaysOpen) {
  const gs::Session anna = Other("anna");
  Open(anna.UserId);
  // Replaces the fixture's texts, this time without the "{0}" at the end, so the notices below are
  // expected without it.
  lv::test::UseTexts(lv::test::MarkedTexts({"noti_unable_travel", "noti_unable_rps", "my_room"}, "T:"));
  // The message is shared state; it is remembered here and put back after the loop.
  const MainGameMessage before = MainGameMessageState::CurrentMessage();
  for (const MainGameMessage state : {MainGameMessage::Working, MainGameMessage::Minigame}) {
    MainGameMessageState::SetCurrentMessage(state);
    ASSERT_FALSE(travel->selectionNodes->selectionNodes.empty());
    ASSERT_TRUE(Entry(travel, 0)->Button->Click());
    EXPECT_EQ(LastNotice(), "T:noti_unable_travel");
    // Called directly, since the challenge menu has no entries while the shown player is not in
    // the match.
    challenge->InviteToPlayRps();
    EXPECT_EQ(LastNotice(), "T:noti_unable_rps");
    // The notice alone would not prove the refusal; an empty id shows that no invitation went out
    // either.
    EXPECT_TRUE(InvitationControl::Instance().rpsInvitationController.LastInvitedUserId().empty());
    EXPECT_TRUE(TargetProfileData::IsShown());
  }
  MainGameMessageState::SetCurrentMessage(before);
}

TEST_F(ActionMenus, WithoutTheShownPlayerInTheMatchTheChallengeIsDisabledAndHasNoMenu) {
  const gs::Session anna = Other("anna");
  Open(anna.UserId);
  EXPECT_FALSE(challenge->button->interactable());
  EXPECT_TRUE(challenge->selectionNodes->selectionNodes.empty());
  // With no listener the button would do nothing even if something enabled it.
  EXPECT_EQ(challenge->button->onClick.GetListenerCount(), 0u);
}

TEST_F(ActionMenus, TheMenuHasFriendClubAndMarriageInOrderAndIsDisabledOnTheOwnProfile) {
  Open(session.UserId);
  EXPECT_FALSE(request->button->interactable());
  // The own profile closes the button but still fills the menu. The size counts the nodes whether
  // they are shown or hidden.
  ASSERT_EQ(request->selectionNodes->selectionNodes.size(), 3u);
  EXPECT_EQ(Label(Entry(1)), "T:club_send_join_request{0}");
  EXPECT_EQ(Label(Entry(2)), "T:marriage_request{0}");
}

TEST_F(ActionMenus, AnotherPlayersMenuTogglesAndABlockedPlayersIsDisabled) {
  const gs::Session anna = Other("anna");
  Open(anna.UserId);
  EXPECT_TRUE(request->button->interactable());
  ASSERT_EQ(request->selectionNodes->selectionNodes.size(), 3u);
  EXPECT_FALSE(request->selectionNodes->IsShow());
  // The button both opens and closes the menu, which starts closed.
  ASSERT_TRUE(request->button->Click());
  EXPECT_TRUE(request->selectionNodes->IsShow());
  ASSERT_TRUE(request->button->Click());
  EXPECT_FALSE(request->selectionNodes->IsShow());

  // The block is set only in the client's data, and the menu is filled again because the button is
  // judged on filling, not when the state changes.
  TargetProfileData::FriendState = CommunitySubtype::block;
  Fill(request);
  EXPECT_FALSE(request->button->interactable());
}

TEST_F(ActionMenus, TheFriendFacesFollowASentRequestItsCancelAnAcceptanceAndARemoval) {
  const gs::Session anna = Other("anna");
  Open(anna.UserId);
  // The same node is kept through the request and its cancel: the menu changes its face in place
  // instead of making a new entry.
  P::SelectionNode* entry = Entry(0);
  EXPECT_EQ(Label(entry), "T:friend_send_add_request{0}");

  Tap(entry);
  // The client and the server name the same step differently: pending here is InviteSent there.
  // Both are checked, so a label changed without the request reaching the server would fail.
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::pending);
  EXPECT_EQ(server.AdminGetFriendState(session.UserId, anna.UserId), gs::FriendState::InviteSent);
  EXPECT_EQ(Label(entry), "T:friend_cancel_request{0}");

  Tap(entry);
  // The name takes the place of "{0}" in the question; for the name anna it ends in "requestanna".
  // Sending asked no question, but cancelling does.
  EXPECT_EQ(question, "T:community_confirm_cancel_friend_request" + TargetProfileData::Username());
  EXPECT_FALSE(server.AdminGetFriendState(session.UserId, anna.UserId).has_value());
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::normal);
  EXPECT_EQ(Label(entry), "T:friend_send_add_request{0}");

  // Anna asks; her profile opened again offers the acceptance.
  server.AddFriends(anna, {session.UserId}, {});
  // Anna's request was made straight on the server, so the client has to reload its friends before
  // the profile opens; the state request is expected right after Open.
  Await(PlayerSocial::Community().UpdateFriendsData());
  BuildScreen();
  Open(anna.UserId);
  // BuildScreen destroyed the former node, so the entry is fetched from the new menu.
  entry = Entry(0);
  ASSERT_EQ(TargetProfileData::FriendState, CommunitySubtype::request);
  EXPECT_EQ(Label(entry), "T:friend_accept_request{0}");

  Tap(entry);
  EXPECT_EQ(server.AdminGetFriendState(session.UserId, anna.UserId), gs::FriendState::Friend);
  EXPECT_EQ(Label(entry), "T:friend_remove{0}");

  Tap(entry);
  EXPECT_EQ(question, "T:community_confirm_unfriend_desc" + TargetProfileData::Username());
  // No value means no relation at all, so the removal leaves neither a friend nor a request
  // behind.
  EXPECT_FALSE(server.AdminGetFriendState(session.UserId, anna.UserId).has_value());
  EXPECT_EQ(Label(entry), "T:friend_send_add_request{0}");
}

TEST_F(ActionMenus, TheClubEntrySendsAJoinRequestAndWithdrawsIt) {
  const gs::Session anna = Other("anna");
  const gs::Group club = NewClub(anna);
  // The club exists on the server, but the entry learns of it from the shown player's metadata, so
  // both have to name the same id.
  SetMetadataMember(anna.UserId, "club", boost::json::object{{"clubUid", club.Id}});
  Open(anna.UserId);
  P::SelectionNode* entry = Entry(1);
  ASSERT_TRUE(Shown(entry));
  EXPECT_EQ(Label(entry), "T:club_send_join_request{0}");

  // Clicked without Tap, which looks for a popup right after the click. This one is a message
  // about the outcome, so the test ticks until it appears.
  ASSERT_TRUE(entry->Button->Click());
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  EXPECT_EQ(AlertMessage(), "T:club_join_success{0}");
  DismissAlerts();
  // The server lists a request among the player's groups, so one group does not yet mean
  // membership; the state tells them apart.
  const auto groups = server.AdminListUserGroups(session.UserId).UserGroups;
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].State, gs::GroupUserState::JoinRequest);
  // The player's club is reloaded after the message.
  EXPECT_TRUE(TickUntilReal([&] { return Label(entry) == "T:club_cancel{0}"; })) << Label(entry);

  // The withdrawal is awaited in two steps, first on the server and then on the label, because the
  // client's club data may follow later.
  ASSERT_TRUE(entry->Button->Click());
  ASSERT_TRUE(TickUntilReal([&] { return server.AdminListUserGroups(session.UserId).UserGroups.empty(); }));
  EXPECT_TRUE(TickUntilReal([&] { return Label(entry) == "T:club_send_join_request{0}"; })) << Label(entry);
  EXPECT_TRUE(server.AdminListUserGroups(session.UserId).UserGroups.empty());

  // A refused request keeps the join face and says so.
  // The local player now belongs to a club on the server.
  lv::test::WorldClub(server, Other("bea").UserId, std::string(Server::kClubMark) + "Hill", {session.UserId});
  // The client still shows the join face, since the membership was made on the server without it.
  // The tap therefore asks to join again instead of cancelling.
  ASSERT_TRUE(entry->Button->Click());
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  EXPECT_EQ(AlertMessage(), "T:club_join_failed{0}");
  DismissAlerts();
  EXPECT_EQ(Label(entry), "T:club_send_join_request{0}");
}

TEST_F(ActionMenus, TheClubEntryHidesWithoutAShownClubAndForAPlayerWithAClub) {
  const gs::Session anna = Other("anna");
  const gs::Group club = NewClub(anna);
  struct Case {
    const char* what;
    bool shownClub;
    bool ownClub;
    bool waiting;
    bool shown;
  };
  // The entry is shown only when the target has a club, the local player has none and no waiting
  // time is running. In the third case there is no own club, yet the hour still to wait hides the
  // entry.
  const Case cases[] = {
      {"no club shown", false, false, false, false},
      {"a club of the own", true, true, false, false},
      {"the wait after leaving a club", true, false, true, false},
      {"a club to ask", true, false, false, true},
  };
  for (const Case& c : cases) {
    SetMetadataMember(anna.UserId, "club", c.shownClub ? boost::json::value(boost::json::object{{"clubUid", club.Id}})
                                                       : boost::json::value(boost::json::object{}));
    // Each case gets a fresh object, so the club id of the second case does not reach the third.
    // It is put in place before Open, where the entry's visibility is decided.
    auto own = std::make_shared<PlayerClubInfo>();
    if (c.ownClub) own->ClubUid = "own-club";
    if (c.waiting) own->AvailableAt = TimeUtils::Now().AddHours(1);
    PlayerData::PlayerInfo.Club = own;
    BuildScreen();
    Open(anna.UserId);
    EXPECT_EQ(Shown(Entry(1)), c.shown) << c.what;
  }
}

TEST_F(ActionMenus, TheEngagementEntryHidesForAMarriedPlayerAndTellsWhatStandsInTheWay) {
  const gs::Session anna = Other("anna");
  SetMetadataMember(anna.UserId, "marry", boost::json::object{{"State", 2}, {"marryUid", "m1"}});
  Open(anna.UserId);
  EXPECT_FALSE(Shown(Entry(2))) << "a married target";

  // The state 2 above hid the entry; with 0 it is offered again on a newly built screen.
  SetMetadataMember(anna.UserId, "marry", boost::json::object{{"State", 0}});
  BuildScreen();
  Open(anna.UserId);
  P::SelectionNode* entry = Entry(2);
  ASSERT_TRUE(Shown(entry));
  // The alpha is checked only where the entry has an image. It stands for being allowed to propose
  // even without a ring, as the ring is judged only at the tap.
  auto* image = entry->gameObject()->GetComponent<lv::engine::ui::Image>();
  if (image != nullptr) {
    EXPECT_FLOAT_EQ(image->color().a, P::UserProfileMarry::ButtonAlphaCanPropose);
  }
  ASSERT_TRUE(entry->Button->Click());
  EXPECT_EQ(LastNotice(), "T:propose_notify_need_ring{0}") << "no ring";
  EXPECT_TRUE(TargetProfileData::IsShown()) << "the profile stays open";

  // The marriage of either side is judged first.
  P::UserProfileMarry marry;
  ::Lumaville::Metadata target;
  // The local player still has no ring, so the ring notice would come here if the ring were judged
  // before the marriage. The state 1 blocks the proposal just as being married does.
  target.Marry.State = 1;
  marry.SetTargetMarryState(target);
  P::UserProfileMarry::TapAction action;
  // The refusal is handed back as an action, and the notice is told when that action runs.
  EXPECT_FALSE(marry.CanEngage(action));
  ASSERT_TRUE(action);
  action();
  EXPECT_EQ(LastNotice(), "T:propose_notify_target_not_available{0}");
}

TEST_F(ActionMenus, AReceivedEngagementRequestIsKeptAndToldAndABadOneDropped) {
  ServerMessage push;
  push.type = OpCodeType::ServerPush;
  push.code = 401;
  push.data = "{\"senderName\":\"anna\",\"senderUserId\":\"u-anna\"}";
  // The handler is called directly with a message put together here, so no second client has to
  // propose.
  MarriageManager::OnEngageRequestReceived(push);
  EXPECT_EQ(MarriageManager::LastEngageRequest().senderUserId, "u-anna");
  EXPECT_EQ(LastNotice(), "T:propose_notify_receivedanna");

  // One text is no JSON at all, the other is valid but lacks senderUserId. Neither may replace or
  // clear the request already kept, so anna's id stays.
  for (const char* bad : {"not json", "{\"senderName\":\"bea\"}"}) {
    push.data = bad;
    MarriageManager::OnEngageRequestReceived(push);
    EXPECT_EQ(MarriageManager::LastEngageRequest().senderUserId, "u-anna") << bad;
  }
}

}  // namespace
}  // namespace Lumaville::profile_test
