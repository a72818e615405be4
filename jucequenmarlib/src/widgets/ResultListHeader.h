#pragma once

// The column header drawn above a result list: an optional title, one title
// per column, a separator between columns and a thin bar along the bottom.
// It is built from the same column descriptions as its list and has no link
// to it. No tag makes a plain header: derived headers set the columns.
// Message thread only.

#include <string>
#include <vector>

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/ResultListParams.h"

namespace Quenmar::JuceQuenmarLib
{

class ResultListHeader : public DeclarativeUI::SmartComponent
{
public:
    using ColumnDescription = JuceQuenmarLib::ColumnDescription;

    ResultListHeader(const std::string& name, const ResultListParams& params);

    const std::vector<ColumnDescription>& GetColumns() const { return mColumns; }
    int GetSortedColumn() const { return mSortedColumn; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;

protected:
    bool mInitialised = false;
    std::string mTitle;
    ResultListParams mParams;
    int mSortedColumn = 0;
    std::vector<ColumnDescription> mColumns;

private:
    /// The width the node declared: sizes scale with the width from there.
    int mDeclaredWidth = 0;
};

} // namespace Quenmar::JuceQuenmarLib
