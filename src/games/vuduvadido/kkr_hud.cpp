/*
 * Builds the round's screen UI out of engine objects and keeps it in step with the running game.
 * The manager's Build creates the panels, Initialize wires their buttons, and after that Follow is
 * meant to be called again and again with the game. Follow compares the game's state with the
 * manager's own shown... copies and passes the differences on to the player slots, status boxes,
 * overlays, announcements, cipher machine and result screen. Input runs the other way: a press
 * goes through a panel to the manager, the local character's control or a request to the server.
 * Button and popup callbacks hold their panel by Ref and test it, so one that fires after its
 * panel is gone does nothing. The two player slot templates have to be registered before the first
 * slots are generated.
 */
#include "games/vuduvadido/kkr_hud.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>

#include "content/addressable_helper.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "base/json/json.hpp"
#include "data/kkr_game_config.hpp"
#include "data/records/vuduvadido/kkr_game_op_code.hpp"
#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/player_loop.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/profanity_checker.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Transform;
namespace ui = lv::engine::ui;

namespace {

// Plays a one-shot effect by name, and stays silent when the town has no sound manager at the
// moment.
void KKRHudSound(const std::string& name) {
  if (SoundManager* sound = VuduvAdidoTown::Sound()) sound->PlayOneShotSFX(name);
}

// Switches an object only when its own flag differs, so Follow can call this repeatedly without
// toggling anything. It compares activeSelf and not the hierarchy's state, so a child under a
// hidden parent is still set and shows correctly once the parent returns. An empty ref is ignored,
// which makes every part handled through it optional.
void KKRHudActive(const lv::engine::Ref<GameObject>& object, bool value) {
  if (object && object->activeSelf() != value) object->SetActive(value);
}

ui::Image* KKRHudImage(const std::string& name, Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object->AddComponent<ui::Image>();
}

// The active flag is set before the caller adds components or children, so a panel made with false
// is already hidden while it is being filled.
GameObject* KKRHudGroup(const std::string& name, Transform* parent, bool active) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(active);
  return object;
}

// A bar whose visible width is the share given to SetFillAmount: 0.25 shows a quarter of it. The
// health bars, the status timers and the interact cooldown are all made this way.
ui::Image* KKRHudFill(const std::string& name, Transform* parent) {
  ui::Image* image = KKRHudImage(name, parent);
  image->SetType(ui::Image::Type::Filled);
  image->SetFillMethod(ui::Image::FillMethod::Horizontal);
  return image;
}

std::string KKRHudPartyText(std::string_view key) { return LocalizationSystem::GetPartyGameLocalized(key); }

// The HUD's places on the 1920 x 1080 canvas: its distance from the screen's edges, a player's
// slot (the face, the name over the health bar) and the step from one slot to the next below it.
constexpr float kHudInset = 40;
// The height doubles as the width kept for the square face, so the name and the bars start at x =
// 100 and are 440 - 100 - 16 = 324 wide.
constexpr lv::engine::Vector2 kSlotSize{440, 100};
// A slot's height of 100 plus a gap of 12. The players' column and the status row under it are
// measured in this step, so a taller slot needs a larger step too.
constexpr float kSlotStep = 112;
// The round buttons at the lower right: the interact button, the quick chat above it; the
// settings button and the ghost's mark at the upper right; a status box's side.
constexpr float kInteractSide = 200;
// Smaller than the interact button below it; the manager's Build shifts the quick chat by half the
// difference, 35, to centre the two on each other.
constexpr float kQuickChatSide = 130;
constexpr float kCornerSide = 110;
constexpr float kStatusSide = 80;

}  // namespace

// ---- KKRPlayerHUD

GameObject* KKRPlayerHUD::Build(const std::string& prefabName) {
  // Makes one slot with its parts but without a player: Initialize fills in the name, the avatar
  // and the click. Parts are created back to front, since a later sibling is drawn over an earlier
  // one: the plate first, then the face and bars, and the marks last.
  GameObject* root = GameObject::Create(prefabName);
  root->AddComponent<lv::engine::RectTransform>();
  auto* slot = root->AddComponent<KKRPlayerHUD>();
  Transform* at = root->transform();
  slot->PrefabName = prefabName;
  setting_page::Place(setting_page::RectOf(root), {0, 1}, {0, 0}, kSlotSize);
  // A dark plate the slot's parts stand on; a press anywhere on it points the camera at the player.
  slot->selectButton = setting_page::MakeButton("Select", at);
  setting_page::Fill(setting_page::RectOf(slot->selectButton.Get()));
  if (auto* plate = slot->selectButton->GetComponent<ui::Image>()) plate->SetColor({0.08f, 0.08f, 0.12f, 0.7f});
  // The face at the left, the name over the health bar beside it.
  KKRBuildAvatarIcon(at, slot->characterIconUI);
  // The face and its picture are looked up by name among what KKRBuildAvatarIcon put under the
  // slot, and placing is skipped if they are not there. The face is a square of 100 - 20 = 80, set
  // in 10 from the left edge.
  if (Transform* face = at->Find("Face")) {
    setting_page::PlacePart(face, {0, 0.5f}, {10, 0}, {kSlotSize.y - 20, kSlotSize.y - 20});
    if (Transform* picture = face->Find("Picture")) setting_page::Fill(setting_page::RectOf(picture->gameObject()));
  }
  // The name labels the plate.
  slot->nameText = setting_page::MakeText("Name", slot->selectButton->transform());
  setting_page::PlacePart(slot->nameText.Get(), {0, 1}, {kSlotSize.y, -8}, {kSlotSize.x - kSlotSize.y - 16, 44});
  // The delayed bar is created before the health bar at the same place, so the health bar covers
  // it and just the part lost in recent hits shows through. Swapping the two would hide the health
  // bar behind the delayed one.
  slot->hpDelayImage = KKRHudFill("HpDelay", at);
  slot->hpDelayImage->SetColor({0.95f, 0.75f, 0.3f, 1});
  slot->hpImage = KKRHudFill("Hp", at);
  slot->hpImage->SetColor({0.35f, 0.85f, 0.4f, 1});
  for (ui::Image* bar : {slot->hpDelayImage.Get(), slot->hpImage.Get()}) {
    setting_page::PlacePart(bar, {0, 0}, {kSlotSize.y, 14}, {kSlotSize.x - kSlotSize.y - 16, 26});
  }
  // The down and escaped marks over the face.
  slot->deadImage = KKRHudImage("Dead", at);
  slot->deadImage->gameObject()->SetActive(false);
  slot->escapeImage = KKRHudImage("Escape", at);
  slot->escapeImage->gameObject()->SetActive(false);
  slot->disconnectIcon = KKRHudGroup("Disconnect", at, false);
  // The marks are of different kinds, two images and a plain group, so the list is typed as their
  // common base, and the group takes part through its transform. They share the face's rectangle
  // and cover it.
  for (lv::engine::Component* mark : std::initializer_list<lv::engine::Component*>{
           slot->deadImage.Get(), slot->escapeImage.Get(), slot->disconnectIcon->transform()}) {
    setting_page::PlacePart(mark, {0, 0.5f}, {10, 0}, {kSlotSize.y - 20, kSlotSize.y - 20});
  }
  return root;
}

// Binds the slot to a player. The manager must be set beforehand, as GeneratePlayerHUDSlots does,
// or the avatar is not requested; the click reads the manager only when it happens.
void KKRPlayerHUD::Initialize(const KKRPlayerRuntimeInfo& info, const std::string& prefabName) {
  playerInfo = info;
  PrefabName = prefabName;
  if (ui::Button* button = selectButton.Get()) {
    // Old listeners go first, so a second Initialize does not leave two handlers on one press.
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<KKRPlayerHUD> self(this);
    button->onClick.AddListener([self] {
      KKRPlayerHUD* slot = self.Get();
      if (slot != nullptr && slot->manager) slot->manager->OnSelectPlayer(slot->playerInfo.userId);
    });
  }
  // This must come before the avatar is shown, because Clear also wipes the avatar icon.
  Clear();
  // A player without a name is shown by user id, and whichever of the two is used goes through the
  // profanity check.
  if (nameText) nameText->SetText(ProfanityChecker::Censoring(info.name.empty() ? info.userId : info.name));
  if (manager) KKRShowAvatarIcon(manager->showAvatar, characterIconUI.Get(), info.userId);
  // Both bars start full; Clear leaves the fills alone, so they are set here until the first
  // SetHealth brings the real value.
  if (hpImage) hpImage->SetFillAmount(1);
  if (hpDelayImage) hpDelayImage->SetFillAmount(1);
}

void KKRPlayerHUD::Clear() {
  Dead(false);
  Escape(false);
  Disconnected(false);
  KKRClearAvatarIcon(characterIconUI.Get());
  // Dropping the hold timer and the drain flag together stops a damage animation left from the
  // slot's former use from running on.
  dealDamageTime.reset();
  isUpdateDelayBar = false;
}

void KKRPlayerHUD::Dead(bool value) {
  if (deadImage) KKRHudActive(lv::engine::Ref<GameObject>(deadImage->gameObject()), value);
}

void KKRPlayerHUD::Escape(bool value) {
  if (escapeImage) KKRHudActive(lv::engine::Ref<GameObject>(escapeImage->gameObject()), value);
}

// A disconnect also empties the health bar. Taking the mark off does not fill it again; that needs
// a new SetHealth or Initialize.
void KKRPlayerHUD::Disconnected(bool value) {
  if (value && hpImage) hpImage->SetFillAmount(0);
  KKRHudActive(disconnectIcon, value);
}

// Takes health as a share of 1 and clamps it. The health bar jumps at once while the delayed bar
// waits. From 1 to 0.6, the green bar is at 0.6 immediately, the delayed one stays at 1 for the
// hold time and then drains the 0.4 in Update.
void KKRPlayerHUD::SetHealth(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  // This works both ways: zero puts the down mark on, and a value above zero takes it off, even if
  // Dead(true) had set it separately. Callers that set both must therefore set the health first.
  Dead(value <= 0);
  if (hpImage) hpImage->SetFillAmount(value);
  // On healing the delayed bar is lifted along: going from 0.6 to 0.8 with both bars at 0.6 sets
  // both to 0.8, so it never ends up shorter than the health bar.
  if (hpDelayImage && hpDelayImage->fillAmount() < value) hpDelayImage->SetFillAmount(value);
  // The last hit holds the damage bar another 3 s before it drains.
  dealDamageTime = kDamageHoldSeconds;
  // A hit during the drain pauses it where it is, and the hold starts over, so quick hits add up
  // to one long strip that drains together.
  isUpdateDelayBar = false;
}

