#include "core/custom_certificate_handler.hpp"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>

#include "core/web_request.hpp"
#include "engine/debug.hpp"
#include "services/device/device_info.hpp"

namespace Lumaville {

namespace {

struct HandlerState {
  std::mutex mutex;
  const lv::services::device::DeviceInfo* deviceInfo = nullptr;
  std::optional<bool> belowApiLevel26;
  int reads = 0;
  std::filesystem::path trustFile;
};

HandlerState& CustomCertificateHandlerState() {
  static HandlerState state;
  return state;
}

struct X509Deleter {
  void operator()(X509* x) const { X509_free(x); }
};
struct StoreDeleter {
  void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct StoreCtxDeleter {
  void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};
struct StackDeleter {
  void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};

std::unique_ptr<X509, X509Deleter> ParseDer(const lv::Bytes& der) {
  if (der.empty()) return nullptr;
  const unsigned char* p = der.data();
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  // Trailing bytes after the certificate are not a certificate of this kind.
  if (x != nullptr && p != der.data() + der.size()) {
    X509_free(x);
    return nullptr;
  }
  return std::unique_ptr<X509, X509Deleter>(x);
}

}  // namespace

bool CustomCertificateHandler::ValidateCertificate(const CertificateData& data) {
  if (data.host.empty()) return false;
  auto leaf = ParseDer(data.certificate);
  if (!leaf) {
    lv::engine::Debug::LogWarning("The server certificate is not a DER certificate");
    return false;
  }
  std::unique_ptr<STACK_OF(X509), StackDeleter> chain(sk_X509_new_null());
  if (!chain) return false;
  for (const lv::Bytes& der : data.intermediates) {
    auto x = ParseDer(der);
    if (!x) return false;
    if (sk_X509_push(chain.get(), x.get()) == 0) return false;
    (void)x.release();
  }
  std::unique_ptr<X509_STORE, StoreDeleter> store(X509_STORE_new());
  if (!store) return false;
  const std::filesystem::path trustFile = TrustFile();
  const int loaded = trustFile.empty()
                         ? X509_STORE_set_default_paths(store.get())
                         : X509_STORE_load_file(store.get(), trustFile.string().c_str());
  if (loaded != 1) {
    lv::engine::Debug::LogWarning("The trusted root certificates could not be loaded");
    return false;
  }
  std::unique_ptr<X509_STORE_CTX, StoreCtxDeleter> context(X509_STORE_CTX_new());
  if (!context ||
      X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), chain.get()) != 1) {
    return false;
  }
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
  X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  // An address literal is matched against the certificate's addresses, a name against its names.
  if (X509_VERIFY_PARAM_set1_ip_asc(param, data.host.c_str()) != 1 &&
      X509_VERIFY_PARAM_set1_host(param, data.host.c_str(), data.host.size()) != 1) {
    return false;
  }
  const bool ok = X509_verify_cert(context.get()) == 1;
  if (!ok) {
    const int error = X509_STORE_CTX_get_error(context.get());
    lv::engine::Debug::LogWarning(std::string("The server certificate was refused: ") +
                                  X509_verify_cert_error_string(error));
  }
  return ok;
}

WebRequest& CustomCertificateHandler::AttachIfNeeded(WebRequest& request) {
  if (IsBelowApiLevel26()) request.certificateHandler = std::make_shared<CustomCertificateHandler>();
  return request;
}

bool CustomCertificateHandler::IsBelowApiLevel26() {
  HandlerState& s = CustomCertificateHandlerState();
  std::lock_guard lock(s.mutex);
  if (!s.belowApiLevel26) {
    ++s.reads;
    const std::optional<int> level =
        s.deviceInfo != nullptr ? s.deviceInfo->AndroidApiLevel() : std::nullopt;
    s.belowApiLevel26 = level.has_value() && *level < kMinimumApiLevelWithoutHandler;
  }
  return *s.belowApiLevel26;
}

void CustomCertificateHandler::SetDeviceInfo(const lv::services::device::DeviceInfo* deviceInfo) {
  HandlerState& s = CustomCertificateHandlerState();
  std::lock_guard lock(s.mutex);
  s.deviceInfo = deviceInfo;
  s.belowApiLevel26.reset();
  s.reads = 0;
}

int CustomCertificateHandler::ApiLevelReadCount() {
  std::lock_guard lock(CustomCertificateHandlerState().mutex);
  return CustomCertificateHandlerState().reads;
}

void CustomCertificateHandler::SetTrustFile(std::filesystem::path file) {
  std::lock_guard lock(CustomCertificateHandlerState().mutex);
  CustomCertificateHandlerState().trustFile = std::move(file);
}

std::filesystem::path CustomCertificateHandler::TrustFile() {
  std::lock_guard lock(CustomCertificateHandlerState().mutex);
  return CustomCertificateHandlerState().trustFile;
}

}  // namespace Lumaville
