/*
 * Runs a voice service inside the process: clients open login and channel sessions, and one server
 * checks their signed tokens, keeps the members of each channel and passes text, speech and energy
 * between them. A client initialises its services, logs in, then connects channels; answers come
 * through callbacks in a later tick. With a channel relay set, joins and leaves also go to the
 * world from worker threads, and its reports are queued back to the main thread. Sessions take no
 * lock, so worker code handles copies and touches a session only after returning to the main
 * thread.
 */
#include "services/voice/local_voice_server.hpp"

#include <algorithm>
#include <chrono>

#include "base/base64.hpp"
#include "base/bytes.hpp"
#include "base/crypto.hpp"
#include "base/culture.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "engine/tasks.hpp"
#include "services/voice/voice_channels.hpp"

namespace lv::services::voice {

namespace {

// A login or connect token lives this long unless asked otherwise.
constexpr std::int64_t kDefaultTokenSeconds = 90;

// Wall-clock seconds since the epoch. Signing and checking both read this clock, so an expiry
// written into a token can be compared directly.
std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const char* Flag(bool value) { return value ? "true" : "false"; }

// Runs the action in the next tick; without a loop, at once.
void NextTick(std::function<void()> action) {
  // The action is not moved in, because it is still needed below when Enqueue returns false.
  if (lv::engine::MainThreadDispatcher::Enqueue(action)) return;
  lv::engine::Debug::LogWarning("[LocalVoiceServer] No frame loop runs: the answer comes at once");
  action();
}

// Leaves the channel on the world, on a worker thread; a failure is only logged (the world lets the
// member go by itself once the device's connection ends).
lv::engine::Task<void> LeaveElsewhere(std::shared_ptr<VoiceChannelRelay> relay, std::string accountKey,
                                      std::string channel) {
  // The arguments were taken by value, so the coroutine owns them and needs neither the session
  // nor the server from here on.
  co_await lv::engine::SwitchToThreadPool();
  std::optional<std::string> failure;
  try {
    relay->Leave(accountKey, channel);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure) lv::engine::Debug::LogWarning("[LocalVoiceServer] Leaving " + channel + " on the world failed: " + *failure);
}

}  // namespace

// Issuer "app", name "u1", environment "env" and domain "dom" give "app.u1.env@dom". This text is
// the key for logins, participants and tokens, and CheckToken relies on the issuer and a dot
// coming first.
std::string AccountId::UniqueName() const { return issuer + "." + name + "." + environmentId + "@" + domain; }

std::string SignToken(const std::string& kind, const std::string& accountKey, const std::string& channel,
                      std::int64_t expiresAt, const std::string& key) {
  // Four fields separated by line breaks, in the order CheckToken reads them. A login token for
  // account K expiring at 1090 holds "login", K, an empty field and 1090; the empty channel keeps
  // its place so the count stays four.
  const std::string payload = lv::Base64UrlEncode(kind + "\n" + accountKey + "\n" + channel + "\n" + std::to_string(expiresAt));
  // The signature covers the encoded text, so it can be checked before anything is decoded.
  // Base64url text contains no dot, which makes the first dot a reliable divider.
  const lv::Sha256Digest mac = lv::HmacSha256(lv::AsBytes(key), lv::AsBytes(payload));
  return payload + "." + lv::ToHexLower(mac);
}

// ---- participants and channel sessions --------------------------------------------------------

class LocalParticipant final : public IParticipant {
 public:
  LocalParticipant(AccountId account, std::string channel, bool self)
      : account_(std::move(account)), channel_(std::move(channel)), self_(self) {}
  const AccountId& Account() const override { return account_; }
  std::string Key() const override { return account_.UniqueName(); }
  std::string ChannelKey() const override { return channel_; }
  bool IsSelf() const override { return self_; }
  bool SpeechDetected() const override { return speaking_; }
  double AudioEnergy() const override { return energy_; }

  // Public so that the channel session can write them in UpdateParticipant; users of IParticipant
  // see only the getters.
  bool speaking_ = false;
  double energy_ = 0;

 private:
  AccountId account_;
  std::string channel_;
  bool self_;
};

class LocalChannelSession final : public IChannelSession, public std::enable_shared_from_this<LocalChannelSession> {
 public:
  // Sessions must be owned by a shared_ptr: pending answers hold weak references taken from the
  // object itself, and event-raising methods hold a strong one while listeners run.
  LocalChannelSession(LocalVoiceServer* server, std::weak_ptr<LocalLoginSession> login, AccountId account,
                      ChannelId channel, std::string key)
      : server_(server), login_(std::move(login)), account_(std::move(account)), channel_(std::move(channel)),
        key_(std::move(key)) {}

  const ChannelId& Channel() const override { return channel_; }
  std::string Key() const override { return channel_.name; }
  ConnectionState AudioState() const override { return audio_; }
  ConnectionState TextState() const override { return text_; }
  bool IsTransmitting() const override { return transmitting_; }
  // The pointers are borrowed. They stay valid until that participant is removed or the session
  // drops, so callers should keep keys instead.
  std::vector<const IParticipant*> Participants() const override {
    std::vector<const IParticipant*> out;
    for (const auto& p : participants_) out.push_back(p.get());
    return out;
  }
  const IParticipant* Participant(const std::string& key) const override { return Find(key); }
  const std::vector<TextMessage>& MessageLog() const override { return log_; }

