// The files of the preference stores: the encrypted store's file and side files are the owner's
// alone from their creation, an empty store file is logged, a damaged player store is kept aside
// and a new one started, and the encrypted store's derived key is kept beside it, re-made when it
// is missing, damaged, for other settings or readable by others, while the store's format stays.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "base/crypto.hpp"
#include "engine/encrypted_prefs.hpp"
#include "engine/paths.hpp"
#include "engine/prefs.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"

namespace lv::engine {
namespace {

// The hand-written store below and Open's default both derive from this count and the two texts
// after it. Were they to differ, the derived keys would differ too and SettingsMatch would be
// false.
constexpr std::uint32_t kIterations = 1000;
constexpr const char* kPassword = "PelkaRoun";
constexpr const char* kSalt = "TorvaMilden";

// A failed stat gives 0, so a missing file fails a comparison with 0600 instead of passing it. The
// mask drops the file type bits that st_mode also carries.
unsigned ModeOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// A file that can't be opened reads as an empty string, so callers that need to tell missing from
// empty must check that it exists first.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreFilesTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return temp_.Path() / "secure.db"; }
  std::filesystem::path KeyFile() const { return EncryptedPrefs::KeyFile(File()); }
  // Every call builds a new store object over the same file. Used as a temporary, as in
  // Open()->SetString(...), it is destroyed at the end of the statement, so a later Open has to
  // work from what is on disk.
  std::unique_ptr<EncryptedPrefs> Open(std::uint32_t iterations = kIterations) const {
    return std::make_unique<EncryptedPrefs>(File(), kPassword, kSalt, iterations);
  }
  test::TempDataDir temp_;
};

// ---- side files

TEST_F(StoreFilesTest, TheStoreAndItsSideFilesAreOwnerOnlyFromTheirCreation) {
  // A file created with 0666 comes out as 0666 & ~022 = 0644 here, so a 0600 seen below can't come
  // from the process's mask. The mask belongs to the whole process, hence it is put back after the
  // loop.
  const mode_t before = ::umask(022);  // what makes files 0644 unless the mode is chosen
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"a new store", [] {}},
      {"a store an earlier run left readable",
       [this] {
         { Open()->SetString("k", "v"); }
         // The empty suffix is the database itself; -wal and -shm are SQLite's write-ahead log and
         // the shared index of that log. SQLite normally removes these two when the last
         // connection closes, so append mode creates them again and leaves the database's content
         // as it is.
         for (const char* suffix : {"", "-wal", "-shm"}) {
           std::ofstream(File().string() + suffix, std::ios::app).close();
           // Without a perm_options argument the call replaces the mode: owner read and write,
           // group read and others read make 0644.
           std::filesystem::permissions(File().string() + suffix,
                                        std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied for each case, so files made with the right mode by the case before
    // can't hide a failure in this one.
    std::filesystem::remove_all(temp_.Path());
    std::filesystem::create_directories(temp_.Path());
    c.prepare();
    // The store is held in a variable until the checks are done, because closing it could take the
    // side files away before their modes are read.
    auto prefs = Open();
    prefs->SetString("nakama.auth", "token");  // the log and its index exist while it is open
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const std::filesystem::path side = File().string() + suffix;
      ASSERT_TRUE(std::filesystem::exists(side)) << side;
      EXPECT_EQ(ModeOf(side), 0600u) << side;
    }
    EXPECT_EQ(ModeOf(KeyFile()), 0600u);
  }
  ::umask(before);
}

// ---- empty and damaged files

TEST_F(StoreFilesTest, AnEmptyStoreFileOpensEmptyAndIsLogged) {
  struct Case {
    const char* name;
    // Each lambda destroys its store before it returns, so calling open twice tests a first
    // opening and then a real reopening of the same file.
    std::function<void(const std::filesystem::path&)> open;
  };
  const Case cases[] = {
      {"encrypted", [](const std::filesystem::path& f) {
         EncryptedPrefs prefs(f, kPassword, kSalt, kIterations);
         EXPECT_FALSE(prefs.HasKey("k"));
       }},
      {"plain", [](const std::filesystem::path& f) {
         PrefsStore prefs(f);
         EXPECT_FALSE(prefs.HasKey("k"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = temp_.Path() / (std::string(c.name) + ".db");
    std::ofstream(file).close();
    test::LogCapture log;
    c.open(file);
    EXPECT_EQ(log.CountOf(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("is empty")) << file;
    // Clearing the capture makes the second count cover the reopening alone; otherwise the first
    // error would still be counted.
    log.Clear();
    c.open(file);  // a store now: nothing more to say
    EXPECT_EQ(log.CountOf(LogType::Error), 0);
  }
}

TEST_F(StoreFilesTest, ADamagedPlayerStoreIsKeptAsideAndANewOneStarts) {
  const auto file = temp_.Path() / PlayerPrefs::kFileName;
  // PlayerPrefs is used through static calls and may hold an open store, so it is closed before
  // the file is written. The next access then has to open the damaged file.
  PlayerPrefs::Close();
  std::ofstream(file) << "this is not an SQLite database, just some text long enough to be read";
  test::LogCapture log;
  // This is the first access after Close, so it meets the damaged file, moves it away and still
  // has to store the value in the new one.
  EXPECT_NO_THROW(PlayerPrefs::SetInt("review_first_times", 2));
  EXPECT_EQ(PlayerPrefs::GetInt("review_first_times"), 2);
  EXPECT_TRUE(log.Contains("moved to")) << file;
  // The first 12 characters, up to and including the space after "not", show that the old content
  // was moved and not overwritten.
  EXPECT_EQ(ReadBytes(file.string() + ".damaged").substr(0, 12), "this is not ");
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("review_first_times"), 2);  // the new store is on disk
  PlayerPrefs::Close();
}

// ---- the derived key

// A store made the way the store has always made it, with nothing beside it: the cipher and
// key-id keys from PBKDF2 over the settings, the check value, one text value.
void WriteStoreOfTheFormat(const std::filesystem::path& file, const std::string& key,
                           const std::string& text) {
  // The 32-byte master key encrypts nothing itself. Two HMACs with different labels turn it into
  // one key for sealing values and one for hashing entry names. The labels are spelled out here,
  // so a change of them in the store makes this test fail instead of passing unnoticed.
  const lv::Bytes master = Pbkdf2HmacSha256(kPassword, AsBytes(kSalt), kIterations, 32);
  const Sha256Digest cipher = HmacSha256(master, AsBytes("lumaville.prefs.cipher"));
  const Sha256Digest idKey = HmacSha256(master, AsBytes("lumaville.prefs.key-id"));
  SQLite::Database db(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec(
      "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
      "CREATE TABLE entries (id BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL);");
  // Both parameters are bound as blobs with an explicit size, so values holding zero bytes are
  // stored whole.
  const auto put = [&db](const char* sql, lv::ByteSpan a, lv::ByteSpan b) {
    SQLite::Statement s(db, sql);
    s.bind(1, a.data(), static_cast<int>(a.size()));
    s.bind(2, b.data(), static_cast<int>(b.size()));
    s.exec();
  };
  // The cast is needed because put binds blobs, and SQLite doesn't convert a blob to text for a
  // TEXT column. A blob never equals a text there, so a lookup by name would miss the row.
  const char* meta = "INSERT INTO meta (name, value) VALUES (CAST(?1 AS TEXT), ?2)";
  put(meta, AsBytes("format"), AsBytes("1"));
  // A known text sealed with the cipher key lets an opening store find out whether its settings
  // give the same key, without touching the entries.
  put(meta, AsBytes("check"),
      Aes256GcmSeal(AsBytes("lumaville encrypted preferences"), cipher, AsBytes("check")));
  // Entries are found by the HMAC of their name, so the name itself is not written to the file.
  const Sha256Digest id = HmacSha256(idKey, AsBytes(key));
  // The type byte goes in front of the text before sealing: "token-value" has 11 bytes, so 12 are
  // sealed.
  lv::Bytes plain = {1};  // a text
  plain.insert(plain.end(), text.begin(), text.end());
  put("INSERT INTO entries (id, value) VALUES (?1, ?2)", id, Aes256GcmSeal(plain, cipher, id));
}

TEST_F(StoreFilesTest, AStoreWrittenBeforeTheKeyWasKeptOpensAndKeepsItsKey) {
  WriteStoreOfTheFormat(File(), "nakama.auth", "token-value");
  ASSERT_FALSE(std::filesystem::exists(KeyFile()));
  {
    auto prefs = Open();
    EXPECT_TRUE(prefs->SettingsMatch());
    EXPECT_EQ(prefs->GetString("nakama.auth"), "token-value");
    // This value is written under the key derived at this opening. Reading it back below, with the
    // key file in place, shows that the kept key is the same one.
    prefs->SetString("later", "x");
  }
  EXPECT_EQ(ModeOf(KeyFile()), 0600u);
  auto again = Open();  // with the kept key
  EXPECT_TRUE(again->SettingsMatch());
  EXPECT_EQ(again->GetString("nakama.auth"), "token-value");
  EXPECT_EQ(again->GetString("later"), "x");
}

TEST_F(StoreFilesTest, AKeptKeyThatCannotBeTrustedIsMadeAgain) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    bool logged;
  };
  // The file is removed and written anew, which would leave its mode to the umask. Setting 0600
  // afterwards makes the changed bytes the one thing wrong with it.
  const auto rewrite = [this](const std::function<void(std::string&)>& change) {
    std::string bytes = ReadBytes(KeyFile());
    change(bytes);
    std::filesystem::remove(KeyFile());
    std::ofstream(KeyFile(), std::ios::binary) << bytes;
    std::filesystem::permissions(KeyFile(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_write);
  };
  const Case cases[] = {
      {"missing", [this] { std::filesystem::remove(KeyFile()); }, false},
      {"empty", [&] { rewrite([](std::string& b) { b.clear(); }); }, true},
      {"cut short", [&] { rewrite([](std::string& b) { b.resize(b.size() - 1); }); }, true},
      {"one bit of the key flipped", [&] { rewrite([](std::string& b) { b[10] ^= 1; }); }, false},
      {"not a key file", [&] { rewrite([](std::string& b) { b[0] = 'X'; }); }, true},
      {"readable by others",
       [this] {
         // The add option keeps the owner's bits, so 0600 becomes 0644 while the content stays
         // good.
         std::filesystem::permissions(KeyFile(), std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read,
                                      std::filesystem::perm_options::add);
       },
       true},
      {"a folder in its place",
       [this] {
         std::filesystem::remove(KeyFile());
         std::filesystem::create_directories(KeyFile());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(temp_.Path());
    std::filesystem::create_directories(temp_.Path());
    { Open()->SetString("nakama.auth", "token-value"); }
    // Taken before the file is spoiled. PBKDF2 gives the same key for the same settings, so a key
    // made again can be compared byte for byte.
    const std::string good = ReadBytes(KeyFile());
    c.spoil();
    test::LogCapture log;
    {
      auto prefs = Open();
      EXPECT_TRUE(prefs->SettingsMatch());
      EXPECT_EQ(prefs->GetString("nakama.auth"), "token-value");
    }
    // The comparison works both ways: cases marked false must also stay silent about the derived
    // key.
    EXPECT_EQ(log.Contains("derived key"), c.logged);
    // When the folder still stands in the key file's place there is no mode or content to compare,
    // but the value must be readable all the same.
    if (std::filesystem::is_regular_file(KeyFile())) {
      EXPECT_EQ(ModeOf(KeyFile()), 0600u);
      EXPECT_EQ(ReadBytes(KeyFile()), good);  // made again, the same key
    }
    EXPECT_EQ(Open()->GetString("nakama.auth"), "token-value");
  }
}

TEST_F(StoreFilesTest, AKeyKeptForOtherSettingsIsNeverUsed) {
  { Open()->SetString("nakama.auth", "token-value"); }
  const std::string kept = ReadBytes(KeyFile());
  // Another iteration count is another key: the store's values read as missing, as before.
  {
    test::LogCapture log;
    // 1001 iterations instead of 1000 give an unrelated key. The store must still open without
    // throwing and report the mismatch through SettingsMatch.
    auto other = Open(kIterations + 1);
    EXPECT_FALSE(other->SettingsMatch());
    EXPECT_FALSE(other->GetString("nakama.auth").has_value());
  }
  // The key file now belongs to the 1001 iterations, so the next opening with 1000 can't use it
  // either and has to derive once more.
  EXPECT_NE(ReadBytes(KeyFile()), kept);
  // Back to the first settings: derived again, and the values are there.
  auto same = Open();
  EXPECT_TRUE(same->SettingsMatch());
  EXPECT_EQ(same->GetString("nakama.auth"), "token-value");
  EXPECT_EQ(ReadBytes(KeyFile()), kept);
}

}  // namespace
}  // namespace lv::engine
