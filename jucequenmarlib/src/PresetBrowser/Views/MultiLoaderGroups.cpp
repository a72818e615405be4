#include "PresetBrowser/Views/MultiLoaderGroups.h"

#include <algorithm>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/IPresetManager.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr int kNoGroup = -1;

} // namespace

bool IsUsableForGroupSearch(const MultiLoaderVoice& voice)
{
    return voice.groupId != kNoGroup && !voice.switchedOff &&
           (voice.loader == nullptr || voice.loader->isEnabled());
}

MultiLoaderVoiceIterator FindEnabledVoiceOfGroup(int groupId, MultiLoaderVoiceIterator first,
                                                 MultiLoaderVoiceIterator last)
{
    const auto found = std::find_if(first, last,
                                    [groupId](const MultiLoaderVoice& voice)
                                    { return voice.groupId == groupId && IsUsableForGroupSearch(voice); });
    if (found != last)
        return found;
    QUENMAR_LOG(kGuiCategory, LogLevel::Notice,
                "PresetMultiLoaderComponent : No enabled voice with current group id - we have to change the "
                "active one's");
    const auto start = std::find_if(
        first, last, [groupId](const MultiLoaderVoice& voice) { return voice.groupId == groupId; });
    return FindNextGroupVoice(start, first, last);
}

MultiLoaderVoiceIterator FindNextGroupVoice(MultiLoaderVoiceIterator start, MultiLoaderVoiceIterator first,
                                            MultiLoaderVoiceIterator last)
{
    const bool fromNowhere = start == last;
    const int startGroup = fromNowhere ? kNoGroup : start->groupId;
    const auto ofAnotherGroup = [fromNowhere, startGroup](const MultiLoaderVoice& voice)
    { return IsUsableForGroupSearch(voice) && (fromNowhere || voice.groupId != startGroup); };
    if (const auto after = std::find_if(start, last, ofAnotherGroup); after != last)
        return after;
    if (const auto before = std::find_if(first, start, ofAnotherGroup); before != start)
        return before;
    if (fromNowhere)
        LogNoFreeGroup();
    return start;
}

void LogNoFreeGroup()
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Notice,
                "PresetMultiLoaderComponent : No free group - dont change the active one's");
}

std::optional<int> FindNextActiveGroup(const MultiLoaderVoices& voices, int activeGroup)
{
    const auto start =
        std::find_if(voices.begin(), voices.end(),
                     [activeGroup](const MultiLoaderVoice& voice) { return voice.groupId == activeGroup; });
    const auto next = FindNextGroupVoice(start, voices.begin(), voices.end());
    if (next == voices.end() || next == start || next->groupId == activeGroup)
        return std::nullopt;
    return next->groupId;
}

void SelectMultiLoaderPart(IPresetManager& presets, unsigned part,
                           const std::function<void(unsigned)>& showPart)
{
    presets.NotifyPresetEdited(part);
    if (showPart)
        showPart(part);
}

} // namespace Quenmar::JuceQuenmarLib
