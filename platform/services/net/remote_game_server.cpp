// The remote game server: Boost.Beast clients. Requests go over a pool of kept-alive HTTP
// connections, each connected by an io_context of its own and then written and read on the calling
// thread with blocking calls (a call costs no thread hop, no readiness poll and no timer: its
// time-out is the socket's receive and send time-out); each realtime socket is a WebSocket whose
// io_context runs on a reader thread that delivers the pushes and the answers.
#include "services/net/remote_game_server.hpp"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "base/base64.hpp"
#include "engine/debug.hpp"
#include "services/net/wire_codec.hpp"

namespace lv::services::net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace bj = boost::json;
namespace gs = gameserver;
using tcp = asio::ip::tcp;

// Widened to 64 bits before the shift: 256 << 20 is 268435456 bytes, or 256 MiB. Exchange hands it
// to the response parser in place of the parser's own body limit; a longer body fails the read and
// ends as a connect failure.
constexpr std::uint64_t kRgsMaxAnswerBytes = std::uint64_t{256} << 20;

// Runs one asynchronous operation of the stream on the calling thread, within the time-out.
template <class Stream, class Start>
beast::error_code RgsRun(asio::io_context& ioc, Stream& lowest, std::chrono::milliseconds timeout,
                         Start&& start) {
  // Holds a value no completed operation leaves, until the completion handler overwrites it. The
  // handler captures this local by reference, which works because run() below returns only after
  // the handler has been called.
  beast::error_code result = asio::error::would_block;
  // The time-out belongs to the lowest layer (the tcp_stream), so it also bounds operations of a
  // WebSocket stacked on it. It must be set before the operation starts, as it applies to what is
  // started afterwards.
  lowest.expires_after(timeout);
  start([&result](beast::error_code ec, auto&&...) { result = ec; });
  // An io_context that ran out of work stays stopped, and run() on it returns at once. Without the
  // restart, the second use of the same context would come back with would_block and nothing done.
  ioc.restart();
  ioc.run();
  return result;
}

// Opens the socket on the given local address (any port) before it connects; nothing when none
// is given. A local address that cannot be taken fails as the connect would.
void RgsBindLocal(tcp::socket& socket, const tcp::endpoint& to, const std::string& local) {
  // With no local address the socket stays unopened, and the connect opens it itself.
  if (local.empty()) return;
  beast::error_code ec;
  const asio::ip::address address = asio::ip::make_address(local, ec);
  // A bind needs an open socket, and the protocol is taken from the remote end. An IPv4 local
  // address with an IPv6 server therefore fails in the bind. Each step runs only if the one before
  // it succeeded, so one check at the end covers all three.
  if (!ec) socket.open(to.protocol(), ec);
  if (!ec) socket.bind(tcp::endpoint(address, 0), ec);
  if (ec) throw gs::MakeConnectFailure();
}

// Percent-encodes every byte outside the URL's unreserved characters, so that an id cannot add a
// path segment or a query: "a/b c" becomes "a%2Fb%20c". Multi-byte UTF-8 characters are escaped
// byte by byte. Used for a path segment in CallRpc and for a query value in SocketConnect.
std::string RgsPathEncode(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum is undefined for negative values and the shift below must give an
  // index from 0 to 15.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // High half first: a space is 0x20, so the digits are kHex[2] and kHex[0], giving "%20".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// One pooled HTTP connection. The io_context is declared first because the stream refers to it and
// must be destroyed before it. The buffer stays with the connection, since a read may take in more
// bytes than the current answer needs.
struct RgsHttpConn {
  asio::io_context ioc{1};
  beast::tcp_stream stream{ioc};
  beast::flat_buffer buffer;
};

// A connected socket read and written with blocking calls, as Beast's synchronous reads and
// writes take it. A receive or send that waits past the socket's time-out ends in
// beast::error::timeout, and so does one that returns past the exchange's deadline.
class RgsBlockingStream {
 public:
  // Borrows the descriptor without owning it: the RgsHttpConn it came from must outlive this
  // object and closes the socket. Made anew for each attempt of an exchange, because the deadline
  // is that attempt's.
  RgsBlockingStream(int fd, std::chrono::steady_clock::time_point deadline) : fd_(fd), deadline_(deadline) {}

  template <class Buffers>
  std::size_t read_some(const Buffers& buffers, beast::error_code& ec) {
    // The descriptor must be in blocking mode, with its receive time-out set, as Impl::Connect
    // leaves it. The wait happens inside recv.
    return Transfer(buffers, ec, [this](void* data, std::size_t size) { return ::recv(fd_, data, size, 0); });
  }
  // Every buffer in one gathered send, so that a request leaves as one segment.
  template <class Buffers>
  std::size_t write_some(const Buffers& buffers, beast::error_code& ec) {
    ec = {};
    // At most 16 pieces go out in one call. Further ones are left for the next call, which is
    // allowed because write_some may send less than it was given and http::write calls again for
    // the rest.
    std::array<iovec, 16> parts{};
    std::size_t count = 0;
    for (auto it = asio::buffer_sequence_begin(buffers); it != asio::buffer_sequence_end(buffers) && count < parts.size();
         ++it) {
      const asio::const_buffer buffer(*it);
      // Empty pieces are skipped so that they do not use up a slot.
      if (buffer.size() == 0) continue;
      // iovec has no const form; sendmsg only reads through the pointer.
      parts[count].iov_base = const_cast<void*>(buffer.data());
      parts[count].iov_len = buffer.size();
      ++count;
    }
    // Nothing to send is a success of zero bytes, without a system call.
    if (count == 0) return 0;
    msghdr message{};
    message.msg_iov = parts.data();
    message.msg_iovlen = count;
    for (;;) {
      // MSG_NOSIGNAL turns a write to a connection the peer has closed into an EPIPE error.
      // Without it the process would get SIGPIPE, which ends it by default.
      const ssize_t n = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
      // A signal interrupted the call before any byte was sent, so it is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // On a blocking socket EAGAIN means that the send time-out ran out. It is mapped to
        // Beast's timeout so that Exchange can tell a slow world from a broken connection.
        ec = errno == EAGAIN || errno == EWOULDBLOCK ? beast::error_code(beast::error::timeout)
                                                     : beast::error_code(errno, boost::system::system_category());
        return 0;
      }
      // May be fewer bytes than were offered; the caller continues from there.
      return static_cast<std::size_t>(n);
    }
  }
  // The throwing forms complete the pair of overloads that Beast's synchronous stream requirements
  // ask for; Exchange itself uses the error_code forms.
  template <class Buffers>
  std::size_t read_some(const Buffers& buffers) {
    beast::error_code ec;
    const std::size_t n = read_some(buffers, ec);
    if (ec) throw beast::system_error(ec);
    return n;
  }
  template <class Buffers>
  std::size_t write_some(const Buffers& buffers) {
    beast::error_code ec;
    const std::size_t n = write_some(buffers, ec);
    if (ec) throw beast::system_error(ec);
    return n;
  }

 private:
  // One call on the first non-empty buffer.
  template <class Buffers, class Call>
  std::size_t Transfer(const Buffers& buffers, beast::error_code& ec, Call&& call) {
    ec = {};
    for (auto it = asio::buffer_sequence_begin(buffers); it != asio::buffer_sequence_end(buffers); ++it) {
      // Reads the buffer through its const view and casts back, so that one piece of code takes
      // whatever buffer sequence type Beast passes. The memory is writable, since only read_some,
      // with the caller's receive buffers, comes here.
      const auto buffer = asio::mutable_buffer(const_cast<void*>(static_cast<const void*>(asio::buffer(*it).data())),
                                               asio::buffer(*it).size());
      // A zero-sized receive would return 0 and be mistaken for the end of the stream.
      if (buffer.size() == 0) continue;
      for (;;) {
        const ssize_t n = call(buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          ec = errno == EAGAIN || errno == EWOULDBLOCK ? beast::error_code(beast::error::timeout)
                                                       : beast::error_code(errno, boost::system::system_category());
          return 0;
        }
        // The socket's time-out limits one wait only, so a world sending a byte now and then could
        // stretch an answer without end. Checking the clock after each receive limits the whole
        // attempt. The bytes just received are given up, as the exchange is abandoned.
        if (std::chrono::steady_clock::now() > deadline_) {
          ec = beast::error::timeout;
          return 0;
        }
        // Zero from recv on a non-empty buffer means that the peer closed its side. Beast expects
        // that as eof, not as an empty success.
        if (n == 0) ec = asio::error::eof;
        return static_cast<std::size_t>(n);
      }
    }
    // All buffers were empty: no bytes and no error.
    return 0;
  }

  int fd_;
  std::chrono::steady_clock::time_point deadline_;
};

