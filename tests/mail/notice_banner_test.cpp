// The notice banners over a loopback host: the cards of a group in the container's order with the
// display conditions, web pictures downloaded once and kept as raw pixel data under plain file
// names, the cache read back, refused when it does not match its sizes and pruned to the banners
// that have not ended, labels by their method, and an imageUrl that is not Base64 neither
// downloaded nor cached.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/base64.hpp"
#include "base/date_time.hpp"
#include "core/time_utils.hpp"
#include "data/base_data_container.hpp"
#include "data/game_database.hpp"
#include "data/notice_data_container.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/png.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/texture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "mail/banner_card.hpp"
#include "mail/mail_town.hpp"
#include "mail/notice_banner_module.hpp"
#include "mail/notice_banner_panel.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "core/web_picture_cache.hpp"
#include "services/content/local_content_host.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville {
namespace {

// One row of the banner table for LoadBanners(). The defaults give a banner that runs at the
// fixture's clock, is open to all genders and has no label. The tests fill it by position, so the
// field order matters: startAt stands last, and a test that sets it must also spell out endAt,
// gender and label before it.
struct Banner {
  std::string id;
  std::string group;
  std::string imageUrl;
  std::string endAt = "2099-12-31T23:59:59+07:00";
  std::string gender = "all";
  // Goes into the table without quotes around it, so it has to be a complete JSON object and not
  // just a text.
  std::string label = R"({"value": 0, "fontSize": 0, "positions": "", "parameters": ""})";
  std::string startAt = "2026-01-01T00:00:00+07:00";
};

// Each test gets its own temporary data directory with a picture host on a folder inside it. A
// test normally calls LoadBanners() first, then Show() for a group, and then looks at the cards in
// `module`. Show() can be called again within a test, and the cache files and size keys stay
// between the calls.
class NoticeBannerTest : public lv::test::TaskFixture {
 protected:
  NoticeBannerTest() {
    // The scene manager and the save store sit in optionals so that TearDown() can end them at a
    // chosen point, before the base fixture's own TearDown(). Plain members would live on until
    // the destructor.
    scenes.emplace(loop_);
    saveStore.emplace(dataDir.Path());
    // The moment lies between the default startAt (January 2026) and endAt (end of 2099), so a
    // banner with default dates is active.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-06-01T12:00:00+07:00"));
    std::filesystem::create_directories(hostFolder / "banners");
    WritePicture("banners/a.png", 3, 2);
    WritePicture("banners/b.png", 4, 4);
    host = std::make_unique<lv::services::content::LocalContentHost>(hostFolder);
    strip = lv::engine::GameObject::Create("Strip");
    strip->AddComponent<lv::engine::RectTransform>();
    // The cards are made below this transform, which lets a test count them as the strip's
    // children.
    module.content = strip->transform();
  }
  // Takes things down from the users to what they use: the cards go while their strip still
  // exists, then the host, then the static game state, and the scenes and the save store after
  // that. The resets matter because that state is shared by the whole process and would reach the
  // next test.
  void TearDown() override {
    module.ClearAll();
    lv::engine::Object::DestroyImmediate(strip.Get());
    host.reset();
    GameDatabase::ResetForTests();
    TimeUtils::ResetForTests();
    PlayerData::ResetForTests();
    scenes.reset();
    saveStore.reset();
    TaskFixture::TearDown();
  }

  // Writes a four-channel PNG whose neighbouring bytes differ: the first pixel is 1, 8, 15, 22,
  // and the values wrap at 256 (byte 36 is 253, byte 37 is 4). A mix-up of channels or rows
  // therefore changes the pixels, which a picture of one colour would hide.
  void WritePicture(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
    lv::engine::File::WriteAllBytes(hostFolder / path, lv::engine::Png::Encode(width, height, 4, pixels));
  }
  // The Base64 of an address on the host.
  std::string Web(const std::string& path) const { return lv::Base64Encode(std::string_view(host->BaseUrl() + path)); }

