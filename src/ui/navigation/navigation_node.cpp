/*
 * Gives panels their shared open and close steps. An open stores the parameters, sends the
 * main-scene message, wires the close button and plays a sound; a tap on that button plays the
 * cancel sound and asks the navigator to go back. WhenClose frees the loaded sprites and item
 * icons. The two helpers at the top also serve NavigationScene.
 */
#include "ui/navigation/navigation_node.hpp"

#include <utility>

#include "content/sprite_loader.hpp"
#include "data/sfx_data.hpp"
#include "engine/ui/button.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "localization/text_target.hpp"
#include "ui/navigation/navigation_internal.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

namespace navigation_internal {

void PlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

bool IsMainGameBusy() {
  const MainGameMessage current = MainGameMessageState::CurrentMessage();
  return current == MainGameMessage::Minigame || current == MainGameMessage::Working;
}

}  // namespace navigation_internal

void NavigationNode::WhenOpen() {
  WhenOpenSilent();
  navigation_internal::PlaySfx(SfxEnum::openMenu);
}

void NavigationNode::WhenOpenSilent() {
  if (!navigation_internal::IsMainGameBusy()) MainGameMessageState::SendMainGameMessage(NodeMessage());
  SetupCloseButton();
}

void NavigationNode::WhenClose() {
  SpriteLoader::Release();
  NavigatorFeatures::Current().ReleaseAllItemIconSkin();
}

void NavigationNode::OnClose() {
  navigation_internal::PlaySfx(SfxEnum::cancel);
  OnCloseSilent();
}

void NavigationNode::OnCloseSilent() {
  // Turned off before Back, so a second tap while the panel is closing does not go back twice.
  if (closeButton) closeButton->SetInteractable(false);
  SceneNavigator::Instance()->Back();
}

void NavigationNode::WhenOpenWithParameters(OpenNodeParameters parameters) {
  // Stored first, because an override of WhenOpen may read initParameters.
  initParameters = std::move(parameters);
  WhenOpen();
}

void NavigationNode::SetupCloseButton() {
  if (!closeButton) return;
  // OnClose is called as a virtual, so a derived panel's own version runs on a tap.
  closeButton->onClick.AddListener([this] { OnClose(); });
}

void NavigationNode::SetPopupTitleKey(std::string_view localizedKey) {
  LocalizationSystem::SetLocalizedKey(popupTitle, localizedKey);
}

void NavigationNode::SetPopupTitleText(std::string text) {
  if (popupTitle) popupTitle->SetText(text);
}

void NavigationNode::SetHeaderTextByLocalizeKey(std::string_view key, std::string_view cat) {
  if (headerLocalizeText) headerLocalizeText->SetFormat(key, cat, true, LocalizationFormatArgs{});
}

}  // namespace Lumaville
