/*
 * Points the player at one object: it dims the screen, lifts the target above the dimming, adds an
 * arrow and a focus hole, and waits for the click. ShowGuidePanel records where the target stood,
 * moves it under the guide's own root and hooks its button; furniture stays in place and gets a
 * button laid over it. ClickButton and ClickFurniture end the guide, the first through Reset,
 * which can also be called directly. Both ends restore the target, clear the shared state and only
 * then run the finish action. That state is one static object, so one guide runs at a time.
 */
#include "dialog/ui_guide_popup.hpp"

#include <utility>

#include "base/event.hpp"
#include "town/beginner_guide_events.hpp"
#include "base/json/enum_names.hpp"
#include "dialog/npc_dialog.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/easing.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/rect_transform.hpp"
#include "engine/screen.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "room/buildmode/room_editor.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "world/change_segment_button.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::Ref;

// The guide's own canvas sorts above the navigator canvas's screens (50) and below the tutorial
// panel (70), whose message box and next-guide button stay above the guide's overlay.
constexpr int kUiGuideSortingOrder = 60;

// The drawn guide: its overlay, focus hole, arrow and furniture button above everything.
struct UiGuideWidgets {
  Ref<GameObject> root;
  Ref<GameObject> overlay;
  Ref<lv::engine::RectTransform> focusHole;
  Ref<lv::engine::RectTransform> arrow;
  Ref<lv::engine::ui::Button> furnitureButton;
};

// Holds the running guide and what is needed to undo it: the target's parent, sibling index,
// positions and canvas sorting are recorded before the guide changes them. The widgets, the popup
// parent and the channel button test outlive a single guide.
struct UiGuideState {
  UiGuidePopup::View view;
  // Lets one guide be clicked once; it is cleared when the next guide is shown, not when this one
  // ends.
  bool isClicked = false;
  Ref<GameObject> gameObjectCurrent;
  Ref<lv::engine::Transform> transformDefault;
  int siblingIndex = 0;
  Ref<lv::engine::RectTransform> rectTransform;
  lv::engine::Vector3 rectPos{};
  lv::engine::Vector2 rectAnchored{};
  Ref<lv::engine::ui::HorizontalLayoutGroup> horizontal;
  Ref<lv::engine::ui::VerticalLayoutGroup> vertical;
  Ref<lv::engine::ui::GridLayoutGroup> grid;
  Ref<lv::engine::ui::Canvas> canvas;
  bool canvasOverrideSorting = false;
  Ref<NpcDialog> npcDialog;
  // True when the target lies in an NPC dialog and carries its own horizontal layout. It selects
  // the square hole and the text colour, and makes Reset destroy the target.
  bool npcRowLayout = false;
  Ref<BaseFurnitureObject> baseFurnitureObject;
  Ref<RoomObjectOverlay> roomObjectOverlay;
  bool channelButton = false;
  // A map location button's map segment (the child of the map's location container named as the
  // button's location type), lifted with the button and put back at its place.
  Ref<lv::engine::Transform> objSegments;
  Ref<GameObject> objMapSegment;
  int mapSegmentIndex = 0;
  UiGuidePopup::Action onGuideFinished;
  lv::Connection buttonHook;
  lv::Connection eventHook;
  lv::Connection furnitureHook;
  UiGuideWidgets widgets;
  std::function<lv::engine::Transform*()> popupParent;
  std::function<bool(const GameObject&)> isChannelButton;
};

UiGuideState& UiGuideStateOf() {
  static UiGuideState state;
  return state;
}

// Prefers a button on the object itself, then searches its children, inactive ones included; null
// when there is none.
lv::engine::ui::Button* UiGuideTargetButton(GameObject* obj) {
  if (auto* own = obj->GetComponent<lv::engine::ui::Button>()) return own;
  return obj->GetComponentInChildren<lv::engine::ui::Button>(true);
}

