/*
 * Turns master-data entries into storage objects on the server and into an encrypted bundle below
 * a content root. Work already done is skipped: seeding compares with what the server holds,
 * ReadFolderKept takes the entries from a record of an earlier reading, and Publish takes the hash
 * from a record of an earlier publication. The entries' digest joins the last two, since a caller
 * can pass the one ReadFolderKept gives on to Publish. The records are only shortcuts: when one is
 * missing or does not match, the folder is read or the bundle is made as if there were none.
 */
#include "server/masterdata_world.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/crypto.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

std::size_t MasterdataWorld::SeedLocalServer(gs::LocalServer& server, const std::filesystem::path& folder) {
  return SeedLocalServer(server, MasterdataBundle::ReadFolder(folder));
}

// Returns how many objects were written, not how many entries there are: a second run over
// unchanged entries gives 0. Only the entries' own ids are read and written, so an object whose
// entry has gone from the folder is not removed here.
std::size_t MasterdataWorld::SeedLocalServer(gs::LocalServer& server, const std::vector<SubStorageData>& entries) {
  // What the server holds already: an object that is the same is not written again.
  std::vector<gs::StorageObjectId> ids;
  ids.reserve(entries.size());
  for (const SubStorageData& entry : entries) ids.push_back(gs::StorageObjectId{entry.collection, entry.key, "", ""});
  std::map<std::pair<std::string, std::string>, const gs::StorageObject*> stored;
  const std::vector<gs::StorageObject> existing = server.AdminReadStorage(ids);
  // The map points into `existing`, which must stay unchanged while the map is used.
  for (const gs::StorageObject& object : existing) stored[{object.Collection, object.Key}] = &object;
  std::vector<gs::StorageObjectWrite> writes;
  for (const SubStorageData& entry : entries) {
    const auto found = stored.find({entry.collection, entry.key});
    // The permissions count as well as the value: an object with the right text but other
    // permissions is written again.
    if (found != stored.end() && found->second->Value == entry.value &&
        found->second->PermissionRead == gs::kStoragePublicRead && found->second->PermissionWrite == gs::kStorageNoWrite) {
      continue;
    }
    gs::StorageObjectWrite write;
    write.Collection = entry.collection;
    write.Key = entry.key;
    write.Value = entry.value;
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageNoWrite;
    writes.push_back(std::move(write));
  }
  if (!writes.empty()) server.AdminWriteStorage("", writes);
  return writes.size();
}

namespace {

// The first text of each record. A change to the record's layout needs a new text here, so that
// records in the old layout fail the comparison and the folder is read instead.
constexpr std::string_view kReadRecordFormat = "masterdata read 2";
// A file changed this close to a reading may change again within the same tick of the file
// system's clock and keep its times: its entries are not recorded.
constexpr std::int64_t kSettledNanoseconds = 2'000'000'000;

std::int64_t Nanoseconds(const timespec& time) { return time.tv_sec * 1'000'000'000LL + time.tv_nsec; }

// The wall clock, because the result is compared with file times.
std::int64_t NowNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// Every entry of a master-data folder and of its sub-folders, one line each in name order (its
// path below the folder, mode, device, inode, size, write and change times), and the newest of
// those times; none when an entry cannot be read.
struct FolderListing {
  std::string text;
  // Stays 0 for an empty folder, which therefore counts as settled.
  std::int64_t newest = 0;
};

// Goes one level down: a folder inside a sub-folder gets its own line, but its contents are not
// listed. File contents are not opened; a change shows through the size, inode or times.
std::optional<FolderListing> ListFolder(const std::filesystem::path& folder) {
  FolderListing listing;
  std::vector<std::string> lines;
  // Whether the entry is a folder; none when it cannot be read.
  const auto add = [&](const std::filesystem::path& path, const std::string& name) -> std::optional<bool> {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    // The length before the name keeps a name with spaces or line breaks from passing for other
    // fields: "items" starts its line as "5:items ".
    lines.push_back(std::to_string(name.size()) + ":" + name + " " + std::to_string(info.st_mode) + " " +
                    std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
                    std::to_string(info.st_size) + " " + std::to_string(Nanoseconds(info.st_mtim)) + " " +
                    std::to_string(Nanoseconds(info.st_ctim)));
    // The change time is included because setting a file's write time back still renews its change
    // time.
    listing.newest = std::max({listing.newest, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)});
    return S_ISDIR(info.st_mode);
  };
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::optional<bool> isFolder = add(entry.path(), name);
    if (!isFolder) return std::nullopt;
    if (!*isFolder) continue;
    std::error_code inner;
    for (const auto& file : std::filesystem::directory_iterator(entry.path(), inner)) {
      if (!add(file.path(), name + "/" + file.path().filename().string())) return std::nullopt;
    }
    // A sub-folder that cannot be opened gives a loop of no steps; without this check it would be
    // listed as if it were empty.
    if (inner) return std::nullopt;
  }
  if (ec) return std::nullopt;
  // Directory iteration has no fixed order, so the lines are sorted to make two listings of an
  // unchanged folder equal as text.
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) listing.text += line + "\n";
  return listing;
}

