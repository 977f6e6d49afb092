/*
 * Lets the player pick a country from a list sorted by code, and stores its code and its direction
 * on the globe in the configuration. Two numberings are in play: a row is a place in the fixed
 * table, which also selects the translated name, while a position is a place in the sorted list
 * and is what the bound int holds. The constructor sorts the positions, tick handles typing and
 * stores the choice, and drawDecoration shows it; each turns the position into a row through rowAt
 * before it touches the table.
 */
#include "game/menu/MenuCountryList.h"

#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/OxaInput.h"
#include "game/records/Global.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// One row of the table. The row count must match COUNTRY_COUNT: rows left out would be filled with
// null codes, which the comparison in sortCountries cannot take. A new country goes where its name
// stands among the texts, and it shifts the positions of the codes sorted after it, so an int kept
// from before may then mean another country.
struct Country {
    // Two characters, both read by storeCountry without a length check.
    const char16_t* code;
    // In degrees, north positive.
    float latitude;
    // In degrees, east positive.
    float longitude;
};

// Row r is named by the text COUNTRYNONE + r.
constexpr std::array<Country, MenuCountryList::COUNTRY_COUNT> COUNTRIES = {{
    {u"--", 0.0f, 0.0f},
    {u"AF", 34.46f, 69.18f},
    {u"AL", 41.3f, 19.81f},
    {u"DZ", 36.7f, 3.13f},
    {u"AS", -13.73f, 170.71f},
    {u"AD", 42.51f, 1.53f},
    {u"AO", -7.16f, 13.25f},
    {u"AI", 18.25f, -62.83f},
    {u"AQ", -80.0f, 0.0f},
    {u"AG", 17.33f, -60.2f},
    {u"AR", -35.5f, -60.0f},
    {u"AM", 40.16f, 44.51f},
    {u"AW", 12.53f, -69.96f},
    {u"AU", -34.75f, 149.13f},
    {u"AT", 48.2f, 16.36f},
    {u"AZ", 40.48f, 49.93f},
    {u"BS", 25.08f, -76.66f},
    {u"BH", 26.16f, 50.5f},
    {u"BD", 23.71f, 90.43f},
    {u"BB", 13.08f, -58.5f},
    {u"BY", 53.86f, 27.5f},
    {u"BE", 50.85f, 4.35f},
    {u"BZ", 17.3f, -87.5f},
    {u"BJ", 6.38f, 2.7f},
    {u"BM", 32.33f, -63.25f},
    {u"BT", 27.51f, 89.75f},
    {u"BO", -15.66f, -67.83f},
    {u"BA", 43.86f, 18.43f},
    {u"BW", -22.0f, 24.0f},
    {u"BV", -53.56f, 3.4f},
    {u"BR", -14.21f, -46.08f},
    {u"IO", -6.0f, 72.0f},
    {u"BN", 4.86f, 115.0f},
    {u"BG", 42.75f, 23.33f},
    {u"BF", 12.25f, -0.5f},
    {u"BI", -2.73f, 29.3f},
    {u"KH", 11.55f, 104.91f},
    {u"CM", 3.83f, 11.58f},
    {u"CA", 45.45f, -74.3f},
    {u"CV", 15.03f, -22.43f},
    {u"KY", 19.33f, -80.6f},
    {u"CF", 4.38f, 18.58f},
    {u"TD", 12.16f, 14.98f},
    {u"CL", -32.6f, -69.33f},
    {u"CN", 39.91f, 116.33f},
    {u"CX", -9.5f, 105.66f},
    {u"CC", -11.5f, 96.83f},
    {u"CO", 4.56f, -74.0f},
    {u"KM", -10.33f, 43.26f},
    {u"CG", -3.85f, 15.2f},
    {u"CD", -3.66f, 15.25f},
    {u"CK", -20.76f, -158.23f},
    {u"CR", 9.91f, -83.96f},
    {u"CI", 6.81f, -4.71f},
    {u"HR", 45.83f, 15.96f},
    {u"CU", 23.13f, -81.63f},
    {u"CY", 35.16f, 33.41f},
    {u"CZ", 50.08f, 14.36f},
    {u"DK", 56.0f, 10.0f},
    {u"DJ", 11.13f, 42.33f},
    {u"DM", 15.33f, -60.6f},
    {u"DO", 19.0f, -69.33f},
    {u"TP", -7.51f, 125.56f},
    {u"EC", 0.25f, -77.41f},
    {u"EG", 30.01f, 31.23f},
    {u"SV", 13.66f, -88.83f},
    {u"GQ", 3.75f, 8.83f},
    {u"ER", 15.31f, 38.91f},
    {u"EE", 59.36f, 24.8f},
    {u"ET", 9.03f, 38.7f},
    {u"FK", -50.33f, -58.15f},
    {u"FO", 62.08f, -5.06f},
    {u"FJ", -17.9f, 178.5f},
    {u"FI", 60.25f, 25.05f},
    {u"FR", 48.83f, 2.33f},
    {u"FX", 48.83f, 2.33f},
    {u"GF", 5.08f, -51.7f},
    {u"PF", -16.46f, -148.43f},
    {u"TF", -43.0f, 67.0f},
    {u"GA", 0.41f, 9.43f},
    {u"GM", 13.46f, -15.33f},
    {u"GE", 41.71f, 44.83f},
    {u"DE", 52.5f, 13.41f},
    {u"GH", 5.58f, 0.1f},
    {u"GI", 37.33f, -4.65f},
    {u"GR", 37.96f, 23.76f},
    {u"GL", 64.16f, -50.41f},
    {u"GD", 12.11f, -60.33f},
    {u"GP", 16.0f, -60.26f},
    {u"GU", 13.46f, 144.78f},
    {u"GT", 14.66f, -89.63f},
    {u"GN", 9.48f, -12.18f},
    {u"GW", 11.75f, -14.25f},
    {u"GY", 6.83f, -57.8f},
    {u"HT", 18.66f, -71.66f},
    {u"HM", -53.0f, 74.0f},
    {u"VA", 41.9f, 12.45f},
    {u"HN", 14.08f, -86.76f},
    {u"HK", 22.25f, 114.16f},
    {u"HU", 47.48f, 19.08f},
    {u"IS", 64.16f, -20.05f},
    {u"IN", 28.61f, 77.21f},
    {u"ID", -5.85f, 106.81f},
    {u"IR", 35.73f, 51.5f},
    {u"IQ", 33.33f, 44.5f},
    {u"IE", 53.35f, -5.75f},
    {u"IL", 32.18f, 35.16f},
    {u"IT", 41.9f, 12.48f},
    {u"JM", 18.0f, -75.16f},
    {u"JP", 36.0f, 138.0f},
    {u"JO", 31.95f, 35.86f},
    {u"KZ", 51.16f, 71.5f},
    {u"KE", -0.71f, 36.8f},
    {u"KI", 1.5f, 173.0f},
    {u"KP", 39.15f, 125.5f},
    {u"KR", 36.51f, 127.5f},
    {u"KW", 29.5f, 48.0f},
    {u"KG", 42.9f, 74.76f},
    {u"LA", 17.96f, 102.6f},
    {u"LV", 56.88f, 24.13f},
    {u"LB", 33.88f, 35.51f},
    {u"LS", -28.7f, 27.5f},
    {u"LR", 6.3f, -9.21f},
    {u"LY", 32.81f, 13.11f},
    {u"LI", 47.13f, 9.51f},
    {u"LT", 54.63f, 25.31f},
    {u"LU", 49.61f, 6.15f},
    {u"MO", 22.2f, 113.55f},
    {u"MK", 42.01f, 21.43f},
    {u"MG", -17.08f, 47.51f},
    {u"MW", -14.0f, 33.8f},
    {u"MY", 3.15f, 101.68f},
    {u"MV", 4.0f, 73.46f},
    {u"ML", 12.56f, -6.08f},
    {u"MT", 35.9f, 14.51f},
    {u"MH", 9.0f, 168.0f},
    {u"MQ", 14.6f, -60.96f},
    {u"MR", 20.0f, -12.0f},
    {u"MU", -19.71f, 57.55f},
    {u"YT", -11.2f, 45.23f},
    {u"MX", 19.33f, -98.83f},
    {u"FM", 6.91f, 158.15f},
    {u"MD", 47.03f, 28.83f},
    {u"MC", 43.73f, 7.4f},
    {u"MN", 46.0f, 105.0f},
    {u"MS", 16.75f, -61.8f},
    {u"MA", 32.0f, -5.0f},
    {u"MZ", -24.03f, 32.53f},
    {u"MM", 16.75f, 96.33f},
    {u"NA", -21.41f, 17.06f},
    {u"NR", 0.53f, 166.91f},
    {u"NP", 27.75f, 85.33f},
    {u"NL", 52.38f, 4.9f},
    {u"AN", 12.08f, -69.0f},
    {u"NC", -21.71f, 166.5f},
    {u"NZ", -40.68f, 174.76f},
    {u"NI", 12.1f, -85.66f},
    {u"NE", 13.45f, 2.1f},
    {u"NG", 9.08f, 7.53f},
    {u"NU", -18.96f, -168.96f},
    {u"NF", -29.0f, 167.95f},
    {u"MP", 15.2f, 145.75f},
    {u"NO", 59.91f, 10.75f},
    {u"OM", 23.61f, 58.6f},
    {u"PK", 33.66f, 73.16f},
    {u"PW", 7.33f, 134.46f},
    {u"PA", 9.0f, -78.58f},
    {u"PG", -8.6f, 147.13f},
    {u"PY", -24.83f, -56.5f},
    {u"PE", -12.0f, -77.0f},
    {u"PH", 14.66f, 121.05f},
    {u"PN", -24.93f, -129.9f},
    {u"PL", 52.21f, 21.0f},
    {u"PT", 38.7f, -8.83f},
    {u"PR", 18.46f, -65.88f},
    {u"QA", 25.25f, 51.58f},
    {u"RE", -20.9f, 55.6f},
    {u"RO", 44.45f, 26.16f},
    {u"RU", 55.75f, 37.58f},
    {u"RW", -0.01f, 30.06f},
    {u"KN", 17.28f, -61.28f},
    {u"LC", 14.03f, -59.03f},
    {u"VC", 13.16f, -60.83f},
    {u"WS", -12.16f, -170.16f},
    {u"SM", 43.91f, 12.5f},
    {u"ST", 0.16f, 6.65f},
    {u"SA", 24.68f, 46.7f},
    {u"SN", 14.56f, -16.51f},
    {u"SC", -3.41f, 55.66f},
    {u"SL", 8.5f, -12.71f},
    {u"SG", 1.36f, 103.8f},
    {u"SK", 48.16f, 17.11f},
    {u"SI", 46.06f, 14.55f},
    {u"SB", -8.55f, 159.95f},
    {u"SO", 2.03f, 45.41f},
    {u"ZA", -24.26f, 28.2f},
    {u"GS", -53.5f, -37.0f},
    {u"ES", 40.41f, -2.25f},
    {u"LK", 7.0f, 81.0f},
    {u"SH", -14.05f, -4.3f},
    {u"PM", 46.83f, -55.66f},
    {u"SD", 15.51f, 32.58f},
    {u"SR", 5.83f, -54.83f},
    {u"SJ", 78.0f, 20.0f},
    {u"SZ", -25.7f, 31.1f},
    {u"SE", 59.33f, 18.05f},
    {u"CH", 46.95f, 7.46f},
    {u"SY", 33.5f, 36.3f},
    {u"TW", 23.5f, 121.0f},
    {u"TJ", 38.55f, 68.8f},
    {u"TZ", -5.86f, 35.75f},
    {u"TH", 13.75f, 100.58f},
    {u"TG", 6.15f, 1.33f},
    {u"TK", -9.0f, -172.0f},
    {u"TO", -20.83f, -174.0f},
    {u"TT", 11.0f, -61.0f},
    {u"TN", 36.83f, 10.18f},
    {u"TR", 39.95f, 32.9f},
    {u"TM", 38.0f, 57.83f},
    {u"TC", 21.75f, -70.41f},
    {u"TV", -7.48f, 179.21f},
    {u"UG", 0.33f, 32.5f},
    {u"UA", 50.5f, 30.46f},
    {u"AE", 24.46f, 54.36f},
    {u"GB", 51.6f, 0.08f},
    {u"US", 40.51f, -76.96f},
    {u"UM", 18.35f, -63.06f},
    {u"UY", -33.16f, -55.81f},
    {u"UZ", 41.33f, 69.16f},
    {u"VU", -16.25f, 168.3f},
    {u"VE", 10.5f, -65.08f},
    {u"VN", 21.08f, 105.91f},
    {u"VG", 18.5f, -63.5f},
    {u"VI", 18.33f, -63.16f},
    {u"WF", -12.7f, -175.8f},
    {u"EH", 24.5f, -13.0f},
    {u"YE", 15.0f, 48.0f},
    {u"RS", 44.83f, 20.61f},
    {u"ME", 42.27f, 19.28f},
    {u"ZM", -14.53f, 28.26f},
    {u"ZW", -16.28f, 31.03f},}};

