/*
 * Runs the script's voice steps as coroutines: the entry point picks a step from the words and
 * then joins a channel, watches its member list or leaves it. The steps share the state held by
 * the voice chat manager, so a wait for members can succeed only while a channel is joined.
 * Results and failures both come out as printed lines, and standard exceptions thrown by the
 * manager are turned into text here.
 */
#include "driver/script_voice_actions.hpp"

#include <algorithm>
#include <exception>
#include <optional>

#include "player/player_data.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "social/chat/voice_chat_service_manager.hpp"

namespace Lumaville {

namespace {

// The display names of the joined channel's participants, in their order; nothing when no channel
// is joined.
std::optional<std::vector<std::string>> VoiceMembers() {
  const std::string& channel = VoiceChat::VoiceChatManager::CurrentChannelID();
  if (channel.empty()) return std::nullopt;
  const auto channels = VoiceChat::VoiceServiceManager::Instance()->ActiveChannels();
  if (!channels) return std::nullopt;
  for (const auto& session : *channels) {
    if (session == nullptr || session->Key() != channel) continue;
    std::vector<std::string> names;
    for (const auto* participant : session->Participants()) names.push_back(participant->Account().displayName);
    return names;
  }
  // A channel id without a matching active session gives no list either, so callers can tell an
  // unknown list from an empty one.
  return std::nullopt;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? std::string("(none)") : text;
}

lv::engine::Task<void> JoinVoice(ScriptPrint print, std::string channel) {
  // Holds a copy of the message, since `e` is gone once its handler ends.
  std::optional<std::string> failure;
  try {
    co_await VoiceChat::VoiceChatManager::LoginAndJoin(PlayerData::Name, channel);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure) {
    print("Voice channel " + channel + " not joined: " + *failure);
    co_return;
  }
  print("Voice channel joined: " + VoiceChat::VoiceChatManager::CurrentChannelID());
}

lv::engine::Task<void> WaitForVoiceMember(ScriptPrint print, std::string wanted, std::chrono::seconds limit) {
  const bool absent = wanted.starts_with('-');
  const std::string name = absent ? wanted.substr(1) : wanted;
  const auto started = std::chrono::steady_clock::now();
  for (;;) {
    const std::optional<std::vector<std::string>> members = VoiceMembers();
    const bool in = members && std::find(members->begin(), members->end(), name) != members->end();
    // An unknown list settles neither form: "-Ann" waits for a list without Ann, not for the lack
    // of a list. With Ann listed `in` is true, so "Ann" ends here and "-Ann" goes on waiting.
    if (members && in != absent) {
      print("Voice members: " + Listed(*members));
      co_return;
    }
    // Tested after the members, so even a limit of zero looks at the list once.
    if (std::chrono::steady_clock::now() - started > limit) {
      print(std::string(absent ? "Voice member still there: " : "No voice member ") + name + " within " +
            std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::Delay(std::chrono::milliseconds(200), true);
  }
}

}  // namespace

lv::engine::Task<void> RunVoiceAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  if (words.size() == 3 && words[1] == "join") {
    co_await JoinVoice(print, words[2]);
  } else if (words.size() == 3 && words[1] == "members") {
    co_await WaitForVoiceMember(print, words[2], limit);
  } else if (words.size() == 2 && words[1] == "leave") {
    std::optional<std::string> failure;
    try {
      VoiceChat::VoiceChatManager::LeaveChanel();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    print(failure ? "Voice channel not left: " + *failure : std::string("Voice channel left"));
  } else {
    print("A voice action is \"voice join CHANNEL\", \"voice members [-]NAME\" or \"voice leave\"");
  }
}

}  // namespace Lumaville
