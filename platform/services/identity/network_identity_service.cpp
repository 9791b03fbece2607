/*
 * Carries out identity operations against a remote world and mirrors their outcome in one shared
 * Core, which holds the kept user, its id token and a cached user object. An operation starts as a
 * job on the thread pool, which makes its blocking exchange without the mutex; the resumed task
 * then adopts the answer under the mutex. Listeners of stateChanged are called after the mutex is
 * released. User objects refer back to the Core weakly, and failures reach the caller as
 * AuthException.
 */
#include "services/identity/network_identity_service.hpp"

#include <mutex>
#include <optional>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/tasks/awaiters.hpp"
#include "services/identity/identity_routes.hpp"
#include "services/identity/identity_wire.hpp"
#include "services/identity/local_identity_core.hpp"

namespace lv::services::identity {

namespace {

// Ahead of its expiry an id token is refreshed rather than sent.
constexpr std::chrono::seconds kRefreshAhead{60};

// This pair is what survives a restart, written to and read from the state file as one JSON
// object. The id token is not part of it, so the first call that needs one after a restart has to
// refresh.
struct KeptUser {
  wire::WireUser user;
  std::string refreshToken;  // a secret
};

// A sign-in's or refresh's answer.
struct SignInAnswer {
  KeptUser kept;
  bool isNewUser = false;
  std::string idToken;
  // Measured on the steady clock, so setting the device's wall clock neither prolongs nor shortens
  // a token.
  std::chrono::steady_clock::time_point idExpiry;
};

}  // namespace

class NetworkUser;

// Held by shared_ptr in the service, the jobs and the tasks, so an operation in flight can finish
// after the service object is gone. The mutex guards current, idToken, idExpiry and handle;
// settings is filled in by the service's constructor and read without it.
struct NetworkIdentityService::Core : std::enable_shared_from_this<NetworkIdentityService::Core> {
  NetworkIdentitySettings settings;
  mutable std::mutex mutex;
  std::optional<KeptUser> current;
  std::string idToken;
  std::chrono::steady_clock::time_point idExpiry;
  // Mutable because the const Handle() creates it on demand. It stays the same object for as long
  // as the same user id is signed in.
  mutable std::shared_ptr<NetworkUser> handle;
  Event<> stateChanged;

  // ---- on any thread, without the mutex: one exchange with the world.
  boost::json::object Exchange(const std::string& operation, const boost::json::object& body,
                               const std::string& bearer) const;
  SignInAnswer Refresh(const std::string& refreshToken) const;
  // The id token of the signed-in user, refreshed when needed (force: whatever it is); "" for nobody.
  std::string IdTokenFor(const std::string& userId, bool force);

  // ---- with the mutex held.
  void Keep(std::optional<KeptUser> next);
  std::shared_ptr<NetworkUser> Handle() const;
};

// The Core owns this object through its handle, so the way back is a weak_ptr; a shared_ptr would
// make a cycle that is never freed. Handle() takes this object's mutex while the Core's is held,
// so the lock order is Core first, then user: nothing here may lock the Core's mutex while holding
// mutex_.
class NetworkUser final : public IdentityUser, public std::enable_shared_from_this<NetworkUser> {
 public:
  NetworkUser(std::weak_ptr<NetworkIdentityService::Core> core, const wire::WireUser& user)
      : core_(std::move(core)), userId_(user.userId) {
    Update(user);
  }
  std::string UserId() const override { return userId_; }
  bool IsAnonymous() const override {
    std::lock_guard lock(mutex_);
    return anonymous_;
  }
  std::vector<UserInfo> ProviderData() const override {
    std::lock_guard lock(mutex_);
    return providers_;
  }
  engine::Task<void> ReloadAsync() override;
  engine::Task<void> DeleteAsync() override;
  engine::Task<AuthResult> LinkWithCredentialAsync(Credential credential) override;
  engine::Task<AuthResult> UnlinkAsync(std::string providerId) override;
  engine::Task<std::string> GetIdTokenAsync() override;

