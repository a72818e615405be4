#pragma once

#include <memory>
#include <string>

#include "widgets/functions/FunctionEditor.h"
#include "widgets/functions/FunctionRecord.h"

namespace Quenmar::JuceQuenmarLib
{

/// The function editor that keeps its whole function in the "function-data"
/// data parameter: it writes the record after every edit and rebuilds the
/// points whenever the parameter changes. Message thread only.
class ParamDataFunctionEditor : public FunctionEditor
{
public:
    ParamDataFunctionEditor(const rapidxml::xml_node<>& node, const std::string& name,
                            DeclarativeUI::SShared& shared);

    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void WriteFunction() override;
    void UpdateViewFromModel(int paramId) override;

    const FunctionRecord& GetRecord() const { return mRecord; }

protected:
    std::size_t PointRoom() const override;

private:
    void RebuildFromData();
    /// Writes the record: as one host edit gesture for the user's edits,
    /// plainly for the default function that a notification puts in place.
    void StoreFunction(bool asGesture);

    FunctionRecord mRecord;
};

} // namespace Quenmar::JuceQuenmarLib