// Used when the world answered but the answer cannot be understood, as opposed to the failures the
// world itself reports, which go through wire::ThrowFailure.
[[noreturn]] void RgsBadAnswer(const std::string& what) {
  throw gs::ApiResponseException(gs::GrpcCode::Internal, "The world's answer is not readable: " + what);
}

// Converts an answer's JSON to a result type. Whatever standard exception the conversion throws is
// turned into RgsBadAnswer's, so that callers see one kind of failure for a malformed answer.
template <class T>
T RgsRead(const bj::value& v) {
  T out{};
  try {
    wire::FromJson(v, out);
  } catch (const std::exception& e) {
    RgsBadAnswer(e.what());
  }
  return out;
}

// The handlers of the pushes beyond the game server's, by kind; shared by the sockets.
struct RgsPushHandlers {
  // Guards byKind. SetPushHandler changes the map on callers' threads while the reader of each
  // socket looks things up in it.
  std::mutex m;
  // std::less<> lets find take a string_view, so a lookup builds no string.
  std::map<std::string, RemoteGameServer::PushHandler, std::less<>> byKind;

  // True when a handler took the push.
  bool Take(const bj::object& frame) {
    const auto* kind = frame.if_contains("push");
    // Without a textual kind no handler can be chosen; the frame goes on to the game server's own
    // decoding in OnFrame.
    if (kind == nullptr || !kind->is_string()) return false;
    RemoteGameServer::PushHandler handler;
    {
      std::lock_guard lock(m);
      auto it = byKind.find(std::string_view(kind->as_string()));
      if (it == byKind.end()) return false;
      // Copied out so that the handler runs without the lock: it may then call SetPushHandler
      // itself, and a slow one does not hold up other sockets. In return, a handler just replaced
      // or removed may still finish a call already under way.
      handler = it->second;
    }
    const auto* event = frame.if_contains("event");
    // Runs on the reader's thread of the socket that got the push. A push without an event is
    // passed on as an empty object, so the handler always has JSON to parse.
    handler(event != nullptr ? wire::Serialize(*event) : std::string("{}"));
    return true;
  }
};

// One realtime connection.
class RgsSocket : public std::enable_shared_from_this<RgsSocket> {
 public:
  // The handler table is shared with the other sockets and with Impl, so a handler set later also
  // applies to connections already open.
  explicit RgsSocket(std::shared_ptr<RgsPushHandlers> handlers) : handlers_(std::move(handlers)) {}
  // The reader thread holds a reference to this object while it runs, so the last reference may be
  // dropped on that very thread. A thread cannot join itself, and destroying a joinable
  // std::thread ends the process; hence the two ways out below.
  ~RgsSocket() {
    // The case of a socket whose Connect failed before it started the reader.
    if (!reader_.joinable()) return;
    if (reader_.get_id() == std::this_thread::get_id()) {
      reader_.detach();  // the reader's own end: it returns right after
    } else {
      reader_.join();
    }
  }

