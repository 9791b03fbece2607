// The master data and local data files the game ships for these containers: each loads through its
// container, and what one record names (items, NPCs, looks, images, maps, function ids) exists in
// the records that hold it.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "container_fixture.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/dialogue_data_container.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/item_data_container.hpp"
#include "data/leaderboard_data_container.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/notice_data_container.hpp"
#include "data/npc_data_container.hpp"
#include "data/ring_bell_data_container.hpp"
#include "data/sticker_book_data_container.hpp"
#include "data/tarot_data_container.hpp"
#include "data/travel_data_container.hpp"
#include "data/tutorial_data_container.hpp"
#include "data/ui_data_container.hpp"
#include "data/unit_type.hpp"
#include "data/wedding_dialogue_data_container.hpp"
#include "engine/file_io.hpp"
#include "game_database_fixture.hpp"
#include "source_tree.hpp"
#include "data/game_database.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::test {
namespace {

class ShippedContainerDataTest : public ContainerFixture {
 protected:
  // Points the text assets at the files in the source tree, so that the containers' InitAsync
  // calls read what is shipped. The keys of ItemPrototypes are then gathered once per test as the
  // list of known items.
  ShippedContainerDataTest() {
    TextAssets::SetLoader(nullptr);
    TextAssets::SetFolder(ResolveSourceTreeFolder(TextAssets::SourceTreeFolder()));
    // Kept in a variable because as_object() refers into the parsed value; looping straight over a
    // temporary would leave the loop reading freed memory.
    const auto prototypes = boost::json::parse(Static("ItemPrototypes"));
    for (const auto& [id, item] : prototypes.as_object()) itemIds_.insert(std::string(id));
  }

  // Reads the master data document of one key from its own file: "Npcs" comes from
  // Static/Npcs.json.
  static std::string Static(const std::string& key) {
    return lv::engine::File::ReadAllText(ResolveSourceTreeFolder(MasterdataBundle::SourceTreeFolder()) / "Static" /
                                         (key + ".json"));
  }
  // Does not stop the test on a miss, so one run reports every unknown item, each with the record
  // that names it.
  void ExpectItem(const std::string& itemId, const std::string& where) {
    EXPECT_TRUE(itemIds_.count(itemId) > 0) << where << " names the unknown item " << itemId;
  }

