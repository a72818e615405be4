// The VST2 wrapper's programs, parameter texts and MIDI program names.
#include "wrapperlib/src/VST2/Vst2Wrapper.h"

#include "wrapperlib/src/VST2/Vst2Identity.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include "pluginterfaces/base/ustring.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::Vst2
{

using namespace Steinberg;

namespace
{
constexpr size_t kMaxStringChars = 1023;
constexpr size_t kMaxPathChars = 127;
constexpr const char* kInstrumentAttribute = "MusicalInstrument";

std::string ToUtf8(const Vst::TChar* text)
{
    return SdkTextToUtf8(reinterpret_cast<const char16_t*>(text));
}

} // namespace

// ---- Programs ------------------------------------------------------------------------------

void Vst2Wrapper::setProgram(int32_t program)
{
    if (mProgramParameterID == kNoParamId || !mController)
        return;
    mCurrentProgramIndex = program;
    Vst::ParameterInfo info{};
    double value = 0.0;
    if (mController->getParameterInfo(mProgramParameterIdx, info) == kResultTrue &&
        ProgramChangeValue(program, info.stepCount, value))
        AddParameterChange(mProgramParameterID, value, 0);
}

void Vst2Wrapper::getProgramName(char* text)
{
    text[0] = 0;
    if (!mUnitInfo)
        return;
    Vst::ProgramListInfo list{};
    Vst::String128 name{};
    if (mUnitInfo->getProgramListInfo(0, list) == kResultTrue &&
        mUnitInfo->getProgramName(list.id, mCurrentProgramIndex, name) == kResultTrue)
        CopyToHostBuffer(ToUtf8(name), text, kTextRoom, kMaxProgNameLen);
}

bool Vst2Wrapper::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    text[0] = 0;
    if (!mUnitInfo)
        return false;
    Vst::ProgramListInfo list{};
    Vst::String128 name{};
    if (mUnitInfo->getProgramListInfo(0, list) != kResultTrue ||
        mUnitInfo->getProgramName(list.id, index, name) != kResultTrue)
        return false;
    CopyToHostBuffer(ToUtf8(name), text, kTextRoom, kMaxProgNameLen);
    return true;
}

// ---- Parameter texts -------------------------------------------------------------------------

void Vst2Wrapper::getParameterName(int32_t index, char* text)
{
    text[0] = 0;
    Vst::ParameterInfo info{};
    if (!ParameterInfoOf(index, info))
        return;
    std::string title = ToUtf8(info.title);
    if (title.size() > kMaxParamNameChars)
        title = ToUtf8(info.shortTitle);
    CopyToHostBuffer(title, text, kTextRoom, kMaxParamNameChars);
}

void Vst2Wrapper::getParameterLabel(int32_t index, char* text)
{
    text[0] = 0;
    Vst::ParameterInfo info{};
    if (!ParameterInfoOf(index, info))
        return;
    std::string units = ToUtf8(info.units);
    if (mNksNotifier && mNksNotifier->IsNKSHost() &&
        stlutils::ToLowerAscii(units).find("semitone") != std::string::npos)
        units = "semi";
    CopyToHostBuffer(units, text, kTextRoom, kMaxParamStrLen);
}

void Vst2Wrapper::getParameterDisplay(int32_t index, char* text)
{
    text[0] = 0;
    Vst::ParameterInfo info{};
    if (!ParameterInfoOf(index, info))
        return;
    const Vst::ParamID id = mParameterMap[static_cast<size_t>(index)].mVst3Id;
    double value = 0.0;
    if (!FindQueuedValue(id, value))
        value = mController->getParamNormalized(id);
    Vst::String128 display{};
    if (mController->getParamStringByValue(id, value, display) == kResultTrue)
        CopyToHostBuffer(ToUtf8(display), text, kTextRoom, kMaxParamStrLen);
}

bool Vst2Wrapper::string2parameter(int32_t index, char* text)
{
    Vst::ParameterInfo info{};
    if (!text || !ParameterInfoOf(index, info))
        return false;
    const std::string input(text, strnlen(text, kMaxStringChars));
    const std::u16string converted = HostTextToUtf16(input, kMaxStringChars);
    std::vector<Vst::TChar> wide(converted.begin(), converted.end());
    wide.push_back(0);
    Vst::ParamValue value = 0.0;
    if (mController->getParamValueByString(mParameterMap[static_cast<size_t>(index)].mVst3Id, wide.data(),
                                           value) == kResultTrue)
        setParameterAutomated(index, static_cast<float>(value));
    return false;
}

