#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Checks that resource paths are spelled with the letter case of the files
/// on disk, so that GUI descriptions keep working on every file system. The
/// base of the image manager and the font cache; off until switched on.
///
/// On a case-sensitive disk a wrongly cased name is simply not found, so the
/// loaders also call ExplainMissing on a miss: it finds the file that differs
/// only in case and reports it, instead of leaving a bare "not found".
///
/// Used on the message thread; no lock.
class CaseChecker
{
public:
    CaseChecker() = default;
    virtual ~CaseChecker() = default;
    CaseChecker(const CaseChecker&) = delete;
    CaseChecker& operator=(const CaseChecker&) = delete;

    void SetCheckingOn(bool on) { mCheckingOn = on; }
    bool IsCheckingOn() const { return mCheckingOn; }

    /// Nothing when checking is off or the path was already checked; else
    /// CheckPathCase, and the path is remembered when it passes. Its
    /// CException passes to the caller (the path is then not remembered).
    void CheckPath(const std::string& path);

    /// Called after a lookup failed for every candidate path (folder + name):
    /// when one of them exists with other letter case, logs "Path <candidate>
    /// doesn't have the right case: expected <on disk>" and, with checking on,
    /// throws the same text as CException. Returns whether one was found.
    bool ExplainMissing(const std::vector<std::string>& candidates) const;

    /// Forgets the checked paths.
    virtual void Reset();

    /// How many paths passed the check since the last Reset.
    std::size_t GetCheckedPathCount() const { return mCheckedPaths.size(); }

private:
    bool mCheckingOn = false;
    std::unordered_set<std::string> mCheckedPaths;
};

/// Verifies every element after the root of the path (made absolute against
/// the working folder) against its directory's listing. An element with no
/// entry at all throws "Internal error: path doesn't exist: <partial>"; an
/// element found only with other letter case logs and throws "Path <partial>
/// doesn't have the right case: expected <entry>". An entry of exactly that
/// name is preferred, so a directory that holds both knob.png and Knob.png
/// passes for either.
void CheckPathCase(const std::filesystem::path& path);

/// The directory's entry named exactly so, else the first (in name order)
/// whose name equals it ignoring case; empty when there is none or the
/// directory cannot be listed.
std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& directory,
                                                           const std::filesystem::path& name);

/// The path as it is spelled on disk when every element exists ignoring case
/// and at least one differs in case; empty otherwise.
std::optional<std::filesystem::path> FindCaseVariant(const std::filesystem::path& path);

} // namespace Quenmar::JuceQuenmarLib