  // Connects, upgrades to a WebSocket and reads the greeting, all on the calling thread, and only
  // then starts the reader. Each of the three steps has its own connectTimeout, so together they
  // may take three times as long. The object must be owned by a shared_ptr, and this is called
  // once. The result is this connection's presence, whose session id the caller files it under.
  gs::UserPresence Connect(const tcp::endpoint& endpoint, const std::string& host,
                           const std::string& target, const std::string& token,
                           const RemoteServerOptions& options,
                           std::shared_ptr<gs::RealtimeSink> sink) {
    // Set before the reader exists, as is sink_; the thread's start makes both visible to it, and
    // neither changes afterwards.
    requestTimeout_ = options.requestTimeout;
    sink_ = std::move(sink);
    auto& lowest = beast::get_lowest_layer(ws_);
    RgsBindLocal(lowest.socket(), endpoint, options.localAddress);
    auto ec = RgsRun(ioc_, lowest, options.connectTimeout,
                     [&](auto h) { lowest.async_connect(endpoint, std::move(h)); });
    // A time-out is reported as a cancelled task and other errors as a connect failure; the same
    // split is kept after each step below.
    if (ec == beast::error::timeout) throw gs::TaskCanceledException();
    if (ec) throw gs::WebException(gs::WebExceptionStatus::ConnectFailure);
    lowest.socket().set_option(tcp::no_delay(true), ec);  // a send waits for its acknowledgement
    // The decorator runs on the upgrade request while the handshake builds it, so it has to be
    // installed before async_handshake. The token is captured by value. An empty one sends no
    // Authorization header at all.
    ws_.set_option(websocket::stream_base::decorator([token](websocket::request_type& req) {
      if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
    }));
    websocket::response_type res;
    ec = RgsRun(ioc_, lowest, options.connectTimeout,
                [&](auto h) { ws_.async_handshake(res, host, target, std::move(h)); });
    // The world answered over plain HTTP instead of upgrading, for instance to refuse the token.
    // Its status and body are in res and give the caller the world's own reason; this has to come
    // before the general checks, which would hide it.
    if (ec == websocket::error::upgrade_declined) {
      wire::ThrowFailure(static_cast<int>(res.result_int()), res.body());
    }
    if (ec == beast::error::timeout) throw gs::TaskCanceledException();
    if (ec) throw gs::WebException(gs::WebExceptionStatus::ConnectFailure);
    // The first frame names this connection.
    ec = RgsRun(ioc_, lowest, options.connectTimeout,
                [&](auto h) { ws_.async_read(buffer_, std::move(h)); });
    if (ec == beast::error::timeout) throw gs::TaskCanceledException();
    if (ec) throw gs::WebException(gs::WebExceptionStatus::ConnectFailure);
    gs::UserPresence self;
    try {
      const bj::object frame = wire::ParseObject(beast::buffers_to_string(buffer_.data()));
      // Emptied before the reader starts. async_read appends to the buffer, so leftover bytes
      // would be put in front of the next frame's text.
      buffer_.consume(buffer_.size());
      const auto* presence = frame.if_contains("presence");
      // Thrown inside the try, so it reaches the caller as an unreadable answer like any parsing
      // failure.
      if (presence == nullptr) throw wire::BadRequest("expected the connection's presence");
      wire::FromJson(*presence, self);
    } catch (const std::exception& e) {
      RgsBadAnswer(e.what());
    }
    // From here a quiet connection is normal, so the last step's time-out must not fire. The
    // WebSocket's own timeout settings on the next line take over, and they need the lower layer's
    // timer off.
    lowest.expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    // The three steps above left the io_context stopped.
    ioc_.restart();
    // Started before the thread, because run() returns as soon as there is no work. This pending
    // read, renewed after every frame, is what keeps the reader alive.
    DoRead();
    // From here on ws_, buffer_, outbox_, writing_ and ended_ belong to this thread; others reach
    // them by posting to ioc_. The captured reference keeps the object alive until run() has
    // returned.
    reader_ = std::thread([self = shared_from_this()] {
      try {
        self->ioc_.run();
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("A realtime socket's reader failed: ") + e.what());
      }
    });
    return self;
  }

  // A request frame; its answer's result (null for a binary acknowledgement). Throws what the
  // server answered.
  bj::value Call(std::string_view op, bj::object args) {
    // The id pairs the answer with this call, so several threads may have requests under way on
    // one connection and the answers may come in any order. Not for the reader's own thread (a
    // sink or a push handler): the answer could not be read while that thread waits here.
    const std::uint64_t id = NextId();
    bj::object frame{{"id", id}, {"op", op}, {"args", std::move(args)}};
    return Send(id, wire::Serialize(frame), false);
  }

  void SendMatchState(const std::string& matchId, std::int64_t opCode, const std::string& state,
                      const std::vector<gs::UserPresence>& presences) {
    const std::uint64_t id = NextId();
    // The fields are written in the frame's fixed order with the state last. The state goes out as
    // raw bytes, which spares it the escaping a JSON frame would need.
    wire::FrameWriter w(wire::kFrameSendMatchState, 64 + matchId.size() + state.size());
    w.U64(id);
    w.Text(matchId);
    w.I64(opCode);
    w.Presences(presences);
    w.Rest(state);
    // Blocks until the world's binary acknowledgement for this id arrives, or an error frame for
    // it, which is thrown. The acknowledgement has no result, so the return value is dropped.
    Send(id, w.Take(), true);
  }

  // Closes from this side: the sink hears nothing more. Waits for the reader to end.
  void Close() {
    {
      std::lock_guard lock(m_);
      // Set before the close is posted, so that OnEnd finds it and does not tell the sink of a
      // lost connection.
      byUs_ = true;
    }
    // Posted because only the reader may touch ws_. If the reader has already ended, the work
    // never runs and is discarded with the io_context.
    asio::post(ioc_, [this] {
      if (ended_) return;
      // Once the closing handshake is over or has failed, the TCP socket is closed. The pending
      // read then ends with an error and OnEnd sets closed_, which the wait below looks for.
      ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
        beast::error_code ec;
        beast::get_lowest_layer(self->ws_).socket().close(ec);
      });
    });
    {
      // A world that does not answer the close is let go all the same.
      std::unique_lock lock(m_);
      // closed_ is set by OnEnd under the same mutex. After two seconds without it the socket is
      // closed outright, which cancels the pending read and so lets the reader finish.
      if (!cv_.wait_for(lock, std::chrono::seconds(2), [&] { return closed_; })) {
        asio::post(ioc_, [this] {
          beast::error_code ec;
          beast::get_lowest_layer(ws_).socket().close(ec);
        });
      }
    }
    // Called from the reader's own thread, a join would wait for itself; the destructor deals with
    // the thread in that case.
    if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id()) reader_.join();
  }

  // Turns true once the reader has seen the connection end, whichever side ended it. It is not set
  // by the mere start of Close.
  bool Ended() {
    std::lock_guard lock(m_);
    return closed_;
  }

 private:
  // Where one waiting Send gets its outcome. It lives on that call's stack and pending_ points to
  // it, so it is read and written under m_ only, and its entry must be gone before Send returns.
  struct Answer {
    bool done = false;
    bj::value result;
    // Set when the world refused the request; it then takes precedence over the result.
    std::optional<bj::object> error;
  };

  // Counts up from 1 for each connection; requests and match-state frames draw from the same
  // sequence, so an id is not used twice on a socket.
  std::uint64_t NextId() {
    std::lock_guard lock(m_);
    return nextId_++;
  }

  // Registers a waiter, hands the frame to the reader's thread and blocks until the answer, the
  // end of the connection or the time-out. The outcome is either the result or an exception.
  bj::value Send(std::uint64_t id, std::string bytes, bool binary) {
    Answer answer;
    {
      std::lock_guard lock(m_);
      // Checked under the lock in which OnEnd sets closed_. A request is thus either turned away
      // here or registered in time to be woken by OnEnd; none can slip between and wait out its
      // full time-out.
      if (closed_) throw gs::SocketNotConnectedException();
      // Registered before the frame is posted, since a quick answer would otherwise find no waiter
      // and be dropped.
      pending_[id] = &answer;
    }
    // Posted work holds no reference: it runs only while the reader runs (which holds one), and
    // what is left when the reader has ended goes away with the io_context.
    asio::post(ioc_, [this, bytes = std::move(bytes), binary]() mutable {
      outbox_.emplace_back(std::move(bytes), binary);
      // Only one write may be under way on a WebSocket. If one is, its completion handler takes
      // this frame from the queue, so frames leave in the order they were posted.
      if (!writing_) DoWrite();
    });
    std::unique_lock lock(m_);
    // wait_for returns the predicate's last value: true for an answer or a closed connection,
    // false only when the time ran out with neither.
    const bool answered =
        cv_.wait_for(lock, requestTimeout_, [&] { return answer.done || closed_; });
    // Done on every way out and still under the lock, because the pointer leads to this stack
    // frame. An answer coming after a time-out finds no entry, and Complete ignores it.
    pending_.erase(id);
    // An answer that arrived counts even if the connection closed right after it. Without one, the
    // wait's own result tells a time-out from a lost connection.
    if (!answer.done) {
      if (!answered) throw gs::TaskCanceledException();
      throw gs::SocketNotConnectedException();
    }
    if (answer.error) {
      const auto* status = answer.error->if_contains("status");
      // An error object without an integer status is treated as an internal failure, 500.
      wire::ThrowFailureObject(status != nullptr && status->is_int64()
                                   ? static_cast<int>(status->as_int64())
                                   : 500,
                               *answer.error);
    }
    return std::move(answer.result);
  }

  // Starts the next queued write; runs only on the reader's io_context and only while no write is
  // under way. After the end of the connection the queue is just emptied, and its senders are
  // woken by OnEnd.
  void DoWrite() {
    if (outbox_.empty() || ended_) {
      outbox_.clear();
      return;
    }
    writing_ = true;
    // The flag applies to the next message written, so it is set for each frame anew: text for
    // JSON, binary for match state.
    ws_.binary(outbox_.front().second);
    // The write uses the queued string in place. Frames added meanwhile go to the deque's back,
    // which leaves references to its elements valid, and this one is removed only in the
    // completion handler.
    ws_.async_write(asio::buffer(outbox_.front().first),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      self->writing_ = false;
                      self->outbox_.pop_front();
                      if (ec) return;  // the reader sees the end
                      self->DoWrite();
                    });
  }

  // Reads one message, handles it and then asks for the next, so frames are handled strictly in
  // the order received. A sink or handler that takes long delays everything behind it, answers to
  // waiting calls included.
  void DoRead() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) {
        // No further read is started after an error, so the io_context runs out of work and the
        // reader's thread ends.
        self->OnEnd();
        return;
      }
      // Copied out and the buffer emptied before the frame is handled, so that a frame that throws
      // leaves nothing behind for the next read.
      std::string data = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      try {
        self->OnFrame(data, self->ws_.got_binary());
      } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("A realtime frame of the world was dropped: ") +
                                  e.what());
      }
      self->DoRead();
    });
  }

  // Hands an answer to the thread waiting in Send. Runs on the reader's thread.
  void Complete(std::uint64_t id, bj::value result, std::optional<bj::object> error) {
    std::lock_guard lock(m_);
    auto it = pending_.find(id);
    // Nobody waits for this id, as after a time-out. A late success is dropped silently, while a
    // refusal is logged because no caller will report it.
    if (it == pending_.end()) {
      if (error) {
        engine::Debug::LogWarning("The world refused a realtime frame: " +
                                  wire::Serialize(*error));
      }
      return;
    }
    // The pointer is valid here: Send takes its entry out under this same mutex before its Answer
    // goes out of scope.
    it->second->done = true;
    it->second->result = std::move(result);
    it->second->error = std::move(error);
    // All waiting calls share one condition variable, so every one is woken and each checks its
    // own answer. Waking just one might pick the wrong thread.
    cv_.notify_all();
  }

  // Sorts a frame by its form: binary ones are batches, match state or acknowledgements; text ones
  // are pushes or answers to requests. It throws for what it cannot read, and DoRead logs that and
  // goes on.
  void OnFrame(const std::string& data, bool binary) {
    if (binary) {
      wire::FrameReader reader(data);
      if (reader.Kind() == wire::kFrameBatch) {
        std::vector<std::string> frames;
        while (!reader.AtEnd()) frames.push_back(reader.Text());  // a truncated batch delivers none
        for (const std::string& frame : frames) {
          // Refusing a batch within a batch keeps the recursion below at one level, whatever the
          // world sends.
          if (!frame.empty() && frame.front() == wire::kFrameBatch) throw wire::BadRequest("a batch inside a batch");
          OnFrame(frame, true);
        }
        return;
      }
      if (reader.Kind() == wire::kFrameMatchState) {
        // Delivered on the reader's thread, and without m_ held.
        sink_->Deliver(std::make_shared<const gs::IMatchState>(wire::ReadMatchStateFrame(reader)));
      } else if (reader.Kind() == wire::kFrameAck) {
        // The null result is what Send returns for a binary frame.
        Complete(reader.U64(), nullptr, std::nullopt);
      } else {
        throw wire::BadRequest("unknown binary frame");
      }
      return;
    }
    bj::object frame = wire::ParseObject(data);
    if (frame.contains("push")) {
      // The registered handlers are asked first, so one set for a kind the game server also uses
      // takes those pushes away from the sink.
      if (handlers_ && handlers_->Take(frame)) return;
      auto event = wire::ReadPushFrame(frame);
      // A world may announce the close before the connection drops. closedDelivered_ is shared
      // with OnEnd, so the sink hears of the end once, by whichever comes first.
      if (std::holds_alternative<gs::SocketClosedByServer>(event)) {
        std::lock_guard lock(m_);
        if (closedDelivered_) return;
        closedDelivered_ = true;
      }
      sink_->Deliver(std::move(event));
      return;
    }
    const auto* id = frame.if_contains("id");
    // Boost.JSON parses an integer as int64 whenever it fits, so the ids counted up from 1 come
    // back as int64 although they were sent as unsigned.
    if (id == nullptr || !id->is_int64()) throw wire::BadRequest("a frame without an id");
    std::optional<bj::object> error;
    if (auto* e = frame.if_contains("error"); e != nullptr && e->is_object()) {
      error = std::move(e->as_object());
    }
    bj::value result;
    // An answer without a result leaves null, which is enough for operations that return nothing.
    if (auto* r = frame.if_contains("result")) result = std::move(*r);
    Complete(static_cast<std::uint64_t>(id->as_int64()), std::move(result), std::move(error));
  }

  // The single place where a connection is marked as ended, reached from the failed read whether
  // the world, the network or Close was the cause.
  void OnEnd() {
    ended_ = true;
    bool deliver = false;
    {
      std::lock_guard lock(m_);
      closed_ = true;
      // Told only if the end was not asked for from this side and has not been announced already.
      deliver = !byUs_ && !closedDelivered_;
      closedDelivered_ = true;
      // Wakes both the calls waiting in Send, which then throw, and a Close waiting for the end.
      cv_.notify_all();
    }
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().close(ec);
    // After the lock is released, so that a sink calling back into this socket does not meet a
    // mutex its own thread holds.
    if (deliver) sink_->Deliver(gs::SocketClosedByServer{"The connection to the world was lost"});
  }

  // Declared before ws_, which refers to it; members are destroyed in reverse, so the stream goes
  // first.
  asio::io_context ioc_{1};
  websocket::stream<beast::tcp_stream> ws_{ioc_};
  beast::flat_buffer buffer_;
  std::shared_ptr<gs::RealtimeSink> sink_;
  std::shared_ptr<RgsPushHandlers> handlers_;
  // Replaced in Connect by the options' value.
  std::chrono::milliseconds requestTimeout_{30000};
  std::thread reader_;
  // On the reader's io_context:
  std::deque<std::pair<std::string, bool>> outbox_;
  // True while an async_write is under way, whose buffer is the front of outbox_.
  bool writing_ = false;
  // The reader's own mark of the end, readable without the lock; closed_ is its counterpart for
  // other threads.
  bool ended_ = false;
  // Guarded by m_:
  std::mutex m_;
  std::condition_variable cv_;
  // Points into the stack frames of the calls waiting in Send; it owns nothing.
  std::map<std::uint64_t, Answer*> pending_;
  std::uint64_t nextId_ = 1;
  bool closed_ = false;
  bool byUs_ = false;
  bool closedDelivered_ = false;
};

}  // namespace

