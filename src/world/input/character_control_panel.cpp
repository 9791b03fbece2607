/*
 * Builds the on-screen joystick and interaction buttons and keeps them in step with what the
 * player's radar finds nearest. Build creates the objects, and Initialize then binds them to a
 * character and hooks the radar's update callback. Each update runs CheckPlayerRadar, which either
 * dresses the buttons and pointer for the nearest usable target or hides them. A click asks the
 * radar again for its target and hands the action to it. The two sub panels share the quest float,
 * which is hidden while either of them is open.
 */
#include "world/input/character_control_panel.hpp"

#include <exception>

#include <boost/json.hpp>

#include "content/addressable_helper.hpp"
#include "content/sprite_loader.hpp"
#include "data/interaction_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/bubble_chat.hpp"
#include "ui/widgets/button_binding.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/input/character_radar.hpp"
#include "world/input/joy_stick_input.hpp"
#include "world/level/level_controller.hpp"
#include "world/npc_character.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Vector2;

namespace {

// One point serves as both anchors and as pivot, so the box has a fixed size and its position is
// an offset from that point of the parent. Anchor {0, 0}, position {1400, 0} and size {420, 320}
// cover 1400 to 1820 across and 0 to 320 in height.
GameObject* Box(const char* name, lv::engine::Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* object = GameObject::Create(name, parent);
  auto* rect = object->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return object;
}

lv::engine::ui::Button* ButtonBox(const char* name, lv::engine::Transform* parent, Vector2 position, Vector2 size) {
  GameObject* object = Box(name, parent, Vector2{0, 0}, position, size);
  object->AddComponent<lv::engine::ui::Image>();
  return object->AddComponent<lv::engine::ui::Button>();
}

lv::engine::ui::Image* IconOf(lv::engine::ui::Button* button, const char* name) {
  GameObject* icon = Box(name, button->transform(), Vector2{0.5f, 0.5f}, Vector2{}, Vector2{96, 96});
  auto* image = icon->AddComponent<lv::engine::ui::Image>();
  // The icon lies over its button, so it must not take the touches meant for the button.
  image->SetRaycastTarget(false);
  return image;
}

// The id of the first of a minigame's items (the records name it "itemId"); empty without one.
std::string FirstItemId(const boost::json::array& items) {
  // Entries that are not objects, or whose id is not a string, are passed over. From [{"itemId":
  // 7}, {"ItemId": "rod"}] the result is "rod". Within one entry the spelling "itemId" is tried
  // first.
  for (const boost::json::value& entry : items) {
    const boost::json::object* item = entry.if_object();
    if (item == nullptr) continue;
    for (const char* key : {"itemId", "ItemId"}) {
      if (const boost::json::value* id = item->if_contains(key); id != nullptr && id->is_string()) {
        return std::string(id->as_string());
      }
    }
  }
  return {};
}

// The pointer is borrowed from the target's data and must not be kept beyond it. Null stands for
// no target, no data or no minigame, so callers need a single test.
const MinigameData* MinigameOf(const InteractableObjectByCondition* target) {
  if (target == nullptr || !target->IsInteractableDataExist()) return nullptr;
  return target->InteractableObjectData->MinigameData.get();
}

void Show(GameObject* object, bool shown) {
  // SetActive is called only on a real change, which matters because the radar check repeats these
  // calls on every update.
  if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

bool Shown(const GameObject* object) { return object != nullptr && object->activeSelf(); }

// The image shows the loaded sprite (none when it did not load). A sprite that cannot be loaded is
// logged and leaves the image without one: the buttons are still set.
template <class Load>
void SetSprite(lv::engine::ui::Image* image, Load load) {
  if (image == nullptr) return;
  SpriteLoader::Sprite sprite;
  try {
    // The loader runs inside this try, so a throw from it is caught here and does not break off
    // the setting of the remaining buttons.
    sprite = load();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError(std::string("[CharacterControlPanel] An icon could not be loaded: ") + e.what());
  }
  image->SetSprite(sprite ? sprite->name() : std::string());
}

// The equipment atlas's icon of the item, tinted (white: in colour; black: a silhouette).
void ShowEquipmentIcon(lv::engine::ui::Image* image, const std::string& itemId, Color tint) {
  SetSprite(image, [&itemId] { return SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Equipment, itemId); });
  CharacterControlPanel::SetColor(image, tint);
}

// A null target is accepted, since dynamic_cast of null gives null. Targets that are not an
// NpcCharacter simply have no bubble.
BubbleChat* BubbleOf(InteractableObjectByCondition* target) {
  auto* npc = dynamic_cast<NpcCharacter*>(target);
  CharacterControl* control = npc != nullptr ? npc->Control() : nullptr;
  return control != nullptr ? control->GetBubbleChat() : nullptr;
}

}  // namespace

