#include "AAXShim_Describe.h"

#include "AAXShim_Bundle.h"
#include "AAXShim_Context.h"
#include "AAXShim_HostServices.h"
#include "AAXShim_Log.h"
#include "AAXShim_Parameters.h"
#include "AAXShim_RenderCallback.h"
#include "CWrapperGUI.h"

#include <cstdio>

namespace Quenmar::AAXShim
{

namespace
{

constexpr int32_t kPrivateDataSize = 8;
constexpr int32_t kBypassPacketSize = 4;
constexpr uint32_t kAllMidiChannels = 0xffff;
constexpr AAX_CPropertyValue kProperty58Value = 0x7fffffff;
constexpr uint32_t kPackageVersion = 1;

void DescribeEffect(AAX_IEffectDescriptor& effect, AAX_IComponentDescriptor& component,
                    const BundleInfo& info)
{
    AAXSHIM_CHECK_SUCCESS(effect.AddName(info.mPluginName.c_str()));
    AAXSHIM_CHECK_SUCCESS(effect.AddCategory(AAX_ePlugInCategory_SWGenerators));
    AAXShim_DescribeAlgorithmComponent(component);
    AAXSHIM_CHECK_SUCCESS(effect.AddComponent(&component));
    AAXSHIM_CHECK_SUCCESS(effect.AddProcPtr(reinterpret_cast<void*>(&AAXShim_Parameters::Create),
                                            kAAX_ProcPtrID_Create_EffectParameters));
    AAXSHIM_CHECK_SUCCESS(
        effect.AddProcPtr(reinterpret_cast<void*>(&CWrapperGUI::Create), kAAX_ProcPtrID_Create_EffectGUI));
}

} // namespace

void AAXShim_DescribeAlgorithmComponent(AAX_IComponentDescriptor& component)
{
    const BundleInfo& info = GetBundleInfo();
    const char* name = info.mPluginName.c_str();
    std::printf(" AAXShim_DescribeAlgorithmComponent %s \n", name);
    AAXSHIM_CHECK_SUCCESS(component.AddAudioIn(kField_AudioInput));
    AAXSHIM_CHECK_SUCCESS(component.AddAudioOut(kField_AudioOutput));
    AAXSHIM_CHECK_SUCCESS(
        component.AddPrivateData(kField_Reserved7, kPrivateDataSize, AAX_ePrivateDataOptions_DefaultOptions));
    AAXSHIM_CHECK_SUCCESS(
        component.AddPrivateData(kField_Reserved9, kPrivateDataSize, AAX_ePrivateDataOptions_DefaultOptions));
    AAXSHIM_CHECK_SUCCESS(component.AddAudioBufferLength(kField_BufferLength));
    AAXSHIM_CHECK_SUCCESS(
        component.AddMIDINode(kField_MidiInput, AAX_eMIDINodeType_LocalInput, name, kAllMidiChannels));
    AAXSHIM_CHECK_SUCCESS(
        component.AddMIDINode(kField_MidiOutput, AAX_eMIDINodeType_LocalOutput, name, kAllMidiChannels));
    AAXSHIM_CHECK_SUCCESS(
        component.AddMIDINode(kField_Transport, AAX_eMIDINodeType_Transport, name, kAllMidiChannels));
    AAXSHIM_CHECK_SUCCESS(component.AddSampleRate(kField_SampleRate));
    AAXSHIM_CHECK_SUCCESS(
        component.AddDataInPort(kField_Bypass, kBypassPacketSize, AAX_eDataInPortType_Unbuffered));
    AAXSHIM_CHECK_SUCCESS(component.AddPrivateData(kField_PrivateData, kPrivateDataSize,
                                                   AAX_ePrivateDataOptions_DefaultOptions));
    Log().Log("description", LogLevel::Info, "Private data added");

    AAX_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
    {
        ReportAssertFailure("properties", __FILE__, __LINE__);
        return;
    }
    const struct
    {
        int32_t mId;
        AAX_CPropertyValue mValue;
    } declared[] = {
        {AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(info.mManufacturerCode)},
        {AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(info.mProductCode)},
        {AAX_eProperty_60, 1},
        {AAX_eProperty_151, 0},
        {AAX_eProperty_InputStemFormat, AAX_eStemFormat_Stereo},
        {AAX_eProperty_OutputStemFormat, AAX_eStemFormat_Stereo},
        {AAX_eProperty_PlugInID_Native, static_cast<AAX_CPropertyValue>(info.mProductCode)},
        {AAX_eProperty_116, 0},
        {AAX_eProperty_58, kProperty58Value},
    };
    for (const auto& property : declared)
    {
        AAXSHIM_CHECK_SUCCESS(properties->AddProperty(property.mId, property.mValue));
    }
    AAXSHIM_CHECK_SUCCESS(
        component.AddProcessProc_Native(&AAXShim_RenderCallback, properties, nullptr, nullptr, nullptr));
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    const BundleInfo& info = GetBundleInfo();
    const char* name = info.mPluginName.c_str();
    std::printf(" Entry point on our plugin %s \n", name);
    if (const std::string conf = FindLogConf(); !conf.empty())
    {
        InitShimLog(conf);
        Log().Log("description", LogLevel::Info, "GetEffectDescriptions");
    }
    if (collection == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    AAX_Result result = AAX_ERROR_NULL_OBJECT;
    if (AAX_IEffectDescriptor* effect = collection->NewDescriptor())
    {
        std::printf(" AAXShim_GetPlugInDescription %s \n", name);
        if (AAX_IComponentDescriptor* component = effect->NewComponentDescriptor())
        {
            DescribeEffect(*effect, *component, info);
            result = collection->AddEffect(info.mBundleIdentifier.c_str(), effect);
        }
        if (result != AAX_SUCCESS)
        {
            ReportAssertFailure("result == AAX_SUCCESS", __FILE__, __LINE__);
        }
    }
    std::fflush(stdout);
    collection->SetManufacturerName(info.mManufacturerName.c_str());
    collection->AddPackageName(name);
    collection->SetPackageVersion(kPackageVersion);
    return result;
}

} // namespace Quenmar::AAXShim
