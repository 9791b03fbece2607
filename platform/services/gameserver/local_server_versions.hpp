#pragma once
// The versions of stored objects without their values, for the server side to tell whether what it
// read before still stands (a table it parsed once) without copying the table; and an object's
// value as the server holds it, shared rather than copied.
#include <memory>
#include <string>
#include <vector>

#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {

class LocalServer;

// The version of each object named, in their order ("" for an object not stored), as the server
// side reads it (no permission checks). InvalidArgument, as a read, for a bad collection or key.
std::vector<std::string> AdminReadStorageVersions(LocalServer& server, const std::vector<StorageObjectId>& ids);

// An object's value and version as one read.
struct StoredText {
  // Null for an object not stored. The text stays as it was read: a later write of the object
  // replaces the server's text and leaves this one alone.
  std::shared_ptr<const std::string> value;
  std::string version;
};
// The object named, as the server side reads it (no permission checks), its value not copied.
// InvalidArgument, as a read, for a bad collection or key.
StoredText AdminReadStoredText(LocalServer& server, const StorageObjectId& id);
// Whether the account is there (AdminGetAccount without building the account).
bool AdminHasAccount(LocalServer& server, const std::string& userId);
// The account's wallet text as the server holds it, not copied (AdminGetAccount's Wallet without
// building the account); null for no account.
std::shared_ptr<const std::string> AdminReadWallet(LocalServer& server, const std::string& userId);

}  // namespace lv::services::gameserver
