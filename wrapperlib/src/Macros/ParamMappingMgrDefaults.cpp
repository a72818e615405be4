// Default macro mappings: a macro family's entries get the destinations of
// the instrument's default macro, with their envelopes and ranges made from
// the destination's formulas, without changing what the preset sounds like.
// Also the conversion of mapping targets saved by versions that numbered 60,000
// parameter ids per slot.

#include "Preset/DefaultMacroNames.h"
#include "wrapperlib/src/Macros/MappingParamNames.h"
#include "stlutils/NumberText.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Quenmar::WrapperLib
{

namespace
{
/// Versions before this numbered 60,000 ids per slot.
constexpr uint32_t kOldIdsPerSlot = 60000;
constexpr uint32_t kOldIdsEnd = 3 * kOldIdsPerSlot;
constexpr float kDefaultMid = 0.5f;
/// Entries looked at when counting a macro's mapped entries.
constexpr size_t kMaxCountedEntries = 36;
using MappingParamNames::kHardwareFamily;
using MappingParamNames::kMappedFamily;
constexpr const char* kMidiController = "MIDI Controller";
/// Between a default macro's name and the value text shown with it.
constexpr const char* kMacroNameSeparator = " ";

/// The built-in entries that forced defaults reach: the controller's second row.
bool IsForcedEntry(size_t entry)
{
    return entry == 1 || entry == 3 || entry == 5 || entry == 7;
}
} // namespace

bool IsVersionBelow(const std::string& version, const std::string& reference)
{
    if (version.empty())
        return true;
    int a[3] = {0, 0, 0};
    int b[3] = {0, 0, 0};
    std::sscanf(version.c_str(), "%d.%d.%d", &a[0], &a[1], &a[2]);
    std::sscanf(reference.c_str(), "%d.%d.%d", &b[0], &b[1], &b[2]);
    return std::lexicographical_compare(a, a + 3, b, b + 3);
}

int32_t ConvertLegacyMappedId(int32_t id)
{
    const uint32_t bits = static_cast<uint32_t>(id);
    const uint32_t plain = bits & ~kInternalParamBit;
    if (id == -1 || plain >= kOldIdsEnd)
        return id;
    const uint32_t converted = plain + plain / kOldIdsPerSlot * (kParamIdsPerSlot - kOldIdsPerSlot);
    return static_cast<int32_t>(converted | (bits & kInternalParamBit));
}

float ParamMappingMgr::EvaluateMappingFormula(const std::string& text, float defaultValue,
                                              const ExpressionConstants* variables)
{
    if (text.empty())
        return defaultValue;
    try
    {
        if (variables == nullptr)
        {
            size_t used = 0;
            const float value = Stof(text, &used);
            if (used != text.size())
                QUENMAR_THROW("Unknown character or missing operator");
            return value;
        }
        return static_cast<float>(ArithmeticExpression::Evaluate(text, *variables));
    }
    catch (const std::exception&)
    {
        Log().Log("parameters", LogLevel::Error, "Invalid formula ", text);
    }
    return -1.0f;
}

bool ParamMappingMgr::InsertEnvelopeMidPoint(const MappingEnvelopeParams& envelope, float x, float y)
{
    if (envelope.mStepParam == kInvalidParamId || envelope.mPoints < 3)
        return false;
    const MappingEnvelopeValues values = EnvelopeValues(envelope);
    const int64_t active =
        std::min<int64_t>(static_cast<int64_t>(static_cast<float>(values.mPoints) * values.mStep),
                          static_cast<int64_t>(values.mPoints) - 1);
    for (int64_t i = 0; i < active; ++i)
    {
        const float x0 = values.mX[static_cast<size_t>(i)];
        const float x1 = values.mX[static_cast<size_t>(i + 1)];
        const float y0 = values.mY[static_cast<size_t>(i)];
        const float y1 = values.mY[static_cast<size_t>(i + 1)];
        if (y0 == y && y1 == y)
            return false;
        if (x0 <= x && x <= x1 && x1 != x0 && y0 + (y1 - y0) * (x - x0) / (x1 - x0) == y)
            return false;
    }
    if (active == 1 && x != values.mX[1])
    {
        const int origin = OriginCode(ChangeOrigin::kMapping);
        Write(origin, envelope.mStepParam, 2.0f / static_cast<float>(values.mPoints));
        Write(origin, envelope.mXParams[2], values.mX[1]);
        Write(origin, envelope.mYParams[2], values.mY[1]);
    }
    Write(OriginCode(ChangeOrigin::kMapping), envelope.mXParams[1], x);
    Write(OriginCode(ChangeOrigin::kMapping), envelope.mYParams[1], y);
    return true;
}

void ParamMappingMgr::CreateDefaultEntry(FamilyMappings& family, size_t entry, ParamId target,
                                         const MappingEnvelope& formulas)
{
    const float current = ValueOf(target);
    const ExpressionConstants variables{{"_CUR_", static_cast<double>(current)}};
    const int origin = OriginCode(ChangeOrigin::kMapping);
    Write(origin, family.mTotalValueParams[entry], current);

    const MappingEnvelopeParams& envelope = family.mEnvelopes[entry];
    if (envelope.mStepParam != kInvalidParamId && envelope.mPoints >= 2)
    {
        const auto points = static_cast<float>(envelope.mPoints);
        const std::vector<std::string>& steps = formulas.mSteps;
        if (!steps.empty() && steps.size() < envelope.mPoints)
        {
            const size_t n = steps.size();
            for (size_t k = 0; k <= n; ++k)
            {
                Write(origin, envelope.mXParams[k], static_cast<float>(k) / static_cast<float>(n));
                Write(origin, envelope.mYParams[k],
                      EvaluateMappingFormula(steps[std::min(k, n - 1)], 0.0f, &variables));
            }
            Write(origin, envelope.mStepParam, static_cast<float>(n) / points);
        }
        else
        {
            Write(origin, envelope.mStepParam, 1.0f / points);
            Write(origin, envelope.mXParams[0], 0.0f);
            Write(origin, envelope.mYParams[0], EvaluateMappingFormula(formulas.mYMin, 0.0f, &variables));
            Write(origin, envelope.mXParams[1], 1.0f);
            Write(origin, envelope.mYParams[1], EvaluateMappingFormula(formulas.mYMax, 1.0f, &variables));
            if (!formulas.mXMid.empty() || !formulas.mYMid.empty())
                InsertEnvelopeMidPoint(envelope,
                                       EvaluateMappingFormula(formulas.mXMid, kDefaultMid, &variables),
                                       EvaluateMappingFormula(formulas.mYMid, kDefaultMid, &variables));
        }
    }
    float low = EvaluateMappingFormula(formulas.mMin, 0.0f, &variables);
    float high = EvaluateMappingFormula(formulas.mMax, 1.0f, &variables);
    if (low <= high)
    {
        low = std::min(low, current);
        high = std::max(high, current);
    }
    else
    {
        low = std::max(low, current);
        high = std::min(high, current);
    }
    Write(origin, family.mMinParams[entry], low);
    Write(origin, family.mMaxParams[entry], high);
    AdaptMappingToCurrentValue(family, entry);
    const ParamId source = family.mSources[entry];
    StoreForEngine(source, ValueOf(source));
}

void ParamMappingMgr::AdaptMappingToCurrentValue(FamilyMappings& family, size_t entry)
{
    const ParamId target = family.mTargets[entry];
    if (target == kInvalidParamId)
        return;
    const int origin = OriginCode(ChangeOrigin::kMapping);
    const ParamId macro = family.mSources[entry];
    bool allTwoValued = true;
    size_t mapped = 0;
    for (size_t i = 0; i < family.mTargets.size() && i < kMaxCountedEntries; ++i)
    {
        if (family.mTargets[i] == kInvalidParamId)
            continue;
        ++mapped;
        allTwoValued = allTwoValued && Descriptor(family.mTargets[i]).GetItemList().Size() == 2;
    }
    if (allTwoValued)
    {
        // A switch is reached by the macro's whole range; the knob stays where it shows the switch as it is.
        Write(origin, family.mMinParams[entry], 0.0f);
        Write(origin, family.mMaxParams[entry], 1.0f);
        Write(origin, family.mAmounts[entry], 1.0f);
        return;
    }
    const float low = ValueOf(family.mMinParams[entry]);
    const float high = ValueOf(family.mMaxParams[entry]);
    // The total-value display holds the target's value; without one, the target itself.
    const ParamId total = family.mTotalValueParams[entry];
    const float current = ValueOf(total != kInvalidParamId ? total : target);
    Write(origin, family.mAmounts[entry], (high - low + 1.0f) * 0.5f);
    const float t = high == low ? 1.0f : (current - low) / (high - low);
    const MappingEnvelopeParams& envelope = family.mEnvelopes[entry];
    if (mapped < 2)
    {
        // The knob goes where the envelope gives the target's value.
        float knob = -1.0f;
        const MappingEnvelopeValues values = EnvelopeValues(envelope);
        const int64_t active =
            values.mPoints == 0
                ? 0
                : std::min<int64_t>(static_cast<int64_t>(static_cast<float>(values.mPoints) * values.mStep),
                                    static_cast<int64_t>(values.mPoints) - 1);
        if (active < 1)
            knob = t;
        for (int64_t i = 0; i < active && knob < 0.0f; ++i)
        {
            const float x0 = values.mX[static_cast<size_t>(i)];
            const float x1 = values.mX[static_cast<size_t>(i + 1)];
            const float y0 = values.mY[static_cast<size_t>(i)];
            const float y1 = values.mY[static_cast<size_t>(i + 1)];
            if (y0 == y1)
            {
                if (y0 == t)
                    knob = x0;
            }
            else if (std::min(y0, y1) <= t && t <= std::max(y0, y1))
            {
                knob = x0 + (x1 - x0) * (t - y0) / (y1 - y0);
            }
        }
        Write(origin, macro, knob);
    }
    else if (envelope.mStepParam == kInvalidParamId || envelope.mPoints < 2)
    {
        // No envelope to bend: the base takes what the knob's position adds.
        OnTargetChanged(OriginCode(ChangeOrigin::kProgram), target, current);
        return;
    }
    else
    {
        const float macroValue = ValueOf(macro);
        if (macroValue == 1.0f)
        {
            Write(origin, envelope.mStepParam, 1.0f / static_cast<float>(envelope.mPoints));
            Write(origin, envelope.mXParams[1], 1.0f);
            Write(origin, envelope.mYParams[1], t);
        }
        else
        {
            const bool flat = ValueOf(envelope.mYParams[0]) == ValueOf(envelope.mYParams[1]);
            if (InsertEnvelopeMidPoint(envelope, macroValue, t) && flat)
            {
                Write(origin, envelope.mYParams[0], t);
                Write(origin, envelope.mXParams[1], std::max(kDefaultMid, macroValue));
            }
        }
    }
    SetBaseValue(OriginCode(ChangeOrigin::kProgram), static_cast<int32_t>(target), low);
}

void ParamMappingMgr::LoadMacroDefaults(uint32_t slot, std::optional<int> request)
{
    SlotMappingTable& table = mActiveTables[slot];
    const std::vector<DefaultMappingMacro>& defaults = GetDefaultMappingMacros(table.mInstrument);
    for (auto& [name, family] : table.mFamilies)
    {
        const MappingFamily* config = FindConfig(name);
        if (family.mType == MappingType::BuiltIn || config == nullptr || config->mBlockIndex < 0)
            continue;
        if (request && *request != config->mBlockIndex)
            continue;
        const size_t macro = static_cast<size_t>(config->mBlockIndex);
        const DefaultMappingMacro* preset = macro < defaults.size() ? &defaults[macro] : nullptr;
        const int32_t familySlot =
            family.mDestSlot == -1 || family.mDestSlot == -2 ? static_cast<int32_t>(slot) : family.mDestSlot;
        for (size_t entry = 0; entry < family.mMappingParams.size(); ++entry)
        {
            const DefaultParam* destination = preset != nullptr && entry < preset->mDestinations.size()
                                                  ? &preset->mDestinations[entry]
                                                  : nullptr;
            if (destination == nullptr)
            {
                SetMapping(family.mMappingParams[entry], -2, -1, name, entry);
                if (entry == 0 && macro < table.mMacroParams.size())
                    Write(OriginCode(ChangeOrigin::kMapping), table.mMacroParams[macro], 0.0f);
                continue;
            }
            const ResolvedMapping resolved = ResolveDefaultParam(
                *destination, table.mInstrument, static_cast<uint32_t>(familySlot), *mController);
            const std::optional<uint32_t> index = GetParamIdFromName(table.mInstrument, resolved.mParamName);
            if (!index)
            {
                Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: Can't find parameter '",
                          resolved.mParamName, "' in slot ", familySlot);
                continue;
            }
            const ParamId target = MakeParamId(static_cast<uint32_t>(familySlot), *index);
            UnmapFromOtherMacros(table, name, target);
            SetMapping(family.mMappingParams[entry], familySlot, static_cast<int32_t>(target), name, entry);
            table.mListened.insert(target);
            CreateDefaultEntry(family, entry, target, resolved.mEnvelope);
        }
        if (preset != nullptr && macro < table.mMacroNameParams.size() &&
            table.mMacroNameParams[macro] != kInvalidParamId)
        {
            const std::string text = DefaultMacroName(*preset, static_cast<uint32_t>(familySlot));
            mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), table.mMacroNameParams[macro],
                                       ParamValue(text.data(), text.size()));
        }
    }
}

