/*
 * Rewrites content addresses onto one versioned root; GetBundleSizeRemotePath has to run first, as
 * it alone fills the platform_ that the rewrite inserts.
 */
#include "net/shared_request_records.hpp"

#include <utility>

#include "core/config.hpp"
#include "core/custom_certificate_handler.hpp"
#include "core/web_request.hpp"

LV_JSON_INSTANTIATE(Lumaville::BasePlayerInfoResponse, Lumaville::BaseRewardResponse)

namespace Lumaville {

// commonUrlPath_ reads the member version_, not the moved-from parameter, so version_ must stay
// declared before it.
AddressableUpdateRequest::AddressableUpdateRequest(std::string version)
    : ExceptionalUrls{"settings.json"},
      version_(std::move(version)),
      commonUrlPath_(Config::CommonFileStorageUrl() + "/Asset/" + version_) {}

std::string AddressableUpdateRequest::GetBundleSizeRemotePath() {
  platform_ = Config::GetBuildTarget();
  return commonUrlPath_ + "/" + platform_ + std::string(BundleSizeFilePath);
}

void AddressableUpdateRequest::SetRequestPrepareAddressableUrl(std::string& url) const {
  for (const auto& kept : ExceptionalUrls) {
    if (url.find(kept) != std::string::npos) return;
  }
  // With version "7" and platform "P", "x/y/a.bin" becomes the storage root + "/Asset/7/P/a.bin";
  // the old folders are dropped.
  const std::size_t slash = url.rfind(SlashCharacter);
  std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
  url = commonUrlPath_ + "/" + platform_ + "/" + name;
}

WebRequest& AddressableUpdateRequest::SetRequestCertificate(WebRequest& request) {
  return CustomCertificateHandler::AttachIfNeeded(request);
}

}  // namespace Lumaville
