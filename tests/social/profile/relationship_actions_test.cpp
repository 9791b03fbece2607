// The follow, follower, block and chat components in the profile screen against the embedded world
// with two accounts: disabled on the own profile; a follow and an unfollow moving the shown count at
// once with the server's count read back; a block that drops the following, disables the follow and
// chat buttons and is recorded for the opener; an unblock that brings the follow face back.
#include "social/profile/relationship_actions.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/records/community_records.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "profile_content_fixture.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;

// Builds the profile scene by hand under one root object. SetUp wires the components, Open points
// the scene at an account, and PressAndConfirm drives a button through its question. The tests
// then compare three places that can disagree: the shown texts, the static TargetProfileData and
// the server's own records.
class RelationshipActions : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    // The follows, as the main scene's load makes them.
    ASSERT_TRUE(Await(NetworkService::ReconnectSocket()));
    Await(PlayerSocial::Community().Init());
    // The marks show how a text was used. A label set without an argument keeps its suffix, as in
    // "T:follow{0}", while the follow question has {0} replaced by the user name.
    lv::test::UseTexts(lv::test::MarkedTexts({"follow", "community_confirm_unfollow", "community_confirm_follow_desc",
                                              "block", "unblock", "noti_friend_blocked", "ok", "cancel"},
                                             "T:", "{0}"));
    root = lv::engine::GameObject::Create("UserProfile");
    root->AddComponent<lv::engine::RectTransform>();
    scene = root->AddComponent<P::UserProfileScene>();
    scene->overlayPopupObject = lv::engine::GameObject::Create("OverlayPopup", root->transform());
    follow = Add<P::Follow>("Follow");
    follow->image = Child<lv::engine::ui::Image>(follow, "Icon");
    follow->text = Child<lv::engine::ui::Text>(follow, "Label");
    follower = Add<P::Follower>("Follower");
    follower->text = Child<lv::engine::ui::Text>(follower, "Count");
    block = Add<P::Block>("Block");
    block->text = Child<lv::engine::ui::Text>(block, "Label");
    chat = Add<P::Chat>("Chat");
  }
  void TearDown() override {
    // Null when a test has already destroyed the scene to read its close record; the check keeps
    // it from being destroyed twice.
    if (root) lv::engine::Object::DestroyImmediate(root);
    lv::test::ResetTexts();
    ProfileContentFixture::TearDown();
  }

  // Types derived from BaseProfileButton also get a button on the same object. The test is an if
  // constexpr so that the assignment is not compiled for a type that has no such member.
  template <class T>
  T* Add(const char* name) {
    auto* object = lv::engine::GameObject::Create(name, root->transform());
    object->AddComponent<lv::engine::RectTransform>();
    T* component = object->AddComponent<T>();
    if constexpr (std::is_base_of_v<P::BaseProfileButton, T>) {
      component->button = object->AddComponent<lv::engine::ui::Button>();
    }
    // SetUp adds all four components here, so the list is complete before Open starts the scene.
    scene->profileComponents.emplace_back(component);
    return component;
  }
  template <class T>
  static T* Child(lv::engine::Component* parent, const char* name) {
    auto* object = lv::engine::GameObject::Create(name, parent->transform());
    object->AddComponent<lv::engine::RectTransform>();
    return object->AddComponent<T>();
  }
  // The account is read from the server at this moment, so metadata a test wants to see on the
  // screen has to be written before the call.
  void Open(const std::string& userId) {
    std::optional<AccountBulk> account = Await(NetworkService::GetAccount(userId));
    ASSERT_TRUE(account);
    account->Initialize();
    // The callback keeps the address of the fixture's field, so it must not run after the fixture
    // is gone. Destroying root in TearDown or earlier keeps to that.
    std::shared_ptr<const CommunityUI::CommunityActionData>* slot = &closeRecord;
    TargetProfileData::SetData(std::move(*account),
                               [slot](std::shared_ptr<const CommunityUI::CommunityActionData> record) { *slot = record; });
    scene->PreInitailize();
    ASSERT_TRUE(TickUntilReal([this] { return scene->IsInitialized(); }));
  }
  // Presses the button, confirms the question and waits for what it started.
  void PressAndConfirm(P::BaseProfileButton* component) {
    ASSERT_TRUE(component->button->Click());
    ASSERT_TRUE(NavigatorState::IsPopupShowing());
    // Read before the confirm, while the question is still the popup on the screen.
    question = AlertMessage();
    ASSERT_TRUE(NavigatorState::ConfirmPopup());
    // Both overlays have to be down before the work counts as finished; the ticks after it let the
    // components settle before a test reads them.
    ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown() && !NavigatorState::IsClearOverlayShown(); }));
    Ticks(3);
  }
  // Reads the stored metadata directly, past the client's own state. An account without a
  // followerCount gives 0, but one without a "profile" member throws from at().
  std::int64_t ServerFollowerCount(const std::string& userId) {
    const boost::json::object metadata = boost::json::parse(server.AdminGetAccount(userId)->User.Metadata).as_object();
    const boost::json::object& profile = metadata.at("profile").as_object();
    const boost::json::value* count = profile.if_contains("followerCount");
    return count ? count->to_number<std::int64_t>() : 0;
  }

  lv::engine::GameObject* root = nullptr;
  P::UserProfileScene* scene = nullptr;
  P::Follow* follow = nullptr;
  P::Follower* follower = nullptr;
  P::Block* block = nullptr;
  P::Chat* chat = nullptr;
  std::string question;
  // Empty until the scene reports its changes; the tests read it after destroying root.
  std::shared_ptr<const CommunityUI::CommunityActionData> closeRecord;
};

