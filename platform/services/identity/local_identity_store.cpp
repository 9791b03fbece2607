// LocalIdentityService's records as JSON: one user's record and this device's signed-in user (the
// rows of the store), and the store file of earlier versions (the whole state as one document),
// each checked member by member when read back so that a damaged one is refused whole.
#include <boost/json.hpp>
#include <set>
#include <stdexcept>

#include "base/json/strict_object.hpp"
#include "engine/file_io.hpp"
#include "services/identity/local_identity_core.hpp"

namespace lv::services::identity::detail {

namespace {

namespace json = boost::json;

constexpr std::int64_t kFormat = 1;

json::array ProvidersJson(const std::vector<UserInfo>& providers) {
  json::array a;
  for (const auto& p : providers) {
    a.push_back(json::object{{"providerId", p.ProviderId},
                             {"userId", p.UserId},
                             {"displayName", p.DisplayName},
                             {"email", p.Email}});
  }
  return a;
}

[[noreturn]] void Bad(const std::string& where, std::string_view what) {
  throw std::runtime_error(where + " " + std::string(what));
}

// Reads the members of one object, naming the member in every fault.
using In = lv::json::StrictObject;

std::vector<UserInfo> ReadProviders(const In& in, const std::string& where) {
  std::vector<UserInfo> providers;
  const auto& list = in.Array("providers");
  for (std::size_t i = 0; i < list.size(); ++i) {
    In p(list[i], where + ".providers[" + std::to_string(i) + "]");
    UserInfo info{p.Str("providerId"), p.Str("userId"), p.Str("displayName"), p.Str("email")};
    if (info.ProviderId.empty() || info.UserId.empty())
      Bad(p.Path("providerId"), "names no provider account");
    providers.push_back(std::move(info));
  }
  return providers;
}

json::object UserObject(const LocalUserRecord& u) {
  return json::object{{"id", u.userId},
                      {"anonymous", u.anonymous},
                      {"disabled", u.disabled},
                      {"createdAt", u.createdAt},
                      {"providers", ProvidersJson(u.providers)}};
}

LocalUserRecord ReadUser(const json::value& value, const std::string& where) {
  In u(value, where);
  LocalUserRecord record;
  record.userId = u.Str("id");
  if (record.userId.empty()) Bad(u.Path("id"), "is empty");
  record.anonymous = u.Bool("anonymous");
  record.disabled = u.Bool("disabled");
  record.createdAt = u.Int("createdAt");
  record.providers = ReadProviders(u, where);
  return record;
}

json::object ClientUserObject(const ClientUser& c) {
  return json::object{{"id", c.userId}, {"anonymous", c.anonymous}, {"providers", ProvidersJson(c.providers)}};
}

ClientUser ReadClientUser(const json::value& value, const std::string& where) {
  In c(value, where);
  ClientUser copy;
  copy.userId = c.Str("id");
  if (copy.userId.empty()) Bad(c.Path("id"), "is empty");
  copy.anonymous = c.Bool("anonymous");
  copy.providers = ReadProviders(c, where);
  return copy;
}

json::value Parse(std::string_view text, const std::string& where) {
  boost::system::error_code ec;
  json::value doc = json::parse(text, ec);
  if (ec) Bad(where, "is not JSON");
  return doc;
}

}  // namespace

std::string UserToJson(const LocalUserRecord& user) { return json::serialize(UserObject(user)); }

LocalUserRecord UserFromJson(std::string_view text, const std::string& where) {
  return ReadUser(Parse(text, where), where);
}

std::string ClientUserToJson(const ClientUser& user) { return json::serialize(ClientUserObject(user)); }

ClientUser ClientUserFromJson(std::string_view text, const std::string& where) {
  return ReadClientUser(Parse(text, where), where);
}

IdentityState StateFromJson(std::string_view text) {
  boost::system::error_code ec;
  json::value doc = json::parse(text, ec);
  if (ec) throw std::runtime_error("the file is not JSON");
  In root(doc, "store");
  if (root.Int("format") != kFormat) Bad(root.Path("format"), "is not a known format");
  IdentityState state;
  const auto& users = root.Array("users");
  for (std::size_t i = 0; i < users.size(); ++i) {
    const std::string where = "store.users[" + std::to_string(i) + "]";
    LocalUserRecord record = ReadUser(users[i], where);
    if (!state.users.emplace(record.userId, record).second) Bad(where + ".id", "repeats another user's id");
  }
  const auto& current = root.At("current");
  if (!current.is_null()) state.current = ReadClientUser(current, "store.current");
  CheckProviderAccounts(state);
  return state;
}

void CheckProviderAccounts(const IdentityState& state) {
  std::set<std::pair<std::string, std::string>> accounts;
  for (const auto& [id, record] : state.users) {
    for (const auto& info : record.providers) {
      if (!accounts.emplace(info.ProviderId, info.UserId).second) {
        throw std::runtime_error("a provider account is linked with two users");
      }
    }
  }
}

// Owner-only: the file holds user ids or keys, which are credentials.
void WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text) {
  engine::File::WriteAllText(path, text, engine::FileAccess::OwnerOnly);
}

}  // namespace lv::services::identity::detail
