#pragma once
// WebPictureCache: what the boards' media cache and the notice banners' picture cache share. Both
// name their media by Base64 addresses, download them with a plain GET that a cancellation ends,
// and keep the files in a folder of their own below the data folder, each under a plain file name
// (never a path: a name holds no separator, no "..", nothing outside the folder). Main thread.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"

namespace Lumaville {

class WebPictureCache {
 public:
  WebPictureCache() = delete;

  // The address a Base64 text names, read as UTF-8; nothing for a text that is not Base64 or that
  // names the empty address.
  static std::optional<std::string> DecodeAddress(std::string_view base64);
  // The cache file name of a Base64 address: the text itself with "/" written "_" and "+" written
  // "-", a plain name inside its folder. Nothing for a text that is not Base64 (it is neither
  // downloaded nor cached).
  static std::optional<std::string> PlainFileName(std::string_view base64);
  // The body of a successful GET of the address; nothing (with a warning naming `who`) for a failed
  // one. A cancellation ends the transfer and fails the task.
  static lv::engine::Task<std::optional<std::string>> DownloadBytes(std::string url,
                                                                    lv::engine::CancellationToken token,
                                                                    std::string who);
  // Deletes the file; a file that cannot be deleted is logged (naming `who`) and left.
  static void DeleteQuietly(const std::filesystem::path& file, std::string_view who);
};

}  // namespace Lumaville
