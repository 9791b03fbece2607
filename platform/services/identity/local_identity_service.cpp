/*
 * Runs the identity service inside the process over one shared Core, whose mutex guards the state,
 * the queued faults and the latency. A device operation is a coroutine that waits out the latency,
 * takes the mutex, does its work in a function that expects the mutex held, and raises
 * StateChanged after unlocking when the signed-in user changed. The Serve methods do similar work
 * at once for a user id or credential given by the caller and raise no event. Changes go through
 * Core::Commit, which writes the store before it touches memory. User objects hold only a weak
 * link to the Core.
 */
#include "services/identity/local_identity_service.hpp"

#include <algorithm>
#include <system_error>

#include "base/crypto.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/cancellation.hpp"
#include "services/identity/identity_store.hpp"
#include "services/identity/local_identity_core.hpp"

namespace lv::services::identity {

using Core = LocalIdentityService::Core;
using detail::ClientUser;
using detail::IdentityChange;
using detail::IdentityState;
using engine::Task;

namespace detail {

// A user as this device holds it. It keeps its own copy of the provider list and reaches the
// service through a weak link (the service may go first).
class LocalUser final : public IdentityUser, public std::enable_shared_from_this<LocalUser> {
 public:
  LocalUser(std::weak_ptr<Core> core, const ClientUser& copy)
      : core_(std::move(core)), userId_(copy.userId) {
    Update(copy.anonymous, copy.providers);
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

  Task<void> ReloadAsync() override;
  Task<void> DeleteAsync() override;
  Task<AuthResult> LinkWithCredentialAsync(Credential credential) override;
  Task<AuthResult> UnlinkAsync(std::string providerId) override;
  Task<std::string> GetIdTokenAsync() override;

  void Update(bool anonymous, std::vector<UserInfo> providers) {
    std::lock_guard lock(mutex_);
    anonymous_ = anonymous;
    providers_ = std::move(providers);
  }
  std::shared_ptr<Core> LockCore() const { return core_.lock(); }

 private:
  std::weak_ptr<Core> core_;
  const std::string userId_;
  // Guards the two fields below. It may be taken while the Core's mutex is held, as Update is
  // called there; no method here takes the Core's mutex while holding it.
  mutable std::mutex mutex_;
  bool anonymous_ = true;
  std::vector<UserInfo> providers_;
};

}  // namespace detail

using detail::LocalUser;

namespace {

// The provider name an id token of the service carries.
constexpr std::string_view kIdTokenProvider = "identity";

// The disabled flag is not part of the device's copy, so CurrentUser gives no sign of it; a reload
// fails instead.
ClientUser CopyOf(const LocalUserRecord& record) {
  return ClientUser{record.userId, record.anonymous, record.providers};
}

// Scans the users' providers until the first match, which is also the only one:
// CheckProviderAccounts refuses a store with a shared account, and the sign-in and link paths look
// here before they add one.
std::optional<std::string> OwnerOf(const IdentityState& state, std::string_view providerId,
                                   std::string_view providerUserId) {
  for (const auto& [id, record] : state.users) {
    for (const auto& info : record.providers) {
      if (info.ProviderId == providerId && info.UserId == providerUserId) return id;
    }
  }
  return std::nullopt;
}

[[noreturn]] void Fail(AuthError code) { throw AuthException(code); }
[[noreturn]] void InvalidCredential(std::string message) {
  throw AuthException(AuthError::InvalidCredential, std::move(message));
}

std::shared_ptr<Core> RequireCore(const std::shared_ptr<Core>& core) {
  if (!core) throw AuthException(AuthError::Failure, "The identity service has been shut down.");
  return core;
}

// Runs the latency wait of an operation; kept apart so each task body has one await.
Task<void> Latency(int frames) {
  if (frames > 0) co_await engine::DelayFrame(frames);
}

// ---------------------------------------------------------------- the operations (mutex held)

AuthResult SignInAnonymouslyLocked(Core& core, bool& changed) {
  core.TakeFault(IdentityOperation::SignInAnonymously);
  // Reuses the device's guest only while its record exists and is enabled. For a guest deleted
  // through DeleteUserRemotely or disabled, a new user is made, and a device signed in with a
  // provider's user changes to a new guest.
  if (core.state.current && core.state.current->anonymous) {
    auto it = core.state.users.find(core.state.current->userId);
    if (it != core.state.users.end() && !it->second.disabled)
      return AuthResult{core.CurrentHandle(), false};
  }
  LocalUserRecord record;
  record.userId = core.NewUserId();
  record.anonymous = true;
  record.createdAt = core.issuer->Now();
  IdentityChange change;
  change.current = CopyOf(record);
  change.put.push_back(std::move(record));
  core.Commit(std::move(change));
  changed = true;
  return AuthResult{core.CurrentHandle(), true};
}

AuthResult SignInWithCredentialLocked(Core& core, const Credential& credential, bool& changed) {
  core.TakeFault(IdentityOperation::SignInWithCredential);
  const ProviderTokenClaims claims = core.VerifyCredential(credential);
  IdentityChange change;
  bool isNew = false;
  LocalUserRecord user;
  // An account already linked leads to its user, whose stored name and email are left as they are
  // even when the token's claims differ.
  if (auto owner = OwnerOf(core.state, claims.provider, claims.subject)) {
    user = core.state.users.at(*owner);
    if (user.disabled) Fail(AuthError::UserDisabled);
  } else {
    user.userId = core.NewUserId();
    user.anonymous = false;
    user.createdAt = core.issuer->Now();
    user.providers.push_back(UserInfo{claims.provider, claims.subject, claims.name, claims.email});
    change.put.push_back(user);
    isNew = true;
  }
  // Compares ids only: signing in again as the same user raises no event, though the device copy
  // may still be written when its providers differ.
  changed = !core.state.current || core.state.current->userId != user.userId;
  ClientUser copy = CopyOf(user);
  if (!core.state.current || *core.state.current != copy) change.current = std::move(copy);
  if (!change.Empty()) core.Commit(std::move(change));
  return AuthResult{core.CurrentHandle(), isNew};
}

// The reference points into the map and serves only while the mutex is held; callers that edit the
// record take a copy.
const LocalUserRecord& ExistingRecord(const IdentityState& state, const std::string& userId) {
  auto it = state.users.find(userId);
  if (it == state.users.end()) Fail(AuthError::UserNotFound);
  return it->second;
}

// Stores a changed record; this device's copy follows when the user is the signed-in one.
void StoreRecord(Core& core, LocalUser& user, LocalUserRecord record, bool changedRecord) {
  // A reload passes changedRecord as false, so the user's row is not written, only the device copy
  // when it differs. Example: a provider added elsewhere gives a change with current set and put
  // empty; with nothing new the change is empty and there is no write at all.
  IdentityChange change;
  if (core.state.current && core.state.current->userId == record.userId) {
    ClientUser copy = CopyOf(record);
    if (copy != *core.state.current) change.current = std::move(copy);
  }
  // Taken out before the record is moved. The user object is updated only after the commit, so a
  // failed write leaves it as it was.
  const bool anonymous = record.anonymous;
  std::vector<UserInfo> providers = record.providers;
  if (changedRecord) change.put.push_back(std::move(record));
  if (!change.Empty()) core.Commit(std::move(change));
  user.Update(anonymous, std::move(providers));
}

void ReloadLocked(Core& core, LocalUser& user) {
  core.TakeFault(IdentityOperation::Reload);
  LocalUserRecord record = ExistingRecord(core.state, user.UserId());
  if (record.disabled) Fail(AuthError::UserDisabled);
  StoreRecord(core, user, std::move(record), false);
}

void DeleteLocked(Core& core, LocalUser& user, bool& changed) {
  core.TakeFault(IdentityOperation::Delete);
  // Called for its UserNotFound alone. The disabled flag is not looked at, so a disabled user can
  // still be deleted.
  ExistingRecord(core.state, user.UserId());
  IdentityChange change;
  change.erase.push_back(user.UserId());
  if (core.state.current && core.state.current->userId == user.UserId()) {
    // An empty inner value signs the device out; assigning std::nullopt would instead clear the
    // outer value and mean no change.
    change.current = std::optional<ClientUser>();
    changed = true;
  }
  core.Commit(std::move(change));
  // Objects that callers still hold stay valid, but their operations now fail with UserNotFound.
  if (changed) core.currentHandle.reset();
}

void LinkLocked(Core& core, LocalUser& user, const Credential& credential) {
  core.TakeFault(IdentityOperation::Link);
  LocalUserRecord record = ExistingRecord(core.state, user.UserId());
  if (record.disabled) Fail(AuthError::UserDisabled);
  const ProviderTokenClaims claims = core.VerifyCredential(credential);
  // The account may belong to this same user; that passes here and the loop below reports
  // ProviderAlreadyLinked.
  if (auto owner = OwnerOf(core.state, claims.provider, claims.subject);
      owner && *owner != record.userId) {
    Fail(AuthError::CredentialAlreadyInUse);
  }
  // One account for each provider: a second one of the same provider is refused even when its id
  // differs.
  for (const auto& info : record.providers) {
    if (info.ProviderId == claims.provider) Fail(AuthError::ProviderAlreadyLinked);
  }
  record.providers.push_back(UserInfo{claims.provider, claims.subject, claims.name, claims.email});
  record.anonymous = false;
  StoreRecord(core, user, std::move(record), true);
}

void UnlinkLocked(Core& core, LocalUser& user, const std::string& providerId) {
  core.TakeFault(IdentityOperation::Unlink);
  LocalUserRecord record = ExistingRecord(core.state, user.UserId());
  if (record.disabled) Fail(AuthError::UserDisabled);
  auto& providers = record.providers;
  auto it = std::find_if(providers.begin(), providers.end(),
                         [&](const UserInfo& info) { return info.ProviderId == providerId; });
  if (it == providers.end()) Fail(AuthError::NoSuchProvider);
  // The anonymous flag stays false even when the last provider goes, so SignInAnonymouslyLocked
  // does not take such a user for a guest and makes a new one.
  providers.erase(it);
  StoreRecord(core, user, std::move(record), true);
}

std::string IdTokenLocked(Core& core, const std::string& userId) {
  core.TakeFault(IdentityOperation::IdToken);
  const LocalUserRecord& record = ExistingRecord(core.state, userId);
  if (record.disabled) Fail(AuthError::UserDisabled);
  return core.IssueIdToken(record.userId);
}

// ---------------------------------------------------------------- the tasks

int LatencyOf(const std::shared_ptr<Core>& core) {
  if (!core) return 0;
  std::lock_guard lock(core->mutex);
  return core->latencyFrames;
}

// The mutex is taken only after the wait, because a thread's lock must not be held across a
// suspension. The shared pointer is a by-value parameter, so the coroutine's frame keeps the Core
// alive.
Task<AuthResult> SignInAnonymouslyTask(std::shared_ptr<Core> core) {
  const int frames = LatencyOf(core);
  co_await Latency(frames);
  bool changed = false;
  std::unique_lock lock(core->mutex);
  AuthResult result = SignInAnonymouslyLocked(*core, changed);
  // Unlocked before the event: a handler may well call CurrentUser, which takes this non-recursive
  // mutex and would block forever.
  lock.unlock();
  if (changed) core->stateChanged.Invoke();
  co_return result;
}

Task<AuthResult> SignInWithCredentialTask(std::shared_ptr<Core> core, Credential credential) {
  const int frames = LatencyOf(core);
  co_await Latency(frames);
  bool changed = false;
  std::unique_lock lock(core->mutex);
  AuthResult result = SignInWithCredentialLocked(*core, credential, changed);
  lock.unlock();
  if (changed) core->stateChanged.Invoke();
  co_return result;
}

Task<void> ReloadTask(std::shared_ptr<LocalUser> user) {
  const int frames = LatencyOf(user->LockCore());
  co_await Latency(frames);
  // Looks the Core up anew after the wait instead of holding it across, so a service that goes
  // away meanwhile ends the task with RequireCore's exception.
  auto core = RequireCore(user->LockCore());
  std::lock_guard lock(core->mutex);
  ReloadLocked(*core, *user);
}

Task<void> DeleteTask(std::shared_ptr<LocalUser> user) {
  const int frames = LatencyOf(user->LockCore());
  co_await Latency(frames);
  auto core = RequireCore(user->LockCore());
  bool changed = false;
  std::unique_lock lock(core->mutex);
  DeleteLocked(*core, *user, changed);
  lock.unlock();
  if (changed) core->stateChanged.Invoke();
}

Task<AuthResult> LinkTask(std::shared_ptr<LocalUser> user, Credential credential) {
  const int frames = LatencyOf(user->LockCore());
  co_await Latency(frames);
  auto core = RequireCore(user->LockCore());
  std::lock_guard lock(core->mutex);
  LinkLocked(*core, *user, credential);
  co_return AuthResult{user, false};
}

Task<AuthResult> UnlinkTask(std::shared_ptr<LocalUser> user, std::string providerId) {
  const int frames = LatencyOf(user->LockCore());
  co_await Latency(frames);
  auto core = RequireCore(user->LockCore());
  std::lock_guard lock(core->mutex);
  UnlinkLocked(*core, *user, providerId);
  co_return AuthResult{user, false};
}

Task<std::string> IdTokenTask(std::shared_ptr<LocalUser> user) {
  const int frames = LatencyOf(user->LockCore());
  co_await Latency(frames);
  auto core = RequireCore(user->LockCore());
  std::lock_guard lock(core->mutex);
  co_return IdTokenLocked(*core, user->UserId());
}

std::filesystem::path DefaultStoreFile() {
  return std::filesystem::path(engine::PersistentDataPath()) / "identity" / "users.db";
}

}  // namespace

// ---------------------------------------------------------------- LocalUser

Task<void> LocalUser::ReloadAsync() { return ReloadTask(shared_from_this()); }
Task<void> LocalUser::DeleteAsync() { return DeleteTask(shared_from_this()); }
Task<AuthResult> LocalUser::LinkWithCredentialAsync(Credential credential) {
  return LinkTask(shared_from_this(), std::move(credential));
}
Task<AuthResult> LocalUser::UnlinkAsync(std::string providerId) {
  return UnlinkTask(shared_from_this(), std::move(providerId));
}
Task<std::string> LocalUser::GetIdTokenAsync() { return IdTokenTask(shared_from_this()); }

// ---------------------------------------------------------------- Core

void Core::TakeFault(IdentityOperation operation) {
  // Takes the first queued fault for this operation or for Any and removes it, so each serves
  // once. Example: with Reload and then Any queued, a link skips the first and fails with the
  // second; the next link meets no fault.
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->operation != operation && it->operation != IdentityOperation::Any) continue;
    detail::Fault fault = std::move(*it);
    faults.erase(it);
    if (fault.cancel) throw engine::OperationCanceled();
    if (fault.message) throw AuthException(fault.code, std::move(*fault.message));
    throw AuthException(fault.code);
  }
}

