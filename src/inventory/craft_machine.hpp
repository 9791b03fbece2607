#pragma once
// CraftMachine (node CraftMachine): the exchange panel of a machine. Its title is the machine's
// item name; a club craft machine (a shop id that starts with "craft_machine") lists its advanced
// craft recipes, and choosing one sets it into the machine ("club_advanced_craft_set"): the
// machine's new state is stored, the panel closes, the others see the machine fill and the
// advanced craft panel opens on it. Closing the panel runs the opener's close action once. Main
// thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "room/furniture/machines/machine_rules.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class BaseFurnitureObject;
struct RawAdvanceCraftData;

class CraftMachine : public NavigationNode {
 public:
  static constexpr std::string_view ClubMachinePrefix = "craft_machine";

  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::ui::Text> shopText;
  lv::engine::Ref<lv::engine::Transform> recipeList;

  void SetExchangeMachineData(std::string shopId, BaseFurnitureObject* furniture, std::function<void()> onClose,
                              std::optional<std::vector<const RawAdvanceCraftData*>> recipes, ExchangeType type);
  // Sets the recipe at that place of the list into the machine (not awaited); nothing while a
  // choice is being sent or for a place outside the list.
  void ChooseRecipe(std::size_t index);

  const std::string& ShopId() const { return shopId_; }
  ExchangeType Type() const { return type_; }
  bool IsClubMachine() const { return isClubMachine_; }
  const std::vector<const RawAdvanceCraftData*>& Recipes() const { return recipes_; }
  const std::string& Title() const { return title_; }

  void WhenClose() override;

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> SetRecipeAsync(lv::engine::Ref<CraftMachine> self, lv::engine::Ref<BaseFurnitureObject> furniture,
                                               std::string itemId);
  void RunClose();

  std::string shopId_;
  std::string title_;
  ExchangeType type_ = ExchangeType::Default;
  bool isClubMachine_ = false;
  bool choosing_ = false;
  lv::engine::Ref<BaseFurnitureObject> furniture_;
  std::vector<const RawAdvanceCraftData*> recipes_;
  std::function<void()> onCloseShop_;
};

}  // namespace Lumaville
