#include "wrapperlib/src/actions/ModMatrixManager.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <algorithm>
#include <climits>

namespace Quenmar::WrapperLib
{

namespace
{

/// Rows, columns and engine counts above this are refused: the tables are
/// sized by them, and no instrument has a matrix anywhere near it.
constexpr unsigned kMaxMatrixSide = 4096;

const ActionNode* FirstChild(const ActionNode& node, std::string_view name)
{
    const std::vector<ActionNode*> children = ActionHelpers::DirectChildren(node, name);
    return children.empty() ? nullptr : children.front();
}

ParamId ResolveParamOf(const ActionNode& child, const ParamIdResolver& resolver)
{
    const ActionHelpers::Attribute* param = ActionHelpers::FindAttribute(child, "param");
    if (param == nullptr)
        QUENMAR_THROW("Attribute (param) required not defined");
    return ActionHelpers::Resolve(resolver, ActionHelpers::RawValue(*param));
}

} // namespace

std::unique_ptr<ModMatrixManager> ModMatrixManager::Create(const ActionNode& node,
                                                           const ParamIdResolver& resolver,
                                                           IParamManager* manager, ActionRegistry& registry)
{
    const auto& constants = registry.GetDoubleConstants();
    const unsigned rows = XMLUtils::GetRequiredAttributeWithMax<unsigned>("nb-rows", &node, nullptr,
                                                                          constants, {}, kMaxMatrixSide);
    const unsigned columns = XMLUtils::GetRequiredAttributeWithMax<unsigned>("nb-cols", &node, nullptr,
                                                                             constants, {}, kMaxMatrixSide);
    const unsigned sources = XMLUtils::GetRequiredAttributeWithMax<unsigned>("engine-src", &node, nullptr,
                                                                             constants, {}, kMaxMatrixSide);
    const unsigned destinations = XMLUtils::GetRequiredAttributeWithMax<unsigned>(
        "engine-dest", &node, nullptr, constants, {}, kMaxMatrixSide);

    const ActionNode* firstAmount = FirstChild(node, "first_amount");
    if (firstAmount == nullptr)
        QUENMAR_THROW("[ModMatrixManager] node first_amount missing");
    const ActionNode* firstGuiSrc = FirstChild(node, "first_gui_src");
    if (firstGuiSrc == nullptr)
        QUENMAR_THROW("[ModMatrixManager] node first_gui_src missing");
    const ActionNode* firstGuiDest = FirstChild(node, "first_gui_dest");
    if (firstGuiDest == nullptr)
        QUENMAR_THROW("[ModMatrixManager] node first_gui_dest missing");
    const ParamId firstAmountId = ResolveParamOf(*firstAmount, resolver);
    const ParamId firstGuiSrcId = ResolveParamOf(*firstGuiSrc, resolver);
    const ParamId firstGuiDestId = ResolveParamOf(*firstGuiDest, resolver);

    const std::vector<ActionNode*> runs = ActionHelpers::DirectChildren(node, "gui_amounts");
    if (runs.empty())
        QUENMAR_THROW("[ModMatrixManager] must declare at least one gui_amounts node");
    std::unordered_map<ParamId, Position> positions;
    std::unordered_map<uint32_t, ParamId> ids;
    std::vector<ParamId> order;
    uint32_t row = 0;
    uint32_t column = 0;
    for (const ActionNode* run : runs)
    {
        const ParamId first = ResolveParamOf(*run, resolver);
        const unsigned count = XMLUtils::GetRequiredAttributeWithMax<unsigned>(
            "nb_amounts", run, nullptr, constants, {}, kMaxMatrixSide * kMaxMatrixSide);
        row = XMLUtils::GetAttributeWithMax<unsigned>("source_index", run, nullptr, constants, row, UINT_MAX);
        column =
            XMLUtils::GetAttributeWithMax<unsigned>("dest_index", run, nullptr, constants, column, UINT_MAX);
        for (unsigned i = 0; i < count && columns != 0; ++i)
        {
            const ParamId id = first + i;
            if (positions.emplace(id, Position(row, column)).second)
                order.push_back(id);
            ids.emplace(column + row * columns, id);
            if (++column == columns)
            {
                column = 0;
                ++row;
            }
        }
        ++row;
    }
    if (manager == nullptr)
        QUENMAR_THROW("[ModMatrixManager] needs a parameter manager");
    return std::make_unique<ModMatrixManager>(
        rows, columns, static_cast<int32_t>(sources), static_cast<int32_t>(destinations), firstAmountId,
        firstGuiSrcId, firstGuiDestId, manager, std::move(positions), std::move(ids), std::move(order));
}

ModMatrixManager::ModMatrixManager(uint32_t rows, uint32_t columns, int32_t engineSources,
                                   int32_t engineDestinations, ParamId firstEngineAmountId,
                                   ParamId firstGuiSrcId, ParamId firstGuiDestId, IParamManager* manager,
                                   std::unordered_map<ParamId, Position> amountPositions,
                                   std::unordered_map<uint32_t, ParamId> amountIds,
                                   std::vector<ParamId> amountOrder)
    : mParamManager(manager), mNbGuiDest(columns), mNbGuiSrc(rows), mNbEngineSrc(engineSources),
      mNbEngineDest(engineDestinations), mFirstEngineAmountId(firstEngineAmountId),
      mFirstGuiSrcId(firstGuiSrcId), mFirstGuiDestId(firstGuiDestId), mGuiSrcSelections(rows),
      mGuiDestSelections(columns), mAmountPositions(std::move(amountPositions)),
      mAmountIds(std::move(amountIds)), mAmountOrder(std::move(amountOrder))
{
    for (uint32_t row = 0; row < mNbGuiSrc; ++row)
        mParamManager->AddParamListener(mFirstGuiSrcId + row, this, false);
    for (uint32_t column = 0; column < mNbGuiDest; ++column)
        mParamManager->AddParamListener(mFirstGuiDestId + column, this, false);
    for (ParamId id : mAmountOrder)
        mParamManager->AddParamListener(id, this, false);
    if (JuceQuenmarLib::IPresetManager* presets = ActionHelpers::PresetManagerOf(mParamManager))
        presets->AddListener(this);

    for (int32_t d = 0; d < mNbEngineDest; ++d)
        for (int32_t s = 0; s < mNbEngineSrc; ++s)
        {
            const ParamId id = static_cast<ParamId>(d) * static_cast<ParamId>(mNbEngineSrc) +
                               mFirstEngineAmountId + static_cast<ParamId>(s);
            if (mParamManager->GetDescriptor(id).HasFlag(ParamFlags::kSavedInPreset))
            {
                if (JuceQuenmarLib::IPresetManager* presets = ActionHelpers::PresetManagerOf(mParamManager))
                    presets->RemoveListener(this);
                QUENMAR_THROW("[ModMatrixManager] engine amounts parameter must not be saved in preset. Use "
                              "notsedmodified=1");
            }
        }
    mReady = true;
}

ModMatrixManager::~ModMatrixManager()
{
    if (JuceQuenmarLib::IPresetManager* presets = ActionHelpers::PresetManagerOf(mParamManager))
        presets->RemoveListener(this);
}

ParamId ModMatrixManager::GetEngineAmountParamId(uint32_t source, uint32_t destination) const
{
    if (source >= static_cast<uint32_t>(std::max(mNbEngineSrc, 0)))
        QUENMAR_THROW("[ModMatrixManager] out of range src index.");
    if (destination >= static_cast<uint32_t>(std::max(mNbEngineDest, 0)))
        QUENMAR_THROW("[ModMatrixManager] out of range dest index.");
    return destination * static_cast<ParamId>(mNbEngineSrc) + mFirstEngineAmountId + source;
}

ModMatrixManager::Selection ModMatrixManager::SelectionOf(float value, uint32_t count)
{
    const size_t k = ActionHelpers::DiscreteIndex(static_cast<size_t>(count) + 1, value);
    if (k == 0)
        return std::nullopt;
    return static_cast<uint32_t>(k - 1);
}

void ModMatrixManager::SetEngineAmount(uint32_t source, uint32_t destination, float value)
{
    mParamManager->SetParamValue(OriginCode(ChangeOrigin::kProgram),
                                 GetEngineAmountParamId(source, destination), ParamValue(value));
}

void ModMatrixManager::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (!mReady || ActionHelpers::IsFrontEndSuspended(*mParamManager) ||
        ActionHelpers::IsNonUserOrPresetOrigin(origin))
        return;
    if (id >= mFirstGuiSrcId && id - mFirstGuiSrcId < mNbGuiSrc)
        SetGuiSource(id - mFirstGuiSrcId, value.GetFloat());
    else if (id >= mFirstGuiDestId && id - mFirstGuiDestId < mNbGuiDest)
        SetGuiDestination(id - mFirstGuiDestId, value.GetFloat());
    else if (auto it = mAmountPositions.find(id); it != mAmountPositions.end())
        UpdateEngineAmount(it->second.first, it->second.second);
}

