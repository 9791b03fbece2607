/*
 * Fills, clears and lays out one reusable set of item widgets. Build makes the widgets and
 * LayOutHead places those of the head; ShowItemInfo then writes an item's texts, picture, tier
 * colours, price and sources over what the previous item left. The picture is either a sprite or a
 * figure instance held through avatarIcon_, and showing, clearing and destruction all go through
 * ReleaseAvatarIcon, so that at most one instance is held. Whether a ContentSystem is current
 * decides how sprites are found and how instances are given back.
 */
#include "store/shop/base_item_info.hpp"

#include <algorithm>
#include <functional>

#include <boost/describe/enum_to_string.hpp>

#include "avatar/helpers/avatar_util.hpp"
#include "avatar/ui/avatar_icon_manager.hpp"
#include "content/addressable_helper.hpp"
#include "content/sprite_loader.hpp"
#include "core/icon_spine_utils.hpp"
#include "data/item/item_subtype_extension.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "services/content/content_system.hpp"
#include "core/extensions.hpp"
#include "data/item/raw_item_data.hpp"
#include "protocol/item_enums.hpp"
#include "data/item_utils.hpp"
#include "data/skill_effect_records.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {

namespace {

template <class T>
void SetText(const lv::engine::Ref<lv::engine::ui::Text>& text, T&& value) {
  if (text) text->SetText(std::forward<T>(value));
}

// The sprite by its loader while content runs; else (tests without content) by its name.
void SetSpriteOf(const lv::engine::Ref<lv::engine::ui::Image>& image, const std::function<SpriteLoader::Sprite()>& load,
                 const std::string& fallback) {
  if (!image) return;
  // The loader runs right here or not at all, so callers may capture locals by reference. A loader
  // that finds nothing also ends in the fallback name.
  const SpriteLoader::Sprite sprite = lv::services::content::ContentSystem::Current() != nullptr ? load() : nullptr;
  image->SetSprite(sprite ? sprite->name() : fallback);
}

}  // namespace

std::int64_t BaseItemInfo::SellPriceWithBonus(std::int64_t amount, float bonus) {
  // Only the bonus goes through float, and its fraction is cut before the integer sum, so the base
  // amount stays exact. An amount of 250 with 0.25 gives a bonus of 62.5, cut to 62, and a price
  // of 312.
  const float added = bonus * static_cast<float>(amount);
  return amount + static_cast<std::int64_t>(static_cast<std::int32_t>(added));
}

// The bonus is looked up at each call, so a price already on screen keeps its old value until
// ShowItemInfo runs again.
std::int64_t BaseItemInfo::SellPrice(const RawItemData& rawItemData) {
  return SellPriceWithBonus(rawItemData.masterItem.sell.amount,
                            LocalSkillAndEffect::GetEffectValue(SkillAndEffect::RawEffectValueType::SellBonusAll));
}

std::string BaseItemInfo::TierName(std::int32_t tier) {
  // A number without a named member yields the nullptr default, which must not reach std::string's
  // constructor.
  const char* name = boost::describe::enum_to_string(static_cast<ItemTier>(tier), nullptr);
  return name != nullptr ? std::string(name) : std::string();
}

// The localized label and the coloured name are joined without a separator, so a space between
// them has to come from the localized text. A tier without a name leaves an empty pair of colour
// tags.
std::string BaseItemInfo::RarityText(std::int32_t tier) {
  return LocalizationSystem::GetText("rarity") + "<color=#" + ItemUtils::GetItemTierColorCode(tier).first + ">" +
         TierName(tier) + "</color>";
}

// An override changes the amount that ShowItemInfo prints for a purchase but not the currency
// icon, which still comes from masterItem.buy.
std::int64_t BaseItemInfo::GetPurchasePrice(const RawItemData& rawItemData) const {
  return rawItemData.masterItem.buy.amount;
}

