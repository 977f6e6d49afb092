#include "game/app/StandIn.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr StandInRecord STAND_INS[] = {
    {u"ContextCrashReport", u"the crash-report wizard"},
    {u"ContextIntroText", u"the intro-text screen"},
    {u"ContextLanguageSelect", u"the language screen with its flags"},
    {u"ContextLogoSplash", u"the maker-logo splash screen"},
    {u"ContextMainGame", u"the main menu"},
    {u"ContextStarfieldBackground", u"the menus' starfield background"},
    {u"ProfileManager", u"the player profiles and Kestrov.pro"},
    {u"ProgressBar", u"the bar drawn from two frames of a texture"},
    {u"SoundGroup", u"the set of sounds played at random"},
};

}  // namespace

std::span<const StandInRecord> standIns()
{
    return STAND_INS;
}

void noteStandIn(std::u16string_view className)
{
    const auto* record = std::find_if(std::begin(STAND_INS), std::end(STAND_INS),
                                      [className](const StandInRecord& r) { return r.className == className; });
    // The lines below dereference the record, so the name has to be in the list.
    OXA_ASSERT(record != std::end(STAND_INS));
    static std::set<std::u16string_view> logged;
    // insert yields true just for a new name, so a second call for the same class logs nothing.
    // The set stores the record's view, which points at a literal, and so does not depend on how
    // long the caller's string lives.
    if (logged.insert(record->className).second)
        oxaLog(u"noteStandIn", u"%s is a stand-in for %s.", std::u16string(record->className),
               std::u16string(record->standsInFor));
}
