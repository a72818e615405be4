#pragma once

// A browser panel with no lists, no selection and no reactions: a test
// derives from it and overrides only what it watches.
#include "PresetBrowser/ISmartFilledView.h"

#include <string>

namespace Quenmar::JuceQuenmarLib::Testing
{

class IdleBrowserPanel : public IPresetBrowserPanel
{
public:
    ISmartFilledView* FindFilterView(const std::string&) override { return nullptr; }
    int GetSelectedRowCount() const override { return 0; }
    void SelectRow(int, bool) override {}
    void OnResultSelectionChanged() override {}
    void ClearSearchAndActiveFilters() override {}
    void ShowBanksPanel(bool) override {}
    void CloseFilterPanelsAfterChoice() override {}
    void ShowHideResultButton(bool) override {}
};

} // namespace Quenmar::JuceQuenmarLib::Testing
