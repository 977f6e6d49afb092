#pragma once

#include "Synth.h"

// One recipe per sound effect of the game, mono at SAMPLE_RATE. Families of
// sounds that the game picks among at random take a variant number from 1.
// Looping sounds come back already folded into a seamless loop. Levels are
// set afterwards by the forge, so recipes only balance their own layers.
namespace forge::audio::sfx {

Samples silence();
Samples mouseClick();
Samples pop();

Samples explosionMissile();
Samples explosionBoss();
Samples explosionMedium();
Samples explosionSmall();
Samples explosionFeathers();
Samples explosionPlayer();
Samples explosionGlass();
Samples explosionVexling();
Samples explosionMetalLarge();
Samples explosionMetal(int variant);
Samples glassShatter(bool heavy);
Samples featherImpact();
Samples supernovaBlast();
Samples cannonFire();

Samples gromletPluck(int variant);
Samples gromletDie(int variant);
Samples chickDie(int variant);
Samples chickBossCry();
Samples chickBossDie();

Samples ricochet(int variant);
Samples rock(int variant);
Samples yolkCrack(int variant);
Samples impactMetal1();
Samples impactMetal2(int variant);
Samples impactIron(int variant);

Samples eatSmall(int variant);
Samples eatLarge(int variant);
Samples eatHuge();
Samples eggShellCrack();
Samples eggShellBreak();
Samples bubblePop();
Samples bubbleGlop();
Samples eggDrop();
Samples eggBreak();
Samples droppings();
Samples eggSplat();

Samples engineUfo(bool damaged);
Samples engineSputter();
Samples engineChef();
Samples engineCrab();
Samples beam(int kind);
Samples zap(int kind);
Samples zapVexling();
Samples chargeWarning();
Samples electricSpark(int variant);
Samples rubberSqueak(int variant);
Samples footballKick();
Samples swish();

Samples machinegun();
Samples gatling();
Samples bulletZadIzav();
Samples defaultWeapon();
Samples greenWeapon();
Samples laserWeapon();
Samples forkWeapon();
Samples swarmWeapon();
Samples switchWeapon();
Samples powerupWeapon();
Samples lightning(bool hit);
Samples plasma(bool hit);
Samples crazyBeam(bool hit);

Samples satelliteInstall();
Samples microgunSpin(bool up);
Samples microgunFireLoop();
Samples rocketFire();
Samples flamethrowerFire();
Samples flamethrowerFireLoop();
Samples fluGunFire();
Samples fluGunFireLoop();
Samples fluGlop();
Samples missileLaunch();
Samples superMine();

Samples extraLife();
Samples extraMissile();
Samples keyCollect();
Samples coin();
Samples vanish();
Samples messageBeep();
Samples bonusBeep();
Samples speechBeep(int voice);
Samples overheatBeep();
Samples negativeBeep();
Samples overheat();

Samples hyperspaceEngine();
Samples hyperspaceEngineStop();
Samples portal(bool appear);
Samples skid();
Samples rumble();
Samples whistle();

} // namespace forge::audio::sfx