  // Builds one JSON object keyed by banner id and feeds it to the container as if it had been
  // fetched. The fields are pasted in without escaping, so they must not contain quotes or
  // backslashes.
  void LoadBanners(const std::vector<Banner>& banners) {
    std::string json = "{";
    for (const Banner& b : banners) {
      // The text starts as "{", one character long, so the comma is left out before the first
      // banner only.
      if (json.size() > 1) json += ",";
      json += "\"" + b.id + R"(": {"id": ")" + b.id + R"(", "name": "Name of )" + b.id + R"(", "startAt": ")" + b.startAt +
              R"(", "endAt": ")" + b.endAt + R"(", "link": "", "imageUrl": ")" + b.imageUrl +
              R"(", "bannerPath": "", "groupId": ")" + b.group + R"(", "conditionMethod": 0, "conditionKey": "", "gender": ")" +
              b.gender + R"(", "bannerDynamicLabel": )" + b.label + "}";
    }
    json += "}";
    NoticeDataContainer& notices = GameDatabase::Instance().NoticeDataContainer();
    StorageRequestList requests;
    notices.AddStaticStorageObjects(requests);
    for (const auto& request : requests) {
      request->SetValue(json, "v1");
      // The container is filled only if the conversion succeeded, and InitAsync() below runs after
      // every request has been through both steps.
      ASSERT_TRUE(request->ConvertJson() && request->InitializeContainer());
    }
    ASSERT_TRUE(RunUntilCompleted(notices.InitAsync()));
  }

  // The cards of the group, every picture's loading ended.
  bool Show(const std::string& group, std::function<void()> onFirst = nullptr) {
    // Removes the previous cards first, so the wait below and CardOf() see only this showing, even
    // when the same group is shown twice.
    module.ClearAll();
    std::optional<std::vector<std::string>> groups(std::vector<std::string>{group});
    auto task = module.InitBanners(std::move(groups), nullptr, 0, nullptr, std::move(onFirst));
    if (!RunUntilCompleted(task)) return false;
    const bool made = task.GetResult();
    // The downloads answer on the host's thread.
    const bool loaded = TickUntilReal([this] {
      for (const auto& card : module.banners) {
        // A card holds up the wait only while it has a cancellation and has not ended. Empty
        // references and cards without a cancellation are passed over.
        if (card.Get() != nullptr && card.Get()->cancellation && !Ended(*card.Get())) return false;
      }
      return true;
    });
    return made && loaded;
  }
  // An enabled raw image counts as an end even if PictureShown() is false, so the wait does not
  // insist on a picture having arrived.
  static bool Ended(const BannerCard& card) {
    const auto* raw = card.rawImage.Get();
    return card.PictureShown() || (raw != nullptr && raw->enabled());
  }
  // Gives null for a missing card or raw image as well as for a missing texture. The shared
  // pointer keeps the texture alive after the next Show() has cleared its card.
  static std::shared_ptr<lv::engine::Texture> Picture(const BannerCard* card) {
    return card != nullptr && card->rawImage.Get() != nullptr ? card->rawImage.Get()->textureObject() : nullptr;
  }

  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  std::optional<lv::engine::SceneManager> scenes;
  // Reads dataDir, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  std::filesystem::path hostFolder = dataDir.Path() / "host";
  std::unique_ptr<lv::services::content::LocalContentHost> host;
  lv::engine::Ref<lv::engine::GameObject> strip;
  NoticeBannerModule module;
};

TEST_F(NoticeBannerTest, TheCacheNameIsAPlainNameAndNonBase64HasNone) {
  struct Case {
    std::string base64;
    std::optional<std::string> name;
  };
  // Standard Base64 uses "+" and "/", and a "/" would split a file name into folders, so both are
  // exchanged. "." and "_" are outside that alphabet, which is why the picture name and the
  // relative path get no name; the empty text gets none either.
  const Case cases[] = {
      {"aHR0cDovL2EvYj8+Pz4=", "aHR0cDovL2EvYj8-Pz4="},  // "+" -> "-"
      {"aHR0cDovL2xvY2FsaG9zdC8/Pz8/", "aHR0cDovL2xvY2FsaG9zdC8_Pz8_"},  // "/" -> "_"
      {"banner_welcome.png", std::nullopt},
      {"../../etc/passwd", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WebPictureCache::PlainFileName(c.base64), c.name) << c.base64;
    if (c.name) {
      EXPECT_EQ(c.name->find('/'), std::string::npos);
      // The two parents agree when the folder's path ends in a separator: "a/b/" has the parent
      // "a/b", just like "a/b/name".
      EXPECT_EQ(BannerCard::CacheFile(c.base64)->parent_path(), BannerCard::CacheFolder().parent_path());
    }
  }
}

