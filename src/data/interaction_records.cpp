/*
 * Judges whether a board is inside its time window, keeps the board placements in one process-wide
 * record without a lock, and locates and deletes a board's cached media. Placements run from the
 * installed loader through Initialize into a map that GetGraphicBoardTransformData reads, so the
 * loader has to be set before Initialize. File names are built from record ids, which is why
 * GetPath first puts each id through IsCacheableId.
 */
#include "data/interaction_records.hpp"

#include "core/slot_list.hpp"

#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

#include "base/base64.hpp"
#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"

namespace Lumaville {

bool GraphicBoardData::IsEnable() const {
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  // The window includes its start and excludes its end: with 10:00 to 12:00 a board is enabled at
  // 10:00 and no longer at 12:00.
  return TimeUtils::IsTimePassed(startAt, now) && !TimeUtils::IsTimePassed(endAt, now);
}

std::string GraphicBoardData::GetConvertUrl() const {
  const std::optional<lv::Bytes> bytes = lv::TryBase64Decode(url);
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

namespace {

struct Placements {
  GraphicBoardConst::PlacementLoader loader;
  bool initialized = false;
  // None until Initialize first runs. The transparent comparator lets find take a string_view
  // without building a string.
  std::optional<std::map<std::string, GraphicBoardTransformData, std::less<>>> byId;
};

Placements& InteractionRecordsState() {
  static Placements placements;
  return placements;
}

}  // namespace

void GraphicBoardConst::SetPlacementLoader(PlacementLoader loader) { InteractionRecordsState().loader = std::move(loader); }
bool GraphicBoardConst::HasPlacementLoader() { return static_cast<bool>(InteractionRecordsState().loader); }
bool GraphicBoardConst::isInitailize() { return InteractionRecordsState().initialized; }

lv::engine::Task<void> GraphicBoardConst::Initialize() {
  if (InteractionRecordsState().initialized) co_return;
  // Starts from an empty map, so records left by a failed attempt are not reported as duplicates
  // on a retry.
  InteractionRecordsState().byId.emplace();
  // initialized stays false here, so a later call still loads once a loader has been installed.
  if (!InteractionRecordsState().loader) co_return;
  PlacementLoader loader = InteractionRecordsState().loader;
  std::optional<std::vector<GraphicBoardTransformData>> records = co_await loader();
  if (!records) throw std::runtime_error("GraphicBoardConst: the asset " + std::string(DataKey) + " is missing");
  for (GraphicBoardTransformData& record : *records) {
    std::string id = record.Id;
    // try_emplace leaves its arguments unmoved when the key exists, so record.Id is still intact
    // for the message below.
    if (!InteractionRecordsState().byId->try_emplace(std::move(id), std::move(record)).second) {
      throw std::runtime_error("GraphicBoardConst: the board id \"" + record.Id + "\" is placed twice");
    }
  }
  InteractionRecordsState().initialized = true;
}

std::optional<GraphicBoardTransformData> GraphicBoardConst::GetGraphicBoardTransformData(std::string_view id) {
  if (!InteractionRecordsState().byId) return std::nullopt;
  const auto found = InteractionRecordsState().byId->find(id);
  if (found == InteractionRecordsState().byId->end()) return std::nullopt;
  return found->second;
}

// Path separators are refused, which keeps the file inside the cache folder: "board-1.v2" passes,
// "a/b" does not.
bool GraphicBoardConst::IsCacheableId(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  for (const char c : id) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

std::string GraphicBoardConst::GetExtension(GraphicBoardType type) {
  switch (type) {
    case GraphicBoardType::video:
    case GraphicBoardType::muteVideo: return ".mp4";
    case GraphicBoardType::image: return ".png";
    case GraphicBoardType::unknown: break;
  }
  return {};
}

// The folder is joined as text because the format starts with a slash, and the path operator would
// discard the data folder before such an operand. For id "b1" and muteVideo the file ends in
// "cache/temp/graphicboard/video/b1.mp4".
std::optional<GraphicBoardConst::CachePath> GraphicBoardConst::GetPath(std::string_view id, GraphicBoardType type) {
  if (!IsCacheableId(id)) return std::nullopt;
  // "{0}{1}{2}/": the temporary cache folder, the board folder and the name of the video type, for
  CachePath path;
  // every type. The data folder's "cache", without creating it: a folder that is not there holds
  // no media.
  path.folder = std::filesystem::path((lv::engine::DataDirectory() / "cache").string() +
                                      std::string(TemporaryLocalGraphicBoardPathFormat) + "video/");
  path.file = path.folder / (std::string(id) + GetExtension(type));
  return path;
}

// Does not look at the time window; the caller decides that. Standard exceptions end here as an
// error line, so one undeletable file does not stop InitAsync from going through the remaining
// boards.
bool GraphicBoardConst::TryDeleteExpired(std::string_view id, GraphicBoardType type) {
  try {
    const std::optional<CachePath> path = GetPath(id, type);
    if (!path) {
      lv::engine::Debug::LogError("GraphicBoardConst: the board id \"" + std::string(id) +
                                  "\" names no cached media file");
      return false;
    }
    if (!lv::engine::File::Exists(path->file)) return false;
    return lv::engine::File::Delete(path->file);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError("GraphicBoardConst: the cached media of board \"" + std::string(id) +
                                "\" cannot be deleted: " + error.what());
    return false;
  }
}

// Drops the loader too, so a test has to install its own again.
void GraphicBoardConst::ResetForTests() { InteractionRecordsState() = Placements{}; }

void GraphicBoardConst::AddSlots(SlotList& list) {
  list.Add("`GraphicBoardConst` placements", "data",
           "`GraphicBoardConst::SetPlacementLoader(&GraphicBoardPlacements::LoadFromContent);` (the content asset "
           "\"GraphicBoardTransform\" while a content system runs; without one a warning and no placements)",
           &HasPlacementLoader, [] { SetPlacementLoader(nullptr); });
}

}  // namespace Lumaville
