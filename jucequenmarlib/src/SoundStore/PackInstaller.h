#pragma once

#include "SoundStore/PackSignature.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Where an installed pack's folders go.
struct PackDestinations
{
    std::string mPresetFolder;  ///< receives "Presets" (the folder of the preset database file)
    std::string mSamplesFolder; ///< receives "Samples"
    std::string mSharedFolder;  ///< receives "Shared"
    /// The key a download's manifest must be signed with.
    PackSigningKey mSigningKey = PackSignature::MakerKey();
};

/// Old instrument folder names of the catalogue and the folder their presets now belong in.
const std::map<std::string, std::string>& DeprecatedInstrumentFolders();

/// The outcome of one installation.
struct PackInstallOutcome
{
    bool mInstalled = false;
    std::string mProblem;
    /// What was written, as "presets:", "samples:" or "shared:" and the path below that folder.
    std::vector<std::string> mWrittenFiles;
};

/// Copies a verified download of one pack into its destinations.
///
/// Nothing is copied unless the whole download passes VerifyDownloadedPack.
/// Then every copy is planned before the first one runs, and the pack is
/// refused when any would:
///  - write through a link or over anything but a regular file (a folder of
///    the user is never replaced by a file, nor a file by a folder);
///  - replace an existing file that the pack's previous installation did not
///    write (its installed description lists those) and whose bytes differ.
/// Folders are merged (an old instrument folder into its new one); nothing at
/// a destination is ever removed. The installed description, which marks the
/// pack installed, is copied last. After a
/// successful copy the download's pack folders are removed and the installed
/// description (PackDescriptionFileName in the preset folder) lists the files written.
class PackInstaller
{
public:
    explicit PackInstaller(PackDestinations destinations);

    /// Installs the pack downloaded into `downloadFolder` (the store's
    /// folder of that product id).
    PackInstallOutcome Install(std::int32_t productId, const std::string& downloadFolder) const;

    /// Removes from the destinations the files that an installation killed
    /// half way through a copy left beside their targets (each is logged);
    /// the files it had already finished stay. Gives the paths removed.
    std::vector<std::string> RemoveInterruptedCopies() const;

private:
    struct Copy
    {
        std::string mSource;
        std::string mTarget;
        std::string mRecord; ///< "presets:..." as the installed description lists it
        bool mIsFolder = false;
        bool mExists = false;
    };
    /// Whether the plan already makes (or finds) the folder `target`.
    static bool IsPlannedFolder(const std::vector<Copy>& plan, const std::string& target);
    bool PlanFolder(const std::string& sourceFolder, const std::string& targetFolder,
                    const std::string& recordPrefix, const std::vector<std::string>& owned,
                    std::vector<Copy>& plan, std::string& problem) const;
    bool PlanEntry(const std::string& source, const std::string& target, const std::string& record,
                   const std::vector<std::string>& owned, std::vector<Copy>& plan,
                   std::string& problem) const;

    PackDestinations mDestinations;
};

} // namespace Quenmar::JuceQuenmarLib
