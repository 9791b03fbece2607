// The sticker book on the world's side: the claims of a piece's track ("sticker_book_claim_piece")
// and of a picture's track ("sticker_book_claim_image") over the master data ("Static",
// "StickerBooks") and the player's "activities"."stickerbook" record, and the stats of the pieces
// that ask for an item, raised whenever an answer gives the caller that item (sent as the reward
// set's "pieceStat"). Refusals change nothing.
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/sticker_book_records.hpp"
#include "protocol/world_master_records.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

constexpr const char* kItemRequest = "item";

StickerBooksRecord Books(World& world) { return MasterTable<StickerBooksRecord>(world.Server(), MasterTables::kStickerBooks); }

std::vector<const StickerPieceRecord*> PiecesOf(const StickerBooksRecord& books, const std::string& imageId) {
  std::vector<const StickerPieceRecord*> pieces;
  for (const auto& [id, piece] : books.pieces) {
    if (piece.imageId == imageId) pieces.push_back(&piece);
  }
  return pieces;
}

bool Has(const json::object& book, std::string_view map, const std::string& id) {
  const json::value* entries = book.if_contains(map);
  return entries != nullptr && entries->is_object() && entries->as_object().contains(id);
}

std::optional<std::int64_t> StickerTime(const std::optional<lv::DateTimeOffset>& time) {
  return time ? std::optional<std::int64_t>(time->ToUnixTimeSeconds()) : std::nullopt;
}

// The album of the picture, released (startAt passed) and within its use window.
const StickerAlbumRecord& UsableAlbum(const StickerBooksRecord& books, const StickerImageRecord& image, std::int64_t now) {
  const StickerAlbumRecord* album = books.books.Find(image.bookId);
  if (album == nullptr) throw Refusal(ReplyCode::NotFound, "No album for the picture");
  const auto startAt = StickerTime(album->startAt);
  if (!startAt || *startAt >= now) throw Refusal(ReplyCode::Forbidden, "The album is not released");
  const auto useFrom = StickerTime(album->startUseAt);
  const auto useTo = StickerTime(album->endUseAt);
  if ((useFrom && now < *useFrom) || (useTo && now > *useTo)) {
    throw Refusal(ReplyCode::Forbidden, "The album is not in use");
  }
  return *album;
}

json::object& StickerRecord(json::object& info) {
  return ObjectMember(ObjectMember(info, "activities"), "stickerbook");
}

// The track's rewards paid, the claim stored; the answer {playerInfo, rewardSet}.
CommonResponseRecord Pay(PlayerRecords& records, const Call& call, json::object& info,
                         const std::vector<RewardRecord>& rewards, std::string_view claims, const std::string& id) {
  json::object& book = StickerRecord(info);
  ObjectMember(book, claims)[id] = IsoTime(call.now);
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, rewards);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{info, std::move(rewardSet)};
}

// "sticker_book_claim_piece" {pieceId, isPremium}: the album released and in use, the stat at
// least the need, the track unclaimed, premium only on a premium album.
CommonResponseRecord ClaimPiece(const Call& call, const ClaimPieceRequestPayload& request) {
  const std::string& pieceId = Required(request.pieceId, "pieceId");
  const bool premium = request.isPremium;
  const StickerBooksRecord books = Books(call.world);
  const StickerPieceRecord* piece = books.pieces.Find(pieceId);
  if (piece == nullptr) throw Refusal(ReplyCode::NotFound, "No piece " + pieceId);
  const StickerImageRecord* image = books.images.Find(piece->imageId);
  if (image == nullptr) throw Refusal(ReplyCode::NotFound, "No picture for the piece");
  const StickerAlbumRecord& album = UsableAlbum(books, *image, call.now);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& book = StickerRecord(info);
  if (premium && !Has(book, "purchased", album.bookId)) {
    throw Refusal(ReplyCode::Forbidden, "The album is not premium for the caller");
  }
  const std::string_view claims = premium ? "premiumPieces" : "claimPieces";
  if (Has(book, claims, pieceId)) throw Refusal(ReplyCode::AlreadyDone, "The track is claimed");
  const std::int64_t need = piece->requestAmount;
  const json::value* stats = book.if_contains("stats");
  const std::int64_t have = stats != nullptr && stats->is_object() ? IntMember(stats->as_object(), pieceId) : 0;
  if (need > 0 && have < need) throw Refusal(ReplyCode::Forbidden, "The piece is not finished");
  return Pay(records, call, info, premium ? piece->premiumRewards : piece->normalRewards, claims, pieceId);
}

