// Functional skins without the content: the order tables, the turn guide an item's function picks,
// how a skin turns (one animation per side, or objects per side), the mirrored roots of the
// attachment points and the interface orderer.
#include <gtest/gtest.h>

#include "avatar/avatar_templates.hpp"
#include "avatar/functional/functional_skin_configure.hpp"
#include "avatar/functional/functional_skin_objects.hpp"
#include "data/item/item_function.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "support/engine_fixture.hpp"
#include "ui/panels/ui_layer_handler.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

using Lumaville::FacingDirection;
using Lumaville::ItemSubtype;
using Lumaville::Function::ItemFunction;
using Orders = FunctionalSkinGeneralRenderOrderConfigure;
constexpr auto Front = TurnDirectionForFunctionalSkin::Front;
constexpr auto Back = TurnDirectionForFunctionalSkin::Back;

// Each subtype has three pairs of orders, one pair per way of drawing the avatar, and each pair
// has a front and a back value. A row holds all six.
TEST(FunctionalSkinTables, OrdersBySubtypeSideAndKindOfAvatar) {
  struct Row {
    ItemSubtype subtype;
    int canvasFront, canvasBack, worldCanvasFront, worldCanvasBack, worldFront, worldBack;
  };
  // Turning to the back does not always raise the order: in the world wing goes from 20 to 30 but
  // toolR from 36 to 9. The hat row covers a subtype whose order is the same on both sides.
  for (const Row& r : {Row{ItemSubtype::wing, 4, 12, 13, 23, 20, 30}, Row{ItemSubtype::spirit, 13, 13, 45, 33, 44, 32},
                       Row{ItemSubtype::flag, 1, 9, 1, 33, -1, 31}, Row{ItemSubtype::tail, 1, 14, 2, 78, 10, 55},
                       Row{ItemSubtype::toolR, 9, 3, 2, 78, 36, 9}, Row{ItemSubtype::hat, 3, 3, 2, 2, 0, 0}}) {
    // The number of the subtype is added to each check because all rows share the same lines, and
    // a failure would not say which row it came from.
    EXPECT_EQ(Orders::GetTurnCanvasOrder(r.subtype, Front), r.canvasFront) << static_cast<int>(r.subtype);
    EXPECT_EQ(Orders::GetTurnCanvasOrder(r.subtype, Back), r.canvasBack) << static_cast<int>(r.subtype);
    EXPECT_EQ(Orders::GetTurnWorldCanvasOrder(r.subtype, Front), r.worldCanvasFront) << static_cast<int>(r.subtype);
    EXPECT_EQ(Orders::GetTurnWorldCanvasOrder(r.subtype, Back), r.worldCanvasBack) << static_cast<int>(r.subtype);
    EXPECT_EQ(Orders::GetTurnWorldOrder(r.subtype, Front), r.worldFront) << static_cast<int>(r.subtype);
    EXPECT_EQ(Orders::GetTurnWorldOrder(r.subtype, Back), r.worldBack) << static_cast<int>(r.subtype);
  }
  // The result is a pointer and is null for a subtype without attachment points, such as hat, so
  // it is asserted before it is dereferenced.
  ASSERT_NE(FunctionalSkinConvertionConfigure::GetBoneAttachments(ItemSubtype::wing), nullptr);
  EXPECT_EQ(*FunctionalSkinConvertionConfigure::GetBoneAttachments(ItemSubtype::wing), std::vector<std::string>{"point_wing_m"});
  EXPECT_EQ(FunctionalSkinConvertionConfigure::GetBoneAttachments(ItemSubtype::hat), nullptr);
}

TEST(FunctionalSkinTables, TheItemFunctionsFirstValueOverridesTheSubtypesGuideWhenItNamesOne) {
  using C = FunctionalSkinConvertionConfigure;
  // With nothing after "functional-spine" the subtype decides, here several animations on one
  // object. The next line adds a guide's name, and the same flag becomes MutiObject.
  EXPECT_EQ(C::GetTurnAssetType(ItemSubtype::flag, ItemFunction("functional-spine")), SkinTurnGuide::SingleObjectMultiAnimation);
  EXPECT_EQ(C::GetTurnAssetType(ItemSubtype::flag, ItemFunction("functional-spine-MutiObject")), SkinTurnGuide::MutiObject);
  // "Sideways" names no guide, so spirit keeps the guide of its subtype.
  EXPECT_EQ(C::GetTurnAssetType(ItemSubtype::spirit, ItemFunction("functional-spine-Sideways")), SkinTurnGuide::MutiObject);
  EXPECT_EQ(C::GetTurnAssetType(ItemSubtype::hat, ItemFunction("functional-spine")), SkinTurnGuide::SingleObject);
  EXPECT_EQ(SkinCommnadFuncExtention::ToSkinCommandFunc(ItemFunction("functional-spine")), SkinCommnadFunc::spine);
  // A function that is not a spine one falls back to normal; its trailing value plays no part in
  // the choice.
  EXPECT_EQ(SkinCommnadFuncExtention::ToSkinCommandFunc(ItemFunction("functional-stamina-20")), SkinCommnadFunc::normal);
}

