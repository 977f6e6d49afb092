/*
 * Shows medals and unlockable extras as menu widgets: ribbons that grow under the mouse and framed
 * panels with text. The Career functions turn a medal or unlockable number into its texts, and a
 * copy number into the offset and tint that both medal widgets use for their stacks. An
 * unlockable's panel compares its state with the current profile on each tick and rebuilds its
 * children when the state differs. A purchase therefore only writes to the profile, and the next
 * tick swaps the button for a switch.
 */
#include "game/frontend/CareerWidgets.h"

#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"
#include "engine/media/Context.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Quad.h"
#include "engine/media/Skin.h"
#include "engine/media/Sound.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/effects/TextLabel.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFrame.h"
#include "game/menu/MenuLabel.h"
#include "game/frontend/MenuScreenParts.h"
#include "game/menu/MenuText.h"
#include "game/menu/MenuValueItems.h"

#include <algorithm>
#include <cmath>

using MenuScreenParts::text;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t PANEL_TEXT_COLOUR = 0xFFBF80FF;
constexpr uint32_t DESCRIPTION_GREY = 0xFFA0A0A0;
constexpr uint32_t SILHOUETTE = 0x80000000;
constexpr uint32_t FAINT_SILHOUETTE = 0x40000000;
constexpr double SILHOUETTE_FADE = 0.5;
constexpr double HOVER_SPEED = 4;
constexpr float RIBBON_Y_SCALE = 0.8f;
constexpr float SMALLEST_RIBBON = 0.75f;
constexpr float COPY_SHRINK = 0.25f;
constexpr float PANEL_PICTURE_SCALE = 0.75f;
constexpr int CENTRED = 5;
constexpr int CENTRED_MID = 0x14;
constexpr int CENTRED_RAISED = 0x15;
constexpr int CENTRED_STANDING = 0x24;
constexpr char16_t COUNT_GLYPH = u'\u000C';
constexpr char16_t KEY_GLYPH = u'\u000F';
constexpr int TEXT_BOX_WIDTH = 220;
constexpr float PANEL_WIDTH = 240;
constexpr FrameBorders PANEL_BORDERS{25, 50, 25, 25};
constexpr float MEDAL_PANEL_HEIGHT = 320;
constexpr float UNLOCKABLE_PANEL_HEIGHT = 280;
// 224 units, which leaves 8 free at either side of a centred name.
constexpr float NAME_FIT = PANEL_WIDTH - 16;
constexpr int ACTION_WIDTH = 200;
constexpr float ANCHOR_SPREAD = 76;

Skin* medalSkin(int medal)
{
    return static_cast<Skin*>(OXA->resourceManager->find(true, formatString(u"medals:%d", medal)));
}

void addTextBox(OxaBase& parent, const Vec3& at, FontQuad& font, int flags, const std::u16string& content)
{
    MenuScreenParts::addTextBox(parent, at, font, PANEL_TEXT_COLOUR, flags, content, TEXT_BOX_WIDTH);
}

// An unlockable's name on one line above its divider, made smaller to fit
// the panel where it is long.
TextLabel* fittedName(const Vec3& at, const std::u16string& name, int flags)
{
    auto* title = new TextLabel(at.x, at.y, at.z, name, GLOBAL->fontMedium, PANEL_TEXT_COLOUR);
    title->printFlags = flags;
    title->fitWidth(NAME_FIT, true);
    return title;
}

}  // namespace

