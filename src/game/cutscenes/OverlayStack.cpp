/*
 * Turns a stack id into a list of cutscenes and plays them one by one. The id reaches each peer by
 * remote call or replication; a client then builds all the scenes at once from constant tables and
 * covers the screen. From there the tick drives everything: it drops a finished or skipped head
 * scene, enters the next one, uncovers the screen and runs it, and reports itself finished once
 * the list is empty. The id must be set before the scenes are built, because building reads it.
 */
#include "game/cutscenes/OverlayStack.h"

#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaInput.h"
#include "engine/media/SoundStream.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/records/GameConfiguration.h"
#include "game/core/PlayerInput.h"
#include "game/records/Global.h"
#include "game/cutscenes/CutsceneBurgerHQ.h"
#include "game/cutscenes/CutsceneEggCity.h"
#include "game/cutscenes/CutsceneEnterBlackHole.h"
#include "game/cutscenes/CutsceneExitBlackHole.h"
#include "game/cutscenes/CutsceneIntro1.h"
#include "game/cutscenes/CutsceneIntro2.h"
#include "game/cutscenes/CutsceneIntro3.h"
#include "game/cutscenes/CutsceneIntro4.h"
#include "game/cutscenes/CutsceneIntro5.h"
#include "game/cutscenes/CutsceneIntro6.h"
#include "game/cutscenes/CutsceneMilkyWay.h"
#include "game/cutscenes/CutscenePortalRun.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneReturnToGromletGalaxy.h"
#include "game/cutscenes/CutsceneSolarSystem.h"
#include "game/cutscenes/CutsceneSpaceBurger.h"
#include "game/cutscenes/CutsceneSplitUp.h"
#include "game/cutscenes/CutsceneSupernova.h"
#include "game/cutscenes/CutsceneWingman.h"
#include "game/cutscenes/CutsceneWorldMap.h"
#include "game/cutscenes/CutsceneZadIzavLeaves.h"

#include <array>

OXA_REGISTER_CLASS_ID(OverlayStack, 0x02613118, ContextOverlay);
OXA_REGISTER_RPC(OverlayStack, local_setStackId, 0xe78c9a80);