void UiGuideShow(GameObject* object, bool shown) {
  if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

// The guide's widgets, built under the popup parent the first time they are wanted.
UiGuideWidgets& UiGuideDrawn() {
  UiGuideState& s = UiGuideStateOf();
  // Until a parent can be had, the widgets come back empty and the next call tries again, so
  // callers have to check each widget for null.
  if (s.widgets.root || !s.popupParent) return s.widgets;
  lv::engine::Transform* parent = s.popupParent();
  if (parent == nullptr) return s.widgets;
  GameObject* root = GameObject::Create("UiGuidePopup", parent);
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  auto* canvas = root->AddComponent<lv::engine::ui::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName("UI");
  canvas->SetSortingOrder(kUiGuideSortingOrder);
  GameObject* overlay = GameObject::Create("Overlay", root->transform());
  auto* overlayRect = overlay->AddComponent<lv::engine::RectTransform>();
  overlayRect->SetAnchorMin({0, 0});
  overlayRect->SetAnchorMax({1, 1});
  overlayRect->SetSizeDelta({0, 0});
  overlay->AddComponent<lv::engine::ui::Image>()->SetColor(lv::engine::Color(0, 0, 0, 0.45f));
  GameObject* hole = GameObject::Create("FocusHole", root->transform());
  s.widgets.focusHole = hole->AddComponent<lv::engine::RectTransform>();
  auto* holeImage = hole->AddComponent<lv::engine::ui::Image>();
  holeImage->SetColor(lv::engine::Color(1, 1, 1, 0.35f));
  // The hole and the arrow lie over the target, so neither may catch the tap meant for it.
  holeImage->SetRaycastTarget(false);
  GameObject* arrow = GameObject::Create("Arrow", root->transform());
  s.widgets.arrow = arrow->AddComponent<lv::engine::RectTransform>();
  s.widgets.arrow->SetSizeDelta({90, 60});
  auto* arrowImage = arrow->AddComponent<lv::engine::ui::Image>();
  arrowImage->SetColor(lv::engine::Color(1, 0.8f, 0.1f));
  arrowImage->SetRaycastTarget(false);
  GameObject* furniture = GameObject::Create("FurnitureButton", root->transform());
  furniture->AddComponent<lv::engine::RectTransform>();
  furniture->AddComponent<lv::engine::ui::Image>()->SetColor(lv::engine::Color(1, 1, 1, 0));
  s.widgets.furnitureButton = furniture->AddComponent<lv::engine::ui::Button>();
  for (GameObject* child : {overlay, hole, arrow, furniture}) child->SetActive(false);
  s.widgets.root = root;
  s.widgets.overlay = overlay;
  root->SetActive(false);
  return s.widgets;
}

// Where the target stands on screen, as a fraction of the screen's height.
float UiGuideScreenFraction(GameObject* target) {
  lv::engine::Camera* camera = lv::engine::Camera::main();
  const int height = lv::engine::Screen::height();
  // Without a camera or a screen height the fraction is 0, which also avoids a division by zero.
  // Otherwise a target at y 540 on a screen 1080 high gives 0.5.
  if (camera == nullptr || height <= 0) return 0;
  return camera->WorldToScreenPoint(target->transform()->position()).y / static_cast<float>(height);
}

void UiGuidePlaceArrow(UiGuideState& s, GameObject* target) {
  lv::engine::RectTransform* arrow = UiGuideDrawn().arrow.Get();
  const UiGuidePopup::ArrowPlacement placement =
      UiGuidePopup::PlaceArrow(UiGuideScreenFraction(target), static_cast<bool>(s.roomObjectOverlay), s.channelButton);
  if (arrow == nullptr) return;
  UiGuideShow(arrow->gameObject(), true);
  // Under the target the arrow moves along with it. Furniture is the exception: there the arrow
  // stays under the guide's root.
  if (!s.baseFurnitureObject) arrow->SetParent(target->transform(), false);
  arrow->SetPosition(target->transform()->position());
  lv::engine::Vector3 local = arrow->localPosition();
  if (placement.alongX) {
    local.x = placement.offset;
  } else {
    local.y = placement.offset;
  }
  arrow->SetLocalPosition(local);
  arrow->SetLocalEulerAngles({0, 0, placement.rotationZ});
  // The arrow swings between its offset and offset plus bob. Outside a room overlay, a target
  // within the range starts at y 50 and swings to 150; one outside the range goes from -50 to
  // -150.
  auto tween = placement.alongX ? lv::engine::Tweens::LocalMoveX(arrow, local.x - placement.bob, 0.75f)
                                : lv::engine::Tweens::LocalMoveY(arrow, local.y + placement.bob, 0.75f);
  // The loop count of -1 never ends, so UiGuideHideDrawn has to kill the tween.
  tween->SetDelay(0.1f).SetEase(lv::engine::Ease::InOutQuad).SetLoops(-1, lv::engine::LoopType::Yoyo);
}

void UiGuideShowFocusHole(UiGuideState& s) {
  lv::engine::RectTransform* rect = s.rectTransform.Get();
  const UiGuidePopup::FocusHole hole =
      UiGuidePopup::FocusHoleOf(rect != nullptr, static_cast<bool>(s.npcDialog), s.npcRowLayout, s.channelButton);
  s.view.overlay = true;
  UiGuideShow(UiGuideDrawn().overlay.Get(), true);
  // The overlay is already on at this point; a target without a hole is still shown against the
  // dimmed screen.
  if (!hole.shown) return;
  s.view.focusCircle = true;
  s.view.focusSquare = hole.square;
  s.view.focusScale = hole.scale;
  if (lv::engine::RectTransform* drawn = UiGuideDrawn().focusHole.Get()) {
    UiGuideShow(drawn->gameObject(), true);
    const lv::engine::Vector2 size = rect->rect().size();
    // A round hole is larger than its target: a rect of 200 by 100 at scale 1.5 gives 300 by 150.
    // A square one matches the rect exactly.
    drawn->SetSizeDelta({size.x * hole.scale, size.y * hole.scale});
    drawn->SetPosition(rect->position());
    drawn->SetLocalScale(rect->localScale());
  }
}

// The target's layout groups and canvas sorting as they were before the guide (or off while it points).
void UiGuideSetLayout(UiGuideState& s, bool enabled) {
  if (auto* group = s.horizontal.Get()) group->SetEnabled(enabled);
  if (auto* group = s.vertical.Get()) group->SetEnabled(enabled);
  if (auto* group = s.grid.Get()) group->SetEnabled(enabled);
  // While the guide points, the target's canvas must not sort by itself, or its own order could
  // put it below the guide's overlay. Afterwards the recorded flag returns, so a canvas that never
  // overrode its sorting does not start to.
  if (auto* canvas = s.canvas.Get()) canvas->SetOverrideSorting(enabled ? s.canvasOverrideSorting : false);
}

// Hides the guide's widgets and stops the arrow.
void UiGuideHideDrawn() {
  // Reads the widgets directly instead of through UiGuideDrawn, so hiding never builds them.
  UiGuideWidgets& w = UiGuideStateOf().widgets;
  if (lv::engine::RectTransform* arrow = w.arrow.Get()) {
    lv::engine::Tweens::Kill(static_cast<lv::engine::Transform*>(arrow));
    UiGuideShow(arrow->gameObject(), false);
    // Takes the arrow off the target, which may be moved or destroyed next; left there, the arrow
    // would be lost with it.
    if (w.root) arrow->SetParent(w.root->transform(), false);
  }
  if (lv::engine::RectTransform* hole = w.focusHole.Get()) UiGuideShow(hole->gameObject(), false);
  if (lv::engine::ui::Button* button = w.furnitureButton.Get()) {
    // The button is shared by all furniture guides, so the listener of the last piece must not
    // remain on it.
    button->onClick.RemoveAllListeners();
    UiGuideShow(button->gameObject(), false);
  }
  UiGuideShow(w.overlay.Get(), false);
  UiGuideShow(w.root.Get(), false);
}

// Puts the lifted target back where it was.
void UiGuideRestoreTarget(UiGuideState& s) {
  GameObject* target = s.gameObjectCurrent.Get();
  // The lifted flag is unset for furniture and when no root was drawn; in both cases the target
  // never moved.
  if (target == nullptr || !s.view.lifted) return;
  target->transform()->SetParent(s.transformDefault.Get(), false);
  // The index counts among the children of the current parent, so it is set after the parent. The
  // recorded positions follow, because the target was lifted with its world position kept and its
  // local values changed on the way.
  target->transform()->SetSiblingIndex(s.siblingIndex);
  if (lv::engine::RectTransform* rect = s.rectTransform.Get()) {
    rect->SetLocalPosition(s.rectPos);
    rect->SetAnchoredPosition(s.rectAnchored);
  }
}

// Puts a lifted map segment back into the map's location container.
void UiGuideRestoreMapSegment(UiGuideState& s) {
  GameObject* segment = s.objMapSegment.Get();
  lv::engine::Transform* container = s.objSegments.Get();
  // A segment already under its container is left alone, so a second call changes nothing.
  if (segment == nullptr || container == nullptr || segment->transform()->parent() == container) return;
  segment->transform()->SetParent(container, true);
  segment->transform()->SetSiblingIndex(s.mapSegmentIndex);
}

// The map segment of a map location button: the skeletal graphic under the button's grandparent
// stands two levels below the map's location container, whose children are the map segments.
void UiGuideFindMapSegment(UiGuideState& s, GameObject* obj) {
  const ChangeSegmentButton* segmentBtn = obj->GetComponent<ChangeSegmentButton>();
  lv::engine::Transform* parent = obj->transform()->parent();
  lv::engine::Transform* locTransform = parent != nullptr ? parent->parent() : nullptr;
  if (segmentBtn == nullptr || locTransform == nullptr) return;
  auto* graphic = locTransform->GetComponentInChildren<lv::engine::skeleton::SkeletonGraphic>(true);
  lv::engine::Transform* above = graphic != nullptr ? graphic->transform()->parent() : nullptr;
  lv::engine::Transform* container = above != nullptr ? above->parent() : nullptr;
  if (container == nullptr) return;
  const std::string_view name = lv::EnumName(segmentBtn->locationType);
  for (int i = 0; i < container->childCount(); ++i) {
    lv::engine::Transform* child = container->GetChild(i);
    if (child->gameObject()->name() != name) continue;
    s.objSegments = container;
    s.objMapSegment = child->gameObject();
    s.mapSegmentIndex = i;
    return;
  }
}

// Hides the guide and forgets its target; the finish action is handed back.
UiGuidePopup::Action ForgetUiGuide() {
  UiGuideState& s = UiGuideStateOf();
  UiGuideHideDrawn();
  s.view = UiGuidePopup::View{};
  // Without this the target's own button would keep calling the guide after it has ended.
  s.buttonHook.Disconnect();
  s.eventHook.Disconnect();
  s.furnitureHook.Disconnect();
  s.gameObjectCurrent.Reset();
  s.transformDefault.Reset();
  s.rectTransform.Reset();
  s.horizontal.Reset();
  s.vertical.Reset();
  s.grid.Reset();
  s.canvas.Reset();
  s.npcDialog.Reset();
  s.npcRowLayout = false;
  s.baseFurnitureObject.Reset();
  s.roomObjectOverlay.Reset();
  s.channelButton = false;
  s.objSegments.Reset();
  s.objMapSegment.Reset();
  s.mapSegmentIndex = 0;
  UiGuidePopup::Action finish = std::move(s.onGuideFinished);
  // A moved-from function is valid but its content is unspecified, so it is emptied explicitly.
  s.onGuideFinished = nullptr;
  return finish;
}

// Gathers what the guide changes on its target and lifts it above the overlay.
void UiGuideTakeTarget(UiGuideState& s, GameObject* obj) {
  s.canvas = obj->GetComponent<lv::engine::ui::Canvas>();
  s.canvasOverrideSorting = s.canvas && s.canvas->overrideSorting();
  s.horizontal = obj->GetComponentInParent<lv::engine::ui::HorizontalLayoutGroup>(true);
  s.vertical = obj->GetComponentInParent<lv::engine::ui::VerticalLayoutGroup>(true);
  s.grid = obj->GetComponentInParent<lv::engine::ui::GridLayoutGroup>(true);
  s.baseFurnitureObject = obj->GetComponent<BaseFurnitureObject>();
  s.rectTransform = obj->GetComponent<lv::engine::RectTransform>();
  if (s.rectTransform) {
    s.rectPos = s.rectTransform->localPosition();
    s.rectAnchored = s.rectTransform->anchoredPosition();
  }
  lv::engine::ui::Image* rowImage = nullptr;
  s.npcDialog = obj->GetComponentInParent<NpcDialog>(true);
  if (s.npcDialog) {
    for (lv::engine::ui::Image* image : obj->GetComponentsInChildren<lv::engine::ui::Image>(true)) {
      if (image->gameObject() != obj) {
        rowImage = image;
        break;
      }
    }
    // For a dialog row the target's own horizontal group replaces the one found above it, so the
    // surrounding group is not switched off.
    s.horizontal = obj->GetComponent<lv::engine::ui::HorizontalLayoutGroup>();
    s.npcRowLayout = static_cast<bool>(s.horizontal);
  }
  UiGuideFindMapSegment(s, obj);
  s.roomObjectOverlay = obj->GetComponentInParent<RoomObjectOverlay>(true);
  if (s.isChannelButton) {
    lv::engine::Transform* own = obj->transform();
    // One child that passes the test is enough, and the loop stops there.
    for (int i = 0; i < own->childCount() && !s.channelButton; ++i) {
      s.channelButton = s.isChannelButton(*own->GetChild(i)->gameObject());
    }
  }

  // The groups go off before the target leaves, so the remaining elements do not close the gap it
  // leaves behind.
  UiGuideSetLayout(s, false);
  // An image without a sprite draws as a plain coloured rectangle, so it is made transparent; one
  // with a sprite keeps its colour.
  if (rowImage != nullptr && !rowImage->hasSprite()) {
    lv::engine::Color clear = rowImage->color();
    clear.a = 0;
    rowImage->SetColor(clear);
  }
  if (GameObject* root = UiGuideDrawn().root.Get()) {
    // The segment is moved first, so the button becomes the later sibling and is drawn above it.
    if (GameObject* segment = s.objMapSegment.Get()) {
      segment->transform()->SetParent(root->transform(), true);
      s.view.mapSegmentLifted = true;
    }
    if (!s.baseFurnitureObject) {
      // Keeping the world position leaves the target where the player saw it, although its parent
      // changes.
      obj->transform()->SetParent(root->transform(), true);
      s.view.lifted = true;
    }
  }
  if (s.npcRowLayout) {
    if (auto* text = obj->GetComponentInChildren<lv::engine::ui::Text>(true)) {
      text->SetColor(lv::engine::Color(0x00 / 255.0f, 0x3E / 255.0f, 0x99 / 255.0f));
    }
  }
}

// A furniture target: a button the size of its collider laid over it.
void UiGuideCoverFurniture(UiGuideState& s, GameObject* obj) {
  s.view.furnitureButton = true;
  lv::engine::ui::Button* button = UiGuideDrawn().furnitureButton.Get();
  if (button == nullptr) return;
  lv::engine::Vector3 size{};
  if (BaseFurnitureObject* furniture = s.baseFurnitureObject.Get()) {
    if (lv::engine::BoxCollider* collider = furniture->MainBoxCollider()) size = collider->size;
  }
  auto* rect = button->gameObject()->GetComponent<lv::engine::RectTransform>();
  rect->SetPosition(obj->transform()->position());
  // The collider's y gives the width and its x the height, each times 100: a collider with x 1.2
  // and y 0.8 makes a button 80 wide and 120 high.
  rect->SetSizeDelta({size.y * 100, size.x * 100});
  UiGuideShow(button->gameObject(), true);
  button->onClick.RemoveAllListeners();
  // Takes a copy of the reference, because ClickFurniture clears the one in the shared state
  // before it runs the interaction. The inner action carries its own copy too and so outlasts the
  // removal of this listener.
  lv::engine::Ref<BaseFurnitureObject> furniture = s.baseFurnitureObject;
  button->onClick.AddListener([furniture] {
    UiGuidePopup::ClickFurniture([furniture] {
      if (furniture) furniture->ExecuteInteraction();
    });
  });
}

}  // namespace

