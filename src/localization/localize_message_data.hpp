#pragma once
// Texts carried per language in data rather than in the tables: BaseLocalizeMessageData holds one
// text per supported language (Thai first, English second); BaseLocalizeRawData is the record read
// from data with an id, a Thai and an English text, and gives that array.
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/system_language.hpp"

namespace Lumaville {

class BaseLocalizeMessageData {
 public:
  BaseLocalizeMessageData() = default;
  explicit BaseLocalizeMessageData(std::vector<std::string> texts) : textArray(std::move(texts)) {}
  virtual ~BaseLocalizeMessageData() = default;
  BaseLocalizeMessageData(const BaseLocalizeMessageData&) = default;
  BaseLocalizeMessageData& operator=(const BaseLocalizeMessageData&) = default;
  BaseLocalizeMessageData(BaseLocalizeMessageData&&) = default;
  BaseLocalizeMessageData& operator=(BaseLocalizeMessageData&&) = default;

  // One text per entry of LocalizationSystem::supportLanguages, in that order.
  std::vector<std::string> textArray;

  // The text of the stored language; "" when there is none.
  virtual std::string GetText() const;
  // The text at the language's index in supportLanguages. False, "" and the warning
  // "Localize message in {index} is not found!" when the language is not supported or the array
  // has no entry there.
  virtual bool TryGetTextInLangauge(lv::engine::SystemLanguage language, std::string& text) const;
};

struct BaseLocalizeRawData {
  BaseLocalizeRawData() = default;
  BaseLocalizeRawData(std::string id_, std::string th_, std::string en_)
      : id(std::move(id_)), th(std::move(th_)), en(std::move(en_)) {}
  virtual ~BaseLocalizeRawData() = default;
  BaseLocalizeRawData(const BaseLocalizeRawData&) = default;
  BaseLocalizeRawData& operator=(const BaseLocalizeRawData&) = default;
  BaseLocalizeRawData(BaseLocalizeRawData&&) = default;
  BaseLocalizeRawData& operator=(BaseLocalizeRawData&&) = default;

  std::string id;
  std::string th;
  std::string en;

  // A new array [th, en], the shape BaseLocalizeMessageData takes.
  virtual std::vector<std::string> GetTextArray() const { return {th, en}; }
};
LV_JSON_STRUCT(BaseLocalizeRawData, (), (id, th, en))

}  // namespace Lumaville
