#include "services/identity/local_identity_service.hpp"

#include <algorithm>
#include <system_error>

#include "base/crypto.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/cancellation.hpp"
#include "services/identity/local_identity_core.hpp"

namespace lv::services::identity {

using Core = LocalIdentityService::Core;
using detail::ClientUser;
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

  void Update(bool anonymous, std::vector<UserInfo> providers) {
    std::lock_guard lock(mutex_);
    anonymous_ = anonymous;
    providers_ = std::move(providers);
  }
  std::shared_ptr<Core> LockCore() const { return core_.lock(); }

 private:
  std::weak_ptr<Core> core_;
  const std::string userId_;
  mutable std::mutex mutex_;
  bool anonymous_ = true;
  std::vector<UserInfo> providers_;
};

}  // namespace detail

using detail::LocalUser;

namespace {

ClientUser CopyOf(const LocalUserRecord& record) {
  return ClientUser{record.userId, record.anonymous, record.providers};
}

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
  if (core.state.current && core.state.current->anonymous) {
    auto it = core.state.users.find(core.state.current->userId);
    if (it != core.state.users.end() && !it->second.disabled)
      return AuthResult{core.CurrentHandle(), false};
  }
  IdentityState next = core.state;
  LocalUserRecord record;
  record.userId = core.NewUserId();
  record.anonymous = true;
  record.createdAt = core.issuer->Now();
  next.current = CopyOf(record);
  next.users.emplace(record.userId, record);
  core.Commit(std::move(next));
  changed = true;
  return AuthResult{core.CurrentHandle(), true};
}

AuthResult SignInWithCredentialLocked(Core& core, const Credential& credential, bool& changed) {
  core.TakeFault(IdentityOperation::SignInWithCredential);
  const ProviderTokenClaims claims = core.VerifyCredential(credential);
  IdentityState next = core.state;
  bool isNew = false;
  std::string userId;
  if (auto owner = OwnerOf(next, claims.provider, claims.subject)) {
    const LocalUserRecord& record = next.users.at(*owner);
    if (record.disabled) Fail(AuthError::UserDisabled);
    userId = *owner;
  } else {
    LocalUserRecord record;
    record.userId = core.NewUserId();
    record.anonymous = false;
    record.createdAt = core.issuer->Now();
    record.providers.push_back(
        UserInfo{claims.provider, claims.subject, claims.name, claims.email});
    userId = record.userId;
    next.users.emplace(record.userId, std::move(record));
    isNew = true;
  }
  changed = !next.current || next.current->userId != userId;
  next.current = CopyOf(next.users.at(userId));
  core.Commit(std::move(next));
  return AuthResult{core.CurrentHandle(), isNew};
}

const LocalUserRecord& ExistingRecord(const IdentityState& state, const std::string& userId) {
  auto it = state.users.find(userId);
  if (it == state.users.end()) Fail(AuthError::UserNotFound);
  return it->second;
}

// Stores a changed record; this device's copy follows when the user is the signed-in one.
void StoreRecord(Core& core, LocalUser& user, LocalUserRecord record, bool changedRecord) {
  IdentityState next = core.state;
  bool write = changedRecord;
  if (next.current && next.current->userId == record.userId) {
    ClientUser copy = CopyOf(record);
    write = write || copy.anonymous != next.current->anonymous ||
            copy.providers != next.current->providers;
    next.current = std::move(copy);
  }
  next.users[record.userId] = record;
  if (write) core.Commit(std::move(next));
  user.Update(record.anonymous, record.providers);
}

void ReloadLocked(Core& core, LocalUser& user) {
  core.TakeFault(IdentityOperation::Reload);
  LocalUserRecord record = ExistingRecord(core.state, user.UserId());
  if (record.disabled) Fail(AuthError::UserDisabled);
  StoreRecord(core, user, std::move(record), false);
}

void DeleteLocked(Core& core, LocalUser& user, bool& changed) {
  core.TakeFault(IdentityOperation::Delete);
  ExistingRecord(core.state, user.UserId());
  IdentityState next = core.state;
  next.users.erase(user.UserId());
  if (next.current && next.current->userId == user.UserId()) {
    next.current.reset();
    changed = true;
  }
  core.Commit(std::move(next));
  if (changed) core.currentHandle.reset();
}

