#include "mail/mail_panel.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "base/culture.hpp"
#include "base/json/enum_names.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "mail/mobile_schedule_notification.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/player_data.hpp"
#include "player/reward_amount_text.hpp"
#include "player/reward_display.hpp"
#include "ui/navigation/node.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::GameObject;

namespace {

using MailList = std::vector<std::pair<std::string, MailEntry>>;

std::string TextOf(std::string_view key) {
  std::string text;
  return LocalizationSystem::TryGetText(key, text) ? text : std::string();
}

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
  if (failure || !answer) {
    HideOverlay();
    if (failure) std::rethrow_exception(failure);
  }
  co_return answer;
}

void UpdateMailBadge() {
  NotiPointController::Instance().SetStatusByCategory(NotiCategory::mail, Mail::Current().HasMailUnread(), false);
}

}  // namespace

// ---- MailDetail ----

std::string MailDetail::GetExpirationText(const lv::DateTimeOffset& expiredAt) {
  lv::TimeSpan remaining = expiredAt - TimeUtils::Now();
  if (remaining.TotalDays() >= 30.0) return "";
  if (remaining.Ticks() < 0) remaining = lv::TimeSpan::FromTicks(-remaining.Ticks());
  return std::to_string(remaining.Days()) + " " + LocalizationSystem::GetText("timeUnit_day") + " " +
         std::to_string(remaining.Hours()) + " " + LocalizationSystem::GetText("timeUnit_hour") + " " +
         std::to_string(remaining.Minutes()) + " " + LocalizationSystem::GetText("timeUnit_minute");
}

std::string MailDetail::GetSendDateText(const lv::DateTimeOffset& sendedAt) {
  const lv::DateTimeOffset local = sendedAt.ToOffset(MobileScheduleNotification::Instance().DeviceClock().UtcOffset());
  return lv::FormatDateTime(local.DateTime(), std::nullopt, "d MMM yyyy", lv::CultureInfo::EnUs());
}

std::string MailDetail::GetTitle(const MailEntry& mail) {
  std::string title = mail.subjectLocalizeKey.empty() ? std::string() : TextOf(mail.subjectLocalizeKey);
  if (title.empty()) title = mail.subject;
  if (mail.category == MailType::friend_) title += " : " + mail.sender;
  return title;
}

std::string MailDetail::GetMessage(const MailEntry& mail) {
  std::string message = mail.messageLocalizeKey.empty() ? std::string() : TextOf(mail.messageLocalizeKey);
  return message.empty() ? mail.message : message;
}

std::string MailDetail::GetAttachmentText(const MailAttachment& attachment) {
  std::string amount = attachment.amount != 0 ? GetAmountText(attachment, true)
                                              : std::to_string(attachment.rentSeconds) + "s";
  return attachment.itemId + " x" + amount;
}

void MailDetail::ShowDataDetail(const MailEntry& mailEntry, const std::string& mailId) {
  SetText(expireText, GetExpirationText(mailEntry.expiredAt));
  if (mailId == currentShowMailKey_) return;
  SetText(dateText, GetSendDateText(mailEntry.sendedAt));
  currentShowMailKey_ = mailId;
  SetText(titleText, GetTitle(mailEntry));
  SetText(messageText, GetMessage(mailEntry));
  rewardObjects.clear();
  for (const MailAttachment& attachment : mailEntry.attachments) rewardObjects.push_back(GetAttachmentText(attachment));
  rewardScrollable = rewardObjects.size() > CardAttachmentLimit;
}

void MailDetail::ClearDetail() {
  currentShowMailKey_.clear();
  for (lv::engine::ui::Text* text : {dateText, titleText, messageText, expireText}) SetText(text, "");
  rewardObjects.clear();
  rewardScrollable = false;
}

// ---- MailPicker ----

void MailPicker::SetPickerData(const Mail::MailMap& mailDict, std::function<void(const MailCardData&)> onSelect,
                               std::function<void(const MailCardData&)> onClaim,
                               std::function<void(const MailCardData&)> onDelete, std::string selectMailId) {
  if (mailDict.empty()) return;
  mailDataDict_ = mailDict;
  onSelectMail_ = std::move(onSelect);
  onClaimMail_ = std::move(onClaim);
  onDeleteMail_ = std::move(onDelete);
  selectMailId_ = std::move(selectMailId);
}

