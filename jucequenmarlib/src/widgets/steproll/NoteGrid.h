#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "DeclarativeCore/StoredFloat.h"

namespace Quenmar::JuceQuenmarLib
{

/// A rows-by-steps table of floats, row-major, exchanged with a data
/// parameter as its raw little-endian bytes. Message thread only.
class NoteGrid
{
public:
    NoteGrid() = default;
    NoteGrid(unsigned rows, unsigned steps)
        : mRows(rows), mSteps(steps), mCells(std::size_t(rows) * steps, 0.0f)
    {
    }

    bool Exists() const { return !mCells.empty(); }
    bool Inside(int row, int step) const
    {
        return row >= 0 && step >= 0 && static_cast<unsigned>(row) < mRows &&
               static_cast<unsigned>(step) < mSteps;
    }
    float& At(int row, int step) { return mCells[Index(row, step)]; }
    float At(int row, int step) const { return mCells[Index(row, step)]; }
    void FillRow(int row, float value)
    {
        for (unsigned s = 0; s < mSteps; ++s)
            At(row, static_cast<int>(s)) = value;
    }

    std::size_t ByteSize() const { return mCells.size() * sizeof(float); }
    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> bytes(ByteSize());
        if (!bytes.empty())
            std::memcpy(bytes.data(), mCells.data(), bytes.size());
        return bytes;
    }
    /// Copies a block of exactly this grid's size; false (and unchanged) otherwise.
    bool CopyFrom(const std::uint8_t* data, std::size_t size)
    {
        if (data == nullptr || size != ByteSize() || size == 0)
            return false;
        std::memcpy(mCells.data(), data, size);
        return true;
    }

    /// Keeps every cell a number (`DeclarativeUI::FiniteStoredFloat`); the
    /// finite cells stay as they are.
    void KeepFinite(float low, float high, float ifNaN)
    {
        for (float& cell : mCells)
            cell = DeclarativeUI::FiniteStoredFloat(cell, low, high, ifNaN);
    }

private:
    std::size_t Index(int row, int step) const
    {
        return static_cast<std::size_t>(row) * mSteps + static_cast<std::size_t>(step);
    }

    unsigned mRows = 0;
    unsigned mSteps = 0;
    std::vector<float> mCells;
};

} // namespace Quenmar::JuceQuenmarLib