  void Update(const wire::WireUser& user) {
    std::lock_guard lock(mutex_);
    anonymous_ = user.anonymous;
    providers_ = user.providers;
  }
  // The caller keeps the returned pointer for its whole operation, so the Core cannot disappear
  // between the exchange and the adoption of its answer.
  std::shared_ptr<NetworkIdentityService::Core> LockCore() const {
    auto core = core_.lock();
    if (!core) throw AuthException(AuthError::Failure, "The identity service has been shut down.");
    return core;
  }

 private:
  std::weak_ptr<NetworkIdentityService::Core> core_;
  // Const after construction, which is why UserId() reads it without the mutex.
  const std::string userId_;
  mutable std::mutex mutex_;
  bool anonymous_ = true;
  std::vector<UserInfo> providers_;
};

namespace {

using NetworkCore = NetworkIdentityService::Core;

// Inverts AuthErrorName by trying the listed codes one after another. A code left out of this list
// counts as unknown, and Exchange then reports it as a plain Failure, so a new AuthError has to be
// added here too.
std::optional<AuthError> AuthErrorNamed(std::string_view name) {
  for (const AuthError code :
       {AuthError::None, AuthError::Failure, AuthError::InvalidCredential, AuthError::CredentialAlreadyInUse,
        AuthError::ProviderAlreadyLinked, AuthError::UserDisabled, AuthError::NoSuchProvider,
        AuthError::NetworkRequestFailed, AuthError::OperationNotAllowed, AuthError::RequiresRecentLogin,
        AuthError::UserNotFound, AuthError::InvalidUserToken, AuthError::UserTokenExpired,
        AuthError::TooManyRequests}) {
    if (AuthErrorName(code) == name) return code;
  }
  return std::nullopt;
}

// The user, both tokens and the lifetime are required, and one that is missing or of the wrong
// type refuses the whole answer. The lifetime must be a JSON integer: 3600 passes, 3600.0 is
// parsed as a double and does not.
SignInAnswer SignInAnswerOf(const boost::json::object& body) {
  const boost::json::value* user = body.if_contains("user");
  const boost::json::value* idToken = body.if_contains("idToken");
  const boost::json::value* refresh = body.if_contains("refreshToken");
  const boost::json::value* expiresIn = body.if_contains("expiresIn");
  if (user == nullptr || !user->is_object() || idToken == nullptr || !idToken->is_string() || refresh == nullptr ||
      !refresh->is_string() || expiresIn == nullptr || !expiresIn->is_int64()) {
    throw AuthException(AuthError::Failure, "The world's sign-in answer is not the identity protocol's.");
  }
  SignInAnswer answer;
  answer.kept.user = wire::UserFromJson(user->as_object());
  answer.kept.refreshToken = std::string(refresh->as_string());
  const boost::json::value* isNew = body.if_contains("isNewUser");
  // Optional: when absent or not a boolean, the user counts as already known.
  answer.isNewUser = isNew != nullptr && isNew->is_bool() && isNew->as_bool();
  answer.idToken = std::string(idToken->as_string());
  // Turns a relative lifetime into a local deadline. With expiresIn 3600 the token is used for the
  // first 3540 seconds and refreshed after that, because of kRefreshAhead.
  answer.idExpiry = std::chrono::steady_clock::now() + std::chrono::seconds(expiresIn->as_int64());
  return answer;
}

// Serves the world's answers and the state file alike, as both keep the record under "user".
wire::WireUser UserAnswerOf(const boost::json::object& body) {
  const boost::json::value* user = body.if_contains("user");
  if (user == nullptr || !user->is_object()) {
    throw AuthException(AuthError::Failure, "The world's identity answer names no user.");
  }
  return wire::UserFromJson(user->as_object());
}

// KeptFromFile reads these same two members, so the two functions must change together. The text
// contains the refresh token, hence the owner-only write in Keep.
std::string KeptToJson(const KeptUser& kept) {
  boost::json::object file;
  file["user"] = wire::UserToJson(kept.user.userId, kept.user.anonymous, kept.user.providers);
  file["refreshToken"] = kept.refreshToken;
  return boost::json::serialize(file);
}

// An empty path or a missing file quietly means nobody is signed in. A file that exists but cannot
// be read or parsed gives the same result with an error logged.
std::optional<KeptUser> KeptFromFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error_code overload a failing lookup counts as a missing file instead of throwing out
  // of the service's constructor.
  if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
  try {
    const boost::json::value value = boost::json::parse(engine::File::ReadAllText(file));
    const boost::json::object& object = value.as_object();
    KeptUser kept;
    kept.user = UserAnswerOf(object);
    kept.refreshToken = std::string(object.at("refreshToken").as_string());
    return kept;
  } catch (const std::exception&) {
    engine::Debug::LogError("The signed-in user's file " + file.string() +
                            " cannot be read; nobody is signed in on this device.");
    return std::nullopt;
  }
}

}  // namespace

