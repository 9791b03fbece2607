// The profile's avatar: the shown player's avatar rendered in the profile pose, replaced on a
// refresh with the one shown before given back, the profile-frame effect of the shown player's
// skills made once under its point, and everything given back when the screen goes, a render
// still queued included. The effect's name is the last skill granting one, as a table.
#include "social/profile/profile_avatar.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game_database.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/skill_effect_data_container.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/ui/raw_image.hpp"
#include "profile_content_fixture.hpp"
#include "social/profile/target_profile_data.hpp"
#include "tests/avatar/avatar_fixture.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;
using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;

// Renders real avatars through a skin loader set up from a test skeleton, with the effect bundle
// downloaded and the skill table read from the source tree's master data. Each test picks the
// shown player's skills, builds an avatar component by hand and runs its initialise, set-value and
// dispose steps. The picture is then judged through its render texture and the effect through the
// children of its point. The loader is reached as a shared instance, so it must exist before an
// avatar renders and outlive the objects under the root.
class ProfileAvatar : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    // The effect prefabs are in this bundle, so it has to be there before an avatar asks for one.
    // The handle is released as soon as the download is known to have succeeded.
    auto download = system->DownloadDependencies("g_Vfx");
    ASSERT_TRUE(Done(download));
    download.Release();
    P::Avatar::RegisterTemplates();
    auto& skills = GameDatabase::Instance().SkillEffectDataContainer();
    const auto file = MasterdataBundle::SourceTreeFolder() / "Static" / "Skills.json";
    // The records have to be read in before InitAsync, which then prepares the container for
    // lookups by skill id.
    ASSERT_TRUE(skills.ReadSkillStorageData(
        lv::json::Parse<SkillEffectDataContainer::SkillRecords>(lv::engine::File::ReadAllText(file))));
    auto init = skills.InitAsync();
    ASSERT_TRUE(Completed(init));
    ASSERT_TRUE(init.GetResult());

    using namespace ::Orvenic::Hollowmere::Avatar;
    auto skeleton = lv::engine::skeleton::SkeletonData::Parse(TemplateJson());
    loader = lv::engine::GameObject::Create("AvatarSkinBuilder")->AddComponent<AvatarSkinLoadController>();
    loader->Initialize(skeleton, lv::engine::Material("Spine/Skeleton"),
                       std::make_shared<lv::engine::Material>(std::string(MaskPartAvatar::kBlitShaderName)), {},
                       std::make_shared<MapImages>());
    // Makes sure that the loader configured here is the shared instance, and not one left over
    // from another test.
    ASSERT_EQ(AvatarSkinLoadController::Instance(), loader);

    root = lv::engine::GameObject::Create("UserProfile");
    root->AddComponent<lv::engine::RectTransform>();
    ShowProfile(session.UserId);
    // Plain default avatar data is enough: the tests look at the picture's size and lifetime, not
    // at what it shows.
    TargetProfileData::Metadata.AvatarData = std::make_shared<AvatarData>();
  }
  void TearDown() override {
    // The root goes before the loader, so avatars under it are destroyed while the loader still
    // exists.
    if (root) lv::engine::Object::DestroyImmediate(root);
    if (loader) lv::engine::Object::DestroyImmediate(loader->gameObject());
    // The skill list is static and would otherwise bring its effect into the next test.
    TargetProfileData::SkillMeta.clear();
    ProfileContentFixture::TearDown();
  }
  // The component's references are set by hand. The effect point gets an object of its own, so its
  // child count is the number of effects and the picture is not counted.
  P::Avatar* MakeAvatar() {
    auto* object = lv::engine::GameObject::Create("Avatar", root->transform());
    object->AddComponent<lv::engine::RectTransform>();
    auto* avatar = object->AddComponent<P::Avatar>();
    auto* picture = lv::engine::GameObject::Create("Picture", object->transform());
    avatar->avatarRawImage = picture->AddComponent<lv::engine::ui::RawImage>();
    avatar->avatarVfxPoint = lv::engine::GameObject::Create("VfxPoint", object->transform())->transform();
    return avatar;
  }
  // Null when there is no texture or it is not a render texture. The shared pointer keeps the
  // object alive, so a test can still ask an old picture whether it was released.
  static std::shared_ptr<lv::engine::RenderTexture> Shown(P::Avatar* avatar) {
    return std::dynamic_pointer_cast<lv::engine::RenderTexture>(avatar->avatarRawImage->textureObject());
  }

  AvatarSkinLoadController* loader = nullptr;
  lv::engine::GameObject* root = nullptr;
};

