/*
 * Builds, fills and resets one player's tile, and brings its avatar picture in through a load that
 * can be cancelled. Build and Awake both lead to BindParts, which has to run before Initialize,
 * because texts and images that are not bound are skipped. Initialize sets name, colour and marks
 * at once and calls LoadPicture only for a changed id. PictureStep then waits for the avatar data
 * and the icon, and registers the give-back with the load action, which Clear cancels.
 */
#include "games/rudirudivove/mtf_player_display_slot.hpp"

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_ui_parts.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Task;
using lv::engine::Transform;

namespace {

using mtf_ui::kMtfWhite;
using mtf_ui::MtfObjectOf;

}  // namespace

// ---- MTFPlayerDisplaySlot

MTFPlayerDisplaySlot::MTFPlayerDisplaySlot(const MTFPlayerDisplaySlot& other)
    : Cloneable(other), seekerColor(other.seekerColor), hiderColor(other.hiderColor) {}

MTFPlayerDisplaySlot* MTFPlayerDisplaySlot::Build(Transform* parent, const std::string& name) {
  GameObject* object = mtf_ui::Box(name, parent, {0, 0, 1, 1}, true);
  auto* tile = object->AddComponent<MTFPlayerDisplaySlot>();
  tile->BindParts();
  return tile;
}

void MTFPlayerDisplaySlot::BindParts() {
  // A copy from the pool finds its own widgets (the copied handles point at the template's).
  Transform* at = transform();
  // BindParts can run more than once on a tile (Awake, Build, whoever takes it from the pool).
  // "Background" stands for the whole set of widgets: once it is found nothing is built again, and
  // only the fields below are pointed anew.
  if (at->Find("Background") == nullptr) {
    mtf_ui::Fill("Background", at, {0, 0, 1, 1}, kMtfWhite);
    mtf_ui::Active(mtf_ui::Box("SelfHighlight", at, {0, 0, 0.03f, 1}, false), false);
    // Fully transparent until PictureStep sets a texture and turns the colour white, so the empty
    // image does not show as a plain block.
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

void MTFPlayerDisplaySlot::Initialize(const MTFPlayerRuntimeInfo& info, const std::string& name) {
  // Compared before the id is overwritten. A refresh of the same player keeps the picture it has,
  // while a tile that went through Clear has an empty id and so loads again even for the same
  // player.
  const bool changed = m_playerId != info.id;
  m_playerId = info.id;
  if (textName) textName->SetText(name);
  UpdateRoleBG(info);
  mtf_ui::Active(MtfObjectOf(selfHighlightEffect), !info.id.empty() && info.id == PlayerData::UserId);
  ResetDisplay();
  MarkDisconnected(info.isDisconnected);
  // ResetDisplay hides the dead mark but leaves this flag alone, so it is set here; otherwise the
  // next MarkDeath on a reused tile would not count its stamp.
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
    // A reused tile may still have the colour of its last player's role, so any other role paints
    // it white again.
    default:
      background->SetColor(kMtfWhite);
      break;
  }
}

void MTFPlayerDisplaySlot::MarkDeath() {
  mtf_ui::Active(MtfObjectOf(deadField), true);
  // Counts only the step from alive to dead: two MarkDeath calls in a row add 1, and a MarkAlive
  // between them makes it 2.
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

void MTFPlayerDisplaySlot::Clear() {
  m_isShowAsAlive = false;
  // With the id emptied, the next Initialize for a real player sees a change and asks for a
  // picture.
  m_playerId.clear();
  if (textName) textName->SetText({});
  m_loadAction.Cancel();
}

void MTFPlayerDisplaySlot::OnDestroy() { m_loadAction.Dispose(); }

void MTFPlayerDisplaySlot::LoadPicture() {
  // The old picture goes back before the new one is asked for.
  m_loadAction.Cancel();
  // Tested after the cancel, so a tile that now shows nobody still drops its old picture.
  if (m_playerId.empty()) return;
  // The load can outlast the tile, so it gets a Ref it can test and its own copy of the id, which
  // Clear or Initialize may change meanwhile.
  Ref<MTFPlayerDisplaySlot> self(this);
  std::string userId = m_playerId;
  m_loadAction
      .StartNew([self, userId](LoadAction& load, lv::engine::CancellationToken token) {
        return PictureStep(self, userId, &load, token);
      })
      .Forget();
}

Task<void> MTFPlayerDisplaySlot::PictureStep(Ref<MTFPlayerDisplaySlot> self, std::string userId, LoadAction* load,
                                             lv::engine::CancellationToken token) {
  using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;
  if (AvatarSkinLoadController::Live() == nullptr) co_return;
  std::shared_ptr<AvatarData> avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(userId);
  // The tile may have ended, or the load may have been cancelled, during the wait; both are tested
  // again after the icon arrives. The load pointer belongs to the tile's own member, so it may be
  // used only once the tile is known to be there.
  if (!avatar || !self || token.IsCancellationRequested()) co_return;
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (loader == nullptr) co_return;
  const AvatarDataV2 record = AvatarDataV2::From(*avatar);
  std::shared_ptr<lv::engine::RenderTexture> picture = co_await loader->EnqueueLoadStaticIconAsync(record, token);
  if (!picture) co_return;
  MTFPlayerDisplaySlot* tile = self.Get();
  if (tile == nullptr || token.IsCancellationRequested()) {
    // The tile ended or moved on meanwhile: the borrow goes back at once.
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(record);
    co_return;
  }
  const Ref<ui::RawImage> image = tile->avatarImage;
  // Registered before the picture is shown, so from here on a cancel both returns the icon and
  // blanks the image. The give-back uses the same record the icon was asked for with, and the
  // image is held by Ref because the widget may be gone by then.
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

}  // namespace Lumaville
