#include "platform/core/Foreground.h"

namespace platform {

void LetAnotherProgramComeForward() {
    // The window manager decides; nothing to hand over.
}

}  // namespace platform
