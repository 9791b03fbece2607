/*
 * Stores typed values in SQLite so that neither key names nor values appear in the file as text.
 * Opening obtains a master key, from the side file or by PBKDF2, splits it into a cipher key and
 * an id key, and checks them against a sealed text in the meta table. Setters encode a value to
 * bytes and pass through Put; typed getters go through Fetch and FetchKind, which open the value
 * and verify its kind and size. The mutex guards the database, the shared query and
 * settingsMatch_, while the two keys stay fixed after construction.
 */
#include "engine/encrypted_prefs.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <limits>

#include "base/crypto.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "engine/prefs_database.hpp"

namespace lv::engine {

// These numbers are the first byte of each stored plaintext, so changing one would make existing
// values read as another kind. NameOf repeats them.
enum class EncryptedPrefs::Kind : std::uint8_t { String = 1, Int = 2, Float = 3, Bool = 4 };

// A fetched value: the opened plaintext (kind byte, then payload), or a warning to log once the
// store's lock is released.
struct EncryptedPrefs::Read {
  // Empty together with an empty warning means the key has no row, which is not worth logging.
  std::optional<Bytes> plain;
  std::string warning;
};

namespace {

// The sealed value stored under the key id, if the key has one.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS entries (id BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL);";

// Stored as decimal text in meta; a file with any other text is refused on opening.
constexpr std::int64_t kFormat = 1;
// Sealed under the cipher key when the file is made: opening it tells whether later settings are
// the same.
constexpr std::string_view kCheckText = "lumaville encrypted preferences";
// Associated data of the check value: sealing and opening must pass the same bytes or the check
// fails.
constexpr std::string_view kCheckData = "check";
// Tells FetchKind to skip the size test, for strings of any length.
constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// Takes the raw byte rather than Kind, because a stored byte may match no enumerator.
const char* NameOf(std::uint8_t kind) {
  switch (kind) {
    case 1: return "a string";
    case 2: return "an int";
    case 3: return "a float";
    case 4: return "a bool";
    default: return "a value of an unknown kind";
  }
}

// Different purpose labels give unrelated keys from one master, so the cipher key and the id key
// never coincide in use. The labels must stay as they are, or existing stores no longer open.
Bytes SubKey(ByteSpan master, std::string_view purpose) {
  Sha256Digest digest = HmacSha256(master, AsBytes(purpose));
  Bytes key(digest.begin(), digest.end());
  SecureZero(digest);
  return key;
}

// Fixes the byte order on disk whatever the machine's: 0x01020304 becomes 04 03 02 01.
std::array<std::uint8_t, 4> LittleEndian(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// Needs at least four bytes; the getters ensure it by asking FetchKind for a payload of exactly 4.
std::uint32_t FromLittleEndian(const Bytes& b) {
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
         std::uint32_t{b[3]} << 24;
}

std::optional<Bytes> MetaValue(SQLite::Database& db, const char* name) {
  SQLite::Statement get(db, "SELECT value FROM meta WHERE name = ?1");
  get.bind(1, name);
  if (!get.executeStep()) return std::nullopt;
  const SQLite::Column c = get.getColumn(0);
  const auto* data = static_cast<const std::uint8_t*>(c.getBlob());
  // Copied here because the column's memory belongs to the statement, which ends with this
  // function.
  return Bytes(data, data + c.getBytes());
}

void PutMeta(SQLite::Database& db, const char* name, ByteSpan value) {
  SQLite::Statement put(db, "INSERT OR REPLACE INTO meta (name, value) VALUES (?1, ?2)");
  put.bind(1, name);
  put.bind(2, value.data(), static_cast<int>(value.size()));
  put.exec();
}

// True when the store's check value opens under the cipher key: the settings are the file's own.
bool CheckOpens(ByteSpan check, ByteSpan cipherKey) {
  // A wrong key gives nothing rather than throwing, so other settings show up as a plain false.
  const auto opened = TryAes256GcmOpen(check, cipherKey, AsBytes(kCheckData));
  return opened && ToString(*opened) == kCheckText;
}

// ---- the derived key kept beside the store
//
// "<store>.key", owner-only: a magic, the 32-byte master key, and a binding, HMAC-SHA256 under the
// master key of the settings it was derived from. A changed setting or a damaged file fails the
// binding; a file another user could read is never trusted. Either way the key is derived again.

constexpr std::string_view kKeyFileMagic = "LVPK\x01";
constexpr std::size_t kMasterSize = 32;
// 5 + 32 + 32 = 69 bytes: magic, master key, binding.
constexpr std::size_t kKeyFileSize = kKeyFileMagic.size() + kMasterSize + sizeof(Sha256Digest);

// The HMAC is keyed with the master itself, so one comparison detects both a changed setting and a
// damaged key.
Sha256Digest KeyBinding(ByteSpan master, std::string_view password, std::string_view salt,
                        std::uint32_t iterations) {
  Bytes settings;
  const auto put = [&](ByteSpan part) {
    // Each part is preceded by its length, so text cannot slide between fields: password "ab" with
    // salt "c" and password "a" with salt "bc" give different input.
    const auto size = LittleEndian(static_cast<std::uint32_t>(part.size()));
    settings.insert(settings.end(), size.begin(), size.end());
    settings.insert(settings.end(), part.begin(), part.end());
  };
  put(AsBytes(std::string_view("lumaville.prefs.key-file")));
  put(AsBytes(password));
  put(AsBytes(salt));
  put(LittleEndian(iterations));
  const Sha256Digest binding = HmacSha256(master, settings);
  SecureZero(settings);
  return binding;
}

bool SameBytes(ByteSpan a, ByteSpan b) {
  if (a.size() != b.size()) return false;
  std::uint8_t diff = 0;
  // Gathers the differences without leaving early, so the time taken does not show where the first
  // mismatch is.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= a[i] ^ b[i];
  return diff == 0;
}

// The master key the file keeps for these settings; nothing (and a warning when the file was
// there) when it is missing, unreadable, readable by others, damaged or made for other settings.
std::optional<Bytes> LoadKeptKey(const std::filesystem::path& keyFile, std::string_view password,
                                 std::string_view salt, std::uint32_t iterations) {
  // O_NOFOLLOW makes a symbolic link at this path fail to open, which lands in the warning below;
  // O_CLOEXEC keeps the descriptor out of programs started later.
  const int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // A missing file is normal on the first run and stays quiet.
    if (errno != ENOENT) {
      Debug::LogWarning(fmt::format("The derived key {} cannot be read ({}): it is derived again",
                                    keyFile.string(), std::strerror(errno)));
    }
    return std::nullopt;
  }
  struct stat st {};
  // One byte more than a valid file, so a longer one reads as 70 bytes and fails the size test
  // instead of passing as a truncated match.
  Bytes content(kKeyFileSize + 1);
  ssize_t got = -1;
  // Tests the open descriptor, not the path, so the file examined is the one read. The mask 077
  // refuses any group or other permission: mode 0600 passes, 0640 does not.
  const bool trusted = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) == 0 &&
                       st.st_uid == ::geteuid();
  if (trusted) got = ::read(fd, content.data(), content.size());
  ::close(fd);
  std::optional<Bytes> master;
  if (!trusted) {
    Debug::LogWarning(fmt::format(
        "The derived key {} is not a file its owner alone can read: it is not used and is "
        "derived again",
        keyFile.string()));
  } else if (got == static_cast<ssize_t>(kKeyFileSize) &&
             SameBytes(ByteSpan(content.data(), kKeyFileMagic.size()), AsBytes(kKeyFileMagic))) {
    // The key is bytes 5 to 36 and the binding bytes 37 to 68.
    Bytes kept(content.begin() + kKeyFileMagic.size(),
               content.begin() + kKeyFileMagic.size() + kMasterSize);
    const ByteSpan binding(content.data() + kKeyFileMagic.size() + kMasterSize,
                           sizeof(Sha256Digest));
    // Recomputed under the key just read; the kept binding matches only if key, password, salt and
    // count are all the same.
    if (SameBytes(KeyBinding(kept, password, salt, iterations), binding)) {
      master = std::move(kept);
    } else {
      SecureZero(kept);  // made for other settings, or damaged: quietly replaced
    }
  } else {
    Debug::LogWarning(
        fmt::format("The derived key {} is damaged: it is derived again", keyFile.string()));
  }
  // Runs on each path once the file has been opened, as the buffer may hold the master key.
  SecureZero(content);
  return master;
}

void KeepKey(const std::filesystem::path& keyFile, ByteSpan master, std::string_view password,
             std::string_view salt, std::uint32_t iterations) {
  Bytes content = ToBytes(kKeyFileMagic);
  content.insert(content.end(), master.begin(), master.end());
  const Sha256Digest binding = KeyBinding(master, password, salt, iterations);
  content.insert(content.end(), binding.begin(), binding.end());
  try {
    // The access mode matters for more than privacy: LoadKeptKey rejects a file that others can
    // read, and the slow derivation would then run at each open.
    File::WriteAllBytes(keyFile, content, FileAccess::OwnerOnly);
  } catch (const std::exception& e) {
    // The store works without it; the next open derives the key again.
    Debug::LogWarning(fmt::format("The derived key could not be kept: {}", e.what()));
  }
  SecureZero(content);
}

}  // namespace