// Sorts failures in three steps: no HTTP answer is NetworkRequestFailed, a body that is not a JSON
// object is Failure whatever the status, and a status other than 200 becomes the error the body
// names. It blocks until the call ends, so it belongs on a worker and outside the mutex.
boost::json::object NetworkCore::Exchange(const std::string& operation, const boost::json::object& body,
                                   const std::string& bearer) const {
  web::JsonCallRequest request;
  request.url = web::JoinUrl(settings.baseUrl, std::string(kIdentityPath) + operation);
  request.body = boost::json::serialize(body);
  request.bearerToken = bearer;
  const web::HttpOutcome outcome = web::JsonCall(request, settings.call);
  if (outcome.failure != web::HttpFailure::None) {
    throw AuthException(AuthError::NetworkRequestFailed,
                        "The identity service cannot be reached (" + outcome.Detail() + ").");
  }
  boost::system::error_code ec;
  // Parsing with an error code lets a malformed body be reported as an AuthException, the type the
  // callers handle.
  boost::json::value answer = boost::json::parse(outcome.body, ec);
  if (ec || !answer.is_object()) {
    throw AuthException(AuthError::Failure, "The identity service answered status " + std::to_string(outcome.status) +
                                                " with a body that is not a JSON object.");
  }
  boost::json::object& object = answer.as_object();
  // The reference points into the local answer; without the move the whole object would be copied.
  if (outcome.status == 200) return std::move(object);
  const boost::json::value* code = object.if_contains("code");
  const boost::json::value* message = object.if_contains("message");
  const std::optional<AuthError> known = code != nullptr && code->is_string() ? AuthErrorNamed(code->as_string())
                                                                               : std::nullopt;
  // The world's own error is passed on when both its code is known and its message is a string;
  // otherwise just the status is reported.
  if (known && message != nullptr && message->is_string()) {
    throw AuthException(*known, std::string(message->as_string()));
  }
  throw AuthException(AuthError::Failure,
                      "The identity service answered status " + std::to_string(outcome.status) + ".");
}

// Sent without a bearer token, since the refresh token in the body is what identifies the user.
// Nothing is stored here; that is left to the caller.
SignInAnswer NetworkCore::Refresh(const std::string& refreshToken) const {
  return SignInAnswerOf(Exchange("token", boost::json::object{{"refreshToken", refreshToken}}, {}));
}

// Locks twice, around the check and around the store, so that other threads are not held up during
// the network exchange. An empty result means that userId is not the signed-in user; a failed
// refresh throws.
std::string NetworkCore::IdTokenFor(const std::string& userId, bool force) {
  std::string refreshToken;
  {
    std::lock_guard lock(mutex);
    if (!current || current->user.userId != userId) return {};
    // With 61 seconds left the cached token is returned, with 60 or fewer it is refreshed. An
    // empty idToken also leads to a refresh, as after a restart.
    if (!force && !idToken.empty() && std::chrono::steady_clock::now() + kRefreshAhead < idExpiry) return idToken;
    refreshToken = current->refreshToken;
  }
  const SignInAnswer answer = Refresh(refreshToken);
  std::lock_guard lock(mutex);
  // A sign-out or a change of user may have happened during the exchange. The new token is then
  // dropped, so that it is not stored as another user's.
  if (!current || current->user.userId != userId) return {};
  idToken = answer.idToken;
  idExpiry = answer.idExpiry;
  return idToken;
}

