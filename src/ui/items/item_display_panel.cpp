/*
 * Fills a strip with counters for currencies, items and event rewards, and keeps their amounts
 * current. The panel turns each entry of a mixed list into a component, makes one counter per key
 * from a shared loader, and waits for its icon before listing it. Amounts then arrive by two ways,
 * read from the player's data by RefreshValue or handed in through UpdateValue, and both end in
 * ItemDisplay::SetValue. Since the loading is asynchronous, the coroutines check through a Ref
 * after waiting that their object still exists. UpdateValue waits for isInitialize, which is false
 * while the strip is being rebuilt.
 */
#include "ui/items/item_display_panel.hpp"

#include <algorithm>

#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "core/color_utils.hpp"
#include "core/extensions.hpp"
#include "data/reward_type.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using Type = ItemDisplayComponent::ItemDisplayType;

// The name a counter is listed and looked up under. For a currency it is the enum's name, which
// UpdateValue builds in the same way; changing one without the other would make the lookup miss.
std::string ItemDisplayComponent::Key() const {
  switch (DisplayType) {
    case Type::Currency:
      return std::string(lv::EnumName(CurrencyType));
    case Type::Item:
    case Type::Event:
      return ItemId;
    case Type::Unknown:
      break;
  }
  return {};
}

std::optional<ItemDisplayComponent> ItemDisplayComponent::TryGenerate(const std::any& entry) {
  ItemDisplayComponent component;
  // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches the
  // exact type: an entry holding a `const char*` is not a std::string and ends as nullopt.
  if (const auto* currency = std::any_cast<::Lumaville::CurrencyType>(&entry)) {
    component.DisplayType = Type::Currency;
    component.CurrencyType = *currency;
  } else if (const auto* itemId = std::any_cast<std::string>(&entry)) {
    component.DisplayType = Type::Item;
    component.ItemId = *itemId;
  } else if (const auto* reward = std::any_cast<RewardType>(&entry)) {
    component.DisplayType = Type::Event;
    component.ItemId = reward->GetKeyString();
  } else {
    return std::nullopt;
  }
  return component;
}

// ---- ItemDisplay

bool ItemDisplay::TryGetItemKey(const ItemDisplayComponent& component, std::string& key) {
  // Here the key is the address of the icon, not the name from Key(): an event reward "abc" gives
  // "Event[abc]" here but "abc" there. True means the type is known; the key may still be empty,
  // which GetIconSprite tests.
  key.clear();
  switch (component.DisplayType) {
    case Type::Currency:
      SpriteLoader::GetCurrencySpriteKey(component.CurrencyType, "", key);
      return true;
    case Type::Item:
      SpriteLoader::GetItemSpriteKey(component.ItemId, "", std::nullopt, key);
      return true;
    case Type::Event:
      key = "Event[" + component.ItemId + "]";
      return true;
    case Type::Unknown:
      break;
  }
  return false;
}

lv::engine::Task<std::string> ItemDisplay::GetIconSprite(ItemDisplayComponent component) {
  std::string address;
  if (!TryGetItemKey(component, address)) co_return std::string();
  // Lets go of the former icon before the next is requested, so one counter pins one icon at a
  // time. The pin stays in the member after this coroutine ends, because only the sprite's name is
  // returned.
  pinAsset.Dispose();
  if (address.empty()) co_return std::string();  // nothing to load: the icon stays hidden
  pinAsset = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>::LoadAssetAsync(address);
  const Sprite sprite = co_await pinAsset.GetResultOrDefaultAsync();
  co_return sprite ? sprite->name() : std::string();
}

lv::engine::Task<void> ItemDisplay::InitializeAsync(ItemDisplayComponent component) {
  // Stored before the first wait, so SetTopup and RefreshValue can already tell what this counter
  // stands for while its icon loads.
  itemDisplayComponent = component;
  // The strip may go (its screen closed) while the icon loads.
  const lv::engine::Ref<ItemDisplay> self(this);
  const std::string sprite = co_await GetIconSprite(component);
  if (!self) co_return;
  SetIcon(sprite);
  Show();
}