// State shared by the HTTP calls and the sockets. m is never held during network traffic. Where
// both locks are needed, m is taken first and then a socket's own mutex (through Ended), and that
// order must be kept.
struct RemoteGameServer::Impl {
  RemoteServerOptions options;
  std::string host;
  std::string port;
  std::mutex m;
  // Connections that finished an exchange and may be used again. One in use is not listed here, so
  // it belongs to a single thread.
  std::vector<std::unique_ptr<RgsHttpConn>> idle;  // guarded by m
  // Keyed by the session id the world gave in each connection's first frame.
  std::map<std::string, std::shared_ptr<RgsSocket>> sockets;  // guarded by m
  // The session id of the connection opened last; it may name one that is gone, which CallOnSocket
  // allows for.
  std::string lastSocket;                                      // guarded by m
  std::function<void()> socketOpened;                          // guarded by m
  std::shared_ptr<RgsPushHandlers> handlers = std::make_shared<RgsPushHandlers>();

  // Tries the host as a numeric address first, which needs no resolver. A name is looked up for
  // every new connection, so a changed address is picked up by the next one, and the first result
  // is used.
  tcp::endpoint Endpoint() {
    beast::error_code ec;
    auto address = asio::ip::make_address(host, ec);
    const auto portNumber = static_cast<unsigned short>(std::stoi(port));
    if (!ec) return {address, portNumber};
    asio::io_context ioc;
    tcp::resolver resolver(ioc);
    auto results = resolver.resolve(host, port, ec);
    if (ec || results.empty()) throw gs::MakeNameResolutionFailure();
    return *results.begin();
  }

