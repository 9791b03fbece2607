/*
 * Keeps one table of voice channels and their members, and turns changes to it into pushes for
 * local connections and JSON messages for the other processes. Join, Leave and Close edit the
 * table under m_, copy out the pushes and the message, publish with only publishing_ held, and run
 * the pushes after both locks are released. FromPeer brings the other processes' changes into the
 * same table, marking each member with its node, and publishes nothing. KeepPeers sends the whole
 * local state again and drops nodes whose lease is gone. An entry in channels_ is erased once its
 * member list is empty.
 */
#include "services/voice/voice_channels.hpp"

#include <boost/json.hpp>

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/json/strict_object.hpp"
#include "engine/debug.hpp"
#include "services/voice/local_voice_server.hpp"

namespace lv::services::voice {

namespace {

// A node name as a subject can carry it: letters and digits, at most 32.
bool IsNodeName(const std::string& node) {
  // The ranges are spelled out, so the result does not depend on the C locale as std::isalnum
  // would. As no name holds a space, the prefix "n1 " in refused_ cannot match an entry of the
  // node "n10".
  if (node.empty() || node.size() > 32) return false;
  return std::all_of(node.begin(), node.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
  });
}

// FromPeer reads an account back by these same five keys, so a key changed here has to change
// there too.
boost::json::object AccountBody(const AccountId& account) {
  return boost::json::object{{"issuer", account.issuer},
                             {"name", account.name},
                             {"domain", account.domain},
                             {"display_name", account.displayName},
                             {"environment_id", account.environmentId}};
}

// A text member that must be there and not empty.
std::string NonEmpty(const lv::json::StrictObject& in, std::string_view key) {
  std::string text = in.Str(key);
  if (text.empty()) in.Fail(in.Path(key), "is empty");
  return text;
}

}  // namespace

VoiceChannelHub::VoiceChannelHub(const LocalVoiceServer& server) : server_(server) {}

// Opening a session id that is already known replaces its user and push, while its members in
// channels_ stay as they are.
void VoiceChannelHub::Open(const std::string& sessionId, const std::string& userId, Push push) {
  std::lock_guard lock(m_);
  connections_[sessionId] = Connection{userId, std::move(push)};
}

// The caller runs the returned pushes later, without m_. The channel must still be in channels_,
// so callers erase an emptied one only after asking for its deliveries.
VoiceChannelHub::Delivery VoiceChannelHub::Tell(const std::string& channel, const Member& member, bool joined) const {
  Delivery delivery;
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return delivery;
  std::set<std::string> told;
  for (const Member& other : it->second) {
    // A connection can be in the channel as several accounts, yet hears a change once: with the
    // members (s1, A) and (s1, B), a join of C on s2 gives one push, to s1. The member's own
    // connection is passed over, whatever other accounts it has there.
    if (other.sessionId == member.sessionId || !told.insert(other.sessionId).second) continue;
    // Members of other processes have no entry in connections_ and are skipped; their own process
    // tells them when it takes in the published change.
    const auto connection = connections_.find(other.sessionId);
    if (connection == connections_.end() || !connection->second.push) continue;
    // The push is copied, so it may still be called shortly after another thread has closed its
    // connection.
    delivery.emplace_back(connection->second.push, VoiceMemberEvent{channel, member.account, joined});
  }
  return delivery;
}

// Needs m_ held. Users are compared, not sessions, so a second connection of the same user passes,
// as does an account nobody holds. A normal return also proves that the session id is in
// connections_, which Join and Leave rely on when they call at().
void VoiceChannelHub::CheckHolder(const std::string& sessionId, const std::string& accountKey) const {
  const auto connection = connections_.find(sessionId);
  if (connection == connections_.end()) throw VoiceError("The connection is not open");
  const auto holder = holders_.find(accountKey);
  if (holder != holders_.end() && holder->second.userId != connection->second.userId) {
    throw VoiceError("The voice account belongs to another player");
  }
}

// Both lists are written even when one is empty, because FromPeer reads "joins" and "leaves" alike
// from a message without "members".
std::string VoiceChannelHub::MemberChange(const std::vector<PeerMember>& joins,
                                          const std::vector<PeerMember>& leaves) const {
  const auto list = [](const std::vector<PeerMember>& members) {
    boost::json::array out;
    for (const PeerMember& m : members) {
      out.push_back(boost::json::object{
          {"sid", m.sessionId}, {"user_id", m.userId}, {"channel", m.channel}, {"account", AccountBody(m.account)}});
    }
    return out;
  };
  return boost::json::serialize(boost::json::object{{"node", node_}, {"joins", list(joins)}, {"leaves", list(leaves)}});
}

