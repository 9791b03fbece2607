/*
 * Exercises a key-value store that keeps strings, ints, floats and bools as sealed rows of a
 * SQLite file, opened with a password, a salt and an iteration count. The tests reach the file in
 * two ways: through EncryptedPrefs as a caller would, and through plain SQLite or file reads on
 * the same path, which show what is really on disk or damage it. Opening with other settings
 * succeeds with a warning and finds no values until DeleteAll gives the file to those settings.
 * Log captures check both that problems are reported and that values stay out of the messages.
 */
#include "engine/encrypted_prefs.hpp"

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

#include "base/crypto.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"

namespace lv::engine {
namespace {

// A low count keeps the tests quick; the default is tested once on its own.
constexpr std::uint32_t kIterations = 1000;
constexpr const char* kPassword = "PelkaRoun";
constexpr const char* kSalt = "TorvaMilden";

// GoogleTest builds a new fixture object for each test, so every test has its own temp_. Within a
// test all stores and raw connections share File(), which is what lets one see the work of
// another.
class EncryptedPrefsTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return temp_.Path() / "secure.db"; }
  // Each call makes a separate store on the same file, and several may be open at once. A store
  // used as a temporary, as in Open()->SetInt(...), is closed at the end of that statement. The
  // default arguments let a test change one setting and keep the rest.
  std::unique_ptr<EncryptedPrefs> Open(const char* password = kPassword, const char* salt = kSalt,
                                       std::uint32_t iterations = kIterations) const {
    return std::make_unique<EncryptedPrefs>(File(), password, salt, iterations);
  }
  // Every value row's sealed bytes, in a stable order.
  std::vector<std::vector<std::uint8_t>> Rows() const {
    // A read-only connection cannot alter the file being inspected. The ordering by id makes two
    // snapshots compare equal when no row has changed.
    SQLite::Database db(File(), SQLite::OPEN_READONLY);
    SQLite::Statement all(db, "SELECT value FROM entries ORDER BY id");
    std::vector<std::vector<std::uint8_t>> rows;
    while (all.executeStep()) {
      // The blob pointer belongs to SQLite and is valid only until the next step, so the bytes are
      // copied into the vector before the loop goes on.
      const auto* p = static_cast<const std::uint8_t*>(all.getColumn(0).getBlob());
      rows.emplace_back(p, p + all.getColumn(0).getBytes());
    }
    return rows;
  }
  // Runs an UPDATE on the store's file behind its back.
  void Exec(const std::string& sql) const {
    SQLite::Database db(File(), SQLite::OPEN_READWRITE);
    db.exec(sql);
  }
  std::string AllFileBytes() const {
    std::string all;
    // Recent commits can still sit in the -wal file instead of the main one, so a search of the
    // main file alone could miss them. A suffix with no file gives a stream that fails to open and
    // adds no bytes.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::ifstream in(File().string() + suffix, std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
  }

  // Store objects local to a test body are destroyed before this member, so they have closed the
  // file by the time the folder object goes away.
  test::TempDataDir temp_;
};

TEST_F(EncryptedPrefsTest, EveryKindRoundTripsAndSurvivesReopening) {
  {
    // The inner scope destroys this store before the next Open, so the reads below come from the
    // file and not from anything the first object kept in memory.
    auto prefs = Open();
    prefs->SetString("nakama.auth", "token-value");
    prefs->SetString("empty", "");
    // The explicit length of 4 keeps the zero byte and what follows it; a plain C string would end
    // after "a".
    prefs->SetString("binary", std::string("a\0b\xFF", 4));
    prefs->SetInt("skip_tutorial", 1);
    prefs->SetInt("min", std::numeric_limits<std::int32_t>::min());
    prefs->SetFloat("banner_size_w", 512.5f);
    prefs->SetBool("accepted", true);
    prefs->SetBool("declined", false);
  }
  auto prefs = Open();
  EXPECT_TRUE(prefs->SettingsMatch());
  EXPECT_EQ(prefs->GetString("nakama.auth"), "token-value");
  EXPECT_EQ(prefs->GetString("empty"), "");
  EXPECT_EQ(prefs->GetString("binary"), std::string("a\0b\xFF", 4));
  EXPECT_EQ(prefs->GetInt("skip_tutorial"), 1);
  EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(prefs->GetFloat("banner_size_w"), 512.5f);
  EXPECT_EQ(prefs->GetBool("accepted"), true);
  EXPECT_EQ(prefs->GetBool("declined"), false);

  EXPECT_EQ(prefs->Get<std::string>("nakama.auth", "none"), "token-value");
  EXPECT_EQ(prefs->Get<std::string>("absent", "none"), "none");
  EXPECT_EQ(prefs->Get<std::int32_t>("skip_tutorial", -1), 1);
  EXPECT_EQ(prefs->Get<std::int32_t>("absent", 0), 0);
  EXPECT_EQ(prefs->Get<float>("absent", -1.0f), -1.0f);
  // The fallback is for missing values, not for false ones: a stored false must win over a
  // fallback of true.
  EXPECT_EQ(prefs->Get<bool>("declined", true), false);
  EXPECT_FALSE(prefs->GetString("absent").has_value());
  EXPECT_FALSE(prefs->HasKey("absent"));
  // A stored empty string counts as present, which separates it from an absent key.
  EXPECT_TRUE(prefs->HasKey("empty"));
}

