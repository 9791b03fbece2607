#pragma once
// The travel fixture with the channel popup stood in for: asked for a location, it keeps the
// location and the popup's finish, and the test picks a channel of the world for the player.
#include <any>
#include <functional>
#include <string>

#include <boost/json.hpp>

#include "app/match/match_records.hpp"
#include "travel_fixture.hpp"
#include "ui/navigation/navigator_features.hpp"

namespace lv::test {

class ChannelPopupFixture : public TravelFixture {
 protected:
  ChannelPopupFixture() {
    Lumaville::NavigatorFeatures::SetCall(
        Lumaville::NavigatorFeatures::kShowChannelSelectPopup, [this](const Lumaville::NavigatorFeatures::Arguments& a) {
          askedLocation = std::any_cast<std::string>(a.at(0));
          pick = std::any_cast<std::function<void(const Lumaville::SystemChannelInfo&, const std::string&)>>(a.at(1));
        });
  }
  void TearDown() override {
    Lumaville::NavigatorFeatures::ResetForTests();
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
  // The player picks the channel: the popup covers the screen, then hands the choice on.
  void Choose(const Lumaville::SystemChannelInfo& channel, const std::string& mapId) {
    ASSERT_TRUE(pick) << "the popup is open";
    engine::Task<void> cover = navigator->FadeInAsync();
    ASSERT_TRUE(Drive(cover));
    pick(channel, mapId);
  }

  std::string askedLocation;
  std::function<void(const Lumaville::SystemChannelInfo&, const std::string&)> pick;
};

}  // namespace lv::test