  // Makes a connection for Exchange: connected asynchronously to get a time-out, then switched to
  // blocking use. On failure the unique_ptr closes the socket.
  std::unique_ptr<RgsHttpConn> Connect() {
    const tcp::endpoint endpoint = Endpoint();
    auto conn = std::make_unique<RgsHttpConn>();
    RgsBindLocal(conn->stream.socket(), endpoint, options.localAddress);
    auto ec = RgsRun(conn->ioc, conn->stream, options.connectTimeout,
                     [&](auto h) { conn->stream.async_connect(endpoint, std::move(h)); });
    // Here a time-out counts as a connect failure too, unlike in RgsSocket::Connect, where it is a
    // cancelled task.
    if (ec) throw gs::MakeConnectFailure();
    // The stream's timer is not needed any more, as the socket is used through its descriptor from
    // now on.
    conn->stream.expires_never();
    conn->stream.socket().set_option(tcp::no_delay(true), ec);
    // Requests block on the socket, each wait bounded by the request's time-out.
    conn->stream.socket().non_blocking(false, ec);
    // The switch has to succeed: on a descriptor left non-blocking, recv would return EAGAIN at
    // once, and RgsBlockingStream would report that as a time-out.
    if (ec) throw gs::MakeConnectFailure();
    timeval limit{};
    // Split into whole seconds and the rest in microseconds: 30500 ms becomes 30 s and 500000 us.
    // To the kernel, zero in both fields means no time-out.
    limit.tv_sec = static_cast<time_t>(options.requestTimeout.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>((options.requestTimeout.count() % 1000) * 1000);
    const int fd = conn->stream.socket().native_handle();
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0) {
      throw gs::MakeConnectFailure();
    }
    return conn;
  }

  // The answer's status and body.
  std::pair<int, std::string> Exchange(const std::string& target, const std::string& token,
                                       std::string body, const std::string& requestId = std::string()) {
    // 11 is Beast's notation for HTTP/1.1.
    http::request<http::string_body> req{http::verb::post, target, 11};
    req.set(http::field::host, host + ":" + port);
    req.set(http::field::content_type, "application/json");
    if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
    // The request object is built once, so a repeated attempt carries the same id as the first.
    if (!requestId.empty()) req.set(std::string(gs::kRequestIdHeader), requestId);
    req.body() = std::move(body);
    req.keep_alive(true);
    // Sets Content-Length from the body, so it must come after the body is in place.
    req.prepare_payload();
    for (int attempt = 0;; ++attempt) {
      std::unique_ptr<RgsHttpConn> conn;
      {
        std::lock_guard lock(m);
        if (!idle.empty()) {
          // The most recently returned connection is taken first, being the least likely to have
          // been closed by the world for idleness. Moving it out of the list under the lock gives
          // it to this thread alone.
          conn = std::move(idle.back());
          idle.pop_back();
        }
      }
      const bool reused = conn != nullptr;
      if (!conn) conn = Connect();
      // Every attempt gets the full requestTimeout, apart from the time spent connecting.
      RgsBlockingStream stream(conn->stream.socket().native_handle(),
                               std::chrono::steady_clock::now() + options.requestTimeout);
      beast::error_code ec;
      http::write(stream, req, ec);
      http::response_parser<http::string_body> parser;
      parser.body_limit(kRgsMaxAnswerBytes);
      // Skipped when the write failed, so ec still holds the first error. The connection's own
      // buffer is used because it may already hold bytes read ahead.
      if (!ec) http::read(stream, conn->buffer, parser, ec);
      if (ec) {
        // A time-out is never repeated: the world may have received the request and still be
        // working on it.
        if (ec == beast::error::timeout) throw gs::TaskCanceledException();
        // A kept-alive connection the world had closed: once more on a new one.
        if (reused && attempt == 0 && !parser.got_some()) continue;
        // Any other error leaves by exception, and conn, not being back in the pool, is closed on
        // the way out.
        throw gs::MakeConnectFailure();
      }
      auto res = parser.release();
      // Pooled only after the answer was read completely and if the world will keep the connection
      // open; otherwise it closes when conn goes out of scope.
      if (res.keep_alive()) {
        std::lock_guard lock(m);
        idle.push_back(std::move(conn));
      }
      return {static_cast<int>(res.result_int()), std::move(res.body())};
    }
  }

  // Posts one named operation with JSON arguments and returns the parsed answer. Any status but
  // 200 becomes an exception. A 200 must carry valid JSON even for operations whose callers ignore
  // the value.
  bj::value Api(std::string_view op, const gs::Session& session, const bj::object& args) {
    auto [status, body] = Exchange("/v2/api/" + std::string(op), session.AuthToken,
                                   wire::Serialize(args));
    if (status != 200) wire::ThrowFailure(status, body);
    bj::error_code ec;
    bj::value v = bj::parse(body, ec);
    if (ec) RgsBadAnswer("invalid JSON");
    return v;
  }

  // Returns a shared reference, so the call that follows runs without m held, and the socket stays
  // alive even if another thread disconnects it meanwhile.
  std::shared_ptr<RgsSocket> SocketOf(const std::string& sid) {
    std::lock_guard lock(m);
    auto it = sockets.find(sid);
    if (it == sockets.end()) throw gs::SocketNotConnectedException();
    return it->second;
  }
};

namespace {

using Args = bj::object;
// For argument values that a JSON object cannot take directly, such as optionals, vectors and the
// game server's own structures; strings, numbers and booleans go in as they are.
template <class T>
bj::value RgsJ(const T& v) {
  return wire::ToJson(v);
}

}  // namespace

RemoteGameServer::RemoteGameServer(RemoteServerOptions options)
    : impl_(std::make_shared<Impl>()) {
  constexpr std::string_view kScheme = "http://";
  std::string_view url = options.baseUrl;
  if (url.substr(0, kScheme.size()) != kScheme) {
    throw std::invalid_argument("the world's address must be http://HOST:PORT");
  }
  url.remove_prefix(kScheme.size());
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  // The last colon separates the port. The checks below refuse a missing or empty host or port, a
  // path after the address, and a port that is not one to five digits.
  const auto colon = url.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size() ||
      url.find('/') != std::string_view::npos ||
      url.substr(colon + 1).find_first_not_of("0123456789") != std::string_view::npos ||
      url.size() - colon - 1 > 5) {
    throw std::invalid_argument("the world's address must be http://HOST:PORT");
  }
  // url is a view into options.baseUrl, so host and port are copied out before options is moved
  // into place below.
  impl_->host = std::string(url.substr(0, colon));
  impl_->port = std::string(url.substr(colon + 1));
  impl_->options = std::move(options);
}

// The sockets are taken out under the lock and closed without it, since each Close may wait for a
// slow world and for its reader's thread.
RemoteGameServer::~RemoteGameServer() {
  std::map<std::string, std::shared_ptr<RgsSocket>> sockets;
  {
    std::lock_guard lock(impl_->m);
    sockets.swap(impl_->sockets);
  }
  for (auto& [sid, socket] : sockets) socket->Close();
}

// ---- sessions and accounts

gs::Session RemoteGameServer::AuthenticateCustom(const std::string& id,
                                                 const std::optional<std::string>& username,
                                                 bool create, const SessionVars& vars,
                                                 const std::string& credential) {
  // No session exists yet, so a default one is passed; with an empty token Exchange sends no
  // Authorization header.
  return RgsRead<gs::Session>(impl_->Api(gs::operation::AuthenticateCustom, {},
                                         Args{{"id", id}, {"username", RgsJ(username)},
                                              {"create", create}, {"vars", RgsJ(vars)},
                                              {"credential", credential}}));
}

gs::Session RemoteGameServer::AuthenticateDevice(const std::string& id,
                                                 const std::optional<std::string>& username,
                                                 bool create, const SessionVars& vars) {
  return RgsRead<gs::Session>(impl_->Api(gs::operation::AuthenticateDevice, {},
                                         Args{{"id", id}, {"username", RgsJ(username)},
                                              {"create", create}, {"vars", RgsJ(vars)}}));
}