TEST_F(EncryptedPrefsTest, FloatsKeepEveryBit) {
  const std::vector<float> floats = {-0.0f, 1e-45f, std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(), 0.1f,
                                     std::numeric_limits<float>::quiet_NaN()};
  auto prefs = Open();
  for (std::size_t i = 0; i < floats.size(); ++i) prefs->SetFloat(std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const auto got = prefs->GetFloat(std::to_string(i));
    ASSERT_TRUE(got.has_value());
    // Bits are compared because float equality would fail for NaN, which is unequal to itself, and
    // would accept 0.0 in place of -0.0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*got), std::bit_cast<std::uint32_t>(floats[i])) << i;
  }
}

TEST_F(EncryptedPrefsTest, NeitherKeysNorValuesAreReadableOnDisk) {
  auto prefs = Open();
  prefs->SetString("firebase.uId", "user-4f1c9a-uid");
  // All four bytes of this int are 0x5A, the letter Z, so an unsealed value would show up as the
  // "ZZZZ" searched for below in either byte order.
  prefs->SetInt("QuestFloatPanel.previousIsShowPanel", 0x5A5A5A5A);
  // The store is still open here, so the bytes are taken while its side files can exist; SQLite
  // normally folds in and removes the -wal file when the last connection closes.
  const std::string disk = AllFileBytes();
  ASSERT_FALSE(disk.empty());
  for (const std::string secret : {"firebase.uId", "user-4f1c9a-uid", "QuestFloatPanel", "ZZZZ",
                                   kPassword, kSalt}) {
    EXPECT_EQ(disk.find(secret), std::string::npos) << secret;
  }
  EXPECT_EQ(std::filesystem::status(File()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(EncryptedPrefsTest, OtherSettingsReadNothingAndSayItOnce) {
  Open()->SetString("nakama.auth", "token-value");
  struct Case {
    const char* password;
    const char* salt;
    std::uint32_t iterations;
  };
  // Each case is a near miss in one setting: the case of two letters, the last letter of the salt,
  // or one more iteration. All three settings must therefore take part in the match.
  for (const Case& c : {Case{"pelkaroun", kSalt, kIterations}, Case{kPassword, "TorvaMildem", kIterations},
                        Case{kPassword, kSalt, kIterations + 1}}) {
    SCOPED_TRACE(c.password);
    test::LogCapture log;
    // The capture above has to exist before this call, since the warning is expected before any
    // value is read.
    auto prefs = Open(c.password, c.salt, c.iterations);
    EXPECT_FALSE(prefs->SettingsMatch());
    EXPECT_EQ(log.CountOf(LogType::Warning), 1);
    EXPECT_EQ(log.Count("were written with other settings"), 1);
    EXPECT_FALSE(prefs->HasKey("nakama.auth"));
    EXPECT_FALSE(prefs->GetString("nakama.auth").has_value());
    EXPECT_EQ(prefs->Get<std::string>("nakama.auth", "none"), "none");
    for (const auto& line : log.Lines()) {  // nothing secret in the log
      for (const char* secret : {kPassword, kSalt, "token-value", c.password, c.salt}) {
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
      }
    }
  }
  // The right settings still read everything: the other openings destroyed nothing.
  test::LogCapture log;
  auto prefs = Open();
  EXPECT_TRUE(prefs->SettingsMatch());
  EXPECT_EQ(prefs->GetString("nakama.auth"), "token-value");
  EXPECT_EQ(log.Lines().size(), 0U);
}

TEST_F(EncryptedPrefsTest, DeleteAllHandsTheFileToTheNewSettings) {
  Open()->SetInt("old", 1);
  {
    auto other = Open("another password");
    EXPECT_FALSE(other->SettingsMatch());
    other->SetInt("mine", 2);
    // The file holds rows written under two settings at this point, and both must go.
    // SettingsMatch then turns true on this same object, without reopening.
    other->DeleteAll();
    EXPECT_TRUE(other->SettingsMatch());
    EXPECT_FALSE(other->HasKey("mine"));
    other->SetInt("new", 3);
  }
  EXPECT_TRUE(Open("another password")->SettingsMatch());
  EXPECT_EQ(Open("another password")->GetInt("new"), 3);
  test::LogCapture log;
  auto original = Open();
  EXPECT_FALSE(original->SettingsMatch());
  EXPECT_FALSE(original->HasKey("old"));  // deleted with everything else
  // HasKey is also false for a row that exists under other settings, so the row count is what
  // proves that "old" and "mine" are gone and "new" alone is left.
  EXPECT_EQ(Rows().size(), 1U);
}

TEST_F(EncryptedPrefsTest, DamagedOrMovedValuesReadAsMissingWithAWarning) {
  auto prefs = Open();
  prefs->SetString("a", "value a");
  prefs->SetString("b", "value b");
  prefs->SetString("c", "value c");
  prefs->SetInt("d", 4);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 4U);

  {
    // This second connection edits the rows while prefs stays open; its scope ends before the
    // reads, so they meet the damaged file through a store that was opened when it was whole.
    SQLite::Database db(File(), SQLite::OPEN_READWRITE);
    SQLite::Statement all(db, "SELECT id, value FROM entries");
    std::vector<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> items;
    while (all.executeStep()) {
      const auto* id = static_cast<const std::uint8_t*>(all.getColumn(0).getBlob());
      const auto* v = static_cast<const std::uint8_t*>(all.getColumn(1).getBlob());
      items.emplace_back(std::vector<std::uint8_t>(id, id + all.getColumn(0).getBytes()),
                         std::vector<std::uint8_t>(v, v + all.getColumn(1).getBytes()));
    }
    // The row whose value is shortest is d's (an int seals to 33 bytes); the others get damaged:
    // one has a flipped bit, one is cut short, one gets another row's value.
    std::sort(items.begin(), items.end(),
              [](const auto& x, const auto& y) { return x.second.size() < y.second.size(); });
    auto update = [&](const std::vector<std::uint8_t>& id, const std::vector<std::uint8_t>& value) {
      SQLite::Statement set(db, "UPDATE entries SET value = ?1 WHERE id = ?2");
      set.bind(1, value.data(), static_cast<int>(value.size()));
      set.bind(2, id.data(), static_cast<int>(id.size()));
      set.exec();
    };
    // The three texts have the same length, so the sort may leave them in any order. Which key
    // gets which damage is unknown, and the checks below therefore count results over all three
    // keys.
    auto flipped = items[1].second;
    flipped[flipped.size() / 2] ^= 0x01;
    update(items[1].first, flipped);
    // Twenty bytes is shorter than even the 33 of a sealed int, so this value is truncated
    // whatever the text was.
    update(items[2].first, std::vector<std::uint8_t>(items[2].second.begin(), items[2].second.begin() + 20));
    // The moved bytes are intact, so refusing them shows that a sealed value is tied to its own
    // row.
    update(items[3].first, items[0].second);  // d's sealed int under another key
  }
  test::LogCapture log;
  int missing = 0;
  for (const char* key : {"a", "b", "c"}) {
    if (!prefs->GetString(key)) ++missing;
  }
  EXPECT_EQ(missing, 3);
  // The moved int must fail here as unopenable too, and not as a value of another kind, which has
  // a different message.
  EXPECT_EQ(log.Count("could not be opened"), 3);
  EXPECT_EQ(log.CountOf(LogType::Warning), 3);
  // The quotes are part of the search text, so a single letter does not match inside other words
  // of the message.
  for (const char* key : {"\"a\"", "\"b\"", "\"c\""}) EXPECT_EQ(log.Count(key), 1) << key;
  EXPECT_EQ(log.Count("value "), 0);  // the values themselves are never logged
  // The row for this key is still in the table, so HasKey has to look at whether the value opens,
  // not just at whether a row exists. The reads from here on come after the counts because they
  // may log again.
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_EQ(prefs->GetInt("d"), 4);  // the undamaged row is untouched
  EXPECT_EQ(prefs->Get<std::string>("b", "fallback"), "fallback");

  prefs->SetString("a", "fresh");  // a damaged value is simply replaced by the next save
  EXPECT_EQ(prefs->GetString("a"), "fresh");
}

TEST_F(EncryptedPrefsTest, AnotherKindReadsAsMissingWithAWarning) {
  auto prefs = Open();
  prefs->SetString("IsSkipFriendSuggestion", "2026-01-01T00:00:00+07:00");
  prefs->SetInt("skip_tutorial", 1);
  test::LogCapture log;
  EXPECT_FALSE(prefs->GetInt("IsSkipFriendSuggestion").has_value());
  EXPECT_FALSE(prefs->GetFloat("skip_tutorial").has_value());
  EXPECT_FALSE(prefs->GetBool("skip_tutorial").has_value());
  EXPECT_EQ(prefs->Get<std::int32_t>("IsSkipFriendSuggestion", 0), 0);
  // Two warnings, because GetInt and the Get with a fallback each met the string once; a fallback
  // does not silence the message.
  EXPECT_EQ(log.Count("holds a string, not an int"), 2);
  EXPECT_EQ(log.Count("holds an int, not a float"), 1);
  EXPECT_EQ(log.Count("holds an int, not a bool"), 1);
  EXPECT_EQ(log.Count("2026-01-01"), 0);
  EXPECT_TRUE(prefs->HasKey("skip_tutorial"));  // the value is there, of its own kind
  prefs->SetFloat("skip_tutorial", 2.0f);  // a new save may change the kind
  EXPECT_EQ(prefs->GetFloat("skip_tutorial"), 2.0f);
}

TEST_F(EncryptedPrefsTest, KeysWithQuotesAndSqlAreFoundExactly) {
  // The keys probe separate hazards: SQL quoting, the LIKE wildcards % and _, the empty key,
  // letter case, an embedded zero byte and text outside ASCII.
  const std::vector<std::string> keys = {"it's",     "say \"hi\"", "'; DROP TABLE entries; --",
                                         "",         "a%",         "a_",
                                         "a",        "A",          std::string("a\0b", 3),
                                         "ключ",     "Tutorial Skip Popup", "x' OR '1'='1"};
  auto prefs = Open();
  // The value is the key's index, so keys that run together give a wrong number. If the key with
  // the zero byte were cut there, it would overwrite "a", and "a" would read 8 instead of 6.
  for (std::size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], static_cast<int>(i));
  auto reopened = Open();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(reopened->GetInt(keys[i]), static_cast<int>(i)) << i;
  }
  EXPECT_EQ(Rows().size(), keys.size());
  reopened->DeleteKey("a");
  EXPECT_FALSE(reopened->HasKey("a"));
  EXPECT_TRUE(reopened->HasKey("A"));
  EXPECT_TRUE(reopened->HasKey(std::string("a\0b", 3)));
  reopened->DeleteAll();
  for (const auto& key : keys) EXPECT_FALSE(reopened->HasKey(key));
  EXPECT_TRUE(Rows().empty());
}

