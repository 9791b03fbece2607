// The sticker book: its rules as one table (need, stat, premium, tracks, badges), the claims of
// both tracks against the world (with a refused one), the stats the world raises as the player
// gains items, the pages found by trying, and the album summary's rewards.
#include "event/stickerbook/sticker_book_panel.hpp"
#include "event/stickerbook/sticker_book_rules.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/time_utils.hpp"
#include "data/player_state_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "event/event_world_fixture.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// A piece of the picture img that pays one normal reward in any case and a premium one on request,
// so the rules can meet a premium track with nothing in it.
StickerImagePieceData Piece(std::string id, std::int32_t need, bool premiumRewards) {
  StickerImagePieceData piece;
  piece.pieceId = std::move(id);
  piece.imageId = "img";
  piece.requestAmount = need;
  piece.normalRewards = {BaseReward("currency", "currency01", 10)};
  if (premiumRewards) piece.premiumRewards = {BaseReward("item", "con00003__", 1)};
  return piece;
}

// The claim maps may start out null, and unclaimed cases leave them so, which means the rules have
// to cope with a missing map. The time stored is a default one: being in the map is what makes an
// id claimed.
void Mark(SharedTextMap<lv::DateTimeOffset>& map, const std::string& id) {
  if (!map) map = std::make_shared<TextMap<lv::DateTimeOffset>>();
  (*map)[id] = lv::DateTimeOffset();
}

