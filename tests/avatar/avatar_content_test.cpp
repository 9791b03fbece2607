// The avatar against the embedded world's content: functional skins loaded from their templates,
// hung, ordered and turned; the effect data; the skin loader made from its template on first use;
// an interface avatar and an item icon made from theirs.
#include <gtest/gtest.h>

#include "avatar/avatar_templates.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/effects/avatar_vfx_data.hpp"
#include "avatar/functional/avatar_functional_skin_handler.hpp"
#include "avatar/functional/functional_skin_objects.hpp"
#include "avatar/ui/avatar_icon_manager.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "content/addressable_helper.hpp"
#include "core/icon_spine_utils.hpp"
#include "core/memory_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "support/content_fixture.hpp"
#include "ui/panels/ui_layer_handler.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

using Lumaville::FacingDirection;
using Lumaville::ItemSubtype;

// Fills in just the three fields these tests rely on. The item id is what IsAreadyApplyed is later
// asked about, the master id comes back as the renderer's itemMasterId, and the rest of the record
// keeps its defaults.
std::shared_ptr<Lumaville::RawItemData> Item(const char* itemId, const char* masterId, const char* function) {
  auto item = std::make_shared<Lumaville::RawItemData>();
  item->itemId = itemId;
  item->masterItemId = masterId;
  item->masterItem.functionId = function;
  return item;
}

// The two pointers stay null until a test calls Linker, and point_ stays null after Linker(false),
// so only tests that asked for the wing point may use it.
class AvatarContentTest : public lv::test::ContentFixture {
 protected:
  // The templates must be registered before a test body runs, because the loader and the interface
  // avatar below are instantiated from them.
  void SetUp() override {
    Lumaville::MemoryUtils::ResetForTests();
    BringUpCatalog();
    AvatarTemplates::Register();
    MaskPartAvatar::RegisterBlitShader();
  }
  void TearDown() override {
    // Addressable state is dropped first, while the base fixture is still up; the base TearDown
    // comes last.
    Lumaville::AddressableHelper::ResetForTests();
    ContentFixture::TearDown();
  }
  // An avatar with the wing's attachment point (mirrored root too), or without any point.
  AvatarPointAttachmentLinker* Linker(bool withWingPoint) {
    // Without the wing point the linker is still returned, with followersArray and root both
    // empty, which is the case of an avatar that has nowhere to hang a wing.
    avatar_ = lv::engine::GameObject::Create("Avatar");
    auto* linker = avatar_->AddComponent<AvatarPointAttachmentLinker>();
    if (withWingPoint) {
      point_ = lv::engine::GameObject::Create("point_wing_m", avatar_->transform());
      auto* attachment = point_->AddComponent<PointAttachemnt>();
      attachment->attachementName = "point_wing_m";
      // One attachment goes into both lists: as a follower it is the place the skin hangs on, as a
      // root it is what gets mirrored. That is why the tests can read the mirroring from the
      // point's own scale.
      linker->followersArray.emplace_back(attachment);
      linker->root.emplace_back(attachment);
    }
    return linker;
  }
  // Gathers one sorting order per mesh, so comparing with a vector of three equal values checks
  // the mesh count as well as the order. The cast is to a reference and throws std::bad_cast if
  // the renderer is not a spine one.
  static std::vector<int> Orders(const FuntionalSkinRenderer& renderer) {
    std::vector<int> out;
    for (const auto& mesh : dynamic_cast<const FunctionalSpineSkinRenderer&>(renderer).meshRenderer) out.push_back(mesh->sortingOrder);
    return out;
  }
  lv::engine::GameObject* avatar_ = nullptr;
  lv::engine::GameObject* point_ = nullptr;
};