// Runs the damage bar in two phases: first the hold timer counts down, then the bar drains. When
// the timer runs out, the draining begins in the same frame.
void KKRPlayerHUD::Update() {
  const float dt = lv::engine::Time::DeltaTime();
  if (dealDamageTime) {
    *dealDamageTime -= dt;
    if (*dealDamageTime <= 0) {
      dealDamageTime.reset();
      isUpdateDelayBar = true;
    }
  }
  if (!isUpdateDelayBar || !hpDelayImage || !hpImage) return;
  // The fill drops by the elapsed seconds, so a whole bar would take one second and a loss of 0.4
  // takes 0.4 s.
  const float lowered = hpDelayImage->fillAmount() - dt;
  // The last step is cut to the health bar's fill so the delayed bar does not fall below it, and
  // the flag is dropped so later frames do no work.
  if (lowered <= hpImage->fillAmount()) {
    hpDelayImage->SetFillAmount(hpImage->fillAmount());
    isUpdateDelayBar = false;
    return;
  }
  hpDelayImage->SetFillAmount(lowered);
}

// ---- KKRStatusBox

void KKRStatusBox::Active(bool value) { KKRHudActive(lv::engine::Ref<GameObject>(gameObject()), value); }

// Shows one effect's remaining time, or hides the box when it has run out. With 2.4 s left of 10
// the text is "2" and the fill 0.24; the text is rounded, so the last half second can read "0"
// while the box is still up.
void KKRStatusBox::SetDisplay(float currentDuration, float totalDuration) {
  Active(true);
  // The lasting marker is tested before the run-out check, so a lasting effect is not judged by
  // its number. Its empty text is also what DescribeStatusBoxes takes as the sign of a lasting
  // effect.
  if (currentDuration == kLasting) {
    if (durationText) durationText->SetText(std::string());
    if (imageTimerfill) imageTimerfill->SetFillAmount(1);
    return;
  }
  if (currentDuration <= 0) {
    Active(false);
    return;
  }
  if (durationText) durationText->SetText(std::to_string(static_cast<long>(std::lround(currentDuration))));
  // A total of zero or less would make the division meaningless, so the timer is shown empty while
  // the remaining seconds still appear.
  if (imageTimerfill) imageTimerfill->SetFillAmount(totalDuration > 0 ? currentDuration / totalDuration : 0);
}

// ---- KKRMainGamePanel

void KKRMainGamePanel::RegisterTemplates() {
  // Registers the slot builder under the two names GeneratePlayerHUDSlots asks for. Both give the
  // same layout; the name is what tells the local player's slot from the others'.
  lv::engine::PrefabRegistry::Register(kLocalPlayerHUD, [] { return KKRPlayerHUD::Build(kLocalPlayerHUD); });
  lv::engine::PrefabRegistry::Register(kOnlinePlayerHUD, [] { return KKRPlayerHUD::Build(kOnlinePlayerHUD); });
}

// Wires the interact and settings buttons and puts the cooldown shade into its idle state. Calling
// it again replaces the listeners and does not stack them.
void KKRMainGamePanel::Initialize() {
  lv::engine::Ref<KKRMainGamePanel> self(this);
  if (ui::Button* button = searchButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (KKRMainGamePanel* panel = self.Get()) panel->OnTriggerInteracObject();
    });
  }
  if (ui::Button* button = settingButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (KKRMainGamePanel* panel = self.Get()) panel->OnTriggerOption();
    });
  }
  if (searchCooldownImage) {
    searchCooldownImage->SetFillAmount(0);
    searchCooldownImage->SetEnabled(false);
  }
}

// The control may be set to null between rounds; the interact press and the cipher's closing look
// it up at that moment and do nothing without it.
void KKRMainGamePanel::SetCharacterControl(VuduvAdidoLocalCharacterControl* control) { control_ = control; }

// The status boxes are reset on hiding as well as on showing, so effects of an earlier round do
// not reappear. During play Follow sends the running effects again.
void KKRMainGamePanel::Active(bool value) {
  KKRHudActive(lv::engine::Ref<GameObject>(gameObject()), value);
  SetDefaultStatusDisplay();
}

// Moves the right edge of the status row by its anchor, a share of the parent's width: 1 for the
// full width, 0.5 while the chat is open. The early return leaves the offsets untouched when the
// anchor is already there. An exact float comparison is enough, as the values passed in this code
// are the constants 1 and 0.5.
void KKRMainGamePanel::SetStatusRightAnchor(float value) {
  lv::engine::RectTransform* rect = rootEffectRectTransform.Get();
  if (rect == nullptr || rect->anchorMax().x == value) return;
  rect->SetAnchorMax(lv::engine::Vector2{value, rect->anchorMax().y});
  rect->SetOffsetMin(lv::engine::Vector2{});
  rect->SetOffsetMax(lv::engine::Vector2{});
}

// Maps a buff id to its box. The table holds pointers to the member refs, so it sees the boxes as
// they are now. An unknown id and a known id whose box is gone both give null, and callers treat
// the two alike. A new effect needs its row here, its id in DescribeStatusBoxes and, if it ends
// with the round, its box in SetDefaultStatusDisplay.
KKRStatusBox* KKRMainGamePanel::StatusBoxOf(std::string_view buffId) const {
  const std::pair<std::string_view, const lv::engine::Ref<KKRStatusBox>*> boxes[] = {
      {"PotionSearchSpeed", &increaseSearchDisplay}, {"ReduceSearch", &reduceSearchDisplay},
      {"PotionMoveSpeed", &increaseMoveSpeedDisplay}, {"ReduceMoveSpeed", &reduceMoveSpeedDisplay},
      {"ReducePullup", &reducePullupDisplay},         {"ReducePotion", &reducePotionDisplay},
      {"FrozenAura", &frozenAuraDisplay},             {"BabyGhostTouch", &babyGhostTouchDisplay}};
  for (const auto& [id, box] : boxes) {
    if (id == buffId) return box->Get();
  }
  return nullptr;
}

void KKRMainGamePanel::UpdateStatusDisplay(const std::string& buffId, float duration, float totalDuration) {
  if (KKRStatusBox* box = StatusBoxOf(buffId)) box->SetDisplay(duration, totalDuration);
}

// Lists the boxes that are switched on, in this fixed order, for example "PotionMoveSpeed 12,
// FrozenAura (lasting)", or "none". It reads activeSelf, so a box counts even while the gameplay
// group above it is hidden.
std::string KKRMainGamePanel::DescribeStatusBoxes() const {
  std::string out;
  for (const char* id : {"PotionSearchSpeed", "ReduceSearch", "PotionMoveSpeed", "ReduceMoveSpeed", "ReducePullup",
                         "ReducePotion", "FrozenAura", "BabyGhostTouch"}) {
    const KKRStatusBox* box = StatusBoxOf(id);
    if (box == nullptr || !box->gameObject()->activeSelf()) continue;
    const std::string text = box->durationText ? box->durationText->text() : std::string();
    out += (out.empty() ? "" : ", ") + std::string(id) + (text.empty() ? std::string(" (lasting)") : " " + text);
  }
  return out.empty() ? "none" : out;
}

void KKRMainGamePanel::SetDefaultStatusDisplay() {
  // The baby ghost's touch keeps its box: it ends by its own time.
  for (const lv::engine::Ref<KKRStatusBox>* box : {&increaseMoveSpeedDisplay, &increaseSearchDisplay, &reducePullupDisplay,
                                                   &reduceMoveSpeedDisplay, &reduceSearchDisplay, &reducePotionDisplay,
                                                   &frozenAuraDisplay}) {
    if (*box) (*box)->Active(false);
  }
  SetStatusRightAnchor(1);
}

// Shows or hides the HUD parts that belong to play. In the chat case it returns early, so the
// effect background keeps whatever state it had and just the row's anchor changes.
void KKRMainGamePanel::ActiveGamePlayGUI(bool isActive, bool isChat) {
  KKRHudActive(gameplayDisplay, isActive);
  if (isChat) {
    SetStatusRightAnchor(0.5f);
    return;
  }
  KKRHudActive(effectBackgroundDisplay, isActive);
  SetStatusRightAnchor(1);
}

void KKRMainGamePanel::StartSearchCooldown() {
  // A call during a running cooldown is ignored, so repeated calls cannot stretch the wait.
  if (searchCooldown) return;
  searchCooldown = SearchCooldownTime;
  if (searchButton) searchButton->SetInteractable(false);
  if (searchCooldownImage) {
    searchCooldownImage->SetEnabled(true);
    searchCooldownImage->SetFillAmount(1);
  }
}

// Counts the cooldown down while one is set. The shade shows the share still to wait, so with half
// the time left its fill is 0.5.
void KKRMainGamePanel::Update() {
  if (!searchCooldown) return;
  *searchCooldown -= lv::engine::Time::DeltaTime();
  if (*searchCooldown > 0) {
    if (searchCooldownImage) searchCooldownImage->SetFillAmount(*searchCooldown / SearchCooldownTime);
    return;
  }
  // The empty optional is what marks the cooldown as over; with it gone StartSearchCooldown
  // accepts a new start and this method returns at once.
  searchCooldown.reset();
  if (searchButton) searchButton->SetInteractable(true);
  if (searchCooldownImage) {
    searchCooldownImage->SetFillAmount(0);
    searchCooldownImage->SetEnabled(false);
  }
}

void KKRMainGamePanel::ActiveCoolFilter(bool value) { KKRHudActive(coolFilterDisplay, value); }
// True means the light is out and shows the overlay, so a caller holding a "light on" flag has to
// pass its opposite.
void KKRMainGamePanel::SetGeneratorLightOut(bool value) { KKRHudActive(generatorDisplay, value); }
void KKRMainGamePanel::SetBlindDisplay(bool value) { KKRHudActive(blindDisplay, value); }

