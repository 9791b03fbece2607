/*
 * Builds the interface of play in code and keeps it in step with the game. MTFUIManager::Build
 * assembles the panels from the mtf_ui blocks and the templates of MTFTemplates::Register, so
 * registration comes first. Follow then compares the game with what was last shown and passes
 * differences to the panels, with OnRoles for new roles and OnPhase for a new phase. Lists take
 * pooled tiles and rows over several frames, and a build number ends an outdated run. Taps go the
 * other way, through callbacks set in Initialize, and lock their panel until the request has
 * ended.
 */
#include "games/rudirudivove/mtf_panels.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_reward_panel.hpp"
#include "engine/prefab_registry.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Task;
using lv::engine::Transform;
using lv::engine::Vector2;
namespace ui = lv::engine::ui;

// ---- building blocks of the panels (shared with the reward screen)

namespace mtf_ui {

// The area is given in shares of the parent, from the lower left corner (x0, y0) to the upper
// right (x1, y1). With both offsets at zero the anchors alone set the size, so the box follows its
// parent when that is resized: {0, 0.9, 1, 1} is the top tenth.
GameObject* Box(const std::string& name, Transform* parent, Rect area, bool active) {
  GameObject* object = GameObject::Create(name, parent);
  auto* rect = object->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({area.x0, area.y0});
  rect->SetAnchorMax({area.x1, area.y1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  object->SetActive(active);
  return object;
}

// Applies the rule of Box to an object that exists already. A null object or one without a
// RectTransform is left alone, which lets StackRows pass whatever children it finds.
void Place(GameObject* object, Rect area) {
  auto* rect = object != nullptr ? object->GetComponent<lv::engine::RectTransform>() : nullptr;
  if (rect == nullptr) return;
  rect->SetAnchorMin({area.x0, area.y0});
  rect->SetAnchorMax({area.x1, area.y1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
}

ui::Image* Fill(const std::string& name, Transform* parent, Rect area, Color color) {
  auto* image = Box(name, parent, area, true)->AddComponent<ui::Image>();
  image->SetColor(color);
  // Taps go through to what lies beneath, so icons, shades and cooldown bars laid over a button
  // don't take its clicks.
  image->SetRaycastTarget(false);
  return image;
}

ui::Text* Label(const std::string& name, Transform* parent, Rect area, float size, Color color,
                ui::TextAnchor anchor) {
  auto* text = Box(name, parent, area, true)->AddComponent<ui::Text>();
  text->SetFontSize(size);
  text->SetColor(color);
  text->SetAlignment(anchor);
  text->SetRaycastTarget(false);
  return text;
}

// The button's own Image stays the tap area, since the caption comes from Label, which takes no
// taps. The caption goes out through text for callers that change it later; a null text skips
// that.
ui::Button* Press(const std::string& name, Transform* parent, Rect area, const std::string& label, ui::Text** text) {
  GameObject* object = Box(name, parent, area, true);
  auto* image = object->AddComponent<ui::Image>();
  image->SetColor(Color(0.95f, 0.8f, 0.3f, 1));
  auto* button = object->AddComponent<ui::Button>();
  button->SetTargetGraphic(image);
  ui::Text* caption = Label("Label", object->transform(), {0, 0, 1, 1}, 22, Color(0.15f, 0.1f, 0.05f, 1),
                            ui::TextAnchor::MiddleCenter);
  caption->SetText(label);
  if (text != nullptr) *text = caption;
  return button;
}

// SetActive runs only on a real change, so repeating the same value does nothing. Null is
// accepted, which lets callers pass handles that were not bound.
void Active(GameObject* object, bool value) {
  if (object != nullptr && object->activeSelf() != value) object->SetActive(value);
}

// An unknown address is logged and answered with null, so the result has to be checked before use.
GameObject* TakeTemplate(const char* address, Transform* parent) {
  if (!lv::engine::PrefabRegistry::Contains(address)) {
    lv::engine::Debug::LogError(std::string("RuDiruDivove: no template registered under ") + address);
    return nullptr;
  }
  return lv::engine::PrefabRegistry::Instantiate(address, parent);
}

// For an instance that turned out to lack the component it was taken for: the error names the
// address, and the instance is destroyed so that it doesn't stay behind under its parent.
void DropTemplate(GameObject* object, const char* address) {
  lv::engine::Debug::LogError(std::string("RuDiruDivove: the template ") + address + " lacks its part");
  lv::engine::Object::Destroy(object);
}

// Stacks the active children from the top in child order; inactive ones take no place, so hidden
// rows leave no gap. A row fills 92 % of its share and the rest is the space below it. With
// rowShare 0.2 the first row spans 0.816 to 1 and the second 0.616 to 0.8.
void StackRows(Transform* container, float rowShare) {
  if (container == nullptr) return;
  std::int32_t row = 0;
  for (int i = 0; i < container->childCount(); ++i) {
    GameObject* child = container->GetChild(i)->gameObject();
    if (!child->activeSelf()) continue;
    const float top = 1.0f - rowShare * static_cast<float>(row);
    // The lower edge is held at 0 so that the last row doesn't hang out of the container: with a
    // share of 0.12 the ninth row has its top at 0.04 and would end at -0.07.
    Place(child, {0, std::max(0.0f, top - rowShare * 0.92f), 1, top});
    ++row;
  }
}

}  // namespace mtf_ui

namespace {

using mtf_ui::Rect;
constexpr Color kMtfWhite(1, 1, 1, 1);
constexpr Color kMtfShade(0.05f, 0.08f, 0.12f, 0.78f);
constexpr Color kMtfGold(1, 0.85f, 0.35f, 1);

std::string MtfText(std::string_view key) { return LocalizationSystem::GetMTFLocalized(key); }

// Puts value in place of the first "{0}" of the localized text. A text without that mark comes
// back unchanged, and a second mark would stay as it is.
std::string MtfFormat(std::string_view key, const std::string& value) {
  std::string text = MtfText(key);
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// Without a SoundManager the call does nothing, so callers need no check of their own.
void MtfSound(std::string name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(std::move(name));
}

GameObject* MtfObjectOf(const Ref<GameObject>& ref) { return ref.Get(); }

// The tween of a ranking view, killed before the next slide (by its target).
void MtfKillSlides(Transform* view) {
  if (view != nullptr) lv::engine::Tweens::Kill(static_cast<const lv::engine::Object*>(view));
}

// Waits until the local player's last request was answered or given up (the root's own 5 s).
Task<void> MtfAwaitAnswer(Ref<MTFGameRoot> root) {
  while (root.Get() != nullptr && root.Get()->HasPending()) co_await lv::engine::NextFrame();
}

// Turns the one action button into a request by the player's state: a seeker attacks, a player
// inside a hiding place (hiddenIn not 0) comes out, and otherwise the player hides. The task ends
// when the root has no pending request, which keeps the button locked until then. root is a Ref
// taken by value, because the wait spans frames and the root may be gone before it ends.
Task<void> MtfTriggerAction(Ref<MTFGameRoot> root) {
  MTFGameRoot* game = root.Get();
  if (game == nullptr || !game->gameManager) co_return;
  const eMTFPlayerRole role = game->gameManager->RoleOf(PlayerData::UserId);
  if (role == eMTFPlayerRole::RoleSeeker) {
    game->Attack(std::nullopt);
  } else if (game->characterManager.Local() != nullptr && game->characterManager.Local()->hiddenIn != 0) {
    game->Unhide();
  } else {
    game->Hide(std::nullopt);
  }
  co_await MtfAwaitAnswer(root);
}

// Waits like MtfTriggerAction, so the skill panel stays locked until the request was answered or
// given up. Without a root the task ends at once and the panel unlocks.
Task<void> MtfUseSkill(Ref<MTFGameRoot> root, std::string skillId) {
  MTFGameRoot* game = root.Get();
  if (game == nullptr) co_return;
  game->UseSkill(skillId, std::nullopt);
  co_await MtfAwaitAnswer(root);
}

}  // namespace

// ---- MTFPanel

MTFPanel::MTFPanel(const MTFPanel& other) : Cloneable(other), animation(other.animation) {}

// Connects the end of the hide to onClose. The callback holds a Ref and not this, since the panel
// may be gone when the animation ends, and it reads onClose at that moment, so a handler set after
// Open still counts. The copy constructor leaves hidden_ out, so a copied panel has no connection
// until its own Open comes here.
void MTFPanel::Bind() {
  lv::engine::UIAnimation* effect = animation.Get();
  if (effect == nullptr) return;
  Ref<MTFPanel> self(this);
  hidden_ = effect->onHideComplete.Add([self] {
    if (MTFPanel* panel = self.Get(); panel != nullptr && panel->onClose) panel->onClose();
  });
}

// There are four cases. Without an animation the base opens the panel directly; an active panel in
// its hide is turned back with Show; an active panel otherwise stays as it is; an inactive one is
// bound, opened and shown. Binding only in the last case means that a repeated Open while the
// panel is up makes no new connection.
void MTFPanel::Open() {
  lv::engine::UIAnimation* effect = animation.Get();
  if (effect == nullptr) {
    ExternalPanel::Open();
    return;
  }
  if (gameObject()->activeSelf()) {
    if (effect->state() == lv::engine::UIAnimation::State::Hiding) effect->Show();
    return;
  }
  Bind();
  ExternalPanel::Open();
  effect->Show();
}

void MTFPanel::Close() {
  lv::engine::UIAnimation* effect = animation.Get();
  // Dropped before any return: a timed close that is still pending could otherwise hit the panel
  // after it has been opened again.
  CancelDelayedClose();
  // Without an animation, or on an inactive panel, there is no hide to play and no end of it to
  // wait for, so the base closes directly.
  if (effect == nullptr || !gameObject()->activeSelf()) {
    ExternalPanel::Close();
    return;
  }
  // A second Close during the hide leaves the running animation alone instead of starting it over.
  if (effect->state() == lv::engine::UIAnimation::State::Hiding) return;
  effect->Hide();
}

// A panel in its hide counts as not showing although its object is still active. Follow relies on
// this to close the loading cover once, and ShownScreen to stop naming a panel as soon as it
// starts to go.
bool MTFPanel::IsShowing() const {
  if (!gameObject()->activeSelf()) return false;
  const lv::engine::UIAnimation* effect = animation.Get();
  return effect == nullptr || effect->state() != lv::engine::UIAnimation::State::Hiding;
}

// ---- MTFPlayerDisplaySlot

MTFPlayerDisplaySlot::MTFPlayerDisplaySlot(const MTFPlayerDisplaySlot& other)
    : Cloneable(other), seekerColor(other.seekerColor), hiderColor(other.hiderColor) {}

// The tile fills its parent, so callers size it by the box they put it in. The name matters,
// because MTFPlayerRankingSlot::BindParts looks its tile up as "Tile/PlayerTile".
MTFPlayerDisplaySlot* MTFPlayerDisplaySlot::Build(Transform* parent, const std::string& name) {
  GameObject* object = mtf_ui::Box(name, parent, {0, 0, 1, 1}, true);
  auto* tile = object->AddComponent<MTFPlayerDisplaySlot>();
  tile->BindParts();
  return tile;
}

// Creates the widgets on the first call and just looks them up on later ones, with "Background" as
// the sign that they exist. The lookups go by child name, so a name changed in the first half has
// to change in the second too.
void MTFPlayerDisplaySlot::BindParts() {
  // A copy from the pool finds its own widgets (the copied handles point at the template's).
  Transform* at = transform();
  if (at->Find("Background") == nullptr) {
    mtf_ui::Fill("Background", at, {0, 0, 1, 1}, kMtfWhite);
    mtf_ui::Active(mtf_ui::Box("SelfHighlight", at, {0, 0, 0.03f, 1}, false), false);
    // Fully transparent until PictureStep has a texture to show; the callback that gives the
    // picture back makes it transparent again.
    mtf_ui::Box("Avatar", at, {0.02f, 0.05f, 0.22f, 0.95f}, true)->AddComponent<ui::RawImage>()->SetColor(Color(0, 0, 0, 0));
    mtf_ui::Label("Name", at, {0.25f, 0, 1, 1}, 20, Color(0.05f, 0.05f, 0.05f, 1), ui::TextAnchor::MiddleLeft);
    GameObject* dead = mtf_ui::Box("Dead", at, {0, 0, 1, 1}, false);
    mtf_ui::Fill("Shade", dead->transform(), {0, 0, 1, 1}, Color(0.1f, 0.1f, 0.1f, 0.6f));
    mtf_ui::Label("Stamp", dead->transform(), {0.6f, 0, 1, 1}, 20, Color(1, 0.3f, 0.3f, 1), ui::TextAnchor::MiddleCenter)
        ->SetText("FOUND");
    GameObject* gone = mtf_ui::Box("Disconnected", at, {0.6f, 0, 1, 1}, false);
    mtf_ui::Label("Mark", gone->transform(), {0, 0, 1, 1}, 18, Color(0.9f, 0.9f, 0.9f, 1), ui::TextAnchor::MiddleCenter)
        ->SetText("offline");
  }
  backgroundImage = mtf_ui::Find<ui::Image>(at, "Background");
  Transform* self = at->Find("SelfHighlight");
  selfHighlightEffect = self != nullptr ? self->gameObject() : nullptr;
  avatarImage = mtf_ui::Find<ui::RawImage>(at, "Avatar");
  textName = mtf_ui::Find<ui::Text>(at, "Name");
  Transform* dead = at->Find("Dead");
  deadField = dead != nullptr ? dead->gameObject() : nullptr;
  Transform* gone = at->Find("Disconnected");
  disconnectedMark = gone != nullptr ? gone->gameObject() : nullptr;
}

// The id is compared before it is overwritten, because a picture is loaded only for a new player;
// the same player in a later round keeps the one already there. Clear empties the id, so a tile
// that was cleared loads again even for the player it had before.
void MTFPlayerDisplaySlot::Initialize(const MTFPlayerRuntimeInfo& info, const std::string& name) {
  const bool changed = m_playerId != info.id;
  m_playerId = info.id;
  if (textName) textName->SetText(name);
  UpdateRoleBG(info);
  // Without the check for an empty id, a tile without a player would be highlighted as one's own
  // whenever PlayerData::UserId is empty as well.
  mtf_ui::Active(MtfObjectOf(selfHighlightEffect), !info.id.empty() && info.id == PlayerData::UserId);
  ResetDisplay();
  MarkDisconnected(info.isDisconnected);
  m_isShowAsAlive = true;
  if (changed) LoadPicture();
}

void MTFPlayerDisplaySlot::UpdateRoleBG(const MTFPlayerRuntimeInfo& info) {
  ui::Image* background = backgroundImage.Get();
  if (background == nullptr) return;
  switch (info.role) {
    case eMTFPlayerRole::RoleHider:
      background->SetColor(hiderColor);
      break;
    case eMTFPlayerRole::RoleSeeker:
      background->SetColor(seekerColor);
      break;
    // Any other role gets plain white, so a reused tile doesn't keep the colour of its last
    // player.
    default:
      background->SetColor(kMtfWhite);
      break;
  }
}

// stampCount rises only on the change from alive to found: two calls in a row count once, and
// MarkAlive or Initialize has to come in between for the next one to count.
void MTFPlayerDisplaySlot::MarkDeath() {
  mtf_ui::Active(MtfObjectOf(deadField), true);
  if (m_isShowAsAlive) ++stampCount;
  m_isShowAsAlive = false;
}

void MTFPlayerDisplaySlot::MarkAlive() {
  mtf_ui::Active(MtfObjectOf(deadField), false);
  m_isShowAsAlive = true;
}

void MTFPlayerDisplaySlot::MarkDisconnected(bool value) { mtf_ui::Active(MtfObjectOf(disconnectedMark), value); }

void MTFPlayerDisplaySlot::ResetDisplay() {
  mtf_ui::Active(MtfObjectOf(deadField), false);
  if (avatarImage) mtf_ui::Active(avatarImage->gameObject(), true);
}

// Runs before a tile goes back to the pool and when the profile is emptied. Cancelling the load
// gives up a picture still under way, and the empty id makes the next Initialize ask for one
// again.
void MTFPlayerDisplaySlot::Clear() {
  m_isShowAsAlive = false;
  m_playerId.clear();
  if (textName) textName->SetText({});
  m_loadAction.Cancel();
}

void MTFPlayerDisplaySlot::OnDestroy() { m_loadAction.Dispose(); }

// The step gets the user id as a copy, because m_playerId can change while the request is under
// way. A tile without a player ends after the cancel and asks for nothing.
void MTFPlayerDisplaySlot::LoadPicture() {
  // The old picture goes back before the new one is asked for.
  m_loadAction.Cancel();
  if (m_playerId.empty()) return;
  Ref<MTFPlayerDisplaySlot> self(this);
  std::string userId = m_playerId;
  m_loadAction
      .StartNew([self, userId](LoadAction& load, lv::engine::CancellationToken token) {
        return PictureStep(self, userId, &load, token);
      })
      .Forget();
}

// Fetches the player's avatar data, then borrows a rendered icon for it. Tile and token are
// checked after each wait, as either may have ended meanwhile. A borrowed icon has to be matched
// by a ReturnStaticIcon: at once if the tile is gone or the load was cancelled, otherwise in the
// callback that is registered with the load.
Task<void> MTFPlayerDisplaySlot::PictureStep(Ref<MTFPlayerDisplaySlot> self, std::string userId, LoadAction* load,
                                             lv::engine::CancellationToken token) {
  using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;
  if (AvatarSkinLoadController::Live() == nullptr) co_return;
  std::shared_ptr<AvatarData> avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(userId);
  if (!avatar || !self || token.IsCancellationRequested()) co_return;
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (loader == nullptr) co_return;
  // The record that asks for the icon is also the one that returns it, so it is kept by value here
  // and in the callback.
  const AvatarDataV2 record = avatar->ToV2();
  std::shared_ptr<lv::engine::RenderTexture> picture = co_await loader->EnqueueLoadStaticIconAsync(record, token);
  if (!picture) co_return;
  MTFPlayerDisplaySlot* tile = self.Get();
  if (tile == nullptr || token.IsCancellationRequested()) {
    // The tile ended or moved on meanwhile: the borrow goes back at once.
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(record);
    co_return;
  }
  const Ref<ui::RawImage> image = tile->avatarImage;
  // Registered before the picture is set, so a picture on screen has its return arranged. The
  // callback holds the image by Ref and not the tile, and blanks it so that no icon is shown after
  // it was given back.
  load->AppendDisposeSubject([record, image] {
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(record);
    if (ui::RawImage* raw = image.Get()) {
      raw->SetTextureObject(nullptr);
      raw->SetColor(Color(0, 0, 0, 0));
    }
  });
  if (ui::RawImage* raw = image.Get()) {
    raw->SetTextureObject(picture);
    raw->SetColor(kMtfWhite);
  }
}

// ---- player-out list

Task<void> MTFPlayerOutPanel::GeneraetePlayerSlot(std::vector<MTFPlayerRuntimeInfo> infos) {
  // The number of this run. A later call or ClearPlayerSlots raises build_, and the loop then
  // stops at its next step, so an outdated run adds no more tiles.
  const std::uint64_t build = ++build_;
  Ref<MTFPlayerOutPanel> self(this);
  tempPlayerAliveInfos.clear();
  // Tiles of earlier rounds are hidden, not dropped. Those whose player is in infos as a hider
  // come back through UpdateSlotStateDisplay; a player who left or became a seeker keeps a hidden
  // tile.
  for (auto& [id, tile] : playerSlots) {
    if (tile) mtf_ui::Active(tile->gameObject(), false);
  }
  for (const MTFPlayerRuntimeInfo& info : infos) {
    MTFPlayerOutPanel* panel = self.Get();
    // Tested on every pass, because the wait at the loop's end leaves a frame in which the panel
    // can be destroyed or a newer run can start.
    if (panel == nullptr || panel->build_ != build) co_return;
    if (info.role == eMTFPlayerRole::RoleSeeker) continue;
    if (panel->playerSlots.contains(info.id)) {
      panel->UpdateSlotStateDisplay(info);
      continue;
    }
    panel->tempPlayerAliveInfos[info.id] = true;
    Transform* parent = panel->content ? panel->content.Get() : panel->transform();
    MTFPlayerDisplaySlot* tile = PoolHelper::GetPoolUI(panel->playerSlotPrefab.Get(), parent);
    if (tile == nullptr) {
      lv::engine::Debug::LogError("MTFPlayerOutPanel: no tile for " + info.id);
      continue;
    }
    // A pooled tile has to find its own widgets before Initialize writes to them; without this the
    // name and colour would not reach it.
    tile->BindParts();
    tile->Initialize(info, panel->source.nameOf ? panel->source.nameOf(info.id) : info.id);
    panel->playerSlots[info.id] = tile;
    panel->UpdateSlotStateDisplay(info);
    // One new tile per frame spreads the work of making them. Players who have a tile already are
    // handled without a wait.
    co_await lv::engine::NextFrame();
  }
}

// The tiles themselves come from GeneraetePlayerSlot; here their state is refreshed, and a player
// without a tile is passed over. The delay set last is the panel's own default, and a caller that
// wants another one, such as OnPhase, has to set it after this call.
void MTFPlayerOutPanel::Open(const std::vector<MTFPlayerRuntimeInfo>& infos) {
  MTFPanel::Open();
  if (textTitle) textTitle->SetText(MtfText("player_out_lebel"));
  for (const MTFPlayerRuntimeInfo& info : infos) UpdateSlotStateDisplay(info);
  SetCloseDelay(kCloseSec);
}

// Seekers are hidden from the list. When aliveOf has no answer, because no source is set or the
// player has no character, the stamp stays as it is instead of being guessed.
void MTFPlayerOutPanel::UpdateSlotStateDisplay(const MTFPlayerRuntimeInfo& info) {
  const auto it = playerSlots.find(info.id);
  if (it == playerSlots.end() || !it->second) return;
  MTFPlayerDisplaySlot& tile = *it->second;
  mtf_ui::Active(tile.gameObject(), info.role != eMTFPlayerRole::RoleSeeker);
  tile.MarkDisconnected(info.isDisconnected);
  const std::optional<bool> alive = source.aliveOf ? source.aliveOf(info.id) : std::nullopt;
  if (alive) {
    if (*alive) {
      tile.MarkAlive();
    } else {
      tile.MarkDeath();
      tempPlayerAliveInfos[info.id] = false;
    }
  }
  // Restacked on each update, since a tile switched on or off moves the ones below it. With a
  // share of 0.12 the second visible tile has its top at 0.88.
  mtf_ui::StackRows(content ? content.Get() : transform(), 0.12f);
}

// Raising build_ first ends a run of GeneraetePlayerSlot that is still waiting, which would
// otherwise put tiles into the emptied map. Tiles go back to the pool under the name of the
// prefab's object; without a pool or a prefab they are just hidden.
void MTFPlayerOutPanel::ClearPlayerSlots() {
  ++build_;
  for (auto& [id, tile] : playerSlots) {
    MTFPlayerDisplaySlot* each = tile.Get();
    if (each == nullptr) continue;
    each->Clear();
    if (Pooling* pooling = Pooling::Instance(); pooling != nullptr && playerSlotPrefab) {
      pooling->ReturnObject(playerSlotPrefab->gameObject()->name(), each->gameObject());
    } else {
      mtf_ui::Active(each->gameObject(), false);
    }
  }
  playerSlots.clear();
  tempPlayerAliveInfos.clear();
}

// ---- ranking

void MTFPlayerRankingSkillSlot::Initialize(const MTFPlayerSkillInfo* skill) {
  SkillId = skill != nullptr ? skill->id : std::string();
  UpdateDisplay(skill != nullptr && skill->isReady);
}

// usableMask holds the lit "Usable" fill that BindParts finds: it is on while the skill is ready
// and off otherwise. A slot without a skill comes here with false.
void MTFPlayerRankingSkillSlot::UpdateDisplay(bool isReady) { mtf_ui::Active(MtfObjectOf(usableMask), isReady); }

MTFPlayerRankingSlot* MTFPlayerRankingSlot::Build(Transform* parent) {
  GameObject* object = mtf_ui::Box("MTFPlayerRankingSlot", parent, {0, 0, 1, 0.1f}, true);
  auto* row = object->AddComponent<MTFPlayerRankingSlot>();
  row->BindParts();
  return row;
}

// Builds the row once and afterwards only looks it up, with "Rank" as the sign that it exists.
// Both halves have to agree on the child names, and on the number of three skill slots.
void MTFPlayerRankingSlot::BindParts() {
  Transform* at = transform();
  if (at->Find("Rank") == nullptr) {
    mtf_ui::Fill("Back", at, {0, 0, 1, 1}, kMtfShade);
    mtf_ui::Label("Rank", at, {0, 0, 0.16f, 1}, 22, kMtfGold, ui::TextAnchor::MiddleCenter);
    mtf_ui::Take<MTFPlayerDisplaySlot>(MTFTemplates::kPlayerTile,
                                       mtf_ui::Box("Tile", at, {0.17f, 0.05f, 0.66f, 0.95f}, true)->transform());
    mtf_ui::Label("Score", at, {0.67f, 0, 0.8f, 1}, 22, kMtfWhite, ui::TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i) {
      // The boxes are 0.055 wide with a step of 0.063, so they span 0.81 to 0.865, 0.873 to 0.928
      // and 0.936 to 0.991.
      const float x = 0.81f + 0.063f * static_cast<float>(i);
      GameObject* skill = mtf_ui::Box("Skill " + std::to_string(i + 1), at, {x, 0.25f, x + 0.055f, 0.75f}, true);
      skill->AddComponent<MTFPlayerRankingSkillSlot>();
      mtf_ui::Fill("Usable", skill->transform(), {0, 0, 1, 1}, Color(0.4f, 0.8f, 1, 1));
    }
  }
  playerDispaly = mtf_ui::Find<MTFPlayerDisplaySlot>(at, "Tile/PlayerTile");
  // The nested tile keeps handles of its own, which need the same renewal as those of the row.
  if (MTFPlayerDisplaySlot* tile = playerDispaly.Get()) tile->BindParts();
  textScore = mtf_ui::Find<ui::Text>(at, "Score");
  textRank = mtf_ui::Find<ui::Text>(at, "Rank");
  // Emptied first, since a second bind would otherwise add the same slots once more.
  skillSlots.clear();
  for (int i = 0; i < 3; ++i) {
    auto* skill = mtf_ui::Find<MTFPlayerRankingSkillSlot>(at, "Skill " + std::to_string(i + 1));
    if (skill == nullptr) continue;
    Transform* usable = skill->transform()->Find("Usable");
    skill->usableMask = usable != nullptr ? usable->gameObject() : nullptr;
    skillSlots.emplace_back(skill);
  }
}

// Writes the score, rank, skills and marks of one row and moves it to the child position its rank
// asks for. On screen the row changes place only when StackRows runs afterwards, so a caller has
// to see to that.
void MTFPlayerRankingSlot::UpdateDisplay(const MTFPlayerRuntimeInfo& info) {
  if (textScore) textScore->SetText(std::to_string(info.score));
  // Before the first scores every player shares the first rank.
  const std::int32_t rank = std::max(1, info.rank);
  if (textRank) textRank->SetText(RankWithSuffix(rank));
  if (Transform* parent = transform()->parent()) {
    const int last = parent->childCount() - 1;
    // Rank 3 among five children goes to index 2; rank 9 would be index 8 and is held at 4. While
    // everyone shares rank 1, each row asks for index 0. The inner max keeps the upper bound from
    // falling below the lower one.
    transform()->SetSiblingIndex(std::clamp(rank - 1, 0, std::max(0, last)));
  }
  for (std::size_t k = 0; k < skillSlots.size(); ++k) {
    MTFPlayerRankingSkillSlot* slot = skillSlots[k].Get();
    if (slot == nullptr) continue;
    // A slot beyond the player's skills and an empty entry both end up as null, which Initialize
    // shows as an unlit slot without an id.
    const MTFPlayerSkillInfo* skill = k < info.skills.size() ? info.skills[k].get() : nullptr;
    slot->Initialize(skill);
  }
  if (MTFPlayerDisplaySlot* tile = playerDispaly.Get()) {
    tile->MarkDisconnected(info.isDisconnected);
    tile->UpdateRoleBG(info);
  }
}

// Old listeners are removed first, so a second Initialize doesn't make one tap count twice. The
// handlers look the panel up through a Ref, in case it is gone when the tap comes.
void MTFPlayerRankingPanel::Initialize() {
  Ref<MTFPlayerRankingPanel> self(this);
  if (ui::Button* show = showButton.Get()) {
    show->onClick.RemoveAllListeners();
    show->onClick.AddListener([self] {
      if (MTFPlayerRankingPanel* panel = self.Get()) panel->ShowView();
    });
  }
  if (ui::Button* hide = hideButton.Get()) {
    hide->onClick.RemoveAllListeners();
    hide->onClick.AddListener([self] {
      if (MTFPlayerRankingPanel* panel = self.Get()) panel->HideView();
    });
  }
}

void MTFPlayerRankingPanel::Open() {
  MTFPanel::Open();
  if (textTitle) textTitle->SetText(MtfText("rank_label"));
}

// Creates missing rows, one per frame, and refreshes existing ones without a wait. The list comes
// by value, since the caller's own may be gone after the first frame, and build_ ends the run when
// a newer one starts or the rows are cleared. Rows come out marked as alive, because OnRoles calls
// this when roles are dealt anew. showOnlyOther leaves out the local player's row.
Task<void> MTFPlayerRankingPanel::GeneratePlayersDisplaySlotGroup(std::vector<MTFPlayerRuntimeInfo> playerInfos,
                                                                  bool showOnlyOther) {
  const std::uint64_t build = ++build_;
  Ref<MTFPlayerRankingPanel> self(this);
  for (const MTFPlayerRuntimeInfo& info : playerInfos) {
    MTFPlayerRankingPanel* panel = self.Get();
    if (panel == nullptr || panel->build_ != build) co_return;
    if (showOnlyOther && info.id == PlayerData::UserId) continue;
    if (auto it = panel->m_createdSlots.find(info.id); it != panel->m_createdSlots.end() && it->second) {
      it->second->UpdateDisplay(info);
      if (MTFPlayerDisplaySlot* tile = it->second->playerDispaly.Get()) tile->MarkAlive();
      continue;
    }
    Transform* parent = panel->container ? panel->container.Get() : panel->transform();
    MTFPlayerRankingSlot* row = PoolHelper::GetPoolUI(panel->slotPrefab.Get(), parent);
    if (row == nullptr) {
      lv::engine::Debug::LogError("MTFPlayerRankingPanel: no row for " + info.id);
      continue;
    }
    mtf_ui::Active(row->gameObject(), true);
    // As with the tiles, a row from the pool needs its handles before playerDispaly and the texts
    // can be used.
    row->BindParts();
    if (MTFPlayerDisplaySlot* tile = row->playerDispaly.Get()) {
      tile->Initialize(info, panel->source.nameOf ? panel->source.nameOf(info.id) : info.id);
      tile->MarkAlive();
    }
    panel->m_createdSlots[info.id] = row;
    // This moves the row among its siblings by rank, so the stacking that goes by sibling order
    // has to follow it.
    row->UpdateDisplay(info);
    mtf_ui::StackRows(parent, 0.085f);
    co_await lv::engine::NextFrame();
  }
  if (MTFPlayerRankingPanel* panel = self.Get(); panel != nullptr && panel->build_ == build) {
    // Every row in its place once all are there (a row placed early may have had fewer siblings).
    for (const MTFPlayerRuntimeInfo& info : playerInfos) panel->UpdatePlayerSlotDisplay(info);
  }
}

// Does nothing for a player without a row, so it can be called for the whole player list, also
// when the build left the local player out. The restacking comes last, because a new rank changes
// the child order.
void MTFPlayerRankingPanel::UpdatePlayerSlotDisplay(const MTFPlayerRuntimeInfo& info) {
  const auto it = m_createdSlots.find(info.id);
  if (it == m_createdSlots.end() || !it->second) return;
  it->second->UpdateDisplay(info);
  mtf_ui::StackRows(container ? container.Get() : transform(), 0.085f);
}

void MTFPlayerRankingPanel::MarkPlayerDead(const std::string& playerId) {
  const auto it = m_createdSlots.find(playerId);
  if (it != m_createdSlots.end() && it->second && it->second->playerDispaly) it->second->playerDispaly->MarkDeath();
}

void MTFPlayerRankingPanel::MarkPlayerAlive(const std::string& playerId) {
  const auto it = m_createdSlots.find(playerId);
  if (it != m_createdSlots.end() && it->second && it->second->playerDispaly) it->second->playerDispaly->MarkAlive();
}

// Just sets the mark. It is taken off by UpdateDisplay, when the player's info no longer says
// disconnected.
void MTFPlayerRankingPanel::MarkPlayerDisconnected(const std::string& playerId) {
  const auto it = m_createdSlots.find(playerId);
  if (it != m_createdSlots.end() && it->second && it->second->playerDispaly) it->second->playerDispaly->MarkDisconnected(true);
}

void MTFPlayerRankingPanel::MarkPlayerDisconcected(const std::vector<std::string>& userPresencesId) {
  for (const std::string& id : userPresencesId) MarkPlayerDisconnected(id);
}

// A slide still under way is killed first, or two tweens would pull the view to different points.
// slides_ counts the slides that were started.
void MTFPlayerRankingPanel::Slide(float x) {
  Transform* target = view.Get();
  if (target == nullptr) return;
  MtfKillSlides(target);
  ++slides_;
  lv::engine::Tweens::LocalMoveX(target, x, viewTransition);
}

// m_isShowing keeps a repeated call from starting another slide. The buttons change over at once,
// without waiting for the slide, so the visible one stands for the opposite move.
void MTFPlayerRankingPanel::ShowView() {
  if (m_isShowing) return;
  m_isShowing = true;
  if (showButton) mtf_ui::Active(showButton->gameObject(), false);
  if (hideButton) mtf_ui::Active(hideButton->gameObject(), true);
  Slide(viewShowPointX);
}

// The view is moved to viewHidePointX and not switched off, so its rows go on being updated while
// it is out of sight.
void MTFPlayerRankingPanel::HideView() {
  if (!m_isShowing) return;
  m_isShowing = false;
  if (showButton) mtf_ui::Active(showButton->gameObject(), true);
  if (hideButton) mtf_ui::Active(hideButton->gameObject(), false);
  Slide(viewHidePointX);
}

// Stops a build that is still running, then clears each tile and hands the row back. Clear has to
// come before ReturnObject: it cancels the picture's load and empties the id, and afterwards the
// row belongs to the pool.
void MTFPlayerRankingPanel::ClearPlayerDisplaySlotGroup() {
  ++build_;
  for (auto& [id, row] : m_createdSlots) {
    MTFPlayerRankingSlot* each = row.Get();
    if (each == nullptr) continue;
    if (each->playerDispaly) each->playerDispaly->Clear();
    if (Pooling* pooling = Pooling::Instance(); pooling != nullptr && slotPrefab) {
      pooling->ReturnObject(slotPrefab->gameObject()->name(), each->gameObject());
    } else {
      mtf_ui::Active(each->gameObject(), false);
    }
  }
  m_createdSlots.clear();
}

// Ids of the visible rows from top to bottom. They are read from the child positions and not from
// the ranks, so the result is the order on screen even where ranks are shared.
std::vector<std::string> MTFPlayerRankingPanel::RowOrder() const {
  std::vector<std::pair<int, std::string>> order;
  for (const auto& [id, row] : m_createdSlots) {
    if (row && row->gameObject()->activeSelf()) order.emplace_back(row->transform()->GetSiblingIndex(), id);
  }
  std::sort(order.begin(), order.end());
  std::vector<std::string> ids;
  for (auto& [index, id] : order) ids.push_back(std::move(id));
  return ids;
}

// ---- profile and match information

void MTFPlayerProfilePanel::SetDisplay(const MTFPlayerRuntimeInfo& info) {
  if (MTFPlayerDisplaySlot* tile = displaySlot.Get()) tile->Initialize(info, source.nameOf ? source.nameOf(info.id) : info.id);
  UpdateScoreAndRank(info);
}

// A rank below 1 is shown as 1, as in the ranking rows: rank 0, before the first scores, gives
// "#1".
void MTFPlayerProfilePanel::UpdateScoreAndRank(const MTFPlayerRuntimeInfo& info) {
  if (textScore) textScore->SetText(std::to_string(info.score));
  if (textRank) textRank->SetText("#" + std::to_string(std::max(1, info.rank)));
}

void MTFPlayerProfilePanel::MarkDead() {
  if (MTFPlayerDisplaySlot* tile = displaySlot.Get()) tile->MarkDeath();
}

void MTFPlayerProfilePanel::ResetDisplay() {
  if (MTFPlayerDisplaySlot* tile = displaySlot.Get()) tile->ResetDisplay();
}

// These are the texts UpdateScoreAndRank writes for score 0 and rank 0, so an emptied profile
// looks like that of a player who has not scored.
void MTFPlayerProfilePanel::Clear() {
  if (textScore) textScore->SetText("0");
  if (textRank) textRank->SetText("#1");
  if (MTFPlayerDisplaySlot* tile = displaySlot.Get()) tile->Clear();
}

// Round and match count from 0 and are shown from 1: currentRound 1 and currentMatch 0 read as
// match 1, round 2. The number follows the localized word directly, so a space between them has to
// be part of that text.
void MTFMatchInfoPanel::SetDisplay(std::int32_t currentRound, std::int32_t currentMatch) {
  if (textMatch) textMatch->SetText(MtfText("match") + std::to_string(currentMatch + 1));
  if (textRound) textRound->SetText(MtfText("round") + std::to_string(currentRound + 1));
  for (std::size_t i = 0; i < roundImage.size(); ++i) {
    // Images up to and including the current round are on: for currentRound 1 these are images 0
    // and 1. The index is cast to a signed type because a negative round, compared as unsigned,
    // would switch on all of them.
    mtf_ui::Active(MtfObjectOf(roundImage[i]), currentRound >= static_cast<std::int32_t>(i));
  }
  for (std::size_t i = 0; i < matchImage.size(); ++i) {
    mtf_ui::Active(MtfObjectOf(matchImage[i]), currentMatch >= static_cast<std::int32_t>(i));
  }
}

void MTFMatchInfoPanel::SetParseCountdown(float current) {
  // Rounded to the nearest second with halves going up: 2.5 shows 3 and 0.4 shows 0. Time below
  // zero is held at 0, so no minus sign appears.
  if (textParseCountdown) textParseCountdown->SetText(std::to_string(std::lround(std::max(0.0f, current))));
}

void MTFMatchInfoPanel::ShowRoundElement() { mtf_ui::Active(MtfObjectOf(roundElement), true); }

void MTFMatchInfoPanel::HideRoundElement() { mtf_ui::Active(MtfObjectOf(roundElement), false); }

// ---- interaction and skills

void MTFCharacterInteractionPanel::Open(eMTFPlayerRole role) {
  MTFPanel::Open();
  Ref<MTFCharacterInteractionPanel> self(this);
  if (ui::Button* button = interactButton.Get()) {
    // Open can run again in each round, so the former listener goes first; otherwise one tap would
    // fire once for every earlier Open.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (MTFCharacterInteractionPanel* panel = self.Get()) panel->InteractTrigger();
    });
  }
  // A role that is neither seeker nor hider would get the bare base path and the label "Hide".
  // OnPhase opens the panel only for the side whose phase it is, so one of the two suffixes is
  // added there.
  std::string path = GraphicButtonImagePath;
  if (role == eMTFPlayerRole::RoleSeeker) path += ButtonSeeker;
  if (role == eMTFPlayerRole::RoleHider) path += ButtonHider;
  if (imageIcon) imageIcon->SetSprite(path);
  if (textLabel) textLabel->SetText(role == eMTFPlayerRole::RoleSeeker ? "Break" : "Hide");
}

// Moves the cooldown on by the frame time; InteractTrigger starts it and refuses taps while it
// runs.
void MTFCharacterInteractionPanel::Update() { interactDuration.Update(lv::engine::Time::DeltaTime()); }

// Two locks guard the action: the cooldown, tested through isProcessing, and the button itself,
// which is off until Trigger has seen the request end. The game's own condition is asked before
// either is set, so a refused tap costs no cooldown. An unset isActionTriggerable lets the tap
// through.
void MTFCharacterInteractionPanel::InteractTrigger() {
  if (interactDuration.isProcessing) return;
  if (isActionTriggerable && !isActionTriggerable()) return;
  const Ref<ui::Image> fill = imageDuration;
  // Both callbacks hold a Ref to the image alone, so a fill that is gone by then is passed over.
  interactDuration.onUpdate = [fill](float left) {
    if (ui::Image* image = fill.Get()) image->SetFillAmount(left);
  };
  interactDuration.onComplete = [fill] {
    if (ui::Image* image = fill.Get()) image->SetFillAmount(0);
  };
  interactDuration.Start(1);
  // Switched off before Trigger starts. If the task ends without a wait it switches the button on
  // again itself, and the reverse order would then leave it off for good.
  if (interactButton) interactButton->SetInteractable(false);
  Trigger(Ref<MTFCharacterInteractionPanel>(this)).Forget();
}

// A failure is caught and kept, so the button comes back on both paths and the warning follows
// afterwards. It is not thrown on, because InteractTrigger forgets the task and doesn't look at
// its outcome. The panel is looked up again after the wait, as it may be gone by then.
Task<void> MTFCharacterInteractionPanel::Trigger(Ref<MTFCharacterInteractionPanel> self) {
  std::exception_ptr failure;
  try {
    MTFCharacterInteractionPanel* panel = self.Get();
    if (panel != nullptr && panel->requestTriggerAction) {
      Task<void> request = panel->requestTriggerAction();
      co_await std::move(request);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Usable again whatever the request's end.
  if (MTFCharacterInteractionPanel* panel = self.Get(); panel != nullptr && panel->interactButton) {
    panel->interactButton->SetInteractable(true);
  }
  if (failure) lv::engine::Debug::LogWarning("The RuDiruDivove action ended with a failure");
}

// OnPhase calls this so that a new phase starts with a usable button even if a request from the
// last one is still open. The cooldown is not touched.
void MTFCharacterInteractionPanel::ResetInteract() {
  if (interactButton) interactButton->SetInteractable(true);
}

// The slot passes itself to trigger, so one handler in the panel can serve the whole row of slots
// and still read the skillId of the one that was tapped.
void MTFSkillControlSlot::Initialize(std::function<void(MTFSkillControlSlot&)> trigger) {
  onTrigger = std::move(trigger);
  Ref<MTFSkillControlSlot> self(this);
  if (ui::Button* button = useButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (MTFSkillControlSlot* slot = self.Get()) slot->OnTrigger();
    });
  }
}

// A null info shows an empty slot: no id, no name, count 0, icon hidden and button off. The count
// is simply 1 or 0 for ready or not, so a skill that was used keeps its name but loses its icon.
void MTFSkillControlSlot::SetDispaly(const MTFPlayerSkillInfo* info) {
  skillId = info != nullptr ? info->id : std::string();
  const bool ready = info != nullptr && info->isReady;
  if (imageIcon) {
    imageIcon->SetSprite(std::string(GraphicSkillImagePath) + skillId);
    mtf_ui::Active(imageIcon->gameObject(), ready);
  }
  if (textCount) textCount->SetText(ready ? "1" : "0");
  if (textName) textName->SetText(skillId.empty() ? std::string() : MtfText(skillId));
  if (useButton) useButton->SetInteractable(ready);
}

// The button needs both the flag and a ready skill, while the mask follows the flag alone: a used
// skill with interactable true has no mask and still can't be pressed. Without an isReady callback
// a skill counts as not ready, so MTFUIManager::Initialize has to set it before SetDisplay runs.
void MTFSkillControlSlot::SetInterctable(bool interactable) {
  const bool ready = isReady && isReady(skillId);
  if (useButton) useButton->SetInteractable(interactable && ready);
  mtf_ui::Active(MtfObjectOf(interactableMask), !interactable);
}

// Readiness is asked again at the tap, because the display may still show the state of an earlier
// update.
void MTFSkillControlSlot::OnTrigger() {
  if (!isReady || !isReady(skillId)) return;
  if (onTrigger) onTrigger(*this);
}

void MTFCharacterSkillControlPanel::Initialize() {
  Ref<MTFCharacterSkillControlPanel> self(this);
  for (const Ref<MTFSkillControlSlot>& slot : skillControlSlots) {
    if (!slot) continue;
    slot->Initialize([self](MTFSkillControlSlot& tapped) {
      if (MTFCharacterSkillControlPanel* panel = self.Get()) panel->OnTrigger(tapped);
    });
  }
}

// Slot k shows skill k, and slots beyond the player's skills become empty. SetInterctable comes
// second, because it reads the skillId that SetDispaly has just stored, and it also takes off a
// mask left from before.
void MTFCharacterSkillControlPanel::SetDisplay(const MTFPlayerRuntimeInfo& info) {
  for (std::size_t k = 0; k < skillControlSlots.size(); ++k) {
    MTFSkillControlSlot* slot = skillControlSlots[k].Get();
    if (slot == nullptr) continue;
    slot->SetDispaly(k < info.skills.size() ? info.skills[k].get() : nullptr);
    slot->SetInterctable(true);
  }
}

// Shows changed skills during play. In contrast to SetDisplay it leaves the masks as they are.
void MTFCharacterSkillControlPanel::UpdateDisplay(const MTFPlayerRuntimeInfo& info) {
  for (std::size_t k = 0; k < skillControlSlots.size(); ++k) {
    MTFSkillControlSlot* slot = skillControlSlots[k].Get();
    if (slot != nullptr) slot->SetDispaly(k < info.skills.size() ? info.skills[k].get() : nullptr);
  }
}

// The slot is found by the skill it shows at the moment, and the search ends at the first match.
// An id that no slot shows changes nothing.
void MTFCharacterSkillControlPanel::SetInteractableSkillSlot(const std::string& skillId, bool interactable) {
  for (const Ref<MTFSkillControlSlot>& slot : skillControlSlots) {
    if (slot && slot->skillId == skillId) {
      slot->SetInterctable(interactable);
      return;
    }
  }
}

void MTFCharacterSkillControlPanel::OnTrigger(MTFSkillControlSlot& slot) {
  // The whole panel ignores taps while an answer is awaited.
  if (waiting_) return;
  // Both locks are set before Use starts, because Use releases them itself and may end without a
  // wait; set afterwards, they would stay on.
  waiting_ = true;
  if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
  Use(Ref<MTFCharacterSkillControlPanel>(this), slot.skillId).Forget();
}

// skillId is a copy, so the slot may show another skill by the time the answer comes. The locks
// are released after the try block, on success and on failure alike; if waiting_ stayed set, the
// panel would ignore all later taps.
Task<void> MTFCharacterSkillControlPanel::Use(Ref<MTFCharacterSkillControlPanel> self, std::string skillId) {
  std::exception_ptr failure;
  try {
    MTFCharacterSkillControlPanel* panel = self.Get();
    if (panel != nullptr && panel->requestUseSkill) {
      Task<void> request = panel->requestUseSkill(skillId);
      co_await std::move(request);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (MTFCharacterSkillControlPanel* panel = self.Get()) {
    panel->waiting_ = false;
    if (panel->graphicRaycaster) panel->graphicRaycaster->SetEnabled(true);
  }
  if (failure) lv::engine::Debug::LogWarning("The RuDiruDivove skill " + skillId + " ended with a failure");
}

// ---- presentations

void MTFShowRolePanel::SetDisplay(const MTFPlayerRuntimeInfo& localPlayerInfo, float duration) {
  // For a role that is neither seeker nor hider the key stays empty: the title is then formed with
  // an empty name, and the text keeps the colour it had.
  std::string key;
  ui::Text* text = roleText.Get();
  if (localPlayerInfo.role == eMTFPlayerRole::RoleSeeker) {
    key = "role_seeker";
    if (text != nullptr) text->SetColor(Color(1, 0, 0, 1));
  } else if (localPlayerInfo.role == eMTFPlayerRole::RoleHider) {
    key = "role_hider";
    if (text != nullptr) text->SetColor(hiderColor);
  }
  if (text != nullptr) text->SetText(MtfFormat("role_title", key.empty() ? std::string() : MtfText(key)));
  SetCloseDelay(duration);
}

void MTFParsePresnetPanel::SetTitle(const std::string& title, const std::string& description, float duration) {
  if (textTitle) textTitle->SetText(title);
  if (textDescription) textDescription->SetText(description);
  SetCloseDelay(duration);
}

// Both numbers are shown from 1. The match comes first in the text although round is the first
// parameter: round 0 of match 1 reads as match 2, round 1.
std::string MTFRoundTitle(std::int32_t round, std::int32_t match) {
  return MtfText("match") + std::to_string(match + 1) + " " + MtfText("round") + std::to_string(round + 1);
}

void MTFMatchRoundPresentPanel::SetTitle(std::int32_t round, std::int32_t match, float duration) {
  if (textTitle) textTitle->SetText(MTFRoundTitle(round, match));
  SetCloseDelay(duration);
}

// ---- announcements

MTFAnnouncementSlot* MTFAnnouncementSlot::Build(Transform* parent) {
  // Built inactive; Push switches a line on once it has been taken from the pool.
  GameObject* object = mtf_ui::Box("MTFAnnouncementSlot", parent, {0, 0, 1, 0.2f}, false);
  auto* slot = object->AddComponent<MTFAnnouncementSlot>();
  mtf_ui::Fill("Back", object->transform(), {0, 0, 1, 1}, kMtfShade);
  slot->textTitle = mtf_ui::Label("Text", object->transform(), {0.03f, 0, 1, 1}, 22, kMtfWhite, ui::TextAnchor::MiddleLeft);
  return slot;
}

// Creates nothing, in contrast to tiles and rows: Build has made the text, and a copy has to find
// it under the same name.
void MTFAnnouncementSlot::BindParts() { textTitle = mtf_ui::Find<ui::Text>(transform(), "Text"); }

// Counts the line's time down and reports once it is below zero. Removing the line is left to the
// panel, which knows the list and the pool.
void MTFAnnouncementSlot::Update() {
  m_lifeTime -= lv::engine::Time::DeltaTime();
  if (m_lifeTime < 0 && m_onDispeared) {
    // Called through a copy, because Remove sets m_onDispeared to null, and that would destroy the
    // function object while it is still running.
    auto done = m_onDispeared;
    done(*this);
  }
}

// BindParts comes before the text is written, since a pooled copy has to find its own widget.
// SetAsLastSibling puts a reused line below the others, because StackRows goes by child order.
// With a share of 0.2 five lines fill the panel, the fifth spanning 0.016 to 0.2.
void MTFAnnouncementPanel::Push(const std::string& title, float lifeTime) {
  Transform* parent = contain ? contain.Get() : transform();
  MTFAnnouncementSlot* slot = PoolHelper::GetPoolUI(slotPrefab.Get(), parent);
  if (slot == nullptr) {
    lv::engine::Debug::LogError("MTFAnnouncementPanel: no line for \"" + title + "\"");
    return;
  }
  mtf_ui::Active(slot->gameObject(), true);
  slot->BindParts();
  slot->transform()->SetAsLastSibling();
  if (slot->textTitle) slot->textTitle->SetText(title);
  slot->m_lifeTime = lifeTime;
  Ref<MTFAnnouncementPanel> self(this);
  slot->m_onDispeared = [self](MTFAnnouncementSlot& line) {
    if (MTFAnnouncementPanel* panel = self.Get()) panel->Remove(line);
  };
  m_createdSlot.emplace_back(slot);
  mtf_ui::StackRows(parent, 0.2f);
}

void MTFAnnouncementPanel::Remove(MTFAnnouncementSlot& slot) {
  // Cleared so that a line resting in the pool doesn't report a second time and no longer refers
  // to this panel.
  slot.m_onDispeared = nullptr;
  // Taken off the list before it goes to the pool, so m_createdSlot holds just the lines in use,
  // which Lines reports.
  std::erase_if(m_createdSlot, [&slot](const Ref<MTFAnnouncementSlot>& each) { return each.Get() == &slot; });
  if (Pooling* pooling = Pooling::Instance(); pooling != nullptr && slotPrefab) {
    pooling->ReturnObject(slotPrefab->gameObject()->name(), slot.gameObject());
  } else {
    mtf_ui::Active(slot.gameObject(), false);
  }
  mtf_ui::StackRows(contain ? contain.Get() : transform(), 0.2f);
}

// Remove erases the entry from m_createdSlot, so the loop takes the last one until the list is
// empty instead of iterating over it. An entry whose object is gone has to be popped here, since
// Remove needs a live slot; skipping it would keep the loop from ending.
void MTFAnnouncementPanel::ClearAll() {
  while (!m_createdSlot.empty()) {
    MTFAnnouncementSlot* slot = m_createdSlot.back().Get();
    if (slot == nullptr) {
      m_createdSlot.pop_back();
      continue;
    }
    Remove(*slot);
  }
}

// Oldest line first, because Push appends. A line whose time has run out is missing here, since
// Remove has erased it.
std::vector<std::string> MTFAnnouncementPanel::Lines() const {
  std::vector<std::string> lines;
  for (const Ref<MTFAnnouncementSlot>& slot : m_createdSlot) {
    if (slot && slot->textTitle) lines.push_back(slot->textTitle->text());
  }
  return lines;
}

// ---- dead alert, option and menu

void MTFDeadAlertPanel::Open() {
  MTFPanel::Open();
  if (textAlert) textAlert->SetText(MtfText("you_are_dead_label"));
}

void MTFWaitForPlayerHidePanel::Open() {
  MTFPanel::Open();
  if (textTitle) textTitle->SetText(kTitle);
}

void MTFOptionPanel::Initialize() {
  Ref<MTFOptionPanel> self(this);
  if (ui::Button* quit = quitButton.Get()) {
    quit->onClick.RemoveAllListeners();
    quit->onClick.AddListener([self] {
      if (MTFOptionPanel* panel = self.Get()) panel->Leave();
    });
  }
  // Resume and close do the same thing, and a handle that is null is skipped, so the panel works
  // with just one of the two.
  for (ui::Button* close : {resumeButton.Get(), closeButton.Get()}) {
    if (close == nullptr) continue;
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self] {
      if (MTFOptionPanel* panel = self.Get()) panel->Close();
    });
  }
  if (headerText) headerText->SetText(LocalizationSystem::GetPartyGameLocalized("Option_Header"));
  if (resumeText) resumeText->SetText(LocalizationSystem::GetPartyGameLocalized("Resume"));
  if (quitText) quitText->SetText(LocalizationSystem::GetPartyGameLocalized("Leave"));
}

// Close comes before onLeave, which in MTFUIManager::Build leads to BackToMainGame. Nothing of the
// panel is used after that call, so it may be gone when the call returns.
void MTFOptionPanel::Leave() {
  MtfSound("confirm");
  Close();
  if (onLeave) onLeave();
}

void MTFGamePlayMenuSelectionPanel::Initialize() {
  if (ui::Button* option = optionButton.Get()) {
    // The handle is read now and not at the tap, so optionPanel has to be set before Initialize
    // runs; Build does that.
    const Ref<MTFOptionPanel> panel = optionPanel;
    option->onClick.RemoveAllListeners();
    option->onClick.AddListener([panel] {
      if (MTFOptionPanel* open = panel.Get()) open->Open();
    });
  }
}

// ---- the manager

namespace {

// The object is created inactive, and that matters: MTFPanel::Open connects onClose and plays the
// show only for a panel that is inactive. T has to bring the animation handle of MTFPanel. The
// shade, if wanted, is added first, before the caller's own widgets.
template <class T>
T* MtfPanelOf(const std::string& name, Transform* parent, Rect area, bool shaded) {
  GameObject* object = mtf_ui::Box(name, parent, area, false);
  auto* panel = object->AddComponent<T>();
  auto* effect = object->AddComponent<lv::engine::UIAnimation>();
  effect->duration = 0.2f;
  panel->animation = effect;
  if (shaded) mtf_ui::Fill("Back", object->transform(), {0, 0, 1, 1}, kMtfShade);
  return panel;
}

}  // namespace

// Each factory builds an object without a parent, to be taken later by its address. This has to
// run before MTFUIManager::Build, which takes the player tile, the ranking row and the
// announcement line that way. The two reward rows share one builder and differ in its last
// argument.
void MTFTemplates::Register() {
  using lv::engine::PrefabRegistry;
  PrefabRegistry::Register(kPlayerTile, [] { return MTFPlayerDisplaySlot::Build(nullptr)->gameObject(); });
  PrefabRegistry::Register(kRankingRow, [] { return MTFPlayerRankingSlot::Build(nullptr)->gameObject(); });
  PrefabRegistry::Register(kAnnouncementLine, [] { return MTFAnnouncementSlot::Build(nullptr)->gameObject(); });
  PrefabRegistry::Register(kRewardOwnerRow,
                           [] { return MTFRewardPlayerSlot::Build(nullptr, "MTFRewardPlayerSlot", true)->gameObject(); });
  PrefabRegistry::Register(kRewardRow,
                           [] { return MTFRewardPlayerSlot::Build(nullptr, "MTFRewardPlayerSlot", false)->gameObject(); });
  PrefabRegistry::Register(kRewardCard, [] { return MTFRewardSlot::Build(nullptr, "Card", 0, 1)->gameObject(); });
}

// Creates the tree of panels in code and stores a handle to each in the manager. Panels made by
// MtfPanelOf start closed, while the announcement box is active from the start. Sources, requests
// and button listeners are missing until Initialize, which Follow runs on its first pass with a
// game manager.
MTFUIManager* MTFUIManager::Build(Transform* parent, MTFGameRoot* root) {
  GameObject* object = mtf_ui::Box("MTFUIManager", parent, {0, 0, 1, 1}, true);
  auto* manager = object->AddComponent<MTFUIManager>();
  manager->root = root;
  manager->inGameOnlyCanvas = object->AddComponent<ui::Canvas>();
  object->AddComponent<ui::GraphicRaycaster>();
  Transform* at = object->transform();

  // The match and round, the phase's seconds.
  auto* info = MtfPanelOf<MTFMatchInfoPanel>("MTFMatchInfoPanel", at, {0.34f, 0.9f, 0.66f, 0.99f}, true);
  Transform* iat = info->transform();
  // Match and round sit in a box of their own, so that HideRoundElement can take them away while
  // the countdown beside them stays.
  info->roundElement = mtf_ui::Box("Round", iat, {0, 0, 1, 1}, true);
  info->textMatch = mtf_ui::Label("Match", info->roundElement->transform(), {0.02f, 0, 0.36f, 1}, 24, kMtfWhite,
                                  ui::TextAnchor::MiddleCenter);
  info->textRound = mtf_ui::Label("RoundText", info->roundElement->transform(), {0.36f, 0, 0.7f, 1}, 24, kMtfWhite,
                                  ui::TextAnchor::MiddleCenter);
  info->textParseCountdown = mtf_ui::Label("Countdown", iat, {0.72f, 0, 0.98f, 1}, 30, kMtfGold, ui::TextAnchor::MiddleCenter);
  manager->matchInfoPanel = info;

  // The local player's tile with score and rank.
  auto* profile = MtfPanelOf<MTFPlayerProfilePanel>("MTFPlayerProfilePanel", at, {0.01f, 0.88f, 0.3f, 0.99f}, true);
  profile->displaySlot = mtf_ui::Take<MTFPlayerDisplaySlot>(
      MTFTemplates::kPlayerTile, mtf_ui::Box("Tile", profile->transform(), {0.02f, 0.1f, 0.62f, 0.9f}, true)->transform());
  profile->textScore = mtf_ui::Label("Score", profile->transform(), {0.64f, 0, 0.8f, 1}, 24, kMtfWhite, ui::TextAnchor::MiddleCenter);
  profile->textRank = mtf_ui::Label("Rank", profile->transform(), {0.8f, 0, 0.98f, 1}, 26, kMtfGold, ui::TextAnchor::MiddleCenter);
  // Gives score and rank a text before a player's data has come.
  profile->Clear();
  manager->playerProfilePanel = profile;

  // The ranking at the right edge, sliding out of the screen when hidden.
  auto* ranking = MtfPanelOf<MTFPlayerRankingPanel>("MTFPlayerRankingPanel", at, {0.7f, 0.2f, 0.99f, 0.87f}, false);
  Transform* rat = ranking->transform();
  GameObject* view = mtf_ui::Box("View", rat, {0, 0, 1, 1}, true);
  ranking->view = view->transform();
  mtf_ui::Fill("Back", view->transform(), {0, 0, 1, 1}, kMtfShade);
  ranking->textTitle = mtf_ui::Label("Title", view->transform(), {0, 0.92f, 1, 1}, 24, kMtfGold, ui::TextAnchor::MiddleCenter);
  ranking->container = mtf_ui::Box("Rows", view->transform(), {0.02f, 0.02f, 0.98f, 0.91f}, true)->transform();
  // The prefab is a child of the panel and not of "Rows": StackRows and the rank positions go by
  // the container's children, and a template among them would count in the order. It is inactive,
  // so it isn't seen in the panel either; the rows taken from it are switched on one by one.
  if (MTFPlayerRankingSlot* row = mtf_ui::Take<MTFPlayerRankingSlot>(MTFTemplates::kRankingRow, rat)) {
    row->gameObject()->SetActive(false);
    ranking->slotPrefab = row;
  }
  // Both buttons have the same place to the left of the panel, hence the negative x, and ShowView
  // and HideView keep one of the two on. They are children of the panel and not of the view, so
  // they stay where they are when the view slides out.
  ranking->showButton = mtf_ui::Press("Show", rat, {-0.14f, 0.45f, -0.01f, 0.55f}, "Rank", nullptr);
  ranking->hideButton = mtf_ui::Press("Hide", rat, {-0.14f, 0.45f, -0.01f, 0.55f}, "Hide", nullptr);
  mtf_ui::Active(ranking->showButton->gameObject(), false);
  // Local x positions of the view for Slide: 0 is its place in the panel, and 400 lies to the
  // right of it. They have to be set before ShowView below uses them.
  ranking->viewShowPointX = 0;
  ranking->viewHidePointX = 400;
  manager->playerRankingPanel = ranking;
  // Shown from the start: the first show slides nothing.
  ranking->ShowView();

  // The round's end: who of the hiders is still there.
  auto* out = MtfPanelOf<MTFPlayerOutPanel>("MTFPlayerOutPanel", at, {0.3f, 0.06f, 0.7f, 0.54f}, true);
  out->textTitle = mtf_ui::Label("Title", out->transform(), {0, 0.9f, 1, 1}, 28, kMtfGold, ui::TextAnchor::MiddleCenter);
  out->content = mtf_ui::Box("Tiles", out->transform(), {0.05f, 0.03f, 0.95f, 0.88f}, true)->transform();
  if (MTFPlayerDisplaySlot* tile = mtf_ui::Take<MTFPlayerDisplaySlot>(MTFTemplates::kPlayerTile, out->transform())) {
    // ClearPlayerSlots hands tiles back to the pool under this name, so it is set here, before a
    // tile is taken.
    tile->gameObject()->SetName("MTFPlayerOutTile");
    mtf_ui::Place(tile->gameObject(), {0, 0, 1, 0.1f});
    tile->gameObject()->SetActive(false);
    out->playerSlotPrefab = tile;
  }
  manager->playerOutPanel = out;

  // The phase and round titles, the role, the dead alert.
  auto* parse = MtfPanelOf<MTFParsePresnetPanel>("MTFParsePresnetPanel", at, {0.2f, 0.56f, 0.8f, 0.72f}, true);
  parse->textTitle = mtf_ui::Label("Title", parse->transform(), {0, 0.45f, 1, 1}, 38, kMtfGold, ui::TextAnchor::MiddleCenter);
  parse->textDescription =
      mtf_ui::Label("Description", parse->transform(), {0, 0, 1, 0.45f}, 24, kMtfWhite, ui::TextAnchor::MiddleCenter);
  manager->parsePresentPanel = parse;
  auto* round = MtfPanelOf<MTFMatchRoundPresentPanel>("MTFMatchRoundPresentPanel", at, {0.32f, 0.74f, 0.68f, 0.84f}, true);
  round->textTitle = mtf_ui::Label("Title", round->transform(), {0, 0, 1, 1}, 32, kMtfWhite, ui::TextAnchor::MiddleCenter);
  manager->matchRoundPresentPanel = round;
  auto* role = MtfPanelOf<MTFShowRolePanel>("MTFShowRolePanel", at, {0.25f, 0.42f, 0.75f, 0.54f}, true);
  role->roleText = mtf_ui::Label("Role", role->transform(), {0, 0, 1, 1}, 34, kMtfWhite, ui::TextAnchor::MiddleCenter);
  manager->showRolePanel = role;
  auto* dead = MtfPanelOf<MTFDeadAlertPanel>("MTFDeadAlertPanel", at, {0.3f, 0.3f, 0.7f, 0.4f}, true);
  dead->textAlert = mtf_ui::Label("Alert", dead->transform(), {0, 0, 1, 1}, 30, Color(1, 0.4f, 0.4f, 1), ui::TextAnchor::MiddleCenter);
  manager->deadAlartPanel = dead;

  // The announcements' lines, pooled.
  GameObject* lines = mtf_ui::Box("MTFAnnouncementPanel", at, {0.01f, 0.5f, 0.32f, 0.85f}, true);
  auto* announcements = lines->AddComponent<MTFAnnouncementPanel>();
  announcements->contain = mtf_ui::Box("Lines", lines->transform(), {0, 0, 1, 1}, true)->transform();
  // The line template hangs beside "Lines" and not in it, so it takes no row when the lines are
  // stacked.
  announcements->slotPrefab = mtf_ui::Take<MTFAnnouncementSlot>(MTFTemplates::kAnnouncementLine, lines->transform());
  manager->announcementPanel = announcements;

  // The buttons of play.
  auto* interact = MtfPanelOf<MTFCharacterInteractionPanel>("MTFCharacterInteractionPanel", at, {0.84f, 0.03f, 0.98f, 0.17f}, false);
  // Receives the caption that Press creates; the panel's Open later sets it to "Break" or "Hide"
  // by role.
  ui::Text* label = nullptr;
  interact->interactButton = mtf_ui::Press("Interact", interact->transform(), {0, 0, 1, 1}, "Hide", &label);
  interact->textLabel = label;
  interact->imageIcon = mtf_ui::Fill("Icon", interact->transform(), {0.05f, 0.6f, 0.35f, 0.95f}, kMtfWhite);
  // A strip along the lower 8 % of the button. InteractTrigger drives its fill amount during the
  // cooldown, and 0 leaves it empty when none is running.
  interact->imageDuration = mtf_ui::Fill("Cooldown", interact->transform(), {0, 0, 1, 0.08f}, Color(0.2f, 0.2f, 0.2f, 0.8f));
  interact->imageDuration->SetType(ui::Image::Type::Filled);
  interact->imageDuration->SetFillAmount(0);
  // The panel's own canvas, which lets SetActivePlayCanvases switch it apart from the rest of the
  // interface.
  interact->canvas = interact->gameObject()->AddComponent<ui::Canvas>();
  manager->characterInteractionPanel = interact;

  auto* skills = MtfPanelOf<MTFCharacterSkillControlPanel>("MTFCharacterSkillControlPanel", at, {0.36f, 0.02f, 0.8f, 0.15f}, false);
  skills->graphicRaycaster = skills->gameObject()->AddComponent<ui::GraphicRaycaster>();
  for (int i = 0; i < 3; ++i) {
    // The slots are 0.31 wide with a step of 0.34: 0 to 0.31, 0.34 to 0.65 and 0.68 to 0.99.
    const float x = 0.34f * static_cast<float>(i);
    GameObject* slotObject = mtf_ui::Box("Skill " + std::to_string(i + 1), skills->transform(), {x, 0, x + 0.31f, 1}, true);
    auto* slot = slotObject->AddComponent<MTFSkillControlSlot>();
    ui::Text* name = nullptr;
    slot->useButton = mtf_ui::Press("Use", slotObject->transform(), {0, 0, 1, 1}, "", &name);
    slot->textName = name;
    slot->imageIcon = mtf_ui::Fill("Icon", slotObject->transform(), {0.02f, 0.55f, 0.25f, 0.95f}, kMtfWhite);
    slot->textCount = mtf_ui::Label("Count", slotObject->transform(), {0.78f, 0.55f, 0.98f, 0.98f}, 20,
                                    Color(0.1f, 0.1f, 0.1f, 1), ui::TextAnchor::MiddleCenter);
    // The mask is only a look, since its shade takes no taps. SetInterctable switches the button
    // itself off together with showing it.
    slot->interactableMask = mtf_ui::Box("Mask", slotObject->transform(), {0, 0, 1, 1}, false);
    mtf_ui::Fill("Shade", slot->interactableMask->transform(), {0, 0, 1, 1}, Color(0.2f, 0.2f, 0.2f, 0.65f));
    skills->skillControlSlots.emplace_back(slot);
  }
  skills->canvas = skills->gameObject()->AddComponent<ui::Canvas>();
  manager->characterSkillControlPanel = skills;

  auto* option = MtfPanelOf<MTFOptionPanel>("MTFOptionPanel", at, {0.3f, 0.3f, 0.7f, 0.7f}, true);
  Transform* oat = option->transform();
  option->headerText = mtf_ui::Label("Header", oat, {0, 0.75f, 1, 0.95f}, 32, kMtfGold, ui::TextAnchor::MiddleCenter);
  ui::Text* resume = nullptr;
  option->resumeButton = mtf_ui::Press("Resume", oat, {0.15f, 0.42f, 0.85f, 0.6f}, "", &resume);
  option->resumeText = resume;
  ui::Text* quit = nullptr;
  option->quitButton = mtf_ui::Press("Leave", oat, {0.15f, 0.15f, 0.85f, 0.33f}, "", &quit);
  option->quitText = quit;
  option->closeButton = mtf_ui::Press("Close", oat, {0.88f, 0.86f, 0.98f, 0.98f}, "X", nullptr);
  Ref<MTFUIManager> self(manager);
  // Holds the manager by Ref and looks the root up at the tap, so leaving does nothing once either
  // is gone.
  option->onLeave = [self] {
    if (MTFUIManager* ui = self.Get(); ui != nullptr && ui->root) ui->root->BackToMainGame(std::nullopt);
  };
  manager->optionPanel = option;

  auto* menu = MtfPanelOf<MTFGamePlayMenuSelectionPanel>("MTFGamePlayMenuSelectionPanel", at, {0.92f, 0.9f, 0.99f, 0.99f}, false);
  menu->optionButton = mtf_ui::Press("Option", menu->transform(), {0, 0, 1, 1}, "Menu", nullptr);
  // The option panel has to exist by now, as the menu's button opens it through this handle.
  menu->optionPanel = option;
  menu->canvas = menu->gameObject()->AddComponent<ui::Canvas>();
  manager->gamePlayMenuSelectionPanel = menu;

  manager->rewardView = MTFRewardView::Build(at);

  auto* loading = MtfPanelOf<MTFLoadingPanel>("MTFLoadingPanel", at, {0, 0, 1, 1}, true);
  loading->TextTitle = mtf_ui::Label("Title", loading->transform(), {0, 0.4f, 1, 0.6f}, 36, kMtfWhite, ui::TextAnchor::MiddleCenter);
  loading->TextTitle->SetText("Loading...");
  manager->loadingPanel = loading;
  auto* wait = MtfPanelOf<MTFWaitForPlayerHidePanel>("MTFWaitForPlayerHidePanel", at, {0.25f, 0.45f, 0.75f, 0.6f}, true);
  wait->textTitle = mtf_ui::Label("Title", wait->transform(), {0, 0, 1, 1}, 32, kMtfWhite, ui::TextAnchor::MiddleCenter);
  manager->waitForPlayerHidePanel = wait;
  return manager;
}

// A root without a game object has nothing to search, so the answer is null, as it is before Build
// has run.
MTFUIManager* MTFUIManager::Of(const MTFGameRoot& root) {
  return root.gameObject() != nullptr ? root.gameObject()->GetComponentInChildren<MTFUIManager>(true) : nullptr;
}

// The functions are copied into the panels and called much later, so they hold a Ref to the root
// and look it up each time. Without a root a name falls back to the id. aliveOf gives no answer,
// and not false, for a player without a character, so such a player is not stamped as found.
MTFListSource MTFUIManager::Source() const {
  MTFListSource source;
  const Ref<MTFGameRoot> game = root;
  source.nameOf = [game](const std::string& id) {
    MTFGameRoot* r = game.Get();
    return r != nullptr ? r->UserName(id) : id;
  };
  source.isLocal = [](const std::string& id) { return id == PlayerData::UserId; };
  source.aliveOf = [game](const std::string& id) -> std::optional<bool> {
    MTFGameRoot* r = game.Get();
    const MTFCharacter* character = r != nullptr ? r->characterManager.Get(id) : nullptr;
    if (character == nullptr) return std::nullopt;
    return character->alive;
  };
  return source;
}

// Follow runs this once, guarded by initialized_. The sources have to be in place before OnRoles
// fills the lists, or the tiles would show ids in place of names.
void MTFUIManager::Initialize() {
  initialized_ = true;
  const MTFListSource source = Source();
  if (playerRankingPanel) {
    playerRankingPanel->source = source;
    playerRankingPanel->Initialize();
  }
  if (playerOutPanel) playerOutPanel->source = source;
  if (playerProfilePanel) playerProfilePanel->source = source;
  if (optionPanel) optionPanel->Initialize();
  if (gamePlayMenuSelectionPanel) gamePlayMenuSelectionPanel->Initialize();
  const Ref<MTFGameRoot> game = root;
  if (MTFCharacterSkillControlPanel* skills = characterSkillControlPanel.Get()) {
    skills->Initialize();
    // A plain function that returns the task: MtfUseSkill takes its Ref and id by value, so the
    // running task doesn't depend on this function object.
    skills->requestUseSkill = [game](std::string skillId) { return MtfUseSkill(game, std::move(skillId)); };
    for (const Ref<MTFSkillControlSlot>& slot : skills->skillControlSlots) {
      if (!slot) continue;
      // Asks the match data at each call instead of keeping a copy, so a tap is judged by the
      // present state. Without a game manager or a local player no skill is ready.
      slot->isReady = [game](const std::string& skillId) {
        MTFGameRoot* r = game.Get();
        const std::optional<MTFPlayerRuntimeInfo> info =
            r != nullptr && r->gameManager ? r->gameManager->LocalPlayerInfo() : std::nullopt;
        return info && info->IsSkillReady(skillId);
      };
    }
  }
  if (MTFCharacterInteractionPanel* interact = characterInteractionPanel.Get()) {
    interact->requestTriggerAction = [game] { return MtfTriggerAction(game); };
    // Allows the action to a living local player in the phase of their own side: a hider in
    // ParseHide, a seeker in ParseSeek. A hider in ParseSeek gets false. HasPending also refuses
    // the tap while the root still waits for the answer to another request, a skill for example.
    interact->isActionTriggerable = [game] {
      MTFGameRoot* r = game.Get();
      if (r == nullptr || !r->gameManager || r->HasPending()) return false;
      const MTFCharacter* local = r->characterManager.Local();
      const eMTFPlayerRole role = r->gameManager->RoleOf(PlayerData::UserId);
      const eMTFParseStateType parse = r->gameManager->CurrentPlayParse();
      return local != nullptr && local->alive &&
             ((role == eMTFPlayerRole::RoleHider && parse == eMTFParseStateType::ParseHide) ||
              (role == eMTFPlayerRole::RoleSeeker && parse == eMTFParseStateType::ParseSeek));
    };
  }
}

// Forgetting the shown players belongs to the clearing: the next Follow in play then finds every
// role new and builds the lists again through OnRoles, and each character counts as having been
// alive.
void MTFUIManager::ClearAll() {
  if (playerRankingPanel) playerRankingPanel->ClearPlayerDisplaySlotGroup();
  if (playerOutPanel) playerOutPanel->ClearPlayerSlots();
  if (playerProfilePanel) playerProfilePanel->Clear();
  shownInfos_.clear();
  shownAlive_.clear();
}

// Closes what belongs to a single phase: the buttons, the round and role titles and the dead
// alert. The phase title, ranking, profile and round-end list are left to the caller, as they may
// have to outlast the phase.
void MTFUIManager::CloseAllPlayPanel() {
  for (MTFPanel* panel : std::initializer_list<MTFPanel*>{characterInteractionPanel.Get(), characterSkillControlPanel.Get(),
                                                          matchRoundPresentPanel.Get(), showRolePanel.Get(),
                                                          deadAlartPanel.Get()}) {
    if (panel != nullptr) panel->Close();
  }
}

// Acts on the three panels that Build gave a canvas of their own. The value is also kept in
// playCanvasesActive_.
void MTFUIManager::SetActivePlayCanvases(bool active) {
  playCanvasesActive_ = active;
  for (ExternalPanel* panel : std::initializer_list<ExternalPanel*>{
           characterInteractionPanel.Get(), characterSkillControlPanel.Get(), gamePlayMenuSelectionPanel.Get()}) {
    if (panel != nullptr) panel->SetActiveCanvas(active);
  }
}

// Switches off the canvas and not the panels, so each keeps its open state and ShowAll brings back
// the same view.
void MTFUIManager::HideAll() {
  if (inGameOnlyCanvas) inGameOnlyCanvas->SetEnabled(false);
}

void MTFUIManager::ShowAll() {
  if (inGameOnlyCanvas) inGameOnlyCanvas->SetEnabled(true);
}

// The order of the checks is the order of precedence: with the option panel open over the round's
// end the answer is "Option". An empty string means no screen, as before the join has completed,
// with the canvas off or in a main state other than play and lobby.
std::string MTFUIManager::ShownScreen() const {
  if (!root || !root->gameManager || !root->gameManager->isJoinOrInitializeSuccess()) return {};
  if (inGameOnlyCanvas && !inGameOnlyCanvas->enabled()) return {};
  if (optionPanel && optionPanel->IsShowing()) return "Option";
  if (rewardView && rewardView->gameObject()->activeSelf()) return "Rewards";
  if (playerOutPanel && playerOutPanel->IsShowing()) return "RoundEnd";
  switch (root->gameManager->CurrentMainStateType()) {
    case eMTFMainStateType::Playing:
      return "Play";
    case eMTFMainStateType::Lobby:
      return "Lobby";
    default:
      return {};
  }
}

// Describes the open panels from the texts in their widgets and not from the game's data, so it
// tells what a player would read. A profile with rank 2 and score 5 gives "Profile: #2, score 5".
std::vector<std::string> MTFUIManager::DescribePanels() const {
  std::vector<std::string> lines;
  if (matchInfoPanel && matchInfoPanel->IsShowing() && matchInfoPanel->textMatch) {
    lines.push_back("Match info: " + matchInfoPanel->textMatch->text() + " " + matchInfoPanel->textRound->text() + ", " +
                    matchInfoPanel->textParseCountdown->text() + " s");
  }
  if (playerProfilePanel && playerProfilePanel->IsShowing()) {
    lines.push_back("Profile: " + playerProfilePanel->textRank->text() + ", score " + playerProfilePanel->textScore->text());
  }
  if (playerRankingPanel && playerRankingPanel->IsShowing()) {
    std::string line = "Ranking:";
    bool first = true;
    for (const std::string& id : playerRankingPanel->RowOrder()) {
      // RowOrder takes its ids from this same map and just from rows that still exist, so at()
      // finds the entry and the handle is not null.
      const MTFPlayerRankingSlot* row = playerRankingPanel->m_createdSlots.at(id).Get();
      line += std::string(first ? " " : ", ") + row->textRank->text() + " " +
              (row->playerDispaly && row->playerDispaly->textName ? row->playerDispaly->textName->text() : id) + " " +
              row->textScore->text();
      if (row->playerDispaly && !row->playerDispaly->isShowAsAlive()) line += " (found)";
      first = false;
    }
    lines.push_back(line);
  }
  if (playerOutPanel && playerOutPanel->IsShowing()) {
    std::string line = "Round end:";
    for (const auto& [id, tile] : playerOutPanel->playerSlots) {
      if (!tile || !tile->gameObject()->activeSelf()) continue;
      line += " " + (tile->textName ? tile->textName->text() : id) + (tile->isShowAsAlive() ? " alive" : " found");
      if (tile->disconnectedMark && tile->disconnectedMark->activeSelf()) line += " (left)";
    }
    lines.push_back(line);
  }
  if (characterSkillControlPanel && characterSkillControlPanel->IsShowing()) {
    std::string line = "Skills:";
    for (const Ref<MTFSkillControlSlot>& slot : characterSkillControlPanel->skillControlSlots) {
      if (slot) line += " " + slot->skillId + " " + (slot->textCount ? slot->textCount->text() : std::string());
    }
    lines.push_back(line);
  }
  if (characterInteractionPanel && characterInteractionPanel->IsShowing() && characterInteractionPanel->textLabel) {
    lines.push_back("Button: " + characterInteractionPanel->textLabel->text());
  }
  if (announcementPanel) {
    for (const std::string& line : announcementPanel->Lines()) lines.push_back("Announcement: " + line);
  }
  if (rewardView && rewardView->gameObject()->activeSelf()) {
    for (std::string& line : rewardView->Describe()) lines.push_back(std::move(line));
  }
  return lines;
}

// Both list builds go on over the next frames with their own copies of infos, and nothing here
// waits for them. For the local player the profile, the skills and the role title are set at once,
// so they don't depend on the lists being complete.
void MTFUIManager::OnRoles(const std::vector<MTFPlayerRuntimeInfo>& infos) {
  if (playerRankingPanel) playerRankingPanel->GeneratePlayersDisplaySlotGroup(infos, false).Forget();
  if (playerOutPanel) playerOutPanel->GeneraetePlayerSlot(infos).Forget();
  for (const MTFPlayerRuntimeInfo& info : infos) {
    if (info.id != PlayerData::UserId) continue;
    if (playerProfilePanel) playerProfilePanel->SetDisplay(info);
    if (characterSkillControlPanel) characterSkillControlPanel->SetDisplay(info);
    if (showRolePanel) {
      showRolePanel->Open();
      showRolePanel->SetDisplay(info, 2.0f);
    }
  }
}

// Presents the start of a phase. The match comes before the round here, while SetDisplay and
// SetTitle take the round first. A null local counts as RoleUnassign, which matches neither side,
// so the action and skill panels are closed for it.
void MTFUIManager::OnPhase(eMTFParseStateType parse, std::int32_t match, std::int32_t round, const MTFPlayerRuntimeInfo* local) {
  if (matchInfoPanel) matchInfoPanel->SetDisplay(round, match);
  if (characterInteractionPanel) characterInteractionPanel->ResetInteract();
  const eMTFPlayerRole role = local != nullptr ? local->role : eMTFPlayerRole::RoleUnassign;
  const MTFCharacter* character = root ? root->characterManager.Local() : nullptr;
  const bool alive = character != nullptr && character->alive;
  const auto title = [this](const std::string& head, const std::string& text, float seconds) {
    if (MTFParsePresnetPanel* panel = parsePresentPanel.Get()) {
      panel->Open();
      panel->SetTitle(head, text, seconds);
    }
  };
  // Opens the action and skill panels for a living player of the given side and closes them for
  // everybody else. The change from ParseHide to ParseSeek thus takes the buttons from the hiders
  // and gives them to the seeker.
  const auto play = [this, role, alive](eMTFPlayerRole side) {
    MTFCharacterInteractionPanel* interact = characterInteractionPanel.Get();
    MTFCharacterSkillControlPanel* skills = characterSkillControlPanel.Get();
    const bool mine = role == side && alive;
    if (interact != nullptr) {
      if (mine) {
        interact->Open(role);
      } else {
        interact->Close();
      }
    }
    if (skills != nullptr) {
      if (mine) {
        skills->Open();
      } else {
        skills->Close();
      }
    }
  };
  switch (parse) {
    case eMTFParseStateType::ParseHide:
      title(MtfFormat("turn_title", MtfText("role_hider")), MtfText("Pharse_Hide_Enter_Log"), 3);
      if (matchRoundPresentPanel) {
        matchRoundPresentPanel->Open();
        matchRoundPresentPanel->SetTitle(round, match, 2);
      }
      // The ranking opens with the hide phase, stays through the seek phase, which doesn't touch
      // it, and closes at the round's result.
      if (playerRankingPanel) playerRankingPanel->Open();
      play(eMTFPlayerRole::RoleHider);
      break;
    case eMTFParseStateType::ParseSeek:
      title(MtfFormat("turn_title", MtfText("role_seeker")), MtfText("Pharse_Seek_Enter_Log"), 3);
      play(eMTFPlayerRole::RoleSeeker);
      break;
    case eMTFParseStateType::ParseRoundResult: {
      title(MtfText("end_round"), std::string(), 2);
      CloseAllPlayPanel();
      if (playerRankingPanel) playerRankingPanel->Close();
      if (playerOutPanel && root && root->gameManager) {
        playerOutPanel->Open(root->gameManager->PlayerInfosCopy());
        // Has to follow Open, which sets a delay of kCloseSec itself.
        playerOutPanel->SetCloseDelay(3);
      }
      break;
    }
    case eMTFParseStateType::ParseMatchResult:
      // Matches count from 0, so the end of match 0 is announced with 1.
      title(MtfFormat("end_match", std::to_string(match + 1)), std::string(), 3);
      CloseAllPlayPanel();
      break;
    default:
      CloseAllPlayPanel();
      break;
  }
}

// Compares the game with what the shown members recorded at the last call and passes on the
// differences, so it can run every frame. The order is main state, chat, players, deaths and
// phase. Until the join has completed it goes no further than the loading cover, and outside play
// it stops after the chat.
void MTFUIManager::Follow() {
  MTFGameRoot* game = root.Get();
  if (game == nullptr || !game->gameManager) return;
  if (!initialized_) Initialize();
  MTFGameManager& manager = *game->gameManager;
  // The loading cover until the join has completed.
  if (loadingPanel) {
    if (manager.isJoinOrInitializeSuccess()) {
      // IsShowing is false during the hide, so the cover is closed once and its animation can play
      // to the end.
      if (loadingPanel->IsShowing()) loadingPanel->Close();
    } else if (!loadingPanel->gameObject()->activeSelf()) {
      loadingPanel->Open();
    }
  }
  if (!manager.isJoinOrInitializeSuccess()) return;
  const eMTFMainStateType state = manager.CurrentMainStateType();
  if (state != shownState_) {
    shownState_ = state;
    // Forgotten so that the first phase after a change of state is presented even if it equals the
    // last one shown.
    shownParse_.reset();
    CloseAllPlayPanel();
    if (state == eMTFMainStateType::Playing) {
      if (matchInfoPanel) matchInfoPanel->Open();
      if (playerProfilePanel) playerProfilePanel->Open();
      if (gamePlayMenuSelectionPanel) gamePlayMenuSelectionPanel->Open();
    } else {
      for (MTFPanel* panel : std::initializer_list<MTFPanel*>{matchInfoPanel.Get(), playerProfilePanel.Get(),
                                                              playerRankingPanel.Get(), playerOutPanel.Get(),
                                                              parsePresentPanel.Get()}) {
        if (panel != nullptr) panel->Close();
      }
      // The lobby starts from nothing: lists, remembered players and announcements go. Other
      // states outside play drop just the round-end tiles and keep the ranking rows and the
      // remembered players.
      if (state == eMTFMainStateType::Lobby) {
        ClearAll();
        if (announcementPanel) announcementPanel->ClearAll();
        if (gamePlayMenuSelectionPanel) gamePlayMenuSelectionPanel->Close();
      } else if (playerOutPanel) {
        playerOutPanel->ClearPlayerSlots();
      }
    }
  }
  // The world chat covers the round indicators.
  if (matchInfoPanel && chatShown_ != game->IsWorldChatOpen()) {
    chatShown_ = game->IsWorldChatOpen();
    if (chatShown_) {
      matchInfoPanel->HideRoundElement();
    } else {
      matchInfoPanel->ShowRoundElement();
    }
  }
  if (state != eMTFMainStateType::Playing) return;

  const std::vector<MTFPlayerRuntimeInfo> infos = manager.PlayerInfosCopy();
  bool rolesChanged = false;
  // A player not shown before counts as a role change too, so a newcomer gets a row and a tile
  // through OnRoles.
  for (const MTFPlayerRuntimeInfo& info : infos) {
    const auto shown = shownInfos_.find(info.id);
    if (shown == shownInfos_.end() || shown->second.role != info.role) rolesChanged = true;
  }
  const MTFPlayerRuntimeInfo* local = nullptr;
  for (const MTFPlayerRuntimeInfo& info : infos) {
    if (info.id == PlayerData::UserId) local = &info;
  }
  if (rolesChanged && !infos.empty()) {
    OnRoles(infos);
  } else {
    // Reached with players in the list only if each of them is in shownInfos_ with the same role,
    // so at() finds every id.
    for (const MTFPlayerRuntimeInfo& info : infos) {
      const MTFPlayerRuntimeInfo& before = shownInfos_.at(info.id);
      bool skills = false;
      for (std::size_t k = 0; k < info.skills.size(); ++k) {
        const bool now = info.skills[k] && info.skills[k]->isReady;
        const bool then = before.skills[k] && before.skills[k]->isReady;
        if (now != then) skills = true;
      }
      if (info.score != before.score || info.rank != before.rank || skills || info.isDisconnected != before.isDisconnected) {
        if (playerRankingPanel) playerRankingPanel->UpdatePlayerSlotDisplay(info);
        if (info.isDisconnected && playerRankingPanel) playerRankingPanel->MarkPlayerDisconnected(info.id);
        // local points into infos, and the loop goes over that same vector by reference, so
        // comparing addresses picks out the local player's entry.
        if (&info == local && playerProfilePanel) playerProfilePanel->UpdateScoreAndRank(info);
        if (&info == local && skills && characterSkillControlPanel) characterSkillControlPanel->UpdateDisplay(info);
      }
    }
  }
  // Built anew on each call, so players who have left drop out and count as new if they return.
  shownInfos_.clear();
  for (const MTFPlayerRuntimeInfo& info : infos) {
    // The skills are shared records: the copy keeps what they say now.
    MTFPlayerRuntimeInfo kept(info.id);
    kept.role = info.role;
    kept.score = info.score;
    kept.rank = info.rank;
    kept.isDisconnected = info.isDisconnected;
    for (std::size_t k = 0; k < info.skills.size(); ++k) {
      if (info.skills[k]) kept.skills[k] = std::make_shared<MTFPlayerSkillInfo>(*info.skills[k]);
    }
    shownInfos_.insert_or_assign(info.id, std::move(kept));
  }

  // Deaths and revivals.
  for (const auto& [id, character] : game->characterManager.Characters()) {
    const auto shown = shownAlive_.find(id);
    // A character seen for the first time counts as having been alive: if it is alive nothing is
    // announced, and if it is already dead the death is reported at once.
    const bool was = shown == shownAlive_.end() || shown->second;
    shownAlive_[id] = character.alive;
    if (was == character.alive) continue;
    const bool isLocal = id == PlayerData::UserId;
    if (!character.alive) {
      if (playerRankingPanel) playerRankingPanel->MarkPlayerDead(id);
      if (announcementPanel) announcementPanel->Push(MtfFormat("player_dead", game->UserName(id)));
      if (isLocal) {
        if (playerProfilePanel) playerProfilePanel->MarkDead();
        if (deadAlartPanel) {
          deadAlartPanel->Open();
          deadAlartPanel->SetCloseDelay(2);
        }
        // The buttons go at once with the player's death. A revival doesn't bring them back here;
        // OnPhase opens them with the next phase of the player's side.
        if (characterInteractionPanel) characterInteractionPanel->Close();
        if (characterSkillControlPanel) characterSkillControlPanel->Close();
      }
    } else {
      if (playerRankingPanel) playerRankingPanel->MarkPlayerAlive(id);
      if (announcementPanel) announcementPanel->Push(MtfFormat("player_revive", game->UserName(id)));
      if (isLocal && playerProfilePanel) playerProfilePanel->ResetDisplay();
    }
  }

  const eMTFParseStateType parse = manager.CurrentPlayParse();
  MTFPlayingState& playing = manager.PlayingState();
  // Match and round are part of the key, because the same phase type comes again: ParseHide in
  // round 0 and ParseHide in round 1 differ just in the last number.
  const auto now = std::make_tuple(parse, playing.CurrentMatch(), playing.CurrentRound());
  // While there is no current phase nothing is recorded, so the phase is still presented once it
  // exists.
  if (playing.Current() != nullptr && shownParse_ != now) {
    shownParse_ = now;
    OnPhase(parse, playing.CurrentMatch(), playing.CurrentRound(), local);
  }
  // The countdown is not compared with an earlier value but written on each call that gets this
  // far.
  if (matchInfoPanel) {
    if (const MTFParse* phase = playing.Current()) matchInfoPanel->SetParseCountdown(phase->currentDuration());
  }
}

}  // namespace Lumaville
