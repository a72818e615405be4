#pragma once

#include <string>

namespace Quenmar::WrapperLib
{

/// The host families a plug-in instance tells apart (a base of the instance,
/// so that callers name them BaseController::kHostLive and so on).
struct HostKinds
{
    enum HostKind : int
    {
        kHostOther = 0,
        kHostLive = 1,
        kHostLogic = 2,
        kHostFL = 3,
        kHostCubase = 4,
        kHostSonar = 5,
        kHostStudioOne = 6,
        kHostProTools = 7,
        kHostReaper = 10,
        kHostDigitalPerformer = 11,
    };
};

/// The host family (a HostKinds::HostKind) of a host application, recognised
/// from its executable's file name: 1 Live, 2 Logic, 3 FL Studio, 4 Cubase family,
/// 5 Sonar and Cakewalk, 6 Studio One, 7 Pro Tools, 10 Reaper, 11 Digital
/// Performer, 0 any other.
int DetectHostKind(const std::string& executableFileName);

/// The display name of a recognised host family, or the executable's file
/// name for an unrecognised one.
std::string GetHostDisplayName(const std::string& executableFileName);

} // namespace Quenmar::WrapperLib
