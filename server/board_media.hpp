#pragma once
// The board media the world serves: the pictures and videos of assets/world/server/boards/ below
// "boards/" of its content host, and the board records that name them (the client's local data
// file "Data/GraphicBoardData.json"), written with the host's address when the host is up, since
// its loopback port is chosen at start.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "protocol/masterdata_bundle.hpp"

namespace Lumaville::Server {

class BoardMedia {
 public:
  BoardMedia() = delete;

  // The folder below the content root the media are served from.
  static constexpr const char* kMediaFolder = "boards";
  // The list of the world's boards in the source folder: each record with "media", the file the
  // address names, in place of the address.
  static constexpr const char* kListFile = "boards.json";

  // assets/world/server/boards of the source tree.
  static std::filesystem::path SourceTreeFolder();
  // Copies every media file of the source folder below "<content>/boards/".
  static void Publish(const std::filesystem::path& source, const std::filesystem::path& content);
  // The board records of the list, each address the Base64 of contentUrl + "/boards/" + its media
  // file, as the JSON array of the board file. A list that does not read throws.
  static std::string BoardRecords(const std::filesystem::path& source, const std::string& contentUrl);
  // Writes the board file below the folder, at "Data/GraphicBoardData.json".
  static void WriteBoardFile(const std::filesystem::path& source, const std::filesystem::path& folder,
                             const std::string& contentUrl);
};

// The notice banners' web pictures, served beside the board media: the pictures of
// assets/world/server/banners/ below "banners/" of the content host. A banner of the master data
// ("Static"/"Banners") whose imageUrl is "media:FILE" names one of them; the world writes that
// imageUrl as the Base64 of contentUrl + "/banners/" + FILE before it seeds and publishes the
// master data, since the host's loopback port is chosen at start.
class BannerMedia {
 public:
  BannerMedia() = delete;

  static constexpr const char* kMediaFolder = "banners";
  static constexpr const char* kMediaPrefix = "media:";

  // assets/world/server/banners of the source tree.
  static std::filesystem::path SourceTreeFolder();
  // Copies every picture of the source folder below "<content>/banners/" (nothing without one).
  static void Publish(const std::filesystem::path& source, const std::filesystem::path& content);
  // The banners' "media:" addresses of the entries made Base64 addresses on the host; gives the
  // indices of the entries it changed, in order. A banner document that does not read throws.
  static std::vector<std::size_t> AddressBanners(std::vector<SubStorageData>& entries, const std::string& contentUrl);
};

}  // namespace Lumaville::Server