// The nightmare display and the ghost's info take turns: showing one hides the other. Follow reads
// the display's own active flag to know which is up, so the two should be switched through this
// pair of methods.
void KKRMainGamePanel::ShowNightmareDisplay() {
  KKRHudActive(ghostInfoObject, false);
  KKRHudActive(nightmareStartDisplay, true);
}

void KKRMainGamePanel::HideNightmareDispaly() {
  KKRHudActive(ghostInfoObject, true);
  KKRHudActive(nightmareStartDisplay, false);
}

void KKRMainGamePanel::SetHighlightItemDisplay(bool value) { KKRHudActive(highlightItemDisplay, value); }

// Shows a found item using the first idle popup of the pool, and builds a new one only when all
// are busy. The pool therefore grows to the largest number shown at one time and keeps that size
// here. Popups whose object is gone test false and are passed over.
ItemPopup* KKRMainGamePanel::ShowpopupItem(const std::string& itemId, lv::engine::Vector3 at) {
  ItemPopup* popup = nullptr;
  for (const lv::engine::Ref<ItemPopup>& idle : itemPopupPool) {
    if (idle && idle->InPool()) {
      popup = idle.Get();
      break;
    }
  }
  if (popup == nullptr) {
    // Without a container the popup goes straight under the panel itself.
    popup = ItemPopup::Build(popupItemContainer ? popupItemContainer.Get() : transform());
    itemPopupPool.emplace_back(popup);
  }
  popup->SetDispaly(itemId, "ItemPopup", at);
  return popup;
}

// The ids come in the pool's order, which can differ from the order of the finds once popups have
// been reused.
std::vector<std::string> KKRMainGamePanel::ShownItemPopups() const {
  std::vector<std::string> shown;
  for (const lv::engine::Ref<ItemPopup>& popup : itemPopupPool) {
    if (popup && !popup->InPool()) shown.push_back(popup->itemId);
  }
  return shown;
}

// Lights the first `count` icons and darkens the rest: 2 of four gives on, on, off, off. A count
// above the number of icons lights them all, and zero or less lights none, which the signed
// comparison takes care of.
void KKRMainGamePanel::EnabledFrameTowerIcon(std::int32_t count) {
  for (std::size_t i = 0; i < flameTowerSlot.size(); ++i) {
    if (flameTowerSlot[i]) KKRHudActive(lv::engine::Ref<GameObject>(flameTowerSlot[i]->gameObject()), static_cast<std::int32_t>(i) < count);
  }
}

void KKRMainGamePanel::SetGhostInfoDisplay(const PartyGameMatchData& matchData) {
  // The ghost type "0" stands for a random ghost; the mark for it is shown and no skin is looked
  // up.
  const bool random = matchData.meta.ghostType == "0";
  KKRHudActive(randomGhost, random);
  if (!random && ghostIcon) {
    const std::string skin = KKRGameConfig::GetResultGhostSkin(matchData.meta.ghostType);
    if (skin.empty()) {
      lv::engine::Debug::LogWarning("sprite ghost null");
      // The sprite is cleared when there is no skin, so a ghost from an earlier match does not
      // stay on the icon.
      ghostIcon->SetSprite(std::string());
    } else {
      ghostIcon->SetSprite(skin);
    }
  }
  for (std::size_t i = 0; i < difficultyImage.size(); ++i) {
    // A difficulty of 3 lights skulls 0, 1 and 2 and puts out the others.
    KKRHudActive(difficultyImage[i], static_cast<std::int32_t>(i) < matchData.meta.difficulty);
  }
}

// Null covers three cases: an empty id, an id without a slot and a slot whose object has been
// destroyed. The setters for health, death, escape and disconnect rely on this and quietly skip
// such players.
KKRPlayerHUD* KKRMainGamePanel::SlotOf(const std::string& userId) const {
  if (userId.empty()) return nullptr;
  const auto found = playerHUDSlot.find(userId);
  return found != playerHUDSlot.end() ? found->second.Get() : nullptr;
}

// Throws the old slots away and makes one for each player given. The new slots show full health
// and no marks, so the caller has to send health and state again. localUserId must be set before
// this, or nobody is recognised as the local player.
void KKRMainGamePanel::GeneratePlayerHUDSlots(const std::map<std::string, KKRPlayerRuntimeInfo>& playerInfos) {
  ClearPlayerHUDSlots();
  playerHUDSlot.clear();
  const auto take = [this](const KKRPlayerRuntimeInfo& info, const char* prefabName) {
    GameObject* object = AddressableHelper::InstantiateTemplate(prefabName, playerHUDContain.Get());
    KKRPlayerHUD* slot = object != nullptr ? object->GetComponent<KKRPlayerHUD>() : nullptr;
    // A template that cannot be made is skipped before the map changes, so the next player takes
    // its place and the column has no gap.
    if (slot == nullptr) return;
    // One below the other from the top of the players' column, the local player's first.
    setting_page::Place(setting_page::RectOf(object), {0, 1},
                        {0, -kSlotStep * static_cast<float>(playerHUDSlot.size())}, kSlotSize);
    // The slot's position above came from the map's size before this player is added: the first
    // slot is at 0, the second at -112, the third at -224. The manager is set ahead of Initialize
    // because Initialize asks it for the avatar.
    slot->manager = manager;
    slot->Initialize(info, prefabName);
    playerHUDSlot[info.userId] = slot;
  };
  // The local player's slot first.
  for (const auto& [id, info] : playerInfos) {
    if (id == localUserId) take(info, kLocalPlayerHUD);
  }
  for (const auto& [id, info] : playerInfos) {
    if (id != localUserId) take(info, kOnlinePlayerHUD);
  }
}

void KKRMainGamePanel::ClearPlayerHUDSlots() {
  for (auto& [id, slot] : playerHUDSlot) {
    if (!slot) continue;
    // The slot is cleared before it is destroyed, so its avatar icon is released through
    // KKRClearAvatarIcon and its timers stop.
    slot->Clear();
    lv::engine::Object::Destroy(slot->gameObject());
  }
  playerHUDSlot.clear();
}

void KKRMainGamePanel::MarkPlayerDisconnected(const std::string& userId) {
  if (KKRPlayerHUD* slot = SlotOf(userId)) slot->Disconnected(true);
}

void KKRMainGamePanel::SetEscapePlayer(const std::string& playerId) {
  if (KKRPlayerHUD* slot = SlotOf(playerId)) slot->Escape(true);
}

// Puts the mark on without touching the bar. A later SetHealthPlayer with a value above zero takes
// it off again.
void KKRMainGamePanel::SetDeadPlayer(const std::string& playerId) {
  if (KKRPlayerHUD* slot = SlotOf(playerId)) slot->Dead(true);
}

void KKRMainGamePanel::SetHealthPlayer(const std::string& playerId, float health) {
  if (KKRPlayerHUD* slot = SlotOf(playerId)) slot->SetHealth(health);
}

void KKRMainGamePanel::OnTriggerInteracObject() {
  if (VuduvAdidoLocalCharacterControl* control = control_.Get()) control->InteractObject();
}

// Gives the character its movement back. FollowCipher hooks this to the cipher panel's closing, so
// it runs whether the player or the game closed the panel.
void KKRMainGamePanel::OnCipherPanelClosed() {
  if (VuduvAdidoLocalCharacterControl* control = control_.Get()) control->SetMoveable(true);
}

void KKRMainGamePanel::OnTriggerOption() {
  KKRHudSound("openMenu");
  if (manager && manager->optionPanel() != nullptr) manager->optionPanel()->Open();
}

// ---- VuduvAdidoOptionPanel

void VuduvAdidoOptionPanel::Initialize() {
  lv::engine::Ref<VuduvAdidoOptionPanel> self(this);
  // Resume and the corner's close button do the same thing, so both get the same handler.
  for (const lv::engine::Ref<ui::Button>& resume : {resumeButton, closeButton}) {
    if (ui::Button* button = resume.Get()) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([self] {
        if (VuduvAdidoOptionPanel* panel = self.Get()) panel->Resume();
      });
    }
  }
  if (ui::Button* button = leaveButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (VuduvAdidoOptionPanel* panel = self.Get()) panel->Leave();
    });
  }
  // The labels are looked up here once; showing them in another language takes a new Initialize.
  if (headerText) headerText->SetText(KKRHudPartyText(PartyGameLocalizeKey::OptionHeader));
  if (resumeText) resumeText->SetText(KKRHudPartyText(PartyGameLocalizeKey::Resume));
  if (leaveText) leaveText->SetText(KKRHudPartyText(PartyGameLocalizeKey::Leave));
}

void VuduvAdidoOptionPanel::Resume() {
  KKRHudSound("confirm");
  Close();
}

// Leaving asks first. Nothing happens until the popup is confirmed; with a cancel the option panel
// simply stays open.
void VuduvAdidoOptionPanel::Leave() {
  UIAlertPopupData alert;
  alert.message = KKRHudPartyText(PartyGameLocalizeKey::YouWantToLeave);
  alert.confirm = KKRHudPartyText(PartyGameLocalizeKey::OK);
  alert.cancel = KKRHudPartyText(PartyGameLocalizeKey::Cancel);
  lv::engine::Ref<VuduvAdidoOptionPanel> self(this);
  // The answer comes some time later, when the panel may already be gone, hence the check before
  // anything is played or called. onLeave may be unset, and then a confirm just closes the panel.
  alert.OnConfirm = [self] {
    VuduvAdidoOptionPanel* panel = self.Get();
    if (panel == nullptr) return;
    KKRHudSound("confirm");
    if (panel->onLeave) panel->onLeave();
    panel->Close();
  };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

// ---- KKRCipherMissionPanel

void KKRCipherMahcineSlot::Initialize() {
  // Writes the current digit to the label without changing it, so the wheel does not start with
  // the text it was built with.
  SetNumber(currentNumber_);
  lv::engine::Ref<KKRCipherMahcineSlot> self(this);
  if (ui::Button* button = buttonUp.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (KKRCipherMahcineSlot* slot = self.Get()) slot->Up();
    });
  }
  if (ui::Button* button = buttonDown.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (KKRCipherMahcineSlot* slot = self.Get()) slot->Down();
    });
  }
}

