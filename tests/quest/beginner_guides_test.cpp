// The location and object guides and their button locks: the HUD buttons a location guide locks
// and frees, the arrow's turn, the warp walked into while guided, the joystick's pause; the object
// guide's arrow and mask, the tap on its piece and on another, the room editor's buttons; furniture
// that raises the object guide's event and is not selected while a guide points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "town/beginner_guide_events.hpp"
#include "dialog/guide_buttons.hpp"
#include "dialog/location_guide.hpp"
#include "dialog/object_guide.hpp"
#include "dialog/object_guide_handler.hpp"
#include "dialog/ui_guide_popup.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"
#include "engine/rect_transform.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "support/engine_fixture.hpp"
#include "world/change_segment_button.hpp"
#include "world/warp_area.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::Vector3;
using lv::engine::ui::Button;

// Records the models of the furniture interactions that ran.
lv::Connection BeginnerGuidesEventsHook(std::vector<lv::engine::Transform*>& ran) {
  // The lambda keeps a reference to the vector, so the caller must disconnect the returned
  // connection before the vector goes away.
  return BeginnerGuideEvents::ClickObjectGuide().Add([&ran](lv::engine::Transform* model) { ran.push_back(model); });
}

// The guides' modes are static and would leak from one test into the next, so they are reset on
// the way in and on the way out, the latter before the engine fixture is torn down.
class BeginnerGuidesTest : public lv::test::EngineFixture {
 protected:
  BeginnerGuidesTest() {
    LocationGuide::ResetForTests();
    ObjectGuide::ResetForTests();
    UiGuidePopup::ResetForTests();
  }
  void TearDown() override {
    LocationGuide::ResetForTests();
    ObjectGuide::ResetForTests();
    UiGuidePopup::ResetForTests();
    EngineFixture::TearDown();
  }

  static Button* MakeButton(const std::string& name, lv::engine::Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Button>();
  }
  // Locked and Free each check both the interactable flag and the colour multiplier. A button with
  // only one of the two changed is neither, so a half-done lock or unlock fails whichever check is
  // made.
  static bool Locked(const Button* button) {
    return !button->interactable() && button->colors().colorMultiplier == GuideButtons::LockedColorMultiplier;
  }
  static bool Free(const Button* button) { return button->interactable() && button->colors().colorMultiplier == 1; }
};

TEST_F(BeginnerGuidesTest, GuideButtonsLockTheInteractionPanelsRowsTheQuestTrackerAndTheListedButtons) {
  GameObject* hud = GameObject::Create("Hud");
  auto* buttons = hud->AddComponent<GuideButtons>();
  GameObject* interaction = GameObject::Create("Interaction", hud->transform());
  Button* row = MakeButton("Main", interaction->transform());
  // Only the panel's direct children count.
  Button* nested = MakeButton("Deep", row->transform());
  GameObject* quest = GameObject::Create("QuestFloat", hud->transform());
  // This button sits two levels below the quest panel and is still locked, whereas in the
  // interaction panel only the direct children are.
  Button* tracked = MakeButton("Track", GameObject::Create("Row", quest->transform())->transform());
  Button* menu = MakeButton("Menu", hud->transform());
  // Being under the HUD is not enough to be locked: this button is in neither panel and not in
  // uiButtons.
  Button* untouched = MakeButton("Chat", hud->transform());
  buttons->interactionPanel = interaction;
  buttons->questFloatPanel = quest;
  buttons->uiButtons = {lv::engine::Ref<Button>(menu)};

  buttons->Initialize();
  EXPECT_TRUE(Locked(row));
  EXPECT_TRUE(Locked(tracked));
  EXPECT_TRUE(Locked(menu));
  EXPECT_TRUE(Free(nested));
  EXPECT_TRUE(Free(untouched));
  EXPECT_EQ(buttons->LockedButtons().size(), 3u);

  // Unlocking also empties the list of locked buttons, so nothing is left over for a later lock.
  buttons->UnLockGuideButtons();
  for (const Button* button : {row, tracked, menu}) EXPECT_TRUE(Free(button)) << button->gameObject()->name();
  EXPECT_TRUE(buttons->LockedButtons().empty());
}

