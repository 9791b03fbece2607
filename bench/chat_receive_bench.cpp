// The chat's receive path on a busy world channel: records parsed from the socket's messages,
// completed from their envelopes, passed the module's channel filter and stored in the kept world
// list on the main thread (the list capped at 100), per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/network_service.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/chat/main_game_chat_manager.hpp"

namespace {

using namespace Lumaville;
namespace gs = lv::services::gameserver;

constexpr int kBatch = 256;

struct Host final : ChatHostView, ChatPanelView {
  bool IsOpeningChat() const override { return true; }
  void OpenChatPanel(ChatRoomCategory, std::string) override {}
  void OnReceiveNewMessage(const MessageContent&, const ChatMessageList*) override { ++shown; }
  std::int64_t shown = 0;
};

// A typed line as a client writes it, with an avatar and a chat effect.
std::string BusyLine(int i) {
  MessageContent content;
  content.SenderId = "u-" + std::to_string(i % 50);
  content.SenderName = "Player " + std::to_string(i % 50);
  content.Message = "สวัสดีทุกคน hello everyone, line " + std::to_string(i);
  content.Category = ChatRoomCategory::world;
  content.Code = MessageCode::ChatMessage;
  content.SenderAvatarData = std::make_shared<AvatarData>();
  content.ChatEffectData = ChatEffectData{"FFD700", "FFF4C2", "vfx_chat_gold", 2.0f, "vfx_avatar_gold"};
  content.PopularSpriteName = "pop_03";
  return lv::json::WriteText(content);
}

void BM_ChatReceivePath(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  lv::engine::Scheduler scheduler(loop);
  NetworkService::ResetFacadeForTests();
  Host host;
  {
    MainGameChatManager chat;
    auto world = std::make_shared<ChatChannel>("World Chat", "2...World Chat", ChatRoomCategory::world);
    chat.GetChatChannelGroup().AddChannel(world);
    auto init = chat.InitializeModule(&host, &host, false);
    loop.Tick(1.0 / 60);
    std::vector<gs::IApiChannelMessage> messages;
    for (int i = 0; i < kBatch; ++i) {
      gs::IApiChannelMessage m;
      m.ChannelId = "2...World Chat";
      m.SenderId = "u-" + std::to_string(i % 50);
      m.Username = "Player";
      m.Content = BusyLine(i);
      m.CreateTime = "2026-12-27T05:00:00Z";
      messages.push_back(std::move(m));
    }
    for (auto _ : state) {
      for (const gs::IApiChannelMessage& m : messages) NetworkService::OnReceiveMessage(m);
      loop.Tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["kept"] = static_cast<double>(chat.GetMessageContentsByCategory(ChatRoomCategory::world)->size());
  }
  NetworkService::ResetFacadeForTests();
}
BENCHMARK(BM_ChatReceivePath)->Unit(benchmark::kMicrosecond);

}  // namespace
