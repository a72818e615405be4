#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"
#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib
{

/// One band of the multi-band EQ view: a shelf or peak bound to its own
/// frequency, gain and optional Q, on/off and frequency-control parameters,
/// with its linear magnitude held per pixel column. Message thread only.
class Band : public DeclarativeUI::IViewControlled
{
public:
    enum Type : int
    {
        kLowShelf = 0,
        kHighShelf = 1,
        kPeak = 2
    };
    enum Role : std::size_t
    {
        kFreq = 0,
        kGain,
        kQ,
        kActive,
        kFreqControl,
        kRoleCount
    };
    static constexpr int kUnbound = -1;

    /// Told of every change of a band's curve.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void BandChanged(Band& band, std::size_t index) = 0;
    };

    /// How the band's mappings are chosen: the built-in ones or its parameters' own.
    struct DefaultMappings
    {
        bool frequency = false;
        bool gain = false;
        bool q = false;
    };

    /// Raises CException when a band has too many parameters or lacks Freq or Gain.
    Band(Owner* owner, Type type, std::size_t index, DeclarativeUI::IParameterControllerGenerator* generator,
         const std::vector<std::string>& names, const std::vector<int>& ids, DefaultMappings defaults);

    void UpdateViewFromModel(int paramId) override;

    /// Clamps both to their ranges, writes them to the parameters and recomputes.
    void SetFreqAndGain(float frequency, float gain);
    /// Moves the normalized Q by delta (clamped); nothing without a Q parameter.
    void ChangeQ(float delta);
    void SetFrequencies(const std::vector<float>& frequencies) { mFrequencies = frequencies; }
    void ComputeResponse(bool notify);
    /// The linear magnitude of a band at F.
    static float Magnitude(Type type, float f, float f0, float gain, float q);

    Type GetType() const { return mType; }
    std::size_t GetIndex() const { return mIndex; }
    float GetFrequency() const { return mFrequency; }
    float GetGain() const { return mGain; }
    float GetQ() const { return mQ; }
    bool IsActive() const { return mActive; }
    int GetRoleId(Role role) const { return mRoleIds[role]; }
    const std::vector<float>& GetResponse() const { return mResponse; }

private:
    static std::array<int, kRoleCount> MatchRoles(const std::vector<std::string>& names,
                                                  const std::vector<int>& ids);
    MappingTools::RangedPotardMapping MappingOf(Role role) const;
    /// Stores value when it differs; true when it did.
    static bool Store(float& field, float value);

    Owner* mOwner;
    Type mType;
    std::size_t mIndex;
    std::array<int, kRoleCount> mRoleIds;
    MappingTools::RangedPotardMapping mFrequencyMapping;
    float mFrequency = 1.0f;
    MappingTools::RangedPotardMapping mGainMapping;
    float mGain = 0.0f;
    MappingTools::RangedPotardMapping mQMapping;
    float mQ = 0.7f;
    bool mActive = true;
    std::vector<float> mFrequencies;
    std::vector<float> mResponse;
};

} // namespace Quenmar::JuceQuenmarLib