// The refresh token travels in the body, while the session's own token still goes in the
// Authorization header as for other operations.
gs::Session RemoteGameServer::SessionRefresh(const Session& session, const SessionVars& vars) {
  return RgsRead<gs::Session>(
      impl_->Api(gs::operation::SessionRefresh, session,
                 Args{{"refresh_token", session.RefreshToken}, {"vars", RgsJ(vars)}}));
}

void RemoteGameServer::SessionLogout(const Session& session) {
  // Operations without a result ignore the returned value; a refusal by the world still reaches
  // the caller, as Api throws it.
  impl_->Api(gs::operation::SessionLogout, session,
             Args{{"refresh_token", session.RefreshToken}});
}

void RemoteGameServer::LinkCustom(const Session& session, const std::string& id, const std::string& credential) {
  impl_->Api(gs::operation::LinkCustom, session, Args{{"id", id}, {"credential", credential}});
}
void RemoteGameServer::UnlinkCustom(const Session& session, const std::string& id) {
  impl_->Api(gs::operation::UnlinkCustom, session, Args{{"id", id}});
}
void RemoteGameServer::LinkDevice(const Session& session, const std::string& id) {
  impl_->Api(gs::operation::LinkDevice, session, Args{{"id", id}});
}
void RemoteGameServer::UnlinkDevice(const Session& session, const std::string& id) {
  impl_->Api(gs::operation::UnlinkDevice, session, Args{{"id", id}});
}

gs::Account RemoteGameServer::GetAccount(const Session& session) {
  return RgsRead<gs::Account>(impl_->Api(gs::operation::GetAccount, session, {}));
}

void RemoteGameServer::UpdateAccount(const Session& session, const gs::AccountUpdate& update) {
  impl_->Api(gs::operation::UpdateAccount, session, Args{{"update", RgsJ(update)}});
}

// Unlike the operations sent through Api, the payload is sent as it stands and the reply is
// returned as raw text, neither of them parsed here; their format is a matter between the caller
// and the procedure.
gs::Rpc RemoteGameServer::CallRpc(const Session& session, const std::string& id,
                                  const std::string& payload, const std::string& requestId) {
  // The id becomes part of the path, so it is escaped: an id "a/b" must stay one segment.
  auto [status, body] =
      impl_->Exchange("/v2/rpc/" + RgsPathEncode(id), session.AuthToken, payload, requestId);
  if (status != 200) wire::ThrowFailure(status, body);
  return gs::Rpc{id, std::move(body)};
}

// ---- storage

std::vector<gs::StorageObject> RemoteGameServer::ReadStorageObjects(
    const Session& session, const std::vector<gs::StorageObjectId>& ids) {
  return RgsRead<std::vector<gs::StorageObject>>(
      impl_->Api(gs::operation::ReadStorage, session, Args{{"ids", RgsJ(ids)}}));
}

std::vector<gs::StorageObjectAck> RemoteGameServer::WriteStorageObjects(
    const Session& session, const std::vector<gs::StorageObjectWrite>& writes) {
  return RgsRead<std::vector<gs::StorageObjectAck>>(
      impl_->Api(gs::operation::WriteStorage, session, Args{{"writes", RgsJ(writes)}}));
}

void RemoteGameServer::DeleteStorageObjects(const Session& session,
                                            const std::vector<gs::StorageObjectId>& ids) {
  impl_->Api(gs::operation::DeleteStorage, session, Args{{"ids", RgsJ(ids)}});
}

gs::StorageObjectList RemoteGameServer::ListStorageObjects(const Session& session,
                                                           const std::string& collection,
                                                           const std::string& userId, int limit,
                                                           const std::string& cursor) {
  // The listing operations pass limit and cursor on unchanged; range checks and paging are left to
  // the world.
  return RgsRead<gs::StorageObjectList>(
      impl_->Api(gs::operation::ListStorage, session,
                 Args{{"collection", collection}, {"user_id", userId}, {"limit", limit},
                      {"cursor", cursor}}));
}

// ---- users and friends

std::vector<gs::User> RemoteGameServer::GetUsers(const Session& session,
                                                 const std::vector<std::string>& ids,
                                                 const std::vector<std::string>& usernames,
                                                 const std::vector<std::string>& facebookIds) {
  return RgsRead<std::vector<gs::User>>(
      impl_->Api(gs::operation::GetUsers, session,
                 Args{{"ids", RgsJ(ids)}, {"usernames", RgsJ(usernames)},
                      {"facebook_ids", RgsJ(facebookIds)}}));
}

gs::FriendList RemoteGameServer::ListFriends(const Session& session,
                                             std::optional<gs::FriendState> state, int limit,
                                             const std::string& cursor) {
  // The state goes through RgsJ because std::optional has no conversion of its own to a JSON
  // value.
  return RgsRead<gs::FriendList>(
      impl_->Api(gs::operation::ListFriends, session,
                 Args{{"state", RgsJ(state)}, {"limit", limit}, {"cursor", cursor}}));
}

void RemoteGameServer::AddFriends(const Session& session, const std::vector<std::string>& ids,
                                  const std::vector<std::string>& usernames) {
  impl_->Api(gs::operation::AddFriends, session,
             Args{{"ids", RgsJ(ids)}, {"usernames", RgsJ(usernames)}});
}
void RemoteGameServer::DeleteFriends(const Session& session, const std::vector<std::string>& ids,
                                     const std::vector<std::string>& usernames) {
  impl_->Api(gs::operation::DeleteFriends, session,
             Args{{"ids", RgsJ(ids)}, {"usernames", RgsJ(usernames)}});
}
void RemoteGameServer::BlockFriends(const Session& session, const std::vector<std::string>& ids,
                                    const std::vector<std::string>& usernames) {
  impl_->Api(gs::operation::BlockFriends, session,
             Args{{"ids", RgsJ(ids)}, {"usernames", RgsJ(usernames)}});
}

// ---- groups

gs::Group RemoteGameServer::CreateGroup(const Session& session, const gs::GroupCreate& group) {
  return RgsRead<gs::Group>(
      impl_->Api(gs::operation::CreateGroup, session, Args{{"group", RgsJ(group)}}));
}
void RemoteGameServer::UpdateGroup(const Session& session, const std::string& groupId,
                                   const gs::GroupUpdate& update) {
  impl_->Api(gs::operation::UpdateGroup, session,
             Args{{"group_id", groupId}, {"update", RgsJ(update)}});
}
void RemoteGameServer::DeleteGroup(const Session& session, const std::string& groupId) {
  impl_->Api(gs::operation::DeleteGroup, session, Args{{"group_id", groupId}});
}
gs::GroupList RemoteGameServer::ListGroups(const Session& session, const gs::GroupQuery& query) {
  return RgsRead<gs::GroupList>(
      impl_->Api(gs::operation::ListGroups, session, Args{{"query", RgsJ(query)}}));
}
gs::UserGroupList RemoteGameServer::ListUserGroups(const Session& session,
                                                   const std::string& userId,
                                                   std::optional<gs::GroupUserState> state,
                                                   int limit, const std::string& cursor) {
  return RgsRead<gs::UserGroupList>(
      impl_->Api(gs::operation::ListUserGroups, session,
                 Args{{"user_id", userId}, {"state", RgsJ(state)}, {"limit", limit},
                      {"cursor", cursor}}));
}
gs::GroupUserList RemoteGameServer::ListGroupUsers(const Session& session,
                                                   const std::string& groupId,
                                                   std::optional<gs::GroupUserState> state,
                                                   int limit, const std::string& cursor) {
  return RgsRead<gs::GroupUserList>(
      impl_->Api(gs::operation::ListGroupUsers, session,
                 Args{{"group_id", groupId}, {"state", RgsJ(state)}, {"limit", limit},
                      {"cursor", cursor}}));
}
void RemoteGameServer::JoinGroup(const Session& session, const std::string& groupId) {
  impl_->Api(gs::operation::JoinGroup, session, Args{{"group_id", groupId}});
}
void RemoteGameServer::LeaveGroup(const Session& session, const std::string& groupId) {
  impl_->Api(gs::operation::LeaveGroup, session, Args{{"group_id", groupId}});
}
void RemoteGameServer::AddGroupUsers(const Session& session, const std::string& groupId,
                                     const std::vector<std::string>& userIds) {
  impl_->Api(gs::operation::AddGroupUsers, session,
             Args{{"group_id", groupId}, {"user_ids", RgsJ(userIds)}});
}
void RemoteGameServer::KickGroupUsers(const Session& session, const std::string& groupId,
                                      const std::vector<std::string>& userIds) {
  impl_->Api(gs::operation::KickGroupUsers, session,
             Args{{"group_id", groupId}, {"user_ids", RgsJ(userIds)}});
}
void RemoteGameServer::PromoteGroupUsers(const Session& session, const std::string& groupId,
                                         const std::vector<std::string>& userIds) {
  impl_->Api(gs::operation::PromoteGroupUsers, session,
             Args{{"group_id", groupId}, {"user_ids", RgsJ(userIds)}});
}