TEST(StickerBookRulesTest, PiecesFinishByTheirNeedAndEachTrackAndBadgeFollowsTheClaims) {
  struct Case {
    const char* name;
    std::int32_t need;
    std::int32_t stat;
    bool premiumRewards;
    bool premiumAlbum;
    bool normalClaimed;
    bool premiumClaimed;
    bool imageClaimed;
    // Stat divided by need, not capped: 4 of 5 gives 0.8 and 9 of 5 gives 1.8. A need of 0 or
    // below counts as finished with 1.0, so there is no division by zero.
    float progress;
    bool finished;
    eRewardClaimState normal;
    eRewardClaimState premium;
    // Lit when a reward can still be claimed and its picture is not claimed. A premium track that
    // reads canClaim but has no rewards does not light it, as in the row without premium rewards.
    bool badge;
    // Takes no notice of whether the album is premium: a piece with premium rewards counts as open
    // until they are claimed, even where the player cannot claim them.
    bool allClaimed;
  };
  using S = eRewardClaimState;
  const std::vector<Case> cases = {
      {"short of the need", 5, 4, false, false, false, false, false, 0.8f, false, S::cannotClaim, S::cannotClaim, false, false},
      {"at the need", 5, 5, false, false, false, false, false, 1.0f, true, S::canClaim, S::cannotClaim, true, false},
      {"beyond the need", 5, 9, false, false, false, false, false, 1.8f, true, S::canClaim, S::cannotClaim, true, false},
      {"asking nothing", 0, 0, false, false, false, false, false, 1.0f, true, S::canClaim, S::cannotClaim, true, false},
      {"asking less than nothing", -2, 0, false, false, false, false, false, 1.0f, true, S::canClaim, S::cannotClaim, true, false},
      {"normal claimed, no premium rewards", 1, 1, false, true, true, false, false, 1.0f, true, S::alreadyClaimed, S::canClaim, false, true},
      {"premium album, premium unclaimed", 1, 1, true, true, true, false, false, 1.0f, true, S::alreadyClaimed, S::canClaim, true, false},
      {"not premium, premium unclaimed", 1, 1, true, false, true, false, false, 1.0f, true, S::alreadyClaimed, S::cannotClaim, false, false},
      {"both claimed", 1, 1, true, true, true, true, false, 1.0f, true, S::alreadyClaimed, S::alreadyClaimed, false, true},
      {"its picture claimed", 1, 1, false, false, false, false, true, 1.0f, true, S::canClaim, S::cannotClaim, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerStateHooks::Hooks hooks;
    // Gives the same stat for whatever piece is asked. The value is copied into the lambda, as the
    // installed hooks stay in place beyond this turn of the loop.
    hooks.GetStickerBookStatValue = [stat = c.stat](std::string_view) { return stat; };
    PlayerStateHooks::Install(hooks);
    const StickerImagePieceData piece = Piece("p1", c.need, c.premiumRewards);
    StickerBookActivityInfo state;
    if (c.normalClaimed) Mark(state.ClaimedPieces, "p1");
    if (c.premiumClaimed) Mark(state.ClaimedPremiumPieces, "p1");
    const StickerPieceProgress progress = StickerBookRules::IsProgressFulfill(piece);
    EXPECT_FLOAT_EQ(progress.progress, c.progress);
    EXPECT_EQ(progress.finished, c.finished);
    EXPECT_EQ(StickerBookRules::NormalTrack(piece, state), c.normal);
    EXPECT_EQ(StickerBookRules::PremiumTrack(piece, state, c.premiumAlbum), c.premium);
    EXPECT_EQ(StickerBookRules::PieceBadge(piece, state, c.premiumAlbum, c.imageClaimed), c.badge);
    EXPECT_EQ(StickerBookRules::IsPieceClaimedAllAvailable(piece, state), c.allClaimed);
  }
  // The hooks are shared by the whole process, so a later test would otherwise read the last row's
  // stat.
  PlayerStateHooks::ResetForTests();
}

TEST(StickerBookRulesTest, APictureCompletesOnlyOnceEveryPieceIsClaimedAsFarAsItCanBe) {
  const StickerAssembledImageData image{"b", "img", {}, {}};
  // p2 alone has premium rewards, so normal claims finish p1 but not p2.
  const std::vector<StickerImagePieceData> pieces = {Piece("p1", 1, false), Piece("p2", 1, true)};
  StickerBookActivityInfo state;
  Mark(state.ClaimedPieces, "p1");
  Mark(state.ClaimedPieces, "p2");
  EXPECT_EQ(StickerBookRules::ImageState(image, pieces, state), StickerBookRules::PictureState::Incomplete)
      << "a piece with premium rewards needs its premium claim too";
  Mark(state.ClaimedPremiumPieces, "p2");
  EXPECT_EQ(StickerBookRules::ImageState(image, pieces, state), StickerBookRules::PictureState::Claimable);
  Mark(state.ClaimedImages, "img");
  EXPECT_EQ(StickerBookRules::ImageState(image, pieces, state), StickerBookRules::PictureState::Claimable)
      << "the premium track is still open";
  Mark(state.ClaimedPremiumImages, "img");
  EXPECT_EQ(StickerBookRules::ImageState(image, pieces, state), StickerBookRules::PictureState::Claimed);
  // A claimed normal track counts as complete even with unclaimed pieces.
  StickerBookActivityInfo claimedPicture;
  // None of its pieces is marked, yet the state is Claimable, not Incomplete: the claimed normal
  // track skips the piece check and the premium one is open.
  Mark(claimedPicture.ClaimedImages, "img");
  EXPECT_EQ(StickerBookRules::ImageState(image, pieces, claimedPicture), StickerBookRules::PictureState::Claimable);
}

// The shipped albums against the world: "stb0001" (two pages, normal), "stb0002" (ended),
// "stb0003" (premium for whom the world grants it), "stb0004" (not yet released).
class StickerBookTest : public EventWorldFixture {
 protected:
  void SetUp() override {
    EventWorldFixture::SetUp();
    // The album dates are measured against this moment, which leaves stb0004 unreleased and puts
    // stb0002 past its end.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    LoadGameDatabase();
    // Lets the rules read stats from PlayerData, the data that Reload fills.
    PlayerData::InstallPlayerStateHooks();
    Reload();
  }
  // The player's record as the world holds it becomes the client's.
  void Reload() {
    // Replaces the whole player info, so what State returned before belongs to the old record and
    // has to be fetched again.
    Server::PlayerRecords records(server);
    const json::object info = records.Read(session.UserId);
    PlayerData::PlayerInfo = lv::json::Parse<PlayerInfo>(json::serialize(info));
  }
  // Writes the stat into the world's record and then reloads, so the world's ruling and the
  // client's rules see the same number.
  void SetStat(const std::string& pieceId, std::int64_t value) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    Server::ObjectMember(Server::ObjectMember(Server::ObjectMember(info, "activities"), "stickerbook"), "stats")[pieceId] =
        value;
    records.Write(session.UserId, info);
    Reload();
  }
  // Asks the world's wallet rather than the client's data, so a difference shows what was really
  // paid.
  std::int64_t Mint() {
    Server::PlayerRecords records(server);
    return Server::IntMember(records.Wallet(session.UserId), "currency01");
  }
  // Needs an activity and a sticker book in the loaded record, as both pointers are followed
  // without a check.
  const StickerBookActivityInfo& State() const { return *PlayerData::PlayerInfo.Activity->StickerBook; }

  StickerBookPageSubPanel pages;
};