void LinkLocked(Core& core, LocalUser& user, const Credential& credential) {
  core.TakeFault(IdentityOperation::Link);
  LocalUserRecord record = ExistingRecord(core.state, user.UserId());
  if (record.disabled) Fail(AuthError::UserDisabled);
  const ProviderTokenClaims claims = core.VerifyCredential(credential);
  if (auto owner = OwnerOf(core.state, claims.provider, claims.subject);
      owner && *owner != record.userId) {
    Fail(AuthError::CredentialAlreadyInUse);
  }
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
  providers.erase(it);
  StoreRecord(core, user, std::move(record), true);
}

// ---------------------------------------------------------------- the tasks

int LatencyOf(const std::shared_ptr<Core>& core) {
  if (!core) return 0;
  std::lock_guard lock(core->mutex);
  return core->latencyFrames;
}

Task<AuthResult> SignInAnonymouslyTask(std::shared_ptr<Core> core) {
  const int frames = LatencyOf(core);
  co_await Latency(frames);
  bool changed = false;
  std::unique_lock lock(core->mutex);
  AuthResult result = SignInAnonymouslyLocked(*core, changed);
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

std::filesystem::path DefaultStateFile() {
  return std::filesystem::path(engine::PersistentDataPath()) / "identity" / "users.json";
}

// Moves a damaged store aside so that nothing overwrites it.
void SetAside(const std::filesystem::path& file, const std::string& reason) {
  std::filesystem::path aside = file;
  aside += ".damaged";
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  engine::Debug::LogError("The identity store " + file.string() + " is damaged (" + reason + "); " +
                          (ec ? "it could not be moved aside (" + ec.message() + ")"
                              : "it was moved to " + aside.string()) +
                          " and the identity service starts with no users.");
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

// ---------------------------------------------------------------- Core

void Core::TakeFault(IdentityOperation operation) {
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->operation != operation && it->operation != IdentityOperation::Any) continue;
    detail::Fault fault = std::move(*it);
    faults.erase(it);
    if (fault.cancel) throw engine::OperationCanceled();
    if (fault.message) throw AuthException(fault.code, std::move(*fault.message));
    throw AuthException(fault.code);
  }
}

void Core::Commit(IdentityState next) {
  if (!file.empty()) {
    try {
      std::filesystem::create_directories(file.parent_path());
      detail::WriteOwnerOnlyFile(file, detail::StateToJson(next));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("The identity store could not be written: ") + e.what());
      throw AuthException(AuthError::Failure, "The identity service could not store the change.");
    }
  }
  state = std::move(next);
}

ProviderTokenClaims Core::VerifyCredential(const Credential& credential) const {
  if (!credential.IsValid()) InvalidCredential("The credential is empty.");
  if (!IsKnownProviderId(credential.ProviderId())) Fail(AuthError::OperationNotAllowed);
  const bool social = credential.ProviderId() == ProviderIds::kSocialNetwork;
  const std::string& token = social ? credential.AccessToken() : credential.IdToken();
  if (token.empty()) InvalidCredential("The credential has no token of its provider.");
  std::string reason;
  auto claims = issuer->Verify(token, reason);
  if (!claims) InvalidCredential("The credential is not valid: " + reason + ".");
  if (claims->provider != credential.ProviderId()) {
    InvalidCredential("The credential's token was issued by another provider.");
  }
  if (credential.ProviderId() == ProviderIds::kDeviceAccount && !deviceClientId.empty() &&
      claims->audience != deviceClientId) {
    InvalidCredential("The credential's id token was issued to another client.");
  }
  if (credential.ProviderId() == ProviderIds::kPlatformId && claims->nonce.empty()) {
    InvalidCredential(
        "The identity token carries no nonce: its sign-in must be given the hash of a raw nonce.");
  }
  if (!claims->nonce.empty()) {
    if (credential.RawNonce().empty()) InvalidCredential("The credential carries no raw nonce.");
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
      for (std::uint8_t b : RandomBytes(32)) {
        // 248 = 4 * 62: values above it would favour the first letters.
        if (b < 248 && id.size() < kLength) id += kAlphabet[b % kAlphabet.size()];
      }
    }
    if (!state.users.contains(id)) return id;
  }
}

