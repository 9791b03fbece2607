#pragma once
// UiDataContainer: the starting parts character creation offers, from the local file
// "Data/GameData/CreateCharacterData". The game database creates it with the others but loads it
// in no group: the file is read when asked.
#include <string>
#include <string_view>
#include <vector>

namespace Lumaville {

class UiDataContainer {
 public:
  static constexpr std::string_view CreateCharacterStartPartItemDataPath = "Data/GameData/CreateCharacterData";

  UiDataContainer() = default;

  // The itemId of every entry of the file, in file order; the file is read again (blocking) at
  // every call. A missing or unreadable file, or a null entry, throws MasterDataError.
  std::vector<std::string> GetCreateCharacterStartPartItems() const;
};

}  // namespace Lumaville
