#pragma once
// The world processes that share one world, linked over NATS: the chat and notifications each
// publishes, the lists of its matches listed across the processes, the match traffic of its
// players in another's matches, the directory where its named matches are claimed, and its voice
// channels.
#include <chrono>
#include <string>

namespace lv::services::gameserver {
class LocalServer;
}
namespace lv::services::voice {
class VoiceChannelHub;
}

namespace lv::services::gameserver::nats {

class NatsLink;

// The directory's bucket, how long a lease in it lasts, and how often a process renews its own
// (LocalServer::KeepMatchLeases): a process gone for a lease's time has lost its matches. A lease
// outlasts a renewal that times out and the next one, so that a busy machine's slow answer does
// not end a living process's matches.
inline constexpr const char* kMatchDirectory = "lumaville-matches";
inline constexpr std::chrono::seconds kMatchLease{15};
inline constexpr std::chrono::seconds kMatchLeaseRenewal{3};
// How long a join waits for the process that holds the match.
inline constexpr std::chrono::milliseconds kJoinTimeout{3000};

// Links the server to the other processes on the link under a node name of its own (made here,
// random), takes its lease in the directory and answers; the node name. Until the link ends the
// server's SetPeerPublish publishes on it. NatsError when the NATS server refuses.
std::string LinkWorldProcesses(NatsLink& link, LocalServer& server);
// Links the voice channels of the process that LinkWorldProcesses made the node `node` on the link:
// the others' joins and leaves reach them, theirs reach the others, and a process is alive while it
// holds its lease in the directory. Until the link ends; the hub's SetPeers unlinks it.
void LinkVoiceChannels(NatsLink& link, const std::string& node, voice::VoiceChannelHub& hub);

}  // namespace lv::services::gameserver::nats
