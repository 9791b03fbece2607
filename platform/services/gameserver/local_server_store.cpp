#include "services/gameserver/local_server_store.hpp"

#include <boost/json.hpp>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json/strict_object.hpp"
#include "base/json/string_scan.hpp"
#include "services/gameserver/local_server_core.hpp"

namespace lv::services::gameserver::detail {

namespace json = boost::json;

namespace {

// ---------------------------------------------------------------- the chat history's rows

[[noreturn]] void StoreHistoryFault(const std::string& where, std::string_view what) {
  throw StateFileError(where + " " + std::string(what));
}

json::object StoreMessageJson(const IApiChannelMessage& m) {
  return {{"channel_id", m.ChannelId},   {"message_id", m.MessageId},   {"code", m.Code},
          {"sender_id", m.SenderId},     {"username", m.Username},      {"content", m.Content},
          {"create_time", m.CreateTime}, {"update_time", m.UpdateTime}, {"persistent", m.Persistent},
          {"room_name", m.RoomName},     {"group_id", m.GroupId},       {"user_id_one", m.UserIdOne},
          {"user_id_two", m.UserIdTwo}};
}

json::object StoreNotificationJson(const IApiNotification& n) {
  return {{"id", n.Id},          {"subject", n.Subject},       {"content", n.Content}, {"code", n.Code},
          {"sender_id", n.SenderId}, {"create_time", n.CreateTime}, {"persistent", n.Persistent}};
}

// The row's body as a JSON object; a StateFileError naming the row when it is not one.
// The row's body as a JSON object; a StateFileError naming the row when it is not one.
json::value StoreHistoryBody(std::string_view text, const std::string& where) {
  boost::system::error_code ec;
  json::value body = json::parse(text, ec);
  if (ec || !body.is_object()) throw StateFileError(where + " is not a JSON object");
  return body;
}

std::int32_t StoreCode(const lv::json::StrictObject& in) {
  const std::int64_t code = in.Int("code");
  if (code < INT32_MIN || code > INT32_MAX) in.Fail(in.Path("code"), "is out of range");
  return static_cast<std::int32_t>(code);
}

// True when the store is the one a close of this server left, checked at its open and written by
// it alone: the record names its present stamp and its log is empty (every commit is in the file).
// The characters a text of a flat body holds as they are: ASCII from the space up, but the quote
// and the backslash.
constexpr auto kFlatPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// A text of a flat body from after its opening quote to after its closing one, written from `into`
// on (never more than it reads) and `into` moved past it; false when the text holds what the flat
// reading leaves to the parser (a \u escape, a control character, a byte outside ASCII) or does
// not end.
bool StoreFlatText(const char*& from, const char* end, char*& into) {
  // Locals: a write through a char pointer may alias the references.
  const char* at = from;
  char* to = into;
  bool ended = false;
  while (true) {
    // Eight characters at a time while none of them is a quote, a backslash, a control character
    // or outside ASCII (the space written is the caller's, at least as long as what is left to read).
    lv::json::CopyPlainStringBytes(at, end, to, true);
    if (at == end) break;
    const char c = *at++;
    if (kFlatPlain[static_cast<unsigned char>(c)]) {
      *to++ = c;
      continue;
    }
    if (c == '"') {
      ended = true;
      break;
    }
    if (c != '\\' || at == end) break;
    const char escaped = *at++;
    switch (escaped) {
      case '"': *to++ = '"'; continue;
      case '\\': *to++ = '\\'; continue;
      case '/': *to++ = '/'; continue;
      case 'b': *to++ = '\b'; continue;
      case 'f': *to++ = '\f'; continue;
      case 'n': *to++ = '\n'; continue;
      case 'r': *to++ = '\r'; continue;
      case 't': *to++ = '\t'; continue;
      default: break;
    }
    break;
  }
  from = at;
  into = to;
  return ended;
}

// A body of the shape the store writes for a record with no list or object in it, read without
// the general parser: one object of texts, integers of up to 18 digits, true, false and null, with
// no space, no key given twice, nothing after it and every text as StoreFlatText reads it. Any
// other body gives nothing (the parser then reads it): what this gives is what the parser would.
std::optional<json::value> StoreParseFlatBody(std::string_view body, const json::storage_ptr& resource) {
  const char* at = body.data();
  const char* const end = at + body.size();
  if (at == end || *at++ != '{') return std::nullopt;
  json::object object(resource);
  // The texts read, each no longer than its part of the body.
  const std::unique_ptr<char[]> space(new char[body.size()]);
  if (at < end && *at == '}') {
    ++at;
  } else {
    while (true) {
      char* to = space.get();
      if (at == end || *at++ != '"' || !StoreFlatText(at, end, to)) return std::nullopt;
      const std::string_view key(space.get(), static_cast<std::size_t>(to - space.get()));
      if (at == end || *at++ != ':' || at == end || object.contains(key)) return std::nullopt;
      const char first = *at;
      if (first == '"') {
        ++at;
        char* const text = to;
        if (!StoreFlatText(at, end, to)) return std::nullopt;
        object.emplace(key, json::string(std::string_view(text, static_cast<std::size_t>(to - text)), resource));
      } else if (first == '-' || (first >= '0' && first <= '9')) {
        const bool negative = first == '-';
        if (negative) ++at;
        const char* digits = at;
        std::int64_t value = 0;
        for (; at < end && *at >= '0' && *at <= '9'; ++at) {
          if (at - digits < 18) value = value * 10 + (*at - '0');
        }
        const std::size_t count = static_cast<std::size_t>(at - digits);
        // No digit, a leading zero, a minus zero or a number that may not fit: the parser's.
        if (count == 0 || count > 18 || (*digits == '0' && (count > 1 || negative))) return std::nullopt;
        object.emplace(key, negative ? -value : value);
      } else if (body.substr(static_cast<std::size_t>(at - body.data()), 4) == "true") {
        at += 4;
        object.emplace(key, true);
      } else if (body.substr(static_cast<std::size_t>(at - body.data()), 5) == "false") {
        at += 5;
        object.emplace(key, false);
      } else if (body.substr(static_cast<std::size_t>(at - body.data()), 4) == "null") {
        at += 4;
        object.emplace(key, nullptr);
      } else {
        return std::nullopt;
      }
      if (at == end) return std::nullopt;
      const char next = *at++;
      if (next == '}') break;
      if (next != ',') return std::nullopt;
    }
  }
  if (at != end) return std::nullopt;
  return json::value(std::move(object));
}

// The row's body as a JSON object in `resource`; null when it is not one.
json::value StoreParseBody(json::parser& parser, json::storage_ptr resource, std::string_view text) {
  if (auto flat = StoreParseFlatBody(text, resource)) return std::move(*flat);
  parser.reset(std::move(resource));
  boost::system::error_code ec;
  parser.write(text.data(), text.size(), ec);
  if (ec) return nullptr;
  json::value value = parser.release();
  if (!value.is_object()) return nullptr;
  return value;
}

}  // namespace

std::string Store::MessageBody(const IApiChannelMessage& message) { return json::serialize(StoreMessageJson(message)); }

std::string Store::NotificationBody(const IApiNotification& notification) {
  return json::serialize(StoreNotificationJson(notification));
}

IApiChannelMessage Store::ReadMessageBody(std::string_view text, const std::string& where,
                                          std::string_view rowChannel) {
  const json::value body = StoreHistoryBody(text, where);
  const lv::json::StrictObject in(body, where, &StoreHistoryFault);
  IApiChannelMessage m;
  m.ChannelId = in.Str("channel_id");
  if (!rowChannel.empty() && m.ChannelId != rowChannel) in.Fail(in.Path("channel_id"), "is not its row's channel");
  if (m.ChannelId.empty()) in.Fail(in.Path("channel_id"), "is empty");
  m.MessageId = in.Str("message_id");
  if (m.MessageId.empty()) in.Fail(in.Path("message_id"), "is empty");
  m.Code = StoreCode(in);
  m.SenderId = in.Str("sender_id");
  m.Username = in.Str("username");
  m.Content = in.JsonObjectText("content");
  m.CreateTime = in.Str("create_time");
  m.UpdateTime = in.Str("update_time");
  m.Persistent = in.Bool("persistent");
  m.RoomName = in.Str("room_name");
  m.GroupId = in.Str("group_id");
  m.UserIdOne = in.Str("user_id_one");
  m.UserIdTwo = in.Str("user_id_two");
  return m;
}

IApiNotification Store::ReadNotificationBody(std::string_view text, const std::string& where) {
  const json::value body = StoreHistoryBody(text, where);
  const lv::json::StrictObject in(body, where, &StoreHistoryFault);
  IApiNotification n;
  n.Id = in.Str("id");
  if (n.Id.empty()) in.Fail(in.Path("id"), "is empty");
  n.Subject = in.Str("subject");
  n.Content = in.JsonObjectText("content");
  n.Code = StoreCode(in);
  n.SenderId = in.Str("sender_id");
  n.CreateTime = in.Str("create_time");
  n.Persistent = in.Bool("persistent");
  return n;
}

namespace {

// The bodies of the rows a write changes most (an object, an account), written straight into their
// text from the records' member lists with the escapes of json::serialize (the same bytes as
// AccountJson and StorageJson serialised), without copying the stored texts into an object first.
class BodyText {
 public:
  explicit BodyText(std::size_t expected) { text_.reserve(expected); }

