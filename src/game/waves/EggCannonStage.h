#pragma once

class Wave;

// The stage both egg cannon waves share: a boss wave with the cannon's own
// music, the view unturned and the field zoomed out for the cannon.
namespace eggCannonStage {

void prepare(Wave& wave);

}  // namespace eggCannonStage
