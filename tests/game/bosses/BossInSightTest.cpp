#include "engine/media/OxaInput.h"
#include "engine/media/Renderable.h"
#include "engine/media/Skin.h"
#include "game/bosses/BossChefA.h"
#include "game/bosses/BossCrabA.h"
#include "game/bosses/BossCrabB.h"
#include "game/bosses/BossCrabC.h"
#include "game/bosses/ChefTentacle.h"
#include "game/core/ContextHUD.h"
#include "WatchedFight.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Box = ContextHUD::Box;

// Where a picture lands on the screen: its rectangle's edges, bent as its
// skin bends them, through its placement and the play field's camera.
Box drawnBox(Renderable& sprite, float screenPerUnit)
{
    const Skin& skin = *sprite.pSkin;
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    constexpr int STEPS = 8;
    for (int i = 0; i <= STEPS; ++i) {
        const float t = float(i) / STEPS - 0.5f;
        const std::array<Vec3, 4> edges{Vec3{t * skin.width, -skin.height / 2, 0}, {t * skin.width, skin.height / 2, 0},
                                        {-skin.width / 2, t * skin.height, 0}, {skin.width / 2, t * skin.height, 0}};
        for (const Vec3& p : edges) {
            const Vec3 at =
                sprite.local2world(p.x + skin.centerOffset.x, p.y + skin.centerOffset.y, 0) * screenPerUnit;
            box = {std::min(box.left, at.x), std::min(box.bottom, at.y), std::max(box.right, at.x),
                   std::max(box.top, at.y)};
        }
    }
    return box;
}

Box unionOf(const std::vector<Box>& boxes)
{
    Box all{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Box& b : boxes)
        all = {std::min(all.left, b.left), std::min(all.bottom, b.bottom), std::max(all.right, b.right),
               std::max(all.top, b.top)};
    return all;
}

// What a boss shows on the screen: its body, and the tips of its arms.
struct Drawn {
    Box body;
    std::vector<Box> tips;
};

Drawn drawnCrab(BossCrab& crab, float screenPerUnit)
{
    std::vector<Box> layers;
    for (Renderable& layer : crab.bodyLayers)
        layers.push_back(drawnBox(layer, screenPerUnit));
    Drawn drawn{unionOf(layers), {}};
    for (BasicLink* arm = crab.firstChild; arm; arm = arm->next) {
        if (auto* tip = dynamic_cast<Renderable*>(static_cast<OxaBase*>(arm->lastChild)); tip && tip->pSkin)
            drawn.tips.push_back(drawnBox(*tip, screenPerUnit));
    }
    return drawn;
}

// The chef's picture has room around its figure; its body is where the
// circles that take the shots are.
Drawn drawnChef(BossChefA& chef, float screenPerUnit)
{
    std::vector<Box> circles;
    for (BasicLink* link = chef.circles.firstChild; link; link = link->next) {
        const auto* circle = static_cast<const CollisionCircle*>(static_cast<OxaBase*>(link));
        const Vec3 at = circle->centre * screenPerUnit;
        const float r = circle->worldRadius * screenPerUnit;
        circles.push_back({at.x - r, at.y - r, at.x + r, at.y + r});
    }
    Drawn drawn{unionOf(circles), {}};
    for (ChefTentacle* arm : {chef.getRightArm(), chef.getLeftArm()}) {
        if (arm && arm->hand.pSkin)
            drawn.tips.push_back(drawnBox(arm->hand, screenPerUnit));
    }
    return drawn;
}

// The shares of a fight's moments in which the boss's body is in sight (its
// middle on the screen, and no opaque picture of the display over the part
// of it on the screen), in which the body reaches in over the top
// edge of the screen, and in which an arm's tip is in sight; the moments in
// which the body lies under the scoreboard, and under it while it is drawn
// opaque.
struct Sight {
    double body = 0;
    double overTheTop = 0;
    double tips = 0;
    int underScoreboard = 0;
    int underOpaqueScoreboard = 0;
};

// The pictures of the panels, the bar and the scoreboard along the top are
// see-through, so the play shows through them; the thin bars and the texts
// on them hide next to nothing of a boss.
bool hidesThePlay(const ContextHUD::Item& item)
{
    static const std::u16string SEE_THROUGH[] = {u"hud", u"progressBoss", u"gui-game-scoreboard"};
    return item.kind == ContextHUD::Item::SKIN && std::find(std::begin(SEE_THROUGH), std::end(SEE_THROUGH),
                                                            item.name) == std::end(SEE_THROUGH);
}

Box clippedTo(const Box& box, const Box& screen)
{
    return {std::max(box.left, screen.left), std::max(box.bottom, screen.bottom), std::min(box.right, screen.right),
            std::min(box.top, screen.top)};
}

