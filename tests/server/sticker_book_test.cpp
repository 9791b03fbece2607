// The sticker book's claims against the world: a finished piece pays its track once, and a claim
// whose members are of the wrong kind is refused with the member's name and changes nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/sticker_book_records.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Sends sticker book claims for one signed-in player through Call and judges them by the reply
// code and by what the player's stored records hold afterwards. A piece's progress is written
// straight into the record first, since no activity is played here. The mint is compared before
// and after a claim, so the tests do not depend on the starting wallet.
class StickerBook : public WorldFixture {
 protected:
  StickerBook() : alice(SignIn("alice-000001")) {}
  // The piece's stat, as the activities count it.
  void Count(const std::string& pieceId, std::int64_t amount) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    // This assignment replaces the piece's count rather than adding to it, and changes only the
    // local copy until the Write below stores it.
    ObjectMember(ObjectMember(ObjectMember(info, "activities"), "stickerbook"), "stats")[pieceId] = amount;
    records.Write(alice.UserId, info);
  }
  std::int64_t Mint() { return IntMember(Wallet(alice.UserId), "currency01"); }
  gs::Session alice;
};

TEST_F(StickerBook, AFinishedPiecePaysItsTrackOnceForTheClaimTheClientWrites) {
  Count("stp0001", 10);
  const std::int64_t before = Mint();
  ClaimPieceRequestPayload claim;
  claim.pieceId = "stp0001";
  const Reply paid = Call(alice, "sticker_book_claim_piece", lv::json::WriteText(claim));
  ASSERT_TRUE(paid.ok) << paid.message;
  EXPECT_EQ(Mint(), before + 50);
  const Reply again = Call(alice, "sticker_book_claim_piece", lv::json::WriteText(claim));
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone)) << again.message;
  // The same piece was just claimed with the default isPremium, yet this answers Forbidden and not
  // AlreadyDone: the premium track is refused for its own reason.
  claim.isPremium = true;
  const Reply premium = Call(alice, "sticker_book_claim_piece", lv::json::WriteText(claim));
  EXPECT_EQ(premium.code, static_cast<int>(ReplyCode::Forbidden)) << "the album is not bought: " << premium.message;
  ClaimImageRequestPayload image;
  image.imageId = "sti0001";
  const Reply unfinished = Call(alice, "sticker_book_claim_image", lv::json::WriteText(image));
  EXPECT_FALSE(unfinished.ok);
  // A refusal is expected, but not for the payload: BadRequest here would mean the world could not
  // read what WriteText makes of the client's own claim.
  EXPECT_NE(unfinished.code, static_cast<int>(ReplyCode::BadRequest)) << unfinished.message;
}

TEST_F(StickerBook, AClaimWithAMemberOfTheWrongKindIsRefusedWithItsName) {
  // With 10 counted the piece could be paid, as in the test above, so a claim wrongly accepted
  // would change the snapshot.
  Count("stp0001", 10);
  struct Case {
    const char* procedure;
    const char* payload;
    const char* member;
  };
  const std::vector<Case> cases = {
      {"sticker_book_claim_piece", R"({"pieceId":1})", "pieceId"},
      {"sticker_book_claim_piece", R"({"pieceId":"stp0001","isPremium":"no"})", "isPremium"},
      {"sticker_book_claim_piece", R"({"isPremium":false})", "pieceId"},
      {"sticker_book_claim_image", R"({"imageId":["sti0001"]})", "imageId"},
      {"sticker_book_claim_image", R"({"imageId":"sti0001","isPremium":1})", "isPremium"},
  };
  const std::string before = Snapshot({alice.UserId});
  for (const Case& c : cases) {
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << ": " << reply.message;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
