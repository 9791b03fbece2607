#pragma once
// The records of a player on the server, in the JSON the client reads: the player record
// (collection "Metadata", key "PlayerInfo", read by its owner, written by the server only), the
// account's public metadata derived from it, and the account's wallet; with the helpers the
// procedures share to change them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>
#include <vector>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/storage_documents.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

using Amounts = std::map<std::string, std::int64_t>;

class PlayerRecords {
 public:
  static constexpr std::string_view kCollection = StorageDocuments::kMetadata;
  static constexpr std::string_view kPlayerInfoKey = StorageDocuments::kPlayerInfo;

  explicit PlayerRecords(lv::services::gameserver::LocalServer& server) : server_(server) {}

  // The player record; nullopt when the account has none (or is no account).
  std::optional<boost::json::object> Find(const std::string& userId) const;
  // The same record as it is stored, its JSON text unread and shared with the store (not copied),
  // for a caller that may not need it; null when there is none. Parse reads it as Find does (an
  // unreadable text is an empty record).
  std::shared_ptr<const std::string> FindStored(const std::string& userId) const;
  static boost::json::object Parse(const std::string& stored);
  // Refusal NotFound when there is no such player. `storage`: where the record's members are kept
  // (a caller that reads, changes and writes it at once keeps them in one arena).
  boost::json::object Read(const std::string& userId, boost::json::storage_ptr storage = {}) const;
  // Stores the record and the account's public metadata made from it; gives that metadata (kept
  // where the record is, MetadataOf), and its JSON text as the account keeps it into
  // `metadataText` when one is given.
  boost::json::object Write(const std::string& userId, const boost::json::object& info,
                            std::string* metadataText = nullptr);

  // Refusal NotFound for no account; an unreadable wallet reads as empty.
  boost::json::object Wallet(const std::string& userId) const;
  void WriteWallet(const std::string& userId, const boost::json::object& wallet);

  // The public view of a player record (what other players read as the account's metadata),
  // kept in the record's storage.
  static boost::json::object MetadataOf(const boost::json::object& info);

 private:
  lv::services::gameserver::LocalServer& server_;
};

// An object of the server's storage as a JSON object; empty when there is none or it is not an
// object.
boost::json::object StoredObject(lv::services::gameserver::LocalServer& server, const std::string& collection,
                                 const std::string& key, const std::string& ownerId);
// A system object (no owner) of the server's storage (master data) as a JSON object; empty when there is none
// or it is not an object.
boost::json::object SystemObject(lv::services::gameserver::LocalServer& server, const std::string& collection,
                                 const std::string& key);
// Writes a system object (no owner) that every player reads and only the world writes.
void WriteSystemObject(lv::services::gameserver::LocalServer& server, const std::string& collection,
                       const std::string& key, const boost::json::object& value);

// The member as an object, made (or replacing what is not an object) when needed.
boost::json::object& ObjectMember(boost::json::object& object, std::string_view key);
// The member as an array, made (or replacing what is not an array) when needed.
boost::json::array& ArrayMember(boost::json::object& object, std::string_view key);
// The member as a whole number; 0 when absent or not a whole number.
std::int64_t IntMember(const boost::json::object& object, std::string_view key);
// The member as a text; "" when absent or not a text.
std::string TextMember(const boost::json::object& object, std::string_view key);
// The member as a truth value; false when absent or not a truth value.
bool FlagMember(const boost::json::object& object, std::string_view key);

// A time member (an ISO 8601 text with its offset) in Unix seconds; nullopt when it is missing or
// does not parse.
std::optional<std::int64_t> ParseTime(const boost::json::object& object, std::string_view key);

// The game's calendar runs on Thai time (+07:00): a day starts at midnight there.
inline constexpr std::int64_t kDaySeconds = 24 * 3600;
inline constexpr std::int64_t kCalendarOffsetSeconds = 7 * 3600;
// The calendar day of a Unix time: days since 1970-01-01 on the calendar (times before count down).
std::int64_t CalendarDay(std::int64_t unixSeconds);
// The second of its calendar day, 0 to 86399.
std::int64_t CalendarSecondOfDay(std::int64_t unixSeconds);
// The calendar weekday, 0 Sunday to 6 Saturday.
int CalendarWeekday(std::int64_t unixSeconds);
std::string IsoTime(std::int64_t unixSeconds);
std::int64_t NextDailyReset(std::int64_t now);
// The start of the week of `now`: Monday 00:00 at +07:00, Unix seconds.
std::int64_t WeekStart(std::int64_t now);
// Once the record's "resetTimer" has passed (or when it has none): the daily counters of
// "rewardCount" and the login boards' claims back to 0, the daily lists emptied, the timer set to the next day's start.
// True when the counters were reset.
bool ApplyDailyReset(boost::json::object& info, std::int64_t now);

// The wallet's moon, the currency the premium goods cost.
inline constexpr const char* kMoon = "currency02";

void AddToWallet(boost::json::object& wallet, const Amounts& amounts);
// Gives `times` times each reward of the list ({"rewardClass", "itemId", "amount"}: currencies into
// the wallet, items into the record's "items"; other classes and bad entries are skipped) and
// answers the reward set the client reads: {"items", "updatedWallet", "walletChangeSet"}.
RewardSetRecord GiveRewards(boost::json::object& info, boost::json::object& wallet, const boost::json::array& rewards,
                            std::int64_t times = 1);
// The reward set of a change of the wallet alone: {"updatedWallet": wallet, "walletChangeSet": change}.
RewardSetRecord WalletChange(const boost::json::object& wallet, boost::json::object change);
// The reward set of items whose totals changed with no gain (a use, a sale, a move): {"finalItems": changed}.
RewardSetRecord FinalItemsChange(boost::json::object changed);
// The same over typed entries (protocol/master_records.hpp).
RewardSetRecord GiveRewards(boost::json::object& info, boost::json::object& wallet,
                            const std::vector<RewardRecord>& rewards, std::int64_t times = 1);
// The owned record of an item that may be used, sold or given away now: held in at least `count`
// (Refusal NotEnough otherwise), not locked and not rented (a rent end before 1970 is the empty
// date; Refusal Forbidden otherwise).
boost::json::object& FreeHeldItem(boost::json::object& info, const std::string& itemId, std::int64_t count);
// Takes `count` of an item, leaving a record of amount 0 when none is left; the item's final
// amount goes into `finalItems`.
void TakeItem(boost::json::object& item, const std::string& itemId, std::int64_t count,
              boost::json::object& finalItems);
// Refusal NotEnough, with the wallet unchanged, when any currency falls short of the price.
void TakeFromWallet(boost::json::object& wallet, const Amounts& price);

// The ids of the skills of the record's "activities"."activeSkills" that run at `now`: started
// ("effectStartAt" not after now) and not ended ("effectEndAt" after now, or the unset time, which
// never ends). A log's id is its "skillId", or its key.
std::vector<std::string> RunningSkillIds(const boost::json::object& info, std::int64_t now);

}  // namespace Lumaville::Server
