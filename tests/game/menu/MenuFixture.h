#pragma once

#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/OxaTimer.h"
#include "engine/media/ContextInput.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerEventDispatcher.h"
#include "game/app/GameFixture.h"
#include "game/menu/ContextMenu.h"
#include "harness/SoloGame.h"
#include "support/ScriptedInput.h"

#include <memory>
#include <string>
#include <vector>

// The game loaded on the null display with its start-up screens on the
// stack, stepped a frame at a time with scripted keys, mouse and typing, as
// the main loop runs it.
class MenuTest : public GameTest {
protected:
    void SetUp() override
    {
        startGame(bReleaseMode);
        useProfiles(bNamedPlayer ? std::vector<std::u16string>{u"Pilot"} : std::vector<std::u16string>{});
        loadEverything();
        attachScriptedInput();
        ContextMenu::menuNavigationMode = ContextMenu::POINTER_NAVIGATION;
        ContextMenu::menuNavigationModeFrame = -1;
    }

    // The engine's own input device goes back before the script goes.
    void TearDown() override
    {
        game.reset();
        std::swap(engine->input, ownInput);
        ContextInput::install(&engine->input->screenInput);
        ownInput.reset();
    }

    void attachScriptedInput()
    {
        ownInput = std::make_unique<OxaInput>(inputSettings, true, script.makeSource());
        std::swap(engine->input, ownInput);
        script.attach(*engine->input);
        ContextInput::install(&engine->input->screenInput);
        script.frameNumber = engine->frameNumber;
    }

    // Exactly these players, the first one current: the profile file of
    // the previous test is still there.
    void useProfiles(const std::vector<std::u16string>& names)
    {
        ProfileManager& profiles = game->profileManager;
        while (profiles.countProfiles() > 0)
            profiles.deleteProfile(0);
        for (const std::u16string& name : names)
            profiles.createProfile(name);
        profiles.selectProfile(0);
    }

    // One ticked frame of the main loop.
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            script.runFrame();
            // Warps while the events are delivered answer the events.
            warpsSeen = script.cursorWarps.size();
            engine->frameNumber = script.frameNumber;
            engine->timer->wait();
            screens().tickScreen(0, 0);
            engine->pointerDispatcher->tick(&screens());
            followCursorWarps();
        }
    }

    // A cursor that the frame's tick warped reports its new place, as the
    // window system's motion event does before the next frame.
    void followCursorWarps()
    {
        if (script.cursorWarps.size() == warpsSeen)
            return;
        warpsSeen = script.cursorWarps.size();
        script.mouseMove(script.cursorWarps.back()[0], script.cursorWarps.back()[1]);
    }

    // The pointer onto a point in virtual-screen units, in the next frame.
    void moveToVirtual(const Vec3& point)
    {
        const Vec3 window = engine->input->virtualToWindow(point);
        script.mouseMove(int(window.x), int(window.y));
    }

    // The pointer to a world point of the default camera, in the next frame.
    void moveTo(float x, float y)
    {
        const Vec3 window = engine->input->virtualToWindow(Vec3(x + 400, y + 240, 0));
        script.mouseMove(int(window.x), int(window.y));
    }

    // A press and a release of the left button at a world point.
    void clickAt(float x, float y)
    {
        moveTo(x, y);
        step();
        const Vec3 window = engine->input->virtualToWindow(Vec3(x + 400, y + 240, 0));
        script.mouseDown(int(window.x), int(window.y));
        step();
        script.mouseUp(int(window.x), int(window.y));
        step();
    }

    // A press and a release at a point in virtual-screen units.
    void clickVirtual(const Vec3& point)
    {
        moveToVirtual(point);
        step();
        const Vec3 window = engine->input->virtualToWindow(point);
        script.mouseDown(int(window.x), int(window.y));
        step();
        script.mouseUp(int(window.x), int(window.y));
        step();
    }

    // A frame; while the client plays a story's scene, fire is tapped
    // through the story scene by scene, as a player in a hurry does, and is
    // up again when the story ends.
    void stepPastStory(const NetRole* client)
    {
        if (bStoryFireHeld) {
            script.releaseKey(HeadlessGame::KEY_FIRE);
            bStoryFireHeld = false;
        } else if (client && playsStoryScene(*client)) {
            script.holdKey(HeadlessGame::KEY_FIRE);
            bStoryFireHeld = true;
        }
        step();
    }

    void pressKey(int code)
    {
        script.holdKey(code);
        step();
        script.releaseKey(code);
        step();
    }

    // Pushes a screen and lets it come on top.
    template <class Screen>
    Screen& show(Screen* screen)
    {
        screens().push(screen);
        step();
        return *screen;
    }

    Vec3 pointer() const { return engine->input->pointerPosition; }

    // Outside release mode the menus outline their anchors.
    bool bReleaseMode = true;
    // Without a named player the main menu asks for a name first.
    bool bNamedPlayer = true;
    MemoryIniFile inputSettings{MemoryBuffer()};
    ScriptedInput script{clock, 1.0 / 60};
    std::unique_ptr<OxaInput> ownInput;
    size_t warpsSeen = 0;
    bool bStoryFireHeld = false;
};
