/*
 * Measures on each client's own copy of the game whether the ships are drawn where a player can
 * see them. Each call of watch counts as one frame: it holds every flying ship's drawn position
 * against the camera's view and against the ships drawn after it. The covered times carry over
 * between calls, so it has to run exactly once per game step for the seconds to be right.
 */
#include "harness/ShipsInSight.h"

#include "engine/app/ContextBlender.h"
#include "engine/media/Camera.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "harness/HeadlessGame.h"

#include <algorithm>
#include <vector>

namespace {

// Ships whose middles lie this close show as one.
constexpr float COVERING_DISTANCE = 10.0f;

bool flying(const PlayerObject& ship)
{
    const PlayerInfo* player = ship.playerOwnerOrNull();
    return player && !player->bOutOfLives && ship.state == PlayerObject::STATE_ALIVE;
}

std::string where(double time, int screen, const PlayerInfo& player, const Vec3& at)
{
    return "at " + std::to_string(time) + " s, on screen " + std::to_string(screen + 1) + ", player " +
           std::to_string(player.playerID + 1) + "'s ship at " + std::to_string(at.x) + ", " + std::to_string(at.y);
}

}  // namespace

ShipsInSight::ShipsInSight(HeadlessGame& game) : game(game) {}

void ShipsInSight::watch()
{
    for (int screen = 0; screen < std::min(game.clientCount(), MOST_PLAYERS); ++screen) {
        GameClient& client = game.client(screen);
        RoleScope scope(client);
        const MyRootObject* root = HeadlessGame::rootOf(client);
        const GameController* controller = root ? root->gameController : nullptr;
        // A client with nothing to show yet is passed over, and its covered times stay as they
        // were.
        if (!controller || !controller->blenderContext || !controller->ships)
            continue;
        const Camera::ViewRect view = controller->blenderContext->camera->getViewRect(0);
        // The ships in the order they are drawn, the last on top.
        std::vector<const PlayerObject*> drawn;
        for (BasicLink* link = controller->ships->firstChild; link; link = link->next) {
            if (const auto* ship = dynamic_cast<const PlayerObject*>(static_cast<OxaBase*>(link)))
                drawn.push_back(ship);
        }
        for (size_t i = 0; i < drawn.size(); ++i) {
            const PlayerObject& ship = *drawn[i];
            const PlayerInfo* player = ship.playerOwnerOrNull();
            if (!player || player->playerID < 0 || player->playerID >= MOST_PLAYERS)
                continue;
            double& time = covered[screen][player->playerID];
            // Starting again from zero keeps the time covered before a ship exploded from adding
            // to the time after it returns.
            if (!flying(ship)) {
                time = 0;
                continue;
            }
            const Vec3 at = ship.drawnPosition;
            const bool bInView = at.x >= view.left && at.x <= view.right && at.y >= view.bottom && at.y <= view.top;
            if (!bInView && firstOutOfView.empty())
                firstOutOfView = where(game.time, screen, *player, at);
            // Only ships later in the list can hide this one. Squared distances are compared: at
            // equal depth, a ship 6 across and 7 up (85 against 100) covers it, one 8 across and 8
            // up (128) does not.
            const bool bCovered = std::any_of(drawn.begin() + long(i) + 1, drawn.end(), [&](const PlayerObject* over) {
                return over->state == PlayerObject::STATE_ALIVE &&
                       (over->drawnPosition - at).lengthSquared() < COVERING_DISTANCE * COVERING_DISTANCE;
            });
            // One frame in the clear ends the stretch, so short crossings never add up to a long
            // one.
            time = bCovered ? time + HeadlessGame::FRAME : 0;
            if (time > longestCovered) {
                longestCovered = time;
                longestCoveredAt = where(game.time, screen, *player, at);
            }
        }
    }
}
