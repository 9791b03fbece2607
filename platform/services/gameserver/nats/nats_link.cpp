/*
 * Keeps one libnats connection over which a process publishes and hears messages, asks and answers
 * requests, and holds named leases in a JetStream key-value bucket. Incoming messages reach the
 * stored callbacks through two static functions, Heard and Answer, whose closure points at a
 * callback the link owns. A failed libnats call that goes through Check becomes a NatsError. The
 * lease calls read an entry with its revision and write only over that revision, so of two
 * processes racing for a name one wins. They need OpenDirectory first: directory_ is null until
 * then.
 */
#include "services/gameserver/nats/nats_link.hpp"

#include <nats/nats.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace lv::services::gameserver::nats {

namespace {

// The status as an error naming what failed and libnats's reason.
void Check(natsStatus status, const std::string& what) {
  if (status == NATS_OK) return;
  // libnats keeps the last error's text per thread, so it is fetched here, on the thread of the
  // failed call and before another call replaces it.
  const char* detail = nats_GetLastError(nullptr);
  throw NatsError(what + ": " + natsStatus_GetText(status) +
                  (detail != nullptr && *detail != '\0' ? std::string(" (") + detail + ")" : std::string()));
}

// The callback owns the message libnats hands it. Subject and body are copied out first, because
// the pointers to them die with natsMsg_Destroy.
void Heard(natsConnection*, natsSubscription*, natsMsg* message, void* closure) {
  const auto& handler = *static_cast<const NatsLink::Handler*>(closure);
  const char* data = natsMsg_GetData(message);
  // The length comes from the message, not from a terminator, so a body holding zero bytes arrives
  // whole.
  const std::string body(data != nullptr ? data : "", static_cast<std::size_t>(natsMsg_GetDataLength(message)));
  const std::string subject = natsMsg_GetSubject(message);
  natsMsg_Destroy(message);
  handler(subject, body);
}

// Runs the responder on the subscription's delivery thread, which takes its messages one after
// another: a slow responder delays the requests behind it.
void Answer(natsConnection* connection, natsSubscription*, natsMsg* message, void* closure) {
  const auto& responder = *static_cast<const NatsLink::Responder*>(closure);
  const char* data = natsMsg_GetData(message);
  const std::string body(data != nullptr ? data : "", static_cast<std::size_t>(natsMsg_GetDataLength(message)));
  const std::string subject = natsMsg_GetSubject(message);
  const char* reply = natsMsg_GetReply(message);
  const std::string replyTo = reply != nullptr ? reply : "";
  natsMsg_Destroy(message);
  std::string answer;
  try {
    answer = responder(subject, body);
  } catch (const std::exception&) {
    return;  // unanswered: the asker's wait ends in its timeout
  }
  // The responder has already run by now, so a plain publish on a served subject still has its
  // effects.
  if (replyTo.empty()) return;
  natsConnection_Publish(connection, replyTo.c_str(), answer.data(), static_cast<int>(answer.size()));
}

}  // namespace

NatsLink::NatsLink(const std::string& url) {
  natsOptions* options = nullptr;
  Check(natsOptions_Create(&options), "NATS options");
  // Frees the options when a later Check throws, and after connecting too, as the connection works
  // on its own copy.
  const std::unique_ptr<natsOptions, void (*)(natsOptions*)> owned(options, &natsOptions_Destroy);
  Check(natsOptions_SetURL(options, url.c_str()), "NATS address " + url);
  // This holds for requests as well: one sent on a subject that only this link serves gets no
  // answer.
  Check(natsOptions_SetNoEcho(options, true), "NATS options");
  // A lost server is reached again for as long as it takes; what is published meanwhile waits in
  // the library's buffer.
  Check(natsOptions_SetMaxReconnect(options, -1), "NATS options");
  // Milliseconds between attempts at the same server.
  Check(natsOptions_SetReconnectWait(options, 250), "NATS options");
  // What is published goes out at once: a chat line, a presence or a match's message waits for no
  // batch of others (the library's flusher would hold it about a millisecond).
  Check(natsOptions_SetSendAsap(options, true), "NATS options");
  // The endless reconnecting covers a connection lost later; a first attempt that fails throws
  // here.
  Check(natsConnection_Connect(&connection_, options), "cannot connect to NATS at " + url);
}

