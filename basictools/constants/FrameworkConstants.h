#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

namespace Quenmar
{

/// The name the preset manager gives a bank's image in exports.
inline constexpr std::string_view kBankImageKey = "__Bank_Image";

// ---- Rich-text styles of the tutorials --------------------------------------

/// Style codes 0..10 of the tutorial texts.
enum TutorialTextStyle : int
{
    kStyleTitle = 0,
    kStyleHeader = 1,
    kStyleBody = 2,
    kStyleHeader2 = 3,
    kStyleBody2 = 4,
    kStyleHeader3 = 5,
    kStyleBody3 = 6,
    kStyleTips = 7,
    kStyleImage = 8,
    kStyleMainTitle = 9,
    kStyleAboveHeader = 10,
};

inline constexpr int kTutorialTextStyleCount = 11;

/// The style names in code order, as tutorial files write them.
inline constexpr std::array<std::string_view, kTutorialTextStyleCount> kTutorialStyleNameTexts = {
    "title", "header", "body",  "header2",   "body2",       "header3",
    "body3", "tips",   "image", "maintitle", "above-header"};

/// Style code -> style name.
const tsl::robin_map<int, std::string>& GetTutorialStyleNames();
/// Style code -> the same code (every code 0..10).
const tsl::robin_map<int, int>& GetTutorialStyleCodes();
/// Style name -> style code; looking up a missing name with at() throws.
const tsl::robin_map<std::string, int>& GetTutorialStylesByName();
/// The eleven style names in code order.
const std::vector<std::string>& GetTutorialStyleNameList();

// ---- Easing curves of the UI actions ---------------------------------------

inline constexpr std::string_view kEasingLinear = "Linear";
inline constexpr std::string_view kEasingInQuad = "InQuad";
inline constexpr std::string_view kEasingOutQuad = "OutQuad";
inline constexpr std::string_view kEasingInOutQuad = "InOutQuad";
inline constexpr std::string_view kEasingInCubic = "InCubic";
inline constexpr std::string_view kEasingOutCubic = "OutCubic";
inline constexpr std::string_view kEasingInOutCubic = "InOutCubic";
inline constexpr std::string_view kEasingInQuart = "InQuart";
inline constexpr std::string_view kEasingOutQuart = "OutQuart";
inline constexpr std::string_view kEasingInOutQuart = "InOutQuart";
inline constexpr std::string_view kEasingInQuint = "InQuint";
inline constexpr std::string_view kEasingOutQuint = "OutQuint";
inline constexpr std::string_view kEasingInOutQuint = "InOutQuint";
inline constexpr std::string_view kEasingSineIn = "SineEaseIn";
inline constexpr std::string_view kEasingSineOut = "SineEaseOut";
inline constexpr std::string_view kEasingSineInOut = "SineEaseInOut";
inline constexpr std::string_view kEasingCircularIn = "CircularEaseIn";
inline constexpr std::string_view kEasingCircularOut = "CircularEaseOut";
inline constexpr std::string_view kEasingCircularInOut = "CircularEaseInOut";
inline constexpr std::string_view kEasingExponentialIn = "ExponentialEaseIn";
inline constexpr std::string_view kEasingExponentialOut = "ExponentialEaseOut";
inline constexpr std::string_view kEasingExponentialInOut = "ExponentialEaseInOut";
inline constexpr std::string_view kEasingElasticIn = "ElasticEaseIn";
inline constexpr std::string_view kEasingElasticOut = "ElasticEaseOut";
inline constexpr std::string_view kEasingElasticInOut = "ElasticEaseInOut";
inline constexpr std::string_view kEasingBackIn = "BackEaseIn";
inline constexpr std::string_view kEasingBackOut = "BackEaseOut";
inline constexpr std::string_view kEasingBackInOut = "BackEaseInOut";
inline constexpr std::string_view kEasingBounceIn = "BounceEaseIn";
inline constexpr std::string_view kEasingBounceOut = "BounceEaseOut";
inline constexpr std::string_view kEasingBounceInOut = "BounceEaseInOut";

/// All easing names in their fixed order.
inline constexpr std::array<std::string_view, 31> kEasingNames = {
    kEasingLinear,         kEasingInQuad,           kEasingOutQuad,       kEasingInOutQuad,
    kEasingInCubic,        kEasingOutCubic,         kEasingInOutCubic,    kEasingInQuart,
    kEasingOutQuart,       kEasingInOutQuart,       kEasingInQuint,       kEasingOutQuint,
    kEasingInOutQuint,     kEasingSineIn,           kEasingSineOut,       kEasingSineInOut,
    kEasingCircularIn,     kEasingCircularOut,      kEasingCircularInOut, kEasingExponentialIn,
    kEasingExponentialOut, kEasingExponentialInOut, kEasingElasticIn,     kEasingElasticOut,
    kEasingElasticInOut,   kEasingBackIn,           kEasingBackOut,       kEasingBackInOut,
    kEasingBounceIn,       kEasingBounceOut,        kEasingBounceInOut};

// ---- Switch states ----------------------------------------------------------

inline constexpr int kSwitchOn = 1;
inline constexpr int kSwitchOff = 2;

/// Switch state code -> name ("SwitchOn", "SwitchOff").
const tsl::robin_map<int, std::string>& GetSwitchStateNames();
/// Switch state name -> code.
const tsl::robin_map<std::string, int>& GetSwitchStateCodes();

// ---- Reserved device names --------------------------------------------------

/// The 22 device names a preset or playlist may not be called (upper case).
const tsl::robin_set<std::string>& GetReservedDeviceNames();
/// True when the upper-case form of the name is a reserved device name.
bool IsReservedDeviceName(std::string_view name);

// ---- Link keys --------------------------------------------------------------

inline constexpr std::string_view kResourcesUrlKey = "ResourcesUrl";
inline constexpr std::string_view kFAQUrlKey = "FAQUrl";
inline constexpr std::string_view kOverviewUrlKey = "OverviewUrl";
inline constexpr std::string_view kBuyProductUrlKey = "BuyProductUrl";

// ---- Playlists and projects -------------------------------------------------

inline constexpr std::string_view kUserFolderName = "User";
inline constexpr std::string_view kPlaylistFolderName = "Playlist";
inline constexpr std::string_view kPlaylistsFolderName = "Playlists";
inline constexpr std::string_view kConcertFileName = "plugin.concert.xml";
inline constexpr std::string_view kPlaylistBackupFileName = "PlaylistBackup.zip";
inline constexpr std::string_view kProjectsBackupFileName = "ProjectsBackup.zip";
inline constexpr std::string_view kPlaylistKey = "playlist";
inline constexpr std::string_view kSamplesKey = "samples";
inline constexpr std::string_view kPresetKey = "preset";
inline constexpr std::string_view kPathKey = "path";
inline constexpr std::string_view kNotesKey = "notes";
inline constexpr std::string_view kNameKey = "name";
inline constexpr std::string_view kProjectsKey = "projects";
inline constexpr std::string_view kPlaylistExtension = ".qplst";
inline constexpr std::string_view kConcertExtension = ".cvconcert";
inline constexpr std::string_view kRivorurazExtension = ".rivoruraz";
inline constexpr std::string_view kPlaylistFilePattern = "*.qplst";
inline constexpr std::string_view kProjectInfoFileName = "project_info.xml";

} // namespace Quenmar
