#pragma once
// The server-progress pages: community goals, the server-wide achievements of the page's category
// grouped by the stat they count, one node per stat with its title, icon, bar, the "done/target"
// numbers and a reward cell per step placed along the bar at the step's target. A reached step's
// cell claims its reward through the server-wide achievement manager; only that cell changes. The
// pagoda nodes show the icon of the furthest step reached, the parade nodes a cover until their
// release time. Built on the first showing. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/ordered_map.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "quest/achievement_progress.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {
class RewardLoginItem;
}

namespace Lumaville::Event {

using ServerProgressPair = std::pair<AchievementManager::MasterPtr, AchievementManager::DataPtr>;

class BaseServerProgressNode : public lv::engine::Behaviour {
 public:
  using Refresh = std::function<void()>;

  lv::engine::Ref<lv::engine::ui::Image> iconImage;
  lv::engine::Ref<lv::engine::ui::Text> eventText;
  lv::engine::Ref<lv::engine::ui::Text> progressNumText;
  lv::engine::Ref<lv::engine::ui::Image> slideProgressImage;
  lv::engine::Ref<lv::engine::GameObject> blockPanel;
  lv::engine::Ref<lv::engine::Transform> progressRewardContainer;
  // The icon's address while shown ("" for none).
  std::string pinAsset;
  std::vector<ServerProgressPair> achievementDatas;

  virtual std::map<std::string, std::string> IconAchievementDict() const = 0;
  // Release times by achievement id; none when the node has no releases.
  virtual std::optional<std::map<std::string, lv::DateTimeOffset>> ReleaseDateDict() const { return std::nullopt; }
  virtual std::string IconKeyStringFormat() const = 0;
  virtual void SetupNode(Refresh refreshNotiPoint);
  virtual void SetClaimProgressRewards(float maxValue, Refresh refreshNotiPoint);
  virtual void SetClaimedStateReward(RewardLoginItem* cell, const AchievementManager::MasterPtr& master,
                                     const AchievementManager::DataPtr& data, Refresh refreshNotiPoint);
  void Dispose();

  // The cells made along the bar, in step order.
  const std::vector<lv::engine::Ref<RewardLoginItem>>& Cells() const { return cells_; }

 protected:
  void SetIcon(const std::string& achievementId);
  void SetRelease(const std::string& achievementId);
  void SetProgress(Refresh refreshNotiPoint);
  std::vector<lv::engine::Ref<RewardLoginItem>> cells_;
};

class PagodasProgressNode : public BaseServerProgressNode {
 public:
  std::string _lastClaimAchievementId = "ach_pagodas_2504_00000";

  std::map<std::string, std::string> IconAchievementDict() const override;
  std::string IconKeyStringFormat() const override { return "Event[{0}]"; }
  void SetupNode(Refresh refreshNotiPoint) override;
  void SetClaimProgressRewards(float maxValue, Refresh refreshNotiPoint) override;
  void SetClaimedStateReward(RewardLoginItem* cell, const AchievementManager::MasterPtr& master,
                             const AchievementManager::DataPtr& data, Refresh refreshNotiPoint) override;
};

class ParadeProgressNode : public BaseServerProgressNode {
 public:
  std::map<std::string, std::string> IconAchievementDict() const override;
  std::optional<std::map<std::string, lv::DateTimeOffset>> ReleaseDateDict() const override;
  std::string IconKeyStringFormat() const override { return "npc/{0}.png"; }
};

class BaseServerProgress : public BaseSectionEvent {
 public:
  // Makes a node under the list's content (the layout's template).
  std::function<BaseServerProgressNode*(lv::engine::Transform* content)> nodeTemplate;
  lv::engine::Ref<lv::engine::Transform> scrollContent;
  std::map<std::uint32_t, AchievementManager::MasterPtr> masterDatas;
  std::vector<AchievementManager::DataPtr> achievementDatas;
  lv::OrderedMap<std::string, std::vector<ServerProgressPair>> groupAcievementDatas;
  std::vector<lv::engine::Ref<BaseServerProgressNode>> progressNodes;

  virtual AchievementCategory GetAchievementCategory() const = 0;
  lv::engine::Task<void> ShowEvent() override;
  void Dispose() override;

  static lv::engine::Task<void> TryGetDataAndSetupNode(lv::engine::Ref<BaseServerProgress> self);
  void GroupDatasEvent();
  void CreateAchievementProgressNodes();

  template <class Page, class Node>
  static Page* MakePage(const std::string& name);
};

class DecorateSandPagodas : public BaseServerProgress {
 public:
  AchievementCategory GetAchievementCategory() const override { return AchievementCategory{}; }
  TooltipType GetTooltipType() const override;
};

class SongkranParade : public BaseServerProgress {
 public:
  AchievementCategory GetAchievementCategory() const override { return AchievementCategory{}; }
};

// A node's widgets under its root (the sample layout).
void FillServerProgressNode(BaseServerProgressNode* node);
// The sample page of the pagodas (section 38); the parade has no section of its own here.
void RegisterServerProgressTemplates();

}  // namespace Lumaville::Event

#include "event/framework/event_page_templates.hpp"

namespace Lumaville::Event {

template <class Page, class Node>
Page* BaseServerProgress::MakePage(const std::string& name) {
  Page* page = EventPageTemplates::MakeSectionPage<Page>(name);
  page->scrollContent = EventPageTemplates::MakeObject("Content", page->transform())->transform();
  page->nodeTemplate = [](lv::engine::Transform* content) -> BaseServerProgressNode* {
    Node* node = EventPageTemplates::MakeObject("Node", content)->AddComponent<Node>();
    FillServerProgressNode(node);
    return node;
  };
  return page;
}

}  // namespace Lumaville::Event