// The stored number and its label change together, so Submit sends the digits the player sees.
void KKRCipherMahcineSlot::SetNumber(std::int32_t value) {
  currentNumber_ = value;
  if (textNumber) textNumber->SetText(std::to_string(value));
}

void KKRCipherMissionPanel::Initialize() {
  for (const lv::engine::Ref<KKRCipherMahcineSlot>& slot : slots) {
    if (slot) slot->Initialize();
  }
  lv::engine::Ref<KKRCipherMissionPanel> self(this);
  if (ui::Button* button = buttonSummit.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (KKRCipherMissionPanel* panel = self.Get()) panel->Submit();
    });
  }
  if (ui::Button* button = buttonClsoe.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (KKRCipherMissionPanel* panel = self.Get()) panel->Close();
    });
  }
  if (decipherAlertPopup) decipherAlertPopup->SetActive(false);
}

void KKRCipherMissionPanel::Clear() {
  for (const lv::engine::Ref<KKRCipherMahcineSlot>& slot : slots) {
    if (slot) slot->Clear();
  }
}

// The callback comes last, when the wheels are reset and the panel is hidden. In play it tells the
// game that the panel is closed; without that the next FollowCipher would find it still wanted and
// open it again.
void KKRCipherMissionPanel::Close() {
  Clear();
  if (decipherAlertPopup) decipherAlertPopup->SetActive(false);
  gameObject()->SetActive(false);
  if (onClose) onClose();
}

// Reads the wheels from left to right and sends the item id of each digit to the server. A
// repeated digit is refused here without a request: with 3, 5, 3 the log shows <35>, the digits
// taken before the repeat, and the alert comes up at once.
void KKRCipherMissionPanel::Submit() {
  std::map<std::int32_t, std::string> seen;
  std::vector<std::string> itemIds;
  std::string digits;
  for (const lv::engine::Ref<KKRCipherMahcineSlot>& slot : slots) {
    if (!slot) continue;
    const std::int32_t digit = slot->currentNumber();
    if (seen.contains(digit)) {
      lv::engine::Debug::Log("Cipher Summit => <" + digits + "> : False");
      CipherMissionFailed();
      return;
    }
    digits += std::to_string(digit);
    seen[digit] = KKRGameConfig::GetItemDecipherId(digit);
    // The list keeps the order of the wheels; the map is sorted by digit and serves just to find
    // repeats, so it could not supply the order.
    itemIds.push_back(seen[digit]);
  }
  lv::engine::Debug::Log("Cipher Summit => <" + digits + ">");
  // Without a game nothing is sent, and onSubmited is not called either.
  if (game == nullptr) return;
  DecipherMessage message;
  message.userId = game->LocalId();
  message.itemIds = std::move(itemIds);
  game->SendRequest(static_cast<std::int64_t>(KKRGameOpCode::Decipher), lv::json::WriteText(message));
  // This reports that the request was sent, not that the code was right. A wrong code shows up
  // later as a higher failure count, which FollowCipher turns into the alert.
  if (onSubmited) onSubmited();
}

// Used for a repeated digit found by Submit and for a failure the game reports. The alert stays up
// until Close hides it, so the player can correct the wheels beneath it.
void KKRCipherMissionPanel::CipherMissionFailed() {
  const std::string text = LocalizationSystem::GetKKRLocalized("Decipher_Incorrect");
  lv::engine::Debug::Log("Fail : " + text);
  if (decipherAlertText) decipherAlertText->SetText(text);
  if (decipherAlertPopup) decipherAlertPopup->SetActive(true);
  KKRHudSound("codeFail");
}

