// LocalServer's storage: objects by (collection, key, owner), read and write permissions, version
// preconditions and listings paged in key order.
#include <boost/json.hpp>

#include <cstdint>
#include <set>
#include <string>

#include "services/gameserver/local_server_core.hpp"
#include "services/gameserver/local_server_admin_calls.hpp"
#include "services/gameserver/local_server_versions.hpp"

namespace lv::services::gameserver {

namespace json = boost::json;
using detail::Fail;
using detail::StorageKey;
using detail::StorageRec;

namespace {

constexpr std::string_view kVersionFailed = "Storage write rejected - version check failed.";
constexpr std::string_view kWriteDenied = "Storage write rejected - permission denied.";
constexpr std::string_view kDeleteVersionFailed = "Storage delete rejected - version check failed.";
constexpr std::string_view kDeleteDenied = "Storage delete rejected - permission denied.";
// What one client request writes at most: objects, and bytes of one object's value. The server
// side writes past them (the master data's tables are larger).
constexpr std::size_t kMaxClientWrites = 100;
// A value of exactly 65536 bytes still passes, since the check refuses only what is larger.
constexpr std::size_t kMaxClientValue = 64 * 1024;

// The limits count bytes, not characters: 43 characters of three UTF-8 bytes each make 129 bytes
// and are refused. The length is checked first, so a name that is too long gets that error
// whatever its encoding.
void ValidateName(const std::string& collection, const std::string& key) {
  if (collection.empty() || collection.size() > 128 || key.empty() || key.size() > 128) {
    Fail(GrpcCode::InvalidArgument, "Invalid collection or key, each must be 1-128 bytes.");
  }
  detail::RequireUtf8(collection, "Collection");
  detail::RequireUtf8(key, "Key");
}

// The record does not hold its own identity, so collection, key and owner come from the map's key.
StorageObject ToObject(const StorageKey& key, const StorageRec& rec) {
  StorageObject o;
  o.Collection = key.collection;
  o.Key = key.key;
  o.UserId = key.userId;
  o.Value = rec.value.str();
  o.Version = rec.version;
  o.PermissionRead = rec.read;
  o.PermissionWrite = rec.write;
  o.CreateTime = ToIsoTime(rec.createTime);
  o.UpdateTime = ToIsoTime(rec.updateTime);
  return o;
}

}  // namespace

// A version is the server's start text followed by a running count, so two versions made under the
// same start differ as long as the count never goes back. Takes no lock itself.
std::string LocalServer::Core::NewVersion() {
  // The count's eight bytes, the highest first.
  std::string count(8, '\0');
  std::uint64_t made = ++versionsMade;
  // Fills the string from its last byte backwards, taking the lowest eight bits each time. A count
  // of 258 puts 2 in the last byte and 1 in the one before it, and the other six stay zero.
  for (auto at = count.rbegin(); at != count.rend(); ++at, made >>= 8) *at = static_cast<char>(made & 0xFF);
  return versionStart + token::Hex(count);
}

// Objects that are missing or not readable are left out without an error, so the result can be
// shorter than `ids` and its positions need not match. A null `caller` is the server side, which
// reads whatever the permissions say.
std::vector<StorageObject> LocalServer::Core::ReadStorage(
    const std::string* caller, const std::vector<StorageObjectId>& ids) const {
  std::vector<StorageObject> out;
  std::set<StorageKey> seen;
  for (auto& id : ids) ValidateName(id.Collection, id.Key);
  for (auto& id : ids) {
    StorageKey key{id.Collection, id.Key, id.UserId};
    auto it = data.storage.find(key);
    // An id asked for twice gives its object once, at the place of its first mention.
    if (it == data.storage.end() || !seen.insert(key).second) continue;
    const auto& rec = it->second;
    // An object without an owner is never owner-readable by a client, not even by one whose id is
    // empty: with that permission only the server side reads it.
    bool readable = !caller || rec.read == kStoragePublicRead ||
                    (rec.read == kStorageOwnerRead && !key.userId.empty() && key.userId == *caller);
    if (readable) out.push_back(ToObject(key, rec));
  }
  return out;
}

// Gives one entry for each id, in the order asked, repeated ids included; a missing object has an
// empty version. One lock covers the whole list, so the versions all belong to the same moment.
std::vector<std::string> LocalServer::Core::StoredVersions(LocalServer& server,
                                                           const std::vector<StorageObjectId>& ids) {
  std::lock_guard lock(server.mutex_);
  for (const auto& id : ids) ValidateName(id.Collection, id.Key);
  std::vector<std::string> versions;
  versions.reserve(ids.size());
  for (const auto& id : ids) {
    const auto it = server.core_->data.storage.find(StorageKey{id.Collection, id.Key, id.UserId});
    versions.push_back(it == server.core_->data.storage.end() ? std::string() : it->second.version);
  }
  return versions;
}

// Checks no permission and takes no lock: the static functions that call it hold the server's
// mutex. A missing object gives a default StoredText, while an invalid name fails.
StoredText LocalServer::Core::StoredTextOf(const StorageObjectId& id) const {
  ValidateName(id.Collection, id.Key);
  const auto it = data.storage.find(StorageKey{id.Collection, id.Key, id.UserId});
  if (it == data.storage.end()) return {};
  return {it->second.value.Share(), it->second.version};
}

StoredText LocalServer::Core::ReadStoredText(LocalServer& server, const StorageObjectId& id) {
  std::lock_guard lock(server.mutex_);
  return server.core_->StoredTextOf(id);
}

StoredText AdminReadStoredText(LocalServer& server, const StorageObjectId& id) {
  return LocalServer::Core::ReadStoredText(server, id);
}

// The account check and the read share one lock, so the account cannot go away between them, as it
// could between separate calls of HasAccount and ReadStoredText. A missing account and a missing
// object give the same empty result, and without the account the name is not even validated.
StoredText LocalServer::Core::ReadAccountStoredText(LocalServer& server, const StorageObjectId& id) {
  std::lock_guard lock(server.mutex_);
  const Core& core = *server.core_;
  if (core.data.accounts.count(id.UserId) == 0) return {};
  return core.StoredTextOf(id);
}

StoredText AdminReadAccountStoredText(LocalServer& server, const StorageObjectId& id) {
  return LocalServer::Core::ReadAccountStoredText(server, id);
}

// The answer holds for the moment of the lock only; an account may come or go once it is released.
bool LocalServer::Core::HasAccount(LocalServer& server, const std::string& userId) {
  std::lock_guard lock(server.mutex_);
  return server.core_->data.accounts.count(userId) > 0;
}

bool AdminHasAccount(LocalServer& server, const std::string& userId) {
  return LocalServer::Core::HasAccount(server, userId);
}

// Null means that there is no such account.
std::shared_ptr<const std::string> LocalServer::Core::ReadWallet(LocalServer& server, const std::string& userId) {
  std::lock_guard lock(server.mutex_);
  const auto it = server.core_->data.accounts.find(userId);
  if (it == server.core_->data.accounts.end()) return nullptr;
  return it->second.wallet.Share();
}

std::shared_ptr<const std::string> AdminReadWallet(LocalServer& server, const std::string& userId) {
  return LocalServer::Core::ReadWallet(server, userId);
}

std::vector<std::string> AdminReadStorageVersions(LocalServer& server, const std::vector<StorageObjectId>& ids) {
  return LocalServer::Core::StoredVersions(server, ids);
}

// The first loop only checks and the second only applies, so a failure in any write leaves the
// store untouched. Keys are built from `owner`; of `caller` only whether it is null counts, null
// being the server side, which skips the size limits and permission checks but not the version
// checks. `objects` set leaves out the test that each value is a JSON object.
std::vector<StorageObjectAck> LocalServer::Core::WriteStorage(const std::string* caller, const std::string& owner,
                                                              const std::vector<StorageObjectWrite>& writes,
                                                              bool objects) {
  // Everything is checked before anything is written: a batch is applied whole or not at all.
  if (caller && writes.size() > kMaxClientWrites) {
    Fail(GrpcCode::InvalidArgument,
         "Too many objects, a request writes at most " + std::to_string(kMaxClientWrites) + ".");
  }
  std::set<StorageKey> batch;
  for (auto& w : writes) {
    ValidateName(w.Collection, w.Key);
    if (caller && w.Value.size() > kMaxClientValue) {
      Fail(GrpcCode::InvalidArgument, "Invalid value, must be at most " + std::to_string(kMaxClientValue) + " bytes.");
    }
    if (!objects) detail::RequireJsonObject(w.Value, "Value");
    if (w.PermissionRead < kStorageNoRead || w.PermissionRead > kStoragePublicRead) {
      Fail(GrpcCode::InvalidArgument, "Invalid read permission, must be 0, 1 or 2.");
    }
    if (w.PermissionWrite < kStorageNoWrite || w.PermissionWrite > kStorageOwnerWrite) {
      Fail(GrpcCode::InvalidArgument, "Invalid write permission, must be 0 or 1.");
    }
    // The game's own documents are written by the server side only, whether they exist or not.
    if (caller && ServerOwned(w.Collection, w.Key)) Fail(GrpcCode::PermissionDenied, std::string(kWriteDenied));
    StorageKey key{w.Collection, w.Key, owner};
    // The checks below look at the stored state, not at earlier writes of the batch, so a second
    // write of one object would be judged by a version the first had already replaced.
    if (!batch.insert(key).second) {
      Fail(GrpcCode::InvalidArgument, "The same object may be written only once per request.");
    }
    auto it = data.storage.find(key);
    bool exists = it != data.storage.end();
    // This looks at the stored permission, not the requested one, so a client cannot reopen a
    // locked object by sending a new write permission with it.
    if (caller && exists && it->second.write == kStorageNoWrite) {
      Fail(GrpcCode::PermissionDenied, std::string(kWriteDenied));
    }
    // "*" demands that the object does not exist yet, an empty version demands nothing, and any
    // other must equal the stored one. With "a1" stored, "a1" passes while "b2" and "*" fail; with
    // nothing stored, "*" passes and "a1" fails.
    if (w.Version == "*" ? exists
                         : !w.Version.empty() && (!exists || it->second.version != w.Version)) {
      Fail(GrpcCode::FailedPrecondition, std::string(kVersionFailed));
    }
  }
  std::vector<StorageObjectAck> acks;
  // Read once, so that all objects changed by the batch carry the same time.
  std::int64_t now = Now();
  bool changed = false;
  for (auto& w : writes) {
    StorageKey key{w.Collection, w.Key, owner};
    // An object written as it stands changes nothing: it keeps its version and update time, and
    // the transaction has no row to commit for it.
    if (auto held = data.storage.find(key); held != data.storage.end() && held->second.value == w.Value &&
                                            held->second.read == w.PermissionRead &&
                                            held->second.write == w.PermissionWrite) {
      acks.push_back({key.collection, key.key, key.userId, held->second.version});
      continue;
    }
    changed = true;
    TouchStorage(key);
    // An existing record is left in place by try_emplace, which is how its creation time survives
    // an overwrite.
    auto [it, created] = data.storage.try_emplace(key);
    auto& rec = it->second;
    if (created) rec.createTime = now;
    rec.value = w.Value;
    rec.version = NewVersion();
    rec.read = w.PermissionRead;
    rec.write = w.PermissionWrite;
    rec.updateTime = now;
    acks.push_back({key.collection, key.key, key.userId, rec.version});
  }
  // Called once for the whole batch, and not at all when every object stood as written.
  if (changed) Changed();
  return acks;
}

// Checks all ids before erasing any, as WriteStorage does, so a refused id keeps the others from
// being deleted.
void LocalServer::Core::DeleteStorage(const std::string* caller,
                                      const std::vector<StorageObjectId>& ids) {
  std::vector<StorageKey> doomed;
  for (auto& id : ids) {
    ValidateName(id.Collection, id.Key);
    if (caller && ServerOwned(id.Collection, id.Key)) Fail(GrpcCode::PermissionDenied, std::string(kDeleteDenied));
    // A client deletes only under its own id; the owner named in the request counts for the server
    // side alone.
    StorageKey key{id.Collection, id.Key, caller ? *caller : id.UserId};
    auto it = data.storage.find(key);
    // Deleting what is not there succeeds quietly unless a version was given, and here "*" counts
    // as one.
    if (it == data.storage.end()) {
      if (!id.Version.empty())
        Fail(GrpcCode::FailedPrecondition, std::string(kDeleteVersionFailed));
      continue;
    }
    if (caller && it->second.write == kStorageNoWrite) {
      Fail(GrpcCode::PermissionDenied, std::string(kDeleteDenied));
    }
    // Unlike in a write, "*" means that the object must exist, in whatever version.
    if (!id.Version.empty() && id.Version != "*" && id.Version != it->second.version) {
      Fail(GrpcCode::FailedPrecondition, std::string(kDeleteVersionFailed));
    }
    // An id given twice passes twice and lands here twice; the second erase then finds nothing to
    // remove.
    doomed.push_back(std::move(key));
  }
  for (auto& key : doomed) {
    TouchStorage(key);
    data.storage.erase(key);
  }
  if (!doomed.empty()) Changed();
}

StorageObjectList LocalServer::Core::ListStorage(const std::string* caller,
                                                 const std::string& collection,
                                                 const std::string& userId, int limit,
                                                 const std::string& cursor) const {
  if (collection.empty()) Fail(GrpcCode::InvalidArgument, "Collection must be set.");
  if (!userId.empty()) detail::RequireSystemId(userId);
  limit = detail::PageLimit(limit, 100);

  // The server side gets exactly the objects of `userId`, so an empty one lists those without an
  // owner. For a client an empty `userId` means the public objects of all owners. Asking for its
  // own id, a client sees read permissions 1 and 2; asking for another's, only 2.
  auto visible = [&](const StorageKey& key, const StorageRec& rec) {
    if (!caller) return key.userId == userId;
    if (userId.empty()) return rec.read == kStoragePublicRead;
    if (key.userId != userId) return false;
    return userId == *caller ? rec.read >= kStorageOwnerRead : rec.read == kStoragePublicRead;
  };

  auto it = data.storage.lower_bound(StorageKey{collection, "", ""});
  if (!cursor.empty()) {
    auto position = detail::ReadCursor(cursor, "storage", 3);
    if (!position[1].is_string() || !position[2].is_string()) {
      Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
    }
    // Starting after the position, rather than at it, avoids repeating the last object, and works
    // even if that object was deleted between the two pages.
    it = data.storage.upper_bound(StorageKey{collection, std::string(position[1].as_string()),
                                             std::string(position[2].as_string())});
  }
  StorageObjectList page;
  const StorageKey* last = nullptr;
  // Relies on the map's order keeping a collection's objects together: the first key of another
  // collection ends the listing.
  for (; it != data.storage.end() && it->first.collection == collection; ++it) {
    if (!visible(it->first, it->second)) continue;
    // Tested after the visibility check, so a cursor is given only when another visible object
    // follows. With a limit of 2 and a, b and c visible, the page holds a and b with a cursor at
    // b; with only a and b, there is no cursor. `last` is set here provided the limit is at least
    // 1.
    if (static_cast<int>(page.Objects.size()) == limit) {
      // Another object follows the full page: hand out the position of the page's last one.
      page.Cursor = detail::MakeCursor(json::array{"storage", last->key, last->userId});
      break;
    }
    page.Objects.push_back(ToObject(it->first, it->second));
    last = &it->first;
  }
  return page;
}

}  // namespace lv::services::gameserver