namespace Career {

// Names and hints are two separate runs of TextId, both in medal order: medal 3 is three ids after
// the first of each run. An id inserted inside a run would shift the texts of the medals after it.
std::u16string medalName(int medal)
{
    return text(TextId(int(TextId::MEDALWAVE30MULTIKILL) + medal));
}

std::u16string medalDescription(int medal)
{
    return text(TextId(int(TextId::MEDALWAVE30MULTIKILLHINT) + medal));
}

// Here name and description alternate, so unlockable 3 has its name 6 ids after the first and its
// description 7 after.
std::u16string unlockableName(int unlockable)
{
    return text(TextId(int(TextId::UNLOCKABLEDIFFICULTY2) + 2 * unlockable));
}

std::u16string unlockableDescription(int unlockable)
{
    return text(TextId(int(TextId::UNLOCKABLEDIFFICULTY2) + 2 * unlockable + 1));
}

// Keeps the top byte and cuts each scaled channel down to a whole number: white at 0.7 gives 178
// (0xB2) a channel. The factor must stay within 0 to 1, since a channel above 255 would spill into
// its neighbour.
uint32_t scaleColorRGB(uint32_t colour, float factor)
{
    const auto channel = [&](int shift) { return uint32_t(double((colour >> shift) & 0xFF) * factor) << shift; };
    return (colour & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

// There is no range check: callers cap the copy number below MOST_COPIES. The offsets are in
// quarters of a bounds radius.
Vec3 copyOffset(int copy)
{
    static const Vec3 OFFSETS[MOST_COPIES] = {{0, 0, 0}, {1, -1, 0}, {-1, -0.5f, 0}};
    return OFFSETS[copy];
}

// Copies further back are darker: 255, 178 and 102 a channel for copies 0, 1 and 2.
uint32_t copyColour(int copy)
{
    return scaleColorRGB(WHITE, float(1.0 - 0.3 * copy));
}

}  // namespace Career

MedalRibbon::MedalRibbon(int medal, float x, float y, float z, int count)
    : name(Career::medalName(medal)), description(Career::medalDescription(medal)), medal(medal), count(count)
{
    position = {x, RIBBON_Y_SCALE * y, z};
    pSkin = medalSkin(medal);
    collisionSensitivity = 0.5f;
    // Brings the bounds up to date first, as boundsRadius spaces the copies below.
    updateVisuals();
    bNavigable = true;
    // A medal not yet earned still gets one copy, which tick turns into a silhouette.
    const int copies = count == 0 ? 1 : std::min(count, Career::MOST_COPIES);
    for (int j = 0; j < copies; ++j) {
        auto* copy = new Renderable;
        copy->pSkin = pSkin;
        copy->position = Career::copyOffset(j) * (boundsRadius / 4);
        copy->setScaleXY(1.0f - COPY_SHRINK * float(j));
        copy->color = Career::copyColour(j);
        // Copy 0 is drawn last, on top.
        prependChild(copy);
    }
    // Run again now that there are children, so that each copy receives the ribbon's matrix.
    updateVisuals();
}

// The copies' positions are relative to the ribbon, whose matrix is applied after their own. Each
// child is cast to Renderable unchecked, so no other kind may be added.
void MedalRibbon::updateVisuals()
{
    Renderable::updateVisuals();
    for (BasicLink* node = firstChild; node; node = node->next) {
        auto* copy = static_cast<Renderable*>(node);
        copy->setPostMatrix(&xform);
    }
}

void MedalRibbon::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    const Context& holder = screen();
    if (count == 0 && firstChild) {
        // Uses the screen's time, so unearned medals fade together over its first half second.
        const float t = float(std::clamp(holder.time / SILHOUETTE_FADE, 0.0, 1.0));
        lerpColor(static_cast<Renderable*>(firstChild)->color, WHITE, SILHOUETTE, t);
    }
    const Vec3 p = holder.mousePosition;
    const bool bPointed = isPointInsideCollisionBounds(p.x, p.y, p.z);
    // Growing or shrinking fully takes a quarter of a second, and leaving midway turns back from
    // the size reached.
    hover = std::clamp(hover + (bPointed ? HOVER_SPEED : -HOVER_SPEED) * dt, 0.0, 1.0);
    // Fast at first, then easing out: hover 0 gives a scale of 0.75, 0.5 gives 0.9375 and 1 gives
    // 1.
    const double u = (1 - hover) * (1 - hover);
    setScaleXY(float(SMALLEST_RIBBON + (1 - SMALLEST_RIBBON) * (1 - u)));
    updateVisuals();
}

void MedalRibbon::render()
{
    OxaBase::render();
    const float bottom = -float(OXA->pOxaGraphics->virtualHeight) / 2;
    // The exact comparison works because clamp in tick returns 1.0 itself at the top, so the text
    // waits until the ribbon is fully grown.
    if (hover == 1.0) {
        GLOBAL->fontMedium->drawText(0, 30 + bottom, 0, WHITE, CENTRED_STANDING, name);
        GLOBAL->fontSmall->drawText(0, 10 + bottom, 0, DESCRIPTION_GREY, CENTRED_STANDING, description);
    }
    if (count >= 2)
        GLOBAL->fontMedium->drawText(std::trunc(position.x), std::trunc(position.y - RIBBON_Y_SCALE * boundsRadius),
                                     position.z, WHITE, CENTRED_MID,
                                     formatString(u"%s %d", std::u16string(1, COUNT_GLYPH), count));
}

Vec3 MedalRibbon::getAnchor(int index)
{
    if (!bNavigable || index != 0)
        return NO_ANCHOR;
    return toVirtual(position);
}

MedalPanel::MedalPanel(const Vec3& at, int medal, int count, std::u16string name, std::u16string description)
    : count(count)
{
    pSkin = makeMenuFrame(u"gui-game-panel:0", PANEL_WIDTH, MEDAL_PANEL_HEIGHT, PANEL_BORDERS);
    // The frame is made for this panel, which therefore owns it; the medal picture comes from the
    // resource manager and is left unowned by the copies.
    bOwnsSkin = true;
    position = at;
    updateVisuals();
    Skin* picture = medalSkin(medal);
    const int copies = count == 0 ? 1 : std::min(count, Career::MOST_COPIES);
    // Counts down because addChild puts later children on top, leaving copy 0 in front.
    for (int j = copies - 1; j >= 0; --j) {
        auto* copy = new Renderable;
        copy->pSkin = picture;
        copy->setScaleXY((1.0f - COPY_SHRINK * float(j)) * PANEL_PICTURE_SCALE);
        copy->position = at;
        // The first update gives the radius at the copy's own scale, the offset is taken from
        // that, and the second update applies the final position.
        copy->updateVisuals();
        copy->position = at + Career::copyOffset(j) * (copy->boundsRadius / 4);
        copy->color = count == 0 ? FAINT_SILHOUETTE : Career::copyColour(j);
        copy->updateVisuals();
        addChild(copy);
    }
    if (count >= 2)
        addTextBox(*this, at + Vec3(0, std::trunc(-0.375f * picture->height), 0), *GLOBAL->fontSmall, CENTRED,
                   std::u16string(1, COUNT_GLYPH) + formatString(u"%d", count));
    addTextBox(*this, at + Vec3(0, 150, 0), *GLOBAL->fontMedium, CENTRED, name);
    addTextBox(*this, at + Vec3(0, -150, 0), *GLOBAL->fontSmall, CENTRED_STANDING, description);
}

void MedalPanel::render()
{
    Renderable::render();
    // The frame is drawn first, beneath the children; the test keeps a hidden panel's children
    // from showing without it.
    if (!bHidden)
        OxaBase::render();
}

UnlockablePanel::UnlockablePanel(const Vec3& at, int unlockable, int cost, std::u16string name,
                                 std::u16string description)
    : name(std::move(name)), description(std::move(description)), unlockable(unlockable), cost(cost)
{
    pSkin = makeMenuFrame(u"gui-game-panel:1", PANEL_WIDTH, UNLOCKABLE_PANEL_HEIGHT, PANEL_BORDERS);
    bOwnsSkin = true;
    position = at;
    updateVisuals();
}

// Ownership is tested first, so a bought item stays bought however few keys are left. Holding
// exactly the cost is enough: at a cost of 10, 9 keys fall short and 10 will do.
int UnlockablePanel::evaluateState() const
{
    const ProfileData& profile = GLOBAL->profileManager.getCurrentProfile();
    if (profile.unlocked[size_t(unlockable)])
        return BOUGHT;
    return profile.keysCollected < cost ? NOT_AFFORDABLE : AFFORDABLE;
}

void UnlockablePanel::tick(double time, double dt)
{
    // The state is settled before the children tick, because a change deletes them. After a
    // purchase the next tick removes the button before it could be asked again, so the price is
    // paid once.
    const int now = evaluateState();
    if (now != state) {
        state = now;
        timeInState = 0;
        onStateChange();
    }
    OxaBase::tick(time, dt);
    if (actionButton && actionButton->wasActivated())
        buy();
}

// Makes no check of the price itself: it relies on the button existing only in the AFFORDABLE
// state. The item is switched on as soon as it is bought.
void UnlockablePanel::buy()
{
    ProfileData& profile = GLOBAL->profileManager.getCurrentProfile();
    profile.keysCollected -= cost;
    profile.unlocked[size_t(unlockable)] = true;
    profile.switchedOn[size_t(unlockable)] = 1;
    static_cast<Sound*>(OXA->resourceManager->find(true, u"keyCollect"))->play();
}

void UnlockablePanel::onStateChange()
{
    deleteAllChildren();
    // The button was among the deleted children, and tick would otherwise read a dangling pointer.
    actionButton = nullptr;
    addChild(fittedName(position + Vec3(0, 120, 0), name, CENTRED_RAISED));
    addTextBox(*this, position + Vec3(0, 25, 0), *GLOBAL->fontSmall, CENTRED_MID, description);
    if (state != BOUGHT) {
        auto* price = new MenuLabel(position + Vec3(0, -70, 0), GLOBAL->fontMedium, WHITE, CENTRED_STANDING,
                                    formatString(u"%s %d", std::u16string(1, KEY_GLYPH), cost));
        price->bShadow = true;
        addChild(price);
    }
    const Vec3 control = position + Vec3(0, -100, 0);
    if (state == AFFORDABLE) {
        actionButton = new MenuButton({}, text(TextId::UNLOCK), u"");
        actionButton->setPosition(control);
        actionButton->setWidth(ACTION_WIDTH);
        addChild(actionButton);
    } else if (state == BOUGHT) {
        // The option item is given the address of the profile's own entry and changes it directly
        // between 0 and 1, so that entry must outlive the item.
        int32_t& active = GLOBAL->profileManager.getCurrentProfile().switchedOn[size_t(unlockable)];
        auto* option = new MenuOptionItem({}, &active, 0, 1, int(TextId::OFF), u"", u"");
        option->setPosition(control);
        option->setWidth(ACTION_WIDTH);
        addChild(option);
    }
}

void UnlockablePanel::render()
{
    Renderable::render();
    if (!bHidden)
        OxaBase::render();
}

Vec3 UnlockablePanel::getAnchor(int index)
{
    if (index < 0 || index > 1)
        return NO_ANCHOR;
    // Two stops, left for 0 and right for 1, at the height of the control; 76 to either side lies
    // within its width of 200.
    return toVirtual(position + Vec3(index == 0 ? -ANCHOR_SPREAD : ANCHOR_SPREAD, -100, 0));
}
