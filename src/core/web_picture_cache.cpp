#include "core/web_picture_cache.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "base/base64.hpp"
#include "core/web_request.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"

namespace Lumaville {

std::optional<std::string> WebPictureCache::DecodeAddress(std::string_view base64) {
  const std::optional<lv::Bytes> bytes = lv::TryBase64Decode(base64);
  if (!bytes || bytes->empty()) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> WebPictureCache::PlainFileName(std::string_view base64) {
  if (!DecodeAddress(base64)) return std::nullopt;
  std::string name(base64);
  for (char& c : name) {
    if (c == '/')
      c = '_';
    else if (c == '+')
      c = '-';
  }
  return name;
}

lv::engine::Task<std::optional<std::string>> WebPictureCache::DownloadBytes(std::string url,
                                                                            lv::engine::CancellationToken token,
                                                                            std::string who) {
  std::shared_ptr<WebRequest> request(WebRequest::Get(std::move(url)));
  request->SendWebRequest();
  const WebRequest* sent = request.get();
  co_await lv::engine::WaitUntil([sent] { return sent->isDone(); }, token);
  if (request->result() != WebRequestResult::Success) {
    lv::engine::Debug::LogWarning(who + ": the download failed: " + request->error());
    co_return std::nullopt;
  }
  co_return request->text();
}

void WebPictureCache::DeleteQuietly(const std::filesystem::path& file, std::string_view who) {
  try {
    lv::engine::File::Delete(file);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string(who) + ": the cached file " + file.string() +
                                  " cannot be deleted: " + error.what());
  }
}

}  // namespace Lumaville
