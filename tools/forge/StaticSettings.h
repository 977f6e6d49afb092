#pragma once

#include <string>

// The fixed settings the game ships beside the program (Kestrov.cfg.static):
// the edition's languages, the holiday switch, the graphics scale and the
// keys of the user's files. The program needs every key.
struct StaticSettings {
    // The one language of a single-language edition; negative lets the
    // player choose.
    int singleLanguage = 0;
    // One character per language, "1" where the language is offered.
    std::u16string languageMask = u"10000000000";
    bool bHoliday = false;
    int ditherDepth = 32;
    int hq2x = 1;
    // The key text that the settings and high-score file is written and
    // verified under; files of other versions do not verify.
    std::u16string highScoreFileKey = u"4.22";
    // The same for the profile file.
    std::u16string profileFileKey = u"4.22";
    // Mixed into the digest of every savegame, for writing and for reading.
    int savegameSalt = 0x3A61C5D7;
    // The text whose CRC-32 is every profile's key word, which signs the
    // high-score rows the profile enters.
    std::u16string keyWordText = u"Kestrov career ledger";
};

// The settings the game ships with: every language whose texts are all
// written is offered, and the player chooses among them when there are
// several.
StaticSettings shippedStaticSettings();

// Writes the settings file (replacing any earlier one); false when it could
// not be written.
bool writeStaticSettings(const std::string& path, const StaticSettings& settings = {});