constexpr int LIST_WIDTH = 512;

// Positions 1 on hold the rows sorted by code; position 0 is "not specified".
std::array<int, MenuCountryList::COUNTRY_COUNT> displayOrder{};

// Sorts row numbers and leaves the table alone, because its order is tied to the order of the name
// texts. This is a selection sort: the first pass finds AD in row 5 as the least code and swaps it
// with row 1, so position 1 then holds 5 and position 5 holds 1.
void sortCountries()
{
    // Starting again from the plain order makes the result the same for each list built, which
    // matters because the lists share the one array.
    for (size_t i = 0; i < displayOrder.size(); ++i)
        displayOrder[i] = int(i);
    // Starts at 1 so that the "not specified" row keeps position 0 whatever its code is.
    for (size_t i = 1; i < displayOrder.size(); ++i) {
        size_t least = i;
        for (size_t j = i + 1; j < displayOrder.size(); ++j) {
            // The views make this compare the characters; the bare pointers would compare
            // addresses.
            if (std::u16string_view(COUNTRIES[size_t(displayOrder[j])].code)
                < std::u16string_view(COUNTRIES[size_t(displayOrder[least])].code))
                least = j;
        }
        std::swap(displayOrder[i], displayOrder[least]);
    }
}

float radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180;
}

}  // namespace