std::filesystem::path EncryptedPrefs::KeyFile(const std::filesystem::path& file) {
  return detail::SideFileOf(file, ".key");
}

// Consumes its argument: the master is zeroed on return, so anything else that needs it, such as
// KeepKey, must come first.
void EncryptedPrefs::UseMasterKey(Bytes& master) {
  SecureZero(cipherKey_);
  SecureZero(idKey_);
  cipherKey_ = SubKey(master, "lumaville.prefs.cipher");
  idKey_ = SubKey(master, "lumaville.prefs.key-id");
  SecureZero(master);
}

EncryptedPrefs::EncryptedPrefs(const std::filesystem::path& file, std::string_view password,
                               std::string_view salt, std::uint32_t iterations)
    : file_(file), db_(detail::OpenPrefsDatabase(file, kSchema, detail::FileMode::OwnerOnly)) {
  // The key is derived once per install and kept beside the store; a kept key is used only for
  // the settings it was derived from (PBKDF2 would give it again for them).
  const std::filesystem::path keyFile = KeyFile(file);
  // A count of 0 skips the kept key so that it reaches the derivation below and is refused there.
  std::optional<Bytes> kept = iterations == 0 ? std::nullopt
                                              : LoadKeptKey(keyFile, password, salt, iterations);
  if (kept) {
    UseMasterKey(*kept);
  } else {
    Bytes master = Pbkdf2HmacSha256(password, AsBytes(salt), iterations, kMasterSize);
    KeepKey(keyFile, master, password, salt, iterations);
    UseMasterKey(master);
  }

  try {
    // Format and check are written in one transaction, so a failure part way leaves no
    // half-initialised store behind.
    SQLite::Transaction transaction(*db_);
    if (const auto format = MetaValue(*db_, "format")) {
      if (ToString(*format) != std::to_string(kFormat)) {
        throw PrefsError(fmt::format("preferences {}: unknown store format \"{}\"", file.string(),
                                     ToString(*format)));
      }
    } else {
      PutMeta(*db_, "format", AsBytes(std::to_string(kFormat)));
    }
    if (const auto check = MetaValue(*db_, "check")) {
      // A failed check is not an error: the store still opens, and settingsMatch_ records the
      // mismatch.
      settingsMatch_ = CheckOpens(*check, cipherKey_);
    } else {
      PutMeta(*db_, "check", Aes256GcmSeal(AsBytes(kCheckText), cipherKey_, AsBytes(kCheckData)));
    }
    transaction.commit();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the keys are wiped by hand here.
    SecureZero(cipherKey_);
    SecureZero(idKey_);
    detail::RethrowAsPrefsError(file, "open");
  }
  // Logged after the commit, so the warning is given only for a store that did open.
  if (!settingsMatch_) {
    Debug::LogWarning(fmt::format(
        "Encrypted preferences {} were written with other settings (password, salt or iteration "
        "count): their values read as missing",
        file.string()));
  }
}

