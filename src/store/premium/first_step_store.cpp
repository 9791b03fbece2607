/*
 * Works out which starter pack the player is to be offered next and runs the panel that sells the
 * packs one after another. CheckProgress is the common source: the static checks, the panel's
 * start and the step after a purchase ask it for the current pack. Open builds the panel, whose
 * start leads to Display or to the closing alert; the next button leads through OpenStepDetail to
 * OnPackObtained, which shows the following pack or closes. The chain and its built flag are
 * static, so the panel and the checks share them. The tasks hold a Ref and look the panel up again
 * after a wait, because it may close meanwhile.
 */
#include "store/premium/first_step_store.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "core/main_game_message.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "localization/localization_system.hpp"
#include "store/premium/store_utils.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/quest_records.hpp"
#include "player/reward_set_data.hpp"
#include "store/iap_purchases.hpp"
#include "store/in_app_purchase_store.hpp"
#include "store/premium/shop_stores.hpp"
#include "store/store_town.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Store {

std::vector<const StoreProductRawData*> FirstStepStorePanel::validProducts;
// Kept apart from the list because a built chain may be empty: the flag tells that case from a
// chain not built yet.
bool FirstStepStorePanel::isInitialized = false;

namespace {

UIAlertPopupData FirstStepAlert(const std::string& titleKey, const std::string& messageKey) {
  UIAlertPopupData popup;
  if (!titleKey.empty()) popup.title = LocalizationSystem::GetText(titleKey);
  popup.message = LocalizationSystem::GetText(messageKey);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.canClose = false;
  return popup;
}

}  // namespace

// Both outputs are cleared first, so a false return leaves no id of an earlier call behind.
bool FirstStepStorePanel::CheckProgress(std::string& bannerId, std::string& productId) {
  bannerId.clear();
  productId.clear();
  const std::vector<const StoreProductRawData*>* products = nullptr;
  const bool listed = StoreTown::Database().StorePurchaseContainer().GetIapProductsByShopId(ShopId, products) &&
                      products != nullptr && !products->empty();
  // The chain holds rows of the store's data: data loaded again since it was built builds it again
  // (its rows are compared, never read, until they are found among the rows loaded now).
  if (isInitialized && (!listed || std::any_of(validProducts.begin(), validProducts.end(), [products](const StoreProductRawData* kept) {
                          // Rows are matched by address. This runs only when the shop is listed,
                          // so products is not null here.
                          return std::find(products->begin(), products->end(), kept) == products->end();
                        }))) {
    // Only the flag falls here; the stale pointers are cleared by the rebuild below before
    // anything reads them.
    isInitialized = false;
  }
  if (!isInitialized) {
    validProducts.clear();
    // The flag stays false on this way out, so the next call tries again once the shop has rows.
    if (!listed) return false;
    // Gender is read only while building: a later change shows after the next rebuild.
    const bool female = PlayerData::Info() == Gender::female;
    // The pack ids drive the outer loop, so the chain keeps their order whatever the order of the
    // shop's rows: rows listing pack024 before pack020 still give pack020, then pack024.
    for (std::string_view packId : female ? productStepFemale : productStepMale) {
      for (const StoreProductRawData* product : *products) {
        if (product->package.packId != packId) continue;
        if (product->package.enabled && BaseShopStore::IsProductAvailable(product->package)) validProducts.push_back(product);
        // The first row with the pack id decides: when it is disabled or unavailable the pack is
        // left out, and further rows with that id are not tried.
        break;
      }
    }
    isInitialized = true;
  }
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  const auto& limits = counts ? counts->PackageLimits : nullptr;
  for (const StoreProductRawData* product : validProducts) {
    // Without counters count stays null and the first pack of the chain is current. With pack020
    // at 1, pack022 at 0 and pack024 absent, pack020 is skipped and pack022 returned.
    const std::int32_t* count = limits ? limits->Find(product->package.limitKey) : nullptr;
    if (count != nullptr && *count != 0) continue;
    productId = product->ProductId;
    bannerId = product->package.imageId;
    return true;
  }
  return false;
}

bool FirstStepStorePanel::ShouldShowRecommendButtonMainPage() {
  std::string bannerId;
  std::string productId;
  return CheckProgress(bannerId, productId);
}

bool FirstStepStorePanel::CheckStepAvailable(std::string_view productId) {
  std::string bannerId;
  std::string current;
  // The order matters for an empty productId: without a current pack, current is empty too and
  // would compare equal.
  return CheckProgress(bannerId, current) && current == productId;
}

void FirstStepStorePanel::Reset() {
  isInitialized = false;
  // Emptying the list too makes ValidProducts empty at once; Initialize and OnClose drop only the
  // flag and leave the last chain readable until the next build.
  validProducts.clear();
}

const std::vector<const StoreProductRawData*>& FirstStepStorePanel::ValidProducts() { return validProducts; }

