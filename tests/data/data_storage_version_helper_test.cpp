// The encrypted master-data cache: the file round trip, the version hash (exact-case uppercase
// hex, streamed), corrupt files read as a clear failure, the key settings, and the bounded delete
// on the frame loop's virtual clock.
#include "protocol/data_storage_version_helper.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

#include "base/base64.hpp"
#include "base/crypto.hpp"
#include "base/errors.hpp"
#include "engine/file_checks.hpp"
#include "engine/file_io.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::data_storage_version_helper_test {

const std::string kBundle =
    R"([{"collection":"Static","key":"TicketFeatures","value":"{\"features\":{}}"},)"
    R"({"collection":"Configs","key":"ServerConfigs","value":"{\"player\":{\"name\":\"ก\"}}"}])";

bool IsUpperHex64(const std::string& hash) {
  if (hash.size() != 64) return false;
  for (const char c : hash) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::string ReadRaw(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class DataStorageVersionHelperTest : public lv::test::EngineFixture {
 protected:
  DataStorageVersionHelperTest() { MasterdataCipherSettings::Reset(); }
  ~DataStorageVersionHelperTest() override { MasterdataCipherSettings::Reset(); }

  std::string PathOf(const std::string& name) const { return (dataDir.Path() / name).string(); }

  // Runs the delete of `helper` and gives the seconds of virtual time it took and its result.
  std::pair<double, bool> RunDelete(const DataStorageVersionHelper& helper) {
    const double start = clock->Seconds();
    auto task = helper.DeleteExistingMasterdata();
    EXPECT_TRUE(RunUntilCompleted(task, 0.05));
    return {clock->Seconds() - start, task.GetResult()};
  }
};

TEST_F(DataStorageVersionHelperTest, RoundTripThroughTheFile) {
  const std::string path = PathOf("masterdata");
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, path);

  const std::string stored = ReadRaw(path);
  EXPECT_EQ(stored, DataStorageVersionHelper::EncryptData(lv::AsBytes(kBundle)));
  EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
  EXPECT_FALSE(stored.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(lv::Base64Decode(stored).size() % lv::kAesBlockSize, 0u);

  const DataStorageVersionHelper helper(path);
  const std::optional<lv::Bytes> plain = helper.ReadLocalMasterdata();
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(lv::ToString(*plain), kBundle);

  // Same JSON, same file and same hash: the IV is fixed.
  const std::string other = PathOf("masterdata-copy");
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, other);
  EXPECT_EQ(ReadRaw(other), stored);
  EXPECT_EQ(DataStorageVersionHelper::GetHashOf(std::filesystem::path(other)),
            DataStorageVersionHelper::GetHashOf(std::filesystem::path(path)));
}

TEST_F(DataStorageVersionHelperTest, HashIsExactCaseUppercaseHexOfTheStoredBytes) {
  const std::string path = PathOf("masterdata");
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, path);
  const std::string hash = DataStorageVersionHelper::GetHashOf(std::filesystem::path(path));
  EXPECT_TRUE(IsUpperHex64(hash)) << hash;
  EXPECT_EQ(hash, lv::ToHexUpper(lv::Sha256(std::string_view(ReadRaw(path)))));

  std::istringstream empty("");
  EXPECT_EQ(DataStorageVersionHelper::GetHashOf(empty),
            "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
  std::istringstream partial("skip:abc");
  partial.seekg(5);
  EXPECT_EQ(DataStorageVersionHelper::GetHashOf(partial),
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");

  const DataStorageVersionHelper helper(path);
  lv::test::LogCapture log;
  EXPECT_TRUE(helper.CompareHash(hash));
  EXPECT_TRUE(log.Contains(" (local) vs (remote), isEqual: True\n" + hash + "\n" + hash + "\n"));
  std::string lower = hash;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_FALSE(helper.CompareHash(lower));
  EXPECT_FALSE(helper.CompareHash(std::nullopt));
  EXPECT_FALSE(helper.CompareHash(std::string()));
  EXPECT_TRUE(log.Contains(" (local) vs (remote), isEqual: False\n" + hash + "\n\n"));

  const DataStorageVersionHelper missing(PathOf("nothing-here"));
  EXPECT_THROW((void)missing.CompareHash(hash), lv::CryptoError);
}

// One read of the file answers both questions: the hash compared as CompareHash compares it (and
// logged the same way), and the bundle only when it matches; a matching file that does not
// decrypt gives no bundle after the usual line.
TEST_F(DataStorageVersionHelperTest, OneReadComparesTheHashAndGivesTheBundle) {
  const std::string path = PathOf("masterdata");
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, path);
  const std::string hash = DataStorageVersionHelper::GetHashOf(std::filesystem::path(path));
  std::string lower = hash;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const DataStorageVersionHelper helper(path);
  struct Case {
    const char* name;
    std::optional<std::string> remote;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"published hash", hash, true}, {"lowercase", lower, false}, {"none", std::nullopt, false}, {"empty", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lv::test::LogCapture log;
    const DataStorageVersionHelper::CachedBundle cached = helper.CompareHashAndRead(c.remote);
    EXPECT_EQ(cached.isEqual, c.equal);
    EXPECT_EQ(cached.isEqual, helper.CompareHash(c.remote));
    EXPECT_EQ(log.Count(" (local) vs (remote), isEqual: "), 2);
    if (c.equal) {
      ASSERT_TRUE(cached.bundle.has_value());
      EXPECT_EQ(*cached.bundle, *helper.ReadLocalMasterdata());
    } else {
      EXPECT_FALSE(cached.bundle.has_value());
    }
  }

  DataStorageVersionHelper::WriteLocalMasterdata("not base64!", path);
  const std::string badHash = DataStorageVersionHelper::GetHashOf(std::filesystem::path(path));
  {
    // A file of another version is not decrypted: no failure line, though it would not decrypt.
    lv::test::LogCapture log;
    EXPECT_FALSE(helper.CompareHashAndRead(hash).isEqual);
    EXPECT_EQ(log.Count("Decrpytion failed... "), 0);
  }
  lv::test::LogCapture log;
  const DataStorageVersionHelper::CachedBundle bad = helper.CompareHashAndRead(badHash);
  EXPECT_TRUE(bad.isEqual);
  EXPECT_FALSE(bad.bundle.has_value());
  EXPECT_EQ(log.Count("Decrpytion failed... "), 1);
  // The comparison is written first, then the failure.
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].text.find(" (local) vs (remote), isEqual: True"), std::string::npos);
  EXPECT_NE(lines[1].text.find("Decrpytion failed... "), std::string::npos);

  EXPECT_ANY_THROW((void)DataStorageVersionHelper(PathOf("nothing-here")).CompareHashAndRead(hash));
}

