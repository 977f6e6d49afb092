/*
 * Lets a player rebind the controls through two menu screens whose items hold pointers straight
 * into the settings record, so a change takes effect without a separate apply step. A press on a
 * hovered item opens a capture box over the menu, and the box writes an input code into the item's
 * pending field. The item finds that code on a later tick, takes it away from the other actions
 * and stores it as its own. The joystick screen also chooses a controller for the player and, on
 * closing, keeps the two players on different ones.
 */
#include "game/frontend/KeyBinding.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/media/OxaInput.h"
#include "game/records/Global.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/frontend/MenuScreenParts.h"
#include "game/menu/MenuValueItems.h"

using MenuScreenParts::text;

namespace {

constexpr int CENTRED_MID = 0x14;
constexpr int ITEM_WIDTH = 192;
constexpr int JOYSTICK_SLOTS = 4;

TextId playerTitle(int player)
{
    return player == 0 ? TextId::CONTROLS1 : TextId::CONTROLS2;
}

void addBinding(ContextMenu& screen, float y, int32_t* binding, TextId caption)
{
    auto* item = new MenuKeyBindingItem({0, y, 0}, binding, text(caption), u"");
    item->setWidth(ITEM_WIDTH);
    screen.addItem(item);
}

}  // namespace

MenuKeyBindingItem::MenuKeyBindingItem(const Vec3& at, int32_t* binding, std::u16string caption, std::u16string hint)
    : MenuItem(at, std::move(caption), std::move(hint)), binding(binding)
{
}

void MenuKeyBindingItem::tick(double time, double dt)
{
    MenuItem::tick(time, dt);
    // The box writes through a pointer to this item's field, so the item must outlive the box.
    if (bHovered && OXA->input->anyContactPressed())
        GLOBAL->contextManager->push(new ContextKeyCapture(&captured, caption, text(TextId::CONTROLSHINT)));
    // After a cancel the value 1 may stay here: it is ignored on each tick until the next box sets
    // it back to NONE.
    if (captured == NONE || captured == CANCELLED)
        return;
    // Unbinding comes before the store; the other way round it would meet the new binding as well.
    GLOBAL->configuration.unbindKey(captured);
    *binding = captured;
    // Without this reset the item would unbind and store the same code again on the next tick.
    captured = NONE;
}

void MenuKeyBindingItem::drawDecoration(const Vec3&)
{
    // Guards the index into keyNames: an action without an input, at 0 or below, draws no name.
    if (*binding <= 0 || *binding >= OxaInput::INPUT_CODE_COUNT)
        return;
    const std::u16string& name = OXA->input->keyNames[size_t(*binding)];
    drawItemText(name, {}, CENTRED_MID, fitTextScale(name), captionColor, bShadow);
}

ContextKeyCapture::ContextKeyCapture(int32_t* result, std::u16string boxTitle, std::u16string boxMessage)
    : captureResult(result)
{
    bShowPointer = false;
    title = std::move(boxTitle);
    message = std::move(boxMessage);
    // Emptied before build() runs, so that the box comes out without a button.
    firstButtonText.clear();
    build();
    *captureResult = MenuKeyBindingItem::NONE;
}

void ContextKeyCapture::tickContents(double t, double step)
{
    ContextMessageBox::tickContents(t, step);
    const OxaInput& input = *OXA->input;
    // The lowest new input of the frame wins; one held when the box opened
    // is never taken.
    for (int code = 1; code < OxaInput::INPUT_CODE_COUNT; ++code) {
        // Code 1 has the value of CANCELLED, so that input closes the box and leaves the binding
        // as it was.
        if (input.wasKeyPressed(code)) {
            *captureResult = code;
            // Returning keeps the box open for this tick. It finishes on the first later tick
            // without a new press, so an input pressed on the very next frame replaces this one.
            return;
        }
    }
    if (*captureResult != MenuKeyBindingItem::NONE)
        bFinished = true;
}

ContextKeyboardControls::ContextKeyboardControls(int player)
{
    MenuScreenParts::beginScreen(*this, playerTitle(player));
    auto& keys = GLOBAL->configuration.keyBindings;
    const auto p = size_t(player);
    // Rows are counted from the middle of the screen with y growing upwards: 3 rows up for the
    // first action, 3 rows down for the seventh.
    const float row = float(itemSpacing);
    addBinding(*this, 3 * row, &keys[GameConfiguration::MOVE_UP][p], TextId::CONTROLSUP);
    addBinding(*this, 2 * row, &keys[GameConfiguration::MOVE_DOWN][p], TextId::CONTROLSDOWN);
    addBinding(*this, row, &keys[GameConfiguration::MOVE_LEFT][p], TextId::CONTROLSLEFT);
    addBinding(*this, 0, &keys[GameConfiguration::MOVE_RIGHT][p], TextId::CONTROLSRIGHT);
    addBinding(*this, -row, &keys[GameConfiguration::PRIMARY_FIRE][p], TextId::CONTROLSFIRE);
    addBinding(*this, -2 * row, &keys[GameConfiguration::SATELLITE_FIRE][p], TextId::CONTROLSALTFIRE);
    addBinding(*this, -3 * row, &keys[GameConfiguration::MISSILE][p], TextId::CONTROLSMISSILE);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

ContextJoystickControls::ContextJoystickControls(int player) : player(player)
{
    // Filled before the option item is built, because the item is given a pointer to this array's
    // data.
    for (int slot = 0; slot < JOYSTICK_SLOTS; ++slot)
        joystickNames[size_t(slot)] = OXA->input->joystickName[size_t(slot)];
    MenuScreenParts::beginScreen(*this, playerTitle(player));
    GameConfiguration& settings = GLOBAL->configuration;
    const auto p = size_t(player);
    const float row = float(itemSpacing);
    joystickItem = new MenuOptionItem({0, 2 * row, 0}, &settings.controllerIndex[p], 0, JOYSTICK_SLOTS - 1,
                                      joystickNames.data(), text(TextId::DEVICE_JOYSTICK), u"");
    addItem(joystickItem);
    auto& pad = settings.padBindings;
    addBinding(*this, 0, &pad[GameConfiguration::PAD_PRIMARY_FIRE][p], TextId::CONTROLSFIRE);
    addBinding(*this, -row, &pad[GameConfiguration::PAD_SATELLITE_FIRE][p], TextId::CONTROLSALTFIRE);
    addBinding(*this, -2 * row, &pad[GameConfiguration::PAD_MISSILE][p], TextId::CONTROLSMISSILE);
    addBinding(*this, -3 * row, &pad[GameConfiguration::PAD_MENU][p], TextId::CONTROLSINGAMEMENU);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

void ContextJoystickControls::leave(bool bFinished)
{
    ContextMenu::leave(bFinished);
    auto& index = GLOBAL->configuration.controllerIndex;
    // The clash is settled only on closing for good, so the player may pass over the other's
    // joystick while choosing.
    if (bFinished && index[0] == index[1]) {
        int32_t& other = index[size_t(1 - player)];
        // Wraps within 0 to 3: if player 0 closes the screen with both on 3, player 1 moves to (3
        // + 1) % 4 = 0.
        other = (other + 1) % JOYSTICK_SLOTS;
    }
}