TEST_F(RelationshipActions, OnTheOwnProfileTheButtonsAreDisabledAndTheBlockHasNoAction) {
  Open(session.UserId);
  EXPECT_FALSE(follow->button->interactable());
  EXPECT_FALSE(block->button->interactable());
  EXPECT_FALSE(chat->button->interactable());
  EXPECT_EQ(block->button->onClick.GetListenerCount(), 0u);
  EXPECT_EQ(follower->text->text(), "0");
}

TEST_F(RelationshipActions, AFollowAndAnUnfollowMoveTheShownCountAtOnceAndTheServersCount) {
  const gs::Session anna = Other("anna");
  // The planted 41 does not match the real number of followers, which is none, so the two counts
  // can be told apart. After the follow the label goes from 41 to 42, while the server writes its
  // own count of 1.
  SetMetadataMember(anna.UserId, "profile", boost::json::object{{"followerCount", 41}});
  Open(anna.UserId);
  EXPECT_TRUE(follow->button->interactable());
  EXPECT_TRUE(chat->button->interactable());
  EXPECT_EQ(follow->text->text(), "T:follow{0}");
  EXPECT_EQ(follow->image->sprite(), "icon_infor_following");
  EXPECT_EQ(follower->text->text(), "41");

  PressAndConfirm(follow);
  EXPECT_EQ(question, "T:community_confirm_follow_desc" + TargetProfileData::Username());
  EXPECT_EQ(TargetProfileData::FollowState, CommunitySubtype::following);
  EXPECT_EQ(follower->text->text(), "42") << "shown at once";
  EXPECT_EQ(ServerFollowerCount(anna.UserId), 1) << "the world's own count";
  EXPECT_EQ(follow->text->text(), "T:community_confirm_unfollow{0}") << "the unfollow face";
  EXPECT_EQ(follow->image->sprite(), "icon_infor_unfollow");

  // The same button now takes the other path, because the follow state is "following": the label
  // returns from 42 to 41 and the server's count from 1 to 0.
  PressAndConfirm(follow);
  EXPECT_EQ(TargetProfileData::FollowState, CommunitySubtype::normal);
  EXPECT_EQ(follower->text->text(), "41");
  EXPECT_EQ(ServerFollowerCount(anna.UserId), 0);
  EXPECT_EQ(follow->text->text(), "T:follow{0}");

  lv::engine::Object::DestroyImmediate(root);
  // Cleared so that TearDown does not destroy the scene again.
  root = nullptr;
  ASSERT_TRUE(closeRecord);
  EXPECT_FALSE(closeRecord->IsAddFollowing) << "the last change: removed";
  EXPECT_TRUE(closeRecord->IsRemoveFollowing);
}

TEST_F(RelationshipActions, ABlockDropsTheFollowingDisablesFollowAndChatAndAnUnblockBringsFollowBack) {
  const gs::Session anna = Other("anna");
  Open(anna.UserId);
  // The block needs a following to drop, so one is made first; it raises the label of this new
  // account from 0 to 1.
  PressAndConfirm(follow);
  ASSERT_EQ(TargetProfileData::FollowState, CommunitySubtype::following);
  EXPECT_EQ(block->text->text(), "T:block{0}");

  PressAndConfirm(block);
  // Asked of the server itself, so it holds independently of the state the client keeps in
  // TargetProfileData.
  EXPECT_EQ(server.AdminGetFriendState(session.UserId, anna.UserId), gs::FriendState::Blocked);
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::block);
  EXPECT_EQ(TargetProfileData::FollowState, CommunitySubtype::normal) << "unfollowed first";
  EXPECT_EQ(ServerFollowerCount(anna.UserId), 0);
  EXPECT_EQ(follower->text->text(), "1") << "the count is not lowered by the block's unfollow";
  EXPECT_FALSE(follow->button->interactable());
  EXPECT_FALSE(chat->button->interactable());
  EXPECT_TRUE(block->button->interactable());
  EXPECT_EQ(block->text->text(), "T:unblock{0}");

  PressAndConfirm(block);
  // After the unblock the server holds no relation at all between the two accounts, which the
  // client shows as "normal".
  EXPECT_FALSE(server.AdminGetFriendState(session.UserId, anna.UserId).has_value());
  EXPECT_EQ(TargetProfileData::FriendState, CommunitySubtype::normal);
  EXPECT_TRUE(follow->button->interactable());
  EXPECT_EQ(follow->text->text(), "T:follow{0}") << "the following is not restored";
  EXPECT_TRUE(chat->button->interactable());
  EXPECT_EQ(block->text->text(), "T:block{0}");

  lv::engine::Object::DestroyImmediate(root);
  root = nullptr;
  ASSERT_TRUE(closeRecord);
  EXPECT_TRUE(closeRecord->IsUpdateFriendState);
  EXPECT_EQ(closeRecord->ReplaceFriendState, CommunitySubtype::normal);
  // Left over from the unfollow that the block made. The unblock does not take it back, so the
  // opener learns of both changes from one record.
  EXPECT_TRUE(closeRecord->IsRemoveFollowing);
}

}  // namespace
}  // namespace Lumaville::profile_test