  BodyText& Text(std::string_view name, std::string_view value) {
    Name(name);
    AppendText(value);
    return *this;
  }
  BodyText& Int(std::string_view name, std::int64_t value) {
    Name(name);
    text_ += std::to_string(value);
    return *this;
  }
  BodyText& Texts(std::string_view name, const std::vector<std::string>& values) {
    Name(name);
    text_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) text_ += ',';
      AppendText(values[i]);
    }
    text_ += ']';
    return *this;
  }
  std::string Done() && {
    text_ += '}';
    return std::move(text_);
  }

 private:
  void Name(std::string_view name) {
    text_ += text_.empty() ? "{\"" : ",\"";
    text_ += name;  // the members' own names, which need no escape
    text_ += "\":";
  }
  // The text as a JSON string, escaped by the serializer json::serialize uses (an escape may
  // take more room than the text: the serializer goes on where the room ran out).
  void AppendText(std::string_view value) {
    writer_.reset(json::string_view(value.data(), value.size()));
    while (!writer_.done()) {
      const std::size_t at = text_.size();
      const std::size_t room = value.size() + 64;
      text_.resize(at + room);
      text_.resize(at + writer_.read(text_.data() + at, room).size());
    }
  }

  std::string text_;
  json::serializer writer_;
};

std::string AccountBody(const AccountRec& a) {
  BodyText body(a.metadata.size() + a.wallet.size() + 512);
  AccountMembers(a, body);
  return std::move(body).Done();
}