// The hash of the file is kept in a record beside it ("masterdata-checked": a line of the file's
// name, device, inode, size, write and change times in nanoseconds, the time of the hashing and the
// hash), so that a later read takes it from there while the file is still the one hashed.
class MasterdataChecksTest : public DataStorageVersionHelperTest {
 protected:
  static std::int64_t Ns(const ::timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }
  // The name and stamp of the file as it stands, as a record line begins.
  static std::string StampOf(const std::string& path) {
    struct ::stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return std::filesystem::path(path).filename().string() + ' ' + std::to_string(st.st_dev) + ' ' +
           std::to_string(st.st_ino) + ' ' + std::to_string(st.st_size) + ' ' + std::to_string(Ns(st.st_mtim)) +
           ' ' + std::to_string(Ns(st.st_ctim)) + ' ';
  }
  // A record line for the file as it stands, hashed `afterChangeNs` after its last change.
  static std::string RecordOf(const std::string& path, std::int64_t afterChangeNs, const std::string& hash) {
    struct ::stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return StampOf(path) + std::to_string(std::max(Ns(st.st_mtim), Ns(st.st_ctim)) + afterChangeNs) + ' ' + hash + '\n';
  }
  // The hash the read logged as the file's.
  static std::string LoggedLocalHash(const lv::test::LogCapture& log) {
    for (const auto& line : log.Lines()) {
      const std::size_t at = line.text.find(" (local) vs (remote), isEqual: ");
      if (at == std::string::npos) continue;
      const std::size_t start = line.text.find('\n', at) + 1;
      return line.text.substr(start, line.text.find('\n', start) - start);
    }
    return "(none)";
  }
};

