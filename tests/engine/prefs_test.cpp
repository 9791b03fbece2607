/*
 * Tests the file-backed PrefsStore and the static PlayerPrefs on top of it. Each test works in its
 * own temporary data folder, so no file carries over. Persistence is shown by closing a store at
 * the end of a block and opening the same file again, and visibility by a second store on the
 * file. The last test moves the data folder and expects PlayerPrefs to follow.
 */
#include "engine/prefs.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include "engine/paths.hpp"
#include "support/temp_data_dir.hpp"

namespace lv::engine {
namespace {

// Keys that would change a statement if they were ever spliced into SQL, and other odd texts.
const std::vector<std::string> kOddKeys = {
    "plain",  "it's",   "say \"hi\"", "'; DROP TABLE prefs; --", "a%", "a_",     "",
    "  ",     "ключ",   "キー",        std::string("a\0b", 3),     "a",  "back\\slash",
    "?1",     "x' OR '1'='1"};

TEST(PrefsStore, ValuesOfEachKindSurviveReopening) {
  test::TempDataDir temp;
  const auto file = temp.Path() / "p.db";
  {
    PrefsStore store(file);
    store.SetInt("review_first_times", 1);
    store.SetFloat("volume", 0.25f);
    // The length is given because the text holds a zero byte, at which a plain C string would end
    // after "Luma".
    store.SetString("name", std::string("Luma\0ville", 10));
    // Not saved with Save(): every write is committed on its own.
  }
  PrefsStore store(file);
  EXPECT_EQ(store.GetInt("review_first_times"), 1);
  EXPECT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_EQ(store.GetString("name"), std::string("Luma\0ville", 10));
}

TEST(PrefsStore, WritesAreVisibleToAnotherConnectionAtOnce) {
  test::TempDataDir temp;
  PrefsStore writer(temp.Path() / "p.db");
  PrefsStore reader(temp.Path() / "p.db");
  writer.SetInt("k", 5);
  // The reader has now seen the key, so a value it kept for itself would show up after the delete
  // below.
  EXPECT_EQ(reader.GetInt("k"), 5);
  writer.DeleteKey("k");
  EXPECT_FALSE(reader.HasKey("k"));
}

// A missing key and a value of another kind are treated alike: the caller's default comes back, or
// 0 and the empty string if none is given. Nothing is converted between kinds.
TEST(PrefsStore, DefaultsForMissingKeysAndOtherKinds) {
  test::TempDataDir temp;
  PrefsStore store(temp.Path() / "p.db");
  EXPECT_EQ(store.GetInt("none"), 0);
  EXPECT_EQ(store.GetInt("none", -1), -1);
  EXPECT_EQ(store.GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("none", "dflt"), "dflt");
  EXPECT_EQ(store.GetString("none"), "");

  store.SetString("k", "12");
  EXPECT_EQ(store.GetInt("k", -7), -7);  // a text is not an int, even when it looks like one
  EXPECT_EQ(store.GetFloat("k", -7.f), -7.f);
  store.SetInt("k", 12);  // setting again replaces value and kind
  EXPECT_EQ(store.GetInt("k"), 12);
  EXPECT_EQ(store.GetString("k", "x"), "x");
  EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
}

TEST(PrefsStore, NumbersKeepEveryBit) {
  test::TempDataDir temp;
  const auto file = temp.Path() / "p.db";
  const std::vector<std::int32_t> ints = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()};
  // Values that a detour through text or rounding could change: negative zero, the smallest
  // subnormal, the largest float, the infinities and NaN.
  const std::vector<float> floats = {0.0f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), 0.1f,
                                     std::numeric_limits<float>::quiet_NaN()};
  {
    PrefsStore store(file);
    for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
  }
  PrefsStore store(file);
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("i" + std::to_string(i)), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const float got = store.GetFloat("f" + std::to_string(i));
    // NaN never equals itself, and only its being NaN is asked for, not its exact bits.
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      // Compared as bits because -0.0f == 0.0f would hide a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i])) << i;
    }
  }
}

