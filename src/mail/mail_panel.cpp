/*
 * Runs the mailbox: it lists one tab's mails as recycled cards, shows a chosen mail in full, and
 * reads, claims and deletes mails through the mail server. The panel keeps its own map of the
 * tab's mails and hands it to helpers, which report back through functions set in Init. Once a
 * request is answered, the shared mail store changes first, then the panel's map, then the badge,
 * and last the cards are refilled. An answer may arrive after the panel is gone, so the helpers
 * carry a lifetime token and check it before they touch the panel again.
 */
#include "mail/mail_panel.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "base/culture.hpp"
#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "content/sprite_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "mail/mail_town.hpp"
#include "mail/mobile_schedule_notification.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/player_data.hpp"
#include "player/reward_amount_text.hpp"
#include "player/reward_display.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::GameObject;

namespace {

using MailList = std::vector<std::pair<std::string, MailEntry>>;

// A key without a text gives an empty string, which is what lets the title and the message fall
// back on the mail's own words.
std::string TextOf(std::string_view key) {
  std::string text;
  return LocalizationSystem::TryGetText(key, text) ? text : std::string();
}

// A missing text part is passed over, so a card or detail built without one of its labels still
// fills the others.
void SetText(lv::engine::ui::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

std::string Payload(const std::vector<std::string>& ids) { return lv::json::WriteText(MailPayload{ids}); }

void ShowOverlay() { NavigatorState::ShowClearOverlayNetwork(); }
void HideOverlay() { NavigatorState::HideClearOverlayNetwork(); }

// Sends the ids of the mails to the procedure with the network overlay up: the answer, or nothing
// (the overlay down) without one; a failure takes the overlay down and goes on to the caller.
template <class Mails>
lv::engine::Task<std::optional<std::string>> SendMailIds(std::string procedure, Mails mails) {
  // The overlay goes up before the ids are gathered and stays up when an answer comes: the caller
  // must take it down, either directly or through the panel's RefreshMailCard at the end of its
  // completion callback.
  ShowOverlay();
  std::vector<std::string> ids;
  for (const auto& [key, entry] : mails) ids.push_back(key);
  std::optional<std::string> answer;
  std::exception_ptr failure;
  try {
    answer = co_await MailServer::Get().SendAndReceiveRpcAsync(std::move(procedure), Payload(ids));
  } catch (...) {
    failure = std::current_exception();
  }
  // An exception and a missing answer both end the wait here, because no completion callback will
  // follow to lower the overlay.
  if (failure || !answer) {
    HideOverlay();
    if (failure) std::rethrow_exception(failure);
  }
  co_return answer;
}

// The sprite of the Mail atlas by that name; the plain name when the atlas does not answer.
std::string MailSpriteName(std::string_view name) {
  // A failed load and an empty sprite both end in the plain name, so the card's status icon gets a
  // name in either case.
  try {
    const SpriteLoader::Sprite sprite = SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Mail, std::string(name));
    if (sprite) return sprite->name();
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("[Mail] The sprite ") + std::string(name) + " does not load: " + e.what());
  }
  return std::string(name);
}

// Asks the store whether unread mail is left, so it has to run after the store has taken the
// change.
void UpdateMailBadge() {
  MailTown::NotiPoints().SetStatusByCategory(NotiCategory::mail, Mail::Current().HasMailUnread(), false);
}

}  // namespace

// ---- MailDetail ----

std::string MailDetail::GetExpirationText(const lv::DateTimeOffset& expiredAt) {
  // Thirty days or more left gives no text at all. Below that the days, hours and minutes are
  // written out even when zero: 2 days and 5 hours left reads as 2, 5 and 0 with their unit words.
  lv::TimeSpan remaining = expiredAt - TimeUtils::Now();
  if (remaining.TotalDays() >= 30.0) return "";
  if (remaining.Ticks() < 0) remaining = lv::TimeSpan::FromTicks(-remaining.Ticks());
  return std::to_string(remaining.Days()) + " " + LocalizationSystem::GetText("timeUnit_day") + " " +
         std::to_string(remaining.Hours()) + " " + LocalizationSystem::GetText("timeUnit_hour") + " " +
         std::to_string(remaining.Minutes()) + " " + LocalizationSystem::GetText("timeUnit_minute");
}

// The day is the one on the device's clock, with English month names whatever the game's language.
// A mail sent at 22:30 UTC on the last day of a month shows the first of the next month on a
// device seven hours ahead.
std::string MailDetail::GetSendDateText(const lv::DateTimeOffset& sendedAt) {
  const lv::DateTimeOffset local = sendedAt.ToOffset(MobileScheduleNotification::Instance().DeviceClock().UtcOffset());
  return lv::FormatDateTime(local.DateTime(), std::nullopt, "d MMM yyyy", lv::CultureInfo::EnUs());
}

// The localized subject wins; the plain subject stands in when the key is empty or has no text. A
// friend's mail then gets " : " and the sender's name after it, whichever subject was used.
std::string MailDetail::GetTitle(const MailEntry& mail) {
  std::string title = mail.subjectLocalizeKey.empty() ? std::string() : TextOf(mail.subjectLocalizeKey);
  if (title.empty()) title = mail.subject;
  if (mail.category == MailType::friend_) title += " : " + mail.sender;
  return title;
}

// Follows the same fallback as GetTitle: the localized text first, then the mail's own message.
std::string MailDetail::GetMessage(const MailEntry& mail) {
  std::string message = mail.messageLocalizeKey.empty() ? std::string() : TextOf(mail.messageLocalizeKey);
  return message.empty() ? mail.message : message;
}

// Only the returned text is used; unit and value are there because the call gives them out as
// well.
std::string MailDetail::GetRentText(std::int32_t rentSeconds) {
  TimeUnit unit = TimeUnit::None;
  std::int32_t value = 0;
  return TimeUtils::GetBiggestUnitTimespan(lv::TimeSpan::FromSeconds(rentSeconds), true, unit, value);
}

// An amount of zero marks an attachment given for a time, so its rent time is written in place of
// a count. MakeAttachmentItem makes the same choice for the item's value.
std::string MailDetail::GetAttachmentText(const MailAttachment& attachment) {
  const std::string amount = attachment.amount != 0 ? GetAmountText(attachment, true) : GetRentText(attachment.rentSeconds);
  return attachment.itemId + " x" + amount;
}