// The bound int runs from 0 to COUNTRY_COUNT - 1 in steps of 1, and both ends are valid positions.
MenuCountryList::MenuCountryList(const Vec3& at, int* value, std::u16string caption, std::u16string hint)
    : MenuValueItem(at, value, 0, COUNTRY_COUNT - 1, 1, std::move(caption), std::move(hint))
{
    setWidth(LIST_WIDTH);
    // Has to be done before a position is looked up: until the first list is built the order array
    // holds zeros, and each position would give row 0.
    sortCountries();
}

int MenuCountryList::rowAt(int position)
{
    // There is no range check, so the position must lie between 0 and COUNTRY_COUNT - 1.
    return displayOrder[size_t(position)];
}

// Takes a row, not a position; callers holding the bound int go through rowAt first.
std::u16string MenuCountryList::codeOf(int row)
{
    return COUNTRIES[size_t(row)].code;
}

void MenuCountryList::tick(double time, double dt)
{
    // The base class goes first, so that a change it makes to the value in this tick is the one
    // stored below.
    MenuValueItem::tick(time, dt);
    const char16_t typed = OXA->input->character;
    // Typing counts just while the pointer is on the list, so the same key can serve other widgets
    // elsewhere.
    if (bHovered && typed != 0) {
        jumpToLetter(typed);
        // Set even when no code matched, in which case the present country is simply stored again.
        activated = true;
    }
    if (activated)
        storeCountry();
}

