#pragma once

#include "game/menu/MenuButton.h"
#include "game/menu/MenuWidget.h"

#include <functional>
#include <string>

class Quad;

// A bar that opens into a framed section when clicked; the section's
// widgets are its children, neither ticked nor drawn while it is closed.
class MenuGraphicButton : public Renderable {
public:
    MenuGraphicButton(const Vec3& position, float width, float expandedHeight, bool bAlternate,
                      std::u16string caption);

    void tick(double time, double dt) override;
    void render() override;

    std::u16string caption;
    double highlight = 0;
    bool bHovered = false;
    bool bExpanded = false;
    float expandedHeight;

private:
    void expand();
};

// A button that opens its address in the user's browser; the game runs on.
// When no browser shows the page, a message names the address instead.
class MenuLinkButton : public MenuButton {
public:
    using MenuButton::MenuButton;

    void tick(double time, double dt) override;
    void activate() override;

    std::u16string url;

private:
    void showNotOpened();

    // Asked each frame until it has told of a failure.
    std::function<bool()> openingFailed;
};

// The world map with a pin at a globe direction.
class WorldMapWidget : public Renderable {
public:
    WorldMapWidget(const Vec3& position, float scale, int pushpinSkinIndex);

    void render() override;
    void setPushpinDirection(const Vec3& direction);

    Renderable* pushpin;
};

// A flag that chooses its language and closes the screen on top.
class LanguageFlag : public MenuWidget {
public:
    LanguageFlag(int language, int skinIndex);

    void tick(double time, double dt) override;
    // Its position, while selectable.
    Vec3 getAnchor(int index) override;

    bool bSelectable = true;
    int language;
};