std::string ParamMappingMgr::DefaultMacroName(const DefaultMappingMacro& macro, uint32_t slot) const
{
    if (macro.mDisplayParamName.empty())
        return macro.mName;
    const std::optional<ParamId> shown = SlotParam(slot, macro.mDisplayParamName);
    if (!shown)
    {
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: Can't find parameter '",
                  macro.mDisplayParamName, "' in slot ", slot);
        return macro.mName;
    }
    const std::string value = mController->GetParamValueText(*shown);
    if (value.empty())
        return macro.mName;
    // Read as a phrase: "Filter Saw", "Drive 0.50".
    return macro.mName.empty() ? value : macro.mName + kMacroNameSeparator + value;
}

std::string ParamMappingMgr::SelectedControllerName() const
{
    const std::optional<ParamId> id = SlotZeroParam(kMidiController);
    if (!id)
        return {};
    const std::vector<std::string>& names = Descriptor(*id).GetItemList().mItems;
    if (names.empty())
        return {};
    const auto count = static_cast<float>(names.size());
    const auto index = static_cast<size_t>(std::max(0.0f, std::trunc(count * ValueOf(*id))));
    return names[std::min(index, names.size() - 1)];
}

std::string ParamMappingMgr::HardwareDefaultName(const std::string& family, const DefaultParam& destination,
                                                 uint32_t slot) const
{
    if (family != kHardwareFamily)
        return ResolveDefaultParam(destination, mActiveTables[slot].mInstrument, slot, *mController)
            .mParamName;
    std::string name = destination.mName;
    const std::string controller = SelectedControllerName();
    for (const LayoutParam& layout : destination.mLayouts)
        if (!controller.empty() && layout.mControllerName == controller)
            name = layout.mParam;
    return name;
}

