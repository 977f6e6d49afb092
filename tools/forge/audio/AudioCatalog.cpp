/*
 * Builds the tables that tie each of the game's sounds to its file, the event it belongs to and
 * the function that makes its samples. Small helpers fill in the entries, one function lists them
 * all, and two accessors build their table on first use and then hand out the same one. Nothing is
 * synthesised here: an entry stores its recipe, and the samples come into being when a caller runs
 * it. The group table refers to catalogue entries by name alone, so the two tables have to be
 * changed together.
 */
#include "AudioCatalog.h"

#include "Music.h"
#include "SoundRecipes.h"

namespace forge::audio {

namespace {

// Makes the entry for a one-shot effect. The recipe's type is a template parameter so that a plain
// function such as silence and a lambda such as the one for explosionMetal(1) can both be passed;
// a function name turns into a pointer because the parameter is taken by value. The recipe must be
// callable without arguments and give one Samples, so variants that need a number or a switch are
// wrapped in a lambda at the call.
template <typename Recipe>
AudioEntry sound(const char* name, const char* file, const char* role, Recipe recipe)
{
    // The values go in by position, and the two flags stand side by side: first loop, then
    // inLoaderTable. Swapping them would still compile, and would mark each effect as looping and
    // leave it out of the loader table. The lambda wraps the single channel in a vector of one, so
    // that effects and streams can share one kind of recipe member. It captures the recipe by
    // value because it runs long after this call has returned; a captured reference would dangle
    // by then.
    return {name, file, AudioKind::Sound, false, true, role, [recipe] { return std::vector<Samples>{recipe()}; }};
}

// Takes the same arguments as sound, so an effect is switched between one-shot and looping by
// changing the helper's name in the table. It suits sounds that last as long as a state does, such
// as an engine, a beam or a burning flame, where the event has no fixed length.
template <typename Recipe>
AudioEntry loopSound(const char* name, const char* file, const char* role, Recipe recipe)
{
    // Starts from sound so that the wrapping of the recipe and the other defaults are kept in one
    // place; a change there reaches the looping effects as well.
    AudioEntry entry = sound(name, file, role, recipe);
    // This is a mark on the entry and does nothing to the samples. A recipe passed here has to
    // make audio whose end runs on into its start by itself, or the join will be heard at each
    // repeat.
    entry.loop = true;
    return entry;
}

// Makes the entry for a piece of music or a jingle. Looping is a parameter here and not a second
// helper, since both kinds occur: the boss music repeats, while the game-over jingle plays once.
// The recipe gives a Stereo directly, so it is stored without the wrapping that sound needs. The
// fixed std::function parameter accepts both plain functions such as music::theme and lambdas such
// as the one that calls music::inGame(1).
AudioEntry stream(const char* name, const char* file, bool loop, const char* role, std::function<music::Stereo()> recipe)
{
    // The parameter is this function's own copy, so it can be moved into the entry and spares a
    // second copy of the callable. The same order of values applies as in sound, with the caller's
    // loop flag in the fourth place.
    return {name, file, AudioKind::Stream, loop, true, role, std::move(recipe)};
}

// Wraps the result of another helper and changes one flag. It works on its own copy and returns
// it, so the kind, the loop flag and the recipe pass through: musicWin is still a looping stream
// after it.
AudioEntry unlisted(AudioEntry entry)
{
    // The entry stays in the catalogue. Code that walks the catalogue for the loader's sake has to
    // test this flag, while code that wants every sound can ignore it.
    entry.inLoaderTable = false;
    return entry;
}

// Lists the whole catalogue: streams first, then effects, then the four entries kept out of the
// loader table. Do not derive a name from a file or a number from a name. The entry eggBreakSound
// writes sfx/eggSplat.ogg, while eggSplat has another file; eatLarge1 uses the file with eating4
// in its name; and beam2b runs beam(3), beam3 runs beam(4). Parentheses and commas in a path are
// part of the file name. Each new line needs a name of its own, as the groups find their members
// by it.
std::vector<AudioEntry> buildCatalog()
{
    using namespace sfx;
    // Two entries share this path and the same recipe, musicMenu and musicTheme, so a path does
    // not identify an entry, and a caller that goes entry by entry meets this file twice. The
    // variable has the same name as the namespace of the music recipes. That works because a name
    // in front of :: is looked up among namespaces and types only, so music::theme still finds the
    // function while a bare music means this string.
    const char* music = "sfx/music/QZ5Theme.ogg";
    // Where one recipe function serves several entries, the lambda fixes its argument. For the
    // switches, true stands for the damaged engine, the heavy glass, the beam that hits, the gun
    // that spins up and the portal that opens. Entries with the role "Member of ..." belong to a
    // group, and the event that plays them is described in soundGroups. A vector copies its
    // elements out of a braced list, so a recipe must be copyable; one that captures a move-only
    // object would not compile.
    return {
        stream("musicMenu", music, true, "Music of the menus, started while the game loads.", music::theme),
        stream("musicTheme", music, true, "The theme in the game's last star system and the cutscenes.", music::theme),
        stream("musicBossFight", "sfx/music/QZ5Boss.ogg", true, "Boss waves.", music::bossFight),
        stream("musicEggCannon", "sfx/music/QZ5EggCannon.ogg", true, "The egg cannon's boss wave.", music::eggCannon),
        stream("musicGame1", "sfx/music/QZ5Ingame1.ogg", true, "Star systems 0, 4 and 8.", [] { return music::inGame(1); }),
        stream("musicGame2", "sfx/music/QZ5Ingame2.ogg", true, "Star systems 1, 5 and 9.", [] { return music::inGame(2); }),
        stream("musicGame3", "sfx/music/QZ5Ingame3.ogg", true, "Star systems 2 and 10.", [] { return music::inGame(3); }),
        stream("soundMinorWin", "sfx/music/QZ5MinorWin.ogg", false, "A star system, or the whole game, is cleared.",
               music::minorWin),
        stream("soundMinorWinFail", "sfx/music/QZ5MinorWinFail.ogg", false,
               "A boss escapes with a taunt (\"Easy as gromlet pie!\").", music::minorWinFail),
        stream("soundGameOver", "sfx/music/QZ5GameOver.ogg", false, "Every player has run out of lives.", music::gameOver),
        stream("soundSuspense", "sfx/music/QZ5Suspense.ogg", false, "The egg cannon is hit hard, and in its cutscene.",
               music::suspense),

        sound("silence", "sfx/silence.ogg", "Registered with the others; played by no event.", silence),
        sound("mouseClick", "sfx/clickXP.ogg", "A menu widget or button is activated.", mouseClick),
        sound("pop", "sfx/pop.ogg", "A message box or player dialog opens; small things pop out of sight.", pop),
        sound("explosionMissile", "sfx/(missileexplosion).ogg", "A missile or super-mine bomb explodes.", explosionMissile),
        sound("explosionBoss", "sfx/(bossexplosion).ogg", "A boss is destroyed; big cutscene blasts.", explosionBoss),
        sound("explosionMedium", "sfx/(mediumExplosion).ogg", "A mid-sized enemy or barrier is destroyed.", explosionMedium),
        sound("explosionSmall", "sfx/(smallExplosion).ogg", "A shot hits a boss without killing it.", explosionSmall),
        sound("explosionFeathers", "sfx/explosionFeathers.ogg", "A chicken boss bursts into feathers.", explosionFeathers),
        sound("explosionPlayer", "sfx/explosionPlayer.ogg", "A player's ship is destroyed.", explosionPlayer),
        sound("explosionGlass", "sfx/explosionGlass.ogg", "A boss's glass stage shatters.", explosionGlass),
        sound("explosionVexling", "sfx/explosionVexling.ogg", "A vexling alien or chunk is destroyed.", explosionVexling),
        sound("explosionMetalLarge", "sfx/explosionMetalLarge.ogg", "A large metal enemy, a boss or the egg cannon blows up.",
              explosionMetalLarge),
        sound("explosionMetal1", "sfx/explosionMetal1.ogg", "Member of explosionMetals.", [] { return explosionMetal(1); }),
        sound("explosionMetal2", "sfx/explosionMetal2.ogg", "Member of explosionMetals.", [] { return explosionMetal(2); }),
        sound("glassShatterLight", "sfx/glassShatterLight.ogg", "An astronaut's helmet or a saucer's dome breaks.",
              [] { return glassShatter(false); }),
        sound("glassShatterHeavy", "sfx/glassShatterHeavy.ogg", "A boss's glass breaks at a damage stage.",
              [] { return glassShatter(true); }),
        sound("featherImpact", "sfx/featherImpact.ogg", "A flying feather hits something.", featherImpact),
        sound("gromletPluck1", "sfx/gromlet1b1(pluck).ogg", "Member of gromletPlucks.", [] { return gromletPluck(1); }),
        sound("gromletPluck2", "sfx/gromlet1b2(pluck).ogg", "Member of gromletPlucks.", [] { return gromletPluck(2); }),
        sound("gromletPluck3", "sfx/gromlet2a1(pluck).ogg", "Member of gromletPlucks.", [] { return gromletPluck(3); }),
        sound("gromletPluck4", "sfx/gromlet3b1(pluck).ogg", "Member of gromletPlucks.", [] { return gromletPluck(4); }),
        sound("gromletPluck5", "sfx/gromlet3b2(pluck).ogg", "Member of gromletPlucks.", [] { return gromletPluck(5); }),
        sound("gromletPluck6", "sfx/gromlet5b(pluck).ogg", "Member of gromletPlucks.", [] { return gromletPluck(6); }),
        sound("gromletDie1", "sfx/gromlet1a(die).ogg", "Member of gromletDies.", [] { return gromletDie(1); }),
        sound("gromletDie2", "sfx/gromlet2b(die).ogg", "Member of gromletDies.", [] { return gromletDie(2); }),
        sound("gromletDie3", "sfx/gromlet3a(die).ogg", "Member of gromletDies.", [] { return gromletDie(3); }),
        sound("gromletDie4", "sfx/gromlet4a(die).ogg", "Member of gromletDies.", [] { return gromletDie(4); }),
        sound("gromletDie5", "sfx/gromlet4b(die).ogg", "Member of gromletDies.", [] { return gromletDie(5); }),
        sound("gromletDie6", "sfx/gromlet5a(die).ogg", "Member of gromletDies.", [] { return gromletDie(6); }),
        sound("chickDie1", "sfx/chickDie1.ogg", "Member of chickDies.", [] { return chickDie(1); }),
        sound("chickDie2", "sfx/chickDie2.ogg", "Member of chickDies.", [] { return chickDie(2); }),
        sound("chickDie3", "sfx/chickDie3.ogg", "Member of chickDies.", [] { return chickDie(3); }),
        sound("chickDie4", "sfx/chickDie4.ogg", "Member of chickDies.", [] { return chickDie(4); }),
        sound("chickDie5", "sfx/chickDie5.ogg", "Member of chickDies.", [] { return chickDie(5); }),
        sound("chickDie6", "sfx/chickDie6.ogg", "Member of chickDies.", [] { return chickDie(6); }),
        sound("chickBossCry", "sfx/(chickbossCry).ogg", "The chicken boss screeches as its fight begins.", chickBossCry),
        sound("chickBossDie", "sfx/(chickbossDie).ogg", "A chicken boss's death cry.", chickBossDie),
        sound("ricochet1", "sfx/(ricochet1).ogg", "Member of ricochets.", [] { return ricochet(1); }),
        sound("ricochet2", "sfx/(ricochet2).ogg", "Member of ricochets.", [] { return ricochet(2); }),
        sound("ricochet3", "sfx/(ricochet3).ogg", "Member of ricochets.", [] { return ricochet(3); }),
        sound("rock1", "sfx/(rock1).ogg", "Member of rocks.", [] { return rock(1); }),
        sound("rock2", "sfx/(rock2).ogg", "Member of rocks.", [] { return rock(2); }),
        sound("rock3", "sfx/(rock3).ogg", "Member of rocks.", [] { return rock(3); }),
        sound("rock4", "sfx/(rock4).ogg", "Member of rocks.", [] { return rock(4); }),
        sound("yolkCrack1", "sfx/(yolkcrack1).ogg", "Member of yolkCracks.", [] { return yolkCrack(1); }),
        sound("yolkCrack2", "sfx/(yolkcrack2).ogg", "Member of yolkCracks.", [] { return yolkCrack(2); }),
        sound("yolkCrack3", "sfx/(yolkcrack3).ogg", "Member of yolkCracks.", [] { return yolkCrack(3); }),
        sound("impactMetal1", "sfx/impactMetal1.ogg", "A shot strikes heavy metal armour.", impactMetal1),
        sound("impactMetal21", "sfx/impactMetal2a.ogg", "Member of impactMetal2s.", [] { return impactMetal2(1); }),
        sound("impactMetal22", "sfx/impactMetal2b.ogg", "Member of impactMetal2s.", [] { return impactMetal2(2); }),
        sound("impactMetal23", "sfx/impactMetal2c.ogg", "Member of impactMetal2s.", [] { return impactMetal2(3); }),
        sound("impactMetal24", "sfx/impactMetal2d.ogg", "Member of impactMetal2s.", [] { return impactMetal2(4); }),
        sound("impactIron1", "sfx/impactIron1.ogg", "Member of impactIrons.", [] { return impactIron(1); }),
        sound("impactIron2", "sfx/impactIron2.ogg", "Member of impactIrons.", [] { return impactIron(2); }),
        sound("impactIron3", "sfx/impactIron3.ogg", "Member of impactIrons.", [] { return impactIron(3); }),
        sound("eatSmall1", "sfx/(eating1).ogg", "Member of eatSmalls.", [] { return eatSmall(1); }),
        sound("eatSmall2", "sfx/(eating2).ogg", "Member of eatSmalls.", [] { return eatSmall(2); }),
        sound("eatSmall3", "sfx/(eating3).ogg", "Member of eatSmalls.", [] { return eatSmall(3); }),
        sound("eatLarge1", "sfx/(eating4).ogg", "Member of eatLarges.", [] { return eatLarge(1); }),
        sound("eatLarge2", "sfx/(eating5).ogg", "Member of eatLarges.", [] { return eatLarge(2); }),
        sound("eatHuge", "sfx/foodEatHuge.ogg", "A player collects the biggest kinds of food.", eatHuge),
        sound("eggShellCrack", "sfx/eggshellCrack.ogg", "An egg shell is damaged.", eggShellCrack),
        sound("eggShellBreak", "sfx/eggshellBreak.ogg", "An egg shell or a boss's shell chip breaks away.", eggShellBreak),
        sound("bubblePop", "sfx/bubblePop.ogg", "A bubble shield pops.", bubblePop),
        sound("bubbleGlop", "sfx/(bubble).ogg", "A shot wobbles a bubble shield.", bubbleGlop),
        sound("eggDrop", "sfx/(eggdrop).ogg", "A gromlet or enemy drops an egg.", eggDrop),
        sound("eggBreakSound", "sfx/eggSplat.ogg", "A dropped egg hits and breaks.", eggBreak),
        sound("droppingsSound", "sfx/droppings.ogg", "A chicken lets a dropping fall.", droppings),
        sound("eggSplat", "sfx/(eggsplat,dopplered).ogg", "An egg splats past the camera in a cutscene.", eggSplat),
        loopSound("engineUfo", "sfx/(ufoEngine).ogg", "A flying saucer's engine hum.", [] { return engineUfo(false); }),
        loopSound("engineUfoDamaged", "sfx/engineUfoDamaged.ogg", "A damaged saucer's faltering hum.",
                  [] { return engineUfo(true); }),
        sound("engineSputter", "sfx/engineSputter.ogg", "A saucer's engine is hit and coughs.", engineSputter),
        loopSound("engineChef", "sfx/engineChef.ogg", "The chef boss's engine, while it fights.", engineChef),
        loopSound("engineCrab", "sfx/engineCrab.ogg", "The crab boss's machinery, while it fights.", engineCrab),
        loopSound("beam1", "sfx/beam1.ogg", "A gold taper beam (the crab's laser) burns.", [] { return beam(1); }),
        loopSound("beam2a", "sfx/beam2a.ogg", "A blue taper beam (a saucer alien's) burns.", [] { return beam(2); }),
        loopSound("beam2b", "sfx/beam2b.ogg", "A broad electric arc burns.", [] { return beam(3); }),
        loopSound("beam3", "sfx/beam3.ogg", "An electro or ring beam of a boss burns.", [] { return beam(4); }),
        sound("zap2", "sfx/(zap2).ogg", "A boss fires a bolt from the side.", [] { return zap(2); }),
        sound("zap3", "sfx/(zap3).ogg", "An enemy or droid fires a bolt.", [] { return zap(3); }),
        sound("zap4", "sfx/zap4.ogg", "A barrier or enemy fires a fan of shots.", [] { return zap(4); }),
        sound("zap5", "sfx/zap5.ogg", "A boss fires a fan of four shots.", [] { return zap(5); }),
        sound("zap6", "sfx/zap6.ogg", "A boss fires a bolt series.", [] { return zap(6); }),
        sound("zap8", "sfx/(buglezap).ogg", "An astronaut or enemy fires a burst.", [] { return zap(8); }),
        sound("zapVexling", "sfx/zapVexling.ogg", "A vexling fires.", zapVexling),
        sound("chargeWarning", "sfx/chargeWarning.ogg", "A boss charges an attack; warning beams appear.", chargeWarning),
        sound("electricSpark1", "sfx/electricSpark.ogg", "An electric fence dies while its beam is on.",
              [] { return electricSpark(1); }),
        sound("electricSpark2", "sfx/electricSpark2.ogg", "An electric arc strikes.", [] { return electricSpark(2); }),
        sound("rubberSqueak1", "sfx/rubberSqueak1.ogg", "A rubber chicken boss bobs (first squeak).",
              [] { return rubberSqueak(1); }),
        sound("rubberSqueak2", "sfx/rubberSqueak2.ogg", "A rubber chicken boss bobs (second squeak).",
              [] { return rubberSqueak(2); }),
        sound("footballKick", "sfx/footballKick.ogg", "A football is kicked to a teammate.", footballKick),
        sound("swish", "sfx/swish.ogg", "A boss's tentacle or arm swings.", swish),
        sound("machinegunSound", "sfx/machinegunFire.ogg", "The machine gun fires.", machinegun),
        sound("gatlingSound", "sfx/(gatling).ogg", "The gatling gun fires.", gatling),
        sound("bulletZadIzavSound", "sfx/bulletZadIzav.ogg", "The machine gun fires from the Zadizav ship.", bulletZadIzav),
        sound("defaultWeaponSound", "sfx/(defaultweapon).ogg", "The ion gun, the ship's first weapon, fires.", defaultWeapon),
        sound("greenWeaponSound", "sfx/(greenWeaponSound).ogg", "The neutron gun fires.", greenWeapon),
        sound("laserWeaponSound", "sfx/(laser).ogg", "The laser fires.", laserWeapon),
        sound("forkWeaponSound", "sfx/(sword).ogg", "The fork weapon fires.", forkWeapon),
        sound("swarmWeaponSound", "sfx/swarmLaunch.ogg", "The swarm launcher fires.", swarmWeapon),
        sound("switchWeaponSound", "sfx/(robot).ogg", "A gift switches the player's weapon.", switchWeapon),
        sound("powerupWeaponSound", "sfx/(weaponPowerup).ogg", "An atom raises the weapon's power.", powerupWeapon),
        loopSound("lightningMiss", "sfx/(lightningMiss).ogg", "The lightning beam burns without a target.",
                  [] { return lightning(false); }),
        loopSound("lightningHit", "sfx/lightningHit.ogg", "The lightning beam burns into a target.", [] { return lightning(true); }),
        loopSound("plasmaMiss", "sfx/(plasmaMiss).ogg", "The plasma beam or a fence's beam burns; a portal hums.",
                  [] { return plasma(false); }),
        loopSound("plasmaHit", "sfx/(plasmaHit).ogg", "The plasma beam burns into a target.", [] { return plasma(true); }),
        loopSound("crazyBeamMiss", "sfx/crazyBeamMiss.ogg", "The crazy beam burns without a target.",
                  [] { return crazyBeam(false); }),
        loopSound("crazyBeamHit", "sfx/crazyBeamHit.ogg", "The crazy beam burns into a target.", [] { return crazyBeam(true); }),
        sound("satelliteInstall", "sfx/satellite-install.ogg", "A satellite docks onto a ship.", satelliteInstall),
        sound("satelliteMicrogunSpinUp", "sfx/satellite-microgun-spinup.ogg", "The microgun satellite spins up.",
              [] { return microgunSpin(true); }),
        sound("satelliteMicrogunSpinDown", "sfx/satellite-microgun-spindown.ogg", "The microgun satellite stops firing.",
              [] { return microgunSpin(false); }),
        loopSound("satelliteMicrogunFireLoop", "sfx/satellite-microgun-fireloop.ogg", "The microgun satellite fires.",
                  microgunFireLoop),
        sound("satelliteRocketFire", "sfx/satellite-rocket-fire.ogg", "The rocket satellite fires.", rocketFire),
        sound("satelliteFlamethrowerFire", "sfx/satellite-flamethrower-fire.ogg", "The flamethrower satellite ignites.",
              flamethrowerFire),
        loopSound("satelliteFlamethrowerFireLoop", "sfx/satellite-flamethrower-fireloop.ogg",
                  "The flamethrower satellite burns.", flamethrowerFireLoop),
        sound("satelliteFluGunFire", "sfx/satellite-flugun-fire.ogg", "The flu-gun satellite fires a glob.", fluGunFire),
        loopSound("satelliteFluGunFireLoop", "sfx/satellite-flugun-fireloop.ogg", "The flu-gun satellite keeps firing.",
                  fluGunFireLoop),
        sound("bulletFluGlopSound", "sfx/bulletFluGlop.ogg", "A flu glob bursts.", fluGlop),
        sound("missileLaunch", "sfx/(missile).ogg", "A player launches a missile.", missileLaunch),
        sound("superMine", "sfx/(superMine).ogg", "A super mine is laid and pulls in energy.", superMine),
        sound("extraLife", "sfx/(extraLife).ogg", "Bonus: an extra life.", extraLife),
        sound("extraMissile", "sfx/(extraMissile).ogg", "Bonus: an extra missile.", extraMissile),
        sound("keyCollect", "sfx/keyCollect.ogg", "A key is collected, or keys unlock an item.", keyCollect),
        sound("coinSound", "sfx/(coin).ogg", "A coin is collected.", coin),
        sound("vanish", "sfx/vanish.ogg", "A barrier vanishes.", vanish),
        sound("messageBeep", "sfx/(messagebeep).ogg", "A chat or system message arrives.", messageBeep),
        sound("bonusBeep", "sfx/(beep).ogg", "A bonus is given (the default bonus sound).", bonusBeep),
        sound("speechBeep", "sfx/(speechbeep).ogg", "The hero's speech bubble appears.", [] { return speechBeep(1); }),
        sound("speechBeep2", "sfx/speechBeep2.ogg", "The companion's speech bubble appears.", [] { return speechBeep(2); }),
        sound("overheatBeep", "sfx/(overheatBeep).ogg", "An overheated gun has cooled down.", overheatBeep),
        sound("negativeBeep", "sfx/negativeBeep.ogg", "A satellite cannot be installed.", negativeBeep),
        sound("overheat", "sfx/(overheat).ogg", "A player's gun overheats.", overheat),
        sound("hyperspaceEngine", "sfx/(hyperspaceengine).ogg", "The ships spool up for the jump to hyperspace.",
              hyperspaceEngine),
        sound("hyperspaceEngineStop", "sfx/(hyperspaceenginestop).ogg", "The ships drop out of hyperspace.",
              hyperspaceEngineStop),
        sound("portalAppear", "sfx/portalAppear.ogg", "A portal opens in a cutscene.", [] { return portal(true); }),
        sound("portalDisappear", "sfx/portalDisappear.ogg", "A portal closes in a cutscene.", [] { return portal(false); }),
        sound("skid", "sfx/skid.ogg", "A ship skids across a cutscene.", skid),
        loopSound("rumble", "sfx/rumble.ogg", "A long rumble under a cutscene, rising in pitch.", rumble),
        sound("cannonFire", "sfx/cannonFire.ogg", "The egg cannon fires in its cutscene.", cannonFire),
        sound("whistle", "sfx/(loseclothing).ogg", "A boss loses a piece of its costume.", whistle),

        unlisted(stream("musicWin", "sfx/music/QZ5Win.ogg", true, "Star systems 3 and 7.", music::win)),
        unlisted(stream("musicGameRetro", "sfx/music/QZ5IngameRetro.ogg", true, "Star system 6, in retro style.", music::retro)),
        unlisted(stream("soundHallelujah", "sfx/music/QZ5Hallelujah.ogg", false, "The space-burger cutscene's heavenly moment.",
                        music::hallelujah)),
        unlisted(sound("supernovaBlast", "sfx/supernovaBlast.ogg", "A supernova blast in a cutscene.", supernovaBlast)),
    };
}

} // namespace

// Gives access to the finished catalogue. The reference is to one shared table that cannot be
// changed through it, so callers may keep the reference, or pointers to single entries, for as
// long as the program runs normally; they should not use them from the destructors of other static
// objects, which may run after the table is gone.
const std::vector<AudioEntry>& audioCatalog()
{
    // Built on the first call and not at program start, so it does not depend on the order in
    // which static objects of different source files are set up. The language makes this first
    // call safe from several threads: the others wait until the table is complete.
    static const std::vector<AudioEntry> catalog = buildCatalog();
    return catalog;
}

// Lists the families of interchangeable sounds. Each row holds the group's name, the stem of its
// members' names, how many there are, and the event that plays one of them. The members are the
// stem followed by 1 up to the count, without gaps, and each is an entry of its own in
// buildCatalog.
const std::vector<SoundGroupEntry>& soundGroups()
{
    // Take care with stems that end in a digit: impactMetal2 with a count of 4 means impactMetal21
    // to impactMetal24, and impactMetal1 is a separate sound outside the group. Nothing checks a
    // count against the catalogue when compiling. Adding a seventh pluck takes a gromletPluck7
    // entry there and a 7 here; raising the count alone would name a sound that does not exist,
    // and adding the entry alone would leave it outside the group. Numbered names such as zap2 or
    // beam1 have no row, because each has an event of its own.
    static const std::vector<SoundGroupEntry> groups = {
        {"explosionMetals", "explosionMetal", 2, "A metal enemy is destroyed."},
        {"gromletPlucks", "gromletPluck", 6, "A gromlet is hit."},
        {"gromletDies", "gromletDie", 6, "A gromlet dies."},
        {"chickDies", "chickDie", 6, "A chick dies."},
        {"ricochets", "ricochet", 3, "A shot glances off armour or a saucer."},
        {"rocks", "rock", 4, "A shot hits rock."},
        {"yolkCracks", "yolkCrack", 3, "A boss's yolk or shell chip is hit but holds."},
        {"impactMetal2s", "impactMetal2", 4, "A shot hits light metal."},
        {"impactIrons", "impactIron", 3, "A shot hits iron: barriers and boss plating."},
        {"eatSmalls", "eatSmall", 3, "A player collects small food."},
        {"eatLarges", "eatLarge", 2, "A player collects large food."},
    };
    return groups;
}

} // namespace forge::audio
