// The profile scene's passes with test components: the target data first, then the pre-init, main
// and post-init components strictly in order, each registered under its value; a faulting
// component is logged and left out while the others still run; refreshes by value; the close
// record and the reset when the screen goes. Also the update requests of the own profile.
#include "social/profile/user_profile_scene.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "profile_fixture.hpp"
#include "social/profile/update_profile.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"
#include "data/records/community_records.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/friend.hpp"

namespace Lumaville::profile_test {
namespace {

using Profile::BaseProfileComponent;
using Profile::ProfileComponentValue;
using Profile::UserProfileScene;

// One list shared by all test components, so their entries show the order across components. It
// outlives a test, which is why SetUp clears it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Records its steps as "<step>:<name>" and faults where told; each step awaits one frame.
class TestComponent final : public lv::engine::Cloneable<TestComponent, BaseProfileComponent> {
 public:
  ProfileComponentValue value = ProfileComponentValue::Level;
  // The fault is thrown after the awaited frame, so it surfaces from a resumed task and not from
  // the first call. The log entry is written before that, so a step that faults still leaves its
  // line.
  bool faultInit = false;
  bool faultSet = false;

  ProfileComponentValue ProfileComponent() const override { return value; }
  lv::engine::Task<void> InitializeAsync() override {
    Log().push_back("init:" + gameObject()->name());
    co_await lv::engine::NextFrame();
    if (faultInit) throw std::runtime_error("init fault");
  }
  lv::engine::Task<void> SetValueAsync() override {
    // The shown user's name goes into the entry, which proves that the target data was in place
    // when the component was filled.
    Log().push_back("set:" + gameObject()->name() + ":" + TargetProfileData::Username());
    co_await lv::engine::NextFrame();
    if (faultSet) throw std::runtime_error("set fault");
  }
  void Dispose() override { Log().push_back("dispose:" + gameObject()->name()); }
  // Refresh and Overlay let a test trigger from outside the requests that a component makes of its
  // scene.
  void Refresh(std::vector<ProfileComponentValue> values) { updateComponentValues(std::move(values)); }
  void Overlay(bool on) { setOverlayPopup(on); }
};

// Builds the scene by hand instead of going through the navigator. A test adds its components to
// the passes and hands over an account, then calls PreInitailize and waits for Settled; destroying
// root stands for the screen going away.
class ProfileScene : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    saveStore.emplace(saveDir.Path());  // the screen's open sound reads the sound settings
    Log().clear();
    root = lv::engine::GameObject::Create("UserProfile");
    scene = root->AddComponent<UserProfileScene>();
    scene->overlayPopupObject = lv::engine::GameObject::Create("OverlayPopup", root->transform());
    // Starts inactive so that a later switch to active is a visible change.
    scene->overlayPopupObject->SetActive(false);
  }
  void TearDown() override {
    // A test that destroys the screen itself sets root to null, otherwise it would be destroyed a
    // second time here. The save store is released after the screen that reads from it.
    if (root) lv::engine::Object::DestroyImmediate(root);
    saveStore.reset();
    ProfileFixture::TearDown();
  }
  TestComponent* Add(UserProfileScene::Components& pass, const std::string& name, ProfileComponentValue value) {
    // The object's name is what the log entries carry, so names are kept distinct wherever a test
    // checks the order.
    auto* component = lv::engine::GameObject::Create(name, root->transform())->AddComponent<TestComponent>();
    // Has to be set before the passes run, because the scene registers the component under this
    // value.
    component->value = value;
    pass.emplace_back(component);
    return component;
  }
  // Another player's account, as the opener hands it over.
  void ShowOther(const gs::Session& other, TargetProfileData::OnCloseCallback onClose = nullptr) {
    std::optional<AccountBulk> account = Await(NetworkService::GetAccount(other.UserId));
    // A failed ASSERT leaves this helper and not the calling test, which then carries on to its
    // own checks.
    ASSERT_TRUE(account);
    // The account is initialised before it is moved into the target data, so the local copy is not
    // to be used after that.
    account->Initialize();
    TargetProfileData::SetData(std::move(*account), std::move(onClose));
  }
  bool Settled() {
    // The passes advance with the frames, so the test has to tick until the scene reports the end
    // of its initialisation.
    return TickUntilReal([this] { return scene->IsInitialized(); });
  }

