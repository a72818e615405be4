#pragma once

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetDataId.h"
#include "Preset/PresetVersion.h"

#include <boost/filesystem/path.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// A preset: parameter values by name, text data by key, the preset's
/// identity and, for a preset of the multi-instrument host, the identities of
/// its parts (element i of mChildren is part i + 1). A plain value: copies
/// are deep, moves empty the source's maps and lists.
///
/// One text archive of this record (PresetArchive.h) is a preset file, the
/// body of an export entry and the plug-in state a host keeps.
///
/// Threads: no locking; one owner at a time.
struct PresetData
{
    std::map<std::string, float> mParams;
    std::map<std::string, std::string> mData;
    PresetDataId mId;
    std::vector<PresetDataId> mChildren;
    std::vector<std::vector<PresetDataId>> mChildGroups;

    /// Read flags of ReadPresetFile and ReadPresetId.
    enum ReadFlag : unsigned
    {
        eReadCheckFileSystem = 1, ///< repair a stored name or pack that no longer matches the file's place
        eReadConvert = 2,         ///< bring presets of older versions up to date
        eReadDefault = 3,
        /// take a stored name or pack that no longer matches the file's place
        /// from the place, in the record only: the file is left as it is
        eReadShowFileSystem = 4,
    };

    // ---- Instruments of the preset and its parts (index 0 = the preset) ----

    /// (instrument id, slot 0, 1 or 2) of the instrument the preset plays.
    std::pair<std::int32_t, unsigned> GetPartInstrument() const;
    std::int32_t GetDisplayedInstrument() const;
    std::int32_t GetInstrumentOfChild(unsigned index) const;
    std::vector<std::int32_t> GetAllInstruments() const;
    std::int32_t GetVariationIdxOfChild(unsigned index) const;
    std::string GetInstrumentVersionOfChild(unsigned index) const;
    /// (major, minor, patch) of GetInstrumentVersionOfChild; (0, 0, 0) when empty.
    std::array<std::int32_t, 3> GetInstrumentVersionNumbersOfChild(int index) const;

    // ---- Comparison (the read-back check of preset files) -----------------

    /// True when the records differ: identity, parameters (within 1e-5),
    /// data, child ids and child groups, in this order. Logs the first
    /// differing parameter.
    bool operator!=(const PresetData& other) const;
    bool operator==(const PresetData& other) const { return !(*this != other); }

    // ---- Variations -------------------------------------------------------

    /// Sets mVariationIdx from the instrument's variation parameter; false
    /// when the instrument has variations but the parameter is missing.
    bool UpdateVariationIndex();
    /// Whether the stored variation index of the preset (part 0) or of part 1
    /// or 2 matches its variation parameter.
    bool IsVariationConsistent(int part) const;
    /// Rewrites the stored variation index of the preset or of part 1 or 2
    /// from its variation parameter; false when the parameter is missing.
    bool FixVariationIndex(int part);

    // ---- Host presets -----------------------------------------------------

    /// A host preset's parts count from 1; a single wrapped into a host preset
    /// goes to this one.
    static constexpr unsigned kFirstPart = 1;

    /// Refreshes the part fields of a host preset's id from its children;
    /// false for any other preset.
    bool UpdatePartFields();
    /// Wraps this single into part `slot` (1 or 2) of a host preset in
    /// `mode`: every name gets the part's prefix "_Slot<n>_".
    bool ConvertPresetToCorvaneSlot(unsigned slot, std::int32_t mode);
    /// Turns a host preset into the single held in part `slot` (1 or 2): its
    /// id, its child list and its entries without the part's prefix.
    bool ConvertCorvaneSlotToPluginSingle(unsigned slot, bool keepNameAndPack);
    /// Puts the single `source` into part `slot` of this host multi preset.
    bool ReplaceCorvaneSlotWithPluginSingle(const PresetData& source, unsigned slot);
    /// Empties part `slot` of a host preset (its entries are dropped; the child stays, as a default id).
    bool RemoveSlot(unsigned slot);
    /// Presets the host's two effect selectors from the instrument of part 1.
    bool ConvertFxSelectors();
    /// Keeps only the entries of part position x (zero-based), renamed as
    /// those of position y, for instruments that name their parts.
    bool ConvertPresetChildXToChildY(int x, int y);

    // ---- Older presets ----------------------------------------------------

    /// Brings a preset saved by an older version up to date in memory:
    /// classification of the preset and its parts, then the parameters of
    /// the preset and of each part. Always true.
    bool ApplyLegacyConversions();
    /// One pass of the parameter conversion over the preset (0) or over its
    /// part `partIndex` (1-based), addressing the part's entries through its
    /// slot prefix. Always true.
    bool ConvertLegacyParameters(unsigned partIndex);

    // ---- Macro and mapping entries (PresetMacros.cpp) ------------------------