EncryptedPrefs::~EncryptedPrefs() {
  SecureZero(cipherKey_);
  SecureZero(idKey_);
}

std::filesystem::path EncryptedPrefs::DefaultFile() {
  return std::filesystem::path(PersistentDataPath()) / kFileName;
}

// The caller must hold mutex_, since all reads share this one prepared statement and its bound id.
std::optional<Bytes> EncryptedPrefs::StoredSealedLocked(const Bytes& id) const {
  if (!select_) select_ = std::make_unique<SQLite::Statement>(*db_, "SELECT value FROM entries WHERE id = ?1");
  SQLite::Statement& get = *select_;
  // Reset when done (also on a failed step): a statement left stepping holds a read transaction open.
  struct Done {
    SQLite::Statement& statement;
    // The catch is needed because an exception leaving a destructor ends the program.
    ~Done() {
      try {
        statement.reset();
      } catch (...) {  // a failed step reports its error again on reset; the step's own error counts
      }
    }
  } done{get};
  get.bind(1, id.data(), static_cast<int>(id.size()));
  if (!get.executeStep()) return std::nullopt;
  const SQLite::Column c = get.getColumn(0);
  const auto* data = static_cast<const std::uint8_t*>(c.getBlob());
  // The bytes are copied out before done resets the statement, after which the column's pointer is
  // no longer valid.
  return Bytes(data, data + c.getBytes());
}

