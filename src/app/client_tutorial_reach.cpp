/*
 * Gives the tutorial its access to the HUD, the player, the current level segment, the room editor
 * and the quests, as a set of functions in TutorialPanel::Reach. The functions capture nothing and
 * look their objects up on each call, so they stay valid while scenes, popups and players come and
 * go. Where a looked-up object is absent, a getter returns null and an action skips the part that
 * needs it. WireUiGuidePopup sets up the guide popup in the same way, with a parent found on
 * demand and a test for channel buttons.
 */
#include "app/client_tutorial_reach.hpp"

#include <utility>

#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/handle_navigator_button.hpp"
#include "app/hud/megaphone_message_display.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/module_controller.hpp"
#include "dialog/guide_buttons.hpp"
#include "dialog/location_guide.hpp"
#include "dialog/object_guide.hpp"
#include "dialog/object_guide_handler.hpp"
#include "dialog/ui_guide_popup.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "minigame/gathering_spot.hpp"
#include "quest/quest_manager.hpp"
#include "room/buildmode/room_editor.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/camera/camera_control.hpp"
#include "world/characters/character_control.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;

// Null has two causes, no navigator or a navigator without a canvas, and callers treat both alike.
NavigatorCanvas* TutorialReachCanvas() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  return navigator ? navigator->GetNavigatorCanvas() : nullptr;
}

// Goes through the running main game's modules, so it is null outside the main scene as well as
// before the main character exists.
PlayerCharacter* TutorialReachPlayer() {
  MainGameController* controller = MainGameController::Instance();
  return controller ? controller->GetModuleController().CharacterManager().GetMainCharacter() : nullptr;
}

Segment* TutorialReachSegment() {
  MainGameController* controller = MainGameController::Instance();
  return controller ? controller->GetModuleController().LevelController().CurrentSegment() : nullptr;
}

// Finds the component or adds it, so repeated guides on one object share a single component and
// its fields keep their values from the last use. Callers must set again whatever may have
// changed.
template <class T>
T* TutorialReachComponentOf(GameObject* object) {
  if (object == nullptr) return nullptr;
  if (T* own = object->GetComponent<T>()) return own;
  return object->AddComponent<T>();
}

// The HUD's buttons a location guide locks: the menu's and the feature buttons, with the quest
// tracker's and the interaction panel's.
GuideButtons* TutorialReachGuideButtons(UiMainGame* hud) {
  // Refills the one GuideButtons on the HUD's object each time a location guide starts, so the
  // list matches the buttons the HUD has now.
  if (hud == nullptr) return nullptr;
  auto* buttons = TutorialReachComponentOf<GuideButtons>(hud->gameObject());
  buttons->questFloatPanel = hud->questFloatPanel;
  if (hud->characterControlPanel) buttons->interactionPanel = hud->characterControlPanel->interactionPanel;
  // Needed because the component is reused: without it a menu button and four feature buttons
  // would be 5 entries for the first guide and 10 for the second.
  buttons->uiButtons.clear();
  if (hud->openMenuPanelButton) buttons->uiButtons.push_back(hud->openMenuPanelButton);
  if (hud->handleNavigatorButton) {
    for (const auto& button : hud->handleNavigatorButton->featureButtons) {
      if (button) buttons->uiButtons.emplace_back(button->GetComponent<lv::engine::ui::Button>());
    }
  }
  return buttons;
}

// The open room editor's guide handler: every button of the editor.
ObjectGuideHandler* TutorialReachEditorHandler() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // The stack is tested before GetCurrentNode, which needs an entry to return.
  if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
  // The cast gives null when the top node is some other screen, so an editor lying beneath another
  // node does not count as open.
  auto* editor = dynamic_cast<RoomEditor*>(navigator->GetCurrentNode().nodeObject);
  if (editor == nullptr) return nullptr;
  auto* handler = TutorialReachComponentOf<ObjectGuideHandler>(editor->gameObject());
  // Assigned, not appended: the list is always just the editor's root object, however often a
  // guide starts.
  handler->editorContents = {lv::engine::Ref<GameObject>(editor->gameObject())};
  return handler;
}

}  // namespace