NatsLink::~NatsLink() {
  {
    std::lock_guard lock(subscriptionsMutex_);
    for (natsSubscription* subscription : subscriptions_) {
      natsSubscription_Unsubscribe(subscription);
      natsSubscription_Destroy(subscription);
    }
  }
  // Torn down in the reverse of the order they were made: the bucket came from the JetStream
  // context, and that from the connection. Both are null if OpenDirectory was not called.
  if (directory_ != nullptr) kvStore_Destroy(directory_);
  if (jetStream_ != nullptr) jsCtx_Destroy(jetStream_);
  if (connection_ != nullptr) {
    // Gives messages still buffered up to a second to leave; with the server gone, the destructor
    // goes on after that.
    natsConnection_FlushTimeout(connection_, 1000);
    natsConnection_Destroy(connection_);
  }
}

void NatsLink::Publish(const std::string& subject, const std::string& body) {
  Check(natsConnection_Publish(connection_, subject.c_str(), body.data(), static_cast<int>(body.size())),
        "publish on " + subject);
}

void NatsLink::Subscribe(const std::string& subject, Handler handler) {
  std::lock_guard lock(subscriptionsMutex_);
  // Held by pointer so that the address given to libnats stays the same when the vector grows, and
  // stored before subscribing because a message may arrive at once.
  handlers_.push_back(std::make_unique<Handler>(std::move(handler)));
  natsSubscription* subscription = nullptr;
  Check(natsConnection_Subscribe(&subscription, connection_, subject.c_str(), &Heard, handlers_.back().get()),
        "subscribe to " + subject);
  subscriptions_.push_back(subscription);
  // The server has the subscription before the call returns: what is published after it is heard.
  Check(natsConnection_Flush(connection_), "subscribe to " + subject);
}

std::string NatsLink::Request(const std::string& subject, const std::string& body, std::chrono::milliseconds timeout) {
  natsMsg* reply = nullptr;
  Check(natsConnection_Request(&reply, connection_, subject.c_str(), body.data(), static_cast<int>(body.size()),
                               timeout.count()),
        "request on " + subject);
  const char* data = natsMsg_GetData(reply);
  std::string answer(data != nullptr ? data : "", static_cast<std::size_t>(natsMsg_GetDataLength(reply)));
  natsMsg_Destroy(reply);
  return answer;
}

// A plain subscription without a queue group: if several processes serve one subject, each runs
// its responder and the asker takes the first answer.
void NatsLink::Serve(const std::string& subject, Responder responder) {
  std::lock_guard lock(subscriptionsMutex_);
  responders_.push_back(std::make_unique<Responder>(std::move(responder)));
  natsSubscription* subscription = nullptr;
  Check(natsConnection_Subscribe(&subscription, connection_, subject.c_str(), &Answer, responders_.back().get()),
        "serve " + subject);
  subscriptions_.push_back(subscription);
  Check(natsConnection_Flush(connection_), "serve " + subject);
}

void NatsLink::OpenDirectory(const std::string& bucket, std::chrono::seconds ttl) {
  jsOptions options;
  jsOptions_Init(&options);
  options.Wait = kDirectoryWait.count();
  Check(natsConnection_JetStream(&jetStream_, connection_, &options), "NATS JetStream");
  // An existing bucket is used as it is, so `ttl` counts only for the process that creates it.
  if (js_KeyValue(&directory_, jetStream_, bucket.c_str()) == NATS_OK) return;
  kvConfig config;
  kvConfig_Init(&config);
  config.Bucket = bucket.c_str();
  config.History = 1;
  // The bucket takes nanoseconds: 30 s becomes 30,000,000,000. An entry's age runs from its last
  // write, which is why rewriting it renews the lease.
  config.TTL = std::chrono::duration_cast<std::chrono::nanoseconds>(ttl).count();
  // Leases outlive no process: kept in memory, a renewal never waits for the server's disk.
  config.StorageType = js_MemoryStorage;
  const natsStatus made = js_CreateKeyValue(&directory_, jetStream_, &config);
  if (made == NATS_OK) return;
  // Another process made it meanwhile.
  const std::string reason = std::string(natsStatus_GetText(made)) + " (" + nats_GetLastError(nullptr) + ")";
  if (js_KeyValue(&directory_, jetStream_, bucket.c_str()) != NATS_OK) {
    throw NatsError("the NATS directory " + bucket + " cannot be made: " + reason);
  }
}

