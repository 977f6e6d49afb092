/*
 * Translates numeric pixel formats into log names and bit counts. Both lookups are stateless and
 * accept an arbitrary number, answering with a fallback for one they do not know.
 */
#include "engine/media/DisplayFormat.h"

#include "engine/base/FormatString.h"

namespace {

// Packs four characters with the first in the lowest byte, so 'D', 'X', 'T', '1' gives 0x31545844.
// The uint8_t casts keep a negative char from spreading its sign over the higher bytes.
constexpr int fourCC(char a, char b, char c, char d)
{
    return int(uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
               uint32_t(uint8_t(d)) << 24);
}

struct Named {
    int format;
    const char16_t* name;
};

// Covers more formats than the DisplayFormat enum, so a number can have a name here and still have
// no bit count below.
constexpr Named names[] = {
    {0, u"D3DFMT_UNKNOWN"},      {20, u"D3DFMT_R8G8B8"},       {21, u"D3DFMT_A8R8G8B8"},
    {22, u"D3DFMT_X8R8G8B8"},    {23, u"D3DFMT_R5G6B5"},       {24, u"D3DFMT_X1R5G5B5"},
    {25, u"D3DFMT_A1R5G5B5"},    {26, u"D3DFMT_A4R4G4B4"},     {27, u"D3DFMT_R3G3B2"},
    {28, u"D3DFMT_A8"},          {29, u"D3DFMT_A8R3G3B2"},     {30, u"D3DFMT_X4R4G4B4"},
    {31, u"D3DFMT_A2B10G10R10"}, {34, u"D3DFMT_G16R16"},       {40, u"D3DFMT_A8P8"},
    {41, u"D3DFMT_P8"},          {50, u"D3DFMT_L8"},           {51, u"D3DFMT_A8L8"},
    {52, u"D3DFMT_A4L4"},        {60, u"D3DFMT_V8U8"},         {61, u"D3DFMT_L6V5U5"},
    {62, u"D3DFMT_X8L8V8U8"},    {63, u"D3DFMT_Q8W8V8U8"},     {64, u"D3DFMT_V16U16"},
    {67, u"D3DFMT_A2W10V10U10"}, {fourCC('U', 'Y', 'V', 'Y'), u"D3DFMT_UYVY"},
    {fourCC('Y', 'U', 'Y', '2'), u"D3DFMT_YUY2"}, {fourCC('D', 'X', 'T', '1'), u"D3DFMT_DXT1"},
    {fourCC('D', 'X', 'T', '2'), u"D3DFMT_DXT2"}, {fourCC('D', 'X', 'T', '3'), u"D3DFMT_DXT3"},
    {fourCC('D', 'X', 'T', '4'), u"D3DFMT_DXT4"}, {fourCC('D', 'X', 'T', '5'), u"D3DFMT_DXT5"},
    {70, u"D3DFMT_D16_LOCKABLE"}, {71, u"D3DFMT_D32"},         {73, u"D3DFMT_D15S1"},
    {75, u"D3DFMT_D24S8"},       {77, u"D3DFMT_D24X8"},        {79, u"D3DFMT_D24X4S4"},
    {80, u"D3DFMT_D16"},         {100, u"D3DFMT_VERTEXDATA"},  {101, u"D3DFMT_INDEX16"},
    {102, u"D3DFMT_INDEX32"},
};

}  // namespace

std::u16string formatName(int format)
{
    for (const Named& entry : names) {
        if (entry.format == format)
            return entry.name;
    }
    return formatString(u"unknown(%d)", format);
}

// Counts stored bits, padding included: X8R8G8B8 is 32 and X1R5G5B5 is 16. Callers must be ready
// for 0, for instance before dividing by the result.
int formatBits(int format)
{
    switch (format) {
    case FORMAT_A8R8G8B8:
    case FORMAT_X8R8G8B8:
    case FORMAT_A2B10G10R10: return 32;
    case FORMAT_R5G6B5:
    case FORMAT_X1R5G5B5:
    case FORMAT_A1R5G5B5:
    case FORMAT_A4R4G4B4:
    case FORMAT_A8R3G3B2:
    case FORMAT_X4R4G4B4: return 16;
    default: return 0;
    }
}
