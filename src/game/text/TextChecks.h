#pragma once

#include "engine/base/TextId.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CodePage;

// Rules every text of every language keeps, so that callers can format,
// colour and draw any language's text the same way. Each check returns one
// line per problem found, empty when the text is fine.
namespace textchecks {

// The printf conversions of a text in order ("%s", "%.2lf" ...). A '%' before
// a space or at the end is an ordinary character ("90% of coins").
std::vector<std::u16string> findPlaceholders(std::u16string_view text);
// The placeholders that callers pass to a text; none for texts that no code formats.
std::vector<std::u16string> expectedPlaceholders(TextId id);

// The placeholders take the arguments callers pass, in order and of the same
// types; flags, width and precision may differ from English.
std::vector<std::u16string> checkPlaceholders(TextId id, std::u16string_view text);
// Highlights open with 0x1E{ffff00} and close with 0x1E{000001}, in pairs,
// within the text; a story line never breaks its line inside one.
std::vector<std::u16string> checkColourMarkers(TextId id, std::u16string_view text);
// Icon characters only where the texts name an icon.
std::vector<std::u16string> checkIcons(TextId id, std::u16string_view text);
// Every character is one the language's fonts can draw.
std::vector<std::u16string> checkCodePage(std::u16string_view text, const CodePage& page);

// All of the above for one text.
std::vector<std::u16string> checkText(TextId id, std::u16string_view text, const CodePage& page);

// Which English texts break lines and which highlight words: the layout the
// other languages are translated from.
std::vector<std::u16string> checkEnglishLayout(const std::function<std::u16string_view(TextId)>& english);

bool isStoryLine(TextId id);

using TextsOf = std::function<std::u16string_view(TextId)>;

// Whether a language holds a text of its own for every identifier: only such
// a language is offered to players.
bool isComplete(const std::function<bool(TextId)>& hasText);

// The rules a complete language keeps as a whole: every text keeps checkText
// in the language's own code page, a text stands wherever English has one,
// the reserved rows stay empty, the credits list the same translator lines as
// English, and the header rows hold values the engine can use. Each problem
// names the identifier of its row.
std::vector<std::u16string> checkLanguage(const TextsOf& texts, const TextsOf& english);

} // namespace textchecks