void ModMatrixManager::SetGuiSource(uint32_t row, float value)
{
    const Selection old = mGuiSrcSelections[row];
    mGuiSrcSelections[row] = SelectionOf(value, static_cast<uint32_t>(mNbEngineSrc));
    const auto count = std::count(mGuiSrcSelections.begin(), mGuiSrcSelections.end(), old);
    for (uint32_t column = 0; column < mNbGuiDest; ++column)
    {
        const Selection destination = mGuiDestSelections[column];
        if (!destination)
            continue;
        if (old)
        {
            if (count > 0)
            {
                for (uint32_t r = 0; r < mNbGuiSrc; ++r)
                    if (mGuiSrcSelections[r] == old)
                        UpdateEngineAmount(r, column);
            }
            else
            {
                SetEngineAmount(*old, *destination, 0.5f);
            }
        }
        if (mGuiSrcSelections[row])
            UpdateEngineAmount(row, column);
    }
}

void ModMatrixManager::SetGuiDestination(uint32_t column, float value)
{
    const Selection old = mGuiDestSelections[column];
    mGuiDestSelections[column] = SelectionOf(value, static_cast<uint32_t>(mNbEngineDest));
    const auto count = std::count(mGuiDestSelections.begin(), mGuiDestSelections.end(), old);
    for (uint32_t row = 0; row < mNbGuiSrc; ++row)
    {
        const Selection source = mGuiSrcSelections[row];
        if (!source)
            continue;
        if (old)
        {
            if (count > 0)
            {
                for (uint32_t c = 0; c < mNbGuiDest; ++c)
                    if (mGuiDestSelections[c] == old)
                        UpdateEngineAmount(row, c);
            }
            else
            {
                SetEngineAmount(*source, *old, 0.5f);
            }
        }
        if (mGuiDestSelections[column])
            UpdateEngineAmount(row, column);
    }
}

