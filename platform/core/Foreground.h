// Who may bring a window to the front. Windows lets only the program the user works with
// (the foreground one) raise a window: a second start, which the user just made and which
// is in front, hands that right to the first start's window before it asks it to show
// itself. X and Wayland desktops decide this themselves; there it does nothing.
#pragma once

namespace platform {

// Lets any other program of the user's bring its window to the front once, if this program
// may do so itself now.
void LetAnotherProgramComeForward();

}  // namespace platform