// ---- VuduvAdidoUIManager
namespace {

// The main panel: the HUD in play, its slots, status boxes, overlays, ghost and towers.
KKRMainGamePanel* KKRBuildMainPanel(Transform* at, VuduvAdidoUIManager* manager) {
  // Two parents decide what hides together. Parts under `play` come and go with ActiveGamePlayGUI;
  // parts directly under `in`, such as the settings button, the players' column and the overlays,
  // follow the whole panel and so are available in the lobby too.
  GameObject* main = KKRHudGroup("KKRMainGamePanel", at, false);
  auto* panel = main->AddComponent<KKRMainGamePanel>();
  Transform* in = main->transform();
  panel->manager = manager;
  panel->gameplayDisplay = KKRHudGroup("Gameplay", in, false);
  Transform* play = panel->gameplayDisplay->transform();
  // The HUD at the screen's edges, the house between them clear: the players' slots down the upper
  // left with the player's status boxes under them, the lit flame towers, the match's ghost and the
  // settings button along the top right, the interact button at the lower right with the quick
  // chat above it, and the bag along the bottom (its own panel).
  setting_page::Fill(setting_page::RectOf(panel->gameplayDisplay.Get()));
  panel->searchButton = setting_page::MakeButton("Interact", play);
  setting_page::PlacePart(panel->searchButton.Get(), {1, 0}, {-kHudInset, kHudInset}, {kInteractSide, kInteractSide});
  // The shade is a child of the button and so lies over it and moves with it.
  panel->searchCooldownImage = KKRHudFill("InteractCooldown", panel->searchButton->transform());
  setting_page::Fill(setting_page::RectOf(panel->searchCooldownImage.Get()));
  panel->searchCooldownImage->SetColor({0, 0, 0, 0.5f});
  // Without this the shade would catch the pointer in place of the button under it.
  panel->searchCooldownImage->SetRaycastTarget(false);
  panel->effectBackgroundDisplay = KKRHudGroup("EffectBackground", play, false);
  panel->rootEffectRectTransform = KKRHudGroup("StatusEffects", play, true)->GetComponent<lv::engine::RectTransform>();
  Transform* statuses = panel->rootEffectRectTransform->transform();
  const auto statusBox = [statuses](const char* name) {
    // The new box is already a child of the row when its place is worked out, hence the
    // childCount() - 1: the first box stands at 0, the second at 90, the third at 180. Anything
    // else put into the row would shift the boxes after it.
    GameObject* object = KKRHudGroup(name, statuses, false);
    auto* box = object->AddComponent<KKRStatusBox>();
    box->imageTimerfill = KKRHudFill("Timer", object->transform());
    box->durationText = setting_page::MakeText("Duration", object->transform());
    setting_page::Fill(setting_page::RectOf(box->imageTimerfill.Get()));
    setting_page::Fill(setting_page::RectOf(box->durationText.Get()));
    // Side by side from the left of the status row.
    setting_page::Place(setting_page::RectOf(object), {0, 1},
                        {static_cast<float>(statuses->childCount() - 1) * (kStatusSide + 10), 0},
                        {kStatusSide, kStatusSide});
    return lv::engine::Ref<KKRStatusBox>(box);
  };
  // The row lies under four player slots: 40 + 4 * 112 + 16 = 504 below the top. Its width of 8 *
  // 90 = 720 holds the eight boxes made next.
  setting_page::Place(panel->rootEffectRectTransform.Get(), {0, 1}, {kHudInset, -kHudInset - 4 * kSlotStep - 16},
                      {8 * (kStatusSide + 10), kStatusSide});
  // The order of these calls is the order of the boxes on the screen, from the left.
  panel->increaseSearchDisplay = statusBox("PotionSearchSpeed");
  panel->reduceSearchDisplay = statusBox("ReduceSearch");
  panel->increaseMoveSpeedDisplay = statusBox("PotionMoveSpeed");
  panel->reduceMoveSpeedDisplay = statusBox("ReduceMoveSpeed");
  panel->reducePullupDisplay = statusBox("ReducePullup");
  panel->reducePotionDisplay = statusBox("ReducePotion");
  panel->frozenAuraDisplay = statusBox("FrozenAura");
  panel->babyGhostTouchDisplay = statusBox("BabyGhostTouch");
  panel->settingButton = setting_page::MakeButton("Setting", in);
  setting_page::PlacePart(panel->settingButton.Get(), {1, 1}, {-kHudInset, -kHudInset}, {kCornerSide, kCornerSide});
  panel->playerHUDContain = KKRHudGroup("Players", in, true)->transform();
  setting_page::PlacePart(panel->playerHUDContain.Get(), {0, 1}, {kHudInset, -kHudInset}, {kSlotSize.x, 4 * kSlotStep});
  panel->coolFilterDisplay = KKRHudGroup("CoolFilter", in, false);
  panel->generatorDisplay = KKRHudGroup("GeneratorOut", in, false);
  panel->blindDisplay = KKRHudGroup("Blind", in, false);
  panel->highlightItemDisplay = KKRHudGroup("HighlightItem", in, false);
  panel->nightmareStartDisplay = KKRHudGroup("NightmareStart", in, false);
  panel->popupItemContainer = KKRHudGroup("ItemPopups", in, true)->transform();
  panel->ghostInfoObject = KKRHudGroup("GhostInfo", in, true);
  Transform* ghost = panel->ghostInfoObject->transform();
  panel->randomGhost = KKRHudGroup("RandomGhost", ghost, false);
  panel->ghostIcon = KKRHudImage("GhostIcon", ghost);
  // Left of the settings button: the ghost's mark, its difficulty's skulls in a row under it.
  setting_page::PlacePart(panel->ghostInfoObject->transform(), {1, 1}, {-kHudInset - kCornerSide - 24, -kHudInset},
                          {kCornerSide, kCornerSide});
  setting_page::Fill(setting_page::RectOf(panel->ghostIcon.Get()));
  setting_page::Fill(setting_page::RectOf(panel->randomGhost.Get()));
  // Six skulls of 17 at a step of 19 take 5 * 19 + 17 = 112, about the width of the mark above
  // them. They start hidden, and SetGhostInfoDisplay lights as many as the difficulty says.
  for (int i = 0; i < 6; ++i) {
    GameObject* skull = KKRHudGroup("Skull " + std::to_string(i + 1), ghost, false);
    setting_page::Place(setting_page::RectOf(skull), {0, 0}, {static_cast<float>(i) * 19, -24}, {17, 17});
    panel->difficultyImage.emplace_back(skull);
  }
  // The lit towers left of the ghost, one icon each.
  GameObject* towers = KKRHudGroup("FlameTowers", in, true);
  // The row's right edge is 40 + 2 * 134 = 308 from the screen's, 24 beyond the ghost's mark. The
  // extra 25 downwards is half of 110 - 60 and centres the row on that mark.
  setting_page::Place(setting_page::RectOf(towers), {1, 1}, {-kHudInset - 2 * (kCornerSide + 24), -kHudInset - 25},
                      {4 * 70, 60});
  for (int i = 0; i < 4; ++i) {
    ui::Image* icon = KKRHudImage("FlameTower " + std::to_string(i + 1), towers->transform());
    // Icons run from right to left, the first at the right end and the next 70 further left, so
    // the lit ones gather beside the ghost.
    setting_page::PlacePart(icon, {1, 0.5f}, {-static_cast<float>(i) * 70, 0}, {60, 60});
    icon->gameObject()->SetActive(false);
    panel->flameTowerSlot.emplace_back(icon);
  }
  return panel;
}

// A panel over the whole screen that takes the play's taps while it shows: a dark shade on the
// screen (the root's first child), and a centred card of `size` on it, returned.
Transform* KKRHudCard(GameObject* root, lv::engine::Vector2 size) {
  setting_page::Fill(setting_page::RectOf(root));
  // The shade is made before the card because later siblings are drawn on top. Contents belong on
  // the returned card and not on the root, or they would be placed against the whole screen.
  ui::Image* shade = KKRHudImage("Shade", root->transform());
  setting_page::Fill(setting_page::RectOf(shade));
  shade->SetColor({0, 0, 0, 0.6f});
  ui::Image* card = KKRHudImage("Card", root->transform());
  setting_page::PlacePart(card, {0.5f, 0.5f}, {0, 0}, size);
  card->SetColor({0.12f, 0.13f, 0.2f, 1});
  return card->transform();
}

// A label over the whole of its button.
ui::Text* KKRHudButtonLabel(const std::string& name, ui::Button* button, float fontSize) {
  // As a child of the button the label keeps to the button's size, with a margin of 8 on its
  // sides.
  ui::Text* label = setting_page::MakeText(name, button->transform());
  setting_page::Fill(setting_page::RectOf(label), 8);
  label->SetFontSize(fontSize);
  label->SetAlignment(ui::TextAnchor::MiddleCenter);
  return label;
}

// The card's close button at its upper right corner, drawn by its icon.
ui::Button* KKRHudCloseButton(Transform* card) {
  ui::Button* close = setting_page::MakeButton("Close", card);
  setting_page::PlacePart(close, {1, 1}, {-16, -16}, {80, 80});
  return close;
}

// The option panel: a card in the middle of the screen, its header at the top with the close
// button at its corner, the resume and leave buttons one under the other.
VuduvAdidoOptionPanel* KKRBuildOptionPanel(Transform* at) {
  GameObject* option = KKRHudGroup("VuduvAdidoOptionPanel", at, false);
  auto* options = option->AddComponent<VuduvAdidoOptionPanel>();
  Transform* card = KKRHudCard(option, {720, 460});
  options->headerText = setting_page::MakeText("Header", card);
  setting_page::PlacePart(options->headerText.Get(), {0.5f, 1}, {0, -26}, {480, 70});
  options->headerText->SetFontSize(40);
  options->headerText->SetAlignment(ui::TextAnchor::MiddleCenter);
  options->closeButton = KKRHudCloseButton(card);
  options->resumeButton = setting_page::MakeButton("Resume", card);
  setting_page::PlacePart(options->resumeButton.Get(), {0.5f, 1}, {0, -140}, {480, 110});
  if (auto* face = options->resumeButton->GetComponent<ui::Image>()) face->SetColor({0.3f, 0.62f, 0.38f, 1});
  options->resumeText = KKRHudButtonLabel("ResumeLabel", options->resumeButton.Get(), 34);
  options->leaveButton = setting_page::MakeButton("Leave", card);
  // Measured from the card's top, resume takes 140 to 250 and leave 290 to 400, which leaves 40
  // between them and 60 under the last in a card 460 high.
  setting_page::PlacePart(options->leaveButton.Get(), {0.5f, 1}, {0, -290}, {480, 110});
  if (auto* face = options->leaveButton->GetComponent<ui::Image>()) face->SetColor({0.72f, 0.3f, 0.3f, 1});
  options->leaveText = KKRHudButtonLabel("LeaveLabel", options->leaveButton.Get(), 34);
  return options;
}

// The cipher machine: a card in the middle of the screen with a column a digit, the digit's up
// key, its display window and its down key one under the other, the four columns side by side;
// the submit key under them, the close button at the card's corner and the wrong code's alert
// between the keys and the submit key.
KKRCipherMissionPanel* KKRBuildCipherPanel(Transform* at) {
  constexpr lv::engine::Vector2 kCard{760, 700};
  constexpr lv::engine::Vector2 kKey{140, 90};
  constexpr float kDisplay = 150;
  constexpr float kColumnStep = 160;
  GameObject* cipher = KKRHudGroup("KKRCipherMissionPanel", at, false);
  auto* machine = cipher->AddComponent<KKRCipherMissionPanel>();
  Transform* card = KKRHudCard(cipher, kCard);
  // Four columns without the gap after the last one: 640 - 20 = 620. The alert further down uses
  // the same width.
  const float columnsWidth = 4 * kColumnStep - (kColumnStep - kKey.x);
  for (int i = 0; i < 4; ++i) {
    GameObject* wheel = KKRHudGroup("Wheel " + std::to_string(i + 1), card, true);
    // The wheels are centred on the card: -310 + 70 = -240 for the first, then -80, 80 and 240.
    // The height is 180 + 150 + 20 = 350, so with a key at each end and the display in the middle
    // a gap of 10 remains on both sides of the display.
    setting_page::Place(setting_page::RectOf(wheel), {0.5f, 1},
                        {-columnsWidth / 2 + kKey.x / 2 + static_cast<float>(i) * kColumnStep, -110},
                        {kKey.x, 2 * kKey.y + kDisplay + 20});
    auto* slot = wheel->AddComponent<KKRCipherMahcineSlot>();
    slot->buttonUp = setting_page::MakeButton("Up", wheel->transform());
    setting_page::PlacePart(slot->buttonUp.Get(), {0.5f, 1}, {0, 0}, kKey);
    KKRHudButtonLabel("Arrow", slot->buttonUp.Get(), 40)->SetText("\u25B2");
    // The digit over its display window, between its keys.
    ui::Image* display = KKRHudImage("Display", wheel->transform());
    setting_page::PlacePart(display, {0.5f, 0.5f}, {0, 0}, {kKey.x, kDisplay});
    display->SetColor({0.03f, 0.04f, 0.06f, 1});
    slot->textNumber = setting_page::MakeText("Number", wheel->transform());
    setting_page::PlacePart(slot->textNumber.Get(), {0.5f, 0.5f}, {0, 0}, {kKey.x - 20, kDisplay - 20});
    slot->textNumber->SetFontSize(80);
    slot->textNumber->SetAlignment(ui::TextAnchor::MiddleCenter);
    slot->textNumber->SetColor({0.45f, 1, 0.55f, 1});
    slot->buttonDown = setting_page::MakeButton("Down", wheel->transform());
    setting_page::PlacePart(slot->buttonDown.Get(), {0.5f, 0}, {0, 0}, kKey);
    KKRHudButtonLabel("Arrow", slot->buttonDown.Get(), 40)->SetText("\u25BC");
    for (ui::Button* key : {slot->buttonUp.Get(), slot->buttonDown.Get()}) {
      if (auto* face = key->GetComponent<ui::Image>()) face->SetColor({0.3f, 0.34f, 0.46f, 1});
    }
    // The wheels are stored from left to right, and Submit builds the code in this order.
    machine->slots.emplace_back(slot);
  }
  machine->buttonSummit = setting_page::MakeButton("Submit", card);
  setting_page::PlacePart(machine->buttonSummit.Get(), {0.5f, 0}, {0, 30}, {320, 100});
  machine->buttonClsoe = KKRHudCloseButton(card);
  machine->decipherAlertPopup = KKRHudGroup("DecipherAlert", card, false);
  // From the card's bottom the submit key ends at 130 and the wheels begin at 700 - 110 - 350 =
  // 240, so the alert at 146 to 206 fits between them without covering a key.
  setting_page::Place(setting_page::RectOf(machine->decipherAlertPopup.Get()), {0.5f, 0}, {0, 146}, {columnsWidth, 60});
  machine->decipherAlertPopup->AddComponent<ui::Image>()->SetColor({0.55f, 0.12f, 0.12f, 1});
  machine->decipherAlertText = setting_page::MakeText("Text", machine->decipherAlertPopup->transform());
  setting_page::Fill(setting_page::RectOf(machine->decipherAlertText.Get()), 6);
  machine->decipherAlertText->SetFontSize(30);
  machine->decipherAlertText->SetAlignment(ui::TextAnchor::MiddleCenter);
  return machine;
}

// The quick-chat wheel: a ring of the phrases' buttons about its header and its close button,
// the wheel's rectangle anchored at the screen's lower right where its opener moves it.
QuickChatPanel* KKRBuildQuickChatWheel(Transform* at) {
  constexpr float kRadius = 230;
  constexpr lv::engine::Vector2 kPhrase{230, 64};
  // The ring holds a phrase button centred on the circle at its outermost points: 460 + 230 + 20 =
  // 710 wide and 460 + 64 + 20 = 544 high, which leaves a margin of 10 on each side.
  constexpr lv::engine::Vector2 kRing{2 * kRadius + kPhrase.x + 20, 2 * kRadius + kPhrase.y + 20};
  GameObject* wheel = KKRHudGroup("QuickChatPanel", at, false);
  // The panel itself covers the screen; the part that moves is the ring, handed over as
  // windownTransform.
  setting_page::Fill(setting_page::RectOf(wheel));
  auto* chat = wheel->AddComponent<QuickChatPanel>();
  ui::Image* ring = KKRHudImage("Ring", wheel->transform());
  setting_page::PlacePart(ring, {1, 0}, {0, 0}, kRing);
  ring->SetColor({0.05f, 0.06f, 0.09f, 0.55f});
  chat->windownTransform = setting_page::RectOf(ring);
  Transform* inRing = ring->transform();
  chat->headerDisplay = setting_page::MakeText("Header", inRing);
  setting_page::PlacePart(chat->headerDisplay.Get(), {0.5f, 0.5f}, {0, 40}, {260, 50});
  chat->headerDisplay->SetFontSize(30);
  chat->headerDisplay->SetAlignment(ui::TextAnchor::MiddleCenter);
  chat->closeButton = setting_page::MakeButton("Close", inRing);
  setting_page::PlacePart(chat->closeButton.Get(), {0.5f, 0.5f}, {0, -40}, {80, 80});
  // The phrases round the ring from its top, clockwise.
  const std::size_t count = std::size(QuickChatPanel::kPhraseIds);
  for (std::size_t i = 0; i < count; ++i) {
    const char* id = QuickChatPanel::kPhraseIds[i];
    // Starts at a quarter turn, the top, and subtracts, so the phrases go clockwise. If there were
    // four, the second would get the angle 0 and stand at x = 230, y = 0, the right side. The step
    // follows the number of ids, so adding a phrase spaces the ring anew.
    const double angle =
        std::numbers::pi / 2 - 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
    GameObject* row = KKRHudGroup(id, inRing, true);
    setting_page::Place(setting_page::RectOf(row), {0.5f, 0.5f},
                        {kRadius * static_cast<float>(std::cos(angle)), kRadius * static_cast<float>(std::sin(angle))},
                        kPhrase);
    auto* box = row->AddComponent<QuickChatElementBox>();
    // The phrase's id is kept on its box as well as in the object's name.
    box->id = id;
    box->selectButton = setting_page::MakeButton("Select", row->transform());
    setting_page::Fill(setting_page::RectOf(box->selectButton.Get()));
    if (auto* face = box->selectButton->GetComponent<ui::Image>()) face->SetColor({0.9f, 0.93f, 0.98f, 1});
    box->messageText = KKRHudButtonLabel("Phrase", box->selectButton.Get(), 22);
    box->messageText->SetColor({0.1f, 0.1f, 0.14f, 1});
    chat->messageElementBox.emplace_back(box);
  }
  return chat;
}

KKRLogsPanel* KKRBuildLogsPanel(Transform* at) {
  // The play logs' slideshow: a plate at the bottom of the result screen (over it: the panel
  // comes after the result's), the activity's title and picture over the players' rows.
  GameObject* logs = KKRHudGroup("KKRLogsPanel", at, false);
  auto* logsPanel = logs->AddComponent<KKRLogsPanel>();
  GameObject* plate = KKRHudGroup("Plate", logs->transform(), true);
  // In the plate's height of 330 the rows take 15 to 245 from the bottom and the title 266 to 316,
  // so they stay clear of each other.
  setting_page::Place(setting_page::RectOf(plate), {0.5f, 0}, {0, kHudInset}, {1200, 330});
  plate->AddComponent<ui::Image>()->SetColor({0.12f, 0.13f, 0.2f, 1});
  Transform* onPlate = plate->transform();
  logsPanel->titleText = setting_page::MakeText("Title", onPlate);
  setting_page::PlacePart(logsPanel->titleText.Get(), {0.5f, 1}, {60, -14}, {600, 50});
  logsPanel->titleText->SetFontSize(30);
  logsPanel->titleText->SetAlignment(ui::TextAnchor::MiddleLeft);
  logsPanel->activityImage = KKRHudImage("Activity", onPlate);
  setting_page::PlacePart(logsPanel->activityImage.Get(), {0.5f, 1}, {-300, -10}, {60, 60});
  // The players' rows under the title, two by two in their rank's order.
  GameObject* rows = KKRHudGroup("Rows", onPlate, true);
  setting_page::Place(setting_page::RectOf(rows), {0.5f, 0}, {0, 15}, {1160, 230});
  for (int i = 0; i < 4; ++i) {
    // Rows start hidden and are put under their parent before PlaceRow is asked for their place.
    // Four are made, the same number of players the HUD's column has room for.
    GameObject* row = KKRHudGroup("Row " + std::to_string(i + 1), rows->transform(), false);
    KKRLogsPanel::PlaceRow(*row->transform());
    auto* box = row->AddComponent<LogsPlayerBox>();
    box->nameText = setting_page::MakeText("Name", row->transform());
    setting_page::PlacePart(box->nameText.Get(), {0, 0.5f}, {110, 0}, {330, 50});
    box->nameText->SetFontSize(26);
    box->nameText->SetAlignment(ui::TextAnchor::MiddleLeft);
    KKRBuildAvatarIcon(row->transform(), box->playerAvatarUi);
    if (Transform* face = row->transform()->Find("Face")) {
      setting_page::PlacePart(face, {0, 0.5f}, {0, 0}, {96, 96});
      if (Transform* picture = face->Find("Picture")) setting_page::Fill(setting_page::RectOf(picture->gameObject()));
    }
    box->countText = setting_page::MakeText("Count", row->transform());
    setting_page::PlacePart(box->countText.Get(), {1, 0.5f}, {-10, 0}, {100, 50});
    box->countText->SetFontSize(30);
    logsPanel->logPlayerBox.emplace_back(box);
  }
  return logsPanel;
}

KKRRewardPanel* KKRBuildRewardPanel(Transform* at, KKRLogsPanel* logsPanel) {
  // The logs panel has to exist already, because the result screen keeps a pointer to it.
  GameObject* reward = KKRHudGroup("KKRRewardPanel", at, false);
  auto* rewards = reward->AddComponent<KKRRewardPanel>();
  Transform* rat = reward->transform();
  // The result over the whole screen, on its opaque sheet: the mission's result at the top, the
  // rank, the ghost and the difficulty under it with the bonus and the currency won, the local
  // player's box with its four cards, the others' boxes under it, the logs' plate at the bottom.
  GameObject* sheet = GameObject::Create("Sheet", rat);
  // The sheet is the first child, so everything made after it is drawn on top of it.
  setting_page::Fill(sheet->AddComponent<lv::engine::RectTransform>());
  sheet->AddComponent<ui::Image>()->SetColor({0.05f, 0.06f, 0.09f, 1});
  rewards->winElement = KKRHudGroup("Win", rat, false);
  rewards->failElement = KKRHudGroup("Fail", rat, false);
  rewards->missionResultText = setting_page::MakeText("Title", rat);
  setting_page::PlacePart(rewards->missionResultText.Get(), {0.5f, 1}, {0, -30}, {900, 70});
  rewards->missionResultText->SetFontSize(44);
  rewards->missionResultText->SetAlignment(ui::TextAnchor::MiddleCenter);
  rewards->rankImage = KKRHudImage("Rank", rat);
  setting_page::PlacePart(rewards->rankImage.Get(), {0.5f, 1}, {-520, -120}, {110, 110});
  rewards->ghostImage = KKRHudImage("Ghost", rat);
  setting_page::PlacePart(rewards->ghostImage.Get(), {0.5f, 1}, {-390, -120}, {110, 110});
  rewards->difficultyText = setting_page::MakeText("Difficulty", rat);
  setting_page::PlacePart(rewards->difficultyText.Get(), {0.5f, 1}, {-140, -124}, {300, 50});
  rewards->difficultyText->SetFontSize(30);
  rewards->difficultyText->SetAlignment(ui::TextAnchor::MiddleCenter);
  GameObject* skulls = KKRHudGroup("Levels", rat, true);
  setting_page::Place(setting_page::RectOf(skulls), {0.5f, 1}, {-140, -184}, {6 * 44, 40});
  for (int i = 0; i < 6; ++i) {
    GameObject* level = KKRHudGroup("Level " + std::to_string(i + 1), skulls->transform(), false);
    setting_page::Place(setting_page::RectOf(level), {0, 0.5f}, {static_cast<float>(i) * 44, 0}, {40, 40});
    rewards->difficulties.emplace_back(level);
  }
  rewards->bonusLabel = setting_page::MakeText("BonusLabel", rat);
  setting_page::PlacePart(rewards->bonusLabel.Get(), {0.5f, 1}, {160, -124}, {240, 50});
  rewards->bonusLabel->SetFontSize(28);
  rewards->bonusLabel->SetAlignment(ui::TextAnchor::MiddleCenter);
  rewards->currencyRewardText = setting_page::MakeText("Currency", rat);
  setting_page::PlacePart(rewards->currencyRewardText.Get(), {0.5f, 1}, {160, -180}, {240, 50});
  rewards->currencyRewardText->SetFontSize(28);
  rewards->currencyRewardText->SetAlignment(ui::TextAnchor::MiddleCenter);
  rewards->rewardStateText = setting_page::MakeText("State", rat);
  setting_page::PlacePart(rewards->rewardStateText.Get(), {0.5f, 1}, {530, -150}, {420, 50});
  rewards->rewardStateText->SetFontSize(28);
  rewards->rewardStateText->SetAlignment(ui::TextAnchor::MiddleCenter);
  rewards->localPlayerReward = RewardPlayerBox::Build(rat)->GetComponent<RewardPlayerBox>();
  setting_page::PlacePart(rewards->localPlayerReward.Get(), {0.5f, 1}, {0, -244}, {1500, 180});
  // The box's parts are laid out for the same size the box was just given; change both sizes
  // together.
  rewards->localPlayerReward->LayOut({1500, 180});
  rewards->onlinPlayerRewardBoxContainer = KKRHudGroup("OtherPlayers", rat, true)->transform();
  setting_page::PlacePart(rewards->onlinPlayerRewardBoxContainer.Get(), {0.5f, 1}, {0, -440},
                          {RewardPlayerBox::kRowSize.x, 3 * (RewardPlayerBox::kRowSize.y + 8)});
  rewards->logsPanel = logsPanel;
  return rewards;
}

}  // namespace