// The showings build on each other and cannot be reordered: the first fills the cache, the second
// reads it, the third meets a missing key and the fourth a damaged file. The picture's width tells
// the source, 3 for the old cached file and 8 for a new download.
TEST_F(NoticeBannerTest, AWebPictureIsDownloadedOnceAndReadBackFromItsRawFile) {
  const std::string url = Web("banners/a.png");
  LoadBanners({{"b1", "g1", url}});
  ASSERT_TRUE(Show("g1"));
  BannerCard* card = module.CardOf("b1");
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->PictureShown());
  const auto shown = std::dynamic_pointer_cast<lv::engine::Texture2D>(Picture(card));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width(), 3);
  ASSERT_NE(card->rawFitter.Get(), nullptr);
  EXPECT_EQ(card->rawFitter->aspectMode(), lv::engine::ui::AspectRatioFitter::AspectMode::FitInParent);
  // 3 wide by 2 high gives 1.5.
  EXPECT_FLOAT_EQ(card->rawFitter->aspectRatio(), 1.5f);
  EXPECT_FALSE(card->contentImage.Get()->gameObject()->activeSelf());

  // The file holds the pixels as A, R, G, B; the sizes are under the text's keys.
  const std::filesystem::path file = *BannerCard::CacheFile(url);
  ASSERT_TRUE(lv::engine::File::Exists(file));
  // 24 bytes are the bare pixels with no header, so the file alone cannot tell 3 x 2 from 2 x 3.
  // That is why the sizes are saved beside it.
  EXPECT_EQ(lv::engine::File::ReadAllBytes(file).size(), 3u * 2u * 4u);
  EXPECT_FLOAT_EQ(LocalSaveManager::Instance().LoadFloat(url + "_size_w"), 3);
  EXPECT_FLOAT_EQ(LocalSaveManager::Instance().LoadFloat(url + "_size_h"), 2);
  const std::vector<lv::engine::Color32> pixels = shown->GetPixels32();

  // The host's picture changes: the next showing still builds it from the file.
  WritePicture("banners/a.png", 8, 8);
  ASSERT_TRUE(Show("g1"));
  const auto again = std::dynamic_pointer_cast<lv::engine::Texture2D>(Picture(module.CardOf("b1")));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width(), 3);
  EXPECT_EQ(again->format(), lv::engine::TextureFormat::ARGB32);
  EXPECT_EQ(again->mipmapCount(), 1);
  // Equal pixels show that the A, R, G, B order of the file is undone on reading.
  EXPECT_EQ(again->GetPixels32(), pixels);

  // Without its size keys the file is not trusted: downloaded and cached again.
  LocalSaveManager::Instance().DeleteKey(url + "_size_w");
  ASSERT_TRUE(Show("g1"));
  EXPECT_EQ(Picture(module.CardOf("b1"))->width(), 8);
  EXPECT_FLOAT_EQ(LocalSaveManager::Instance().LoadFloat(url + "_size_w"), 8);

  // A file that does not match its sizes is reported and replaced by a new download.
  lv::engine::File::WriteAllBytes(file, lv::Bytes(10, 1));
  lv::test::LogCapture log;
  ASSERT_TRUE(Show("g1"));
  EXPECT_TRUE(log.Contains("Cannot load cache image: "));
  EXPECT_TRUE(log.Contains(" / w:8 h:8"));
  EXPECT_EQ(Picture(module.CardOf("b1"))->width(), 8);
  EXPECT_EQ(lv::engine::File::ReadAllBytes(file).size(), 8u * 8u * 4u);
}

