// The world's gateway: Boost.Beast over Boost.Asio on a pool of threads, each running an
// io_context of its own; the connections are dealt to them in turn, and a connection's reads and
// writes stay on its thread. A request's work calls the game server synchronously (the server
// takes its own locks) on a pool of workers, so a request waiting for its commit holds back no
// other connection and as many requests are at work as there are workers; a connection reads its
// next request only once it answered the last, so its requests are answered in order. With no
// workers, the work runs on the connection's thread.
#include "services/net/world_gateway.hpp"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/base64.hpp"
#include "engine/debug.hpp"
#include "services/gameserver/grouped_commits.hpp"
#include "services/net/wire_codec.hpp"
#include "services/net/worker_pool.hpp"

namespace lv::services::net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace bj = boost::json;
namespace gs = gameserver;
using tcp = asio::ip::tcp;
using wire::Arg;
using Args = bj::object;
using Strings = std::vector<std::string>;

constexpr auto kGwStopWait = std::chrono::seconds(5);
// An HTTP connection's deadline timer looks at most this far ahead, so a deadline moved nearer is
// kept this closely without setting the timer again for each request.
constexpr auto kGwDeadlineStep = std::chrono::seconds(5);
// The freed queues of ended realtime sockets, past this many bytes together, are handed back to the
// system.
constexpr std::size_t kGwTrimAfterBytes = std::size_t{16} << 20;
// The address of a connection whose peer could not be read.
constexpr std::string_view kGwUnknownAddress = "?";

using GwOperation = std::function<bj::value(gs::GameServerApi&, gs::RealtimeServerApi&,
                                            gs::Session&, const Args&)>;

bj::value GwNone() { return bj::object{}; }

// Every operation of the game-server API and the request side of the realtime features, by the
// names of server_api.hpp's operation namespace.
const std::map<std::string, GwOperation, std::less<>>& GwOperations() {
  namespace op = gs::operation;
  using A = gs::GameServerApi&;
  using R = gs::RealtimeServerApi&;
  using S = gs::Session&;
  static const std::map<std::string, GwOperation, std::less<>> table = {
      {std::string(op::AuthenticateCustom),
       [](A api, R, S, const Args& a) {
         return wire::ToJson(api.AuthenticateCustom(
             Arg<std::string>(a, "id"), Arg<std::optional<std::string>>(a, "username"),
             Arg<bool>(a, "create"), Arg<gs::SessionVars>(a, "vars"), Arg<std::string>(a, "credential")));
       }},
      {std::string(op::AuthenticateDevice),
       [](A api, R, S, const Args& a) {
         return wire::ToJson(api.AuthenticateDevice(
             Arg<std::string>(a, "id"), Arg<std::optional<std::string>>(a, "username"),
             Arg<bool>(a, "create"), Arg<gs::SessionVars>(a, "vars")));
       }},
      {std::string(op::SessionRefresh),
       [](A api, R, S s, const Args& a) {
         s.RefreshToken = Arg<std::string>(a, "refresh_token");
         return wire::ToJson(api.SessionRefresh(s, Arg<gs::SessionVars>(a, "vars")));
       }},
      {std::string(op::SessionLogout),
       [](A api, R, S s, const Args& a) {
         s.RefreshToken = Arg<std::string>(a, "refresh_token");
         api.SessionLogout(s);
         return GwNone();
       }},
      {std::string(op::LinkCustom),
       [](A api, R, S s, const Args& a) {
         api.LinkCustom(s, Arg<std::string>(a, "id"), Arg<std::string>(a, "credential"));
         return GwNone();
       }},
      {std::string(op::UnlinkCustom),
       [](A api, R, S s, const Args& a) {
         api.UnlinkCustom(s, Arg<std::string>(a, "id"));
         return GwNone();
       }},
      {std::string(op::LinkDevice),
       [](A api, R, S s, const Args& a) {
         api.LinkDevice(s, Arg<std::string>(a, "id"));
         return GwNone();
       }},
      {std::string(op::UnlinkDevice),
       [](A api, R, S s, const Args& a) {
         api.UnlinkDevice(s, Arg<std::string>(a, "id"));
         return GwNone();
       }},
      {std::string(op::GetAccount),
       [](A api, R, S s, const Args&) { return wire::ToJson(api.GetAccount(s)); }},
      {std::string(op::UpdateAccount),
       [](A api, R, S s, const Args& a) {
         api.UpdateAccount(s, Arg<gs::AccountUpdate>(a, "update"));
         return GwNone();
       }},
      {std::string(op::ReadStorage),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(
             api.ReadStorageObjects(s, Arg<std::vector<gs::StorageObjectId>>(a, "ids")));
       }},
      {std::string(op::WriteStorage),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(
             api.WriteStorageObjects(s, Arg<std::vector<gs::StorageObjectWrite>>(a, "writes")));
       }},
      {std::string(op::DeleteStorage),
       [](A api, R, S s, const Args& a) {
         api.DeleteStorageObjects(s, Arg<std::vector<gs::StorageObjectId>>(a, "ids"));
         return GwNone();
       }},
      {std::string(op::ListStorage),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.ListStorageObjects(s, Arg<std::string>(a, "collection"),
                                                    Arg<std::string>(a, "user_id"),
                                                    Arg<int>(a, "limit"),
                                                    Arg<std::string>(a, "cursor")));
       }},
      {std::string(op::GetUsers),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.GetUsers(s, Arg<Strings>(a, "ids"), Arg<Strings>(a, "usernames"),
                                          Arg<Strings>(a, "facebook_ids")));
       }},
      {std::string(op::ListFriends),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.ListFriends(s, Arg<std::optional<gs::FriendState>>(a, "state"),
                                             Arg<int>(a, "limit"), Arg<std::string>(a, "cursor")));
       }},
      {std::string(op::AddFriends),
       [](A api, R, S s, const Args& a) {
         api.AddFriends(s, Arg<Strings>(a, "ids"), Arg<Strings>(a, "usernames"));
         return GwNone();
       }},
      {std::string(op::DeleteFriends),
       [](A api, R, S s, const Args& a) {
         api.DeleteFriends(s, Arg<Strings>(a, "ids"), Arg<Strings>(a, "usernames"));
         return GwNone();
       }},
      {std::string(op::BlockFriends),
       [](A api, R, S s, const Args& a) {
         api.BlockFriends(s, Arg<Strings>(a, "ids"), Arg<Strings>(a, "usernames"));
         return GwNone();
       }},
      {std::string(op::CreateGroup),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.CreateGroup(s, Arg<gs::GroupCreate>(a, "group")));
       }},
      {std::string(op::UpdateGroup),
       [](A api, R, S s, const Args& a) {
         api.UpdateGroup(s, Arg<std::string>(a, "group_id"), Arg<gs::GroupUpdate>(a, "update"));
         return GwNone();
       }},
      {std::string(op::DeleteGroup),
       [](A api, R, S s, const Args& a) {
         api.DeleteGroup(s, Arg<std::string>(a, "group_id"));
         return GwNone();
       }},
      {std::string(op::ListGroups),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.ListGroups(s, Arg<gs::GroupQuery>(a, "query")));
       }},
      {std::string(op::ListUserGroups),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.ListUserGroups(
             s, Arg<std::string>(a, "user_id"), Arg<std::optional<gs::GroupUserState>>(a, "state"),
             Arg<int>(a, "limit"), Arg<std::string>(a, "cursor")));
       }},
      {std::string(op::ListGroupUsers),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.ListGroupUsers(
             s, Arg<std::string>(a, "group_id"), Arg<std::optional<gs::GroupUserState>>(a, "state"),
             Arg<int>(a, "limit"), Arg<std::string>(a, "cursor")));
       }},
      {std::string(op::JoinGroup),
       [](A api, R, S s, const Args& a) {
         api.JoinGroup(s, Arg<std::string>(a, "group_id"));
         return GwNone();
       }},
      {std::string(op::LeaveGroup),
       [](A api, R, S s, const Args& a) {
         api.LeaveGroup(s, Arg<std::string>(a, "group_id"));
         return GwNone();
       }},
      {std::string(op::AddGroupUsers),
       [](A api, R, S s, const Args& a) {
         api.AddGroupUsers(s, Arg<std::string>(a, "group_id"), Arg<Strings>(a, "user_ids"));
         return GwNone();
       }},
      {std::string(op::KickGroupUsers),
       [](A api, R, S s, const Args& a) {
         api.KickGroupUsers(s, Arg<std::string>(a, "group_id"), Arg<Strings>(a, "user_ids"));
         return GwNone();
       }},
      {std::string(op::PromoteGroupUsers),
       [](A api, R, S s, const Args& a) {
         api.PromoteGroupUsers(s, Arg<std::string>(a, "group_id"), Arg<Strings>(a, "user_ids"));
         return GwNone();
       }},
      {std::string(op::ListLeaderboardRecords),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.ListLeaderboardRecords(
             s, Arg<std::string>(a, "board_id"), Arg<Strings>(a, "owner_ids"),
             Arg<int>(a, "limit"), Arg<std::string>(a, "cursor")));
       }},
      {std::string(op::ListLeaderboardRecordsAroundOwner),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.ListLeaderboardRecordsAroundOwner(
             s, Arg<std::string>(a, "board_id"), Arg<std::string>(a, "owner_id"),
             Arg<int>(a, "limit")));
       }},
      {std::string(op::WriteLeaderboardRecord),
       [](A api, R, S s, const Args& a) {
         return wire::ToJson(api.WriteLeaderboardRecord(
             s, Arg<std::string>(a, "board_id"), Arg<std::int64_t>(a, "score"),
             Arg<std::int64_t>(a, "subscore"), Arg<std::string>(a, "metadata")));
       }},
      {std::string(op::DeleteLeaderboardRecord),
       [](A api, R, S s, const Args& a) {
         api.DeleteLeaderboardRecord(s, Arg<std::string>(a, "board_id"));
         return GwNone();
       }},
      {"list_channel_messages",
       [](A, R rt, S s, const Args& a) {
         return wire::ToJson(rt.ListChannelMessages(s, Arg<std::string>(a, "channel_id"),
                                                    Arg<int>(a, "limit"), Arg<bool>(a, "forward"),
                                                    Arg<std::string>(a, "cursor")));
       }},
      {"list_matches",
       [](A, R rt, S s, const Args& a) {
         return wire::ToJson(rt.ListMatches(
             s, Arg<std::optional<std::int32_t>>(a, "min"), Arg<std::optional<std::int32_t>>(a, "max"),
             Arg<int>(a, "limit"), Arg<std::optional<bool>>(a, "authoritative"),
             Arg<std::optional<std::string>>(a, "label")));
       }},
      {"list_notifications",
       [](A, R rt, S s, const Args& a) {
         return wire::ToJson(rt.ListNotifications(s, Arg<int>(a, "limit"),
                                                  Arg<std::string>(a, "cacheable_cursor")));
       }},
      {"delete_notifications",
       [](A, R rt, S s, const Args& a) {
         rt.DeleteNotifications(s, Arg<Strings>(a, "ids"));
         return GwNone();
       }},
  };
  return table;
}