  // With no lifetime given, a token made at 1000 expires at 1090. It is signed with the session's
  // key and passes only if the server's key is the same.
  std::string GetConnectToken(std::optional<std::int64_t> expiresInSeconds) override {
    return SignToken("join", account_.UniqueName(), channel_.name,
                     NowSeconds() + expiresInSeconds.value_or(kDefaultTokenSeconds), key_);
  }

  void BeginConnect(bool connectAudio, bool connectText, bool switchTransmission, std::string token,
                    AsyncCallback callback) override;
  // Meant to be called with the result the callback received: a refusal becomes an exception, a
  // success does nothing.
  void EndConnect(const AsyncResult& result) override {
    if (result.error) throw VoiceError(*result.error);
  }
  void Disconnect() override;
  void SendText(std::string message, std::string applicationStanzaNamespace, std::string applicationStanzaBody) override;

  // The connect's answer: refused, or connected with the members the world already has and the
  // reports of the channel that came while the world was asked.
  void Finish(std::optional<std::string> refusal, const std::vector<AccountId>& remoteMembers,
              const std::vector<VoiceMemberEvent>& held, bool connectAudio, bool connectText, bool switchTransmission,
              const AsyncCallback& callback);
  // A world reached over the network is asked on a worker thread; its answer is taken on the main thread.
  static lv::engine::Task<void> JoinElsewhere(std::weak_ptr<LocalChannelSession> weak,
                                              std::shared_ptr<VoiceChannelRelay> relay, std::string token,
                                              bool connectAudio, bool connectText, bool switchTransmission,
                                              AsyncCallback callback);
  // Joins the channel on the world again (a new connection to it) and takes its members as the
  // world now has them.
  static lv::engine::Task<void> RejoinElsewhere(std::weak_ptr<LocalChannelSession> weak,
                                                std::shared_ptr<VoiceChannelRelay> relay);

  const AccountId& Owner() const { return account_; }
  bool Connected() const { return audio_ == ConnectionState::Connected || text_ == ConnectionState::Connected; }
  void SetTransmitting(bool transmitting) { transmitting_ = transmitting; }

  // ---- what the server tells the session
  void AddParticipant(const AccountId& account, bool self) {
    // A member can be named both in the world's answer to a join and in a report held meanwhile;
    // ignoring the second mention keeps one entry and one event.
    if (Find(account.UniqueName()) != nullptr) return;
    participants_.push_back(std::make_unique<LocalParticipant>(account, channel_.name, self));
    // Raised after the insertion, so a listener can look the participant up by the key it gets.
    ParticipantAdded.Invoke(account.UniqueName());
  }
  void RemoveParticipant(const std::string& key) {
    if (Find(key) == nullptr) return;
    // A listener may release the last outside reference to this session, and the erase below still
    // needs the object.
    const auto keep = shared_from_this();
    // Raised while the participant is still in the list, so its last values can be read. The erase
    // then searches by key again, since a listener may have changed the list.
    BeforeParticipantRemoved.Invoke(key);
    std::erase_if(participants_, [&key](const auto& p) { return p->Key() == key; });
  }
  // The property picks which of the two values is stored; the other argument is ignored. An
  // unknown key does nothing, while a known one raises the event even when the value is the same
  // as before.
  void UpdateParticipant(const std::string& key, ParticipantProperty property, bool speaking, double energy) {
    LocalParticipant* participant = Find(key);
    if (participant == nullptr) return;
    if (property == ParticipantProperty::SpeechDetected) participant->speaking_ = speaking;
    if (property == ParticipantProperty::AudioEnergy) participant->energy_ = energy;
    ParticipantValueUpdated.Invoke(key, property);
  }
  // A report of the world about another device's member.
  void Apply(const VoiceMemberEvent& event) {
    const std::string key = event.account.UniqueName();
    // The device's own participant follows the local join and disconnect. An echo from the world
    // must not add it as a remote member or remove it.
    if (key == account_.UniqueName()) return;
    if (event.joined) {
      AddParticipant(event.account, false);
    } else {
      RemoveParticipant(key);
    }
  }
  void Receive(const TextMessage& message) {
    // Logged first, so a listener finds the message in MessageLog too.
    log_.push_back(message);
    MessageAdded.Invoke(log_.back());
  }
  // Both states go to disconnected, reported one by one; the participants go without a word.
  void Dropped() {
    // Listeners run between the steps below and may let go of the session; this reference keeps it
    // alive until the participants are cleared.
    const auto keep = shared_from_this();
    transmitting_ = false;
    SetAudio(ConnectionState::Disconnected);
    SetText(ConnectionState::Disconnected);
    participants_.clear();
  }

 private:
  LocalParticipant* Find(const std::string& key) const {
    for (const auto& p : participants_) {
      if (p->Key() == key) return p.get();
    }
    return nullptr;
  }
  void SetAudio(ConnectionState state) {
    // Equal states raise no event, so a connect with audio alone causes no text events.
    if (audio_ == state) return;
    audio_ = state;
    PropertyChanged.Invoke(ChannelProperty::AudioState);
  }
  void SetText(ConnectionState state) {
    if (text_ == state) return;
    text_ = state;
    PropertyChanged.Invoke(ChannelProperty::TextState);
  }