// A pager's card fits its picture inside the card, and again when the card is resized after the
// picture came (a page placed by its row's layout only after a panel opened between two frames).
TEST_F(NoticeBannerTest, APageCardsPictureKeepsItsShapeWhenTheCardIsResizedAfterIt) {
  // The card is made directly on the strip and loaded without the module or the banner table, so
  // only the fitting is under test.
  auto* page = strip->GetComponent<lv::engine::RectTransform>();
  page->SetSizeDelta({300, 100});
  BannerCard* card = BannerCard::Create(page, "b1");
  card->fitsPicture = true;
  auto loading = BannerCard::LoadImage(lv::engine::Ref<BannerCard>(card), "", Web("banners/a.png"));
  ASSERT_TRUE(TickUntilReal([&loading] { return loading.IsCompleted(); }));
  ASSERT_TRUE(loading.GetResult().first);
  const lv::engine::RectTransform* picture = card->rawImage->rectTransform();
  // The scale is the smaller of 300 / 3 = 100 and 100 / 2 = 50, so the height limits the picture:
  // 150 x 100.
  EXPECT_EQ(picture->rect().size(), lv::engine::Vector2(150, 100)) << "3 x 2 inside 300 x 100";

  // Now the width limits: 150 / 3 = 50 against 300 / 2 = 150. The result is the same 150 x 100, so
  // this step alone could not tell a new fit from none; the 600 x 600 step, with scale 200, does.
  page->SetSizeDelta({150, 300});
  Tick();
  EXPECT_EQ(picture->rect().size(), lv::engine::Vector2(150, 100)) << "3 x 2 inside 150 x 300";
  page->SetSizeDelta({600, 600});
  Tick();
  EXPECT_EQ(picture->rect().size(), lv::engine::Vector2(600, 400)) << "3 x 2 inside 600 x 600";
}

TEST_F(NoticeBannerTest, AnAddressThatIsNotBase64IsNeitherDownloadedNorCached) {
  // One address that is not Base64 and one that is empty: both cards are still made, but neither
  // gets a picture.
  LoadBanners({{"bad", "g1", "../outside.png"}, {"none", "g1", ""}});
  int firstPictures = 0;
  lv::test::LogCapture log;
  ASSERT_TRUE(Show("g1", [&firstPictures] { ++firstPictures; }));
  ASSERT_EQ(module.banners.size(), 2u);
  for (const char* id : {"bad", "none"}) {
    const BannerCard* card = module.CardOf(id);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->PictureShown()) << id;
    EXPECT_EQ(Picture(card), nullptr) << id;
  }
  // The callback runs once for the showing and not once for each card, and a failed loading sets
  // it off too. Whoever waits for the first picture is not left waiting.
  EXPECT_EQ(firstPictures, 1) << "the first card's loading ended, without a picture";
  EXPECT_TRUE(log.Contains("is not Base64; it is not downloaded"));
  EXPECT_TRUE(log.Contains("cannot find image! "));
  EXPECT_FALSE(std::filesystem::exists(BannerCard::CacheFolder())) << "nothing was cached";
  // The ".." in the address, if used as a path from a folder directly inside the data directory,
  // would end up here.
  EXPECT_FALSE(std::filesystem::exists(dataDir.Path() / "outside.png"));
}

TEST_F(NoticeBannerTest, TheGenderRuleSkipsACardAndTheFirstPictureGoesWithTheFirstCard) {
  LoadBanners({{"b1", "g1", Web("banners/a.png"), "2099-12-31T23:59:59+07:00", "all", Banner{}.label, "2026-03-01T00:00:00+07:00"},
               {"b2", "g1", Web("banners/b.png"), "2099-12-31T23:59:59+07:00", "female", Banner{}.label, "2026-02-01T00:00:00+07:00"},
               {"b3", "g1", Web("banners/b.png"), "2099-12-31T23:59:59+07:00", "all", Banner{}.label, "2026-01-01T00:00:00+07:00"},
               {"other", "g2", Web("banners/a.png")}});
  // With no avatar data the player matches neither gender, so the banner for "female" is left out
  // while those for "all" stay.
  PlayerData::PlayerInfo.AvatarData.reset();  // a player of no known gender
  int firstPictures = 0;
  ASSERT_TRUE(Show("g1", [&firstPictures] { ++firstPictures; }));
  EXPECT_EQ(module.shownBannerIds, (std::vector<std::string>{"b1", "b3"}));
  EXPECT_EQ(firstPictures, 1);
  // The skipped banner has no card at all, not a hidden one.
  EXPECT_EQ(strip->transform()->childCount(), 2);
  EXPECT_EQ(module.CardOf("b1")->label.Get()->text(), "") << "a label of method None is empty";
}

