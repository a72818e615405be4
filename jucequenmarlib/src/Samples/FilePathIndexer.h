#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The root folders that sample records are relative to: sixteen slots, each
/// a folder normalised lexically and written with "/", empty when free. The
/// count is the number of occupied slots; look-ups walk every slot and skip
/// the free ones, so a slot cleared and set again stays searchable.
class FilePathIndexer
{
public:
    static constexpr int kCapacity = 16;
    /// Longest folder text AddPath takes.
    static constexpr std::size_t kMaxAddedPathBytes = 258;
    /// Longest folder text SetPath takes.
    static constexpr std::size_t kMaxSetPathBytes = 260;

    /// Adds a folder: the slot already holding the same text, else the first
    /// free one (index). False (index -1) for an empty or too-long text or a full indexer.
    bool AddPath(const std::string& path, std::int32_t& index);
    /// Replaces (or, with an empty text, frees) one slot. False for a bad
    /// index or a too-long text.
    bool SetPath(std::int32_t index, const std::string& path);
    /// The slot's folder; false for a bad index or a free slot.
    bool GetPath(std::int32_t index, std::string& path) const;

    std::int32_t GetCount() const { return mCount; }

private:
    static bool IsValidIndex(std::int32_t index) { return index >= 0 && index < kCapacity; }

    std::int32_t mCount = 0;
    std::array<std::string, kCapacity> mSlots;
};

} // namespace Quenmar::JuceQuenmarLib