// Copies the template under the parent and fills the copy. It returns null when the template, the
// parent or the copied component is missing; both callers then leave that attachment out of their
// list. The caller keeps the item and destroys it later (ClearReward, ClearRewards).
MiniRewardItem* MailDetail::MakeAttachmentItem(const MiniRewardItem* itemTemplate, lv::engine::Transform* parent,
                                               const MailAttachment& attachment) {
  if (itemTemplate == nullptr || parent == nullptr) return nullptr;
  GameObject* made = lv::engine::ui::InstantiateWidget(itemTemplate->gameObject(), parent);
  auto* item = made != nullptr ? made->GetComponent<MiniRewardItem>() : nullptr;
  if (item == nullptr) return nullptr;
  // The templates are kept inactive, so the copy has to be switched on before it can be seen.
  made->SetActive(true);
  try {
    item->Initialize(attachment, false, false);
  } catch (const std::exception& e) {
    // A picture that does not load leaves the item with its amount; the mail still shows.
    lv::engine::Debug::LogWarning("[Mail] The icon of " + attachment.itemId + " does not load: " + e.what());
  }
  // Set after the try block, so the amount is written even when Initialize threw over the icon.
  item->SetValue(attachment.amount != 0 ? GetAmountText(attachment, true) : GetRentText(attachment.rentSeconds));
  return item;
}

// Destroys the items made for the last mail. Items that are already gone come back null from their
// Ref and are skipped, then the list is emptied so that nothing is destroyed twice.
void MailDetail::ClearReward() {
  for (const lv::engine::Ref<MiniRewardItem>& item : rewardObjects) {
    if (MiniRewardItem* made = item.Get()) GameObject::Destroy(made->gameObject());
  }
  rewardObjects.clear();
  rewardScrollable = false;
}

void MailDetail::ShowDataDetail(const MailEntry& mailEntry, const std::string& mailId) {
  // The remaining time changes with the clock, so it is written on each call, even when the same
  // mail is shown again.
  SetText(expireText, GetExpirationText(mailEntry.expiredAt));
  // The same mail keeps its texts, reward items and scroll position. To force a full refill the
  // key must be cleared first, as ClearDetail does.
  if (mailId == currentShowMailKey_) return;
  SetText(dateText, GetSendDateText(mailEntry.sendedAt));
  currentShowMailKey_ = mailId;
  SetText(titleText, GetTitle(mailEntry));
  SetText(messageText, GetMessage(mailEntry));
  ClearReward();
  for (const MailAttachment& attachment : mailEntry.attachments) {
    // Only items that were really made are kept, so the strip's visibility below depends on what
    // can be shown and not on the number of attachments in the mail.
    if (MiniRewardItem* item = MakeAttachmentItem(rewardTemplate, rewardContainer, attachment)) rewardObjects.emplace_back(item);
  }
  // The strip scrolls sideways only past the number of attachments a card shows. With exactly
  // CardAttachmentLimit attachments it stays fixed.
  rewardScrollable = mailEntry.attachments.size() > CardAttachmentLimit;
  if (rewardScrollRect) {
    // A mail without attachments shows no attachment strip.
    rewardScrollRect->gameObject()->SetActive(!rewardObjects.empty());
    rewardScrollRect->SetVertical(false);
    rewardScrollRect->SetHorizontal(rewardScrollable);
    // The strip is shared by all mails shown here, so a scroll left over from the previous one is
    // put back to the start.
    rewardScrollRect->SetNormalizedPosition({0, 1});
  }
  // The items have just been replaced, so their layout is redone at once. The cast gives null for
  // a missing container, and the rebuild is then skipped.
  if (auto* content = dynamic_cast<lv::engine::RectTransform*>(rewardContainer)) {
    lv::engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  }
}

// Forgetting the key matters as much as blanking the texts: otherwise ShowDataDetail would take
// the next tap on the same mail for a repeat and leave the detail empty but for its expiry.
void MailDetail::ClearDetail() {
  currentShowMailKey_.clear();
  for (lv::engine::ui::Text* text : {dateText, titleText, messageText, expireText}) SetText(text, "");
  ClearReward();
  if (rewardScrollRect) rewardScrollRect->gameObject()->SetActive(false);
}

// ---- MailCard ----

void MailCard::ClearRewards() {
  for (const lv::engine::Ref<MiniRewardItem>& item : rewardItems_) {
    if (MiniRewardItem* made = item.Get()) GameObject::Destroy(made->gameObject());
  }
  rewardItems_.clear();
}

// Fills the card for one mail. Cards are recycled as the list scrolls, so whatever the previous
// mail left (items, buttons, icon, listeners) has to be reset or overwritten here, including the
// parts the new mail does not use.
void MailCard::InitInfiniteScrollView(const MailCardData& data) {
  ClearRewards();
  if (claim) PopupParts::SetVisible(claim.Get(), false);
  if (remove) PopupParts::SetVisible(remove.Get(), false);
  if (statusIcon) statusIcon->SetSprite("");
  // The card keeps its own copy, and the button listeners read data_ when tapped. From here on
  // mail refers into that copy and not into the argument, so it stays valid after the call.
  data_ = data;
  const MailEntry& mail = data_.mailEntry;
  if (lv::engine::ui::Button* button = select.Get()) {
    // Without removing the old listeners, a card used for three mails would answer one tap three
    // times.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { if (data_.onSelect) data_.onSelect(data_); });
  }
  SetText(title.Get(), MailDetail::GetTitle(mail));
  // Attachments beyond CardAttachmentLimit are left off the card; the detail shows them in its
  // scrolling strip.
  for (std::size_t i = 0; i < mail.attachments.size() && i < MailDetail::CardAttachmentLimit; ++i) {
    if (MiniRewardItem* item = MailDetail::MakeAttachmentItem(rewardTemplate.Get(), rewardContainer.Get(), mail.attachments[i])) {
      rewardItems_.emplace_back(item);
    }
  }
  SetText(date.Get(), MailDetail::GetSendDateText(mail.sendedAt));
  // The minimum date means that the mail has no expiry; its label is hidden, and no remaining time
  // is worked out from that date.
  const bool unset = mail.expiredAt == lv::DateTimeOffset::MinValue();
  if (expire) PopupParts::SetVisible(expire.Get(), !unset);
  if (!unset) SetText(expire.Get(), MailDetail::GetExpirationText(mail.expiredAt));
  if (GameObject* marker = selectedMarker.Get()) marker->SetActive(data_.isSelect);
  if (GameObject* background = readBackground.Get()) background->SetActive(mail.isReaded);
  if (lv::engine::ui::Image* icon = statusIcon.Get()) icon->SetSprite(MailSpriteName(mail.isReaded ? ReadIcon : IdleIcon));
  // At most one of the two buttons shows. A system mail with unclaimed attachments has claim; once
  // claimed, or when it never had attachments, it has delete. An announcement with nothing to
  // claim has neither.
  const bool claimable = !mail.attachments.empty() && !mail.isClaimed;
  const bool deletable = !claimable && mail.category != MailType::announce;
  if (lv::engine::ui::Button* button = claim.Get()) {
    PopupParts::SetVisible(button, claimable);
    button->onClick.RemoveAllListeners();
    // The listener is added only for a mail that can be claimed, while the old one was removed in
    // either case, so a hidden button keeps no action from an earlier mail.
    if (claimable) button->onClick.AddListener([this] { if (data_.onClaim) data_.onClaim(data_); });
  }
  if (lv::engine::ui::Button* button = remove.Get()) {
    PopupParts::SetVisible(button, deletable);
    button->onClick.RemoveAllListeners();
    if (deletable) button->onClick.AddListener([this] { if (data_.onDelete) data_.onDelete(data_); });
  }
}

