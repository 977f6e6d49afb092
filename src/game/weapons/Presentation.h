#pragma once

#include <cstdint>
#include <string_view>

class Skin;
class Sound;
class Texture;
struct Vec3;

// Whether this peer shows the game to a person: a client that draws and
// sounds. The host and the headless clients make no beams, flares or loops.
bool weaponsPresented();
// A picture ("texture:frame") by name where the game is presented; null
// elsewhere. Only for what this peer alone draws.
Skin* findWeaponSkin(std::u16string_view name);
// A texture by name, whether this peer presents the game or not: the frame
// a replicated skin takes from it is the same on every peer.
Texture* findWeaponTexture(std::u16string_view name);
// A sound by name.
Sound* findWeaponSound(std::u16string_view name);
// Plays the sound once at the frequency ratio where the game is presented.
void playWeaponSound(std::u16string_view name, float frequencyRatio);
// The machine-gun flash just ahead of a gun that fires: orange and large
// for the alternative ship's gun, pale yellow otherwise. Only where the game
// is presented, into the controller's topmost effects list.
void showMachineGunFlash(const Vec3& at, bool bAlternativeShip);
// The pitch offset of most guns' shots: -0.25 at level 0 up to +0.25 from
// level 10.
float shotPitchOffset(int32_t level);