  lv::engine::GameObject* root = nullptr;
  UserProfileScene* scene = nullptr;
  lv::test::TempDataDir saveDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  int closeCount = 0;
  // Starts as true so that false after closing proves that the callback ran and was given no
  // record.
  bool closeHadRecord = true;
};

TEST_F(ProfileScene, PassesRunInOrderAndAFaultingComponentIsLeftOut) {
  const gs::Session anna = Other("anna");
  // The invitation goes out from the local player, which is why the friend state below is expected
  // as pending.
  server.AddFriends(session, {anna.UserId}, {});
  Add(scene->preInitProfileComponents, "name", ProfileComponentValue::PlayerName);
  // Shares its value with the working "level" component, so the registered count shows whether
  // just the faulty one was left out.
  TestComponent* broken = Add(scene->profileComponents, "broken", ProfileComponentValue::Level);
  broken->faultInit = true;
  Add(scene->profileComponents, "level", ProfileComponentValue::Level);
  TestComponent* badValue = Add(scene->profileComponents, "club", ProfileComponentValue::Club);
  badValue->faultSet = true;
  Add(scene->postInitProfileComponents, "fav", ProfileComponentValue::FavoriteItems);
  Add(scene->postInitProfileComponents, "fav2", ProfileComponentValue::FavoriteItems);
  ShowOther(anna);
  lv::test::LogCapture logs;
  scene->PreInitailize();
  ASSERT_TRUE(Settled());
  const std::string shown = TargetProfileData::Username();
  // Although each step waits a frame, a component's set comes before the next one's init, so
  // nothing overlaps. "broken" has no set entry because its init failed; "club" has one because it
  // logs before it throws.
  EXPECT_EQ(Log(), (std::vector<std::string>{"init:name", "set:name:" + shown, "init:broken", "init:level",
                                             "set:level:" + shown, "init:club", "set:club:" + shown, "init:fav",
                                             "set:fav:" + shown, "init:fav2", "set:fav2:" + shown}));
  EXPECT_TRUE(logs.Contains("init fault"));
  EXPECT_TRUE(logs.Contains("set fault"));
  EXPECT_EQ(scene->mapProfileComponent[ProfileComponentValue::Level].size(), 1u) << "the broken one is not registered";
  // A fault while filling also keeps a component out of the map. The subscript creates an empty
  // list for a missing key, so the check holds whether the key is absent or its list is empty.
  EXPECT_TRUE(scene->mapProfileComponent[ProfileComponentValue::Club].empty());
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::pending) << "the local player's invitation";
  EXPECT_EQ(TargetProfileData::FollowState, CommunitySubtype::normal);
  EXPECT_EQ(TargetProfileData::SkinId, anna.UserId + "_Profile");
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());

  // A refresh by value: every registered component of each value, in order, a value twice fills twice.
  Log().clear();
  auto* fav = static_cast<TestComponent*>(scene->postInitProfileComponents[0].Get());
  // Vip has no component and is passed over. The count is 2 for FavoriteItems, 0 for Vip, 1 for
  // Level and 2 for FavoriteItems again, which makes the 5 entries awaited below.
  fav->Refresh({ProfileComponentValue::FavoriteItems, ProfileComponentValue::Vip, ProfileComponentValue::Level,
                ProfileComponentValue::FavoriteItems});
  // Checked before any tick: the overlay has to be up as soon as the refresh is requested.
  EXPECT_TRUE(NavigatorState::IsClearOverlayShown());
  ASSERT_TRUE(TickUntilReal([] { return Log().size() == 5; }));
  // The fifth entry is logged before that component's awaited frame, so the refresh is still
  // running when the count is reached. The extra ticks let it finish and take the overlay down.
  Ticks(3);
  EXPECT_EQ(Log(), (std::vector<std::string>{"set:fav:" + shown, "set:fav2:" + shown, "set:level:" + shown,
                                             "set:fav:" + shown, "set:fav2:" + shown}));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  fav->Overlay(true);
  EXPECT_TRUE(scene->overlayPopupObject->activeSelf());
}

