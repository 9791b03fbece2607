/*
 * Keeps the results of early file reads in one process-wide map behind a mutex, so that workers
 * can store a value which a later read takes out once. Each value is held without its static type;
 * the type_index beside it is what makes the reader's cast back valid.
 */
#include "data/data_resource.hpp"

#include <map>
#include <mutex>

namespace Lumaville {
namespace {

struct ReadAheadEntry {
  std::type_index type;
  std::shared_ptr<void> value;
  std::exception_ptr error;
};

struct ReadAheadStore {
  std::mutex mutex;
  std::map<std::string, ReadAheadEntry, std::less<>> entries;
};

ReadAheadStore& Prefetched() {
  static ReadAheadStore store;
  return store;
}

}  // namespace

std::string DataResource::AddressOf(std::string_view key) {
  std::string address(kQvResourcesRoot);
  address += key;
  address += ".json";
  return address;
}

void DataResource::KeepReadAhead(std::string key, std::type_index type, Kept kept) {
  ReadAheadStore& store = Prefetched();
  std::lock_guard lock(store.mutex);
  store.entries.insert_or_assign(std::move(key), ReadAheadEntry{type, std::move(kept.value), std::move(kept.error)});
}

std::optional<DataResource::Kept> DataResource::TakeReadAhead(std::string_view key, std::type_index type) {
  ReadAheadStore& store = Prefetched();
  std::lock_guard lock(store.mutex);
  auto found = store.entries.find(key);
  // A read as another type leaves the entry where it is, so the type it was kept for can still
  // take it.
  if (found == store.entries.end() || found->second.type != type) return std::nullopt;
  Kept kept{std::move(found->second.value), std::move(found->second.error)};
  // The entry goes with the first taker, so a second read of the key loads the file.
  store.entries.erase(found);
  return kept;
}

void DataResource::DropReadAhead() {
  ReadAheadStore& store = Prefetched();
  std::lock_guard lock(store.mutex);
  store.entries.clear();
}

std::size_t DataResource::ReadAheadCount() {
  ReadAheadStore& store = Prefetched();
  std::lock_guard lock(store.mutex);
  return store.entries.size();
}

}  // namespace Lumaville
