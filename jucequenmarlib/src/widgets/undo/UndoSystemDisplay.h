#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Undo/IUndoSystem.h"

namespace Quenmar::JuceQuenmarLib
{

class Button;
class IUndoSystemGetter;

/// The container of the description's "Undo", "Redo" and "ShowHistory"
/// buttons: keeps undo and redo enabled as the history allows, names the
/// step each would undo or redo in its tooltip, and undoes or redoes on a
/// click. Message thread only.
class UndoSystemDisplay : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IUndoSystem::Listener
{
public:
    static constexpr int kDefaultTooltipLimit = 150;
    static constexpr const char* kEllipsis = "...";

    static std::unique_ptr<UndoSystemDisplay> Create(const Node& node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);
    UndoSystemDisplay(const std::string& name, IUndoSystemGetter* getter, int tooltipLimit);
    ~UndoSystemDisplay() override;

    /// Texts shorter than the limit stay whole; others keep a prefix and end in "...".
    std::string Shorten(const std::string& text) const;
    /// Enables the buttons and sets their tooltips from the history.
    void RefreshLabels();

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void UndoSystemChanged() override { RefreshLabels(); }

    std::size_t GetKeptPrefix() const { return mKeptPrefix; }

private:
    std::string StepText(const char* verb, bool can, Button* button, int step) const;

    IUndoSystemGetter* mGetter;
    Button* mUndo = nullptr;
    Button* mRedo = nullptr;
    Button* mHistory = nullptr;
    std::size_t mLimit;
    std::size_t mKeptPrefix;
    bool mListening = false;
};

} // namespace Quenmar::JuceQuenmarLib
