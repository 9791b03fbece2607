// Presence of a player who follows 300 users (friends, club members and followed players, some for
// two reasons): one status event with 50 joins (each with its chat line in the main scene's chat
// module, stored on the next frame) and 50 leaves, handled on the main thread. Time per event.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/realtime.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/community/online_status.hpp"
#include "localization/localization_system.hpp"

namespace {

using namespace Lumaville;
namespace gs = lv::services::gameserver;

// Times a loop in which OnlineStatus takes one prebuilt presence event and the player loop then
// runs one frame, so chat work left for that frame is counted too. The follow data, text tables
// and global player id are filled first, outside the timing. Host serves the chat module as both
// its host and its panel and counts the messages that reach it. The chat and status objects live
// in an inner block, so they are destroyed before the global id and network facade are reset.
constexpr int kFollowed = 300;
constexpr int kJoins = 50;

struct Host final : ChatHostView, ChatPanelView {
  bool IsOpeningChat() const override { return true; }
  void OpenChatPanel(ChatRoomCategory, std::string) override {}
  void OnReceiveNewMessage(const MessageContent&, const ChatMessageList*) override { ++shown; }
  std::int64_t shown = 0;
};

std::string UserId(int i) { return "user-" + std::to_string(i); }

void BM_StatusEventOverFollowedUsers(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  lv::engine::Scheduler scheduler(loop);
  NetworkService::ResetFacadeForTests();
  PlayerData::UserId = "self";
  LocalizationSystem::Table texts{{"friend_online", "{0} is online"},
                                  {"clubMember_online", "{0} of your club is online"},
                                  {"following_online", "{0}, whom you follow, is online"}};
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, texts);
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, texts);
  Host host;
  {
    MainGameChatManager chat;
    auto init = chat.InitializeModule(&host, &host, false);
    loop.Tick(1.0 / 60);
    OnlineStatus status;
    auto& data = status.Data();
    const CommunitySubtype reasons[] = {CommunitySubtype::friend_, CommunitySubtype::club, CommunitySubtype::following};
    for (int i = 0; i < kFollowed; ++i) {
      // The remainder deals out 100 users per reason: user 0 is a friend, user 1 a club member,
      // user 2 followed.
      const CommunitySubtype reason = reasons[i % 3];
      data.AddFollowUserBySubtype(reason, UserId(i));
      data.AddFollowUserData(reason, UserId(i), "Player " + std::to_string(i));
      // Every seventh user is entered under following too: user 7 is a club member by 7 % 3 = 1
      // and so has two reasons.
      if (i % 7 == 0) data.AddFollowUserData(CommunitySubtype::following, UserId(i), "");
    }
    gs::IStatusPresenceEvent event;
    for (int i = 0; i < kJoins; ++i) {
      // Joins take users 0, 6, ... 294 and leaves 3, 9, ... 297, so nobody is in both lists and
      // every index stays below kFollowed. All are multiples of 3, hence friends by their first
      // reason; another stride would change that mix.
      event.Joins.push_back(gs::UserPresence{UserId(i * 6), "session", "Player " + std::to_string(i * 6), false, "online"});
      event.Leaves.push_back(gs::UserPresence{UserId(i * 6 + 3), "session", "", false, ""});
    }
    for (auto _ : state) {
      status.ApplyStatusPresence(event);
      // The chat module stores the lines on the frame.
      loop.Tick(1.0 / 60);
      benchmark::DoNotOptimize(data.IsUserOnline(UserId(0)));
    }
    state.SetItemsProcessed(state.iterations());
    // A total over the whole run, not a figure per event, so it grows with the iteration count.
    state.counters["lines"] = static_cast<double>(host.shown);
  }
  PlayerData::UserId.clear();
  NetworkService::ResetFacadeForTests();
}
BENCHMARK(BM_StatusEventOverFollowedUsers)->Unit(benchmark::kMicrosecond);

}  // namespace
