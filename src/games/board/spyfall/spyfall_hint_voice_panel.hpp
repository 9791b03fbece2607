#pragma once
// The voice hint's panel.
#include <functional>
#include <string>

#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

// The voice hint: who speaks now. On the speaker's device the own word, the microphone and the
// finish button; on the others the speaker's picture (loaded while the panel shows). Both tinted
// with the speaker's card colour.
class SpyfallHintVoicePanel final : public lv::engine::Cloneable<SpyfallHintVoicePanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> titleTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> keywordText;
  lv::engine::Ref<lv::engine::ui::Text> textPlayerName;
  lv::engine::Ref<lv::engine::ui::Text> finishLabel;
  lv::engine::Ref<lv::engine::ui::Image> playerOtherProfile;
  lv::engine::Ref<lv::engine::ui::Image> playerLocalProfile;
  lv::engine::Ref<lv::engine::GameObject> microphoneIcon;
  lv::engine::Ref<lv::engine::GameObject> playerProfile;
  lv::engine::Ref<lv::engine::GameObject> loadingAvatarUi;
  lv::engine::Ref<lv::engine::ui::Image> playerAvatarUI;
  lv::engine::Ref<lv::engine::ui::Button> ButtonSentHint;
  // Set by the manager: the speaker has finished.
  std::function<void()> onFinishHint;
  // The speaker whose picture is being loaded ("" when none): a later load replaces it.
  std::string loadingPlayerId;

  void Open() override;
  void Close() override;
  void SetInfo(const std::string& keyword);
  void ShowLocalPlayerDisplay(const std::string& playerName, lv::engine::Color playerColor);
  void ShowOtherPlayerDisplay(const std::string& playerId, const std::string& playerName,
                              lv::engine::Color playerColor);
  void FinishHint();
  // Whether the finish button shows (the speaker's own device).
  bool IsFinishShown() const;

 private:
  lv::engine::Task<void> LoadAvatarDisplay(std::string playerId);
};

}  // namespace Lumaville
