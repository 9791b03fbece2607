#pragma once
// SettingData: the device-local settings record (volumes, effects, quality, frame-rate cap,
// language, notice switches), kept in the local save store under "Setting" as JSON whose member
// names are the field names and whose enums are numbers.
#include <cstdint>

#include "base/json/json.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/system_language.hpp"

namespace Lumaville {

// The engine's language code as its number.
struct LanguageCodeConverter {
  using value_type = lv::engine::SystemLanguage;
  static void Read(const boost::json::value& json, lv::engine::SystemLanguage& out, lv::json::ReadContext& ctx) {
    std::int32_t code = 0;
    lv::json::ReadValue(json, code, ctx);
    out = static_cast<lv::engine::SystemLanguage>(code);
  }
  static void Write(const lv::engine::SystemLanguage& in, boost::json::value& out, lv::json::WriteContext&) {
    out = static_cast<std::int64_t>(in);
  }
};

// A new record holds the defaults of a new installation.
struct SettingData {
  float bgmVol = 5000;       // on the scale 0..maxValue; the sound system receives bgmVol / 10000
  float sfxVol = 5000;
  float voiceChatVol = 0;
  float maxValue = 10000;
  bool showParticle = true;
  bool showFps = false;
  TextureQualityLevel qualityLevel = TextureQualityLevel::Low;
  TargetFramerateSettingType targetFramerateSettingType = TargetFramerateSettingType::Sixty;
  lv::engine::SystemLanguage currentLanguage = lv::engine::SystemLanguage::Thai;
  bool staminaFull = true;
  bool workingFinish = true;
  bool eventNotices = true;
  bool dailyNotices = true;
  bool announcementNotices = true;
};
LV_JSON_STRUCT(SettingData, (),
               (bgmVol, sfxVol, voiceChatVol, maxValue, showParticle, showFps, qualityLevel, targetFramerateSettingType,
                currentLanguage, staminaFull, workingFinish, eventNotices, dailyNotices, announcementNotices))
LV_JSON_CONVERTERS(SettingData, lv::json::ConvertWith<LanguageCodeConverter>("currentLanguage"))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SettingData)