void VoiceChannelHub::Close(const std::string& sessionId) {
  Delivery delivery;
  {
    // Kept until publish returns. As m_ is free by then, a publish that leads straight back into
    // FromPeer on this thread does not deadlock, but one that calls Join, Leave, Close, SetPeers
    // or KeepPeers would lock this mutex twice.
    std::lock_guard publishing(publishing_);
    PeerPublish publish;
    std::string change;
    {
      std::lock_guard lock(m_);
      const auto connection = connections_.find(sessionId);
      if (connection == connections_.end()) return;
      // Copied, since the erase below destroys the string it comes from.
      const std::string userId = connection->second.userId;
      connections_.erase(connection);
      std::vector<PeerMember> left;
      for (auto it = channels_.begin(); it != channels_.end();) {
        std::vector<Member>& members = it->second;
        // The leaving members are copied before they are erased, as their accounts go into the
        // events. If s1 is alone in "a" and beside s2 in "b", this pass erases "a" without a push,
        // makes one push to s2 for "b", and puts two entries in `left`, published as one message.
        std::vector<Member> gone;
        for (const Member& member : members) {
          if (member.sessionId == sessionId && member.node.empty()) gone.push_back(member);
        }
        std::erase_if(members, [&sessionId](const Member& member) {
          return member.sessionId == sessionId && member.node.empty();
        });
        for (const Member& member : gone) {
          Delivery told = Tell(it->first, member, false);
          delivery.insert(delivery.end(), told.begin(), told.end());
          left.push_back(PeerMember{sessionId, userId, it->first, member.account});
        }
        it = members.empty() ? channels_.erase(it) : std::next(it);
      }
      if (publish_ && !left.empty()) {
        publish = publish_;
        change = MemberChange({}, left);
      }
    }
    if (publish) publish(kPeerVoice, change);
  }
  for (const auto& [push, event] : delivery) push(event);
}

std::vector<AccountId> VoiceChannelHub::Join(const std::string& sessionId, const AccountId& account,
                                             const std::string& channel, const std::string& token) {
  const std::string key = account.UniqueName();
  if (channel.empty()) throw VoiceError("The join names no channel");
  // Checked before any lock is taken and before the tables are touched, so a refused token leaves
  // no hold and no empty channel behind.
  if (const std::optional<std::string> refusal = server_.CheckToken(token, "join", key, channel)) {
    throw VoiceError(*refusal);
  }
  std::vector<AccountId> already;
  Delivery delivery;
  {
    std::lock_guard publishing(publishing_);
    PeerPublish publish;
    std::string change;
    {
      std::lock_guard lock(m_);
      CheckHolder(sessionId, key);
      const std::string userId = connections_.at(sessionId).userId;
      // Taking the hold again for the same user changes nothing. The "" entry is not removed by
      // Leave or Close, so the account stays with this user after its last member has gone.
      Hold& hold = holders_[key];
      hold.userId = userId;
      hold.nodes.insert("");
      std::vector<Member>& members = channels_[channel];
      for (const Member& member : members) {
        // The joining account is left out, so a user who joins from a second connection does not
        // find their own account among those already there.
        if (member.account.UniqueName() != key) already.push_back(member.account);
      }
      const bool in = std::any_of(members.begin(), members.end(), [&](const Member& member) {
        return member.sessionId == sessionId && member.account.UniqueName() == key;
      });
      // A repeated join gets the member list but is not told or published again, and it keeps its
      // place in the order.
      if (in) return already;
      // The same account on another connection of its user (also one of another process): the
      // newer connection takes its place.
      std::erase_if(members, [&key](const Member& member) { return member.account.UniqueName() == key; });
      const Member joiner{sessionId, account, ""};
      // No leave is sent for a member replaced above: the others just hear a join of the account
      // again, and the receiving processes make the same replacement in PeerJoined.
      delivery = Tell(channel, joiner, true);
      members.push_back(joiner);
      if (publish_) {
        publish = publish_;
        change = MemberChange({PeerMember{sessionId, userId, channel, account}}, {});
      }
    }
    if (publish) publish(kPeerVoice, change);
  }
  for (const auto& [push, event] : delivery) push(event);
  return already;
}