FirstStepStorePanel* FirstStepStorePanel::Current() {
  // One is open at a time: the one in the scene that is not closing.
  for (FirstStepStorePanel* panel : lv::engine::Object::FindObjectsOfType<FirstStepStorePanel>(true)) {
    // OnClose sets closed_ before it destroys the object, so a panel on its way out is passed over
    // and Open can build a new one.
    if (!panel->closed_) return panel;
  }
  return nullptr;
}

FirstStepStorePanel* FirstStepStorePanel::Open() {
  if (FirstStepStorePanel* open = Current()) return open;
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return nullptr;
  NavigatorCanvas* canvas = navigator->GetNavigatorCanvas();
  // Over the panels' area while it shows; else (no panel open) over the canvas itself, so that the
  // panel starts.
  lv::engine::Transform* parent = navigator->transform();
  if (canvas != nullptr && canvas->Content() != nullptr && canvas->Content()->gameObject()->activeInHierarchy()) {
    parent = canvas->Content();
  } else if (canvas != nullptr && canvas->gameObject()->activeInHierarchy()) {
    parent = canvas->transform();
  }
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create("FirstStepStorePanel", parent);
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  // The widgets first: the panel starts (and initialises) with them in place.
  root->SetActive(false);
  auto* panel = root->AddComponent<FirstStepStorePanel>();
  GameObject* picture = GameObject::Create("Banner", root->transform());
  picture->AddComponent<lv::engine::RectTransform>();
  panel->banner = picture->AddComponent<lv::engine::ui::Image>();
  // Gets its listener in Display, which knows the pack to open.
  panel->nextButton = setting_page::MakeButton("Next", root->transform());
  setting_page::MakeText("Text", panel->nextButton->transform())->SetText(LocalizationSystem::GetText("ok"));
  panel->closeButton = setting_page::MakeButton("Close", root->transform());
  setting_page::ArrangeUnplaced(rect);
  root->SetActive(true);
  return panel;
}

bool FirstStepStorePanel::OpenCurrentStep() {
  std::string bannerId;
  std::string productId;
  if (!CheckProgress(bannerId, productId)) {
    lv::engine::Debug::LogWarning("The first-step chain has no pack left to offer");
    return false;
  }
  return OpenStepDetail(productId);
}

bool FirstStepStorePanel::OpenStepDetail(const std::string& productId) {
  const StoreProductRawData* product = StoreTown::Database().StorePurchaseContainer().FindStoreProduct(productId);
  // An unknown product and a product without a card both end as an empty optional, so one check
  // covers them.
  const std::optional<StoreCard> card = product != nullptr ? StoreCard::FromStoreProduct(*product) : std::nullopt;
  if (!card) {
    lv::engine::Debug::LogWarning("The first-step pack " + productId + " has no card to show");
    return false;
  }
  // The panel is looked up when the reward is confirmed, not captured now: the one open at this
  // moment may be gone by then. With none open, the reward starts no further step.
  InAppPurchaseStore::ShowStoreProductDetail(*card, [](std::shared_ptr<RewardSetData> rewardSet) {
    if (FirstStepStorePanel* open = Current()) {
      OnPackObtained(lv::engine::Ref<FirstStepStorePanel>(open), std::move(rewardSet)).Forget();
    }
  });
  return true;
}

void FirstStepStorePanel::Initialize() {
  // Forces a rebuild, so the panel does not open on a chain that an earlier check built under
  // another gender or availability.
  isInitialized = false;
  std::string bannerId;
  std::string productId;
  const lv::engine::Ref<FirstStepStorePanel> self(this);
  if (CheckProgress(bannerId, productId)) {
    Display(self, std::move(bannerId), std::move(productId)).Forget();
  } else {
    AlertNoAvailablePackAndClose(self).Forget();
  }
}

// The ids are taken by value because the task outlives its caller's locals when it waits for the
// banner.
lv::engine::Task<void> FirstStepStorePanel::Display(lv::engine::Ref<FirstStepStorePanel> self, std::string bannerId,
                                                    std::string productId) {
  FirstStepStorePanel* panel = self.Get();
  if (panel == nullptr || panel->closed_) co_return;
  panel->productId_ = productId;
  lv::engine::Debug::Log("[FirstStepStorePanel] Showing the pack " + productId + " (banner " + bannerId + ")");
  // The next button leads to the shown pack at once: the banner loads behind it, and a banner that
  // is slow or missing must not leave the button on the previous pack or on nothing.
  if (lv::engine::ui::Button* next = panel->nextButton.Get()) {
    // Display runs again for each following pack; without this the old listener would stay and one
    // press would open both packs' details.
    next->onClick.RemoveAllListeners();
    next->onClick.AddListener([productId] { OpenStepDetail(productId); });
  }
  if (!bannerId.empty()) {
    panel->bannerId_ = bannerId;
    // The previous banner's pin is given up before the next is taken, so the panel holds at most
    // one.
    panel->ReleaseBanner();
    if (lv::services::content::ContentSystem::Current() != nullptr) {
      using Pin = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>;
      panel->pinAsset.emplace(Pin::LoadAssetAsync(lv::Format(BannerPathFormat, bannerId)));
      // The wait uses a copy: ReleaseBanner may empty the member while the banner loads.
      const Pin pin = *panel->pinAsset;
      const std::shared_ptr<const lv::services::content::Sprite> sprite = co_await pin.GetResultOrDefaultAsync();
      panel = self.Get();
      if (panel == nullptr || panel->closed_) co_return;
      if (sprite == nullptr) {
        lv::engine::Debug::LogWarning("[FirstStepStorePanel] The banner " + lv::Format(BannerPathFormat, bannerId) +
                                      " did not load");
      } else if (lv::engine::ui::Image* image = panel->banner.Get()) {
        image->SetSprite(sprite->name());
      }
    } else if (lv::engine::ui::Image* image = panel->banner.Get()) {
      // Without content the banner names its picture.
      image->SetSprite(lv::Format(BannerPathFormat, bannerId));
    }
  }
}

