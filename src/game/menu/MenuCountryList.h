#pragma once

#include "game/records/GameConfiguration.h"
#include "game/menu/MenuValueItems.h"

#include <string>

// The country of the settings record, chosen from the fixed country table
// in the order of the codes; a typed letter jumps to the next country whose
// code starts with it. Every change stores the country's code and its
// direction on the globe in the settings record.
class MenuCountryList : public MenuValueItem {
public:
    static constexpr int COUNTRY_COUNT = GameConfiguration::COUNTRY_CHOICES;

    // The bound int is a position in code order, 0 for "not specified".
    MenuCountryList(const Vec3& position, int* value, std::u16string caption, std::u16string hint);

    void tick(double time, double dt) override;
    void drawDecoration(const Vec3& at) override;

    // The table row shown at a position, and a row's code.
    static int rowAt(int position);
    static std::u16string codeOf(int row);

private:
    void jumpToLetter(char16_t letter);
    void storeCountry();
};