template <class Boss>
Sight watch(int wave, const std::function<Drawn(Boss&, float)>& drawnOf)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = wave, .bFirstClientShows = true});
    EXPECT_TRUE(game.join());
    game.shipsOnlyWatch();
    OXA_MEDIA->input->inputMode = OxaInput::INPUT_MOUSE;
    GameClient& client = game.client(0);
    const Box screen = ContextHUD::screenBox();
    const auto onScreen = [&screen](float x, float y) { return screen.contains({x, y, x, y}); };
    const auto clearOf = [](const Box& box, const std::vector<Box>& hud) {
        return std::none_of(hud.begin(), hud.end(), [&box](const Box& part) { return part.overlaps(box); });
    };
    Sight sight;
    int moments = 0;
    int bodies = 0;
    int overTheTop = 0;
    int arms = 0;
    int tips = 0;
    constexpr double FIGHT_SECONDS = 60;
    constexpr int FRAMES_APART = 15;
    for (int frame = 0; frame < int(FIGHT_SECONDS / HeadlessGame::FRAME); ++frame) {
        game.step();
        RoleScope scope(client);
        Boss* boss = bossOf<Boss>(client);
        const GameController& controller = controllerOf(client);
        if (frame % FRAMES_APART != 0 || !boss)
            continue;
        const Drawn drawn = drawnOf(*boss, screen.right / controller.viewRect[2]);
        const Box shown = clippedTo(drawn.body, screen);
        std::vector<Box> hud;
        bool bUnderScoreboard = false;
        bool bUnderOpaqueScoreboard = false;
        for (const ContextHUD::Item& item : controller.hud->layout()) {
            if (item.element == ContextHUD::ELEMENT_NONE || item.element == ContextHUD::ELEMENT_POPUPS ||
                item.element == ContextHUD::ELEMENT_TIP_LINE)
                continue;
            const Box box = ContextHUD::boundsOf(item);
            if (hidesThePlay(item))
                hud.push_back(box);
            if (item.element == ContextHUD::ELEMENT_SCOREBOARD && box.overlaps(shown)) {
                bUnderScoreboard = true;
                bUnderOpaqueScoreboard |= hidesThePlay(item);
            }
        }
        ++moments;
        bodies += onScreen((drawn.body.left + drawn.body.right) / 2, (drawn.body.bottom + drawn.body.top) / 2) &&
                  clearOf(shown, hud);
        overTheTop += drawn.body.top > screen.top;
        sight.underScoreboard += bUnderScoreboard;
        sight.underOpaqueScoreboard += bUnderOpaqueScoreboard;
        for (const Box& tip : drawn.tips) {
            const float x = (tip.left + tip.right) / 2;
            const float y = (tip.bottom + tip.top) / 2;
            ++arms;
            tips += onScreen(x, y) && clearOf({x, y, x, y}, hud);
        }
    }
    EXPECT_GT(moments, 0);
    EXPECT_GT(arms, 0);
    sight.body = double(bodies) / std::max(moments, 1);
    sight.overTheTop = double(overTheTop) / std::max(moments, 1);
    sight.tips = double(tips) / std::max(arms, 1);
    return sight;
}

// The crabs hover near the top of the field, the body reaching in over the
// top edge of the screen, under the display's top panels, its progress bar
// and a network game's scoreboard, whose pictures are see-through: through
// most of the fight the body is in sight through them, and most of the
// time the arms' tips show (the first crab's upper cups swing up over the
// edge).
TEST(BossInSightTest, TheCrabsReachInOverTheTopEdgeInSightThroughThePanels)
{
    struct Case {
        const char* name;
        std::function<Sight()> watched;
        double overTheTop;
    };
    const std::vector<Case> cases{
        {"first crab", [] { return watch<BossCrabA>(19, drawnCrab); }, 0.9},
        {"king crab", [] { return watch<BossCrabC>(89, drawnCrab); }, 0.25},
        {"laser crab", [] { return watch<BossCrabB>(49, drawnCrab); }, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sight sight = c.watched();
        EXPECT_GE(sight.body, 0.8);
        EXPECT_GE(sight.overTheTop, c.overTheTop);
        EXPECT_GE(sight.tips, 0.6);
    }
}

// The chef rests and swoops high in the field, its toque reaching in over
// the top edge of the screen through much of the fight (how much depends on
// the heights it draws: a third to two thirds of the minute; lowered under
// the panels it reached over 3% of it); the display's top panels, its bar
// and a network game's scoreboard are see-through, and through most of the
// fight its body is in sight through them.
TEST(BossInSightTest, TheChefReachesInOverTheTopEdgeInSightThroughThePanels)
{
    const Sight sight = watch<BossChefA>(99, drawnChef);
    EXPECT_GE(sight.body, 0.8);
    EXPECT_GE(sight.overTheTop, 0.25);
    EXPECT_GT(sight.underScoreboard, 0) << "the fight takes the chef under the scoreboard";
    EXPECT_EQ(sight.underOpaqueScoreboard, 0);
}

}  // namespace
