#pragma once
// The screens every arcade game shows, laid out in each game's scene and reached through the
// scene's ArcadeExternalUIManager: the introduction (start and quit), the information element
// (ticket, score, how to play), the main-game panel that takes the taps of a play, the result
// panel that counts the score up and shows the rewards, and the alert for the ticket question.
// Games may derive their own panels and put them in the same slots. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/lifetime.hpp"
#include "core/mono_singleton.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/arcade/arcade_helpers.hpp"
#include "engine/math.hpp"
#include "ui/panels/external_panel.hpp"

namespace Lumaville {

struct RewardSetData;

// The texts of the arcade games' shared screens, in the arcade-game table.
class ArcadeGameLocalizedKey {
 public:
  ArcadeGameLocalizedKey() = delete;
  static constexpr std::string_view TotalScoreLabel = "Score_Total_Label";
  static constexpr std::string_view RewardLabel = "Reward_Label";
  static constexpr std::string_view PointLabel = "Point_Label";
  static constexpr std::string_view HowToPlayLabel = "How_To_Play_Label";
  static constexpr std::string_view HowToPlayInfo = "How_To_Play";
  static constexpr std::string_view GameVicotry = "Game_Victory";
  static constexpr std::string_view GameLose = "Game_Lose";
  static constexpr std::string_view GameOver = "Game_Over";
  static constexpr std::string_view NextLabel = "Next_Label";
  static constexpr std::string_view ConfirmPlayPopupTitle = "UseTicketAlertTitle";
  static constexpr std::string_view ConfirmPlayPopupMessage = "UseTicketAlertMsg";
};

// Whether a panel's buttons have their listeners. A panel binds them when it starts and also when
// it opens: a panel opened during a frame's updates starts only in the next frame, and a press in
// between must still reach it. A copy of a panel starts unbound (its own buttons get listeners).
class ArcadePanelBinding {
 public:
  ArcadePanelBinding() = default;
  ArcadePanelBinding(const ArcadePanelBinding&) {}
  ArcadePanelBinding& operator=(const ArcadePanelBinding&) { return *this; }
  // True the first time only.
  bool Take() { return !std::exchange(bound_, true); }

 private:
  bool bound_ = false;
};

class ArcadeIntroductionPanel : public lv::engine::Cloneable<ArcadeIntroductionPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> startButton;
  lv::engine::Ref<lv::engine::ui::Button> quitButton;
  std::function<void()> onStartGame;
  std::function<void()> onQuit;

  void OnStartGame();
  void Quit();
  void Open() override;

 protected:
  void Start() override;

 private:
  void BindButtons();
  ArcadePanelBinding binding_;
};

class ArcadeMainGamePanel : public lv::engine::Cloneable<ArcadeMainGamePanel, ExternalPanel> {
 public:
  ArcadeMainGamePanel() = default;
  // A copy listens to its own trigger once it starts.
  ArcadeMainGamePanel(const ArcadeMainGamePanel& other)
      : Cloneable(other),
        imageScreenTrigger(other.imageScreenTrigger),
        closeButton(other.closeButton),
        onMouseUp(other.onMouseUp),
        onMouseDown(other.onMouseDown) {}

  // The play's touch surface (may be absent).
  lv::engine::Ref<ImageTrigger> imageScreenTrigger;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  std::function<void(lv::engine::Vector2)> onMouseUp;
  std::function<void(lv::engine::Vector2)> onMouseDown;

  virtual void OnMouseUp(lv::engine::Vector2 position);
  virtual void OnMouseDown(lv::engine::Vector2 position);
  void Open() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void BindButtons();
  ArcadePanelBinding binding_;
  lv::Connection downConnection_;
  lv::Connection upConnection_;
};

class ArcadeInfomationElement : public lv::engine::Cloneable<ArcadeInfomationElement> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> ticketImage;
  lv::engine::Ref<lv::engine::ui::Text> ticketText;
  lv::engine::Ref<lv::engine::ui::Text> totalScoreLabel;
  lv::engine::Ref<lv::engine::ui::Text> rewardLabel;
  lv::engine::Ref<lv::engine::ui::Text> pointLabel;
  lv::engine::Ref<lv::engine::ui::Text> howToPlayLabel;
  lv::engine::Ref<lv::engine::ui::Text> totalScoreText;
  lv::engine::Ref<lv::engine::ui::Text> howToPlayInfoText;

  void SetTotalScore(std::int32_t totalScore);
  void SetHowToPlayInfomation(const std::string& text);
  void SetTicketDisplay(std::int32_t count);
  // The ticket's icon and the amount the player owns.
  void SetDisplayTicket(const std::string& ticketId);

 protected:
  void Start() override;
};