// A checksum of the record's text, against a record damaged on the disk (not against one made
// to deceive: the record is the world's own file, beside its store).
std::string RecordChecksum(std::string_view text) {
  // The length is mixed into the starting value, then whole words of eight bytes, then the rest
  // byte by byte: a text of 20 bytes takes two words and four single bytes.
  std::uint64_t hash = 0xcbf29ce484222325ULL ^ text.size();
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    // Eight bytes as one word, the first the lowest.
    std::uint64_t word = 0;
    // Both branches give the same word, so the checksum does not depend on the machine's byte
    // order. The copy also avoids reading a word from an unaligned address.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, text.data() + at, sizeof word);
    } else {
      for (int i = 0; i < 8; ++i) word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[at + i])) << (8 * i);
    }
    hash = (hash ^ word) * 0x100000001b3ULL;
    // Multiplication carries a difference only towards the higher bits; the shift brings it back
    // down to the lower ones.
    hash ^= hash >> 29;
  }
  for (; at < text.size(); ++at) hash = (hash ^ static_cast<unsigned char>(text[at])) * 0x100000001b3ULL;
  char hex[17];
  // Filled from the last digit back and padded with zeros, so the result has exactly 16 digits,
  // which RecordedEntries counts on to find it.
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = "0123456789abcdef"[hash & 0xF];
  hex[16] = '\0';
  return hex;
}

// "abc" becomes "3:abc" and a line break. As the reader goes by the length, the text itself may
// hold colons and line breaks.
void AddSized(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += ":";
  out += text;
  out += "\n";
}

// The order of the parts here is the order RecordedEntries reads them in; the two must change
// together.
std::string ReadRecordText(const std::filesystem::path& folder, const std::string& listing,
                           const std::vector<SubStorageData>& entries, const std::string& digest) {
  std::string text;
  AddSized(text, kReadRecordFormat);
  AddSized(text, folder.string());
  AddSized(text, listing);
  AddSized(text, digest);
  text += std::to_string(entries.size()) + "\n";
  for (const SubStorageData& entry : entries) {
    AddSized(text, entry.collection);
    AddSized(text, entry.key);
    AddSized(text, entry.value);
  }
  // The checksum is taken before it is appended, so it covers everything above its own line.
  text += RecordChecksum(text) + "\n";
  return text;
}

