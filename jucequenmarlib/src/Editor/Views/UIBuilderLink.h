#pragma once

#include <string>

#include "Editor/Builder/UIBuilder.h"
#include "Editor/Views/IViewBuilder.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// What the editor's views need of the GUI builder, answered by the builder
/// of the shown GUI (not owned; it outlives the views).
class UIBuilderLink : public IViewBuilder
{
public:
    explicit UIBuilderLink(UIBuilder& builder) : mBuilder(builder) {}
    std::string GetLastErrorText() const override { return mBuilder.GetLastError(); }
    void SetBaseView(BaseView* view) override { mBaseView = view; }
    BaseView* GetBaseView() const { return mBaseView; }
    UIBuilder& GetBuilder() const { return mBuilder; }

private:
    UIBuilder& mBuilder;
    BaseView* mBaseView = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
