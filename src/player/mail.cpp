/*
 * Loads the player's mails page by page from the installed server, files them by type in memory
 * and answers the mailbox's questions from that copy. Init clears the maps and then loads; expired
 * mails are kept out and their deletion is requested from the server. Requests go through one
 * replaceable server slot, which starts with a default whose requests fault. Updating or removing
 * a single entry changes only the local maps.
 */
#include "player/mail.hpp"

#include "core/slot_list.hpp"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

#include "core/time_utils.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

class UninstalledMailServer final : public IMailServer {
 public:
  // The co_return is never reached, but it makes the function a coroutine, so the exception lands
  // in the task and surfaces at co_await rather than at the call.
  Task<StoragePage> ListMails(std::int32_t /*limit*/, std::string /*cursor*/) override {
    throw std::logic_error("the mail server is not installed");
    co_return StoragePage{};
  }
  Task<bool> SendRpcAsync(std::string /*rpcName*/, std::string /*payload*/) override {
    throw std::logic_error("the mail server is not installed");
    co_return false;
  }
};

std::shared_ptr<IMailServer>& InstalledServer() {
  static std::shared_ptr<IMailServer> server = std::make_shared<UninstalledMailServer>();
  return server;
}

// Held by pointer so that ResetForTests can swap the mailbox; references from Current() do not
// survive that.
std::unique_ptr<Mail>& CurrentMail() {
  static std::unique_ptr<Mail> mail = std::make_unique<Mail>();
  return mail;
}

}  // namespace

// The reference carries no share of ownership, so a caller can rely on it only while that server
// stays installed.
IMailServer& MailServer::Get() { return *InstalledServer(); }

void MailServer::Set(std::shared_ptr<IMailServer> server) {
  InstalledServer() = server ? std::move(server) : std::make_shared<UninstalledMailServer>();
}

// These keys decide which types the mailbox accepts: the other methods look a type up and skip it
// when it has no map. A new mail type needs a line here.
Mail::Mail() {
  mailDatas_.Set(MailType::system, MailMap{});
  mailDatas_.Set(MailType::friend_, MailMap{});
  mailDatas_.Set(MailType::announce, MailMap{});
}

// A server that does not override this, such as the default one, still faults through the task.
lv::engine::Task<std::optional<std::string>> IMailServer::SendAndReceiveRpcAsync(std::string rpcName, std::string) {
  throw std::logic_error("No mail server answers \"" + rpcName + "\"");
  co_return std::nullopt;
}

Mail& Mail::Current() { return *CurrentMail(); }

void Mail::ResetForTests() {
  CurrentMail() = std::make_unique<Mail>();
  MailServer::Set(nullptr);
}

Mail::Task<void> Mail::Init() {
  // Cleared before the read, so a failed listing leaves the mailbox empty rather than stale.
  ClearMailDatas();
  co_await UpdateMailDatasAsync();
}

Mail::Task<void> Mail::UpdateMailDatasAsync() {
  // The whole listing is read before a mail is filed, so a failed page leaves the maps as they
  // were.
  MailMap mails = co_await GetMailStorageDatas();
  const lv::DateTimeOffset now = TimeUtils::Now();
  std::vector<std::string> expired;
  for (auto& [id, entry] : mails) {
    // Expiry is checked before the type, so an expired mail of a type without a map is deleted as
    // well.
    if (TimeUtils::IsTimePassed(entry.expiredAt, now)) {
      expired.push_back(id);
      continue;
    }
    if (MailMap* inner = mailDatas_.Find(entry.category)) inner->Set(id, entry);
  }
  // The unexpired mails are already filed, so they stay even if this request faults.
  co_await DeleteExpiredMails(std::move(expired));
}

Mail::Task<Mail::MailMap> Mail::GetMailStorageDatas() {
  MailMap mails;
  std::string cursor;
  std::set<std::string> seenCursors;
  IMailServer& server = MailServer::Get();
  // For 250 mails in full pages there are three requests: one with an empty cursor, then one with
  // each cursor returned. The third page's empty cursor ends the loop.
  while (true) {
    IMailServer::StoragePage page = co_await server.ListMails(PageLimit, cursor);
    for (auto& [key, value] : page.objects) {
      // Caught per mail, so one unreadable value costs only that mail; a fault of ListMails itself
      // still reaches the caller.
      try {
        mails.Set(key, lv::json::Parse<MailEntry>(value));
      } catch (const std::exception& error) {
        lv::engine::Debug::LogError("Mail " + key + " could not be read: " + error.what());
      }
    }
    if (page.cursor.empty()) break;
    // A server that hands back a cursor it gave before would page for ever.
    if (!seenCursors.insert(page.cursor).second) {
      lv::engine::Debug::LogError("Mail storage listing repeated its cursor; stopped reading");
      break;
    }
    cursor = std::move(page.cursor);
  }
  co_return mails;
}

