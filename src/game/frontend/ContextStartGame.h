#pragma once

#include "game/menu/ContextMenu.h"

class MenuButton;

// How to play: alone, two at one computer, on the local network, with
// friends or strangers over the Internet, or (outside release mode) the
// playback of a recorded game.
class ContextStartGame : public ContextMenu {
public:
    // What a choice starts.
    struct GameKind {
        int gameType;
        bool bNetworkGame;
        bool bFriendsGame;
    };
    static GameKind kindOf(int choice);

    ContextStartGame();

    void tickContents(double time, double dt) override;

    MenuButton* nextButton;
    MenuButton* helpButton;
    int gameChoice = 0;

private:
    void startChosenGame();
};

// The difficulty and the network options of a game, then the game itself.
class ContextGameSettings : public ContextMenu {
public:
    ContextGameSettings(int gameType, bool bFriendsGame);

    void tickContents(double time, double dt) override;

    int gameType;
    bool bFriendsGame;
    bool bDoNotMatch = false;
    MenuButton* networkWizardButton = nullptr;
    MenuButton* unlockablesButton;
    MenuButton* nextButton;
    std::u16string portText;
    int hardestDifficulty;

private:
    void addNetworkRows();
    void start();
    void storePort();
};

// Tells the player that Internet games need the network wizard first.
void showNetworkGamesUnavailable();