TEST_F(StickerBookTest, TheReleasedAlbumsAreListedAndTheirPagesAreFoundByTrying) {
  std::vector<std::string> ids;
  for (const auto& album : GameDatabase::Instance().StickerBookDataContainer().GetReleaseAlbums()) ids.push_back(album.bookId);
  EXPECT_EQ(ids, (std::vector<std::string>{"stb0001", "stb0002", "stb0003"})) << "the ended one too, the later one not";

  lv::engine::GameObject* root = lv::engine::GameObject::Create("Pages");
  // No scene builds this sub panel here, so the test supplies its container and next button before
  // Initialize, and destroys the root itself at the end.
  pages.contentContainer = root->transform();
  pages.nextPageButton = root->AddComponent<lv::engine::ui::Button>();
  lv::test::LogCapture log;
  Await(pages.Initialize("stb0001", nullptr));
  ASSERT_EQ(pages.pageObjects.size(), 2u) << "page 2 is loaded hidden one step ahead";
  EXPECT_TRUE(pages.pageObjects[0]->gameObject()->activeSelf());
  EXPECT_FALSE(pages.pageObjects[1]->gameObject()->activeSelf());
  EXPECT_EQ(log.Count("discover max page=1, at now 1"), 1);
  EXPECT_EQ(pages.maxPage, 2);
  pages.ToNextPage();
  // ToNextPage is not awaited, so the test waits for the page number and then gives the objects
  // three frames to swap.
  ASSERT_TRUE(TickUntilReal([this] { return pages.currentPage == 2; }));
  Ticks(3);
  EXPECT_TRUE(pages.pageObjects[1]->gameObject()->activeSelf());
  EXPECT_FALSE(pages.pageObjects[0]->gameObject()->activeSelf());
  EXPECT_EQ(pages.pageObjects.size(), 2u) << "no third page";
  // Opening the same album again keeps the page; another album starts at its first.
  Await(pages.Initialize("stb0001", nullptr));
  EXPECT_EQ(pages.currentPage, 2);
  Await(pages.Initialize("stb0003", nullptr));
  EXPECT_EQ(pages.currentPage, 1);
  EXPECT_EQ(pages.pageObjects.size(), 1u);
  lv::engine::Object::DestroyImmediate(root);
}

