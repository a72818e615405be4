#pragma once

#include "aax/AAX_Types.h"

#include <cstdint>

/// A state chunk as the host stores it: a header the host fills (ids,
/// version, name) and the data area of fSize bytes that the plug-in writes.
/// The host allocates the header and fSize bytes of data in one block, fData
/// being the first data byte.
struct AAX_SPlugInChunkHeader
{
    int32_t fSize = 0;
    int32_t fVersion = 0;
    AAX_CTypeID fManufacturerID = 0;
    AAX_CTypeID fProductID = 0;
    AAX_CTypeID fPlugInID = 0;
    AAX_CTypeID fChunkID = 0;
    unsigned char fName[32] = {};
};

struct AAX_SPlugInChunk : AAX_SPlugInChunkHeader
{
    char fData[1];
};
