#pragma once

#include "Preset/PresetData.h"

#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One preset being dragged: the preset as read from its file, and the file.
struct DraggedPreset
{
    PresetData mPreset;
    std::string mPath;
};

/// A component whose content can be dragged as presets (the browser's result
/// list, the playlist panel). A source may prepare its list before the drag
/// starts; consumers go through TakeDraggedPresets and CountDraggedPresets.
/// Message thread only.
class IPresetDragSource
{
public:
    virtual ~IPresetDragSource() = default;
    /// Empty when nothing is dragged.
    virtual std::string GetFirstDraggedPresetPath() const = 0;
    virtual std::vector<DraggedPreset> GetDraggedPresets() const = 0;
    virtual int GetDraggedPresetCount() const = 0;

    /// The prepared list's size when prepared, else the source's count.
    int CountDraggedPresets() const
    {
        return mPrepared ? static_cast<int>(mPreparedPresets.size()) : GetDraggedPresetCount();
    }
    /// The prepared list, moved out (and no longer prepared), else the source's presets.
    std::vector<DraggedPreset> TakeDraggedPresets()
    {
        if (!mPrepared)
            return GetDraggedPresets();
        mPrepared = false;
        return std::exchange(mPreparedPresets, {});
    }

protected:
    std::vector<DraggedPreset> mPreparedPresets;
    bool mPrepared = false;
};

} // namespace Quenmar::JuceQuenmarLib