namespace {

// A story scene by its name, or a leg of the galaxy map.
struct StackScene {
    // Null marks a map leg, and only then do the other fields count.
    const char16_t* story;
    int stop;
    bool bTumbling;
    bool bMusic;
};

constexpr StackScene story(const char16_t* name)
{
    return {name, 0, false, false};
}

constexpr StackScene leg(int stop, bool bTumbling, bool bMusic)
{
    return {nullptr, stop, bTumbling, bMusic};
}

// Slots past count are zeroed and would read as a map leg from stop 0, so a loop over the scenes
// has to end at count.
struct Stack {
    std::array<StackScene, 6> scenes;
    size_t count;
};

constexpr bool TUMBLING = true;
constexpr bool MUSIC = true;

// A leg without music keeps what the scene before it started.
constexpr std::array<Stack, OverlayStack::LAST_STACK> STACKS = {{
    {{story(u"CutsceneIntro1"), story(u"CutsceneIntro2"), story(u"CutsceneIntro3"), story(u"CutsceneIntro4"),
      story(u"CutsceneIntro5"), story(u"CutsceneIntro6")},
     6},
    {{leg(0, false, MUSIC), story(u"CutsceneWingman")}, 2},
    {{leg(1, false, MUSIC), story(u"CutsceneSplitUp")}, 2},
    {{story(u"CutsceneZadIzavLeaves"), leg(2, false, !MUSIC)}, 2},
    {{leg(3, false, MUSIC), story(u"CutsceneSpaceBurger")}, 2},
    {{leg(4, false, MUSIC), story(u"CutsceneEggCity")}, 2},
    {{story(u"CutsceneEnterBlackHole"), leg(5, TUMBLING, !MUSIC), story(u"CutsceneExitBlackHole")}, 3},
    {{story(u"CutsceneVexlingEnd"), leg(6, TUMBLING, !MUSIC), story(u"CutsceneSupernova")}, 3},
    {{story(u"CutsceneSupernovaEnd"), leg(7, TUMBLING, MUSIC), story(u"CutsceneReturnToGromletGalaxy")}, 3},
    {{story(u"CutsceneBurgerHQIntro"), leg(8, TUMBLING, !MUSIC), story(u"CutsceneBurgerHQ")}, 3},
    {{story(u"CutsceneMilkyWayIntro"), leg(9, TUMBLING, !MUSIC), story(u"CutsceneMilkyWay")}, 3},
    {{leg(10, false, MUSIC), story(u"CutsceneSolarSystem")}, 2},
}};

constexpr double MUSIC_FADE_SECONDS = 1.0;

// Gives every scene class a function of the same signature, so that STORIES can hold them all and
// a scene is constructed only when it is asked for.
template <class Scene>
CutsceneScene* makeStory()
{
    return new Scene;
}

struct StoryScene {
    std::u16string_view name;
    CutsceneScene* (*make)();
};

// Every story scene of the stacks, by name.
constexpr std::array STORIES = {
    StoryScene{u"CutsceneIntro1", makeStory<CutsceneIntro1>},
    StoryScene{u"CutsceneIntro2", makeStory<CutsceneIntro2>},
    StoryScene{u"CutsceneIntro3", makeStory<CutsceneIntro3>},
    StoryScene{u"CutsceneIntro4", makeStory<CutsceneIntro4>},
    StoryScene{u"CutsceneIntro5", makeStory<CutsceneIntro5>},
    StoryScene{u"CutsceneIntro6", makeStory<CutsceneIntro6>},
    StoryScene{u"CutsceneWingman", makeStory<CutsceneWingman>},
    StoryScene{u"CutsceneSplitUp", makeStory<CutsceneSplitUp>},
    StoryScene{u"CutsceneZadIzavLeaves", makeStory<CutsceneZadIzavLeaves>},
    StoryScene{u"CutsceneSpaceBurger", makeStory<CutsceneSpaceBurger>},
    StoryScene{u"CutsceneEggCity", makeStory<CutsceneEggCity>},
    StoryScene{u"CutsceneEnterBlackHole", makeStory<CutsceneEnterBlackHole>},
    StoryScene{u"CutsceneExitBlackHole", makeStory<CutsceneExitBlackHole>},
    StoryScene{u"CutsceneVexlingEnd", makeStory<CutsceneVexlingEnd>},
    StoryScene{u"CutsceneSupernova", makeStory<CutsceneSupernova>},
    StoryScene{u"CutsceneSupernovaEnd", makeStory<CutsceneSupernovaEnd>},
    StoryScene{u"CutsceneBurgerHQIntro", makeStory<CutsceneBurgerHQIntro>},
    StoryScene{u"CutsceneMilkyWayIntro", makeStory<CutsceneMilkyWayIntro>},
    StoryScene{u"CutsceneReturnToGromletGalaxy", makeStory<CutsceneReturnToGromletGalaxy>},
    StoryScene{u"CutsceneBurgerHQ", makeStory<CutsceneBurgerHQ>},
    StoryScene{u"CutsceneMilkyWay", makeStory<CutsceneMilkyWay>},
    StoryScene{u"CutsceneSolarSystem", makeStory<CutsceneSolarSystem>},
};

// Compares the names as text. The compiler does not check that a name used in STACKS is listed in
// STORIES, so a new scene needs an entry in both, or this ends in the fatal error when its stack
// is built.
CutsceneScene* makeStoryScene(std::u16string_view name)
{
    for (const StoryScene& story : STORIES) {
        if (story.name == name)
            return story.make();
    }
    OXA_FATAL(u"No story scene '%s'.", std::u16string(name));
}

CutsceneScene* makeScene(const StackScene& entry)
{
    if (entry.story)
        return makeStoryScene(entry.story);
    // Null tells the map to leave the current music alone, as in stack 4, where the leg carries on
    // the theme of the scene before it.
    auto* music = entry.bMusic ? static_cast<SoundStream*>(cutscene::findResource(u"musicTheme")) : nullptr;
    return new CutsceneWorldMap(entry.stop, entry.bTumbling, music);
}

bool wasReleased(const OxaInput& input, int32_t code)
{
    // Codes of 0 and below count as unbound, and the upper limit keeps the lookup within the known
    // input codes.
    return code > 0 && code < OxaInput::INPUT_CODE_COUNT && input.wasKeyReleased(code);
}

// The order matters: the overlay is registered before it makes remote calls, and the id goes out
// before netPostReplicate, which builds the scenes from it.
ContextOverlay* openStack(int32_t stackId)
{
    auto* story = new OverlayStack;
    GameController::registerNew(story);
    story->rpc_local_setStackId(stackId);
    story->rpc_local_netPostReplicate();
    story->rpc_local_netPostInitialState();
    return story;
}

// Exists for its side effect: the initializer stores openStack in the hook and then yields true.
// The function is local to this unit, so the pointer is how GameController reaches it.
[[maybe_unused]] const bool storyOpenerSet = (GameController::storyOpener = &openStack, true);

}  // namespace

OverlayStack::OverlayStack()
{
    bKeyboardNavigation = false;
}

