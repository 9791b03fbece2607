/*
 * Shows whose turn it is to speak, in one layout for the speaker and another for the listeners.
 * SetInfo binds the finish button and writes the word; one of the two Show...Display methods then
 * picks the layout. The listeners' layout also starts an avatar load that outlives the call, and
 * loadingPlayerId decides whether its result still counts.
 */
#include "games/board/spyfall/spyfall_hint_voice_panel.hpp"

#include <string>

#include "data/records/avatar_data.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

using lv::engine::Ref;
using spyfall_parts::PlaySfx;
using spyfall_parts::Show;
using spyfall_parts::ShowOf;
using spyfall_parts::Write;

}  // namespace

// ---- the voice hint

void SpyfallHintVoicePanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

void SpyfallHintVoicePanel::Close() {
  // A picture still loading is not shown any more.
  loadingPlayerId.clear();
  ExternalPanel::Close();
}

void SpyfallHintVoicePanel::SetInfo(const std::string& keyword) {
  if (ButtonSentHint) {
    ButtonSentHint->onClick.RemoveAllListeners();
    ButtonSentHint->onClick.AddListener([this] { FinishHint(); });
  }
  Write(keywordText, keyword);
  Write(finishLabel, LocalizationSystem::GetSpyfallLocalized("Finish"));
  // Dropping the id makes a load still running from an earlier turn end without touching the
  // widgets.
  loadingPlayerId.clear();
}

void SpyfallHintVoicePanel::ShowLocalPlayerDisplay(const std::string& playerName, lv::engine::Color playerColor) {
  Write(titleTextLabel, LocalizationSystem::GetSpyfallLocalized("Your_Turn_Describe"));
  Write(textPlayerName, playerName);
  ShowOf(keywordText, true);
  Show(microphoneIcon, true);
  Show(playerProfile, false);
  if (playerLocalProfile) playerLocalProfile->SetColor(playerColor);
  Show(ButtonSentHint, true);
}

void SpyfallHintVoicePanel::ShowOtherPlayerDisplay(const std::string& playerId, const std::string& playerName,
                                                   lv::engine::Color playerColor) {
  Write(titleTextLabel, lv::Format(LocalizationSystem::GetSpyfallLocalized("Other_Turn_Describe"), playerName));
  Write(textPlayerName, playerName);
  ShowOf(keywordText, false);
  Show(microphoneIcon, false);
  Show(playerProfile, true);
  if (playerOtherProfile) playerOtherProfile->SetColor(playerColor);
  Show(ButtonSentHint, false);
  // Not awaited: the name and colour show at once and the loading mark covers the wait.
  LoadAvatarDisplay(playerId).Forget();
}

bool SpyfallHintVoicePanel::IsFinishShown() const {
  return ButtonSentHint && ButtonSentHint->gameObject()->activeInHierarchy();
}

lv::engine::Task<void> SpyfallHintVoicePanel::LoadAvatarDisplay(std::string playerId) {
  loadingPlayerId = playerId;
  Show(loadingAvatarUi, true);
  // The panel can be destroyed during the await, so self is tested first and the member is read
  // only if it still lives. If "a" is loading when "b" starts, the id is "b"; the answer for "a"
  // then returns early and leaves the loading mark to "b".
  const Ref<SpyfallHintVoicePanel> self(this);
  std::shared_ptr<AvatarData> avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(playerId);
  // Closed, destroyed or on to another speaker meanwhile: this picture is not wanted any more.
  if (!self || loadingPlayerId != playerId) co_return;
  loadingPlayerId.clear();
  if (avatar == nullptr) lv::engine::Debug::LogWarning("Spyfall: no avatar of " + playerId + " for the voice turn");
  if (playerAvatarUI) playerAvatarUI->SetColor(lv::engine::Color{1, 1, 1, 1});
  Show(loadingAvatarUi, false);
}

void SpyfallHintVoicePanel::FinishHint() {
  PlaySfx(SfxEnum::confirm);
  // Hidden before the callback, so the button is gone while the manager handles the finish.
  Show(ButtonSentHint, false);
  if (onFinishHint) onFinishHint();
}

}  // namespace Lumaville