// The same key text and settings give the same id, which is what makes an exact lookup possible
// without storing the name.
Bytes EncryptedPrefs::KeyId(std::string_view key) const {
  const Sha256Digest id = HmacSha256(idKey_, AsBytes(key));
  return Bytes(id.begin(), id.end());
}

void EncryptedPrefs::Put(std::string_view key, Kind kind, ByteSpan payload) {
  const Bytes id = KeyId(key);
  // The kind byte comes first and is sealed with the payload, so it cannot be altered separately.
  // The int 5 becomes 02 05 00 00 00.
  Bytes plain(1 + payload.size());
  plain[0] = static_cast<std::uint8_t>(kind);
  // memcpy must not be given a null pointer even for zero bytes, and an empty string's span may
  // have one.
  if (!payload.empty()) std::memcpy(plain.data() + 1, payload.data(), payload.size());
  // Held across the comparison and the write, so another thread cannot change the row in between.
  std::lock_guard lock(mutex_);
  try {
    // The value the key already holds is not written again: an unchanged save costs no commit and
    // no sync of the log.
    if (const std::optional<Bytes> stored = StoredSealedLocked(id)) {
      // Plaintexts are compared because sealing uses a random nonce, so equal values have
      // different sealed bytes. A stored value that does not open counts as different and is
      // overwritten.
      std::optional<Bytes> held = TryAes256GcmOpen(*stored, cipherKey_, id);
      const bool same = held && *held == plain;
      if (held) SecureZero(*held);
      if (same) {
        SecureZero(plain);
        return;
      }
    }
  } catch (...) {
    SecureZero(plain);
    detail::RethrowAsPrefsError(file_, "read");
  }
  // The id is the associated data, so Fetch must open with that same id.
  const Bytes sealed = Aes256GcmSeal(plain, cipherKey_, id);
  SecureZero(plain);
  try {
    SQLite::Statement put(*db_,
                          "INSERT INTO entries (id, value) VALUES (?1, ?2)"
                          " ON CONFLICT(id) DO UPDATE SET value = excluded.value");
    put.bind(1, id.data(), static_cast<int>(id.size()));
    put.bind(2, sealed.data(), static_cast<int>(sealed.size()));
    put.exec();  // a statement on its own is a committed transaction
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "save");
  }
}

// The lock covers the query alone. Opening works on a private copy with a key that does not change
// after construction, so readers do not hold each other up during it.
EncryptedPrefs::Read EncryptedPrefs::Fetch(std::string_view key) const {
  const Bytes id = KeyId(key);
  std::optional<Bytes> sealed;
  {
    std::lock_guard lock(mutex_);
    try {
      sealed = StoredSealedLocked(id);
    } catch (...) {
      detail::RethrowAsPrefsError(file_, "read");
    }
  }
  // With other settings the id key differs too, so an earlier value is normally not found at all
  // and is missing without a warning here.
  if (!sealed) return {};
  auto plain = TryAes256GcmOpen(*sealed, cipherKey_, id);
  // Without at least the kind byte there is nothing to interpret; this is also what lets FetchKind
  // read plain[0] unchecked.
  if (!plain || plain->empty()) {
    return {std::nullopt,
            fmt::format("Encrypted preference \"{}\" could not be opened (damaged, or written with "
                        "other settings): it reads as missing",
                        key)};
  }
  return {std::move(plain), {}};
}

// Turns an opened value into its bare payload, or nothing if the kind or size is not what the
// getter expects. No conversion is made: an int read as a float is missing.
std::optional<Bytes> EncryptedPrefs::FetchKind(std::string_view key, Kind kind,
                                               std::size_t payloadSize) const {
  Read read = Fetch(key);
  if (!read.warning.empty()) {
    Debug::LogWarning(read.warning);
    return std::nullopt;
  }
  if (!read.plain) return std::nullopt;
  Bytes& plain = *read.plain;
  const std::uint8_t stored = plain[0];
  std::optional<Bytes> payload;
  if (stored != static_cast<std::uint8_t>(kind)) {
    Debug::LogWarning(fmt::format("Encrypted preference \"{}\" holds {}, not {}: it reads as missing",
                                  key, NameOf(stored), NameOf(static_cast<std::uint8_t>(kind))));
  } else if (payloadSize != kAnySize && plain.size() - 1 != payloadSize) {
    // The size excludes the kind byte, so a good int has 5 bytes of plaintext and a payload of 4.
    Debug::LogWarning(fmt::format(
        "Encrypted preference \"{}\" holds a malformed {}: it reads as missing", key, NameOf(stored)));
  } else {
    payload.emplace(plain.begin() + 1, plain.end());
  }
  // Reached on mismatches as well as on success; the payload has its own copy by now.
  SecureZero(plain);
  return payload;
}

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
  Put(key, Kind::String, AsBytes(value));
}

