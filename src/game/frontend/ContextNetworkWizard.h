#pragma once

#include "game/frontend/ContextWizardScreen.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class MenuCheckBox;
class MenuCountryList;
class MenuValueItem;
class ProgressBar;
class WorldMapWidget;

// The four screens that prepare the network settings before the first
// network game: a connection test that also learns the master server's
// address, a speed test, the connection settings and the location on the
// world map. Each screen pushes the next and closes itself; CANCEL ends the
// wizard where it stands, and only FINISH marks the network as configured.

// The network games and the uploads need what the wizard finds out: until it
// has been finished once, its first screen opens in their place. True when
// it did.
bool pushNetworkWizardUnlessConfigured();

class ContextNetworkWizard1 : public ContextWizardScreen {
public:
    static constexpr uint16_t FIREWALL_PORT = 23016;

    ContextNetworkWizard1();
    ~ContextNetworkWizard1() override;

    void tickContents(double time, double dt) override;

    // The payload of an enveloped reply (magic 0x01020304, length, MD5 of
    // the payload, payload), or nothing when the envelope does not hold.
    static std::optional<std::vector<uint8_t>> openEnvelope(std::span<const uint8_t> reply);

    MenuCheckBox* runOnDesktopOption;
    MenuButton* helpButton;
    bool bRunOnDesktop;

private:
    void pressNext();
    void startTest();
    void readReply(const std::vector<uint8_t>& reply);
    void readPayload(const std::vector<uint8_t>& payload);
    void restoreFullScreen();

    bool bSavedFullScreen;
    bool bFirstPress = true;
    bool bTestEnded = false;
};

class ContextNetworkWizard2 : public ContextWizardScreen {
public:
    static constexpr double TEST_SECONDS = 3.0;
    static constexpr double REQUIRED_RATE = 20.0;

    ContextNetworkWizard2();

    void tickContents(double time, double dt) override;

    ProgressBar* progressBar;

private:
    void showResult();

    double elapsed = 0;
    double rateSum = 0;
    int frames = 0;
    bool bDone = false;
};

class ContextNetworkWizard3 : public ContextWizardScreen {
public:
    ContextNetworkWizard3();

    void tickContents(double time, double dt) override;

    MenuValueItem* connectionItem;
    MenuValueItem* maxPlayersItem;
    MenuCountryList* countryItem;

private:
    int shownConnectionType;
};

class ContextNetworkWizard4 : public ContextWizardScreen {
public:
    ContextNetworkWizard4();

    void tickContents(double time, double dt) override;

    MenuCountryList* countryItem;
    WorldMapWidget* worldMap;

    // Stores the direction of a point of the map, in the map's own units
    // from its centre, y up.
    void chooseMapPoint(float x, float y);

private:
    void updateFinish();
};
