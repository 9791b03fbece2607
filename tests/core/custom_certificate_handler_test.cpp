// The certificate check of older devices (chain to a trusted root, validity, host) and its device
// test; and that every secure web request checks the server's certificate.
#include "core/custom_certificate_handler.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/web_request.hpp"
#include "services/device/local_device_info.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville {
namespace {

// Owns one freshly generated P-256 key pair and frees it on destruction. Pass it by reference: an
// implicit copy would hold the same pointer and free it twice. The same holds for Cert below.
struct Key {
  EVP_PKEY* pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  ~Key() { EVP_PKEY_free(pkey); }
};

struct Cert {
  X509* x = X509_new();
  ~Cert() { X509_free(x); }
  // With a null output pointer i2d_X509 allocates the buffer itself and returns its length. The
  // bytes are copied into the result, so the buffer must then be released with OPENSSL_free.
  lv::Bytes Der() const {
    unsigned char* out = nullptr;
    const int n = i2d_X509(x, &out);
    lv::Bytes der(out, out + n);
    OPENSSL_free(out);
    return der;
  }
};

// Builds the extension from its configuration text. X509_add_ext stores a copy, at the end because
// of -1, so the original is freed here. A failed ASSERT_NE leaves only this helper; Make carries
// on, with the test already marked as failed.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  ASSERT_NE(ext, nullptr);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `name` signed by the issuer (self-signed when issuer is null), valid from
// notBeforeDays to notAfterDays around now.
void Make(Cert& cert, const Key& key, const char* name, const Cert* issuer, const Key* issuerKey,
          bool ca, long notBeforeDays = -1, long notAfterDays = 30, long serial = 1) {
  // The version field counts from zero, so 2 means X.509 v3, the version that allows the
  // extensions added below.
  X509_set_version(cert.x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.x), serial);
  // Both limits are offsets in seconds from now. The default -1 starts the validity a day ago, and
  // -30 to -1 gives a certificate that ran out yesterday.
  X509_gmtime_adj(X509_getm_notBefore(cert.x), notBeforeDays * 86400);
  X509_gmtime_adj(X509_getm_notAfter(cert.x), notAfterDays * 86400);
  X509_set_pubkey(cert.x, key.pkey);
  X509_NAME* subject = X509_get_subject_name(cert.x);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
  // For a self-signed certificate the issuer is the certificate itself, so its subject must
  // already be filled in when the issuer name is copied from it.
  X509* issuerX = issuer ? issuer->x : cert.x;
  X509_set_issuer_name(cert.x, X509_get_subject_name(issuerX));
  if (ca) {
    AddExtension(cert.x, issuerX, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.x, issuerX, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    const std::string san = std::string("DNS:") + name + ",IP:127.0.0.1";
    AddExtension(cert.x, issuerX, NID_subject_alt_name, san.c_str());
    AddExtension(cert.x, issuerX, NID_ext_key_usage, "serverAuth");
  }
  // Signing comes last because the signature covers all the fields and extensions set above; a
  // change after it would make the signature invalid.
  X509_sign(cert.x, issuerKey ? issuerKey->pkey : key.pkey, EVP_sha256());
}

void WritePem(const std::filesystem::path& file, const Cert& cert) {
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  PEM_write_X509(f, cert.x);
  std::fclose(f);
}

// Builds a root, an intermediate and a leaf, plus an expired and a self-signed variant of the
// leaf, and makes the root the only entry of the handler's trust file. The three end certificates
// share leafKey, so one key file can serve whichever of them a server presents.
class CustomCertificateHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Issuers are made before what they sign, since Make copies the issuer's subject name. The
    // certificates issued by the intermediate get different serials, 3 and 4.
    Make(root, rootKey, "Lumaville Test Root", nullptr, nullptr, true);
    Make(intermediate, intermediateKey, "Lumaville Test Intermediate", &root, &rootKey, true, -1,
         30, 2);
    Make(leaf, leafKey, "localhost", &intermediate, &intermediateKey, false, -1, 30, 3);
    // Same name, key and issuer as the leaf, so apart from the serial only the validity period can
    // explain a refusal.
    Make(expired, leafKey, "localhost", &intermediate, &intermediateKey, false, -30, -1, 4);
    Make(selfSigned, leafKey, "localhost", nullptr, nullptr, false);
    WritePem(dir.Path() / "roots.pem", root);
    CustomCertificateHandler::SetTrustFile(dir.Path() / "roots.pem");
  }
  // The trust file is static state of the handler, so it is cleared to keep the test root out of
  // later tests.
  void TearDown() override { CustomCertificateHandler::SetTrustFile({}); }

  lv::test::TempDataDir dir;
  Key rootKey, intermediateKey, leafKey;
  Cert root, intermediate, leaf, expired, selfSigned;
};