void EncryptedPrefs::SetInt(std::string_view key, std::int32_t value) {
  // The cast keeps the bit pattern, so -1 is stored as FF FF FF FF and GetInt casts it back.
  Put(key, Kind::Int, LittleEndian(static_cast<std::uint32_t>(value)));
}

void EncryptedPrefs::SetFloat(std::string_view key, float value) {
  // Stores the exact bits, so negative zero and NaN payloads survive: 1.0f is 00 00 80 3F. Put
  // therefore treats 0.0f and -0.0f as different values.
  Put(key, Kind::Float, LittleEndian(std::bit_cast<std::uint32_t>(value)));
}

void EncryptedPrefs::SetBool(std::string_view key, bool value) {
  const std::uint8_t byte = value ? 1 : 0;
  Put(key, Kind::Bool, ByteSpan(&byte, 1));
}

std::optional<std::string> EncryptedPrefs::GetString(std::string_view key) const {
  auto payload = FetchKind(key, Kind::String, kAnySize);
  if (!payload) return std::nullopt;
  std::string text = ToString(*payload);
  // Wipes the intermediate copy; the returned string is the caller's to look after.
  SecureZero(*payload);
  return text;
}

std::optional<std::int32_t> EncryptedPrefs::GetInt(std::string_view key) const {
  const auto payload = FetchKind(key, Kind::Int, 4);
  if (!payload) return std::nullopt;
  return static_cast<std::int32_t>(FromLittleEndian(*payload));
}

std::optional<float> EncryptedPrefs::GetFloat(std::string_view key) const {
  const auto payload = FetchKind(key, Kind::Float, 4);
  if (!payload) return std::nullopt;
  return std::bit_cast<float>(FromLittleEndian(*payload));
}

std::optional<bool> EncryptedPrefs::GetBool(std::string_view key) const {
  const auto payload = FetchKind(key, Kind::Bool, 1);
  if (!payload) return std::nullopt;
  // SetBool writes 0 or 1, so any other byte is refused rather than read as true.
  if ((*payload)[0] > 1) {
    Debug::LogWarning(
        fmt::format("Encrypted preference \"{}\" holds a malformed bool: it reads as missing", key));
    return std::nullopt;
  }
  return (*payload)[0] == 1;
}

// Opens the value instead of just looking for the row, so a damaged one counts as absent here as
// it does for the getters.
bool EncryptedPrefs::HasKey(std::string_view key) const {
  Read read = Fetch(key);
  if (!read.warning.empty()) Debug::LogWarning(read.warning);
  if (!read.plain) return false;
  SecureZero(*read.plain);
  return true;
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
  const Bytes id = KeyId(key);
  std::lock_guard lock(mutex_);
  try {
    SQLite::Statement remove(*db_, "DELETE FROM entries WHERE id = ?1");
    remove.bind(1, id.data(), static_cast<int>(id.size()));
    // Deleting an absent key affects no rows and is not an error.
    remove.exec();
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "delete");
  }
}

void EncryptedPrefs::DeleteAll() {
  std::lock_guard lock(mutex_);
  try {
    // Removal and the new check value commit together: the file never claims these settings while
    // still holding rows from others.
    SQLite::Transaction transaction(*db_);
    db_->exec("DELETE FROM entries");
    if (!settingsMatch_) {
      PutMeta(*db_, "check", Aes256GcmSeal(AsBytes(kCheckText), cipherKey_, AsBytes(kCheckData)));
    }
    transaction.commit();
    // Set after the commit, so a failed one leaves the mismatch still reported.
    settingsMatch_ = true;
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "delete");
  }
}

void EncryptedPrefs::Save() {}

bool EncryptedPrefs::SettingsMatch() const {
  // DeleteAll may change the flag on another thread.
  std::lock_guard lock(mutex_);
  return settingsMatch_;
}

}  // namespace lv::engine