void BaseItemInfo::ShowItemInfo(const RawItemData* rawItemData, bool isSell) {
  // A null item returns before anything is written, so the block goes on showing the previous item
  // and its id; a caller that wants it empty uses ClearItemInfo.
  if (rawItemData == nullptr) return;
  const MasterItemData& master = rawItemData->masterItem;
  shownItemId_ = rawItemData->itemId;
  SetText(itemName, LocalizationSystem::GetItemName(rawItemData->itemId));
  SetText(itemDescription, LocalizationSystem::GetItemDescription(rawItemData->itemId));
  // A figure where the item has one; otherwise (also without its template) the item's sprite.
  if (ItemSubtypeExtension::IsUseSpriteIcon(rawItemData->CategoryData()) || !ShowAvatarIcon(*rawItemData)) {
    // ShowAvatarIcon may not have been called, or may have returned before its own release, so the
    // previous item's figure can still be held here.
    ReleaseAvatarIcon();
    if (iconAvatarContainer) iconAvatarContainer->SetActive(false);
    if (itemImage) {
      // An item with a figure switched this object off, so it has to be switched on again for the
      // sprite.
      itemImage->gameObject()->SetActive(true);
      SetSpriteOf(
          itemImage,
          [rawItemData] { return SpriteLoader::LoadItemIcon(rawItemData->itemId, rawItemData->CategoryData()); },
          rawItemData->itemId);
    }
  }
  // The tier colours are plain fills: a cleared (white) tier image may have been named as a blank
  // picture meanwhile, whose clear picture would hide the colour.
  const auto colours = ItemUtils::GetItemTierColor(master.tier);
  if (tierBorderImage) {
    tierBorderImage->SetSprite("");
    tierBorderImage->SetColor(colours.first);
  }
  if (tierBgImage) {
    tierBgImage->SetSprite("");
    tierBgImage->SetColor(colours.second);
  }
  SetText(rarity, RarityText(master.tier));
  if (priceText) {
    // Amount and currency follow the same choice, so the icon and the number belong to one price.
    const CostData& cost = isSell ? master.sell : master.buy;
    SetSpriteOf(
        currencyIcon, [&cost] { return SpriteLoader::LoadCurrencyIcon(cost.CurrencyId()); }, cost.CurrencyId());
    priceText->SetText(
        LongExtension::ToCurrencyFormat(isSell ? SellPrice(*rawItemData) : GetPurchasePrice(*rawItemData)));
  }
  if (sourceGraphics.size() > 2) {
    // Sources keep their position: if source2 is source000, nodes 0 and 2 are shown and node 1 is
    // hidden, and source3 does not move up. Nodes past the third are not touched.
    const SourceItemType sources[3] = {master.source1, master.source2, master.source3};
    for (std::size_t i = 0; i < 3; ++i) {
      SourceNode& node = sourceGraphics[i];
      // The member name serves three ends: null hides a value outside the enum, "icon_" plus the
      // name is the sprite in the source atlas, and the name alone is the localization key.
      // Renaming a SourceItemType member therefore changes both lookups.
      const char* name = boost::describe::enum_to_string(sources[i], nullptr);
      const bool shown = sources[i] != SourceItemType::source000 && name != nullptr;
      if (node.root) node.root->SetActive(shown);
      if (!shown) continue;
      const std::string icon = std::string("icon_") + name;
      SetSpriteOf(
          node.icon, [&icon] { return SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Source, icon); }, icon);
      SetText(node.text, LocalizationSystem::GetText(name));
    }
  }
  if (licenseText) {
    licenseText->SetText(master.license);
    if (licenseTextParent) licenseTextParent->SetActive(!master.license.empty());
  }
}

// The block is no component of the engine, so the figure's instance has to be given back by hand
// when its panel goes.
BaseItemInfo::~BaseItemInfo() { ReleaseAvatarIcon(); }

namespace {

// An instance of a content template goes back to the content; one of the registry is destroyed.
void ReleaseItemInfoInstance(lv::engine::GameObject* instance) {
  // Lets ShowAvatarIcon pass on the result of a failed instantiation without a check of its own.
  if (instance == nullptr) return;
  if (lv::services::content::ContentSystem::Current() != nullptr) {
    AddressableHelper::ReleaseInstance(instance);
  } else {
    lv::engine::Object::Destroy(instance);
  }
}

}  // namespace

