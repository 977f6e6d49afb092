#pragma once

#include <string>

// The fixed settings the game ships beside the program (Kestrov.cfg.static):
// the edition's languages, the holiday switch, the graphics scale and the
// key text of the user's settings file. The program needs every key.
struct StaticSettings {
    // The one language of a single-language edition; negative lets the
    // player choose.
    int singleLanguage = 0;
    // One character per language, "1" where the language is offered: only
    // English until the other languages' texts are complete.
    std::u16string languageMask = u"10000000000";
    bool bHoliday = false;
    int ditherDepth = 32;
    int hq2x = 1;
    // The key text that the settings and high-score file is written and
    // verified under; files of other versions do not verify.
    std::u16string highScoreFileKey = u"4.22";
};

// Writes the settings file (replacing any earlier one); false when it could
// not be written.
bool writeStaticSettings(const std::string& path, const StaticSettings& settings = {});