TEST_F(EncryptedPrefsTest, DeletesReachTheDiskAtOnce) {
  auto prefs = Open();
  prefs->SetInt("accept_service", 1);
  prefs->SetInt("keep", 1);
  prefs->DeleteKey("accept_service");
  // Deleting a key that does not exist must pass quietly.
  prefs->DeleteKey("never saved");
  EXPECT_FALSE(prefs->HasKey("accept_service"));
  auto other = Open();  // a second connection sees the committed state
  EXPECT_FALSE(other->HasKey("accept_service"));
  EXPECT_TRUE(other->HasKey("keep"));
}

// A save of the value a key already holds leaves its row (and the disk) as it was; another value,
// another kind of the same bytes or a row that no longer opens is written.
TEST_F(EncryptedPrefsTest, ASaveOfTheHeldValueWritesNothing) {
  // One pair of saves to the same key; rewritten tells whether the second save has to change the
  // stored row.
  struct Case {
    const char* name;
    std::function<void(EncryptedPrefs&)> first;
    std::function<void(EncryptedPrefs&)> second;
    bool rewritten;
  };
  // The last case saves the same four bytes twice, first as an int and then as the float 0.5. The
  // bytes alone would look unchanged, so the comparison must include the kind.
  const std::vector<Case> cases = {
      {"same text", [](EncryptedPrefs& p) { p.SetString("k", "token"); },
       [](EncryptedPrefs& p) { p.SetString("k", "token"); }, false},
      {"same int", [](EncryptedPrefs& p) { p.SetInt("k", 7); }, [](EncryptedPrefs& p) { p.SetInt("k", 7); }, false},
      {"same float", [](EncryptedPrefs& p) { p.SetFloat("k", 0.5f); },
       [](EncryptedPrefs& p) { p.SetFloat("k", 0.5f); }, false},
      {"other text", [](EncryptedPrefs& p) { p.SetString("k", "token"); },
       [](EncryptedPrefs& p) { p.SetString("k", "token2"); }, true},
      {"other int", [](EncryptedPrefs& p) { p.SetInt("k", 7); }, [](EncryptedPrefs& p) { p.SetInt("k", 8); }, true},
      {"the int's bytes as a float", [](EncryptedPrefs& p) { p.SetInt("k", std::bit_cast<std::int32_t>(0.5f)); },
       [](EncryptedPrefs& p) { p.SetFloat("k", 0.5f); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = Open();
    // The cases share one file and one key, so a row left by the case before would decide whether
    // the first save writes.
    prefs->DeleteAll();
    c.first(*prefs);
    const auto before = Rows();
    // An unchanged log size also rules out a write that put back identical bytes, which comparing
    // rows would miss. prefs must stay open for this: SQLite may delete the -wal file on the last
    // close, and file_size throws when the file is missing.
    const auto walBefore = std::filesystem::file_size(File().string() + "-wal");
    c.second(*prefs);
    EXPECT_EQ(Rows() != before, c.rewritten);
    if (!c.rewritten) {
      EXPECT_EQ(std::filesystem::file_size(File().string() + "-wal"), walBefore);
    }
  }

  // A row that no longer opens is replaced by a save of the value it held.
  auto prefs = Open();
  prefs->SetString("k", "token");
  // A single byte cannot hold a sealed value. The next save must write although it repeats the old
  // text, because the old value can no longer be read for comparison.
  Exec("UPDATE entries SET value = X'00'");
  prefs->SetString("k", "token");
  EXPECT_EQ(prefs->GetString("k"), "token");
}

TEST_F(EncryptedPrefsTest, OverlappingSavesFromManyThreads) {
  auto prefs = Open();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&prefs, t] {
      for (int i = 0; i < 25; ++i) {
        // Each thread has a key of its own, so reading back i straight after saving it is
        // predictable even while the other threads write.
        const std::string key = std::to_string(t) + "_playedTime";
        prefs->SetString(key, std::to_string(i));
        prefs->SetInt("shared", t);
        EXPECT_EQ(prefs->GetString(key), std::to_string(i));
        EXPECT_TRUE(prefs->HasKey("shared"));
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(prefs->GetString(std::to_string(t) + "_playedTime"), "24");
  const auto shared = prefs->GetInt("shared");
  ASSERT_TRUE(shared.has_value());
  // All four threads write "shared" and the last one is not known, so any thread number from 0 to
  // 3 is right.
  EXPECT_GE(*shared, 0);
  EXPECT_LT(*shared, 4);
}

TEST_F(EncryptedPrefsTest, FilesThatAreNotStoresAreErrors) {
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // Open reads it.
  std::ofstream(File()) << "not a database at all, but long enough to look like a header maybe";
  EXPECT_THROW(Open(), PrefsError);
  std::filesystem::remove(File());

  Open()->SetInt("k", 1);
  // The store that made the file has already closed, so the changed format is met by a new
  // opening, which must refuse it and quote the value it found.
  Exec("UPDATE meta SET value = '2' WHERE name = 'format'");
  try {
    Open();
    FAIL();
  } catch (const PrefsError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown store format \"2\""), std::string::npos) << e.what();
  }
  // A count of zero is reported as CryptoError even though the file still carries format 2 at this
  // point.
  EXPECT_THROW(Open(kPassword, kSalt, 0), CryptoError);
}

TEST_F(EncryptedPrefsTest, DefaultFileAndIterationCount) {
  EXPECT_EQ(EncryptedPrefs::DefaultFile(), temp_.Path() / "encrypted_prefs.db");
  {
    EncryptedPrefs prefs(EncryptedPrefs::DefaultFile(), kPassword, kSalt);
    prefs.SetString("nakama.refresh", "r");
  }
  // The first store left the count out and this one names it. Since one iteration more or less
  // makes the settings differ, a match shows that both used the same default.
  EncryptedPrefs same(EncryptedPrefs::DefaultFile(), kPassword, kSalt,
                      EncryptedPrefs::kDefaultIterations);
  EXPECT_TRUE(same.SettingsMatch());
  EXPECT_EQ(same.GetString("nakama.refresh"), "r");
}

}  // namespace
}  // namespace lv::engine