    /// Erases the listed parameters and data entries; true when one existed.
    bool RemoveKeys(const std::vector<std::string>& params, const std::vector<std::string>& data);
    /// Removes the entries of macro `macroIndex` (zero-based) of a part, or of
    /// all macros and the hardware mappings when no index is given.
    bool RemoveMacrosParameters(int slot, std::optional<std::uint64_t> macroIndex = std::nullopt);
    /// Writes the default macro names of the preset's part (all, or one).
    bool SetDefaultMacroNames(std::optional<std::uint64_t> macroIndex = std::nullopt);
    /// "FILTER" -> "Filter", any "fx" -> "FX".
    bool NormalizeMacroNames();
    /// Erases the unprefixed "Macro<N>_Mapped<i>" entries.
    bool RemoveMacroMappedKeys();
    /// Erases the data entries whose key holds "__STATE__RESERVED__".
    bool RemoveReservedStateKeys();

    // ---- Saving from the browser ------------------------------------------

    /// The record that asks the preset manager to save the current preset
    /// (partIndex 0) or one of its parts (partIndex n) under `newId`.
    /// A single source saved into part 1 or 2 becomes a host single with two
    /// parts; any other source with fewer than n parts throws
    /// std::out_of_range.
    static PresetData MakeSaveInfo(const PresetDataId& newId, const PresetData& source, unsigned partIndex,
                                   std::int32_t instrumentId);

    // ---- Files (PresetFiles.cpp) ------------------------------------------

    /// Reads a preset file into `preset` (partly filled on false).
    static bool ReadPresetFile(const boost::filesystem::path& path, PresetData& preset, unsigned flags);
    /// Reads only the identity of a preset file.
    static bool ReadPresetId(const boost::filesystem::path& path, PresetDataId& id, unsigned flags);
    /// Writes the preset (refreshing its metadata as the archive does), reads
    /// the file back and returns true only when it reads back equal.
    static bool WritePresetFile(const boost::filesystem::path& path, PresetData& preset);
    /// Writes to root / "Factory" or "User" / pack / name. Refuses names and
    /// packs that cannot safely be a file or folder name.
    bool SaveToFile(const std::string& root);
    bool SaveToFileFromFullPath(const std::string& path);
    /// Makes the stored name and pack of a preset file match its file name
    /// and folder, rewriting the file when they differ. Throws on failure.
    static void CheckPresetDataAgainstFileSystem(const boost::filesystem::path& path, PresetDataId& id);
    /// Sets the name and pack of `id` from the file name and folder of `path`
    /// (the pack only for a preset outside playlists), without touching the
    /// file. Returns whether they differed.
    static bool TakeIdentityFromFileSystem(const boost::filesystem::path& path, PresetDataId& id);
    /// The favourite mark of a factory preset from its side file.
    static bool ReadFactoryEditInfo(const boost::filesystem::path& path, PresetDataId& id);
    static bool WriteFactoryEditInfo(const boost::filesystem::path& path, const PresetDataId& id);
    /// Where the side file of the preset file at `path` lives.
    static boost::filesystem::path GetFactoryEditInfoPath(const boost::filesystem::path& path);
    /// True when the file is one a save writes beside its target before
    /// renaming it over the target: never a preset of its own.
    static bool IsSaveLeftover(const boost::filesystem::path& path);
    /// Settles the files that saves killed before their rename left in the
    /// folder (any not written in the last minute, which a save still running
    /// may be): one holding a whole preset newer than its target (or without
    /// one) takes the target's place, as the save would have; any other is
    /// removed.
    static void SettleSaveLeftovers(const boost::filesystem::path& folder);
};

/// The favourite mark of a factory preset, kept in a side file because
/// factory preset files are never rewritten.
struct PresetDataFactoryModified
{
    bool mIsFavorite = false;
};

/// A PresetData whose archive reading stops after the identity: the cheap
/// read of a preset file's identity.
struct PresetDataParseHelper : PresetData
{
};

/// The presets root folder: the resource folder's "preset" folder when it
/// exists, else the machine-wide "Quenmar/Presets" folder when it exists,
/// else this user's "Quenmar/Presets" folder below the per-user working
/// root, created when missing. Nothing is ever created in the resource
/// folder (it is inside the installed bundle). Logs where the presets are.
std::string GetPresetsFolder(const std::string& resourcesFolder, const std::string& commonDataFolder,
                             const std::string& userWorkingFolder);
/// The same with the platform's per-user working root.
std::string GetPresetsFolder(const std::string& resourcesFolder, const std::string& commonDataFolder);
/// The same with the resources folder and the application data folder of
/// the library's Resources.
std::string GetPresetsFolder();

/// The whole text of a preset file; an ArchiveError when the file cannot be
/// opened or holds more than any preset, thrown before its bytes are held.
std::string ReadPresetFileBytes(const std::string& path);

/// The default preset file: the resource folder + "/tmp/defaultpreset" +
/// suffix (only for an effect product) + ".pref".
std::string GetDefaultPresetPath(const std::string& resourcesFolder, const std::string& suffix);
/// The same with the resources folder of the library's Resources.
std::string GetDefaultPresetPath(const std::string& suffix);

} // namespace Quenmar::JuceQuenmarLib