using GwSocketOperation =
    std::function<bj::value(gs::RealtimeServerApi&, const std::string& sid, const Args&)>;

// The realtime socket's calls, by frame kind ("op").
const std::map<std::string, GwSocketOperation, std::less<>>& GwSocketOperations() {
  using R = gs::RealtimeServerApi&;
  using Sid = const std::string&;
  static const std::map<std::string, GwSocketOperation, std::less<>> table = {
      {"create_match",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(rt.SocketCreateMatch(sid, Arg<std::optional<std::string>>(a, "name")));
       }},
      {"join_match",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(rt.SocketJoinMatch(sid, Arg<std::string>(a, "match_id"),
                                                Arg<gs::SessionVars>(a, "metadata")));
       }},
      {"join_match_by_token",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(rt.SocketJoinMatchByToken(sid, Arg<std::string>(a, "token")));
       }},
      {"leave_match",
       [](R rt, Sid sid, const Args& a) {
         rt.SocketLeaveMatch(sid, Arg<std::string>(a, "match_id"));
         return GwNone();
       }},
      {"join_chat",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(rt.SocketJoinChat(sid, Arg<std::string>(a, "target"),
                                               Arg<gs::ChannelType>(a, "type"),
                                               Arg<bool>(a, "persistence"), Arg<bool>(a, "hidden")));
       }},
      {"leave_chat",
       [](R rt, Sid sid, const Args& a) {
         rt.SocketLeaveChat(sid, Arg<std::string>(a, "channel_id"));
         return GwNone();
       }},
      {"write_chat",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(rt.SocketWriteChatMessage(sid, Arg<std::string>(a, "channel_id"),
                                                       Arg<std::string>(a, "content")));
       }},
      {"update_chat",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(rt.SocketUpdateChatMessage(
             sid, Arg<std::string>(a, "channel_id"), Arg<std::string>(a, "message_id"),
             Arg<std::string>(a, "content")));
       }},
      {"remove_chat",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(rt.SocketRemoveChatMessage(sid, Arg<std::string>(a, "channel_id"),
                                                        Arg<std::string>(a, "message_id")));
       }},
      {"follow_users",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(
             rt.SocketFollowUsers(sid, Arg<Strings>(a, "user_ids"), Arg<Strings>(a, "usernames")));
       }},
      {"unfollow_users",
       [](R rt, Sid sid, const Args& a) {
         rt.SocketUnfollowUsers(sid, Arg<Strings>(a, "user_ids"));
         return GwNone();
       }},
      {"update_status",
       [](R rt, Sid sid, const Args& a) {
         rt.SocketUpdateStatus(sid, Arg<std::optional<std::string>>(a, "status"));
         return GwNone();
       }},
      {"create_party",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(
             rt.SocketCreateParty(sid, Arg<bool>(a, "open"), Arg<int>(a, "max_size")));
       }},
      {"join_party",
       [](R rt, Sid sid, const Args& a) {
         return wire::ToJson(rt.SocketJoinParty(sid, Arg<std::string>(a, "party_id")));
       }},
      {"leave_party",
       [](R rt, Sid sid, const Args& a) {
         rt.SocketLeaveParty(sid, Arg<std::string>(a, "party_id"));
         return GwNone();
       }},
      {"close_party",
       [](R rt, Sid sid, const Args& a) {
         rt.SocketCloseParty(sid, Arg<std::string>(a, "party_id"));
         return GwNone();
       }},
      {"send_party_data",
       [](R rt, Sid sid, const Args& a) {
         auto bytes = lv::TryBase64Decode(Arg<std::string>(a, "data"));
         if (!bytes) throw wire::BadRequestOf("data", "expected Base64");
         rt.SocketSendPartyData(sid, Arg<std::string>(a, "party_id"),
                                Arg<std::int64_t>(a, "op_code"),
                                std::string(bytes->begin(), bytes->end()));
         return GwNone();
       }},
  };
  return table;
}

// The failure as an answer: its status and body. What is not one of the layer's failures is
// logged and answered as an internal error.
std::pair<int, bj::object> GwFailureOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const gs::Exception& e) {
    return {wire::FailureStatus(e), wire::FailureBody(e)};
  } catch (const wire::BadRequest& e) {
    gs::ApiResponseException bad(gs::GrpcCode::InvalidArgument,
                                 std::string("Bad request: ") + e.what());
    return {400, wire::FailureBody(bad)};
  } catch (const gs::ConnectHangs&) {
    return {504, wire::ConnectHangsBody()};
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The world's gateway failed a request: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("The world's gateway failed a request");
  }
  return {500, wire::InternalFailureBody()};
}

std::pair<int, bj::object> GwApiFailure(gs::GrpcCode code, std::string message) {
  return GwFailureOf(std::make_exception_ptr(gs::ApiResponseException(code, std::move(message))));
}

HttpServerReply GwReplyOf(const std::pair<int, bj::object>& failure) {
  HttpServerReply reply;
  reply.status = failure.first;
  reply.body = wire::Serialize(failure.second);
  return reply;
}

