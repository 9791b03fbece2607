// ConfigurationContainer: the feature costs read from "Static"/"TicketFeatures", the server
// configuration sync and the static configuration it feeds at every load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.hpp"
#include "data/configuration_container.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/tasks.hpp"
#include "support/log_capture.hpp"
#include "game_database_fixture.hpp"

namespace Lumaville::test {
namespace {

using ConfigurationContainerTest = GameDatabaseFixture;

// Checks how feature costs travel from the TicketFeatures object through the container's record
// into the static Config. The container holds no record until a load delivers one; each load then
// runs a configuration sync and applies the record it holds. The tests vary what the storage
// offers, from a full object to an empty one to none at all, and read the result from both the
// container and Config.
TEST_F(ConfigurationContainerTest, AsksForTicketFeaturesOnly) {
  StorageRequestList requests;
  Db().ConfigurationContainer().AddStaticStorageObjects(requests);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]->collection(), "Static");
  EXPECT_EQ(requests[0]->key(), "TicketFeatures");
  EXPECT_EQ(Db().ConfigurationContainer().staticData(), nullptr);
}

TEST_F(ConfigurationContainerTest, LoadAppliesTheFeatureCostsAfterTheSync) {
  ASSERT_TRUE(Load());
  // The sync counter is cumulative over the test, so one load leaves it at 1.
  EXPECT_EQ(recorded_.syncs, 1);
  ASSERT_NE(Db().ConfigurationContainer().staticData(), nullptr);
  const auto& features = Db().ConfigurationContainer().staticData()->features;
  const auto* club = features.Find(std::string("rename-club"));
  ASSERT_NE(club, nullptr);
  EXPECT_EQ(club->featureKey, "rename-club");
  EXPECT_TRUE(club->costActive);
  EXPECT_EQ(club->cost->itemId, "gem");
  EXPECT_EQ(club->cost->amount, 50);
  EXPECT_TRUE(club->ticketActive);
  EXPECT_EQ(club->ticket->itemId, "tkt00001");
  EXPECT_EQ(club->ticket->amount, 1);
  // The stored object holds this one feature, so nothing else was added on the way.
  EXPECT_EQ(Db().ConfigurationContainer().staticData()->features.size(), 1u);
  // The static configuration took the costs.
  ASSERT_TRUE(Config::ClubRenameCost().has_value());
  EXPECT_EQ(Config::ClubRenameCost()->itemId, "gem");
  EXPECT_EQ(Config::ClubRenameCost()->amount, 50);
  ASSERT_TRUE(Config::ClubRenameTicket().has_value());
  EXPECT_EQ(Config::ClubRenameTicket()->itemId, "tkt00001");
}

TEST_F(ConfigurationContainerTest, ObjectWithoutFeaturesAppliesNoCostsAndTheLoadSucceeds) {
  // An empty object still yields a record, only with no features: staticData is set while Config
  // has no rename cost.
  storage_.Put("TicketFeatures", "{}", "v1");
  ASSERT_TRUE(Load());
  ASSERT_NE(Db().ConfigurationContainer().staticData(), nullptr);
  EXPECT_TRUE(Db().ConfigurationContainer().staticData()->features.empty());
  EXPECT_FALSE(Config::ClubRenameCost().has_value());
}

TEST_F(ConfigurationContainerTest, SyncWithoutAServerConfigurationDoesNotFailTheLoad) {
  // The fixture's server has no configuration document.
  ASSERT_TRUE(Load());
  EXPECT_EQ(recorded_.syncs, 1);
  // The costs come from the stored object, so they are applied even when the sync finds no
  // document.
  EXPECT_TRUE(Config::ClubRenameCost().has_value());
}

TEST_F(ConfigurationContainerTest, LaterLoadWithoutTheObjectAppliesTheEarlierRecord) {
  ASSERT_TRUE(Load());
  // Clears the costs the first load applied; otherwise the 50 checked at the end could simply be
  // left over from it.
  Config::Reset();
  std::vector<StorageObject> bundle;
  for (const auto& object : storage_.All()) {
    // Every object but TicketFeatures goes into the second bundle, so this load delivers no new
    // feature record.
    if (object.key != "TicketFeatures") bundle.push_back(object);
  }
  UseBundle(bundle);
  GameDatabase::NewMasterdataLoaded = true;
  ASSERT_TRUE(Load());
  EXPECT_EQ(recorded_.syncs, 2);
  ASSERT_TRUE(Config::ClubRenameCost().has_value());
  // Neither the reset Config nor the bundle has this amount, so it comes from the record the
  // container kept from the first load.
  EXPECT_EQ(Config::ClubRenameCost()->amount, 50);
}

}  // namespace
}  // namespace Lumaville::test