void ItemDisplay::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  BaseImageAndTextUi::RemapReferences(remap);
  topupButton = remap(topupButton);
}

// Offers the top-up on currency counters only, and only with a callback. It reads
// itemDisplayComponent, so it has to come after InitializeAsync has set that.
void ItemDisplay::SetTopup(std::function<void(CurrencyType)> onTopup) {
  lv::engine::ui::Button* button = topupButton.Get();
  if (button == nullptr) return;
  const bool shown = itemDisplayComponent.DisplayType == ItemDisplayComponent::ItemDisplayType::Currency && onTopup;
  button->gameObject()->SetActive(shown);
  // Removed before the new one is added, so repeated calls do not make one click open the top-up
  // several times. This also clears the old listener when the button is being hidden.
  button->onClick.RemoveAllListeners();
  if (!shown) return;
  const CurrencyType currency = itemDisplayComponent.CurrencyType;
  button->onClick.AddListener([currency, onTopup = std::move(onTopup)] { onTopup(currency); });
}

void ItemDisplay::SetIcon(const std::string& sprite) {
  BaseImageAndTextUi::SetIcon(sprite);
  // An empty name switches the image off, so no blank rectangle is drawn where an icon failed to
  // load.
  if (lv::engine::ui::Image* icon = iconImage.Get()) icon->SetEnabled(!sprite.empty());
}

void ItemDisplay::RefreshValue(bool isShowUpdateGraphic) {
  // Stays 0 for an unknown type, and for an event reward while there are no activity records.
  std::int64_t amount = 0;
  switch (itemDisplayComponent.DisplayType) {
    case Type::Currency:
      amount = PlayerHub::Wallet().GetWalletByCurrency(itemDisplayComponent.CurrencyType);
      break;
    case Type::Item:
      amount = PlayerData::Inventory.GetItemAmount(itemDisplayComponent.ItemId);
      break;
    case Type::Event:
      if (const auto& activities = PlayerData::Activities()) amount = activities->GetRewardAmount(itemDisplayComponent.ItemId);
      break;
    case Type::Unknown:
      break;
  }
  SetValue(amount, isShowUpdateGraphic);
}

// Takes the new total, not a change, and works out the difference from the last total. With 100
// shown, 70 floats "-30" and 130 floats "+30"; an equal amount floats nothing.
void ItemDisplay::SetValue(std::int64_t updateValue, bool isShowUpdateGraphic) {
  SetValueText(updateValue);
  if (isShowUpdateGraphic && updateValue != currentValue) {
    if (currentValue - updateValue >= 1) {
      ShowDecreaseVfx(currentValue - updateValue);
    } else {
      ShowIncreaseVfx(updateValue - currentValue);
    }
  }
  // Stored even when no effect is shown, so the next difference counts from the amount on screen.
  currentValue = updateValue;
}

void ItemDisplay::SetValueText(std::int64_t value) {
  BaseImageAndTextUi::SetValue(LongExtension::ToCurrencyFormat(value));
  // The button's place depends on the width of the figures, so it is worked out again after each
  // change of text.
  PlaceTopupAfterValue();
}

