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
#include "protocol/item_enums.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "net/shared_request_records.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "player/mail.hpp"
#include "ui/lists/start_infinite_loop.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class MiniRewardItem;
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
  lv::engine::ui::ScrollRect* rewardScrollRect = nullptr;
  lv::engine::Transform* rewardContainer = nullptr;  // the scroll list's content
  MiniRewardItem* rewardTemplate = nullptr;
  // The attachment items shown (one per attachment), and whether their list scrolls (more than 6).
  std::vector<lv::engine::Ref<MiniRewardItem>> rewardObjects;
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
  // An item of the attachment from the template under the parent: the reward's icon, the amount in
  // short form, or without an amount the rent time in its largest unit. Null without a template.
  static MiniRewardItem* MakeAttachmentItem(const MiniRewardItem* itemTemplate, lv::engine::Transform* parent,
                                            const MailAttachment& attachment);
  // The rent time in its largest unit ("3 d").
  static std::string GetRentText(std::int32_t rentSeconds);

 private:
  void ClearReward();

  std::string currentShowMailKey_;
};

// One card of the recycling card list: a mail's title, send date, expiry, up to 6 attachment
// items, its selected and read looks, and its own, claim and delete buttons bound to the card
// data's actions. The list re-fills a card through InitInfiniteScrollView.
class MailCard : public lv::engine::Cloneable<MailCard, lv::engine::ui::UIBehaviour>,
                 public IInfiniteScrollCell<MailCardData> {
 public:
  static constexpr std::string_view ReadIcon = "icon_mail_read";
  static constexpr std::string_view IdleIcon = "icon_mail_idle";

  lv::engine::Ref<lv::engine::ui::Text> title;
  lv::engine::Ref<lv::engine::ui::Text> date;
  lv::engine::Ref<lv::engine::ui::Text> expire;
  lv::engine::Ref<lv::engine::Transform> rewardContainer;
  lv::engine::Ref<MiniRewardItem> rewardTemplate;
  lv::engine::Ref<lv::engine::GameObject> selectedMarker;
  lv::engine::Ref<lv::engine::GameObject> readBackground;
  lv::engine::Ref<lv::engine::ui::Image> statusIcon;
  lv::engine::Ref<lv::engine::ui::Button> select;
  lv::engine::Ref<lv::engine::ui::Button> claim;
  lv::engine::Ref<lv::engine::ui::Button> remove;

  void InitInfiniteScrollView(const MailCardData& data) override;
  const MailCardData& Data() const { return data_; }
  const std::vector<lv::engine::Ref<MiniRewardItem>>& RewardItems() const { return rewardItems_; }
  bool IsSelectShown() const;
  bool IsReadShown() const;
  std::string StatusIconName() const;

  // The card template (inactive) under the parent.
  static lv::engine::GameObject* BuildTemplate(lv::engine::Transform* parent);
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  void ClearRewards();

  MailCardData data_;
  std::vector<lv::engine::Ref<MiniRewardItem>> rewardItems_;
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
  // The card data of every mail of the tab, in the list's order.
  const std::vector<MailCardData>& CardDatas() const { return cardDatas_; }
  // The cards the list shows now (only those in view), in the list's order.
  std::vector<MailCard*> Cards() const;
  // The list scrolled so that the card of the index is in view, and that card; null past the end.
  MailCard* ShowCard(std::size_t index);
  MailDetail& Detail() { return detail_; }
  bool DeleteAllShown() const;

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

  // Parts made by the template.
  lv::engine::Transform* tabContainer = nullptr;
  lv::engine::ui::LoopScrollRect* cardScroll = nullptr;
  lv::engine::GameObject* cardTemplate = nullptr;
  // Says so over the list while the tab holds no mail.
  lv::engine::ui::Text* emptyLabel = nullptr;
  lv::engine::ui::Button* readAllButton = nullptr;
  lv::engine::ui::Button* claimAllButton = nullptr;
  lv::engine::ui::Button* deleteAllButton = nullptr;

 private:
  void ShowMailCardByCurrentMailType();
  void FillCards(const std::string& selectedMailId, bool refresh);

  MailType currentSelcetMailType_ = MailType::friend_;
  Mail::MailMap mailDataDict_;
  std::vector<Tab> tabs_;
  std::vector<MailCardData> cardDatas_;
  Qv::StartInfiniteLoop startInfiniteLoop_;
  MailPicker picker_;
  MailRead read_;
  MailClaim claim_;
  MailDelete delete_;
  MailDetail detail_;
  bool initialized_ = false;
};

}  // namespace Lumaville