TEST_F(ProfileScene, TheCloseRecordGoesToTheOpenerAndTheTargetDataIsReset) {
  const gs::Session anna = Other("anna");
  Add(scene->profileComponents, "level", ProfileComponentValue::Level);
  // The callback runs while the screen is being destroyed and writes through these pointers into
  // the fixture, which outlives the screen.
  int* closes = &closeCount;
  bool* gotRecord = &closeHadRecord;
  ShowOther(anna, [closes, gotRecord](std::shared_ptr<const CommunityUI::CommunityActionData> record) {
    ++*closes;
    *gotRecord = record != nullptr;
  });
  EXPECT_FALSE(TargetProfileData::IsSelf());
  scene->PreInitailize();
  ASSERT_TRUE(Settled());
  // Gives the reset something to remove; without an entry the check for an empty map would prove
  // nothing.
  TargetProfileData::EditorComponents[ProfileComponentValue::FrameLevel] = "fl1";

  lv::engine::Object::DestroyImmediate(root);
  // Tells TearDown that the screen is already gone.
  root = nullptr;
  EXPECT_EQ(Log().back(), "dispose:level");
  EXPECT_EQ(closeCount, 1);
  EXPECT_FALSE(closeHadRecord) << "nothing changed: no record";
  EXPECT_TRUE(TargetProfileData::EditorComponents.empty());
  EXPECT_FALSE(TargetProfileData::SkinId);
  // The account kept in the target data is still anna's, so IsSelf cannot rest on comparing user
  // ids alone: with no profile showing it answers true.
  EXPECT_TRUE(TargetProfileData::IsSelf()) << "none shows";
  EXPECT_EQ(TargetProfileData::UserId(), anna.UserId) << "the account stays until the next opening";
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::normal);
}

TEST_F(ProfileScene, OneRecordCarriesTheLastFriendAndFollowChangeToTheOpener) {
  const gs::Session anna = Other("anna");
  std::shared_ptr<const CommunityUI::CommunityActionData> received;
  auto* slot = &received;
  ShowOther(anna, [slot](std::shared_ptr<const CommunityUI::CommunityActionData> record) { *slot = record; });
  scene->PreInitailize();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::normal);

  // The state goes from normal to pending and back to normal. The record keeps the last step,
  // pending to normal, so a change that cancels out is still reported to the opener.
  TargetProfileData::SetActionFriendData(CommunitySubtype::pending);  // an invitation sent
  // The follow change falls between the two friend changes, which shows that a later friend change
  // updates the same record without wiping the follow flags.
  TargetProfileData::SetFollowActionData(true, false);
  TargetProfileData::SetActionFriendData(CommunitySubtype::normal);  // and withdrawn
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::normal);

  lv::engine::Object::DestroyImmediate(root);
  root = nullptr;
  ASSERT_TRUE(received);
  EXPECT_EQ(received->UserId, anna.UserId);
  EXPECT_TRUE(received->IsUpdateFriendState);
  EXPECT_EQ(received->CurrentFriendState, CommunitySubtype::pending) << "the state before the last change";
  EXPECT_EQ(received->ReplaceFriendState, CommunitySubtype::normal);
  EXPECT_TRUE(received->IsAddFollowing);
  EXPECT_FALSE(received->IsRemoveFollowing);
  EXPECT_FALSE(TargetProfileData::actionData) << "reset";
}