  // Ids of all items in ItemPrototypes; ExpectItem looks names up here.
  std::set<std::string> itemIds_;
};

TEST_F(ShippedContainerDataTest, StickerBooksRingBellsTarotAndProfiles) {
  StickerBookDataContainer books;
  ASSERT_TRUE(Deliver(books, "StickerBooks", Static("StickerBooks")));
  // Each book, image and piece is checked in both directions: its map key has to equal its own id
  // where it carries one, and the record it points to has to be found.
  const auto document = books.storageData();
  ASSERT_FALSE(document->books.empty());
  for (const auto& [id, book] : document->books) {
    EXPECT_EQ(id, book.bookId);
    // The lookup gives back a record and not a pointer, so comparing its id with the one asked for
    // shows whether the right image was found.
    EXPECT_EQ(books.GetAssembledImageData(book.coverImageId).imageId, book.coverImageId) << id;
  }
  for (const auto& [id, image] : document->images) {
    EXPECT_EQ(books.GetAlbumData(image.bookId).bookId, image.bookId) << id;
    for (const auto& reward : image.normalRewards) {
      // Only rewards of the class "item" are looked up among the items; the others are passed
      // over.
      if (reward.rewardClass == "item") ExpectItem(reward.itemId, id);
    }
  }
  for (const auto& [id, piece] : document->pieces) {
    EXPECT_EQ(books.GetAssembledImageData(piece.imageId).imageId, piece.imageId) << id;
    EXPECT_GT(piece.requestAmount, 0) << id;
  }

  RingBellDataContainer ringBell;
  ASSERT_TRUE(Deliver(ringBell, "RingABells", Static("RingABells")));
  for (SegmentType house : {SegmentType::MyRoom, SegmentType::MyClub, SegmentType::MaritalHouse}) {
    const auto* ranks = ringBell.GetFameRewards(house);
    ASSERT_NE(ranks, nullptr);
    ASSERT_FALSE(ranks->empty());
    EXPECT_EQ(ranks->front().Point, 0) << "rank 0 needs no points";
    // Each rank needs strictly more points than the one before, so two ranks with equal points
    // fail as well.
    for (std::size_t i = 1; i < ranks->size(); ++i) EXPECT_GT((*ranks)[i].Point, (*ranks)[i - 1].Point);
  }

  TarotDataContainer tarot;
  // Tarot cards and profiles take no delivered document here; InitAsync alone has to fill them
  // from the local files.
  ASSERT_TRUE(Await(tarot.InitAsync()));
  // An empty dictionary would let the loop below pass without checking a single card.
  ASSERT_FALSE(tarot.TarotDictById->size() == 0);
  for (const auto& [id, card] : *tarot.TarotDictById) ExpectItem(card.itemId, id);

  CharacterProfileDataContainer profile;
  ASSERT_TRUE(Await(profile.InitAsync()));
  ASSERT_FALSE(profile.PopularDatas()->empty());
  // Starts at 1 because each entry is compared with the one before it. The order matters for the
  // next check, which expects zero points to give the first entry.
  for (std::size_t i = 1; i < profile.PopularDatas()->size(); ++i) {
    EXPECT_GT((*profile.PopularDatas())[i].point, (*profile.PopularDatas())[i - 1].point) << "ascending in the file";
  }
  EXPECT_EQ(profile.GetCurrentPopularId(0.0f), profile.PopularDatas()->front().id);

  for (const auto& itemId : UiDataContainer().GetCreateCharacterStartPartItems())
    ExpectItem(itemId, "character creation");
}

TEST_F(ShippedContainerDataTest, BoardsBannersAndTravels) {
  LeaderboardDataContainer boards;
  ASSERT_TRUE(Deliver(boards, "LeaderboardPrototypes", Static("LeaderboardPrototypes")));
  // The document is delivered first and InitAsync runs after it, as for the other containers here
  // that take both. The list is read only after the two have succeeded.
  ASSERT_TRUE(Await(boards.InitAsync()));
  ASSERT_FALSE(boards.LeaderboardMasterDatas->empty());
  for (const auto& board : *boards.LeaderboardMasterDatas) {
    UnitType unit;
    // The unit is plain text in the data, so a misspelt unit shows only when it is parsed.
    EXPECT_TRUE(UnitType::TryParse(board.unit, unit)) << board.id << " has the unit " << board.unit;
    EXPECT_FALSE(board.group.empty()) << board.id;
  }

  NoticeDataContainer notice;
  ASSERT_TRUE(Deliver(notice, "Banners", Static("Banners")));
  ASSERT_TRUE(Await(notice.InitAsync()));
  EXPECT_FALSE(notice.bannerDatas()->empty());
  for (const auto& [id, banner] : *notice.storedBanners()) {
    EXPECT_EQ(id, banner.id);
    // The start has to be strictly earlier; a banner whose two times are equal fails too.
    EXPECT_LT(banner.startAt, banner.endAt) << id;
  }

  TravelDataContainer travel;
  ASSERT_TRUE(Deliver(travel, "Travels", Static("Travels")));
  const auto offer = travel.GetMapDataDictByLocationId("loc_downtown");
  // Follows the whole path from a location to its map; the next check asks for the zone by its own
  // id.
  ASSERT_NE(offer.Find("map_town01"), nullptr);
  EXPECT_TRUE(travel.IsZoneOpen("zone_town01")) << "the town warp's zone";
  EXPECT_FALSE(travel.GetMapDataDictByLocationId("loc_onsen").empty());
}

// Every board the leaderboards list in its period has its name and description in both
// languages, so that none shows its text key.
TEST_F(ShippedContainerDataTest, EveryListedBoardHasItsNameAndDescriptionInBothLanguages) {
  const boost::json::value boards = boost::json::parse(Static("LeaderboardPrototypes"));
  for (const char* language : {"English", "Thai"}) {
    // The language is the start of the file name: "Thai" leads to
    // ThaiLeaderboardLocalizationData.json.
    const std::filesystem::path table =
        LocalizationSystem::SourceTreeAssetFolder() / (std::string(language) + "LeaderboardLocalizationData.json");
    // Filled anew for each language, so a text found only in English cannot hide its absence in
    // Thai.
    std::set<std::string> keys;
    const boost::json::value entries = boost::json::parse(lv::engine::File::ReadAllText(table));
    for (const boost::json::value& entry : entries.as_array()) {
      keys.insert(std::string(entry.at("key").as_string()));
    }
    for (const auto& [id, board] : boards.as_object()) {
      // A board with a period ended, or with none, is not listed.
      const boost::json::value* end = board.as_object().if_contains("endAt");
      // Compares text, which works because the date begins with the year: "2026-12-31" sorts
      // before "2027" and is skipped, while "2027-01-01" is kept. The limit is fixed and does not
      // follow the clock. The null test has to stay ahead of the use of end.
      if (!board.as_object().contains("startAt") || end == nullptr || end->as_string() < "2027") continue;
      for (const char* suffix : {"_name", "_desc"}) {
        // The text keys are the board id with the suffix added, so rank_weekly would need
        // rank_weekly_name and rank_weekly_desc.
        EXPECT_TRUE(keys.count(std::string(id) + suffix) > 0) << language << " has no " << id << suffix;
      }
    }
  }
}

TEST_F(ShippedContainerDataTest, NpcsLooksAndDialogues) {
  // Declared before npc, which is given its address, so that it is destroyed after npc.
  ItemDataContainer items;
  ASSERT_TRUE(Deliver(items, "Categories", Static("Categories")));
  NpcDataContainer npc;
  // Set before the delivery and InitAsync, so the item container is already there when the NPC
  // records are built and their looks are asked for.
  npc.SetItemDataContainer(&items);
  ASSERT_TRUE(Deliver(npc, "Npcs", Static("Npcs")));
  ASSERT_TRUE(Await(npc.InitAsync()));
  // Equal sizes also make sure that the loop below goes through as many NPCs as the server data
  // holds.
  ASSERT_EQ(npc.NpcDatas().size(), npc.rawNpcDatas()->size()) << "every server NPC is shown";
  for (const auto& record : npc.NpcDatas()) {
    EXPECT_EQ(record->relationshipId, record->rawData.relationId) << record->id;
    // The three results are declared inside the loop, so what one NPC filled in cannot pass for
    // the look of the next.
    AvatarData avatar;
    std::shared_ptr<const CharacterSpineData> spine;
    std::string skin;
    EXPECT_TRUE(npc.TryGetCharacterAvatarData(record->id, avatar, spine, skin)) << record->id;
    for (const auto& gift : record->rawData.npcRelations) ExpectItem(gift.rewardId, record->id);
    for (const auto& liked : record->rawData.likeItems) ExpectItem(liked, record->id);
  }
  // These two are asked for by name, whether or not they are in the NPC list, and every item they
  // wear or are made of has to exist.
  for (const char* character : {"npc001_summer", "gm_guide"}) {
    AvatarData avatar;
    std::shared_ptr<const CharacterSpineData> spine;
    std::string skin;
    EXPECT_TRUE(npc.TryGetCharacterAvatarData(character, avatar, spine, skin)) << character;
    for (const auto& [subtype, itemId] : avatar.costumes) ExpectItem(itemId, character);
    for (const auto& [subtype, itemId] : avatar.appearances) ExpectItem(itemId, character);
  }

  DialogueDataContainer dialogue;
  ASSERT_TRUE(Await(dialogue.InitAsync()));
  ASSERT_FALSE(dialogue.DialogueList().empty());
  for (const auto& line : dialogue.DialogueList()) {
    // The player answers in the player's own voice; every other speaker is an NPC.
    if (line->npcId == "player") continue;
    // The speaker and the NPC where the dialogue starts are separate fields, and each has to be a
    // known NPC.
    EXPECT_NE(npc.rawNpcDatas()->Find(line->npcId), nullptr) << line->dialogueId << " is spoken by " << line->npcId;
    EXPECT_NE(npc.rawNpcDatas()->Find(line->npcStart), nullptr) << line->dialogueId << " is offered at " << line->npcStart;
  }
  WeddingDialogueDataContainer wedding;
  ASSERT_TRUE(Await(wedding.InitAsync()));
  EXPECT_FALSE(wedding.DialogueList().empty());
  TutorialDataContainer tutorial;
  ASSERT_TRUE(Await(tutorial.InitAsync()));
  EXPECT_FALSE(tutorial.tutorialMessageDict().size() == 0);
}

TEST_F(ShippedContainerDataTest, InteractionsPlantsAndRecipes) {
  InteractableObjectDataContainer container;
  // One container takes three documents and the local files, and the checks below draw on all of
  // them: plant results, recipes and minigame data.
  ASSERT_TRUE(Deliver(container, "Plants", Static("Plants")));
  ASSERT_TRUE(Deliver(container, "CraftAdvancedPrototypes", Static("CraftAdvancedPrototypes")));
  ASSERT_TRUE(Deliver(container, "Minigames", Static("Minigames")));
  ASSERT_TRUE(Await(container.InitAsync()));
  // Every function id of a shipped item that starts an interaction has its description (a gachapon
  // has its own panel; a VIP counter starts none).
  const auto prototypes = boost::json::parse(Static("ItemPrototypes"));
  for (const auto& [id, item] : prototypes.as_object()) {
    // at() throws when a member is missing, so an item without a masterItem or functionId fails
    // the test and is not passed over.
    const std::string functionId(item.at("masterItem").at("functionId").as_string());
    // rfind with start 0 tests the beginning of the text: ids that do not start with "interact-",
    // the empty one included, are skipped.
    if (functionId.rfind("interact-", 0) != 0 || functionId.find("-gachapon") != std::string::npos ||
        functionId.find("-vipshop") != std::string::npos) {
      continue;
    }
    EXPECT_NE(container.GetInteractableDataById(functionId), nullptr) << id << " uses " << functionId;
  }
  // This id starts with "minigame-", so the loop above does not cover it. The checks follow it to
  // its minigame record and its start animation, which has to be a known type with a duration
  // above zero.
  const auto fishing = container.GetInteractableDataById("minigame-fishing");
  ASSERT_NE(fishing, nullptr);
  EXPECT_EQ(fishing->MinigameData->MinigameId, "mng_fishing");
  EXPECT_NE(fishing->InteractAnimationData->StartAnimation.type, AvatarAnimationType::Unknown);
  EXPECT_GT(fishing->InteractAnimationData->StartAnimationDuration, 0);

  const auto plants = boost::json::parse(Static("Plants"));
  for (const auto& [id, plant] : plants.as_object()) {
    ExpectItem(std::string(id), "Plants");
    // Stops before the loop below dereferences the pointer. A plant in the document without
    // results gives null here and is an error in the data.
    ASSERT_NE(container.GetPlantResultDataByItemId(std::string(id)), nullptr);
    for (const auto& chance : *container.GetPlantResultDataByItemId(std::string(id)))
      ExpectItem(chance.itemId, "Plants");
  }
  const auto recipes = container.GetAdvanceCraftDatasByMachineId("fii00003__");
  // Without this check, a machine id that matches no recipe would let the loop pass with nothing
  // checked.
  ASSERT_FALSE(recipes.empty());
  for (const auto* recipe : recipes) {
    ExpectItem(recipe->itemId, "recipe");
    for (const auto& resource : recipe->resources) ExpectItem(resource.itemId, "recipe " + recipe->itemId);
  }
}

// The whole shipped master data, packed as the bundle the start-up uses, loads into the game
// database with the shipped local files, and the containers answer from it.
class ShippedDatabaseTest : public GameDatabaseFixture {
 protected:
  // Fixes the server time, so that answers which depend on it, such as the active banners, do not
  // change with the day the test runs.
  ShippedDatabaseTest() { TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2024-06-15T12:00:00+07:00")); }
  // The server time is held outside the fixture and outlives it, so it is reset for the tests that
  // follow.
  ~ShippedDatabaseTest() override { TimeUtils::ResetForTests(); }
};

TEST_F(ShippedDatabaseTest, TheShippedBundleLoadsAndTheContainersAnswerFromIt) {
  std::vector<StorageObject> bundle;
  // Turns every entry of the shipped folder into a stored object with its collection, key and
  // value. The last text is the same for all of them.
  for (const auto& entry :
       MasterdataBundle::ReadFolder(ResolveSourceTreeFolder(MasterdataBundle::SourceTreeFolder()))) {
    bundle.push_back(StorageObject{entry.collection, entry.key, entry.value, "SHIPPED"});
  }
  UseBundle(bundle);
  // The bundle has to be in place before Load reads it. The test stops if loading fails, because
  // the questions below need a filled database.
  ASSERT_TRUE(Load());
  // Loading may succeed and still raise an alert, so the alerts are checked separately.
  EXPECT_TRUE(RecordedAlerts().empty());

  GameDatabase& db = Db();
  EXPECT_FALSE(db.StickerBookDataContainer().GetReleaseAlbums().empty());
  // Rank 0 is the one that needs no points, so it has to be found for any room.
  EXPECT_NE(db.RingBellDataContainer().GetFameReward(SegmentType::MyRoom, 0), nullptr);
  EXPECT_NE(db.TarotDataContainer().GetTarotDataByTarotId("tarot_00_fool"), nullptr);
  EXPECT_FALSE(db.LeaderboardDataContainer().LeaderboardMasterDatas->empty());
  EXPECT_FALSE(db.NoticeDataContainer().GetActiveBannerGroupIds().empty());
  EXPECT_FALSE(db.TravelDataContainer().GetMapDataDictByLocationId("loc_downtown").empty());
  EXPECT_FALSE(db.DialogueDataContainer().DialogueList().empty());
  EXPECT_FALSE(db.WeddingDialogueDataContainer().DialogueList().empty());
  EXPECT_FALSE(db.TutorialDataContainer().tutorialMessageDict().size() == 0);
  // Asks for 150 points, past the start of the list, where the earlier test asks for zero.
  EXPECT_FALSE(db.CharacterProfileDataContainer().GetCurrentPopularId(150.0f).empty());
  EXPECT_FALSE(db.UiDataContainer().GetCreateCharacterStartPartItems().empty());
  ASSERT_NE(db.InteractableObjectDataContainer().GetInteractableDataById("minigame-fishing"), nullptr);
  // Reads a real number from the shipped plants, so a change of that plant's stamina cost has to
  // be made here too.
  EXPECT_EQ(db.InteractableObjectDataContainer().GetStaminaUsgeFromPlantItemId("fip00001__"), 2);

  // The NPC looks resolve their items through the database's own item container.
  AvatarData avatar;
  std::shared_ptr<const CharacterSpineData> spine;
  std::string skin;
  // Stops when the look cannot be built, since the checks below read what this call fills in.
  ASSERT_TRUE(db.NpcDataContainer().TryGetCharacterAvatarData("npc002", avatar, spine, skin));
  // Tested first because the next line dereferences what Find returns.
  ASSERT_NE(avatar.costumes.Find(ItemSubtype::hat), nullptr);
  EXPECT_EQ(*avatar.costumes.Find(ItemSubtype::hat), "cht10001__");
  // The skin inside the avatar is an item id with its colour, and is separate from the string skin
  // that the call also fills.
  EXPECT_EQ(avatar.skin, "shd00001_f2d3b3_");
}

}  // namespace
}  // namespace Lumaville::test