// The tests below create game objects and components, which is why they need the engine fixture,
// unlike the table tests above.
class FunctionalSkinObjectsTest : public lv::test::EngineFixture {};

// Turns one skin back, back again and then front. Only a change of side may start an animation.
TEST_F(FunctionalSkinObjectsTest, AMultiAnimationSkinLoopsTheAnimationOfItsSideAndDoesNotRestartIt) {
  auto* root = lv::engine::GameObject::Create("Flag");
  FuntionalSkinRenderer* renderer = AvatarTemplates::BuildFunctionalSkin(root, "cfg00001", SkinTurnGuide::SingleObjectMultiAnimation, false);
  ASSERT_NE(renderer, nullptr);
  renderer->itemMasterId = "cfg00001";
  auto* animation = root->GetComponentInChildren<lv::engine::skeleton::SkeletonAnimation>();
  // Starts from a facing rather than a side, so the conversion is covered too: BackwardLeft counts
  // as Back, and ForwardRight further down as Front.
  renderer->SetTurnDirection(TurnDirectionForFunctionalSkinExtention::ToTurnDirForFunctionalSkinDir(FacingDirection::BackwardLeft),
                             SkinTurnGuide::SingleObjectMultiAnimation);
  auto entry = animation->state()->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animationName, "cfg00001_back");
  EXPECT_TRUE(entry->loop);
  renderer->SetTurnDirection(Back, SkinTurnGuide::SingleObjectMultiAnimation);
  // Compares the track entry itself, not its name: a restart would play the same animation under a
  // new entry.
  EXPECT_EQ(animation->state()->GetCurrent(0), entry) << "the same side does not restart";
  renderer->SetTurnDirection(TurnDirectionForFunctionalSkinExtention::ToTurnDirForFunctionalSkinDir(FacingDirection::ForwardRight),
                             SkinTurnGuide::SingleObjectMultiAnimation);
  EXPECT_EQ(animation->state()->GetCurrent(0)->animationName, "cfg00001_front");
}

TEST_F(FunctionalSkinObjectsTest, AMultiObjectSkinShowsOnlyTheObjectsOfItsSide) {
  auto* root = lv::engine::GameObject::Create("Spirit");
  FuntionalSkinRenderer* renderer = AvatarTemplates::BuildFunctionalSkin(root, "csp00001", SkinTurnGuide::MutiObject, false);
  // One guide for each side; the lambda below looks them up by turnDir.
  ASSERT_EQ(renderer->multiObjectTurnGuide.size(), 2u);
  auto shown = [&](TurnDirectionForFunctionalSkin dir) {
    for (const auto& g : renderer->multiObjectTurnGuide) {
      if (g->turnDir == dir) return g->gameObject()->activeSelf();
    }
    // A side without a guide also reads as not shown, so the checks that expect true are the ones
    // that prove both objects exist.
    return false;
  };
  renderer->SetTurnDirection(Front, SkinTurnGuide::MutiObject);
  EXPECT_TRUE(shown(Front));
  EXPECT_FALSE(shown(Back));
  renderer->SetTurnDirection(Back, SkinTurnGuide::MutiObject);
  EXPECT_FALSE(shown(Front));
  EXPECT_TRUE(shown(Back));
}

