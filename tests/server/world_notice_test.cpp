// The world's own notice on the world chat: the record a client reads as a notice, posted into
// the room's history without a sender.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "server/world_notice.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

class WorldNoticeTest : public WorldFixture {};

TEST_F(WorldNoticeTest, TheNoticeIsAWorldRecordWithItsKeyAndPlainArguments) {
  const boost::json::object content = boost::json::parse(WorldNoticeContent("Online", {"Somchai"})).as_object();
  EXPECT_EQ(content.at("category").as_int64(), 4);
  EXPECT_EQ(content.at("code").as_int64(), 1015);
  EXPECT_TRUE(content.at("isRichText").as_bool());
  const boost::json::object& log = content.at("logMessage").as_object();
  EXPECT_EQ(log.at("localizeKey").as_string(), "notice_Online");
  ASSERT_EQ(log.at("logArgs").as_array().size(), 1u);
  EXPECT_EQ(log.at("logArgs").as_array()[0].at("logMessageType").as_int64(), 0);
  EXPECT_EQ(log.at("logArgs").as_array()[0].at("value").as_string(), "Somchai");

  const gs::Session reader = SignIn("custom-reader");
  const std::string id = PostWorldNotice(server, "Online", {"Somchai"});
  const gs::IApiChannelMessageList history = server.ListChannelMessages(reader, "2...World Chat", 10, false, "");
  ASSERT_EQ(history.Messages.size(), 1u);
  EXPECT_EQ(history.Messages[0].MessageId, id);
  EXPECT_TRUE(history.Messages[0].SenderId.empty());
}

}  // namespace
}  // namespace Lumaville::Server::test
