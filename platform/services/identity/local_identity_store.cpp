// LocalIdentityService's store file: the users' records and this device's signed-in user as one
// JSON document, checked member by member when read back so that a damaged file is refused whole.
#include <boost/json.hpp>
#include <set>
#include <stdexcept>

#include "base/crypto.hpp"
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

}  // namespace

std::string StateToJson(const IdentityState& state) {
  json::array users;
  for (const auto& [id, u] : state.users) {
    users.push_back(json::object{{"id", u.userId},
                                 {"anonymous", u.anonymous},
                                 {"disabled", u.disabled},
                                 {"createdAt", u.createdAt},
                                 {"providers", ProvidersJson(u.providers)}});
  }
  json::object root;
  root["format"] = kFormat;
  root["users"] = std::move(users);
  if (state.current) {
    root["current"] = json::object{{"id", state.current->userId},
                                   {"anonymous", state.current->anonymous},
                                   {"providers", ProvidersJson(state.current->providers)}};
  } else {
    root["current"] = nullptr;
  }
  return json::serialize(root);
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
    In u(users[i], where);
    LocalUserRecord record;
    record.userId = u.Str("id");
    if (record.userId.empty()) Bad(u.Path("id"), "is empty");
    record.anonymous = u.Bool("anonymous");
    record.disabled = u.Bool("disabled");
    record.createdAt = u.Int("createdAt");
    record.providers = ReadProviders(u, where);
    if (!state.users.emplace(record.userId, record).second)
      Bad(u.Path("id"), "repeats another user's id");
  }
  const auto& current = root.At("current");
  if (!current.is_null()) {
    In c(current, "store.current");
    ClientUser copy;
    copy.userId = c.Str("id");
    if (copy.userId.empty()) Bad(c.Path("id"), "is empty");
    copy.anonymous = c.Bool("anonymous");
    copy.providers = ReadProviders(c, "store.current");
    state.current = std::move(copy);
  }
  // Two users linked with one provider account would make sign-in ambiguous.
  std::set<std::pair<std::string, std::string>> accounts;
  for (const auto& [id, record] : state.users) {
    for (const auto& info : record.providers) {
      if (!accounts.emplace(info.ProviderId, info.UserId).second) {
        throw std::runtime_error("a provider account is linked with two users");
      }
    }
  }
  return state;
}

// Owner-only: the file holds user ids, which are credentials.
void WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text) {
  engine::File::WriteAllText(path, text, engine::FileAccess::OwnerOnly);
}

}  // namespace lv::services::identity::detail
