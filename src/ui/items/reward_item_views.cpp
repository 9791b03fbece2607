/*
 * Shows rewards as icon, amount and, in some views, drop rate, name or claim state. The reward or
 * its id is resolved to a sprite, whose name is handed to the image; an avatar item without a
 * ready sprite gets a spine figure instead. The views keep the id or the reward they were given,
 * because a long press later opens the detail popup from it and letting go hides the popup.
 * RewardLoginItem adds a day label and a claim state to RewardItem and can build its own object
 * tree.
 */
#include "ui/items/reward_item_views.hpp"

#include <charconv>
#include <utility>

#include "base/json/enum_names.hpp"

#include "content/reward_view.hpp"
#include "content/sprite_loader.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/item_subtype_extension.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/reward_type.hpp"
#include "engine/debug.hpp"
#include "engine/tween.hpp"
#include "engine/shown.hpp"
#include "player/reward_amount_text.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/base_hold_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/rect_transform.hpp"

namespace Lumaville {

namespace {

// A sprite that was not found becomes an empty name, which CreateItemIcon reads as a sign to look
// for the item's own icon.
std::string NameOf(const SpriteLoader::Sprite& sprite) { return sprite ? sprite->name() : std::string(); }

void ShowItemDetail(const std::string& itemId) {
  // Without a navigator a long press does nothing.
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->ShowItemDetailPopup(itemId);
}

using lv::engine::SetShown;

SpineIconCategory IconCategoryOf(const CategoryData& category) {
  SpineIconCategory icon;
  icon.subtype = static_cast<std::int32_t>(category.subtype);
  icon.isSkin = category.type == ItemType::skin;
  icon.useSpriteIcon = ItemSubtypeExtension::IsUseSpriteIcon(category);
  // The name has the form Icon_type_subtype, put together from what EnumName gives, so a change to
  // those enum names changes which skeleton is asked for.
  icon.iconSkeletonName = "Icon_" + std::string(lv::EnumName(category.type)) + "_" + std::string(lv::EnumName(category.subtype));
  return icon;
}

}  // namespace

std::string RewardRateText(float rate) {
  char buffer[32];
  // to_chars writes the shortest digits that give the float back, independent of the locale: 0.25
  // gives 25% and 0.125 gives 12.5%. It adds no terminating zero, so the string is built from the
  // range up to end.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rate * 100.0f);
  return (error == std::errc() ? std::string(buffer, end) : std::string("0")) + "%";
}

void AttachHold(lv::engine::Component* owner, std::function<void()> onHoldFinish, std::function<void()> onHoldCancel) {
  // An existing hold behaviour is reused, so a second call replaces the callbacks and does not
  // make one press fire twice.
  auto* hold = owner->gameObject()->GetComponent<HoldButtonBehaviour>();
  if (hold == nullptr) hold = owner->gameObject()->AddComponent<HoldButtonBehaviour>();
  hold->onHoldFinish = std::move(onHoldFinish);
  hold->onHoldCancel = std::move(onHoldCancel);
}

// ---- MiniRewardItem

void MiniRewardItem::Awake() {
  BaseImageAndTextUi::Awake();
  // The callbacks are stored in another component, so they find the view through a Ref at the time
  // of the press and do nothing when it is gone.
  const lv::engine::Ref<MiniRewardItem> self(this);
  AttachHold(
      this,
      [self] {
        if (MiniRewardItem* m = self.Get()) m->OnHoldFinish();
      },
      [self] {
        if (MiniRewardItem* m = self.Get()) m->OnHoldCancel();
      });
}

void MiniRewardItem::Initialize(const BaseReward& reward, bool skipAmountLabel, bool disposeOnDisable) {
  itemId = reward.GetItemIdByType();
  isDisposeOnDisable = disposeOnDisable;
  const std::string sprite = NameOf(GetRewardIcon(reward));
  // With skipAmountLabel the label is left exactly as it is, neither cleared nor hidden.
  if (!skipAmountLabel && valueText) {
    valueText->SetText(GetAmountText(reward, true));
    valueText->SetEnabled(true);
  }
  CreateItemIcon(GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId), sprite);
}

void MiniRewardItem::ShowIconSprite(const std::string& sprite) {
  lv::engine::ui::Image* icon = iconImage.Get();
  if (icon == nullptr) return;
  // The object may have been switched off when a figure took the picture's place, so enabling the
  // image alone would not bring it back.
  icon->gameObject()->SetActive(true);
  icon->SetSprite(sprite);
  icon->SetEnabled(true);
}