// Only the inner maps are emptied. Without the outer keys, later mails would find no map and be
// dropped.
void Mail::ClearMailDatas() {
  for (auto& [type, inner] : mailDatas_) inner.Clear();
}

// Only the read flag counts; expiry is not checked, so an expired mail still in a map counts until
// it is removed.
bool Mail::HasMailUnread() const {
  for (const auto& [type, inner] : mailDatas_)
    for (const auto& [id, entry] : inner)
      if (!entry.isReaded) return true;
  return false;
}

bool Mail::HasMailUnreadByType(MailType mailType) const {
  const MailMap* inner = mailDatas_.Find(mailType);
  if (inner == nullptr) return false;
  for (const auto& [id, entry] : *inner)
    if (!entry.isReaded) return true;
  return false;
}

void Mail::UpdateMailEntry(const std::string& mailId, const MailEntry& mailEntry) {
  MailMap* inner = mailDatas_.Find(mailEntry.category);
  if (inner == nullptr) return;
  inner->Set(mailId, mailEntry);
}

void Mail::RemoveMailEntry(MailType mailType, const std::string& key) {
  if (MailMap* inner = mailDatas_.Find(mailType)) inner->Remove(key);
}

Mail::MailMap Mail::GetMailDictByMailType(MailType type) {
  MailMap* inner = mailDatas_.Find(type);
  if (inner == nullptr) return {};
  const lv::DateTimeOffset now = TimeUtils::Now();
  // Ids are gathered first, because removing entries while looping over the map would disturb the
  // loop.
  std::vector<std::string> expired;
  for (const auto& [id, entry] : *inner)
    if (entry.category == type && TimeUtils::IsTimePassed(entry.expiredAt, now)) expired.push_back(id);
  for (const auto& id : expired) inner->Remove(id);
  if (!expired.empty()) DeleteExpiredMails(std::move(expired)).Forget();

  // These pointers refer into the map, so it must not change until the copy below is done; the
  // removals therefore come first.
  std::vector<const MailMap::value_type*> ordered;
  ordered.reserve(inner->size());
  for (const auto& item : *inner) ordered.push_back(&item);
  // Mails A, B and C sent at 10:00, 12:00 and 10:00 come out as B, A, C: equal times keep the
  // map's order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const MailMap::value_type* a, const MailMap::value_type* b) {
    return a->second.sendedAt > b->second.sendedAt;
  });
  MailMap result;
  result.Reserve(ordered.size());
  for (const auto* item : ordered) result.Set(item->first, item->second);
  return result;
}

// The list is taken by value, so the coroutine owns it even when GetMailDictByMailType starts it
// without waiting.
Mail::Task<void> Mail::DeleteExpiredMails(std::vector<std::string> mailIdList) {
  if (mailIdList.empty()) co_return;
  MailPayload payload;
  payload.uuids = std::move(mailIdList);
  co_await SendRequestDeleteMail(std::move(payload));
}

Mail::Task<void> Mail::DeleteExpiredMail(std::string mailId) {
  if (mailId.empty()) co_return;
  MailPayload payload;
  payload.uuids.push_back(std::move(mailId));
  co_await SendRequestDeleteMail(std::move(payload));
}

Mail::Task<void> Mail::SendRequestDeleteMail(MailPayload payload) {
  const std::string text = lv::json::WriteText(payload);
  const std::string name(RpcMailDelete);
  // A refusal is ignored. A mail the server kept is listed again at the next load and, being
  // expired, requested again.
  const bool ok = co_await MailServer::Get().SendRpcAsync(name, text);
  (void)ok;
}

void MailServer::AddSlots(SlotList& list) {
  list.Add("`MailServer`", "player", "`MailServer::Set(std::make_shared<NetworkMailServer>());`",
           [] { return dynamic_cast<UninstalledMailServer*>(InstalledServer().get()) == nullptr; },
           [] { Set(nullptr); });
}

}  // namespace Lumaville
