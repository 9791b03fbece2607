#pragma once
// ItemDisplayPanel: the strip of owned-amount counters at the top of shop confirmations and event
// pages: one ItemDisplay (icon and number) per recognised entry of a mixed display list (a
// CurrencyType, an item id, or a RewardType naming an event point), made from a content template
// in list order. The owner shows the player's amounts (RefreshOwnValues) or figures of its own
// (UpdateValue); a change can float "+n" / "-n" in the entry's colour. The panel does not watch the
// wallet or the inventories. Main thread.
#include <any>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/pin_asset.hpp"
#include "protocol/item_enums.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"
#include "ui/panels/base_image_and_text_ui.hpp"

namespace Lumaville {

class ItemDisplayComponent {
 public:
  enum class ItemDisplayType { Unknown = 0, Currency = 1, Item = 2, Event = 3 };

  ItemDisplayType DisplayType = ItemDisplayType::Unknown;
  // Item: the item id; Event: the reward type's key string.
  std::string ItemId;
  ::Lumaville::CurrencyType CurrencyType = ::Lumaville::CurrencyType::currency01;

  // The key the panel stores the counter under: the currency's name, the item id or the key string.
  std::string Key() const;
  // The component of one display-list entry by its exact type; none for anything else.
  static std::optional<ItemDisplayComponent> TryGenerate(const std::any& entry);
};

class ItemDisplay : public lv::engine::Cloneable<ItemDisplay, BaseImageAndTextUi> {
 public:
  using Sprite = std::shared_ptr<const lv::services::content::Sprite>;

  const ItemDisplayComponent& Component() const { return itemDisplayComponent; }
  std::int64_t CurrentValue() const { return currentValue; }

  // The top-up button of a currency counter (may be absent), shown when the strip has a top-up.
  lv::engine::Ref<lv::engine::ui::Button> topupButton;

  lv::engine::Task<void> InitializeAsync(ItemDisplayComponent component);
  // A currency counter's top-up button calls onTopup with its currency (none: the button hidden).
  void SetTopup(std::function<void(CurrencyType)> onTopup);
  // The icon address of a component; false only for Unknown (a missing address is empty).
  static bool TryGetItemKey(const ItemDisplayComponent& component, std::string& key);
  lv::engine::Task<std::string> GetIconSprite(ItemDisplayComponent component);
  // The icon image shows exactly when a sprite is given.
  void SetIcon(const std::string& sprite) override;
  void RefreshValue(bool isShowUpdateGraphic);
  void SetValue(std::int64_t updateValue, bool isShowUpdateGraphic);
  lv::engine::Color GetItemTextColor() const;
  void ShowIncreaseVfx(std::int64_t value);
  void ShowDecreaseVfx(std::int64_t value);
  void Dispose() override;
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  void SetValueText(std::int64_t value);
  // The top-up "+" a small gap after the amount's figures.
  void PlaceTopupAfterValue();

  ItemDisplayComponent itemDisplayComponent;
  Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite> pinAsset;
  std::int64_t currentValue = 0;
};

class ItemDisplayPanel : public lv::engine::Cloneable<ItemDisplayPanel, lv::engine::ui::UIBehaviour> {
 public:
  static constexpr const char* DefaultItemDisplayAddress = "Assets/QvResources/Prefabs/UI/ItemDisplay/ItemDisplay";
  // The template's content address without the root and extension, as the content names its factory.
  static constexpr const char* ItemDisplayTemplate = "Prefabs/UI/ItemDisplay/ItemDisplay";

  ItemDisplayPanel() = default;
  ItemDisplayPanel(const ItemDisplayPanel& other) : Cloneable(other) {}

  bool IsInitialize() const { return isInitialize; }
  // What the currency counters' top-up buttons of the next builds do with their currency (the
  // owner opens the store); none hides the buttons.
  void SetTopup(std::function<void(CurrencyType)> onTopup);

  // Builds the counters of the list (replacing those of the last build). The first build resolves
  // the template (an empty key selects the default one) and later builds keep it. A repeated key
  // keeps its first counter.
  lv::engine::Task<void> InitializeAsync(std::vector<std::any> displayList, std::string itemDisplayKey = {},
                                         bool isRefreshOwnValue = false);
  void RefreshOwnValues(bool isShowUpdateGraphic);
  // Waits for a running build, then shows the figures; keys without a counter are ignored.
  lv::engine::Task<void> UpdateValue(std::optional<std::map<CurrencyType, std::int64_t>> walletDatas,
                                     std::optional<std::map<std::string, std::int64_t>> itemDatas,
                                     bool isShowUpdateGraphic);
  bool TryGetItemDisplay(const std::string& key, ItemDisplay*& itemDisplay) const;
  // The counters in their order.
  std::vector<ItemDisplay*> Displays() const;
  void ShowItem(const std::any& item);
  void HideItem(const std::any& item);
  void Show();
  void Hide();
  void Dispose();

  // The default template's factory in the engine's template registry (the content's prefab entry
  // builds through it): a counter with an icon and a value text.
  static void RegisterTemplate();

 protected:
  void OnDestroy() override { Dispose(); }

 private:
  void ClearDisplays();

  std::shared_ptr<Orvenic::Hollowmere::Addressable::InstantiateAsset<ItemDisplay>> _instantiateAsset;
  std::vector<std::pair<std::string, lv::engine::Ref<ItemDisplay>>> _itemDisplays;
  bool isInitialize = false;
  bool disposed = false;
  std::function<void(CurrencyType)> onTopup_;
};

}  // namespace Lumaville