TEST_F(CustomCertificateHandlerTest, OnlyAChainToATrustedRootForTheHostWithinItsValidityPasses) {
  CustomCertificateHandler handler;
  struct Case {
    const char* what;
    CertificateData data;
    bool valid;
  };
  // Each row is leaf, intermediates and host. The trust file holds only the root, so without the
  // intermediate the leaf cannot be linked to it. Unreadable or empty certificate bytes must give
  // false rather than an exception.
  const Case cases[] = {
      {"valid chain", {leaf.Der(), {intermediate.Der()}, "localhost"}, true},
      {"the address in the certificate", {leaf.Der(), {intermediate.Der()}, "127.0.0.1"}, true},
      {"another host", {leaf.Der(), {intermediate.Der()}, "evil.example"}, false},
      {"no host", {leaf.Der(), {intermediate.Der()}, ""}, false},
      {"intermediate missing", {leaf.Der(), {}, "localhost"}, false},
      {"expired", {expired.Der(), {intermediate.Der()}, "localhost"}, false},
      {"self-signed", {selfSigned.Der(), {}, "localhost"}, false},
      {"not a certificate", {lv::Bytes{0x30, 0x03, 0x01, 0x02, 0x03}, {}, "localhost"}, false},
      {"empty", {lv::Bytes{}, {}, "localhost"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(handler.ValidateCertificate(c.data), c.valid);
  }
}

TEST_F(CustomCertificateHandlerTest, TheSystemRootsDoNotTrustATestRoot) {
  // The chain and host are those of the passing case above. Only the trust file is gone, which
  // shows that the pass depended on it.
  CustomCertificateHandler::SetTrustFile({});
  CustomCertificateHandler handler;
  EXPECT_FALSE(handler.ValidateCertificate({leaf.Der(), {intermediate.Der()}, "localhost"}));
}

TEST(CustomCertificateHandlerDeviceTest, BelowApiLevel26OnlyAndTheLevelIsReadOnce) {
  struct Case {
    std::optional<int> level;
    bool below;
  };
  // 25 and 26 sit on either side of the limit. An unknown level counts as not below it, so such a
  // device gets no handler.
  for (const Case& c : {Case{25, true}, Case{26, false}, Case{33, false}, Case{std::nullopt, false}}) {
    lv::services::device::LocalDeviceSettings settings;
    settings.androidApiLevel = c.level;
    lv::services::device::LocalDeviceInfo device(settings);
    // Setting a device also starts the read count again, as the count of 1 in each round shows.
    // The handler is given the address of a loop variable, so it is set to null after the loop.
    CustomCertificateHandler::SetDeviceInfo(&device);
    EXPECT_EQ(CustomCertificateHandler::IsBelowApiLevel26(), c.below);
    // The new level lies on the other side of the limit, 25 becoming 30 and 26 becoming 20, so a
    // second read would flip the answer.
    device.SetAndroidApiLevel(c.below ? 30 : 20);  // a later change is not read again
    EXPECT_EQ(CustomCertificateHandler::IsBelowApiLevel26(), c.below);
    EXPECT_EQ(CustomCertificateHandler::ApiLevelReadCount(), 1);
    auto request = WebRequest::Get("https://localhost/");
    CustomCertificateHandler::AttachIfNeeded(*request);
    EXPECT_EQ(request->certificateHandler != nullptr, c.below);
    EXPECT_EQ(CustomCertificateHandler::ApiLevelReadCount(), 1);
  }
  CustomCertificateHandler::SetDeviceInfo(nullptr);
  EXPECT_FALSE(CustomCertificateHandler::IsBelowApiLevel26());
}

// A server whose certificate nobody trusts: the request fails as getting no answer.
TEST_F(CustomCertificateHandlerTest, ASecureRequestToAnUntrustedServerGetsNoAnswer) {
  const auto certFile = dir.Path() / "server.pem";
  const auto keyFile = dir.Path() / "server.key";
  WritePem(certFile, selfSigned);
  {
    FILE* f = std::fopen(keyFile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The null cipher writes the key unencrypted, so the server can load it without a password. It
    // is leafKey because selfSigned was made with that key.
    PEM_write_PrivateKey(f, leafKey.pkey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
  }
  httplib::SSLServer server(certFile.c_str(), keyFile.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  // Binding first makes the port known before the thread starts. The wait for is_running matters
  // here: a request sent too early could also end in ConnectionError and pass the test without any
  // certificate check.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // The certificate is valid now and names localhost, so the missing trust is the only ground for
  // refusal.
  auto request = WebRequest::Get("https://localhost:" + std::to_string(port) + "/");
  request->timeout = 10;
  request->SendWebRequest();
  // The wait is bounded, so a request that never finishes fails the isDone assertion instead of
  // hanging the test.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!request->isDone() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The server is stopped and joined before the assertions, because an ASSERT that returned with
  // the thread still joinable would end the whole process.
  server.stop();
  thread.join();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_EQ(request->text(), "");
  EXPECT_EQ(WebRequest::SendRequestComplete(*request), std::nullopt);
}

// A handler that records what it is asked and answers as told.
class RecordingHandler final : public CertificateHandler {
 public:
  explicit RecordingHandler(bool answer) : answer_(answer) {}
  bool ValidateCertificate(const CertificateData& data) override {
    std::lock_guard lock(mutex_);
    seen_.push_back(data);
    return answer_;
  }
  std::vector<CertificateData> Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  bool answer_;
  // Guards seen_, so a check made on another thread can record while the test reads. Seen returns
  // a copy, which can be examined without the lock.
  std::mutex mutex_;
  std::vector<CertificateData> seen_;
};

// Adds a running server that presents the leaf with its intermediate, and lets the standard check
// of web requests trust the test root.
class AttachedHandlerTest : public CustomCertificateHandlerTest {
 protected:
  void SetUp() override {
    CustomCertificateHandlerTest::SetUp();
    const auto certFile = dir.Path() / "chain.pem";
    const auto keyFile = dir.Path() / "leaf.key";
    {
      FILE* f = std::fopen(certFile.c_str(), "w");
      ASSERT_NE(f, nullptr);
      // The server's own certificate must come first in a chain file, followed by its issuer. The
      // root is left out, as the client has to know it already.
      PEM_write_X509(f, leaf.x);
      PEM_write_X509(f, intermediate.x);
      std::fclose(f);
      f = std::fopen(keyFile.c_str(), "w");
      ASSERT_NE(f, nullptr);
      PEM_write_PrivateKey(f, leafKey.pkey, nullptr, nullptr, 0, nullptr, nullptr);
      std::fclose(f);
    }
    server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    ASSERT_TRUE(server->is_valid());
    server->Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("checked", "text/plain");
    });
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    WebRequest::SetCaBundleFile((dir.Path() / "roots.pem").string());
  }
  void TearDown() override {
    WebRequest::SetCaBundleFile({});
    // TearDown also runs when an assertion stopped SetUp halfway, so the server may not exist and
    // the thread may not have started. Stopping comes before joining because the thread stays in
    // listen_after_bind until then.
    if (server) server->stop();
    if (thread.joinable()) thread.join();
    CustomCertificateHandlerTest::TearDown();
  }
  // Sends one request with the given handler, null leaving the standard check, and blocks until it
  // is done or 15 seconds pass. It uses EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  std::unique_ptr<WebRequest> Fetch(std::shared_ptr<CertificateHandler> handler) {
    auto request = WebRequest::Get("https://localhost:" + std::to_string(port) + "/");
    request->timeout = 10;
    request->certificateHandler = std::move(handler);
    request->SendWebRequest();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request->isDone() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(request->isDone());
    return request;
  }

  std::unique_ptr<httplib::SSLServer> server;
  int port = 0;
  std::thread thread;
};

TEST_F(AttachedHandlerTest, AnAttachedHandlerSeesTheChainAndHostAndItsRefusalFailsTheRequest) {
  // Without a handler the standard check (here trusting the test root) lets it through.
  auto plain = Fetch(nullptr);
  EXPECT_EQ(WebRequest::SendRequestComplete(*plain), "checked");

  auto accepting = std::make_shared<RecordingHandler>(true);
  auto accepted = Fetch(accepting);
  EXPECT_EQ(WebRequest::SendRequestComplete(*accepted), "checked");
  const auto seen = accepting->Seen();
  ASSERT_FALSE(seen.empty());
  // The host arrives without the port that was part of the address.
  EXPECT_EQ(seen[0].host, "localhost");
  EXPECT_EQ(seen[0].certificate, leaf.Der());
  // The leaf is not repeated among the intermediates, so exactly one is expected.
  ASSERT_EQ(seen[0].intermediates.size(), 1u);
  EXPECT_EQ(seen[0].intermediates[0], intermediate.Der());

  // The standard check would accept this chain, so the failure comes from the handler's answer
  // alone.
  auto refused = Fetch(std::make_shared<RecordingHandler>(false));
  EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(WebRequest::SendRequestComplete(*refused), std::nullopt);

  // The device handler accepts the chain to the trusted root.
  auto custom = Fetch(std::make_shared<CustomCertificateHandler>());
  EXPECT_EQ(WebRequest::SendRequestComplete(*custom), "checked");
}

}  // namespace
}  // namespace Lumaville
