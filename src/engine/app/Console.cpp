#include "engine/app/Console.h"

#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/base/OxaTimer.h"
#include "engine/media/Camera.h"
#include "engine/media/FontGDI.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string_view>

OXA_REGISTER_CLASS_NO_FACTORY(Console, Context);

namespace {

constexpr int KEY_GRAVE = 41;
constexpr int KEY_PAGE_UP = 201;
constexpr int KEY_PAGE_DOWN = 209;

constexpr char16_t CHARACTER_BACKSPACE = 8;
constexpr char16_t CHARACTER_ENTER = 13;

constexpr uint32_t TEXT_COLOUR = 0xFFFFFFFF;

// The commands read their numbers as the C library's wide scanf does: a
// blank in the pattern also matches no blank, and whatever follows the number
// is ignored. A number out of its type's range matches nothing.
std::wstring toWide(const std::u16string& line)
{
    return std::wstring(line.begin(), line.end());
}

// The number after the command word (blanks may come first), read by `read`
// (a wcsto... function); none when there is none or it is out of range.
template <class Read>
auto readNumberAfter(const std::wstring& line, std::wstring_view word, Read read)
    -> std::optional<decltype(read(nullptr, nullptr))>
{
    if (!line.starts_with(word))
        return std::nullopt;
    const wchar_t* text = line.c_str() + word.size();
    wchar_t* end = nullptr;
    errno = 0;
    const auto number = read(text, &end);
    if (end == text || errno == ERANGE)
        return std::nullopt;
    return number;
}

bool scanInt(const std::wstring& line, std::wstring_view word, int& value)
{
    const std::optional<long> number =
        readNumberAfter(line, word, [](const wchar_t* text, wchar_t** end) { return std::wcstol(text, end, 10); });
    if (!number || *number < INT_MIN || *number > INT_MAX)
        return false;
    value = int(*number);
    return true;
}

bool scanDouble(const std::wstring& line, std::wstring_view word, double& value)
{
    const std::optional<double> number =
        readNumberAfter(line, word, [](const wchar_t* text, wchar_t** end) { return std::wcstod(text, end); });
    if (number)
        value = *number;
    return number.has_value();
}

}  // namespace

Console::Console()
{
    oxaLog(u"Console::Console", u"Starting console...");
    onResolutionChange();
}

Console::~Console() = default;

void Console::printLine(const std::u16string& line)
{
    const bool bFollow = viewIndex == int(history.size()) - 1;
    history.push_back(line);
    if (bFollow)
        viewIndex = int(history.size()) - 1;
    if (OXA && OXA->logger)
        OXA->logger->log(u"> %s", line);
}

void Console::executeCommand(const std::u16string& line)
{
    const std::wstring wide = toWide(line);
    int number = 0;
    double seconds = 0;
    if (scanInt(wide, L"debug", number))
        OXA->debugLevel = number;
    else if (scanDouble(wide, L"fps", seconds))
        OXA->timer->setPeriod(seconds);
    else if (scanInt(wide, L"fontcache", number))
        OXA->pOxaGraphics->bEnableFontCache = number != 0;
    else if (scanInt(wide, L"rel", number))
        OXA->bReleaseMode = number != 0;
    else if (line == u"crash")
        OXA_FATAL(u"Crash requested.");
    else if (line == u"crash2")
        crashThroughHandler();
    else if (!line.empty())
        print(u"Unknown command: %s", line);
}

// Ends the program as an unhandled exception would: the fatal signal reaches
// the crash handler, which writes the crash report and copies the log.
void Console::crashThroughHandler()
{
    std::abort();
}

void Console::onResolutionChange()
{
    // A full-screen device leaving the screen resets the display on its way
    // down, after the engine has let go of it.
    if (!OXA->pOxaGraphics)
        return;
    const int width = OXA->pOxaGraphics->viewportWidth;
    const int height = OXA->pOxaGraphics->viewportHeight;
    camera->position = {0, 0, -float(width / 2)};
    camera->target.x = 0;
    camera->target.y = 0;
    if (width > 0)
        camera->aspectFactor = float(height) / float(width);
    camera->tick(0, 0);
}

void Console::tickContents(double, double)
{
    const OxaInput* input = OXA->input.get();
    if (!input)
        return;
    // Right Shift does not count, so that it can type the grave accent.
    if (!OXA->bReleaseMode && input->isKeyDown(OxaInput::KEY_LSHIFT) && input->wasKeyPressed(KEY_GRAVE)) {
        bOpen = !bOpen;
        return;
    }
    if (!bOpen)
        return;
    type(input->character);
    scroll();
}

void Console::type(char16_t character)
{
    switch (character) {
    case 0:
        break;
    case CHARACTER_ENTER: {
        // A copy: the command may print, and the line is emptied afterwards.
        const std::u16string command = inputLine;
        executeCommand(command);
        inputLine.clear();
        break;
    }
    case CHARACTER_BACKSPACE:
        if (!inputLine.empty())
            inputLine.pop_back();
        break;
    default:
        inputLine.push_back(character);
        break;
    }
}

// One line per frame while the key is held, without a repeat delay.
void Console::scroll()
{
    const OxaInput& input = *OXA->input;
    if (input.isKeyDown(KEY_PAGE_UP)) {
        if (viewIndex > 0)
            --viewIndex;
    } else if (input.isKeyDown(KEY_PAGE_DOWN)) {
        if (viewIndex < int(history.size()) - 1)
            ++viewIndex;
    }
}

int Console::oldestDrawnLine() const
{
    if (viewIndex < 0)
        return -1;
    return std::max(0, viewIndex - maxLines);
}

void Console::drawContents()
{
    if (!bOpen || !OXA->debugFont)
        return;
    FontGDI& font = *OXA->debugFont;
    const Camera::ViewRect view = camera->getViewRect(0);
    const int lineHeight = font.fontHeight;
    // The console's own text never shows the drawing code's debug marks.
    const int savedDebugLevel = OXA->debugLevel;
    OXA->debugLevel = 0;

    const float x = std::trunc(view.left);
    float y = std::trunc(view.bottom + float(lineHeight));
    const bool bCursorOn = int64_t(OXA->getTime() * 8) % 2 == 0;
    font.drawText(x, y, 0, TEXT_COLOUR, 0, formatString(bCursorOn ? u"> %s_" : u"> %s", inputLine));
    const int oldest = oldestDrawnLine();
    for (int index = viewIndex; index >= 0 && index >= oldest; --index) {
        y += float(lineHeight);
        font.drawText(x, y, 0, TEXT_COLOUR, 0, history[size_t(index)]);
    }

    OXA->debugLevel = savedDebugLevel;
}

