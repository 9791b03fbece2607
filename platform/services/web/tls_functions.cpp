/*
 * Fills one table of OpenSSL function pointers by name from the library CurlLibrary holds, and
 * hands out its address. The first call to Tls runs Load, which looks up each name through
 * Resolve; the result, table or null, is kept for the rest of the process, so a failed load is not
 * tried again.
 */
#include "services/web/tls_functions.hpp"

#include <string>

#include "engine/debug.hpp"
#include "services/web/curl_library.hpp"

namespace lv::services::web {

namespace {

// The cast takes its type from the field passed as out, so the compiler cannot notice a name
// paired with the wrong field: keep the two in step. Only the first name not found is kept, for
// the log.
template <typename Function>
void Resolve(const CurlLibrary& library, const char* name, Function& out, std::string& missing) {
  out = reinterpret_cast<Function>(library.Symbol(name));
  if (out == nullptr && missing.empty()) missing = name;
}

const TlsFunctions* Load() {
  const CurlLibrary& library = CurlLibrary::Shared();
  if (!library.Loaded()) return nullptr;
  // Static because the returned pointer must outlive this call.
  static TlsFunctions f;
  std::string missing;
  Resolve(library, "X509_free", f.x509_free, missing);
  Resolve(library, "d2i_X509", f.d2i_x509, missing);
  Resolve(library, "i2d_X509", f.i2d_x509, missing);
  Resolve(library, "X509_cmp", f.x509_cmp, missing);
  Resolve(library, "CRYPTO_free", f.crypto_free, missing);
  Resolve(library, "OPENSSL_sk_new_null", f.stack_new_null, missing);
  Resolve(library, "OPENSSL_sk_push", f.stack_push, missing);
  Resolve(library, "OPENSSL_sk_num", f.stack_num, missing);
  Resolve(library, "OPENSSL_sk_value", f.stack_value, missing);
  Resolve(library, "OPENSSL_sk_pop_free", f.stack_pop_free, missing);
  Resolve(library, "X509_STORE_new", f.store_new, missing);
  Resolve(library, "X509_STORE_free", f.store_free, missing);
  Resolve(library, "X509_STORE_set_default_paths", f.store_set_default_paths, missing);
  Resolve(library, "X509_STORE_load_file", f.store_load_file, missing);
  Resolve(library, "X509_STORE_CTX_new", f.store_ctx_new, missing);
  Resolve(library, "X509_STORE_CTX_free", f.store_ctx_free, missing);
  Resolve(library, "X509_STORE_CTX_init", f.store_ctx_init, missing);
  Resolve(library, "X509_STORE_CTX_get0_param", f.store_ctx_get0_param, missing);
  Resolve(library, "X509_STORE_CTX_get0_cert", f.store_ctx_get0_cert, missing);
  Resolve(library, "X509_STORE_CTX_get0_untrusted", f.store_ctx_get0_untrusted, missing);
  Resolve(library, "X509_STORE_CTX_get_error", f.store_ctx_get_error, missing);
  Resolve(library, "X509_VERIFY_PARAM_set_purpose", f.verify_param_set_purpose, missing);
  Resolve(library, "X509_VERIFY_PARAM_set1_ip_asc", f.verify_param_set1_ip_asc, missing);
  Resolve(library, "X509_VERIFY_PARAM_set1_host", f.verify_param_set1_host, missing);
  Resolve(library, "X509_verify_cert", f.verify_cert, missing);
  Resolve(library, "X509_verify_cert_error_string", f.verify_cert_error_string, missing);
  // All or nothing: one missing function withholds the whole table, so a caller that has checked
  // the pointer from Tls need not check each field.
  if (!missing.empty()) {
    engine::Debug::LogError("The TLS library libcurl brought in has no function " + missing +
                            ": certificates cannot be checked");
    return nullptr;
  }
  return &f;
}

}  // namespace

const TlsFunctions* Tls() {
  // The language runs this initializer once even when several threads arrive together; the others
  // wait for it.
  static const TlsFunctions* const functions = Load();
  return functions;
}

}  // namespace lv::services::web