// The head Beast writes for an answer of a content type alone, as one text: the status line, the
// content type, "Connection: close" on the connection's last answer and the body's length. Nullopt
// where Beast's head is another (a status without a body, a type that would break the head).
std::optional<std::string> GwPlainReplyHead(int status, const std::string& contentType, std::size_t length,
                                            bool keepAlive) {
  if (status < 200 || status > 999 || status == 204 || status == 304) return std::nullopt;
  if (contentType.find_first_of("\r\n") != std::string::npos) return std::nullopt;
  const std::string_view reason = http::obsolete_reason(static_cast<http::status>(status));
  std::string head;
  head.reserve(80 + reason.size() + contentType.size());
  head += "HTTP/1.1 ";
  head += std::to_string(status);
  head += ' ';
  head += reason;
  head += "\r\nContent-Type: ";
  head += contentType;
  if (!keepAlive) head += "\r\nConnection: close";
  head += "\r\nContent-Length: ";
  head += std::to_string(length);
  head += "\r\n\r\n";
  return head;
}

std::string GwBearer(std::string_view authorization) {
  constexpr std::string_view kPrefix = "Bearer ";
  if (authorization.substr(0, kPrefix.size()) != kPrefix) return {};
  return std::string(authorization.substr(kPrefix.size()));
}