TEST_F(ProfileAvatar, TheAvatarIsRenderedInTheProfilePoseAndARefreshReplacesItsPictureAndEffect) {
  // The first skill grants no profile frame and the second does, so the effect checked below comes
  // from the second.
  TargetProfileData::SkillMeta = {"skl_career1p", "skl_vip_frame01"};
  P::Avatar* avatar = MakeAvatar();
  auto init = avatar->InitializeAsync();
  ASSERT_TRUE(Completed(init));
  EXPECT_FALSE(avatar->avatarRawImage->enabled()) << "no picture before the render";
  auto set = avatar->SetValueAsync();
  ASSERT_TRUE(Completed(set));
  // Completion alone also covers a failed task; taking the result makes its exception surface
  // here.
  set.GetResult();
  const std::shared_ptr<lv::engine::RenderTexture> first = Shown(avatar);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(avatar->avatarRawImage->enabled());
  const auto& pose = AvatarSkinLoadController::mapPoseToTransform().at(::Orvenic::Hollowmere::Avatar::AvatarPoseType::profile);
  EXPECT_EQ(first->width(), pose.width);
  EXPECT_EQ(first->height(), pose.height);
  ASSERT_NE(avatar->avatarVfxObject, nullptr) << "the skill's profile-frame effect";
  EXPECT_EQ(avatar->avatarVfxObject->name(), "vfx_profile_frame01");
  EXPECT_EQ(avatar->avatarVfxPoint->childCount(), 1);

  auto again = avatar->SetValueAsync();
  ASSERT_TRUE(Completed(again));
  again.GetResult();
  ASSERT_NE(Shown(avatar), nullptr);
  EXPECT_NE(Shown(avatar), first);
  // The test still holds this pointer, so the texture was released explicitly and not by its last
  // reference going away.
  EXPECT_FALSE(first->IsCreated()) << "the picture shown before went back";
  // A few frames pass before counting, so an old effect has time to go and a surplus one time to
  // appear.
  Ticks(3);
  EXPECT_EQ(avatar->avatarVfxPoint->childCount(), 1) << "one effect, not one per refresh";

  const std::shared_ptr<lv::engine::RenderTexture> second = Shown(avatar);
  avatar->Dispose();
  EXPECT_FALSE(second->IsCreated()) << "given back when the screen goes";
  EXPECT_FALSE(avatar->avatarRawImage->enabled());
  EXPECT_EQ(avatar->avatarVfxObject, nullptr);
}

TEST_F(ProfileAvatar, WithoutAnEffectSkillNoEffectIsMadeAndARenderStillQueuedAtDisposalShowsNothing) {
  TargetProfileData::SkillMeta = {"skl_career1p"};
  P::Avatar* avatar = MakeAvatar();
  auto init = avatar->InitializeAsync();
  ASSERT_TRUE(Completed(init));
  auto set = avatar->SetValueAsync();
  // Disposed without a tick after the request, so the render is still waiting. The task must
  // nevertheless finish, and without an exception, or whoever awaits it would hang or fail.
  avatar->Dispose();
  ASSERT_TRUE(Completed(set));
  EXPECT_NO_THROW(set.GetResult()) << "a cancelled render ends quietly";
  EXPECT_EQ(Shown(avatar), nullptr);
  EXPECT_FALSE(avatar->avatarRawImage->enabled());
  EXPECT_EQ(avatar->avatarVfxPoint->childCount(), 0);
}

TEST_F(ProfileAvatar, TheProfileFrameEffectIsTheLastSkillGrantingOne) {
  struct Case {
    std::vector<std::string> skills;
    std::string effect;
  };
  // A later skill without a frame does not take the effect away: the frame skill followed by the
  // career skill still gives vfx_profile_frame01. Unknown ids before and after it are passed over
  // in the same way.
  const Case cases[] = {
      {{}, ""},
      {{"skl_career1p", "skl_chat_gold"}, ""},
      {{"skl_vip_frame01"}, "vfx_profile_frame01"},
      {{"skl_vip_frame01", "skl_career1p"}, "vfx_profile_frame01"},
      {{"skl_vip_frame01", "", "skl_career1p"}, ""},
      {{"no_such_skill", "skl_vip_frame01", "no_such_skill"}, "vfx_profile_frame01"},
  };
  for (const Case& c : cases) {
    // Adds the skill list to a failure's message, since the line number is the same for all cases.
    SCOPED_TRACE(testing::PrintToString(c.skills));
    EXPECT_EQ(GetPlayerProfileFrameVfx(c.skills), c.effect);
  }
}

}  // namespace
}  // namespace Lumaville::profile_test