bool Vst2Wrapper::getParameterProperties(int32_t index, VstParameterProperties* properties)
{
    if (!mController || index < 0 || index >= static_cast<int32_t>(mParameterMap.size()))
        return false;
    properties->label[0] = 0;
    properties->shortLabel[0] = 0;
    Vst::ParameterInfo info{};
    if (!ParameterInfoOf(index, info))
        return false;
    CopyToHostBuffer(ToUtf8(info.title), properties->label, sizeof(properties->label), kMaxLabelLen - 1);
    CopyToHostBuffer(ToUtf8(info.shortTitle), properties->shortLabel, sizeof(properties->shortLabel),
                     kMaxShortLabelLen - 1);
    if (info.stepCount == 0)
        properties->flags |= kParamCanRamp;
    else if (info.stepCount == 1)
        properties->flags |= kParamIsSwitch;
    else
    {
        properties->minInteger = 0;
        properties->maxInteger = info.stepCount;
        properties->flags |= kParamUsesIntegerMinMax;
    }
    return true;
}

// ---- MIDI programs ---------------------------------------------------------------------------------

bool Vst2Wrapper::GetProgramListForChannel(int32_t channel, Vst::UnitID& unit, Vst::ProgramListID& list)
{
    if (!mUnitInfo || channel < 0 || channel >= kMidiChannels)
        return false;
    if (mUnitInfo->getUnitByBus(Vst::kEvent, Vst::kInput, 0, channel, unit) != kResultTrue || unit < 0)
        return false;
    const int32 units = mUnitInfo->getUnitCount();
    for (int32 i = 0; i < units; ++i)
    {
        Vst::UnitInfo info{};
        if (mUnitInfo->getUnitInfo(i, info) == kResultTrue && info.id == unit)
        {
            list = info.programListId;
            return list != Vst::kNoProgramListId;
        }
    }
    return false;
}

void Vst2Wrapper::FillMidiProgram(int32_t channel, Vst::ProgramListID list, MidiProgramName& record)
{
    Vst::String128 name{};
    if (mUnitInfo->getProgramName(list, record.thisProgramIndex, name) != kResultTrue)
        return;
    CopyToHostBuffer(ToUtf8(name), record.name, sizeof(record.name), sizeof(record.name) - 1);
    record.midiProgram = static_cast<char>(record.thisProgramIndex);
    record.midiBankMsb = -1;
    record.midiBankLsb = -1;
    record.reserved = 0;
    record.flags = 0;
    record.parentCategoryIndex = -1;
    Vst::String128 path{};
    if (mUnitInfo->getProgramInfo(list, record.thisProgramIndex, kInstrumentAttribute, path) == kResultTrue)
    {
        const std::u16string text(reinterpret_cast<const char16_t*>(path));
        const auto& categories = mProgramCategories[static_cast<size_t>(channel)];
        for (const auto& category : categories)
            if (category.mPath == text)
            {
                record.parentCategoryIndex = category.mCategory.thisCategoryIndex;
                break;
            }
    }
}

int32_t Vst2Wrapper::getMidiProgramName(int32_t channel, MidiProgramName* name)
{
    Vst::UnitID unit = -1;
    Vst::ProgramListID list = Vst::kNoProgramListId;
    if (!GetProgramListForChannel(channel, unit, list))
        return 0;
    if (name)
        FillMidiProgram(channel, list, *name);
    const int32 lists = mUnitInfo->getProgramListCount();
    for (int32 i = 0; i < lists; ++i)
    {
        Vst::ProgramListInfo info{};
        if (mUnitInfo->getProgramListInfo(i, info) == kResultTrue && info.id == list)
            return info.programCount;
    }
    return 0;
}