void ModMatrixManager::UpdateEngineAmount(uint32_t row, uint32_t column)
{
    if (row >= mNbGuiSrc || column >= mNbGuiDest)
        return;
    const Selection a = mGuiSrcSelections[row];
    const Selection b = mGuiDestSelections[column];
    if (!a || !b)
        return;
    float sum = 0.0f;
    for (uint32_t i = 0; i < mNbGuiSrc; ++i)
    {
        if (mGuiSrcSelections[i] != a)
            continue;
        for (uint32_t j = 0; j < mNbGuiDest; ++j)
        {
            if (mGuiDestSelections[j] != b)
                continue;
            auto placed = mAmountIds.find(j + i * mNbGuiDest);
            if (placed == mAmountIds.end())
                continue;
            const float normalized = mParamManager->GetParamInterface(placed->second).GetValue().GetFloat();
            sum += mParamManager->GetDescriptor(placed->second).mMapping.NormalizedToValue(normalized);
        }
    }
    SetEngineAmount(*a, *b, std::clamp((sum + 1.0f) * 0.5f, 0.0f, 1.0f));
}

void ModMatrixManager::RebuildFromParameters()
{
    for (int32_t s = 0; s < mNbEngineSrc; ++s)
        for (int32_t d = 0; d < mNbEngineDest; ++d)
            SetEngineAmount(static_cast<uint32_t>(s), static_cast<uint32_t>(d), 0.5f);
    for (uint32_t row = 0; row < mNbGuiSrc; ++row)
        mGuiSrcSelections[row] =
            SelectionOf(mParamManager->GetParamInterface(mFirstGuiSrcId + row).GetValue().GetFloat(),
                        static_cast<uint32_t>(mNbEngineSrc));
    for (uint32_t column = 0; column < mNbGuiDest; ++column)
        mGuiDestSelections[column] =
            SelectionOf(mParamManager->GetParamInterface(mFirstGuiDestId + column).GetValue().GetFloat(),
                        static_cast<uint32_t>(mNbEngineDest));
    for (ParamId id : mAmountOrder)
    {
        const Position& position = mAmountPositions.at(id);
        UpdateEngineAmount(position.first, position.second);
    }
}

} // namespace Quenmar::WrapperLib
