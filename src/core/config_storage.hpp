#pragma once
// ConfigStorage: how Config reads one server storage object. The network layer installs the reader
// at start-up (core does not know the game-server client).
#include <functional>
#include <optional>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

class SlotList;

class ConfigStorage {
 public:
  // Reads the object of collection and key owned by userId ("" = a system object): its JSON value
  // text, or nothing when no such object exists. A failed read faults the task.
  using Reader = std::function<lv::engine::Task<std::optional<std::string>>(
      std::string collection, std::string key, std::string userId)>;

  // An empty reader uninstalls it. Main thread.
  static void SetReader(Reader reader);
  static bool HasReader();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
  // Runs the installed reader; without one the task faults with std::logic_error.
  static lv::engine::Task<std::optional<std::string>> Read(std::string collection, std::string key,
                                                           std::string userId);
};

}  // namespace Lumaville
