// LocalServer's state file: the whole state as one JSON document, written atomically and checked
// member by member when read back, so a damaged file is refused instead of half loaded.
#include <boost/json.hpp>


#include <algorithm>
#include <utility>

#include "base/json/strict_object.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "services/gameserver/local_server_core.hpp"

namespace lv::services::gameserver {

namespace json = boost::json;
using namespace detail;

namespace {

// DataToJson writes this number and DataFromJson compares it for equality, so raising it makes the
// reader refuse files saved under the former number unless it is taught both.
constexpr std::int64_t kFormat = 1;

// ---------------------------------------------------------------- writing

json::array StringArray(const std::vector<std::string>& values) {
  json::array a;
  for (auto& v : values) a.emplace_back(v);
  return a;
}

// A record's members (AccountMembers, StorageMembers) as a JSON object, in their order.
class ObjectMembers {
 public:
  // Returns the builder so that calls can be chained. A name already present keeps its first
  // value, because emplace does not overwrite.
  ObjectMembers& Text(std::string_view name, std::string_view value) {
    object_.emplace(name, value);
    return *this;
  }
  ObjectMembers& Int(std::string_view name, std::int64_t value) {
    object_.emplace(name, value);
    return *this;
  }
  ObjectMembers& Texts(std::string_view name, const std::vector<std::string>& values) {
    object_.emplace(name, StringArray(values));
    return *this;
  }
  // Callable only on an rvalue (hence std::move(members).Done() below), as it moves the object out
  // and leaves the builder spent.
  json::object Done() && { return std::move(object_); }

