#pragma once

#include "game/enemies/Enemy.h"
#include "game/enemies/ReplicatedPointerList.h"

// A ball that a group of enemies passes round in turn: it rests by its
// holder, is kicked on a smooth flight to the next teammate, rests again.
// It cannot be hurt, and pops when its holder is gone or fewer than two
// teammates are left. The passing is replicated, so every peer moves it
// alike. Its pop is only a look: every peer runs it, none shows it yet.
class Football : public Enemy {
public:
    OXA_DECLARE_CLASS()

    enum Step : int32_t { STEP_WAITING = 0, STEP_HELD = 1, STEP_KICK = 2, STEP_LANDED = 3, STEP_RESTING = 4 };
    static constexpr float KICK_SPIN = 8.0f;

    Football();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Each peer spins its ball its own way.
    void listPeerValues(PeerValues& values) const override;
    void listPlaceFromSteps(PeerValues& values, const Vec3& member) const override;
    void local_onStateChange() override;
    void local_vanish() override;

    using Enemy::local_construct;
    virtual void local_construct(Half newHoldTime, Half newRestTime, Half newFlightTime, Half offsetX,
                                 Half offsetY, Unsent offsetZ);
    void local_addTeammate(Enemy* enemy);
    void local_kickToTeammate(Enemy* teammate);
    // A flight takes some time.
    bool isValidConstruct(float newHoldTime, float newRestTime, float newFlightTime, float, float, Unsent) const;
    OXA_RPC(Football, local_construct, RPC::EVERY_PEER, &Football::isValidConstruct)
    OXA_RPC(Football, local_addTeammate, RPC::EVERY_PEER)
    OXA_RPC(Football, local_kickToTeammate, RPC::EVERY_PEER)
    OXA_RPC(Football, local_onStateChange, RPC::EVERY_PEER)
    OXA_RPC(Football, local_vanish, RPC::EVERY_PEER)

    // The first entry is the holder; entries of dead teammates stay until
    // the next kick.
    Enemy* holder() const;

    ReplicatedPointerList teammates;
    float holdTime = 0;
    float restTime = 0;
    float flightTime = 0;
    Vec3 holdOffset;
    // Radians a second about z while it flies, on the peers that show it.
    float spin = 0;

private:
    void passOn();
    bool server_popWhenAlone();
};
