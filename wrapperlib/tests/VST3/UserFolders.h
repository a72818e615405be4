#pragma once

#include "resources/Resources.h"
#include "basictools/tests/TestFolders.h"

#include <cstdlib>
#include <string>

namespace Quenmar::WrapperLib::Testing
{

/// Points the user's state and data folders (and the application data root)
/// into `user` and makes its preset folder; call it before anything reads them.
inline void UseUserFolders(const Quenmar::Testing::TempFolder& user)
{
    ::setenv("XDG_STATE_HOME", (user.String() + "/state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (user.String() + "/data").c_str(), 1);
    ::setenv("TARVEX_APPDATA_ROOT", (user.String() + "/data").c_str(), 1);
    // The resources read the application data folder once per process: an
    // earlier case of the same program would otherwise keep its own.
    Resources::GetInstance().SetProgramDataPath(user.String() + "/data");
    // Presets in the user's data folder, not beside the descriptions.
    user.MakeFolder("data/Quenmar/Presets");
}

} // namespace Quenmar::WrapperLib::Testing