// Creates the whole UI under one root, with most panels hidden and no buttons wired yet:
// Initialize has to follow before presses do anything. Siblings made later are drawn over earlier
// ones, so the order here is also the order of the layers.
VuduvAdidoUIManager* VuduvAdidoUIManager::Build(Transform* parent) {
  GameObject* root = GameObject::Create("VuduvAdidoUIManager", parent);
  root->AddComponent<lv::engine::RectTransform>();
  auto* manager = root->AddComponent<VuduvAdidoUIManager>();
  Transform* at = root->transform();

  KKRMainGamePanel* panel = KKRBuildMainPanel(at, manager);
  manager->mainPanel_ = panel;

  manager->optionPanel_ = KKRBuildOptionPanel(at);
  manager->cipherMissionPanel_ = KKRBuildCipherPanel(at);

  // Built ahead of the result screen, whose builder takes its pointer, and moved behind it in the
  // sibling order afterwards so that it is drawn on top.
  KKRLogsPanel* logsPanel = KKRBuildLogsPanel(at);
  manager->logsPanel_ = logsPanel;

  manager->rewardBoardPanel_ = KKRBuildRewardPanel(at, logsPanel);
  // The logs' plate over the result.
  logsPanel->transform()->SetAsLastSibling();

  GameObject* log = KKRHudGroup("AnnounceMessagePanel", at, true);
  auto* announcements = log->AddComponent<AnnounceMessagePanel>();
  // The round's lines one under the other at the top of the screen, between the players' slots
  // and the ghost, the pinned one first.
  announcements->container = KKRHudGroup("Lines", log->transform(), true)->transform();
  setting_page::PlacePart(announcements->container.Get(), {0.5f, 1}, {0, -kHudInset}, {760, 6 * 44});
  auto* lines = announcements->container->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
  lines->SetChildAlignment(ui::TextAnchor::UpperCenter);
  lines->SetSpacing(4);
  lines->SetChildControlWidth(true);
  lines->SetChildControlHeight(false);
  lines->SetChildForceExpandWidth(true);
  lines->SetChildForceExpandHeight(false);
  // The template is kept beside the lines' container and not inside it, so the layout group does
  // not reserve a line for it.
  announcements->messageElementPrefab = AnnounceMessagePanel::BuildTemplate(log->transform());
  manager->announceMessagePanel_ = announcements;

  QuickChatPanel* chat = KKRBuildQuickChatWheel(at);
  manager->chatWeelPanel_ = chat;
  // The opener belongs to the gameplay group and hides with it. The wheel hangs under the root and
  // does not, which is why UnfocusMode and the end of play hide it themselves.
  GameObject* open = KKRHudGroup("QuickChatActivateButton", panel->gameplayDisplay->transform(), true);
  auto* opener = open->AddComponent<QuickChatActivateButton>();
  opener->openButton = setting_page::MakeButton("QuickChat", open->transform());
  // The x of -40 - 35 = -75 centres the button of 130 over the interact button of 200, and the y
  // of 40 + 200 + 30 = 270 leaves 30 between them.
  setting_page::Place(setting_page::RectOf(open), {1, 0},
                      {-kHudInset - (kInteractSide - kQuickChatSide) / 2, kHudInset + kInteractSide + 30},
                      {kQuickChatSide, kQuickChatSide});
  setting_page::Fill(setting_page::RectOf(opener->openButton.Get()));
  // The wheel opens at the left of the interact button and the quick chat, above the bag.
  opener->windowX = -kHudInset - kInteractSide - 40;
  opener->windowY = kHudInset + 220;
  opener->panel = chat;
  manager->chatWeelButton_ = opener;

  GameObject* alert = KKRHudGroup("KKRUiAlertPopup", at, false);
  auto* popup = alert->AddComponent<KKRUiAlertPopup>();
  popup->popupText = setting_page::MakeText("Text", alert->transform());
  popup->closePopupBtn = setting_page::MakeButton("Close", alert->transform());
  manager->alertPopup_ = popup;
  manager->inventoryPanel_ = VuduvAdidoInventoryPanel::Build(panel->gameplayDisplay->transform());
  KKRLobbyPanel* lobby = KKRLobbyPanel::Build(at);
  // The lobby is handed a function for its alerts and so needs no pointer to this manager.
  lobby->showAlert = [](UIAlertPopupData data) { NavigatorState::ShowAlertPopup(std::move(data)); };
  manager->gameLobbyPanel_ = lobby;

  // Made last, so the cover is drawn over the other panels.
  manager->loading_ = KKRHudGroup("Loading", at, false);
  return manager;
}