// Gives nullopt both for a missing entry and for an empty one; other failures throw.
std::optional<NatsLink::Entry> NatsLink::Read(const std::string& name) {
  kvEntry* entry = nullptr;
  const natsStatus status = kvStore_Get(&entry, directory_, name.c_str());
  if (status == NATS_NOT_FOUND) return std::nullopt;
  Check(status, "read " + name + " in the NATS directory");
  Entry read{kvEntry_ValueString(entry) != nullptr ? kvEntry_ValueString(entry) : "", kvEntry_Revision(entry)};
  kvEntry_Destroy(entry);
  if (read.holder.empty()) return std::nullopt;  // let go
  return read;
}

// Say A and B claim a free name together: both read nothing, A's create succeeds and B's fails. B
// then finds a value that is not empty, goes round again, reads A and returns "A".
std::string NatsLink::Claim(const std::string& name, const std::string& holder) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (const std::optional<Entry> held = Read(name)) {
      if (held->holder != holder) return held->holder;
      if (Renew(name, holder)) return holder;
      // The entry lapsed or was rewritten between the read and the renewal, so look afresh.
      continue;
    }
    std::uint64_t revision = 0;
    if (kvStore_CreateString(&revision, directory_, name.c_str(), holder.c_str()) == NATS_OK) return holder;
    // A name let go keeps its empty entry: it is taken over that one.
    kvEntry* entry = nullptr;
    if (kvStore_Get(&entry, directory_, name.c_str()) == NATS_OK) {
      const std::uint64_t last = kvEntry_Revision(entry);
      const bool free = kvEntry_ValueLen(entry) == 0;
      kvEntry_Destroy(entry);
      // If two processes both read the empty entry at revision 7, the first update moves it past 7
      // and the second, still expecting 7, is refused.
      if (free && kvStore_UpdateString(&revision, directory_, name.c_str(), holder.c_str(), last) == NATS_OK) {
        return holder;
      }
    }
  }
  // Three rounds were lost: report whoever holds the name now, or throw if nobody does.
  const std::optional<Entry> held = Read(name);
  if (!held) throw NatsError("the name " + name + " cannot be claimed in the NATS directory");
  return held->holder;
}

std::optional<std::string> NatsLink::HolderOf(const std::string& name) {
  std::optional<Entry> held = Read(name);
  if (!held) return std::nullopt;
  return std::move(held->holder);
}

// Writes the same holder again to restart the entry's age. A refused write returns false, while a
// failed read throws.
bool NatsLink::Renew(const std::string& name, const std::string& holder) {
  const std::optional<Entry> held = Read(name);
  if (!held || held->holder != holder) return false;
  std::uint64_t revision = 0;
  return kvStore_UpdateString(&revision, directory_, name.c_str(), holder.c_str(), held->revision) == NATS_OK;
}

// If the final write does not succeed, the lease still ends by itself once its time runs out.
void NatsLink::Release(const std::string& name, const std::string& holder) {
  const std::optional<Entry> held = Read(name);
  if (!held || held->holder != holder) return;
  std::uint64_t revision = 0;
  // An empty entry over the holder's own: another's claim since is left alone.
  kvStore_UpdateString(&revision, directory_, name.c_str(), "", held->revision);
}

}  // namespace lv::services::gameserver::nats