// Only fills in functions and looks nothing up itself, so it can be called before the main scene,
// the HUD or a player exists.
TutorialPanel::Reach ClientTutorialReach() {
  TutorialPanel::Reach reach;
  reach.mainGuide = []() -> TutorialGuide* {
    UiMainGame* hud = UiMainGame::Current();
    // The HUD's guide must sit on the HUD's own object, while popupGuide below also searches the
    // popup's children.
    return hud ? hud->gameObject()->GetComponent<TutorialGuide>() : nullptr;
  };
  reach.popupGuide = [](const std::string& popupKey) -> TutorialGuide* {
    NavigatorCanvas* canvas = TutorialReachCanvas();
    GameObject* popup = canvas ? canvas->GetPopupObjectByKey(popupKey) : nullptr;
    return popup ? popup->GetComponentInChildren<TutorialGuide>(true) : nullptr;
  };
  reach.findFurniture = [](const std::string& name) -> GameObject* {
    Segment* segment = TutorialReachSegment();
    GameObject* container = segment ? segment->FurnitureContainer() : nullptr;
    // Searches only the furniture container of the segment the player is in now; furniture of
    // other segments is not found.
    lv::engine::Transform* found = container ? container->transform()->Find(name) : nullptr;
    return found ? found->gameObject() : nullptr;
  };
  reach.startLocationGuide = [](GameObject* target, TutorialPanel::Action arrived) {
    PlayerCharacter* player = TutorialReachPlayer();
    // Without a player no guide starts and the callback is dropped without being called, so
    // arrival is never reported for this request. The object guide below does the same with its
    // tap.
    if (player == nullptr) return;
    // The guide is a component of the player's object, so it goes when that object is destroyed,
    // and the next player gets a new one.
    auto* guide = TutorialReachComponentOf<LocationGuide>(player->gameObject());
    guide->player = player;
    UiMainGame* hud = UiMainGame::Current();
    // Set to null when there is no HUD, which also clears a panel left from an earlier guide; the
    // guide still starts, with no buttons to lock.
    guide->characterControlPanel = hud ? hud->characterControlPanel.get() : nullptr;
    guide->guideButtons = TutorialReachGuideButtons(hud);
    // The test goes by the object's dynamic type, so classes derived from FishingSpot count too.
    guide->isFishingSpot = [](const BaseInteractableObject& object) {
      return dynamic_cast<const FishingSpot*>(&object) != nullptr;
    };
    // Called last, after the fields above are set, so the guide starts with this request's panel,
    // buttons and test.
    guide->Initialize(target, std::move(arrived));
  };
  reach.startObjectGuide = [](GameObject* target, TutorialPanel::Action tapped) {
    PlayerCharacter* player = TutorialReachPlayer();
    if (player == nullptr) return;
    auto* guide = TutorialReachComponentOf<ObjectGuide>(player->gameObject());
    // Null when no room editor is on top, which replaces a handler remembered from an earlier
    // guide.
    guide->SetReferenceRoomEditor(TutorialReachEditorHandler());
    guide->Initialize(target, std::move(tapped));
  };
  reach.lockMovement = [](bool locked) {
    PlayerCharacter* player = TutorialReachPlayer();
    CharacterControl* control = player ? player->Control() : nullptr;
    // Covers both a missing player and a player without a control; neither a lock nor an unlock is
    // remembered for later.
    if (control == nullptr) return;
    if (locked) {
      control->LockMove();
    } else {
      control->UnlockMove();
    }
  };
  reach.sessionDisplays = [](bool on) {
    // The zoom and the megaphone are independent: without a segment or its camera control the
    // megaphone below is still switched.
    if (Segment* segment = TutorialReachSegment(); segment != nullptr && segment->cameraControl != nullptr) {
      if (on) {
        segment->cameraControl->AnableZoom();
      } else {
        segment->cameraControl->DisableZoom();
      }
    }
    NavigatorCanvas* canvas = TutorialReachCanvas();
    GameObject* place = canvas ? canvas->GetPopupObjectByKey(NavigatorCanvas::kMegaphone) : nullptr;
    auto* megaphone = place ? place->GetComponentInChildren<MegaphoneMessageDisplay>(true) : nullptr;
    if (megaphone == nullptr) return;
    if (on) {
      megaphone->EnableDisplay();
    } else {
      megaphone->DisableDisplay();
    }
  };
  reach.closeChat = [] {
    // Tries to close the chat only if a HUD exists, and passes no result back.
    if (UiMainGame* hud = UiMainGame::Current()) hud->ChatUiMainGameOf().TryCloseChat();
  };
  reach.claimQuestReward = [](const std::string& questId) {
    // The claim runs on its own: Forget() gives up the task, so this returns without its outcome.
    // Whether the quest is finished has to be asked through questRewarded.
    QuestManager::Instance().ClaimRewardDirectly(questId).Forget();
  };
  reach.questRewarded = [](const std::string& questId) { return QuestManager::Instance().IsFinished(questId); };
  reach.panelParent = []() -> lv::engine::Transform* {
    NavigatorCanvas* canvas = TutorialReachCanvas();
    if (canvas == nullptr) return nullptr;
    // Prefers the canvas's rect and falls back to the plain transform, so a panel gets a parent
    // whenever there is a canvas.
    if (lv::engine::RectTransform* root = canvas->CanvasRect()) return root;
    return canvas->transform();
  };
  return reach;
}

// Both functions are kept by the popup class and run when it needs them, so this can be called
// before a canvas exists; the parent is looked up anew on each call.
void WireUiGuidePopup() {
  UiGuidePopup::SetPopupParent([]() -> lv::engine::Transform* {
    NavigatorCanvas* canvas = TutorialReachCanvas();
    if (canvas == nullptr) return nullptr;
    if (lv::engine::RectTransform* root = canvas->CanvasRect()) return root;
    return canvas->transform();
  });
  // A button counts as a channel button when its own object carries a UiMatchButton; its name or
  // place plays no part.
  UiGuidePopup::SetChannelButtonTest(
      [](const GameObject& object) { return object.GetComponent<UiMatchButton>() != nullptr; });
}

}  // namespace Lumaville
