#pragma once
// The folders the client ships with and reads at start-up (the localization tables, the text
// assets). A start without one of them cannot reach the title, so the client names it at once
// instead of waiting for an answer that never comes.
#include <filesystem>
#include <optional>
#include <string>

namespace Lumaville {

// The first shipped folder that is missing or no folder, with what it holds; none when all are there.
struct MissingShippedFolder {
  std::filesystem::path folder;
  std::string holds;
  // "The shipped folder <folder> (<holds>) is missing: the client cannot start without it".
  std::string Message() const;
};
std::optional<MissingShippedFolder> FindMissingShippedFolder();

}  // namespace Lumaville