// These three read the state back from the widgets themselves and answer false or an empty name
// when the part is missing.
bool MailCard::IsSelectShown() const { return selectedMarker && selectedMarker->activeSelf(); }
bool MailCard::IsReadShown() const { return readBackground && readBackground->activeSelf(); }
std::string MailCard::StatusIconName() const { return statusIcon ? statusIcon->sprite() : std::string(); }

namespace {
// A card's face, as the rows of the other lists.
constexpr lv::engine::Color kMailCardColor{0.24f, 0.29f, 0.42f, 1};
constexpr lv::engine::Color kMailAmountColor{0.1f, 0.12f, 0.18f, 1};
}  // namespace

// Builds the one card that the scrolling list copies. The parts are made first, then stacked and
// placed; the stacking order below decides both what is drawn on top and what receives a tap.
GameObject* MailCard::BuildTemplate(lv::engine::Transform* parent) {
  lv::engine::RectTransform* root = PopupParts::Rect("MailCard", parent, {700, 130});
  lv::engine::Transform* at = root;
  auto* card = root->gameObject()->AddComponent<MailCard>();
  card->readBackground = PopupParts::Picture("ReadBackground", at, {700, 130})->gameObject();
  card->selectedMarker = PopupParts::Picture("Selected", at, {700, 130})->gameObject();
  card->select = PopupParts::PushButton("Select", at, nullptr, {700, 130});
  card->statusIcon = PopupParts::Picture("Status", at, {40, 40});
  card->title = PopupParts::Label("Title", at);
  card->date = PopupParts::Label("Date", at);
  card->expire = PopupParts::Label("Expire", at);
  lv::engine::RectTransform* rewards = PopupParts::Rect("Rewards", at, {420, 60});
  // The attachments one after another from the strip's left, each at its own size.
  auto* strip = rewards->gameObject()->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  strip->SetSpacing(6);
  strip->SetChildAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  strip->SetChildControlWidth(false);
  strip->SetChildControlHeight(false);
  strip->SetChildForceExpandWidth(false);
  strip->SetChildForceExpandHeight(false);
  card->rewardContainer = rewards;
  // The item template lies beside the items' parent, so it never counts as an item shown.
  // As tall as the strip it goes in, so that six stand in a row there.
  lv::engine::RectTransform* icon = PopupParts::Rect("MiniRewardItem", at, {50, 50});
  auto* mini = icon->gameObject()->AddComponent<MiniRewardItem>();
  mini->iconImage = PopupParts::Picture("Icon", icon, {50, 50});
  mini->valueText = PopupParts::Label("Value", icon, {46, 22});
  // The item template stays off for good; MakeAttachmentItem switches on the copies.
  icon->gameObject()->SetActive(false);
  card->rewardTemplate = mini;
  card->claim = PopupParts::PushButton("Claim", at);
  card->remove = PopupParts::PushButton("Delete", at);
  // The card: the select button is its face, the whole of it, reading the mail's status, title,
  // attachments and dates at its left; the read shade and the selected light over the face, taps
  // passing through them; the claim and delete buttons over the face at its right.
  setting_page::Fill(card->select->rectTransform());
  if (auto* face = card->select->gameObject()->GetComponent<lv::engine::ui::Image>()) face->SetColor(kMailCardColor);
  // Each one is moved to the end of the siblings in turn, so the selected light lies over the read
  // shade, and both lie over the select button. With raycasts off, a tap on either still reaches
  // that button.
  for (GameObject* look : {card->readBackground.Get(), card->selectedMarker.Get()}) {
    setting_page::Fill(look->GetComponent<lv::engine::RectTransform>());
    look->GetComponent<lv::engine::ui::Image>()->SetRaycastTarget(false);
    look->transform()->SetAsLastSibling();
  }
  card->readBackground->GetComponent<lv::engine::ui::Image>()->SetColor({0.3f, 0.35f, 0.45f, 0.6f});
  card->selectedMarker->GetComponent<lv::engine::ui::Image>()->SetColor({1, 0.85f, 0.3f, 0.35f});
  // Claim and delete go last, above the shade and the light, so they are neither tinted nor
  // covered by the select button, which fills the card.
  card->claim->transform()->SetAsLastSibling();
  card->remove->transform()->SetAsLastSibling();
  // An attachment's amount in its icon's lower right corner, dark on the icon's light tile.
  setting_page::Fill(mini->iconImage->rectTransform());
  setting_page::Place(mini->valueText->rectTransform(), {1, 0}, {-2, 1}, {46, 22});
  mini->valueText->SetFontSize(18);
  mini->valueText->SetAlignment(lv::engine::ui::TextAnchor::MiddleRight);
  mini->valueText->SetColor(kMailAmountColor);
  lv::engine::Transform* body = card->select->transform();
  const auto text = [body](lv::engine::ui::Text* t, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                           lv::engine::Vector2 size, float font) {
    // The texts move under the select button and so lie beneath the shade and the light. Passing
    // false drops their old world position, and Place then sets the new one.
    t->transform()->SetParent(body, false);
    setting_page::Place(t->rectTransform(), anchor, offset, size);
    t->SetFontSize(font);
    t->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  };
  card->statusIcon->transform()->SetParent(body, false);
  setting_page::Place(card->statusIcon->rectTransform(), {0, 1}, {12, -12}, {40, 40});
  // The left column ends at 64 + 444 = 508. The buttons are 160 wide and 12 from the right edge of
  // the 700 card, so they begin at 528 and leave 20 free between them.
  text(card->title.Get(), {0, 1}, {64, -8}, {444, 44}, 26);
  rewards->SetParent(body, false);
  // Six items of 50 with five gaps of 6 take 330, which fits in the strip's 444.
  setting_page::Place(rewards, {0, 0.5f}, {64, -2}, {444, 50});
  // The date ends at 64 + 220 = 284 and the expiry starts at 290, ending at 508 like the title. A
  // wider date would run into the expiry.
  text(card->date.Get(), {0, 0}, {64, 6}, {220, 30}, 20);
  text(card->expire.Get(), {0, 0}, {290, 6}, {218, 30}, 20);
  // In the card's 130 of height, claim reaches down to 62 and delete begins at 68, so the two
  // areas stay 6 apart.
  setting_page::Place(card->claim->rectTransform(), {1, 1}, {-12, -10}, {160, 52});
  setting_page::LabelWithKey(card->claim->transform(), "mail_claim", 24);
  setting_page::Place(card->remove->rectTransform(), {1, 0}, {-12, 10}, {160, 52});
  setting_page::LabelWithKey(card->remove->transform(), "mail_delete", 24);
  card->selectedMarker->SetActive(false);
  card->readBackground->SetActive(false);
  // The template itself is never meant to be seen, so it is left inactive.
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// A copied card still holds references to the template's parts; each is exchanged for the matching
// part of the copy. A reference left out here would make all copies write to the template, so a
// new part of the card must be added to this list.
void MailCard::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  title = remap(title);
  date = remap(date);
  expire = remap(expire);
  rewardContainer = remap(rewardContainer);
  rewardTemplate = remap(rewardTemplate);
  selectedMarker = lv::engine::Ref<GameObject>(remap.Map(selectedMarker.Get()));
  readBackground = lv::engine::Ref<GameObject>(remap.Map(readBackground.Get()));
  statusIcon = remap(statusIcon);
  select = remap(select);
  claim = remap(claim);
  remove = remap(remove);
  // A copy shows no items of the original's.
  rewardItems_.clear();
}

