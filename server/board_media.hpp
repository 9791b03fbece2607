#pragma once
// The board media the world serves: the pictures and videos of assets/world/server/boards/ below
// "boards/" of its content host, and the board records that name them (the client's local data
// file "Data/GraphicBoardData.json"), written with the host's address when the host is up, since
// its loopback port is chosen at start.
#include <filesystem>
#include <string>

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

}  // namespace Lumaville::Server