// ---- leaderboards

gs::LeaderboardRecordList RemoteGameServer::ListLeaderboardRecords(
    const Session& session, const std::string& boardId, const std::vector<std::string>& ownerIds,
    int limit, const std::string& cursor) {
  return RgsRead<gs::LeaderboardRecordList>(
      impl_->Api(gs::operation::ListLeaderboardRecords, session,
                 Args{{"board_id", boardId}, {"owner_ids", RgsJ(ownerIds)}, {"limit", limit},
                      {"cursor", cursor}}));
}
gs::LeaderboardRecordList RemoteGameServer::ListLeaderboardRecordsAroundOwner(
    const Session& session, const std::string& boardId, const std::string& ownerId, int limit) {
  return RgsRead<gs::LeaderboardRecordList>(
      impl_->Api(gs::operation::ListLeaderboardRecordsAroundOwner, session,
                 Args{{"board_id", boardId}, {"owner_id", ownerId}, {"limit", limit}}));
}
gs::LeaderboardRecord RemoteGameServer::WriteLeaderboardRecord(const Session& session,
                                                               const std::string& boardId,
                                                               std::int64_t score,
                                                               std::int64_t subscore,
                                                               const std::string& metadata) {
  return RgsRead<gs::LeaderboardRecord>(
      impl_->Api(gs::operation::WriteLeaderboardRecord, session,
                 Args{{"board_id", boardId}, {"score", score}, {"subscore", subscore},
                      {"metadata", metadata}}));
}
void RemoteGameServer::DeleteLeaderboardRecord(const Session& session, const std::string& boardId) {
  impl_->Api(gs::operation::DeleteLeaderboardRecord, session, Args{{"board_id", boardId}});
}

// ---- realtime

gs::UserPresence RemoteGameServer::SocketConnect(const Session& session, bool appearOnline,
                                                 const std::string& langTag,
                                                 std::shared_ptr<gs::RealtimeSink> sink) {
  // Checked before anything else, as the reader calls the sink without testing it.
  if (!sink) throw std::invalid_argument("a socket connection needs a sink");
  {
    // Connections the world ended are let go here.
    std::lock_guard lock(impl_->m);
    for (auto it = impl_->sockets.begin(); it != impl_->sockets.end();) {
      // Erasing does not wait for a running reader: that thread holds its own reference, so the
      // object outlives the map entry until the thread is through.
      it = it->second->Ended() ? impl_->sockets.erase(it) : std::next(it);
    }
  }
  const tcp::endpoint endpoint = impl_->Endpoint();
  // For an online user with the language "en" this gives "/v2/ws?appear_online=true&lang=en".
  const std::string target = std::string("/v2/ws?appear_online=") +
                             (appearOnline ? "true" : "false") + "&lang=" + RgsPathEncode(langTag);
  auto socket = std::make_shared<RgsSocket>(impl_->handlers);
  // Takes several round trips, so it runs without the lock. The reader is already running when it
  // returns, so the sink may get events before the caller has this function's result.
  auto self = socket->Connect(endpoint, impl_->host + ":" + impl_->port, target, session.AuthToken,
                              impl_->options, std::move(sink));
  std::function<void()> opened;
  {
    std::lock_guard lock(impl_->m);
    impl_->sockets[self.SessionId] = std::move(socket);
    impl_->lastSocket = self.SessionId;
    // Copied under the lock and called after it, so that the handler may use this object, for
    // instance CallOnSocket, which takes the same mutex and by now finds the new connection.
    opened = impl_->socketOpened;
  }
  if (opened) opened();
  return self;
}

void RemoteGameServer::SetSocketOpenedHandler(std::function<void()> handler) {
  std::lock_guard lock(impl_->m);
  impl_->socketOpened = std::move(handler);
}

// For callers that do not know a session id. It prefers the connection opened last and falls back
// to another one still open. Arguments and result are JSON text.
std::string RemoteGameServer::CallOnSocket(std::string_view op, std::string argsJson) {
  std::shared_ptr<RgsSocket> socket;
  {
    std::lock_guard lock(impl_->m);
    auto it = impl_->sockets.find(impl_->lastSocket);
    if (it == impl_->sockets.end() || it->second->Ended()) {
      // Reset first, because the last socket may be listed and yet ended; left in place it would
      // be used when no other is open.
      it = impl_->sockets.end();
      for (auto other = impl_->sockets.begin(); other != impl_->sockets.end(); ++other) {
        // No early exit: with several open, the one with the greatest session id in the map's
        // order is taken.
        if (!other->second->Ended()) it = other;
      }
    }
    if (it == impl_->sockets.end()) throw gs::SocketNotConnectedException();
    socket = it->second;
  }
  // Outside the lock, as the call waits for the world's answer.
  return wire::Serialize(socket->Call(op, wire::ParseObject(argsJson)));
}

void RemoteGameServer::SetPushHandler(std::string kind, PushHandler handler) {
  // The table's own mutex, not impl_->m: the readers' threads take this one for every push.
  std::lock_guard lock(impl_->handlers->m);
  // An empty function removes the kind, so the table never holds a handler that cannot be called.
  // Pushes of that kind then go to the game server's decoding again.
  if (handler) {
    impl_->handlers->byKind[std::move(kind)] = std::move(handler);
  } else {
    impl_->handlers->byKind.erase(kind);
  }
}

void RemoteGameServer::SocketDisconnect(const std::string& sessionId) {
  std::shared_ptr<RgsSocket> socket;
  {
    std::lock_guard lock(impl_->m);
    auto it = impl_->sockets.find(sessionId);
    // An unknown or already disconnected session is not an error, so calling this twice is
    // harmless.
    if (it == impl_->sockets.end()) return;
    // Taken out of the map before the network calls, so that from now on other threads get
    // SocketNotConnectedException for this session, and only one caller closes it.
    socket = std::move(it->second);
    impl_->sockets.erase(it);
  }
  try {
    // Asks the world to end the session and waits for its answer, at most the request time-out.
    // Close follows whatever the outcome.
    socket->Call("disconnect", {});
  } catch (const std::exception&) {
    // Gone already: nothing is left to end.
  }
  socket->Close();
}

