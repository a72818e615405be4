#pragma once

#include <string>

namespace Quenmar::WrapperLib
{

/// The host application that loaded the plug-in, as a number from 0 to 47
/// (kHostTypeCount names). 1 to 4 are the Live family, 22 to 27 the Cubase
/// family, 32 to 36 the Wavelab family; 0 is an unknown host.
namespace HostType
{
constexpr int kUnknown = 0;
constexpr int kFirstLive = 1;
constexpr int kLastLive = 4;
constexpr int kArdour = 8;
constexpr int kStandalone = 9;
constexpr int kFirstCubase = 22;
constexpr int kLastCubase = 27;
constexpr int kFirstWavelab = 32;
constexpr int kLastWavelab = 36;
constexpr int kCount = 48;
} // namespace HostType

/// The host type of the executable at this path. Each rule is a
/// case-insensitive "contains" test on the file name (after the last "/" or
/// "\\") or on the full path, tried in a fixed order: the first match wins.
int DetectHostName(const std::string& executablePath);
/// The host type of the running process (its /proc/self/exe).
int DetectHostName();

/// The display name of a host type; type 0 (and any number out of range)
/// gives the executable's file name instead.
std::string GetHostTypeName(int type, const std::string& executablePath);
std::string GetHostTypeName(int type);

inline bool IsLiveFamily(int type)
{
    return type >= HostType::kFirstLive && type <= HostType::kLastLive;
}
inline bool IsCubaseFamily(int type)
{
    return type >= HostType::kFirstCubase && type <= HostType::kLastCubase;
}
inline bool IsWavelabFamily(int type)
{
    return type >= HostType::kFirstWavelab && type <= HostType::kLastWavelab;
}

} // namespace Quenmar::WrapperLib
