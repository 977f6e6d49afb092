#pragma once

#include "engine/base/Vec3.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <vector>

class BossCrabB;
class BossEggCannonB;
class BossCrabC;
class CrabSegmentLaser;
class BossEggCity;
class Enemy;
class GameController;
class GameObject;
class HeadlessGame;
class NavTargetPathTraverse;
class PlayerInfo;
class PlayerObject;
class ScriptedInput;

// A player that flies well enough to clear easy waves: it watches its own
// computer's copy of the game, as a person watches the screen, and holds
// the keys of the first player's keyboard. It keeps the fire key down and
// slides along a line near the back of the view under the enemy nearest to
// where it hunts (a solo pilot from its ship, with several players from the
// middle of its own lane across the view), a primary enemy while one is in
// sight. Before each frame it tries the
// eight ways and standing still against where the enemies and shots will
// be, flying on as they were seen flying or along the paths they ride,
// and takes the way to its goal
// unless another keeps more room (never far up into the crowd), then
// keeping off the ships of the pilots that chose before it. It waits on
// its line under the items it may catch that no other ship is nearer to,
// those meant for its player alone first, waits beside a big enemy that
// comes low rather than under it, keeps out of the wedges of beams that are
// open or that a warning announces, clear of the fences' beams that
// are on or announced, and fires a missile when the field is
// crowded. Where rings circle round a free middle, or sweeps bow away from
// it, it keeps to the middle; on the roulette it waits on the wheel's hub.
// It keeps clear of the footballs, which cannot be shot.
// One pilot flies one player of a game in which every player has a
// computer of their own.
class BossSuperChickB;

class Pilot {
public:
    Pilot(HeadlessGame& game, int player);

