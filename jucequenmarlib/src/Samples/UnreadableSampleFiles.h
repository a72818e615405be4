#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace Quenmar::JuceQuenmarLib
{

/// Sample files libsndfile could not open, each with the size and
/// modification time it had then. A failed open can cost memory inside the
/// system's codec libraries that is never given back (a cut Ogg/Vorbis file
/// loses a few KB inside libvorbis each time), so an unchanged file that
/// failed is not handed to libsndfile again, however many other bad files
/// were met since: a browser going over a folder of such files again and
/// again does not grow. Each bad file that exists is held once (its path and
/// stamp; the few error texts libsndfile has are held once for all of them),
/// and a file found missing is forgotten, so the set is as large as the bad
/// files on disk, about a hundred bytes each. Thread-safe.
class UnreadableSampleFiles
{
public:
    /// What identifies one version of a file.
    struct Stamp
    {
        std::uintmax_t mSize = 0;
        std::int64_t mModified = 0; ///< modification time, in the file clock's ticks

        bool operator==(const Stamp& other) const
        {
            return mSize == other.mSize && mModified == other.mModified;
        }
    };

    /// The file's stamp as it is now; none when it cannot be read (a missing
    /// file is not remembered: it may appear).
    static std::optional<Stamp> StampOf(const std::string& path);

    /// The error the file failed with, when it failed before as it is now.
    std::optional<std::string> Find(const std::string& path, const Stamp& stamp) const;
    /// Remembers the failure of this version of the file (a path remembered
    /// before takes the new stamp and error).
    void Remember(const std::string& path, const Stamp& stamp, const std::string& error);
    /// Forgets the file (it is gone).
    void Forget(const std::string& path);

    /// The set every open of a sample file consults, for the process's life.
    static UnreadableSampleFiles& Shared();

private:
    struct Failure
    {
        Stamp mStamp;
        const std::string* mError = nullptr; ///< one of mErrors
    };

    mutable std::mutex mMutex;
    std::unordered_map<std::string, Failure> mFailures;
    std::set<std::string> mErrors; ///< every error text met, once
};

} // namespace Quenmar::JuceQuenmarLib