void ItemDisplay::PlaceTopupAfterValue() {
  lv::engine::ui::Text* value = valueText.Get();
  lv::engine::ui::Button* topup = topupButton.Get();
  auto* counter = dynamic_cast<lv::engine::RectTransform*>(transform());
  if (value == nullptr || topup == nullptr || counter == nullptr) return;
  auto* valueRect = value->rectTransform();
  auto* topupRect = topup->GetComponent<lv::engine::RectTransform>();
  if (valueRect == nullptr || topupRect == nullptr) return;
  // The amount's rectangle as wide as its figures, the "+" a small gap after them, and never past
  // the counter's right end: a figure wider than that runs on under the "+" rather than breaking
  // onto a second line.
  constexpr float kGap = 10;
  const float start = valueRect->anchoredPosition().x;
  const float side = topupRect->sizeDelta().x;
  // Width left for the figures, never below zero. In the 220 wide template with the amount at 60
  // and a 48 wide button, it is 220 - 60 - 10 - 48 = 102.
  const float room = std::max(0.0f, counter->sizeDelta().x - start - kGap - side);
  // In that template, figures 80 wide put the button at 60 + 80 + 10 = 150. Figures 150 wide are
  // held to 102, which puts it at 172 and its right end exactly at 220.
  const float width = std::min(value->preferredWidth(), room);
  value->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Overflow);
  valueRect->SetSizeDelta({width, valueRect->sizeDelta().y});
  // The template anchors the button to the counter's right edge. It is moved to the left edge
  // here, so that its position is measured from the same side as `start`.
  topupRect->SetAnchorMin({0, 0.5f});
  topupRect->SetAnchorMax({0, 0.5f});
  topupRect->SetPivot({0, 0.5f});
  topupRect->SetAnchoredPosition({start + width + kGap, 0});
}

// Only currency01 and currency02 have their own colour here; other currencies take that of
// currency01. TryGenerate leaves CurrencyType at its default for items and events, so their colour
// follows from that default.
lv::engine::Color ItemDisplay::GetItemTextColor() const {
  const ::Lumaville::CurrencyType currency = itemDisplayComponent.CurrencyType;
  const bool own = currency == CurrencyType::currency01 || currency == CurrencyType::currency02;
  return ColorUtils::GetRGBColor(Wallet::GetCurrencyColorCode(own ? currency : CurrencyType::currency01, false));
}

// Expects the size of the change as a positive number; the sign is put in front as text, here and
// in ShowDecreaseVfx.
void ItemDisplay::ShowIncreaseVfx(std::int64_t value) {
  ParticleFactory::GenerateWithText(transform(), "+" + LongExtension::ToCurrencyFormat(value), GetItemTextColor(), 1.0f,
                                    false);
}

void ItemDisplay::ShowDecreaseVfx(std::int64_t value) {
  ParticleFactory::GenerateWithText(transform(), "-" + LongExtension::ToCurrencyFormat(value), GetItemTextColor(), 1.0f,
                                    true);
}

void ItemDisplay::Dispose() {
  BaseImageAndTextUi::Dispose();
  pinAsset.Dispose();
  pinAsset = {};
}

// ---- ItemDisplayPanel

lv::engine::Task<void> ItemDisplayPanel::InitializeAsync(std::vector<std::any> displayList, std::string itemDisplayKey,
                                                         bool isRefreshOwnValue) {
  // Rebuilds the strip for displayList. A panel that has been disposed stays unused, and entries
  // of an unsupported type are left out.
  if (disposed) co_return;
  const lv::engine::Ref<ItemDisplayPanel> self(this);
  // The loader is kept between calls, so itemDisplayKey counts only until one has been loaded
  // successfully.
  if (!_instantiateAsset) {
    const std::string address =
        itemDisplayKey.empty() ? std::string(DefaultItemDisplayAddress) + ".prefab" : itemDisplayKey;
    auto loader = co_await Orvenic::Hollowmere::Addressable::InstantiateAsset<ItemDisplay>::LoadLocationAsync(address);
    if (!self.Get()) co_return;
    // An invalid loader is disposed and not kept, so the next call tries again. This call then
    // makes no counters but still finishes.
    if (loader && loader->IsValid()) {
      _instantiateAsset = loader;
    } else if (loader) {
      loader->Dispose();
    }
  }
  ClearDisplays();
  Show();
  // Holds back UpdateValue until the new counters are listed; otherwise its amounts would find no
  // counter and be lost.
  isInitialize = false;
  std::vector<ItemDisplayComponent> components;
  for (const std::any& entry : displayList) {
    if (auto component = ItemDisplayComponent::TryGenerate(entry)) components.push_back(*component);
  }
  if (_instantiateAsset) {
    for (const ItemDisplayComponent& component : components) {
      const std::string key = component.Key();
      ItemDisplay* known = nullptr;
      // One counter per key: a currency listed twice is shown once, at its first place.
      if (TryGetItemDisplay(key, known)) continue;
      // A local copy of the handle, since Dispose can reset the member while this call is waiting.
      auto loader = _instantiateAsset;
      ItemDisplay* display = co_await loader->InstantiateAsync(transform());
      if (!self.Get()) co_return;
      if (display == nullptr) continue;
      // The counter can be destroyed while its icon loads even if the panel remains, so it has a
      // Ref of its own and is listed only if it is still there.
      const lv::engine::Ref<ItemDisplay> kept(display);
      co_await display->InitializeAsync(component);
      if (!self.Get()) co_return;
      if (ItemDisplay* shown = kept.Get()) {
        shown->SetTopup(onTopup_);
        _itemDisplays.emplace_back(key, kept);
      }
    }
  }
  // Set even when no counter could be made, so that waiting UpdateValue calls can go on.
  isInitialize = true;
  // The opening amounts are filled in without the floating change text.
  if (isRefreshOwnValue) RefreshOwnValues(false);
}