TEST_F(AvatarContentTest, AWorldWingHangsOnItsPointWithTheOrderOfItsSideAndTurnsWithTheAvatar) {
  AvatarFuntionalSkinMeshHandler handler;
  handler.attachmentLinker = Linker(true);
  handler.Initialize();
  auto apply = handler.Apply(Item("cwg00002__", "cwg00002", "functional-spine"), ItemSubtype::wing, SkinCommnadFunc::spine,
                             FacingDirection::ForwardRight);
  // Completion and success are checked apart, because a task that failed also counts as completed.
  ASSERT_TRUE(WaitTask(apply));
  ASSERT_FALSE(apply.IsFaulted());
  EXPECT_TRUE(handler.IsAreadyApplyed(ItemSubtype::wing, "cwg00002__"));
  const auto* set = handler.InstanceSet(ItemSubtype::wing);
  ASSERT_NE(set, nullptr);
  // Renderers are keyed by the name of the attachment point. The pointer is kept through the turn
  // below, which shows that turning changes the existing renderer and does not need a new Apply.
  FuntionalSkinRenderer* renderer = set->currentRenderer.at("point_wing_m").Get();
  EXPECT_EQ(renderer->transform()->parent(), point_->transform());
  EXPECT_EQ(renderer->itemMasterId, "cwg00002");
  EXPECT_EQ(Orders(*renderer), std::vector<int>(3, 20));
  EXPECT_EQ(point_->transform()->localScale().x, -1) << "the root mirrors with a right-facing view";

  // Only the direction changes here. The back side moves the three meshes from order 20 to 30, and
  // the left-facing view takes the root's x scale from -1 back to 1.
  handler.ChangeTurnDirection(ItemSubtype::wing, FacingDirection::BackwardLeft);
  EXPECT_EQ(Orders(*renderer), std::vector<int>(3, 30));
  EXPECT_EQ(point_->transform()->localScale().x, 1);
  // After a turn to a backward view, a guide's object is active exactly when the guide is marked
  // Back; guides for other sides must be switched off.
  for (const auto& guide : renderer->multiObjectTurnGuide) {
    EXPECT_EQ(guide->gameObject()->activeSelf(), guide->turnDir == TurnDirectionForFunctionalSkin::Back);
  }

  // The handler forgets the item as soon as ClearCurrent is called, so the record is checked
  // before the task is waited for. The objects go later: the search for leftover renderers runs
  // after the task and one more Tick, which leaves time for removals put off to the end of a
  // frame.
  auto clear = handler.ClearCurrent(ItemSubtype::wing);
  EXPECT_FALSE(handler.IsAreadyApplyed(ItemSubtype::wing, "cwg00002__"));
  ASSERT_TRUE(WaitTask(clear));
  Tick();
  EXPECT_TRUE(lv::engine::Object::FindObjectsOfType<FunctionalSpineSkinRenderer>().empty());
}

TEST_F(AvatarContentTest, OnAWorldCanvasTheWingTakesTheCanvasOrdersOnTheUiLayers) {
  AvatarFuntionalSkinMeshHandler handler;
  // Set before Initialize and Apply, so the first ordering already uses the canvas values. The
  // same wing gets 13 in front and 23 behind here, against 20 and 30 in the world.
  handler.isWorldCanvas = true;
  handler.attachmentLinker = Linker(true);
  handler.Initialize();
  auto apply = handler.Apply(Item("cwg00002__", "cwg00002", "functional-spine"), ItemSubtype::wing, SkinCommnadFunc::spine,
                             FacingDirection::ForwardLeft);
  ASSERT_TRUE(WaitTask(apply));
  const FuntionalSkinRenderer* renderer = handler.InstanceSet(ItemSubtype::wing)->currentRenderer.at("point_wing_m").Get();
  EXPECT_EQ(Orders(*renderer), std::vector<int>(3, 13));
  // The sorting layer belongs to the mesh renderer and the layer number to its game object. They
  // are separate settings, so both are checked for each mesh.
  for (const auto& mesh : dynamic_cast<const FunctionalSpineSkinRenderer&>(*renderer).meshRenderer) {
    EXPECT_EQ(mesh->sortingLayerName, "UI");
    EXPECT_EQ(mesh->gameObject()->layer(), 5);
  }
  handler.ChangeTurnDirection(ItemSubtype::wing, FacingDirection::BackwardRight);
  EXPECT_EQ(Orders(*renderer), std::vector<int>(3, 23));
}