std::string GwPercentDecode(std::string_view s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hex(s[i + 1]);
      const int lo = hex(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// The value of a query member ("" when absent).
std::string GwQueryValue(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view part = query.substr(0, amp);
    auto eq = part.find('=');
    if (part.substr(0, eq) == key) {
      return eq == std::string_view::npos ? std::string() : GwPercentDecode(part.substr(eq + 1));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

}  // namespace

// ============================================================================ the shared state

namespace {

// An HTTP connection waiting for a request, which the gateway may close to make room for newer
// ones of its address.
struct GwWaiter {
  explicit GwWaiter(std::string a) : address(std::move(a)) {}
  virtual ~GwWaiter() = default;
  GwWaiter(const GwWaiter&) = delete;
  GwWaiter& operator=(const GwWaiter&) = delete;
  // Called under GwShared::m from any thread: closes the connection on its own thread if it is
  // still waiting then.
  virtual void Evict() = 0;

  const std::string address;
  // Guarded by GwShared::m: its place among the address's waiting connections.
  bool listed = false;
  std::list<GwWaiter*>::iterator at;
};

// What other threads hand to a connections' thread (a worker's answer): queued under a lock of its
// own, and the thread woken through an eventfd once for all that came while it was not looking,
// after the lock is let go. (An io_context's own post wakes its thread while holding the
// context's lock, which the woken thread then waits for.)
class GwInbox {
 public:
  explicit GwInbox(asio::io_context& ioc) : ioc_(ioc), fd_(ioc) {
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "The world's gateway cannot make an eventfd");
    fd_.assign(fd);
    Watch();
  }
  GwInbox(const GwInbox&) = delete;
  GwInbox& operator=(const GwInbox&) = delete;

  // Runs `job` on the inbox's thread: from that thread itself, at the end of the request it is at
  // work on (Drain) or after the handler running, whichever comes first (no wake).
  void Post(std::function<void()> job) {
    if (ioc_.get_executor().running_in_this_thread()) {
      {
        std::lock_guard lock(m_);
        jobs_.push_back(std::move(job));
        queued_.store(true, std::memory_order_relaxed);
      }
      asio::post(ioc_, [this] { Drain(); });
      return;
    }
    bool wake = false;
    {
      std::lock_guard lock(m_);
      jobs_.push_back(std::move(job));
      queued_.store(true, std::memory_order_relaxed);
      wake = !signalled_;
      signalled_ = true;
    }
    if (!wake) return;
    const std::uint64_t one = 1;
    // It cannot fail short of a bad descriptor: the count read back each time stays at most 1.
    if (::write(fd_.native_handle(), &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
      engine::Debug::LogError("The world's gateway could not wake a thread for an answer");
    }
  }

  // Runs what was handed to the thread so far, on the thread between two of its requests: an answer
  // whose commit was written meanwhile goes out now, not after every request the thread has
  // waiting. What comes while they run is the next look's.
  void Drain() {
    if (queued_.load(std::memory_order_acquire)) RunQueued(false);
  }

 private:
  void Watch() {
    fd_.async_wait(asio::posix::descriptor_base::wait_read, [this](beast::error_code ec) {
      if (ec) return;
      std::uint64_t count = 0;
      // Read before the jobs are taken: what comes after them wakes the thread again.
      (void)!::read(fd_.native_handle(), &count, sizeof count);
      RunQueued(true);
      Watch();
    });
  }

  // Takes the jobs queued so far and runs them on the inbox's thread. `woken`: the eventfd was just
  // read, so the next hand-back from another thread writes it again. The jobs' vector keeps its
  // room from one look to the next (a job that looks again meanwhile takes an empty one).
  void RunQueued(bool woken) {
    std::vector<std::function<void()>> jobs;
    jobs.swap(spare_);
    {
      std::lock_guard lock(m_);
      jobs.swap(jobs_);
      queued_.store(false, std::memory_order_relaxed);
      if (woken) signalled_ = false;
    }
    for (std::function<void()>& job : jobs) {
      job();
      job = nullptr;
    }
    jobs.clear();
    spare_.swap(jobs);
  }

  asio::io_context& ioc_;
  asio::posix::stream_descriptor fd_;
  std::mutex m_;
  std::vector<std::function<void()>> jobs_;   // guarded by m_
  std::atomic<bool> queued_{false};           // written under m_: jobs_ holds a job
  bool signalled_ = false;                    // guarded by m_: the eventfd was written since the last look
  std::vector<std::function<void()>> spare_;  // on the inbox's thread: an empty vector with room
};

// What connections share with the gateway; they keep it alive, so that what is left of them when
// the threads end may still go away cleanly.
struct GwShared {
  GatewayOptions options;
  gs::GameServerApi& api;
  gs::RealtimeServerApi& realtime;
  HttpRoutes extra;

  // The connections of one address: those at work and those holding a realtime socket, which the
  // limits count, and those waiting for a request, oldest first.
  struct Address {
    int working = 0;
    int sockets = 0;
    std::list<GwWaiter*> waiting;
  };

  std::mutex m;
  std::condition_variable cv;
  std::map<std::string, Address, std::less<>> addresses;
  std::map<void*, std::function<void()>> shutdowns;  // every live connection's Shutdown
  bool stopping = false;
  // The connections whose answers wait for their commits (on the connections' threads), kept
  // until the answer went out: the threads end only after they did. Once they ended, an answer
  // still to come is dropped with its connection (one a request begun after the stop's wait left).
  std::map<void*, std::shared_ptr<void>> answering;
  int handingBack = 0;  // such answers being handed to their threads (with the lock let go)
  bool threadsEnded = false;
  std::atomic<std::size_t> queuedBytes{0};  // unsent answers and pushes, every connection
  std::atomic<std::size_t> sockets{0};      // realtime sockets
  std::atomic<std::size_t> freedSinceTrim{0};
  // Where the requests' work runs (GatewayOptions::workers); null: on the connections' threads.
  WorkerPool* workers = nullptr;

  GwShared(GatewayOptions o, gs::GameServerApi& a, gs::RealtimeServerApi& r, HttpRoutes e)
      : options(std::move(o)), api(a), realtime(r), extra(std::move(e)) {
    if (!options.metrics) options.metrics = std::make_shared<GatewayMetrics>();
    // Written as the connections' peers are ("::1", not "0:0::1"), to be found among them.
    std::set<std::string> proxies;
    for (const std::string& proxy : options.trustedProxies) {
      beast::error_code ec;
      const asio::ip::address parsed = asio::ip::make_address(proxy, ec);
      if (ec) throw std::invalid_argument("The trusted proxy \"" + proxy + "\" is not an address");
      proxies.insert(parsed.to_string());
    }
    options.trustedProxies = std::move(proxies);
  }

  // The connection waits for a request; the address's oldest waiting connection is closed when it
  // has too many.
  void Wait(GwWaiter& w) {
    std::lock_guard lock(m);
    if (w.listed) return;
    Address& a = addresses[w.address];
    w.at = a.waiting.insert(a.waiting.end(), &w);
    w.listed = true;
    if (a.waiting.size() > static_cast<std::size_t>(std::max(1, options.maxWaitingPerAddress))) {
      GwWaiter* oldest = a.waiting.front();
      a.waiting.pop_front();
      oldest->listed = false;
      oldest->Evict();
    }
  }
  // The connection's whole request came: it waits no more, and counts while it is at work; false
  // (and not counted) when its address has too many at work already.
  // The request counts for its client's address, which is the connection's but behind a trusted
  // balancer.
  bool Admit(GwWaiter& w, const std::string& client) {
    std::lock_guard lock(m);
    if (auto own = addresses.find(w.address); own != addresses.end()) {
      Unlist(w, own->second);
      Forget(w.address, own->second);
    }
    Address& a = addresses[client];
    if (a.working >= options.maxConnectionsPerAddress) {
      Forget(client, a);
      return false;
    }
    ++a.working;
    return true;
  }
  void Unwait(GwWaiter& w) {
    std::lock_guard lock(m);
    if (!w.listed) return;
    auto it = addresses.find(w.address);
    Unlist(w, it->second);
    Forget(w.address, it->second);
  }
  // A connection at work becomes a realtime socket: it counts among the address's sockets instead;
  // false (and still counted at work) when the address holds too many sockets already.
  bool AdmitSocket(const std::string& address) {
    std::lock_guard lock(m);
    Address& a = addresses[address];
    if (a.sockets >= options.maxSocketsPerAddress) return false;
    --a.working;
    ++a.sockets;
    return true;
  }
  void Release(const std::string& address, bool socket) {
    std::lock_guard lock(m);
    auto it = addresses.find(address);
    if (it == addresses.end()) return;
    --(socket ? it->second.sockets : it->second.working);
    Forget(address, it->second);
  }
  static void Unlist(GwWaiter& w, Address& a) {
    if (!w.listed) return;
    a.waiting.erase(w.at);
    w.listed = false;
  }
  void Forget(const std::string& address, const Address& a) {
    if (a.working <= 0 && a.sockets <= 0 && a.waiting.empty()) addresses.erase(address);
  }

  // Bytes queued to a client (the world's total after them), and sent or let go.
  std::size_t Charge(std::size_t bytes) { return queuedBytes.fetch_add(bytes) + bytes; }
  void Discharge(std::size_t bytes) { queuedBytes.fetch_sub(bytes); }
  // Whether a realtime socket with `unsent` bytes has more than its share, the world's total being
  // `total`.
  bool OverShare(std::size_t unsent, std::size_t total) const {
    if (unsent > options.maxQueuedBytesPerSocket) return true;
    if (total <= options.maxQueuedBytes) return false;
    return unsent > options.maxQueuedBytes / std::max<std::size_t>(1, sockets.load());
  }
  // A socket's queue of `bytes` was let go; the heap's free memory goes back to the system once
  // enough of it came together (this runs when a socket ends, not for each write).
  void Freed(std::size_t bytes) {
#if defined(__GLIBC__)
    if (freedSinceTrim.fetch_add(bytes) + bytes < kGwTrimAfterBytes) return;
    if (freedSinceTrim.exchange(0) >= kGwTrimAfterBytes) malloc_trim(0);
#else
    (void)bytes;
#endif
  }
  // False when the gateway stops (the connection is closed at once).
  bool Register(void* key, std::function<void()> shutdown) {
    std::lock_guard lock(m);
    if (stopping) return false;
    shutdowns[key] = std::move(shutdown);
    return true;
  }
  void Unregister(void* key) {
    std::lock_guard lock(m);
    shutdowns.erase(key);
    cv.notify_all();
  }
};

// One connection's place in the per-address counts (taken by GwShared::Admit), moved from the HTTP
// connection to the WebSocket it becomes (GwShared::AdmitSocket).
struct GwTicket {
  std::shared_ptr<GwShared> shared;
  std::string address;
  bool socket = false;  // counted among the sockets, not the connections at work
  GwTicket(std::shared_ptr<GwShared> s, std::string a) : shared(std::move(s)), address(std::move(a)) {}
  ~GwTicket() { shared->Release(address, socket); }
  GwTicket(const GwTicket&) = delete;
  GwTicket& operator=(const GwTicket&) = delete;
};

struct GwFrame {
  std::shared_ptr<const std::string> bytes;
  bool binary = false;
  // A match message whose newest alone counts (GatewayOptions::lastWinsOpCodes), else null.
  gs::SharedMatchState lastWins;
};

// Whether two queued match messages are the same sender's of one last-wins kind in one match.
bool GwSameLastWins(const gs::IMatchState& a, const gs::IMatchState& b) {
  return a.OpCode == b.OpCode && a.MatchId == b.MatchId && a.UserPresence.has_value() && b.UserPresence.has_value() &&
         a.UserPresence->SessionId == b.UserPresence->SessionId;
}

// ============================================================================ WebSocket

class GwSocketConn : public std::enable_shared_from_this<GwSocketConn> {
 public:
  GwSocketConn(tcp::socket socket, http::request<http::string_body> request,
               std::shared_ptr<GwTicket> ticket)
      : ws_(std::move(socket)),
        request_(std::move(request)),
        ticket_(std::move(ticket)),
        shared_(ticket_->shared) {
    ++shared_->sockets;
    shared_->options.metrics->SocketOpened();
  }
  ~GwSocketConn() {
    // What the threads' end left unsent.
    shared_->Discharge(queuedBytes_ + writingBytes_);
    --shared_->sockets;
    shared_->options.metrics->SocketClosed();
    if (registered_) shared_->Unregister(this);
  }

  void Run();
  // A push of the server (any thread).
  void Deliver(gs::RealtimeEvent event);

 private:
  GwShared& Shared() { return *shared_; }
  void Refuse(const std::pair<int, bj::object>& failure);
  void Enqueue(GwFrame frame, bool front = false);
  void Flush();
  GwFrame Batched(GwFrame first);
  void DoRead();
  void OnFrame(const std::string& data, bool binary);
  void Sent();
  void DropQueue();
  void End();
  void Shutdown();
  void SendText(const bj::object& frame) {
    Enqueue({std::make_shared<const std::string>(wire::Serialize(frame)), false});
  }
  SocketExtension* Extension() { return Shared().extra.Socket().get(); }
  // The extension hears once that the connection ended.
  void CloseExtension() {
    if (extensionOpen_ && Extension() != nullptr) {
      extensionOpen_ = false;
      try {
        Extension()->Closed(sid_);
      } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("A realtime connection's end failed: ") + e.what());
      }
    }
  }

  websocket::stream<beast::tcp_stream> ws_;
  http::request<http::string_body> request_;
  std::shared_ptr<GwTicket> ticket_;
  std::shared_ptr<GwShared> shared_;
  beast::flat_buffer buffer_;
  asio::steady_timer closeTimer_{ws_.get_executor()};
  std::string sid_;
  std::string userId_;
  bool registered_ = false;
  bool extensionOpen_ = false;
  // On the strand:
  bool open_ = false;
  bool writing_ = false;
  bool ended_ = false;
  bool closing_ = false;
  // Guarded by qm_:
  std::mutex qm_;
  std::deque<GwFrame> queue_;
  std::size_t queuedBytes_ = 0;   // in queue_
  std::size_t writingBytes_ = 0;  // of the frames being written
  bool flushPosted_ = false;
  bool closeAfterFlush_ = false;
  bool dropped_ = false;  // nothing more is queued
};

// The sink LocalServer pushes to: match messages are encoded once per message, the receivers of
// one broadcast (delivered one after the other on one thread, sharing one record) share the bytes.
class GwSink final : public gs::RealtimeSink {
 public:
  explicit GwSink(std::weak_ptr<GwSocketConn> conn) : conn_(std::move(conn)) {}
  void Deliver(gs::RealtimeEvent event) override {
    if (auto conn = conn_.lock()) conn->Deliver(std::move(event));
  }

 private:
  std::weak_ptr<GwSocketConn> conn_;
};

// The frame of the last message encoded on this thread, kept with the message (which the server
// shares among its receivers, so the same record means the same bytes).
struct GwMatchFrameCache {
  gs::SharedMatchState last;
  std::shared_ptr<const std::string> frame;
};

std::shared_ptr<const std::string> GwMatchFrame(const gs::SharedMatchState& state) {
  thread_local GwMatchFrameCache cache;
  if (cache.frame && cache.last == state) return cache.frame;
  cache.frame = std::make_shared<const std::string>(wire::MatchStateFrame(*state));
  cache.last = state;
  return cache.frame;
}

void GwSocketConn::Run() {
  auto self = shared_from_this();
  if (!Shared().Register(this, [weak = weak_from_this(), ex = ws_.get_executor()] {
        asio::post(ex, [weak] {
          if (auto c = weak.lock()) c->Shutdown();
        });
      })) {
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().close(ec);
    return;
  }
  registered_ = true;
  const std::string target(request_.target());
  const auto q = target.find('?');
  const std::string query = q == std::string::npos ? std::string() : target.substr(q + 1);
  gs::Session session;
  session.AuthToken = GwBearer(request_[http::field::authorization]);
  const bool appearOnline = GwQueryValue(query, "appear_online") != "false";
  const std::string langTag = GwQueryValue(query, "lang");
  gs::UserPresence self_presence;
  try {
    self_presence = Shared().realtime.SocketConnect(session, appearOnline,
                                                    langTag.empty() ? "en" : langTag,
                                                    std::make_shared<GwSink>(weak_from_this()));
  } catch (...) {
    Refuse(GwFailureOf(std::current_exception()));
    return;
  }
  sid_ = self_presence.SessionId;
  userId_ = self_presence.UserId;
  if (SocketExtension* extension = Extension()) {
    extension->Opened(sid_, self_presence.UserId, [weak = weak_from_this()](std::string frame) {
      if (auto conn = weak.lock()) conn->Enqueue({std::make_shared<const std::string>(std::move(frame)), false});
    });
    extensionOpen_ = true;
  }
  bj::object connected{{"push", "connected"}, {"presence", wire::ToJson(self_presence)}};
  Enqueue({std::make_shared<const std::string>(wire::Serialize(connected)), false}, true);
  // A client that neither reads nor writes is found by the ping it does not answer.
  auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
  timeouts.idle_timeout = Shared().options.socketIdleTimeout;
  timeouts.keep_alive_pings = true;
  ws_.set_option(timeouts);
  ws_.read_message_max(Shared().options.maxBodyBytes);
  ws_.async_accept(request_, [self](beast::error_code ec) {
    if (ec) {
      self->End();
      return;
    }
    self->open_ = true;
    self->DoRead();
    self->Flush();
  });
}

void GwSocketConn::Refuse(const std::pair<int, bj::object>& failure) {
  auto res = std::make_shared<http::response<http::string_body>>(
      static_cast<http::status>(failure.first), request_.version());
  res->set(http::field::content_type, "application/json");
  res->keep_alive(false);
  res->body() = wire::Serialize(failure.second);
  res->prepare_payload();
  ended_ = true;
  http::async_write(beast::get_lowest_layer(ws_), *res,
                    [self = shared_from_this(), res](beast::error_code, std::size_t) {
                      beast::error_code ec;
                      beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_send, ec);
                      beast::get_lowest_layer(self->ws_).close();
                    });
}

void GwSocketConn::Deliver(gs::RealtimeEvent event) {
  if (const auto* state = std::get_if<gs::SharedMatchState>(&event)) {
    const bool lastWins = Shared().options.lastWinsOpCodes.count((*state)->OpCode) != 0 && (*state)->UserPresence;
    Enqueue({GwMatchFrame(*state), true, lastWins ? *state : nullptr});
    return;
  }
  const bool closed = std::holds_alternative<gs::SocketClosedByServer>(event);
  SendText(wire::PushFrame(event));
  if (closed) {
    // The server has let the connection go: the socket closes once the push is out.
    std::lock_guard lock(qm_);
    closeAfterFlush_ = true;
  }
}

void GwSocketConn::Enqueue(GwFrame frame, bool front) {
  bool post = false;
  bool drop = false;
  std::size_t unsent = 0;
  {
    std::lock_guard lock(qm_);
    if (dropped_) return;
    if (frame.lastWins) {
      // The sender's older message of the kind, still unsent, goes: the newer one stands in the
      // queue after every message that came before it.
      const auto older = std::find_if(queue_.begin(), queue_.end(), [&frame](const GwFrame& queued) {
        return queued.lastWins && GwSameLastWins(*queued.lastWins, *frame.lastWins);
      });
      if (older != queue_.end()) {
        queuedBytes_ -= older->bytes->size();
        Shared().Discharge(older->bytes->size());
        queue_.erase(older);
      }
    }
    const std::size_t bytes = frame.bytes->size();
    unsent = queuedBytes_ + writingBytes_ + bytes;
    if (Shared().OverShare(unsent, Shared().Charge(bytes))) {
      Shared().Discharge(bytes);
      dropped_ = drop = true;
    } else {
      queuedBytes_ += bytes;
      if (front) {
        queue_.push_front(std::move(frame));
      } else {
        queue_.push_back(std::move(frame));
      }
      if (!flushPosted_) post = flushPosted_ = true;
    }
  }
  if (drop) {
    // A client that does not take what it is sent is let go at once (a close would only queue
    // behind the rest); End lets its queue go.
    frame = {};
    asio::post(ws_.get_executor(), [self = shared_from_this(), unsent] {
      engine::Debug::LogWarning("The realtime socket of user " + self->userId_ + " (session " +
                                self->sid_ + ", " + self->ticket_->address + ") reads too slowly (" +
                                std::to_string(unsent) + " bytes unsent); it is closed");
      self->End();
    });
    return;
  }
  if (post) asio::post(ws_.get_executor(), [self = shared_from_this()] { self->Flush(); });
}

// The frames written are sent: they leave the count.
void GwSocketConn::Sent() {
  std::size_t bytes = 0;
  {
    std::lock_guard lock(qm_);
    bytes = std::exchange(writingBytes_, 0);
  }
  Shared().Discharge(bytes);
}

// Lets the unsent frames go and queues no more (the connection ends).
void GwSocketConn::DropQueue() {
  std::deque<GwFrame> gone;
  std::size_t bytes = 0;
  {
    std::lock_guard lock(qm_);
    dropped_ = true;
    gone.swap(queue_);
    bytes = std::exchange(queuedBytes_, 0);
  }
  Shared().Discharge(bytes);
  gone.clear();
  Shared().Freed(bytes);
}

void GwSocketConn::Flush() {
  if (!open_ || writing_ || closing_) return;
  GwFrame frame;
  {
    std::lock_guard lock(qm_);
    if (queue_.empty()) {
      flushPosted_ = false;
      if (!closeAfterFlush_) return;
    } else {
      frame = std::move(queue_.front());
      queue_.pop_front();
      queuedBytes_ -= frame.bytes->size();
      writingBytes_ += frame.bytes->size();
    }
  }
  if (!frame.bytes) {
    ended_ = true;  // the server ended the connection itself
    Shutdown();
    return;
  }
  if (frame.binary && frame.bytes->front() == wire::kFrameMatchState) frame = Batched(std::move(frame));
  writing_ = true;
  ws_.binary(frame.binary);
  ws_.async_write(asio::buffer(*frame.bytes),
                  [self = shared_from_this(), keep = frame.bytes](beast::error_code ec, std::size_t) {
                    self->writing_ = false;
                    self->Sent();
                    if (ec) {
                      self->End();
                      return;
                    }
                    self->Flush();
                  });
}

GwFrame GwSocketConn::Batched(GwFrame first) {
  // The match messages queued behind the first go out with it in one batch frame, one write and
  // one WebSocket message for all of them; a frame of another kind ends the batch.
  std::vector<std::shared_ptr<const std::string>> more;
  std::size_t bytes = first.bytes->size();
  {
    std::lock_guard lock(qm_);
    while (!queue_.empty() && queue_.front().binary && queue_.front().bytes->front() == wire::kFrameMatchState &&
           bytes + queue_.front().bytes->size() <= wire::kBatchFrameBytes) {
      bytes += queue_.front().bytes->size();
      queuedBytes_ -= queue_.front().bytes->size();
      writingBytes_ += queue_.front().bytes->size();
      more.push_back(std::move(queue_.front().bytes));
      queue_.pop_front();
    }
  }
  if (more.empty()) return first;
  wire::FrameWriter w(wire::kFrameBatch, bytes + 4 * (more.size() + 1) + 1);
  w.Text(*first.bytes);
  for (const auto& frame : more) w.Text(*frame);
  return {std::make_shared<const std::string>(w.Take()), true};
}

void GwSocketConn::DoRead() {
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) {
      self->End();
      return;
    }
    std::string data = beast::buffers_to_string(self->buffer_.data());
    self->buffer_.consume(self->buffer_.size());
    self->OnFrame(data, self->ws_.got_binary());
    if (!self->closing_) self->DoRead();
  });
}