Core::Core() = default;
Core::~Core() = default;

void Core::Commit(IdentityChange change) {
  if (store) {
    try {
      store->Write(change);
    } catch (const std::exception& e) {
      // The store's reason goes to the log only, while the caller gets a general message; leaving
      // before Apply keeps memory in step with the store.
      engine::Debug::LogError(std::string("The identity store could not be written: ") + e.what());
      throw AuthException(AuthError::Failure, "The identity service could not store the change.");
    }
  }
  Apply(std::move(change));
}

void Core::Apply(IdentityChange change) {
  for (const std::string& userId : change.erase) state.users.erase(userId);
  for (LocalUserRecord& user : change.put) {
    // Copied, because the record that owns the text is moved in the same call.
    const std::string userId = user.userId;
    state.users.insert_or_assign(userId, std::move(user));
  }
  if (change.current) state.current = std::move(*change.current);
}

std::string Core::IssueIdToken(const std::string& userId) const {
  ProviderTokenClaims claims;
  claims.provider = std::string(kIdTokenProvider);
  claims.subject = userId;
  return idTokens->Issue(claims);
}

// Throws at the first check that fails and returns the token's claims when all pass. Callers take
// the account's id, name and email from these claims. No state is changed here, so a refused
// credential leaves nothing behind.
ProviderTokenClaims Core::VerifyCredential(const Credential& credential) const {
  if (!credential.IsValid()) InvalidCredential("The credential is empty.");
  if (!IsKnownProviderId(credential.ProviderId())) Fail(AuthError::OperationNotAllowed);
  // This provider's proof is in the access token; the others bring an id token.
  const bool social = credential.ProviderId() == ProviderIds::kSocialNetwork;
  const std::string& token = social ? credential.AccessToken() : credential.IdToken();
  if (token.empty()) InvalidCredential("The credential has no token of its provider.");
  std::string reason;
  auto claims = issuer->Verify(token, reason);
  if (!claims) InvalidCredential("The credential is not valid: " + reason + ".");
  // The one issuer verifies the tokens of all providers, so a token of one provider could
  // otherwise be presented under another's name.
  if (claims->provider != credential.ProviderId()) {
    InvalidCredential("The credential's token was issued by another provider.");
  }
  // With no client id configured the audience is not checked.
  if (credential.ProviderId() == ProviderIds::kDeviceAccount && !deviceClientId.empty() &&
      claims->audience != deviceClientId) {
    InvalidCredential("The credential's id token was issued to another client.");
  }
  // For this provider a nonce is a must; for the others it is checked only when the token carries
  // one.
  if (credential.ProviderId() == ProviderIds::kPlatformId && claims->nonce.empty()) {
    InvalidCredential(
        "The identity token carries no nonce: its sign-in must be given the hash of a raw nonce.");
  }
  if (!claims->nonce.empty()) {
    if (credential.RawNonce().empty()) InvalidCredential("The credential carries no raw nonce.");
    // The token holds the hash and the credential the raw value, so the raw value is hashed before
    // the comparison, whose duration does not depend on where the texts differ.
    if (!lv::ConstantTimeEquals(NonceHash(credential.RawNonce()), claims->nonce)) {
      InvalidCredential("The credential's raw nonce does not match the nonce of its sign-in.");
    }
  }
  return *claims;
}

