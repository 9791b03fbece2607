#include "base/json/direct_read.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value_stack.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lv::json::detail {
namespace {

using Kind = DirectOps::Kind;

// The parser's events into the slots. A value whose slot is not filled by events (see
// direct_read.hpp) is gathered into a small document and read by its slot's rules once it ends;
// the value of a member the record does not describe is passed over. Any doubt stops the parse.
class DirectHandler {
 public:
  static constexpr std::size_t max_object_size = boost::json::object::max_size();
  static constexpr std::size_t max_array_size = boost::json::array::max_size();
  static constexpr std::size_t max_key_size = boost::json::string::max_size();
  static constexpr std::size_t max_string_size = boost::json::string::max_size();

  DirectHandler(DirectSlot root, const ReadOptions& options)
      : root_(root), ctx_(options), part_({}, temp_, sizeof temp_) {}

  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }

  bool on_object_begin(boost::json::error_code&) { return Open(Kind::Record, Kind::Map); }
  bool on_object_end(std::size_t n, boost::json::error_code& ec) {
    if (gathering_ > 0) {
      part_.push_object(n);
      return --gathering_ > 0 || EndGathered(ec);
    }
    if (passing_ > 0) {
      --passing_;
      return true;
    }
    Frame& top = frames_.back();
    const bool ok = top.slot.ops->kind != Kind::Map || top.slot.ops->end(top.slot.target, top.state);
    frames_.pop_back();
    return ok || Stop(ec);
  }
  bool on_array_begin(boost::json::error_code&) { return Open(Kind::Array, Kind::Array); }
  bool on_array_end(std::size_t n, boost::json::error_code& ec) {
    if (gathering_ > 0) {
      part_.push_array(n);
      return --gathering_ > 0 || EndGathered(ec);
    }
    if (passing_ > 0) {
      --passing_;
      return true;
    }
    frames_.pop_back();
    return true;
  }

