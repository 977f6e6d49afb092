#include "game/core/OverlayPause.h"

OXA_REGISTER_CLASS(OverlayPause, ContextOverlay);

StandIn OverlayPause::standIn(u"OverlayPause", u"the pause overlay has no menu items: it neither resumes nor quits.");
