// The avatar helpers: icon skeleton names, the keyed routine queue, track-0 helpers, the bone
// container, the skin merges, material colours and the re-skin of the local player's character.
#include <gtest/gtest.h>

#include "avatar/avatar_town.hpp"
#include "avatar/helpers/avatar_bone_container.hpp"
#include "avatar/helpers/avatar_util.hpp"
#include "avatar/view/custom_spine_function.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/skeleton/skin.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/managers/test_player_templates.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

namespace sk = lv::engine::skeleton;
using Lumaville::ItemSubtype;
using Lumaville::ItemType;

class AvatarHelpersTest : public lv::test::EngineFixture {};

// The name is "Icon_", a three-letter type code, an underscore and the subtype, so costume with
// toolR gives "Icon_cos_toolR". A pair without an icon skeleton gives an empty name, which callers
// have to expect.
TEST(AvatarUtilNames, IconSkeletonsAreNamedByTypeCodeAndSubtype) {
  EXPECT_EQ(AvatarUtil::GetIconSkeletonNameBySubType(ItemType::costume, ItemSubtype::toolR), "Icon_cos_toolR");
  EXPECT_EQ(AvatarUtil::GetIconSkeletonNameBySubType(ItemType::appearance, ItemSubtype::hair), "Icon_app_hair");
  EXPECT_EQ(AvatarUtil::GetIconSkeletonNameBySubType(ItemType::skin, ItemSubtype::head), "Icon_skn_head");
  EXPECT_EQ(AvatarUtil::GetIconSkeletonNameBySubType(ItemType::indoor, ItemSubtype::decor), "");
  MaterialData material("_Color", "_Toggle");
  EXPECT_EQ(material.htmlColor, "#FFFFFF");
  // The colour is stored as hex text, so it loses precision and its alpha. 0.5 times 255 is 127.5,
  // rounded to 128, which is 80 in hex; reading it back gives 128/255 and an alpha of 1 in place
  // of 0.2.
  EXPECT_EQ(material.SetColor({1, 0.5f, 0, 0.2f}), "#FF8000");
  EXPECT_EQ(material.GetColor(), lv::engine::Color(1, 128.f / 255, 0, 1));
}

TEST_F(AvatarHelpersTest, TheRoutineQueueRunsOneKeyAtATimeAndDropsOnlyThePlayersOnAReset) {
  auto& queue = *AvatarPlayerController::Instance();
  std::vector<std::string> started;
  // Makes a routine that notes its key when it starts and then waits on a delay. No Tick runs in
  // this test, so a started routine stays running until the queue is told otherwise.
  auto body = [&](const char* key) {
    return [&started, key](lv::engine::CancellationToken token) -> lv::engine::Task<void> {
      started.push_back(key);
      return lv::engine::Routines::Delay(10, token);
    };
  };
  // The queue is idle, so this one starts inside the call. The next two only wait, which is why a
  // single key has been noted so far.
  queue.EnqueueCustomizeAvatar("npc_x", body("npc_x"));
  queue.EnqueueCustomizeAvatar("player_a", body("player_a"));
  queue.EnqueueCustomizeAvatar("player_npc", body("player_npc"));
  EXPECT_EQ(started, std::vector<std::string>{"npc_x"});
  EXPECT_EQ(queue.currentKey(), "npc_x");
  queue.ResetPlayerSkinQueue();
  // The running entry stays in the list, so the two left are npc_x at index 0 and player_npc at
  // index 1; only player_a was dropped. The size is asserted first because the next line indexes
  // the list.
  ASSERT_EQ(queue.CustomizeAvatarDict().size(), 2u);
  EXPECT_EQ(queue.CustomizeAvatarDict()[1].first, "player_npc") << "player_npc is no player key";
  // Reports the running routine as done by hand, without letting its delay pass. The queue removes
  // that entry and starts the next one within the same call.
  queue.OnCustomizeAvatarQueueComplete();
  EXPECT_EQ(started, (std::vector<std::string>{"npc_x", "player_npc"}));
  // Asking for the running key acts as a stop: its entry is removed and the new routine is not
  // left waiting in its place.
  queue.EnqueueCustomizeAvatar("player_npc", body("again"));
  EXPECT_EQ(queue.currentKey(), "") << "the running key asked again stops it";
  EXPECT_TRUE(queue.CustomizeAvatarDict().empty());
}