CharacterControlPanel::~CharacterControlPanel() {
  // The radar outlives the panel when the HUD goes first.
  Character* bound = character.Get();
  // The callback holds a raw pointer to this panel, so it must be cleared before the panel goes.
  // The character or its radar may already be gone, in which case there is nothing to clear.
  if (CharacterRadar* radar = bound != nullptr ? bound->radar.Get() : nullptr) radar->OnRadarUpdate = nullptr;
}

// The caller owns the returned panel, while the objects hang under parent and are held here only
// by Ref. No click is bound yet: that needs Initialize.
std::unique_ptr<CharacterControlPanel> CharacterControlPanel::Build(lv::engine::Transform* parent) {
  auto panel = std::make_unique<CharacterControlPanel>();
  GameObject* joystick = Box("JoyStickInput", parent, Vector2{0, 0}, Vector2{}, Vector2{260, 260});
  panel->joyStickObject_ = Ref<GameObject>(joystick);
  panel->joyStickInput = Ref<JoyStickInput>(joystick->AddComponent<JoyStickInput>());

  // The buttons sit at the bottom right of the screen, well clear of the joystick's touch area.
  GameObject* interaction = Box("InteractionPanel", parent, Vector2{0, 0}, Vector2{1400, 0}, Vector2{420, 320});
  panel->interactionPanel = Ref<GameObject>(interaction);
  lv::engine::Transform* area = interaction->transform();
  auto* main = ButtonBox("InteractionButton", area, Vector2{140, 0}, Vector2{160, 160});
  panel->interactionButton = Ref<lv::engine::ui::Button>(main);
  panel->interactionIcon = Ref<lv::engine::ui::Image>(IconOf(main, "Icon"));

  auto* left = ButtonBox("SubInteractionLeftButton", area, Vector2{0, 180}, Vector2{120, 120});
  panel->subInteractionLeftButton = Ref<lv::engine::ui::Button>(left);
  panel->subInteractionLeftImage = Ref<lv::engine::ui::Image>(IconOf(left, "Image"));
  // Measured from the interaction area at 1400, this panel covers 980 to 1380 and the right one
  // 1400 to 1800, both from height 320. Opened together they stand side by side above the buttons
  // with a gap of 20.
  GameObject* leftPanel = Box("SubInteractionLeftPanel", area, Vector2{0, 0}, Vector2{-420, 320}, Vector2{400, 300});
  panel->subInteractionLeftPanel = Ref<GameObject>(leftPanel);
  panel->subInteractionLeftContainer = Ref<lv::engine::Transform>(
      Box("Content", leftPanel->transform(), Vector2{0, 0}, Vector2{}, Vector2{400, 300})->transform());

  auto* right = ButtonBox("SubInteractionRightButton", area, Vector2{300, 180}, Vector2{120, 120});
  panel->subInteractionRightButton = Ref<lv::engine::ui::Button>(right);
  panel->subInteractionRightImage = Ref<lv::engine::ui::Image>(IconOf(right, "Image"));
  // The amount is a child of the right button, so it is shown and hidden along with it.
  GameObject* amount = Box("ConsumeAmount", right->transform(), Vector2{0.5f, 0}, Vector2{}, Vector2{120, 36});
  panel->consumeAmountText = Ref<lv::engine::ui::Text>(amount->AddComponent<lv::engine::ui::Text>());
  GameObject* rightPanel = Box("SubInteractionRightPanel", area, Vector2{0, 0}, Vector2{0, 320}, Vector2{400, 300});
  panel->subInteractionRightPanel = Ref<GameObject>(rightPanel);
  panel->subInteractionRightContainer = Ref<lv::engine::Transform>(
      Box("Content", rightPanel->transform(), Vector2{0, 0}, Vector2{}, Vector2{400, 300})->transform());

  leftPanel->SetActive(false);
  rightPanel->SetActive(false);
  interaction->SetActive(false);
  return panel;
}