std::string StorageBody(const StorageKey& k, const StorageRec& r) {
  BodyText body(r.value.size() + r.value.size() / 8 + k.collection.size() + k.key.size() + 256);
  StorageMembers(k, r, body);
  return std::move(body).Done();
}

}  // namespace

std::optional<std::string> Store::RowBody(const Data& data, const RowId& row, std::string* checked) {
  switch (row.kind) {
    case RowKind::Account:
      if (auto it = data.accounts.find(row.a); it != data.accounts.end()) {
        if (checked) *checked = it->second.wallet.str();
        return AccountBody(it->second);
      }
      break;
    case RowKind::Storage:
      if (auto it = data.storage.find({row.a, row.b, row.c}); it != data.storage.end()) {
        if (checked) *checked = it->second.version;
        return StorageBody(it->first, it->second);
      }
      break;
    case RowKind::Friend:
      if (auto list = data.friends.find(row.a); list != data.friends.end()) {
        if (auto it = list->second.find(row.b); it != list->second.end()) {
          return json::serialize(FriendJson(row.a, row.b, it->second));
        }
      }
      break;
    case RowKind::Group:
      if (auto it = data.groups.find(row.a); it != data.groups.end()) return json::serialize(GroupJson(it->second));
      break;
    case RowKind::Board:
      if (auto it = data.boards.find(row.a); it != data.boards.end()) return json::serialize(BoardJson(it->second));
      break;
    case RowKind::BoardRecord:
      if (auto board = data.boards.find(row.a); board != data.boards.end()) {
        if (auto it = board->second.records.find(row.b); it != board->second.records.end()) {
          return json::serialize(BoardRecordJson(it->second));
        }
      }
      break;
    case RowKind::Revoked:
      if (auto it = data.revoked.find(row.a); it != data.revoked.end()) return std::to_string(it->second);
      break;
  }
  return std::nullopt;
}

namespace {

// What a write over the value is checked against: an account's wallet, a storage object's version.
std::string CheckedOf(const RowValue& value) {
  if (const auto* account = std::get_if<AccountRec>(&value)) return account->wallet.str();
  if (const auto* storage = std::get_if<StorageRec>(&value)) return storage->version;
  return {};
}

}  // namespace

