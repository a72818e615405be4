#pragma once

#include <cstdint>

// The shim's own small AAX interface layer: the types and interfaces an AAX
// host and an AAX plug-in exchange, as far as the shim uses them. There is no
// AAX SDK on this system; the shim and the test host that plays the AAX host
// are both written against these headers. Numbers that travel between host
// and plug-in (result codes, property ids, stem formats, four-character codes)
// have the values AAX gives them.

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;
using AAX_CPropertyValue = int32_t;
using AAX_CFieldIndex = int32_t;
using AAX_CTimestamp = uint32_t;
using AAX_CSampleRate = float;
using AAX_CParamID = const char*;
using AAX_CBoolean = uint8_t;

/// A four-character code: the first character is the most significant byte.
constexpr AAX_CTypeID AAX_FourCC(const char (&code)[5])
{
    return (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[3]));
}

enum AAX_EError : AAX_Result
{
    AAX_SUCCESS = 0,
    AAX_ERROR_INVALID_PARAMETER_ID = -20001,
    AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
    AAX_ERROR_INVALID_METER_INDEX = -20003,
    AAX_ERROR_NULL_OBJECT = -20004,
    AAX_ERROR_OLDER_VERSION = -20005,
    AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
    AAX_ERROR_INVALID_CHUNK_ID = -20007,
    AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,
    AAX_ERROR_UNIMPLEMENTED = -20009,
};

/// Plug-in categories (a bit mask).
enum AAX_EPlugInCategory : uint32_t
{
    AAX_ePlugInCategory_SWGenerators = 0x00000800,
};

/// Stem formats: (index << 16) | channel count.
enum AAX_EStemFormat : int32_t
{
    AAX_eStemFormat_Mono = (0 << 16) | 1,
    AAX_eStemFormat_Stereo = (1 << 16) | 2,
};

constexpr int32_t AAX_STEM_FORMAT_CHANNEL_COUNT(int32_t stemFormat)
{
    return stemFormat & 0xFFFF;
}

/// The property ids the shim declares.
enum AAX_EProperty : int32_t
{
    AAX_eProperty_ManufacturerID = 11,
    AAX_eProperty_ProductID = 12,
    AAX_eProperty_PlugInID_Native = 13,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    // Further properties the shim declares, by number.
    AAX_eProperty_58 = 58,
    AAX_eProperty_60 = 60,
    AAX_eProperty_116 = 116,
    AAX_eProperty_151 = 151,
};

/// Which factory an AddProcPtr call registers.
enum AAX_EProcPtrID : int32_t
{
    kAAX_ProcPtrID_Create_EffectParameters = 0,
    kAAX_ProcPtrID_Create_EffectGUI = 1,
};

enum AAX_EPrivateDataOptions : int32_t
{
    AAX_ePrivateDataOptions_DefaultOptions = 0,
};

enum AAX_EDataInPortType : int32_t
{
    AAX_eDataInPortType_Unbuffered = 0,
};

enum AAX_EMIDINodeType : int32_t
{
    AAX_eMIDINodeType_LocalInput = 0,
    AAX_eMIDINodeType_LocalOutput = 1,
    AAX_eMIDINodeType_Transport = 4,
};

/// What kind of native window a view container holds. On this system the
/// native window of type HWND is an X11 window id (the host's parent window).
enum AAX_EViewContainer_Type : int32_t
{
    AAX_eViewContainer_Type_NULL = 0,
    AAX_eViewContainer_Type_NSView = 1,
    AAX_eViewContainer_Type_UIView = 2,
    AAX_eViewContainer_Type_HWND = 3,
};

/// Notifications the data model receives.
constexpr AAX_CTypeID AAX_eNotificationEvent_EnteringOfflineMode = AAX_FourCC("AXof");
constexpr AAX_CTypeID AAX_eNotificationEvent_ExitingOfflineMode = AAX_FourCC("AXox");

/// The chunk id of the standard controls chunk ("Complete Controls State").
constexpr AAX_CTypeID AAX_cControlsChunkID = AAX_FourCC("elck");

struct AAX_Point
{
    float vert = 0.0f;
    float horz = 0.0f;
};

enum AAX_EUpdateSource : int32_t
{
    AAX_eUpdateSource_Unspecified = 0,
    AAX_eUpdateSource_Chunk = 2,
};