// Replaces the signed-in user on disk and in memory; nullopt signs out. A failed write or removal
// is logged and the memory still changes, so the running session goes on and just the next run is
// affected.
void NetworkCore::Keep(std::optional<KeptUser> next) {
  if (!settings.stateFile.empty()) {
    try {
      if (next) {
        std::filesystem::create_directories(settings.stateFile.parent_path());
        detail::WriteOwnerOnlyFile(settings.stateFile, KeptToJson(*next));
      } else {
        // Removing a file that is not there is no error, so signing out works even if nothing was
        // ever written.
        std::filesystem::remove(settings.stateFile);
      }
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("The signed-in user could not be kept for the next run: ") + e.what());
    }
  }
  // A new record for the same user id leaves the id token and the user object in place. Any other
  // change drops both, so one user's token cannot be sent for another.
  if (!next || !current || current->user.userId != next->user.userId) {
    idToken.clear();
    handle.reset();
  }
  // Comes last because the comparison above needs the previous user.
  current = std::move(next);
}

// Gives the one object that stands for the signed-in user, or null for nobody.
std::shared_ptr<NetworkUser> NetworkCore::Handle() const {
  if (!current) return nullptr;
  if (handle && handle->UserId() == current->user.userId) {
    // Updating in place lets everyone who already holds the object see the latest record.
    handle->Update(current->user);
  } else {
    // In a const method shared_from_this() gives a pointer to const, while the user object needs a
    // Core it can change.
    handle = std::make_shared<NetworkUser>(std::const_pointer_cast<NetworkCore>(shared_from_this()), current->user);
  }
  return handle;
}

