// LocalServer's leaderboards: one record per owner, ranked by score then subscore in the board's
// order (ties go to whoever reached the score first), pages both ways and windows around an owner,
// each found in the board's order of its records.
#include <boost/json.hpp>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "services/gameserver/local_server_admin_calls.hpp"
#include "services/gameserver/local_server_core.hpp"

namespace lv::services::gameserver {

namespace json = boost::json;
using detail::BoardRec;
using detail::BoardRecordRec;
using detail::BoardRecords;
using detail::Fail;

namespace {

// True when the score pair (a) is strictly better than (b), ignoring who came first.
bool Better(std::int64_t aScore, std::int64_t aSub, std::int64_t bScore, std::int64_t bSub,
            LeaderboardSortOrder order) {
  bool desc = order == LeaderboardSortOrder::Descending;
  if (aScore != bScore) return desc ? aScore > bScore : aScore < bScore;
  return aSub != bSub && (desc ? aSub > bSub : aSub < bSub);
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

// The page of the records at places [begin, end) of the board's order with the cursors that lead
// out of it.
LeaderboardRecordList Page(const BoardRec& board, std::size_t begin, std::size_t end) {
  LeaderboardRecordList list;
  const std::vector<const BoardRecordRec*> ranked = board.records.Ranked(begin, end);
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    list.Records.push_back(ToRecord(board, *ranked[i], static_cast<std::int64_t>(begin + i) + 1));
  }
  if (end < board.records.size() && end > begin) list.NextCursor = PositionCursor("next", *ranked.back());
  if (begin > 0 && end > begin) list.PrevCursor = PositionCursor("prev", *ranked.front());
  return list;
}

// A record's place in the board's order as a key that sorts ascending: a descending board's
// scores turned over by their bits' complement (an order-reversing map of every int64, with no
// overflow), then the seq, then the owner, which only keeps keys of equal seqs apart.
struct RankKey {
  std::int64_t score = 0;
  std::int64_t subscore = 0;
  std::uint64_t seq = 0;
  std::string ownerId;
  bool operator==(const RankKey&) const = default;
  bool operator<(const RankKey& other) const {
    return std::tie(score, subscore, seq, ownerId) < std::tie(other.score, other.subscore, other.seq, other.ownerId);
  }
};

RankKey KeyOf(const BoardRecordRec& r, LeaderboardSortOrder order, std::string ownerId) {
  const bool desc = order == LeaderboardSortOrder::Descending;
  return {desc ? ~r.score : r.score, desc ? ~r.subscore : r.subscore, r.seq, std::move(ownerId)};
}

// True when two keys hold the same place in the order, whoever their owners.
bool SamePlace(const RankKey& a, const RankKey& b) {
  return a.score == b.score && a.subscore == b.subscore && a.seq == b.seq;
}

}  // namespace

namespace detail {

class BoardRecords::Ranks {
 public:
  using Tree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  Tree tree;
};

BoardRecords::BoardRecords(LeaderboardSortOrder order) : order_(order), ranks_(std::make_unique<Ranks>()) {}

BoardRecords::BoardRecords(const BoardRecords& other)
    : order_(other.order_), byOwner_(other.byOwner_), ranks_(std::make_unique<Ranks>(*other.ranks_)) {}

BoardRecords::BoardRecords(BoardRecords&& other) noexcept
    : order_(other.order_), byOwner_(std::move(other.byOwner_)), ranks_(std::move(other.ranks_)) {
  // The one moved from is left empty and still usable.
  other.byOwner_.clear();
  other.ranks_ = std::make_unique<Ranks>();
}

BoardRecords& BoardRecords::operator=(const BoardRecords& other) {
  if (this != &other) *this = BoardRecords(other);
  return *this;
}

BoardRecords& BoardRecords::operator=(BoardRecords&& other) noexcept {
  if (this == &other) return *this;
  order_ = other.order_;
  byOwner_ = std::move(other.byOwner_);
  ranks_ = std::move(other.ranks_);
  other.byOwner_.clear();
  other.ranks_ = std::make_unique<Ranks>();
  return *this;
}

BoardRecords::~BoardRecords() = default;

void BoardRecords::SetOrder(LeaderboardSortOrder order) {
  if (order == order_) return;
  auto ranks = std::make_unique<Ranks>();
  for (const auto& [owner, record] : byOwner_) ranks->tree.insert(KeyOf(record, order, owner));
  order_ = order;
  ranks_ = std::move(ranks);
}

const BoardRecordRec& BoardRecords::Put(const std::string& ownerId, BoardRecordRec record) {
  RankKey key = KeyOf(record, order_, ownerId);
  auto [it, created] = byOwner_.try_emplace(ownerId);
  if (!created) {
    RankKey held = KeyOf(it->second, order_, ownerId);
    if (held != key) {
      ranks_->tree.erase(held);
      ranks_->tree.insert(key);
    }
  } else {
    ranks_->tree.insert(key);
  }
  it->second = std::move(record);
  return it->second;
}

bool BoardRecords::Insert(const std::string& ownerId, BoardRecordRec record) {
  if (byOwner_.count(ownerId)) return false;
  Put(ownerId, std::move(record));
  return true;
}

void BoardRecords::Erase(const std::string& ownerId) {
  auto it = byOwner_.find(ownerId);
  if (it == byOwner_.end()) return;
  ranks_->tree.erase(KeyOf(it->second, order_, ownerId));
  byOwner_.erase(it);
}

std::int64_t BoardRecords::RankOf(const BoardRecordRec& record) const {
  // The keys before the record's score, subscore and seq: the lowest owner id ("") comes before
  // every other owner with all three the same, so none of those counts, the record itself neither.
  return static_cast<std::int64_t>(CountBefore(record)) + 1;
}

std::size_t BoardRecords::PlaceOf(const_iterator held) const {
  return ranks_->tree.order_of_key(KeyOf(held->second, order_, held->first));
}

std::size_t BoardRecords::CountBefore(const BoardRecordRec& place) const {
  // The lowest owner id ("") comes before every key at the place itself.
  return ranks_->tree.order_of_key(KeyOf(place, order_, ""));
}

std::size_t BoardRecords::CountNotAfter(const BoardRecordRec& place) const {
  // Those before it, then those held at it: one at most, unless a board read in holds records of
  // the same seq.
  const RankKey at = KeyOf(place, order_, "");
  std::size_t count = ranks_->tree.order_of_key(at);
  for (auto it = ranks_->tree.lower_bound(at); it != ranks_->tree.end() && SamePlace(*it, at); ++it) ++count;
  return count;
}

std::vector<const BoardRecordRec*> BoardRecords::Ranked(std::size_t begin, std::size_t end) const {
  std::vector<const BoardRecordRec*> out;
  if (begin >= end || begin >= byOwner_.size()) return out;
  out.reserve(std::min(end, byOwner_.size()) - begin);
  for (auto it = ranks_->tree.find_by_order(begin); it != ranks_->tree.end() && out.size() < end - begin; ++it) {
    out.push_back(&byOwner_.at(it->ownerId));
  }
  return out;
}

}  // namespace detail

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
  const BoardRecords& records = board.records;

