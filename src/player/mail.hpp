#pragma once
// Mail: the client's copy of the player's mailbox (the server's "Mails" objects of the player's own
// collection, one per mail), grouped by mail type, with the unread questions of the badges and the
// tabs, the lists of the mailbox screen newest first, and the deletion of expired mails.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/base_reward.hpp"
#include "data/records/leaderboard_records.hpp"  // MailPayload, the payload of the delete request
#include "protocol/procedure_names.hpp"
#include "protocol/shared_enums.hpp"
#include "protocol/storage_documents.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class SlotList;

// One attachment of a mail: a reward, with the rent time of a time-limited item.
struct MailAttachment : BaseReward {
  std::int32_t rentSeconds = 0;
};
LV_JSON_STRUCT(MailAttachment, (BaseReward), (rentSeconds))

// One mail: the value of a "Mails" object (its key is the mail's id), of the new-mail notification
// and of the mail answers. The unset expiredAt (the earliest date) counts as expired.
struct MailEntry {
  MailType category{};
  std::string sender;
  std::string senderLocalizeKey;
  std::string senderUserId;
  std::string subject;
  std::string subjectLocalizeKey;
  std::string message;
  std::string messageLocalizeKey;
  std::vector<MailAttachment> attachments;
  bool isClaimed = false;
  bool isReaded = false;
  lv::DateTimeOffset sendedAt;
  lv::DateTimeOffset expiredAt;
};
LV_JSON_STRUCT(MailEntry, (), (category, sender, senderLocalizeKey, senderUserId, subject, subjectLocalizeKey, message,
                               messageLocalizeKey, attachments, isClaimed, isReaded, sendedAt, expiredAt))

// What the mail store asks of the game server. The network layer installs the real one.
class IMailServer {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;

  // One page of the player's own "Mails" objects: (key, JSON value) in the server's order and the
  // cursor of the next page ("" on the last page).
  struct StoragePage {
    std::vector<std::pair<std::string, std::string>> objects;
    std::string cursor;
  };

  virtual ~IMailServer() = default;
  // A failed read faults the task.
  virtual Task<StoragePage> ListMails(std::int32_t limit, std::string cursor) = 0;
  // The remote procedure by name with its JSON payload; the reply's success flag.
  virtual Task<bool> SendRpcAsync(std::string rpcName, std::string payload) = 0;
  // The same; the reply's data as a JSON text, nothing when the request failed (reported by the
  // network layer). This default faults with std::logic_error.
  virtual Task<std::optional<std::string>> SendAndReceiveRpcAsync(std::string rpcName, std::string payload);
};

class MailServer {
 public:
  // Never null: before an install, a server whose requests fault with std::logic_error.
  static IMailServer& Get();
  // Null restores the default.
  static void Set(std::shared_ptr<IMailServer> server);
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

class Mail {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using MailMap = lv::OrderedMap<std::string, MailEntry>;

  static constexpr std::string_view Collection = StorageDocuments::kMails;
  static constexpr std::int32_t PageLimit = 100;
  static constexpr std::int32_t RpcMailDeleteId = 1043;
  static constexpr std::string_view RpcMailDelete = ProcedureNames::RpcMailDelete;
  static constexpr std::int32_t RpcMailReadId = 1041;
  static constexpr std::string_view RpcMailRead = ProcedureNames::RpcMailRead;
  static constexpr std::int32_t RpcMailClaimId = 1042;
  static constexpr std::string_view RpcMailClaim = ProcedureNames::RpcMailClaim;

  // The three inner maps, in the order system, friend, announce; never removed, only cleared.
  Mail();

  // The local player's mailbox (PlayerData.Mail). Main thread.
  static Mail& Current();
  // A fresh mailbox and the default server (tests).
  static void ResetForTests();

  // Clears the store, then loads it.
  Task<void> Init();
  // Loads every mail: unexpired ones into the map of their type (unknown types are left out),
  // expired ones deleted on the server (awaited). A failed read faults the task.
  Task<void> UpdateMailDatasAsync();
  // Every object of the player's "Mails" collection, 100 a page, following the cursor to the last
  // page. A value that is not a mail is left out with an error line.
  Task<MailMap> GetMailStorageDatas();
  void ClearMailDatas();

  bool HasMailUnread() const;
  // False for a type without a map.
  bool HasMailUnreadByType(MailType mailType) const;
  // Adds or replaces the entry in the map of its own category; ignored for a type without a map.
  void UpdateMailEntry(const std::string& mailId, const MailEntry& mailEntry);
  void RemoveMailEntry(MailType mailType, const std::string& key);
  // The mails of one type, newest first (stable): its expired ones are removed first and their
  // deletion is started without waiting. Empty for a type without a map.
  MailMap GetMailDictByMailType(MailType type);

  // One delete request for the ids in order; nothing for an empty list.
  Task<void> DeleteExpiredMails(std::vector<std::string> mailIdList);
  // One delete request for the id; nothing for an empty id.
  Task<void> DeleteExpiredMail(std::string mailId);
  Task<void> SendRequestDeleteMail(MailPayload payload);

  const lv::OrderedMap<MailType, MailMap>& mailDatas() const { return mailDatas_; }

 private:
  lv::OrderedMap<MailType, MailMap> mailDatas_;
};

}  // namespace Lumaville