void CharacterControlPanel::RegisterTemplate() {
  // The factory is registered under the same path that InitInteractPointer instantiates.
  lv::engine::PrefabRegistry::Register(std::string(InteractPointerPrefabPath), [] {
    GameObject* pointer = GameObject::Create("InteractPointer");
    pointer->SetActive(false);
    return pointer;
  });
}

// May be called again for another character, and with null: the joystick then gets no control, no
// radar is hooked, and the final check hides the interaction controls.
void CharacterControlPanel::Initialize(Character* playerChar) {
  // A panel bound again lets go of the radar it listened to.
  if (Character* before = character.Get(); before != nullptr && before != playerChar) {
    if (CharacterRadar* radar = before->radar.Get()) radar->OnRadarUpdate = nullptr;
  }
  // Stored before the final CheckPlayerRadar, which finds its radar through this reference.
  character = Ref<Character>(playerChar);
  if (JoyStickInput* joystick = joyStickInput.Get()) {
    joystick->Initialize(playerChar != nullptr ? playerChar->Control() : nullptr);
  }
  InitializeInteractionButton();
  InitInteractPointer();
  Show(subInteractionLeftPanel.Get(), false);
  Show(subInteractionRightPanel.Get(), false);
  Show(interactionPanel.Get(), false);
  if (CharacterRadar* radar = playerChar != nullptr ? playerChar->radar.Get() : nullptr) {
    // Assignment replaces an earlier callback, so binding the same character twice still leaves
    // one. The destructor and a later Initialize take it off again.
    radar->OnRadarUpdate = [this] { CheckPlayerRadar(); };
  }
  // Something may already be in range before the callback was set, so the first check does not
  // wait for the next update.
  CheckPlayerRadar();
}

void CharacterControlPanel::InitializeInteractionButton() {
  if (auto* main = interactionButton.Get()) {
    // The handlers capture only the panel and look the target up when clicked, so they need no new
    // binding when the nearest target changes.
    BindOnlyClick(main, [this] { ExecuteInteractionOnNearestNpc(); });
  }
  if (auto* left = subInteractionLeftButton.Get()) {
    BindOnlyClick(left, [this] { ExecuteSubInteractionLeftOnNearestNpc(); });
  }
  if (auto* right = subInteractionRightButton.Get()) {
    BindOnlyClick(right, [this] { ExecuteSubInteractionRightOnNearestNpc(); });
  }
}

void CharacterControlPanel::InitInteractPointer() {
  // The pointer made by an earlier Initialize is reused, so binding again does not pile up
  // pointers.
  if (interactPointerPrefab) return;
  GameObject* area = playArea();
  // Without a level or play area the pointer is created with no parent.
  lv::engine::Transform* parent = area != nullptr ? area->transform() : nullptr;
  GameObject* pointer = AddressableHelper::InstantiateTemplate(InteractPointerPrefabPath, parent);
  if (pointer == nullptr) {
    lv::engine::Debug::LogError("The interaction pointer " + std::string(InteractPointerPrefabPath) +
                                " could not be made");
    return;
  }
  pointer->SetActive(false);
  interactPointerPrefab = Ref<GameObject>(pointer);
}

lv::engine::GameObject* CharacterControlPanel::playArea() const {
  LevelController* level = WorldTown::Level();
  return level != nullptr ? level->PlayArea() : nullptr;
}

