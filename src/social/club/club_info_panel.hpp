#pragma once
// ClubInfoPanel: the info tab of the club panel: the player's club (name, leader, reputation,
// dividend, decoration, rank, announcement and introduction, both at most 60 UTF-16 units and
// censored before they are saved), the daily check-in, the donation popup (ClubDonate), the level
// and its upgrade (ClubUpgrade), the activity-log board (ClubWorkboard), the club's sticker
// (ClubProfileImage) and leave, or disband for the head. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/base_reward.hpp"
#include "data/item/category_data.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "player/player_records.hpp"
#include "social/club/club_workboard.hpp"
#include "ui/items/base_show_item.hpp"

namespace Lumaville {
class EmotionalButton;
struct RawItemData;
struct ClubLevel;
}  // namespace Lumaville

namespace Lumaville {
class ClubManager;
}  // namespace Lumaville

namespace Lumaville::Club {

class ClubDonate : public BaseSubModuleUI, public lv::core::WithLifetime {
 public:
  static constexpr std::string_view MintButtonSpritePath = "button_05";
  static constexpr std::string_view MoonButtonSpritePath = "button_02";
  static constexpr std::string_view DisbleButtonSpritePath = "button_01";

  lv::engine::Ref<lv::engine::ui::Button> donateButton, closeButton, donateMintButton, donateMoonButton;
  lv::engine::Ref<lv::engine::ui::Image> donateMintImage, donateMoonImage;
  lv::engine::Ref<lv::engine::ui::Text> clubDonateText, mintRequireText, moonRequireText, mintCountText, moonCountText;

  using BaseSubModuleUI::Init;
  void Init(std::function<void()> onDonate);
  void ShowDonatePanel() { Show(); }
  void UpdateDonateCount();
  // One donation of the currency whose count is not 0; false when nothing was donated.
  lv::engine::Task<bool> Donate(std::int32_t mint, std::int32_t moon);

 private:
  std::function<void()> onDonate_;
};

class ClubUpgrade : public lv::core::WithLifetime {
 public:
  lv::engine::Ref<lv::engine::ui::Button> addLevelButton;
  lv::engine::Ref<lv::engine::ui::Text> clubLevelText, clubMemberText;

  void Init(std::function<void()> onUpgrade);
  void SetUpgradeInfoUI();
  void ShowConfirmUpLevelClub();
  // The confirmation's message for the step from the current row to the next; the need line only
  // when the current row names a cost.
  static std::string ComposeUpgradeMessage(std::int32_t level, const ClubLevel& current, const ClubLevel& next);
  lv::engine::Task<void> UpgradeClub(std::optional<BaseReward> cost);
  void OnUpgradeClubSuccess();

 private:
  std::function<void()> onUpgrade_;
};

class ClubProfileImage : public lv::core::WithLifetime {
 public:
  static constexpr std::string_view EmoButtonPoolName = "emoButton";

  CategoryData stickerCategoryData;
  std::vector<lv::engine::Ref<EmotionalButton>> emotionalButtons;
  lv::engine::Ref<lv::engine::GameObject> pickerPanel;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<lv::engine::Transform> stickerContainer;
  lv::engine::Ref<lv::engine::GameObject> stickerTemplate;
  lv::engine::Ref<lv::engine::ui::ScrollRect> stickerScroll;
  lv::engine::Ref<lv::engine::ui::Button> profileButton;
  lv::engine::Ref<lv::engine::ui::Image> profileImage;

  ClubProfileImage();
  void Init();
  void Show();
  lv::engine::Task<void> OnClose();
  void OnSelectSticker(std::shared_ptr<const RawItemData> rawItemData);
  void ShowClubProfileImage(const std::string& stickerItemId);
  void InitSticker();
  void Dispose();
  const std::string& CurrentProfileKey() const { return currentProfileKey; }

 private:
  bool isInit = false;
  bool handlersAttached_ = false;
  std::string currentProfileKey;
};

class ClubInfoPanel : public BaseSubModuleUI, public lv::core::WithLifetime {
 public:
  // The clubs' manager, handed when the club scene is built.
  ClubManager* manager = nullptr;
  static constexpr int AnnounceLimitCharacter = 60;
  static constexpr int IntroLimitCharacter = 60;

  lv::engine::Ref<lv::engine::ui::Text> clubNameText, clubLeaderNameText, clubRepTotalText, clubRepMonthlyText,
      clubDividendText, clubDecorText, clubNumberText, leaveButtonText;
  lv::engine::Ref<lv::engine::ui::InputField> introText, announceText;
  lv::engine::Ref<lv::engine::ui::Button> leaveButton, checkInButton;
  ClubProfileImage stickerSelect;
  ClubDonate clubDonate;
  ClubWorkboard clubWorkboard;
  ClubUpgrade clubUpgrade;

  void Init() override;
  void Dispose() override;

  lv::engine::Task<void> ApplyClubData();
  void ApplyInteractUISetting();
  void ShowConfirmLeaveClub();
  void GetMessageAndAction(std::string& message, std::function<void()>& onConfirm);
  lv::engine::Task<void> OnConfirmLeaveClub();
  lv::engine::Task<void> OnConfirmDisbandClub();
  // What leaving ends (the badges, the club's chat and follows, the records), on the clubs' manager.
  static lv::engine::Task<void> OnLeaveClub(ClubManager* clubs);
  lv::engine::Task<void> CheckIn();
  lv::engine::Task<void> RefreshWorkboard();
  void OnEngEnditAnnounce(const std::string& text);
  void OnEndEditIntro(const std::string& text);
  lv::engine::Task<void> SaveAnnounce(std::string text);
  lv::engine::Task<void> SaveIntro(std::string text);
  bool IsLeader() const { return isLeader; }
  // Every data application started has ended.
  bool IsApplied() const { return applying_ == 0; }

 private:
  bool isLeader = false;
  std::string clubId;
  ClubMemberState state = ClubMemberState::None;
  int applying_ = 0;
};

}  // namespace Lumaville::Club