class ArcadeGameResultPanel : public lv::engine::Cloneable<ArcadeGameResultPanel, ExternalPanel>,
                              public lv::core::WithLifetime {
 public:
  static constexpr float kWaitDrainingIntervalPerScore = 0.05f;
  static constexpr float kWaitPrepareDraining = 1.0f;
  // Scores below this show no reward popup.
  static constexpr std::int32_t kRewardPopupMinScore = 100;

  ArcadeGameResultPanel() = default;
  // A copy starts idle: no count-up runs in it.
  ArcadeGameResultPanel(const ArcadeGameResultPanel& other);

  lv::engine::Ref<lv::engine::ui::Text> title;
  lv::engine::Ref<lv::engine::ui::Text> textScore;
  lv::engine::Ref<lv::engine::ui::Text> textReward;
  lv::engine::Ref<lv::engine::ui::Text> textNextButtonLabel;
  lv::engine::Ref<lv::engine::GameObject> rewardField;
  lv::engine::Ref<lv::engine::GameObject> loadingIcon;
  // The row on the card where the score's rewards are listed, an icon and "+amount" each.
  lv::engine::Ref<lv::engine::GameObject> rewardNotifyParent;
  lv::engine::Ref<ExternalPanel> window;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::ui::Button> playAgainButton;
  bool awayShowGameOverTitle = false;
  std::function<void()> onContinuse;

  virtual void ShowGameVictory();
  virtual void ShowGameLose();
  void SetScore(std::int32_t score);
  void SetReward(std::int32_t rewardCount);
  void ShowReward();
  void HideReward();
  void ShowWindow();
  void HideWindow();
  void ShowLoadingIcon();
  void HideLoadingIcon();
  // One reward the card lists: its icon's sprite and the amount received.
  struct ShownReward {
    std::string icon;
    std::int64_t amount = 0;
  };
  // The rewards of a set as the card lists them: the currencies gained, then the items received.
  static std::vector<ShownReward> RewardsOf(const RewardSetData& rewardSet);

  // Counts the score up from 0 in the window, then lists the rewards (scores of 100 and more).
  void ShowRewardSet(std::int32_t score, std::shared_ptr<RewardSetData> rewardSet);
  // The play-again button: skips a running count-up, otherwise continues.
  void Continuous();
  // The close button: skips a running count-up (the panel stays), otherwise closes.
  void Close() override;
  void Open() override;

  bool IsDraining() const { return draining_ != nullptr; }
  std::int32_t TotalScore() const { return totalScore_; }
  // How many times the rewards were listed, and the last list (tests read them).
  std::int32_t RewardPopupsShown() const { return rewardPopupsShown_; }
  const std::vector<ShownReward>& ShownRewards() const { return shownRewards_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  lv::engine::Task<void> ScoreToRewardDraining(lv::engine::CancellationToken token);
  void StopDraingingTransition();
  void ShowRewardPanel();
  void ListRewards();
  void BindButtons();

  ArcadePanelBinding binding_;

  std::shared_ptr<RewardSetData> rewardSetData_;
  std::vector<ShownReward> shownRewards_;
  std::unique_ptr<lv::engine::CancellationTokenSource> draining_;
  std::int32_t totalScore_ = 0;
  std::int32_t rewardPopupsShown_ = 0;
};

class ArcadeAlertPopup : public lv::engine::Cloneable<ArcadeAlertPopup> {
 public:
  lv::engine::Ref<lv::engine::GameObject> ticketElement;
  lv::engine::Ref<lv::engine::ui::Image> ticketIcon;
  lv::engine::Ref<lv::engine::ui::Text> ticketText;
  lv::engine::Ref<lv::engine::ui::Text> title;
  lv::engine::Ref<lv::engine::ui::Text> message;
  lv::engine::Ref<lv::engine::ui::Text> confirmText;
  lv::engine::Ref<lv::engine::ui::Text> cancelText;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;

  // Shows the alert (not while the main game is in its error state); a confirm action shows the
  // ticket's icon. Every visible button closes the popup.
  void SetData(UIAlertPopupData data, const std::string& ticketId);
  void ShowPopup();
  void HidePopup();
  bool IsShowing() const;
  // The record shown last (tests read it).
  const UIAlertPopupData& Shown() const { return shown_; }

 private:
  void BindButton(lv::engine::ui::Button* button, lv::engine::ui::Text* label, const std::string& text,
                  std::function<void()> action);

  UIAlertPopupData shown_;
};

// The panels of one arcade game's scene.
class ArcadeExternalUIManager : public MonoSingletonNonCreation<ArcadeExternalUIManager> {
 public:
  lv::engine::Ref<ArcadeIntroductionPanel> introductionPanel;
  lv::engine::Ref<ArcadeInfomationElement> infomationElement;
  lv::engine::Ref<ArcadeMainGamePanel> mainGamePanel;
  lv::engine::Ref<ArcadeGameResultPanel> resultPanel;
  lv::engine::Ref<ArcadeAlertPopup> alertPopup;

  // The shown game's main-game and result panels as that game's own kinds, or null.
  template <class P>
  static P* MainGamePanelAs() {
    ArcadeExternalUIManager* panels = Instance();
    return panels ? dynamic_cast<P*>(panels->mainGamePanel.Get()) : nullptr;
  }
  template <class P>
  static P* ResultPanelAs() {
    ArcadeExternalUIManager* panels = Instance();
    return panels ? dynamic_cast<P*>(panels->resultPanel.Get()) : nullptr;
  }
};

}  // namespace Lumaville