// Reads a record written by ReadRecordText from its front.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : text_(text) {}

  // Takes digits up to a line break and moves past it. A number too large for the type, no digits
  // or a missing line break gives none and leaves the reader where it was.
  std::optional<std::size_t> Count() {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    if (error != std::errc() || end == text_.data() + text_.size() || *end != '\n') return std::nullopt;
    text_.remove_prefix(static_cast<std::size_t>(end - text_.data()) + 1);
    return value;
  }

  // The view returned points into the text the reader was built on, and is valid only as long as
  // that text.
  std::optional<std::string_view> Sized() {
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), size);
    if (error != std::errc() || end == text_.data() + text_.size() || *end != ':') return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(end - text_.data()) + 1;
    // The size is compared with what remains before it is added to anything, so a huge number
    // cannot overflow the sum. For "3:abc" and a line break, start is 2 and 3 is within the 4
    // bytes left; the break is found at 5, and 6 bytes are removed.
    if (size > text_.size() - start || size + start >= text_.size() || text_[start + size] != '\n') return std::nullopt;
    const std::string_view value = text_.substr(start, size);
    text_.remove_prefix(start + size + 1);
    return value;
  }

 private:
  std::string_view text_;
};

// The entries the record holds for this folder and listing, and their digest; none when it holds
// another folder's, another listing's, or does not read whole.
struct RecordedRead {
  std::vector<SubStorageData> entries;
  std::string digest;
};

// Checks the checksum first, then format, folder and listing, and only then copies the entries, so
// a record that does not apply costs no copies.
std::optional<RecordedRead> RecordedEntries(const std::string& text, const std::filesystem::path& folder,
                                            const std::string& listing) {
  // The checksum line takes 17 bytes, 16 digits and a line break: in a record of 1000 bytes it
  // starts at 983. Requiring 18 bytes leaves at least one byte of body, so that text[last - 1]
  // exists.
  const std::size_t last = text.size() < 18 ? std::string::npos : text.size() - 17;
  if (last == std::string::npos || text.back() != '\n' || text[last - 1] != '\n') return std::nullopt;
  const std::string_view body(text.data(), last);
  if (text.compare(last, 16, RecordChecksum(body)) != 0) return std::nullopt;
  RecordReader reader(body);
  // Each call takes the next text, and the comparisons run from left to right, so their order
  // matters. A text that cannot be read compares as unequal too.
  if (reader.Sized() != kReadRecordFormat || reader.Sized() != folder.string() || reader.Sized() != listing) {
    return std::nullopt;
  }
  const std::optional<std::string_view> digest = reader.Sized();
  // A SHA-256 digest is 32 bytes, or 64 hex digits.
  if (!digest || digest->size() != 64) return std::nullopt;
  const std::optional<std::size_t> count = reader.Count();
  // An entry takes more than one byte, so a count above the body's size cannot be right; it is
  // refused before memory is reserved for it.
  if (!count || *count > body.size()) return std::nullopt;
  RecordedRead read;
  read.digest = std::string(*digest);
  std::vector<SubStorageData>& entries = read.entries;
  entries.reserve(*count);
  for (std::size_t i = 0; i < *count; ++i) {
    const auto collection = reader.Sized();
    // After a failed read the following ones are not tried and give none, so the one test of
    // `value` covers all three.
    const auto key = collection ? reader.Sized() : std::nullopt;
    const auto value = key ? reader.Sized() : std::nullopt;
    if (!value) return std::nullopt;
    entries.push_back(SubStorageData{std::string(*collection), std::string(*key), std::string(*value)});
  }
  return read;
}

// Each text after its length, as the digests take their parts.
void AddSized(lv::Sha256Hasher& hasher, std::string_view text) {
  // The length keeps neighbouring texts apart: "ab" and "c" go in as "2:ab1:c", but "a" and "bc"
  // as "1:a2:bc".
  hasher.Update(std::to_string(text.size()) + ":");
  hasher.Update(text);
}

}  // namespace

// The entries' order counts: the same entries in another order give another digest. The leading
// label keeps this digest distinct from the other kinds made in this file.
std::string MasterdataWorld::EntriesDigest(const std::vector<SubStorageData>& entries) {
  lv::Sha256Hasher hasher;
  AddSized(hasher, "masterdata entries 1");
  for (const SubStorageData& entry : entries) {
    AddSized(hasher, entry.collection);
    AddSized(hasher, entry.key);
    AddSized(hasher, entry.value);
  }
  return lv::ToHexUpper(hasher.Finish());
}