void MiniRewardItem::DestroyAvatarIcon() {
  // The figure is an object of its own under avatarIconParent, so the whole object goes and not
  // just its component.
  if (SpineIconBase* icon = avatarIcon.Get()) lv::engine::Object::Destroy(icon->gameObject());
  avatarIcon = nullptr;
}

void MiniRewardItem::CreateItemIcon(const std::shared_ptr<const RawItemData>& record, const std::string& sprite) {
  // Comes before every branch, because a reused view that now shows a sprite would otherwise keep
  // the figure of its last item.
  DestroyAvatarIcon();
  // A ready sprite wins over the record. Without a record there is nothing else to look up, so the
  // name is shown even when it is empty.
  if (!record || !sprite.empty()) {
    ShowIconSprite(sprite);
    return;
  }
  const CategoryData& category = record->CategoryData();
  // Copied, as the category is in the callback's capture, so that the callback does not depend on
  // the record staying alive.
  const std::string recordId = record->itemId;
  if (category.category != ItemCategory::avatar) {
    ShowIconSprite(NameOf(SpriteLoader::LoadItemIcon(recordId, category)));
    return;
  }
  const lv::engine::Ref<MiniRewardItem> self(this);
  bool spriteShown = false;
  SpineIconBase* icon = IconSpineUtils::GetAndApplySpineIcon(
      nullptr, recordId, IconCategoryOf(category), avatarIconParent.Get(),
      [self, recordId, category, &spriteShown] {
        spriteShown = true;
        if (MiniRewardItem* m = self.Get()) m->ShowIconSprite(NameOf(SpriteLoader::LoadItemIcon(recordId, category)));
      },
      [self] {
        MiniRewardItem* m = self.Get();
        // The figure takes the sprite's place, so the sprite's object is hidden; ShowIconSprite
        // switches it on again.
        if (m != nullptr && m->iconImage) m->iconImage->gameObject()->SetActive(false);
      });
  avatarIcon = icon;
  // Without a figure for the subtype the view shows the item's sprite.
  if (icon == nullptr && !spriteShown) ShowIconSprite(NameOf(SpriteLoader::LoadItemIcon(recordId, category)));
}

void MiniRewardItem::OnHoldFinish() { ShowItemDetail(itemId); }

void MiniRewardItem::OnHoldCancel() { SceneNavigator::HideMoreInfoPopup(); }

void MiniRewardItem::OnDisable() {
  // Only a view initialised with disposeOnDisable is emptied here; it needs a new Initialize
  // before it is shown again. Other views keep their content while hidden.
  if (isDisposeOnDisable) Dispose();
}

void MiniRewardItem::Dispose() {
  BaseImageAndTextUi::Dispose();
  itemId.clear();
  // Leaves a null reference behind, so a second Dispose, for instance from OnDisable, finds no
  // figure to destroy.
  DestroyAvatarIcon();
}

void MiniRewardItem::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  BaseImageAndTextUi::RemapReferences(remap);
  // Without this a copied view would hang its figures under the template's parent.
  avatarIconParent = remap(avatarIconParent);
}

// ---- WorkRewardItem

void WorkRewardItem::Awake() {
  BaseImageAndTextUi::Awake();
  const lv::engine::Ref<WorkRewardItem> self(this);
  AttachHold(
      this,
      [self] {
        if (WorkRewardItem* w = self.Get()) w->OnHoldFinish();
      },
      [self] {
        if (WorkRewardItem* w = self.Get()) w->OnHoldCancel();
      });
}

void WorkRewardItem::ApplyItemRewardData(std::string id, std::int32_t value, float rate) {
  rewardId = std::move(id);
  // id has been moved from, so the member is read from here on. An empty id skips the lookup but
  // still passes an empty sprite on, unlike UIRewardItem, which leaves its icon alone.
  const std::string sprite = rewardId.empty() ? std::string() : NameOf(SpriteLoader::LoadItemIcon(rewardId));
  ApplyIconAndValue(sprite, std::to_string(value));
  SetRate(rate);
}

void WorkRewardItem::ApplyCurrencyRewardData(std::string currencyName, std::int64_t value, float rate) {
  // Kept in the same field as an item id, so a long press hands the currency's name to the detail
  // popup.
  rewardId = std::move(currencyName);
  const std::string sprite = rewardId.empty() ? std::string() : NameOf(SpriteLoader::LoadCurrencyIcon(rewardId));
  ApplyIconAndValue(sprite, LongExtension::ToShortCurrencyFormat(value, true, true, true));
  SetRate(rate);
}

