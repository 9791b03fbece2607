#pragma once
// The six sheets of the common detail panel: VIP tiers with their claims, popularity steps, the
// careers' bonuses, the couple levels, a gacha's rates and a house's fame steps with their claims.
// Each module builds its whole sheet when it is made. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/detail/common_detail_panel.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class BaseRingBellInfo;
struct GachaCostData;

using BaseDetailModule = CommonDetailPanel::BaseDetailModule;

class DetailModules {
 public:
  // The module of that member, its sheet built; null for an unknown member.
  static std::shared_ptr<BaseDetailModule> Create(CommonDetailPanel::eDetailModule module, CommonDetailPanel& panel,
                                                  OpenNodeParameters parameters);
  // The bonus text of a career's skill and items: "-" for neither; the items' names under their
  // subtype (item ids) or under "unlocked" (frames); else the skill's title and description.
  static std::string BonusText(const std::string& skillId, const std::vector<std::string>& itemIds);
};

class VipDetailModule : public BaseDetailModule, public std::enable_shared_from_this<VipDetailModule> {
 public:
  CommonDetailPanel::ePanelSize Size() const override { return CommonDetailPanel::ePanelSize::Small; }
  std::string TitlePanelKey() const override { return "menu_index_vip"; }
  bool InnerBgVisible() const override { return false; }
  bool UseInfiniteLoop() const override { return false; }

  explicit VipDetailModule(CommonDetailPanel& owner) : panel(&owner) {}
  void Build();
  // The claim state of tier i for the profile on screen and the player's claimed rank and points.
  static eRewardClaimState ClaimStateOf(int tierIndex);
  // The claim of tier index k under the clear overlay; a refusal leaves the sheet as it was.
  static lv::engine::Task<void> ClaimAsync(std::shared_ptr<VipDetailModule> self, std::string vipId, int index);

  lv::engine::Ref<CommonDetailPanel> panel;
  std::vector<lv::engine::Ref<RewardBoxSubModule>> rewardBoxList;
  std::string bonusHeaderLabel;
  std::string rewardHeaderLabel;
};

class PopularDetailModule : public BaseDetailModule {
 public:
  static constexpr float SpaceY = 30;
  CommonDetailPanel::ePanelSize Size() const override { return CommonDetailPanel::ePanelSize::Small; }
  std::string TitlePanelKey() const override { return "menu_index_popular"; }
  bool InnerBgVisible() const override { return false; }
  bool UseInfiniteLoop() const override { return true; }
  void Build(CommonDetailPanel& panel) const;
};

class CareerBonusDetailModule : public BaseDetailModule {
 public:
  CommonDetailPanel::ePanelSize Size() const override { return CommonDetailPanel::ePanelSize::Small; }
  std::string TitlePanelKey() const override { return "career_bonus"; }
  bool InnerBgVisible() const override { return false; }
  bool UseInfiniteLoop() const override { return false; }
  void Build(CommonDetailPanel& panel) const;
};

class CoupleLevelDetailModule : public BaseDetailModule {
 public:
  CommonDetailPanel::ePanelSize Size() const override { return CommonDetailPanel::ePanelSize::Small; }
  std::string TitlePanelKey() const override { return "menu_couple_relationship"; }
  bool InnerBgVisible() const override { return false; }
  bool UseInfiniteLoop() const override { return false; }
  void Build(CommonDetailPanel& panel) const;
  // The couple level shown for the n-th couple skill: 1, then 10 x n.
  static int LevelOf(int n) { return n == 0 ? 1 : 10 * n; }
};

class ProductDetailModule : public BaseDetailModule {
 public:
  CommonDetailPanel::ePanelSize Size() const override { return CommonDetailPanel::ePanelSize::Middle; }
  std::string TitlePanelKey() const override { return ""; }
  bool InnerBgVisible() const override { return true; }
  bool UseInfiniteLoop() const override { return false; }
  // Reads [ProductDetailData, std::function<void()> confirm]; anything else builds nothing.
  void Build(CommonDetailPanel& panel, const OpenNodeParameters& parameters);

  ProductDetailData data;
};

class GachaRateDetailModule : public BaseDetailModule {
 public:
  static constexpr float SpaceY = 30;
  static constexpr int PaddingLeftRight = 30;
  static constexpr int PaddingTopBottom = 10;
  CommonDetailPanel::ePanelSize Size() const override { return CommonDetailPanel::ePanelSize::Small; }
  std::string TitlePanelKey() const override { return ""; }
  bool InnerBgVisible() const override { return true; }
  bool UseInfiniteLoop() const override { return true; }
  // Reads [gacha id, item id]; anything else, or an unknown gacha, builds nothing.
  void Build(CommonDetailPanel& panel, const OpenNodeParameters& parameters);
  // "0.00%" of a weight that is a fraction (0.125 gives "12.50%").
  static std::string RateText(float weight);

  const GachaCostData* gachaData = nullptr;
  std::string gachaItemId;
};

class RingBellDetailModule : public BaseDetailModule, public std::enable_shared_from_this<RingBellDetailModule> {
 public:
  CommonDetailPanel::ePanelSize Size() const override { return CommonDetailPanel::ePanelSize::Small; }
  std::string TitlePanelKey() const override { return "menu_house_fame"; }
  bool InnerBgVisible() const override { return false; }
  bool UseInfiniteLoop() const override { return false; }

  RingBellDetailModule(CommonDetailPanel& owner, std::shared_ptr<const BaseRingBellInfo> info)
      : panel(&owner), ringBellInfo(std::move(info)) {}
  void Build();
  eRewardClaimState ClaimStateOf(int stepIndex) const;
  static lv::engine::Task<void> ClaimAsync(std::shared_ptr<RingBellDetailModule> self, std::string rewardId,
                                           int index);

  lv::engine::Ref<CommonDetailPanel> panel;
  std::shared_ptr<const BaseRingBellInfo> ringBellInfo;
  std::vector<lv::engine::Ref<RewardBoxSubModule>> rewardBoxList;
  std::string rewardHeaderLabel;
};

}  // namespace Lumaville