namespace {

// Corners 0 and 2 are the lower left and upper right. The widget has to sit on a RectTransform,
// otherwise the cast gives null.
lv::engine::Rect StickerWorldRect(const lv::engine::Component* widget) {
  lv::engine::Vector3 c[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(dynamic_cast<const lv::engine::RectTransform*>(widget->transform()), c);
  return lv::engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

// Strict comparisons let neighbours share an edge: a tile ending at x 100 and one starting at 100
// do not overlap.
bool StickerRectsOverlap(const lv::engine::Rect& a, const lv::engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Shared edges count as inside, but a rectangle with no width or height fails, so a widget that
// was never laid out cannot pass unseen.
bool StickerRectInside(const lv::engine::Rect& inner, const lv::engine::Rect& outer) {
  return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
         inner.yMax() <= outer.yMax() && inner.width > 0 && inner.height > 0;
}

}  // namespace

// A page made from the master data lays its pictures out side by side, each with its title, its
// numbered piece tiles and its claim button apart from one another inside the picture's card.
TEST_F(StickerBookTest, APageShowsEachPictureWithItsTitlePiecesAndClaimApart) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Pages");
  auto* area = root->AddComponent<lv::engine::RectTransform>();
  // The container gets its size before Initialize, so the page has 1160 by 600 units to arrange
  // its cards in.
  area->SetSizeDelta({1160, 600});
  pages.contentContainer = root->transform();
  pages.nextPageButton = root->AddComponent<lv::engine::ui::Button>();
  Await(pages.Initialize("stb0001", nullptr));
  ASSERT_FALSE(pages.pageObjects.empty());
  const StickerBookPage* page = pages.pageObjects[0].Get();
  ASSERT_EQ(page->images.size(), 2u);
  std::vector<lv::engine::Rect> cards;
  for (const auto& ref : page->images) {
    const StickerImageUiComponent* picture = ref.Get();
    SCOPED_TRACE(picture->imageId);
    const lv::engine::Rect card = StickerWorldRect(picture);
    for (const lv::engine::Rect& other : cards) EXPECT_FALSE(StickerRectsOverlap(card, other)) << "two cards on one place";
    cards.push_back(card);
    std::vector<lv::engine::Rect> parts = {StickerWorldRect(picture->descriptionLabel.Get()),
                                           StickerWorldRect(picture->claimImageButton.Get())};
    EXPECT_FALSE(picture->descriptionLabel->text().empty());
    // Without pieces the loop below would check nothing and still pass.
    ASSERT_FALSE(picture->pieces.empty());
    for (const auto& slot : picture->pieces) {
      const lv::engine::Rect tile = StickerWorldRect(slot->finishPieceButton.Get());
      const lv::engine::Rect number = StickerWorldRect(slot->numberLabel.Get());
      // The number is checked against its tile and left out of parts, as it lies on the tile and
      // would count as an overlap.
      EXPECT_TRUE(StickerRectInside(number, tile)) << "a piece's number sits on its own tile";
      EXPECT_FALSE(slot->numberLabel->text().empty());
      // The tiles are light stickers: a light number on them cannot be read.
      const lv::engine::Color ink = slot->numberLabel->color();
      // Relative luminance from the colour's channels: white gives 1.0, a mid grey of 0.5 gives
      // 0.5 and fails, black gives 0. Alpha does not enter into it, so a check of its own follows.
      EXPECT_LT(0.2126f * ink.r + 0.7152f * ink.g + 0.0722f * ink.b, 0.3f) << "a piece's number is dark on its tile";
      EXPECT_EQ(ink.a, 1.0f);
      parts.push_back(tile);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(StickerRectInside(parts[i], card)) << "part " << i << " outside its card";
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_FALSE(StickerRectsOverlap(parts[i], parts[j])) << "parts " << i << " and " << j << " overlap";
      }
    }
  }
  lv::engine::Object::DestroyImmediate(root);
}

TEST_F(StickerBookTest, PieceAndPictureClaimsPayOnceAndTheWorldRefusesWhatTheRulesDeny) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Pages");
  pages.contentContainer = root->transform();
  Await(pages.Initialize("stb0001", nullptr));
  const std::int64_t before = Mint();

  // Not finished: refused, nothing marked.
  EXPECT_FALSE(Await(pages.RequestClaimFinishPiece("sti0002", "stp0003", false)));
  EXPECT_FALSE(State().IsPieceClaimed("stp0003"));
  SetStat("stp0003", 1);
  EXPECT_TRUE(Await(pages.RequestClaimFinishPiece("sti0002", "stp0003", false)));
  EXPECT_TRUE(State().IsPieceClaimed("stp0003"));
  EXPECT_FALSE(Await(pages.RequestClaimFinishPiece("sti0002", "stp0003", false))) << "once only";
  EXPECT_FALSE(Await(pages.RequestClaimFinishPiece("sti0002", "stp0003", true))) << "not a premium album";
  // The picture of its one piece pays its normal track.
  EXPECT_TRUE(Await(pages.RequestClaimFinishPicture("sti0002")));
  EXPECT_TRUE(State().IsImageClaimed("sti0002"));
  // The 800 covers the piece and the picture together; the refused calls in between paid nothing.
  EXPECT_EQ(Mint(), before + 800);
  // A picture with unclaimed pieces is refused by the world and stays unclaimed.
  EXPECT_TRUE(Await(pages.RequestClaimFinishPicture("sti0001")));
  EXPECT_FALSE(State().IsImageClaimed("sti0001"));
  lv::engine::Object::DestroyImmediate(root);
}

