/*
 * Saves pictures as files in album folders under the data directory, behind a permission request
 * whose answer is set in advance. The texture overload encodes to PNG and hands over to the byte
 * overload, which requests permission, cleans both names, finds a free file name and writes. The
 * outcome goes to the callback, when there is one, before the call returns. The return value is
 * only the permission, so a failed write can still return Granted.
 */
#include "engine/gallery.hpp"

#include <system_error>

#include "base/text.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "engine/texture.hpp"

namespace lv::engine {
namespace {

// permission is the current state and answer is what a request will turn it into; with these
// defaults the first request moves from ShouldAsk to Granted.
struct GalleryState {
  GalleryPermission permission = GalleryPermission::ShouldAsk;
  GalleryPermission answer = GalleryPermission::Granted;
};

GalleryState& GalleryFiles() {
  static GalleryState s;
  return s;
}

// Leaves room for what is added later: " (9999)" makes 207 bytes, and the temporary name File
// writes to adds 18 more, 225 in all, below the 255-byte limit of common Linux file systems.
constexpr std::size_t kMaxNameBytes = 200;
constexpr std::size_t kMaxExtensionBytes = 16;

// Replacing the path separators keeps a name to a single path component: "a/b.png" becomes
// "a_b.png".
bool Forbidden(char32_t c) {
  return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
         c == '<' || c == '>' || c == '|';
}

void Fail(const NativeGallery::SaveCallback& callback, const std::string& reason) {
  Debug::LogError("NativeGallery: " + reason);
  if (callback) callback(false, std::string());
}

// "name.png" -> "name (n).png".
std::string Numbered(const std::string& file, int n) {
  // Only the last dot counts, and a leading one starts no extension: "a.tar.gz" with 1 gives
  // "a.tar (1).gz", ".png" gives ".png (1)".
  const std::size_t dot = file.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : file.substr(dot);
  return stem + " (" + std::to_string(n) + ")" + ext;
}

}  // namespace

GalleryPermission NativeGallery::CheckPermission(GalleryPermissionType type, GalleryMediaType media) {
  (void)type;
  (void)media;
  return GalleryFiles().permission;
}

GalleryPermission NativeGallery::RequestPermission(GalleryPermissionType type, GalleryMediaType media) {
  (void)type;
  (void)media;
  GalleryState& s = GalleryFiles();
  // Granted is final until a reset; in the other states each request takes the current answer, so
  // a refusal can later turn into a grant.
  if (s.permission != GalleryPermission::Granted) s.permission = s.answer;
  return s.permission;
}

void NativeGallery::RequestPermissionAsync(const std::function<void(GalleryPermission)>& callback,
                                           GalleryPermissionType type, GalleryMediaType media) {
  const GalleryPermission answer = RequestPermission(type, media);
  if (callback) callback(answer);
}

void NativeGallery::SetPermissionAnswer(GalleryPermission answer) { GalleryFiles().answer = answer; }

std::filesystem::path NativeGallery::GalleryFolder() { return DataDirectory() / "Gallery"; }

std::string NativeGallery::SanitizeName(std::string_view name) {
  std::string clean;
  clean.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const Utf8Char ch = DecodeUtf8(name, i);
    if (!ch.valid || Forbidden(ch.codePoint)) {
      clean.push_back('_');
    } else {
      clean.append(name.substr(i, ch.length));
    }
    i += ch.length;
  }
  // A name of only dots and spaces, such as "..", ends up empty, which SaveImageToGallery refuses.
  clean = Trim(clean, " .");
  if (clean.size() > kMaxNameBytes) {
    const std::size_t dot = clean.rfind('.');
    // The length includes the dot. For 300 bytes plus ".png" the extension counts 4, so it is kept
    // and the stem is cut to at most 196 bytes; a longer tail than 16 is cut like ordinary text.
    const bool keepExtension = dot != std::string::npos && dot > 0 && clean.size() - dot <= kMaxExtensionBytes;
    const std::string ext = keepExtension ? clean.substr(dot) : std::string();
    clean = Utf8Truncate(keepExtension ? std::string_view(clean).substr(0, dot) : std::string_view(clean),
                         kMaxNameBytes - ext.size());
    // The cut can leave a space or dot at the end of the stem. Trimming only shortens it, so the
    // limit still holds.
    clean = Trim(clean, " .") + ext;
  }
  return clean;
}

GalleryPermission NativeGallery::SaveImageToGallery(ByteSpan bytes, std::string_view album, std::string_view fileName,
                                                    const SaveCallback& callback) {
  const GalleryPermission permission = RequestPermission(GalleryPermissionType::Write, GalleryMediaType::Image);
  if (permission != GalleryPermission::Granted) {
    Fail(callback, "no permission to save pictures to the gallery.");
    return permission;
  }
  const std::string albumName = SanitizeName(album);
  const std::string file = SanitizeName(fileName);
  if (albumName.empty() || file.empty()) {
    Fail(callback, "the album name '" + SanitizeUtf8(album) + "' or the file name '" + SanitizeUtf8(fileName) +
                       "' has nothing usable as a file name.");
    return permission;
  }
  std::filesystem::path saved;
  try {
    const std::filesystem::path folder = GalleryFolder() / albumName;
    // WriteAllBytes needs an existing folder.
    std::filesystem::create_directories(folder);
    saved = folder / file;
    // WriteAllBytes would replace an existing picture, so a free name is sought first: "cat.png",
    // then "cat (1).png", up to "cat (9999).png".
    for (int n = 1; std::filesystem::exists(saved); ++n) {
      if (n > 9999) {
        Fail(callback, "the album '" + albumName + "' already holds too many pictures named '" + file + "'.");
        return permission;
      }
      saved = folder / Numbered(file, n);
    }
    File::WriteAllBytes(saved, bytes);
  } catch (const std::exception& e) {
    Fail(callback, std::string("the picture could not be saved: ") + e.what());
    return permission;
  }
  // Called outside the try block, so an exception from the callback is not reported as a failed
  // save.
  if (callback) callback(true, saved.string());
  return permission;
}

GalleryPermission NativeGallery::SaveImageToGallery(const Texture2D& texture, std::string_view album,
                                                    std::string_view fileName, const SaveCallback& callback) {
  // Checked before permission is requested, so a refused texture leaves the permission state as it
  // was.
  if (!EndsWith(fileName, ".png", StringComparison::OrdinalIgnoreCase)) {
    Fail(callback, "a texture is saved as PNG; the file name '" + SanitizeUtf8(fileName) + "' does not end in .png.");
    return CheckPermission(GalleryPermissionType::Write, GalleryMediaType::Image);
  }
  const Bytes png = texture.EncodeToPNG();
  if (png.empty()) {
    Fail(callback, "the texture could not be encoded.");
    return CheckPermission(GalleryPermissionType::Write, GalleryMediaType::Image);
  }
  return SaveImageToGallery(png, album, fileName, callback);
}

void NativeGallery::ResetForTests() { GalleryFiles() = GalleryState{}; }

}  // namespace lv::engine
