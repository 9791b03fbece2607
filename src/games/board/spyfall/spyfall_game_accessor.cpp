/*
 * After a disconnect, picks the manager and the text key that belong to the scene's mode and has
 * that manager quit, with the message popup as the callback of the quit.
 */
#include "games/board/spyfall/spyfall_game_accessor.hpp"

#include <functional>
#include <string>

#include "games/board/spyfall/spyfall_voice_mode.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

const char* SpyfallGameAccessor::DisconnectedTextKey(BoardGameType type) {
  switch (type) {
    case BoardGameType::SpyfallTextMode: return "Disconnected_Text_Mode";
    case BoardGameType::SpyfallVoiceMode: return "Disconnected_Voice_Mode";
    default: return nullptr;
  }
}

lv::engine::Task<void> SpyfallGameAccessor::OnDisconnected() {
  const char* key = DisconnectedTextKey(gameType);
  // A type outside the two Spyfall modes has no key and stops here, before a manager is looked up.
  if (key == nullptr) co_return;
  // The manager of the scene's own mode; a scene without its manager is left alone.
  SpyfallGameManagerBase* manager = nullptr;
  if (gameType == BoardGameType::SpyfallTextMode) manager = SpyfallGameManagerTextMode::Current();
  if (gameType == BoardGameType::SpyfallVoiceMode) manager = SpyfallGameManagerVoiceMode::Current();
  if (manager == nullptr) co_return;
  // The text is resolved before quitting and copied into the callback, so the popup needs neither
  // this object nor the manager.
  const std::string text = LocalizationSystem::GetSpyfallLocalized(key);
  std::function<void()> popup = [text] { NavigatorState::ShowMessagePopup(text); };
  co_await manager->Quit(std::move(popup));
}

}  // namespace Lumaville