TEST_F(StickerBookTest, APremiumAlbumPaysBothTracksAndTheStatsFollowTheItemsGained) {
  // The grant is made in the world, so Reload has to follow before Initialize for HasPremium to
  // see it.
  Server::GrantStickerBookPremium(*world, session.UserId, "stb0003", 0);
  Reload();
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Pages");
  pages.contentContainer = root->transform();
  Await(pages.Initialize("stb0003", nullptr));
  EXPECT_TRUE(pages.HasPremium);

  // Gaining the items the pieces ask for raises their stats (a reward set of the world).
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  json::object wallet = records.Wallet(session.UserId);
  const json::array gifts{json::object{{"rewardClass", "item"}, {"itemId", "con00001__"}, {"amount", 1}},
                          json::object{{"rewardClass", "item"}, {"itemId", "ccf00001__"}, {"amount", 1}}};
  // GiveRewards changes the local info copy, so the raised stats reach the world with the Write
  // after it.
  const json::object rewardSet = WriteRewardSet(Server::GiveRewards(info, wallet, gifts));
  records.Write(session.UserId, info);
  // Answers with the reward set prepared above, copied into the lambda, next to the record read at
  // call time. It gives nothing itself, so the gifts are counted once.
  world->AddProcedure("give_for_test", [rewardSet](const Server::Call& call) -> json::value {
    Server::PlayerRecords inCall(call.world.Server());
    return json::object{{"playerInfo", inCall.Read(call.userId)}, {"rewardSet", rewardSet}};
  });
  lv::services::gameserver::RpcContext context;
  context.userId = session.UserId;
  context.session = session;
  const json::value answer = json::parse(world->Answer("give_for_test", context, ""));
  const json::object& pieceStat = answer.at("data").at("rewardSet").at("pieceStat").as_object();
  EXPECT_EQ(pieceStat.at("stp0007").as_int64(), 1);
  EXPECT_EQ(pieceStat.at("stp0008").as_int64(), 1);
  EXPECT_EQ(pieceStat.at("stp0005").as_int64(), 1) << "every album's pieces asking for the item";
  // Until this reload the client still holds the stats from before the gifts.
  Reload();

  for (const char* piece : {"stp0007", "stp0008"}) EXPECT_TRUE(Await(pages.RequestClaimFinishPiece("sti0006", piece, false)));
  EXPECT_TRUE(Await(pages.RequestClaimFinishPiece("sti0006", "stp0007", true)));
  // With the pieces done, the picture is what is still to claim.
  EXPECT_TRUE(StickerBookRules::AlbumHasClaimableReward("stb0003", GameDatabase::Instance().StickerBookDataContainer(), State()));
  // One request claims both tracks of the picture, as the two checks after it show.
  EXPECT_TRUE(Await(pages.RequestClaimFinishPicture("sti0006")));
  EXPECT_TRUE(State().IsImageClaimed("sti0006"));
  EXPECT_TRUE(State().IsImagePremiumClaimed("sti0006"));
  // Drops the client's own marks, so what follows is what the world recorded.
  Reload();
  EXPECT_TRUE(State().IsImagePremiumClaimed("sti0006")) << "the world kept both claims";
  EXPECT_FALSE(StickerBookRules::AlbumHasClaimableReward("stb0003", GameDatabase::Instance().StickerBookDataContainer(), State()));
  EXPECT_EQ(StickerBookRules::GetClaimProgression("stb0003", GameDatabase::Instance().StickerBookDataContainer(), State()), 100);
  lv::engine::Object::DestroyImmediate(root);
}

TEST_F(StickerBookTest, TheSummaryListsEachItemOnceHighestTierFirst) {
  // The preview is built from the album id alone, with no page opened and no player state passed
  // in.
  const std::vector<BaseReward> rewards = StickerBookSummarySubPanel::RewardPreview("stb0003");
  std::vector<std::string> ids;
  for (const BaseReward& reward : rewards) ids.push_back(reward.itemId);
  // currency01 is given by the picture and both pieces; con00003__ is of tier 3, a currency ranks
  // as tier 1 like cht10001__, which it precedes in the album.
  EXPECT_EQ(ids, (std::vector<std::string>{"con00003__", "currency01", "cht10001__"}));
  // The ended album's claims are refused by the world: it is past its use window.
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Pages");
  pages.contentContainer = root->transform();
  Await(pages.Initialize("stb0002", nullptr));
  // A stat of 3 does not help here, as the refusal comes from the album's dates.
  SetStat("stp0004", 3);
  EXPECT_FALSE(Await(pages.RequestClaimFinishPiece("sti0003", "stp0004", false)));
  lv::engine::Object::DestroyImmediate(root);
}

}  // namespace
}  // namespace Lumaville::test