  LeaderboardRecordList list;
  if (limit > 0) {
    std::size_t begin = 0, end = 0;
    if (cursor.empty()) {
      end = std::min<std::size_t>(records.size(), limit);
    } else {
      auto a = detail::ReadCursor(cursor, "board", 5);
      if (!a[1].is_string()) Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
      BoardRecordRec at;
      at.score = Signed(a[2]);
      at.subscore = Signed(a[3]);
      at.seq = static_cast<std::uint64_t>(Signed(a[4]));
      // The next page starts at the first record that ranks after the position, the previous one
      // ends before the first that does not rank before it.
      if (a[1].as_string() == "next") {
        begin = records.CountNotAfter(at);
        end = std::min<std::size_t>(records.size(), begin + limit);
      } else if (a[1].as_string() == "prev") {
        end = records.CountBefore(at);
        begin = end > static_cast<std::size_t>(limit) ? end - limit : 0;
      } else {
        Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
      }
    }
    list = Page(board, begin, end);
  }
  std::set<std::string> seen;
  for (auto& id : ownerIds) {
    if (!seen.insert(id).second) continue;
    if (auto held = records.find(id); held != records.end()) {
      list.OwnerRecords.push_back(ToRecord(board, held->second, static_cast<std::int64_t>(records.PlaceOf(held)) + 1));
    }
  }
  return list;
}

