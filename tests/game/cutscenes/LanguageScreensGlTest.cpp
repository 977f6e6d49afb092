#include "engine/base/Language.h"
#include "engine/base/StringUtil.h"
#include "engine/media/Camera.h"
#include "engine/media/FontQuad.h"
#include "engine/net/NetHost.h"
#include "game/cutscenes/CutsceneFixture.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/effects/SpeechBubble.h"
#include "game/effects/TextLine.h"
#include "game/frontend/ContextCareer.h"
#include "game/frontend/ContextMain.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/frontend/ContextOptions.h"
#include "game/frontend/ContextSettings.h"
#include "game/frontend/ContextStartGame.h"
#include "game/frontend/GlScreenFixture.h"
#include "game/frontend/KeyBinding.h"
#include "game/menu/MenuItem.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int ITALIAN = 3;
constexpr int SPANISH = 4;
constexpr int RUSSIAN = 5;
constexpr int HEBREW = 6;
constexpr int GREEK = 7;
constexpr int ROMANIAN = 8;
constexpr int PORTUGUESE = 9;
constexpr int POLISH = 10;
constexpr float HALF_WIDTH = 400;
// A caption squeezed into its button below this share of its size is too
// small to read.
constexpr float SMALLEST_CAPTION_SCALE = 0.6f;

// The menus and a story line drawn with each translated language's own
// fonts, as a player who runs the game in it sees them. With
// KESTROV_CAPTURE_DIR set, every picture is kept for a person to look at.
class LanguageScreensGlTest : public GlScreenTest<CutsceneTest>, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The fonts of the language's code page are the ones the loader reads.
        engine->singleLanguage = GetParam();
        GlScreenTest<CutsceneTest>::SetUp();
    }

    static std::string pictureName(const std::string& screen)
    {
        return wideToUtf8(OXA->language->getText(TextId::LANGUAGEISOCODE)) + "-" + screen;
    }
};

// A caption beside or above its frame runs off the screen when the words are
// too long for the place the layout gives them; one inside its button is
// squeezed to fit, and a long one becomes too small to read.
void expectCaptionsOnScreen(Context& screen, const char* name)
{
    for (BasicLink* child = screen.firstChild; child; child = child->next) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || item->caption.empty() || !item->font)
            continue;
        float width = 0;
        float height = 0;
        item->font->measureText(width, height, false, nullptr, 0, item->caption);
        width *= item->scale.x;
        const float x = item->position.x;
        const float half = item->frameWidth() / 2;
        float left = x - width / 2;
        float right = x + width / 2;
        if (item->captionLocation == MenuItem::CAPTION_LEFT) {
            left = x - half - width;
            right = x - half;
        } else if (item->captionLocation == MenuItem::CAPTION_RIGHT) {
            left = x + half;
            right = x + half + width;
        } else if (item->captionLocation == MenuItem::CAPTION_INSIDE) {
            EXPECT_GE(item->fitTextScale(item->caption), SMALLEST_CAPTION_SCALE) << name << ": " << wideToUtf8(item->caption);
            continue;
        }
        EXPECT_GE(left, -HALF_WIDTH) << name << ": " << wideToUtf8(item->caption);
        EXPECT_LE(right, HALF_WIDTH) << name << ": " << wideToUtf8(item->caption);
    }
}

TEST_P(LanguageScreensGlTest, TheMenusKeepEveryCaptionOnTheScreen)
{
    ASSERT_EQ(OXA->language->getCurrentLanguage(), GetParam());
    const struct {
        const char* name;
        std::function<Context*()> make;
    } pages[] = {
        {"main-menu", [] { return new ContextMain; }},
        {"options", [] { return new ContextOptions; }},
        {"gameplay", [] { return new ContextGameplayOptions; }},
        {"graphics", [] { return new ContextGraphicsOptions; }},
        {"sound", [] { return new ContextSoundOptions; }},
        {"advanced-video", [] { return new ContextAdvancedVideoOptions; }},
        {"controls-device", [] { return new ContextControlsDevice; }},
        {"controls-keyboard", [] { return new ContextKeyboardControls(0); }},
        {"start-game", [] { return new ContextStartGame; }},
        {"game-settings", [] { return new ContextGameSettings(NetHost::GAME_INTERNET, false); }},
        {"network-wizard", [] { return new ContextNetworkWizard1; }},
        {"career", [] { return new ContextCareerMenu; }},
        {"medal-details", [] { return new ContextMedalDetails; }},
    };
    for (const auto& page : pages) {
        Context& screen = show(page.make());
        step(30);
        keep(draw(screens()), pictureName(page.name).c_str());
        expectCaptionsOnScreen(screen, page.name);
        screen.bFinished = true;
        step(2);
    }
}

TEST_P(LanguageScreensGlTest, AStoryBubbleHoldsItsTextInsideItsFrame)
{
    for (TextId id : {TextId::BUBBLECRABA, TextId::CUTSCENESUPERNOVA11, TextId::CUTSCENEENTERBLACKHOLE24}) {
        const std::string picture = pictureName("bubble-") + wideToUtf8(TEXT_IDENTIFIERS[int(id)]);
        SCOPED_TRACE(picture);
        auto& scene = play(new CutsceneScene);
        auto* ship = new CutsceneHeroShip;
        scene.stage->addChild(ship);
        scene.firstActor = ship;
        ship->position.x = scene.camera->getViewRect(0).left + 150;
        scene.sayFirst(false, OXA->language->getText(id), 10.0);
        step(30);
        const auto& bubble = static_cast<const SpeechBubble&>(*ship->bubble.target);
        keep(draw(screens()), picture.c_str());
        EXPECT_LE(bubble.textBlock->width, bubble.frameWidth) << "no word runs out of the frame";
        EXPECT_LE(ship->position.x + bubble.position.x + bubble.frameWidth,
                  scene.camera->getViewRect(0).right - CutsceneScene::BUBBLE_MARGIN + 1);
        scene.bFinished = true;
        step();
    }
}

INSTANTIATE_TEST_SUITE_P(TranslatedLanguages, LanguageScreensGlTest,
                         ::testing::Values(ITALIAN, SPANISH, RUSSIAN, HEBREW, GREEK, ROMANIAN, PORTUGUESE, POLISH));

}  // namespace
