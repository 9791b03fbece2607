#pragma once
// Spyfall's main panel over the frame's, open from the lobby to the end of a game: the phase's
// title, the countdown, the eight player cards (each with its own colour, which is its player's
// colour for the whole game), the keyword panel, the hint panel (a field with a counter of the
// UTF-16 units left of 40, and its send button) and the spy's answer panel (one choice per word,
// built one a frame), with the other statement panels, the chat and the option panel.
#include <functional>
#include <string>

#include "engine/transform.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

class GeneralChatPanel;
class SpyfallCountdownPanel;
class SpyfallHintPanel;
class SpyfallHintVoicePanel;
class SpyfallHistoryPanel;
class SpyfallKeywordPanel;
class SpyfallMissionPanel;
class SpyfallOutcastResultPanel;
class SpyfallPlayerPanel;
class SpyfallSettingPanel;
class SpyfallShowRolePanel;
class SpyfallSpyAnswerPanel;
class SpyfallSpyAnswerResultPanel;
class SpyfallVoteDrawPanel;
class SpyfallWaitingPanel;
struct UIAlertPopupData;

class SpyfallMainPanel final : public lv::engine::Cloneable<SpyfallMainPanel, BoardGameMainPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> historyButton;
  lv::engine::Ref<lv::engine::ui::Button> SettingButton;
  lv::engine::Ref<lv::engine::ui::Text> stateText;
  lv::engine::Ref<lv::engine::ui::Text> historyButtonLabel;
  lv::engine::Ref<SpyfallMissionPanel> MissionPanel;
  lv::engine::Ref<SpyfallCountdownPanel> countdownPanel;
  lv::engine::Ref<SpyfallPlayerPanel> PlayerPanel;
  lv::engine::Ref<SpyfallHistoryPanel> HistoryPanel;
  lv::engine::Ref<SpyfallHintPanel> HintPanel;
  lv::engine::Ref<SpyfallHintVoicePanel> HintVoicePanel;
  lv::engine::Ref<SpyfallKeywordPanel> KeywordPanel;
  lv::engine::Ref<SpyfallShowRolePanel> ShowRolePanel;
  lv::engine::Ref<SpyfallVoteDrawPanel> VoteDrawPanel;
  lv::engine::Ref<SpyfallOutcastResultPanel> OutcastResultPanel;
  lv::engine::Ref<SpyfallSpyAnswerPanel> spyAnswerPanel;
  lv::engine::Ref<SpyfallSpyAnswerResultPanel> spyAnswerResultPanel;
  lv::engine::Ref<SpyfallWaitingPanel> waitingPanel;
  lv::engine::Ref<GeneralChatPanel> chatPanel;
  lv::engine::Ref<SpyfallSettingPanel> SettingPanel;
  // Shows an alert (the navigator's alert popup unless the scene sets another).
  std::function<void(UIAlertPopupData)> alertPopup;
  lv::engine::Ref<lv::engine::GameObject> LoadingPanel;

  void Initialize();
  void AddListener();
  void SetStateDisplay(const std::string& state);
  // The history button: the history opens, or closes when it is open.
  void OpenHistoryHint();
  void OpenSetting();
  // The statement panels hidden at once, without their closing.
  void HideAllStatementPanel();
  // An alert whose message is localizeId as it stands, with OK (and Cancel when cancelable).
  void AlertPopup(const std::string& localizeId, bool cancelable, std::function<void()> onAccept,
                  std::function<void()> onCancel);
  void ShowAlertPopup(UIAlertPopupData data);
  // The panel with its cards (eight distinct colours) and statement panels under the parent, closed.
  static SpyfallMainPanel* Build(lv::engine::Transform* parent);
  // Places the built panel's parts over the game's screen.
  static void LayOut(SpyfallMainPanel& panel);
};

}  // namespace Lumaville