  // Not owned. It is null when the client was made without a server, so the entry points test it
  // before use.
  LocalVoiceServer* server_;
  // Weak because the login owns its channel sessions; a strong reference back would keep both
  // alive for good.
  std::weak_ptr<LocalLoginSession> login_;
  AccountId account_;
  ChannelId channel_;
  std::string key_;
  ConnectionState audio_ = ConnectionState::Disconnected;
  ConnectionState text_ = ConnectionState::Disconnected;
  bool transmitting_ = false;
  // True from BeginConnect until the answer is taken. Disconnect clears it, and an answer that
  // then finds it false is discarded.
  bool connecting_ = false;
  std::vector<std::unique_ptr<LocalParticipant>> participants_;
  std::vector<TextMessage> log_;
};

// ---- login sessions ---------------------------------------------------------------------------

class LocalLoginSession final : public ILoginSession, public std::enable_shared_from_this<LocalLoginSession> {
 public:
  LocalLoginSession(LocalVoiceServer* server, AccountId account, std::string key)
      : server_(server), account_(std::move(account)), key_(std::move(key)) {}

  const AccountId& Account() const override { return account_; }
  LoginState State() const override { return state_; }
  RecoveryState Recovery() const override { return recovery_; }
  std::vector<std::shared_ptr<IChannelSession>> ChannelSessions() const override {
    return std::vector<std::shared_ptr<IChannelSession>>(channels_.begin(), channels_.end());
  }
  // Gives the same object for a channel name until DeleteChannelSession forgets it; a new session
  // starts disconnected and shares the login's key.
  std::shared_ptr<IChannelSession> GetChannelSession(const ChannelId& channel) override {
    for (const auto& session : channels_) {
      if (session->Key() == channel.name) return session;
    }
    auto session = std::make_shared<LocalChannelSession>(server_, weak_from_this(), account_, channel, key_);
    channels_.push_back(session);
    return session;
  }
  void DeleteChannelSession(const std::string& channelName) override {
    if (server_ != nullptr) server_->Record("delete channel session " + account_.UniqueName() + " " + channelName);
    // Only the list entry goes: there is no leave and no event here. The server holds members
    // weakly, so once nobody else owns the session it no longer appears in its channel.
    std::erase_if(channels_, [&channelName](const auto& s) { return s->Key() == channelName; });
  }
  void SetTransmissionMode(TransmissionMode mode, const std::string& channelName) override {
    if (server_ != nullptr) server_->Record("transmit " + account_.UniqueName() + " to " + channelName);
    for (const auto& session : channels_) {
      // Rewrites the flag of every session, so Single with "team" turns "team" on and the others
      // off. A mode other than All or Single turns them all off.
      session->SetTransmitting(mode == TransmissionMode::All ||
                               (mode == TransmissionMode::Single && session->Key() == channelName));
    }
  }

  std::string GetLoginToken(std::optional<std::int64_t> expiresInSeconds) override {
    return SignToken("login", account_.UniqueName(), "", NowSeconds() + expiresInSeconds.value_or(kDefaultTokenSeconds),
                     key_);
  }

  void BeginLogin(std::string token, SubscriptionMode mode, AsyncCallback callback) override {
    // Even without a server the caller gets its answer through the callback, and the login state
    // does not move.
    if (server_ == nullptr) {
      AsyncResult refused{std::string("The voice server cannot be reached")};
      NextTick([callback, refused] { callback(refused); });
      return;
    }
    server_->Record("login " + account_.UniqueName() + " as " + account_.displayName +
                    (mode == SubscriptionMode::Accept ? " accepting subscriptions" : " blocking subscriptions"));
    // Set before the held check, so a held login stays in LoggingIn until it is logged out.
    SetState(LoginState::LoggingIn);
    if (server_->LoginsHeld()) return;  // never answered
    // The waiting answer must not keep a discarded session alive.
    std::weak_ptr<LocalLoginSession> weak = weak_from_this();
    // When such a check is set it decides about the token in place of CheckToken. The coroutine
    // takes its own copy, so replacing the check later does not affect a login under way.
    if (const LocalVoiceServer::LoginCheck& check = server_->RemoteLoginCheck()) {
      CheckElsewhere(weak, check, account_.UniqueName(), std::move(token), std::move(callback)).Forget();
      return;
    }
    NextTick([weak, token = std::move(token), callback = std::move(callback)] {
      const std::shared_ptr<LocalLoginSession> self = weak.lock();
      // A logout before this tick has already moved the state on. The answer is then discarded and
      // the callback does not run.
      if (!self || self->state_ != LoginState::LoggingIn) return;
      self->Answer(token, callback);
    });
  }
  void EndLogin(const AsyncResult& result) override {
    if (result.error) throw VoiceError(*result.error);
  }
  void Logout() override {
    if (server_ != nullptr) server_->Record("logout " + account_.UniqueName());
    LoseConnection();
  }

  // The login goes through logging out to logged out; its channels drop.
  void LoseConnection() {
    // Makes repeated calls harmless, such as Logout followed by Cleanup, and stops a listener's
    // Logout from running the sequence again once logged out.
    if (state_ == LoginState::LoggedOut) return;
    const auto keep = shared_from_this();
    SetState(LoginState::LoggingOut);
    // A copy, because listeners of the drops may open or delete channel sessions during the walk.
    const auto sessions = channels_;
    for (const auto& session : sessions) {
      // Must come before Dropped, which clears the states that Connected reads. Sessions that had
      // not finished connecting are not members of the channel yet.
      if (server_ != nullptr && session->Connected()) server_->Leave(*session);
      session->Dropped();
    }
    // Done before the last event, so a listener that asks the server already finds the account
    // logged out.
    if (server_ != nullptr) server_->RemoveLogin(account_.UniqueName());
    SetState(LoginState::LoggedOut);
  }
  // Reports each call, even with an unchanged value, and leaves the login state alone: a
  // connection can be recovering while still logged in.
  void SetRecovery(RecoveryState state) {
    recovery_ = state;
    PropertyChanged.Invoke(LoginProperty::RecoveryState);
  }
  bool LoggedIn() const { return state_ == LoginState::LoggedIn; }