TEST_F(ProfileScene, AFriendChangeMovesTheUserInTheLocalFriendLists) {
  const gs::Session anna = Other("anna");
  server.AddFriends(session, {anna.UserId}, {});  // the local player's invitation
  ShowOther(anna);
  scene->PreInitailize();
  ASSERT_TRUE(Settled());
  ASSERT_EQ(TargetProfileData::FriendState, CommunitySubtype::pending);
  // No request to the server is made by the test at this point, so the move between the lists has
  // to come from setting the state.
  TargetProfileData::SetActionFriendData(CommunitySubtype::friend_);  // as an accepted invitation
  Friend& friends = CommunityParts::Friends();
  EXPECT_EQ(friends.GetUserIdsBySubtype(CommunitySubtype::friend_), std::vector<std::string>{anna.UserId});
  EXPECT_TRUE(friends.GetUserIdsBySubtype(CommunitySubtype::pending).empty());
}

TEST_F(ProfileScene, TheOwnProfileIsReadAgainAndKeepsTheFriendState) {
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::unidentified) << "before the first load";
  Add(scene->profileComponents, "level", ProfileComponentValue::Level);
  AccountBulk own = AccountBulk::GetSelfAccount();
  own.InitSelfAccount();
  TargetProfileData::SetData(own, nullptr);
  // The server's record changes after the account was handed over, so "chef" can appear only if
  // the scene reads the own account again during its passes.
  SetMetadataMember(session.UserId, "career", boost::json::string("chef"));
  scene->PreInitailize();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(PlayerData::Metadata.Career, "chef") << "read again from the server";
  EXPECT_EQ(TargetProfileData::Metadata.Career, "chef");
  // The friend state is not loaded for the own profile, so it stays at the value it had before the
  // opening.
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::unidentified);
  EXPECT_TRUE(TargetProfileData::IsSelf());
}

TEST_F(ProfileScene, HoldBubblesShowForValuesOutsideTheIgnoredList) {
  struct Case {
    ProfileComponentValue value;
    bool shows;
  };
  for (const Case c : {Case{ProfileComponentValue::Level, true}, Case{ProfileComponentValue::Vip, true},
                       Case{ProfileComponentValue::Avatar, false}, Case{ProfileComponentValue::PlayerName, false},
                       Case{ProfileComponentValue::HeaderBarColor, false}, Case{ProfileComponentValue::None, false}}) {
    // The passes are not run here: the answer depends on the component's value alone.
    TestComponent* component = Add(scene->profileComponents, "c", c.value);
    EXPECT_EQ(component->IsShowDetail(), c.shows) << Profile::ProfileComponentName(c.value);
  }
  // Pins the size of the list, so adding or removing an ignored value has to be matched here.
  EXPECT_EQ(BaseProfileComponent::IgnoreOnHoldComponents().size(), 18u);
}

// ---- the update requests

class ProfileUpdate : public ProfileFixture {
 protected:
  boost::json::object LastPayload() {
    const auto log = server.RequestLog(gs::RpcOperation("update_profile"));
    // The last log entry is the newest request. With none sent the result is an empty object, on
    // which a lookup with at() throws and fails the test.
    return log.empty() ? boost::json::object() : boost::json::parse(log.back().payload).as_object();
  }
};