void GwSocketConn::OnFrame(const std::string& data, bool binary) {
  std::uint64_t id = 0;
  try {
    if (ended_) throw gs::SocketNotConnectedException();
    if (binary) {
      wire::FrameReader reader(data);
      if (reader.Kind() != wire::kFrameSendMatchState) {
        throw wire::BadRequest("unknown frame kind");
      }
      id = reader.U64();
      std::string matchId = reader.Text();
      const std::int64_t opCode = reader.I64();
      auto presences = reader.Presences();
      std::string state = reader.Rest();
      Shared().realtime.SocketSendMatchState(sid_, matchId, opCode, state, presences);
      Enqueue({std::make_shared<const std::string>(wire::AckFrame(id)), true});
      return;
    }
    bj::object frame = wire::ParseObject(data);
    if (const auto* v = frame.if_contains("id"); v != nullptr && v->is_int64()) {
      id = static_cast<std::uint64_t>(v->as_int64());
    }
    const std::string kind = frame.contains("op") && frame.at("op").is_string()
                                 ? std::string(frame.at("op").as_string())
                                 : std::string();
    static const bj::object kNoArgs;
    const auto* args = frame.if_contains("args");
    const bj::object& a = args != nullptr && args->is_object() ? args->as_object() : kNoArgs;
    if (kind == "disconnect") {
      ended_ = true;
      CloseExtension();
      Shared().realtime.SocketDisconnect(sid_);
      SendText(bj::object{{"id", id}, {"result", nullptr}});
      return;
    }
    if (SocketExtension* extension = Extension(); extension != nullptr && extension->Serves(kind)) {
      bj::value result = wire::ParseObject(extension->Call(sid_, kind, wire::Serialize(a)));
      SendText(bj::object{{"id", id}, {"result", std::move(result)}});
      return;
    }
    const auto& ops = GwSocketOperations();
    auto it = ops.find(kind);
    if (it == ops.end()) throw wire::BadRequest("unknown frame kind \"" + kind + "\"");
    bj::value result = it->second(Shared().realtime, sid_, a);
    SendText(bj::object{{"id", id}, {"result", std::move(result)}});
  } catch (...) {
    auto failure = GwFailureOf(std::current_exception());
    SendText(bj::object{{"id", id}, {"error", std::move(failure.second)}});
  }
}

