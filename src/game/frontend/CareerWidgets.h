#pragma once

#include "engine/media/Renderable.h"
#include "game/menu/MenuWidget.h"

#include <cstdint>
#include <string>

class MenuButton;

// The career's medals and unlockables as the career screens draw them.
namespace Career {

constexpr int MEDALS = 15;
constexpr int UNLOCKABLES = 20;
// A medal earned n times shows min(n, 3) copies of its picture.
constexpr int MOST_COPIES = 3;

std::u16string medalName(int medal);
std::u16string medalDescription(int medal);
std::u16string unlockableName(int unlockable);
std::u16string unlockableDescription(int unlockable);
// Each of red, green and blue times the factor, truncated; alpha kept.
uint32_t scaleColorRGB(uint32_t colour, float factor);
// The offset of copy j of a medal picture, in quarters of its radius.
Vec3 copyOffset(int copy);
uint32_t copyColour(int copy);

}  // namespace Career

// A medal on the Career Medals screen: its copies as children, its name and
// description at the bottom of the screen while fully hovered, and the count
// when it was earned more than once. An unearned medal fades to a
// silhouette.
class MedalRibbon : public MenuWidget {
public:
    MedalRibbon(int medal, float x, float y, float z, int count);

    void tick(double time, double dt) override;
    void render() override;
    void updateVisuals() override;
    Vec3 getAnchor(int index) override;

    bool bNavigable = false;
    std::u16string name;
    std::u16string description;
    int medal;
    double hover = 1.0;
    int count;
};

// One medal on a large panel of the medal details strip.
class MedalPanel : public Renderable {
public:
    MedalPanel(const Vec3& position, int medal, int count, std::u16string name, std::u16string description);

    void render() override;

    int count;
};

// One unlockable on the Career Unlockables strip: bought with keys, then
// switched on and off.
class UnlockablePanel : public MenuWidget {
public:
    enum State { NOT_AFFORDABLE = 1, AFFORDABLE = 2, BOUGHT = 3 };

    UnlockablePanel(const Vec3& position, int unlockable, int cost, std::u16string name, std::u16string description);

    void tick(double time, double dt) override;
    void render() override;
    void onStateChange() override;
    Vec3 getAnchor(int index) override;

    MenuButton* actionButton = nullptr;
    std::u16string name;
    std::u16string description;
    int unlockable;
    int cost;

private:
    int evaluateState() const;
    void buy();
};
