#include "platform/core/Foreground.h"

#include <windows.h>

namespace platform {

void LetAnotherProgramComeForward() {
    // Fails, harmlessly, when this program is not in front itself.
    ::AllowSetForegroundWindow(ASFW_ANY);
}

}  // namespace platform