TEST_F(AvatarContentTest, AnInterfaceWingOrdersItsSlotUnlessTheHandlerOverridesTheSide) {
  // The returned linker is not kept; the handler gets it further down through GetComponent on
  // avatar_.
  Linker(true);
  auto* layers = lv::engine::GameObject::Create("Layers", avatar_->transform());
  auto* handlerLayers = layers->AddComponent<Lumaville::UILayerHandler>();
  // Sixteen empty parents stand for the order steps, giving valid indexes 0 to 15. An element's
  // order is expressed by which of these it is parented to.
  for (int i = 0; i < 16; ++i) handlerLayers->orders.emplace_back(lv::engine::GameObject::Create("O", layers->transform())->transform());
  // The point starts under step 0, so finding it under step 4 or 7 later proves that the orderer
  // moved it.
  point_->transform()->SetParent(handlerLayers->orders[0].Get(), false);
  auto* element = point_->AddComponent<Lumaville::UIOrderer>();
  element->layerHandler = handlerLayers;
  auto* orderer = avatar_->AddComponent<SkinOrdererUI>();
  // The slot name ties the wing to the orderer element on the point itself, so ordering the slot
  // reparents the point and whatever hangs on it.
  orderer->slots.push_back({"wing", element});

  AvatarFuntionalSkinUIHandler handler;
  handler.attachmentLinker = avatar_->GetComponent<AvatarPointAttachmentLinker>();
  handler.ordererUI = orderer;
  // Only the back side is overridden. The forward view therefore uses the slot's normal step, 4,
  // while the backward view goes to step 7.
  handler.orderOverrides = {{TurnDirectionForFunctionalSkin::Back, 7}};
  handler.Initialize();
  auto apply = handler.Apply(Item("cwg00002__", "cwg00002", "functional-spine"), ItemSubtype::wing, SkinCommnadFunc::spine,
                             FacingDirection::ForwardLeft);
  ASSERT_TRUE(WaitTask(apply));
  ASSERT_FALSE(apply.IsFaulted());
  EXPECT_EQ(point_->transform()->parent(), handlerLayers->orders[4].Get());
  handler.ChangeTurnDirection(ItemSubtype::wing, FacingDirection::BackwardLeft);
  EXPECT_EQ(point_->transform()->parent(), handlerLayers->orders[7].Get()) << "the back override";
  handler.SetMakable(true);
  // Passing true includes inactive children, so graphics hidden for the current side must have
  // become maskable too.
  for (auto* g : avatar_->GetComponentsInChildren<lv::engine::skeleton::SkeletonGraphic>(true)) EXPECT_TRUE(g->maskable);
}

TEST_F(AvatarContentTest, AnAvatarWithoutThePointKeepsNothingAndAMissingTemplateFailsTheApply) {
  AvatarFuntionalSkinMeshHandler handler;
  // A missing attachment point is not an error: the apply completes without a fault, but the item
  // is not recorded as applied and no renderer is left behind.
  handler.attachmentLinker = Linker(false);
  handler.Initialize();
  auto apply = handler.Apply(Item("cwg00002__", "cwg00002", "functional-spine"), ItemSubtype::wing, SkinCommnadFunc::spine,
                             FacingDirection::ForwardLeft);
  ASSERT_TRUE(WaitTask(apply));
  EXPECT_FALSE(apply.IsFaulted());
  EXPECT_FALSE(handler.IsAreadyApplyed(ItemSubtype::wing, "cwg00002__"));
  Tick();
  // The search includes inactive objects, so a renderer that was merely hidden would still be
  // found.
  EXPECT_TRUE(lv::engine::Object::FindObjectsOfType<FunctionalSpineSkinRenderer>(true).empty());

  // No template exists for this master id. The failure arrives through the task and is not thrown
  // out of Apply, and the id must not be recorded as applied.
  auto missing = handler.Apply(Item("cwg00099__", "cwg00099", "functional-spine"), ItemSubtype::wing, SkinCommnadFunc::spine,
                               FacingDirection::ForwardLeft);
  ASSERT_TRUE(WaitTask(missing));
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_FALSE(handler.IsAreadyApplyed(ItemSubtype::wing, "cwg00099__"));

  // No Tick or wait stands between the call and the check, so the returned task has to be complete
  // already.
  auto normal = handler.Apply(Item("cwg00002__", "cwg00002", ""), ItemSubtype::wing, SkinCommnadFunc::normal, FacingDirection::ForwardLeft);
  EXPECT_TRUE(normal.IsCompleted()) << "a picture item makes nothing";
  // Nothing is applied at this point, and the clear still takes its frame: callers cannot count on
  // an empty subtype completing at once.
  auto clear = handler.ClearCurrent(ItemSubtype::wing);
  EXPECT_FALSE(clear.IsCompleted()) << "a clear waits one frame";
  Tick();
  EXPECT_TRUE(clear.IsCompleted());
}