namespace {

// ---------------------------------------------------------------- the workers' parts

struct AnonymousSignInJob {
  std::shared_ptr<NetworkCore> core;
  SignInAnswer operator()() const {
    // Copied under the lock, so the refresh below can run without it.
    std::optional<KeptUser> kept;
    {
      std::lock_guard lock(core->mutex);
      kept = core->current;
    }
    // A kept user that is not anonymous is passed over here, and the world is asked for a new
    // anonymous one instead.
    if (kept && kept->user.anonymous) {
      try {
        return core->Refresh(kept->refreshToken);
      } catch (const AuthException& e) {
        // A user that is gone or a refresh token that no longer serves: a new anonymous user.
        if (e.ErrorCode() != AuthError::UserNotFound && e.ErrorCode() != AuthError::UserDisabled &&
            e.ErrorCode() != AuthError::InvalidUserToken) {
          // Other errors, such as an unreachable world, must not fall through: a short outage
          // would otherwise replace the kept anonymous user with a new one.
          throw;
        }
      }
    }
    return SignInAnswerOf(core->Exchange("signInAnonymously", boost::json::object{}, {}));
  }
};

// Whoever is signed in stays so until the answer arrives; AdoptSignIn then replaces that user, and
// a failed exchange changes nothing.
struct CredentialSignInJob {
  std::shared_ptr<NetworkCore> core;
  Credential credential;
  SignInAnswer operator()() const {
    return SignInAnswerOf(core->Exchange("signInWithCredential",
                                         boost::json::object{{"credential", wire::CredentialToJson(credential)}}, {}));
  }
};

// One of the signed-in user's operations, with its id token; a refused token is refreshed once.
struct UserOperationJob {
  std::shared_ptr<NetworkCore> core;
  std::string userId;
  std::string operation;
  boost::json::object body;
  boost::json::object operator()() const {
    std::string token = core->IdTokenFor(userId, false);
    // Empty when the user object outlived its sign-in, for example after SignOut() or once another
    // user has signed in.
    if (token.empty()) throw AuthException(AuthError::InvalidUserToken, "The user is not signed in on this device.");
    try {
      return core->Exchange(operation, body, token);
    } catch (const AuthException& e) {
      // Errors that do not concern the token go straight to the caller, so the operation is not
      // sent a second time for them.
      if (e.ErrorCode() != AuthError::InvalidUserToken && e.ErrorCode() != AuthError::UserTokenExpired) throw;
    }
    // Forced, because by the local clock the refused token may still look fresh and would be
    // returned again. A refusal of the second attempt reaches the caller.
    token = core->IdTokenFor(userId, true);
    return core->Exchange(operation, body, token);
  }
};

// The signed-in user's id token, refreshed when it is about to expire.
struct IdTokenJob {
  std::shared_ptr<NetworkCore> core;
  std::string userId;
  std::string operator()() const {
    std::string token = core->IdTokenFor(userId, false);
    if (token.empty()) throw AuthException(AuthError::InvalidUserToken, "The user is not signed in on this device.");
    return token;
  }
};

// ---------------------------------------------------------------- the tasks (main thread)

AuthResult AdoptSignIn(NetworkCore& core, SignInAnswer answer) {
  bool changed = false;
  std::shared_ptr<NetworkUser> handle;
  {
    std::lock_guard lock(core.mutex);
    // Must be determined before Keep, which overwrites the user it compares with.
    changed = !core.current || core.current->user.userId != answer.kept.user.userId;
    core.Keep(answer.kept);
    // Set after Keep, which clears the id token when the user changes; the other way round the new
    // token would be lost.
    core.idToken = answer.idToken;
    core.idExpiry = answer.idExpiry;
    handle = core.Handle();
  }
  // Called without the mutex, which is not recursive: a listener that asks for CurrentUser() would
  // otherwise deadlock.
  if (changed) core.stateChanged.Invoke();
  return AuthResult{handle, answer.isNewUser};
}

// The core is taken by value, so the coroutine itself keeps it alive while it is suspended.
engine::Task<AuthResult> NetworkAnonymousSignInTask(std::shared_ptr<NetworkCore> core) {
  AnonymousSignInJob job{core};
  SignInAnswer answer = co_await engine::RunOnThreadPool(std::move(job));
  co_return AdoptSignIn(*core, std::move(answer));
}

engine::Task<AuthResult> NetworkCredentialSignInTask(std::shared_ptr<NetworkCore> core, Credential credential) {
  CredentialSignInJob job{core, std::move(credential)};
  SignInAnswer answer = co_await engine::RunOnThreadPool(std::move(job));
  co_return AdoptSignIn(*core, std::move(answer));
}

// The user's record as the world answered it: this object's copy, and the kept one when it is the
// signed-in user.
void AdoptUser(NetworkCore& core, NetworkUser& user, const wire::WireUser& record) {
  // Updated directly because this object need not be the Core's cached handle; its user may have
  // signed out meanwhile.
  user.Update(record);
  std::lock_guard lock(core.mutex);
  if (core.current && core.current->user.userId == record.userId) {
    // Starting from a copy of the kept user preserves its refresh token, which the record does not
    // contain.
    KeptUser kept = *core.current;
    kept.user = record;
    core.Keep(std::move(kept));
  }
}

// The common path of reload, link and unlink, whose answers all carry the user's record. The
// signed-in user stays the same, so stateChanged is not raised.
engine::Task<AuthResult> NetworkUserTask(std::shared_ptr<NetworkUser> user, std::string operation,
                                         boost::json::object body) {
  auto core = user->LockCore();
  UserOperationJob job{core, user->UserId(), std::move(operation), std::move(body)};
  boost::json::object answer = co_await engine::RunOnThreadPool(std::move(job));
  AdoptUser(*core, *user, UserAnswerOf(answer));
  co_return AuthResult{user, false};
}

engine::Task<void> NetworkReloadTask(std::shared_ptr<NetworkUser> user) {
  std::string operation = "reload";
  boost::json::object body;
  AuthResult result = co_await NetworkUserTask(user, operation, body);
  (void)result;
}

// The world deletes first; if that throws, the local sign-in remains as it was.
engine::Task<void> NetworkDeleteTask(std::shared_ptr<NetworkUser> user) {
  auto core = user->LockCore();
  UserOperationJob job{core, user->UserId(), "delete", boost::json::object{}};
  boost::json::object answer = co_await engine::RunOnThreadPool(std::move(job));
  (void)answer;
  bool changed = false;
  {
    std::lock_guard lock(core->mutex);
    // Someone else may have signed in while the request ran, and that sign-in must stay.
    if (core->current && core->current->user.userId == user->UserId()) {
      core->Keep(std::nullopt);
      changed = true;
    }
  }
  if (changed) core->stateChanged.Invoke();
}

// Has nothing to adopt on resuming, as IdTokenFor has already stored a refreshed token under the
// mutex.
engine::Task<std::string> NetworkIdTokenTask(std::shared_ptr<NetworkUser> user) {
  auto core = user->LockCore();
  IdTokenJob job{core, user->UserId()};
  std::string token = co_await engine::RunOnThreadPool(std::move(job));
  co_return token;
}

}  // namespace

