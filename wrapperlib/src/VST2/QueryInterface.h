#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/base/funknown.h"

namespace Quenmar::Vst2
{

/// The object's interface I as a counted reference; null when it has none.
template <class I, class T> Steinberg::IPtr<I> QueryAs(T* object)
{
    if (!object)
        return nullptr;
    I* result = nullptr;
    if (object->queryInterface(I::iid, reinterpret_cast<void**>(&result)) != Steinberg::kResultOk || !result)
        return nullptr;
    return Steinberg::owned(result);
}

template <class I, class T> Steinberg::IPtr<I> QueryAs(const Steinberg::IPtr<T>& object)
{
    return QueryAs<I>(object.get());
}

} // namespace Quenmar::Vst2
