#pragma once

#include "engine/base/Vec3.h"
#include "engine/media/Context.h"
#include "engine/object/OxaBaseRef.h"

#include <memory>
#include <vector>

class MenuWidget;

// The screen every menu, settings screen, message box and overlay is built
// on. Its widgets are children placed by the layout numbers below; the ones
// that keys may reach are registered as navigation targets, and arrow keys
// or the first two pads move the pointer from anchor to anchor, so a key
// user clicks the same widgets a mouse user does.
class ContextMenu : public Context {
public:
    OXA_DECLARE_CLASS()

    enum Direction { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, NEAREST = 4 };
    enum NavigationMode { POINTER_NAVIGATION = 1, KEY_NAVIGATION = 2 };

    // Sets the layout of this screen and the shared mirroring from the
    // language in force.
    ContextMenu();

    void onInputModeChange() override;
    void enter(bool bFirst) override;
    void leave(bool bFinished) override;
    void tickContents(double time, double dt) override;
    void drawContents() override;

    // Appends the widget and registers it with the navigation owner (or
    // this screen); the initial selection puts the remembered pointer on
    // its first anchor.
    void addItem(MenuWidget* widget, bool bInitialSelection = false);
    void addNavigationTarget(MenuWidget* widget);
    // The best anchor from a point in a direction, or the point itself when
    // none qualifies.
    Vec3 findNearestAnchor(const Vec3& from, int direction);
    static float scoreAnchor(const Vec3& from, const Vec3& to, int direction);
    static void setMenuNavigationMode(int mode);

    // Between the world of a screen's camera and virtual-screen units.
    static Vec3 worldToVirtual(const Context& screen, const Vec3& world);
    static Vec3 virtualToWorld(const Context& screen, const Vec3& point);

    int itemSpacing = 50;
    int marginY = 40;
    int marginX = 40;
    int layoutRight;
    int layoutTop;
    bool bKeyboardNavigation = true;
    // Widgets added here navigate with that menu instead.
    ContextMenu* navigationOwner = nullptr;
    // Weak: a widget that dies leaves an empty reference, dropped by the
    // next search.
    std::vector<std::unique_ptr<OxaBaseRef>> navigationTargets;
    Vec3 selection;
    bool bClickArmed = false;

    static int menuNavigationMode;
    static int menuNavigationModeFrame;

private:
    void navigateByKeys();
    void drawAnchorMarkers();
};