// Gives up at three points: no skeleton name or container, no registered template, or an instance
// without the icon component. Each leaves the container hidden and no figure in avatarIcon_ that
// belongs to this item, so ShowItemInfo can go on to the sprite.
bool BaseItemInfo::ShowAvatarIcon(const RawItemData& rawItemData) {
  namespace Av = ::Orvenic::Hollowmere::Avatar;
  if (iconAvatarContainer) iconAvatarContainer->SetActive(false);
  const CategoryData& category = rawItemData.CategoryData();
  const std::string skeletonName = Av::AvatarUtil::GetIconSkeletonNameBySubType(category.type, category.subtype);
  if (skeletonName.empty() || !iconAvatarContainer) return false;
  // The old figure goes before the new one is made, while avatarIcon_ still names it; otherwise
  // two would stand in the container and the first could no longer be released.
  ReleaseAvatarIcon();
  const std::string key = std::string(IconSpineUtils::IconPrefabPath) + skeletonName;
  // The icon templates are the avatar's registered ones (the content ships those): a subtype
  // without one shows its sprite, and nothing is reported.
  if (!lv::engine::PrefabRegistry::Contains(key)) return false;
  // A template builds itself when it wakes, which it does only under an active parent.
  iconAvatarContainer->SetActive(true);
  lv::engine::GameObject* instance = AddressableHelper::InstantiateTemplate(key, iconAvatarContainer->transform());
  Av::AvatarIconManager* icon = instance != nullptr ? instance->GetComponent<Av::AvatarIconManager>() : nullptr;
  if (icon == nullptr) {
    // avatarIcon_ is set only further down, so nothing else would give this instance back.
    ReleaseItemInfoInstance(instance);
    iconAvatarContainer->SetActive(false);
    return false;
  }
  avatarIcon_ = icon;
  // Figure and sprite share one place in the layout, so only one of them may be on.
  if (itemImage) itemImage->gameObject()->SetActive(false);
  // Only a subtype without an entry in the slot table goes through this step, and it runs before
  // ReplaceNewSkinItem dresses the figure.
  if (!Av::AvatarUtil::AvatarPartSlotDataDict().contains(category.subtype)) {
    if (lv::engine::skeleton::SkeletonGraphic* graphic = icon->SkeletonGraphic(); graphic && graphic->skeletonData()) {
      Av::AvatarUtil::GenerateAvatarPartSkeletonData(*graphic->skeletonData(), nullptr, category.subtype);
    }
  }
  iconAvatarContainer->SetActive(true);
  icon->ReplaceNewSkinItem(rawItemData.itemId, category, nullptr);
  return true;
}

void BaseItemInfo::ReleaseAvatarIcon() {
  ::Orvenic::Hollowmere::Avatar::AvatarIconManager* icon = avatarIcon_.Get();
  // Emptied before the release, so that a repeated call, such as ClearItemInfo followed by the
  // destructor, finds null and returns.
  avatarIcon_ = nullptr;
  if (icon == nullptr) return;
  icon->ClearSkin();
  ReleaseItemInfoInstance(icon->gameObject());
}

void BaseItemInfo::ClearText() {
  SetText(itemName, "");
  SetText(itemDescription, "");
  if (licenseText) {
    licenseText->SetText("");
    if (licenseTextParent) licenseTextParent->SetActive(false);
  }
  SetText(priceText, "");
  SetText(rarity, "");
}

void BaseItemInfo::ClearSource() {
  // Goes over all nodes, however many there are. The icon keeps its sprite, since in a block made
  // by Build it sits on the root that is hidden here.
  for (SourceNode& node : sourceGraphics) {
    SetText(node.text, "");
    if (node.root) node.root->SetActive(false);
  }
}

void BaseItemInfo::ClearGraphic() {
  if (itemImage) itemImage->SetSprite("");
  // Neither the figure's container nor the item image's object is switched on or off here; the
  // next ShowItemInfo sets both to suit its item.
  ReleaseAvatarIcon();
  const lv::engine::Color white(1, 1, 1, 1);
  if (tierBorderImage) tierBorderImage->SetColor(white);
  if (tierBgImage) tierBgImage->SetColor(white);
}

void BaseItemInfo::ClearItemInfo() {
  shownItemId_.clear();
  ClearText();
  ClearSource();
  ClearGraphic();
}

// The item id stays along with the texts, so ShownItemId still names the last item afterwards.
void BaseItemInfo::Dispose() {
  ClearSource();
  ClearGraphic();
}

std::vector<std::string> BaseItemInfo::ShownSources() const {
  std::vector<std::string> shown;
  for (const SourceNode& node : sourceGraphics) {
    // The node's own active flag counts, not that of its parents, so the lines are reported also
    // while the whole panel is hidden.
    if (node.root && node.root->activeSelf() && node.text) shown.push_back(node.text->text());
  }
  return shown;
}