// Moves to the next position whose code starts with the letter, which must come in lower case.
// From AD, typing b goes to BA and typing it again goes to BB. Without a match the value stays as
// it is.
void MenuCountryList::jumpToLetter(char16_t letter)
{
    // Starting at 1 skips the present entry, so repeating a letter walks through its countries,
    // and stopping before COUNTRY_COUNT ends the search after one round.
    for (int step = 1; step < COUNTRY_COUNT; ++step) {
        // The remainder wraps the search past the end: from ZW, the last position, step 1 gives
        // position 0 and step 2 gives position 1, which is AD.
        const int position = (*value + step) % COUNTRY_COUNT;
        const char16_t first = COUNTRIES[size_t(rowAt(position))].code[0];
        // Characters outside A to Z, such as the dash of row 0, are compared unchanged.
        const char16_t lower = first >= u'A' && first <= u'Z' ? char16_t(first - u'A' + u'a') : first;
        if (lower == letter) {
            *value = position;
            return;
        }
    }
}

void MenuCountryList::storeCountry()
{
    const Country& country = COUNTRIES[size_t(rowAt(*value))];
    GameConfiguration& settings = GLOBAL->configuration;
    // The codes are plain ASCII, so narrowing to a byte loses nothing. Just these two bytes are
    // written, with no terminator after them.
    settings.countryCode[0] = uint8_t(country.code[0]);
    settings.countryCode[1] = uint8_t(country.code[1]);
    const float lat = radians(country.latitude);
    const float lon = radians(country.longitude);
    // A vector of length 1 from the globe's centre, with y to the north pole. Latitude 0 and
    // longitude 0 give (0, 0, -1), and longitude 90 east gives (1, 0, 0). The "not specified" row
    // has zero coordinates and so also stores (0, 0, -1); it can be told apart by its code alone.
    settings.countryDirection = {std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)};
}

void MenuCountryList::drawDecoration(const Vec3&)
{
    const int row = rowAt(*value);
    // The name is found by counting on from COUNTRYNONE, so those texts must stay together and in
    // the order of the table, not of the sorted list.
    const std::u16string name = OXA->language->getText(TextId(int(TextId::COUNTRYNONE) + row));
    drawValueText(formatString(u"%s (%s)", codeOf(row), name), true);
}
