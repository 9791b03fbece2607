// libcurl opened at its first use: the real library resolves every function (and brings the TLS
// library whose certificate hook the web requests install); a missing or foreign file is refused
// with an error that names what failed and the package to install.
#include <gtest/gtest.h>

#include <string>

#include "services/web/curl_library.hpp"

namespace lv::test {
namespace {

namespace web = lv::services::web;

TEST(CurlLibraryTest, TheSystemsLibraryLoadsWithItsTlsHook) {
  const web::CurlLibrary& library = web::CurlLibrary::Shared();
  ASSERT_TRUE(library.Loaded()) << library.Error();
  EXPECT_EQ(library.Error(), "");
  const web::CurlFunctions& f = library.Functions();
  EXPECT_NE(f.easy_init, nullptr);
  EXPECT_NE(f.multi_wakeup, nullptr);
  EXPECT_NE(f.free, nullptr);
  // The certificate hook of the web requests is OpenSSL's: the build loaded must be that one.
  EXPECT_NE(library.Symbol("SSL_CTX_set_cert_verify_callback"), nullptr);
  EXPECT_EQ(library.Symbol("lumaville_no_such_function"), nullptr);

  // The functions work: libcurl's own URL parser, as the web requests use it for the host.
  CURLU* url = f.url();
  ASSERT_NE(url, nullptr);
  ASSERT_EQ(f.url_set(url, CURLUPART_URL, "https://example.test:8443/a?b", 0), CURLUE_OK);
  char* host = nullptr;
  ASSERT_EQ(f.url_get(url, CURLUPART_HOST, &host, 0), CURLUE_OK);
  EXPECT_STREQ(host, "example.test");
  f.free(host);
  f.url_cleanup(url);
}

TEST(CurlLibraryTest, AFileThatIsNotLibcurlIsRefusedWithAClearError) {
  struct Case {
    const char* file;
    const char* named;  // what the error must name
  };
  const Case cases[] = {
      {"liblumaville-no-such-curl.so.4", "liblumaville-no-such-curl.so.4"},  // not installed
      {"libz.so.1", "curl_global_init"},                                     // a library, not curl
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const web::CurlLibrary library(c.file);
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Error().rfind("libcurl could not be loaded: ", 0), 0u) << library.Error();
    EXPECT_NE(library.Error().find(c.named), std::string::npos) << library.Error();
    EXPECT_NE(library.Error().find("libcurl4"), std::string::npos) << library.Error();
    EXPECT_EQ(library.Symbol("curl_easy_init"), nullptr);
    EXPECT_EQ(library.Functions().easy_init, nullptr);
  }
}

}  // namespace
}  // namespace lv::test