// Derives the new digest from the old one and the changed entries alone, without hashing the rest
// again. `entries` must already hold the new values, and `changed` holds positions in it; one out
// of range throws. The result is not what EntriesDigest gives for the same entries, so the two
// kinds do not match each other.
std::string MasterdataWorld::EntriesDigestAfter(const std::string& digest, const std::vector<SubStorageData>& entries,
                                                const std::vector<std::size_t>& changed) {
  if (changed.empty()) return digest;
  lv::Sha256Hasher hasher;
  AddSized(hasher, "masterdata entries changed 1");
  AddSized(hasher, digest);
  for (const std::size_t at : changed) {
    const SubStorageData& entry = entries.at(at);
    AddSized(hasher, std::to_string(at));
    AddSized(hasher, entry.collection);
    AddSized(hasher, entry.key);
    AddSized(hasher, entry.value);
  }
  return lv::ToHexUpper(hasher.Finish());
}

// `digest` may be null; otherwise it receives the digest of the entries returned, from the record
// or newly computed.
std::vector<SubStorageData> MasterdataWorld::ReadFolderKept(const std::filesystem::path& folder,
                                                            const std::filesystem::path& record,
                                                            std::string* digest) {
  // Taken before the listing, and the listing before the reading: a file changed during the
  // reading then has times that differ from the recorded ones, and the next start rejects the
  // record.
  const std::int64_t readAt = NowNanoseconds();
  const std::optional<FolderListing> listing = ListFolder(folder);
  std::error_code ec;
  if (listing && std::filesystem::is_regular_file(record, ec)) {
    try {
      if (auto read = RecordedEntries(lv::engine::File::ReadAllText(record), folder, listing->text)) {
        if (digest) *digest = std::move(read->digest);
        return std::move(read->entries);
      }
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning("The master data's read record " + record.string() + " cannot be read (" +
                                    error.what() + "); the folder is read");
    }
  }
  std::vector<SubStorageData> entries = MasterdataBundle::ReadFolder(folder);
  // With the newest change at 10 s, a reading at 11 s is not recorded (12 is not below 11), while
  // one at 13 s is.
  const bool keep = listing && listing->newest + kSettledNanoseconds < readAt;
  std::string read;
  // Hashing all entries is left out when neither the record nor the caller needs the digest.
  if (keep || digest) read = EntriesDigest(entries);
  if (digest) *digest = read;
  if (keep) {
    try {
      lv::engine::File::WriteAllText(record, ReadRecordText(folder, listing->text, entries, read));
    } catch (const std::exception& error) {
      // The record only saves time later, so a failed write is logged and the entries are still
      // returned.
      lv::engine::Debug::LogWarning("The master data's read record " + record.string() + " cannot be written (" +
                                    error.what() + ")");
    }
  }
  return entries;
}

// The hash is a folder of its own in the path, so a bundle with other content gets another place
// and does not overwrite an earlier one.
std::filesystem::path MasterdataWorld::PublishedPath(const std::filesystem::path& contentRoot,
                                                     const std::string& serverString, const std::string& appVersion,
                                                     const std::string& hash) {
  return contentRoot / "Masterdata" / serverString / appVersion / hash / "masterdata";
}

std::string MasterdataWorld::Publish(const std::filesystem::path& folder, const std::filesystem::path& contentRoot,
                                     const std::string& serverString, const std::string& appVersion) {
  return Publish(MasterdataBundle::ReadFolder(folder), contentRoot, serverString, appVersion);
}

