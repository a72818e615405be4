#include "base/AAX_CEffectParameters.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::AAXShim
{

namespace
{

/// Copies a text into a caller's buffer of size bytes, always terminated.
AAX_Result CopyText(const std::string& text, char* buffer, uint32_t size)
{
    if (buffer == nullptr || size == 0)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    const size_t length = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return AAX_SUCCESS;
}

template <class Value> void Append(std::vector<char>& data, const Value& value)
{
    const char* bytes = reinterpret_cast<const char*>(&value);
    data.insert(data.end(), bytes, bytes + sizeof value);
}

template <class Value> bool Read(const char*& cursor, const char* end, Value& value)
{
    if (end - cursor < static_cast<std::ptrdiff_t>(sizeof value))
    {
        return false;
    }
    std::memcpy(&value, cursor, sizeof value);
    cursor += sizeof value;
    return true;
}

} // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;
AAX_CEffectParameters::~AAX_CEffectParameters() = default;

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation)
{
    mController = controller;
    mAutomation = automation;
    return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    if (mAutomation != nullptr)
    {
        for (const auto& parameter : mParameters)
        {
            mAutomation->UnregisterParameter(parameter->GetId().c_str());
        }
    }
    mAutomation = nullptr;
    mController = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived(AAX_CTypeID, const void*, uint32_t)
{
    return AAX_SUCCESS;
}

AAX_CParameter* AAX_CEffectParameters::AddParameter(AAX_CParameter::Description description)
{
    auto parameter = std::make_unique<AAX_CParameter>(std::move(description));
    AAX_CParameter* added = parameter.get();
    mParametersById[added->GetId()] = added;
    mParameters.push_back(std::move(parameter));
    if (mAutomation != nullptr && added->IsAutomatable())
    {
        mAutomation->RegisterParameter(added->GetId().c_str());
    }
    return added;
}

AAX_CParameter* AAX_CEffectParameters::FindParameter(const std::string& id) const
{
    const auto found = mParametersById.find(id);
    return found == mParametersById.end() ? nullptr : found->second;
}

void AAX_CEffectParameters::RegisterPacket(const std::string& id, AAX_CFieldIndex field)
{
    mPackets.push_back(Packet{id, field, true});
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const
{
    if (count == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    *count = static_cast<int32_t>(mParameters.size());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, char* id, uint32_t size) const
{
    if (index < 0 || index >= static_cast<int32_t>(mParameters.size()))
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    return CopyText(mParameters[static_cast<size_t>(index)]->GetId(), id, size);
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, char* name, uint32_t size) const
{
    const AAX_CParameter* parameter = id != nullptr ? FindParameter(id) : nullptr;
    return parameter == nullptr ? AAX_ERROR_INVALID_PARAMETER_ID : CopyText(parameter->GetName(), name, size);
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value) const
{
    const AAX_CParameter* parameter = id != nullptr ? FindParameter(id) : nullptr;
    if (parameter == nullptr || value == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    *value = parameter->GetNormalizedValue();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const
{
    const AAX_CParameter* parameter = id != nullptr ? FindParameter(id) : nullptr;
    if (parameter == nullptr || automatable == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    *automatable = parameter->IsAutomatable();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const
{
    const AAX_CParameter* parameter = id != nullptr ? FindParameter(id) : nullptr;
    if (parameter == nullptr || steps == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    *steps = parameter->GetNumberOfSteps();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, char* text, uint32_t size) const
{
    const AAX_CParameter* parameter = id != nullptr ? FindParameter(id) : nullptr;
    return parameter == nullptr ? AAX_ERROR_INVALID_PARAMETER_ID
                                : CopyText(parameter->GetValueString(), text, size);
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
    if (id == nullptr || FindParameter(id) == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    if (mAutomation != nullptr)
    {
        return mAutomation->PostSetValueRequest(id, value);
    }
    return UpdateParameterNormalizedValue(id, value, AAX_eUpdateSource_Unspecified);
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value, int32_t)
{
    AAX_CParameter* parameter = id != nullptr ? FindParameter(id) : nullptr;
    if (parameter == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    if (parameter->UpdateNormalizedValue(value))
    {
        ++mNumPlugInChanges;
    }
    for (Packet& packet : mPackets)
    {
        if (packet.mId == parameter->GetId())
        {
            packet.mDirty = true;
        }
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id)
{
    return mAutomation != nullptr && id != nullptr ? mAutomation->PostTouchRequest(id) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id)
{
    return mAutomation != nullptr && id != nullptr ? mAutomation->PostReleaseRequest(id) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients()
{
    if (mController == nullptr)
    {
        return AAX_SUCCESS;
    }
    for (Packet& packet : mPackets)
    {
        const AAX_CParameter* parameter = FindParameter(packet.mId);
        if (!packet.mDirty || parameter == nullptr)
        {
            continue;
        }
        const int32_t word = parameter->GetNormalizedValue() >= 0.5 ? 1 : 0;
        mController->PostPacket(packet.mField, &word, sizeof word);
        packet.mDirty = false;
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size) const
{
    if (data != nullptr)
    {
        std::memset(data, 0, size);
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
    if (count == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const
{
    if (chunkId == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    *chunkId = index == 0 ? AAX_cControlsChunkID : 0;
    return index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

std::vector<char> AAX_CEffectParameters::BuildControlsChunk() const
{
    std::vector<char> data;
    Append(data, static_cast<uint32_t>(mParameters.size()));
    for (const auto& parameter : mParameters)
    {
        const std::string& id = parameter->GetId();
        Append(data, static_cast<uint32_t>(id.size()));
        data.insert(data.end(), id.begin(), id.end());
        Append(data, parameter->GetNormalizedValue());
    }
    return data;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const
{
    if (size == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (chunkId != AAX_cControlsChunkID)
    {
        *size = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    mLastControlsChunkSize = static_cast<int64_t>(BuildControlsChunk().size());
    *size = static_cast<uint32_t>(mLastControlsChunkSize);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const
{
    if (chunk == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (chunkId != AAX_cControlsChunkID)
    {
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    const std::vector<char> data = BuildControlsChunk();
    const int64_t room = chunk->fSize;
    if (data.empty() || static_cast<int64_t>(data.size()) != mLastControlsChunkSize ||
        static_cast<int64_t>(data.size()) > room)
    {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    chunk->fVersion = kControlsChunkVersion;
    std::memset(chunk->fName, 0, sizeof chunk->fName);
    std::strncpy(reinterpret_cast<char*>(chunk->fName), kControlsChunkName, sizeof chunk->fName - 1);
    std::memset(chunk->fData, 0, static_cast<size_t>(room));
    std::memcpy(chunk->fData, data.data(), data.size());
    chunk->fSize = static_cast<int32_t>(data.size());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (chunkId != AAX_cControlsChunkID)
    {
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    return ApplyControlsChunk(*chunk);
}

AAX_Result AAX_CEffectParameters::ApplyControlsChunk(const AAX_SPlugInChunk& chunk)
{
    if (chunk.fSize < 0)
    {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    const char* cursor = chunk.fData;
    const char* const end = chunk.fData + chunk.fSize;
    uint32_t count = 0;
    if (!Read(cursor, end, count))
    {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    // Read everything first: a truncated chunk changes nothing.
    std::vector<std::pair<std::string, double>> values;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t length = 0;
        double value = 0.0;
        if (!Read(cursor, end, length) || static_cast<uint64_t>(end - cursor) < length)
        {
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;
        }
        std::string id(cursor, length);
        cursor += length;
        if (!Read(cursor, end, value))
        {
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;
        }
        values.emplace_back(std::move(id), value);
    }
    for (const auto& [id, value] : values)
    {
        // Identifiers the instance no longer has (another plug-in version) are passed over.
        if (FindParameter(id) != nullptr)
        {
            UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Chunk);
        }
    }
    return AAX_SUCCESS;
}

} // namespace Quenmar::AAXShim