// Binds the panels that were built; a missing one is skipped. It must run after Build and before
// the first Follow, since opening a panel with unwired buttons would leave the player unable to
// close it.
void VuduvAdidoUIManager::Initialize() {
  if (KKRMainGamePanel* panel = mainPanel()) panel->Initialize();
  if (VuduvAdidoOptionPanel* panel = optionPanel()) panel->Initialize();
  if (KKRCipherMissionPanel* panel = cipherMissionPanel()) panel->Initialize();
  if (KKRRewardPanel* panel = rewardBoardPanel()) panel->Initialize();
  if (AnnounceMessagePanel* panel = announceMessagePanel()) panel->Initialize();
  if (QuickChatPanel* panel = chatWeelPanel()) panel->Initialize();
  if (QuickChatActivateButton* button = chatWeelButton()) button->Bind();
  if (KKRUiAlertPopup* popup = alertPopup()) popup->Init();
  if (VuduvAdidoInventoryPanel* bag = inventoryPanel()) bag->Initialize();
  if (KKRLobbyPanel* lobby = gameLobbyPanel()) lobby->Initialize();
}

// Clears the screen for something laid over the game. It works from the state noted by the last
// Follow, as it has no game at hand. The flag set here keeps Follow from opening the lobby in the
// meantime; FocusMode does that on return.
void VuduvAdidoUIManager::UnfocusMode(bool isChat) {
  if (QuickChatPanel* wheel = chatWeelPanel()) wheel->Active(false);
  if (voiceChatPanel) KKRHudActive(lv::engine::Ref<GameObject>(voiceChatPanel->gameObject()), false);
  if (focusState_ == KKRGameManager::kPlaying && mainPanel() != nullptr) mainPanel()->ActiveGamePlayGUI(false, isChat);
  unfocused_ = true;
  if (gameLobbyPanel() != nullptr && gameLobbyPanel()->gameObject()->activeSelf()) gameLobbyPanel()->Close();
}

// Undoes UnfocusMode: the gameplay HUD returns during play, and the lobby panel opens if the match
// is in its lobby now, even when it got there while the screen was unfocused.
void VuduvAdidoUIManager::FocusMode() {
  if (voiceChatPanel) KKRHudActive(lv::engine::Ref<GameObject>(voiceChatPanel->gameObject()), true);
  if (focusState_ == KKRGameManager::kPlaying && mainPanel() != nullptr) mainPanel()->ActiveGamePlayGUI(true, false);
  unfocused_ = false;
  const bool inLobby = focusState_ == KKRGameManager::kLobby ||
                       (focusState_ == KKRGameManager::kInit && gameLobbyPanel() != nullptr && gameLobbyPanel()->lobby);
  if (inLobby && gameLobbyPanel() != nullptr) gameLobbyPanel()->Open();
}

void VuduvAdidoUIManager::ShowAlertPopup(UIAlertPopupData data) { NavigatorState::ShowAlertPopup(std::move(data)); }

void VuduvAdidoUIManager::ActiveLoading(bool value) { KKRHudActive(loading_, value); }

bool VuduvAdidoUIManager::IsLoadingActivated() const { return loading_ && loading_->activeSelf(); }

// Names the topmost screen by testing the panels in order of priority. The first visible one wins,
// so a result screen with the logs over it reads "Rewards". The main panel reads "Play" or "Lobby"
// depending on its gameplay group, and the answer is empty when none is visible.
std::string VuduvAdidoUIManager::ShownScreen() const {
  // Looks at the hierarchy's state and not the object's own flag, because a panel under a hidden
  // parent is not on the screen.
  const auto shown = [](const auto* panel) { return panel != nullptr && panel->gameObject()->activeInHierarchy(); };
  if (shown(rewardBoardPanel())) return "Rewards";
  if (shown(logsPanel())) return "Logs";
  if (shown(cipherMissionPanel())) return "Cipher";
  if (shown(optionPanel())) return "Option";
  if (shown(chatWeelPanel())) return "QuickChat";
  if (shown(gameLobbyPanel())) return "Lobby";
  const KKRMainGamePanel* main = mainPanel();
  if (!shown(main)) return {};
  return main->gameplayDisplay && main->gameplayDisplay->activeInHierarchy() ? "Play" : "Lobby";
}

void VuduvAdidoUIManager::OnSelectPlayer(const std::string& userId) {
  PartyGameCameraControl* camera = cameraControl.Get();
  // Selecting the player already watched does nothing, not even the sound. The camera is asked
  // when there is one, as its target may have changed by other means; without a camera the last
  // selection noted here decides.
  if (camera != nullptr ? camera->IsCurrentFocusTarget(userId) : userId == focusedUserId_) return;
  KKRHudSound("menuTab");
  focusedUserId_ = userId;
  // When watchPlayer is set it takes over the whole switch, and the camera is left alone here.
  if (watchPlayer) {
    watchPlayer(userId);
    return;
  }
  PlayerCharacter* character = characterOf ? characterOf(userId) : nullptr;
  if (camera != nullptr && character != nullptr) camera->SetFollowTarget(character);
}

void VuduvAdidoUIManager::FollowCipher(KKRGameManager& game) {
  KKRCipherMissionPanel* cipher = cipherMissionPanel();
  if (cipher == nullptr) return;
  cipher->game = &game;
  // The panel belongs on the screen while the game has it open, the code is unsolved and the round
  // is in play. As soon as one of these ends, the panel is closed below.
  const bool wanted = game.CipherPanelOpen() && !game.Solved() && game.CurrentState() == KKRGameManager::kPlaying;
  if (wanted && !cipher->IsOpen()) {
    // Failures from before the opening are counted as shown. With 2 on the counter at opening
    // nothing appears; when it turns 3, the alert comes up once.
    shownFailures_ = game.DecipherFailures();
    KKRGameManager* round = &game;
    lv::engine::Ref<KKRMainGamePanel> main(mainPanel());
    // Set at each opening, so it refers to the current game. The game is held by plain pointer and
    // must outlive the panel's use of it, while the main panel is held by Ref and tested.
    cipher->onClose = [round, main] {
      round->CloseCipherPanel();
      if (KKRMainGamePanel* panel = main.Get()) panel->OnCipherPanelClosed();
    };
    cipher->Open();
  } else if (!wanted && cipher->IsOpen()) {
    // Close runs onClose here too, so the character can move again when the round takes the panel
    // away.
    cipher->Close();
  }
  if (cipher->IsOpen() && game.DecipherFailures() != shownFailures_) {
    shownFailures_ = game.DecipherFailures();
    cipher->CipherMissionFailed();
  }
}

