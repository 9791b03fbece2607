#pragma once
// CustomCertificateHandler: the check of a TLS server certificate that older Android devices
// (API level below 26) get on top of the engine's own: the chain must reach a trusted root, every
// certificate must be within its validity period, and the leaf must be issued for the host.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.hpp"

namespace lv::services::device {
class DeviceInfo;
}

namespace Lumaville {

class WebRequest;

// What a certificate check is handed: the server's certificate (DER), the intermediate
// certificates the server sent with it (DER, leaf's issuer first) and the host that was asked for.
struct CertificateData {
  lv::Bytes certificate;
  std::vector<lv::Bytes> intermediates;
  std::string host;
};

// The engine's hook that accepts or refuses a server certificate during a secure request.
class CertificateHandler {
 public:
  virtual ~CertificateHandler() = default;
  virtual bool ValidateCertificate(const CertificateData& certificateData) = 0;
};

class CustomCertificateHandler final : public CertificateHandler {
 public:
  static constexpr int kMinimumApiLevelWithoutHandler = 26;

  CustomCertificateHandler() = default;

  // True only when the certificate parses, chains through the intermediates to a trusted root
  // (the system's roots, or the trust file when one is set), every certificate of the chain is
  // within its validity period now, and the leaf is issued for the host (an empty host fails).
  bool ValidateCertificate(const CertificateData& certificateData) override;

  // The certificate step of secure requests: attaches a new handler to the request when the
  // device test answers true, and leaves it as it is otherwise. Before the request is sent.
  static WebRequest& AttachIfNeeded(WebRequest& request);

  // The device test: true when the device's Android API level is below 26. Read once, on first
  // use, from the device information installed with SetDeviceInfo (none installed, or a device
  // that is not an Android one: false); later uses give the remembered answer.
  static bool IsBelowApiLevel26();
  // The device information the test reads (must outlive its first use); resets the remembered
  // answer, for tests.
  static void SetDeviceInfo(const lv::services::device::DeviceInfo* deviceInfo);
  // How many times the test read the API level (for tests).
  static int ApiLevelReadCount();

  // A PEM file of roots trusted instead of the system's (a setting; empty: the system's roots).
  static void SetTrustFile(std::filesystem::path file);
  static std::filesystem::path TrustFile();
};

}  // namespace Lumaville
