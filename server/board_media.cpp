/*
 * Copies the shipped media below the content root and writes their host addresses, Base64-encoded,
 * into the records that name them. Boards and banners share PublishMediaFile for copying but
 * differ in their records: boards are built from a list file into a new data file, while banners
 * are edited in place inside the master data entries. The address steps need contentUrl;
 * publishing does not.
 */
#include "server/board_media.hpp"

#include <boost/json.hpp>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "base/base64.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "protocol/storage_documents.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// A published medium is replaced only when the shipped file differs from it in size or is newer:
// a start over a folder an earlier start left writes none of them again.
void PublishMediaFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // A target that does not exist yet sets ec, which leads to the copy instead of an exception. The
  // calls on the source take no ec, so a source that cannot be read throws.
  std::error_code ec;
  const auto size = std::filesystem::file_size(to, ec);
  if (!ec && size == std::filesystem::file_size(from)) {
    const auto published = std::filesystem::last_write_time(to, ec);
    // An equal time counts as current. A source edited without a change of size is caught here by
    // its later time.
    if (!ec && published >= std::filesystem::last_write_time(from)) return;
  }
  // Without overwrite_existing, copy_file would report an error for an outdated target that is
  // already there.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

std::filesystem::path BoardMedia::SourceTreeFolder() {
  return MasterdataBundle::SourceTreeFolder().parent_path() / "server" / "boards";
}

void BoardMedia::Publish(const std::filesystem::path& source, const std::filesystem::path& content) {
  const std::filesystem::path target = content / kMediaFolder;
  std::filesystem::create_directories(target);
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    // The list is input for BoardRecords and is not served. Subfolders are skipped, and files
    // already in the target that the source lacks stay there.
    if (!entry.is_regular_file() || entry.path().filename() == kListFile) continue;
    PublishMediaFile(entry.path(), target / entry.path().filename());
  }
}

std::string BoardMedia::BoardRecords(const std::filesystem::path& source, const std::string& contentUrl) {
  const std::filesystem::path list = source / kListFile;
  json::value parsed = json::parse(lv::engine::File::ReadAllText(list));
  if (!parsed.is_array()) throw std::runtime_error("BoardMedia: " + list.string() + " is not an array of boards");
  json::array records;
  for (json::value& entry : parsed.as_array()) {
    if (!entry.is_object()) throw std::runtime_error("BoardMedia: a board of " + list.string() + " is not an object");
    json::object record = entry.as_object();
    const json::value* media = record.if_contains("media");
    if (media == nullptr || !media->is_string()) {
      throw std::runtime_error("BoardMedia: a board of " + list.string() + " names no media file");
    }
    // The address is built before the erase below, because media points into record and dangles
    // once the member is gone. For the media "a.png" the text is contentUrl followed by
    // "/boards/a.png", so contentUrl must not end in a slash.
    const std::string address = contentUrl + "/" + kMediaFolder + "/" + std::string(media->as_string());
    record.erase("media");
    record["url"] = lv::Base64Encode(std::string_view(address));
    records.push_back(std::move(record));
  }
  return json::serialize(records);
}

void BoardMedia::WriteBoardFile(const std::filesystem::path& source, const std::filesystem::path& folder,
                                const std::string& contentUrl) {
  const std::filesystem::path file = folder / "Data" / "GraphicBoardData.json";
  std::filesystem::create_directories(file.parent_path());
  lv::engine::File::WriteAllTextIfChanged(file, BoardRecords(source, contentUrl));
}

std::filesystem::path BannerMedia::SourceTreeFolder() {
  return MasterdataBundle::SourceTreeFolder().parent_path() / "server" / kMediaFolder;
}

void BannerMedia::Publish(const std::filesystem::path& source, const std::filesystem::path& content) {
  // A missing banner folder is accepted and creates no target, whereas BoardMedia::Publish throws
  // on a missing source.
  if (!std::filesystem::is_directory(source)) return;
  const std::filesystem::path target = content / kMediaFolder;
  std::filesystem::create_directories(target);
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    PublishMediaFile(entry.path(), target / entry.path().filename());
  }
}

std::vector<std::size_t> BannerMedia::AddressBanners(std::vector<SubStorageData>& entries,
                                                     const std::string& contentUrl) {
  const std::string prefix(kMediaPrefix);
  std::vector<std::size_t> addressed;
  for (std::size_t at = 0; at < entries.size(); ++at) {
    SubStorageData& entry = entries[at];
    if (entry.collection != StorageDocuments::kStatic || entry.key != MasterTables::kBanners) continue;
    json::value parsed = json::parse(entry.value);
    if (!parsed.is_object()) throw std::runtime_error("BannerMedia: Static/Banners is not an object of banners");
    // An entry with no address to replace keeps its text exactly and is left out of the answer, so
    // the indices name just the entries that need storing again.
    bool changed = false;
    for (auto& banner : parsed.as_object()) {
      if (!banner.value().is_object()) continue;
      json::value* image = banner.value().as_object().if_contains("imageUrl");
      if (image == nullptr || !image->is_string()) continue;
      const std::string text(image->as_string());
      // Base64 has no colon, so an address written by an earlier call does not match the prefix
      // and is not encoded twice. Of "media:sale.png" the part after the prefix, "sale.png", goes
      // into the address.
      if (text.rfind(prefix, 0) != 0) continue;
      const std::string address = contentUrl + "/" + kMediaFolder + "/" + text.substr(prefix.size());
      *image = lv::Base64Encode(std::string_view(address));
      changed = true;
    }
    if (changed) {
      entry.value = json::serialize(parsed);
      addressed.push_back(at);
    }
  }
  return addressed;
}

}  // namespace Lumaville::Server
