// The world serves the remote-configuration document on its loopback host: the production block
// names the published master data and the world's version, and the fault switches rewrite it or
// refuse it; the content switch refuses the bundles only.
#include <string>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/local_world.hpp"
#include "services/web/http_client.hpp"
#include "tests/support/temp_data_dir.hpp"

namespace Lumaville::Server::test {
namespace {

// Fetches the world's documents over real HTTP, so the tests see the status and body a client
// would see. Each test finishes the shared settings first and then builds its LocalWorld from
// them; later changes go through the world's setters and show only in a new fetch.
lv::services::web::HttpOutcome Get(const std::string& url) {
  lv::services::web::HttpRequest request;
  request.url = url;
  lv::services::web::HttpTransfer transfer;
  return transfer.Perform(request);
}

boost::json::object Production(const LocalWorld& world) {
  // The status check is not fatal, so after an error answer the parse or the member lookups below
  // may still throw.
  const lv::services::web::HttpOutcome answer = Get(world.RemoteConfigUrl());
  EXPECT_EQ(answer.status, 200);
  const boost::json::object document = boost::json::parse(answer.body).as_object();
  EXPECT_TRUE(document.at("Success").as_bool());
  return document.at("Data").at("production").as_object();
}

class RemoteConfigDocumentTest : public ::testing::Test {
 protected:
  // No world is built here, which leaves a test free to change the settings before its own
  // LocalWorld reads them. The folder lies inside the temporary directory.
  RemoteConfigDocumentTest() {
    settings.folder = dataDir.Path() / "world";
    settings.persist = false;
    settings.appVersion = "1.4.2";
  }
  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
};

TEST_F(RemoteConfigDocumentTest, ProductionNamesThePublishedMasterDataAndTheWorldsVersion) {
  LocalWorld world(settings);
  EXPECT_NE(world.RemoteConfigUrl().find("/v2/rpc/game_configs"), std::string::npos);
  const boost::json::object production = Production(world);
  // The master data and asset entries are keyed by the app version, while the version entry holds
  // it as its value. With no minimum client version set, that value is the app version, "1.4.2".
  EXPECT_EQ(production.at("masterdata").at("1.4.2").as_string(), world.MasterdataHash());
  EXPECT_EQ(production.at("version").at("Android").as_string(), "1.4.2");
  EXPECT_EQ(production.at("asset").at("1.4.2").as_string(), "1");
  const boost::json::object& status = production.at("status").as_object();
  EXPECT_TRUE(status.at("open").as_bool());
  EXPECT_FALSE(status.at("message_en").as_string().empty());
  EXPECT_FALSE(status.at("message_th").as_string().empty());
}

TEST_F(RemoteConfigDocumentTest, TheSwitchesRewriteOrRefuseTheDocument) {
  settings.serverOpen = false;
  settings.minimumClientVersion = "2.0.0";
  LocalWorld world(settings);
  boost::json::object production = Production(world);
  EXPECT_FALSE(production.at("status").at("open").as_bool());
  // The configured minimum replaces the app version: "2.0.0" is served although the world is still
  // "1.4.2".
  EXPECT_EQ(production.at("version").at("Android").as_string(), "2.0.0");

  // Only the message is set; the expectation below relies on a default status being open.
  WorldServerStatus open;
  open.messageEn = "Welcome back";
  world.SetServerStatus(open);
  world.SetMinimumClientVersion("1.0.0");
  // Production returns a copy, so the document must be fetched again to show the new values.
  production = Production(world);
  EXPECT_TRUE(production.at("status").at("open").as_bool());
  EXPECT_EQ(production.at("status").at("message_en").as_string(), "Welcome back");
  EXPECT_EQ(production.at("version").at("Android").as_string(), "1.0.0");

  world.SetRemoteConfigUnreachable(true);
  // The address still answers, with a 503, so a client meets a refusal and not a lost connection.
  EXPECT_EQ(Get(world.RemoteConfigUrl()).status, 503);
  world.SetRemoteConfigUnreachable(false);
  EXPECT_EQ(Get(world.RemoteConfigUrl()).status, 200);
}

TEST_F(RemoteConfigDocumentTest, FailingContentRefusesTheBundlesButNotTheCatalog) {
  LocalWorld world(settings);
  world.SetContentDownloadFailing(true);
  EXPECT_EQ(Get(world.ContentUrl() + "/bundles/data.bundle").status, 403);
  // The catalog and the configuration must stay reachable, so that a failing download can be
  // tested on a client that got past both.
  EXPECT_EQ(Get(world.ContentUrl() + "/catalog.json").status, 200);
  EXPECT_EQ(Get(world.RemoteConfigUrl()).status, 200);
  world.SetContentDownloadFailing(false);
  EXPECT_EQ(Get(world.ContentUrl() + "/bundles/data.bundle").status, 200);
}

}  // namespace
}  // namespace Lumaville::Server::test
