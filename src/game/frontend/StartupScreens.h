#pragma once

#include "engine/media/Context.h"
#include "game/effects/SpriteEffects.h"
#include "game/menu/FadingSprite.h"
#include "game/menu/MenuWidget.h"

#include <array>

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
    static constexpr double STORY_TIME = 15;
    static constexpr double CLOSING_TIME = 88;
    static constexpr double END_TIME = 90;

    ContextIntroText();

    void enter(bool bFirst) override;
    void tickContents(double time, double dt) override;

private:
    void addPresentsLine();
    void addLogoAndLegalLine();
    void addStory();
};

// The game logo: the back layer with the sprite's own fade, then the front
// layer and two wobbling coronas that swell in three seconds later.
class TitleLogo : public FadingSprite {
public:
    TitleLogo();

    void tick(double time, double dt) override;
    void render() override;
    void updateVisuals() override;

    Renderable logoBack;
    Renderable logoFront;
    DiscSprite corona1;
    DiscSprite corona2;
    double coronaClock = 0;

private:
    std::array<Renderable*, 4> layersInDrawingOrder();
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
