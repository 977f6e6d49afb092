/*
 * Answers display requests from preset fields and records what it was asked to do. Nothing here
 * reaches a real screen.
 */
#include "engine/media/NullDisplay.h"

std::vector<DisplayMode> NullDisplay::adapterModes(int format)
{
    std::vector<DisplayMode> matching;
    for (const DisplayMode& mode : modes) {
        // Modes keep their given order, and a format without a match yields an empty list.
        if (mode.format == format)
            matching.push_back(mode);
    }
    return matching;
}

bool NullDisplay::desktopMode(DisplayMode& mode)
{
    mode = desktop;
    return true;
}

bool NullDisplay::workArea(ScreenArea& result)
{
    // The area is written even when the result is false, so callers must go by the return value.
    result = area;
    return bWorkArea;
}

std::vector<std::u16string> NullDisplay::adapterReport()
{
    return {u"Adapter information:", u"Driver: none (headless)"};
}

std::vector<std::u16string> NullDisplay::capabilityReport()
{
    return {};
}

bool NullDisplay::createDevice(const Presentation& presentation, std::u16string&)
{
    bDevice = true;
    presentations.push_back(presentation);
    return true;
}

bool NullDisplay::resetDevice(const Presentation& presentation)
{
    // The attempt is recorded before the outcome is decided, so a failed reset also appears in the
    // list.
    presentations.push_back(presentation);
    return !bFailReset;
}

void NullDisplay::placeWindow(const Presentation& presentation)
{
    placed = presentation;
}

bool NullDisplay::present()
{
    ++presents;
    return true;
}
