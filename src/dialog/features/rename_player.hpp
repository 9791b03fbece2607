#pragma once
// The rename screens: RenamePlayer (node RenamePlayer) gives the player's character a new name and
// RenameClub (node RenameClub) the player's club, each for one rename ticket when the player holds
// one, else for the server configuration's cost. The name box filters and checks the name; the
// world renames and answers with the changed player state. Main thread only.
#include <optional>
#include <string>

#include "avatar/creation/character_name_input.hpp"
#include "data/base_reward.hpp"
#include "engine/tasks.hpp"
#include "net/network_api.hpp"
#include "player/reward_set_data.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine::ui {
class Button;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

class RenamePlayer : public NavigationNode {
 public:
  CreateCharacter::CharacterNameInput nameInput;
  lv::engine::Ref<lv::engine::ui::Button> okButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  // The ticket or the currency cost, as its label shows it.
  lv::engine::Ref<lv::engine::ui::Text> costDisplay;
  bool hasTicket = false;
  bool isTicketLocked = false;

  virtual const std::optional<BaseReward>& renameTicket() const;
  virtual const std::optional<BaseReward>& renameCost() const;
  virtual eNetworkApi api() const { return eNetworkApi::RpcRenamePlayer; }
  virtual bool CheckNameNotChange(const std::string& newName) const;
  // The world's answer; none when the request failed (the request layer has told the player).
  virtual lv::engine::Task<std::optional<CommonResponse>> SendRequestRenameAsync(std::string newName);
  virtual lv::engine::Task<void> OnRenameSuccess(CommonResponse result, std::string newName);

  void WhenOpen() override;
  void SetupButtons();
  void SetupUI();
  bool HasRenameTicket();
  void Rename();
  lv::engine::Task<void> TryRenameAysnc();
  bool CanRename(std::string& newName);
  // The current map again, at the same place; the node closes when the travel has finished.
  void RejoinMatch();

  // The screens' templates, by node.
  static void RegisterTemplates();
  // The label of the cost widget: "x1 eis00002__" for a ticket, "100 currency02" for a cost.
  static std::string CostLabel(const std::optional<BaseReward>& reward);

 private:
  bool buttonsSet_ = false;
};

class RenameClub final : public RenamePlayer {
 public:
  const std::optional<BaseReward>& renameTicket() const override;
  const std::optional<BaseReward>& renameCost() const override;
  eNetworkApi api() const override { return eNetworkApi::RpcRenameClub; }
  bool CheckNameNotChange(const std::string& newName) const override;
  lv::engine::Task<std::optional<CommonResponse>> SendRequestRenameAsync(std::string newName) override;
  lv::engine::Task<void> OnRenameSuccess(CommonResponse result, std::string newName) override;
};

}  // namespace Lumaville