// shared_from_this() needs an object owned by a shared_ptr, which Handle() provides; the task then
// keeps the user alive until it ends.
engine::Task<void> NetworkUser::ReloadAsync() { return NetworkReloadTask(shared_from_this()); }
engine::Task<void> NetworkUser::DeleteAsync() { return NetworkDeleteTask(shared_from_this()); }
engine::Task<AuthResult> NetworkUser::LinkWithCredentialAsync(Credential credential) {
  boost::json::object body{{"credential", wire::CredentialToJson(credential)}};
  return NetworkUserTask(shared_from_this(), "link", std::move(body));
}
engine::Task<AuthResult> NetworkUser::UnlinkAsync(std::string providerId) {
  boost::json::object body{{"providerId", providerId}};
  return NetworkUserTask(shared_from_this(), "unlink", std::move(body));
}
engine::Task<std::string> NetworkUser::GetIdTokenAsync() { return NetworkIdTokenTask(shared_from_this()); }

// ---------------------------------------------------------------- NetworkIdentityService

NetworkIdentityService::NetworkIdentityService(NetworkIdentitySettings settings) : core_(std::make_shared<NetworkCore>()) {
  // Comes first, as the next line reads the path from it. No lock is needed, because nobody else
  // can have the Core yet.
  core_->settings = std::move(settings);
  // Assigned directly, since Keep would write the file just read back to disk. The world is not
  // contacted and no event is raised.
  core_->current = KeptFromFile(core_->settings.stateFile);
}

NetworkIdentityService::~NetworkIdentityService() = default;

std::shared_ptr<IdentityUser> NetworkIdentityService::CurrentUser() const {
  std::lock_guard lock(core_->mutex);
  return core_->Handle();
}

engine::Task<AuthResult> NetworkIdentityService::SignInAnonymouslyAsync() { return NetworkAnonymousSignInTask(core_); }

engine::Task<AuthResult> NetworkIdentityService::SignInWithCredentialAsync(Credential credential) {
  return NetworkCredentialSignInTask(core_, std::move(credential));
}

// Purely local: no request is sent to the world. With nobody signed in it returns without raising
// the event.
void NetworkIdentityService::SignOut() {
  {
    std::lock_guard lock(core_->mutex);
    if (!core_->current) return;
    core_->Keep(std::nullopt);
  }
  core_->stateChanged.Invoke();
}

Event<>& NetworkIdentityService::StateChanged() { return core_->stateChanged; }

std::string NetworkIdentityService::IdToken() {
  std::string userId;
  {
    std::lock_guard lock(core_->mutex);
    if (!core_->current) return {};
    // The id is copied and the lock released because IdTokenFor takes the same mutex. If the user
    // changes in between, the result is "".
    userId = core_->current->user.userId;
  }
  try {
    return core_->IdTokenFor(userId, false);
  } catch (const AuthException& e) {
    engine::Debug::LogWarning("The identity token could not be refreshed: " + e.Message());
    return {};
  }
}

}  // namespace lv::services::identity
