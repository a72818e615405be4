#pragma once

#include "ExitGate.h"

#include <new>
#include <utility>

namespace Quenmar::Platform
{

/// A static object that the library's unloading destroys and the process's
/// exit leaves as it is, for what threads still running at the exit read:
/// a table built on first use and constant afterwards, a ring the audio
/// thread writes to. Declared as a function-local static:
///
///     static const Platform::KeptAtExit<Tables> tables(arguments...);
///     return tables.Get();
template <class T> class KeptAtExit
{
public:
    template <class... Arguments> explicit KeptAtExit(Arguments&&... arguments)
    {
        new (mStorage) T(std::forward<Arguments>(arguments)...);
        ExitGate::DestroyAtUnload(&Destroy, this);
    }
    // Trivial, so that the compiler registers no destructor of its own.
    ~KeptAtExit() = default;
    KeptAtExit(const KeptAtExit&) = delete;
    KeptAtExit& operator=(const KeptAtExit&) = delete;

    const T& Get() const { return *std::launder(reinterpret_cast<const T*>(mStorage)); }
    T& Get() { return *std::launder(reinterpret_cast<T*>(mStorage)); }

private:
    static void Destroy(void* self)
    {
        if (ExitGate::IsClosedByThisThread())
            return;
        static_cast<KeptAtExit*>(self)->Get().~T();
    }

    alignas(T) unsigned char mStorage[sizeof(T)];
};

} // namespace Quenmar::Platform