// Brings the result screen up to date. The former state comes as a parameter because Follow has
// not yet overwritten it at this point and needs it itself afterwards.
void VuduvAdidoUIManager::FollowEnd(KKRGameManager& game, KKRGameManager::State before) {
  KKRRewardPanel* rewards = rewardBoardPanel();
  if (rewards == nullptr) return;
  rewards->game = &game;
  // A serial tells new data from old, so each end of a game is handed over once, even if its
  // contents equal the last one's. The logs are set before Open so that the screen has them when
  // it appears.
  if (game.EndGameSerial() != shownEndGame_) {
    shownEndGame_ = game.EndGameSerial();
    if (game.Logs()) rewards->SetEndGameInfo(*game.Logs());
  }
  const KKRGameManager::State state = game.CurrentState();
  if (state != before && (state == KKRGameManager::kVictory || state == KKRGameManager::kLose)) rewards->Open(state);
  // Rewards are compared apart from the state, as they may arrive in a later call than the victory
  // or loss that opened the screen.
  if (game.RewardSerial() != shownRewards_) {
    shownRewards_ = game.RewardSerial();
    if (game.Rewards()) rewards->ExecuteEndGameRewardServerPushMsg(*game.Rewards());
  }
  // The revealed cards stay for their countdown to the lobby (the world is back there at once).
  if (state != before &&
      (state == KKRGameManager::kPlaying || (state == KKRGameManager::kLobby && !rewards->countdownToLobbyTimer))) {
    // A new round closes the result in any case. A return to the lobby closes it only when no
    // countdown is running; with one running this branch is passed over, and the next calls see no
    // change of state.
    rewards->Close();
    rewards->ClearPlayerSlotsGroup();
  }
}

void VuduvAdidoUIManager::Follow(KKRGameManager& game) {
  KKRMainGamePanel* panel = mainPanel();
  if (panel == nullptr) return;
  // Must be set before the slots are generated further down, which use it to put the local player
  // on top.
  panel->localUserId = game.LocalId();
  // Kept for FocusMode and UnfocusMode, which are called without a game.
  focusState_ = game.CurrentState();
  if (QuickChatPanel* wheel = chatWeelPanel()) wheel->game = &game;
  ActiveLoading(game.LoadingCover());
  // The round's new announcements on the log; a clear of the round clears the log.
  if (AnnounceMessagePanel* log = announceMessagePanel()) {
    const std::vector<KKRGameManager::Announcement>& all = game.Announcements();
    // The index is pulled back when the list has become shorter. With 5 shown and the list emptied
    // it falls to 0, so the next line added is shown again.
    if (shownAnnouncements_ > all.size()) shownAnnouncements_ = all.size();
    for (; shownAnnouncements_ < all.size(); ++shownAnnouncements_) {
      const KKRGameManager::Announcement& line = all[shownAnnouncements_];
      log->CreateMessageElement(line.text, line.lifeTime, line.first ? SortOption::First : SortOption::None);
    }
  }
  const KKRGameManager::State state = game.CurrentState();
  // Called with the old shownState_ and therefore ahead of the block that replaces it; the other
  // way round it would see no change and would not open the result.
  FollowEnd(game, shownState_);
  if (state != shownState_) {
    const KKRGameManager::State before = shownState_;
    shownState_ = state;
    const bool playing = state == KKRGameManager::kPlaying;
    panel->Active(state == KKRGameManager::kLobby || playing);
    panel->ActiveGamePlayGUI(playing, false);
    // The lobby panel with the lobby state (not while the world chat is open).
    if (KKRLobbyPanel* lobby = gameLobbyPanel()) {
      // Before the first state push the match is in its lobby too.
      const bool inLobby = state == KKRGameManager::kLobby || (state == KKRGameManager::kInit && lobby->lobby);
      // While unfocused the lobby stays closed, and FocusMode opens it later.
      if (inLobby && !unfocused_) {
        lobby->Open();
      } else if (!inLobby && lobby->gameObject()->activeSelf()) {
        lobby->Close();
      }
    }
    if (VuduvAdidoInventoryPanel* bag = inventoryPanel(); bag != nullptr && (playing || state == KKRGameManager::kLobby)) {
      bag->ResetInventory();
    }
    if (playing) {
      panel->SetHighlightItemDisplay(false);
      panel->DisabledAllFrameTowerIcon();
      shownTowers_ = 0;
      // Forgetting the players makes them all look new below, which rebuilds the slots for the new
      // round.
      shownPlayers_.clear();
      // An empty optional differs from both true and false, so the first comparison in the round
      // applies the real value whatever the overlay shows now.
      shownLight_.reset();
      shownBlind_.reset();
      shownFinds_ = 0;
    } else if (before == KKRGameManager::kPlaying || state == KKRGameManager::kLobby) {
      panel->ClearPlayerHUDSlots();
      if (AnnounceMessagePanel* log = announceMessagePanel()) log->Clearlogs();
      if (QuickChatPanel* wheel = chatWeelPanel()) wheel->Active(false);
      // The code that updates the overlays runs just during play, so whatever is on when play ends
      // has to be switched off here.
      panel->SetGeneratorLightOut(false);
      panel->ActiveCoolFilter(false);
      shownPlayers_.clear();
      if (VuduvAdidoOptionPanel* options = optionPanel()) options->Close();
    }
  }
  // Placed before the early return, so an open cipher panel is closed when the state leaves play.
  FollowCipher(game);
  if (state != KKRGameManager::kPlaying) return;
  if (VuduvAdidoInventoryPanel* bag = inventoryPanel()) bag->Follow(game);
  // New players (the spawns) rebuild the slots; then each change of a player.
  bool rebuild = false;
  // One unknown id is enough for a rebuild. A player missing from the list does not cause one, so
  // that slot stays in the column.
  for (const auto& [id, info] : game.Players()) rebuild = rebuild || !shownPlayers_.contains(id);
  if (rebuild) {
    panel->GeneratePlayerHUDSlots(game.Players());
    // The slots are fresh and blank, so every player is treated as new and gets health and state
    // sent again.
    shownPlayers_.clear();
  }
  for (const auto& [id, info] : game.Players()) {
    const auto seen = shownPlayers_.find(id);
    const bool first = seen == shownPlayers_.end();
    // Health goes before state, because SetHealth sets the down mark from the value and refills
    // the bar. In the other order it could undo the mark of a dead player or the empty bar of a
    // disconnected one.
    if (first || seen->second.health != info.health) panel->SetHealthPlayer(id, info.health);
    if (first || seen->second.state != info.state) {
      if (info.state == KKRPlayerState::Dead) panel->SetDeadPlayer(id);
      if (info.state == KKRPlayerState::Escape) panel->SetEscapePlayer(id);
      if (info.state == KKRPlayerState::Disconnected) {
        panel->MarkPlayerDisconnected(id);
        // A player first seen as disconnected, also right after a rebuild, is marked without a
        // message. The new line was added after this call handled the announcements, so it reaches
        // the log with the next one.
        if (!first) game.Announce((info.name.empty() ? id : info.name) + " Disconnected.");
      }
    }
    shownPlayers_[id] = info;
  }
  if (!shownLight_ || *shownLight_ != game.LightOn()) {
    shownLight_ = game.LightOn();
    // A light that goes out during the nightmare does not raise the generator's overlay.
    panel->SetGeneratorLightOut(!game.LightOn() && !game.GhostManager().IsOnNightmareMode());
  }
  // Sent on each call without comparing, since the remaining time keeps changing. The box hides
  // itself when the time reaches zero.
  for (const auto& [id, status] : game.LocalStatuses()) panel->UpdateStatusDisplay(id, status.left, status.total);
  // Each new find shows its item over its furniture.
  if (game.Finds().size() < shownFinds_) shownFinds_ = 0;
  for (; shownFinds_ < game.Finds().size(); ++shownFinds_) {
    const KKRGameManager::FoundItem& found = game.Finds()[shownFinds_];
    // The height is fixed at 1 and just the find's x and z are used.
    panel->ShowpopupItem(found.itemId, lv::engine::Vector3{found.at.x, 1, found.at.z});
  }
  if (!shownBlind_ || *shownBlind_ != game.LocalBlind()) {
    shownBlind_ = game.LocalBlind();
    panel->SetBlindDisplay(game.LocalBlind());
  }
  // The ghosts' overlays: the snow ghost's cool filter and the nightmare's display.
  const KKRGhostManager& ghosts = game.GhostManager();
  panel->ActiveCoolFilter(ghosts.CoolFilter());
  // The display's own active flag serves as the record here, so no separate shown copy is kept.
  // Without a display the first branch runs on each call, which still hides the ghost's info and
  // otherwise does nothing.
  const lv::engine::GameObject* nightmare = panel->nightmareStartDisplay.Get();
  if (ghosts.IsOnNightmareMode() && (nightmare == nullptr || !nightmare->activeSelf())) {
    panel->ShowNightmareDisplay();
  } else if (!ghosts.IsOnNightmareMode() && nightmare != nullptr && nightmare->activeSelf()) {
    panel->HideNightmareDispaly();
  }
  std::int32_t lit = 0;
  // Counts the flame towers that are lit. The icons show how many there are, not which ones, and
  // are touched only when the number changes.
  for (const KKRFurniture& f : game.House().Furniture()) lit += f.type == KKRFurnitureType::FlameTower && f.lit ? 1 : 0;
  if (lit != shownTowers_) {
    shownTowers_ = lit;
    panel->EnabledFrameTowerIcon(lit);
  }
}

}  // namespace Lumaville