TEST_F(AvatarContentTest, TheEffectDataLoadsOnceFromBothAssets) {
  using namespace Lumaville::Avatar::Vfx;
  // The effect data is static and outlives a test, so it is reset both before loading and at the
  // end; otherwise an earlier load could satisfy the checks.
  AvatarVfxConst::ResetForTests();
  auto load = AvatarVfxConst::LoadData();
  ASSERT_TRUE(WaitTask(load));
  ASSERT_FALSE(load.IsFaulted());
  EXPECT_TRUE(AvatarVfxConst::isInitailize());
  const AvatarVfxComponent* wing = AvatarVfxConst::GetAvatarVfxComponent(Lumaville::eEffectSubFeature::AuraWing);
  ASSERT_NE(wing, nullptr);
  EXPECT_EQ(wing->SlotName, "point_wing_m");
  ASSERT_TRUE(wing->MapItemTransforms.contains("cwg00001__"));
  EXPECT_FLOAT_EQ(wing->MapItemTransforms.at("cwg00001__").LocalScale.x, 1.2f);
  // A sub-feature without data gives a null pointer, so callers have to test the result before
  // using it.
  EXPECT_FALSE(AvatarVfxConst::GetAvatarVfxComponent(Lumaville::eEffectSubFeature::AuraFloor));
  AvatarUIVfxTransform necklace;
  // The result comes back through the last argument and is meaningful only when the call returns
  // true. The transform is then picked by facing direction, so one item can sit differently in
  // each view.
  ASSERT_TRUE(AvatarVfxConst::TryGetAvatarUIVfxTransform(Lumaville::eEffectSubFeature::AuraNecklace, "cnl00001__", necklace));
  EXPECT_FLOAT_EQ(necklace.GetTransform(FacingDirection::ForwardRight).LocalPosition.x, -0.2f);
  EXPECT_FALSE(AvatarVfxConst::TryGetAvatarUIVfxTransform(Lumaville::eEffectSubFeature::AuraNecklace, "", necklace));
  AvatarVfxConst::ResetForTests();
}

