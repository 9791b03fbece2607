#pragma once
// The travel fixture with the canvas's channel popup stood in for: asked for a location, it shows
// and keeps the location and the popup's finish, and the test picks a channel of the world for the
// player, as the popup's channel button does (the screen covered, the popup closed, the choice
// handed on).
#include <functional>
#include <string>
#include <utility>

#include <boost/json.hpp>

#include "world/match/match_records.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "engine/game_object.hpp"
#include "travel_fixture.hpp"

namespace lv::test {

// The popup of the canvas, which hands each request to the fixture instead of listing channels.
class StandInChannelPopup final : public Lumaville::UiChannelSelectPopup {
 public:
  std::function<void(std::string locationId, OnFinish onFinish)> asked;

  void ShowChannelsPopup(std::string locationId, OnFinish onFinish) override {
    ShowPopup();
    if (asked) asked(std::move(locationId), std::move(onFinish));
  }
};

class ChannelPopupFixture : public TravelFixture {
 protected:
  ChannelPopupFixture() {
    popupRoot = engine::GameObject::Create("ChannelPopupPlace");
    popup.Build(popupRoot->transform());
    popup.Init();  // the canvas's popup from now on
    popup.asked = [this](std::string locationId, Lumaville::UiChannelSelectPopup::OnFinish onFinish) {
      askedLocation = std::move(locationId);
      pick = std::move(onFinish);
    };
  }
  void TearDown() override {
    engine::Object::DestroyImmediate(popupRoot);
    Lumaville::UiChannelSelectPopup::ResetForTests();
    TravelFixture::TearDown();
  }

  // A channel of the world's public map as the popup lists it.
  Lumaville::SystemChannelInfo Channel(const std::string& zone, int number) {
    Lumaville::SystemChannelInfo info;
    info.Id = ChannelMatch(zone, number);
    info.Area = zone;
    info.ChannelNumber = number;
    return info;
  }
  std::string ChannelMatch(const std::string& zone, int number) {
    const boost::json::object envelope =
        boost::json::parse(server.CallRpc(session, "query_system_match",
                                          R"({"area":")" + zone + R"(","ChannelNumber":)" + std::to_string(number) + "}")
                               .Payload)
            .as_object();
    return std::string(envelope.at("data").at("matchInfos").as_array()[0].at("Id").as_string());
  }
  // The player picks the channel: the popup covers the screen, closes, then hands the choice on.
  void Choose(const Lumaville::SystemChannelInfo& channel, const std::string& mapId) {
    ASSERT_TRUE(pick) << "the popup was asked";
    ASSERT_TRUE(popup.IsOpen()) << "the popup is open";
    engine::Task<void> cover = navigator->FadeInAsync();
    ASSERT_TRUE(Drive(cover));
    popup.CloseChannelSelectPopup();
    pick(channel, mapId);
  }

  engine::GameObject* popupRoot = nullptr;
  StandInChannelPopup popup;
  std::string askedLocation;
  std::function<void(const Lumaville::SystemChannelInfo&, const std::string&)> pick;
};

}  // namespace lv::test