void GwSocketConn::End() {
  closing_ = true;
  closeTimer_.cancel();
  DropQueue();
  CloseExtension();
  if (!ended_) {
    ended_ = true;
    try {
      Shared().realtime.SocketDisconnect(sid_);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("A realtime disconnect failed: ") + e.what());
    }
  }
  beast::error_code ec;
  beast::get_lowest_layer(ws_).socket().close(ec);
}

void GwSocketConn::Shutdown() {
  if (closing_) return;
  closing_ = true;
  if (!open_) {
    End();
    return;
  }
  ws_.async_close(websocket::close_code::going_away,
                  [self = shared_from_this()](beast::error_code) { self->End(); });
  // A client that does not answer the close is let go all the same.
  closeTimer_.expires_after(std::chrono::seconds(2));
  closeTimer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
    auto self = weak.lock();
    if (!ec && self) self->End();
  });
}

// ============================================================================ HTTP

class GwHttpConn : public std::enable_shared_from_this<GwHttpConn>, public GwWaiter {
 public:
  GwHttpConn(tcp::socket socket, std::shared_ptr<GwShared> shared, std::string address, GwInbox& inbox)
      : GwWaiter(std::move(address)), stream_(std::move(socket)), shared_(std::move(shared)), inbox_(inbox) {
    shared_->options.metrics->ConnectionOpened();
  }
  ~GwHttpConn() override {
    shared_->options.metrics->ConnectionClosed();
    shared_->Unwait(*this);
    shared_->Discharge(answerBytes_);
    if (registered_) shared_->Unregister(this);
  }

  void Run() {
    if (!Shared().Register(this, [weak = weak_from_this(), ex = stream_.get_executor()] {
          asio::post(ex, [weak] {
            if (auto c = weak.lock()) c->Shutdown();
          });
        })) {
      beast::error_code ec;
      stream_.socket().close(ec);
      return;
    }
    registered_ = true;
    DoRead();
  }

  void Evict() override {
    asio::post(stream_.get_executor(), [weak = weak_from_this()] {
      if (auto self = weak.lock(); self && self->awaiting_) self->Close();
    });
  }

 private:
  GwShared& Shared() { return *shared_; }

