#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace juce
{
class Component;
}

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

/// One voice of the multi-part preset loader: the group it belongs to (-1:
/// none), its loader widget, which may be absent, and whether its on/off
/// button is off. A voice can be used for its group when it has a group, is
/// not switched off and its loader, if any, is enabled.
struct MultiLoaderVoice
{
    int groupId = -1;
    const juce::Component* loader = nullptr;
    bool switchedOff = false;
};

using MultiLoaderVoices = std::vector<MultiLoaderVoice>;
using MultiLoaderVoiceIterator = MultiLoaderVoices::const_iterator;

/// The voice can be used for its group.
bool IsUsableForGroupSearch(const MultiLoaderVoice& voice);

/// The first usable voice of the group; when it has none, the voice of
/// another group that FindNextGroupVoice finds from the group's first voice
/// (last when there is none either).
MultiLoaderVoiceIterator FindEnabledVoiceOfGroup(int groupId, MultiLoaderVoiceIterator first,
                                                 MultiLoaderVoiceIterator last);

/// The next usable voice at or after start, wrapping to the front, whose
/// group differs from start's; start when there is none. A start of last (no
/// voice of the wanted group) counts every usable voice as of another group,
/// and gives last when there is none.
MultiLoaderVoiceIterator FindNextGroupVoice(MultiLoaderVoiceIterator start, MultiLoaderVoiceIterator first,
                                            MultiLoaderVoiceIterator last);

/// Logs that no other group can become the active one.
void LogNoFreeGroup();

/// The loader's move to the next group: the group of a usable voice of
/// another group than the active one, or nothing (the active group stays).
std::optional<int> FindNextActiveGroup(const MultiLoaderVoices& voices, int activeGroup);

/// A part was selected in the loader: the preset manager learns that the part
/// is edited, then the loader shows the selection.
void SelectMultiLoaderPart(IPresetManager& presets, unsigned part,
                           const std::function<void(unsigned)>& showPart);

} // namespace Quenmar::JuceQuenmarLib