// A template is copied with its components, and their references must then lead to the copy's own
// children. Otherwise turning or sorting the copy would change the template, and with it each
// later copy.
TEST_F(FunctionalSkinObjectsTest, ACopiedTemplateTurnsItsOwnParts) {
  auto* original = lv::engine::GameObject::Create("Wing");
  AvatarTemplates::BuildFunctionalSkin(original, "cwg00002", SkinTurnGuide::SingleObject, false);
  auto* copy = lv::engine::Object::Instantiate(original);
  auto* renderer = copy->GetComponent<FunctionalSpineSkinRenderer>();
  ASSERT_NE(renderer, nullptr);
  renderer->SetTurnDirection(Back, SkinTurnGuide::SingleObject);
  // The original was never turned, so both its sides are still active. Passing true includes
  // inactive guides, without which a wrongly hidden one would be skipped unnoticed.
  for (auto* guide : original->GetComponentsInChildren<FunctionalSkinTurnGuid>(true)) EXPECT_TRUE(guide->gameObject()->activeSelf());
  for (auto* guide : copy->GetComponentsInChildren<FunctionalSkinTurnGuid>(true)) {
    EXPECT_EQ(guide->gameObject()->activeSelf(), guide->turnDir == Back);
  }
  ASSERT_EQ(renderer->meshRenderer.size(), 3u);
  // Any order other than 0 would do: the original's meshes must keep their 0 while the copy's are
  // set.
  renderer->SetMeshSortingOrder(30);
  for (auto* mesh : original->GetComponentsInChildren<lv::engine::MeshRenderer>(true)) EXPECT_EQ(mesh->sortingOrder, 0);
}

TEST_F(FunctionalSkinObjectsTest, RootsMirrorWithTheRightFacingsAndAMissingPointTakesNothing) {
  auto* avatar = lv::engine::GameObject::Create("Avatar");
  auto* point = lv::engine::GameObject::Create("point_wing_m", avatar->transform());
  // Three different values, so that a flip of the wrong axis or a reset of the other two would
  // show.
  point->transform()->SetLocalScale({1, 2, 3});
  auto* attachment = point->AddComponent<PointAttachemnt>();
  attachment->attachementName = "point_wing_m";
  auto* linker = avatar->AddComponent<AvatarPointAttachmentLinker>();
  linker->followersArray.emplace_back(attachment);
  linker->root.emplace_back(attachment);
  // Comes after both lists are filled, so that the point is there to be found by its name.
  linker->Initialize();
  // Two left facings follow each other on purpose: x must stay 1 on the second, which proves that
  // the sign is set from the facing and not toggled at each call.
  for (auto [facing, x] : {std::pair{FacingDirection::ForwardRight, -1.f}, std::pair{FacingDirection::ForwardLeft, 1.f},
                           std::pair{FacingDirection::BackwardLeft, 1.f}, std::pair{FacingDirection::BackwardRight, -1.f}}) {
    linker->FlibRootScale("point_wing_m", facing);
    EXPECT_EQ(point->transform()->localScale(), lv::engine::Vector3(x, 2, 3)) << static_cast<int>(facing);
  }
  auto* skin = lv::engine::GameObject::Create("Skin");
  // Starts away from the origin, so the zero position at the end can only come from the attaching.
  skin->transform()->SetLocalPosition({5, 5, 5});
  // No attachment has this name: the call answers false and the skin stays without a parent.
  EXPECT_FALSE(linker->TrySetChild(skin, "point_tail"));
  EXPECT_EQ(skin->transform()->parent(), nullptr);
  ASSERT_TRUE(linker->TrySetChild(skin, "point_wing_m"));
  EXPECT_EQ(skin->transform()->parent(), point->transform());
  EXPECT_EQ(skin->transform()->localPosition(), lv::engine::Vector3(0, 0, 0));
}

// A slot's order is carried out by changing its parent: SetOrder finds the slot by its type name
// and moves its object under the container at that index.
TEST_F(FunctionalSkinObjectsTest, TheInterfaceOrdererMovesASlotIntoTheContainerOfItsOrder) {
  auto* avatar = lv::engine::GameObject::Create("Avatar");
  auto* layers = lv::engine::GameObject::Create("Layers", avatar->transform());
  auto* handler = layers->AddComponent<Lumaville::UILayerHandler>();
  // Five containers, where the position in the list is the order, so 0 to 4 are the orders
  // available here.
  for (int i = 0; i < 5; ++i) handler->orders.emplace_back(lv::engine::GameObject::Create("Order" + std::to_string(i), layers->transform())->transform());
  // Starts in container 0, so that the move to 4 is a visible change.
  auto* wing = lv::engine::GameObject::Create("wing", handler->orders[0]->gameObject()->transform());
  auto* element = wing->AddComponent<Lumaville::UIOrderer>();
  element->layerHandler = handler;
  auto* orderer = avatar->AddComponent<SkinOrdererUI>();
  orderer->slots.push_back({"wing", element});
  orderer->Initialize();
  orderer->SetOrder("wing", 4);
  EXPECT_EQ(wing->transform()->parent(), handler->orders[4].Get());
  // No slot is registered for "tail", so the call finds nothing to move and must leave the wing
  // where it is.
  orderer->SetOrder("tail", 2);
  EXPECT_EQ(wing->transform()->parent(), handler->orders[4].Get()) << "an unknown type changes nothing";
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