std::vector<MailCardData> MailPicker::GetButtonData() {
  mailCardDataDict_.clear();
  std::vector<MailCardData> cards;
  for (const auto& [key, entry] : mailDataDict_) {
    MailCardData data{key, entry, onSelectMail_, onClaimMail_, onDeleteMail_, key == selectMailId_};
    mailCardDataDict_[key] = data;
    cards.push_back(std::move(data));
  }
  return cards;
}

const MailCardData* MailPicker::GetMailCardDataByMailKey(const std::string& key) const {
  auto it = mailCardDataDict_.find(key);
  return it == mailCardDataDict_.end() ? nullptr : &it->second;
}

// ---- MailRead ----

void MailRead::OnSelectMailCard(const MailCardData& data) {
  if (data.mailEntry.isReaded) {
    OnSendReadMailComplete({{data.key, data.mailEntry}}, true);
    return;
  }
  ReadMail({{data.key, data.mailEntry}}, true, owner).Forget();
}

MailList MailRead::GetUnreadMail(const Mail::MailMap& mailDataDict) {
  MailList unread;
  for (const auto& [key, entry] : mailDataDict) {
    if (entry.isReaded) continue;
    unread.emplace_back(key, entry);
    if (unread.size() >= MailPanel::BulkLimit) break;
  }
  return unread;
}

lv::engine::Task<void> MailRead::ReadAllMail(Mail::MailMap mailDataDict, lv::core::LifetimeToken alive) {
  if (mailDataDict.empty()) co_return;
  MailList unread = GetUnreadMail(mailDataDict);
  if (unread.empty()) co_return;
  co_await ReadMail(std::move(unread), false, alive);
}

lv::engine::Task<void> MailRead::ReadMail(MailList mailsToRead, bool showDetail, lv::core::LifetimeToken alive) {
  const std::optional<std::string> answer = co_await SendMailIds(std::string(Mail::RpcMailRead), mailsToRead);
  if (!answer) co_return;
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
  for (auto& [key, entry] : mails) entry.isReaded = true;
  for (const auto& [key, entry] : mails) {
    Mail::Current().UpdateMailEntry(key, entry);
    if (onGetUpdateMailEntry) onGetUpdateMailEntry(key, entry);
  }
  UpdateMailBadge();
  std::string selection;
  if (showDetail && !mails.empty()) {
    if (detail) detail->ShowDataDetail(mails.front().second, mails.front().first);
    selection = mails.front().first;
  } else if (detail) {
    selection = detail->CurrentShowMailKey();
  }
  if (onReadMailComplete) onReadMailComplete(selection);
}

// ---- MailClaim ----

bool MailClaim::IsMailExpired(const lv::DateTimeOffset& expiredAt) { return TimeUtils::IsTimePassed(expiredAt, TimeUtils::Now()); }

bool MailClaim::CheckBagLimitToClaimMail(const std::vector<MailAttachment>& attachments, ItemCategory& itemCategory) {
  std::vector<std::string> itemIds;
  std::set<std::string> seen;
  for (const MailAttachment& attachment : attachments) {
    if (attachment.rewardClass == "item" && seen.insert(attachment.itemId).second) itemIds.push_back(attachment.itemId);
  }
  itemCategory = ItemCategory::unknown;
  if (itemIds.empty()) return true;
  return PlayerData::Inventory.CanAddItem(itemIds, itemCategory);
}

void MailClaim::ShowBagFull(ItemCategory category) {
  const std::string name = LocalizationSystem::GetText(lv::EnumName(category));
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("noti_cap_max", name));
}

void MailClaim::ClaimExpiredMail(MailType mailType, const std::string& mailId, bool refresh) {
  Mail::Current().RemoveMailEntry(mailType, mailId);
  if (onClaimExpiredMail) onClaimExpiredMail(mailId);
  if (refresh && onClaimMailComplete) onClaimMailComplete(detail ? detail->CurrentShowMailKey() : std::string());
}