gs::IMatch RemoteGameServer::SocketCreateMatch(const std::string& sessionId,
                                               const std::optional<std::string>& name) {
  // The socket operations all take this path: find the connection, send a frame, block until its
  // answer. They throw SocketNotConnectedException when the session is unknown or the connection
  // has ended.
  return RgsRead<gs::IMatch>(
      impl_->SocketOf(sessionId)->Call("create_match", Args{{"name", RgsJ(name)}}));
}
gs::IMatch RemoteGameServer::SocketJoinMatch(const std::string& sessionId,
                                             const std::string& matchId,
                                             const std::map<std::string, std::string>& metadata) {
  return RgsRead<gs::IMatch>(impl_->SocketOf(sessionId)->Call(
      "join_match", Args{{"match_id", matchId}, {"metadata", RgsJ(metadata)}}));
}
gs::IMatch RemoteGameServer::SocketJoinMatchByToken(const std::string& sessionId,
                                                    const std::string& token) {
  return RgsRead<gs::IMatch>(
      impl_->SocketOf(sessionId)->Call("join_match_by_token", Args{{"token", token}}));
}
void RemoteGameServer::SocketLeaveMatch(const std::string& sessionId, const std::string& matchId) {
  impl_->SocketOf(sessionId)->Call("leave_match", Args{{"match_id", matchId}});
}
void RemoteGameServer::SocketSendMatchState(const std::string& sessionId,
                                            const std::string& matchId, std::int64_t opCode,
                                            const std::string& state,
                                            const std::vector<gs::UserPresence>& presences) {
  // Returns after the world has acknowledged the frame, so a sender is held to one round trip per
  // message.
  impl_->SocketOf(sessionId)->SendMatchState(matchId, opCode, state, presences);
}

gs::IChannel RemoteGameServer::SocketJoinChat(const std::string& sessionId,
                                              const std::string& target, gs::ChannelType type,
                                              bool persistence, bool hidden) {
  // The channel type is sent as its number, so the enum's values are part of the protocol.
  return RgsRead<gs::IChannel>(impl_->SocketOf(sessionId)->Call(
      "join_chat", Args{{"target", target}, {"type", static_cast<int>(type)},
                        {"persistence", persistence}, {"hidden", hidden}}));
}
void RemoteGameServer::SocketLeaveChat(const std::string& sessionId, const std::string& channelId) {
  impl_->SocketOf(sessionId)->Call("leave_chat", Args{{"channel_id", channelId}});
}
gs::IChannelMessageAck RemoteGameServer::SocketWriteChatMessage(const std::string& sessionId,
                                                                const std::string& channelId,
                                                                const std::string& content) {
  return RgsRead<gs::IChannelMessageAck>(impl_->SocketOf(sessionId)->Call(
      "write_chat", Args{{"channel_id", channelId}, {"content", content}}));
}
gs::IChannelMessageAck RemoteGameServer::SocketUpdateChatMessage(const std::string& sessionId,
                                                                 const std::string& channelId,
                                                                 const std::string& messageId,
                                                                 const std::string& content) {
  return RgsRead<gs::IChannelMessageAck>(impl_->SocketOf(sessionId)->Call(
      "update_chat",
      Args{{"channel_id", channelId}, {"message_id", messageId}, {"content", content}}));
}
gs::IChannelMessageAck RemoteGameServer::SocketRemoveChatMessage(const std::string& sessionId,
                                                                 const std::string& channelId,
                                                                 const std::string& messageId) {
  return RgsRead<gs::IChannelMessageAck>(impl_->SocketOf(sessionId)->Call(
      "remove_chat", Args{{"channel_id", channelId}, {"message_id", messageId}}));
}

gs::IStatus RemoteGameServer::SocketFollowUsers(const std::string& sessionId,
                                                const std::vector<std::string>& userIds,
                                                const std::vector<std::string>& usernames) {
  return RgsRead<gs::IStatus>(impl_->SocketOf(sessionId)->Call(
      "follow_users", Args{{"user_ids", RgsJ(userIds)}, {"usernames", RgsJ(usernames)}}));
}
void RemoteGameServer::SocketUnfollowUsers(const std::string& sessionId,
                                           const std::vector<std::string>& userIds) {
  impl_->SocketOf(sessionId)->Call("unfollow_users", Args{{"user_ids", RgsJ(userIds)}});
}
void RemoteGameServer::SocketUpdateStatus(const std::string& sessionId,
                                          const std::optional<std::string>& status) {
  impl_->SocketOf(sessionId)->Call("update_status", Args{{"status", RgsJ(status)}});
}

gs::IParty RemoteGameServer::SocketCreateParty(const std::string& sessionId, bool open,
                                               std::int32_t maxSize) {
  return RgsRead<gs::IParty>(impl_->SocketOf(sessionId)->Call(
      "create_party", Args{{"open", open}, {"max_size", maxSize}}));
}
gs::IParty RemoteGameServer::SocketJoinParty(const std::string& sessionId,
                                             const std::string& partyId) {
  return RgsRead<gs::IParty>(
      impl_->SocketOf(sessionId)->Call("join_party", Args{{"party_id", partyId}}));
}
void RemoteGameServer::SocketLeaveParty(const std::string& sessionId, const std::string& partyId) {
  impl_->SocketOf(sessionId)->Call("leave_party", Args{{"party_id", partyId}});
}
void RemoteGameServer::SocketCloseParty(const std::string& sessionId, const std::string& partyId) {
  impl_->SocketOf(sessionId)->Call("close_party", Args{{"party_id", partyId}});
}
void RemoteGameServer::SocketSendPartyData(const std::string& sessionId,
                                           const std::string& partyId, std::int64_t opCode,
                                           const std::string& data) {
  // The data may be arbitrary bytes, while a JSON string must be text, hence Base64. Match state
  // avoids this by going out in a binary frame.
  impl_->SocketOf(sessionId)->Call(
      "send_party_data", Args{{"party_id", partyId}, {"op_code", opCode},
                              {"data", lv::Base64Encode(std::string_view(data))}});
}

gs::IApiChannelMessageList RemoteGameServer::ListChannelMessages(const Session& session,
                                                                 const std::string& channelId,
                                                                 int limit, bool forward,
                                                                 const std::string& cursor) {
  // These last listing operations take a session and go over HTTP, so they need no open socket.
  return RgsRead<gs::IApiChannelMessageList>(impl_->Api(
      "list_channel_messages", session,
      Args{{"channel_id", channelId}, {"limit", limit}, {"forward", forward}, {"cursor", cursor}}));
}
gs::IApiMatchList RemoteGameServer::ListMatches(const Session& session,
                                                std::optional<std::int32_t> min,
                                                std::optional<std::int32_t> max, int limit,
                                                std::optional<bool> authoritative,
                                                const std::optional<std::string>& label) {
  // All five filters are always present in the arguments; the unset ones are left to RgsJ's form
  // for an empty optional.
  return RgsRead<gs::IApiMatchList>(impl_->Api(
      "list_matches", session,
      Args{{"min", RgsJ(min)}, {"max", RgsJ(max)}, {"limit", limit},
           {"authoritative", RgsJ(authoritative)}, {"label", RgsJ(label)}}));
}
gs::IApiNotificationList RemoteGameServer::ListNotifications(const Session& session, int limit,
                                                             const std::string& cacheableCursor) {
  return RgsRead<gs::IApiNotificationList>(impl_->Api(
      "list_notifications", session,
      Args{{"limit", limit}, {"cacheable_cursor", cacheableCursor}}));
}
void RemoteGameServer::DeleteNotifications(const Session& session,
                                           const std::vector<std::string>& ids) {
  impl_->Api("delete_notifications", session, Args{{"ids", RgsJ(ids)}});
}

}  // namespace lv::services::net
