#pragma once
// The recipe information of a craft or exchange recipe: one condition line per resource (its item
// or currency, the amount owned against the amount needed, green when met and grey when not, the
// lock mark of a locked item) and whether the whole recipe can be made. Each build re-reads the
// inventory and the wallet. CraftItemInfo is the item block of a recipe list (the book, the
// exchange shop): the block, the lines, the success rate and the lock of an unknown recipe.
// Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "store/shop/base_item_info.hpp"

namespace lv::engine {
class Transform;
class GameObject;
}  // namespace lv::engine

namespace Lumaville {

// What one condition line shows.
struct CraftCondition {
  std::string itemId;
  std::string name;        // the localized item name, or the currency's text; empty otherwise
  std::string amountText;  // "owned/need", or "x" and the need
  std::optional<lv::engine::Color> amountColor;  // set with the owned amount only
  std::int64_t owned = 0;
  std::int64_t need = 0;
  bool isLocked = false;
  bool isCurrency = false;
  bool isPassCondition = false;
};

// One resource against the player's inventory and wallet (ApplyConditionData): an item counts
// its owned amount and lock mark, a currency whose id names a CurrencyType its wallet amount
// (short currency format), anything else 0. Met: not locked and owned >= need. A currency id that
// is no CurrencyType name keeps the default amount text and is never met.
CraftCondition ApplyConditionData(const BaseReward& resource, bool showConditionAmount);

inline constexpr lv::engine::Color kConditionMetColor{0, 1, 0, 1};
inline constexpr lv::engine::Color kConditionUnmetColor{0.5f, 0.5f, 0.5f, 1};

// One line: its texts and its lock mark.
class CraftConditionNode {
 public:
  lv::engine::Ref<lv::engine::GameObject> root;
  lv::engine::Ref<lv::engine::ui::Image> iconImage;  // optional: the item's or currency's picture
  lv::engine::Ref<lv::engine::ui::Text> nameText;    // optional
  lv::engine::Ref<lv::engine::ui::Text> amountText;  // the value text
  lv::engine::Ref<lv::engine::GameObject> lockObject;  // optional
  lv::engine::Ref<lv::engine::GameObject> equipObject;  // optional

  void InitializeCraftResourceCondition(const BaseReward& resourceCondition, bool isEquipResource, bool showConditionAmount,
                                        bool& isPassCondition);
  void SetLockObject(bool isLocked);
  const CraftCondition& Condition() const { return condition_; }

 private:
  CraftCondition condition_;
};

class CraftRecipeInfoNode {
 public:
  // The height of a line: its picture, its name at the left and the amounts at the right.
  static constexpr float kLineHeight = 52;
  static constexpr float kLineWidth = 600;

  lv::engine::Ref<lv::engine::Transform> craftConditionContainer;

  void InitResources(std::vector<BaseReward> resources) { craftResources_ = std::move(resources); }
  // Rebuilds the lines, one per resource in order; true when every condition is met (an empty
  // recipe always is).
  bool GenerateConditionNode(bool showOwnAmount);
  void CreateConditionNode(const BaseReward& condition, bool showOwnAmount, bool& canBeCrafted);
  void ClearConditionNode();
  // Places the lines' container at POSITION from its parent's top left, SIZE large, and stacks its
  // lines one under the other from its top.
  void StackLinesDown(lv::engine::Vector2 position, lv::engine::Vector2 size);
  const std::vector<CraftConditionNode>& Lines() const { return nodeConditionList_; }
  const std::vector<BaseReward>& Resources() const { return craftResources_; }

 private:
  std::vector<BaseReward> craftResources_;
  std::vector<CraftConditionNode> nodeConditionList_;
};

class CraftItemInfo : public BaseItemInfo {
 public:
  CraftRecipeInfoNode craftRecipeInfoNode;
  lv::engine::Ref<lv::engine::GameObject> rateObject;
  lv::engine::Ref<lv::engine::ui::Text> rateText;
  lv::engine::Ref<lv::engine::GameObject> lockObject;  // optional

  void InitResources(std::vector<BaseReward> resources) { craftRecipeInfoNode.InitResources(std::move(resources)); }
  bool GenerateConditionNode() { return craftRecipeInfoNode.GenerateConditionNode(true); }
  void ShowLockObject();
  // "Success : <b>{0: 0}%</b>" with the rate x 100.
  void ShowRate(float rate);
  void ClearItemInfo() override;

  static std::string RateText(float rate);
  void BuildCraftInfo(lv::engine::Transform* at);
};

}  // namespace Lumaville
