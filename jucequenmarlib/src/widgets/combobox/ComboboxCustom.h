#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Layout/ReferencePosition.h"
#include "widgets/combobox/Combobox.h"

namespace Quenmar::JuceQuenmarLib
{

/// A combo box whose pop-up is a panel designed in the GUI description (the
/// "window", defined before the box and placed by a reference position): one
/// button per value, named window + "_Item" + (k + 1) or window + "_" + value
/// text, and an optional window + "_Close" button ("combobox-custom"). The
/// window and its buttons are not owned; a deleted window is forgotten.
/// Message thread only.
class ComboboxCustom : public Combobox,
                       public DeclarativeUI::ISmartComponentListener,
                       public ReferencePositionHandler
{
public:
    ComboboxCustom(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   int paramId, DeclarativeUI::SmartComponent* window);
    ~ComboboxCustom() override;

    /// The creator of "combobox-custom". The window must be registered already.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    void OpenCustomComp();
    void CloseCustomComp();
    void BuildItems();
    void RefreshItems();
    std::string GetItemName(int index) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
    bool canSmartComponentChangeVisibility(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    bool IsOpen() const { return mOpen; }
    DeclarativeUI::SmartComponent* GetWindow() const { return mWindow; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetItems() const { return mItems; }

    std::string mCustomText;
    bool mCloseOnClick = true;
    bool mCloseOnDoubleClick = false;
    bool mSetItemText = false;
    bool mItemUseTextArray = false;

private:
    void InitCustomComponent();
    int ItemIndexOf(const DeclarativeUI::SmartComponent* component) const;
    void SelectItem(int index, bool close);
    void ForgetItems();

    DeclarativeUI::SmartComponent* mWindow;
    ReferencePositionHandler* mWindowHandler = nullptr;
    bool mOpen = false;
    std::vector<DeclarativeUI::SmartComponent*> mItems;
    DeclarativeUI::SmartComponent* mCloseButton = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
