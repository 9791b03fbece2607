/*
 * Keeps one process-wide reader function and passes storage reads on to it. SetReader replaces
 * that function and Read runs a copy of it, while an empty function sends Read to NoReader, so a
 * caller sees a faulted task instead of a call through an empty function.
 */
#include "core/config_storage.hpp"

#include "core/slot_list.hpp"

#include <stdexcept>
#include <utility>

namespace Lumaville {
namespace {

ConfigStorage::Reader& InstalledReader() {
  static ConfigStorage::Reader reader;
  return reader;
}

// The co_return after the throw is never reached, but it makes this a coroutine, so the exception
// lands in the returned task.
lv::engine::Task<std::optional<std::string>> NoReader() {
  throw std::logic_error("No storage reader is installed for the configuration");
  co_return std::nullopt;
}

}  // namespace

void ConfigStorage::SetReader(Reader reader) { InstalledReader() = std::move(reader); }

bool ConfigStorage::HasReader() { return static_cast<bool>(InstalledReader()); }

lv::engine::Task<std::optional<std::string>> ConfigStorage::Read(std::string collection,
                                                                 std::string key,
                                                                 std::string userId) {
  // A copy: the reader may be replaced while its task runs.
  Reader reader = InstalledReader();
  if (!reader) return NoReader();
  return reader(std::move(collection), std::move(key), std::move(userId));
}

void ConfigStorage::AddSlots(SlotList& list) {
  list.Add("`ConfigStorage` reader", "core", "`NetworkService::InstallStorageHooks();`", &HasReader,
           [] { SetReader(nullptr); });
}

}  // namespace Lumaville
