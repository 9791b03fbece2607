// The profile screen as the client builds it: the registered look, identity, value, relation and
// collection components made in the scene "UserProfile", every one of them initialised, registered and filled
// without a fault on the own profile and on another player's.
#include <gtest/gtest.h>

#include <string>

#include "content/in_game_color_const.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "profile_content_fixture.hpp"
#include "social/profile/profile_collections.hpp"
#include "social/profile/profile_identity.hpp"
#include "social/profile/profile_look.hpp"
#include "social/profile/relationship_actions.hpp"
#include "social/profile/selection_value_components.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;

class ProfileScreen : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    auto download = system->DownloadDependencies("g_Data");
    ASSERT_TRUE(Done(download));
    download.Release();
    Await(InGameColor::InGameColorConst::InitProfileColorData());
    ASSERT_TRUE(Await(GameDatabase::Instance().CharacterProfileDataContainer().InitAsync()));
    P::RegisterLookComponents();
    P::RegisterIdentityComponents();
    P::SelectionPopupComponent::RegisterFields();
    P::RegisterRelationshipActions();
    P::RegisterCollectionComponents();
    P::UserProfileScene::RegisterScene(*scenes);
  }
  void TearDown() override {
    P::UserProfileScene::ClearRegisteredComponents();
    InGameColor::InGameColorConst::ResetForTests();
    ProfileContentFixture::TearDown();
  }
  static std::size_t Registered(const P::UserProfileScene& profile) {
    std::size_t count = 0;
    for (const auto& [value, components] : profile.mapProfileComponent) count += components.size();
    return count;
  }
};

TEST_F(ProfileScreen, EveryRegisteredPartFillsOnTheOwnProfileAndOnAnothers) {
  const std::size_t parts = P::UserProfileScene::RegisteredComponentCount();
  ASSERT_EQ(parts, 24u);
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "own" : "another's");
    const std::string userId = own ? session.UserId : Other("anna").UserId;
    lv::test::LogCapture logs;
    P::UserProfileScene* profile = OpenProfileScreen(userId);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->preInitProfileComponents.size() + profile->profileComponents.size(), parts);
    EXPECT_EQ(Registered(*profile), parts) << "none left out by a fault";
    EXPECT_FALSE(logs.Contains("The profile component")) << "no component faulted";
    auto unload = scenes->UnloadScene("UserProfile");
    ASSERT_TRUE(TickUntilReal([&unload] { return unload->isDone(); }));
  }
}

// The screen's root is a widget, which the navigator gives a canvas to draw it on, and its panels
// and every part of them are widgets down from it: a part under a plain object would not be laid out
// on the screen.
TEST_F(ProfileScreen, TheScreenIsAWidgetFromItsRootToEveryPart) {
  P::UserProfileScene* profile = OpenProfileScreen(Other("anna").UserId);
  ASSERT_NE(profile, nullptr);
  const auto widget = [](const lv::engine::GameObject* object) {
    return dynamic_cast<const lv::engine::RectTransform*>(object->transform()) != nullptr;
  };
  EXPECT_TRUE(widget(profile->gameObject())) << "the navigator gives no canvas to a root that is no widget";
  ASSERT_TRUE(profile->mainPanel && profile->overlayPopupObject);
  for (const lv::engine::GameObject* panel : {profile->mainPanel.Get(), profile->overlayPopupObject.Get()}) {
    EXPECT_TRUE(widget(panel)) << panel->name();
  }
  for (int i = 0; i < profile->mainPanel->transform()->childCount(); ++i) {
    const lv::engine::GameObject* part = profile->mainPanel->transform()->GetChild(i)->gameObject();
    EXPECT_TRUE(widget(part)) << part->name();
  }
  auto unload = scenes->UnloadScene("UserProfile");
  ASSERT_TRUE(TickUntilReal([&unload] { return unload->isDone(); }));
}

}  // namespace
}  // namespace Lumaville::profile_test