void CharacterControlPanel::CheckPlayerRadar() {
  Character* self = character.Get();
  CharacterRadar* radar = self != nullptr ? self->radar.Get() : nullptr;
  BaseInteractableObject* nearest = radar != nullptr ? radar->GetNearestInteractObject<BaseInteractableObject>() : nullptr;
  auto* target = dynamic_cast<InteractableObjectByCondition*>(nearest);
  // A target counts only when it can be interacted with by condition, has its data and is enabled;
  // failing one of these has the same result as nothing being near.
  if (target != nullptr && target->IsInteractableDataExist() && target->IsEnable) {
    // The pointer leaves the previous target first, so that target's bubble symbol comes back.
    if (interactableObject.Get() != target && IsPointerShown()) HideInteractionPointer();
    // Stored only after the old pointer was hidden, because HideInteractionPointer reads this
    // field to find whose bubble symbol to restore. Going from A to B, A's symbol returns first
    // and B's is then hidden.
    interactableObject = Ref<InteractableObjectByCondition>(target);
    ShowInteractionPanel();
    ShowInteractionPointer(target);
    SetInteractionButton(target);
    SetSubInteractionLeftButton(target);
    SetSubInteractionRightButton(target);
    return;
  }
  // HideInteractionPanel returns early when the main panel is already hidden, so the sub panels
  // are closed separately beforehand.
  HideLeftPanel();
  HideRightPanel();
  HideInteractionPanel();
}

void CharacterControlPanel::ExecuteInteractionOnNearestNpc() {
  Character* self = character.Get();
  CharacterRadar* radar = self != nullptr ? self->radar.Get() : nullptr;
  if (radar == nullptr) return;
  // The target is asked for at the moment of the click, among Characters, and is not taken from
  // interactableObject.
  Character* nearest = radar->GetNearestInteractObject<Character>();
  if (CharacterControl* control = self->Control();
      control != nullptr && (control->IsMoveToDirection() || control->IsMoveToPosition())) {
    // Walking stops before the target is tested, so the click halts the player even when there is
    // nothing to interact with.
    control->StopMoving(false);
  }
  auto* target = dynamic_cast<InteractableObjectByCondition*>(nearest);
  if (target == nullptr) return;
  // Both sides are linked before the interaction starts, so that either can already find its
  // partner while it runs.
  self->CurrentExecuteChatacter = Ref<Character>(target);
  target->CurrentExecuteChatacter = Ref<Character>(self);
  target->ExecuteInteraction();
}

void CharacterControlPanel::ExecuteSubInteractionLeftOnNearestNpc() {
  Character* self = character.Get();
  CharacterRadar* radar = self != nullptr ? self->radar.Get() : nullptr;
  if (radar == nullptr) return;
  if (auto* target = dynamic_cast<InteractableObjectByCondition*>(radar->GetNearestInteractObject<Character>())) {
    // The panel passes itself along so that the target can work on it. Unlike the main
    // interaction, this neither stops the player nor links the two characters.
    target->ExecuteSubInteractionLeft(this);
  }
}

void CharacterControlPanel::ExecuteSubInteractionRightOnNearestNpc() {
  Character* self = character.Get();
  CharacterRadar* radar = self != nullptr ? self->radar.Get() : nullptr;
  if (radar == nullptr) return;
  if (auto* target = dynamic_cast<InteractableObjectByCondition*>(radar->GetNearestInteractObject<Character>())) {
    target->ExecuteSubInteractionRight(this);
  }
}

void CharacterControlPanel::ShowInteractionPanel() { Show(interactionPanel.Get(), true); }

void CharacterControlPanel::HideInteractionPanel() {
  // Once hidden, later radar updates stop here and do not ask for the bubble symbol again.
  if (!Shown(interactionPanel.Get())) return;
  HideLeftPanel();
  HideRightPanel();
  HideInteractionPointer();
  Show(interactionPanel.Get(), false);
}

