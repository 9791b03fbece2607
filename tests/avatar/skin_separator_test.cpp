// Skin separators: part orders by side and by listed animations, inactive parts left alone, the
// main mesh restored after a separated mesh generation, and bones found by name.
#include "avatar/separator/skin_separator.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

namespace sk = lv::engine::skeleton;
using Dir = TurnDirectionForFunctionalSkin;

// Parts are built by hand and wired directly, so the tests reach the separator's ordering rules
// without loading a real avatar. The engine fixture supplies the frames that the mesh test steps
// through.
class SkinSeparatorTest : public lv::test::EngineFixture {
 protected:
  // The MeshRenderer is added beside the parts renderer because OrderOf reads the sorting order
  // through it. Without a fixer, animRenderFixer is left as the component created it.
  SkinSeparatorPartMesh* MakePart(int front, int back, bool withSitFixer) {
    auto* go = lv::engine::GameObject::Create("Part");
    auto* renderer = go->AddComponent<sk::SkeletonPartsRenderer>();
    go->AddComponent<lv::engine::MeshRenderer>();
    auto* part = go->AddComponent<SkinSeparatorPartMesh>();
    part->partsRenderer = renderer;
    part->frontOrder = front;
    part->backOrder = back;
    if (withSitFixer) {
      auto* fixer = go->AddComponent<SkinSeparatorAnimRenderFixer>();
      // The two lists are parallel: the name at an index takes the order at the same index, so
      // sit_front draws at 30 and sit_back at 2. Keep them the same length and in the same
      // sequence.
      fixer->animationNames = {"sit_front", "sit_back"};
      fixer->renderOrder = {30, 2};
      part->animRenderFixer = fixer;
    }
    return part;
  }
  static int OrderOf(SkinSeparatorPartMesh* part) { return part->partsRenderer->meshRenderer()->sortingOrder; }
};

TEST_F(SkinSeparatorTest, PartsFollowTheSideAndTheListedAnimations) {
  SkinSeparatorPartMesh* part = MakePart(5, 20, true);
  auto* handler = lv::engine::GameObject::Create("Avatar")->AddComponent<SkinSeparatorMeshHandler>();
  handler->parts = {part};
  struct Step {
    const char* what;
    bool turn;
    Dir dir;
    const char* anim;
    int order;
  };
  // The rows run on one handler and build on each other, so their sequence matters. The fourth row
  // only turns, yet expects 2 and not the back order 20, because the sitting animation set in the
  // third row still applies and the new side picks its back entry. The fifth row names an unlisted
  // animation, which brings the part's own back order 20 in again.
  const Step steps[] = {
      {"front, walking", true, Dir::Front, "", 5},
      {"walking", false, Dir::Front, "walk_front", 5},
      {"sitting", false, Dir::Front, "sit_front", 30},
      {"turned while sitting", true, Dir::Back, "", 2},
      {"walking again, from the back", false, Dir::Back, "walk_back", 20},
  };
  for (const Step& s : steps) {
    if (s.turn) {
      handler->SetTurnDireaction(s.dir);
    } else {
      handler->SetAniamtionFixer(s.anim);
    }
    EXPECT_EQ(OrderOf(part), s.order) << s.what;
  }
  // An inactive part keeps its order through turns and animations.
  part->gameObject()->SetActive(false);
  // The last step left the part at 20. Turning to the front would give 5 and sitting 30, so a
  // final 20 shows that neither call reached the inactive part.
  handler->SetTurnDireaction(Dir::Front);
  handler->SetAniamtionFixer("sit_front");
  EXPECT_EQ(OrderOf(part), 20);
  // Without a fixer a part keeps its own orders for every animation.
  SkinSeparatorPartMesh* plain = MakePart(7, 8, false);
  // This part has had no turn, so the expected 7 is its front order.
  plain->SetAnimationFixer("sit_front");
  EXPECT_EQ(OrderOf(plain), 7);
}

TEST_F(SkinSeparatorTest, TheMainMeshGetsItsMaterialsBackAFrameAfterEachSeparatedGeneration) {
  auto* go = lv::engine::GameObject::Create("Avatar");
  auto* animation = go->AddComponent<sk::SkeletonAnimation>();
  animation->Initialize(sk::SkeletonData::Parse(R"({"bones":[{"name":"root"}]})"));
  animation->InitializeRenderer();
  auto* handler = go->AddComponent<SkinSeparatorMeshHandler>();
  handler->skeletonAnimation = animation;
  handler->mainMesh = animation->meshRenderer();
  handler->defaultMats = {std::make_shared<lv::engine::Material>("Spine/Skeleton")};
  // The mesh starts hidden, so finding it enabled later proves that the handler switched it back
  // on.
  handler->mainMesh->enabled = false;
  handler->Initialize();
  handler->Initialize();  // once
  Tick();                 // the generation of this frame
  // The restore comes one frame after the generation: the mesh must still be off after the first
  // tick and on after the second.
  EXPECT_FALSE(handler->mainMesh->enabled);
  Tick();
  EXPECT_TRUE(handler->mainMesh->enabled);
  EXPECT_EQ(handler->mainMesh->sharedMaterial(), handler->defaultMats[0]);
}

TEST_F(SkinSeparatorTest, BonesAreFoundByNameTheLaterOfTwoWinning) {
  auto* go = lv::engine::GameObject::Create("Avatar");
  auto* container = go->AddComponent<SpineSkeletonBoneContainer>();
  {
    // The inner block ends this capture before the second one starts, so each message is checked
    // against its own log.
    lv::test::LogCapture log;
    EXPECT_EQ(container->GetBoneComponent("hand_r"), nullptr);
    EXPECT_TRUE(log.Contains("Can't initialize bone container because skeleton utils is null"));
  }
  // Both objects carry the same boneName but different object names. The lookup goes by boneName,
  // and the later entry of util replaces the earlier one.
  auto* first = lv::engine::GameObject::Create("hand_r", go->transform())->AddComponent<sk::SkeletonUtilityBone>();
  first->boneName = "hand_r";
  auto* second = lv::engine::GameObject::Create("hand_r 2", go->transform())->AddComponent<sk::SkeletonUtilityBone>();
  second->boneName = "hand_r";
  container->util = {first, second};
  // The flag is set by hand with the list; while it was unset above, the lookup gave null and
  // logged.
  container->hasUtil = true;
  EXPECT_EQ(container->GetBoneComponent("hand_r"), second);
  lv::test::LogCapture log;
  EXPECT_EQ(container->GetBoneComponent("tail"), nullptr);
  EXPECT_TRUE(log.Contains("Bone name <tail> not exist"));
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