std::string Core::NewUserId() const {
  static constexpr std::string_view kAlphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  constexpr std::size_t kLength = 28;
  while (true) {
    std::string id;
    while (id.size() < kLength) {
      // Each byte picks a character by its remainder: 70 gives 70 % 62 = 8, the digit 8, and 247
      // gives 61, the letter z, while 250 is skipped. Should skipped bytes leave the id short of
      // 28 characters, another 32 bytes are drawn.
      for (std::uint8_t b : RandomBytes(32)) {
        // 248 = 4 * 62: values above it would favour the first letters.
        if (b < 248 && id.size() < kLength) id += kAlphabet[b % kAlphabet.size()];
      }
    }
    // Checked against the users in memory, so the mutex must stay held from here until the commit,
    // or one id could be given twice.
    if (!state.users.contains(id)) return id;
  }
}

// Gives one object while the same user stays signed in, so pointers that callers hold compare
// equal and show the newest provider list. When the id changes, a new object is made and the old
// one lives on with whoever holds it.
std::shared_ptr<LocalUser> Core::CurrentHandle() const {
  if (!state.current) {
    currentHandle.reset();
    return nullptr;
  }
  if (currentHandle && currentHandle->UserId() == state.current->userId) {
    currentHandle->Update(state.current->anonymous, state.current->providers);
  } else {
    // On a const Core, shared_from_this gives a pointer to const, but the user object needs to
    // change the Core. It keeps the pointer as a weak one, so the Core and its handle do not own
    // each other in a ring.
    auto self = std::const_pointer_cast<Core>(shared_from_this());
    currentHandle = std::make_shared<LocalUser>(self, *state.current);
  }
  return currentHandle;
}

