#pragma once
// The encrypted master-data cache: the file "masterdata" in the persistent data folder holds the
// bundle as one Base64 text (no line breaks) of its AES-256-CBC/PKCS#7 ciphertext under a fixed key
// and IV (no IV in the file). Its version is the SHA-256 of the stored bytes in uppercase hex.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/bytes.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// The key and IV of the master-data file: settings read at start-up, the same for every device and
// every file (published bundles are encrypted with them). They are never logged, and no error
// message shows them.
class MasterdataCipherSettings {
 public:
  MasterdataCipherSettings() = delete;

  // The values in use until Configure is called.
  static constexpr std::string_view kDefaultKeyHex =
      "4C756D6176696C6C654D6173746572446174614B65792D323032342D41455321";
  static constexpr std::string_view kDefaultIvHex = "4C756D6176696C6C6549562D32303234";
  // The environment settings LoadFromEnvironment reads (hexadecimal, either case).
  static constexpr const char* kKeyVariable = "LUMAVILLE_MASTERDATA_KEY";
  static constexpr const char* kIvVariable = "LUMAVILLE_MASTERDATA_IV";

  // Sets the key (64 hex digits, 32 bytes) and IV (32 hex digits, 16 bytes). A value that is not
  // hex or has the wrong length throws lv::ArgumentError naming the setting, not its value; the
  // settings in use then stay as they were.
  static void Configure(std::string_view keyHex, std::string_view ivHex);
  // Configure from the two environment settings when at least one is set (the other keeps its
  // current value); true when something was read. Called once at start-up.
  static bool LoadFromEnvironment();
  // Back to the default values.
  static void Reset();

 private:
  friend class DataStorageVersionHelper;
  // Zeroes its bytes when it goes.
  struct KeyAndIv {
    lv::Bytes key;
    lv::Bytes iv;
    KeyAndIv() = default;
    KeyAndIv(lv::Bytes k, lv::Bytes v) : key(std::move(k)), iv(std::move(v)) {}
    KeyAndIv(const KeyAndIv&) = default;
    KeyAndIv& operator=(const KeyAndIv&) = default;
    ~KeyAndIv();
  };
  // Fresh copies of both, taken under the settings' lock.
  static KeyAndIv Get();
};

class DataStorageVersionHelper {
 public:
  // How a file is removed (lv::engine::File::Delete unless a test gives another).
  using FileRemover = std::function<void(const std::filesystem::path&)>;

  // The number of delete attempts DeleteExistingMasterdata makes, each followed by kDeleteWaitMs.
  static constexpr int kMaxDeleteAttempts = 10;
  static constexpr std::int64_t kDeleteWaitMs = 800;

  explicit DataStorageVersionHelper(std::string masterdataLocalPath);
  DataStorageVersionHelper(std::string masterdataLocalPath, FileRemover remover);

  const std::string& MasterdataLocalPath() const { return masterdataLocalPath; }

  // True when the file's hash equals `remoteHash` exactly (ordinal, case-sensitive); an absent
  // remote hash never matches. Logs " (local) vs (remote), isEqual: {0}\n{1}\n{2}\n". A file that
  // cannot be opened throws lv::CryptoError naming it.
  bool CompareHash(const std::optional<std::string>& remoteHash) const;

  // CompareHash and ReadLocalMasterdata over one read of the file: its hash compared (and logged)
  // as CompareHash does and, when it matches, the decrypted bundle (nothing when it cannot be
  // decrypted, after the "Decrpytion failed..." line). A file that cannot be read throws.
  // The hash is kept in a record beside the file (ChecksPathOf, an lv::engine::FileChecks) and taken
  // from there while the file is still the one hashed, so a later read hashes it only after a
  // change (a file hashed within two seconds of its last change gets no record).
  // `withPlain`, when given, is called with the decrypted bytes on this thread, as they are
  // decrypted (while a worker hashes the file) or once the hash matched (without a pool), before
  // they are handed back; it must not throw, and what it makes counts only when the hash matched.
  struct CachedBundle {
    bool isEqual = false;
    std::optional<lv::Bytes> bundle;
  };
  using PlainReader = std::function<void(const lv::Bytes& plain)>;
  CachedBundle CompareHashAndRead(const std::optional<std::string>& remoteHash, PlainReader withPlain = nullptr) const;

  // The record of the hashes of the master-data file at this path: the path with "-checked" added.
  static std::filesystem::path ChecksPathOf(const std::filesystem::path& masterdataPath);

  // SHA-256 of the stream's remaining bytes (of the file's bytes), streamed, as 64 uppercase hex
  // digits. An unreadable stream or file throws lv::CryptoError.
  static std::string GetHashOf(std::istream& fileStream);
  static std::string GetHashOf(const std::filesystem::path& filePath);

  // The decrypted bundle, or nothing when the file is missing or cannot be decrypted (after the
  // "Decrpytion failed..." line). A file that exists but cannot be read throws.
  std::optional<lv::Bytes> ReadLocalMasterdata() const;

  // Deletes the file and waits on the frame loop (800 ms per wait) until it is gone; the delete is
  // tried again after each wait, at most kMaxDeleteAttempts times, then the failure is logged as an
  // error and the task ends anyway. True when the file is gone. No file: true after one wait.
  lv::engine::Task<bool> DeleteExistingMasterdata() const;

  // The plaintext of a Base64 text, or nothing (and the error "Decrpytion failed... {0}\nInner: {1}")
  // when it is not Base64, not whole blocks, or badly padded.
  static std::optional<lv::Bytes> DecryptData(std::string_view encryptedData);
  // The Base64 text of the encrypted bytes. A failure logs "Encrpytion failed... {0} - {1}" and
  // passes on.
  static std::string EncryptData(lv::ByteSpan originalData);
  // What tells the key and IV in use apart without holding them: the SHA-256 of both, as 64
  // uppercase hex digits. It takes no cipher, so a start that only compares it sets none up.
  static std::string CipherDigest();

  // Creates or replaces the file with the text (UTF-8 without byte-order mark, atomically).
  static void WriteLocalMasterdata(std::string_view masterdata, const std::string& outputFilePath);
  // Encrypts the bundle's JSON (its UTF-8 bytes) and writes it as a cache file.
  static void EncryptAndWriteLocalMasterdata(std::string_view masterdataJson, const std::string& outputFilePath);

 private:
  // A decryption whose failure line is not written yet: the bytes, or the line.
  struct Decrypted {
    std::optional<lv::Bytes> bytes;
    std::string failure;
  };
  static Decrypted TryDecrypt(std::string_view encryptedData);
  // The bytes, after writing the failure line when there are none.
  static std::optional<lv::Bytes> Report(Decrypted decrypted);
  static MasterdataCipherSettings::KeyAndIv GetKeyAndIv();
  static lv::engine::Task<bool> DeleteFile(std::filesystem::path path, FileRemover remover);

  std::string masterdataLocalPath;
  FileRemover remover_;
};

}  // namespace Lumaville