// ---- MailPicker ----

void MailPicker::SetPickerData(const Mail::MailMap& mailDict, std::function<void(const MailCardData&)> onSelect,
                               std::function<void(const MailCardData&)> onClaim,
                               std::function<void(const MailCardData&)> onDelete, std::string selectMailId) {
  // An empty map leaves the previous mails and callbacks in place. FillCards clears the list
  // itself in that case and does not come here.
  if (mailDict.empty()) return;
  mailDataDict_ = mailDict;
  onSelectMail_ = std::move(onSelect);
  onClaimMail_ = std::move(onClaim);
  onDeleteMail_ = std::move(onDelete);
  selectMailId_ = std::move(selectMailId);
}

// Builds one record per mail, in the map's order. That order becomes the order of the rows, and
// ShowCard's index counts along it.
std::vector<MailCardData> MailPicker::GetButtonData() {
  // Cleared first, so a mail that has left the map can no longer be found by its key.
  mailCardDataDict_.clear();
  std::vector<MailCardData> cards;
  for (const auto& [key, entry] : mailDataDict_) {
    MailCardData data{key, entry, onSelectMail_, onClaimMail_, onDeleteMail_, key == selectMailId_};
    // The lookup takes its copy before the record is moved into the list; the other way round it
    // would store an emptied one.
    mailCardDataDict_[key] = data;
    cards.push_back(std::move(data));
  }
  return cards;
}

// The pointer leads into the picker's own map and must not be kept past the next GetButtonData,
// which clears that map.
const MailCardData* MailPicker::GetMailCardDataByMailKey(const std::string& key) const {
  auto it = mailCardDataDict_.find(key);
  return it == mailCardDataDict_.end() ? nullptr : &it->second;
}

// ---- MailRead ----

void MailRead::OnSelectMailCard(const MailCardData& data) {
  // A mail already read needs no request: it goes straight to the completion step, which shows the
  // detail and moves the selection.
  if (data.mailEntry.isReaded) {
    OnSendReadMailComplete({{data.key, data.mailEntry}}, true);
    return;
  }
  ReadMail({{data.key, data.mailEntry}}, true, owner).Forget();
}

// Takes unread mails in the map's order and stops at BulkLimit, so a fuller mailbox needs another
// read-all for the rest.
MailList MailRead::GetUnreadMail(const Mail::MailMap& mailDataDict) {
  MailList unread;
  for (const auto& [key, entry] : mailDataDict) {
    if (entry.isReaded) continue;
    unread.emplace_back(key, entry);
    if (unread.size() >= MailPanel::BulkLimit) break;
  }
  return unread;
}

// The map comes by value because the work goes on across a suspension while the panel may change
// or drop its own.
lv::engine::Task<void> MailRead::ReadAllMail(Mail::MailMap mailDataDict, lv::core::LifetimeToken alive) {
  if (mailDataDict.empty()) co_return;
  MailList unread = GetUnreadMail(mailDataDict);
  if (unread.empty()) co_return;
  co_await ReadMail(std::move(unread), false, alive);
}

lv::engine::Task<void> MailRead::ReadMail(MailList mailsToRead, bool showDetail, lv::core::LifetimeToken alive) {
  // The request gets a copy of the list; the original is needed again after the answer to update
  // the same mails.
  const std::optional<std::string> answer = co_await SendMailIds(std::string(Mail::RpcMailRead), mailsToRead);
  if (!answer) co_return;
  // From here on no member may be used, as this object goes with its panel. Only the shared store,
  // the badge and the overlay are touched.
  if (!alive) {
    // The panel is gone: the store still learns what the server did.
    for (auto& [key, entry] : mailsToRead) {
      entry.isReaded = true;
      Mail::Current().UpdateMailEntry(key, entry);
    }
    UpdateMailBadge();
    HideOverlay();
    co_return;
  }
  OnSendReadMailComplete(std::move(mailsToRead), showDetail);
}

void MailRead::OnSendReadMailComplete(MailList mails, bool showDetail) {
  // All entries are marked read before the first callback runs, so what is stored, shown and
  // handed to the panel agrees.
  for (auto& [key, entry] : mails) entry.isReaded = true;
  for (const auto& [key, entry] : mails) {
    // The store comes before the panel's callback, because the panel's UpdateMailEntry refreshes
    // the tab dots from the store.
    Mail::Current().UpdateMailEntry(key, entry);
    if (onGetUpdateMailEntry) onGetUpdateMailEntry(key, entry);
  }
  UpdateMailBadge();
  std::string selection;
  // A single opened mail becomes the detail and the selected card. A read-all keeps the mail
  // already shown, and its key is passed on so that its card stays marked after the refill.
  if (showDetail && !mails.empty()) {
    if (detail) detail->ShowDataDetail(mails.front().second, mails.front().first);
    selection = mails.front().first;
  } else if (detail) {
    selection = detail->CurrentShowMailKey();
  }
  // For the panel this callback is RefreshMailCard, which also lowers the overlay left up by
  // SendMailIds.
  if (onReadMailComplete) onReadMailComplete(selection);
}

