#pragma once

#include <string>

class FontQuad;
class OxaBase;
class Skin;
class Texture;

// The pictures and fonts of the story scenes; a missing name ends the
// program, as any lookup of the game's data.
namespace cutscene {

bool hasGameData();
OxaBase* findResource(const std::u16string& name);
Texture* findTexture(const std::u16string& name);
Skin* findSkin(const std::u16string& name);
// The frame of a texture, clamped to its frames; null without the texture.
Skin* frameOf(const Texture* texture, int frame);
int frameCount(const Texture* texture);

}  // namespace cutscene
