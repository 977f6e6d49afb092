#pragma once

#include "game/menu/MenuButton.h"
#include "game/menu/MenuWidget.h"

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

// A button that ends the program and leaves its address (a web page or the
// help file) to be opened in the user's browser after the shutdown.
class MenuLinkButton : public MenuButton {
public:
    using MenuButton::MenuButton;

    void activate() override;

    std::u16string url;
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
