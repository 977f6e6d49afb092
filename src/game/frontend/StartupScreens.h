#pragma once

#include "engine/media/Context.h"
#include "game/menu/FadingSprite.h"
#include "game/menu/MenuWidget.h"

class MenuLabel;

// The maker's logo on black, until a skip or 3.5 s.
class ContextLogoSplash : public Context {
public:
    static constexpr double SHOWN_SECONDS = 3.5;

    ContextLogoSplash();
};

// The prologue over the starfield: the maker line, the game logo with the
// legal line, then the story, closing to black at the end.
class ContextIntroText : public Context {
public:
    static constexpr double CLOSING_TIME = 88;
    static constexpr double END_TIME = 90;

    ContextIntroText();

    void enter(bool bFirst) override;
    void tickContents(double time, double dt) override;

private:
    void addPresentsLine();
    void addLogoAndLegalLine();
};

// The game logo: the back layer with the sprite's own fade, then the front
// layer and two coronas that swell in three seconds later.
class TitleLogo : public FadingSprite {
public:
    TitleLogo();

    void tick(double time, double dt) override;
    void render() override;
    void updateVisuals() override;

    Renderable logoBack;
    Renderable logoFront;
    Renderable corona1;
    Renderable corona2;
    double coronaClock = 0;
};

// "Hello, name!" with a hint beneath it.
class PlayerGreeting : public MenuWidget {
public:
    PlayerGreeting();

    void tick(double time, double dt) override;
    void render() override;
    void onInputModeChange() override;
    Vec3 getAnchor(int index) override;
    void refreshHint();

    MenuLabel* greetingLine;
    MenuLabel* hintLine;
    bool bHovered = false;
};
