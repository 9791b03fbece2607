/*
 * Checks the encrypted master-data cache against a remote hash, decrypts it, deletes it and writes
 * it anew. The key and IV are one process-wide pair behind a mutex; encryption, decryption and the
 * cipher digest each work on a copy that is wiped when it leaves scope. CompareHashAndRead joins
 * the steps: a single read of the file serves both the hash and the decryption. A decryption
 * failure travels as text from TryDecrypt and is logged only in Report. Settings other than the
 * defaults must be in place before a file made with them is read.
 */
#include "protocol/data_storage_version_helper.hpp"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <utility>

#include "base/base64.hpp"
#include "base/crypto.hpp"
#include "base/errors.hpp"
#include "base/exception_text.hpp"
#include "base/format.hpp"
#include "engine/debug.hpp"
#include "engine/file_checks.hpp"
#include "engine/file_io.hpp"
#include "engine/tasks/offered_job.hpp"

namespace Lumaville {
namespace {

// One mutex guards both values, so a reader gets a key and IV that belong together. They start as
// the defaults, which lets Get work before any Configure.
struct CipherState {
  std::mutex mutex;
  lv::Bytes key = lv::FromHex(MasterdataCipherSettings::kDefaultKeyHex);
  lv::Bytes iv = lv::FromHex(MasterdataCipherSettings::kDefaultIvHex);
};

// A function-local static is built on first use and its initialization is thread-safe, so static
// objects in other sources may call this during their own start-up.
CipherState& Cipher() {
  static CipherState state;
  return state;
}

// The bytes of a hex setting of `size` bytes; the message names the setting, never the value.
lv::Bytes SettingBytes(std::string_view hex, std::size_t size, const char* name) {
  lv::Bytes bytes;
  try {
    bytes = lv::FromHex(hex);
  } catch (const lv::CryptoError&) {
    throw lv::ArgumentError(std::string("the master-data setting ") + name + " is not hexadecimal");
  }
  // The length is checked after decoding: for the key, anything but 32 bytes ends in "must be 32
  // bytes (64 hex digits)". The refused bytes may be part of a real secret, so they are wiped
  // before the throw.
  if (bytes.size() != size) {
    lv::SecureZero(bytes);
    throw lv::ArgumentError(std::string("the master-data setting ") + name + " must be " + std::to_string(size) +
                            " bytes (" + std::to_string(size * 2) + " hex digits)");
  }
  return bytes;
}

// The message of the error an exception wraps (std::throw_with_nested), or "" without one.
std::string InnerMessage(const std::exception& error) {
  // std::throw_with_nested throws a type derived from both the error and std::nested_exception, so
  // this cross-cast finds the wrapped error, and gives null for a plain one.
  const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
  if (!nested) return {};
  return lv::DescribeException(nested->nested_ptr(), "unknown error");
}

}  // namespace

// ---- MasterdataCipherSettings ------------------------------------------------------------------

MasterdataCipherSettings::KeyAndIv::~KeyAndIv() {
  lv::SecureZero(key);
  lv::SecureZero(iv);
}

void MasterdataCipherSettings::Configure(std::string_view keyHex, std::string_view ivHex) {
  // Both texts are decoded before the lock is taken and before anything is replaced, so a bad IV
  // cannot leave a new key beside the old IV.
  lv::Bytes key = SettingBytes(keyHex, lv::kAes256KeySize, "key");
  lv::Bytes iv = SettingBytes(ivHex, lv::kAesBlockSize, "IV");
  CipherState& s = Cipher();
  std::lock_guard lock(s.mutex);
  // The old bytes are zeroed first, because the move assignments below may release their buffers
  // without clearing them.
  lv::SecureZero(s.key);
  lv::SecureZero(s.iv);
  s.key = std::move(key);
  s.iv = std::move(iv);
}

bool MasterdataCipherSettings::LoadFromEnvironment() {
  const char* key = std::getenv(kKeyVariable);
  const char* iv = std::getenv(kIvVariable);
  // A variable that is set but empty still counts as set: it goes on to Configure, which refuses
  // it.
  if (!key && !iv) return false;
  // Get has released the settings' mutex by the time it returns. Configure locks the same
  // non-recursive mutex below, so the lock must not be held across both.
  const KeyAndIv current = Get();
  std::string keyHex = key ? std::string(key) : lv::ToHexUpper(current.key);
  std::string ivHex = iv ? std::string(iv) : lv::ToHexUpper(current.iv);
  // The texts are copies of the secret: wiped whether or not the values are taken.
  const auto wipe = [](std::string& text) {
    lv::SecureZero(lv::MutableByteSpan(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
  };
  try {
    Configure(keyHex, ivHex);
  } catch (...) {
    wipe(keyHex);
    wipe(ivHex);
    throw;
  }
  wipe(keyHex);
  wipe(ivHex);
  return true;
}

void MasterdataCipherSettings::Reset() {
  Configure(kDefaultKeyHex, kDefaultIvHex);
}

MasterdataCipherSettings::KeyAndIv MasterdataCipherSettings::Get() {
  CipherState& s = Cipher();
  std::lock_guard lock(s.mutex);
  return KeyAndIv(s.key, s.iv);
}

// ---- DataStorageVersionHelper ------------------------------------------------------------------

DataStorageVersionHelper::DataStorageVersionHelper(std::string masterdataLocalPath)
    : DataStorageVersionHelper(std::move(masterdataLocalPath), nullptr) {}

DataStorageVersionHelper::DataStorageVersionHelper(std::string masterdataLocalPath, FileRemover remover)
    : masterdataLocalPath(std::move(masterdataLocalPath)), remover_(std::move(remover)) {
  // An empty remover, as the one-argument constructor passes, becomes the normal delete. Its
  // result is dropped because DeleteFile judges success by whether the file still exists.
  if (!remover_) remover_ = [](const std::filesystem::path& path) { (void)lv::engine::File::Delete(path); };
}

namespace {

bool LogComparison(const std::string& localHash, const std::optional<std::string>& remoteHash) {
  // An absent remote hash is logged as an empty line, yet it is unequal to every local hash
  // because has_value is tested first.
  const bool isEqual = remoteHash.has_value() && localHash == *remoteHash;
  lv::engine::Debug::Log(lv::Format(" (local) vs (remote), isEqual: {0}\n{1}\n{2}\n", isEqual ? "True" : "False",
                                    localHash, remoteHash.value_or("")));
  return isEqual;
}

}  // namespace

// Hashes the whole file on each call; the record beside the file is used only by
// CompareHashAndRead.
bool DataStorageVersionHelper::CompareHash(const std::optional<std::string>& remoteHash) const {
  return LogComparison(GetHashOf(std::filesystem::path(masterdataLocalPath)), remoteHash);
}

std::filesystem::path DataStorageVersionHelper::ChecksPathOf(const std::filesystem::path& masterdataPath) {
  std::filesystem::path checks = masterdataPath;
  // The suffix joins the file name without a separator, so "masterdata" gets the sibling
  // "masterdata-checked"; the /= operator would make it a child path.
  checks += "-checked";
  return checks;
}

// Takes one of three ways: a recorded hash, hash then decrypt on this thread, or both at once with
// a worker. In each, a bundle is returned and a decryption failure logged only after the hash
// matched.
DataStorageVersionHelper::CachedBundle DataStorageVersionHelper::CompareHashAndRead(
    const std::optional<std::string>& remoteHash, PlainReader withPlain) const {
  const std::filesystem::path path(masterdataLocalPath);
  // The hash and the decryption both use this one text, so a file replaced in the meantime cannot
  // pair the hash of one version with the bytes of another.
  const std::string stored = lv::engine::File::ReadAllText(path);
  // The stamp taken after the read: a change of the file before the read's end shows in it, and a
  // change after it is too recent for the hash to be recorded.
  const std::optional<lv::engine::FileStamp> stamp = lv::engine::StampOf(path);
  lv::engine::FileChecks checks(ChecksPathOf(path));
  const std::string name = path.filename().string();
  // Without a stamp there is nothing to prove the file unchanged, so no recorded hash is looked up
  // and none is written later.
  const std::string* recorded = stamp ? checks.HashOf(name, *stamp) : nullptr;
  const auto decrypt = [](const std::string& text, const PlainReader& reader) {
    Decrypted result = TryDecrypt(text);
    // The reader runs only on a successful decryption, and sees the bytes before they are moved
    // into the result.
    if (result.bytes && reader) reader(*result.bytes);
    return result;
  };
  const auto hashOf = [](const std::string& text) { return lv::ToHexUpper(lv::Sha256(text)); };
  // Keeps the file's hash for a later read; the record is only a shortcut, so a failure to write
  // it leaves the file to be hashed again.
  const auto record = [&](const std::string& hash) {
    if (!stamp) return;
    try {
      checks.Checked(name, *stamp, hash);
      checks.Save();
    } catch (const std::exception&) {
    }
  };
  CachedBundle cached;
  if (recorded != nullptr) {
    // The file is still the one hashed: its hash is the recorded one.
    cached.isEqual = LogComparison(*recorded, remoteHash);
    if (cached.isEqual) cached.bundle = Report(decrypt(stored, withPlain));
    return cached;
  }
  lv::engine::Scheduler* scheduler = lv::engine::Scheduler::Current();
  // Working in sequence spares the decryption when the hash differs. Without a remote hash the
  // file is still hashed, recorded and logged, but never decrypted.
  if (!remoteHash || scheduler == nullptr) {
    // Nothing to match, or no pool: the hash, then the decryption once it matched.
    const std::string hash = hashOf(stored);
    record(hash);
    cached.isEqual = LogComparison(hash, remoteHash);
    if (cached.isEqual) cached.bundle = Report(decrypt(stored, withPlain));
    return cached;
  }
  // A worker hashes the text while this thread decrypts it (the longer of the two, with the
  // reader); the decryption's result (or its failure line) counts only when the hash matches. A
  // worker that has not started by the end of the decryption leaves the hash to this thread.
  std::string hash;
  // The job writes to hash and reads stored by reference, so both are declared before it, and
  // neither may be changed, nor hash read, until Join returns.
  lv::engine::OfferedJob hashing(&scheduler->Pool(), [&stored, &hash, hashOf] { hash = hashOf(stored); });
  Decrypted plain = decrypt(stored, withPlain);
  hashing.Join();
  record(hash);
  cached.isEqual = LogComparison(hash, remoteHash);
  // On a mismatch the decrypted result is dropped along with its failure text, so an outdated file
  // that no longer decrypts logs no error.
  if (cached.isEqual) cached.bundle = Report(std::move(plain));
  return cached;
}

std::string DataStorageVersionHelper::GetHashOf(std::istream& fileStream) {
  return lv::ToHexUpper(lv::Sha256OfStream(fileStream));
}

std::string DataStorageVersionHelper::GetHashOf(const std::filesystem::path& filePath) {
  return lv::ToHexUpper(lv::Sha256OfFile(filePath));
}

std::optional<lv::Bytes> DataStorageVersionHelper::ReadLocalMasterdata() const {
  const std::filesystem::path path(masterdataLocalPath);
  if (!lv::engine::File::Exists(path)) return std::nullopt;
  return DecryptData(lv::engine::File::ReadAllText(path));
}

lv::engine::Task<bool> DataStorageVersionHelper::DeleteExistingMasterdata() const {
  return DeleteFile(std::filesystem::path(masterdataLocalPath), remover_);
}

// A static coroutine that takes its path and remover by value: they live in the coroutine's frame,
// so the task does not depend on the helper that started it.
lv::engine::Task<bool> DataStorageVersionHelper::DeleteFile(std::filesystem::path path, FileRemover remover) {
  int attempts = 0;
  std::string lastFailure;
  if (lv::engine::File::Exists(path)) {
    ++attempts;
    try {
      remover(path);
    } catch (const std::exception& error) {
      lastFailure = error.what();
    }
  }
  // This wait is unconditional, so even a missing file costs 800 ms, and a file that appears
  // during the wait is still caught by the loop.
  co_await lv::engine::Delay(kDeleteWaitMs);
  // Existence decides, not the remover's outcome. A file present from the start that never goes
  // away gets 10 attempts and 10 waits, about 8 seconds, before the error. The waits stand outside
  // the handlers because co_await is not allowed in a catch block.
  while (lv::engine::File::Exists(path)) {
    if (attempts >= kMaxDeleteAttempts) {
      lv::engine::Debug::LogError(lv::Format("The master-data file {0} could not be deleted after {1} attempts: {2}",
                                             path.string(), attempts, lastFailure));
      co_return false;
    }
    ++attempts;
    try {
      remover(path);
    } catch (const std::exception& error) {
      lastFailure = error.what();
    }
    co_await lv::engine::Delay(kDeleteWaitMs);
  }
  co_return true;
}

// Turns exceptions into a failure text instead of logging them, so a caller that decrypts ahead of
// the hash comparison can still discard the failure.
DataStorageVersionHelper::Decrypted DataStorageVersionHelper::TryDecrypt(std::string_view encryptedData) {
  Decrypted result;
  try {
    const MasterdataCipherSettings::KeyAndIv keys = GetKeyAndIv();
    result.bytes = lv::Aes256CbcDecryptFromBase64(encryptedData, keys.key, keys.iv);
  } catch (const std::exception& error) {
    result.failure = lv::Format("Decrpytion failed... {0}\nInner: {1}", error.what(), InnerMessage(error));
  } catch (...) {
    result.failure = lv::Format("Decrpytion failed... {0}\nInner: {1}", "unknown error", "");
  }
  return result;
}

std::optional<lv::Bytes> DataStorageVersionHelper::Report(Decrypted decrypted) {
  // Tests whether bytes are present, not how many: an empty plaintext is a success and logs
  // nothing.
  if (!decrypted.bytes) lv::engine::Debug::LogError(decrypted.failure);
  return std::move(decrypted.bytes);
}

std::optional<lv::Bytes> DataStorageVersionHelper::DecryptData(std::string_view encryptedData) {
  return Report(TryDecrypt(encryptedData));
}

std::string DataStorageVersionHelper::EncryptData(lv::ByteSpan originalData) {
  try {
    const MasterdataCipherSettings::KeyAndIv keys = GetKeyAndIv();
    return lv::Aes256CbcEncryptToBase64(originalData, keys.key, keys.iv);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(lv::Format("Encrpytion failed... {0} - {1}", error.what(), InnerMessage(error)));
    // Rethrown so that EncryptAndWriteLocalMasterdata stops before its write.
    throw;
  }
}

std::string DataStorageVersionHelper::CipherDigest() {
  const MasterdataCipherSettings::KeyAndIv keys = GetKeyAndIv();
  lv::Sha256Hasher hasher;
  // The label, key and IV are hashed in this order without separators; Configure admits only 32
  // and 16 bytes, so the boundaries stay fixed. Changing the label or the order changes every
  // digest, and stored ones would no longer match.
  hasher.Update("masterdata cipher");
  hasher.Update(keys.key);
  hasher.Update(keys.iv);
  return lv::ToHexUpper(hasher.Finish());
}

void DataStorageVersionHelper::WriteLocalMasterdata(std::string_view masterdata, const std::string& outputFilePath) {
  lv::engine::File::WriteAllText(std::filesystem::path(outputFilePath), masterdata);
}

void DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(std::string_view masterdataJson,
                                                             const std::string& outputFilePath) {
  // The encryption finishes before the output file is touched, so a failure here leaves an
  // existing cache as it was.
  const std::string encrypted = EncryptData(lv::AsBytes(masterdataJson));
  WriteLocalMasterdata(encrypted, outputFilePath);
}

MasterdataCipherSettings::KeyAndIv DataStorageVersionHelper::GetKeyAndIv() {
  return MasterdataCipherSettings::Get();
}

}  // namespace Lumaville