 private:
  // The check made elsewhere runs on a worker thread; its verdict is taken on the main thread.
  static lv::engine::Task<void> CheckElsewhere(std::weak_ptr<LocalLoginSession> weak, LocalVoiceServer::LoginCheck check,
                                               std::string accountKey, std::string token, AsyncCallback callback) {
    // From here to the switch back, only the coroutine's own copies are used.
    co_await lv::engine::SwitchToThreadPool();
    std::optional<std::string> refusal;
    try {
      refusal = check(accountKey, token);
    } catch (const std::exception& e) {
      // An exception counts as a refusal; otherwise the login would stay in LoggingIn with no
      // answer.
      refusal = std::string("The voice log-in failed: ") + e.what();
    }
    co_await lv::engine::SwitchToMainThread();
    // Locked only now, since the session may have been released or logged out while the check ran.
    const std::shared_ptr<LocalLoginSession> self = weak.lock();
    if (!self || self->state_ != LoginState::LoggingIn || self->server_ == nullptr) co_return;
    self->AnswerWith(std::move(refusal), callback);
  }
  void Answer(const std::string& token, const AsyncCallback& callback) {
    AnswerWith(server_->CheckToken(token, "login", account_.UniqueName(), ""), callback);
  }
  void AnswerWith(std::optional<std::string> refusal, const AsyncCallback& callback) {
    // Asked for only once the token has passed, so a login refused for its token does not touch
    // the prepared failure.
    if (!refusal && server_->TakeEndLoginFailure()) refusal = "The login could not be completed";
    if (refusal) {
      server_->Record("login refused " + account_.UniqueName() + ": " + *refusal);
      // On a refusal the callback runs while the state is still LoggingIn and LoggedOut follows;
      // on success LoggedIn is reported first and the callback comes last. Listeners can depend on
      // either order.
      callback(AsyncResult{refusal});
      SetState(LoginState::LoggedOut);
      return;
    }
    // Registered before the LoggedIn event, so a listener that goes on to query the server finds
    // the login there.
    server_->AddLogin(shared_from_this());
    recovery_ = RecoveryState::Connected;
    SetState(LoginState::LoggedIn);
    callback(AsyncResult{});
  }
  void SetState(LoginState state) {
    if (state_ == state) return;
    state_ = state;
    PropertyChanged.Invoke(LoginProperty::State);
  }

