#include "widgets/functions/ParamDataFunctionEditor.h"

#include <algorithm>
#include <cstddef>

#include "DeclarativeCore/EditGesture.h"

namespace Quenmar::JuceQuenmarLib
{

ParamDataFunctionEditor::ParamDataFunctionEditor(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
    : FunctionEditor(node, name, shared)
{
}

std::unique_ptr<DeclarativeUI::SmartComponent>
ParamDataFunctionEditor::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                DeclarativeUI::SShared& shared)
{
    return std::make_unique<ParamDataFunctionEditor>(node, name, shared);
}

void ParamDataFunctionEditor::WriteFunction()
{
    if (!mUpdatingFromModel)
        StoreFunction(true);
}

std::size_t ParamDataFunctionEditor::PointRoom() const
{
    if (!IsDeclared(kFunctionData))
        return FunctionEditor::PointRoom();
    const int size = GetParameterController(ParamOf(kFunctionData)).GetDataSize();
    // A parameter too small for a count is never written: it keeps the editor's own room.
    if (size < static_cast<int>(FunctionRecord::kCountBytes))
        return FunctionEditor::PointRoom();
    return std::min(FunctionEditor::PointRoom(), FunctionRecord::CapacityOf(static_cast<std::size_t>(size)));
}

void ParamDataFunctionEditor::StoreFunction(bool asGesture)
{
    if (!IsDeclared(kFunctionData))
        return;
    const int size = GetParameterController(ParamOf(kFunctionData)).GetDataSize();
    mRecord.count = static_cast<std::uint32_t>(std::min(mPoints.size(), FunctionRecord::kMaxPoints));
    for (std::size_t i = 0; i < mRecord.count; ++i)
        mRecord.entries[i] = {mPoints[i].x, mPoints[i].y, mPoints[i].curve};
    for (std::size_t i = mRecord.count; i < FunctionRecord::kMaxPoints; ++i)
        mRecord.entries[i] = {0.0f, 0.0f, 0.0f};
    // The block keeps the parameter's size; one that cannot hold a count is not written.
    auto block = mRecord.Write(size < 0 ? 0 : static_cast<std::size_t>(size));
    if (block.empty())
        return;
    if (asGesture)
        DeclarativeUI::InOneGesture(GetParameterController(ParamOf(kFunctionData)),
                                    [&] { SetParamDataValue(ParamOf(kFunctionData), block, false); });
    else
        SetParamDataValue(ParamOf(kFunctionData), block, false);
}

void ParamDataFunctionEditor::RebuildFromData()
{
    ResetFunction(false);
    ClearSelection();
    const auto [data, size] = GetParameterController(ParamOf(kFunctionData)).GetDataValue();
    // A block without a count is refused: it builds the default function as an empty one does.
    if (!mRecord.Read(data, size))
        mRecord = FunctionRecord();
    if (mRecord.count > 0)
    {
        Adopt(mPoints.BuildFromData(mRecord.count, mRecord.entries.data(), *this, *this), mPointColour);
        mPoints.UpdateWrapSegment();
        UpdatePointColours();
    }
    else
    {
        ResetFunction(true);
        StoreFunction(false);
    }
    mPoints.UpdateWrapSegment();
    UpdateIndexFromParameter(kSustainPoint);
    UpdateIndexFromParameter(kLoopStartPoint);
    MarkPathDirty();
    repaint();
}

void ParamDataFunctionEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == -1 || paramId != ParamOf(kFunctionData))
    {
        FunctionEditor::UpdateViewFromModel(paramId);
        return;
    }
    const bool was = mUpdatingFromModel;
    mUpdatingFromModel = true;
    RebuildFromData();
    mUpdatingFromModel = was;
}

} // namespace Quenmar::JuceQuenmarLib