 private:
  json::object object_;
};

// ---------------------------------------------------------------- reading

[[noreturn]] void Bad(const std::string& where, std::string_view what) {
  // The member's path and a verb phrase make one sentence: Bad("state.secret", "is not a key")
  // gives "invalid state file: state.secret is not a key". Callers count on it not returning and
  // go on without an else.
  throw StateFileError("invalid state file: " + where + " " + std::string(what));
}

// Every member of the file is read strictly; a fault is a StateFileError naming the member.
class In : public lv::json::StrictObject {
 public:
  In(const json::value& v, std::string where) : StrictObject(v, std::move(where), &Bad) {}
};

std::string Item(const std::string& list, std::size_t i) { return In::Item(list, i); }

// Adds key -> value to one of the lookup indexes, which the file does not hold and which are
// rebuilt from the rows. A key already there is refused whoever holds it, so a device id listed
// twice by one account fails as well.
template <class Map>
void Unique(Map& index, const std::string& key, const std::string& value,
            const std::string& where) {
  if (!index.emplace(key, value).second) Bad(where, "repeats a unique value");
}

// Reverses token::Hex for the signing key. Odd lengths, uppercase digits and other characters give
// nullopt; an empty text gives an empty string, which the caller has to test for itself.
std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "4a" gives 4 * 16 + 10 = 74; the highest pair, "ff", gives 255, so a pair always fits one
    // byte.
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// Owner-only: the file holds the key the server signs tokens with.
void WriteAtomically(const std::filesystem::path& path, const std::string& text) {
  try {
    engine::File::WriteAllText(path, text, engine::FileAccess::OwnerOnly);
  } catch (const std::filesystem::filesystem_error& e) {
    // Turns the file layer's error into the one exception type this file reports faults with, and
    // adds the path. Exceptions of other types pass through unchanged.
    throw StateFileError("cannot write state file " + path.string() + ": " + e.code().message());
  }
}

// Replaces each text that is not UTF-8 (member names too) by its sanitized form, so a file an
// older server wrote with such text still loads; returns how many texts were replaced.
std::size_t SanitizeTexts(json::value& v) {
  // Works depth first and counts each replaced string value and each replaced member name as one;
  // numbers, booleans and null are left alone.
  std::size_t replaced = 0;
  if (v.is_string()) {
    if (!IsValidUtf8(v.get_string())) {
      v = SanitizeUtf8(v.get_string());
      ++replaced;
    }
  } else if (v.is_array()) {
    for (auto& item : v.get_array()) replaced += SanitizeTexts(item);
  } else if (v.is_object()) {
    auto& o = v.get_object();
    // Bad names are only noted during this pass: a member cannot be renamed in place, and adding
    // members while iterating would upset the loop.
    bool badKey = false;
    for (auto& [key, item] : o) {
      badKey = badKey || !IsValidUtf8(key);
      replaced += SanitizeTexts(item);
    }
    if (badKey) {
      // Rebuilt in the same order, with the values already cleaned by the loop above. Names that
      // become equal once cleaned share one member, and the later value stays.
      json::object fixed;
      for (auto& [key, item] : o) {
        if (!IsValidUtf8(key)) ++replaced;
        fixed[SanitizeUtf8(key)] = std::move(item);
      }
      o = std::move(fixed);
    }
  }
  return replaced;
}

}  // namespace

namespace detail {

// AccountMembers supplies the names and values, and DataReader::Account looks them up by name, so
// a member renamed on one side must be renamed on the other.
json::object AccountJson(const AccountRec& a) {
  ObjectMembers members;
  AccountMembers(a, members);
  return std::move(members).Done();
}

// Key and record go into one flat object; DataReader::Storage splits them again into a StorageKey
// and a StorageRec.
json::object StorageJson(const StorageKey& k, const StorageRec& r) {
  ObjectMembers members;
  StorageMembers(k, r, members);
  return std::move(members).Done();
}

// One object for one direction of a link, from user to other. The state is stored as the enum's
// number, so renumbering FriendState would change the meaning of files already saved.
json::object FriendJson(const std::string& user, const std::string& other, const FriendEdge& e) {
  return {{"user_id", user},
          {"other_id", other},
          {"state", static_cast<int>(e.state)},
          {"update_time", e.updateTime},
          {"seq", e.seq}};
}

// Members are nested in their group, each with its user id, since in memory that id is the map's
// key and not part of the record.
json::object GroupJson(const GroupRec& g) {
  json::array members;
  for (auto& [user, m] : g.members) {
    members.push_back(json::object{{"user_id", user},
                                   {"state", static_cast<int>(m.state)},
                                   {"update_time", m.updateTime},
                                   {"seq", m.seq}});
  }
  return {{"id", g.id},
          {"creator_id", g.creatorId},
          {"name", g.name},
          {"description", g.description},
          {"lang_tag", g.langTag},
          {"metadata", g.metadata},
          {"avatar_url", g.avatarUrl},
          {"open", g.open},
          {"max_count", g.maxCount},
          {"create_time", g.createTime},
          {"update_time", g.updateTime},
          {"members", std::move(members)},
          {"kind", g.kind}};
}

// The board's own fields without its records, which DataToJson adds to the returned object under
// "records".
json::object BoardJson(const BoardRec& b) {
  return {{"id", b.id},
          {"sort_order", static_cast<int>(b.order)},
          {"operator", static_cast<int>(b.op)},
          {"authoritative", b.authoritative},
          {"create_time", b.createTime}};
}

json::object BoardRecordJson(const BoardRecordRec& r) {
  return {{"owner_id", r.ownerId},
          {"username", r.username},
          {"score", r.score},
          {"subscore", r.subscore},
          {"num_score", r.numScore},
          {"metadata", r.metadata},
          {"create_time", r.createTime},
          {"update_time", r.updateTime},
          {"seq", r.seq}};
}

// Builds the whole document from the rows. The indexes by custom id, device id, username and group
// name are not written, as the reader derives them again. The caller must keep data from changing
// meanwhile.
json::value DataToJson(const Data& data) {
  json::object root;
  root["format"] = kFormat;
  // A key that came from the settings stays out of the file; a load then finds no secret and keeps
  // the key of the running server. Hex keeps arbitrary key bytes valid as JSON text.
  if (!data.secretFromSettings) root["secret"] = token::Hex(data.secret);
  root["seq"] = data.seq;

  json::array accounts;
  for (auto& [id, a] : data.accounts) accounts.push_back(AccountJson(a));
  root["accounts"] = std::move(accounts);

  json::array storage;
  for (auto& [k, r] : data.storage) storage.push_back(StorageJson(k, r));
  root["storage"] = std::move(storage);

  json::array friends;
  for (auto& [user, edges] : data.friends) {
    // The nested maps become one flat list, so a user whose edge map is empty leaves no trace in
    // the file.
    for (auto& [other, e] : edges) friends.push_back(FriendJson(user, other, e));
  }
  root["friends"] = std::move(friends);

  json::array groups;
  for (auto& [id, g] : data.groups) groups.push_back(GroupJson(g));
  root["groups"] = std::move(groups);

  json::array boards;
  for (auto& [id, b] : data.boards) {
    json::object board = BoardJson(b);
    json::array records;
    for (auto& [owner, r] : b.records) records.push_back(BoardRecordJson(r));
    board["records"] = std::move(records);
    boards.push_back(std::move(board));
  }
  root["leaderboards"] = std::move(boards);

  json::array revoked;
  for (auto& [tid, exp] : data.revoked)
    revoked.push_back(json::object{{"token_id", tid}, {"expiry", exp}});
  root["revoked"] = std::move(revoked);
  return root;
}

void DataReader::Secret(std::string_view hex) {
  auto bytes = Unhex(hex);
  // The empty text passes Unhex, hence the second test. Bad does not return, so bytes holds a
  // value on the next line.
  if (!bytes || bytes->empty()) Bad("state.secret", "is not a key");
  data_.secret = *bytes;
}

// Used for the members whose string is itself JSON (metadata, wallet, a storage value). With
// objectTextsChecked_ set, the string is taken as it stands.
std::string DataReader::ObjectText(const lv::json::StrictObject& in, std::string_view key) const {
  return objectTextsChecked_ ? in.Str(key) : in.JsonObjectText(key);
}

// Looks in the accounts read so far, so they must all be in before friends and groups are read.
// usersElsewhere_ turns the check off.
void DataReader::RequireUser(const std::string& id, const std::string& where) const {
  if (!usersElsewhere_ && !data_.accounts.count(id)) Bad(where, "names no account");
}

void DataReader::Account(const json::value& value, std::size_t i) {
  In in(value, Item("state.accounts", i));
  AccountRec a;
  a.id = in.Str("id");
  if (!IsUuid(a.id)) Bad(in.Path("id"), "is not an id");
  a.username = in.Str("username");
  if (a.username.empty()) Bad(in.Path("username"), "is empty");
  a.displayName = in.Str("display_name");
  a.avatarUrl = in.Str("avatar_url");
  a.langTag = in.Str("lang_tag");
  a.location = in.Str("location");
  a.timezone = in.Str("timezone");
  a.metadata = ObjectText(in, "metadata");
  a.wallet = ObjectText(in, "wallet");
  a.customId = in.Str("custom_id");
  for (auto& d : in.Array("device_ids")) {
    // The type is tested first, as as_string on another kind would throw boost's own exception
    // instead of a StateFileError.
    if (!d.is_string() || d.as_string().empty()) Bad(in.Path("device_ids"), "holds a bad id");
    a.deviceIds.emplace_back(d.as_string());
  }
  a.createTime = in.Int("create_time");
  a.updateTime = in.Int("update_time");
  a.disableTime = in.Int("disable_time");
  // An account need not have a custom id. Indexing the empty one would make the second account
  // without it look like a repeat.
  if (!a.customId.empty()) Unique(data_.byCustomId, a.customId, a.id, in.Path("custom_id"));
  for (auto& d : a.deviceIds) Unique(data_.byDeviceId, d, a.id, in.Path("device_ids"));
  Unique(data_.byUsername, a.username, a.id, in.Path("username"));
  // Copied out so that the key does not depend on the record moved in the same call. The indexes
  // above are filled earlier because they read the record's fields.
  std::string id = a.id;
  if (!data_.accounts.emplace(std::move(id), std::move(a)).second) Bad(in.Path("id"), "repeats an account");
}

void DataReader::Storage(const json::value& value, std::size_t i) {
  In in(value, Item("state.storage", i));
  StorageKey key{in.Str("collection"), in.Str("key"), in.Str("user_id")};
  // An empty user_id is accepted, and one that is given is not looked up among the accounts.
  if (key.collection.empty() || key.key.empty()) Bad(in.Where(), "has no collection or key");
  StorageRec r;
  r.value = ObjectText(in, "value");
  r.version = in.Str("version");
  r.read = in.IntIn("read", kStorageNoRead, kStoragePublicRead);
  r.write = in.IntIn("write", kStorageNoWrite, kStorageOwnerWrite);
  r.createTime = in.Int("create_time");
  r.updateTime = in.Int("update_time");
  if (!data_.storage.emplace(std::move(key), std::move(r)).second) Bad(in.Where(), "repeats an object");
}

void DataReader::Friend(const json::value& value, std::size_t i) {
  In in(value, Item("state.friends", i));
  auto user = in.Str("user_id"), other = in.Str("other_id");
  RequireUser(user, in.Path("user_id"));
  RequireUser(other, in.Path("other_id"));
  if (user == other) Bad(in.Where(), "links a user to itself");
  FriendEdge e{static_cast<FriendState>(in.IntIn("state", 0, 3)), in.Int("update_time"), in.Count("seq")};
  // Keeps the final number at or above those the rows carry: with 10 in the file's own "seq" and
  // 14 on an edge, Finish stores 14.
  seq_ = std::max(seq_, e.seq);
  // Only this direction is recorded; the opposite edge is an entry of its own and is not asked for
  // here.
  if (!data_.friends[user].emplace(other, e).second) Bad(in.Where(), "repeats an edge");
}

void DataReader::Group(const json::value& value, std::size_t i) {
  In in(value, Item("state.groups", i));
  GroupRec g;
  g.id = in.Str("id");
  if (!IsUuid(g.id)) Bad(in.Path("id"), "is not an id");
  g.creatorId = in.Str("creator_id");
  g.name = in.Str("name");
  if (g.name.empty()) Bad(in.Path("name"), "is empty");
  g.description = in.Str("description");
  g.langTag = in.Str("lang_tag");
  g.metadata = ObjectText(in, "metadata");
  g.avatarUrl = in.Str("avatar_url");
  g.open = in.Bool("open");
  // Read as 64 bits and checked before narrowing: 4294967297 would otherwise turn into 1 and pass
  // for a valid size.
  auto maxCount = in.Int("max_count");
  if (maxCount < 1 || maxCount > INT32_MAX) Bad(in.Path("max_count"), "is out of range");
  g.maxCount = static_cast<std::int32_t>(maxCount);
  g.createTime = in.Int("create_time");
  g.updateTime = in.Int("update_time");
  // The one optional member of a group: a file without it loads, and the group keeps GroupRec's
  // default kind.
  if (value.as_object().contains("kind")) g.kind = in.Str("kind");
  const auto& members = in.Array("members");
  for (std::size_t j = 0; j < members.size(); ++j) {
    In m(members[j], Item(in.Path("members"), j));
    auto user = m.Str("user_id");
    RequireUser(user, m.Path("user_id"));
    MemberRec rec{static_cast<GroupUserState>(m.IntIn("state", 0, 3)), m.Int("update_time"), m.Count("seq")};
    seq_ = std::max(seq_, rec.seq);
    if (!g.members.emplace(user, rec).second) Bad(m.Where(), "repeats a member");
  }
  // Must come before the move below, which empties g. Two groups of the same name are refused even
  // when their ids differ.
  Unique(data_.byGroupName, g.name, g.id, in.Path("name"));
  if (!data_.groups.emplace(g.id, std::move(g)).second) Bad(in.Path("id"), "repeats a group");
}

void DataReader::Board(const json::value& value, std::size_t i) {
  In in(value, Item("state.leaderboards", i));
  BoardRec b;
  b.id = in.Str("id");
  if (b.id.empty()) Bad(in.Path("id"), "is empty");
  b.order = static_cast<LeaderboardSortOrder>(in.IntIn("sort_order", 0, 1));
  b.op = static_cast<LeaderboardOperator>(in.IntIn("operator", 0, 2));
  b.authoritative = in.Bool("authoritative");
  b.createTime = in.Int("create_time");
  // Set while the list is still empty, so that the records go in under this board's own sort
  // order.
  b.records.SetOrder(b.order);
  const auto& records = in.Array("records");
  for (std::size_t j = 0; j < records.size(); ++j) {
    In r(records[j], Item(in.Path("records"), j));
    BoardRecordRec rec;
    rec.ownerId = r.Str("owner_id");
    // The owner must have the form of an id but need not be among the accounts, unlike a friend or
    // a group member.
    if (!IsUuid(rec.ownerId)) Bad(r.Path("owner_id"), "is not an id");
    rec.username = r.Str("username");
    rec.score = r.Int("score");
    rec.subscore = r.Int("subscore");
    auto numScore = r.Int("num_score");
    // Zero is allowed here, whereas a group's max_count starts at 1; the upper bound again guards
    // the cast to 32 bits.
    if (numScore < 0 || numScore > INT32_MAX) Bad(r.Path("num_score"), "is out of range");
    rec.numScore = static_cast<std::int32_t>(numScore);
    rec.metadata = ObjectText(r, "metadata");
    rec.createTime = r.Int("create_time");
    rec.updateTime = r.Int("update_time");
    rec.seq = r.Count("seq");
    seq_ = std::max(seq_, rec.seq);
    if (!b.records.Insert(rec.ownerId, rec)) Bad(r.Where(), "repeats an owner");
  }
  if (!data_.boards.emplace(b.id, std::move(b)).second) Bad(in.Path("id"), "repeats a board");
}

// A token listed twice is not a fault, unlike the repeats refused for the other rows: the later
// expiry replaces the earlier.
void DataReader::Revoked(const std::string& token, std::int64_t expiry) { data_.revoked[token] = expiry; }

// The last call on a reader: it stores the highest sequence number met and moves the data out.
Data DataReader::Finish() {
  data_.seq = seq_;
  return std::move(data_);
}

// Rows are collected in a local reader, so a fault anywhere throws the partial state away and the
// caller gets either the whole of it or an exception.
Data DataFromJson(const json::value& value) {
  In root(value, "state");
  // Checked before the other members, so a file of another format is reported as such and not by
  // whichever member happens to differ.
  if (root.Int("format") != kFormat) Bad("state.format", "is not a known format");
  const json::value* secret = value.as_object().if_contains("secret");
  // The secret may be absent but not of another type; get_string below does not check the type
  // itself.
  if (secret && !secret->is_string()) Bad("state.secret", "is not a key");
  DataReader reader;
  if (secret) reader.Secret(secret->get_string());
  // The file's own number goes in ahead of the rows, which then raise it where one carries a
  // higher number.
  reader.Seq(root.Count("seq"));
  const auto& accounts = root.Array("accounts");
  // Accounts come first because RequireUser checks friends and group members against them; the
  // order of members in the file itself does not matter.
  for (std::size_t i = 0; i < accounts.size(); ++i) reader.Account(accounts[i], i);
  const auto& storage = root.Array("storage");
  for (std::size_t i = 0; i < storage.size(); ++i) reader.Storage(storage[i], i);
  const auto& friends = root.Array("friends");
  for (std::size_t i = 0; i < friends.size(); ++i) reader.Friend(friends[i], i);
  const auto& groups = root.Array("groups");
  for (std::size_t i = 0; i < groups.size(); ++i) reader.Group(groups[i], i);
  const auto& boards = root.Array("leaderboards");
  for (std::size_t i = 0; i < boards.size(); ++i) reader.Board(boards[i], i);
  const auto& revoked = root.Array("revoked");
  for (std::size_t i = 0; i < revoked.size(); ++i) {
    In in(revoked[i], Item("state.revoked", i));
    reader.Revoked(in.Str("token_id"), in.Int("expiry"));
  }
  return reader.Finish();
}

// Reads the live state, so the server's lock must be held, as SaveToFile does.
std::string StateText(const LocalServer::Core& core) { return json::serialize(DataToJson(core.data)); }

void WriteStateText(const std::filesystem::path& path, const std::string& text) {
  // A text the reader would refuse never replaces a file that reads.
  if (!IsValidUtf8(text)) {
    throw StateFileError("state file " + path.string() + " not written: it holds text that is not UTF-8");
  }
  WriteAtomically(path, text);
}

}  // namespace detail

void LocalServer::SaveToFile(const std::filesystem::path& path) const {
  std::string text;
  {
    // Held only while the text is made; checking it and writing it to disk go on without blocking
    // requests.
    std::lock_guard lock(mutex_);
    text = StateText(*core_);
  }
  WriteStateText(path, text);
}

namespace detail {

// Returns nullopt only when there is no file. One that is there but cannot be read, parsed or
// accepted raises StateFileError, so it is not mistaken for a first start.
std::optional<Data> ReadStateFile(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    // exists is also false when status itself failed, for example for lack of access rights; ec
    // tells that case from a file that is simply not there.
    if (ec && ec != std::errc::no_such_file_or_directory) {
      throw StateFileError("cannot read state file " + path.string() + ": " + ec.message());
    }
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    throw StateFileError("state file " + path.string() + " is a folder, not a file");
  }
  Bytes bytes;
  try {
    bytes = engine::File::ReadAllBytes(path);
  } catch (const std::filesystem::filesystem_error& e) {
    throw StateFileError("cannot read state file " + path.string() + ": " + e.code().message());
  }
  boost::system::error_code parseError;
  json::parse_options lenient;
  lenient.allow_invalid_utf8 = true;  // replaced below; what else is wrong is still refused
  // The error_code overload reports bad syntax through parseError instead of throwing. An empty
  // file is an error too, not an empty state.
  auto value = json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), parseError,
                           {}, lenient);
  if (parseError) {
    throw StateFileError("state file " + path.string() +
                         " is not valid JSON: " + parseError.message());
  }
  // Runs before the member checks, which thus see the replaced text: two usernames that differ
  // only in their bad bytes can come out equal, and the file is then refused for the repeat.
  if (auto replaced = SanitizeTexts(value)) {
    engine::Debug::LogWarning("LocalServer: state file " + path.string() + " held " +
                              std::to_string(replaced) +
                              " text(s) that are not UTF-8; their bad bytes read as U+FFFD");
  }
  try {
    return DataFromJson(value);
  } catch (const StateFileError& e) {
    // DataFromJson knows only member paths, so the file's name is put in front here.
    throw StateFileError(path.string() + ": " + e.what());
  }
}

}  // namespace detail

bool LocalServer::LoadFromFile(const std::filesystem::path& path) {
  // Read and checked before the lock is taken: a slow disk holds up no request, and a missing or
  // refused file leaves the running state untouched.
  std::optional<Data> loaded = ReadStateFile(path);
  if (!loaded) return false;
  std::unique_lock lock(mutex_);
  // Waits until no transaction is open and no commit is left to write: their journal entries refer
  // to rows of the state about to be replaced.
  AwaitQuiet(lock);
  PassTurn();  // the turn it was woken with goes on once the lock is let go
  if (core_->data.secretFromSettings) {
    loaded->secret = core_->data.secret;
    // The flag must travel with the key, or the next save would write the configured key into the
    // file.
    loaded->secretFromSettings = true;
  } else if (loaded->secret.empty()) {
    loaded->secret = core_->data.secret;  // saved under a configured key: keep this run's own
  }
  // The store takes the loaded state whole, in one transaction, before the server does.
  if (core_->store) core_->store->WriteAll(*loaded);
  // Reached only if the store, when there is one, accepted the state: when WriteAll throws, the
  // server goes on with what it held.
  core_->data = std::move(*loaded);
  core_->dirty = true;
  AfterChange();
  return true;
}

}  // namespace lv::services::gameserver
