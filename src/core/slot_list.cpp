/*
 * Keeps named slots in the order they were added, each with an owner and an optional reset, for
 * lookup, bulk reset and a Markdown table.
 */
#include "core/slot_list.hpp"

#include <utility>

namespace Lumaville {

void SlotList::Add(std::string name, std::string owner, std::string filledBy, std::function<bool()> isFilled,
                   std::function<void()> reset) {
  entries_.push_back(SlotEntry{std::move(name), std::move(owner), std::move(filledBy), std::string(), std::move(isFilled),
                          std::move(reset)});
}

void SlotList::AddUnbuilt(std::string name, std::string owner, std::string feature, std::function<bool()> isFilled,
                          std::function<void()> reset) {
  // Table tells the two kinds apart by this feature text alone, so an empty one prints as a blank
  // filler.
  entries_.push_back(SlotEntry{std::move(name), std::move(owner), std::string(), std::move(feature), std::move(isFilled),
                          std::move(reset)});
}

const SlotEntry* SlotList::Find(std::string_view name) const {
  for (const SlotEntry& slot : entries_) {
    // Adding does not check for duplicates; the earliest slot of a name wins.
    if (slot.name == name) return &slot;
  }
  return nullptr;
}

void SlotList::ResetAll() const {
  // Newest first, so a slot is reset before those added earlier.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->reset) it->reset();
  }
}

std::string SlotList::Table() const {
  std::string table = "| slot | owner | filled by |\n|---|---|---|\n";
  for (const SlotEntry& slot : entries_) {
    table += "| " + slot.name + " | " + slot.owner + " | ";
    table += slot.unbuilt.empty() ? slot.filledBy : "not built yet: " + slot.unbuilt;
    table += " |\n";
  }
  return table;
}

}  // namespace Lumaville
