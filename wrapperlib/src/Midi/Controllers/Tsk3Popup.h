#pragma once

// A popup of the third-generation keyboard: a parameter's value, the split
// point, a part's transposition, or two plain lines. It sends only when
// asked: an event of its kind, or "DisplayPopup".

#include "wrapperlib/src/Midi/Controllers/Tsk3Screen2L.h"

namespace Quenmar::WrapperLib
{

class Tsk3Popup : public Tsk3Screen2L
{
public:
    enum Kind : int
    {
        kPlain = 0,
        kParamValue = 1,
        kSplitPoint = 2,
        kPartOffset = 3,
    };
    /// Icons of the part offset's direction.
    static constexpr uint8_t kDownIcon = 81;
    static constexpr uint8_t kZeroIcon = 82;
    static constexpr uint8_t kUpIcon = 83;

    Tsk3Popup(std::string name, OutputHWManager& manager);
    /// The page's screen attributes, then "event-type".
    static std::unique_ptr<Tsk3Popup> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                             SysexShared& builder, OutputHWManager& manager);

    bool HandleControllerEvent(const ControllerEvent& event) override;
    int GetKind() const { return mKind; }

protected:
    void DisplayImpl() override;

private:
    static int KindOf(std::string_view name);

    int mKind = kPlain;
    bool mKnobModeOff = false;
    std::string mTitle;
    std::string mValueText;
    uint8_t mValueByte = 0;
    uint32_t mValueColour = 0;
    uint8_t mSplitNote = 0;
    int32_t mPart = 0;
    std::string mOffsetText;
    bool mTranspose = false;
    int32_t mOffset = 0;
};

} // namespace Quenmar::WrapperLib