TEST(PrefsStore, KeysAreDataNeverSql) {
  test::TempDataDir temp;
  PrefsStore store(temp.Path() / "p.db");
  // All keys are written before the first is read, so two keys that fell together would show the
  // later index. If "a\0b" (10) were cut at its zero byte, "a" (11) would overwrite it.
  for (std::size_t i = 0; i < kOddKeys.size(); ++i) store.SetInt(kOddKeys[i], static_cast<int>(i));
  for (std::size_t i = 0; i < kOddKeys.size(); ++i) {
    EXPECT_TRUE(store.HasKey(kOddKeys[i])) << i;
    EXPECT_EQ(store.GetInt(kOddKeys[i], -1), static_cast<int>(i)) << i;  // each its own row
  }
  EXPECT_FALSE(store.HasKey("A"));  // keys are exact: no case folding, no patterns
  // As a pattern, "a%" or "a_" would match this text.
  EXPECT_FALSE(store.HasKey("ab"));
  // Taken as a pattern, this would delete "a_" and "a" as well.
  store.DeleteKey("a%");
  EXPECT_FALSE(store.HasKey("a%"));
  EXPECT_TRUE(store.HasKey("a_"));
  EXPECT_TRUE(store.HasKey("a"));
}

TEST(PrefsStore, DeleteKeyAndDeleteAll) {
  test::TempDataDir temp;
  const auto file = temp.Path() / "p.db";
  {
    PrefsStore store(file);
    store.SetInt("a", 1);
    store.SetString("b", "2");
    store.DeleteKey("a");
    // Deleting a key that does not exist is no error.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    // Written after DeleteAll, to show that the store stays usable and that the wipe does not
    // reach later values.
    store.SetInt("c", 3);
  }
  PrefsStore store(file);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c"), 3);
}

TEST(PrefsStore, FileThatIsNotAStoreIsAnError) {
  test::TempDataDir temp;
  const auto file = temp.Path() / "p.db";
  std::ofstream(file) << "this is not an SQLite database, just some text long enough to be read";
  try {
    PrefsStore store(file);
    // Reached only if the constructor accepts the file.
    FAIL();
  } catch (const PrefsError& e) {
    // The message has to name the file, so that a user can tell which one is broken.
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

TEST(PrefsStore, ConcurrentWritersAndReaders) {
  test::TempDataDir temp;
  PrefsStore store(temp.Path() / "p.db");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 25; ++i) {
        const std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
        store.SetInt(key, i);
        // All four threads fight over this key, while the other keys belong to one thread each and
        // must read back exactly.
        store.SetInt("shared", t);
        EXPECT_EQ(store.GetInt(key, -1), i);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(store.GetInt("t" + std::to_string(t) + "_24", -1), 24);
  // Which thread wrote last is open, so any of their numbers will do; -1 would mean that the value
  // was lost.
  EXPECT_GE(store.GetInt("shared", -1), 0);
}

TEST(PlayerPrefs, LivesInTheDataFolderAndFollowsIt) {
  test::TempDataDir first;
  PlayerPrefs::SetInt("review_first_times", 1);
  PlayerPrefs::Save();
  EXPECT_TRUE(std::filesystem::exists(first.Path() / PlayerPrefs::kFileName));
  EXPECT_EQ(PlayerPrefs::GetInt("review_first_times"), 1);

  test::TempDataDir second;  // another folder: another store
  EXPECT_FALSE(PlayerPrefs::HasKey("review_first_times"));
  PlayerPrefs::SetString("s", "v");
  // Going back to the first folder finds its values again, without those of the second.
  SetDataDirectory(first.Path());
  EXPECT_EQ(PlayerPrefs::GetInt("review_first_times"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("s"));
  // Empties only the store of the current folder; the value in the second one must survive.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("review_first_times"));
  SetDataDirectory(second.Path());
  EXPECT_EQ(PlayerPrefs::GetString("s"), "v");
}

}  // namespace
}  // namespace lv::engine
