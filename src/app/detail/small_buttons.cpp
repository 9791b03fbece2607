/*
 * Wires two kinds of button to the features they open. A navigation button is built, given its
 * flags and an optional badge, and then initialised; that step records the starting interactable
 * state and attaches the tap that asks SceneNavigator for the node. A character button binds a tap
 * and sets the name at once, while the avatar picture arrives later through a cancellable
 * background load. Callbacks that outlive a call hold engine Refs and test them before use,
 * because the button may be destroyed in the meantime.
 */
#include "app/detail/small_buttons.hpp"

#include <exception>
#include <utility>

#include "app/hud/ui_main_game.hpp"
#include "town/beginner_guide_events.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;

// ---- GoToNavigationNodeButton

void GoToNavigationNodeButton::Init() {
  // Recorded before the tap is attached, since UnlockButton restores exactly this value. A button
  // that was disabled here, or one unlocked before Init ran, stays disabled.
  isReleased = button && button->interactable();
  initialized_ = true;
  // Comes before the early return, so a RoomEditor or Unknown button still has its badge evaluated
  // although it gets no tap action.
  if (auto* badge = notiPoint.Get()) badge->InitNoti();
  if (node == Node::RoomEditor || node == Node::Unknown || !button) return;
  if (hideExtraPanel) {
    // Each flag wraps the handler set so far, so handlers run from the innermost out. With both
    // flags set, the caller's handler runs first, then the menu closes, then the overlay and the
    // HUD are hidden. Set the flags and onNodeChange before Init, or the wrapping is missed.
    onNodeChange = [previous = std::move(onNodeChange)](NavigationNode* opened) {
      if (previous) previous(opened);
      if (UiMainGame* hud = UiMainGame::Current()) hud->CloseMenuPanel();
    };
  }
  if (hideMainUI) {
    onNodeChange = [previous = std::move(onNodeChange)](NavigationNode* opened) {
      if (previous) previous(opened);
      NavigatorState::HideClearOverlay();
      if (UiMainGame* hud = UiMainGame::Current()) hud->gameObject()->SetActive(false);
    };
  }
  const lv::engine::Ref<GoToNavigationNodeButton> self(this);
  button->onClick.AddListener([self] {
    GoToNavigationNodeButton* b = self.Get();
    SceneNavigator* navigator = SceneNavigator::Instance();
    // Without a navigator the tap ends here, before the guide event, so the guide is not told of a
    // tap that opens nothing.
    if (b == nullptr || navigator == nullptr) return;
    BeginnerGuideEvents::ClickButtonGuide().Invoke();
    // node and onNodeChange are read at tap time, so a later change to either takes effect, but
    // whether a tap exists at all was settled in Init.
    navigator->GoToNode(b->node, b->onNodeChange, false, false, {});
  });
}

bool GoToNavigationNodeButton::IsInteractable() const { return button && button->interactable(); }

void GoToNavigationNodeButton::SetBadge(NotiCategory category) {
  if (!button) return;
  // A second call reuses the existing dot and only binds it to the new category.
  if (!notiPoint) {
    lv::engine::GameObject* dot = setting_page::MakePage("NotiPoint", button->transform());
    // A red dot in the button's upper right corner.
    if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(dot->transform())) {
      setting_page::Place(rect, {1, 1}, {-4, -4}, {24, 24});
    }
    dot->AddComponent<lv::engine::ui::Image>()->SetColor({0.90f, 0.12f, 0.14f, 1});
    notiPoint = dot->AddComponent<NotiPoint>();
  }
  notiPoint->SetDataNotiPoint(category, true);
  // The dot starts in the off state. InitNoti is not called here, so a badge added after Init
  // waits for the next OnEnable.
  notiPoint->SetNotiStatus(false);
}

void GoToNavigationNodeButton::OnEnable() {
  // Enabling can happen before Init, when the badge may not be set up yet; initialized_ holds the
  // evaluation back until then.
  if (auto* badge = notiPoint.Get(); badge != nullptr && initialized_) badge->InitNoti();
}

bool GoToNavigationNodeButton::IsBadgeShown() const { return notiPoint && notiPoint->IsShown(); }

GoToNavigationNodeButton* GoToNavigationNodeButton::Build(Node node, lv::engine::Transform* parent) {
  lv::engine::ui::Button* b = setting_page::MakeButton(std::string(NodeName(node)) + "Button", parent);
  auto* goTo = b->gameObject()->AddComponent<GoToNavigationNodeButton>();
  goTo->node = node;
  goTo->button = b;
  return goTo;
}

void GoToNavigationNodeButton::LockButton() {
  if (button) button->SetInteractable(false);
}