LeaderboardRecordList LocalServer::Core::ListAroundOwner(const std::string& boardId,
                                                         const std::string& ownerId, int limit) {
  const auto& board = BoardOf(boardId);
  detail::RequireSystemId(ownerId);
  limit = detail::PageLimit(limit, 100);
  const auto held = board.records.find(ownerId);
  if (held == board.records.end()) return {};
  const std::size_t at = board.records.PlaceOf(held);
  auto size = static_cast<std::size_t>(limit);
  std::size_t begin = at > size / 2 ? at - size / 2 : 0;
  std::size_t end = std::min(board.records.size(), begin + size);
  begin = end > size ? end - size : 0;
  auto list = Page(board, begin, end);
  list.OwnerRecords.push_back(ToRecord(board, held->second, static_cast<std::int64_t>(at) + 1));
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
    board.records.SetOrder(board.order);
    return ToRecord(board, held->second, board.records.RankOf(held->second));
  }
  std::int64_t now = Now();
  Touch({detail::RowKind::BoardRecord, boardId, ownerId, {}});
  const auto held = board.records.find(ownerId);
  const bool created = held == board.records.end();
  BoardRecordRec rec = created ? BoardRecordRec{} : held->second;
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
  board.records.SetOrder(board.order);
  const BoardRecordRec& stored = board.records.Put(ownerId, std::move(rec));
  Changed();

  return ToRecord(board, stored, board.records.RankOf(stored));
}

void LocalServer::Core::DeleteRecord(const std::string& boardId, const std::string& ownerId) {
  auto& board = BoardOf(boardId);
  if (board.authoritative) {
    Fail(GrpcCode::PermissionDenied, "Leaderboard only allows authoritative submissions.");
  }
  if (!board.records.count(ownerId)) return;
  Touch({detail::RowKind::BoardRecord, boardId, ownerId, {}});
  board.records.Erase(ownerId);
  Changed();
}

std::optional<LeaderboardRecord> LocalServer::Core::CommitRecord(LocalServer& server, bool onlyOnABoardThere,
                                                                 const std::string& boardId, const std::string& ownerId,
                                                                 std::int64_t score, std::int64_t subscore,
                                                                 const std::string& metadata) {
  std::unique_lock lock(server.mutex_);
  Scope transaction(server, lock);
  Core& core = *server.core_;
  if (onlyOnABoardThere && core.data.boards.count(boardId) == 0) return std::nullopt;
  LeaderboardRecord record = core.WriteRecord(boardId, ownerId, score, subscore, metadata, true);
  // Whoever the commit wakes is woken once the lock is let go, not to block on it at once.
  const LetGo letGo(server, lock);
  transaction.Commit();
  server.AfterChange();
  return record;
}

LeaderboardRecord LocalServer::Core::WriteBoardRecord(LocalServer& server, const std::string& boardId,
                                                      LeaderboardSortOrder order, LeaderboardOperator op,
                                                      bool authoritative, const std::string& ownerId,
                                                      std::int64_t score, std::int64_t subscore,
                                                      const std::string& metadata) {
  // A board there: CreateLeaderboard would leave it as it is, and the write is the whole call.
  if (auto record = CommitRecord(server, true, boardId, ownerId, score, subscore, metadata)) {
    return *std::move(record);
  }
  // A missing one is made as its own commit, kept when the write after it is refused.
  server.CreateLeaderboard(boardId, order, op, authoritative);
  return server.AdminWriteLeaderboardRecord(boardId, ownerId, score, subscore, metadata);
}

LeaderboardRecord AdminWriteBoardRecord(LocalServer& server, const std::string& boardId, LeaderboardSortOrder order,
                                        LeaderboardOperator op, bool authoritative, const std::string& ownerId,
                                        std::int64_t score, std::int64_t subscore, const std::string& metadata) {
  return LocalServer::Core::WriteBoardRecord(server, boardId, order, op, authoritative, ownerId, score, subscore,
                                             metadata);
}

}  // namespace lv::services::gameserver
