#pragma once

#include <string>

#include <boost/signals2.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{
class Button;
}

namespace Quenmar::WrapperLib
{

class ParamMappingMgr;

/// The editor of one macro. While it exists it is the mapping manager's
/// macro panel, which the parameter selectors and the manager reach to open
/// and close the editor's macro panels through its signals. Its GUI must
/// hold the button "Panel Macro Add Destination". Message thread only.
class MacroContentPanel : public JuceQuenmarLib::DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kAddDestinationName = "Panel Macro Add Destination";

    /// The creator of "macro-content-panel".
    static std::unique_ptr<MacroContentPanel> Create(const Node& node, const std::string& name,
                                                     ParamMappingMgr* mappings);

    MacroContentPanel(const std::string& name, ParamMappingMgr* mappings);
    ~MacroContentPanel() override;

    /// Finds the add-destination button; a GUI without it raises
    /// CException "Error in MacroContentPanel mAddDestination".
    void InitAfterAllGUILoaded() override;
    /// Ends the mapping manager's assign mode: the add-destination button
    /// goes off, mapping mode off, no assign target, no macro-assigned parameter.
    void QuitAssignMode();
    /// Redraws the rows from the mapping manager; nothing before the GUI is built.
    void Refresh();

    JuceQuenmarLib::Button* GetAddDestination() const { return mAddDestination; }
    bool IsBuilt() const { return mBuilt; }

    boost::signals2::signal<void()> mOpenMacroPanel;
    boost::signals2::signal<void()> mCloseMacroPanel;
    boost::signals2::signal<void(int)> mOpenEditViewPanel;

private:
    ParamMappingMgr* mMappings;
    JuceQuenmarLib::Button* mAddDestination = nullptr;
    bool mBuilt = false;
};

} // namespace Quenmar::WrapperLib
