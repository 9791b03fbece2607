/*
 * Turns text-asset addresses into file contents and keeps the process-wide choice of loader and
 * folder. TextAssets::Loader hands out the installed loader or, without one, a folder loader that
 * maps the address to a path and reads it. The loader and folder settings share one mutex, so they
 * can be changed while other threads ask for them.
 */
#include "data/text_asset_loader.hpp"

#include "core/slot_list.hpp"

#include <system_error>

#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/source_tree.hpp"
#include "engine/file_io.hpp"

namespace Lumaville {
namespace {

// The character list also shuts out backslashes, colons and non-ASCII bytes, which could give a
// segment a special meaning in a file path.
bool IsPlainSegment(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

struct State {
  std::mutex mutex;
  std::shared_ptr<ITextAssetLoader> loader;
  std::optional<std::filesystem::path> folder;
};

State& S() {
  // Built on first use, which C++ makes thread-safe, so it is ready even for calls made while
  // other globals are being initialised.
  static State state;
  return state;
}

}  // namespace

lv::engine::Task<std::optional<std::string>> ITextAssetLoader::LoadTextAsync(std::string address) {
  // A coroutine that never suspends: a fault of the blocking load is stored in the task.
  co_return LoadText(address);
}

FolderTextAssetLoader::FolderTextAssetLoader(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::filesystem::path> FolderTextAssetLoader::FileOf(std::string_view address) const {
  if (!address.starts_with(kQvResourcesRoot)) return std::nullopt;
  std::string_view rest = address.substr(kQvResourcesRoot.size());
  std::filesystem::path file = folder_;
  // Checks and appends one segment per round: "Assets/QvResources/Data/PopularData.json" leaves
  // "Data/PopularData.json", which becomes folder_/Data/PopularData.json. The bare root, a doubled
  // slash or a trailing slash yields an empty segment and is refused.
  while (true) {
    const std::size_t slash = rest.find('/');
    // Without a further slash the count is npos, so substr takes all that is left.
    const std::string_view segment = rest.substr(0, slash);
    if (!IsPlainSegment(segment)) return std::nullopt;
    file /= std::string(segment);
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return file;
}

std::optional<std::string> FolderTextAssetLoader::LoadText(std::string_view address) {
  const std::optional<std::filesystem::path> file = FileOf(address);
  if (!file) throw std::invalid_argument("not an allowed text-asset address: \"" + std::string(address) + "\"");
  if (!lv::engine::File::Exists(*file)) return std::nullopt;
  return lv::engine::File::ReadAllText(*file);
}

std::shared_ptr<ITextAssetLoader> TextAssets::Loader() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.loader) return s.loader;
  // Each call builds a new loader with the folder of that moment; one obtained earlier keeps its
  // old folder after SetFolder. Folder() must not be called here, because it locks the same
  // non-recursive mutex.
  return std::make_shared<FolderTextAssetLoader>(s.folder ? *s.folder : SourceTreeFolder());
}

void TextAssets::SetLoader(std::shared_ptr<ITextAssetLoader> loader) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.loader = std::move(loader);
}

std::filesystem::path TextAssets::Folder() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.folder ? *s.folder : SourceTreeFolder();
}

void TextAssets::SetFolder(std::filesystem::path folder) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.folder = std::move(folder);
}

std::filesystem::path TextAssets::SourceTreeFolder() {
  return SourceTree::Path("assets/world/resources");
}

void TextAssets::ResetForTests() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.loader.reset();
  s.folder.reset();
}

// The slot counts as filled only by an installed loader, not by a folder set through SetFolder.
// The last callback removes the loader and leaves that folder in place.
void TextAssets::AddSlots(SlotList& list) {
  list.Add("`TextAssets` loader (the environment's local data files)", "data",
           "`TextAssets::SetLoader(std::make_shared<OverlayTextAssetLoader>(env.localDataOverlay, "
           "TextAssets::Folder()));` (when the environment names a folder: the embedded world's board records, whose "
           "addresses name its content host)",
           [] {
             State& s = S();
             std::lock_guard lock(s.mutex);
             return static_cast<bool>(s.loader);
           },
           [] { SetLoader(nullptr); });
}

}  // namespace Lumaville
