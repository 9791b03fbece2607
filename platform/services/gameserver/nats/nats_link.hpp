#pragma once
// A connection to a NATS server (libnats) for world processes that share one world: messages
// published on subjects and heard on others, and a directory of leases in the server's key-value
// store (JetStream), whose entries lapse unless their holder renews them.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct __natsConnection;
struct __natsSubscription;
struct __jsCtx;
struct __kvStore;

namespace lv::services::gameserver::nats {

// The NATS server could not be reached, or refused an operation: libnats's text of the status.
class NatsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NatsLink {
 public:
  // What a subscription hears: the subject the message came on and its body. Called on the
  // library's thread of the subscription.
  using Handler = std::function<void(const std::string& subject, const std::string& body)>;

  // Connects to `url` ("nats://127.0.0.1:4222"); this process's own messages are not delivered to
  // it. NatsError when it cannot.
  explicit NatsLink(const std::string& url);
  ~NatsLink();
  NatsLink(const NatsLink&) = delete;
  NatsLink& operator=(const NatsLink&) = delete;

  void Publish(const std::string& subject, const std::string& body);
  // Hears the subject (NATS's wildcards "*" and ">" allowed) until the link ends.
  void Subscribe(const std::string& subject, Handler handler);
  // Asks whoever serves the subject and waits `timeout` for the answer's body; NatsError when
  // nobody serves it or nobody answers in time.
  std::string Request(const std::string& subject, const std::string& body, std::chrono::milliseconds timeout);
  // What a served subject answers to a request's body.
  using Responder = std::function<std::string(const std::string& subject, const std::string& body)>;
  // Answers the requests on the subject until the link ends (a message that asks for no answer
  // gets none).
  void Serve(const std::string& subject, Responder responder);

  // How long one of the directory's reads or writes waits for the NATS server's answer.
  static constexpr std::chrono::milliseconds kDirectoryWait{5000};
  // The directory `bucket` of leases of `ttl` (made when missing): a name is held by one holder
  // at a time, and lapses `ttl` after its holder last claimed or renewed it.
  void OpenDirectory(const std::string& bucket, std::chrono::seconds ttl);
  // The holder of the name: `holder` when it was free (it is now held by it) or held by it
  // already, else the one that holds it.
  std::string Claim(const std::string& name, const std::string& holder);
  // The holder of the name, nullopt when nobody holds it.
  std::optional<std::string> HolderOf(const std::string& name);
  // Renews the name's lease for `holder`; false when another holds it (or nobody: it lapsed and
  // is claimed again).
  bool Renew(const std::string& name, const std::string& holder);
  // Lets the name go when `holder` holds it.
  void Release(const std::string& name, const std::string& holder);

 private:
  struct Entry {
    std::string holder;
    std::uint64_t revision = 0;
  };
  std::optional<Entry> Read(const std::string& name);

  __natsConnection* connection_ = nullptr;
  __jsCtx* jetStream_ = nullptr;
  __kvStore* directory_ = nullptr;
  std::mutex subscriptionsMutex_;
  std::vector<__natsSubscription*> subscriptions_;
  std::vector<std::unique_ptr<Handler>> handlers_;
  std::vector<std::unique_ptr<Responder>> responders_;
};

}  // namespace lv::services::gameserver::nats
