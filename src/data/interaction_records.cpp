#include "data/interaction_records.hpp"

#include <exception>
#include <filesystem>

#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"

namespace Lumaville {

bool GraphicBoardData::IsEnable() const {
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  return TimeUtils::IsTimePassed(startAt, now) && !TimeUtils::IsTimePassed(endAt, now);
}

lv::engine::Task<void> GraphicBoardConst::Initialize() { return lv::engine::CompletedTask(); }

namespace {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

bool GraphicBoardConst::TryDeleteExpired(std::string_view id, GraphicBoardType type) {
  if (!IsPlainFileName(id)) {
    lv::engine::Debug::LogError("GraphicBoardConst: the board id \"" + std::string(id) +
                                "\" names no cached media file");
    return false;
  }
  const char* extension = (type == GraphicBoardType::video || type == GraphicBoardType::muteVideo) ? ".mp4" : ".png";
  try {
    // The temporary cache folder ("cache" in the data folder), without creating it: a folder that
    // is not there holds no media.
    const std::filesystem::path file = lv::engine::DataDirectory() / "cache" / (std::string(id) + extension);
    if (!lv::engine::File::Exists(file)) return false;
    return lv::engine::File::Delete(file);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError("GraphicBoardConst: the cached media of board \"" + std::string(id) +
                                "\" cannot be deleted: " + error.what());
    return false;
  }
}

}  // namespace Lumaville
