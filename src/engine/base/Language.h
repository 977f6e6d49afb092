#pragma once

#include "engine/base/TextId.h"

#include <array>
#include <functional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// The identifier of every TextId, in number order ("NULL", "LANGUAGENAME" ...).
extern const char16_t* const TEXT_IDENTIFIERS[TEXT_ID_COUNT];

// What the fixed settings say about languages. The defaults are the values the
// game ships with while only English is fully translated.
struct LanguageSettings {
    // One character per language, '1' where the language may be offered;
    // empty offers every language.
    std::u16string languageMask = u"1";
    // The one language the game is fixed to, or negative when the player may
    // choose (only then may the options offer to change the language).
    int singleLanguage = 0;
};

// Every text of the game in every language, and the current language.
class Language {
public:
    static constexpr int LANGUAGE_COUNT = 11;
    static constexpr int ENGLISH = 0;
    static constexpr int HEBREW = 6;
    static constexpr int INPUT_CODE_COUNT = 456;

    // Fills the table and ends the program when an offered language lacks a text.
    explicit Language(const LanguageSettings& settings = {});
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // The current language's text. Before a language is selected, English.
    const char16_t* getText(TextId id) const
    {
        return texts[size_t(currentLanguage < 0 ? ENGLISH : currentLanguage) * TEXT_ID_COUNT + size_t(id)];
    }
    // The text of a given language; empty where that language has none.
    const char16_t* getText(int language, TextId id) const;
    // Whether a language holds a text of its own for the id: a language still
    // being translated has only some.
    bool hasText(int language, TextId id) const;

    bool isLanguageAvailable(int language) const;
    // Selects the language, or English when it is out of range or not offered,
    // and renames every input in it.
    void setLanguage(int language);

    int getCurrentLanguage() const { return currentLanguage; }
    bool isRightToLeft() const { return rightToLeft; }
    int getSingleLanguage() const { return settings.singleLanguage; }
    const std::unordered_map<std::u16string, int>& getIdentifiers() const { return identifiers; }

    // The name of input code 0 to 455 in the current language; empty for others.
    const std::u16string& getKeyName(int inputCode) const;
    // The key's name as a sentence names it: a code without a name (no key
    // bound) reads as the unknown key, never as nothing.
    std::u16string keyNameInText(int inputCode) const;

    // Told after every change of language; the engine hands the key names
    // to the input device, which the key-binding screens read.
    std::function<void(const Language&)> onLanguageChanged;

    // The number written with "%d" and the current language's separator
    // between groups of three digits.
    std::u16string formatThousands(int64_t value) const;
    static std::u16string formatThousands(int64_t value, std::u16string_view separator);

    // The first slot of an offered language that holds no text, as the
    // message that reports it; empty when every offered language is complete.
    static std::u16string findMissingText(std::span<const char16_t* const> texts, std::u16string_view languageMask);
    // Ends the program with that message when an offered language is
    // incomplete: the constructor's check of its own tables.
    static void refuseMissingText(std::span<const char16_t* const> texts, std::u16string_view languageMask);
    static bool isLanguageOffered(std::u16string_view languageMask, int language);

    // One text of a language's fill.
    struct Row {
        int id;
        const char16_t* text;
    };

private:
    void registerIdentifiers();
    void fillEnglish();
    void fillFrench();
    void fillGerman();
    void fillItalian();
    void fillSpanish();
    void fillRussian();
    void fillHebrew();
    void fillGreek();
    void fillRomanian();
    void fillPortuguese();
    void fillPolish();
    void fillRow(int language, std::span<const Row> rows);
    void rebuildKeyNames();

    LanguageSettings settings;
    std::array<const char16_t*, size_t(LANGUAGE_COUNT) * TEXT_ID_COUNT> texts{};
    std::unordered_map<std::u16string, int> identifiers;
    int currentLanguage = -1;
    bool rightToLeft = false;
    std::array<std::u16string, INPUT_CODE_COUNT> keyNames;
};
