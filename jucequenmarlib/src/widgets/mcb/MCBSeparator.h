#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The line between two rows of a browser list ("MCBItemseparator"): a plain
/// component declared in the GUI description and copied by the lists, below
/// a row (a row separator) or beside it when a list lays several rows out per
/// line (a column separator, "is-vertical"). Message thread only.
class MCBSeparator : public DeclarativeUI::SmartComponent
{
public:
    explicit MCBSeparator(const std::string& name);

    /// The creator of "MCBItemseparator".
    static std::unique_ptr<MCBSeparator> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    /// A copy named "tmp" with the template's looks and orientation.
    static std::unique_ptr<MCBSeparator> CopyOf(const MCBSeparator& separatorTemplate);

    /// Takes the template's looks and places the copy after row `index`
    /// (index -1 keeps the template's name and place; `perLine` 0 keeps its place).
    /// `rowGap` is the height of the list's row separators, which push each
    /// line of rows down: a column separator stands beside the rows of its line.
    void InitFromSeparator(const MCBSeparator& separatorTemplate, long index, int rowHeight, int rowWidth,
                           int perLine, int rowGap = 0);

    const std::vector<std::string>& GetListNames() const { return mListNames; }
    bool IsVertical() const { return mIsVertical; }

private:
    std::vector<std::string> mListNames;
    bool mIsVertical = false;
    long mSeparatorIndex = 0;
};

} // namespace Quenmar::JuceQuenmarLib