lv::engine::Task<void> MailClaim::OnClaimMailAttachment(MailCardData data, lv::core::LifetimeToken alive) {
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
    if (taken.size() >= MailPanel::BulkLimit) break;
  }
  ItemCategory category = ItemCategory::unknown;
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
    response = lv::json::Parse<MailClaimResponse>(*answer);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("[MailClaim] The claim's answer does not read: ") + error.what());
    HideOverlay();
    co_return;
  }
  if (response.rewardSet) RewardSetDisplay::ShowRewardFromData(*response.rewardSet);
  PlayerData::UpdatePlayerInfoData(response.playerInfo, response.rewardSet);
  for (auto& [key, entry] : mailsToClaim) {
    entry.isClaimed = true;
    Mail::Current().UpdateMailEntry(key, entry);
    if (alive && onGetUpdateMailEntry) onGetUpdateMailEntry(key, entry);
  }
  UpdateMailBadge();
  if (!alive) {
    HideOverlay();
    co_return;
  }
  if (onClaimMailComplete) onClaimMailComplete(detail ? detail->CurrentShowMailKey() : std::string());
}

// ---- MailDelete ----

bool MailDelete::CanClaim(const MailEntry& mail) {
  return !mail.attachments.empty() && !mail.isClaimed && !MailClaim::IsMailExpired(mail.expiredAt);
}

void MailDelete::OnDeleteMail(const MailCardData& data, lv::core::LifetimeToken alive) {
  if (CanClaim(data.mailEntry)) return;
  RequestDeleteMail(data.mailEntry.category, {data.key}, alive).Forget();
}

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
  const MailType type = mailDataDict.begin()->second.category;
  const std::vector<std::string> ids = GetClaimedAndExpiredMail(mailDataDict);
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("mail_delete_all");
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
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
  HideOverlay();
  if (failure) std::rethrow_exception(failure);
  if (!success) co_return;
  for (const std::string& id : mailIds) {
    Mail::Current().RemoveMailEntry(mailType, id);
    if (alive && removeMailEntry) removeMailEntry(id);
  }
  UpdateMailBadge();
  if (!alive) co_return;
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

void MailPanel::Init() {
  const lv::core::LifetimeToken alive = AliveToken();
  read_.detail = &detail_;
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
  if (!initialized_) {
    initialized_ = true;
    if (readAllButton) readAllButton->onClick.AddListener([this, alive] { if (alive) ReadAllMail(); });
    if (claimAllButton) claimAllButton->onClick.AddListener([this, alive] { if (alive) ClaimAllMail(); });
    if (deleteAllButton) deleteAllButton->onClick.AddListener([this, alive] { if (alive) DeleteAllMail(); });
  }
  UpdateNoti();
  OnClickMailMenu(currentSelcetMailType_);
}

void MailPanel::OnClickMailMenu(MailType type) {
  detail_.ClearDetail();
  for (Tab& tab : tabs_) tab.selected = tab.type == type;
  currentSelcetMailType_ = type;
  if (deleteAllButton) PopupParts::SetVisible(deleteAllButton, type != MailType::announce);
  mailDataDict_ = Mail::Current().GetMailDictByMailType(type);
  ShowMailCardByCurrentMailType();
}

bool MailPanel::DeleteAllShown() const {
  return deleteAllButton != nullptr && deleteAllButton->gameObject()->activeSelf();
}

void MailPanel::ShowMailCardByCurrentMailType() { FillCards(detail_.CurrentShowMailKey()); }

void MailPanel::RefreshMailCard(const std::string& selectedMailId) {
  FillCards(selectedMailId);
  HideOverlay();
}