TEST_F(BeginnerGuidesTest, TheArrowLooksAlongTheFlatDirectionToTheTarget) {
  struct Case {
    Vector3 from, to, look;
  };
  // In the first row (3, 0, 4) has length 5, giving 0.6 and 0.8. In the second (0, 4, 3) becomes
  // (0, 0.8, 0.6) and loses its height, so the result is shorter than a unit vector. The same
  // point, or one a millionth away, gives zero and not a division by nearly nothing.
  const Case cases[] = {
      {{0, 0, 0}, {3, 0, 4}, {0.6f, 0, 0.8f}},
      // The height counts in the normalising, then is dropped.
      {{0, 0, 0}, {0, 4, 3}, {0, 0, 0.6f}},
      {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
      {{0, 0, 0}, {0.000001f, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 look = LocationGuide::ArrowLookDirection(c.from, c.to);
    EXPECT_NEAR(look.x, c.look.x, 1e-5);
    EXPECT_EQ(look.y, 0);
    EXPECT_NEAR(look.z, c.look.z, 1e-5);
  }
}

TEST_F(BeginnerGuidesTest, AtTheGuidedWarpTheGuideEndsUnlocksTheHudAndCallsItsActionOnce) {
  GameObject* hud = GameObject::Create("Hud");
  auto* buttons = hud->AddComponent<GuideButtons>();
  Button* menu = MakeButton("Menu", hud->transform());
  buttons->uiButtons = {lv::engine::Ref<Button>(menu)};
  GameObject* place = GameObject::Create("Gate");
  // The guide is given the place, not the warp: it has to find the WarpArea among the place's
  // children and compare that warp's ZoneId with the zone entered.
  auto* warp = GameObject::Create("Warp", place->transform())->AddComponent<WarpArea>();
  auto* guide = GameObject::Create("Player")->AddComponent<LocationGuide>();
  guide->guideButtons = buttons;
  int arrived = 0;
  warp->ZoneId = "zone_guided";
  // Starting the guide switches the static mode on and locks the HUD through guideButtons, which
  // is why that field is set first.
  guide->Initialize(place, [&arrived] { ++arrived; });
  EXPECT_TRUE(LocationGuide::IsLocationGuideMode);
  EXPECT_TRUE(Locked(menu));

  // No warp entered, or another warp's zone: the guide goes on.
  guide->CheckRadar();
  // A zone other than the guided warp's must leave the guide, the lock and the action alone, even
  // though a radar check follows.
  LocationGuide::InteractWarpPoint("zone_beach01");
  guide->CheckRadar();
  EXPECT_EQ(arrived, 0);
  EXPECT_TRUE(LocationGuide::IsLocationGuideMode);
  EXPECT_TRUE(Locked(menu));

  LocationGuide::InteractWarpPoint("zone_guided");
  guide->CheckRadar();
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(LocationGuide::IsLocationGuideMode);
  // The entered zone is cleared with the guide; left behind, it could end a later guide to the
  // same warp at once.
  EXPECT_TRUE(LocationGuide::warpZoneId.empty());
  EXPECT_TRUE(Free(menu));
  EXPECT_EQ(guide->Target(), nullptr);

  // The target is gone by now, so a further radar check has to do nothing and not call the action
  // again.
  guide->CheckRadar();
  EXPECT_EQ(arrived, 1);
}

TEST_F(BeginnerGuidesTest, AGuidedWarpTravelsAtTheNextFrameWithoutARadarUpdate) {
  GameObject* place = GameObject::Create("Gate");
  auto* warp = GameObject::Create("Warp", place->transform())->AddComponent<WarpArea>();
  warp->ZoneId = "zone_guided";
  // No guideButtons are set here, so the guide also has to run its course without a HUD to lock.
  auto* guide = GameObject::Create("Player")->AddComponent<LocationGuide>();
  int arrived = 0;
  guide->Initialize(place, [&arrived] { ++arrived; });
  Tick();
  EXPECT_EQ(arrived, 0) << "no warp walked into";
  // Entering the warp only notes the zone. The action runs in the next frame's update, so code
  // that reacts to the warp does not see the travel happen within its own call.
  LocationGuide::InteractWarpPoint("zone_guided");
  EXPECT_EQ(arrived, 0) << "the warp itself does not travel";
  Tick();
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(LocationGuide::IsLocationGuideMode);
  EXPECT_TRUE(LocationGuide::warpZoneId.empty());
}

TEST_F(BeginnerGuidesTest, TheObjectGuidesArrowStandsOnTheCollidersTopAndItsMaskIsASquareOfTheTallerSide) {
  // The collider's centre and its whole height are added to the position: x is 1 + 0.5, y is 2 +
  // 0.25 + 4 and z is 3 - 1.
  EXPECT_EQ(ObjectGuide::ArrowPosition({1, 2, 3}, {0.5f, 0.25f, -1}, {2, 4, 2}), (Vector3{1.5f, 6.25f, 2}));
  struct Case {
    Vector3 size, screenMin, screenMax;
    float side;
  };
  // The side is one and a half times the chosen extent on screen. The first piece covers 40 by 200
  // and is taller, so 200 gives 300; the second is 80 wide, which gives 120. In the third the
  // corners come swapped, so the extent has to be taken without its sign.
  const Case cases[] = {
      {{1, 3, 1}, {100, 50, 0}, {140, 250, 0}, 300},  // taller than wide: the height on screen
      {{3, 1, 1}, {100, 50, 0}, {180, 250, 0}, 120},  // wider: the width
      {{2, 2, 2}, {180, 250, 0}, {100, 50, 0}, 120},  // a square piece: the width, whatever the order
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ObjectGuide::MaskSide(c.size, c.screenMin, c.screenMax), c.side);
}

class ObjectGuideTest : public BeginnerGuidesTest {
 protected:
  // A piece with its main box collider and a model.
  static BaseFurnitureObject* Piece(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    auto* collider = object->AddComponent<lv::engine::BoxCollider>();
    // The height of 2 is what the guide test below expects to find as the arrow's height above a
    // piece at the origin.
    collider->size = Vector3{1, 2, 1};
    auto* piece = object->AddComponent<BaseFurnitureObject>();
    // The model is a child object of its own, so a test can tell the model's transform from the
    // piece's.
    piece->SetModelTransform(GameObject::Create("Model", object->transform())->transform());
    return piece;
  }
};

TEST_F(ObjectGuideTest, OnlyATapOnTheTargetEndsTheGuideUnlocksTheEditorAndReturnsTheArrow) {
  BaseFurnitureObject* target = Piece("FurniturePrefab(Clone)");
  BaseFurnitureObject* other = Piece("Other");
  GameObject* editor = GameObject::Create("RoomEditor");
  auto* handler = editor->AddComponent<ObjectGuideHandler>();
  Button* save = MakeButton("Save", editor->transform());
  Button* listed = MakeButton("Close");
  // The editor's locks come from two sources: buttons found beneath the listed contents, such as
  // "Save", and buttons listed one by one, such as "Close", which has no parent here.
  handler->editorContents = {lv::engine::Ref<GameObject>(editor)};
  handler->editorButtons = {lv::engine::Ref<Button>(listed)};
  auto* guide = GameObject::Create("Player")->AddComponent<ObjectGuide>();
  // The handler is handed over before Initialize, because starting the guide is what locks the
  // editor's buttons.
  guide->SetReferenceRoomEditor(handler);
  int tapped = 0;

  guide->Initialize(target->gameObject(), [&tapped] { ++tapped; });
  ASSERT_TRUE(ObjectGuide::IsObjectGuideMode());
  ASSERT_NE(guide->Arrow(), nullptr);
  EXPECT_TRUE(guide->Arrow()->activeSelf());
  EXPECT_EQ(guide->Arrow()->transform()->parent(), target->transform());
  // The piece stands at the origin with an uncentred offset of zero, so the arrow's height is just
  // the collider's 2.
  EXPECT_EQ(guide->Arrow()->transform()->position(), (Vector3{0, 2, 0}));
  EXPECT_TRUE(Locked(save));
  EXPECT_TRUE(Locked(listed));

  // Another piece's interaction raises the event and selects nothing while the guide points.
  EXPECT_FALSE(other->ExecuteInteraction());
  EXPECT_EQ(tapped, 0);
  EXPECT_TRUE(ObjectGuide::IsObjectGuideMode());

  // The arrow is held here before the tap because the guide forgets it when it ends. The later
  // check accepts either outcome: the object is destroyed, or it lives on but is inactive.
  lv::engine::Ref<GameObject> arrow(guide->Arrow());
  target->ExecuteInteraction();
  EXPECT_EQ(tapped, 1);
  EXPECT_FALSE(ObjectGuide::IsObjectGuideMode());
  EXPECT_EQ(guide->Target(), nullptr);
  EXPECT_EQ(guide->Arrow(), nullptr);
  EXPECT_TRUE(!arrow || !arrow->activeInHierarchy());
  EXPECT_TRUE(Free(save));
  EXPECT_TRUE(Free(listed));

  // With the guide over, the piece can still be used, but the finished action must not run a
  // second time.
  target->ExecuteInteraction();
  EXPECT_EQ(tapped, 1);
}

TEST_F(ObjectGuideTest, AFurnitureInteractionRaisesTheObjectEventWithItsModel) {
  BaseFurnitureObject* piece = Piece("Lamp");
  std::vector<lv::engine::Transform*> raised;
  lv::Connection hook =
      BeginnerGuideEvents::ClickObjectGuide().Add([&raised](lv::engine::Transform* model) { raised.push_back(model); });
  piece->ExecuteInteraction();
  // The event is static and the lambda refers to a local vector, so the hook is cut before the
  // vector goes out of scope.
  hook.Disconnect();
  EXPECT_EQ(raised, (std::vector<lv::engine::Transform*>{piece->ModelTransform()}));
}

TEST_F(BeginnerGuidesTest, TheUiGuidesArrowStandsByWhereItsTargetIsOnScreen) {
  struct Case {
    const char* name;
    float fraction;
    bool overlay, channel;
    UiGuidePopup::ArrowPlacement placement;
  };
  // A fraction of exactly 0.5 still counts as low. High targets get the low values with their
  // signs turned. The room overlay uses offsets a hundredth the size, 0.5 against 50. A channel
  // button keeps its offset of -150 along x and no rotation, and only the bob changes sign with
  // the height.
  const Case cases[] = {
      {"lower half", 0.2f, false, false, {50, false, -90, 100}},
      {"the range's top", 0.5f, false, false, {50, false, -90, 100}},
      {"upper half", 0.8f, false, false, {-50, false, 90, -100}},
      {"in the room overlay, low", 0.1f, true, false, {0.5f, false, -90, 1}},
      {"in the room overlay, high", 0.9f, true, false, {-0.5f, false, 90, -1}},
      {"a channel button, low", 0.3f, false, true, {-150, true, 0, 100}},
      {"a channel button, high", 0.7f, false, true, {-150, true, 0, -100}},
  };
  for (const Case& c : cases) {
    const UiGuidePopup::ArrowPlacement got = UiGuidePopup::PlaceArrow(c.fraction, c.overlay, c.channel);
    EXPECT_FLOAT_EQ(got.offset, c.placement.offset) << c.name;
    EXPECT_EQ(got.alongX, c.placement.alongX) << c.name;
    EXPECT_FLOAT_EQ(got.rotationZ, c.placement.rotationZ) << c.name;
    EXPECT_FLOAT_EQ(got.bob, c.placement.bob) << c.name;
  }
}

TEST_F(BeginnerGuidesTest, TheFocusHoleIsASquareForDialogRowsAndChannelsElseACircleOneAndAHalfTimesTheTarget) {
  struct Case {
    const char* name;
    bool rect, npcDialog, rowLayout, channel;
    UiGuidePopup::FocusHole hole;
  };
  // Without a rectangle there is no hole, and inside the NPC dialog there is one only for a row.
  // Dialog rows and channel buttons get a square at the target's own size, so the factor of 1.5
  // applies to the circle alone.
  const Case cases[] = {
      {"a HUD button", true, false, false, false, {true, 1.5f, false}},
      {"no rectangle", false, false, false, false, {false, 0, false}},
      {"an NPC dialog row", true, true, true, false, {true, 1, true}},
      {"inside the NPC dialog, no row", true, true, false, false, {false, 0, false}},
      {"a channel button", true, false, false, true, {true, 1, true}},
  };
  for (const Case& c : cases) {
    const UiGuidePopup::FocusHole got = UiGuidePopup::FocusHoleOf(c.rect, c.npcDialog, c.rowLayout, c.channel);
    EXPECT_EQ(got.shown, c.hole.shown) << c.name;
    EXPECT_FLOAT_EQ(got.scale, c.hole.scale) << c.name;
    EXPECT_EQ(got.square, c.hole.square) << c.name;
  }
}

TEST_F(BeginnerGuidesTest, TheUiGuideLiftsItsTargetOutOfItsLayoutAndPutsItBackAtTheEnd) {
  GameObject* screen = GameObject::Create("Screen");
  screen->AddComponent<lv::engine::RectTransform>();
  GameObject* row = GameObject::Create("Row", screen->transform());
  row->AddComponent<lv::engine::RectTransform>();
  // A live layout group would close the gap left by the lifted target, so it is expected to be off
  // during the guide and on again afterwards.
  auto* layout = row->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  GameObject::Create("First", row->transform())->AddComponent<lv::engine::RectTransform>();
  Button* target = MakeButton("Target", row->transform());
  target->gameObject()->AddComponent<lv::engine::RectTransform>();
  auto* canvas = target->gameObject()->AddComponent<lv::engine::ui::Canvas>();
  // Set to true beforehand so that the end of the test can tell a restored value from one that was
  // merely left off.
  canvas->SetOverrideSorting(true);
  // With a sibling on either side the target's index is 1, so putting it back at the front or the
  // end of the row would be noticed.
  GameObject::Create("Last", row->transform());
  GameObject* place = GameObject::Create("Navigator");
  UiGuidePopup::SetPopupParent([place] { return place->transform(); });
  int finished = 0;

  UiGuidePopup::ShowGuidePanel(
      target->gameObject(), [&finished] { ++finished; }, true, true);
  EXPECT_TRUE(UiGuidePopup::IsUiGuideMode());
  EXPECT_TRUE(UiGuidePopup::CurrentView().lifted);
  EXPECT_NE(target->transform()->parent(), row->transform());
  // IsChildOf holds at any depth, so the popup is free to keep holders of its own between its
  // parent and the target.
  EXPECT_TRUE(target->transform()->IsChildOf(place->transform()));
  EXPECT_FALSE(layout->enabled());
  EXPECT_FALSE(canvas->overrideSorting());
  EXPECT_TRUE(UiGuidePopup::CurrentView().focusCircle);
  EXPECT_FALSE(UiGuidePopup::CurrentView().focusSquare);
  EXPECT_FLOAT_EQ(UiGuidePopup::CurrentView().focusScale, 1.5f);

  // The target's own click ends the guide, and everything changed for it is put back within that
  // call: parent, sibling index, layout and canvas sorting.
  target->onClick.Invoke();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(UiGuidePopup::IsUiGuideMode());
  EXPECT_FALSE(UiGuidePopup::IsShown());
  EXPECT_EQ(target->transform()->parent(), row->transform());
  EXPECT_EQ(target->transform()->GetSiblingIndex(), 1);
  EXPECT_TRUE(layout->enabled());
  EXPECT_TRUE(canvas->overrideSorting());

  // The button is back in ordinary use here; its click must no longer reach the guide's action.
  target->onClick.Invoke();
  EXPECT_EQ(finished, 1) << "the guide ended once";
  UiGuidePopup::SetPopupParent(nullptr);
}

// A map's location button: the guide lifts the map segment of the button's location (the child of
// the map's location container named as the location type) with the button, and puts it back at
// its place at the end; the other segments stay.
TEST_F(BeginnerGuidesTest, AMapLocationButtonIsLiftedWithItsMapSegmentAndBothGoBackAtTheEnd) {
  GameObject* map = GameObject::Create("Map");
  GameObject* segments = GameObject::Create("Segments", map->transform());
  // The three segments are created in this order so that Downtown lies in the middle, at index 1,
  // where a wrong place on return shows up.
  GameObject* room = GameObject::Create("MyRoom", segments->transform());
  GameObject::Create("Art", room->transform())->AddComponent<lv::engine::skeleton::SkeletonGraphic>();
  GameObject* downtown = GameObject::Create("Downtown", segments->transform());
  GameObject* park = GameObject::Create("MyPark", segments->transform());
  GameObject* locations = GameObject::Create("Locations", map->transform());
  Button* target = MakeButton("DowntownButton", locations->transform());
  // The location type is what links the button to its segment: Downtown matches the object named
  // "Downtown", though the two sit in different containers of the map.
  target->gameObject()->AddComponent<ChangeSegmentButton>()->locationType = LocationType::Downtown;
  GameObject* place = GameObject::Create("Navigator");
  UiGuidePopup::SetPopupParent([place] { return place->transform(); });

  UiGuidePopup::ShowGuidePanel(target->gameObject(), [] {}, true, true);
  EXPECT_TRUE(UiGuidePopup::CurrentView().mapSegmentLifted);
  EXPECT_TRUE(downtown->transform()->IsChildOf(place->transform()));
  EXPECT_TRUE(target->transform()->IsChildOf(place->transform()));
  // The neighbours are checked by parent, since lifting the whole container would also carry
  // Downtown along.
  EXPECT_EQ(room->transform()->parent(), segments->transform());
  EXPECT_EQ(park->transform()->parent(), segments->transform());

  target->onClick.Invoke();
  EXPECT_FALSE(UiGuidePopup::CurrentView().mapSegmentLifted);
  EXPECT_EQ(downtown->transform()->parent(), segments->transform());
  EXPECT_EQ(downtown->transform()->GetSiblingIndex(), 1) << "between the room and the park again";
  EXPECT_EQ(target->transform()->parent(), locations->transform());

  // A location button outside a map (the multiverse travel's list) lifts no segment.
  GameObject* list = GameObject::Create("List");
  Button* alone = MakeButton("ParkButton", GameObject::Create("Row", list->transform())->transform());
  // The first map still has a "MyPark" segment in the scene, so this shows that the segment is
  // looked up in the button's own map and not by name across the scene.
  alone->gameObject()->AddComponent<ChangeSegmentButton>()->locationType = LocationType::MyPark;
  UiGuidePopup::ShowGuidePanel(alone->gameObject(), [] {}, true, true);
  EXPECT_FALSE(UiGuidePopup::CurrentView().mapSegmentLifted);
  EXPECT_TRUE(UiGuidePopup::CurrentView().lifted);
  // Here the guide is ended by Reset and not by a tap; the park's segment must be where it was.
  UiGuidePopup::Reset();
  EXPECT_EQ(park->transform()->parent(), segments->transform());
  UiGuidePopup::SetPopupParent(nullptr);
}

TEST_F(BeginnerGuidesTest, AFurnitureTargetGetsAButtonWhoseTapRunsThePieceAndEndsTheGuideMode) {
  GameObject* place = GameObject::Create("Navigator");
  UiGuidePopup::SetPopupParent([place] { return place->transform(); });
  GameObject* object = GameObject::Create("Chair");
  object->AddComponent<lv::engine::BoxCollider>()->size = Vector3{1, 2, 1};
  // No model transform is set on this piece, which matters for the event's argument checked at the
  // end.
  auto* piece = object->AddComponent<BaseFurnitureObject>();
  std::vector<lv::engine::Transform*> ran;
  lv::Connection hook = BeginnerGuidesEventsHook(ran);
  int finished = 0;
  UiGuidePopup::ShowGuidePanel(
      object, [&finished] { ++finished; }, true, true);
  EXPECT_TRUE(UiGuidePopup::CurrentView().furnitureButton);
  EXPECT_FALSE(UiGuidePopup::CurrentView().lifted) << "a piece of the world stays where it is";
  Button* cover = nullptr;
  // The cover button is made by the popup, so the test can only find it by name under the popup's
  // parent. The argument true includes inactive objects, and the active state is then checked on
  // its own.
  for (Button* button : place->GetComponentsInChildren<Button>(true)) {
    if (button->gameObject()->name() == "FurnitureButton") cover = button;
  }
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->gameObject()->activeInHierarchy());
  EXPECT_EQ(cover->GetComponent<lv::engine::RectTransform>()->sizeDelta(), (lv::engine::Vector2{200, 100}));
  // The tap goes to the cover, not to the piece: it has to run the furniture's interaction as well
  // as end the guide, each once.
  cover->onClick.Invoke();
  hook.Disconnect();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(UiGuidePopup::IsUiGuideMode());
  EXPECT_EQ(ran.size(), 1u) << "the piece ran its interaction";
  // Without a model transform the event carries the piece's own transform.
  EXPECT_EQ(ran.front(), piece->transform());
  UiGuidePopup::SetPopupParent(nullptr);
}

}  // namespace
}  // namespace Lumaville
