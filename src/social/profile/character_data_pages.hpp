#pragma once
// The pages of the character-data screen that live beside the profile: the data list (name, id
// with its copy button, level and experience, career, gender, marriage and spouse, club, VIP,
// popularity, followers and the two wallets), the trophies (a recycling list of TrophyButton
// cells; a hold of 500 ms shows a trophy's name and description) and the avatar (the player's
// look, turned by two buttons). Each fills once with the local player's data or the shown
// profile's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records/community_records.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "social/community/character_data_show_data.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace lv::engine {
class CancellationTokenSource;
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {
class AvatarUiManager;
}

namespace Lumaville {

class NotiPoint;
class Wallet;
struct Metadata;

// A trophy cell of the trophy lists.
class TrophyButton : public lv::engine::Cloneable<TrophyButton>, public IInfiniteScrollCell<TrophyData> {
 public:
  static constexpr std::string_view VipKeyword = "vip";
  // The hold that shows the trophy's name and description.
  static constexpr int HoldMilliseconds = 500;

  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::ui::Text> descText;
  lv::engine::Ref<lv::engine::ui::Button> itemButton;
  lv::engine::Ref<lv::engine::GameObject> loadingImage;
  lv::engine::Ref<lv::engine::ui::Image> image;
  lv::engine::Ref<NotiPoint> noti;
  TrophyData data;

  TrophyButton() = default;
  TrophyButton(const TrophyButton& other);
  ~TrophyButton() override;

  void InitInfiniteScrollView(const TrophyData& item) override { Init(item); }
  // The texts, the picture ("no_item" without an id), the new badge, and the record's click action
  // (none: a tap does nothing).
  void Init(const TrophyData& input);
  // A press starts the hold; a release before it ends cancels it and hides the bubble.
  void PointerDown();
  void PointerUp();

 private:
  static lv::engine::Task<void> HoldDurationCounter(lv::engine::Ref<TrophyButton> self,
                                                    std::shared_ptr<lv::engine::CancellationTokenSource> source);
  void CancelDelay();

  std::shared_ptr<lv::engine::CancellationTokenSource> cancelDelay;
};

namespace CharaterData {

class CharacterDataList : public lv::engine::Cloneable<CharacterDataList, BaseShowDataCharacterData> {
 public:
  lv::engine::Ref<lv::engine::GameObject> spouseElement;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> idText;
  lv::engine::Ref<lv::engine::ui::Text> levelText;
  lv::engine::Ref<lv::engine::ui::Text> expText;
  lv::engine::Ref<lv::engine::ui::Text> careerText;
  lv::engine::Ref<lv::engine::ui::Text> genderText;
  lv::engine::Ref<lv::engine::ui::Text> marryText;
  lv::engine::Ref<lv::engine::ui::Text> clubText;
  lv::engine::Ref<lv::engine::ui::Text> spouseText;
  lv::engine::Ref<lv::engine::ui::Text> vipTierText;
  lv::engine::Ref<lv::engine::ui::Text> vipPointText;
  lv::engine::Ref<lv::engine::ui::Text> popularText;
  lv::engine::Ref<lv::engine::ui::Text> followerText;
  lv::engine::Ref<lv::engine::ui::Text> mintText;
  lv::engine::Ref<lv::engine::ui::Text> moonText;
  lv::engine::Ref<lv::engine::ui::Button> copyIdButton;

  void ShowOwnData() override;
  // The local player's id shows the own data; another shows the open profile's account.
  void ShowData(std::string userId) override;
  void SetDataToUI(const std::string& username, const std::string& userId, const Metadata& basePlayerInfo,
                   const Wallet* wallet, std::int64_t followerCount, const std::string& clubName);
  // The marriage state; the spouse's display name unless single. Not awaited.
  static lv::engine::Task<void> SetMarryData(lv::engine::Ref<CharacterDataList> self, std::int32_t state,
                                             std::string partnerUid);
  // The id on the clipboard and the "copy_id" message with what the clipboard holds.
  static void CopyUserIdToClipboard(const std::string& userId);
};

class Trophy : public lv::engine::Cloneable<Trophy, BaseShowDataCharacterData> {
 public:
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> scrollView;
  Qv::StartInfiniteLoop startInfiniteLoop;

  // The player's trophies, unseen ones new, then the badges are refreshed.
  void ShowOwnData() override;
  // The user's trophies as the server lists them. Not awaited.
  void ShowData(std::string userId) override;
  void InitScrollData(std::vector<TrophyData> data);
  // The trophies the list holds.
  const std::vector<TrophyData>& Shown() const { return shown_; }

 private:
  static lv::engine::Task<void> SetDisplayData(lv::engine::Ref<Trophy> self, std::string userId);
  std::vector<TrophyData> shown_;
};

class ShowAvatar : public lv::engine::Cloneable<ShowAvatar, BaseShowDataCharacterData> {
 public:
  // The figure's frame on the page, under the name.
  static constexpr lv::engine::Vector2 kFrameSize{560, 620};
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatarUiManager;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Button> rotateLeftButton;
  lv::engine::Ref<lv::engine::ui::Button> rotateRightButton;

  void ShowOwnData() override;
  // Another user's look (the open profile's) and display name. Not awaited.
  void ShowData(std::string userId) override;
  // The avatar view lets its skins go.
  void ClearRefSkin();

 private:
  void InitRotateButton();
  // The figure found in its frame and fitted to it; null without one.
  ::Orvenic::Hollowmere::Avatar::AvatarUiManager* FitFigure();
  static lv::engine::Task<void> LoadOther(lv::engine::Ref<ShowAvatar> self, std::string userId);
};

}  // namespace CharaterData
}  // namespace Lumaville