void VoiceChannelHub::Leave(const std::string& sessionId, const std::string& accountKey, const std::string& channel) {
  Delivery delivery;
  {
    std::lock_guard publishing(publishing_);
    PeerPublish publish;
    std::string change;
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
      // Copied because the erase invalidates `found`, while Tell and the published change still
      // need the account.
      const Member gone = *found;
      members.erase(found);
      delivery = Tell(channel, gone, false);
      if (members.empty()) channels_.erase(it);
      if (publish_) {
        publish = publish_;
        change = MemberChange({}, {PeerMember{sessionId, connections_.at(sessionId).userId, channel, gone.account}});
      }
    }
    if (publish) publish(kPeerVoice, change);
  }
  for (const auto& [push, event] : delivery) push(event);
}

// Members of other processes are included. An account that moves to a newer connection goes to the
// end, since its earlier entry is erased and the new one appended; an unknown channel gives an
// empty list.
std::vector<std::string> VoiceChannelHub::MembersOf(const std::string& channel) const {
  std::lock_guard lock(m_);
  std::vector<std::string> keys;
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return keys;
  for (const Member& member : it->second) keys.push_back(member.account.UniqueName());
  return keys;
}

// ---- the other processes

void VoiceChannelHub::SetPeers(const std::string& node, PeerPublish publish, PeerAlive alive) {
  Delivery delivery;
  {
    std::lock_guard publishing(publishing_);
    std::lock_guard lock(m_);
    // Worked out before `publish` is moved from. The fields below are set together under both
    // locks, so node_ is empty exactly when publish_ is.
    const bool linked = !node.empty() && publish;
    node_ = linked ? node : std::string();
    publish_ = linked ? std::move(publish) : nullptr;
    alive_ = linked ? std::move(alive) : nullptr;
    if (!linked) {
      // Alone again: what the others showed goes.
      std::set<std::string> others;
      for (const auto& [channel, members] : channels_) {
        for (const Member& member : members) {
          if (!member.node.empty()) others.insert(member.node);
        }
      }
      for (const auto& [key, hold] : holders_) others.insert(hold.nodes.begin(), hold.nodes.end());
      // "" stands for this process. Left in the set, it would make ReplacePeer drop the local
      // members and holds as well.
      others.erase("");
      for (const std::string& other : others) ReplacePeer(other, {}, {}, delivery);
    }
  }
  for (const auto& [push, event] : delivery) push(event);
}

// Needs m_ held. The first user to hold an account keeps it, whichever process they came through;
// a differing claim changes nothing and is logged once per node and account until ReplacePeer
// clears the record.
bool VoiceChannelHub::TakePeerHold(const std::string& from, const std::string& key, const std::string& userId) {
  const auto held = holders_.find(key);
  if (held != holders_.end() && held->second.userId != userId) {
    if (refused_.insert(from + " " + key).second) {
      lv::engine::Debug::LogWarning("VoiceChannelHub: the process " + from + " tells the voice account " + key +
                                    " held by another player than here; it is left out");
    }
    return false;
  }
  Hold& hold = holders_[key];
  hold.userId = userId;
  hold.nodes.insert(from);
  return true;
}

void VoiceChannelHub::PeerJoined(const std::string& from, const PeerMember& member, bool keepOthers,
                                 Delivery& delivery) {
  const std::string key = member.account.UniqueName();
  std::vector<Member>& members = channels_[member.channel];
  const bool in = std::any_of(members.begin(), members.end(), [&](const Member& m) {
    return m.sessionId == member.sessionId && m.account.UniqueName() == key;
  });
  const bool other =
      std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.account.UniqueName() == key; });
  // If n2 has account K in the channel and n1 also shows K on another session, a whole message
  // (keepOthers) leaves n2's member in place, while a single join from n1 replaces it. Returning
  // here leaves no empty channel behind, since either condition means the list has a member.
  if (in || (keepOthers && other)) return;
  std::erase_if(members, [&key](const Member& m) { return m.account.UniqueName() == key; });
  const Member joiner{member.sessionId, member.account, from};
  Delivery told = Tell(member.channel, joiner, true);
  delivery.insert(delivery.end(), told.begin(), told.end());
  members.push_back(joiner);
}

// The hold on the account stays; it is released in ReplacePeer, once the sender's whole part no
// longer lists it.
void VoiceChannelHub::PeerLeft(const std::string& from, const PeerMember& member, Delivery& delivery) {
  const auto it = channels_.find(member.channel);
  if (it == channels_.end()) return;
  std::vector<Member>& members = it->second;
  const std::string key = member.account.UniqueName();
  const auto found = std::find_if(members.begin(), members.end(), [&](const Member& m) {
    // The session and node must match too: if K has moved from s1 on n1 to s2 on n2, a late leave
    // from n1 for s1 finds nothing and s2 stays.
    return m.sessionId == member.sessionId && m.node == from && m.account.UniqueName() == key;
  });
  if (found == members.end()) return;
  const Member gone = *found;
  members.erase(found);
  Delivery told = Tell(member.channel, gone, false);
  delivery.insert(delivery.end(), told.begin(), told.end());
  if (members.empty()) channels_.erase(it);
}

