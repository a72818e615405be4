#include "wrapperlib/src/VST3/ProductInfo.h"

#ifndef TARVEX_PRODUCT_VERSION
#define TARVEX_PRODUCT_VERSION "0.0.0.0"
#endif

namespace Quenmar::WrapperLib::ProductInfo
{

const char* GetVersionText()
{
    return TARVEX_PRODUCT_VERSION;
}

} // namespace Quenmar::WrapperLib::ProductInfo
