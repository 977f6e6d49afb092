#pragma once

#include <string>

class Texture;

// What the bosses and their waves show on the peers that present
// the game; elsewhere these do nothing. A game without its data (a
// headless one) presents nothing.
namespace bossPresentation {

// This peer shows the game to a person.
bool presents();
// A loaded texture by name, else null.
Texture* findTexture(const std::u16string& name);

// The play field's camera rolls back and forth with the strength, dying
// away over the seconds.
void shakeScreen(float strength, double seconds);

}  // namespace bossPresentation