// Computes the placement from its arguments alone. Within the range, ends included, the arrow gets
// a positive offset and a turn of -90; outside it both signs flip. A channel button instead gets
// -150 along x and no turn, and only its bob still depends on the range. In a room overlay the
// offset and bob are a hundred times smaller: 0.5 and 1 instead of 50 and 100.
UiGuidePopup::ArrowPlacement UiGuidePopup::PlaceArrow(float screenFraction, bool inRoomOverlay, bool channelButton) {
  const float offset = inRoomOverlay ? 0.5f : 50;
  const float travel = inRoomOverlay ? 1 : 100;
  const float turn = channelButton ? 0 : 90;
  const bool low = minRange <= screenFraction && screenFraction <= maxRange;
  ArrowPlacement placement;
  placement.alongX = channelButton;
  placement.offset = channelButton ? -150 : (low ? offset : -offset);
  placement.rotationZ = low ? -turn : turn;
  placement.bob = low ? travel : -travel;
  return placement;
}

// An ordinary button gets a round hole at 1.5 times its size; a dialog row with its own layout or
// a channel button gets a square one at scale 1. A target without a rect, or one in a dialog
// without that layout, gets no hole.
UiGuidePopup::FocusHole UiGuidePopup::FocusHoleOf(bool hasRect, bool inNpcDialog, bool npcRowLayout,
                                                  bool channelButton) {
  FocusHole hole;
  if (!hasRect || (inNpcDialog && !npcRowLayout)) return hole;
  hole.shown = true;
  hole.square = npcRowLayout || channelButton;
  hole.scale = hole.square ? 1 : 1.5f;
  return hole;
}

