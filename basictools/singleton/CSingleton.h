#pragma once

#include <atomic>
#include <mutex>

namespace Quenmar
{

/// One instance of T per loaded library (symbols are hidden, so every shared
/// library that links this header has its own). GetInstance creates it on
/// first use under a mutex with a double-checked flag; Destroy deletes it and
/// the next GetInstance creates a fresh one.
template <class T> class CSingleton
{
public:
    static T& GetInstance()
    {
        T* instance = sInstance.load(std::memory_order_acquire);
        if (instance == nullptr)
        {
            std::lock_guard<std::mutex> lock(Mutex());
            instance = sInstance.load(std::memory_order_relaxed);
            if (instance == nullptr)
            {
                instance = new T();
                sInstance.store(instance, std::memory_order_release);
            }
        }
        return *instance;
    }

    /// The same as GetInstance.
    static T& Instance() { return GetInstance(); }

    /// True once an instance exists (it is not created by asking).
    static bool Exists() { return sInstance.load(std::memory_order_acquire) != nullptr; }

    static void Destroy()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        T* instance = sInstance.exchange(nullptr, std::memory_order_acq_rel);
        delete instance;
    }

protected:
    CSingleton() = default;
    virtual ~CSingleton() = default;

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static inline std::atomic<T*> sInstance{nullptr};
};

} // namespace Quenmar