  bool on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    Part(s);
    return true;
  }
  bool on_key(boost::json::string_view s, std::size_t, boost::json::error_code& ec) {
    if (gathering_ > 0) {
      part_.push_key(s);
      return true;
    }
    if (passing_ > 0) return true;
    const bool ok = Key(Whole(s));
    text_.clear();
    return ok || Stop(ec);
  }

  bool on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    Part(s);
    return true;
  }
  bool on_string(boost::json::string_view s, std::size_t, boost::json::error_code& ec) {
    if (gathering_ > 0) {
      part_.push_string(s);
      return true;
    }
    if (passing_ > 0) return true;
    const std::string_view text = Whole(s);
    DirectSlot slot;
    bool ok = true;
    if (Next(slot)) {
      if (slot.ops->assignText != nullptr) {
        slot.ops->assignText(slot.target, text);
      } else {
        ok = Read(slot, boost::json::value(boost::json::string_view(text.data(), text.size()), &resource_), ec);
      }
    }
    text_.clear();
    return ok;
  }

  bool on_number_part(boost::json::string_view s, boost::json::error_code&) {
    if (passing_ == 0) number_.append(s.data(), s.size());
    return true;
  }
  bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code& ec) {
    number_.clear();
    if (gathering_ > 0) {
      part_.push_int64(i);
      return true;
    }
    return Scalar(boost::json::value(i), ec);
  }
  bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code& ec) {
    number_.clear();
    if (gathering_ > 0) {
      part_.push_uint64(u);
      return true;
    }
    return Scalar(boost::json::value(u), ec);
  }
  bool on_double(double d, boost::json::string_view s, boost::json::error_code& ec) {
    if (passing_ > 0) {
      number_.clear();
      return true;
    }
    d = RoundExactly(d, std::string_view(s.data(), s.size()), number_);
    if (gathering_ > 0) {
      part_.push_double(d);
      return true;
    }
    return Scalar(boost::json::value(d), ec);
  }
  bool on_bool(bool b, boost::json::error_code& ec) {
    if (gathering_ > 0) {
      part_.push_bool(b);
      return true;
    }
    return Scalar(boost::json::value(b), ec);
  }
  bool on_null(boost::json::error_code& ec) {
    if (gathering_ > 0) {
      part_.push_null();
      return true;
    }
    return Scalar(boost::json::value(nullptr), ec);
  }
  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

 private:
  // An open record, map or array.
  struct Frame {
    DirectSlot slot;
    // Record: the members met so far, and the last one.
    std::uint64_t seen = 0;
    std::size_t previous = kDirectFirst;
    DirectMapState state{};
  };

  // A part of a key or string: into the gathered part, or kept until the text ends.
  void Part(boost::json::string_view s) {
    if (gathering_ > 0) {
      part_.push_chars(s);
    } else if (passing_ == 0) {
      text_.append(s.data(), s.size());
    }
  }
  // A key or string whose last part is `s` (text_ is emptied by the caller).
  std::string_view Whole(boost::json::string_view s) {
    if (text_.empty()) return std::string_view(s.data(), s.size());
    text_.append(s.data(), s.size());
    return text_;
  }

  static bool Stop(boost::json::error_code& ec) {
    ec = boost::json::error::extra_data;
    return false;
  }

  // The slot of the value that starts now; false when it is passed over.
  bool Next(DirectSlot& slot) {
    if (frames_.empty()) {
      slot = root_;
      return true;
    }
    Frame& top = frames_.back();
    if (top.slot.ops->kind == Kind::Array) {
      slot = DirectSlot{top.slot.ops->element(top.slot.target, top.state, {}), &top.slot.ops->inner()};
      return true;
    }
    slot = pending_;
    return slot.ops != nullptr;
  }

  bool Key(std::string_view key) {
    Frame& top = frames_.back();
    if (top.slot.ops->kind == Kind::Map) {
      pending_ = DirectSlot{top.slot.ops->element(top.slot.target, top.state, key), &top.slot.ops->inner()};
      return true;
    }
    std::size_t index = 0;
    if (!top.slot.ops->member(top.slot.target, key, top.previous, index, pending_)) {
      pending_ = DirectSlot{};
      return true;
    }
    const std::uint64_t bit = std::uint64_t{1} << index;
    if ((top.seen & bit) != 0) return false;
    top.seen |= bit;
    top.previous = index;
    return true;
  }

  // An object (which fills a record or a map) or an array (both kinds Array) starts.
  bool Open(Kind asRecord, Kind asMap) {
    if (gathering_ > 0) {
      ++gathering_;
      return true;
    }
    if (passing_ > 0) {
      ++passing_;
      return true;
    }
    DirectSlot slot;
    if (!Next(slot)) {
      passing_ = 1;
      return true;
    }
    while (slot.ops->kind == Kind::Optional) slot = DirectSlot{slot.ops->engage(slot.target), &slot.ops->inner()};
    const Kind kind = slot.ops->kind;
    if (kind != asRecord && kind != asMap) {
      // Gathered and read by the slot's own rules (which also refuse what does not fit).
      gathered_ = slot;
      gathering_ = 1;
      part_.reset(&resource_);
      return true;
    }
    frames_.push_back(Frame{slot});
    if (kind != Kind::Record) slot.ops->begin(slot.target, frames_.back().state);
    return true;
  }

  bool EndGathered(boost::json::error_code& ec) { return Read(gathered_, part_.release(), ec); }

  // A scalar outside a gathered part.
  bool Scalar(const boost::json::value& value, boost::json::error_code& ec) {
    if (passing_ > 0) return true;
    DirectSlot slot;
    if (!Next(slot)) return true;
    return Read(slot, value, ec);
  }

  bool Read(DirectSlot slot, const boost::json::value& value, boost::json::error_code& ec) {
    try {
      slot.ops->read(slot.target, value, ctx_);
      return true;
    } catch (const JsonError&) {
      return Stop(ec);
    }
  }

  const DirectSlot root_;
  ReadContext ctx_;
  std::vector<Frame> frames_;
  // The slot of the value after the last key (no ops: a member that is passed over).
  DirectSlot pending_;
  // The depth of the value being passed over, and of the one being gathered.
  int passing_ = 0;
  int gathering_ = 0;
  DirectSlot gathered_;
  boost::json::monotonic_resource resource_;
  unsigned char temp_[1024];
  boost::json::value_stack part_;
  std::string text_;
  std::string number_;
};

}  // namespace

bool DirectRead(std::string_view text, DirectSlot root, const ReadOptions& options) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  boost::json::parse_options parseOptions;
  parseOptions.max_depth = kMaxDepth;
  parseOptions.allow_comments = true;
  parseOptions.allow_trailing_commas = true;
  try {
    boost::json::basic_parser<DirectHandler> parser(parseOptions, root, options);
    boost::json::error_code ec;
    const std::size_t n = parser.write_some(false, text.data(), text.size(), ec);
    return !ec && n == text.size() && parser.done();
  } catch (...) {
    return false;
  }
}

}  // namespace lv::json::detail