  // Reads the next request: it counts against the address's limit only once it came whole, so
  // connections that never finish a head hold no place (they wait, the oldest closed first, and
  // a new connection's head has headTimeout to come).
  void DoRead() {
    parser_.emplace();
    parser_->body_limit(Shared().options.maxBodyBytes);
    const auto& o = Shared().options;
    Expire(std::chrono::steady_clock::now() + (served_ ? o.idleTimeout : o.headTimeout));
    awaiting_ = true;
    Shared().Wait(*this);
    reading_ = true;
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              self->reading_ = false;
                              self->OnHead(ec);
                            });
  }

  void OnHead(beast::error_code ec) {
    if (ec || parser_->is_done()) {
      OnRead(ec);
      return;
    }
    Expire(std::chrono::steady_clock::now() + Shared().options.transferTimeout);
    reading_ = true;
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       self->reading_ = false;
                       self->OnRead(ec);
                     });
  }

  void OnRead(beast::error_code ec) {
    awaiting_ = false;
    requestRead_ = std::chrono::steady_clock::now();
    requestKind_ = GatewayMetrics::Kind::Unknown;
    if (ec) Shared().Unwait(*this);
    if (ec == http::error::body_limit) {
      Reply(GwReplyOf(GwApiFailure(gs::GrpcCode::ResourceExhausted, "Request body too large")),
            true, 413);
      return;
    }
    if (ec) {
      Close();
      return;
    }
    auto& req = parser_->get();
    client_ = ClientOf(req);
    if (!Shared().Admit(*this, client_)) {
      Reply(GwReplyOf(GwApiFailure(gs::GrpcCode::ResourceExhausted,
                                   "Too many connections from this address")),
            true);
      return;
    }
    ticket_ = std::make_shared<GwTicket>(shared_, client_);
    const std::string target(req.target());
    const std::string path = target.substr(0, target.find('?'));
    if (websocket::is_upgrade(req)) {
      if (path != "/v2/ws") {
        Reply(GwReplyOf(GwApiFailure(gs::GrpcCode::NotFound, "Not found")), true);
        return;
      }
      if (!Shared().AdmitSocket(client_)) {
        Reply(GwReplyOf(GwApiFailure(gs::GrpcCode::ResourceExhausted, "Too many realtime sockets from this address")),
              true);
        return;
      }
      ticket_->socket = true;
      stream_.expires_never();
      auto conn = std::make_shared<GwSocketConn>(stream_.release_socket(), parser_->release(),
                                                 std::move(ticket_));
      conn->Run();
      return;
    }
    const bool close = !req.keep_alive();
    if (Shared().workers == nullptr) {
      std::shared_ptr<gs::AnswerLater::Pending> later;
      HttpServerReply reply = Handle(req, path, target, &later);
      if (later) {
        AnswerOnceWritten(later, std::move(reply), close);
      } else {
        Reply(std::move(reply), close);
      }
      // The answers of the thread's other connections whose commits were written while this
      // request ran go out before the thread takes the next request.
      inbox_.Drain();
      return;
    }
    // The connection reads nothing until it answered, so the request stays as it is while a worker
    // reads it; however long the work takes, the connection is not closed for it.
    Expire(std::chrono::steady_clock::time_point::max());
    Shared().workers->Post([self = shared_from_this(), path, target, close]() mutable {
      HttpServerReply reply;
      try {
        reply = self->Handle(self->parser_->get(), path, target);
      } catch (...) {
        reply = GwReplyOf(GwFailureOf(std::current_exception()));
      }
      GwInbox& inbox = self->inbox_;
      inbox.Post([self = std::move(self), reply = std::move(reply), close]() mutable {
        self->Reply(std::move(reply), close);
      });
    });
  }

  // The request's client: the connection's peer, or, when the peer is a trusted balancer, the
  // address the balancer added last to X-Forwarded-For (a client's own entries come before it).
  // A header that names no address leaves the peer's.
  std::string ClientOf(const http::request<http::string_body>& req) const {
    const auto& trusted = shared_->options.trustedProxies;
    if (trusted.find(address) == trusted.end()) return address;
    std::string_view last;
    for (auto [at, end] = req.equal_range("X-Forwarded-For"); at != end; ++at) last = at->value();
    const std::size_t comma = last.rfind(',');
    if (comma != std::string_view::npos) last.remove_prefix(comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    if (last.empty()) return address;
    beast::error_code ec;
    const asio::ip::address client = asio::ip::make_address(std::string(last), ec);
    return ec ? address : client.to_string();
  }

  // The answer of a request whose commit is still to be written goes out once that commit is (with
  // the store's refusal in its place when it refused it); the thread serves its other connections
  // meanwhile, and this one reads nothing more until it answered, so its answers keep their order.
  void AnswerOnceWritten(const std::shared_ptr<gs::AnswerLater::Pending>& pending, HttpServerReply reply, bool close) {
    Expire(std::chrono::steady_clock::time_point::max());
    {
      std::lock_guard lock(Shared().m);
      Shared().answering[this] = shared_from_this();
    }
    auto answer = std::make_shared<HttpServerReply>(std::move(reply));
    // Runs on the thread that wrote the commit: only the hand-off to the connection's thread.
    pending->WhenSettled([weak = weak_from_this(), shared = shared_, answer,
                          close](const std::shared_ptr<gs::AnswerLater::Pending>& settled) {
      std::shared_ptr<GwHttpConn> self;
      {
        std::lock_guard lock(shared->m);
        if (shared->threadsEnded) return;
        self = weak.lock();
        if (!self) return;
        ++shared->handingBack;  // the threads end only once it is handed
      }
      GwInbox& inbox = self->inbox_;
      inbox.Post([self = std::move(self), answer, close, settled] {
        if (std::optional<std::string> instead = settled->Finish()) answer->body = std::move(*instead);
        self->Reply(std::move(*answer), close);
        std::shared_ptr<void> kept;
        {
          std::lock_guard lock(self->Shared().m);
          if (auto at = self->Shared().answering.find(self.get()); at != self->Shared().answering.end()) {
            kept = std::move(at->second);
            self->Shared().answering.erase(at);
          }
        }
        self->Shared().cv.notify_all();
      });
      {
        std::lock_guard lock(shared->m);
        --shared->handingBack;
      }
      shared->cv.notify_all();
    });
  }

  // Runs on a worker (or the connection's thread when there are none): it touches neither the
  // socket nor the connection's state but the request's kind. With `later` (on the connection's
  // thread), a procedure's answer may wait for its commit without the thread: the wait is given
  // there.
  HttpServerReply Handle(const http::request<http::string_body>& req, const std::string& path,
                         const std::string& target, std::shared_ptr<gs::AnswerLater::Pending>* later = nullptr) {
    constexpr std::string_view kApi = "/v2/api/";
    constexpr std::string_view kRpc = "/v2/rpc/";
    const bool api = path.compare(0, kApi.size(), kApi) == 0;
    const bool rpc = path.compare(0, kRpc.size(), kRpc) == 0;
    if (api || rpc) {
      requestKind_ = rpc ? GatewayMetrics::Kind::Rpc : GatewayMetrics::Kind::Api;
      if (req.method() != http::verb::post) {
        return GwReplyOf(GwApiFailure(gs::GrpcCode::Unimplemented, "Only POST is served here"));
      }
      gs::Session session;
      session.AuthToken = GwBearer(req[http::field::authorization]);
      try {
        if (rpc) {
          const std::string id = GwPercentDecode(std::string_view(path).substr(kRpc.size()));
          const std::string_view header = req[gs::kRequestIdHeader];
          const std::string requestId{header};
          std::optional<gs::AnswerLater> answerLater;
          if (later != nullptr) answerLater.emplace();
          gs::Rpc answer;
          try {
            answer = Shared().api.CallRpc(session, id, req.body(), requestId);
          } catch (...) {
            // Failed after its commit was left to be written: the failure is answered, once it is.
            if (answerLater && answerLater->Waiting()) {
              *later = answerLater->Waiting();
              (*later)->instead = nullptr;
            }
            throw;
          }
          if (answerLater) *later = answerLater->Waiting();
          HttpServerReply reply;
          reply.body = std::move(answer.Payload);
          return reply;
        }
        const auto& ops = GwOperations();
        auto it = ops.find(std::string_view(path).substr(kApi.size()));
        if (it == ops.end()) {
          return GwReplyOf(GwApiFailure(gs::GrpcCode::NotFound,
                                        "Unknown operation " + path.substr(kApi.size())));
        }
        const bj::object args = wire::ParseObject(req.body());
        bj::value result = it->second(Shared().api, Shared().realtime, session, args);
        HttpServerReply reply;
        reply.body = wire::Serialize(result);
        return reply;
      } catch (...) {
        return GwReplyOf(GwFailureOf(std::current_exception()));
      }
    }
    const std::string method(req.method_string());
    if (const HttpRouteHandler* handler = Shared().extra.Find(method, path)) {
      requestKind_ = GatewayMetrics::Kind::Route;
      HttpServerRequest request;
      request.method = method;
      request.path = path;
      const auto q = target.find('?');
      if (q != std::string::npos) request.query = target.substr(q + 1);
      for (const auto& field : req) {
        std::string name(field.name_string());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        request.headers.emplace_back(std::move(name), std::string(field.value()));
      }
      request.body = req.body();
      if (client_ != kGwUnknownAddress) request.remoteAddress = client_;
      try {
        return (*handler)(request);
      } catch (...) {
        return GwReplyOf(GwFailureOf(std::current_exception()));
      }
    }
    return GwReplyOf(GwApiFailure(gs::GrpcCode::NotFound, "Not found"));
  }

  void Reply(HttpServerReply reply, bool close, int statusOverride = 0) {
    const int status = statusOverride != 0 ? statusOverride : reply.status;
    Shared().options.metrics->Answered(requestKind_, status, std::chrono::steady_clock::now() - requestRead_);
    const bool keepAlive = !close && !stopping_;
    // An answer of a content type alone (every procedure's): its head is written here and sent with
    // the body in one gathered write, the bytes Beast would send.
    if (reply.headers.empty()) {
      if (std::optional<std::string> head = GwPlainReplyHead(status, reply.contentType, reply.body.size(), keepAlive)) {
        auto answer = std::make_shared<std::pair<std::string, std::string>>(std::move(*head), std::move(reply.body));
        answerBytes_ = answer->second.size();
        Shared().Charge(answerBytes_);
        Expire(std::chrono::steady_clock::now() + Shared().options.transferTimeout);
        const std::array<asio::const_buffer, 2> buffers{asio::buffer(answer->first), asio::buffer(answer->second)};
        asio::async_write(stream_, buffers,
                          [self = shared_from_this(), answer, keepAlive](beast::error_code ec, std::size_t) {
                            self->Written(ec, keepAlive);
                          });
        return;
      }
    }
    auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(status), 11);
    res->set(http::field::content_type, reply.contentType);
    for (auto& [name, value] : reply.headers) res->set(name, value);
    res->body() = std::move(reply.body);
    res->keep_alive(keepAlive);
    res->prepare_payload();
    // The answer counts among the world's unsent bytes until the client took it; one that it does
    // not take within transferTimeout is let go with the connection.
    answerBytes_ = res->body().size();
    Shared().Charge(answerBytes_);
    Expire(std::chrono::steady_clock::now() + Shared().options.transferTimeout);
    http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
      self->Written(ec, res->keep_alive());
    });
  }

  // The answer was sent (or could not be): the connection reads its next request or ends.
  void Written(beast::error_code ec, bool keepAlive) {
    Shared().Discharge(std::exchange(answerBytes_, 0));
    if (ec || !keepAlive) {
      Close();
      ticket_.reset();
      return;
    }
    served_ = true;
    DoRead();
    ticket_.reset();
  }

  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
    timer_.cancel();
  }

  void Shutdown() {
    stopping_ = true;
    if (reading_) Close();
  }

  // Closes the connection once its deadline passed. A new deadline only moves the time the timer
  // looks at; the timer, set at most kGwDeadlineStep ahead, is set again when it expires.
  void Expire(std::chrono::steady_clock::time_point deadline) {
    deadline_ = deadline;
    if (deadlineWatched_) return;
    deadlineWatched_ = true;
    timer_.expires_at(std::min(deadline_, std::chrono::steady_clock::now() + kGwDeadlineStep));
    timer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
      auto self = weak.lock();
      if (!self) return;
      self->deadlineWatched_ = false;
      if (ec || !self->stream_.socket().is_open()) return;
      if (std::chrono::steady_clock::now() >= self->deadline_) {
        self->Close();
        return;
      }
      self->Expire(self->deadline_);
    });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<GwShared> shared_;
  GwInbox& inbox_;                    // its thread's: where a worker hands its answer
  std::shared_ptr<GwTicket> ticket_;  // while a request is at work
  std::string client_;                // the request's client (ClientOf)
  bool registered_ = false;
  bool reading_ = false;
  bool awaiting_ = false;  // no whole request yet
  bool served_ = false;    // a request was answered: the connection is kept alive
  bool stopping_ = false;
  std::size_t answerBytes_ = 0;
  // The request at work: when it was whole, and what it asked for (the metrics' kind).
  std::chrono::steady_clock::time_point requestRead_;
  GatewayMetrics::Kind requestKind_ = GatewayMetrics::Kind::Unknown;
  asio::steady_timer timer_{stream_.get_executor()};
  std::chrono::steady_clock::time_point deadline_;
  bool deadlineWatched_ = false;
};

}  // namespace