void CharacterControlPanel::ShowLeftPanel() {
  // Tested before this panel is shown, or it would count itself as open. Opening left and then
  // right hides the quest float once, at the first; closing left and then right restores it once,
  // at the last.
  if (!IsLeftPanelActive() && !IsRightPanelActive()) {
    if (MainSceneDoors* doors = WorldTown::MainScene()) doors->HideQuestFloat();
  }
  Show(subInteractionLeftPanel.Get(), true);
}

void CharacterControlPanel::ShowRightPanel() {
  if (!IsLeftPanelActive() && !IsRightPanelActive()) {
    if (MainSceneDoors* doors = WorldTown::MainScene()) doors->HideQuestFloat();
  }
  Show(subInteractionRightPanel.Get(), true);
}

void CharacterControlPanel::HideLeftPanel() {
  // Without this return, each radar check with no target would restore a quest float that no panel
  // had hidden.
  if (!IsLeftPanelActive()) return;
  Show(subInteractionLeftPanel.Get(), false);
  // Asked after this panel was hidden: the quest float comes back only if the other one is closed
  // too.
  if (!IsRightPanelActive()) {
    if (MainSceneDoors* doors = WorldTown::MainScene()) doors->RestoreQuestFloat();
  }
}

void CharacterControlPanel::HideRightPanel() {
  if (!IsRightPanelActive()) return;
  Show(subInteractionRightPanel.Get(), false);
  // The mirror of HideLeftPanel: whichever panel closes last brings the quest float back.
  if (!IsLeftPanelActive()) {
    if (MainSceneDoors* doors = WorldTown::MainScene()) doors->RestoreQuestFloat();
  }
}

bool CharacterControlPanel::IsLeftPanelActive() const { return Shown(subInteractionLeftPanel.Get()); }
bool CharacterControlPanel::IsRightPanelActive() const { return Shown(subInteractionRightPanel.Get()); }
bool CharacterControlPanel::IsPointerShown() const { return Shown(interactPointerPrefab.Get()); }

void CharacterControlPanel::ShowInteractionPointer(InteractableObjectByCondition* target) {
  if (target == nullptr) return;
  if (GameObject* pointer = interactPointerPrefab.Get()) {
    // The pointer is placed before it is shown, so it does not appear at its old spot. Each radar
    // check repeats this, which keeps it on a target that moves.
    pointer->transform()->SetPosition(target->transform()->position());
    Show(pointer, true);
  }
  // The symbol is hidden even when no pointer could be made.
  if (BubbleChat* bubble = BubbleOf(target)) bubble->HideSymbolImage();
}

void CharacterControlPanel::HideInteractionPointer() {
  Show(interactPointerPrefab.Get(), false);
  if (BubbleChat* bubble = BubbleOf(interactableObject.Get())) bubble->ShowSymbolImage();
}

void CharacterControlPanel::SetInteractionButton(InteractableObjectByCondition* target) {
  if (target == nullptr || !target->IsInteractableDataExist()) return;
  const std::string& sprite = target->InteractableObjectData->InteractionButtonSpritePath;
  // A path that is empty or only whitespace ends here, so no load is attempted and the icon is not
  // touched.
  if (sprite.find_first_not_of(" \t\r\n") == std::string::npos) return;
  SetSprite(interactionIcon.Get(), [&sprite] { return SpriteLoader::LoadUIIconAndMainSprite(sprite); });
}

void CharacterControlPanel::SetSubInteractionLeftButton(InteractableObjectByCondition* target) {
  if (target == nullptr || !target->IsInteractableDataExist()) return;
  const MinigameData* minigame = MinigameOf(target);
  const bool required = minigame != nullptr && minigame->RequireEquipment;
  if (auto* button = subInteractionLeftButton.Get()) Show(button->gameObject(), required);
  // Past this return minigame cannot be null, which the use of its Equipments below relies on.
  if (!required) {
    HideLeftPanel();
    return;
  }
  const std::string chosen = target->GetSubinteractionLeftImageId();
  // A chosen item is shown in colour; without a choice the first listed item appears as a
  // silhouette, hinting at what is needed.
  if (!chosen.empty()) {
    SetSubInteractionLeftImage(chosen);
  } else {
    SetSubInteractionLeftDefaultImage(FirstItemId(minigame->Equipments));
  }
}