void VoiceChannelHub::ReplacePeer(const std::string& from, const std::vector<PeerMember>& members,
                                  const std::map<std::string, std::string>& holds, Delivery& delivery) {
  // A member holds its account as a hold does.
  std::map<std::string, std::string> held = holds;
  // emplace does not overwrite, so an explicit hold wins over a member's user. With the hold K for
  // u1 and a member K of u2, `held` keeps u1, and the member is left out by the user check at the
  // end.
  for (const PeerMember& m : members) held.emplace(m.account.UniqueName(), m.userId);
  for (auto it = holders_.begin(); it != holders_.end();) {
    // Only this node's share of the hold goes; the account becomes free when no other process,
    // this one included, holds it.
    if (!held.count(it->first)) it->second.nodes.erase(from);
    it = it->second.nodes.empty() ? holders_.erase(it) : std::next(it);
  }
  std::set<std::string> taken;  // the account keys of `from` taken here
  for (const auto& [key, userId] : held) {
    if (TakePeerHold(from, key, userId)) taken.insert(key);
  }
  // Nothing shown at all also forgets the logged refusals, so a node that comes back with the same
  // conflict is logged again.
  if (members.empty() && holds.empty()) {
    std::erase_if(refused_, [&from](const std::string& refusal) { return refusal.starts_with(from + " "); });
  }
  // Its members that it shows no more leave; those it shows now come (beside a member of their
  // account that came otherwise).
  std::set<std::string> shown;
  for (const PeerMember& m : members) shown.insert(m.channel + "\n" + m.sessionId + "\n" + m.account.UniqueName());
  std::vector<PeerMember> gone;
  for (const auto& [channel, present] : channels_) {
    for (const Member& m : present) {
      if (m.node == from && !shown.count(channel + "\n" + m.sessionId + "\n" + m.account.UniqueName())) {
        // The user stays empty because PeerLeft does not read it. The members are collected first,
        // as PeerLeft may erase the very entries this loop walks over.
        gone.push_back(PeerMember{m.sessionId, "", channel, m.account});
      }
    }
  }
  // Leaves go before joins: if the node now shows K on s2 instead of s1, s1 has to be out first,
  // or keepOthers would see K still present and leave s2 out.
  for (const PeerMember& m : gone) PeerLeft(from, m, delivery);
  for (const PeerMember& m : members) {
    const std::string key = m.account.UniqueName();
    if (taken.count(key) && holders_.at(key).userId == m.userId) PeerJoined(from, m, true, delivery);
  }
}

