#include "game/core/ContextOverlay.h"

OXA_REGISTER_CLASS(ContextOverlay, Context);

StandIn ContextOverlay::standIn(u"ContextOverlay",
                                u"an in-game overlay opens and closes on every peer but shows nothing and never "
                                u"asks to close itself.");
