#pragma once

#include "game/effects/InterpolatedValue.h"
#include "game/menu/ContextMenu.h"

#include <array>
#include <string>

class Context;
class MenuButton;
class MenuChoiceButton;
class ProfileData;

// The hardest difficulty a player may choose: the last one only while the
// unlockable that allows it is switched on.
int hardestOpenDifficulty(const ProfileData& profile);

// The solo career of the current profile: continue the saved mission or
// start a new one at a difficulty, and the way to the career screens.
class ContextCareerMenu : public ContextMenu {
public:
    enum Choice { CONTINUE = 0, NEW_MISSION = 1 };

    ContextCareerMenu();

    void tickContents(double time, double dt) override;

    MenuButton* nextButton;
    MenuChoiceButton* continueButton;
    std::array<MenuChoiceButton*, 3> difficultyButtons{};
    MenuButton* medalsButton;
    MenuButton* statisticsButton;
    MenuButton* unlockablesButton;
    MenuButton* uploadButton;
    int choice = CONTINUE;

private:
    void addMissionChoices();
    void addCareerPanel();
    void lockDifficulties();
    void startGame();
};

// The fifteen medals spread over the screen.
class ContextCareerMedals : public ContextMenu {
public:
    ContextCareerMedals();

    void tickContents(double time, double dt) override;

    MenuButton* detailsButton;
};

// Twelve rows of the career totals.
class ContextCareerStatistics : public ContextMenu {
public:
    ContextCareerStatistics();

    void addRow(const Vec3& at, const std::u16string& caption, const std::u16string& value);
};

// The score kept as units and thousand-millions, with the language's
// thousands separator.
std::u16string formatCareerScore(int32_t low, int32_t billions);
// Hours (never wrapped), minutes and seconds.
std::u16string formatFlightTime(double seconds);
// part / whole in percent with two decimals; 0 when the whole is 0.
std::u16string formatPercentage(int32_t part, int32_t whole);

// A strip of panels 250 units apart, three in view, scrolled by arrows and
// by dragging or flinging the pointer.
class PanelStrip {
public:
    static constexpr float PITCH = 250;

    // Positions first to last may be centred; the view starts one position
    // in from an end and slides in.
    PanelStrip(int last, bool bFromEnd, float& flingVelocity);

    void tick(double dt, Context& view);
    void step(int by);

    InterpolatedValue scroll;
    int current;
    int last;
    float& flingVelocity;

private:
    void followPointer(double dt);
};

// The twenty unlockables on a scrolling strip, the key balance and the
// count bought.
class ContextCareerUnlockables : public ContextMenu {
public:
    ContextCareerUnlockables();

    void tickContents(double time, double dt) override;
    void drawContents() override;

    ContextMenu* strip;
    PanelStrip panels;
    MenuButton* previousButton;
    MenuButton* nextButton;

    // Of the three engine colours at most one is on: the first one switched
    // on since the copy wins.
    static void keepOneEngine(std::array<int32_t, 20>& on, const std::array<int32_t, 20>& before);

    static float flingVelocity;
};

// Every medal on a large panel of its own, on a scrolling strip.
class ContextMedalDetails : public ContextMenu {
public:
    ContextMedalDetails();

    void tickContents(double time, double dt) override;

    Context* strip;
    PanelStrip panels;
    MenuButton* previousButton;
    MenuButton* nextButton;

    static float flingVelocity;
};
