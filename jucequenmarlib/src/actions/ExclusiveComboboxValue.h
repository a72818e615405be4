#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class Combobox;

/// Keeps the choices of several discrete parameters over the same items
/// exclusive: an item one parameter holds is disabled in every target combo
/// box, except the non-exclusive items. It writes no parameter. Message
/// thread only.
class ExclusiveComboboxValue : public DeclarativeUI::IViewControlled,
                               public DeclarativeUI::ISmartComponentListener
{
public:
    /// Parameters with unequal numbers of items raise CException.
    ExclusiveComboboxValue(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids);
    ~ExclusiveComboboxValue() override;

    /// The creator of "exclusive_combobox". Faults raise CException.
    static std::unique_ptr<ExclusiveComboboxValue>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);
    void AddCombobox(Combobox* combobox);
    void AddNonExclusiveItem(int item) { mNonExclusiveItems.insert(item); }

    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::map<int, int>& GetChosenItems() const { return mChosenItems; }

private:
    bool HeldByAnother(int paramId, int item) const;
    static void SetItemDisabled(Combobox& combobox, int item, bool disabled);

    std::vector<int> mIds;
    std::map<int, int> mChosenItems;
    std::vector<Combobox*> mComboboxes;
    std::set<int> mNonExclusiveItems;
};

} // namespace Quenmar::JuceQuenmarLib
