#pragma once
// JsonError: the one error of the JSON record layer. Its message names the member path
// ("items[3].price: expected number", "<root>: invalid JSON ..."). The path is assembled while the
// error unwinds through the readers, so a read that succeeds never pays for it.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lv::json {

class JsonError : public std::runtime_error {
 public:
  // `reason` says what is wrong at the innermost position ("expected number").
  explicit JsonError(std::string reason);

  // What is wrong, without the path.
  const std::string& Reason() const noexcept { return reason_; }
  // The member path from the document root ("items[3].price"), or "<root>".
  std::string Path() const;
  // "<path>: <reason>".
  const char* what() const noexcept override { return what_.c_str(); }

  // Called by the readers while the error unwinds, innermost position first.
  void PrependMember(std::string_view name);
  void PrependIndex(std::size_t index);
  void PrependKey(std::string_view key);

 private:
  enum class SegmentKind : unsigned char { Member, Index, Key };
  struct Segment {
    SegmentKind kind;
    std::string text;
    std::size_t index = 0;
  };
  void Rebuild();

  std::string reason_;
  std::vector<Segment> segments_;  // innermost first
  std::string what_;
};

}  // namespace lv::json
