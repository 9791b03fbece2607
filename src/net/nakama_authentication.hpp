#pragma once
// NakamaAuthentication: the holder of the player's game-server session. It authenticates with the
// identity user id as the account's custom id, restores the saved session (or authenticates again
// when a token has expired), links a new identity user id to the same account, logs out, and keeps
// the session's tokens and the identity user id in the local save store. The identity user id is a
// credential: it is never written to a log (its fingerprint is).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"
#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {
class Client;
}

namespace Lumaville {

class NakamaSocket;
class NetworkRequestExecute;

class NakamaAuthentication {
 public:
  using Session = lv::services::gameserver::Session;
  using UnixClock = std::function<std::int64_t()>;

  static constexpr std::string_view NakamaAuthTokenSaveKey = "nakama.auth";
  static constexpr std::string_view NakamaRefreshTokenSaveKey = "nakama.refresh";
  static constexpr std::string_view FirebaseUIdSaveKey = "firebase.uId";

  NakamaAuthentication() = default;

  // Keeps the collaborators, loads the saved values (GetLocalSaveRestoreKey) and listens to the
  // executor for the server's refusal of the session.
  void Init(std::shared_ptr<lv::services::gameserver::Client> client, NakamaSocket* nakamaSocket,
            NetworkRequestExecute* nakamaExecute);
  // Loads "nakama.auth", "nakama.refresh" and "firebase.uId" from the local save store (absent:
  // empty).
  void GetLocalSaveRestoreKey();

  // All three saved values are non-empty.
  bool CheckSaveToken() const;
  // The current session is expired when now (Unix seconds, UTC) is later than its auth expiry or
  // its refresh expiry (no margin; no refresh token counts as expired; no session too).
  bool CheckSessionExpired() const;

  // Authenticates with the id (empty: the saved one). The result becomes the current session (also
  // none); its tokens and the id are saved and the socket is connected with it. An empty id with
  // nothing saved fails at once, without a request.
  lv::engine::Task<bool> AuthenticateCustomIdAsyncAndSaveToken(std::string firebaseUId);
  // Needs all three saved values (else false, no request). Makes the saved session current and
  // saves its tokens again; while both tokens are valid and the server has not refused the saved
  // session connects the socket with it, otherwise authenticates again with the saved id.
  lv::engine::Task<bool> RestoreSessionWithAuthTokenAndRefreshToken();
  // The saved session alone, never the saved id: the saved tokens decode, the refresh token has
  // not expired, an expired session token (or one the server has refused) is renewed by the server
  // with the refresh token, and the socket connects with the session (the server checks its
  // signature). Makes it current and saves its tokens; false (no session made current) when any of
  // it fails.
  lv::engine::Task<bool> RestoreSessionWithTokensOnly();
  // Links the new id to the current session's account; on success the saved id becomes it (the
  // tokens are saved again unchanged).
  lv::engine::Task<bool> LinkWithNewCustomIdAsync(std::string newId);
  // Logs the current session out on the server; the session and the saved values stay.
  lv::engine::Task<bool> Logout();

  // The game server refused the current session's auth token. When that session is the saved
  // one, it is not restored as it stands any more (whatever its expiry times say): the next
  // restore authenticates again with the saved id, and the restore with the tokens alone renews it
  // with its refresh token. New saved tokens end it.
  void OnSessionRefused();
  bool IsSavedSessionRefused() const { return savedSessionRefused; }

  // Posts the saving of the non-empty values to the main thread; returns at once.
  void SaveTokenAndId(std::string authToken, std::string refreshToken, std::string firebaseUId);
  // Deletes the three keys at once (and writes the store through), empties the fields and clears
  // the current session: a signed-out player keeps no session to send requests with.
  void DeleteTokenAndId();

  // The one current session of the process (the facade's session holder).
  static const std::optional<Session>& CurrentSession();
  static void SetCurrentSession(std::optional<Session> session);

  // The clock of the expiry test (Unix seconds); empty: the system clock.
  static void SetClock(UnixClock clock);
  static std::int64_t Now();

  const std::string& AuthToken() const { return authToken; }
  const std::string& RefreshToken() const { return refreshToken; }
  const std::string& FirebaseUId() const { return firebaseUId; }

 private:
  std::string authToken;
  std::string refreshToken;
  std::string firebaseUId;
  bool savedSessionRefused = false;
  std::shared_ptr<lv::services::gameserver::Client> client;
  NakamaSocket* nakamaSocket = nullptr;
  NetworkRequestExecute* nakamaExecute = nullptr;
};

}  // namespace Lumaville
