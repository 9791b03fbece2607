#pragma once
// The mailbox (node Mails): three tabs (friend, system, announce) with their red dots, the mail of
// the chosen tab as cards newest first, the chosen mail in a detail area, and three bulk buttons
// that read, claim or delete the tab's mail in one request each (at most 100 mails). The panel
// works on a copy of the tab's mail taken from the store (Mail) when a tab is chosen and writes
// every change back into the store. MailRead, MailClaim and MailDelete do the requests; MailDetail
// shows one mail. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/item_enums.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "net/shared_request_records.hpp"
#include "player/mail.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class NotiPoint;

// The answer of "mail_claim": the changed player and the rewards, and the claimed mails (not read).
struct MailClaimResponse : BaseRewardResponse {
  std::vector<MailEntry> mails;
};
LV_JSON_STRUCT(MailClaimResponse, (BaseRewardResponse), (mails))

struct MailCardData {
  std::string key;
  MailEntry mailEntry;
  std::function<void(const MailCardData&)> onSelect;
  std::function<void(const MailCardData&)> onClaim;
  std::function<void(const MailCardData&)> onDelete;
  bool isSelect = false;
};

class MailDetail {
 public:
  static constexpr std::size_t CardAttachmentLimit = 6;

  lv::engine::ui::Text* dateText = nullptr;
  lv::engine::ui::Text* titleText = nullptr;
  lv::engine::ui::Text* messageText = nullptr;
  lv::engine::ui::Text* expireText = nullptr;
  lv::engine::Transform* rewardContainer = nullptr;
  // The attachment items shown, and whether their list scrolls (more than 6).
  std::vector<std::string> rewardObjects;
  bool rewardScrollable = false;

  void ShowDataDetail(const MailEntry& mailEntry, const std::string& mailId);
  void ClearDetail();
  const std::string& CurrentShowMailKey() const { return currentShowMailKey_; }

  // Empty from 30 days left on; otherwise the days, hours and minutes left (or, after the expiry,
  // since it) with their units.
  static std::string GetExpirationText(const lv::DateTimeOffset& expiredAt);
  // "d MMM yyyy" in the device's zone.
  static std::string GetSendDateText(const lv::DateTimeOffset& sendedAt);
  // The localized subject (else the subject), with " : " and the sender on friend mail.
  static std::string GetTitle(const MailEntry& mail);
  static std::string GetMessage(const MailEntry& mail);
  // One attachment as an item shows it: the reward and its amount (or rent time).
  static std::string GetAttachmentText(const MailAttachment& attachment);

 private:
  std::string currentShowMailKey_;
};

class MailPicker {
 public:
  void SetPickerData(const Mail::MailMap& mailDict, std::function<void(const MailCardData&)> onSelect,
                     std::function<void(const MailCardData&)> onClaim, std::function<void(const MailCardData&)> onDelete,
                     std::string selectMailId);
  std::vector<MailCardData> GetButtonData();
  const MailCardData* GetMailCardDataByMailKey(const std::string& key) const;

 private:
  Mail::MailMap mailDataDict_;
  std::function<void(const MailCardData&)> onSelectMail_;
  std::function<void(const MailCardData&)> onClaimMail_;
  std::function<void(const MailCardData&)> onDeleteMail_;
  std::string selectMailId_;
  std::map<std::string, MailCardData> mailCardDataDict_;
};

// The requests of the mailbox and their effects on the store; the panel gives the callbacks.
class MailRead {
 public:
  std::function<void(std::string)> onReadMailComplete;
  std::function<void(std::string, MailEntry)> onGetUpdateMailEntry;
  MailDetail* detail = nullptr;
  // The panel's lifetime: a read that ends after the panel closed only updates the store.
  lv::core::LifetimeToken owner;

  void OnSelectMailCard(const MailCardData& data);
  lv::engine::Task<void> ReadAllMail(Mail::MailMap mailDataDict, lv::core::LifetimeToken alive);
  static std::vector<std::pair<std::string, MailEntry>> GetUnreadMail(const Mail::MailMap& mailDataDict);
  lv::engine::Task<void> ReadMail(std::vector<std::pair<std::string, MailEntry>> mailsToRead, bool showDetail,
                                  lv::core::LifetimeToken alive);
  void OnSendReadMailComplete(std::vector<std::pair<std::string, MailEntry>> mails, bool showDetail);
};