// Only stores the callback. Counters receive it as they are made, so it has to be set before
// InitializeAsync to reach that call's counters.
void ItemDisplayPanel::SetTopup(std::function<void(CurrencyType)> onTopup) { onTopup_ = std::move(onTopup); }

void ItemDisplayPanel::RefreshOwnValues(bool isShowUpdateGraphic) {
  for (ItemDisplay* display : Displays()) display->RefreshValue(isShowUpdateGraphic);
}

// Shows amounts handed in by the caller instead of reading the player's data. Either map may be
// absent, and keys without a counter are skipped. The item map also reaches event counters, as
// those are listed under their ItemId too.
lv::engine::Task<void> ItemDisplayPanel::UpdateValue(std::optional<std::map<CurrencyType, std::int64_t>> walletDatas,
                                                     std::optional<std::map<std::string, std::int64_t>> itemDatas,
                                                     bool isShowUpdateGraphic) {
  const lv::engine::Ref<ItemDisplayPanel> self(this);
  const bool* ready = &isInitialize;
  co_await lv::engine::WaitUntil([ready] { return *ready; });
  if (!self.Get()) co_return;
  ItemDisplay* display = nullptr;
  if (walletDatas) {
    for (const auto& [currency, value] : *walletDatas) {
      if (TryGetItemDisplay(std::string(lv::EnumName(currency)), display)) display->SetValue(value, isShowUpdateGraphic);
    }
  }
  if (itemDatas) {
    for (const auto& [key, value] : *itemDatas) {
      if (TryGetItemDisplay(key, display)) display->SetValue(value, isShowUpdateGraphic);
    }
  }
}

bool ItemDisplayPanel::TryGetItemDisplay(const std::string& key, ItemDisplay*& itemDisplay) const {
  for (const auto& [k, ref] : _itemDisplays) {
    // A destroyed counter can still be in the list; it counts as not found, which sets the result
    // to null.
    if (k == key && ref.Get() != nullptr) {
      itemDisplay = ref.Get();
      return true;
    }
  }
  itemDisplay = nullptr;
  return false;
}

std::vector<ItemDisplay*> ItemDisplayPanel::Displays() const {
  std::vector<ItemDisplay*> out;
  for (const auto& [key, ref] : _itemDisplays) {
    if (ItemDisplay* d = ref.Get()) out.push_back(d);
  }
  return out;
}

// Takes the same kinds of entry as the list given to InitializeAsync. A counter hidden by HideItem
// stays listed, so it goes on receiving amounts and is up to date when shown again.
void ItemDisplayPanel::ShowItem(const std::any& item) {
  const auto component = ItemDisplayComponent::TryGenerate(item);
  ItemDisplay* display = nullptr;
  if (component && TryGetItemDisplay(component->Key(), display)) display->gameObject()->SetActive(true);
}

void ItemDisplayPanel::HideItem(const std::any& item) {
  const auto component = ItemDisplayComponent::TryGenerate(item);
  ItemDisplay* display = nullptr;
  if (component && TryGetItemDisplay(component->Key(), display)) display->gameObject()->SetActive(false);
}

