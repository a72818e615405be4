#include "widgets/combobox/BrowserCombobox.h"

#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
TextBox* FirstTextBox(const DeclarativeUI::SmartComponent& parent)
{
    for (std::size_t i = 0; i < parent.GetSmartChildCount(); ++i)
    {
        DeclarativeUI::SmartComponent* child = parent.GetSmartChildAt(i);
        if (auto* box = dynamic_cast<TextBox*>(child))
            return box;
        if (TextBox* nested = FirstTextBox(*child))
            return nested;
    }
    return nullptr;
}
} // namespace

BrowserCombobox::BrowserCombobox(const std::string& name) : SmartComponent(name) {}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    mTextBox = FirstTextBox(*this);
}

} // namespace Quenmar::JuceQuenmarLib
