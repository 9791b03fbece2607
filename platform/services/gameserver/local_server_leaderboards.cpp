// LocalServer's leaderboards: one record per owner, ranked by score then subscore in the board's
// order (ties go to whoever reached the score first), pages both ways and windows around an owner.
#include <boost/json.hpp>

#include <algorithm>
#include <set>

#include "services/gameserver/local_server_core.hpp"

namespace lv::services::gameserver {

namespace json = boost::json;
using detail::BoardRec;
using detail::BoardRecordRec;
using detail::Fail;

namespace {

// True when a ranks above b.
bool Before(const BoardRecordRec& a, const BoardRecordRec& b, LeaderboardSortOrder order) {
  bool desc = order == LeaderboardSortOrder::Descending;
  if (a.score != b.score) return desc ? a.score > b.score : a.score < b.score;
  if (a.subscore != b.subscore) return desc ? a.subscore > b.subscore : a.subscore < b.subscore;
  return a.seq < b.seq;
}

// True when the score pair (a) is strictly better than (b), ignoring who came first.
bool Better(std::int64_t aScore, std::int64_t aSub, std::int64_t bScore, std::int64_t bSub,
            LeaderboardSortOrder order) {
  bool desc = order == LeaderboardSortOrder::Descending;
  if (aScore != bScore) return desc ? aScore > bScore : aScore < bScore;
  return aSub != bSub && (desc ? aSub > bSub : aSub < bSub);
}

std::vector<const BoardRecordRec*> Ranked(const BoardRec& board) {
  std::vector<const BoardRecordRec*> out;
  out.reserve(board.records.size());
  for (auto& [owner, rec] : board.records) out.push_back(&rec);
  std::sort(out.begin(), out.end(), [&](auto* a, auto* b) { return Before(*a, *b, board.order); });
  return out;
}

// The record's rank, 1 for the first: one pass over the board, no sort of it.
std::int64_t RankOf(const BoardRec& board, const BoardRecordRec& record) {
  std::int64_t rank = 1;
  for (const auto& [owner, other] : board.records) {
    if (&other != &record && Before(other, record, board.order)) ++rank;
  }
  return rank;
}

LeaderboardRecord ToRecord(const BoardRec& board, const BoardRecordRec& r, std::int64_t rank) {
  LeaderboardRecord out;
  out.LeaderboardId = board.id;
  out.OwnerId = r.ownerId;
  out.Username = r.username;
  out.Score = r.score;
  out.Subscore = r.subscore;
  out.NumScore = r.numScore;
  out.Metadata = r.metadata;
  out.CreateTime = ToIsoTime(r.createTime);
  out.UpdateTime = ToIsoTime(r.updateTime);
  out.Rank = rank;
  return out;
}

std::string PositionCursor(std::string_view direction, const BoardRecordRec& r) {
  return detail::MakeCursor(json::array{"board", direction, r.score, r.subscore, r.seq});
}

std::int64_t Signed(const json::value& v) {
  if (v.is_int64()) return v.as_int64();
  if (v.is_uint64() && v.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(v.as_uint64());
  }
  Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
}

// The page of ranked records in [begin, end) with the cursors that lead out of it.
LeaderboardRecordList Page(const BoardRec& board, const std::vector<const BoardRecordRec*>& ranked,
                           std::size_t begin, std::size_t end) {
  LeaderboardRecordList list;
  for (std::size_t i = begin; i < end; ++i) {
    list.Records.push_back(ToRecord(board, *ranked[i], static_cast<std::int64_t>(i) + 1));
  }
  if (end < ranked.size() && end > begin)
    list.NextCursor = PositionCursor("next", *ranked[end - 1]);
  if (begin > 0 && end > begin) list.PrevCursor = PositionCursor("prev", *ranked[begin]);
  return list;
}

}  // namespace

BoardRec& LocalServer::Core::BoardOf(const std::string& boardId) {
  auto it = data.boards.find(boardId);
  if (it == data.boards.end()) Fail(GrpcCode::NotFound, "Leaderboard not found.");
  return it->second;
}

LeaderboardRecordList LocalServer::Core::ListRecords(const std::string& boardId,
                                                     const std::vector<std::string>& ownerIds,
                                                     int limit, const std::string& cursor) {
  const auto& board = BoardOf(boardId);
  for (auto& id : ownerIds) detail::RequireSystemId(id);
  if (limit != 0) limit = detail::PageLimit(limit, 100);
  auto ranked = Ranked(board);

  LeaderboardRecordList list;
  if (limit > 0) {
    std::size_t begin = 0, end = 0;
    if (cursor.empty()) {
      end = std::min<std::size_t>(ranked.size(), limit);
    } else {
      auto a = detail::ReadCursor(cursor, "board", 5);
      if (!a[1].is_string()) Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
      BoardRecordRec at;
      at.score = Signed(a[2]);
      at.subscore = Signed(a[3]);
      at.seq = static_cast<std::uint64_t>(Signed(a[4]));
      // The first record that ranks after the position, or the first that does not rank before it.
      auto after = std::upper_bound(ranked.begin(), ranked.end(), &at,
                                    [&](auto* x, auto* y) { return Before(*x, *y, board.order); });
      auto notBefore = std::lower_bound(ranked.begin(), ranked.end(), &at, [&](auto* x, auto* y) {
        return Before(*x, *y, board.order);
      });
      if (a[1].as_string() == "next") {
        begin = static_cast<std::size_t>(after - ranked.begin());
        end = std::min<std::size_t>(ranked.size(), begin + limit);
      } else if (a[1].as_string() == "prev") {
        end = static_cast<std::size_t>(notBefore - ranked.begin());
        begin = end > static_cast<std::size_t>(limit) ? end - limit : 0;
      } else {
        Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
      }
    }
    list = Page(board, ranked, begin, end);
  }
  std::set<std::string> seen;
  for (auto& id : ownerIds) {
    if (!seen.insert(id).second) continue;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      if (ranked[i]->ownerId == id) {
        list.OwnerRecords.push_back(ToRecord(board, *ranked[i], static_cast<std::int64_t>(i) + 1));
        break;
      }
    }
  }
  return list;
}