class MailClaim {
 public:
  std::function<void(std::string)> onClaimMailComplete;
  std::function<void(std::string, MailEntry)> onGetUpdateMailEntry;
  std::function<void(std::string)> onClaimExpiredMail;
  MailDetail* detail = nullptr;

  static bool IsMailExpired(const lv::DateTimeOffset& expiredAt);
  // The distinct "item" attachments must fit the bag; the category that would overflow.
  static bool CheckBagLimitToClaimMail(const std::vector<MailAttachment>& attachments, ItemCategory& itemCategory);
  lv::engine::Task<void> OnClaimMailAttachment(MailCardData data, lv::core::LifetimeToken alive);
  void ClaimExpiredMail(MailType mailType, const std::string& mailId, bool refresh);
  lv::engine::Task<void> ClaimAllMail(Mail::MailMap mailDataDict, lv::core::LifetimeToken alive);
  lv::engine::Task<void> ClaimMail(std::vector<std::pair<std::string, MailEntry>> mailsToClaim, lv::core::LifetimeToken alive);

 private:
  static void ShowBagFull(ItemCategory category);
};

class MailDelete {
 public:
  std::function<void(std::string)> onDeleteMailComplete;
  std::function<void(std::string)> removeMailEntry;
  MailDetail* detail = nullptr;

  static bool CanClaim(const MailEntry& mail);
  void OnDeleteMail(const MailCardData& data, lv::core::LifetimeToken alive);
  void DeleteAllMail(const Mail::MailMap& mailDataDict, lv::core::LifetimeToken alive);
  static std::vector<std::string> GetClaimedAndExpiredMail(const Mail::MailMap& mailDataDict);
  lv::engine::Task<void> RequestDeleteMail(MailType mailType, std::vector<std::string> mailIds, lv::core::LifetimeToken alive);
};

class MailPanel : public NavigationNode, public lv::core::WithLifetime {
 public:
  static constexpr std::size_t BulkLimit = 100;

  // A tab: its kind, button, label and red dot.
  struct Tab {
    MailType type{};
    lv::engine::ui::Button* button = nullptr;
    lv::engine::ui::Text* label = nullptr;
    NotiPoint* notiPoint = nullptr;
    bool selected = false;
  };
  // A card as shown.
  struct Card {
    std::string key;
    lv::engine::GameObject* root = nullptr;
    lv::engine::ui::Text* title = nullptr;
    lv::engine::ui::Text* date = nullptr;
    lv::engine::ui::Text* expire = nullptr;
    lv::engine::ui::Button* select = nullptr;
    lv::engine::ui::Button* claim = nullptr;
    lv::engine::ui::Button* remove = nullptr;
    std::vector<std::string> attachments;  // at most 6
    bool isRead = false;
    bool isSelect = false;
  };

  void WhenOpen() override;
  void WhenClose() override;

  void Init();
  void OnClickMailMenu(MailType type);
  void RefreshMailCard(const std::string& selectedMailId);
  void UpdateMailEntry(const std::string& mailId, const MailEntry& mailEntry);
  void RemoveMailEntry(const std::string& mailId);
  void UpdateNoti();
  void ReadAllMail();
  void ClaimAllMail();
  void DeleteAllMail();

  MailType CurrentMailType() const { return currentSelcetMailType_; }
  const Mail::MailMap& TabList() const { return mailDataDict_; }
  const std::vector<Tab>& Tabs() const { return tabs_; }
  const std::vector<Card>& Cards() const { return cards_; }
  MailDetail& Detail() { return detail_; }
  bool DeleteAllShown() const;

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

  // Parts made by the template.
  lv::engine::Transform* tabContainer = nullptr;
  lv::engine::Transform* cardContainer = nullptr;
  lv::engine::ui::Button* readAllButton = nullptr;
  lv::engine::ui::Button* claimAllButton = nullptr;
  lv::engine::ui::Button* deleteAllButton = nullptr;

 private:
  void ShowMailCardByCurrentMailType();
  void FillCards(const std::string& selectedMailId);

  MailType currentSelcetMailType_ = MailType::friend_;
  Mail::MailMap mailDataDict_;
  std::vector<Tab> tabs_;
  std::vector<Card> cards_;
  MailPicker picker_;
  MailRead read_;
  MailClaim claim_;
  MailDelete delete_;
  MailDetail detail_;
  bool initialized_ = false;
};

}  // namespace Lumaville