// ---- MailClaim ----

bool MailClaim::IsMailExpired(const lv::DateTimeOffset& expiredAt) { return TimeUtils::IsTimePassed(expiredAt, TimeUtils::Now()); }

// Only attachments of class "item" count towards the bag, and each id is asked about once: item A,
// a currency, then A again gives just A. With no items the answer is true without asking the
// inventory.
bool MailClaim::CheckBagLimitToClaimMail(const std::vector<MailAttachment>& attachments, ItemCategory& itemCategory) {
  std::vector<std::string> itemIds;
  std::set<std::string> seen;
  for (const MailAttachment& attachment : attachments) {
    if (attachment.rewardClass == "item" && seen.insert(attachment.itemId).second) itemIds.push_back(attachment.itemId);
  }
  // Set before either return, so the caller gets a defined category even when nothing was checked.
  itemCategory = ItemCategory::unknown;
  if (itemIds.empty()) return true;
  return PlayerData::Inventory.CanAddItem(itemIds, itemCategory);
}

void MailClaim::ShowBagFull(ItemCategory category) {
  // The category's enum name serves as its localization key, so a new category needs a text under
  // that same name.
  const std::string name = LocalizationSystem::GetText(lv::EnumName(category));
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("noti_cap_max", name));
}

// Drops a mail whose time has run out without asking the server. The store goes first, since the
// panel's removal callback reads it for the tab dots. ClaimAllMail passes refresh as false, so the
// cards are not rebuilt for each mail of its loop.
void MailClaim::ClaimExpiredMail(MailType mailType, const std::string& mailId, bool refresh) {
  Mail::Current().RemoveMailEntry(mailType, mailId);
  if (onClaimExpiredMail) onClaimExpiredMail(mailId);
  if (refresh && onClaimMailComplete) onClaimMailComplete(detail ? detail->CurrentShowMailKey() : std::string());
}

lv::engine::Task<void> MailClaim::OnClaimMailAttachment(MailCardData data, lv::core::LifetimeToken alive) {
  // Expiry is checked before the bag, so an expired mail goes away even when the bag is full, with
  // no message about space.
  if (IsMailExpired(data.mailEntry.expiredAt)) {
    ClaimExpiredMail(data.mailEntry.category, data.key, true);
    co_return;
  }
  ItemCategory category = ItemCategory::unknown;
  if (!CheckBagLimitToClaimMail(data.mailEntry.attachments, category)) {
    ShowBagFull(category);
    co_return;
  }
  MailList one;
  one.emplace_back(data.key, data.mailEntry);
  co_await ClaimMail(std::move(one), alive);
}

// The map is a copy for good reason: an expired mail found in the loop is removed from the panel's
// own map through the callback, which would upset a loop running over that map.
lv::engine::Task<void> MailClaim::ClaimAllMail(Mail::MailMap mailDataDict, lv::core::LifetimeToken alive) {
  if (mailDataDict.empty()) co_return;
  MailList taken;
  std::vector<MailAttachment> all;
  for (const auto& [key, entry] : mailDataDict) {
    if (entry.isClaimed) continue;
    if (IsMailExpired(entry.expiredAt)) {
      ClaimExpiredMail(entry.category, key, false);
      continue;
    }
    taken.emplace_back(key, entry);
    all.insert(all.end(), entry.attachments.begin(), entry.attachments.end());
    // Expired and already claimed mails do not count towards BulkLimit; only those that will be
    // sent do.
    if (taken.size() >= MailPanel::BulkLimit) break;
  }
  ItemCategory category = ItemCategory::unknown;
  // The check covers the attachments of all the taken mails together, so one full category stops
  // the whole claim and no request is sent. Expired mails met in the loop are gone by then all the
  // same.
  if (!CheckBagLimitToClaimMail(all, category)) {
    ShowBagFull(category);
    co_return;
  }
  if (taken.empty()) co_return;
  co_await ClaimMail(std::move(taken), alive);
}

lv::engine::Task<void> MailClaim::ClaimMail(MailList mailsToClaim, lv::core::LifetimeToken alive) {
  const std::optional<std::string> answer = co_await SendMailIds(std::string(Mail::RpcMailClaim), mailsToClaim);
  if (!answer) co_return;
  MailClaimResponse response;
  try {
    // The answer has to be read before anything is marked. If it does not parse, the overlay comes
    // down here, as no completion callback follows, and the mails stay unclaimed on this side.
    response = lv::json::Parse<MailClaimResponse>(*answer);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("[MailClaim] The claim's answer does not read: ") + error.what());
    HideOverlay();
    co_return;
  }
  if (response.rewardSet) RewardSetDisplay::ShowRewardFromData(*response.rewardSet);
  // The player's data is updated whether or not the panel still lives, because the server has
  // already given the rewards.
  PlayerData::UpdatePlayerInfoData(response.playerInfo, response.rewardSet);
  for (auto& [key, entry] : mailsToClaim) {
    entry.isClaimed = true;
    Mail::Current().UpdateMailEntry(key, entry);
    // The token is tested first: with the panel gone, the callback is a member that must not even
    // be read. The store line above needs no such test.
    if (alive && onGetUpdateMailEntry) onGetUpdateMailEntry(key, entry);
  }
  UpdateMailBadge();
  if (!alive) {
    HideOverlay();
    co_return;
  }
  // Keeps the mail in the detail selected. In the panel, this callback refills the cards and
  // lowers the overlay.
  if (onClaimMailComplete) onClaimMailComplete(detail ? detail->CurrentShowMailKey() : std::string());
}

// ---- MailDelete ----

bool MailDelete::CanClaim(const MailEntry& mail) {
  return !mail.attachments.empty() && !mail.isClaimed && !MailClaim::IsMailExpired(mail.expiredAt);
}

void MailDelete::OnDeleteMail(const MailCardData& data, lv::core::LifetimeToken alive) {
  // A mail whose rewards can still be claimed is left alone, whoever asks, so they are not lost.
  if (CanClaim(data.mailEntry)) return;
  RequestDeleteMail(data.mailEntry.category, {data.key}, alive).Forget();
}