void ItemDisplayPanel::Show() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void ItemDisplayPanel::Hide() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

// Removes the counters but keeps the loader for the next InitializeAsync. Each counter is disposed
// first, to let go of its icon, before the instances are released.
void ItemDisplayPanel::ClearDisplays() {
  if (_itemDisplays.empty()) return;
  for (ItemDisplay* display : Displays()) display->Dispose();
  _itemDisplays.clear();
  if (_instantiateAsset) _instantiateAsset->ReleaseInstances();
}

// Unlike ClearDisplays, this gives up the loader as well, and the flag makes later InitializeAsync
// calls return at once.
void ItemDisplayPanel::Dispose() {
  for (ItemDisplay* display : Displays()) display->Dispose();
  _itemDisplays.clear();
  if (_instantiateAsset) _instantiateAsset->Dispose();
  _instantiateAsset.reset();
  disposed = true;
}

namespace {

lv::engine::GameObject* BuildItemDisplayTemplate() {
  namespace ui = lv::engine::ui;
  // A counter of 220 x 56: the icon at its left, the amount beside it, the top-up "+" at its right.
  auto* root = lv::engine::GameObject::Create("ItemDisplay");
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetSizeDelta({220, 56});
  auto* display = root->AddComponent<ItemDisplay>();
  // The anchor also serves as the pivot, so x is measured from the counter's edge to the same edge
  // of the part. The icon at 4 and 48 wide ends at 52, before the amount at 60.
  const auto place = [](lv::engine::GameObject* part, lv::engine::Vector2 anchor, float x, lv::engine::Vector2 size) {
    auto* at = part->AddComponent<lv::engine::RectTransform>();
    at->SetAnchorMin(anchor);
    at->SetAnchorMax(anchor);
    at->SetPivot(anchor);
    at->SetAnchoredPosition({x, 0});
    at->SetSizeDelta(size);
  };
  auto* icon = lv::engine::GameObject::Create("Icon", root->transform());
  place(icon, {0, 0.5f}, 4, {48, 48});
  display->iconImage = icon->AddComponent<ui::Image>();
  display->iconImage->SetRaycastTarget(false);
  auto* value = lv::engine::GameObject::Create("Value", root->transform());
  place(value, {0, 0.5f}, 60, {110, 48});
  display->valueText = value->AddComponent<ui::Text>();
  display->valueText->SetFontSize(26);
  // PlaceTopupAfterValue counts on the figures starting at the left of their rectangle; another
  // alignment would upset the gap before the "+".
  display->valueText->SetAlignment(ui::TextAnchor::MiddleLeft);
  display->valueText->SetRaycastTarget(false);
  auto* topup = lv::engine::GameObject::Create("Topup", root->transform());
  place(topup, {1, 0.5f}, 0, {48, 48});
  topup->AddComponent<ui::Image>()->SetColor({0.42f, 0.78f, 0.4f, 1});
  display->topupButton = topup->AddComponent<ui::Button>();
  auto* plus = lv::engine::GameObject::Create("Label", topup->transform());
  // Over the whole button, centred on it whatever the button's own pivot.
  setting_page::Fill(plus->AddComponent<lv::engine::RectTransform>());
  auto* plusText = plus->AddComponent<ui::Text>();
  plusText->SetText("+");
  plusText->SetFontSize(34);
  plusText->SetAlignment(ui::TextAnchor::MiddleCenter);
  // The "+" covers the whole button, so it lets the pointer through to the button's image beneath.
  plusText->SetRaycastTarget(false);
  // Hidden until ItemDisplay::SetTopup finds both a currency and a callback.
  topup->SetActive(false);
  return root;
}

}  // namespace

// Registers the function that builds the template, not a finished object, so nothing is built by
// this call's own code.
void ItemDisplayPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(ItemDisplayTemplate, &BuildItemDisplayTemplate);
}

}  // namespace Lumaville
