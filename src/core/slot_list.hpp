#pragma once
// SlotList: every slot and keyed-table entry through which a lower folder reaches the features
// above it, by name, in one list. The class that owns a slot adds its entries (AddSlots); each
// entry says what fills it, whether it is filled now and how it goes back to its default. An entry
// whose feature is not built yet names that feature: it stays empty in the client and is reported,
// not failed. The composition root gathers the list (ClientSlots, src/app), the wiring test walks
// it, UnwireClient resets from it and docs/architecture.md's slot table is printed from it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumaville {

struct SlotEntry {
  std::string name;      // the slot as the docs name it: the owning class, then the entry
  std::string owner;     // the folder that owns it
  std::string filledBy;  // what the client fills it with
  std::string unbuilt;   // the feature that would fill it, not built yet; empty: the client fills it
  std::function<bool()> isFilled;  // whether it holds a filler now (null: cannot tell)
  std::function<void()> reset;     // back to its default (null: nothing to undo)
};

class SlotList {
 public:
  // Adds an entry the client fills.
  void Add(std::string name, std::string owner, std::string filledBy, std::function<bool()> isFilled,
           std::function<void()> reset);
  // Adds an entry whose feature is not built yet: it stays at its default.
  void AddUnbuilt(std::string name, std::string owner, std::string feature, std::function<bool()> isFilled = {},
                  std::function<void()> reset = {});

  const std::vector<SlotEntry>& Entries() const { return entries_; }
  // The entry of that name; null when none.
  const SlotEntry* Find(std::string_view name) const;
  // Every entry back to its default, the last added first.
  void ResetAll() const;
  // The Markdown table: slot | owner | filled by (an unbuilt entry: "not built yet: <feature>").
  std::string Table() const;

 private:
  std::vector<SlotEntry> entries_;
};

}  // namespace Lumaville