// Collects whatever CanClaim turns down: claimed mails, expired ones and also mails without
// attachments, read or not. It stops at BulkLimit.
std::vector<std::string> MailDelete::GetClaimedAndExpiredMail(const Mail::MailMap& mailDataDict) {
  std::vector<std::string> ids;
  for (const auto& [key, entry] : mailDataDict) {
    if (CanClaim(entry)) continue;
    ids.push_back(key);
    if (ids.size() >= MailPanel::BulkLimit) break;
  }
  return ids;
}

void MailDelete::DeleteAllMail(const Mail::MailMap& mailDataDict, lv::core::LifetimeToken alive) {
  if (mailDataDict.empty()) return;
  // The type of the first mail stands for all of them, so the map must hold mails of one type, as
  // the panel's map of the open tab does.
  const MailType type = mailDataDict.begin()->second.category;
  // The ids are fixed before the question is shown; a mail that arrives while the popup is open is
  // not deleted by the answer.
  const std::vector<std::string> ids = GetClaimedAndExpiredMail(mailDataDict);
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("mail_delete_all");
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  // The popup may outlast the panel, so the token is tested before this is used. With no ids the
  // question still appears, but confirming it sends nothing.
  data.OnConfirm = [this, type, ids, alive] {
    if (!alive || ids.empty()) return;
    RequestDeleteMail(type, ids, alive).Forget();
  };
  NavigatorState::ShowAlertPopup(std::move(data));
}

lv::engine::Task<void> MailDelete::RequestDeleteMail(MailType mailType, std::vector<std::string> mailIds,
                                                     lv::core::LifetimeToken alive) {
  ShowOverlay();
  bool success = false;
  std::exception_ptr failure;
  try {
    success = co_await MailServer::Get().SendRpcAsync(std::string(Mail::RpcMailDelete), Payload(mailIds));
  } catch (...) {
    failure = std::current_exception();
  }
  // Here the overlay comes down on each outcome before anything else, unlike in SendMailIds, and
  // the exception is passed on only afterwards.
  HideOverlay();
  if (failure) std::rethrow_exception(failure);
  if (!success) co_return;
  for (const std::string& id : mailIds) {
    // The store drops the mail before the panel does, since the panel's callback recounts the tab
    // dots from the store.
    Mail::Current().RemoveMailEntry(mailType, id);
    if (alive && removeMailEntry) removeMailEntry(id);
  }
  UpdateMailBadge();
  if (!alive) co_return;
  // Deleting several mails empties the detail in any case; deleting one does so only if that mail
  // is shown. With A in the detail, deleting B from its card leaves A there.
  if (detail && (mailIds.size() > 1 || (mailIds.size() == 1 && mailIds.front() == detail->CurrentShowMailKey()))) {
    detail->ClearDetail();
  }
  if (onDeleteMailComplete) onDeleteMailComplete("");
}

// ---- MailPanel ----

void MailPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  Init();
}

void MailPanel::WhenClose() {
  detail_.ClearDetail();
  NavigationNode::WhenClose();
}

// Runs at each opening. The helpers' callbacks are assigned, so a second run simply replaces them,
// while button listeners add up and therefore need the flag below.
void MailPanel::Init() {
  const lv::core::LifetimeToken alive = AliveToken();
  read_.detail = &detail_;
  // Reading from a card passes no token of its own and uses this one, so it must be set before the
  // cards can be tapped.
  read_.owner = alive;
  read_.onReadMailComplete = [this](const std::string& id) { RefreshMailCard(id); };
  read_.onGetUpdateMailEntry = [this](const std::string& id, const MailEntry& entry) { UpdateMailEntry(id, entry); };
  claim_.detail = &detail_;
  claim_.onClaimMailComplete = [this](const std::string& id) { RefreshMailCard(id); };
  claim_.onGetUpdateMailEntry = [this](const std::string& id, const MailEntry& entry) { UpdateMailEntry(id, entry); };
  claim_.onClaimExpiredMail = [this](const std::string& id) { RemoveMailEntry(id); };
  delete_.detail = &detail_;
  delete_.onDeleteMailComplete = [this](const std::string& id) { RefreshMailCard(id); };
  delete_.removeMailEntry = [this](const std::string& id) { RemoveMailEntry(id); };
  // Without this guard, the second opening would make one tap on a bulk button send its request
  // twice.
  if (!initialized_) {
    initialized_ = true;
    if (readAllButton) readAllButton->onClick.AddListener([this, alive] { if (alive) ReadAllMail(); });
    if (claimAllButton) claimAllButton->onClick.AddListener([this, alive] { if (alive) ClaimAllMail(); });
    if (deleteAllButton) deleteAllButton->onClick.AddListener([this, alive] { if (alive) DeleteAllMail(); });
  }
  UpdateNoti();
  // Fills the list for the tab that was open last, with fresh mails from the store.
  OnClickMailMenu(currentSelcetMailType_);
}

void MailPanel::OnClickMailMenu(MailType type) {
  // Clearing the detail first also clears its key, so the new tab's cards start with none
  // selected.
  detail_.ClearDetail();
  for (Tab& tab : tabs_) {
    tab.selected = tab.type == type;
    // A tab's selected look: the chosen one white, the others in the colour of a tab not chosen.
    auto* face = tab.button != nullptr ? tab.button->GetComponent<lv::engine::ui::Image>() : nullptr;
    if (face != nullptr)
      face->SetColor(tab.selected ? lv::engine::Color(1, 1, 1, 1) : InGameColor::InGameColorConst::Active());
  }
  currentSelcetMailType_ = type;
  // Announcements have no delete-all, matching the cards, which show no delete button for them.
  if (deleteAllButton) PopupParts::SetVisible(deleteAllButton, type != MailType::announce);
  // From here the panel works on its own map of this type. Changes made by the helpers have to
  // reach both this map and the store.
  mailDataDict_ = Mail::Current().GetMailDictByMailType(type);
  ShowMailCardByCurrentMailType();
}

bool MailPanel::DeleteAllShown() const {
  return deleteAllButton != nullptr && deleteAllButton->gameObject()->activeSelf();
}

void MailPanel::ShowMailCardByCurrentMailType() { FillCards(detail_.CurrentShowMailKey(), false); }

// The common end of read, claim and delete. Read and claim leave the overlay up for this call to
// lower, so a new way out of those helpers must come through here or hide it itself.
void MailPanel::RefreshMailCard(const std::string& selectedMailId) {
  FillCards(selectedMailId, true);
  HideOverlay();
}