// The right button has two uses, and bait comes before stamina. With bait required and stamina 5
// it shows the bait; with stamina 5 alone it shows the stamina icon and "5"; with neither it is
// hidden and its panel closed.
void CharacterControlPanel::SetSubInteractionRightButton(InteractableObjectByCondition* target) {
  if (target == nullptr || !target->IsInteractableDataExist()) return;
  const MinigameData* minigame = MinigameOf(target);
  const bool bait = minigame != nullptr && minigame->RequireBait;
  const int stamina = minigame != nullptr ? minigame->StaminaRequest : 0;
  auto* button = subInteractionRightButton.Get();
  if (button != nullptr) Show(button->gameObject(), bait || stamina > 0);
  if (!bait && stamina <= 0) {
    HideRightPanel();
    return;
  }
  if (bait) {
    // An earlier stamina target may have left the button disabled and an amount on it, so both are
    // reset here.
    if (button != nullptr) button->SetInteractable(true);
    if (auto* text = consumeAmountText.Get()) text->SetText(std::string());
    const std::string chosen = target->GetSubinteractionRightImageId();
    if (!chosen.empty()) {
      SetSubInteractionRightImage(chosen);
    } else {
      SetSubInteractionRightDefaultImage(FirstItemId(minigame->Baits));
    }
    return;
  }
  // In the stamina case the button only displays the cost and takes no clicks.
  if (button != nullptr) button->SetInteractable(false);
  SetStaminaConsumeImage(stamina);
}

void CharacterControlPanel::SetSubInteractionLeftImage(const std::string& imgId) {
  ShowEquipmentIcon(subInteractionLeftImage.Get(), imgId, Color::white());
}

void CharacterControlPanel::SetSubInteractionRightImage(const std::string& imgId) {
  ShowEquipmentIcon(subInteractionRightImage.Get(), imgId, Color::white());
}

void CharacterControlPanel::SetSubInteractionLeftDefaultImage(const std::string& imgId) {
  ShowEquipmentIcon(subInteractionLeftImage.Get(), imgId, Color::black());
}

void CharacterControlPanel::SetSubInteractionRightDefaultImage(const std::string& imgId) {
  ShowEquipmentIcon(subInteractionRightImage.Get(), imgId, Color::black());
}

void CharacterControlPanel::SetStaminaConsumeImage(int amount) {
  SetSprite(subInteractionRightImage.Get(), [] { return SpriteLoader::LoadCurrencyIcon("stamina"); });
  // The same image may still be black from a bait silhouette, so the tint is set back.
  SetColor(subInteractionRightImage.Get(), Color::white());
  if (auto* text = consumeAmountText.Get()) text->SetText(std::to_string(amount));
}

void CharacterControlPanel::SetColor(lv::engine::ui::Image* image, Color color) {
  // The colour is written only when it differs, as this too runs on every radar check.
  if (image != nullptr && !(image->color() == color)) image->SetColor(color);
}

// Switches the whole set of controls, the joystick object included. The pointer in the play area
// is not part of it.
void CharacterControlPanel::Active(bool active) {
  Show(interactionPanel.Get(), active);
  Show(subInteractionLeftPanel.Get(), active);
  Show(subInteractionRightPanel.Get(), active);
  Show(joyStickObject_.Get(), active);
}

// Only the joystick's input is switched here; unlike Active, it does not change which objects are
// shown.
void CharacterControlPanel::SetEnableControlPanel(bool enable) {
  if (JoyStickInput* joystick = joyStickInput.Get()) joystick->SetEnableJoystick(enable);
}

// Without a bound character or radar this does nothing. The buttons are not refreshed here, since
// that is the work of CheckPlayerRadar.
void CharacterControlPanel::ClearRadar() {
  Character* self = character.Get();
  if (CharacterRadar* radar = self != nullptr ? self->radar.Get() : nullptr) radar->ClearCharacterInRange();
}

}  // namespace Lumaville
