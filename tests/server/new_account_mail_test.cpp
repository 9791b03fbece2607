// A new account's mailbox, read back as the client's mail store reads it.
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "player/mail.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

using NewAccount = WorldFixture;

// The mails are listed through the player's own session, not an admin read, so the test also shows
// that the owner may read them. The loop picks its checks by key and so does not depend on the
// order of the list.
TEST_F(NewAccount, TheWelcomeMailWaitsInTheMailbox) {
  const gs::Session session = SignIn("new-player-0003");
  const gs::StorageObjectList mails = server.ListStorageObjects(session, "Mails", session.UserId, 100, "");
  // The welcome mail and the opening announcement.
  ASSERT_EQ(mails.Objects.size(), 2u);
  for (const gs::StorageObject& object : mails.Objects) {
    SCOPED_TRACE(object.Key);
    const MailEntry mail = lv::json::Parse<MailEntry>(object.Value);
    EXPECT_FALSE(mail.isReaded);
    EXPECT_FALSE(mail.isClaimed);
    // Both mails must carry the test's noon exactly, not the time of the run.
    EXPECT_EQ(mail.sendedAt.ToUnixTimeSeconds(), kNoon);
    if (object.Key == "welcome") {
      EXPECT_EQ(mail.category, MailType::system);
      EXPECT_EQ(mail.subjectLocalizeKey, "mail_welcome_title");
      EXPECT_TRUE(mail.attachments.empty());
      // Thirty days in seconds, 2,592,000 after the sending time.
      EXPECT_EQ(mail.expiredAt.ToUnixTimeSeconds(), kNoon + 30 * 24 * 3600);
    } else {
      EXPECT_EQ(object.Key, "announce-opening");
      EXPECT_EQ(mail.category, MailType::announce);
      // Stops the test here on a wrong count, since the next lines index the second attachment.
      ASSERT_EQ(mail.attachments.size(), 2u);
      EXPECT_EQ(mail.attachments[1].itemId, "con00001__");
      EXPECT_EQ(mail.attachments[1].amount, 2);
    }
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