// ============================================================================ the gateway

struct WorldGateway::Impl {
  using Work = asio::executor_work_guard<asio::io_context::executor_type>;
  std::shared_ptr<GwShared> shared;
  // One io_context a thread, each run by its thread alone: a connection stays with the thread that
  // took it, so its reads, its handler and its writes run there, with no hand-off to another thread
  // and no queue shared by them all (whose lock and wake-ups every completion paid for).
  std::vector<std::unique_ptr<asio::io_context>> iocs;
  std::vector<Work> work;
  // Each io_context's inbox (gone before the io_contexts).
  std::vector<std::unique_ptr<GwInbox>> inboxes;
  std::size_t next = 0;  // on the acceptor's thread
  std::optional<tcp::acceptor> acceptor;
  std::optional<asio::steady_timer> retry;  // on the acceptor's thread
  std::vector<std::thread> threads;
  std::optional<WorkerPool> workers;
  int port = 0;
  bool started = false;
  bool stopped = false;

  void Accept() {
    // The next connection's io_context, in turn. Each io_context is run by one thread, so a
    // connection's handlers never run at once: its executor needs no strand.
    const std::size_t at = next++ % iocs.size();
    acceptor->async_accept(*iocs[at], [this, at](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
        engine::Debug::LogWarning("The world's gateway could not take a connection: " + ec.message());
        // Out of descriptors, say: taken again a little later, not at once and over and over.
        retry->expires_after(std::chrono::milliseconds(100));
        retry->async_wait([this](beast::error_code wec) {
          if (!wec && acceptor->is_open()) Accept();
        });
        return;
      }
      {
        beast::error_code aec;
        const auto remote = socket.remote_endpoint(aec);
        const std::string address = aec ? std::string(kGwUnknownAddress) : remote.address().to_string();
        // Answers and pushes go out as soon as they are written: a request waits for its answer,
        // so holding a small segment back for the peer's acknowledgement only adds latency.
        socket.set_option(tcp::no_delay(true), aec);
        std::make_shared<GwHttpConn>(std::move(socket), shared, address, *inboxes[at])->Run();
      }
      Accept();
    });
  }
};

WorldGateway::WorldGateway(GatewayOptions options, gameserver::GameServerApi& api,
                           gameserver::RealtimeServerApi& realtime, HttpRoutes extra)
    : impl_(std::make_shared<Impl>()) {
  impl_->shared = std::make_shared<GwShared>(std::move(options), api, realtime, std::move(extra));
}

WorldGateway::~WorldGateway() { Stop(); }

void WorldGateway::Start() {
  Impl& g = *impl_;
  if (g.started) throw std::logic_error("the world's gateway is started already");
  const GatewayOptions& o = g.shared->options;
  const int n = std::max(1, o.threads);
  for (int i = 0; i < n; ++i) {
    g.iocs.push_back(std::make_unique<asio::io_context>(1));
    g.work.emplace_back(asio::make_work_guard(*g.iocs.back()));
    g.inboxes.push_back(std::make_unique<GwInbox>(*g.iocs.back()));
  }
  const std::string where = o.address + ":" + std::to_string(o.port);
  try {
    const tcp::endpoint endpoint(asio::ip::make_address(o.address),
                                 static_cast<unsigned short>(o.port));
    g.acceptor.emplace(*g.iocs.front());
    g.retry.emplace(*g.iocs.front());
    g.acceptor->open(endpoint.protocol());
    g.acceptor->set_option(asio::socket_base::reuse_address(true));
    g.acceptor->bind(endpoint);
    g.acceptor->listen(asio::socket_base::max_listen_connections);
    g.port = g.acceptor->local_endpoint().port();
  } catch (const std::exception& e) {
    g.acceptor.reset();
    throw std::runtime_error("The world cannot listen on " + where + ": " + e.what());
  }
  if (o.workers > 0) {
    g.workers.emplace(static_cast<std::size_t>(o.workers));
    g.shared->workers = &*g.workers;
  }
  g.started = true;
  g.Accept();
  for (auto& ioc : g.iocs) g.threads.emplace_back([&ioc] { ioc->run(); });
}

int WorldGateway::Port() const { return impl_->port; }

std::size_t WorldGateway::QueuedBytes() const { return impl_->shared->queuedBytes.load(); }
const std::shared_ptr<GatewayMetrics>& WorldGateway::Metrics() const { return impl_->shared->options.metrics; }

std::string WorldGateway::Url() const {
  return "http://" + impl_->shared->options.address + ":" + std::to_string(Port());
}

void WorldGateway::Stop() {
  Impl& g = *impl_;
  if (!g.started || g.stopped) return;
  g.stopped = true;
  asio::post(*g.iocs.front(), [&g] {
    beast::error_code ec;
    g.acceptor->close(ec);
    g.retry->cancel();
  });
  std::vector<std::function<void()>> shutdowns;
  {
    std::lock_guard lock(g.shared->m);
    g.shared->stopping = true;
    for (auto& [key, fn] : g.shared->shutdowns) shutdowns.push_back(fn);
  }
  for (auto& fn : shutdowns) fn();
  {
    std::unique_lock lock(g.shared->m);
    g.shared->cv.wait_for(lock, kGwStopWait, [&] { return g.shared->shutdowns.empty(); });
  }
  // The work in flight ends while the connections' threads still run, to write its answers, and
  // so do the answers waiting for their commits.
  // A request given after this runs on its connection's thread.
  if (g.workers) g.workers->Join();
  {
    std::unique_lock lock(g.shared->m);
    g.shared->cv.wait(lock, [&] { return g.shared->answering.empty() && g.shared->handingBack == 0; });
    g.shared->threadsEnded = true;
  }
  g.work.clear();
  for (auto& ioc : g.iocs) ioc->stop();
  for (auto& t : g.threads) t.join();
  g.threads.clear();
  // The connections still kept go while their threads' io_contexts are there.
  std::map<void*, std::shared_ptr<void>> left;
  {
    std::lock_guard lock(g.shared->m);
    left.swap(g.shared->answering);
  }
  left.clear();
}

}  // namespace lv::services::net
