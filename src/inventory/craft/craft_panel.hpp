#pragma once
// CraftPanel (node Craft): the screen on which the player crafts. The material list, the six-slot
// table, the result list that shows what the laid materials make (an unknown recipe on offer as a
// "??????" silhouette) and the three boosts. Materials go on the table by a tap or a drop on a
// slot; a tap on a filled slot takes its unit back; the selected result is crafted after the
// confirmation (a full bag category stops it first with "noti_cap_max"). ConfirmCraft sends
// "craft" with the boosts; the answer goes into the player state, and the outcome plays: the
// overlay blocks input for 2.5 s, the picture is revealed (success) or hidden (failure), the banner
// plays for 1 s, the reward shows and the panel is reset. Closing the panel cancels a pending
// outcome. The book button swaps the craft half for the craft book and back; a recipe confirmed in
// the book fills the table with its resources. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/item/craft_data.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "inventory/craft/craft_parts.hpp"
#include "protocol/craft_records.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class Tween;
}

namespace Lumaville {

class CraftBookPanel;
class CraftResource;
struct CategoryData;
struct CraftItemButtonData;
struct RawItemData;
struct RewardSetData;

// The craft request: the boosts chosen, "craft" sent, the answer merged into the player state.
class ConfirmCraft {
 public:
  static constexpr std::int64_t maxCandy = 100;
  using CraftRequest = ::Lumaville::CraftRequest;
  using OnFinish = std::function<void(bool isSuccess, std::shared_ptr<RewardSetData> reward)>;

  // The request as sent: candyCost is the owned candy (0 to 100) with the candy boost, else 0.
  static CraftRequest MakeRequest(std::string itemId, bool userStar, bool userMoon, bool userCandy);
  // No answer: onFinish(false, none) and the player state untouched. An answer: merged, the
  // analytics event "Craft" logged, onFinish(isSuccess, rewardSet).
  static lv::engine::Task<void> SendConfirmCraft(std::string itemId, bool userStar, bool userMoon, bool userCandy,
                                                 OnFinish onFinish);
};

// A line particle of the outcome: sent along the spline through its path's points (1.5 s,
// in-circular), it plays its hit particle and hides once it stands on the path's end.
struct CraftLineParticle {
  static constexpr float moveSeconds = 1.5f;

  lv::engine::Ref<lv::engine::GameObject> lineParticle;
  lv::engine::Ref<lv::engine::GameObject> hitParticle;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> transformPath;  // the ordered point objects
  std::vector<lv::engine::Vector3> linePaths;                          // their positions
  lv::engine::Vector3 lineEndPos{};
  std::shared_ptr<lv::engine::Tween> moveSequence;
  bool isMoving = false;

  // The point objects' positions, in order; the last is the end point.
  void ReadPath();
  // Shows the line particle on the path's first point and moves it along the rest.
  void Send();
  // Ends a move and hides the line particle.
  void Stop();
  // Once the moving particle stands on the end point: the hit particle plays, the line hides.
  void CheckArrival();
};

class CraftPanel : public NavigationNode {
 public:
  static constexpr std::int64_t delayCraft = 2500;
  // The side of a table slot on the panel.
  static constexpr float kSlotSize = 160;
  static constexpr std::int64_t delayAnimation = 1000;
  static constexpr std::string_view successAnimationName = "banner_craft_success";
  static constexpr std::string_view failedAnimationName = "banner_craft_fail";

  lv::engine::Ref<CraftResource> craftResourcePanel;
  CraftTable craftTablePanel;
  CraftResult craftResultPanel;
  CraftCurrencyController craftCurrencyController;
  lv::engine::Ref<lv::engine::ui::Button> confirmCraftButton;
  lv::engine::Ref<lv::engine::GameObject> craftPanelObject;      // the craft half
  lv::engine::Ref<lv::engine::GameObject> craftBookPanelObject;  // the book half
  lv::engine::Ref<lv::engine::ui::Button> openCraftBookPanelButton;
  lv::engine::Ref<CraftBookPanel> craftBookPanel;
  lv::engine::Ref<lv::engine::GameObject> craftStart;
  lv::engine::Ref<lv::engine::GameObject> craftSuccess;
  lv::engine::Ref<lv::engine::GameObject> craftFailed;
  lv::engine::Ref<lv::engine::ui::Text> bannerText;  // the banner animation playing ("" between)
  CraftLineParticle starRingLine;  // sent on a failure
  CraftLineParticle candyLine;     // sent on a success

  void WhenOpen() override;
  void WhenClose() override;
  void Update() override;

  void InitPanel();
  void OnSelectCraftResource(const CraftItemButtonData& data);
  void SetCurrentDragItem(std::optional<std::string> itemId);
  void OnSelectCraftResultSlot(const CraftData& data);
  void ReturnItem(const RawItemData& raw);
  bool OnDropItemOnSlot();
  void OnSelectCraftResourcesOnCraftBook(const std::vector<BaseReward>& resources);
  // The craft half and the book half change places; the book opens when it is shown.
  void SwapPanel();
  bool IsBookShown() const;
  void AddItemToSlot(const RawItemData& raw);
  // One unit of the item off the material list.
  void RemoveItemFromInventory(const CategoryData& categoryData, const std::string& itemId);
  void ClearCraftSlot();
  void ResetCraftPanel();
  void ShowConfirmCraft();
  void SendConfirmCraft();
  void OnCraftFinish(bool success, std::shared_ptr<RewardSetData> rewardSetData);
  void StopLoop();

  bool isUseMoonShard() const { return craftCurrencyController.IsUseMoonShard(); }
  bool isUseCandy() const { return craftCurrencyController.IsUseCandy(); }
  bool isUseStar() const { return craftCurrencyController.IsUseStar(); }
  const std::vector<std::string>& SlotTableDataList() const { return slotTableDataList_; }
  const std::shared_ptr<const CraftData>& CurrentSelectCraftData() const { return currentSelectCraftData_; }
  // The outcomes shown so far, in order: "success ITEM" or "failure ITEM".
  const std::vector<std::string>& Outcomes() const { return outcomes_; }
  bool IsCrafting() const { return crafting_; }
  bool IsInitialized() const { return initialized_; }

  // The open panel, or none.
  static CraftPanel* Current();
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> SendCraftAsync(lv::engine::Ref<CraftPanel> self, std::string itemId, bool star, bool moon,
                                               bool candy);
  static lv::engine::Task<void> ResultStep(lv::engine::Ref<CraftPanel> self, bool success,
                                           std::shared_ptr<RewardSetData> rewardSet, lv::engine::CancellationToken token);
  void RebuildResults();

  std::vector<std::string> slotTableDataList_;
  std::shared_ptr<const CraftData> currentSelectCraftData_;
  std::optional<std::string> currentDragItemId_;
  std::optional<lv::engine::CancellationTokenSource> cancelUpdatePanel_;
  std::vector<std::string> outcomes_;
  std::string craftingItemId_;
  bool crafting_ = false;
  bool initialized_ = false;
  bool opened_ = false;
  bool pathsRead_ = false;
};

}  // namespace Lumaville