std::shared_ptr<LocalUser> Core::CurrentHandle() const {
  if (!state.current) {
    currentHandle.reset();
    return nullptr;
  }
  if (currentHandle && currentHandle->UserId() == state.current->userId) {
    currentHandle->Update(state.current->anonymous, state.current->providers);
  } else {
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
  core_->deviceClientId = std::move(settings.deviceAccountClientId);
  if (!settings.persist) return;
  // A store that cannot be reached leaves the service in memory for this run: nothing is
  // overwritten, and the error says why.
  auto memoryOnly = [this](const std::string& why) {
    engine::Debug::LogError("The identity store " + why +
                            "; the identity service keeps its users in memory for this run.");
    core_->file.clear();
  };
  try {
    core_->file = settings.stateFile.empty() ? DefaultStateFile() : settings.stateFile;
  } catch (const std::exception& e) {
    memoryOnly(std::string("has no folder (") + e.what() + ")");
    return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(core_->file, ec)) {
    if (ec) memoryOnly(core_->file.string() + " cannot be reached (" + ec.message() + ")");
    return;
  }
  std::string text;
  try {
    text = engine::File::ReadAllText(core_->file);
  } catch (const std::exception& e) {
    memoryOnly(std::string("could not be read (") + e.what() + ")");
    return;
  }
  try {
    core_->state = detail::StateFromJson(text);
  } catch (const std::exception& e) {
    SetAside(core_->file, e.what());
  }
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
  IdentityState next = core_->state;
  next.current.reset();
  try {
    core_->Commit(next);
  } catch (const AuthException&) {
    core_->state = std::move(next);  // signed out for this run; the error is in the log
  }
  core_->currentHandle.reset();
  lock.unlock();
  core_->stateChanged.Invoke();
}

Event<>& LocalIdentityService::StateChanged() { return core_->stateChanged; }

const std::shared_ptr<ProviderTokenIssuer>& LocalIdentityService::TokenIssuer() const {
  return core_->issuer;
}

const std::filesystem::path& LocalIdentityService::StateFile() const { return core_->file; }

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

bool LocalIdentityService::DeleteUserRemotely(std::string_view userId) {
  std::lock_guard lock(core_->mutex);
  auto it = core_->state.users.find(userId);
  if (it == core_->state.users.end()) return false;
  IdentityState next = core_->state;
  next.users.erase(std::string(userId));
  core_->Commit(std::move(next));
  return true;
}

LocalIdentityService::ServedSignIn LocalIdentityService::ServeSignInAnonymously() {
  std::lock_guard lock(core_->mutex);
  core_->TakeFault(IdentityOperation::SignInAnonymously);
  IdentityState next = core_->state;
  LocalUserRecord record;
  record.userId = core_->NewUserId();
  record.anonymous = true;
  record.createdAt = core_->issuer->Now();
  next.users.emplace(record.userId, record);
  core_->Commit(std::move(next));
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
  IdentityState next = core_->state;
  LocalUserRecord record;
  record.userId = core_->NewUserId();
  record.anonymous = false;
  record.createdAt = core_->issuer->Now();
  record.providers.push_back(UserInfo{claims.provider, claims.subject, claims.name, claims.email});
  next.users.emplace(record.userId, record);
  core_->Commit(std::move(next));
  return ServedSignIn{std::move(record), true};
}

namespace {

// A served change of one user's record: the device copy of this service follows when it is its
// signed-in user.
void StoreServedRecord(Core& core, const LocalUserRecord& record) {
  IdentityState next = core.state;
  next.users[record.userId] = record;
  if (next.current && next.current->userId == record.userId) next.current = CopyOf(record);
  core.Commit(std::move(next));
  if (core.currentHandle && core.currentHandle->UserId() == record.userId) {
    core.currentHandle->Update(record.anonymous, record.providers);
  }
}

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
  if (!core_->state.users.contains(userId)) Fail(AuthError::UserNotFound);
  IdentityState next = core_->state;
  next.users.erase(std::string(userId));
  core_->Commit(std::move(next));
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
  providers.erase(it);
  StoreServedRecord(*core_, record);
  return record;
}

bool LocalIdentityService::SetUserDisabled(std::string_view userId, bool disabled) {
  std::lock_guard lock(core_->mutex);
  auto it = core_->state.users.find(userId);
  if (it == core_->state.users.end()) return false;
  IdentityState next = core_->state;
  next.users.find(userId)->second.disabled = disabled;
  core_->Commit(std::move(next));
  return true;
}

}  // namespace lv::services::identity