// ---------------------------------------------------------------- LocalIdentityService

LocalIdentityService::LocalIdentityService(LocalIdentitySettings settings)
    : core_(std::make_shared<Core>()) {
  core_->issuer =
      settings.tokenIssuer ? settings.tokenIssuer : std::make_shared<ProviderTokenIssuer>();
  core_->idTokens =
      settings.idTokenIssuer ? settings.idTokenIssuer : std::make_shared<ProviderTokenIssuer>();
  core_->deviceClientId = std::move(settings.deviceAccountClientId);
  // Without persistence the store stays null and Commit changes memory only.
  if (!settings.persist) return;
  std::filesystem::path file = settings.storeFile;
  if (file.empty()) {
    try {
      file = DefaultStoreFile();
    } catch (const std::exception& e) {
      throw IdentityStoreError({}, std::string("The identity store has no folder: ") + e.what());
    }
  }
  // The earlier store is looked for beside the new one under the extension .json: users.db leads
  // to users.json. A store file that itself ends in .json would name itself, so then nothing is
  // imported.
  std::filesystem::path earlier = file;
  earlier.replace_extension(".json");
  if (earlier == file) earlier.clear();
  auto store = std::make_unique<detail::IdentityStore>(file, earlier, settings.durable);
  core_->state = store->Read();
  core_->store = std::move(store);
}

