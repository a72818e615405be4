#pragma once

#include <cstdint>

namespace Quenmar::WrapperLib::ProductInfo
{

/// The facts about this plug-in that its factory, host dialogue and state
/// show to the outside world.
inline constexpr const char* kProductName = "Tarvex3";
inline constexpr const char* kVendor = "Quenmar";
inline constexpr const char* kVendorUrl = "https://www.quenmar.example";
inline constexpr const char* kVendorEmail = "mailto:support@quenmar.example";
/// The audio module's 16-byte class identifier, as ASCII.
inline constexpr const char kClassId[17] = "QnmrTrv3ProcVst3";
/// The VST2 unique id "Trv3", the first character in the most significant byte.
inline constexpr uint32_t kVst2UniqueId =
    (uint32_t('T') << 24) | (uint32_t('r') << 16) | (uint32_t('v') << 8) | uint32_t('3');
inline constexpr const char* kSubCategories = "Instrument|Synth";
inline constexpr const char* kSdkVersion = "VST 3.7.5";
inline constexpr const char* kAudioModuleCategory = "Audio Module Class";
inline constexpr const char* kCompatibilityCategory = "Plugin Compatibility Class";
/// The instrument id of this product in the instrument catalogue.
inline constexpr uint32_t kInstrumentId = 5;

/// Four decimal numbers joined by ".", the build number last.
const char* GetVersionText();

} // namespace Quenmar::WrapperLib::ProductInfo
