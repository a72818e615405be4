#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class TextBox;

/// A combo box of the preset browser whose entry is typed in its text box
/// (its first text-box descendant, "browsercombobox"). Message thread only.
class BrowserCombobox : public DeclarativeUI::SmartComponent
{
public:
    explicit BrowserCombobox(const std::string& name);

    void UpdateAfterChildrenLoading() override;
    /// Null until the children are loaded, or when the box has none.
    TextBox* GetTextBox() const { return mTextBox; }

private:
    TextBox* mTextBox = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