void GoToNavigationNodeButton::UnlockButton() {
  if (button) button->SetInteractable(isReleased);
}

void GoToNavigationNodeButton::SetVfx(const std::string& vfxPath, bool active) {
  // The old effect goes back and the reference is cleared before anything else, so at most one
  // effect is held, and calling with active false just removes it.
  if (vfxObject) ParticleFactory::ReturnParticle(vfxObject.Get());
  vfxObject = nullptr;
  if (!active || !button) return;
  vfxObject = ParticleFactory::GenerateParticle("", vfxPath, {0, 0, 0}, button->transform(), {1, 1, 1}, true);
}

// ---- CharacterSelectButton

CharacterSelectButton::CharacterSelectButton(const CharacterSelectButton& other)
    : Cloneable(other), username(other.username), playerImage(other.playerImage), button(other.button) {}

void CharacterSelectButton::Initialize(std::string userId, std::string displayName, Metadata metadata) {
  Show();
  if (!button) button = gameObject()->GetComponent<lv::engine::ui::Button>();
  if (button) {
    const lv::engine::Ref<CharacterSelectButton> self(this);
    // The lambda copies userId and displayName, because both are still needed below and userId is
    // moved away by the last call.
    BindOnlyClick(button, [self, userId, displayName, metadata = std::move(metadata)] {
      if (CharacterSelectButton* b = self.Get()) b->OpenCharacterProfile(userId, displayName, metadata);
    });
  }
  SetDisplayName(displayName);
  SetAvatarSelectedImage(std::move(userId));
}

void CharacterSelectButton::Show() {
  if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
}

void CharacterSelectButton::Hide() {
  if (gameObject()->activeInHierarchy()) gameObject()->SetActive(false);
}

void CharacterSelectButton::SetDisplayName(const std::string& displayName) {
  if (username) username->SetText(displayName);
}

void CharacterSelectButton::OpenCharacterProfile(const std::string& userId, const std::string& userName,
                                                 const Metadata& metadata) {
  (void)metadata;
  // The profile screen opens another player's profile once it is part of the game.
  lv::engine::Debug::Log("[CharacterSelectButton] The profile of " + userName + " (" + userId +
                         ") has no screen to open");
}

void CharacterSelectButton::SetAvatarSelectedImage(std::string userId) {
  // One LoadAction is reused for the button's whole life: cancelled before each new load, created
  // on the first. A copied button starts without one, as the copy constructor leaves it out.
  if (loadAction_) {
    loadAction_->Cancel();
  } else {
    loadAction_.emplace();
  }
  const lv::engine::Ref<CharacterSelectButton> self(this);
  loadAction_
      ->StartNew([self, userId = std::move(userId)](LoadAction& load, lv::engine::CancellationToken token) {
        return LoadPicture(self, userId, load, token);
      })
      .Forget();
}

// Static, with a Ref and a userId held by value, so the coroutine's own data stays valid across
// its awaits even if the button goes away.
lv::engine::Task<void> CharacterSelectButton::LoadPicture(lv::engine::Ref<CharacterSelectButton> self,
                                                          std::string userId, LoadAction& load,
                                                          lv::engine::CancellationToken token) {
  std::shared_ptr<AvatarData> avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(userId);
  if (!avatar || !self || token.IsCancellationRequested()) co_return;
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (loader == nullptr) co_return;
  const AvatarDataV2 record = AvatarDataV2::From(*avatar);
  std::shared_ptr<lv::engine::RenderTexture> picture = co_await loader->EnqueueLoadStaticIconAsync(record, token);
  // Looked up again because the button may have been destroyed while the icon was loading.
  CharacterSelectButton* button = self.Get();
  if (button == nullptr || !picture) co_return;
  if (button->playerImage) {
    button->playerImage->SetTexture(picture->name);
    // Opaque white undoes the transparent colour that the cleanup below leaves behind.
    button->playerImage->SetColor(lv::engine::Color(1, 1, 1, 1));
  }
  const lv::engine::Ref<lv::engine::ui::RawImage> image = button->playerImage;
  // Captures the record and the image rather than the button, so the cleanup does not depend on
  // the button still existing. The icon is returned under the same record it was requested with,
  // and the image is emptied and made transparent.
  load.AppendDisposeSubject([record, image] {
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(record);
    if (lv::engine::ui::RawImage* raw = image.Get()) {
      raw->SetTexture({});
      raw->SetColor(lv::engine::Color(0, 0, 0, 0));
    }
  });
}

void CharacterSelectButton::OnDestroy() {
  if (loadAction_) loadAction_->Dispose();
}

}  // namespace Lumaville