void MailPanel::FillCards(const std::string& selectedMailId, bool refresh) {
  startInfiniteLoop_.SetLoopScrollRect(cardScroll);
  if (emptyLabel != nullptr) emptyLabel->gameObject()->SetActive(mailDataDict_.empty());
  // An empty tab clears the cells and returns early, because the picker ignores an empty map and
  // would hand back the previous mails.
  if (mailDataDict_.empty()) {
    cardDatas_.clear();
    startInfiniteLoop_.ClearCells();
    return;
  }
  const lv::core::LifetimeToken alive = AliveToken();
  // Claim and delete capture the token with the panel pointer, as their requests go on after the
  // tap.
  picker_.SetPickerData(
      mailDataDict_, [this](const MailCardData& data) { read_.OnSelectMailCard(data); },
      [this, alive](const MailCardData& data) { claim_.OnClaimMailAttachment(data, alive).Forget(); },
      [this, alive](const MailCardData& data) { delete_.OnDeleteMail(data, alive); }, selectedMailId);
  cardDatas_ = picker_.GetButtonData();
  if (cardScroll == nullptr) return;
  // A tab change sets the list up anew from the card template; a refresh passes new data to the
  // list that already stands.
  if (refresh) {
    startInfiniteLoop_.RefreshData(cardDatas_, true);
  } else {
    startInfiniteLoop_.Init(cardDatas_, cardTemplate);
  }
}

// Gives only the cards that have a cell now, so the count can be smaller than the number of mails.
std::vector<MailCard*> MailPanel::Cards() const {
  std::vector<MailCard*> cards;
  if (cardScroll == nullptr) return cards;
  for (GameObject* cell : cardScroll->cells()) {
    if (auto* card = cell->GetComponent<MailCard>()) cards.push_back(card);
  }
  return cards;
}

MailCard* MailPanel::ShowCard(std::size_t index) {
  if (cardScroll == nullptr || index >= cardDatas_.size()) return nullptr;
  // A row out of view has no cell, so the list scrolls there first and the cell is looked up by
  // its index afterwards. An index past the last mail gives null.
  cardScroll->ScrollToCell(static_cast<int>(index), 0);
  for (GameObject* cell : cardScroll->cells()) {
    if (cardScroll->IndexOfCell(cell) == static_cast<int>(index)) return cell->GetComponent<MailCard>();
  }
  return nullptr;
}

// Puts the changed mail into the map and rebuilds it newest first: mails sent at 9:00, 12:00 and
// 10:00 end up as 12:00, 10:00, 9:00. The stable sort keeps mails with equal times from swapping
// rows.
void MailPanel::UpdateMailEntry(const std::string& mailId, const MailEntry& mailEntry) {
  mailDataDict_.Set(mailId, mailEntry);
  std::vector<std::pair<std::string, MailEntry>> sorted(mailDataDict_.begin(), mailDataDict_.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second.sendedAt > b.second.sendedAt; });
  // The map keeps the order in which entries are set, so it must be emptied before the sorted ones
  // go in; setting over existing keys would not move them.
  mailDataDict_.Clear();
  for (auto& [key, entry] : sorted) mailDataDict_.Set(key, std::move(entry));
  UpdateNoti();
}

void MailPanel::RemoveMailEntry(const std::string& mailId) {
  mailDataDict_.Remove(mailId);
  UpdateNoti();
}

// The dots follow the store and not mailDataDict_, which holds one tab only. This is why the
// helpers update the store before they call the panel.
void MailPanel::UpdateNoti() {
  for (Tab& tab : tabs_) {
    if (tab.notiPoint) tab.notiPoint->SetNotiStatus(Mail::Current().HasMailUnreadByType(tab.type));
  }
}

void MailPanel::ReadAllMail() {
  if (mailDataDict_.empty()) return;
  // The helper gets the map together with a token, so the request can finish after this panel has
  // closed.
  read_.ReadAllMail(mailDataDict_, AliveToken()).Forget();
}

void MailPanel::ClaimAllMail() {
  if (mailDataDict_.empty()) return;
  claim_.ClaimAllMail(mailDataDict_, AliveToken()).Forget();
}

void MailPanel::DeleteAllMail() {
  if (mailDataDict_.empty()) return;
  delete_.DeleteAllMail(mailDataDict_, AliveToken());
}

namespace {

// The mailbox on its 1600 x 900 sheet: the title at the top left and the close button in the
// corner, the tabs in a row under the title, the cards' list at the left and the selected mail's
// detail at its right, the actions on every mail in a row at the bottom.
void LayOutMailbox(MailPanel& panel, lv::engine::RectTransform* frame, lv::engine::RectTransform* cards,
                   lv::engine::RectTransform* content, lv::engine::RectTransform* detail,
                   lv::engine::RectTransform* rewardView, lv::engine::RectTransform* rewardContent) {
  namespace ui = lv::engine::ui;
  ui::Text* title = setting_page::MakeKeyText("Title", "mail_title", frame, 44);
  title->SetAlignment(ui::TextAnchor::MiddleLeft);
  setting_page::Place(title->rectTransform(), {0, 1}, {40, -24}, {700, 70});
  setting_page::Place(panel.closeButton->rectTransform(), {1, 1}, {-20, -20}, {80, 80});
  setting_page::Place(dynamic_cast<lv::engine::RectTransform*>(panel.tabContainer), {0, 1}, {40, -110}, {900, 90});
  std::vector<lv::engine::RectTransform*> tabs;
  for (const MailPanel::Tab& tab : panel.Tabs()) {
    tabs.push_back(tab.button->rectTransform());
    if (tab.label != nullptr) {
      setting_page::Fill(tab.label->rectTransform(), 6);
      tab.label->SetFontSize(28);
      tab.label->SetColor(MenuButton::LabelColor);
      tab.label->SetAlignment(ui::TextAnchor::MiddleCenter);
    }
    if (tab.notiPoint != nullptr) {
      setting_page::Place(tab.notiPoint->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-4, -4}, {24, 24});
    }
  }
  setting_page::Row(tabs, {16, 0});
  // The list spans 40 to 740 across the sheet and the detail 760 to 1560, which leaves 20 between
  // them. Both end at 780 from the top; the buttons below begin at 900 - 24 - 84 = 792.
  setting_page::Place(cards, {0, 1}, {40, -220}, {700, 560});
  setting_page::Place(content, {0, 1}, {0, 0}, {700, 560});
  setting_page::Place(detail, {1, 1}, {-40, -220}, {800, 560});
  MailDetail& shown = panel.Detail();
  const auto text = [](ui::Text* t, lv::engine::Vector2 offset, lv::engine::Vector2 size, float font) {
    setting_page::Place(t->rectTransform(), {0, 1}, offset, size);
    t->SetFontSize(font);
    t->SetAlignment(ui::TextAnchor::UpperLeft);
  };
  // The rows follow one another down the 560 of the detail: the message ends at 372, the expiry at
  // 412 and the reward strip at 544. A taller message area means moving the rows under it.
  text(shown.dateText, {20, -10}, {760, 32}, 22);
  text(shown.titleText, {20, -50}, {760, 52}, 32);
  text(shown.messageText, {20, -112}, {760, 260}, 24);
  text(shown.expireText, {20, -380}, {760, 32}, 22);
  setting_page::Place(rewardView, {0, 1}, {20, -424}, {760, 120});
  setting_page::Place(rewardContent, {0, 1}, {0, 0}, {760, 120});
  const std::pair<ui::Button*, const char*> actions[] = {{panel.readAllButton, "mail_read_all"},
                                                         {panel.claimAllButton, "mail_claim_all"},
                                                         {panel.deleteAllButton, "mail_delete_all_button"}};
  // Buttons of 280 at steps of 300 start at 40, 340 and 640, so they stand 20 apart.
  float x = 40;
  for (const auto& [button, key] : actions) {
    setting_page::Place(button->rectTransform(), {0, 0}, {x, 24}, {280, 84});
    setting_page::LabelWithKey(button->transform(), key, 28);
    x += 300;
  }
}

}  // namespace