LeaderboardRecordList LocalServer::Core::ListAroundOwner(const std::string& boardId,
                                                         const std::string& ownerId, int limit) {
  const auto& board = BoardOf(boardId);
  detail::RequireSystemId(ownerId);
  limit = detail::PageLimit(limit, 100);
  auto ranked = Ranked(board);
  auto it =
      std::find_if(ranked.begin(), ranked.end(), [&](auto* r) { return r->ownerId == ownerId; });
  if (it == ranked.end()) return {};
  auto at = static_cast<std::size_t>(it - ranked.begin());
  auto size = static_cast<std::size_t>(limit);
  std::size_t begin = at > size / 2 ? at - size / 2 : 0;
  std::size_t end = std::min(ranked.size(), begin + size);
  begin = end > size ? end - size : 0;
  auto list = Page(board, ranked, begin, end);
  list.OwnerRecords.push_back(ToRecord(board, **it, static_cast<std::int64_t>(at) + 1));
  return list;
}

LeaderboardRecord LocalServer::Core::WriteRecord(const std::string& boardId,
                                                 const std::string& ownerId, std::int64_t score,
                                                 std::int64_t subscore, const std::string& metadata,
                                                 bool serverSide) {
  auto& board = BoardOf(boardId);
  if (board.authoritative && !serverSide) {
    Fail(GrpcCode::PermissionDenied, "Leaderboard only allows authoritative submissions.");
  }
  detail::RequireSystemId(ownerId);
  std::string meta = metadata.empty() ? "{}" : metadata;
  detail::RequireJsonObject(meta, "Metadata");
  // The owner is a user, or on the server side also a group (a club's own record).
  std::string username;
  if (auto a = data.accounts.find(ownerId); a != data.accounts.end()) {
    username = a->second.username;
  } else if (auto g = data.groups.find(ownerId); serverSide && g != data.groups.end()) {
    username = g->second.name;
  } else {
    Fail(GrpcCode::NotFound, "User account not found.");
  }

  // A set of the values the record holds changes nothing, its count of submissions included: the
  // server side sets its boards from records written again whole, changed or not.
  if (auto held = board.records.find(ownerId); held != board.records.end() && board.op == LeaderboardOperator::Set &&
                                               held->second.score == score && held->second.subscore == subscore &&
                                               held->second.metadata == meta && held->second.username == username) {
    return ToRecord(board, held->second, RankOf(board, held->second));
  }
  std::int64_t now = Now();
  Touch({detail::RowKind::BoardRecord, boardId, ownerId, {}});
  auto [it, created] = board.records.try_emplace(ownerId);
  auto& rec = it->second;
  bool take = created;
  std::int64_t newScore = score, newSub = subscore;
  if (!created) {
    switch (board.op) {
      case LeaderboardOperator::Best:
        take = Better(score, subscore, rec.score, rec.subscore, board.order);
        break;
      case LeaderboardOperator::Set: take = true; break;
      case LeaderboardOperator::Increment:
        if (__builtin_add_overflow(rec.score, score, &newScore) ||
            __builtin_add_overflow(rec.subscore, subscore, &newSub)) {
          Fail(GrpcCode::OutOfRange, "Leaderboard score out of range.");
        }
        take = true;
        break;
    }
  }
  if (created) {
    rec.ownerId = ownerId;
    rec.createTime = now;
  }
  if (take) {
    if (created || newScore != rec.score || newSub != rec.subscore) rec.seq = NextSeq();
    rec.score = newScore;
    rec.subscore = newSub;
    rec.metadata = meta;
    rec.updateTime = now;
  }
  rec.username = username;
  ++rec.numScore;
  Changed();

  return ToRecord(board, rec, RankOf(board, rec));
}

void LocalServer::Core::DeleteRecord(const std::string& boardId, const std::string& ownerId) {
  auto& board = BoardOf(boardId);
  if (board.authoritative) {
    Fail(GrpcCode::PermissionDenied, "Leaderboard only allows authoritative submissions.");
  }
  if (!board.records.count(ownerId)) return;
  Touch({detail::RowKind::BoardRecord, boardId, ownerId, {}});
  board.records.erase(ownerId);
  Changed();
}

}  // namespace lv::services::gameserver
