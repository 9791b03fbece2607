/*
 * Builds the screen of location buttons and gives each one a fee check for the zone the player
 * picks. Awake creates the buttons and Initialize, which relies on that list being filled, hands
 * them a callback over one shared copy of the fee table. The callback looks the zone up, tests its
 * costs on the client and then awaits the zone's action, MultiverseWarp, which asks the server to
 * charge. The bool that comes back says whether the travel may go on.
 */
#include "world/travel/multiverse_travel.hpp"

#include <cstdint>
#include <exception>
#include <memory>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "data/reward_type.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "protocol/request_records.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "world/change_segment_button.hpp"

namespace Lumaville::Travel {

namespace {

// The buttons of the screen, in order.
constexpr LocationType kLocations[] = {LocationType::Downtown, LocationType::Onsen,  LocationType::Wonderland,
                                       LocationType::MyRoom,   LocationType::MyClub, LocationType::CouplesRoom};

}  // namespace

// The fee is read once, when the screen object is built, so a later configuration change shows up
// only in a new screen. The zone is entered even with an empty cost list, which keeps
// MultiverseWarp in its path.
MultiverseTravel::MultiverseTravel() {
  std::vector<BaseReward> costs;
  if (const std::optional<BaseReward>& fee = Config::MultiverseTravelCost()) costs.push_back(*fee);
  changeLocationCosts.emplace(std::string(kFeeZoneId), ZoneCost{std::move(costs), &MultiverseTravel::MultiverseWarp});
}

void MultiverseTravel::Awake() {
  auto* root = gameObject();
  if (root->GetComponent<lv::engine::RectTransform>() == nullptr) root->AddComponent<lv::engine::RectTransform>();
  canvas = root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  root->AddComponent<lv::engine::ui::GraphicRaycaster>();
  // The title over the places' buttons, three to a row in the screen's middle; the close cross in
  // the top right corner.
  lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", "multiverse_travel", root->transform(), 48);
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(title->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 260}, {1000, 80});
  auto* close = lv::engine::GameObject::Create("Close", root->transform());
  setting_page::Place(close->AddComponent<lv::engine::RectTransform>(), {1, 1}, {-30, -30}, {96, 96});
  close->AddComponent<lv::engine::ui::Image>();
  closeButton = close->AddComponent<lv::engine::ui::Button>();
  auto* list = lv::engine::GameObject::Create("Locations", root->transform());
  setting_page::Fill(list->AddComponent<lv::engine::RectTransform>());
  constexpr float kColumnStep = 380;
  constexpr float kRowStep = 170;
  int index = 0;
  for (LocationType type : kLocations) {
    ChangeSegmentButton* button = ChangeSegmentButton::Create(type, list->transform());
    // The column runs over -1, 0 and 1 so that each row is centred. Index 0 lands at (-380, 90),
    // and index 5, in column 1 and row 1, at (380, -80).
    const float column = static_cast<float>(index % 3) - 1;
    const float row = static_cast<float>(index / 3);
    setting_page::Place(button->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f},
                        {column * kColumnStep, 90 - row * kRowStep}, {320, 120});
    changeSegmentButtons.push_back(button);
    ++index;
  }
}

void MultiverseTravel::Initialize() {
  // The buttons share one immutable copy, and the callbacks capture that pointer instead of this,
  // so they stay valid after the screen is destroyed. Changes made to changeLocationCosts after
  // this point do not reach them.
  auto table = std::make_shared<const CostTable>(changeLocationCosts);
  for (ChangeSegmentButton* button : changeSegmentButtons) {
    if (button == nullptr) continue;
    button->CanChangeLocationByZoneId = [table](std::string zoneId) { return CheckZone(table, std::move(zoneId)); };
  }
}

// Copies the table on each call, because the returned task may still be running when this object
// is gone.
lv::engine::Task<bool> MultiverseTravel::CanChangeLocationByZoneId(std::string zoneId) const {
  return CheckZone(std::make_shared<const CostTable>(changeLocationCosts), std::move(zoneId));
}

// Both parameters are taken by value so that they live in the coroutine's own frame; a reference
// could dangle across the wait.
lv::engine::Task<bool> MultiverseTravel::CheckZone(std::shared_ptr<const CostTable> table, std::string zoneId) {
  const auto entry = table->find(zoneId);
  if (entry == table->end()) co_return true;
  // Tested before the action, so the server is not asked to charge a player who fails the check
  // here.
  if (!CheckCost(entry->second.first)) co_return false;
  // The reference points into the table, which the table parameter keeps alive until the awaited
  // action has finished.
  const ZoneAction& action = entry->second.second;
  if (!action) co_return true;
  const bool taken = co_await action(std::move(zoneId));
  co_return taken;
}

// Stops at the first cost that fails, so later ones are not looked at. An empty list passes, and
// so does a cost that is neither currency nor item, since no branch tests it.
bool MultiverseTravel::CheckCost(const std::vector<BaseReward>& costs) {
  for (const BaseReward& cost : costs) {
    const std::uint32_t kind = cost.RewardClassType();
    if (kind == RewardType::Currency) {
      CurrencyType currency{};
      if (!PlayerHub::Wallet().IsEnoughWallet(cost, currency, true)) return false;
    } else if (kind == RewardType::Item) {
      std::int32_t amount = 0;
      bool isLock = false;
      if (!PlayerData::Inventory.IsItemAvailable(cost.itemId, amount, isLock, true, true)) return false;
    }
  }
  return true;
}

lv::engine::Task<bool> MultiverseTravel::MultiverseWarp(std::string zoneId) {
  MultiverseWarpRequest request{std::move(zoneId)};
  RpcOutcome<CommonResponse> answer =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(eNetworkApi::RpcMultiverseWarp, request, true);
  if (!answer.success) co_return false;
  // The world took the fee: the travel goes on whatever happens to the answer here.
  try {
    // The player's record is updated before the wallet display. If this call throws, the display
    // is not refreshed, but the result is still true because the charge has already been made.
    PlayerData::UpdatePlayerInfoData(answer.result.PlayerInfo, answer.result.RewardSetData);
    if (answer.result.RewardSetData) RewardSetDisplay::UpdateWallet(*answer.result.RewardSetData);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError(std::string("[MultiverseTravel] The answer of the warp could not be applied: ") + e.what());
  }
  co_return true;
}

void MultiverseTravel::RegisterScene(lv::engine::SceneManager& scenes) {
  // The screen object is created inside the callback, so its constructor reads the fee when the
  // scene is built and not at registration.
  scenes.RegisterScene(std::string(NodeName(Node::MultiverseTravel)), [](lv::engine::Scene&) {
    lv::engine::GameObject::Create("MultiverseTravel")->AddComponent<MultiverseTravel>();
  });
}

}  // namespace Lumaville::Travel