void WorkRewardItem::SetRate(float rate) {
  // A rate of exactly -1 means that there is none, and the label keeps its text. A rate of 0 is a
  // real one and shows as 0%.
  if (rate == -1.0f) return;
  if (changeText) changeText->SetText(RewardRateText(rate));
}

void WorkRewardItem::OnHoldFinish() { ShowItemDetail(rewardId); }

void WorkRewardItem::OnHoldCancel() { SceneNavigator::HideMoreInfoPopup(); }

void WorkRewardItem::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  BaseImageAndTextUi::RemapReferences(remap);
  changeText = remap(changeText);
}

// ---- UIRewardItem

void UIRewardItem::ApplyItemRewardData(const std::string& id, std::int32_t value, float rate) {
  // An empty id keeps the icon that is already set, while the value and the rate are still
  // applied.
  if (!id.empty()) SetIcon(NameOf(SpriteLoader::LoadItemIcon(id)));
  SetValue(value);
  SetRate(rate);
}

void UIRewardItem::ApplyCurrencyRewardData(const std::string& currencyName, std::int32_t value, float rate) {
  if (!currencyName.empty()) SetIcon(NameOf(SpriteLoader::LoadCurrencyIcon(currencyName)));
  SetValue(value);
  SetRate(rate);
}

void UIRewardItem::ApplyExpRewardData(const std::string& currencyName, std::int64_t value, float rate) {
  if (!currencyName.empty()) SetIcon(NameOf(SpriteLoader::LoadCurrencyIcon(currencyName)));
  SetValue(value);
  SetRate(rate);
}

void UIRewardItem::SetIcon(const std::string& sprite) {
  if (iconImage) iconImage->SetSprite(sprite);
}

void UIRewardItem::SetValue(std::int64_t value) {
  // A zero amount hides the whole view, not just the figure. A later non-zero value sets the text
  // but does not activate the object, so whoever reuses the view has to. The string overload has
  // no such check and shows "0" as given.
  if (value == 0) {
    gameObject()->SetActive(false);
    return;
  }
  // The argument is a std::string, so this reaches the overload below and not this one again.
  SetValue(std::to_string(value));
}

void UIRewardItem::SetValue(const std::string& text) {
  if (valueText) valueText->SetText(text);
}

void UIRewardItem::SetRate(float rate) {
  if (rate == -1.0f) return;
  if (changeText) changeText->SetText(RewardRateText(rate));
}

void UIRewardItem::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  iconImage = remap(iconImage);
  valueText = remap(valueText);
  changeText = remap(changeText);
}

// ---- RewardItem