namespace {

// The body of a row's value as a journal entry holds it (nullopt: the row was not there).
std::optional<std::string> EntryBody(const JournalEntry& entry) {
  const RowId& row = entry.row;
  const RowValue& value = entry.old;
  if (const auto* account = std::get_if<AccountRec>(&value)) return AccountBody(*account);
  if (const auto* storage = std::get_if<StorageRec>(&value)) return StorageBody({row.a, row.b, row.c}, *storage);
  if (const auto* edge = std::get_if<FriendEdge>(&value)) return json::serialize(FriendJson(row.a, row.b, *edge));
  if (const auto* group = std::get_if<GroupRec>(&value)) return json::serialize(GroupJson(*group));
  if (const auto* board = std::get_if<BoardRec>(&value)) return json::serialize(BoardJson(*board));
  if (const auto* record = std::get_if<BoardRecordRec>(&value)) return json::serialize(BoardRecordJson(*record));
  if (const auto* expiry = std::get_if<std::int64_t>(&value)) return std::to_string(*expiry);
  return std::nullopt;
}

}  // namespace

PreparedCommit Store::Prepare(const Data& data, const RowChanges& rows,
                              const std::map<RowId, const JournalEntry*>& held) {
  PreparedCommit commit;
  commit.seq = data.seq;
  commit.rows.reserve(rows.size());
  for (const auto& [row, before] : rows) {
    PreparedRow& prepared = commit.rows.emplace_back(PreparedRow{row, before, std::nullopt, false, {}});
    // The row as the open transaction found it, or as the state has it now: its body and what a
    // later write of it is checked against (an account's wallet), from one look-up.
    if (const auto open = held.find(row); open != held.end()) {
      prepared.body = EntryBody(*open->second);
      prepared.checked = CheckedOf(open->second->old);
    } else {
      prepared.body = RowBody(data, row, &prepared.checked);
    }
    if (row.kind == RowKind::Account && before.existed) {
      prepared.walletMoves = !prepared.body || prepared.checked != before.wallet;
    }
  }
  return commit;
}

std::vector<RowId> Store::AllRows(const Data& data) {
  std::vector<RowId> rows;
  for (const auto& [id, account] : data.accounts) rows.push_back({RowKind::Account, id, {}, {}});
  for (const auto& [key, rec] : data.storage) rows.push_back({RowKind::Storage, key.collection, key.key, key.userId});
  for (const auto& [user, edges] : data.friends) {
    for (const auto& [other, edge] : edges) rows.push_back({RowKind::Friend, user, other, {}});
  }
  for (const auto& [id, group] : data.groups) rows.push_back({RowKind::Group, id, {}, {}});
  for (const auto& [id, board] : data.boards) {
    rows.push_back({RowKind::Board, id, {}, {}});
    for (const auto& [owner, record] : board.records) rows.push_back({RowKind::BoardRecord, id, owner, {}});
  }
  for (const auto& [token, expiry] : data.revoked) rows.push_back({RowKind::Revoked, token, {}, {}});
  return rows;
}

std::optional<std::uint64_t> Store::NextInSequence(std::string_view) { return std::nullopt; }

