#pragma once
// ExportFile: renders a camera into a picture, encodes it as PNG and saves it into the album
// "Lumaville" of the device's photo gallery; a successful save closes the current navigation node
// and shows the success popup. All static, no state between saves. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/bytes.hpp"
#include "engine/camera.hpp"
#include "engine/tasks.hpp"
#include "engine/texture.hpp"

namespace Lumaville {

class ExportFile {
 public:
  ExportFile() = delete;

  static constexpr std::string_view CaptureScreenFolderName = "Lumaville";  // album and file-name prefix
  static constexpr std::string_view SaveImageExtension = ".png";
  static constexpr std::string_view FileNamePattern = "{0}_{1}{2}";

  // Runs when a save has ended, whatever its outcome.
  using Completion = std::function<void()>;

  // True when the gallery's write permission for images is granted (asked for when not yet).
  static lv::engine::Task<bool> CheckPermission();

  // Renders the camera once into a temporary width x height target without depth, reads it into
  // an RGBA32 picture without mipmaps, gives the camera its empty target back, clears the active
  // target, releases the temporary and saves the PNG with ExportPngImage. A missing camera or a
  // size the engine refuses logs an error and saves nothing.
  static void SaveImageFromRenderCamera(lv::engine::Camera* camera, std::int32_t width, std::int32_t height);

  // Saves the PNG bytes under MakeFileName(now) in the album CaptureScreenFolderName.
  static void ExportPngImage(lv::ByteSpan bytes, Completion onSaveSuccess = {});

  // Asks the gallery to save the picture as folderName/fileName. When it answers:
  // OnSaveImageSucess(success), then onSaveSuccess (an error of the navigation is logged first).
  // An error raised while the save starts is logged and only onSaveSuccess runs (no popup, no
  // navigation).
  static void ExportImage(lv::ByteSpan bytes, std::string_view folderName, std::string_view fileName,
                          Completion onSaveSuccess = {});
  static void ExportImage(const lv::engine::Texture2D& texture, std::string_view folderName,
                          std::string_view fileName, Completion onSaveSuccess = {});

  // Closes the current navigation node; on success shows the alert popup with the texts of the
  // keys "popup_save_success" (message) and "ok" (confirm button).
  static void OnSaveImageSucess(bool success);

  // "{0}_{1}{2}" with CaptureScreenFolderName, the Unix milliseconds and SaveImageExtension:
  // 1700000000000 gives "Lumaville_1700000000000.png".
  static std::string MakeFileName(std::int64_t unixMilliseconds);

  // The device clock as Unix milliseconds (the system clock unless replaced).
  static std::int64_t NowUnixMilliseconds();
  using Clock = std::function<std::int64_t()>;
  // Replaces the device clock; an empty function restores the system clock (tests).
  static void SetClockForTests(Clock clock);
};

}  // namespace Lumaville