OverlayStack::~OverlayStack() = default;

void OverlayStack::netSerializeContents(Packet& packet)
{
    ContextOverlay::netSerializeContents(packet);
    // Written after the base's fields; both ends must keep this order to read the same values.
    packet.doInt(stackId);
}

void OverlayStack::local_setStackId(int32_t id)
{
    stackId = id;
}

void OverlayStack::netPostReplicate()
{
    if (THEROLE->isServer())
        return;
    buildScenes();
    // Value and target are both set to full cover, so nothing shows until tickContents enters the
    // first scene and sets the target to 0.
    if (ScreenFader* fader = CutsceneScene::screenFader()) {
        fader->fadeValue = 1;
        fader->fadeTarget = 1;
    }
}

// A stack id that no stack has came from outside: the overlay plays
// nothing, and so asks to be closed.
void OverlayStack::buildScenes()
{
    // The remote call is declared with this same check, but an id that came through
    // netSerializeContents has not passed it, so it is tested again before it becomes an index.
    if (!isValidStackId(stackId)) {
        oxaLog(u"OverlayStack::netPostReplicate", u"Unknown overlay stack %d: the overlay closes.", stackId);
        return;
    }
    // A valid id without an entry in STACKS, so it has to return before the lookup.
    if (stackId == ENDING_STACK)
        return;
    // The table starts at FIRST_STACK: with ids from 1, stack 2 reads entry 1, the leg from stop 0
    // followed by the wingman scene.
    const Stack& stack = STACKS[size_t(stackId - FIRST_STACK)];
    for (size_t i = 0; i < stack.count; ++i)
        scenes.addChild(makeScene(stack.scenes[i]));
}

// The cast holds because buildScenes adds nothing but cutscenes to the list; an empty list gives
// null.
CutsceneScene* OverlayStack::headScene() const
{
    return static_cast<CutsceneScene*>(scenes.firstChild);
}

bool OverlayStack::wasSkipReleased()
{
    OxaInput* input = OXA_MEDIA->input.get();
    if (!input)
        return false;
    if (input->anyContactReleased())
        return true;
    const GameConfigurationFields& settings = playerSettings();
    for (int player = 0; player < GameConfigurationFields::PLAYERS; ++player) {
        if (wasReleased(*input, settings.keyBindings[GameConfigurationFields::PRIMARY_FIRE][size_t(player)])
            || wasReleased(*input, settings.padBindings[GameConfigurationFields::PAD_PRIMARY_FIRE][size_t(player)]))
            return true;
    }
    return false;
}

// Only the head scene runs its clock; a scene that comes to the head is
// entered and fades in from whatever cover the one before left.
void OverlayStack::tickContents(double time, double dt)
{
    ContextOverlay::tickContents(time, dt);
    if (CutsceneScene* head = headScene()) {
        // With the chat open, a released fire key may belong to the typing, so it does not skip.
        if (!isChatOpen() && wasSkipReleased())
            head->bFinished = true;
        if (head->bFinished) {
            // The scene is left while still in the list, then unlinked, and deleted last. At most
            // one scene goes per tick, so one release cannot skip two.
            head->leave(true);
            scenes.removeChild(head);
            delete head;
        }
    }
    CutsceneScene* head = headScene();
    if (!head) {
        // Reached when the last scene is gone, and on the first tick of a stack that never had
        // any, such as the ending stack.
        bFinished = true;
        return;
    }
    // After a removal currentScene still holds the deleted scene's address, so it may be compared
    // but not dereferenced.
    if (head != currentScene) {
        head->enter(true);
        if (ScreenFader* fader = CutsceneScene::screenFader())
            fader->fadeTarget = 0;
    }
    // A scene that finishes in this call remains the head, and is drawn once more, until the next
    // tick removes it.
    head->tick(time, dt);
    currentScene = head;
}

void OverlayStack::drawContents()
{
    ContextOverlay::drawContents();
    if (CutsceneScene* head = headScene())
        head->render();
}

void OverlayStack::leave(bool bLeaveFinished)
{
    ContextOverlay::leave(bLeaveFinished);
    // A head is still there when the overlay is closed before its scenes have run out; it gets the
    // same leave call as a scene that played to its end.
    if (CutsceneScene* head = headScene())
        head->leave(true);
    OxaAudio* audio = OXA_MEDIA->audio.get();
    if (audio && audio->currentMusic) {
        // The stream gets one second to fade out, while the audio forgets it at once as the
        // current music.
        audio->currentMusic->setVolume(0, MUSIC_FADE_SECONDS);
        audio->currentMusic = nullptr;
    }
}
