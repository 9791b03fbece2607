// The profile screen as the client builds it: the registered look, identity, value, relation and
// collection components made in the scene "UserProfile", every one of them initialised, registered and filled
// without a fault on the own profile and on another player's.
#include <gtest/gtest.h>

#include <string>

#include "content/in_game_color_const.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/game_object.hpp"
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

}  // namespace
}  // namespace Lumaville::profile_test
