// The full-screen panel that stands in for an ad in a window: a dark screen naming the ad,
// counting down, with a close button (a rewarded video pays only when it is closed after the
// countdown). Built from the UI toolkit on a canvas above everything, kept across scene loads.
#pragma once

#include "engine/sdk/AdMediation.h"

#include <string>

namespace engine::sdk {

class AdOverlay {
public:
    static void Open(AdKind kind, const std::string& placement, float seconds);
    static void Close();
    static bool IsOpen();
    // The close button (for tests and the bot): closes the panel as a person's tap would.
    static void PressClose();
};

} // namespace engine::sdk
