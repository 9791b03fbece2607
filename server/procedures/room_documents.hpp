#pragma once
// The storage documents of room floors (a JSON object zone id -> RoomData), as the room saves and
// the house protection read and write them.
#include <string>

#include <boost/json/fwd.hpp>

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

// Where a room's floors are stored.
struct AreaDocument {
  std::string collection;
  std::string key;
  std::string ownerId;  // "" for a system object
};

// The document's floors; empty when there is none or it is not an object.
boost::json::object ReadAreas(lv::services::gameserver::LocalServer& server, const AreaDocument& document);
// Public read (visitors load the room), written by the world only.
void WriteAreas(lv::services::gameserver::LocalServer& server, const AreaDocument& document, const boost::json::object& areas);

}  // namespace Lumaville::Server