void VoiceChannelHub::FromPeer(const std::string& body) {
  Delivery delivery;
  try {
    boost::system::error_code ec;
    const boost::json::value value = boost::json::parse(body, ec);
    if (ec || !value.is_object()) throw std::runtime_error("it is not a JSON object");
    const lv::json::StrictObject in(value, "the message");
    const std::string from = in.Str("node");
    if (!IsNodeName(from)) in.Fail(in.Path("node"), "is not a node name");
    // The "members" key alone decides the form: with it the message is a whole part and its
    // members are read into `joins`; without it, a change.
    const bool whole = value.get_object().contains("members");
    const auto read = [&in](std::string_view list) {
      std::vector<PeerMember> out;
      const boost::json::array& items = in.Array(list);
      for (std::size_t i = 0; i < items.size(); ++i) {
        const lv::json::StrictObject item(items[i], lv::json::StrictObject::Item(in.Path(list), i));
        const lv::json::StrictObject account(item.At("account"), item.Path("account"));
        PeerMember m{NonEmpty(item, "sid"), NonEmpty(item, "user_id"), NonEmpty(item, "channel"), {}};
        m.account = AccountId{account.Str("issuer"), NonEmpty(account, "name"), account.Str("domain"),
                              account.Str("display_name"), account.Str("environment_id")};
        out.push_back(std::move(m));
      }
      return out;
    };
    const std::vector<PeerMember> joins = read(whole ? "members" : "joins");
    const std::vector<PeerMember> leaves = whole ? std::vector<PeerMember>() : read("leaves");
    std::map<std::string, std::string> holds;
    if (whole) {
      const boost::json::array& items = in.Array("holds");
      for (std::size_t i = 0; i < items.size(); ++i) {
        const lv::json::StrictObject item(items[i], lv::json::StrictObject::Item(in.Path("holds"), i));
        holds[NonEmpty(item, "account_key")] = NonEmpty(item, "user_id");
      }
    }
    // The body is fully read by now, and the check below goes through both lists before the first
    // edit, so a dropped message has changed nothing. The lock ends with the try block, which
    // leaves the pushes at the end free of it.
    std::lock_guard lock(m_);
    // The process's own messages may come back to it; they are ignored, as is everything while the
    // hub is unlinked.
    if (node_.empty() || from == node_) return;
    // Every connection it names must be its own: none of this process, none a member here of a third.
    for (const std::vector<PeerMember>* list : {&joins, &leaves}) {
      for (const PeerMember& m : *list) {
        bool another = connections_.count(m.sessionId) > 0;
        for (const auto& [channel, members] : channels_) {
          another = another || std::any_of(members.begin(), members.end(), [&](const Member& present) {
                      return present.sessionId == m.sessionId && present.node != from;
                    });
        }
        if (another) throw std::runtime_error("the connection " + m.sessionId + " is not one of the process " + from);
      }
    }
    if (whole) {
      ReplacePeer(from, joins, holds, delivery);
    } else {
      // Leaves first, so a member named in both lists ends up in the channel if its hold is taken.
      for (const PeerMember& m : leaves) PeerLeft(from, m, delivery);
      for (const PeerMember& m : joins) {
        if (TakePeerHold(from, m.account.UniqueName(), m.userId)) PeerJoined(from, m, false, delivery);
      }
    }
  } catch (const std::runtime_error& e) {
    lv::engine::Debug::LogWarning(std::string("VoiceChannelHub: a message from another process on ") + kPeerVoice +
                                  " was dropped: " + e.what());
    return;
  }
  for (const auto& [push, event] : delivery) push(event);
}

void VoiceChannelHub::KeepPeers() {
  PeerAlive alive;
  std::set<std::string> others;
  {
    std::lock_guard publishing(publishing_);
    PeerPublish publish;
    std::string whole;
    {
      std::lock_guard lock(m_);
      if (node_.empty() || !publish_) return;
      publish = publish_;
      alive = alive_;
      boost::json::array members;
      for (const auto& [channel, present] : channels_) {
        for (const Member& m : present) {
          if (!m.node.empty()) {
            others.insert(m.node);
            continue;
          }
          const auto connection = connections_.find(m.sessionId);
          if (connection == connections_.end()) continue;
          // A Member has no user of its own, so the user comes from its open connection.
          members.push_back(boost::json::object{{"sid", m.sessionId},
                                                {"user_id", connection->second.userId},
                                                {"channel", channel},
                                                {"account", AccountBody(m.account)}});
        }
      }
      boost::json::array holds;
      for (const auto& [key, hold] : holders_) {
        others.insert(hold.nodes.begin(), hold.nodes.end());
        // Only this process's own holds are sent. If n2 repeated a hold of n1, the others would
        // count n2 as a holder too, and the account would stay held after n1 had gone.
        if (hold.nodes.count("")) holds.push_back(boost::json::object{{"account_key", key}, {"user_id", hold.userId}});
      }
      others.erase("");
      whole = boost::json::serialize(
          boost::json::object{{"node", node_}, {"members", std::move(members)}, {"holds", std::move(holds)}});
    }
    publish(kPeerVoice, whole);
  }
  std::set<std::string> gone;
  for (const std::string& other : others) {
    try {
      // Asked with no lock held, so a slow lease lookup does not block joins and leaves. A lookup
      // that throws counts as still alive, and without an `alive` function no node is dropped.
      if (alive && !alive(other)) gone.insert(other);
    } catch (const std::exception& e) {
      lv::engine::Debug::LogWarning("VoiceChannelHub: the lease of process " + other +
                                    " could not be read: " + e.what());
    }
  }
  if (gone.empty()) return;
  Delivery delivery;
  {
    std::lock_guard lock(m_);
    for (const std::string& other : gone) {
      lv::engine::Debug::Log("VoiceChannelHub: the process " + other +
                             " is gone: its voice members leave their channels");
      ReplacePeer(other, {}, {}, delivery);
    }
  }
  for (const auto& [push, event] : delivery) push(event);
}

}  // namespace lv::services::voice
