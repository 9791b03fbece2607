/*
 * Checks a server's certificate chain and host name through a table of TLS library functions, and
 * decides by the device's API level whether a request gets this handler. ValidateCertificate
 * parses the certificates, loads the roots, sets the purpose and host on a verification context
 * and then runs it; a step that fails refuses the certificate. The device info, the cached API
 * level answer and the root file live in one shared state, which its accessors read and write
 * under a mutex.
 */
#include "core/custom_certificate_handler.hpp"

#include <openssl/x509v3.h>

#include <memory>
#include <mutex>

#include "core/web_request.hpp"
#include "engine/debug.hpp"
#include "services/device/device_info.hpp"
#include "services/web/tls_functions.hpp"

namespace Lumaville {

namespace {

struct HandlerState {
  std::mutex mutex;
  const lv::services::device::DeviceInfo* deviceInfo = nullptr;
  // Empty means the level has not been evaluated since the last SetDeviceInfo.
  std::optional<bool> belowApiLevel26;
  int reads = 0;
  std::filesystem::path trustFile;
};

HandlerState& CustomCertificateHandlerState() {
  static HandlerState state;
  return state;
}

using lv::services::web::TlsFunctions;

// Each deleter frees through the TLS library the object came from.
struct X509Deleter {
  const TlsFunctions* tls;
  void operator()(X509* x) const { tls->x509_free(x); }
};
struct StoreDeleter {
  const TlsFunctions* tls;
  void operator()(X509_STORE* s) const { tls->store_free(s); }
};
struct StoreCtxDeleter {
  const TlsFunctions* tls;
  void operator()(X509_STORE_CTX* c) const { tls->store_ctx_free(c); }
};
struct StackDeleter {
  const TlsFunctions* tls;
  void operator()(OPENSSL_STACK* s) const {
    // Frees the stack together with the certificates in it, so a certificate that was pushed must
    // have no other owner.
    tls->stack_pop_free(s, reinterpret_cast<OPENSSL_sk_freefunc>(tls->x509_free));
  }
};

std::unique_ptr<X509, X509Deleter> ParseDer(const TlsFunctions& tls, const lv::Bytes& der) {
  std::unique_ptr<X509, X509Deleter> none(nullptr, X509Deleter{&tls});
  if (der.empty()) return none;
  const unsigned char* p = der.data();
  // The parser moves p past the bytes it consumed, which is how the check below detects trailing
  // data. With 900 bytes given and 890 consumed, p stops 10 short of the end and the result is
  // null.
  X509* x = tls.d2i_x509(nullptr, &p, static_cast<long>(der.size()));
  // Trailing bytes after the certificate are not a certificate of this kind.
  if (x != nullptr && p != der.data() + der.size()) {
    tls.x509_free(x);
    return none;
  }
  return std::unique_ptr<X509, X509Deleter>(x, X509Deleter{&tls});
}

}  // namespace

bool CustomCertificateHandler::ValidateCertificate(const CertificateData& data) {
  if (data.host.empty()) return false;
  const TlsFunctions* functions = lv::services::web::Tls();
  if (functions == nullptr) {
    lv::engine::Debug::LogWarning("The server certificate cannot be checked without the TLS library");
    return false;
  }
  const TlsFunctions& tls = *functions;
  auto leaf = ParseDer(tls, data.certificate);
  if (!leaf) {
    lv::engine::Debug::LogWarning("The server certificate is not a DER certificate");
    return false;
  }
  // The local owners are destroyed in reverse order, so the context declared further down goes
  // before the store, chain and leaf it refers to. Keep the declarations in this order.
  std::unique_ptr<OPENSSL_STACK, StackDeleter> chain(tls.stack_new_null(), StackDeleter{&tls});
  if (!chain) return false;
  for (const lv::Bytes& der : data.intermediates) {
    auto x = ParseDer(tls, der);
    // One intermediate that does not parse refuses the whole chain; it is not skipped.
    if (!x) return false;
    // Ownership passes to the stack only when the push succeeds. Releasing x earlier would leak it
    // on failure, and not releasing it at all would free it twice.
    if (tls.stack_push(chain.get(), x.get()) == 0) return false;
    (void)x.release();
  }
  std::unique_ptr<X509_STORE, StoreDeleter> store(tls.store_new(), StoreDeleter{&tls});
  if (!store) return false;
  const std::filesystem::path trustFile = TrustFile();
  // A configured file replaces the library's default locations; the two are not combined.
  const int loaded = trustFile.empty()
                         ? tls.store_set_default_paths(store.get())
                         : tls.store_load_file(store.get(), trustFile.string().c_str());
  if (loaded != 1) {
    lv::engine::Debug::LogWarning("The trusted root certificates could not be loaded");
    return false;
  }
  std::unique_ptr<X509_STORE_CTX, StoreCtxDeleter> context(tls.store_ctx_new(), StoreCtxDeleter{&tls});
  if (!context || tls.store_ctx_init(context.get(), store.get(), leaf.get(),
                                     reinterpret_cast<STACK_OF(X509)*>(chain.get())) != 1) {
    return false;
  }
  X509_VERIFY_PARAM* param = tls.store_ctx_get0_param(context.get());
  // Purpose and host must be set before verify_cert runs, since it reads them from the context.
  // Without the purpose, a certificate issued for another use could pass, and without the host,
  // one issued for a different server.
  tls.verify_param_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  // An address literal is matched against the certificate's addresses, a name against its names.
  if (tls.verify_param_set1_ip_asc(param, data.host.c_str()) != 1 &&
      tls.verify_param_set1_host(param, data.host.c_str(), data.host.size()) != 1) {
    return false;
  }
  const bool ok = tls.verify_cert(context.get()) == 1;
  if (!ok) {
    const int error = tls.store_ctx_get_error(context.get());
    lv::engine::Debug::LogWarning(std::string("The server certificate was refused: ") +
                                  tls.verify_cert_error_string(error));
  }
  return ok;
}

WebRequest& CustomCertificateHandler::AttachIfNeeded(WebRequest& request) {
  if (IsBelowApiLevel26()) request.certificateHandler = std::make_shared<CustomCertificateHandler>();
  return request;
}

// Evaluates the level once and caches the answer, holding the lock throughout so that concurrent
// first calls make a single read. With no device info or no known level the answer is false, and
// it stays cached until SetDeviceInfo is called.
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

// Stores the pointer without taking ownership, so the object must stay alive while the level may
// still be read. Clearing the cached answer makes the next check ask the new source.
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

// Returns a copy made under the lock, so the validation can use the path without holding the
// mutex.
std::filesystem::path CustomCertificateHandler::TrustFile() {
  std::lock_guard lock(CustomCertificateHandlerState().mutex);
  return CustomCertificateHandlerState().trustFile;
}

}  // namespace Lumaville