lv::engine::Task<void> FirstStepStorePanel::AlertNoAvailablePackAndClose(lv::engine::Ref<FirstStepStorePanel> self) {
  lv::engine::Debug::Log("[FirstStepStorePanel] No pack of the chain is left");
  UIAlertPopupData popup = FirstStepAlert(std::string(), "iap_first_step_all_depleted");
  const auto id = NavigatorState::ShowAlertPopup(std::move(popup));
  const auto shown = id;
  auto closedAndPlaying = [shown] {
    // Both conditions must hold at the same check: a dismissed alert still waits while the main
    // game is in Error.
    return !NavigatorState::IsAlertPopupShowing(shown) &&
           MainGameMessageState::CurrentMessage() != MainGameMessage::Error;
  };
  co_await lv::engine::WaitUntil(closedAndPlaying);
  if (FirstStepStorePanel* panel = self.Get(); panel != nullptr && !panel->closed_) panel->OnClose();
}

lv::engine::Task<void> FirstStepStorePanel::OnPackObtained(lv::engine::Ref<FirstStepStorePanel> self,
                                                           std::shared_ptr<RewardSetData> rewardSet) {
  if (rewardSet == nullptr) co_return;
  // Must finish before CheckProgress below, which reads the player's counters: with the old ones
  // the pack just bought could still stand at 0 and be offered again.
  co_await PlayerHub::RefreshPlayerInfo(true);
  co_await StoreUtils::RefreshBadge(NotiCategory::refillReward);
  FirstStepStorePanel* panel = self.Get();
  if (panel == nullptr || panel->closed_) co_return;
  std::string bannerId;
  std::string productId;
  // The chain is not reset here; normally the same list is walked again with the new counters, so
  // once pack020 stands at 1 the next pack at 0 is found.
  if (CheckProgress(bannerId, productId)) {
    lv::engine::Debug::Log("[FirstStepStorePanel] The next pack of the chain is " + productId);
    UIAlertPopupData popup = FirstStepAlert("iap_step_next", "iap_step_next_desc");
    // Until the player confirms, the panel keeps showing the obtained pack. The lambda owns copies
    // of the ids, as this task has ended by then.
    popup.OnConfirm = [self, bannerId, productId] { Display(self, bannerId, productId).Forget(); };
    NavigatorState::ShowAlertPopup(std::move(popup));
    co_return;
  }
  lv::engine::Debug::Log("[FirstStepStorePanel] The chain is finished");
  if (MainSceneDoors* doors = StoreTown::MainScene()) doors->RefreshIapRecommendButton();
  panel->OnClose();
  // The alert uses nothing of the panel, so it can follow the close.
  NavigatorState::ShowAlertPopup(FirstStepAlert("iap_step_max", "iap_step_max_desc"));
}

void FirstStepStorePanel::ReleaseBanner() {
  if (pinAsset) pinAsset->Dispose();
  // Emptying the optional makes a repeated call do nothing, which Display, OnClose and OnDestroy
  // rely on.
  pinAsset.reset();
}

void FirstStepStorePanel::OnClose() {
  if (closed_) return;
  // Set before the rest, so a second call returns at once and waiting tasks that wake later leave
  // the panel alone.
  closed_ = true;
  ReleaseBanner();
  isInitialized = false;
  if (closeButton) closeButton->SetInteractable(false);
  // Not a node of the navigator's stack: the panel takes itself down instead of going back, and the
  // main game is told it plays again when no screen is left above it.
  const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
  // A stack whose top is a Scene node counts as no screen above the game; with any other node on
  // top the message is not sent.
  if (stack.empty() || stack.back()->nodeType == NodeType::Scene) {
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  }
  lv::engine::Object::Destroy(gameObject());
}

// Covers a panel destroyed without OnClose; after OnClose no pin is left to release.
void FirstStepStorePanel::OnDestroy() { ReleaseBanner(); }

}  // namespace Lumaville::Store
