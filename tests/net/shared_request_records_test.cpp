// The shared request records: payload defaults as they travel, the text-data envelope, and the
// rewrite of content addresses.
#include <gtest/gtest.h>

#include <string>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "net/shared_request_records.hpp"

namespace {

using Lumaville::AddressableUpdateRequest;

// The whole JSON text is compared, so a renamed or reordered member fails here just as a changed
// default does.
TEST(SharedRequestRecordsTest, PayloadsAndTheEnvelope) {
  EXPECT_EQ(lv::json::WriteText(Lumaville::BaseItemRequest()),
            R"({"itemId":"","amount":1,"marryId":"","clubId":""})");
  EXPECT_EQ(lv::json::WriteText(Lumaville::BaseGachaRequest()), R"({"itemId":"","multiple":1})");
  EXPECT_EQ(lv::json::WriteText(Lumaville::BagCapacityIncreaseRequest()), R"({"count":10,"itemId":""})");
  // The envelope's JSON names differ from some members: "ok" fills Success, and "data" is kept as
  // plain text.
  const auto raw =
      lv::json::Parse<Lumaville::RawResponse>(R"({"ok":true,"code":3,"message":"m","data":"host-1"})");
  EXPECT_TRUE(raw.Success);
  EXPECT_EQ(raw.Code, 3);
  EXPECT_EQ(raw.Message, "m");
  EXPECT_EQ(raw.Data, "host-1");
}

TEST(SharedRequestRecordsTest, ContentAddressesGoToTheVersionsRoot) {
  AddressableUpdateRequest request("5");
  const std::string root = Lumaville::Config::CommonFileStorageUrl() + "/Asset/5";
  EXPECT_EQ(request.GetBundleSizeRemotePath(), root + "/Android_BundleSize.json");
  struct Row {
    std::string url;
    std::string expected;
  };
  // The first row loses its host and the folders x/y and keeps only the last segment; the second
  // has no address to lose. The third is not a bundle, so it stays as it was, query included.
  const Row rows[] = {
      {"https://cdn.example/x/y/bundle_a.bundle", root + "/Android/bundle_a.bundle"},
      {"bundle_b.bundle", root + "/Android/bundle_b.bundle"},
      {"https://cdn.example/settings.json?v=2", "https://cdn.example/settings.json?v=2"},
  };
  for (const Row& row : rows) {
    // The rewrite changes its argument in place, so a copy is passed and the row keeps the address
    // for the failure message.
    std::string url = row.url;
    request.SetRequestPrepareAddressableUrl(url);
    EXPECT_EQ(url, row.expected) << row.url;
  }
}

}  // namespace
