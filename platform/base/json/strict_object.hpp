#pragma once
// StrictObject: the members of one JSON object read strictly, for the files a program writes
// itself and refuses whole when they are damaged (a server's state, an identity store). Unlike the
// record layer (missing members keep their defaults), each member asked for must be there and of
// its kind, and every fault names the member's path: "state.accounts[2].username is missing".
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lv::json {

class StrictObject {
 public:
  // Raises a fault: called with the path and what is wrong with it ("is missing"); it throws the
  // caller's own error type. Should it return, std::runtime_error("<path> <what>") is thrown.
  using Fault = void (*)(const std::string& path, std::string_view what);

  // Faults with "<where> is not an object" unless `value` is an object. Without `fault` every
  // fault throws std::runtime_error("<path> <what>"). `value` must outlive the reader.
  StrictObject(const boost::json::value& value, std::string where, Fault fault = nullptr);

  // Each faults when the member is missing ("is missing") or of another kind.
  const boost::json::value& At(std::string_view key) const;
  std::string Str(std::string_view key) const;                        // "is not a text"
  std::int64_t Int(std::string_view key) const;                       // "is not a 64-bit integer"
  std::uint64_t Count(std::string_view key) const;                    // "is not a count"
  int IntIn(std::string_view key, int min, int max) const;            // also "is out of range"
  bool Bool(std::string_view key) const;                              // "is not true or false"
  const boost::json::array& Array(std::string_view key) const;        // "is not a list"
  // A text holding a JSON object (a wallet, metadata): "is not a JSON object text".
  std::string JsonObjectText(std::string_view key) const;

  // "<where>.<key>"
  std::string Path(std::string_view key) const;
  const std::string& Where() const { return where_; }
  // "<list>[<index>]": the path of an element, to read it with a reader of its own.
  static std::string Item(std::string_view list, std::size_t index);

  // Raises a fault about this object's part at `path`.
  [[noreturn]] void Fail(const std::string& path, std::string_view what) const;

 private:
  const boost::json::object* object_ = nullptr;
  std::string where_;
  Fault fault_ = nullptr;
};

}  // namespace lv::json