TEST_F(AvatarContentTest, TheLoaderComesFromItsTemplateAndAnInterfaceAvatarAndAnIconShowItsSkins) {
  // The first call creates the loader and later calls return the same object. Its default skin is
  // ready on return, with no frame run in between.
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(AvatarSkinLoadController::Instance(), loader);
  ASSERT_NE(loader->DefaultSkin(), nullptr);

  auto* ui = Lumaville::AddressableHelper::InstantiateSync<AvatarUiManager>(AvatarTemplates::UiAvatarAddress, nullptr);
  ASSERT_NE(ui, nullptr);
  Lumaville::AvatarDataV2 look;
  look.Upper = "csh10001__";
  auto replace = ui->ReplaceAvatarDataAsync(look, false);
  ASSERT_TRUE(WaitTask(replace));
  ASSERT_FALSE(replace.IsFaulted());
  const auto* hand = ui->Skeleton()->FindSlot("cos_hand_r");
  // Both pointers are tested before the cast below, so a missing slot or an empty one ends the
  // test here.
  ASSERT_TRUE(hand && hand->attachment);
  auto region = std::dynamic_pointer_cast<lv::engine::skeleton::RegionAttachment>(hand->attachment);
  ASSERT_TRUE(region && region->region);
  // The hand slot belongs to the shirt. Sharing the texture of the customizer's current skin
  // proves that it shows the built picture and not the one from the template.
  EXPECT_EQ(region->region->texture, ui->GetAvatarCustomizer().currentAvatarSkin()->Texture);

  auto* container = lv::engine::GameObject::Create("Grid");
  Lumaville::SpineIconCategory category;
  category.subtype = static_cast<int>(ItemSubtype::hat);
  category.iconSkeletonName = "Icon_cos_hat";
  // The callback writes to this local by reference, so the wait below also makes sure it has run
  // before the test goes on.
  bool finished = false;
  Lumaville::SpineIconBase* icon =
      Lumaville::IconSpineUtils::GetAndApplySpineIcon(nullptr, "cht10001__", category, container->transform(), nullptr, [&] { finished = true; });
  ASSERT_NE(icon, nullptr);
  // The icon object is returned at once but its skin is built later, so the manager's state is
  // read only after the callback has fired.
  ASSERT_TRUE(Wait([&] { return finished; }));
  auto* manager = icon->GetComponent<AvatarIconManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->isExecute);
  ASSERT_NE(manager->skin(), nullptr);
  EXPECT_EQ(manager->Skeleton()->skin(), manager->skin()->Skin);
  EXPECT_EQ(manager->SkeletonGraphic()->transform()->parent(), manager->transform()) << "the copy shows on its own skeleton";
  Lumaville::IconSpineUtils::ResetForTests();
}

TEST_F(AvatarContentTest, TheCustomizerAppliesAFunctionalWingOnceAndItsPlaceholderClearsIt) {
  Lumaville::ItemDataContainer::ItemDataMap items;
  items["cwg00002__"] = *Item("cwg00002__", "cwg00002", "functional-spine");
  // The look carries only item ids, so the wing's record has to be in the database for the
  // customizer to learn that it is a functional item.
  Lumaville::GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(items);
  ASSERT_NE(AvatarSkinLoadController::Instance(), nullptr);
  auto* ui = Lumaville::AddressableHelper::InstantiateSync<AvatarUiManager>(AvatarTemplates::UiAvatarAddress, nullptr);
  ASSERT_NE(ui, nullptr);
  Lumaville::AvatarDataV2 look;
  look.Upper = "csh10001__";
  look.Wing = "cwg00002__";
  auto first = ui->ReplaceAvatarDataAsync(look, false);
  ASSERT_TRUE(WaitTask(first));
  ASSERT_FALSE(first.IsFaulted());
  const auto* set = ui->FuntionalSkinHandler().InstanceSet(ItemSubtype::wing);
  ASSERT_NE(set, nullptr);
  // The game object's address identifies this particular wing. Finding the same address after the
  // second identical replace shows that it was kept and not rebuilt.
  const lv::engine::GameObject* wing = set->currentRenderer.at("point_wing_m")->gameObject();
  auto again = ui->ReplaceAvatarDataAsync(look, false);
  ASSERT_TRUE(WaitTask(again));
  EXPECT_EQ(ui->FuntionalSkinHandler().InstanceSet(ItemSubtype::wing)->currentRenderer.at("point_wing_m")->gameObject(), wing)
      << "the wing shown already stays";
  // This id was not put in the item map above. Wearing it removes the wing, and the subtype then
  // has no instance set at all, not an empty one.
  look.Wing = "cwg00000__";
  auto cleared = ui->ReplaceAvatarDataAsync(look, false);
  ASSERT_TRUE(WaitTask(cleared));
  EXPECT_EQ(ui->FuntionalSkinHandler().InstanceSet(ItemSubtype::wing), nullptr);
  // The database is shared by the whole process, so the record added here is replaced with an
  // empty map for the tests that follow.
  Lumaville::GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(Lumaville::ItemDataContainer::ItemDataMap());
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
