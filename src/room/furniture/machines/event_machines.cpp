/*
 * Runs machines that send the player to a navigation node and hold them there until LeaveManual. A
 * tap reads settings by index from the item function, builds the panel's data and goes through
 * OpenFor, with a callback that lets the player go. The gachapon puts a purchase in between, whose
 * confirm, cancel and completion callbacks steer the machine. The decorations also choose their
 * model on Init, after an awaited read of achievement progress. Callbacks and coroutines hold Ref
 * handles and check them on use, because the piece can disappear while a panel is open or a read
 * is pending.
 */
#include "room/furniture/machines/event_machines.hpp"

#include <charconv>
#include <utility>

#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "data/achievement_category_names.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/room_town.hpp"
#include "social/community/gift_const.hpp"
#include "social/community/gift_screen.hpp"
#include "store/confirm_shop.hpp"
#include "store/purchase_item_data.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/characters/main_character_control.hpp"

namespace Lumaville {

namespace {

// A machine without an item function gives an empty text for every index, so the callers need no
// check of their own.
std::string ValueOf(const FurnitureInteraction& machine, std::int32_t index) {
  return machine.itemFunction ? machine.itemFunction->GetValue(index) : std::string();
}

// The whole text must be a number that fits: "12" gives 12, while "12a", an empty text or an
// overflowing one gives 0. The sand pagoda relies on this, since group 0 is refused later.
std::int32_t WholeNumber(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && last == end ? value : 0;
}

// The local character's forward loop of that animation, shown to the others.
void PlayForward(AvatarAnimationType type) {
  const std::string animation = DefaultAnimation::GetForwardAnimationId(type, AvatarAnimationSubtype::None);
  MainCharacterControl::PlayerLoopAnimationAndSendMessage(animation, animation, true);
}

// Opens the node and hands it to `fill`; without a navigator the player is let go at once.
void OpenFor(FurnitureInteraction& machine, Node node, std::function<void(NavigationNode*)> fill) {
  SceneNavigator* navigator = RoomTown::Navigator();
  if (navigator == nullptr) {
    lv::engine::Debug::LogWarning(std::string("No navigator opens ") + std::string(NodeName(node)) + " for a machine");
    // The fill function never runs on this path, so no panel would exist to call the player's
    // release later.
    machine.LeaveManual();
    return;
  }
  navigator->GoToNode(node, std::move(fill));
}

// The callback holds a Ref rather than the machine itself, so a panel closed after the piece is
// gone does nothing.
std::function<void()> LeaveOf(FurnitureInteraction& machine) {
  lv::engine::Ref<FurnitureInteraction> self(&machine);
  return [self] {
    if (FurnitureInteraction* interaction = self.Get()) interaction->LeaveManual();
  };
}

}  // namespace

// ---- ExchangeMachine

void ExchangeMachine::ActivateFurnitureAction() {
  const ExchangeType type = ParseExchangeType(ValueOf(*this, 0));
  const std::string shopId = ValueOf(*this, 1);
  FurnitureInteractEnterSendMessage(Furniture(), "");
  // This hook may be unset. The player is already held at the piece by then, so the early return
  // has to call LeaveManual itself.
  const auto fill = RoomTown::Own().fillExchangePanel;
  if (fill == nullptr) {
    lv::engine::Debug::LogWarning("No exchange panel opens for a machine");
    LeaveManual();
    return;
  }
  // The panel is filled later than this call, so the piece is captured as a Ref and resolved only
  // then; the settings travel as copies.
  lv::engine::Ref<BaseFurnitureObject> furniture(Furniture());
  std::function<void()> onClose = LeaveOf(*this);
  OpenFor(*this, Node::CraftMachine, [fill, furniture, shopId, type, onClose](NavigationNode* node) {
    fill(node, shopId, furniture.Get(), onClose, std::nullopt, type);
  });
}

// ---- GachaponMachine

void GachaponMachine::ActivateFurnitureAction() {
  // Kept in a field because the draw's effect needs the facing in OnBuyComplete, long after this
  // call has returned.
  faceDirection = ValueOf(*this, 2);
  PurchaseItemData purchase = MakePurchase();
  OpenFor(*this, Node::ConfirmShop, [purchase](NavigationNode* node) {
    if (auto* confirm = dynamic_cast<ConfirmShop*>(node)) confirm->SetShopData(purchase);
  });
}

// Ties the purchase's three outcomes to this machine through a Ref. Cancelling releases the player
// directly, confirming starts the work animation and keeps them, and completion goes to
// OnBuyComplete, which releases them on success and on failure.
PurchaseItemData GachaponMachine::MakePurchase() {
  const BaseFurnitureObject* furniture = Furniture();
  const std::string machineItemId = furniture != nullptr ? furniture->ItemId : std::string();
  lv::engine::Ref<GachaponMachine> self(this);
  PurchaseItemData purchase(
      ShopType::GachaMachineShop, std::string(), PurchaseItemData::ItemCounts{{machineItemId, 1}},
      [self](const PurchaseCallbackParam& param) {
        if (GachaponMachine* machine = self.Get()) machine->OnBuyComplete(param);
      },
      TooltipType::Unknown, GachaponRules::GetDetailType(machineItemId));
  purchase.OnConfirmPurchase = [self] {
    if (GachaponMachine* machine = self.Get()) machine->OnConfirmPurchase();
  };
  purchase.OnCancelPurchase = LeaveOf(*this);
  return purchase;
}

// Does not let the player go: the hold lasts until the purchase reports back through
// OnBuyComplete.
void GachaponMachine::OnConfirmPurchase() {
  FurnitureInteractEnterSendMessage(Furniture(), GachaponRules::PROCESS_KEY);
  PlayForward(AvatarAnimationType::Work);
}

void GachaponMachine::OnBuyComplete(const PurchaseCallbackParam& param) {
  if (!param.IsSuccess) {
    LeaveManual();
    return;
  }
  // One tier drives both the animation and the effect. Result "4" with facing "L" gives Cheer and
  // "041_gashapon_machine_04_L" at the left position; a text that is no number counts as tier 1,
  // so Sad and the first effect.
  const std::int32_t tier = GachaponRules::GetTier(param.ResultText);
  PlayForward(GachaponRules::GetAnimationType(tier));
  FurnitureInteractParticleSendMessage(Furniture(), GachaponRules::GetParticleName(tier, faceDirection),
                                       GachaponRules::GetVfxPosition(faceDirection), lv::engine::Vector3::one(),
                                       std::string(), GachaponRules::GachaParticleDelay);
  // The effect's delay of 2.5 travels with its message and nothing here waits for it, so the idle
  // message and the release follow within the same call.
  FurnitureInteractEnterSendMessage(Furniture(), IDLE_KEY);
  LeaveManual();
}

// ---- EventDecoration

void EventDecoration::Init() {
  FurnitureInteraction::Init();
  // Not awaited: Init returns while the progress may still be loading, and the model changes
  // whenever the read completes.
  ShowDecor(lv::engine::Ref<EventDecoration>(this)).Forget();
}

// Static with the Ref as a parameter, so the coroutine's frame owns a handle it can check instead
// of a bare this. The overrides take their own Ref before they wait.
lv::engine::Task<void> EventDecoration::ShowDecor(lv::engine::Ref<EventDecoration> self) {
  EventDecoration* decoration = self.Get();
  if (decoration == nullptr) co_return;
  co_await decoration->ShowDecorByProgress();
}

// The result is false as well when the piece is gone, and otherwise it is whatever the model setup
// reports.
bool EventDecoration::ApplyLevelDecorate(const std::string& masterId) {
  BaseFurnitureObject* furniture = Furniture();
  if (furniture == nullptr) return false;
  const std::shared_ptr<const AssetData3D> asset =
      RoomTown::Database().ItemDataContainer().Get3DAssetDataByMasterItemId(masterId);
  shownLevel_ = masterId;
  if (asset == nullptr) {
    lv::engine::Debug::LogWarning("The decoration level " + masterId + " has no model");
    return false;
  }
  return FurnitureSetup::SetupModelFurnitureByAsset3D(*asset, furniture);
}

void EventDecoration::ActivateFurnitureAction() {
  FurnitureInteractEnterSendMessage(Furniture(), "");
  // Built before the node opens and captured by value, so filling the panel does not touch the
  // decoration.
  std::vector<std::string> payload = GiftPayload();
  std::function<void()> onClose = LeaveOf(*this);
  OpenFor(*this, Node::Gift, [payload, onClose](NavigationNode* node) {
    if (auto* panel = dynamic_cast<GiftScreen*>(node))
      panel->Init(GiftConst::eGiftTarget::EventExchange, onClose, payload);
  });
}

// ---- GoldenPie

std::vector<std::string> GoldenPie::GiftPayload() const {
  // The entries are read by position, so their order must hold: category name, group count, item
  // values 0 and 1, the three names for sending, then the source. SandPagoda fills the same slots.
  return {std::string(AchievementCategoryName(AchievementCategory::EventGoldenPie2506)),
          std::to_string(GroupCount),
          ValueOf(*this, 0),
          ValueOf(*this, 1),
          "confirm_send_pineapple",
          "send_pineapple_success",
          "send_pineapple",
          GiftSourceServer};
}

lv::engine::Task<void> GoldenPie::ShowDecorByProgress() {
  // Taken before the wait; after it only the checked pointer may be used, because this may no
  // longer exist.
  lv::engine::Ref<GoldenPie> self(this);
  if (BaseFurnitureObject* furniture = Furniture()) {
    // Hidden ahead of the read, so the piece's own model is not seen while the progress is still
    // loading.
    if (auto* renderer = furniture->GetComponentInChildren<lv::engine::MeshRenderer>(true)) renderer->enabled = false;
  }
  const auto read = RoomTown::Own().achievementProgress;
  if (read == nullptr) co_return;
  const std::vector<RoomKinds::Progress> active = co_await read(AchievementCategory::EventGoldenPie2506);
  GoldenPie* pie = self.Get();
  if (pie == nullptr || active.empty()) co_return;
  // The first active entry alone decides. A stat of 250000 passes 0 and 200000 but not 500000,
  // which gives "fid00640__".
  pie->ApplyLevelDecorate(EventDecorLevels::GoldenPieModel(active.front().stat));
}

// ---- SandPagoda

std::vector<std::string> SandPagoda::GiftPayload() const {
  return {std::string(),
          std::to_string(GroupCount),
          ValueOf(*this, 0),
          ValueOf(*this, 1),
          "confirm_send_calendula",
          "send_calendula_success",
          "send_calendula",
          GiftSourceServer};
}

lv::engine::Task<void> SandPagoda::ShowDecorByProgress() {
  lv::engine::Ref<SandPagoda> self(this);
  const auto read = RoomTown::Own().achievementProgress;
  if (read == nullptr) co_return;
  const std::vector<RoomKinds::Progress> active = co_await read(AchievementCategory(0));
  SandPagoda* pagoda = self.Get();
  if (pagoda == nullptr) co_return;
  // Item value 1 is the group, counted from 1. With nine active achievements, group 2 takes
  // positions 3, 4 and 5.
  const std::int32_t group = WholeNumber(ValueOf(*pagoda, 1));
  const std::optional<std::vector<std::size_t>> positions = EventDecorLevels::SandPagodaPositions(active.size(), group);
  // A group outside the list has no thresholds: the model stays as it is.
  if (!positions) co_return;
  std::vector<std::int32_t> thresholds;
  std::int32_t progress = 0;
  for (std::size_t position : *positions) {
    thresholds.push_back(active[position].target);
    // Overwritten on each pass, so the stat of the group's last achievement is measured against
    // all three targets. With targets 10, 50 and 100, a stat of 60 selects the second level, and a
    // stat of 5 selects none.
    progress = active[position].stat;
  }
  const std::optional<std::string> model = EventDecorLevels::LevelModel(progress, thresholds, EventDecorLevels::SandPagodaLevels);
  if (model) pagoda->ApplyLevelDecorate(*model);
}

}  // namespace Lumaville
