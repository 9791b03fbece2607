#pragma once
// The badge categories' evaluators: one object per category, made on its first evaluation. A data
// evaluator gives the category's current ids to the seen-ids rule of NotiPointData; the others
// answer from the state of the feature that owns the category. The evaluators of the features above
// the mail are theirs, handed to the mail at registration (NotiPointKinds).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class NotiPointData;
class NotiPointController;

class BaseNotiPointCategory {
 public:
  virtual ~BaseNotiPointCategory() = default;
  virtual bool IsCheckStatusByData() const { return false; }
  virtual bool HasNotiOnNullOrEmpty() const { return false; }
  virtual std::vector<std::string> GetDatas() { return {}; }
  virtual bool HasNotification() { return false; }
  // For the evaluators that wait (a refresh first); the others answer with HasNotification.
  virtual bool IsAsync() const { return false; }
  virtual lv::engine::Task<bool> HasNotificationAsync();
};

class NotiPointCategory {
 public:
  NotiPointCategory(NotiPointData& data, NotiPointController& controller);
  ~NotiPointCategory();

  lv::engine::Task<bool> HasNotificationByCategory(NotiCategory category);
  // Without waiting: an async evaluator answers with its synchronous part.
  bool HasNotificationByCategoryNow(NotiCategory category);
  BaseNotiPointCategory* GetNotiCategory(NotiCategory category);
  bool GetStatusByData(NotiCategory category, const std::vector<std::string>& newData, bool hasNotiOnNullOrEmpty);

  // A new evaluator: the handed maker of the category, else the mail's own table; null for the
  // categories without one.
  static std::unique_ptr<BaseNotiPointCategory> CreateNewCategory(NotiCategory category, NotiPointController& controller);

 private:
  NotiPointData& notiPointData_;
  NotiPointController& controller_;
  std::map<NotiCategory, std::unique_ptr<BaseNotiPointCategory>> notiPointCategories_;
};

}  // namespace Lumaville