// Meant to run once per block: a second call would make another set of widgets under `at` and
// append three more source nodes, which ShowItemInfo would never fill.
void BaseItemInfo::Build(lv::engine::Transform* at) {
  using lv::engine::GameObject;
  itemName = setting_page::MakeText("Name", at);
  rarity = setting_page::MakeText("Rarity", at);
  itemDescription = setting_page::MakeText("Description", at);
  priceText = setting_page::MakeText("Price", at);
  auto image = [at](const std::string& name) {
    GameObject* object = GameObject::Create(name, at);
    object->AddComponent<lv::engine::RectTransform>();
    return lv::engine::Ref<lv::engine::ui::Image>(object->AddComponent<lv::engine::ui::Image>());
  };
  // The tier colours first, so that they stand behind the picture.
  tierBgImage = image("TierBackground");
  tierBorderImage = image("TierBorder");
  itemImage = image("Icon");
  GameObject* avatarIcon = GameObject::Create("IconAvatar", at);
  avatarIcon->AddComponent<lv::engine::RectTransform>();
  avatarIcon->SetActive(false);
  iconAvatarContainer = avatarIcon;
  currencyIcon = image("Currency");
  GameObject* license = GameObject::Create("License", at);
  license->AddComponent<lv::engine::RectTransform>();
  licenseTextParent = license;
  licenseText = setting_page::MakeText("Text", license->transform());
  license->SetActive(false);
  // Three nodes are the fewest with which ShowItemInfo shows sources at all.
  for (int i = 0; i < 3; ++i) {
    GameObject* node = GameObject::Create("Source" + std::to_string(i + 1), at);
    node->AddComponent<lv::engine::RectTransform>();
    SourceNode source;
    source.root = node;
    source.icon = node->AddComponent<lv::engine::ui::Image>();
    source.text = setting_page::MakeText("Text", node->transform());
    node->SetActive(false);
    sourceGraphics.push_back(std::move(source));
  }
}

// Offsets count from the top-left corner, with y negative downward. For a pictureSide of 200 and a
// width of 600 the border is 188 wide at 6, the picture 160 wide at 20, and the texts start at 224
// with a width of 376.
void BaseItemInfo::LayOutHead(float pictureSide, float width) {
  namespace ui = lv::engine::ui;
  // The tier colours behind the picture.
  for (lv::engine::Component* back : {static_cast<lv::engine::Component*>(tierBorderImage.Get()),
                                      static_cast<lv::engine::Component*>(tierBgImage.Get())}) {
    // Each call moves its widget to the first place, so the one handled last ends up lowest: the
    // background, then the border, then the rest.
    if (lv::engine::RectTransform* rect = setting_page::RectOf(back)) rect->SetAsFirstSibling();
  }
  setting_page::PlacePart(tierBgImage.Get(), {0, 1}, {0, 0}, {pictureSide, pictureSide});
  setting_page::PlacePart(tierBorderImage.Get(), {0, 1}, {6, -6}, {pictureSide - 12, pictureSide - 12});
  setting_page::PlacePart(itemImage.Get(), {0, 1}, {20, -20}, {pictureSide - 40, pictureSide - 40});
  if (lv::engine::GameObject* figure = iconAvatarContainer.Get()) {
    setting_page::Place(figure->GetComponent<lv::engine::RectTransform>(), {0, 1}, {20, -20},
                        {pictureSide - 40, pictureSide - 40});
  }
  const float textLeft = pictureSide + 24;
  // The width has to exceed pictureSide + 24, or no room is left for the texts.
  const float textWidth = width - textLeft;
  if (ui::Text* name = itemName.Get()) {
    // Each line as high as the tallest script's letters need (Thai's marks stand above and below).
    setting_page::PlacePart(name, {0, 1}, {textLeft, 0}, {textWidth, 60});
    name->SetFontSize(32);
    name->SetAlignment(ui::TextAnchor::MiddleLeft);
  }
  if (ui::Text* shownRarity = rarity.Get()) {
    // The rows stand 2 units apart: the name from 0 to 60, the rarity from 62 to 106, the
    // description from 108. A changed height means moving the rows below it.
    setting_page::PlacePart(shownRarity, {0, 1}, {textLeft, -62}, {textWidth, 44});
    shownRarity->SetFontSize(22);
    shownRarity->SetAlignment(ui::TextAnchor::MiddleLeft);
  }
  if (ui::Text* description = itemDescription.Get()) {
    // The description ends level with the picture's bottom edge, but is never lower than 92: a
    // side of 300 gives 192, while 150 gives 92 and reaches past the picture.
    setting_page::PlacePart(description, {0, 1}, {textLeft, -108}, {textWidth, std::max(pictureSide - 108, 92.0f)});
    description->SetFontSize(22);
    description->SetAlignment(ui::TextAnchor::UpperLeft);
  }
}

}  // namespace Lumaville
