#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

/// A button whose menu copies the current block of a multi-block edit onto
/// another one: it emits "PerformCopyPaste"(source, target) inside one named
/// undo transaction and copies nothing itself. A bound data parameter holds
/// the order of the blocks (one byte each), through which the target is
/// translated. Message thread only.
class CopyBlockComponent : public Button,
                           public DeclarativeUI::SmartViewOwner,
                           public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kMenuFirstId = 1;
    static constexpr const char* kMenuPrefix = "Copy to ";

    struct Settings
    {
        std::string mBlockName;
        int mIndex = 1;
        int mBlockCount = 0;
        bool mUseLetters = false;
        std::vector<std::string> mIndexNames;
    };

    static std::unique_ptr<CopyBlockComponent> Create(const Node& node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);
    CopyBlockComponent(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       int paramId, Settings settings, IPresetManager* presetManager);
    ~CopyBlockComponent() override;

    /// The label of block i (1-based): its index name, a letter, or its number.
    std::string GetBlockLabel(int block) const;
    /// One item per other block, with ids firstId - 1 + block.
    void FillCopyMenu(juce::PopupMenu& menu, int firstId, const std::string& prefix) const;
    /// Runs the copy of the item chosenId of a menu filled from firstId; ids
    /// of no block (a dismissed menu's 0) do nothing.
    void PerformCopy(int chosenId, int firstId);

    /// Slot "SetMenuItemNames": an empty list clears the names; a list of
    /// another length than the block count is ignored.
    void SetMenuItemNames(const std::string& names);

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    bool CreateSlot(const std::string& name) override;
    void UpdateViewFromModel(int paramId) override;

    /// Slot "SetIndex": the block copied from, 1-based, taken as it is.
    void SetIndex(int index) { mSettings.mIndex = index; }

    boost::signals2::signal<void(int, int)> mPerformCopyPaste;
    boost::signals2::signal<void()> mCopyItemClicked;

private:
    int TargetOf(int chosenBlock) const;

    Settings mSettings;
    int mParamId;
    IPresetManager* mPresetManager;
    std::vector<std::string> mMenuItemNames;
    std::vector<std::uint8_t> mBlockOrder;
};

} // namespace Quenmar::JuceQuenmarLib