TEST_F(NoticeBannerTest, LabelsFollowTheirMethodAndAnchors) {
  // The four positions are anchors: the first number arrives as anchorMin.x and the fourth as
  // anchorMax.y. The second banner has a method number that is not known, together with a valid
  // text key, so its empty label comes from the method and not from the key.
  LoadBanners({{"loc", "g1", Web("banners/a.png"), "2099-12-31T23:59:59+07:00", "all",
                R"({"value": 3, "fontSize": 30, "positions": "0.1,0.2,0.9,0.8", "parameters": "banner_club_title"})"},
               {"zero", "g1", Web("banners/b.png"), "2099-12-31T23:59:59+07:00", "all",
                R"({"value": 9, "fontSize": 0, "positions": "0,0,0,0", "parameters": "banner_club_title"})"}});
  ASSERT_TRUE(Show("g1"));
  const lv::engine::ui::Text* localized = module.CardOf("loc")->label.Get();
  EXPECT_EQ(localized->text(), LocalizationSystem::GetText("banner_club_title"));
  EXPECT_FLOAT_EQ(localized->fontSize(), 30);
  const auto* rect = localized->GetComponent<lv::engine::RectTransform>();
  EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.1f);
  EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.8f);
  EXPECT_EQ(rect->parent(), module.CardOf("loc")->rawImage.Get()->transform()) << "drawn over the picture";
  const lv::engine::ui::Text* unknown = module.CardOf("zero")->label.Get();
  EXPECT_EQ(unknown->text(), "") << "an unknown method gives an empty label";
  const auto* untouched = unknown->GetComponent<lv::engine::RectTransform>();
  EXPECT_FLOAT_EQ(untouched->anchorMin().x, 0);
  // Had the zeros been applied, anchorMax.x would be 0 and the label would shrink to a point.
  EXPECT_FLOAT_EQ(untouched->anchorMax().x, 1) << "four zeros leave the anchors as they are";
  // The words stand on a dark band of their own rectangle, just under them; a card without words
  // keeps its picture bare.
  const lv::engine::Transform* band = rect->parent()->Find(BannerCard::kLabelBackingName);
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->gameObject()->activeSelf());
  const auto* bandRect = dynamic_cast<const lv::engine::RectTransform*>(band);
  EXPECT_EQ(bandRect->anchorMin(), rect->anchorMin());
  EXPECT_EQ(bandRect->anchorMax(), rect->anchorMax());
  EXPECT_EQ(band->GetSiblingIndex() + 1, rect->GetSiblingIndex()) << "drawn under the words";
  EXPECT_EQ(localized->color(), lv::engine::Color::white());
  const lv::engine::Transform* noBand = untouched->parent()->Find(BannerCard::kLabelBackingName);
  ASSERT_NE(noBand, nullptr);
  // The band exists under each of these labels and is only switched off when there are no words,
  // so code looking for it must check its active state and not just its presence.
  EXPECT_FALSE(noBand->gameObject()->activeSelf());
}

