#pragma once

namespace Quenmar::WrapperLib
{

/// Where a key sits on the keyboard, whatever the layout: the computer
/// keyboard plays notes by key position (the row under the left hand), so a
/// French or German layout plays the same notes from the same keys as a US
/// one. X reports the character a key makes in the current layout; the
/// toolkit's X connection tells which key makes it.
class XKeyPosition
{
public:
    /// The key's scan code (the kernel's key number: the X key code minus 8)
    /// of the key that types `keyCode` (a character) in the current layout;
    /// -1 when there is no X connection or no key types it.
    static int ScanCodeOf(int keyCode);
};

} // namespace Quenmar::WrapperLib