void RewardItem::Init(const std::shared_ptr<const BaseReward>& input, const std::function<void()>& onFinishInit) {
  // The check compares pointers, not contents: a changed reward needs a new object to be shown. On
  // this early return onFinishInit is not called, so a caller must not wait for it.
  if (!input || input == data) return;
  data = input;
  const std::string& key = input->itemId;
  const RewardType kind(RewardType::GetRewardTypeByKey(key));
  if (kind == RewardType::Item) {
    auto record = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(key);
    if (!record) {
      // The tile is hidden and onFinishInit is not called. data already holds this reward, so
      // another Init with the same object returns at once.
      lv::engine::Debug::LogError("Cannot find raw item of " + key);
      gameObject()->SetActive(false);
      return;
    }
    // The instance is made from the reward for display only; it is not looked up among the
    // player's items.
    auto owned = std::make_shared<ItemInstance>(key);
    // The reward's amount has two meanings. For a record with no rent duration it is a count, so 3
    // means three pieces. For a rented item it is seconds, so 3600 gives a rent that ends one hour
    // from now.
    if (record->masterItem.rentDurationSeconds < 1) {
      owned->amount = static_cast<std::int32_t>(input->amount);
    } else {
      owned->rentSeconds = static_cast<std::int32_t>(input->amount);
      owned->rentEndAt = TimeUtils::ClientNow() + lv::TimeSpan::FromSeconds(static_cast<double>(input->amount));
    }
    auto buttonData = std::make_shared<UsableItemButtonData>();
    buttonData->ItemId = key;
    buttonData->RawItemData = record;
    buttonData->CategoryData = record->CategoryData();
    buttonData->ItemInstance = owned;
    itemButtonData = buttonData;
    itemInstance = owned;
    itemRawData = record;
    // Takes no arguments, so the button data, the instance and the record are all stored on the
    // tile before it runs.
    InitButton();
    if (onFinishInit) onFinishInit();
    return;
  }
  // Rewards that are not items have no record, so the picture and the name come from the key or
  // from a fixed name for the kind of experience.
  std::string nameKey;
  bool named = true;
  if (kind == RewardType::Currency) {
    SetItemImage(NameOf(SpriteLoader::LoadCurrencyIcon(key)));
    nameKey = key;
  } else if (kind == RewardType::BaseXp || kind == RewardType::BaseXpPercent) {
    SetItemImage(NameOf(SpriteLoader::LoadCurrencyIcon("exp")));
    nameKey = "character_data_info_exp";
  } else if (kind == RewardType::JobXp || kind == RewardType::JobXpPercent) {
    SetItemImage(NameOf(SpriteLoader::LoadCurrencyIcon("jobexp")));
    nameKey = "data_char_jobexp";
  } else if (kind == RewardType::Frame) {
    SetItemImage(NameOf(SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::FrameIcon, "icon_" + key)));
    nameKey = key;
  } else if (kind == RewardType::Skill) {
    SetItemImage(NameOf(GetRewardIcon(*input)));
    nameKey = key;
  } else {
    // Other kinds keep the present picture and name, but the amount and the colours below are
    // still set.
    named = false;
  }
  if (named) SetupScrollText(nameKey);
  if (lv::engine::ui::Text* amount = amountText.Get()) {
    amount->SetText(GetAmountText(*input, false));
    amount->gameObject()->SetActive(true);
  }
  SetOtherItemTier();
  // When the image has no sprite, the loading picture stays up in its place and only a warning is
  // logged. onFinishInit is called either way.
  if (itemImage && !itemImage->hasSprite()) {
    lv::engine::Debug::LogWarning("Cannot find picture of key: " + key);
  } else {
    if (itemImage) itemImage->gameObject()->SetActive(true);
    HideLoadingImage();
  }
  if (onFinishInit) onFinishInit();
}

void RewardItem::SetItemImage(const std::string& sprite) {
  if (itemImage) itemImage->SetSprite(sprite);
}

void RewardItem::SetupScrollText(const std::string& key) {
  // The key is translated here, so callers pass a localisation key and not finished words.
  textScroll.SetText(LocalizationSystem::GetText(key));
  textScroll.ScrollText();
}

void RewardItem::SetOtherItemTier() {
  // A reward without an item record has no tier of its own, so one shared pair of colours covers
  // them all.
  const auto [border, background] = ItemUtils::GetNonItemColor();
  if (tierBorderImage) tierBorderImage->SetColor(border);
  if (tierBgImage) tierBgImage->SetColor(background);
}

void RewardItem::OnHoldFinish() {
  // data is null until the first Init, and a press before that shows nothing.
  if (data) ShowItemDetail(data->GetItemIdByType());
}

void RewardItem::OnHoldCancel() { SceneNavigator::HideMoreInfoPopup(); }

// ---- RewardLoginItem

void RewardLoginItem::Init(const std::shared_ptr<const BaseReward>& input, std::int32_t dayNumber,
                           const std::function<void()>& onFinishInit) {
  // Set before the base Init, which returns early for the reward already shown; the day still
  // changes then.
  if (dayNumberText) dayNumberText->SetText(std::to_string(dayNumber));
  RewardItem::Init(input, onFinishInit);
}

void RewardLoginItem::Init(const std::shared_ptr<const BaseReward>& input, const std::string& dayText,
                           const std::function<void()>& onFinishInit) {
  if (dayNumberText) dayNumberText->SetText(dayText);
  RewardItem::Init(input, onFinishInit);
}