TEST_F(NoticeBannerTest, TheCacheKeepsOnlyThePicturesOfBannersThatHaveNotEnded) {
  const std::string early = Web("banners/a.png");
  const std::string late = Web("banners/b.png");
  LoadBanners({{"ends", "g1", early, "2026-06-10T00:00:00+07:00"}, {"stays", "g2", late}});
  // Each group is shown once to bring its picture and size keys into the cache. Showing the second
  // group clears the first one's cards but not its file.
  ASSERT_TRUE(Show("g1"));
  ASSERT_TRUE(Show("g2"));
  const std::filesystem::path earlyFile = *BannerCard::CacheFile(early);
  const std::filesystem::path lateFile = *BannerCard::CacheFile(late);
  // A file no banner names.
  lv::engine::File::WriteAllBytes(BannerCard::CacheFolder() / "stray", lv::Bytes(4, 0));
  // On 1 June both banners still run, so only the stray file goes. The first banner's picture
  // stays although its group is no longer on show.
  NoticeBannerPanel::ClearBannerCaches();
  EXPECT_TRUE(lv::engine::File::Exists(earlyFile));
  EXPECT_TRUE(lv::engine::File::Exists(lateFile));
  EXPECT_FALSE(lv::engine::File::Exists(BannerCard::CacheFolder() / "stray"));

  // The first banner ends: its picture and its two size keys go; the other group's stays.
  TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-06-11T12:00:00+07:00"));
  // The clock has passed the end on 10 June. The container is set up again before the pruning, so
  // that the pruning works from banners judged by the new time.
  ASSERT_TRUE(RunUntilCompleted(GameDatabase::Instance().NoticeDataContainer().ReInitializeAsync()));
  NoticeBannerPanel::ClearBannerCaches();
  EXPECT_FALSE(lv::engine::File::Exists(earlyFile));
  EXPECT_FALSE(LocalSaveManager::Instance().HasKey(early + "_size_w"));
  EXPECT_FALSE(LocalSaveManager::Instance().HasKey(early + "_size_h"));
  EXPECT_TRUE(lv::engine::File::Exists(lateFile));
  EXPECT_TRUE(LocalSaveManager::Instance().HasKey(late + "_size_w"));
}

// A banner on a store condition asks the store's answers the mail was handed; without them it stays
// hidden.
TEST(NoticeBannerStoreTest, AStoreConditionShowsTheBannerOnlyByTheStoresAnswer) {
  using Condition = RawBannerData::eDisplayCondition;
  // Static so that the lambdas below can write to it without a capture; only lambdas without
  // captures convert to the plain function pointers the store takes.
  static std::string asked;
  const auto yes = [](std::string_view id) {
    asked = std::string(id);
    return true;
  };
  const auto no = [](std::string_view id) {
    asked = std::string(id);
    return false;
  };
  struct Case {
    const char* what;
    Condition condition;
    BannerStore store;
    bool shown;
  };
  // The open and closed cases put opposite answers into the first two slots, so a condition that
  // asked the wrong function would get the wrong result. The unary plus turns each lambda into a
  // function pointer.
  const Case cases[] = {
      {"no condition, no store", Condition::None, {}, true},
      {"a step without the store", Condition::CheckIapStepAvailable, {}, false},
      {"a package without the store", Condition::CheckIapAvailable, {}, false},
      {"an open step", Condition::CheckIapStepAvailable, {+yes, +no, nullptr}, true},
      {"a closed step", Condition::CheckIapStepAvailable, {+no, +yes, nullptr}, false},
      {"a shown package", Condition::CheckIapAvailable, {+no, +yes, nullptr}, true},
      {"a hidden package", Condition::CheckIapAvailable, {+yes, +no, nullptr}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MailTown::Own().bannerStore = c.store;
    RawBannerData banner;
    // Open to all genders, so that the store condition alone decides and no player data is needed.
    banner.gender = Gender::all;
    banner.conditionMethod = c.condition;
    banner.conditionKey = "pack_starter";
    // Emptied for each case, or the id left by the case before would satisfy the check below.
    asked.clear();
    EXPECT_EQ(NoticeBannerModule::CheckDisplayCondition(banner), c.shown);
    // Without a condition nothing is asked, and without a store there is nobody to ask. Looking at
    // stepAvailable is enough here because the cases fill both of the first two functions or
    // neither.
    if (c.condition != Condition::None && c.store.stepAvailable != nullptr) {
      EXPECT_EQ(asked, "pack_starter");
    }
  }
  // The store belongs to the shared MailTown and this test has no fixture to reset it, so it is
  // emptied by hand for the tests that follow.
  MailTown::Own().bannerStore = BannerStore();
  EXPECT_EQ(MailTown::Own().bannerStore.ProductCost("pack_starter"), "") << "no cost text without the store";
}

}  // namespace
}  // namespace Lumaville
