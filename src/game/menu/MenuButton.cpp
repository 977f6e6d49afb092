/*
 * Turns pointer contacts into activations, and gives the button kinds their effects through
 * activate. A click either activates at once or, when a confirmation text is set, pushes a message
 * box that writes its answer into confirmResult; a later tick finds the yes there and activates.
 * The choice and key buttons write through pointers given by their owner, which must stay valid as
 * long as the button does.
 */
#include "game/menu/MenuButton.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerContact.h"
#include "game/records/Global.h"
#include "game/menu/ContextMessageBox.h"
#include "game/menu/MenuLayoutDirection.h"

namespace {

constexpr int BUTTON_WIDTH = 256;
constexpr int CHOICE_WIDTH = 50;
constexpr int CENTRED_MID = 0x14;
constexpr char16_t MARK_GLYPH = u'\u0001';
constexpr int YES = 0;

}  // namespace

MenuButton::MenuButton(const Vec3& at, std::u16string caption, std::u16string hint)
    : MenuItem(at, std::move(caption), std::move(hint))
{
    setFrameTexture(u"gui-game-button", 25, 0, 0, 25);
    setWidth(BUTTON_WIDTH);
    captionLocation = CAPTION_INSIDE;
}

void MenuButton::tick(double time, double dt)
{
    MenuItem::tick(time, dt);
    if (!bDisabled && !bHidden)
        handleClick();
    if (confirmResult == YES) {
        activate();
        // Reset so that one yes activates once. A no needs no reset, as it is not acted on and the
        // next box sets the field back to -1.
        confirmResult = -1;
    }
}

void MenuButton::handleClick()
{
    PointerContact* contact = OXA->input->getContact(0);
    if (!contact)
        return;
    // The press claims the contact unless another widget already has it, and just the claimant can
    // turn the release into a click.
    if (bHovered && contact->pressed && !contact->owner)
        contact->owner = this;
    // A release off the button still counts if the contact was not dragged; after a drag it must
    // end on the button.
    const bool bClick = contact->released && contact->owner == this && (!contact->dragged || bHovered);
    if (!bClick)
        return;
    if (confirmTitle.empty() && confirmText.empty())
        activate();
    else
        askForConfirmation();
}

void MenuButton::askForConfirmation()
{
    const Language& language = *OXA->language;
    auto* box = new ContextMessageBox;
    box->title = confirmTitle;
    box->message = confirmText;
    box->firstButtonText = language.getText(TextId::YES);
    box->secondButtonText = language.getText(TextId::NO);
    // Set before build, which writes -1 through it. The box keeps this address, so the button must
    // live until the box is gone.
    box->result = &confirmResult;
    box->build();
    GLOBAL->contextManager->push(box);
}

MenuChoiceButton::MenuChoiceButton(const Vec3& at, int* target, int value, std::u16string caption,
                                   std::u16string hint)
    : MenuButton(at, std::move(caption), std::move(hint)), target(target), value(value)
{
    setWidth(CHOICE_WIDTH);
    captionLocation = MenuLayoutDirection::anchorEnd;
}

void MenuChoiceButton::render()
{
    MenuItem::render();
    // The bound int is read at each draw, so when one button of a group stores its value the
    // others lose their mark without being told.
    if (!bHidden && *target == value)
        drawItemText(std::u16string(1, MARK_GLYPH), {}, CENTRED_MID, 1, captionColor, false);
}

void MenuChoiceButton::activate()
{
    MenuItem::activate();
    *target = value;
}

MenuBackButton::MenuBackButton(const Vec3& at, std::u16string caption, std::u16string hint)
    : MenuButton(at, std::move(caption), std::move(hint))
{
}

void MenuBackButton::activate()
{
    MenuItem::activate();
    // Marks the top screen as finished and leaves it in place; with an empty stack nothing
    // happens.
    if (Context* top = GLOBAL->contextManager->getTop())
        top->bFinished = true;
}

MenuKeyButton::MenuKeyButton(const Vec3& at, char16_t* target, char16_t value, std::u16string caption,
                             std::u16string hint)
    : MenuButton(at, std::move(caption), std::move(hint)), value(value), target(target)
{
}

void MenuKeyButton::activate()
{
    MenuItem::activate();
    *target = value;
}