void ParamMappingMgr::LoadHardwareDefaults(uint32_t slot, bool forcedOnly)
{
    SlotMappingTable& table = mActiveTables[slot];
    for (const char* name : {kHardwareFamily, kMappedFamily})
    {
        const auto found = table.mFamilies.find(name);
        const MappingFamily* config = FindConfig(name);
        if (found == table.mFamilies.end() || config == nullptr)
            continue;
        FamilyMappings& family = found->second;
        const unsigned page = GetCurrentMappingPage(static_cast<int>(config->mType));
        if (page >= config->mPages.size())
            continue;
        const std::vector<DefaultParam>& destinations = config->mPages[page];
        // Stored as the slot's targets are read back (-2: full ids of any slot).
        const int32_t storedSlot = family.mDestSlot == -1 ? static_cast<int32_t>(slot) : family.mDestSlot;
        const int32_t familySlot = storedSlot < 0 ? static_cast<int32_t>(slot) : std::min(storedSlot, 2);
        for (size_t entry = 0; entry < family.mMappingParams.size(); ++entry)
        {
            // An entry without a default keeps what the preset gave it.
            if (forcedOnly && !IsForcedEntry(entry))
                continue;
            const ParamId mapping = family.mMappingParams[entry];
            const std::string target =
                entry < destinations.size()
                    ? HardwareDefaultName(name, destinations[entry], static_cast<uint32_t>(familySlot))
                    : std::string();
            const std::optional<ParamId> id = SlotParam(static_cast<uint32_t>(familySlot), target);
            if (!target.empty() && !id)
                Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: Can't find parameter '", target,
                          "' in slot ", familySlot);
            if (!id)
            {
                SetMapping(mapping, -2, -1, name, entry);
                continue;
            }
            SetMapping(mapping, storedSlot, static_cast<int32_t>(*id), name, entry);
            table.mListened.insert(*id);
            // The audio side computes the control's moves from where its target stands.
            if (std::string(name) == kHardwareFamily)
                StoreForEngine(family.mSources[entry], ValueOf(*id));
        }
    }
}

