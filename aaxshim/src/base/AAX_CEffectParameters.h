#pragma once

#include "aax/AAX_Effect.h"
#include "base/AAX_CParameter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::AAXShim
{

/// The shim's base of an AAX data model: the parameter manager, the packets
/// of data-in ports, the automation gestures and the standard controls chunk
/// ("Complete Controls State"), which a subclass extends by overriding.
///
/// The controls chunk's data: a 32-bit count, then per parameter (in the
/// order they were added) the identifier's length (32-bit), its bytes and the
/// normalized value (64-bit float), all in the machine's byte order.
///
/// Threads: main thread, like the host calls it receives.
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    static constexpr int32_t kControlsChunkVersion = 1;
    static constexpr const char* kControlsChunkName = "Complete Controls State";

    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;
    AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
    AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;

    /// Stores the controller and automation, then EffectInit.
    AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;

    AAX_Result GetNumberOfParameters(int32_t* count) const override;
    AAX_Result GetParameterIDFromIndex(int32_t index, char* id, uint32_t size) const override;
    AAX_Result GetParameterName(AAX_CParamID id, char* name, uint32_t size) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const override;
    AAX_Result GetParameterValueString(AAX_CParamID id, char* text, uint32_t size) const override;
    /// Through the host's automation when there is one (the host answers with
    /// UpdateParameterNormalizedValue), else applied at once.
    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
    /// Stores the value, marks its packet and counts the change.
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, int32_t source) override;

    AAX_Result GenerateCoefficients() override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;
    AAX_Result TimerWakeup() override { return AAX_SUCCESS; }

    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const override;
    AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const override;
    /// The controls chunk restores every parameter it names through
    /// UpdateParameterNormalizedValue.
    AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) override;

    /// Gestures of the plug-in's own controls, to the host's automation.
    AAX_Result TouchParameter(AAX_CParamID id);
    AAX_Result ReleaseParameter(AAX_CParamID id);

    /// Changes the host was told of (a value that differed from the stored one).
    int GetNumberOfChanges() const { return mNumPlugInChanges; }

    AAX_IController* Controller() const { return mController; }

protected:
    /// Builds the parameters (called by Initialize).
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

    /// Takes the parameter and registers it with the host's automation.
    AAX_CParameter* AddParameter(AAX_CParameter::Description description);
    AAX_CParameter* FindParameter(const std::string& id) const;
    /// The parameter's value goes to the data-in port field as a 32-bit
    /// integer packet (0 or 1 for a bool) whenever it changes.
    void RegisterPacket(const std::string& id, AAX_CFieldIndex field);

    /// The controls chunk's data.
    std::vector<char> BuildControlsChunk() const;
    /// The controls chunk's size as last computed by GetChunkSize (-1: none yet).
    int64_t GetLastControlsChunkSize() const { return mLastControlsChunkSize; }

private:
    AAX_Result ApplyControlsChunk(const AAX_SPlugInChunk& chunk);

    struct Packet
    {
        std::string mId;
        AAX_CFieldIndex mField = 0;
        bool mDirty = true;
    };

    AAX_IController* mController = nullptr;
    AAX_IAutomationDelegate* mAutomation = nullptr;
    std::vector<std::unique_ptr<AAX_CParameter>> mParameters;
    std::map<std::string, AAX_CParameter*> mParametersById;
    std::vector<Packet> mPackets;
    int mNumPlugInChanges = 0;
    mutable int64_t mLastControlsChunkSize = -1;
};

} // namespace Quenmar::AAXShim