    // Looks at the game and sets the keys for the next frame.
    void fly();

private:
    // Where the ship should go, in world units.
    Vec3 chooseGoal(const GameController& controller, const PlayerInfo& me, const PlayerObject& ship);
    const GameObject* itemToCatch(const GameController& controller, const PlayerInfo& me,
                                  const PlayerObject& ship) const;
    // An enemy circle or shot, where the pilot last saw it and how fast it
    // moved.
    struct Threat {
        Vec3 at;
        Vec3 velocity;
        float radius;
        // An enemy's body rather than a shot.
        bool bBody = false;
        // The path step an enemy's body rides, and how far the circle lies
        // from where the step places it; null for anything else.
        const NavTargetPathTraverse* path = nullptr;
        Vec3 offPath = {0, 0, 0};
        // Where it will be so many frames on: along its path for a body
        // that rides one, else flying on as it was seen flying.
        Vec3 after(float frames) const;
    };
    // Marks the body as riding the path its enemy's navigator traverses,
    // if it does.
    static void alongItsPath(const Enemy& enemy, Threat& body);
    // The view's directions: the way the ships fire and across it to the
    // right; the line the ship keeps and the field's extent across.
    struct View {
        Vec3 heading;
        Vec3 side;
        float line = 0;
        float leftmost = 0;
        float rightmost = 0;
        float up(const Vec3& p) const { return p.x * heading.x + p.y * heading.y; }
        float across(const Vec3& p) const { return p.x * side.x + p.y * side.y; }
    };
    static View viewOf(const GameController& controller);
    // The whole field's width, whatever the wave.
    static View wholeViewOf(const GameController& controller);
    static Vec3 besideBand(const Vec3& goal, const Vec3& ship, float lowest, float highest, const View& view,
                           const std::array<float, 4>& rect);
    static void keepToTheMiddle(View& view, const std::array<float, 4>& rect);
    struct Track {
        Vec3 at;
        int frame;
        Vec3 velocity;
    };
    std::vector<Threat> watchThreats(const GameController& controller);
    static std::optional<Threat> thrownCargo(const GameObject& shot);
    // Vexlings are drawn on a coarse grid, one axis stepping at a time: the
    // speed between two steps is far off, so theirs is taken over a longer
    // stretch of frames. None for other objects.
    std::optional<Vec3> griddedVelocity(const Enemy& enemy);
    void forgetGridded();
    // The goal moved across the view from under the stretches of the
    // fences' beams, on or announced, that come down near the ship's line.
    Vec3 clearOfFences(const GameController& controller, const Vec3& goal, const Vec3& ship) const;
    // Where to wait while fenced rings turn round the field; none in other
    // waves.
    std::optional<Vec3> fencedInPlace(const GameController& controller, const Vec3& ship) const;
    // The goal moved by steps along the way given off the ships of the
    // players drawn before this one, which this one's ship would hide.
    Vec3 besideTheEarlierShips(const GameController& controller, const PlayerObject& me, Vec3 goal,
                               const Vec3& step) const;
    // Where to wait while the roulette's wheel turns; none in other waves.
    std::optional<Vec3> onTheRouletteHub(const GameController& controller) const;
    // The fences' beams that are on or announced, moving with their posts.
    void watchFences(const GameController& controller, const std::map<int, Track>& seen,
                     std::vector<Threat>& threats) const;
    // A beam's wedge, open or announced: the ship keeps out of it while it
    // lasts.
    struct Wedge {
        Vec3 origin;
        Vec3 heading;
        // The sine of half the wedge's opening.
        float spread;
        // The room between a ship there and the wedge's edge; negative
        // inside.
        float room(const Vec3& ship) const;
        // How far either side of the wedge's edges it still burns.
        float halfWidth = 0;
    };
    std::vector<Wedge> watchBeams(const GameController& controller) const;
    // The first target in the field of the class given; null when none.
    template <class Target>
    const Target* firstInField() const;
    // Where to wait, or to catch what falls, while the egg cannon fights
    // from the right edge; none at other times.
    std::optional<Vec3> beforeTheEggCannon(const GameController& controller, const PlayerInfo& me,
                                           const PlayerObject& ship);
    // Where to run while the egg cannon fires its aimed bolts; none at
    // other times.
    std::optional<Vec3> awayFromTheBolts(const GameController& controller, const BossEggCannonB& cannon,
                                         const PlayerObject& ship);
    // Of the items falling that this player may catch, where to meet the
    // one that reaches the row soonest of those the ship can still get
    // under in time; none when there is none.
    std::optional<Vec3> prizeInReach(const GameController& controller, const PlayerInfo& me,
                                     const PlayerObject& ship, float row);
    // The rows the egg cannon's arcs burn, announced or open, and the lanes
    // ahead of its thick lasers.
    static void addEggCannonRows(const BossEggCannonB& cannon, const GameController& controller,
                                 std::vector<Wedge>& found);
    // Where to shelter while the multiplying chick warns of and sweeps its
    // four beams; none at other times.
    std::optional<Vec3> onAWarningLine(const GameController& controller, const Vec3& ship);
    // The warning line this ship shelters beside in the chick's current
    // attack, chosen once for it.
    int chickLineFor(const BossSuperChickB& boss, const GameController& controller, const Vec3& ship);
    // Where a ray meets the ship's line or leaves the field low on a side;
    // none when it points up.
    static std::optional<Vec3> lowOnRay(const GameController& controller, const Vec3& from, float angle);
    // The paths the multiplying chick's beams are about to sweep.
    static void addChickSweeps(const GameController& controller, const BossSuperChickB& boss,
                               std::vector<Wedge>& found);
    // Where to hunt while the multiplying chick is in the field, and where
    // to fetch falling items in its fight; none at other times.
    std::optional<Vec3> underTheBeamChick(const GameController& controller, const PlayerInfo& me,
                                          const PlayerObject& ship) const;
    // The falling item to wait under in the multiplying fight; null when
    // none can be reached.
    const GameObject* fallingPower(const GameController& controller, const PlayerInfo& me,
                                   const PlayerObject& ship) const;
    // In the multiplying fight, whether no enemy is where the ship's
    // weapon would strike.
    bool wastesHeat(const GameController& controller, const PlayerObject& ship) const;
    // Where to shelter from the laser crab's slow sweeps, from early in the
    // right arm's until the left arm's beam has gone by; none at other
    // times.
    std::optional<Vec3> behindTheCrabSweep(const GameController& controller) const;
    // Where to shelter from the king crab's laser sweeps; none at other
    // times.
    std::optional<Vec3> besideTheKingCrab(const GameController& controller, const Vec3& ship) const;
    static Vec3 turnedMuzzle(CrabSegmentLaser& emitter, float angle);
    static std::optional<Vec3> underTheCrossedBeams(const BossCrabC& crab, const Vec3& right, const Vec3& left,
                                                    float line);
    // The lines the laser crab's arms point along: a short shot opens
    // along one at once.
    static void addCrabAimLines(const BossCrabB& crab, std::vector<Wedge>& found);
    static bool crabShotsComing(const BossCrabB& crab);
    // The egg city's eight beams that its warning announces.
    static void addEggCityFan(const BossEggCity& city, std::vector<Wedge>& found);
    // The goal moved across the view out of every beam, to the nearer
    // edge that lies inside the field.
    Vec3 outOfBeams(const GameController& controller, const Vec3& goal, const Vec3& ship) const;
    // Before the egg cannon the thick lasers' lanes lie closer together than
    // a ship with the room it keeps either side: where the goal out of one
    // lane falls short of the room from another, it is moved across the
    // view, on the ship's side of the beams, to where the room is greatest
    // (in the middle between two lanes), nearest the goal where several
    // places have room enough.
    Vec3 betweenTheLanes(const GameController& controller, const Vec3& goal, const Vec3& ship) const;
    // The goal moved across the view from under the big enemies that come
    // low over the ship's line, to the nearer side that lies inside the field.
    Vec3 clearOfBodies(const GameController& controller, const Vec3& goal, const Vec3& ship,
                       const std::vector<Threat>& threats) const;
    // The goal moved across the view under the weak place of the next wall
    // that slides down the field, up through the gap of an open one and
    // between the wall the ship has climbed and the next, where it drifts
    // down with them (goalDrift); the goal itself in other waves.
    Vec3 inAGapOfTheWalls(const GameController& controller, const Vec3& goal, const Vec3& ship);
    // How far above its line the ship may climb over the falling walls;
    // none in other waves.
    static float climbOverTheWalls(const GameController& controller);
    // Under the falling walls, whether to let go of the fire key in this
    // frame; never in other waves.
    bool savesHeatForTheWalls(const GameController& controller, const PlayerObject& ship);
    // The way to hold the keys: each axis -1, 0 or 1.
    Vec3 safestWay(const GameController& controller, const PlayerInfo& me, const Vec3& goal,
                   const std::vector<Threat>& threats) const;
    // Where this pilot's screen shows the living ships of the pilots that
    // chose their ways before this one in the frame.
    std::vector<Vec3> earlierPilotsShips() const;
    void holdWay(const Vec3& way);
    void releaseAll();

    HeadlessGame& game;
    int player;
    ScriptedInput& keys;
    // Frames left before the missile key may be pressed again.
    int missileCooldown = 0;
    // Frames flown, and what was seen moving by object id.
    int frame = 0;
    std::map<int, Track> tracks;
    // How far above its line the ship may climb in this frame.
    float climb = 0;
    // How far the goal moves in a frame: down with the falling walls while
    // the ship rides between them, else not at all.
    Vec3 goalDrift = {0, 0, 0};
    // Where each vexling was seen over the last frames, by object id.
    std::map<int, std::deque<std::pair<int, Vec3>>> gridded;
    // The beams seen in this frame.
    std::vector<Wedge> beams;
    // The multiplying chick's aim and the warning line this ship shelters
    // beside for that attack.
    std::optional<std::pair<float, int>> chickLine;
    // Where the ship runs while the egg cannon's aimed bolts fly; none
    // before they come.
    std::optional<Vec3> boltRun;
    // Where each falling item was first seen, by object id, and when: its
    // speed of fall.
    std::map<int, std::pair<int, Vec3>> prizesSeen;
    // The weapon's heat seen in the last frame, and the frames left with the
    // fire key let go after a shot.
    float heatSeen = 0;
    int tapRest = 0;
};