TEST_F(ProfileUpdate, AFieldUpdateSendsTheWholeRecordWithOneFieldNew) {
  // Two of the starting items: a favourite names an item the player holds.
  ASSERT_TRUE(Await(Profile::UpdateProfile::UpdateFavoriteItems({"con00001__", "csh00001__"})));
  // Taken after the favourites were saved, so the record to be carried over holds a list that is
  // not empty and its loss would show.
  const boost::json::object before = LastPayload();
  ASSERT_TRUE(Await(Profile::UpdateProfile::UpdateStatus("single")));
  const boost::json::object payload = LastPayload();
  // An update sends all 21 members, not just the changed one. A new member has to be added to this
  // count.
  ASSERT_EQ(payload.size(), 21u);
  for (const auto& [name, value] : payload) {
    if (name == "status") continue;
    EXPECT_EQ(value, before.at(name)) << name << " goes back as it was";
  }
  EXPECT_EQ(payload.at("status"), "single");
  EXPECT_EQ(payload.at("like"), (boost::json::array{"con00001__", "csh00001__"}));
  // The keys are checked exactly as the request spells them; correcting the spelling on one side
  // would break the match with the other.
  EXPECT_TRUE(payload.contains("backgroud") && payload.contains("avatarBackgroud") && payload.contains("subScribe"));
  EXPECT_EQ(PlayerData::Metadata.Profile.Status, "single") << "the answer is the player's metadata";
  EXPECT_EQ(TargetProfileData::Metadata.Profile.Status, "single") << "and the own profile's";

  // This update answers with the saved text, where UpdateStatus answers with a plain success
  // value. A failure gives an empty optional, as the next test shows.
  const std::optional<std::string> saved = Await(Profile::UpdateProfile::UpdateBloodType("AB"));
  EXPECT_EQ(saved, "AB");
}

TEST_F(ProfileUpdate, AFailedUpdateShowsTheFailureAndChangesNothing) {
  // Stores a known value first, so that the failed change to "married" can be seen to leave it
  // alone.
  ASSERT_TRUE(Await(Profile::UpdateProfile::UpdateStatus("single")));
  gs::Fault fault;
  // With -1 the fault is not used up by the first request, so both updates below run into it.
  fault.times = -1;
  server.InjectFault(gs::RpcOperation("update_profile"), fault);
  EXPECT_FALSE(AwaitDecliningRetries(Profile::UpdateProfile::UpdateStatus("married")));
  EXPECT_EQ(PlayerData::Metadata.Profile.Status, "single");
  EXPECT_FALSE(AwaitDecliningRetries(Profile::UpdateProfile::UpdateSelfIntroduction("hello")).has_value());
  EXPECT_FALSE(DismissAlerts().empty());
}

TEST_F(ProfileUpdate, TheEditorSendsItsChoicesAndTheSavedValueOfAChoiceItLacks) {
  ASSERT_TRUE(Await(Profile::UpdateProfile::UpdateStatus("single")));
  using C = ProfileComponentValue;
  // Five choices are set and the one for the header's text colour is left out on purpose, to reach
  // the fallback to the saved value.
  TargetProfileData::EditorComponents = {{C::FrameLevel, "fl2"}, {C::BackgroundAvatar, "ab2"},
                                         {C::FrameAvatar, "fa2"}, {C::BackgroundProfile, "bg2"},
                                         {C::HeaderBarColor, "c2"}};
  ASSERT_TRUE(Await(Profile::UpdateProfile::UpdateProfileFromEditor()));
  boost::json::object payload = LastPayload();
  EXPECT_EQ(payload.at("frameLevel"), "fl2");
  EXPECT_EQ(payload.at("avatarBackgroud"), "ab2");
  EXPECT_EQ(payload.at("frameAvatar"), "fa2");
  EXPECT_EQ(payload.at("backgroud"), "bg2");
  EXPECT_EQ(payload.at("headerBarColor"), "c2");
  EXPECT_EQ(payload.at("headerBarFrontColor"), "") << "no text colour chosen: the saved one";
  EXPECT_EQ(PlayerData::Metadata.Profile.FrameLevel, "fl2");

  // A copy, so building the request cannot alter the player's own profile.
  PlayerProfileInfo original = PlayerData::Metadata.Profile;
  const Profile::UpdateProfileRequest create = Profile::UpdateProfile::GetUpdateProfileCreateCharacterRequest(original, 2);
  // The expected request is a plain clone with the gender replaced, so comparing the two as a
  // whole shows that nothing else differs.
  Profile::UpdateProfileRequest expected = Profile::UpdateProfileRequest::ClonePlayerProfileInfo(original);
  expected.GenderInt = 2;
  EXPECT_EQ(create, expected);
}

}  // namespace
}  // namespace Lumaville::profile_test