Data Store::Load() {
  try {
    // The object texts of a store unchanged since its close are those its run checked.
    DataReader reader(BodiesChecked());
    // The first fault of a record waits until every row is read: a row that is not a JSON object
    // (or a record naming no leaderboard) is told before it, as the state's whole document would
    // tell it. Records after a fault are not read.
    std::exception_ptr fault;
    const auto read = [&](auto&& step) {
      if (fault) return;
      try {
        step();
      } catch (const StateFileError&) {
        fault = std::current_exception();
      }
    };
    {
      std::optional<std::string> secret;
      std::uint64_t seq = 0;
      const std::unique_ptr<Rows> settings = Select("SELECT name, value FROM settings");
      while (settings->Next()) {
        const std::string name(settings->Text(0));
        const std::string value(settings->Text(1));
        if (name == "secret") secret = value;
        if (name == "seq") {
          try {
            seq = std::stoull(value);
            SeqRead(seq);
          } catch (const std::exception&) {
            throw StateFileError("store " + Name() + ": the setting seq is not a count");
          }
        }
      }
      read([&] {
        if (secret) reader.Secret(*secret);
        reader.Seq(seq);
      });
    }
    // Each body is parsed into a document of its own, in space kept from row to row, and read into
    // its record at once.
    json::parser parser;
    std::vector<unsigned char> space(64 * 1024);
    auto rows = [&](const char* sql, const char* table, auto&& record) {
      const std::unique_ptr<Rows> select = Select(sql);
      for (std::size_t index = 0; select->Next(); ++index) {
        json::monotonic_resource resource(space.data(), space.size());
        const json::value body = StoreParseBody(parser, &resource, select->Text(1));
        if (body.is_null()) {
          throw StateFileError("store " + Name() + ": the row " + std::string(table) + " " +
                               std::string(select->Text(0)) + " is not a JSON object");
        }
        read([&] { record(body, index); });
      }
    };
    rows("SELECT id, body FROM accounts ORDER BY id", "accounts",
         [&](const json::value& body, std::size_t index) { reader.Account(body, index); });
    rows("SELECT collection || '/' || key || '/' || user_id, body FROM storage", "storage",
         [&](const json::value& body, std::size_t index) { reader.Storage(body, index); });
    rows("SELECT user_id || '/' || other_id, body FROM friends", "friends",
         [&](const json::value& body, std::size_t index) { reader.Friend(body, index); });
    rows("SELECT id, body FROM user_groups", "user_groups",
         [&](const json::value& body, std::size_t index) { reader.Group(body, index); });
    // The boards are read once their records are in them.
    json::array boards;
    rows("SELECT id, body FROM leaderboards", "leaderboards",
         [&](const json::value& body, std::size_t) { boards.push_back(body); });
    std::map<std::string, std::size_t> boardAt;
    for (std::size_t i = 0; i < boards.size(); ++i) {
      auto& board = boards[i].as_object();
      board["records"] = json::array();
      if (const auto* id = board.if_contains("id"); id && id->is_string()) boardAt[std::string(id->get_string())] = i;
    }
    {
      const std::unique_ptr<Rows> records = Select("SELECT board_id, owner_id, body FROM leaderboard_records");
      while (records->Next()) {
        const std::string board(records->Text(0));
        const std::string where = "leaderboard_records " + board + "/" + std::string(records->Text(1));
        auto at = boardAt.find(board);
        if (at == boardAt.end()) {
          throw StateFileError("store " + Name() + ": the row " + where + " names no leaderboard");
        }
        json::monotonic_resource resource(space.data(), space.size());
        const json::value body = StoreParseBody(parser, &resource, records->Text(2));
        if (body.is_null()) throw StateFileError("store " + Name() + ": the row " + where + " is not a JSON object");
        boards[at->second].as_object()["records"].as_array().push_back(body);
      }
    }
    for (std::size_t i = 0; i < boards.size(); ++i) read([&] { reader.Board(boards[i], i); });
    {
      const std::unique_ptr<Rows> select = Select("SELECT token_id, expiry FROM revoked");
      while (select->Next()) {
        const std::string token(select->Text(0));
        const std::int64_t expiry = select->Int(1);
        read([&] { reader.Revoked(token, expiry); });
      }
    }
    if (fault) {
      try {
        std::rethrow_exception(fault);
      } catch (const StateFileError& e) {
        throw StateFileError("store " + Name() + ": " + e.what());
      }
    }
    return reader.Finish();
  } catch (...) {
    Rethrow("read");
    throw;  // (Rethrow never returns)
  }
}

std::optional<std::vector<JournalEntry>> Store::ReadChanges() {
  try {
    std::optional<std::vector<ChangedRow>> rows = ChangedRows();
    if (!rows) return std::nullopt;
    ChangesTaken();
    return EntriesOf(*rows);
  } catch (...) {
    Rethrow("read");
    throw;  // (Rethrow never returns)
  }
}

std::optional<std::vector<JournalEntry>> Store::ReadChangesApart(const std::function<bool(const RowId&)>& pending) {
  try {
    std::optional<std::vector<ChangedRow>> rows = ChangedRowsApart();
    if (!rows) return std::nullopt;
    for (const ChangedRow& changed : *rows) {
      if (pending(changed.row)) return std::nullopt;
    }
    ChangesTaken();
    return EntriesOf(*rows);
  } catch (...) {
    Rethrow("read");
    throw;  // (Rethrow never returns)
  }
}