// Only stores the function; it is called when the widgets are first wanted, so the parent need not
// exist yet.
void UiGuidePopup::SetPopupParent(std::function<lv::engine::Transform*()> parent) {
  UiGuideStateOf().popupParent = std::move(parent);
}

void UiGuidePopup::SetChannelButtonTest(std::function<bool(const lv::engine::GameObject&)> test) {
  UiGuideStateOf().isChannelButton = std::move(test);
}

bool UiGuidePopup::IsUiGuideMode() { return BeginnerGuideEvents::UiGuideMode(); }

// While a guide is shown a second call is ignored, and its finish action is dropped without being
// run; the same goes for a null target. A caller that waits for the action must therefore not rely
// on it in these cases.
void UiGuidePopup::ShowGuidePanel(lv::engine::GameObject* obj, Action onFinish, bool withArrow, bool withFocusCircle) {
  UiGuideState& s = UiGuideStateOf();
  if (s.view.shown) return;
  if (obj == nullptr) {
    lv::engine::Debug::LogWarning("[UiGuidePopup] No target to point at");
    return;
  }
  BeginnerGuideEvents::UiGuideMode() = true;
  s.gameObjectCurrent = obj;
  s.transformDefault = obj->transform()->parent();
  s.siblingIndex = obj->transform()->GetSiblingIndex();
  s.onGuideFinished = std::move(onFinish);
  UiGuideShow(UiGuideDrawn().root.Get(), true);
  UiGuideTakeTarget(s, obj);
  if (!s.baseFurnitureObject) {
    // A target without a button is still shown; it then ends through the guide event or a direct
    // Reset.
    if (lv::engine::ui::Button* button = UiGuideTargetButton(obj)) {
      s.buttonHook = button->onClick.AddListener([] { UiGuidePopup::ClickButton(); });
    }
  } else {
    UiGuideCoverFurniture(s, obj);
  }
  // Lets other code end the guide by raising this event. For furniture that takes the button end,
  // so the furniture's interaction is not run.
  s.eventHook = BeginnerGuideEvents::ClickButtonGuide().Add([] { UiGuidePopup::ClickButton(); });
  s.view.shown = true;
  s.view.arrow = withArrow;
  // Comes after UiGuideTakeTarget, which finds out whether the target is in a room overlay or is a
  // channel button; the arrow and the hole both depend on that.
  if (withArrow) UiGuidePlaceArrow(s, obj);
  if (withFocusCircle) {
    UiGuideShowFocusHole(s);
  } else {
    s.view.overlay = true;
    UiGuideShow(UiGuideDrawn().overlay.Get(), true);
  }
  s.view.targetName = obj->name();
  s.isClicked = false;
  lv::engine::Debug::Log("[UiGuidePopup] Points at " + s.view.targetName);
}

