#include "services/voice/voice_channels.hpp"

#include <algorithm>
#include <set>

#include "services/voice/local_voice_server.hpp"

namespace lv::services::voice {

VoiceChannelHub::VoiceChannelHub(const LocalVoiceServer& server) : server_(server) {}

void VoiceChannelHub::Open(const std::string& sessionId, const std::string& userId, Push push) {
  std::lock_guard lock(m_);
  connections_[sessionId] = Connection{userId, std::move(push)};
}

VoiceChannelHub::Delivery VoiceChannelHub::Tell(const std::string& channel, const Member& member, bool joined) const {
  Delivery delivery;
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return delivery;
  std::set<std::string> told;
  for (const Member& other : it->second) {
    if (other.sessionId == member.sessionId || !told.insert(other.sessionId).second) continue;
    const auto connection = connections_.find(other.sessionId);
    if (connection == connections_.end() || !connection->second.push) continue;
    delivery.emplace_back(connection->second.push, VoiceMemberEvent{channel, member.account, joined});
  }
  return delivery;
}

void VoiceChannelHub::CheckHolder(const std::string& sessionId, const std::string& accountKey) const {
  const auto connection = connections_.find(sessionId);
  if (connection == connections_.end()) throw VoiceError("The connection is not open");
  const auto holder = holders_.find(accountKey);
  if (holder != holders_.end() && holder->second != connection->second.userId) {
    throw VoiceError("The voice account belongs to another player");
  }
}

void VoiceChannelHub::Close(const std::string& sessionId) {
  Delivery delivery;
  {
    std::lock_guard lock(m_);
    if (connections_.erase(sessionId) == 0) return;
    for (auto it = channels_.begin(); it != channels_.end();) {
      std::vector<Member>& members = it->second;
      std::vector<Member> gone;
      for (const Member& member : members) {
        if (member.sessionId == sessionId) gone.push_back(member);
      }
      std::erase_if(members, [&sessionId](const Member& member) { return member.sessionId == sessionId; });
      for (const Member& member : gone) {
        Delivery told = Tell(it->first, member, false);
        delivery.insert(delivery.end(), told.begin(), told.end());
      }
      it = members.empty() ? channels_.erase(it) : std::next(it);
    }
  }
  for (const auto& [push, event] : delivery) push(event);
}

std::vector<AccountId> VoiceChannelHub::Join(const std::string& sessionId, const AccountId& account,
                                             const std::string& channel, const std::string& token) {
  const std::string key = account.UniqueName();
  if (channel.empty()) throw VoiceError("The join names no channel");
  if (const std::optional<std::string> refusal = server_.CheckToken(token, "join", key, channel)) {
    throw VoiceError(*refusal);
  }
  std::vector<AccountId> already;
  Delivery delivery;
  {
    std::lock_guard lock(m_);
    CheckHolder(sessionId, key);
    holders_.emplace(key, connections_.at(sessionId).userId);
    std::vector<Member>& members = channels_[channel];
    for (const Member& member : members) {
      if (member.account.UniqueName() != key) already.push_back(member.account);
    }
    const bool in = std::any_of(members.begin(), members.end(), [&](const Member& member) {
      return member.sessionId == sessionId && member.account.UniqueName() == key;
    });
    if (in) return already;
    // The same account on another connection of its user: the newer connection takes its place.
    std::erase_if(members, [&key](const Member& member) { return member.account.UniqueName() == key; });
    const Member joiner{sessionId, account};
    delivery = Tell(channel, joiner, true);
    members.push_back(joiner);
  }
  for (const auto& [push, event] : delivery) push(event);
  return already;
}

void VoiceChannelHub::Leave(const std::string& sessionId, const std::string& accountKey, const std::string& channel) {
  Delivery delivery;
  {
    std::lock_guard lock(m_);
    CheckHolder(sessionId, accountKey);
    const auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    std::vector<Member>& members = it->second;
    const auto found = std::find_if(members.begin(), members.end(), [&](const Member& member) {
      return member.sessionId == sessionId && member.account.UniqueName() == accountKey;
    });
    if (found == members.end()) return;
    const Member gone = *found;
    members.erase(found);
    delivery = Tell(channel, gone, false);
    if (members.empty()) channels_.erase(it);
  }
  for (const auto& [push, event] : delivery) push(event);
}

std::vector<std::string> VoiceChannelHub::MembersOf(const std::string& channel) const {
  std::lock_guard lock(m_);
  std::vector<std::string> keys;
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return keys;
  for (const Member& member : it->second) keys.push_back(member.account.UniqueName());
  return keys;
}

}  // namespace lv::services::voice