TEST_F(AvatarHelpersTest, TrackZeroHelpersPlayKnownAnimationsAndEmptyTheTrackOtherwise) {
  auto data = sk::SkeletonData::Parse(R"({"bones":[{"name":"root"}],"slots":[],"skins":[{"name":"default","attachments":[]}],)"
                                      R"("animations":[{"name":"wave","duration":1}]})");
  auto* renderer = lv::engine::GameObject::Create("Npc")->AddComponent<sk::SkeletonAnimation>();
  renderer->Initialize(data);
  SpineAnimationExtension::PlayAnimation(*renderer, "wave", true);
  EXPECT_EQ(renderer->state()->GetCurrent(0)->animationName, "wave");
  // The skeleton has no "dance". The track is given an empty animation, so "wave" does not keep
  // playing after a request that cannot be met.
  SpineAnimationExtension::PlayAnimation(*renderer, "dance", true);
  EXPECT_TRUE(renderer->state()->GetCurrent(0)->isEmptyAnimation());
  EXPECT_EQ(SpineAnimationExtension::TryGetSpineAnimation("", *data), nullptr);
}

TEST_F(AvatarHelpersTest, ABoneTypeSetUpTwiceKeepsTheFirstFollowerWithOneError) {
  auto* avatar = lv::engine::GameObject::Create("Avatar");
  auto* container = avatar->AddComponent<AvatarBoneContainer>();
  std::vector<ToolBoneFollowerMesh*> followers;
  for (const char* name : {"first", "second"}) {
    auto* go = lv::engine::GameObject::Create(name, avatar->transform());
    auto* bone = go->AddComponent<sk::BoneFollower>();
    // Starts switched off, so finding it on after Initialize shows that the container turned it
    // on.
    bone->followZPosition = false;
    auto* follower = go->AddComponent<ToolBoneFollowerMesh>();
    follower->spinFollower = bone;
    followers.push_back(follower);
    // Both followers claim the same bone type on purpose; the list order decides which one is
    // kept.
    container->slots.push_back({BoneAttachment::tool_r, follower});
  }
  lv::test::LogCapture log;
  container->Initialize();
  // The text matches the logged message letter for letter, spelling included, so a change to the
  // message has to be made here as well.
  EXPECT_EQ(log.Count("because this type has aready setup on anathor slot"), 1);
  EXPECT_EQ(container->GetBone(BoneAttachment::tool_r)->Follower(), followers[0]);
  EXPECT_TRUE(followers[0]->spinFollower->followZPosition) << "every follower follows its bone's depth";
  auto* tool = lv::engine::GameObject::Create("Tool");
  container->SetChild(tool, BoneAttachment::tool_r);
  EXPECT_EQ(tool->transform()->parent(), followers[0]->transform());
  // Asking for a type with no slot returns null and logs an error, so callers must check the
  // result.
  EXPECT_EQ(container->GetBone(BoneAttachment::hand_l), nullptr);
  EXPECT_TRUE(log.Contains("Bone <hand_l> is not exist"));
  // The change is applied a frame later. The flag still reads true straight after the call and
  // turns false only once Tick has run.
  container->SetFollowerX(BoneAttachment::tool_r, false);
  EXPECT_TRUE(followers[0]->spinFollower->followZPosition);
  Tick();
  EXPECT_FALSE(followers[0]->spinFollower->followZPosition) << "off a frame later";
}