// Changes only visibility: the hooks, the recorded target and the finish action stay until Reset,
// and clicks are ignored meanwhile. A lifted target disappears too, since it hangs under the root.
void UiGuidePopup::HideGuidePanel() {
  UiGuideStateOf().view.shown = false;
  UiGuideShow(UiGuideStateOf().widgets.root.Get(), false);
}

bool UiGuidePopup::IsShown() { return UiGuideStateOf().view.shown; }

void UiGuidePopup::ClickButton() {
  UiGuideState& s = UiGuideStateOf();
  // One tap can arrive through both the button and the event; the second call is turned away here.
  if (s.isClicked || !s.view.shown) return;
  s.isClicked = true;
  BeginnerGuideEvents::UiGuideMode() = false;
  Reset();
}

void UiGuidePopup::ClickFurniture(Action furnitureInteraction) {
  UiGuideState& s = UiGuideStateOf();
  if (s.isClicked || !s.view.shown) return;
  s.isClicked = true;
  // The furniture end leaves the guide mode and puts the layouts back as the button end does, so
  // furniture can be moved again.
  BeginnerGuideEvents::UiGuideMode() = false;
  UiGuideSetLayout(s, true);
  // Furniture is never lifted, so this leaves it where it is.
  UiGuideRestoreTarget(s);
  UiGuideRestoreMapSegment(s);
  Action finish = ForgetUiGuide();
  // The interaction runs before the finish action, and both run after the state is cleared, so
  // either may show the next guide.
  if (furnitureInteraction) furnitureInteraction();
  if (finish) finish();
}

