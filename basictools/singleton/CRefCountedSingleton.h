#pragma once

#include "singleton/CSingleton.h"

#include <mutex>

namespace Quenmar
{

/// A CSingleton that lives while someone holds a Ref to it: the first Ref
/// creates the instance, releasing the last one deletes it.
template <class T> class CRefCountedSingleton : public CSingleton<T>
{
public:
    /// One counted user of the instance.
    class Ref
    {
    public:
        Ref() : mInstance(&Acquire()) {}
        Ref(const Ref&) : mInstance(&Acquire()) {}
        Ref& operator=(const Ref&) { return *this; }
        ~Ref() { Release(); }

        T& operator*() const { return *mInstance; }
        T* operator->() const { return mInstance; }
        T& Get() const { return *mInstance; }

    private:
        T* mInstance;
    };

    /// The number of Refs held now.
    static int GetRefCount()
    {
        std::lock_guard<std::mutex> lock(RefMutex());
        return sRefCount;
    }

protected:
    CRefCountedSingleton() = default;

private:
    static T& Acquire()
    {
        std::lock_guard<std::mutex> lock(RefMutex());
        ++sRefCount;
        return CSingleton<T>::GetInstance();
    }

    static void Release()
    {
        std::lock_guard<std::mutex> lock(RefMutex());
        if (--sRefCount == 0)
        {
            CSingleton<T>::Destroy();
        }
    }

    static std::mutex& RefMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static inline int sRefCount = 0;
};

} // namespace Quenmar
