/*
 * Points the engine's web-service settings at an HTTP server that the test owns, and gives menu
 * tests the helpers to drive a wizard screen against it. SetUp stores host and timeout before the
 * test body runs. A test can then press a button, let finishRequest carry the request to its end,
 * and read the outcome from the screen's message lines.
 */
#pragma once

#include "engine/base/Language.h"
#include "engine/base/MemoryIniFile.h"
#include "game/records/HttpRequest.h"
#include "game/records/HttpWait.h"
#include "game/core/MessageViewer.h"
#include "game/frontend/ContextWizardScreen.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "support/HttpTestServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The menus of a loaded game with the maker's web services played by a
// local server; requests time out after a second.
class WebServiceTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        useHost(server.host());
        engine->userSettings->setInt(1000, u"WebServices", u"totalTimeoutMs");
    }

    void useHost(const std::u16string& host) { engine->userSettings->setString(u"WebServices", u"host", host); }

    void press(MenuButton& button) { clickAt(button.position.x, button.position.y); }

    // Frames go on until the screen's request has ended and the screen has
    // seen it.
    void finishRequest(ContextWizardScreen& screen)
    {
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the null pointer
        // from being dereferenced below.
        ASSERT_NE(screen.request, nullptr);
        waitForEnd(*screen.request);
        step();
    }

    static std::vector<std::u16string> linesOf(const ContextWizardScreen& screen)
    {
        return {screen.messages->lines.begin(), screen.messages->lines.end()};
    }

    static bool shows(const ContextWizardScreen& screen, const std::u16string& line)
    {
        const auto lines = linesOf(screen);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::u16string text(TextId id) { return engine->language->getText(id); }

    static void writeFile(const std::u16string& path, const std::string& bytes)
    {
        // The temporary stream closes with the statement, so the bytes are written out when the
        // call returns.
        std::ofstream(wideToUtf8(path), std::ios::binary) << bytes;
    }

    static bool exists(const std::u16string& path) { return std::filesystem::exists(wideToUtf8(path)); }

    static std::string partOf(const std::string& body, const std::string& name)
    {
        return HttpTestServer::partOf(body, name);
    }

    // As a member it is constructed before SetUp asks for its host.
    HttpTestServer server;
};
