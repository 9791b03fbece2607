/*
 * Joins one world process to the others over NATS by handing callbacks to objects that know
 * nothing of the link. Messages heard on the subscribed subjects go into the server or the voice
 * hub through FromPeer, and what those two send goes out through the lambdas given to them. The
 * lambdas keep references, so link, server and hub must outlive their use. LinkWorldProcesses runs
 * first, since its node name and lease are what LinkVoiceChannels builds on.
 */
#include "services/gameserver/nats/world_link.hpp"

#include <optional>
#include <random>
#include <string>

#include "engine/debug.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/nats/nats_link.hpp"
#include "services/voice/voice_channels.hpp"

namespace lv::services::gameserver::nats {

// A renewal that times out, and the next, still come before the lease lapses.
static_assert(kMatchLease > 2 * kMatchLeaseRenewal + NatsLink::kDirectoryWait);

namespace {

// Twelve random hexadecimal digits.
std::string NewNodeName() {
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string node;
  // The draw indexes the digit string directly: 0 gives '0' and 10 gives 'a', so the range must
  // stay 0 to 15.
  for (int i = 0; i < 12; ++i) node.push_back("0123456789abcdef"[digit(random)]);
  return node;
}

}  // namespace

std::string LinkWorldProcesses(NatsLink& link, LocalServer& server) {
  const std::string node = NewNodeName();
  link.OpenDirectory(kMatchDirectory, kMatchLease);
  // This lease is the process's sign of life: the voice channels of the others look up its holder.
  // The directory has to be open before it.
  link.Claim(LocalServer::NodeLeaseName(node), node);
  const auto heard = [&server](const std::string& subject, const std::string& body) { server.FromPeer(subject, body); };
  // The first four subjects are common to the processes; the last two end in the node name and so
  // carry only what is addressed to this one.
  for (const std::string& subject : {std::string(LocalServer::kPeerChat), std::string(LocalServer::kPeerNotification),
                                     std::string(LocalServer::kPeerListing), std::string(LocalServer::kPeerStatus),
                                     LocalServer::kPeerMatch + node, LocalServer::kPeerSocket + node}) {
    link.Subscribe(subject, heard);
  }
  // Unlike the subscriptions above, a join is a request: what AnswerPeer returns is the reply.
  link.Serve(LocalServer::kPeerMatchJoin + node, [&server](const std::string& subject, const std::string& body) {
    return server.AnswerPeer(subject, body);
  });
  LocalServer::MatchDirectory directory;
  directory.claim = [&link](const std::string& name, const std::string& holder) { return link.Claim(name, holder); };
  directory.holderOf = [&link](const std::string& name) { return link.HolderOf(name); };
  directory.renew = [&link](const std::string& name, const std::string& holder) { return link.Renew(name, holder); };
  directory.release = [&link](const std::string& name, const std::string& holder) { link.Release(name, holder); };
  server.SetMatchHome(node, std::move(directory), [&link](const std::string& subject, const std::string& body) {
    return link.Request(subject, body, kJoinTimeout);
  });
  server.SetPeerPublish([&link](const std::string& subject, const std::string& body) {
    // A NatsError stops here, so a failed publish costs the message and a log line, not the
    // server's own operation.
    try {
      link.Publish(subject, body);
    } catch (const NatsError& e) {
      lv::engine::Debug::LogError(std::string("World: ") + e.what());
    }
  });
  return node;
}

void LinkVoiceChannels(NatsLink& link, const std::string& node, voice::VoiceChannelHub& hub) {
  link.Subscribe(voice::VoiceChannelHub::kPeerVoice,
                 [&hub](const std::string&, const std::string& body) { hub.FromPeer(body); });
  hub.SetPeers(
      node,
      [&link](const std::string& subject, const std::string& body) {
        try {
          link.Publish(subject, body);
        } catch (const NatsError& e) {
          lv::engine::Debug::LogError(std::string("World: ") + e.what());
        }
      },
      [&link](const std::string& other) { return link.HolderOf(LocalServer::NodeLeaseName(other)).has_value(); });
}

}  // namespace lv::services::gameserver::nats