TEST(CustomSpineFunctionMerges, DefaultsNeverReplaceAndASkipListIsNeeded) {
  auto region = [](const char* n) { return std::make_shared<sk::RegionAttachment>(n); };
  sk::Skin base("base");
  base.SetAttachment(0, "a", region("a"));
  base.SetAttachment(1, "b", region("b"));
  base.SetAttachment(2, "c", region("c"));
  // Bones are carried by a skin apart from its attachments, so the merge has to copy them too.
  base.AddBone("arm");
  sk::Skin custom("custom");
  // A separate object with the same name as the one in base. Comparing pointers then tells which
  // of the two the merge kept.
  auto own = region("a");
  custom.SetAttachment(0, "a", own);
  // Slot 0 is already filled and keeps its own attachment, slot 1 is empty and takes the default,
  // and slot 2 is on the skip list and stays empty.
  CustomSpineFunction::AddDefaultAttachment(custom, base, {2});
  EXPECT_EQ(custom.GetAttachment(0, "a"), own);
  EXPECT_NE(custom.GetAttachment(1, "b"), nullptr);
  EXPECT_EQ(custom.GetAttachment(2, "c"), nullptr) << "a skipped slot";
  EXPECT_EQ(custom.bones(), std::vector<std::string>{"arm"});

  sk::Skin untouched("untouched");
  // A null skip list does not mean that nothing is skipped: the call merges nothing and the skin
  // stays empty.
  CustomSpineFunction::AddSkinBySkipSomeAttachment(untouched, base, nullptr);
  EXPECT_EQ(untouched.size(), 0u);
  const std::vector<int> skip = {1};
  CustomSpineFunction::AddSkinBySkipSomeAttachment(custom, base, &skip);
  // Slot 0 is not on this skip list, so the custom attachment gives way to the very object held by
  // base, not a copy of it.
  EXPECT_EQ(custom.GetAttachment(0, "a"), base.GetAttachment(0, "a")) << "this merge replaces";
}

TEST_F(AvatarHelpersTest, TheLocalPlayersCharacterTakesTheNewLookOrTheAlertSaysWhy) {
  Lumaville::AvatarData look;
  look.costumes[ItemSubtype::hat] = "cht10001__";
  bool done = false;
  // Before the composition root hands the world's characters there is no one to dress.
  AvatarUtil::ApplyAvatarDataToMainPlayerCharacter(look, [&] { done = true; });
  // On failure the callback is not called; the alert is the only sign. It is hidden again below so
  // that the next check cannot pass on the old message.
  EXPECT_FALSE(done);
  EXPECT_EQ(Lumaville::NavigatorState::AlertPopup().alertPopupData().message, "Can't apply data to player.");
  Lumaville::NavigatorState::HideAlertPopup();

  // Hands over the doors for the rest of the test and takes them back in the destructor, so the
  // town is not left with a dangling pointer even when an ASSERT returns early. It is declared
  // before the character manager and so outlives it.
  struct Handed {
    Handed() { Lumaville::AvatarTown::Own().doors = &doors; }
    ~Handed() { Lumaville::AvatarTown::Own().doors = nullptr; }
    Lumaville::CharacterAvatarDoors doors;
  } handed;
  // The doors alone are not enough: without a main character the call fails in the same way as
  // before.
  AvatarUtil::ApplyAvatarDataToMainPlayerCharacter(look, [&] { done = true; });
  EXPECT_FALSE(done) << "no character yet";
  EXPECT_EQ(Lumaville::NavigatorState::AlertPopup().alertPopupData().message, "Can't apply data to player.");
  Lumaville::NavigatorState::HideAlertPopup();

  // Declared before the manager, so the templates are in place when the character is created and
  // still there when the manager is destroyed.
  Lumaville::test::TestPlayerTemplates templates;
  Lumaville::MainGameCharacterManager characters;
  auto create = characters.OnCreateAndInitlocalCharater();
  ASSERT_TRUE(RunUntilCompleted(create));
  ASSERT_NE(characters.GetMainCharacter(), nullptr);
  Lumaville::CharacterAnimator* animator = characters.GetMainCharacter()->Animator();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(AvatarUtil::MainFigure(), animator);
  // Hidden first so that the check after the apply proves that dressing the character also shows
  // it again.
  AvatarUtil::HideMainAvatarGraphic();
  EXPECT_FALSE(animator->IsAvatarShown());
  AvatarUtil::ApplyAvatarDataToMainPlayerCharacter(look, [&] { done = true; });
  // No Tick runs after the call, so with a character present the callback fires before the call
  // returns.
  EXPECT_TRUE(done);
  EXPECT_TRUE(animator->IsAvatarShown());
  ASSERT_TRUE(animator->CurrentAvatarData().has_value());
  EXPECT_EQ(animator->CurrentAvatarData()->costumes.At(ItemSubtype::hat), "cht10001__");
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
