#pragma once
// CurlLibrary: libcurl, opened with dlopen at its first use instead of linked, with the few
// functions the HTTP client calls resolved by name. A process that never makes a request (a start
// against the in-process world, the world process itself) maps none of libcurl's TLS, HTTP/2, SSH,
// LDAP and compression libraries. Debian ships the OpenSSL build as "libcurl.so.4" (package
// libcurl4); the certificate hook of HttpRequest::tlsContext needs OpenSSL, so that build is the one
// loaded. A library once loaded stays loaded for the life of the process.
#include <curl/curl.h>

#include <string>

namespace lv::services::web {

// The file Shared() loads.
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

struct CurlFunctions {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
  decltype(&curl_url_get) url_get = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
  decltype(&curl_free) free = nullptr;
};

class CurlLibrary {
 public:
  // Opens FILE (a soname or a path) and resolves every function of CurlFunctions, then runs
  // curl_global_init. On any failure Loaded() is false and Error() says what is missing.
  explicit CurlLibrary(const char* file);
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // "libcurl could not be loaded: ..." with what failed and the package that provides it.
  const std::string& Error() const { return error_; }
  // Only while Loaded().
  const CurlFunctions& Functions() const { return functions_; }
  // A symbol of libcurl or of a library it brought in (its TLS library); nullptr when none.
  void* Symbol(const char* name) const;

  // The process's one libcurl (kCurlLibraryFile), loaded at the first call from any thread; a
  // failure is logged once as an error and every later call sees the same outcome.
  static const CurlLibrary& Shared();

 private:
  void* handle_ = nullptr;
  CurlFunctions functions_;
  std::string error_;
};

}  // namespace lv::services::web