// "sticker_book_claim_image" {imageId, isPremium}: every piece claimed (both tracks of a piece with
// premium rewards), the track unclaimed, premium only on a premium album.
CommonResponseRecord ClaimImage(const Call& call, const ClaimImageRequestPayload& request) {
  const std::string& imageId = Required(request.imageId, "imageId");
  const bool premium = request.isPremium;
  const StickerBooksRecord books = Books(call.world);
  const StickerImageRecord* image = books.images.Find(imageId);
  if (image == nullptr) throw Refusal(ReplyCode::NotFound, "No picture " + imageId);
  const StickerAlbumRecord& album = UsableAlbum(books, *image, call.now);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& book = StickerRecord(info);
  if (premium && !Has(book, "purchased", album.bookId)) {
    throw Refusal(ReplyCode::Forbidden, "The album is not premium for the caller");
  }
  const std::string_view claims = premium ? "premiumImages" : "claimImages";
  if (Has(book, claims, imageId)) throw Refusal(ReplyCode::AlreadyDone, "The track is claimed");
  for (const StickerPieceRecord* piece : PiecesOf(books, imageId)) {
    const std::string& pieceId = piece->pieceId;
    const bool hasPremium = !piece->premiumRewards.empty();
    if (!Has(book, "claimPieces", pieceId) || (hasPremium && !Has(book, "premiumPieces", pieceId))) {
      throw Refusal(ReplyCode::Forbidden, "A piece of the picture is unclaimed");
    }
  }
  return Pay(records, call, info, premium ? image->premiumRewards : image->normalRewards, claims, imageId);
}

// The items an answer gave the caller raise the stats of the pieces asking for them; true when the
// answer shows them.
bool RaisePieceStats(const Call& call, json::value& data) {
  if (!data.is_object()) return false;
  json::object& answer = data.as_object();
  json::value* rewardSet = answer.if_contains("rewardSet");
  json::value* playerInfo = answer.if_contains("playerInfo");
  if (rewardSet == nullptr || !rewardSet->is_object()) return false;
  if (playerInfo == nullptr || !playerInfo->is_object()) return false;
  const json::value* items = rewardSet->as_object().if_contains("items");
  if (items == nullptr || !items->is_object() || items->as_object().empty()) return false;
  const StickerBooksRecord books = Books(call.world);
  if (books.pieces.empty()) return false;

  PlayerRecords records(call.world.Server());
  std::optional<json::object> info = records.Find(call.userId);
  if (!info) return false;
  json::object& stats = ObjectMember(StickerRecord(*info), "stats");
  json::object raised;
  for (const auto& [pieceId, piece] : books.pieces) {
    if (piece.requestType != kItemRequest) continue;
    const json::value* gained = items->as_object().if_contains(piece.requestId);
    if (gained == nullptr || !gained->is_object()) continue;
    const std::int64_t amount = IntMember(gained->as_object(), "amount");
    if (amount <= 0) continue;
    const std::string id(pieceId);
    stats[id] = IntMember(stats, id) + amount;
    raised[id] = stats[id];
  }
  if (raised.empty()) return false;
  records.Write(call.userId, *info);
  json::value* activities = playerInfo->as_object().if_contains("activities");
  if (activities != nullptr && activities->is_object()) {
    ObjectMember(ObjectMember(activities->as_object(), "stickerbook"), "stats") = stats;
  }
  rewardSet->as_object()["pieceStat"] = std::move(raised);
  return true;
}

}  // namespace

void GrantStickerBookPremium(World& world, const std::string& userId, const std::string& bookId, std::int64_t now) {
  PlayerRecords records(world.Server());
  std::optional<json::object> info = records.Find(userId);
  if (!info) return;
  ObjectMember(StickerRecord(*info), "purchased")[bookId] = IsoTime(now);
  records.Write(userId, *info);
}

void AddStickerBookFeature(World& world) {
  AddProcedure<ProcedureId::RpcStickerBookFinishPiece>(world, &ClaimPiece);
  AddProcedure<ProcedureId::RpcStickerBookFinishPicture>(world, &ClaimImage);
  world.AddAnswerStep(&RaisePieceStats);
}

}  // namespace Lumaville::Server
