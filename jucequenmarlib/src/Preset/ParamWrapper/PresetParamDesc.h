#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// A parameter value as the preset code moves it: a normalized float or a
/// block of bytes.
struct PresetParamValue
{
    bool mIsFloat = true;
    float mFloat = 0.0f;
    std::string mData;

    static PresetParamValue Float(float value) { return {true, value, {}}; }
    static PresetParamValue Data(std::string bytes) { return {false, 0.0f, std::move(bytes)}; }

    /// The float; 0 (and a log line) for a data value.
    float GetFloat() const;

    bool operator==(const PresetParamValue& other) const
    {
        return mIsFloat == other.mIsFloat && (mIsFloat ? mFloat == other.mFloat : mData == other.mData);
    }
};

/// The knob mapping of a parameter in one version of its instrument: from a
/// normalized value to the plain value (a frequency, a time) and back.
class IPresetValueMapping
{
public:
    virtual ~IPresetValueMapping() = default;
    virtual double NormalizedToValue(double normalized) const = 0;
    virtual double ValueToNormalized(double value) const = 0;
    virtual double GetMinimum() const = 0;
    virtual double GetMaximum() const = 0;
};

/// How a parameter looked in one version of its instrument.
struct VersionedParamEntry
{
    std::array<std::int32_t, 3> mVersion = {0, 0, 0}; ///< major, minor, patch
    std::vector<std::string> mValueNames;             ///< list parameters
    std::shared_ptr<const IPresetValueMapping> mMapping;
};

/// What the preset code needs of a parameter's description.
struct PresetParamDesc
{
    enum Flag : std::uint32_t
    {
        eSavedInState = 0x1,
        eSavedInPreset = 0x2,
        eResetOnLoad = 0x100,
        eVariableSize = 0x200,
        eOptimizeSave = 0x400,
        eOptimizeLoad = 0x800,
        eSavedInPresetIfUserChangeMacro = 0x8000,
        eMidiAssignable = 0x10000,
        eTextData = 0x80000, ///< a text of up to mDataSize bytes, kept at its own length
    };

    std::string mKey;   ///< the parameter's name in presets
    std::string mTitle; ///< display name
    std::uint32_t mFlags = 0;
    PresetParamValue mDefault; ///< its kind tells a float parameter from a data parameter
    float mResetValue = 0.0f;
    std::uint32_t mDataSize = 0; ///< byte length of a data parameter
    bool mIsDiscrete = false;    ///< a list parameter with value names
    std::vector<std::string> mValueNames;
    std::int32_t mSingleId = 0; ///< the child (voice, patch, part) the parameter belongs to
    std::vector<VersionedParamEntry> mVersionedEntries; ///< ascending versions; the last is current

    bool IsFloat() const { return mDefault.mIsFloat; }
    bool Has(Flag flag) const { return (mFlags & flag) != 0; }
};

} // namespace Quenmar::JuceQuenmarLib
