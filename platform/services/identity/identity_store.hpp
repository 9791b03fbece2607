#pragma once
// IdentityStore: where LocalIdentityService keeps its state, an SQLite file of its own with one
// row a user and one for this device's signed-in user, so that a change writes only what it
// changes.
#include <filesystem>
#include <memory>
#include <vector>

#include "services/identity/local_identity_core.hpp"

namespace lv::services::identity::detail {

class IdentityStore {
 public:
  // Opens the store at `file`, made owner-only (with its folder) when missing, in WAL mode with
  // synchronous NORMAL (a commit survives a kill of the process) or FULL when `durable` (it also
  // survives a power loss), and checks its pages (SQLite's quick check). A store that holds no
  // state yet takes the store file of earlier versions, `importFile` (StateFromJson), when there is
  // one, in the transaction that marks the store as holding the state; that file is then renamed
  // "<name>.imported" (also when a start cut short left it beside a store that holds it). Throws
  // IdentityStoreError naming the file at fault (the store, or the file to import) and why.
  IdentityStore(std::filesystem::path file, const std::filesystem::path& importFile, bool durable);
  ~IdentityStore();
  IdentityStore(const IdentityStore&) = delete;
  IdentityStore& operator=(const IdentityStore&) = delete;

  // Reads the whole state, every row checked (IdentityStoreError naming the store and the row).
  IdentityState Read();
  // Writes the change in one transaction; throws std::runtime_error with SQLite's reason, the
  // store then unchanged.
  void Write(const IdentityChange& change);
  const std::filesystem::path& File() const { return file_; }

  // The store's file and the side files SQLite keeps beside it ("-wal", "-shm", "-journal").
  static std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& file);

 private:
  struct Db;
  std::filesystem::path file_;
  std::unique_ptr<Db> db_;
};

}  // namespace lv::services::identity::detail
