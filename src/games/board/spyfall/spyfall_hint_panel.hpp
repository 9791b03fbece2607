#pragma once
// The typed hint's panel.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

// The typed hint: the counter shows the UTF-16 units left of CharMax.
class SpyfallHintPanel final : public lv::engine::Cloneable<SpyfallHintPanel, ExternalPanel> {
 public:
  // CHAR_MAX of the game (that name is the standard library's macro).
  static constexpr std::int32_t CharMax = 40;
  lv::engine::Ref<lv::engine::ui::Text> titleTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> keywordText;
  lv::engine::Ref<lv::engine::ui::Text> countText;
  lv::engine::Ref<lv::engine::ui::InputField> inputField;
  lv::engine::Ref<lv::engine::ui::Button> ButtonSentHint;
  bool isHintSent = false;
  // Set by the manager: the hint to send, censored unless empty.
  std::function<void(const std::string&)> onSendHint;

  void Open() override;
  void AddListener();
  void ClearText();
  void SetRoleKeywordDisplay(const std::string& keyword);
  void OnValueChange(const std::string& word);
  void SendHint();
  // "{0}/{1}" with the units left and CharMax.
  static std::string CounterText(const std::string& typed);
};

}  // namespace Lumaville
