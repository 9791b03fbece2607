#pragma once
// The OpenSSL functions the certificate checks call, resolved by name in the TLS library libcurl
// brings in when it is first opened (CurlLibrary::Shared). The program links no library of
// OpenSSL's (its digests and ciphers are Nettle's), so a start that makes no request maps none,
// and the checks read the certificates of libcurl's own connections, which must come from that
// one library. The stack functions are OpenSSL's generic ones: its typed sk_X509_ helpers are
// inline calls of them.
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace lv::services::web {

struct TlsFunctions {
  decltype(&X509_free) x509_free = nullptr;
  decltype(&d2i_X509) d2i_x509 = nullptr;
  decltype(&i2d_X509) i2d_x509 = nullptr;
  decltype(&X509_cmp) x509_cmp = nullptr;
  decltype(&CRYPTO_free) crypto_free = nullptr;
  decltype(&OPENSSL_sk_new_null) stack_new_null = nullptr;
  decltype(&OPENSSL_sk_push) stack_push = nullptr;
  decltype(&OPENSSL_sk_num) stack_num = nullptr;
  decltype(&OPENSSL_sk_value) stack_value = nullptr;
  decltype(&OPENSSL_sk_pop_free) stack_pop_free = nullptr;
  decltype(&X509_STORE_new) store_new = nullptr;
  decltype(&X509_STORE_free) store_free = nullptr;
  decltype(&X509_STORE_set_default_paths) store_set_default_paths = nullptr;
  decltype(&X509_STORE_load_file) store_load_file = nullptr;
  decltype(&X509_STORE_CTX_new) store_ctx_new = nullptr;
  decltype(&X509_STORE_CTX_free) store_ctx_free = nullptr;
  decltype(&X509_STORE_CTX_init) store_ctx_init = nullptr;
  decltype(&X509_STORE_CTX_get0_param) store_ctx_get0_param = nullptr;
  decltype(&X509_STORE_CTX_get0_cert) store_ctx_get0_cert = nullptr;
  decltype(&X509_STORE_CTX_get0_untrusted) store_ctx_get0_untrusted = nullptr;
  decltype(&X509_STORE_CTX_get_error) store_ctx_get_error = nullptr;
  decltype(&X509_VERIFY_PARAM_set_purpose) verify_param_set_purpose = nullptr;
  decltype(&X509_VERIFY_PARAM_set1_ip_asc) verify_param_set1_ip_asc = nullptr;
  decltype(&X509_VERIFY_PARAM_set1_host) verify_param_set1_host = nullptr;
  decltype(&X509_verify_cert) verify_cert = nullptr;
  decltype(&X509_verify_cert_error_string) verify_cert_error_string = nullptr;
};

// The functions, resolved once at the first call from any thread (which opens libcurl if nothing
// has yet); nullptr when libcurl did not load or its TLS library lacks one of them (logged once).
const TlsFunctions* Tls();

}  // namespace lv::services::web
