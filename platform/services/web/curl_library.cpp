/*
 * Opens libcurl at run time, fills a table of typed function pointers by name and runs libcurl's
 * global start, all in the constructor. handle_ is assigned last, so Loaded() is true only when
 * every step worked; a failed step leaves it null and its reason in Error(). Shared() keeps one
 * such object for the process, and callers test Loaded() before they call through Functions().
 */
#include "services/web/curl_library.hpp"

#include <dlfcn.h>

#include "engine/debug.hpp"

namespace lv::services::web {

namespace {

// Keeps only the first name that fails, so the error names one function even when several are
// absent. The constructor ignores the result and tests the collected name once at the end.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& out, std::string& missing) {
  out = reinterpret_cast<Function>(dlsym(handle, name));
  if (out == nullptr && missing.empty()) missing = name;
  return out != nullptr;
}

}  // namespace

CurlLibrary::CurlLibrary(const char* file) {
  // RTLD_NOW binds everything here, so an unresolved symbol fails the load and not a later call;
  // RTLD_LOCAL keeps libcurl's symbols out of the lookups of libraries loaded afterwards.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error_ = std::string("libcurl could not be loaded: ") + (reason != nullptr ? reason : file) +
             " (Debian's package libcurl4 provides " + kCurlLibraryFile + ")";
    return;
  }
  std::string missing;
  CurlFunctions& f = functions_;
  Resolve(handle, "curl_global_init", f.global_init, missing);
  Resolve(handle, "curl_easy_init", f.easy_init, missing);
  Resolve(handle, "curl_easy_setopt", f.easy_setopt, missing);
  Resolve(handle, "curl_easy_getinfo", f.easy_getinfo, missing);
  Resolve(handle, "curl_easy_cleanup", f.easy_cleanup, missing);
  Resolve(handle, "curl_easy_strerror", f.easy_strerror, missing);
  Resolve(handle, "curl_slist_append", f.slist_append, missing);
  Resolve(handle, "curl_slist_free_all", f.slist_free_all, missing);
  Resolve(handle, "curl_multi_init", f.multi_init, missing);
  Resolve(handle, "curl_multi_add_handle", f.multi_add_handle, missing);
  Resolve(handle, "curl_multi_remove_handle", f.multi_remove_handle, missing);
  Resolve(handle, "curl_multi_perform", f.multi_perform, missing);
  Resolve(handle, "curl_multi_info_read", f.multi_info_read, missing);
  Resolve(handle, "curl_multi_poll", f.multi_poll, missing);
  Resolve(handle, "curl_multi_wakeup", f.multi_wakeup, missing);
  Resolve(handle, "curl_multi_cleanup", f.multi_cleanup, missing);
  Resolve(handle, "curl_url", f.url, missing);
  Resolve(handle, "curl_url_set", f.url_set, missing);
  Resolve(handle, "curl_url_get", f.url_get, missing);
  Resolve(handle, "curl_url_cleanup", f.url_cleanup, missing);
  Resolve(handle, "curl_free", f.free, missing);
  if (!missing.empty()) {
    // Not the libcurl this client was built for (or too old a one): the library stays open, as a
    // closed one could still have run its constructors.
    error_ = std::string("libcurl could not be loaded: ") + file + " has no function " + missing +
             " (Debian's package libcurl4 provides " + kCurlLibraryFile + ")";
    // Drops the pointers already found, so no half-filled table is left behind.
    functions_ = {};
    return;
  }
  // Must come before any other libcurl call. Under Shared() the static's initialisation keeps it
  // to one thread.
  if (const CURLcode code = f.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    error_ = std::string("libcurl could not be loaded: ") + file + " failed to start (curl " +
             std::to_string(static_cast<int>(code)) + ")";
    functions_ = {};
    return;
  }
  handle_ = handle;
}

void* CurlLibrary::Symbol(const char* name) const {
  // On Linux a null handle is RTLD_DEFAULT, which would search the whole process, so it is never
  // passed on.
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

const CurlLibrary& CurlLibrary::Shared() {
  // Built once, on the first thread that asks; the others wait for it.
  static const CurlLibrary library(kCurlLibraryFile);
  static const bool logged = [] {
    if (!library.Loaded()) engine::Debug::LogError(library.Error());
    return true;
  }();
  (void)logged;
  return library;
}

}  // namespace lv::services::web
