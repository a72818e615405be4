#pragma once

#include <functional>
#include <memory>
#include <string>

#include "DeclarativeCore/BuilderConstants.h"
#include "dialogs/MessagePopupLayout.h"

namespace Quenmar::JuceQuenmarLib
{

class IStatusBar;

/// A message pop-up with a progress bar (the child "<name> ProgressBar") and
/// a Cancel button, shown during long operations ("progressbar-popup"). The
/// owner sets the bar and the cancel handler, and reads the cancelled flag.
/// Message thread only.
class ProgressBarPopup : public MessagePopupPanel
{
public:
    explicit ProgressBarPopup(const std::string& name);
    static std::unique_ptr<ProgressBarPopup> Create(const Node& node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    std::string GetPopupKind() const override { return std::string(DeclarativeUI::kProgressBarPopupName); }
    void UpdateAfterChildrenLoading() override;

    IStatusBar* GetProgressBar() const { return mProgressBar; }
    void SetCancelHandler(std::function<void()> handler) { mCancelHandler = std::move(handler); }
    /// Stays set once Cancel was pressed.
    bool IsCancelled() const { return mCancelled; }

private:
    IStatusBar* mProgressBar = nullptr;
    std::function<void()> mCancelHandler;
    bool mCancelled = false;
};

} // namespace Quenmar::JuceQuenmarLib
