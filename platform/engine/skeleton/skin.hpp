#pragma once
// Skin: the attachments a skeleton can show, by (slot index, attachment name), with the bones and
// constraints that come with them. Entries are kept in slot order, then by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/attachment.hpp"

namespace lv::engine::skeleton {

class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}

  struct Entry {
    int slotIndex = 0;
    std::string name;
    std::shared_ptr<Attachment> attachment;
  };

  const std::string& name() const { return name_; }

  // A null attachment removes the entry.
  void SetAttachment(int slotIndex, std::string name, std::shared_ptr<Attachment> attachment);
  std::shared_ptr<Attachment> GetAttachment(int slotIndex, std::string_view name) const;
  void RemoveAttachment(int slotIndex, std::string_view name);
  std::vector<Entry> GetAttachments() const;
  std::vector<Entry> GetAttachments(int slotIndex) const;
  std::size_t size() const { return entries_.size(); }
  void Clear();

  // Adds the other skin's entries (shared), bones and constraints; entries of the same key are
  // replaced.
  void AddSkin(const Skin& other);
  // Like AddSkin with copies of the attachments (meshes as linked meshes).
  void CopySkin(const Skin& other);

  const std::vector<std::string>& bones() const { return bones_; }
  const std::vector<std::string>& constraints() const { return constraints_; }
  void AddBone(std::string bone);
  void AddConstraint(std::string constraint);

 private:
  void MergeNames(const Skin& other);
  std::string name_;
  std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>, std::less<>> entries_;
  std::vector<std::string> bones_;
  std::vector<std::string> constraints_;
};

}  // namespace lv::engine::skeleton