  LocalVoiceServer* server_;
  AccountId account_;
  std::string key_;
  LoginState state_ = LoginState::LoggedOut;
  RecoveryState recovery_ = RecoveryState::Connected;
  std::vector<std::shared_ptr<LocalChannelSession>> channels_;
};

void LocalChannelSession::BeginConnect(bool connectAudio, bool connectText, bool switchTransmission, std::string token,
                                       AsyncCallback callback) {
  const std::shared_ptr<LocalLoginSession> login = login_.lock();
  // Refused without passing through Connecting, so no state event is raised.
  if (server_ == nullptr || !login || !login->LoggedIn()) {
    AsyncResult refused{std::string("The login is not logged in")};
    NextTick([callback, refused] { callback(refused); });
    return;
  }
  server_->Record("connect " + account_.UniqueName() + " to " + channel_.name + " audio " + Flag(connectAudio) +
                  " text " + Flag(connectText) + " switch transmission " + Flag(switchTransmission));
  // Set before the state events, so a listener that disconnects during them cancels this connect.
  connecting_ = true;
  if (connectAudio) SetAudio(ConnectionState::Connecting);
  if (connectText) SetText(ConnectionState::Connecting);
  std::weak_ptr<LocalChannelSession> weak = weak_from_this();
  NextTick([weak, connectAudio, connectText, switchTransmission, token = std::move(token),
            callback = std::move(callback)] {
    const std::shared_ptr<LocalChannelSession> self = weak.lock();
    // Disconnected in the meantime: the callback is not called.
    if (!self || !self->connecting_) return;
    self->connecting_ = false;
    const std::shared_ptr<LocalLoginSession> owner = self->login_.lock();
    std::optional<std::string> refusal;
    // Asked again because a logout can fall between BeginConnect and this tick. The first refusal
    // found wins, and the later checks are skipped.
    if (!owner || !owner->LoggedIn()) refusal = "The login is not logged in";
    if (!refusal) refusal = self->server_->CheckToken(token, "join", self->account_.UniqueName(), self->channel_.name);
    if (!refusal && self->server_->TakeEndConnectFailure()) refusal = "The channel could not be connected";
    // The token has passed the local check by now; the world gets the same token and may still
    // refuse it.
    if (!refusal && self->server_->ChannelRelay()) {
      self->connecting_ = true;  // until the world answers
      JoinElsewhere(weak, self->server_->ChannelRelay(), token, connectAudio, connectText, switchTransmission, callback)
          .Forget();
      return;
    }
    // Without a relay there are no remote members or held reports, so the channel consists of this
    // server's own sessions.
    self->Finish(std::move(refusal), {}, {}, connectAudio, connectText, switchTransmission, callback);
  });
}

lv::engine::Task<void> LocalChannelSession::JoinElsewhere(std::weak_ptr<LocalChannelSession> weak,
                                                          std::shared_ptr<VoiceChannelRelay> relay, std::string token,
                                                          bool connectAudio, bool connectText, bool switchTransmission,
                                                          AsyncCallback callback) {
  // What the worker needs is copied out in the block below, whose strong reference ends there. The
  // session can therefore be released while the world is being asked.
  AccountId account;
  std::string channel;
  std::weak_ptr<LocalVoiceServer*> server;
  {
    const std::shared_ptr<LocalChannelSession> self = weak.lock();
    if (!self || self->server_ == nullptr) co_return;
    account = self->account_;
    channel = self->channel_.name;
    // Lets the code after the wait find out whether the server still exists without keeping it
    // alive.
    server = self->server_->Alive();
    // Started before the join is sent, so a member who comes or goes between the world's answer
    // and its handling here is not missed.
    self->server_->HoldReports(channel);
  }
  co_await lv::engine::SwitchToThreadPool();
  std::optional<std::string> refusal;
  std::vector<AccountId> members;
  try {
    members = relay->Join(account, channel, token);
  } catch (const std::exception& e) {
    // The exception's text becomes the refusal that the caller sees.
    refusal = e.what();
  }
  co_await lv::engine::SwitchToMainThread();
  std::vector<VoiceMemberEvent> held;
  // Taken before looking at the session, because each HoldReports needs its matching take even
  // when the session has gone.
  if (const std::shared_ptr<LocalVoiceServer*> live = server.lock()) held = (*live)->TakeHeldReports(channel);
  const std::shared_ptr<LocalChannelSession> self = weak.lock();
  if (!self || self->server_ == nullptr || !self->connecting_) {
    // Disconnected while the world was asked: it lets the member go again.
    if (!refusal) LeaveElsewhere(relay, account.UniqueName(), channel).Forget();
    co_return;
  }
  self->connecting_ = false;
  const std::shared_ptr<LocalLoginSession> owner = self->login_.lock();
  // The login may have ended while the world was asked.
  if (!refusal && (!owner || !owner->LoggedIn())) refusal = "The login is not logged in";
  self->Finish(std::move(refusal), members, held, connectAudio, connectText, switchTransmission, callback);
}

lv::engine::Task<void> LocalChannelSession::RejoinElsewhere(std::weak_ptr<LocalChannelSession> weak,
                                                            std::shared_ptr<VoiceChannelRelay> relay) {
  AccountId account;
  std::string channel;
  std::string token;
  std::weak_ptr<LocalVoiceServer*> server;
  {
    const std::shared_ptr<LocalChannelSession> self = weak.lock();
    // Applies to sessions that are connected and have no connect waiting for its answer.
    if (!self || self->server_ == nullptr || !self->Connected() || self->connecting_) co_return;
    account = self->account_;
    channel = self->channel_.name;
    // A new token, since the one used for the first connect may have expired by now.
    token = self->GetConnectToken(std::nullopt);
    server = self->server_->Alive();
    self->server_->Record("join again " + account.UniqueName() + " to " + channel);
    self->server_->HoldReports(channel);
  }
  co_await lv::engine::SwitchToThreadPool();
  std::optional<std::string> failure;
  std::vector<AccountId> members;
  try {
    members = relay->Join(account, channel, token);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  co_await lv::engine::SwitchToMainThread();
  const std::shared_ptr<LocalVoiceServer*> live = server.lock();
  std::vector<VoiceMemberEvent> held;
  if (live) held = (*live)->TakeHeldReports(channel);
  const std::shared_ptr<LocalChannelSession> self = weak.lock();
  if (!live || !self || !self->Connected()) {
    // Disconnected while the world was asked: it lets the member go again.
    if (!failure) LeaveElsewhere(relay, account.UniqueName(), channel).Forget();
    co_return;
  }
  if (failure) {
    // The session stays connected and keeps the members it had.
    lv::engine::Debug::LogWarning("[LocalVoiceServer] Joining " + channel + " again on the world failed: " + *failure);
    co_return;
  }
  // The members the world now has, this device's own and the reports since the join.
  std::vector<std::string> keep = (*live)->ParticipantsOf(channel);
  for (const AccountId& member : members) keep.push_back(member.UniqueName());
  // Gathered first, because RemoveParticipant changes the list being walked. If the session shows
  // itself, B and C, and the world now names itself, C and D, then B is removed here and D is
  // added below.
  std::vector<std::string> gone;
  for (const auto& participant : self->participants_) {
    if (!participant->IsSelf() && std::find(keep.begin(), keep.end(), participant->Key()) == keep.end()) {
      gone.push_back(participant->Key());
    }
  }
  for (const std::string& key : gone) self->RemoveParticipant(key);
  for (const AccountId& member : members) {
    if (member.UniqueName() != account.UniqueName()) self->AddParticipant(member, false);
  }
  // Last, because a member who joined during the wait may be missing from the world's answer and
  // have just been removed. These reports were also applied on arrival, but repeating them is
  // harmless: known joins and unknown leaves are ignored.
  for (const VoiceMemberEvent& event : held) self->Apply(event);
}

void LocalChannelSession::Finish(std::optional<std::string> refusal, const std::vector<AccountId>& remoteMembers,
                                 const std::vector<VoiceMemberEvent>& held, bool connectAudio, bool connectText,
                                 bool switchTransmission, const AsyncCallback& callback) {
  // The callback and the listeners below may release the session before the sequence ends.
  const auto keep = shared_from_this();
  {
    const std::shared_ptr<LocalChannelSession> self = keep;
    const std::shared_ptr<LocalLoginSession> owner = self->login_.lock();
    if (refusal) {
      self->server_->Record("connect refused " + self->account_.UniqueName() + " to " + self->channel_.name + ": " +
                            *refusal);
      // The callback runs while the session still shows Connecting; Dropped then takes it back to
      // Disconnected.
      callback(AsyncResult{refusal});
      self->Dropped();
      return;
    }
    // The order listeners see is the callback, audio, text, transmission and finally the
    // participants. The callback therefore runs before the states say Connected.
    callback(AsyncResult{});
    if (connectAudio) self->SetAudio(ConnectionState::Connected);
    if (connectText) self->SetText(ConnectionState::Connected);
    // Goes through the login because the other channels have to stop transmitting as well.
    if (switchTransmission && owner) owner->SetTransmissionMode(TransmissionMode::Single, self->channel_.name);
    // Adds the device's own participant and this server's other members before the remote ones.
    self->server_->Join(self);
    for (const AccountId& member : remoteMembers) {
      if (member.UniqueName() != self->account_.UniqueName()) self->AddParticipant(member, false);
    }
    for (const VoiceMemberEvent& event : held) self->Apply(event);
  }
}

void LocalChannelSession::Disconnect() {
  const auto keep = shared_from_this();
  if (server_ != nullptr) server_->Record("disconnect " + account_.UniqueName() + " from " + channel_.name);
  // Makes an answer still under way find nothing to do.
  connecting_ = false;
  // Read before the states are cleared, as it decides whether the server has a membership to end.
  const bool wasConnected = Connected();
  transmitting_ = false;
  SetAudio(ConnectionState::Disconnected);
  SetText(ConnectionState::Disconnected);
  if (wasConnected && server_ != nullptr) server_->Leave(*this);
  // The others first, then the local participant.
  std::vector<std::string> keys;
  // Keys are copied out because each removal changes the list. If the session had not joined yet,
  // its own key is not found and is skipped.
  for (const auto& p : participants_) {
    if (!p->IsSelf()) keys.push_back(p->Key());
  }
  keys.push_back(account_.UniqueName());
  for (const std::string& key : keys) RemoveParticipant(key);
}

void LocalChannelSession::SendText(std::string message, std::string applicationStanzaNamespace,
                                   std::string applicationStanzaBody) {
  // A channel connected with audio alone cannot send; this is reported by an exception, as there
  // is no callback.
  if (text_ != ConnectionState::Connected) throw VoiceError("The channel's text is not connected");
  if (server_ == nullptr) return;
  server_->Record("text " + account_.UniqueName() + " in " + channel_.name + ": " + message);
  // The sender is a member too, so its own message enters its log by the same way as everyone
  // else's.
  server_->Deliver(TextMessage{account_, channel_.name, std::move(message), std::move(applicationStanzaNamespace),
                               std::move(applicationStanzaBody)});
}

// ---- the server -------------------------------------------------------------------------------

LocalVoiceServer::LocalVoiceServer(VoiceOptions settings) : settings_(std::move(settings)) {}
LocalVoiceServer::~LocalVoiceServer() {
  // The relay is shared and may outlive the server, so it must stop calling the listeners set
  // here.
  if (relay_) {
    relay_->SetListener(nullptr);
    relay_->SetReconnectListener(nullptr);
  }
}

// Returns nothing when the token is accepted, otherwise the reason for the refusal. Kind, account
// and channel must be those the token was signed for, so a login token cannot join a channel and a
// token for one channel does not open another.
std::optional<std::string> LocalVoiceServer::CheckToken(const std::string& token, const std::string& kind,
                                                        const std::string& accountKey, const std::string& channel) const {
  if (settings_.key.empty()) return "The voice server accepts no token";
  const std::size_t dot = token.find('.');
  if (dot == std::string::npos) return "The token is not well formed";
  const std::string payload = token.substr(0, dot);
  const lv::Sha256Digest mac = lv::HmacSha256(lv::AsBytes(settings_.key), lv::AsBytes(payload));
  // Compared before decoding, so the fields are read only from text signed with this server's key.
  if (token.substr(dot + 1) != lv::ToHexLower(mac)) return "The token is not signed by this application";
  const std::optional<std::string> text = lv::Base64UrlDecode(payload);
  if (!text) return "The token is not well formed";
  const std::vector<std::string> parts = lv::Split(*text, '\n');
  // A login token carries an empty channel and still has four parts. A line break inside a name
  // would make a fifth and be refused.
  if (parts.size() != 4 || parts[0] != kind || parts[1] != accountKey || parts[2] != channel) {
    return "The token is for another request";
  }
  const std::optional<std::int64_t> expiry = lv::TryParseInt64(parts[3]);
  // The expiry second is still accepted: 1090 passes at 1090 and fails at 1091. A number that
  // cannot be read counts as expired.
  if (!expiry || *expiry < NowSeconds()) return "The token has expired";
  // The dot is part of the comparison, so issuer "app" does not accept an account that begins with
  // "apple.".
  if (!accountKey.starts_with(settings_.issuer + ".")) return "The account's issuer is not this application";
  return std::nullopt;
}

// Held weakly, so the server does not prolong a session's life. A later login of the same account
// takes over the entry.
void LocalVoiceServer::AddLogin(const std::shared_ptr<LocalLoginSession>& login) {
  logins_[login->Account().UniqueName()] = login;
}

void LocalVoiceServer::RemoveLogin(const std::string& accountKey) { logins_.erase(accountKey); }

bool LocalVoiceServer::IsLoggedIn(const std::string& accountKey) const {
  const auto it = logins_.find(accountKey);
  return it != logins_.end() && !it->second.expired();
}

// Returns strong references in a list of its own: callers raise events while walking it, and
// listeners may release sessions or change the channel. Expired entries are skipped here and swept
// out by Join and Leave.
std::vector<std::shared_ptr<LocalChannelSession>> LocalVoiceServer::MembersOf(const std::string& channel) const {
  std::vector<std::shared_ptr<LocalChannelSession>> members;
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return members;
  for (const auto& weak : it->second) {
    if (auto member = weak.lock()) members.push_back(std::move(member));
  }
  return members;
}

std::vector<std::string> LocalVoiceServer::ParticipantsOf(const std::string& channel) const {
  std::vector<std::string> keys;
  for (const auto& member : MembersOf(channel)) keys.push_back(member->Owner().UniqueName());
  return keys;
}

void LocalVoiceServer::Join(const std::shared_ptr<LocalChannelSession>& session) {
  const std::string channel = session->Key();
  // Taken before the session is added, so it lists who was there already. When C joins A and B, C
  // gets itself, A and B, while A and B each get C.
  const std::vector<std::shared_ptr<LocalChannelSession>> others = MembersOf(channel);
  std::vector<std::weak_ptr<LocalChannelSession>>& members = channels_[channel];
  std::erase_if(members, [](const auto& weak) { return weak.expired(); });
  members.push_back(session);
  session->AddParticipant(session->Owner(), true);
  for (const auto& other : others) {
    if (other == session) continue;
    session->AddParticipant(other->Owner(), false);
    other->AddParticipant(session->Owner(), false);
  }
}

void LocalVoiceServer::SetChannelRelay(std::shared_ptr<VoiceChannelRelay> relay) {
  // The old relay is silenced first, so its later events no longer reach this server. Passing null
  // just removes the relay.
  if (relay_) {
    relay_->SetListener(nullptr);
    relay_->SetReconnectListener(nullptr);
  }
  relay_ = std::move(relay);
  if (!relay_) return;
  // The world's reports come on its reader thread; they are taken on the main thread.
  relay_->SetListener([weak = std::weak_ptr<LocalVoiceServer*>(self_)](const VoiceMemberEvent& event) {
    // Keeps a copy of the event, which need not outlast the listener's call. The server is looked
    // up only when the action runs, as it may be gone by then.
    std::function<void()> take = [weak, event] {
      if (const std::shared_ptr<LocalVoiceServer*> server = weak.lock()) (*server)->RemoteMember(event);
    };
    // Unlike NextTick, this does not fall back to running at once: that would change sessions from
    // the reader thread.
    if (!lv::engine::MainThreadDispatcher::Enqueue(take)) {
      lv::engine::Debug::LogWarning("[LocalVoiceServer] No frame loop runs: a channel's member report is dropped");
    }
  });
  relay_->SetReconnectListener([weak = std::weak_ptr<LocalVoiceServer*>(self_)] {
    std::function<void()> rejoin = [weak] {
      if (const std::shared_ptr<LocalVoiceServer*> server = weak.lock()) (*server)->RejoinElsewhere();
    };
    if (!lv::engine::MainThreadDispatcher::Enqueue(rejoin)) {
      lv::engine::Debug::LogWarning("[LocalVoiceServer] No frame loop runs: the channels are not joined again");
    }
  });
}

void LocalVoiceServer::RemoteMember(const VoiceMemberEvent& event) {
  const std::string key = event.account.UniqueName();
  Record(std::string(event.joined ? "member joined " : "member left ") + key + " in " + event.channel);
  // Kept for sessions still waiting for their join, which are not members yet; those already in
  // the channel take the report right away below.
  if (const auto it = held_.find(event.channel); it != held_.end()) it->second.reports.push_back(event);
  for (const auto& member : MembersOf(event.channel)) member->Apply(event);
}

// Counted because several sessions may be joining the same channel at the same time.
void LocalVoiceServer::HoldReports(const std::string& channel) { ++held_[channel].joins; }

std::vector<VoiceMemberEvent> LocalVoiceServer::TakeHeldReports(const std::string& channel) {
  const auto it = held_.find(channel);
  if (it == held_.end()) return {};
  // Copied, not moved, because another join may still need them. With two joins waiting, the first
  // take leaves the count at 1 and the reports in place; the second brings it to 0 and removes the
  // entry.
  std::vector<VoiceMemberEvent> reports = it->second.reports;
  if (--it->second.joins <= 0) held_.erase(it);
  return reports;
}

void LocalVoiceServer::RejoinElsewhere() {
  if (!relay_) return;
  for (const auto& [channel, weak] : channels_) {
    // Each session of this server joins again for its own account, and sessions that are not
    // connected drop out inside the call.
    for (const auto& member : MembersOf(channel)) LocalChannelSession::RejoinElsewhere(member, relay_).Forget();
  }
}

void LocalVoiceServer::Leave(const LocalChannelSession& session) {
  const std::string channel = session.Key();
  const std::string key = session.Owner().UniqueName();
  // The world is told in the background, while the members on this server hear of it before this
  // method returns.
  if (relay_) LeaveElsewhere(relay_, key, channel).Forget();
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  // Removed before the others are told, so the one leaving is not among those notified. The
  // session comes as a reference, hence the comparison by address; dead entries go in the same
  // pass.
  std::erase_if(it->second, [&session](const auto& weak) {
    const auto member = weak.lock();
    return !member || member.get() == &session;
  });
  for (const auto& other : MembersOf(channel)) other->RemoveParticipant(key);
}

void LocalVoiceServer::Deliver(const TextMessage& message) {
  for (const auto& member : MembersOf(message.channelName)) {
    // Members connected with audio alone do not get the text, not even in their log.
    if (member->TextState() == ConnectionState::Connected) member->Receive(message);
  }
}

void LocalVoiceServer::SetSpeaking(const std::string& participantKey, const std::string& channel, bool speaking) {
  Record("speaking " + participantKey + " in " + channel + " " + Flag(speaking));
  for (const auto& member : MembersOf(channel)) {
    // The energy argument is a filler: with SpeechDetected it is not stored. SetAudioEnergy passes
    // a filler for speaking in the same way.
    member->UpdateParticipant(participantKey, ParticipantProperty::SpeechDetected, speaking, 0);
  }
}

void LocalVoiceServer::SetAudioEnergy(const std::string& participantKey, const std::string& channel, double energy) {
  for (const auto& member : MembersOf(channel)) {
    member->UpdateParticipant(participantKey, ParticipantProperty::AudioEnergy, false, energy);
  }
}

void LocalVoiceServer::DropChannel(const std::string& channel) {
  Record("drop channel " + channel);
  // Collected before the erase, which would otherwise leave nobody to notify. The channel is
  // already empty on the server when listeners hear of the drop.
  const std::vector<std::shared_ptr<LocalChannelSession>> members = MembersOf(channel);
  channels_.erase(channel);
  for (const auto& member : members) member->Dropped();
}

void LocalVoiceServer::LogOutClient(const std::string& accountKey) {
  Record("log out " + accountKey);
  const auto it = logins_.find(accountKey);
  if (it == logins_.end()) return;
  // The strong reference matters: LoseConnection removes this login's entry from the map, so the
  // iterator must not be used afterwards.
  if (const std::shared_ptr<LocalLoginSession> login = it->second.lock()) login->LoseConnection();
}

void LocalVoiceServer::SetRecoveryState(const std::string& accountKey, RecoveryState state) {
  const auto it = logins_.find(accountKey);
  if (it == logins_.end()) return;
  if (const std::shared_ptr<LocalLoginSession> login = it->second.lock()) login->SetRecovery(state);
}

// ---- the client -------------------------------------------------------------------------------

class LocalVoiceClient::Devices final : public IAudioDevices {
 public:
  Devices(LocalVoiceServer* server, std::string name) : server_(server), name_(std::move(name)) {}
  bool Muted() const override { return muted_; }
  // Works without a server as well; the setting is then just not recorded.
  void SetMuted(bool muted) override {
    if (server_ != nullptr) server_->Record(name_ + " muted " + Flag(muted));
    muted_ = muted;
  }
  std::int32_t VolumeAdjustment() const override { return volume_; }
  void SetVolumeAdjustment(std::int32_t value) override {
    if (server_ != nullptr) server_->Record(name_ + " volume " + std::to_string(value));
    volume_ = value;
  }

 private:
  LocalVoiceServer* server_;
  std::string name_;
  bool muted_ = false;
  std::int32_t volume_ = 0;
};

LocalVoiceClient::LocalVoiceClient(LocalVoiceServer* server)
    : server_(server),
      input_(std::make_unique<Devices>(server, "input")),
      output_(std::make_unique<Devices>(server, "output")) {}

LocalVoiceClient::~LocalVoiceClient() = default;

lv::engine::Task<void> LocalVoiceClient::InitializeServicesAsync(VoiceOptions options) {
  if (server_ != nullptr) {
    server_->Record("configure server " + options.server + " domain " + options.domain + " issuer " + options.issuer);
  }
  // The checks follow in a later frame, so a failure reaches the caller through the awaited task.
  co_await lv::engine::NextFrame();
  if (server_ == nullptr || !server_->Reachable()) throw VoiceError("The voice server cannot be reached");
  if (options.server != server_->Address()) throw VoiceError("No voice service answers at " + options.server);
  // Stored only after both checks, so a failed attempt leaves the earlier options and readiness in
  // place.
  options_ = std::move(options);
  servicesReady_ = true;
}

void LocalVoiceClient::InitializeVoice() {
  if (!servicesReady_) throw VoiceError("The online services are not initialised");
  // The server needs no null check here: servicesReady_ is set only after it was found present.
  server_->Record("initialize voice");
  initialized_ = true;
}

std::shared_ptr<ILoginSession> LocalVoiceClient::GetLoginSession(const AccountId& account) {
  const std::string key = account.UniqueName();
  auto& login = logins_[key];
  // The key is copied when the session is made, so the services have to be initialised first;
  // later options do not reach a session that already exists.
  if (!login) login = std::make_shared<LocalLoginSession>(server_, account, options_.key);
  return login;
}

IAudioDevices& LocalVoiceClient::AudioInputDevices() { return *input_; }
IAudioDevices& LocalVoiceClient::AudioOutputDevices() { return *output_; }

void LocalVoiceClient::Cleanup() {
  // A copy, because listeners may ask for a login session while the connections end, which would
  // change the map during the walk.
  const auto logins = logins_;
  for (const auto& [key, login] : logins) login->LoseConnection();
  logins_.clear();
}

// Resets the readiness flags and nothing else; ending the logins is Cleanup's work. Voice cannot
// be initialised again until the services are.
void LocalVoiceClient::Uninitialize() {
  if (server_ != nullptr) server_->Record("uninitialize");
  initialized_ = false;
  servicesReady_ = false;
}

}  // namespace lv::services::voice