ParamId ParamMappingMgr::PartMacroOnSameControl(uint32_t part, ParamId mainMacro) const
{
    const auto main = mActiveTables[0].mFamilies.find(kHardwareFamily);
    const auto own = mActiveTables[part].mFamilies.find(kHardwareFamily);
    if (main == mActiveTables[0].mFamilies.end() || own == mActiveTables[part].mFamilies.end())
        return kInvalidParamId;
    const std::vector<ParamId>& partMacros = mActiveTables[part].mMacroParams;
    for (size_t entry = 0; entry < main->second.mTargets.size() && entry < own->second.mTargets.size();
         ++entry)
    {
        const ParamId target = own->second.mTargets[entry];
        if (main->second.mTargets[entry] == mainMacro &&
            std::find(partMacros.begin(), partMacros.end(), target) != partMacros.end())
            return target;
    }
    return kInvalidParamId;
}

bool ParamMappingMgr::GenerateMacros(int which, const std::optional<int>& macro)
{
    const std::vector<ParamId> macros = mActiveTables[0].mMacroParams;
    if (macro && (*macro < 0 || static_cast<size_t>(*macro) >= macros.size()))
    {
        Log().Log("common", LogLevel::Error, "Trying to generate macro at ", *macro);
        return false;
    }
    struct SlotsAtZero
    {
        ParamMappingMgr& mManager;
        uint32_t mCurrent;
        uint32_t mLoading;
        explicit SlotsAtZero(ParamMappingMgr& manager)
            : mManager(manager), mCurrent(manager.mCurrentSlot), mLoading(manager.mLoadingSlot)
        {
            mManager.mCurrentSlot = mManager.mLoadingSlot = 0;
        }
        ~SlotsAtZero()
        {
            mManager.mCurrentSlot = mCurrent;
            mManager.mLoadingSlot = mLoading;
        }
    } atZero(*this);
    const PublishScope publish(*this);
    for (size_t d = macro ? static_cast<size_t>(*macro) : 0; d < (macro ? *macro + 1u : macros.size()); ++d)
    {
        SelectMacro(static_cast<int>(d));
        const std::string name = d < JuceQuenmarLib::kDefaultMacroNames.size()
                                     ? std::string(JuceQuenmarLib::kDefaultMacroNames[d])
                                     : "Macro " + std::to_string(d + 1);
        const auto family = mActiveTables[0].mFamilies.find("Macro" + std::to_string(d + 1) + "_Mapped");
        const bool mapped = family != mActiveTables[0].mFamilies.end() &&
                            std::any_of(family->second.mTargets.begin(), family->second.mTargets.end(),
                                        [](ParamId target) { return target != kInvalidParamId; });
        if (which == 1 || !mapped)
        {
            const ParamId partMacro = PartMacroOnSameControl(1, macros[d]);
            if (partMacro != kInvalidParamId)
                AssignToSelectedMacro(static_cast<int32_t>(partMacro));
            const std::vector<ParamId>& names = mActiveTables[0].mMacroNameParams;
            if (d < names.size() && names[d] != kInvalidParamId && mController != nullptr)
                mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), names[d],
                                           ParamValue(name.data(), name.size()));
        }
        if (which == 2 || !mapped)
        {
            const ParamId partMacro = PartMacroOnSameControl(2, macros[d]);
            if (partMacro != kInvalidParamId)
                AssignToSelectedMacro(static_cast<int32_t>(partMacro));
        }
    }
    return true;
}