// Builds the whole panel in code and returns its root. The parts are made first with rough sizes;
// LayOutMailbox then gives them their final places.
GameObject* MailPanel::BuildTemplate() {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Mails)));
  auto* rootRect = root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<MailPanel>();
  lv::engine::RectTransform* frame = PopupParts::Rect("Popup", rootRect, {1600, 900});
  panel->popup = frame;
  panel->closeButton = PopupParts::PushButton("Close", frame, nullptr, {80, 80});
  panel->tabContainer = PopupParts::Rect("Tabs", frame, {900, 100});
  for (MailType type : {MailType::friend_, MailType::system, MailType::announce}) {
    Tab tab;
    tab.type = type;
    tab.button = PopupParts::PushButton(std::string(lv::EnumName(type)), panel->tabContainer, &tab.label, {280, 90});
    // The friend tab's text key is written out, while the other two use their enum names as keys.
    SetText(tab.label, LocalizationSystem::GetText(type == MailType::friend_ ? "friend" : lv::EnumName(type)));
    lv::engine::RectTransform* dot = PopupParts::Rect("NotiPoint", tab.button->transform(), {24, 24});
    tab.notiPoint = dot->gameObject()->AddComponent<NotiPoint>();
    tab.notiPoint->SetDataNotiPoint(NotiCategory::mail, false);
    dot->gameObject()->SetActive(false);
    tab.button->onClick.AddListener([panel, type] { panel->OnClickMailMenu(type); });
    // The list stores a copy of the tab, so its button, label and dot must all be set before this
    // line.
    panel->tabs_.push_back(tab);
  }
  // The recycling card list: cards only for the rows in view, one below the other.
  lv::engine::RectTransform* cards = PopupParts::Rect("Cards", frame, {700, 700});
  auto* scroll = cards->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  scroll->SetDirection(lv::engine::ui::LoopScrollRect::Direction::Vertical);
  lv::engine::RectTransform* content = PopupParts::Rect("Content", cards, {700, 700});
  content->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>()->SetSpacing(10);
  // The list's own rectangle is also its viewport, so the size LayOutMailbox gives it decides how
  // many rows are in view.
  scroll->SetViewport(cards);
  scroll->SetContent(content);
  panel->cardScroll = scroll;
  // The card template hangs on the frame and not in the content, where the layout would give it a
  // row of its own.
  panel->cardTemplate = MailCard::BuildTemplate(frame);
  panel->emptyLabel = setting_page::MakeKeyText("Empty", "mail_empty", frame, 32);
  panel->emptyLabel->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(panel->emptyLabel->rectTransform(), {0, 1}, {40, -440}, {700, 60});
  panel->emptyLabel->gameObject()->SetActive(false);
  lv::engine::RectTransform* detail = PopupParts::Rect("Detail", frame, {800, 700});
  panel->detail_.dateText = PopupParts::Label("Date", detail);
  panel->detail_.titleText = PopupParts::Label("Title", detail);
  panel->detail_.messageText = PopupParts::Label("Message", detail, {760, 300});
  panel->detail_.expireText = PopupParts::Label("Expire", detail);
  lv::engine::RectTransform* rewardView = PopupParts::Rect("Rewards", detail, {760, 120});
  panel->detail_.rewardScrollRect = rewardView->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  lv::engine::RectTransform* rewardContent = PopupParts::Rect("Content", rewardView, {760, 120});
  rewardContent->gameObject()->AddComponent<lv::engine::ui::HorizontalLayoutGroup>()->SetSpacing(10);
  panel->detail_.rewardScrollRect->SetViewport(rewardView);
  panel->detail_.rewardScrollRect->SetContent(rewardContent);
  panel->detail_.rewardContainer = rewardContent;
  // Shown with the attachments of the mail the detail shows.
  rewardView->gameObject()->SetActive(false);
  // This template likewise stays outside the reward strip, so it takes no place in its row and
  // ClearReward does not destroy it.
  lv::engine::RectTransform* icon = PopupParts::Rect("MiniRewardItem", detail, {110, 110});
  auto* mini = icon->gameObject()->AddComponent<MiniRewardItem>();
  mini->iconImage = PopupParts::Picture("Icon", icon, {90, 90});
  mini->valueText = PopupParts::Label("Value", icon, {110, 24});
  icon->gameObject()->SetActive(false);
  panel->detail_.rewardTemplate = mini;
  panel->readAllButton = PopupParts::PushButton("ReadAll", frame);
  panel->claimAllButton = PopupParts::PushButton("ClaimAll", frame);
  panel->deleteAllButton = PopupParts::PushButton("DeleteAll", frame);
  // Called last because it uses the close button, the tabs, the detail's texts and the bulk
  // buttons without testing them for null.
  LayOutMailbox(*panel, frame, cards, content, detail, rewardView, rewardContent);
  return root;
}

// Registers the building function under the mail node's address, so this has to run before the
// panel is asked for by that address.
void MailPanel::RegisterTemplate() { lv::engine::PrefabRegistry::Register(PanelAddress(Node::Mails), &MailPanel::BuildTemplate); }

}  // namespace Lumaville
