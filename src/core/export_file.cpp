#include "core/export_file.hpp"

#include <chrono>
#include <exception>
#include <memory>
#include <utility>

#include "base/culture.hpp"
#include "base/format.hpp"
#include "core/localization_hooks.hpp"
#include "core/navigation_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/gallery.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::NativeGallery;

namespace {

ExportFile::Clock& ClockOverride() {
  static ExportFile::Clock clock;
  return clock;
}

// The gallery answer's handler: OnSaveImageSucess, then the caller's completion, each once.
struct SaveEnd {
  ExportFile::Completion onSaveSuccess;
  bool answered = false;
  bool completed = false;

  void Answer(bool success) {
    if (answered) return;
    answered = true;
    try {
      ExportFile::OnSaveImageSucess(success);
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
    Complete();
  }
  void Complete() {
    if (completed) return;
    completed = true;
    if (onSaveSuccess) onSaveSuccess();
  }
};

template <class Picture>
void Save(const Picture& picture, std::string_view folderName, std::string_view fileName,
          ExportFile::Completion onSaveSuccess) {
  auto end = std::make_shared<SaveEnd>();
  end->onSaveSuccess = std::move(onSaveSuccess);
  try {
    NativeGallery::SaveImageToGallery(picture, folderName, fileName,
                                      [end](bool success, const std::string&) { end->Answer(success); });
  } catch (const std::exception& error) {
    Debug::LogError(std::string("[ExportFile] The picture could not be saved: ") + error.what());
    end->Complete();
  }
}

}  // namespace

lv::engine::Task<bool> ExportFile::CheckPermission() {
  lv::engine::CompletionSource<bool> answer;
  NativeGallery::RequestPermissionAsync(
      [answer](lv::engine::GalleryPermission permission) mutable {
        answer.TrySetResult(permission == lv::engine::GalleryPermission::Granted);
      },
      lv::engine::GalleryPermissionType::Write, lv::engine::GalleryMediaType::Image);
  return answer.GetTask();
}

void ExportFile::SaveImageFromRenderCamera(lv::engine::Camera* camera, std::int32_t width, std::int32_t height) {
  if (camera == nullptr) {
    Debug::LogError("[ExportFile] SaveImageFromRenderCamera: no camera");
    return;
  }
  lv::Bytes png;
  std::shared_ptr<lv::engine::RenderTexture> target;
  try {
    target = lv::engine::RenderTexture::GetTemporary(width, height, 0);
    lv::engine::Texture2D picture(width, height, lv::engine::TextureFormat::RGBA32, false);
    camera->SetTargetTexture(target);
    camera->Render();
    lv::engine::RenderTexture::SetActive(target);
    picture.ReadPixels(lv::engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    picture.Apply();
    camera->SetTargetTexture(nullptr);
    lv::engine::RenderTexture::SetActive(nullptr);
    lv::engine::RenderTexture::ReleaseTemporary(target);
    target.reset();
    png = picture.EncodeToPNG();
  } catch (const std::exception& error) {
    if (target) {
      camera->SetTargetTexture(nullptr);
      lv::engine::RenderTexture::SetActive(nullptr);
      lv::engine::RenderTexture::ReleaseTemporary(target);
    }
    Debug::LogError(std::string("[ExportFile] SaveImageFromRenderCamera: ") + error.what());
    return;
  }
  ExportPngImage(png);
}

void ExportFile::ExportPngImage(lv::ByteSpan bytes, Completion onSaveSuccess) {
  ExportImage(bytes, CaptureScreenFolderName, MakeFileName(NowUnixMilliseconds()), std::move(onSaveSuccess));
}

void ExportFile::ExportImage(lv::ByteSpan bytes, std::string_view folderName, std::string_view fileName,
                             Completion onSaveSuccess) {
  Save(bytes, folderName, fileName, std::move(onSaveSuccess));
}

void ExportFile::ExportImage(const lv::engine::Texture2D& texture, std::string_view folderName,
                             std::string_view fileName, Completion onSaveSuccess) {
  Save(texture, folderName, fileName, std::move(onSaveSuccess));
}

void ExportFile::OnSaveImageSucess(bool success) {
  NavigationHooks::CloseCurrentNode();
  if (!success) return;
  UIAlertPopupData data;
  data.message = LocalizationHooks::GetText("popup_save_success");
  data.confirm = LocalizationHooks::GetText("ok");
  NavigationHooks::ShowMessagePopup(std::move(data));
}

std::string ExportFile::MakeFileName(std::int64_t unixMilliseconds) {
  return lv::Format(lv::CultureInfo::InvariantCulture(), FileNamePattern, CaptureScreenFolderName, unixMilliseconds,
                    SaveImageExtension);
}

std::int64_t ExportFile::NowUnixMilliseconds() {
  if (const Clock& clock = ClockOverride()) return clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void ExportFile::SetClockForTests(Clock clock) { ClockOverride() = std::move(clock); }

}  // namespace Lumaville
