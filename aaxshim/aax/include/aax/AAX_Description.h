#pragma once

#include "aax/AAX_Types.h"

class AAX_IEffectParameters;
class AAX_IEffectGUI;

/// The factories a description registers (AddProcPtr).
using AAX_CreateEffectParametersProc = AAX_IEffectParameters* (*)();
using AAX_CreateEffectGUIProc = AAX_IEffectGUI* (*)();
/// The native render procedure: a contiguous array of pointers to the
/// instances' algorithm contexts, and its end.
using AAX_CProcessProc = void (*)(void* const instancesBegin[], const void* instancesEnd);

/// The properties of one process procedure.
class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;
    virtual AAX_Result AddProperty(int32_t property, AAX_CPropertyValue value) = 0;
};

/// The description of one algorithm: the fields of its context, in the order
/// the plug-in adds them, and its process procedures.
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSampleRate(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, int32_t options) = 0;
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, int32_t packetSize, int32_t portType) = 0;
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, int32_t nodeType, const char* nodeName,
                                   uint32_t channelMask) = 0;
    /// A new, empty property map owned by the descriptor; null on failure.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                             void* instanceInitProc, void* backgroundProc,
                                             void* selectorOut) = 0;
};

/// The description of one effect.
class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;
    /// A new component descriptor owned by this descriptor; null on failure.
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddCategory(uint32_t category) = 0;
    /// proc is an AAX_CreateEffectParametersProc or an AAX_CreateEffectGUIProc.
    virtual AAX_Result AddProcPtr(void* proc, int32_t procId) = 0;
};

/// What a plug-in library describes to the host when it is scanned.
class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() = default;
    /// A new effect descriptor owned by the collection; null on failure.
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    virtual AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};

/// The host's services a plug-in library may call at any time.
class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;
    /// The plug-in reports a failed check; processing goes on.
    virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* expression) = 0;
};

/// The entry points of an AAX plug-in library on this system, with C names:
///   AAX_Result ACFStartup(AAX_IHostServices* host);   once, after loading
///   AAX_Result GetEffectDescriptions(AAX_ICollection* collection);
///   AAX_Result ACFShutdown();                          once, before unloading
using AAX_ACFStartupProc = AAX_Result (*)(AAX_IHostServices*);
using AAX_GetEffectDescriptionsProc = AAX_Result (*)(AAX_ICollection*);
using AAX_ACFShutdownProc = AAX_Result (*)();
