#include "library/DynamicLibrary.h"

namespace Quenmar
{

DynamicLibrary::~DynamicLibrary()
{
    Release();
}

void DynamicLibrary::Release()
{
    Platform::CloseLibrary(mHandle);
    mHandle = nullptr;
}

bool DynamicLibrary::LoadLib(const std::string& path, bool flag)
{
    Release();
    mFlag = flag;
    mErrorText.clear();
    mHandle = Platform::OpenLibrary(path, mErrorText);
    return mHandle != nullptr;
}

} // namespace Quenmar