// Builds a complete cell without a prefab, filling by hand the fields that a prefab would carry.
// It sets no sizes or positions on the parts, so the layout is left to the caller.
RewardLoginItem* RewardLoginItem::Make(const std::string& name, lv::engine::Transform* parent) {
  using lv::engine::GameObject;
  GameObject* go = GameObject::Create(name);
  go->AddComponent<lv::engine::RectTransform>()->SetParent(parent, false);
  lv::engine::Transform* t = go->transform();
  auto* cell = go->AddComponent<RewardLoginItem>();
  const auto image = [t](const std::string& part) {
    GameObject* child = GameObject::Create(part);
    child->AddComponent<lv::engine::RectTransform>()->SetParent(t, false);
    return child->AddComponent<lv::engine::ui::Image>();
  };
  const auto object = [t](const std::string& part) {
    GameObject* child = GameObject::Create(part);
    child->AddComponent<lv::engine::RectTransform>()->SetParent(t, false);
    // The claim marks start hidden and are shown by SetClaimStatus, while the parts made by the
    // image helper stay active.
    child->SetActive(false);
    return child;
  };
  cell->itemButton = setting_page::MakeButton("Button", t);
  cell->tierBorderImage = image("TierBorder");
  cell->tierBgImage = image("TierBg");
  cell->amountText = setting_page::MakeText("Amount", t);
  cell->itemImage = image("Icon");
  cell->loadingImage = image("Loading");
  cell->textScroll.textUI = setting_page::MakeText("Name", t);
  GameObject* dot = GameObject::Create("Noti");
  dot->AddComponent<lv::engine::RectTransform>()->SetParent(t, false);
  cell->notiPoint = dot->AddComponent<NotiPoint>();
  cell->notiPoint->SetNotiStatus(false);
  cell->claimedPanel = object("Claimed");
  cell->canbeClaimedHighlight = object("Highlight");
  cell->canbeClaimedVfx = object("Vfx");
  cell->dayNumberText = setting_page::MakeText("DayNumber", t);
  return cell;
}

void RewardLoginItem::SetOnClick(std::function<void()> onClick) {
  if (!itemButton) return;
  // SetClaimStatus sets the same flag from the claim state, so the later of the two calls decides
  // whether the cell can be pressed.
  itemButton->SetInteractable(true);
  // Earlier handlers go first, so a reused cell runs only the newest one; an empty onClick leaves
  // the button with none.
  itemButton->onClick.RemoveAllListeners();
  if (onClick) itemButton->onClick.AddListener(std::move(onClick));
}

void RewardLoginItem::SetClaimStatus(eRewardClaimState status, bool animated, bool setNotiIfClaimable) {
  claimStatus_ = status;
  lv::engine::Transform* t = transform();
  if (status == eRewardClaimState::alreadyClaimed && animated) {
    if (itemButton) itemButton->SetInteractable(false);
    // Stops the endless pulse that the claimable state starts on this transform, which would
    // otherwise fight the shrinking below over the scale.
    lv::engine::Tweens::Kill(static_cast<const lv::engine::Object*>(t));
    // The cell jumps to the larger or smaller start scale at once and then eases to its normal
    // size of 1.
    t->SetLocalScale({kClaimedScale, kClaimedScale, kClaimedScale});
    SetShown(claimedPanel, true);
    lv::engine::Tweens::Scale(t, 1.0f, kClaimedSeconds)->SetEase(lv::engine::Ease::InOutQuart);
    SetShown(canbeClaimedHighlight, false);
    SetShown(canbeClaimedVfx, false);
    return;
  }
  const bool claimable = status == eRewardClaimState::canClaim;
  SetShown(claimedPanel, status == eRewardClaimState::alreadyClaimed);
  SetShown(canbeClaimedHighlight, claimable);
  SetShown(canbeClaimedVfx, claimable);
  if (itemButton) itemButton->SetInteractable(claimable);
  // Only a claimable cell goes on to the pulse and the red dot.
  if (!claimable) return;
  // A loop count of -1 repeats without end, and Yoyo runs each second pass backwards, so the cell
  // swells and returns smoothly.
  lv::engine::Tweens::Scale(t, kPulseScale, kPulseSeconds)
      ->SetEase(lv::engine::Ease::OutQuart)
      .SetLoops(-1, lv::engine::LoopType::Yoyo);
  // With setNotiIfClaimable false the dot is left as it was, not switched off.
  if (setNotiIfClaimable && notiPoint) notiPoint->SetNotiStatus(true);
}

// Takes finished words, not a localisation key. Init writes the name of most rewards itself, so a
// name of the caller's own has to be set after it.
void RewardLoginItem::SetItemName(const std::string& message) { textScroll.SetText(message); }

void RewardLoginItem::SetActiveItemAmount(bool active) {
  if (amountText) amountText->gameObject()->SetActive(active);
}

void RewardLoginItem::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  // The base points the tile's common parts at the copy first. The fields below belong to this
  // class alone, and without them a copy would switch the template's claim marks and write its day
  // label.
  RewardItem::RemapReferences(remap);
  claimedPanel = remap.Map(claimedPanel.Get());
  canbeClaimedHighlight = remap.Map(canbeClaimedHighlight.Get());
  canbeClaimedVfx = remap.Map(canbeClaimedVfx.Get());
  dayNumberText = remap(dayNumberText);
}

}  // namespace Lumaville