int32_t Vst2Wrapper::getCurrentMidiProgram(int32_t channel, MidiProgramName* name)
{
    Vst::UnitID unit = -1;
    Vst::ProgramListID list = Vst::kNoProgramListId;
    if (!mController || !GetProgramListForChannel(channel, unit, list))
        return 0;
    const int32 count = mController->getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        if (mController->getParameterInfo(i, info) != kResultTrue ||
            !(info.flags & Vst::ParameterInfo::kIsProgramChange) || info.unitId != unit)
            continue;
        const double value = mController->getParamNormalized(info.id);
        const int32_t steps = info.stepCount;
        const int32_t index = std::min(steps, static_cast<int32_t>((steps + 1) * value));
        if (name)
        {
            name->thisProgramIndex = index;
            FillMidiProgram(channel, list, *name);
        }
        return index;
    }
    return 0;
}

int32_t Vst2Wrapper::AddProgramCategory(int32_t channel, const std::u16string& path)
{
    auto& categories = mProgramCategories[static_cast<size_t>(channel)];
    for (const auto& category : categories)
        if (category.mPath == path)
            return category.mCategory.thisCategoryIndex;
    const size_t bar = path.rfind(u'|');
    const int32_t parent =
        bar == std::u16string::npos ? -1 : AddProgramCategory(channel, path.substr(0, bar));
    ProgramCategory added;
    added.mPath = path;
    added.mCategory.thisCategoryIndex = static_cast<int32_t>(categories.size());
    added.mCategory.parentCategoryIndex = parent;
    added.mCategory.flags = 0;
    const std::u16string leaf = bar == std::u16string::npos ? path : path.substr(bar + 1);
    const std::string leafUtf8 = SdkTextToUtf8(leaf.c_str());
    CopyToHostBuffer(leafUtf8, added.mCategory.name, sizeof(added.mCategory.name),
                     sizeof(added.mCategory.name) - 1);
    categories.push_back(added);
    return added.mCategory.thisCategoryIndex;
}

void Vst2Wrapper::BuildProgramCategories()
{
    for (auto& categories : mProgramCategories)
        categories.clear();
    if (!mUnitInfo || !mComponent || mComponent->getBusCount(Vst::kEvent, Vst::kInput) == 0)
        return;
    for (int32_t channel = 0; channel < kMidiChannels; ++channel)
    {
        Vst::UnitID unit = -1;
        Vst::ProgramListID list = Vst::kNoProgramListId;
        if (!GetProgramListForChannel(channel, unit, list))
            continue;
        int32 programs = 0;
        const int32 lists = mUnitInfo->getProgramListCount();
        for (int32 i = 0; i < lists; ++i)
        {
            Vst::ProgramListInfo info{};
            if (mUnitInfo->getProgramListInfo(i, info) == kResultTrue && info.id == list)
                programs = info.programCount;
        }
        for (int32 p = 0; p < programs; ++p)
        {
            Vst::String128 path{};
            if (mUnitInfo->getProgramInfo(list, p, kInstrumentAttribute, path) != kResultTrue)
                continue;
            std::u16string text(reinterpret_cast<const char16_t*>(path));
            if (text.size() > kMaxPathChars)
                text.resize(kMaxPathChars);
            AddProgramCategory(channel, text);
        }
    }
}

int32_t Vst2Wrapper::getMidiProgramCategory(int32_t channel, MidiProgramCategory* category)
{
    BuildProgramCategories();
    if (channel < 0 || channel >= kMidiChannels)
        return 0;
    const auto& categories = mProgramCategories[static_cast<size_t>(channel)];
    if (category && category->thisCategoryIndex >= 0 &&
        category->thisCategoryIndex < static_cast<int32_t>(categories.size()))
        *category = categories[static_cast<size_t>(category->thisCategoryIndex)].mCategory;
    return static_cast<int32_t>(categories.size());
}

bool Vst2Wrapper::getMidiKeyName(int32_t channel, MidiKeyName* key)
{
    Vst::UnitID unit = -1;
    Vst::ProgramListID list = Vst::kNoProgramListId;
    if (!GetProgramListForChannel(channel, unit, list))
        return false;
    Vst::String128 name{};
    if (mUnitInfo->getProgramPitchName(list, key->thisProgramIndex, static_cast<int16>(key->thisKeyNumber),
                                       name) != kResultTrue)
        return false;
    CopyToHostBuffer(ToUtf8(name), key->keyName, sizeof(key->keyName), sizeof(key->keyName) - 1);
    return true;
}

} // namespace Quenmar::Vst2