LocalIdentityService::~LocalIdentityService() = default;

std::shared_ptr<IdentityUser> LocalIdentityService::CurrentUser() const {
  std::lock_guard lock(core_->mutex);
  return core_->CurrentHandle();
}

Task<AuthResult> LocalIdentityService::SignInAnonymouslyAsync() {
  return SignInAnonymouslyTask(core_);
}

Task<AuthResult> LocalIdentityService::SignInWithCredentialAsync(Credential credential) {
  return SignInWithCredentialTask(core_, std::move(credential));
}

void LocalIdentityService::SignOut() {
  std::unique_lock lock(core_->mutex);
  if (!core_->state.current) return;
  IdentityChange change;
  change.current = std::optional<ClientUser>();
  try {
    // Passed as a copy, because the handler below still needs the change when the write fails.
    core_->Commit(change);
  } catch (const AuthException&) {
    core_->Apply(std::move(change));  // signed out for this run; the error is in the log
  }
  core_->currentHandle.reset();
  lock.unlock();
  core_->stateChanged.Invoke();
}

Event<>& LocalIdentityService::StateChanged() { return core_->stateChanged; }

const std::shared_ptr<ProviderTokenIssuer>& LocalIdentityService::TokenIssuer() const {
  return core_->issuer;
}

const std::filesystem::path& LocalIdentityService::StoreFile() const {
  // A static empty path gives the returned reference something lasting to refer to in a
  // memory-only service.
  static const std::filesystem::path kNone;
  return core_->store ? core_->store->File() : kNone;
}

