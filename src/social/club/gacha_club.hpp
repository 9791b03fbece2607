#pragma once
// GachaClub (node GachaClub): the club's lucky draw, pulled by a member inside the own club's room,
// once or ten times, with the gacha's currency or its tickets. The prizes come back to the player
// through the reward notice; once it is confirmed each prize goes to the club's chat as an activity
// line, and a gacha with several guaranteed prizes says so when the club's guarantee target moved.
// Outside the own club both pulls are refused ("club_permission_gacha"). Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/lifetime.hpp"
#include "data/base_reward.hpp"
#include "data/gacha_data_container.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "net/gacha_response.hpp"
#include "player/activity_records.hpp"
#include "protocol/club_gacha_records.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class GameObject;
class SceneManager;
}

namespace Lumaville {

namespace Store {
class ShowCurrency;
}


// The draw's answer: the gacha answer; the club's record and reward set it also carries are not read here.
using GachaClubResponse = GachaResponse;

class GachaClub : public NavigationScene, public lv::core::WithLifetime {
 public:
  static constexpr std::int32_t MutipleTime = 10;
  static constexpr std::string_view BoxId = "club_gasha_01";

  lv::engine::Ref<Store::ShowCurrency> showCurrency;
  lv::engine::Ref<lv::engine::ui::Toggle> toggleMultiple;
  lv::engine::Ref<lv::engine::ui::Button> moonBuyButton;
  lv::engine::Ref<lv::engine::ui::Text> moonPriceText;
  lv::engine::Ref<lv::engine::ui::Button> tickeyBuyButton;
  lv::engine::Ref<lv::engine::ui::Image> ticketBuyIcon;
  lv::engine::Ref<lv::engine::ui::Text> ticketPriceText;
  lv::engine::Ref<lv::engine::ui::Button> rateInfoButton;
  lv::engine::Ref<lv::engine::ui::Button> gauranteeTargetButton;
  // Under the machine outside the player's own club room: who may pull here; optional.
  lv::engine::Ref<lv::engine::ui::Text> permissionText;

  const GachaCostData* gachaCostData = nullptr;
  GachaClubRequest gachaClubRequest;
  GachaMachineCount gachaCount;
  std::function<void()> RefreshTicketAmount;
  std::int64_t currentTicketAmount = 0;
  std::int32_t totalTicketCost = 0;
  bool isSelfClub = false;
  // What the last pull ended in, for the answer script.
  std::string lastReport;

  // Whether the screen still lives (a pull's answer may come after it closed).
  using lv::core::WithLifetime::AliveToken;

  // Reads the gacha's cost record and sets the screen up, once (the scene's start calls it).
  void Initialize() override;
  bool IsInitialized() const { return initialized_; }
  void SetPriceText(std::int64_t moonPrice, std::int32_t ticketPrice);
  void OnToggleValueChange(bool isOn);
  void OnClickMoonBuy();
  void OnClickTicketBuy();
  bool IsEnoughMoon();
  void ConfirmBuy(std::function<void()> pullAction);
  void SendRequestBuy();
  void UpdateAndShowReward(GachaClubResponse answer);
  void ShowRewardNotify(std::vector<BaseReward> rewards);
  void ShowRewardNotiAndSendClubLog(const std::vector<BaseReward>& rewards);
  static lv::engine::Task<void> RefreshGuaranteeTarget(lv::core::LifetimeToken alive, GachaClub* self);
  static lv::engine::Task<void> ShowGuaranteeTargetChanged(lv::core::LifetimeToken alive, GachaClub* self);

  // The screen's objects (the scene's root); RegisterScene names the scene after the node.
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterScene(lv::engine::SceneManager& scenes);

 private:
  static lv::engine::Task<void> SetUpDetailButtons(lv::core::LifetimeToken alive, GachaClub* self);
  static lv::engine::Task<void> Pull(lv::core::LifetimeToken alive, GachaClub* self, GachaClubRequest request);
  bool CanPullHere() const;
  bool initialized_ = false;
};

}  // namespace Lumaville
