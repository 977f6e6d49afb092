/*
 * Draws a framed panel and, when it has one, its title over the frame. The panel owns the frame it
 * creates, and the title follows the panel's position and the frame's current height.
 */
#include "game/menu/MenuPanel.h"

#include "engine/media/FontQuad.h"
#include "engine/media/Quad.h"
#include "game/records/Global.h"
#include "game/menu/MenuFrame.h"

namespace {

constexpr uint32_t TITLE_COLOUR = 0xFF8000FF;
constexpr int CENTRED_MID = 0x14;
constexpr float TITLE_DROP = 30;
constexpr FrameBorders PANEL_BORDERS{25, 20, 20, 25};

}  // namespace

MenuPanel::MenuPanel(const Vec3& at, float width, float height, bool bAlternate, std::u16string title)
    : title(std::move(title))
{
    pSkin = makeMenuFrame(bAlternate ? u"gui-game-button:2" : u"gui-game-button:0", width, height,
                          PANEL_BORDERS);
    bOwnsSkin = true;
    position = at;
    updateVisuals();
}

void MenuPanel::render()
{
    Renderable::render();
    // The title hangs from the top edge: in a frame 400 high it stands 170 above the centre.
    if (!bHidden && !title.empty())
        GLOBAL->fontMedium->drawText(position.x, position.y + pSkin->height / 2 - TITLE_DROP, position.z,
                                     TITLE_COLOUR, CENTRED_MID, title);
}
