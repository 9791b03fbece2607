// A new account's mailbox, read back as the client's mail store reads it.
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "player/mail.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

using NewAccount = WorldFixture;

TEST_F(NewAccount, TheWelcomeMailWaitsInTheMailbox) {
  const gs::Session session = SignIn("new-player-0003");
  const gs::StorageObjectList mails = server.ListStorageObjects(session, "Mails", session.UserId, 100, "");
  ASSERT_EQ(mails.Objects.size(), 1u);
  const MailEntry mail = lv::json::Parse<MailEntry>(mails.Objects.front().Value);
  EXPECT_EQ(mail.category, MailType::system);
  EXPECT_FALSE(mail.isReaded);
  EXPECT_EQ(mail.sendedAt.ToUnixTimeSeconds(), kNoon);
  EXPECT_EQ(mail.expiredAt.ToUnixTimeSeconds(), kNoon + 30 * 24 * 3600);
}

}  // namespace
}  // namespace Lumaville::Server::test