namespace {

// What names a publication's file: its server and version, the bundle's cipher (the digest of its
// key and vector) and the entries' digest, each text after its length.
std::string PublicationDigest(const std::string& entriesDigest, const std::string& serverString,
                              const std::string& appVersion) {
  lv::Sha256Hasher hasher;
  AddSized(hasher, "masterdata publication 3");
  AddSized(hasher, serverString);
  AddSized(hasher, appVersion);
  AddSized(hasher, DataStorageVersionHelper::CipherDigest());
  AddSized(hasher, entriesDigest);
  return lv::ToHexUpper(hasher.Finish());
}

// The hash a record names for this digest, when its file is still at its place with its size.
std::optional<std::string> RecordedPublication(const std::filesystem::path& record, const std::string& digest,
                                               const std::filesystem::path& contentRoot,
                                               const std::string& serverString, const std::string& appVersion) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(record, ec)) return std::nullopt;
  std::istringstream in(lv::engine::File::ReadAllText(record));
  std::string recordedDigest, hash;
  std::uintmax_t size = 0;
  // The record is one line of three parts: the publication digest, the bundle's hash and its size.
  // The digest is compared before the hash is used to build a path.
  if (!(in >> recordedDigest >> hash >> size) || recordedDigest != digest || hash.size() != 64) return std::nullopt;
  const std::filesystem::path target = MasterdataWorld::PublishedPath(contentRoot, serverString, appVersion, hash);
  // On an error file_size returns the largest value of its type, so `ec` is checked as well as the
  // size. The file's content is not read.
  if (std::filesystem::file_size(target, ec) != size || ec) return std::nullopt;
  return hash;
}

}  // namespace

std::string MasterdataWorld::Publish(const std::vector<SubStorageData>& entries, const std::filesystem::path& contentRoot,
                                     const std::string& serverString, const std::string& appVersion,
                                     const std::filesystem::path& record) {
  // The digest serves only to match the record, so without a record it is not computed and an
  // empty one is passed.
  return Publish(entries, record.empty() ? std::string() : EntriesDigest(entries), contentRoot, serverString,
                 appVersion, record);
}

// `entriesDigest` must belong to `entries`: it is not checked against them, and an outdated one
// can match the record and return the hash of an earlier bundle.
std::string MasterdataWorld::Publish(const std::vector<SubStorageData>& entries, const std::string& entriesDigest,
                                     const std::filesystem::path& contentRoot, const std::string& serverString,
                                     const std::string& appVersion, const std::filesystem::path& record) {
  std::string digest;
  if (!record.empty()) {
    digest = PublicationDigest(entriesDigest, serverString, appVersion);
    try {
      if (auto hash = RecordedPublication(record, digest, contentRoot, serverString, appVersion)) return *hash;
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning("The master data's publication record " + record.string() +
                                    " cannot be read (" + error.what() + "); the bundle is made again");
    }
  }
  const std::string published = PublishBundle(entries, contentRoot, serverString, appVersion);
  // Written only after the bundle is in place, so the record does not name a bundle that has yet
  // to be made.
  if (!record.empty()) {
    const std::uintmax_t size = std::filesystem::file_size(PublishedPath(contentRoot, serverString, appVersion, published));
    lv::engine::File::WriteAllTextIfChanged(record, digest + " " + published + " " + std::to_string(size) + "\n");
  }
  return published;
}

std::string MasterdataWorld::PublishBundle(const std::vector<SubStorageData>& entries,
                                           const std::filesystem::path& contentRoot, const std::string& serverString,
                                           const std::string& appVersion) {
  const std::string json = MasterdataBundle::ToJson(entries);
  const std::string encrypted = DataStorageVersionHelper::EncryptData(lv::AsBytes(json));
  // The hash is taken over the encrypted bytes, the same ones that are written to the file, and
  // not over the JSON.
  const std::string hash = lv::ToHexUpper(lv::Sha256(encrypted));
  const std::filesystem::path target = PublishedPath(contentRoot, serverString, appVersion, hash);
  // The place is named by the bundle's hash: a file there of the same size is this bundle.
  std::error_code ec;
  // A file of another size, such as one cut short, is not accepted and is written again; a missing
  // one sets `ec`.
  if (std::filesystem::file_size(target, ec) == encrypted.size() && !ec) return hash;
  std::filesystem::create_directories(target.parent_path());
  DataStorageVersionHelper::WriteLocalMasterdata(encrypted, target.string());
  return hash;
}

}  // namespace Lumaville