void MailPanel::FillCards(const std::string& selectedMailId) {
  for (Card& card : cards_) {
    if (card.root) GameObject::Destroy(card.root);
  }
  cards_.clear();
  if (mailDataDict_.empty()) return;
  const lv::core::LifetimeToken alive = AliveToken();
  picker_.SetPickerData(
      mailDataDict_, [this](const MailCardData& data) { read_.OnSelectMailCard(data); },
      [this, alive](const MailCardData& data) { claim_.OnClaimMailAttachment(data, alive).Forget(); },
      [this, alive](const MailCardData& data) { delete_.OnDeleteMail(data, alive); }, selectedMailId);
  for (const MailCardData& data : picker_.GetButtonData()) {
    Card card;
    card.key = data.key;
    card.isRead = data.mailEntry.isReaded;
    card.isSelect = data.isSelect;
    if (cardContainer) {
      card.root = GameObject::Create("MailCard", cardContainer);
      card.root->AddComponent<lv::engine::RectTransform>();
      card.title = PopupParts::Label("Title", card.root->transform());
      card.date = PopupParts::Label("Date", card.root->transform());
      card.expire = PopupParts::Label("Expire", card.root->transform());
      card.select = PopupParts::PushButton("Select", card.root->transform());
      card.claim = PopupParts::PushButton("Claim", card.root->transform());
      card.remove = PopupParts::PushButton("Delete", card.root->transform());
    }
    SetText(card.title, MailDetail::GetTitle(data.mailEntry));
    SetText(card.date, MailDetail::GetSendDateText(data.mailEntry.sendedAt));
    const bool unset = data.mailEntry.expiredAt == lv::DateTimeOffset::MinValue();
    if (card.expire) PopupParts::SetVisible(card.expire, !unset);
    if (!unset) SetText(card.expire, MailDetail::GetExpirationText(data.mailEntry.expiredAt));
    for (std::size_t i = 0; i < data.mailEntry.attachments.size() && i < MailDetail::CardAttachmentLimit; ++i) {
      card.attachments.push_back(MailDetail::GetAttachmentText(data.mailEntry.attachments[i]));
    }
    const bool claimable = !data.mailEntry.attachments.empty() && !data.mailEntry.isClaimed;
    const bool deletable = !claimable && data.mailEntry.category != MailType::announce;
    if (card.claim) PopupParts::SetVisible(card.claim, claimable);
    if (card.remove) PopupParts::SetVisible(card.remove, deletable);
    const MailCardData bound = data;
    if (card.select) card.select->onClick.AddListener([bound] { if (bound.onSelect) bound.onSelect(bound); });
    if (card.claim && claimable) card.claim->onClick.AddListener([bound] { if (bound.onClaim) bound.onClaim(bound); });
    if (card.remove && deletable) card.remove->onClick.AddListener([bound] { if (bound.onDelete) bound.onDelete(bound); });
    cards_.push_back(std::move(card));
  }
}

void MailPanel::UpdateMailEntry(const std::string& mailId, const MailEntry& mailEntry) {
  mailDataDict_.Set(mailId, mailEntry);
  std::vector<std::pair<std::string, MailEntry>> sorted(mailDataDict_.begin(), mailDataDict_.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second.sendedAt > b.second.sendedAt; });
  mailDataDict_.Clear();
  for (auto& [key, entry] : sorted) mailDataDict_.Set(key, std::move(entry));
  UpdateNoti();
}

void MailPanel::RemoveMailEntry(const std::string& mailId) {
  mailDataDict_.Remove(mailId);
  UpdateNoti();
}

void MailPanel::UpdateNoti() {
  for (Tab& tab : tabs_) {
    if (tab.notiPoint) tab.notiPoint->SetNotiStatus(Mail::Current().HasMailUnreadByType(tab.type));
  }
}

void MailPanel::ReadAllMail() {
  if (mailDataDict_.empty()) return;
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
    SetText(tab.label, LocalizationSystem::GetText(type == MailType::friend_ ? "friend" : lv::EnumName(type)));
    lv::engine::RectTransform* dot = PopupParts::Rect("NotiPoint", tab.button->transform(), {24, 24});
    tab.notiPoint = dot->gameObject()->AddComponent<NotiPoint>();
    tab.notiPoint->SetDataNotiPoint(NotiCategory::mail, false);
    dot->gameObject()->SetActive(false);
    tab.button->onClick.AddListener([panel, type] { panel->OnClickMailMenu(type); });
    panel->tabs_.push_back(tab);
  }
  panel->cardContainer = PopupParts::Rect("Cards", frame, {700, 700});
  lv::engine::RectTransform* detail = PopupParts::Rect("Detail", frame, {800, 700});
  panel->detail_.dateText = PopupParts::Label("Date", detail);
  panel->detail_.titleText = PopupParts::Label("Title", detail);
  panel->detail_.messageText = PopupParts::Label("Message", detail, {760, 300});
  panel->detail_.expireText = PopupParts::Label("Expire", detail);
  panel->detail_.rewardContainer = PopupParts::Rect("Rewards", detail, {760, 120});
  panel->readAllButton = PopupParts::PushButton("ReadAll", frame);
  panel->claimAllButton = PopupParts::PushButton("ClaimAll", frame);
  panel->deleteAllButton = PopupParts::PushButton("DeleteAll", frame);
  return root;
}

void MailPanel::RegisterTemplate() { lv::engine::PrefabRegistry::Register(PanelAddress(Node::Mails), &MailPanel::BuildTemplate); }

}  // namespace Lumaville