TEST_F(MasterdataChecksTest, AFileStillTheOneHashedTakesItsHashFromTheRecordAndAnyOtherIsHashed) {
  const std::string path = PathOf("masterdata");
  const std::filesystem::path recordFile = DataStorageVersionHelper::ChecksPathOf(path);
  EXPECT_EQ(recordFile, dataDir.Path() / "masterdata-checked");
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, path);
  const std::string real = DataStorageVersionHelper::GetHashOf(std::filesystem::path(path));
  // A hash the file does not have: only a trusted record makes the read name it.
  const std::string recordedHash(64, 'A');
  const std::string stored = ReadRaw(path);

  // Each case writes the file, a record of it naming `recordedHash`, changes what it says, and
  // reads the file against the recorded hash.
  enum class Change { None, Rewritten, ReplacedByAnother, Truncated, ChangedInPlace, RecordOfAnotherName, DamagedRecord };
  struct Case {
    const char* what;
    std::int64_t hashedAfterChangeNs;
    Change change;
    bool trusted;
  };
  const std::vector<Case> cases = {
      {"a settled record of the file as it stands is trusted", 10'000'000'000, Change::None, true},
      {"a record made right after the file's last change is not trusted", 1'000, Change::None, false},
      {"a file written again with the same text is hashed again", 10'000'000'000, Change::Rewritten, false},
      {"a file replaced by another is hashed again", 10'000'000'000, Change::ReplacedByAnother, false},
      {"a truncated file is hashed again", 10'000'000'000, Change::Truncated, false},
      {"a file changed in place is hashed again", 10'000'000'000, Change::ChangedInPlace, false},
      {"a record of another file is passed over", 10'000'000'000, Change::RecordOfAnotherName, false},
      {"a damaged record is passed over", 10'000'000'000, Change::DamagedRecord, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataStorageVersionHelper::WriteLocalMasterdata(stored, path);
    std::string record = RecordOf(path, c.hashedAfterChangeNs, recordedHash);
    std::string expected = real;
    switch (c.change) {
      case Change::None:
        break;
      case Change::Rewritten:
        DataStorageVersionHelper::WriteLocalMasterdata(stored, path);
        break;
      case Change::ReplacedByAnother: {
        const std::string other = PathOf("masterdata-new");
        DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(R"([{"collection":"Static","key":"K","value":"{}"}])", other);
        std::filesystem::rename(other, path);
        expected = DataStorageVersionHelper::GetHashOf(std::filesystem::path(path));
        break;
      }
      case Change::Truncated:
        // The changes in place come a tick of the file system's clock after the write, as a
        // record's settling time ensures.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::filesystem::resize_file(path, stored.size() - 4);
        expected = DataStorageVersionHelper::GetHashOf(std::filesystem::path(path));
        break;
      case Change::ChangedInPlace: {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0);
        file.put(stored[0] == 'A' ? 'B' : 'A');
        file.close();
        expected = DataStorageVersionHelper::GetHashOf(std::filesystem::path(path));
        break;
      }
      case Change::RecordOfAnotherName:
        record.replace(0, std::string("masterdata").size(), "masterdata2");
        break;
      case Change::DamagedRecord:
        record = "masterdata 12 x\n\x01\x02 7\n" + record.substr(0, 24);
        break;
    }
    lv::engine::File::WriteAllText(recordFile, record);

    lv::test::LogCapture log;
    const DataStorageVersionHelper::CachedBundle cached = DataStorageVersionHelper(path).CompareHashAndRead(recordedHash);
    EXPECT_EQ(LoggedLocalHash(log), c.trusted ? recordedHash : expected);
    EXPECT_EQ(cached.isEqual, c.trusted);
    ASSERT_EQ(cached.bundle.has_value(), c.trusted);
    if (c.trusted) {
      EXPECT_EQ(lv::ToString(*cached.bundle), kBundle);
    }
    if (!c.trusted) {
      // Hashed within the settling time of its last change: the file as it stands is not recorded.
      EXPECT_EQ(lv::engine::File::ReadAllText(recordFile).find(StampOf(path)), std::string::npos);
    }
  }
}

// A file hashed once it had settled gets a record of what the read found, with or without a hash to
// compare with; the next read takes its hash from there.
TEST_F(MasterdataChecksTest, ASettledFileIsRecordedWhenItIsHashed) {
  const std::string path = PathOf("masterdata");
  const std::filesystem::path recordFile = DataStorageVersionHelper::ChecksPathOf(path);
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, path);
  const std::string real = DataStorageVersionHelper::GetHashOf(std::filesystem::path(path));
  (void)DataStorageVersionHelper(path).CompareHashAndRead(real);
  EXPECT_FALSE(lv::engine::File::Exists(recordFile)) << "a file hashed right after its write gets no record";

  // Past the settling time of the file system's clock (the one wait of this suite).
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  const std::vector<std::optional<std::string>> remotes = {real, std::nullopt, std::string(64, 'B')};
  for (const std::optional<std::string>& remote : remotes) {
    SCOPED_TRACE(remote.value_or("(no hash)"));
    std::filesystem::remove(recordFile);
    lv::test::LogCapture log;
    const DataStorageVersionHelper::CachedBundle cached = DataStorageVersionHelper(path).CompareHashAndRead(remote);
    EXPECT_EQ(cached.isEqual, remote == real);
    EXPECT_EQ(LoggedLocalHash(log), real);
    ASSERT_TRUE(lv::engine::File::Exists(recordFile));
    const std::string record = lv::engine::File::ReadAllText(recordFile);
    // The file's name and stamp, the time of the hashing (more than the settling time after the
    // file's last change) and its hash.
    const std::string stamp = StampOf(path);
    ASSERT_TRUE(record.starts_with(stamp)) << record;
    ASSERT_TRUE(record.ends_with(' ' + real + '\n')) << record;
    const std::string hashed = record.substr(stamp.size(), record.size() - stamp.size() - real.size() - 2);
    struct ::stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_GT(std::stoll(hashed) - std::max(Ns(st.st_mtim), Ns(st.st_ctim)), lv::engine::FileChecks::kSettledNs);
  }

  // The record is what the next read goes by: one naming another hash for the same file is believed.
  std::string record = lv::engine::File::ReadAllText(recordFile);
  record.replace(record.size() - 65, 64, std::string(64, 'C'));
  lv::engine::File::WriteAllText(recordFile, record);
  lv::test::LogCapture log;
  EXPECT_FALSE(DataStorageVersionHelper(path).CompareHashAndRead(real).isEqual);
  EXPECT_EQ(LoggedLocalHash(log), std::string(64, 'C'));
}

TEST_F(DataStorageVersionHelperTest, CorruptFilesReadAsAClearFailure) {
  const std::string good = DataStorageVersionHelper::EncryptData(lv::AsBytes(kBundle));
  lv::Bytes cipher = lv::Base64Decode(good);
  cipher.back() ^= 0x5A;  // breaks the padding of the last block
  lv::Bytes shortCipher(cipher.begin(), cipher.end() - 3);
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"not Base64", "this is not base64!"},
      {"Base64 with a line break", good.substr(0, 8) + "\n" + good.substr(8)},
      {"cut short", good.substr(0, good.size() - 4)},
      {"not whole blocks", lv::Base64Encode(shortCipher)},
      {"bad padding", lv::Base64Encode(cipher)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lv::test::LogCapture log;
    EXPECT_FALSE(DataStorageVersionHelper::DecryptData(c.text).has_value());
    EXPECT_EQ(log.Count("Decrpytion failed... "), 1);
    EXPECT_TRUE(log.Contains("\nInner: "));
    EXPECT_EQ(log.CountOf(lv::engine::LogType::Error), 1);

    const std::string path = PathOf("masterdata");
    DataStorageVersionHelper::WriteLocalMasterdata(c.text, path);
    EXPECT_FALSE(DataStorageVersionHelper(path).ReadLocalMasterdata().has_value());
  }
  EXPECT_FALSE(DataStorageVersionHelper(PathOf("absent")).ReadLocalMasterdata().has_value());
}

TEST_F(DataStorageVersionHelperTest, KeyAndIvAreSettingsNeverShown) {
  const std::string path = PathOf("masterdata");
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, path);

  const std::string otherKey(64, 'A');
  const std::string otherIv = "000102030405060708090A0B0C0D0E0F";
  MasterdataCipherSettings::Configure(otherKey, otherIv);
  {
    lv::test::LogCapture log;
    EXPECT_FALSE(DataStorageVersionHelper(path).ReadLocalMasterdata().has_value());
    for (const auto& line : log.Lines()) {
      EXPECT_EQ(line.text.find(otherKey), std::string::npos);
      EXPECT_EQ(line.text.find(std::string(MasterdataCipherSettings::kDefaultKeyHex)), std::string::npos);
    }
  }
  const std::string withOtherKey = DataStorageVersionHelper::EncryptData(lv::AsBytes(kBundle));
  EXPECT_NE(withOtherKey, ReadRaw(path));
  EXPECT_EQ(lv::ToString(*DataStorageVersionHelper::DecryptData(withOtherKey)), kBundle);

  // Bad settings are refused without showing the value and leave the settings in use unchanged.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"ABCD", otherIv}, {otherKey, "0011"}, {std::string(64, 'G'), otherIv}, {otherKey + "00", otherIv}};
  for (const auto& [key, iv] : bad) {
    try {
      MasterdataCipherSettings::Configure(key, iv);
      ADD_FAILURE() << "accepted a bad setting";
    } catch (const lv::ArgumentError& error) {
      EXPECT_EQ(std::string(error.what()).find(key), std::string::npos);
      EXPECT_EQ(std::string(error.what()).find(iv), std::string::npos);
    }
  }
  EXPECT_EQ(DataStorageVersionHelper::EncryptData(lv::AsBytes(kBundle)), withOtherKey);

  MasterdataCipherSettings::Reset();
  EXPECT_EQ(lv::ToString(*DataStorageVersionHelper(path).ReadLocalMasterdata()), kBundle);
}

TEST_F(DataStorageVersionHelperTest, SettingsAreReadFromTheEnvironmentAtStartUp) {
  const std::string withDefaults = DataStorageVersionHelper::EncryptData(lv::AsBytes(kBundle));
  ::unsetenv(MasterdataCipherSettings::kKeyVariable);
  ::unsetenv(MasterdataCipherSettings::kIvVariable);
  EXPECT_FALSE(MasterdataCipherSettings::LoadFromEnvironment());
  EXPECT_EQ(DataStorageVersionHelper::EncryptData(lv::AsBytes(kBundle)), withDefaults);

  // Only the IV set: the key keeps its value.
  ::setenv(MasterdataCipherSettings::kIvVariable, "0f0e0d0c0b0a09080706050403020100", 1);
  EXPECT_TRUE(MasterdataCipherSettings::LoadFromEnvironment());
  ::unsetenv(MasterdataCipherSettings::kIvVariable);
  const std::string withOtherIv = DataStorageVersionHelper::EncryptData(lv::AsBytes(kBundle));
  EXPECT_NE(withOtherIv, withDefaults);
  MasterdataCipherSettings::Configure(MasterdataCipherSettings::kDefaultKeyHex, "0F0E0D0C0B0A09080706050403020100");
  EXPECT_EQ(DataStorageVersionHelper::EncryptData(lv::AsBytes(kBundle)), withOtherIv);

  ::setenv(MasterdataCipherSettings::kKeyVariable, "short", 1);
  EXPECT_THROW((void)MasterdataCipherSettings::LoadFromEnvironment(), lv::ArgumentError);
  ::unsetenv(MasterdataCipherSettings::kKeyVariable);
}

TEST_F(DataStorageVersionHelperTest, DeleteWaitsOnTheFrameLoop) {
  const std::string path = PathOf("masterdata");
  const DataStorageVersionHelper helper(path);

  // No file: one 800 ms wait.
  auto [noFileSeconds, noFileGone] = RunDelete(helper);
  EXPECT_TRUE(noFileGone);
  EXPECT_GE(noFileSeconds, 0.8 - 1e-9);
  EXPECT_LT(noFileSeconds, 1.6);

  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, path);
  auto task = helper.DeleteExistingMasterdata();
  EXPECT_FALSE(lv::engine::File::Exists(path));  // deleted at once, then the wait
  EXPECT_FALSE(task.IsCompleted());
  ASSERT_TRUE(RunUntilCompleted(task, 0.05));
  EXPECT_TRUE(task.GetResult());
}

TEST_F(DataStorageVersionHelperTest, DeleteRetriesABoundedNumberOfTimesThenGivesUp) {
  const std::string path = PathOf("masterdata");
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(kBundle, path);
  int attempts = 0;
  const DataStorageVersionHelper stuck(path, [&attempts](const std::filesystem::path& p) {
    ++attempts;
    throw std::filesystem::filesystem_error("cannot remove", p, std::make_error_code(std::errc::device_or_resource_busy));
  });
  lv::test::LogCapture log;
  auto [seconds, gone] = RunDelete(stuck);
  EXPECT_FALSE(gone);
  EXPECT_EQ(attempts, DataStorageVersionHelper::kMaxDeleteAttempts);
  EXPECT_GE(seconds, DataStorageVersionHelper::kMaxDeleteAttempts * 0.8 - 1e-9);
  EXPECT_EQ(log.CountOf(lv::engine::LogType::Error), 1);
  EXPECT_TRUE(log.Contains("could not be deleted after 10 attempts"));
  EXPECT_TRUE(lv::engine::File::Exists(path));

  // A delete that succeeds on a later try ends as soon as the file is gone.
  int tries = 0;
  const DataStorageVersionHelper flaky(path, [&tries](const std::filesystem::path& p) {
    if (++tries < 3) return;  // the file stays for the first two tries
    (void)lv::engine::File::Delete(p);
  });
  auto [flakySeconds, flakyGone] = RunDelete(flaky);
  EXPECT_TRUE(flakyGone);
  EXPECT_EQ(tries, 3);
  EXPECT_LT(flakySeconds, 4 * 0.8);
}

}  // namespace Lumaville::data_storage_version_helper_test