std::vector<std::filesystem::path> LocalIdentityService::StoreFiles(const std::filesystem::path& file) {
  return detail::IdentityStore::StoreFiles(file);
}

std::optional<std::string> LocalIdentityService::UserOfIdToken(std::string_view token, bool orUnknown) const {
  std::string reason;
  const std::optional<ProviderTokenClaims> claims = core_->idTokens->Verify(token, reason);
  // When the settings give both roles one issuer, a provider's token also verifies here; the
  // provider name tells the two apart.
  if (!claims || claims->provider != kIdTokenProvider) return std::nullopt;
  std::lock_guard lock(core_->mutex);
  auto it = core_->state.users.find(claims->subject);
  if (it == core_->state.users.end()) {
    // The token is good but its user has no record here: the caller chooses whether the id still
    // counts. A disabled user is refused either way.
    if (orUnknown) return claims->subject;
    return std::nullopt;
  }
  if (it->second.disabled) return std::nullopt;
  return claims->subject;
}

std::int64_t LocalIdentityService::IdTokenLifetimeSec() const { return core_->idTokens->LifetimeSec(); }

void LocalIdentityService::FailNext(IdentityOperation operation, AuthError code,
                                    std::optional<std::string> message) {
  std::lock_guard lock(core_->mutex);
  core_->faults.push_back(detail::Fault{operation, false, code, std::move(message)});
}

