// The mailbox's game server on the network facade (NetworkMailServer) against the in-process
// server: the whole "Mails" collection in one page, and the delete procedure by its name with the
// payload as it stands, both on the one request road.
#include "net/network_mail_server.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/request_road_fixture.hpp"
#include "services/gameserver/local_server.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::Mail;
using Lumaville::NetworkMailServer;

class NetworkMailServerTest : public lv::test::RequestRoadFixture {
 protected:
  // The object is written through the server's admin entry under the player's own id and the mail
  // collection, which is where the mailbox read looks for it.
  void WriteMail(const std::string& key, const std::string& value) {
    gs::StorageObjectWrite write;
    write.Collection = std::string(Mail::Collection);
    write.Key = key;
    write.Value = value;
    server.AdminWriteStorage(session.UserId, {write});
  }

  NetworkMailServer mails;
};

TEST_F(NetworkMailServerTest, ListsTheWholeMailboxInOnePage) {
  for (int i = 0; i < 5; ++i) WriteMail("m" + std::to_string(i), R"({"category":1})");
  // The 2 is the number of objects asked for in each request, not a cap on the result. Five mails
  // arrive as 2, 2 and 1, which is why at least three list requests are counted below.
  auto page = mails.ListMails(2, "");
  ASSERT_TRUE(Drive(page));
  const Lumaville::IMailServer::StoragePage result = page.GetResult();
  ASSERT_EQ(result.objects.size(), 5u) << "the facade follows the cursors, two objects a call";
  EXPECT_EQ(result.objects[0].second, R"({"category":1})");
  EXPECT_EQ(result.cursor, "");
  EXPECT_GE(server.RequestCount(gs::operation::ListStorage), 3);

  // The first page already holds everything, so a non-empty cursor gives an empty page instead of
  // the same mails again.
  auto further = mails.ListMails(2, "more");
  ASSERT_TRUE(Drive(further));
  EXPECT_TRUE(further.GetResult().objects.empty()) << "a cursor names no further page";
}

TEST_F(NetworkMailServerTest, SendsTheProcedureOfItsRowWithThePayloadAsItStands) {
  std::vector<std::string> payloads;
  server.RegisterRpc("mail_delete", [&payloads](const gs::RpcContext&, const std::string& payload) {
    payloads.push_back(payload);
    return std::string(R"({"ok":true,"code":0,"message":"","data":null})");
  });
  auto sent = mails.SendRpcAsync(std::string(Mail::RpcMailDelete), R"({"uuids":["m1"]})");
  ASSERT_TRUE(Drive(sent));
  EXPECT_TRUE(sent.GetResult());
  EXPECT_EQ(payloads, std::vector<std::string>{R"({"uuids":["m1"]})"});

  auto unknown = mails.SendRpcAsync("no_such_procedure", "{}");
  // Drive reports only that the task has ended. The exception is stored in the task and comes out
  // when GetResult is called.
  ASSERT_TRUE(Drive(unknown));
  EXPECT_THROW(unknown.GetResult(), std::invalid_argument);
}

}  // namespace
