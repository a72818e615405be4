// The editor's application look-and-feel and its "lookandfeel" element.

#include "Editor/Builder/UIBuilder.h"

#include "DeclarativeUI/SmartComponent.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

ALookAndFeel& UIBuilder::GetEditorLookAndFeel()
{
    if (mRootComponent == nullptr)
        return ALookAndFeel::GetInstance();
    ALookAndFeel& current = ALookAndFeel::For(*mRootComponent);
    // The library's instance is every editor's default: the main editor gets
    // one of its own, so that its description never recolours another editor.
    const bool isLibraryInstance = ALookAndFeel::Exists() && &current == &ALookAndFeel::GetInstance();
    if (!isLibraryInstance || mSlotIndex != 0)
        return current;
    auto own = std::make_unique<ALookAndFeel>();
    ALookAndFeel& editorLookAndFeel = *own;
    mRootComponent->SetOwnLookAndFeel(std::move(own));
    return editorLookAndFeel;
}

bool UIBuilder::ApplyLookAndFeelNode(const Node* element)
{
    return GetEditorLookAndFeel().InitFromXML(element, mShared);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