void LocalIdentityService::CancelNext(IdentityOperation operation) {
  std::lock_guard lock(core_->mutex);
  core_->faults.push_back(detail::Fault{operation, true, AuthError::None, std::nullopt});
}

void LocalIdentityService::ClearFaults() {
  std::lock_guard lock(core_->mutex);
  core_->faults.clear();
}

void LocalIdentityService::SetLatencyFrames(int frames) {
  std::lock_guard lock(core_->mutex);
  core_->latencyFrames = std::max(frames, 0);
}

std::vector<LocalUserRecord> LocalIdentityService::Users() const {
  std::lock_guard lock(core_->mutex);
  std::vector<LocalUserRecord> users;
  for (const auto& [id, record] : core_->state.users) users.push_back(record);
  return users;
}

std::optional<LocalUserRecord> LocalIdentityService::FindUser(std::string_view userId) const {
  std::lock_guard lock(core_->mutex);
  auto it = core_->state.users.find(userId);
  if (it == core_->state.users.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> LocalIdentityService::FindUserIdByProvider(
    std::string_view providerId, std::string_view providerUserId) const {
  std::lock_guard lock(core_->mutex);
  return OwnerOf(core_->state, providerId, providerUserId);
}

// Acts as a deletion made elsewhere: the device's signed-in user and its object stay, no event is
// raised, and a later reload of that user fails with UserNotFound.
bool LocalIdentityService::DeleteUserRemotely(std::string_view userId) {
  std::lock_guard lock(core_->mutex);
  auto it = core_->state.users.find(userId);
  if (it == core_->state.users.end()) return false;
  IdentityChange change;
  change.erase.emplace_back(userId);
  core_->Commit(std::move(change));
  return true;
}

// Makes a new guest on every call, unlike the device's sign-in, which may reuse one, and leaves
// the device's signed-in user alone.
LocalIdentityService::ServedSignIn LocalIdentityService::ServeSignInAnonymously() {
  std::lock_guard lock(core_->mutex);
  core_->TakeFault(IdentityOperation::SignInAnonymously);
  LocalUserRecord record;
  record.userId = core_->NewUserId();
  record.anonymous = true;
  record.createdAt = core_->issuer->Now();
  IdentityChange change;
  change.put.push_back(record);
  core_->Commit(std::move(change));
  return ServedSignIn{std::move(record), true};
}

LocalIdentityService::ServedSignIn LocalIdentityService::ServeSignInWithCredential(const Credential& credential) {
  std::lock_guard lock(core_->mutex);
  core_->TakeFault(IdentityOperation::SignInWithCredential);
  const ProviderTokenClaims claims = core_->VerifyCredential(credential);
  if (auto owner = OwnerOf(core_->state, claims.provider, claims.subject)) {
    const LocalUserRecord& record = core_->state.users.at(*owner);
    if (record.disabled) Fail(AuthError::UserDisabled);
    return ServedSignIn{record, false};
  }
  LocalUserRecord record;
  record.userId = core_->NewUserId();
  record.anonymous = false;
  record.createdAt = core_->issuer->Now();
  record.providers.push_back(UserInfo{claims.provider, claims.subject, claims.name, claims.email});
  IdentityChange change;
  change.put.push_back(record);
  core_->Commit(std::move(change));
  return ServedSignIn{std::move(record), true};
}

namespace {

// A served change of one user's record: the device copy of this service follows when it is its
// signed-in user.
void StoreServedRecord(Core& core, const LocalUserRecord& record) {
  IdentityChange change;
  change.put.push_back(record);
  if (core.state.current && core.state.current->userId == record.userId) change.current = CopyOf(record);
  core.Commit(std::move(change));
  // Updated here as well, so an object that a caller already holds shows the change without
  // another call of CurrentUser.
  if (core.currentHandle && core.currentHandle->UserId() == record.userId) {
    core.currentHandle->Update(record.anonymous, record.providers);
  }
}

// Returns a copy, so that callers can edit it freely and the state changes only through Commit.
LocalUserRecord ServedRecord(const Core& core, std::string_view userId) {
  auto it = core.state.users.find(userId);
  if (it == core.state.users.end()) Fail(AuthError::UserNotFound);
  if (it->second.disabled) Fail(AuthError::UserDisabled);
  return it->second;
}

}  // namespace

LocalUserRecord LocalIdentityService::ServeReload(std::string_view userId) {
  std::lock_guard lock(core_->mutex);
  core_->TakeFault(IdentityOperation::Reload);
  return ServedRecord(*core_, userId);
}

void LocalIdentityService::ServeDelete(std::string_view userId) {
  std::lock_guard lock(core_->mutex);
  core_->TakeFault(IdentityOperation::Delete);
  // Works for a disabled user too, as DeleteLocked does, where ServedRecord would refuse. The
  // device's own sign-in is not cleared even when it names this user.
  if (!core_->state.users.contains(userId)) Fail(AuthError::UserNotFound);
  IdentityChange change;
  change.erase.emplace_back(userId);
  core_->Commit(std::move(change));
}

LocalUserRecord LocalIdentityService::ServeLink(std::string_view userId, const Credential& credential) {
  std::lock_guard lock(core_->mutex);
  core_->TakeFault(IdentityOperation::Link);
  LocalUserRecord record = ServedRecord(*core_, userId);
  const ProviderTokenClaims claims = core_->VerifyCredential(credential);
  if (auto owner = OwnerOf(core_->state, claims.provider, claims.subject); owner && *owner != record.userId) {
    Fail(AuthError::CredentialAlreadyInUse);
  }
  for (const auto& info : record.providers) {
    if (info.ProviderId == claims.provider) Fail(AuthError::ProviderAlreadyLinked);
  }
  record.providers.push_back(UserInfo{claims.provider, claims.subject, claims.name, claims.email});
  record.anonymous = false;
  StoreServedRecord(*core_, record);
  return record;
}

LocalUserRecord LocalIdentityService::ServeUnlink(std::string_view userId, std::string_view providerId) {
  std::lock_guard lock(core_->mutex);
  core_->TakeFault(IdentityOperation::Unlink);
  LocalUserRecord record = ServedRecord(*core_, userId);
  auto& providers = record.providers;
  auto it = std::find_if(providers.begin(), providers.end(),
                         [&](const UserInfo& info) { return info.ProviderId == providerId; });
  if (it == providers.end()) Fail(AuthError::NoSuchProvider);
  // As in UnlinkLocked, the anonymous flag stays false after the last provider goes.
  providers.erase(it);
  StoreServedRecord(*core_, record);
  return record;
}

std::string LocalIdentityService::ServeIdToken(std::string_view userId) {
  std::lock_guard lock(core_->mutex);
  return IdTokenLocked(*core_, std::string(userId));
}

bool LocalIdentityService::SetUserDisabled(std::string_view userId, bool disabled) {
  std::lock_guard lock(core_->mutex);
  auto it = core_->state.users.find(userId);
  if (it == core_->state.users.end()) return false;
  IdentityChange change;
  // Edits the copy inside the change, so the flag reaches the state only once it is stored.
  // Credential sign-ins, reloads, links, unlinks and new id tokens then fail with UserDisabled,
  // and UserOfIdToken refuses tokens issued before.
  change.put.push_back(it->second);
  change.put.back().disabled = disabled;
  core_->Commit(std::move(change));
  return true;
}

}  // namespace lv::services::identity