// Ends the guide from any state and runs the finish action even without a click; with no guide
// recorded there is no action to run.
void UiGuidePopup::Reset() {
  UiGuideState& s = UiGuideStateOf();
  // A guide reset without a click (the tutorial's next step after a pointer that waits for
  // nothing) ends the guide mode too, or furniture would stay fixed for the rest of the run.
  BeginnerGuideEvents::UiGuideMode() = false;
  UiGuideRestoreTarget(s);
  UiGuideRestoreMapSegment(s);
  // The groups come back on only after the target is among their children again, so they arrange
  // it together with the others.
  UiGuideSetLayout(s, true);
  // An NPC dialog row made for the guide goes with it.
  Ref<GameObject> row = s.npcRowLayout ? s.gameObjectCurrent : Ref<GameObject>();
  Action finish = ForgetUiGuide();
  if (row) lv::engine::Object::Destroy(row.Get());
  if (finish) finish();
}

const UiGuidePopup::View& UiGuidePopup::CurrentView() { return UiGuideStateOf().view; }

lv::engine::GameObject* UiGuidePopup::Target() { return UiGuideStateOf().gameObjectCurrent.Get(); }

void UiGuidePopup::ResetForTests() {
  // Hides the widgets and disconnects the hooks while they are still known; the finish action it
  // returns is dropped. The new state also loses the popup parent and the channel button test,
  // which have to be set again.
  ForgetUiGuide();
  UiGuideStateOf() = UiGuideState{};
  BeginnerGuideEvents::UiGuideMode() = false;
}

}  // namespace Lumaville