bool ParamMappingMgr::FixMacroMappings(uint32_t slot, uint32_t macro)
{
    if (slot > 2 || mActiveTables[slot].mInstrument == 0)
        return false;
    if (slot != mCurrentSlot)
    {
        mCurrentSlot = mLoadingSlot = slot;
        LoadCurrentSlot(OriginCode(ChangeOrigin::kProgram), slot);
    }
    SelectMacro(static_cast<int>(macro));
    const auto found = mActiveTables[slot].mFamilies.find("Macro" + std::to_string(macro + 1) + "_Mapped");
    if (found == mActiveTables[slot].mFamilies.end() || found->second.mSources.empty())
        return false;
    // Copied: the assignments below rewrite the family's lists.
    const FamilyMappings family = found->second;
    const ParamId source = family.mSources[0];
    bool repaired = false;
    for (size_t entry = 0; entry < family.mTargets.size(); ++entry)
    {
        const ParamId target = family.mTargets[entry];
        if (target == kInvalidParamId)
            continue;
        const float low = ValueOf(family.mMinParams[entry]);
        const float high = ValueOf(family.mMaxParams[entry]);
        if (!(low < 0.0f || std::isnan(low) || high > 1.0f))
            continue;
        Log().Log("gui", LogLevel::Warning, "Unmap - remap parameter at idx ", entry);
        const float before = ValueOf(target);
        AssignMapping(source, -1, static_cast<int>(entry));
        AssignMapping(source, static_cast<int32_t>(target), static_cast<int>(entry));
        const float after = ValueOf(target);
        if (after != before)
            Log().Log("gui", LogLevel::Error, "Invalid fix changing value from ", before, " to ", after);
        repaired = true;
    }
    if (!repaired)
    {
        Log().Log("gui", LogLevel::Warning, "No changes.");
        return false;
    }
    const float value = ValueOf(source);
    Log().Log("gui", LogLevel::Warning, "Reset the macro value (to force update of slot 0 parameter) to ",
              value);
    OnTargetChanged(OriginCode(ChangeOrigin::kMappingAssign), source, value);
    return true;
}

void ParamMappingMgr::UnmapFromOtherMacros(SlotMappingTable& table, const std::string& own, ParamId target)
{
    for (auto& [name, family] : table.mFamilies)
    {
        if (name == own || family.mType == MappingType::BuiltIn)
            continue;
        for (size_t entry = 0; entry < family.mTargets.size(); ++entry)
        {
            if (family.mTargets[entry] != target)
                continue;
            Log().Log("macro", LogLevel::Error,
                      "Safety handling of parameters shared between multiple macros - should never happen");
            SetMapping(family.mMappingParams[entry], -2, -1, name, entry);
        }
    }
}

void ParamMappingMgr::ConvertLegacyIds(uint32_t slot)
{
    for (auto& [name, family] : mActiveTables[slot].mFamilies)
    {
        for (size_t entry = 0; entry < family.mMappingParams.size(); ++entry)
        {
            const int32_t stored = GetMappedParamId(family.mMappingParams[entry], -2);
            const int32_t converted = ConvertLegacyMappedId(stored);
            if (converted == stored)
                continue;
            SetMapping(family.mMappingParams[entry], -2, converted, name, entry);
        }
    }
}

} // namespace Quenmar::WrapperLib
