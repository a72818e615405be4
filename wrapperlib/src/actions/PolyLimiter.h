#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The "poly_limiter" element: applies per-instrument voice settings to the
/// instrument that runs in its slot. It presets listed parameters, feeds the
/// slot's built-in "PolyLimiter", "PolyBudget" and "PolyMaxAllowedCPU",
/// caps the polyphony chosen by the instrument's poly and unison parameters
/// to a maximum voice count, and shows the resulting voice count on a display
/// parameter of slot 0. Two settings per instrument: single-instrument
/// presets (mode 0) and multi-instrument presets (mode 1).
/// Created stopped; ApplyInstrument starts it for an instrument and mode and
/// with instrument 0 stops it. Message thread only; its own writes carry its
/// own origin code and are ignored when they come back.
class PolyLimiter : public IParamAction
{
public:
    /// Built-in table indexes of the slot's voice parameters.
    static constexpr uint32_t kPolyLimiterIndex = 16;
    static constexpr uint32_t kPolyBudgetIndex = 17;
    static constexpr uint32_t kPolyMaxAllowedCpuIndex = 18;

    struct VoiceSettings
    {
        std::string mPolyParam;
        std::string mOnOffParam;
        std::string mUnisonParam;
        std::string mUnisonOnParam;
        std::string mOutputPolyParam;
        int mMaxVoices = 0;
        int mBudget = 0;
        float mMaxAllowedCpu = 0.0f;
        bool mOffFlag = false;
        std::vector<std::pair<std::string, float>> mPresets;
    };
    /// Index 0: single-instrument mode; 1: multi-instrument mode.
    using InstrumentLimits = std::array<VoiceSettings, 2>;

    /// Reads the element; throws CException on bad input. slot is the slot
    /// whose file is read (the default of "slot_id").
    static std::unique_ptr<PolyLimiter> Create(const ActionNode& node, uint32_t slot, IParamManager* manager,
                                               ActionRegistry& registry);

    PolyLimiter(uint32_t slot, IParamManager* manager, std::unordered_map<uint32_t, InstrumentLimits> table,
                const std::string& displayParamName);
    ~PolyLimiter() override;

    /// Starts the limiter for an instrument (mode 0 single, 1 multi); 0 stops it.
    void ApplyInstrument(uint32_t instrumentId, uint32_t mode);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    /// An override of the value a parameter edit sends to the engine.
    struct Override
    {
        bool mEnabled = false;
        ParamId mId = kInvalidParamId;
        float mValue = 0.0f;
    };
    static constexpr size_t kOverrideCount = 3;
    /// Sets one of the three overrides (an index out of range changes nothing).
    void SetOverride(size_t index, bool enabled, ParamId id, float value)
    {
        if (index < mOverrides.size())
            mOverrides[index] = {enabled, id, value};
    }
    /// The value of the first enabled override of the parameter, checked in order.
    std::optional<float> GetOverride(ParamId id) const
    {
        for (const Override& entry : mOverrides)
            if (entry.mEnabled && entry.mId == id)
                return entry.mValue;
        return std::nullopt;
    }

    uint32_t GetSlot() const { return mSlot; }
    uint32_t GetCurrentInstrument() const { return mCurrentInstrument; }
    uint32_t GetCurrentMode() const { return mCurrentMode; }
    int GetCurrentMaxVoices() const { return mMaxVoices; }
    int GetOrigin() const { return mOrigin; }
    const std::unordered_map<uint32_t, InstrumentLimits>& GetTable() const { return mTable; }

    /// The voice count of each value text of a discrete parameter: 1 for a
    /// text holding "mono" or "legato" (any case), else the number at its
    /// first digit, else the item's engine value + 1.
    static std::vector<int> VoiceCounts(const std::vector<std::string>& texts,
                                        const std::vector<int32_t>& engineValues);

private:
    struct VoiceParam
    {
        ParamId mId = kInvalidParamId;
        bool mFound = false;
        std::vector<int> mCounts;
    };
    struct SwitchParam
    {
        ParamId mId = kInvalidParamId;
        bool mFound = false;
    };

    VoiceParam ResolveVoiceParam(uint32_t slot, const std::string& name, bool internalOnly, bool listen);
    SwitchParam ResolveSwitchParam(const std::string& name);
    std::optional<ParamId> ResolveInSlot(uint32_t slot, const std::string& name) const;
    void Listen(ParamId id);
    void StopListening();
    void Recompute();
    void ShowVoices(int voices);
    void Resend(ParamId id);
    void SetBuiltIn(uint32_t index, float value);
    void ApplyPreset(const std::string& name, float scaledValue);

    uint32_t mSlot;
    int mOrigin;
    IParamManager* mManager;
    std::unordered_map<uint32_t, InstrumentLimits> mTable;
    uint32_t mCurrentInstrument = 0;
    uint32_t mCurrentMode = 0;

    VoiceParam mDisplay;
    VoiceParam mPoly;
    SwitchParam mOnOff;
    bool mOffFlag = false;
    VoiceParam mUnison;
    SwitchParam mUnisonOn;
    VoiceParam mOutputPoly;
    /// Every id registered on since the last stop.
    std::vector<ParamId> mListening;

    std::array<Override, kOverrideCount> mOverrides{};
    int mMaxVoices = 0;
    float mLastPolyValue = -1.0f;
    float mLastUnisonValue = -1.0f;
    float mLastUnisonOnState = -1.0f;
};

} // namespace Quenmar::WrapperLib
