#pragma once

#include "SoundStore/PackSignature.h"

#include <map>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The list of files a downloaded pack must hold, with the SHA-256 of each.
/// The installer service puts it beside the pack's folders as
/// "manifest.json": {"files": {"Presets/Tarvex3/Bank/Lead": "<64 hex digits>", ...}}.
/// Paths are relative to the pack's download folder, with "/" between names.
struct PackManifest
{
    static constexpr const char* kFileName = "manifest.json";

    std::map<std::string, std::string> mFiles; ///< relative path -> lower-case hexadecimal SHA-256

    /// False (with the reason) when the file is missing or malformed, when
    /// the signature beside it (PackSignature::kFileName) is missing or is
    /// not one of these very bytes under `key`, or when a path is absolute,
    /// empty, holds "..", "." or a control character.
    bool Read(const std::string& path, const PackSigningKey& key, std::string& problem);
};

/// The outcome of checking a downloaded pack against its manifest.
struct PackVerification
{
    bool mAccepted = false;
    std::string mProblem; ///< why the pack is refused
};

/// Checks every entry below the pack's "Presets", "Samples" and "Shared"
/// folders before anything is copied: each must be a folder or a regular
/// file (no link, no device), each file must be listed in the manifest with
/// the SHA-256 of its bytes, and each listed file must be there. One
/// mismatch refuses the whole pack.
/// The manifest must carry a valid signature under `key`: a manifest
/// rewritten along with the files it lists is refused.
PackVerification VerifyDownloadedPack(const std::string& downloadFolder, const PackSigningKey& key);

/// The SHA-256 of a regular file's bytes (lower-case hexadecimal); empty
/// when it cannot be read. Links are not followed.
std::string FileSha256(const std::string& path);

/// Whether a manifest path is a plain relative path below the pack.
bool IsSafeRelativePath(const std::string& path);

} // namespace Quenmar::JuceQuenmarLib
