#pragma once
// The device's picture gallery, as the game's picture export uses it: a permission to write
// pictures, and saving picture bytes or a texture into an album under a file name, answered
// through a (success, path) callback. Headless, the gallery is a folder "Gallery" under the data
// folder (paths.hpp): an album is a folder in it, a picture a file in the album. Album and file
// names are cleaned (see SanitizeName) so that no name can reach outside the gallery folder; a
// name already taken in the album gets " (1)", " (2)", ... before its extension, so a save never
// overwrites an earlier picture.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/bytes.hpp"

namespace lv::engine {

class Texture2D;

enum class GalleryPermission { Denied = 0, Granted = 1, ShouldAsk = 2 };
enum class GalleryPermissionType { Read = 0, Write = 1 };
enum class GalleryMediaType { Image = 1, Video = 2, Audio = 4 };

class NativeGallery {
 public:
  NativeGallery() = delete;

  using SaveCallback = std::function<void(bool success, const std::string& path)>;

  // The permission as it stands, without asking (ShouldAsk until first asked).
  static GalleryPermission CheckPermission(GalleryPermissionType type, GalleryMediaType media);
  // Asks the player (a granted permission is not asked again) and returns the answer.
  static GalleryPermission RequestPermission(GalleryPermissionType type, GalleryMediaType media);
  // The same, answering through the callback (at once: the headless gallery has no dialog).
  static void RequestPermissionAsync(const std::function<void(GalleryPermission)>& callback,
                                     GalleryPermissionType type, GalleryMediaType media);
  // What the player answers when asked (Granted unless set): tests and the host decide.
  static void SetPermissionAnswer(GalleryPermission answer);

  // Saves the bytes as album/fileName. Asks for the write permission first; without it nothing
  // is saved. The callback (when given) always runs: (true, the saved file's path) or (false, "")
  // with an error line naming the reason (permission, a name that is empty once cleaned, a file
  // that could not be written). Returns the permission.
  static GalleryPermission SaveImageToGallery(ByteSpan bytes, std::string_view album, std::string_view fileName,
                                              const SaveCallback& callback = {});
  // Saves the texture encoded as PNG; the file name must end in ".png" (any letter case).
  static GalleryPermission SaveImageToGallery(const Texture2D& texture, std::string_view album,
                                              std::string_view fileName, const SaveCallback& callback = {});

  // The gallery folder: DataDirectory() / "Gallery".
  static std::filesystem::path GalleryFolder();
  // A name safe as one path element: control characters, '/', '\\', ':', '*', '?', '"', '<', '>'
  // and '|' become '_', ill-formed UTF-8 becomes '_', leading and trailing blanks and dots go (so
  // "." and ".." become ""), and the name is cut to 200 bytes on a character boundary, keeping a
  // short extension. "" when nothing usable remains.
  static std::string SanitizeName(std::string_view name);

  // Forgets the permission and the answer (tests).
  static void ResetForTests();
};

}  // namespace lv::engine