std::vector<JournalEntry> Store::EntriesOf(std::vector<ChangedRow>& rows) {
  std::vector<JournalEntry> changes;
  json::parser parser;
  for (ChangedRow& changed : rows) {
    RowId& row = changed.row;
    const std::optional<std::string>& text = changed.body;
    RowValue value;
    if (text && row.kind == RowKind::Revoked) {
      try {
        value = static_cast<std::int64_t>(std::stoll(*text));
      } catch (const std::exception&) {
        throw StateFileError("store " + Name() + ": the row revoked " + row.a + " is not an expiry");
      }
    } else if (text) {
      json::value body = StoreParseBody(parser, {}, *text);
      if (body.is_null()) {
        throw StateFileError("store " + Name() + ": a changed row of " + row.a + " is not a JSON object");
      }
      // Each row is read as the start reads it, by a reader of its own that leaves the accounts
      // it names to their own rows.
      DataReader reader(false, true);
      switch (row.kind) {
        case RowKind::Account:
          reader.Account(body, 0);
          break;
        case RowKind::Storage:
          reader.Storage(body, 0);
          break;
        case RowKind::Friend:
          reader.Friend(body, 0);
          break;
        case RowKind::Group:
          reader.Group(body, 0);
          break;
        case RowKind::Board:
          body.as_object()["records"] = json::array();
          reader.Board(body, 0);
          break;
        case RowKind::BoardRecord:
          // A record is read in a board of its own, whose other fields are not this row's.
          reader.Board(json::object{{"id", row.a},
                                    {"sort_order", 0},
                                    {"operator", 0},
                                    {"authoritative", false},
                                    {"create_time", 0},
                                    {"records", json::array{body}}},
                       0);
          break;
        case RowKind::Revoked:
          break;
      }
      Data read = reader.Finish();
      switch (row.kind) {
        case RowKind::Account:
          if (!read.accounts.empty()) value = std::move(read.accounts.begin()->second);
          break;
        case RowKind::Storage:
          if (!read.storage.empty()) value = std::move(read.storage.begin()->second);
          break;
        case RowKind::Friend:
          if (!read.friends.empty() && !read.friends.begin()->second.empty()) {
            value = read.friends.begin()->second.begin()->second;
          }
          break;
        case RowKind::Group:
          if (!read.groups.empty()) value = std::move(read.groups.begin()->second);
          break;
        case RowKind::Board:
          if (!read.boards.empty()) value = std::move(read.boards.begin()->second);
          break;
        case RowKind::BoardRecord:
          if (!read.boards.empty() && !read.boards.begin()->second.records.empty()) {
            value = read.boards.begin()->second.records.begin()->second;
          }
          break;
        case RowKind::Revoked:
          break;
      }
    }
    changes.push_back({std::move(row), std::move(value)});
  }
  return changes;
}

KeptHistory Store::LoadHistory() {
  try {
    KeptHistory kept;
    try {
      const std::unique_ptr<Rows> messages = Select("SELECT seq, channel_id, body FROM channel_messages ORDER BY seq");
      while (messages->Next()) {
        const std::int64_t seq = messages->Int(0);
        const std::string where = "the row channel_messages " + std::to_string(seq);
        if (seq <= 0) throw StateFileError(where + " is at no place");
        IApiChannelMessage m = ReadMessageBody(messages->Text(2), where, messages->Text(1));
        kept.messages.push_back({static_cast<std::uint64_t>(seq), std::move(m)});
      }
      const std::unique_ptr<Rows> notifications = Select("SELECT seq, user_id, body FROM notifications ORDER BY seq");
      while (notifications->Next()) {
        const std::int64_t seq = notifications->Int(0);
        const std::string where = "the row notifications " + std::to_string(seq);
        if (seq <= 0) throw StateFileError(where + " is at no place");
        IApiNotification n = ReadNotificationBody(notifications->Text(2), where);
        std::string userId(notifications->Text(1));
        if (userId.empty()) throw StateFileError(where + " names no player");
        kept.notifications.push_back({static_cast<std::uint64_t>(seq), std::move(userId), std::move(n)});
      }
    } catch (const StateFileError& e) {
      throw StateFileError("store " + Name() + ": " + e.what());
    }
    return kept;
  } catch (...) {
    Rethrow("read");
    throw;  // (Rethrow never returns)
  }
}

}  // namespace lv::services::gameserver::detail
