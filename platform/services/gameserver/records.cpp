/*
 * Formats Unix seconds as the UTC text the records carry, and rebuilds a session from saved token
 * texts by decoding them, with no call to a server.
 */
#include "services/gameserver/records.hpp"

#include <chrono>
#include <cstdio>

#include "services/gameserver/token.hpp"

namespace lv::services::gameserver {

std::string ToIsoTime(std::int64_t unixSeconds) {
  using namespace std::chrono;
  sys_seconds tp{seconds{unixSeconds}};
  // floor rounds towards the past, so times before 1970 work too: -1 gives the day 1969-12-31 and
  // 23:59:59.
  auto day = floor<days>(tp);
  year_month_day ymd{day};
  hh_mm_ss hms{tp - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return text;
}

std::optional<Session> Session::Restore(const std::string& authToken,
                                        const std::string& refreshToken) {
  auto auth = token::Decode(authToken);
  if (!auth) return std::nullopt;
  Session session;
  session.AuthToken = authToken;
  session.UserId = auth->userId;
  session.Username = auth->username;
  session.Vars = auth->vars;
  session.ExpireTime = auth->expiry;
  // An empty refresh token is accepted; the session then keeps a RefreshExpireTime of 0.
  if (!refreshToken.empty()) {
    auto refresh = token::Decode(refreshToken);
    if (!refresh) return std::nullopt;
    session.RefreshToken = refreshToken;
    session.RefreshExpireTime = refresh->expiry;
  }
  return session;
}

}  // namespace lv::services::gameserver
