/*
 * Checks the byte forms Packet gives its values, and what happens when bytes are damaged, run
 * short or exceed the buffer. The same do-methods write or read according to the packet's mode, so
 * a round trip writes, calls rewindToRead and repeats the calls in the same order. Received bytes
 * are imitated by filling data() and calling setReceived. Later tests compare Packet::Cursor,
 * which codes a record of values, and Packet::ValueTap, which can change numbers on their way out,
 * with the plain packet.
 */
#include "engine/object/Packet.h"

#include "engine/base/Vec3.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const Packet& packet)
{
    return std::vector<uint8_t>(packet.data(), packet.data() + packet.getLength());
}

// Runs the callable on a fresh writing packet of 64 bytes and returns what it wrote. The packet is
// local, so the callable must not keep the reference.
template <class Code>
std::vector<uint8_t> written(Code code)
{
    Packet packet(Packet::FLAG_NETWORK, 64);
    code(packet);
    return bytesOf(packet);
}

TEST(Packet, VariableLengthIntegers)
{
    // Each byte carries seven bits, lowest first, and its top bit says that another follows. So
    // 127 fits one byte, 16383 (14 bits) is the last to fit two, and INT32_MAX with 31 bits takes
    // five.
    const std::pair<int32_t, size_t> unsignedSizes[] = {
        {0, 1}, {127, 1}, {128, 2}, {16383, 2}, {16384, 3}, {INT32_MAX, 5}};
    for (auto [value, size] : unsignedSizes) {
        Packet packet(Packet::FLAG_NETWORK, 16);
        // The do-methods take a reference because the same call also reads, so the constant needs
        // a copy.
        int32_t v = value;
        packet.doUInt(v);
        EXPECT_EQ(size_t(packet.getLength()), size) << value;
        packet.rewindToRead();
        int32_t back = -5;
        packet.doUInt(back);
        EXPECT_EQ(back, value);
        EXPECT_FALSE(packet.isFailed());
    }
    // The first byte of the signed form holds six bits of magnitude, the sign in 0x40 and the
    // continuation in 0x80. For -64 the low six bits are zero, giving 0x80 | 0x40 = 0xC0, then 64
    // >> 6 = 1.
    const std::pair<int32_t, std::vector<uint8_t>> signedForms[] = {
        {63, {0x3F}}, {-1, {0x41}}, {64, {0x80, 0x01}}, {-64, {0xC0, 0x01}}, {0, {0x00}}};
    for (const auto& [value, form] : signedForms) {
        EXPECT_EQ(written([v = value](Packet& p) mutable { p.doInt(v); }), form) << value;
    }
    // INT32_MIN has the magnitude 2^31, which no positive int32_t can hold. Five bytes offer 6 + 4
    // * 7 = 34 bits, so it must still fit and come back unchanged.
    for (const int32_t value : {INT32_MAX, -INT32_MAX, INT32_MIN, 1000000, -77777}) {
        Packet packet(Packet::FLAG_NETWORK, 16);
        int32_t v = value;
        packet.doInt(v);
        EXPECT_LE(packet.getLength(), 5);
        packet.rewindToRead();
        int32_t back = 0;
        packet.doInt(back);
        EXPECT_EQ(back, value);
    }
}

TEST(Packet, CorruptIntegersFailTheRead)
{
    const std::vector<std::vector<uint8_t>> corrupt = {
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // longer than five bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 0x7F},         // beyond 31 bits
        {0x80},                                 // cut short
    };
    for (const auto& bytes : corrupt) {
        for (const bool bSigned : {false, true}) {
            Packet packet(Packet::FLAG_NETWORK, 16);
            std::copy(bytes.begin(), bytes.end(), packet.data());
            packet.setReceived(int(bytes.size()));
            int32_t value = 99;
            bSigned ? packet.doInt(value) : packet.doUInt(value);
            EXPECT_TRUE(packet.isFailed());
            EXPECT_TRUE(packet.isBroken());
            EXPECT_EQ(value, 0);
        }
    }
    // 0x40 is the sign bit without a magnitude. The writer codes 0 as 0x00, yet the reader accepts
    // this second form of zero.
    Packet negativeZero(Packet::FLAG_NETWORK, 4);
    negativeZero.data()[0] = 0x40;
    negativeZero.setReceived(1);
    int32_t value = 5;
    negativeZero.doInt(value);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(negativeZero.isFailed());
}

TEST(Packet, BitsShareTheByteTheyOpened)
{
    Packet packet(Packet::FLAG_NETWORK, 16);
    bool first = true;
    packet.doBool(first);
    int32_t number = 300;
    packet.doUInt(number);
    uint8_t seven = 0x55;
    packet.doBits(seven, 7);
    bool ninth = true;
    packet.doBool(ninth);
    // The bool is bit 0 of the first byte and the seven bits follow above it, 0x55 << 1 | 1 =
    // 0xAB, although 300 (0xAC 0x02) was written in between. The ninth bit finds that byte full
    // and opens another at the end.
    EXPECT_EQ(bytesOf(packet), (std::vector<uint8_t>{0xAB, 0xAC, 0x02, 0x01}));

    packet.rewindToRead();
    bool firstBack = false;
    int32_t numberBack = 0;
    uint8_t sevenBack = 0x80;
    bool ninthBack = false;
    packet.doBool(firstBack);
    packet.doUInt(numberBack);
    packet.doBits(sevenBack, 7);
    packet.doBool(ninthBack);
    EXPECT_TRUE(firstBack);
    EXPECT_EQ(numberBack, 300);
    EXPECT_EQ(sevenBack, 0xD5) << "reading keeps the bits it does not code";
    EXPECT_TRUE(ninthBack);
}

TEST(Packet, SixteenBitFloats)
{
    struct Case {
        float value;
        uint16_t half;
        float back;
    };
    // Sign, five exponent bits and ten of mantissa, but exponents 0 and 31 count as ordinary ones.
    // 0x7FEF is (1 + 1007/1024) * 2^16 = 129984, to which large values are clamped, and 0x0010 is
    // (1 + 16/1024) * 2^-15, to which 1e-9 is raised. Zero is a case of its own and loses its
    // sign.
    const Case cases[] = {
        {1.0f, 0x3C00, 1.0f},      {-2.0f, 0xC000, -2.0f},       {0.0f, 0x0000, 0.0f},
        {-0.0f, 0x0000, 0.0f},     {1e-9f, 0x0010, 3.0994415e-5f}, {1e6f, 0x7FEF, 129984.0f},
        {0.1f, 0x2E66, 0.0999755859375f}, {-1e6f, 0xFFEF, -129984.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(floatToHalf(c.value), c.half) << c.value;
        EXPECT_FLOAT_EQ(halfToFloat(c.half), c.back) << c.value;
        Packet packet(Packet::FLAG_NETWORK, 8);
        float v = c.value;
        packet.doFloat16(v);
        EXPECT_EQ(v, c.value) << "writing leaves the value alone";
        packet.rewindToRead();
        float back = 7;
        packet.doFloat16(back);
        EXPECT_FLOAT_EQ(back, c.back);
    }
}

TEST(Packet, FixedWidthValuesRoundTrip)
{
    Packet packet(Packet::FLAG_NETWORK, 64);
    double exact = 0.1;
    packet.doDoubleAsFloat(exact);
    EXPECT_EQ(exact, double(0.1f)) << "the writer keeps what the reader gets";
    NetAddress address(0xC0A80102, 27015);
    packet.doAddress(address);
    Vec3 v(1.5f, -2.0f, 0.25f);
    packet.doVector3(v);
    packet.sequence = 1234;
    packet.bMoreParts = true;
    packet.doHeader();
    const std::vector<uint8_t> bytes = bytesOf(packet);
    // The double went out as a four-byte float, so the address begins at byte 4. Both its parts
    // are little-endian: port 27015 is 0x6987 and becomes 87 69.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 10),
              (std::vector<uint8_t>{0x02, 0x01, 0xA8, 0xC0, 0x87, 0x69}));

    packet.rewindToRead();
    double exactBack = 0;
    NetAddress addressBack;
    Vec3 vBack;
    // doHeader codes the packet's own members. Unless they are spoiled first, the checks below
    // would find the values left over from writing.
    packet.sequence = -1;
    packet.bMoreParts = false;
    packet.doDoubleAsFloat(exactBack);
    packet.doAddress(addressBack);
    packet.doVector3(vBack);
    packet.doHeader();
    EXPECT_EQ(exactBack, exact);
    EXPECT_EQ(addressBack, address);
    EXPECT_EQ(vBack, v);
    EXPECT_EQ(packet.sequence, 1234);
    EXPECT_TRUE(packet.bMoreParts);
    EXPECT_FALSE(packet.isFailed());
}

TEST(Packet, TextsAreScrambledAndLimited)
{
    EXPECT_EQ(written([](Packet& p) {
                  std::u16string empty;
                  p.doUString(empty, -1);
              }),
              std::vector<uint8_t>{0x00});

    Packet packet(Packet::FLAG_NETWORK, 4096);
    std::u16string text = u"Pilot \u00e9\u20ac";
    packet.doUString(text, -1);
    const std::vector<uint8_t> bytes = bytesOf(packet);
    // The length in front counts UTF-8 bytes: six for the ASCII part, two for U+00E9 and three for
    // U+20AC.
    ASSERT_EQ(bytes[0], 11);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()).find("Pilot"), std::string::npos);
    std::u16string longest(1023, u'x');
    packet.doUString(longest, -1);
    packet.rewindToRead();
    std::u16string back;
    // This limit does not count bytes: the text is 8 char16_t long and passes, though it takes 11
    // bytes. With -1 the general bound of 1,023 bytes still holds.
    packet.doUString(back, 8);
    EXPECT_EQ(back, text);
    packet.doUString(back, -1);
    EXPECT_EQ(back, longest);
    EXPECT_FALSE(packet.isFailed());

    packet.reset();
    packet.doUString(back, 7);
    EXPECT_TRUE(packet.isFailed()) << "longer than the reader allows";
    EXPECT_FALSE(packet.isBroken()) << "a refused text";
    EXPECT_TRUE(back.empty());

    Packet overlong(Packet::FLAG_NETWORK, 4096);
    // 0x80 0x08 is the length 8 << 7 = 1024. With 2,000 bytes received the text is not cut short,
    // so the length alone causes the refusal.
    overlong.data()[0] = 0x80;
    overlong.data()[1] = 0x08;
    overlong.setReceived(2000);
    overlong.doUString(back, -1);
    EXPECT_TRUE(overlong.isFailed()) << "1,024 bytes or more";
    EXPECT_FALSE(overlong.isBroken());

    // A text that is not UTF-8 takes three bytes a byte once read: one that
    // could not be written again is refused.
    Packet mangled(Packet::FLAG_NETWORK, 4096);
    // Lays out a text by hand, its length and then its bytes. A length of 400 is well below the
    // bound, so it is the size after reading, 400 * 3, that refuses it.
    int32_t n = 400;
    mangled.doUInt(n);
    std::vector<uint8_t> stray(size_t(n), 0xFF);
    mangled.doBytes(stray.data(), n);
    mangled.rewindToRead();
    mangled.doUString(back, -1);
    EXPECT_TRUE(mangled.isFailed()) << "1,200 bytes once read";
    EXPECT_TRUE(back.empty());

    std::u16string tooLong(1024, u'x');
    Packet writer(Packet::FLAG_NETWORK, 4096);
    writer.doUString(tooLong, -1);
    EXPECT_TRUE(writer.isFailed()) << "a text of 1,024 bytes is not written";
    // The refused write still left an empty text, so a reader stays in step with whatever comes
    // next. The writer's failure does not carry over into reading.
    writer.rewindToRead();
    writer.doUString(back, -1);
    EXPECT_FALSE(writer.isFailed());
    EXPECT_TRUE(back.empty()) << "in its place an empty one";
}

// A read breaks where its bytes run out; a value that a reader refused
// fails the packet without that, and so does every read after it.
TEST(Packet, AReadBreaksOnlyWhereItsBytesRunOut)
{
    Packet packet(Packet::FLAG_NETWORK, 8);
    int32_t value = 300;
    packet.doUInt(value);
    packet.rewindToRead();
    packet.doUInt(value);
    packet.fail();
    // 300 filled two bytes and both have been read, so nothing is left here. The packet has
    // already failed by then, which is why this does not count as running out.
    packet.doUInt(value);
    EXPECT_FALSE(packet.isBroken()) << "refused, then read on past the end";

    // setReceived starts afresh: the earlier failure is gone and reading begins again at the first
    // byte, 0xAC, whose top bit promises another.
    packet.setReceived(1);
    packet.doUInt(value);
    EXPECT_TRUE(packet.isBroken()) << "the second byte is missing";
    packet.fail();
    EXPECT_TRUE(packet.isBroken()) << "a refusal after it";
    packet.setReceived(2);
    EXPECT_FALSE(packet.isBroken()) << "a packet received anew";
}

TEST(Packet, ReadsStopAtTheLengthAndWritesAtTheCapacity)
{
    Packet packet(Packet::FLAG_NETWORK, 8);
    int32_t value = 5;
    packet.doUInt(value);
    packet.rewindToRead();
    int32_t back = 0;
    packet.doUInt(back);
    uint8_t bytes[4] = {1, 2, 3, 4};
    // The single byte written has been read, so a block of four cannot be filled. The caller's old
    // bytes must not survive the failure, and the bool after it reads false.
    packet.doBytes(bytes, 4);
    EXPECT_TRUE(packet.isFailed());
    EXPECT_EQ(bytes[0], 0);
    bool bit = true;
    packet.doBool(bit);
    EXPECT_FALSE(bit);

    // Without bFailsWhenFull, a write beyond the capacity ends the process instead of failing the
    // packet. EXPECT_EXIT runs the statement in a child process, so the test itself goes on.
    EXPECT_EXIT(
        {
            Packet small(Packet::FLAG_NETWORK, 2);
            uint8_t three[3] = {};
            small.doBytes(three, 3);
        },
        ::testing::ExitedWithCode(255), "Assertion failed");
    // The packet was rewound above and is no longer writing, so a second call trips the assertion.
    EXPECT_EXIT(packet.rewindToRead(), ::testing::ExitedWithCode(255), "Statement: bWriting");
}

// A packet that holds a state of no known size fails instead of ending the
// program, and takes every write that follows (through a cursor, a bit at a
// time, a text, a block larger than itself) without writing past its buffer.
TEST(Packet, APacketThatFailsWhenFullTakesEveryWriteAfter)
{
    Packet packet(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
    packet.bFailsWhenFull = true;
    std::u16string text(Packet::BUFFERSIZE - 8, u'x');
    // The 400 bytes of words and a text of BUFFERSIZE - 8 cannot both fit, so the packet has
    // failed by the end of the first round. The later rounds then write into a failed packet.
    for (int record = 0; record < 4; ++record) {
        packet.codeRecord([&](auto& cursor) {
            for (uint32_t word = 0; word < 100; ++word) {
                cursor.doDWORD(word);
                bool bit = word & 1;
                cursor.doBool(bit);
            }
        });
        packet.doUString(text, -1);
    }
    EXPECT_TRUE(packet.isFailed());
    EXPECT_LE(packet.getLength(), packet.getCapacity());
    std::vector<uint8_t> block(Packet::BUFFERSIZE + 1, 7);
    packet.doBytes(block.data(), int(block.size()));
    EXPECT_EQ(block.front(), 7) << "a block too large is left as it was";
    EXPECT_TRUE(packet.isFailed());
}

TEST(Packet, ExtractConcatAppendAndCrc)
{
    Packet packet(Packet::FLAG_NETWORK, 32);
    uint8_t text[9] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    packet.doBytes(text, 9);
    // 0xCBF43926 is the well-known check value of the common CRC-32 for these nine digits. A count
    // of -1 runs to the end of the packet.
    EXPECT_EQ(packet.crc32(0, -1), 0xCBF43926u);
    packet.address = NetAddress(0x7F000001, 5);
    packet.time = 2.5;
    packet.rewindToRead();
    uint8_t skip[2];
    packet.doBytes(skip, 2);
    // Takes three bytes from the read position, 2, and moves it on to 5. The part is ready for
    // reading and carries its source's address and time.
    std::unique_ptr<Packet> part = packet.extract(3);
    EXPECT_EQ(bytesOf(*part), (std::vector<uint8_t>{'3', '4', '5'}));
    EXPECT_FALSE(part->bWriting);
    EXPECT_EQ(part->address, packet.address);
    EXPECT_EQ(part->time, 2.5);
    EXPECT_EQ(packet.getPosition(), 5);

    // Joins the part's bytes with two of the packet's from offset 7. That offset counts from the
    // packet's start, whatever its read position, and the joined packet's position ends up behind
    // the five bytes.
    std::unique_ptr<Packet> joined = part->concat(packet, 7, 2);
    EXPECT_EQ(std::vector<uint8_t>(joined->data(), joined->data() + 5),
              (std::vector<uint8_t>{'3', '4', '5', '8', '9'}));
    EXPECT_EQ(joined->getPosition(), 5);

    Packet target(Packet::FLAG_NETWORK, 16);
    target.bWriting = false;
    part->append(target);
    EXPECT_TRUE(target.bWriting);
    EXPECT_EQ(target.address, packet.address);
    EXPECT_EQ(bytesOf(target), (std::vector<uint8_t>{'3', '4', '5'}));

    // Four bytes are left after position 5. Asking for 100 fails the source, and the result is an
    // empty packet, not null.
    std::unique_ptr<Packet> beyond = packet.extract(100);
    EXPECT_TRUE(packet.isFailed());
    EXPECT_EQ(beyond->getLength(), 0);
}

// Each value is written into a packet of exactly its size and read back both
// at the very end of a packet and with room behind it; cut one byte short it
// fails the read.
TEST(Packet, IntegersAtTheirEdgesRoundTripWhereverTheyStand)
{
    struct Case {
        int32_t value;
        bool bSigned;
        int size;
    };
    // Unsigned values gain a byte at 2^7, 2^14, 2^21 and 2^28. Signed ones have one bit less in
    // the first byte and gain theirs at magnitudes 2^6, 2^13, 2^20 and 2^27, so -8191 takes two
    // bytes and -8192 three.
    const Case cases[] = {
        {0, false, 1},         {127, false, 1},        {128, false, 2},         {(1 << 14) - 1, false, 2},
        {1 << 14, false, 3},   {(1 << 21) - 1, false, 3}, {1 << 21, false, 4},  {(1 << 28) - 1, false, 4},
        {1 << 28, false, 5},   {INT32_MAX, false, 5},  {-63, true, 1},          {-64, true, 2},
        {-8191, true, 2},      {-8192, true, 3},       {8192, true, 3},         {-(1 << 27), true, 5},
        {(1 << 27) - 1, true, 4}, {INT32_MIN, true, 5}, {INT32_MAX, true, 5},
    };
    const auto code = [](Packet& packet, int32_t& v, bool bSigned) { bSigned ? packet.doInt(v) : packet.doUInt(v); };
    for (const Case& c : cases) {
        Packet exact(Packet::FLAG_NETWORK, c.size);
        int32_t v = c.value;
        code(exact, v, c.bSigned);
        ASSERT_EQ(exact.getLength(), c.size) << c.value;
        Packet roomy(Packet::FLAG_NETWORK, 16);
        std::copy(exact.data(), exact.data() + c.size, roomy.data());
        // setReceived puts the position back to 0, so the same bytes are read twice. With 16
        // readable, the position must still stop right behind the value.
        for (const int readable : {c.size, 16}) {
            roomy.setReceived(readable);
            int32_t back = 99;
            code(roomy, back, c.bSigned);
            EXPECT_EQ(back, c.value) << c.value << " with " << readable << " bytes readable";
            EXPECT_EQ(roomy.getPosition(), c.size);
            EXPECT_FALSE(roomy.isFailed());
        }
        roomy.setReceived(c.size - 1);
        int32_t cut = 0;
        code(roomy, cut, c.bSigned);
        EXPECT_TRUE(roomy.isFailed()) << c.value << " cut short";
    }
}

TEST(Packet, BitsRunOnAcrossTheirBytesBetweenOtherValues)
{
    Packet packet(Packet::FLAG_NETWORK, 32);
    for (int i = 0; i < 20; ++i) {
        bool bit = i % 3 == 0;
        packet.doBool(bit);
        // The floats follow bits 6 and 13, in the middle of a byte of bits. Bit 7 must therefore
        // go back into byte 0, past the float, and bits 14 and 15 into the byte that bit 8 opened.
        if (i % 7 == 6) {
            float half = float(i);
            packet.doFloat16(half);
        }
    }
    // Bits 0-7 open the first byte, 8-15 the byte after the first float,
    // 16-19 the byte after the second.
    EXPECT_EQ(bytesOf(packet), (std::vector<uint8_t>{0x49, 0x00, 0x46, 0x92, 0x80, 0x4A, 0x04}));
    packet.rewindToRead();
    for (int i = 0; i < 20; ++i) {
        bool bit = i % 3 != 0;
        packet.doBool(bit);
        EXPECT_EQ(bit, i % 3 == 0) << i;
        if (i % 7 == 6) {
            float half = 0;
            packet.doFloat16(half);
            EXPECT_EQ(half, float(i));
        }
    }
    EXPECT_FALSE(packet.isFailed());
    // The writer left the top four bits of the last byte zero, and a reader cannot tell them from
    // written ones.
    for (int i = 20; i < 24; ++i) {
        bool spare = true;
        packet.doBool(spare);
        EXPECT_FALSE(spare);
    }
    EXPECT_FALSE(packet.isFailed()) << "bits up to the 24th stay in the last byte";
    bool beyond = true;
    packet.doBool(beyond);
    EXPECT_FALSE(beyond);
    EXPECT_TRUE(packet.isFailed()) << "the 25th needs a byte the packet does not have";
}

// One record of every kind of value a cursor codes, the texts one ASCII and
// one not (which a cursor starts to write as ASCII and hands to the packet).
struct Mixed {
    int32_t id = 0;
    bool bFirst = false;
    int32_t delta = 0;
    float x = 0;
    bool bSecond = false;
    std::u16string name;
    uint32_t colour = 0;
    bool bThird = false;
    float exact = 0;
    double time = 0;
    std::u16string title;

    bool operator==(const Mixed&) const = default;
};

// Coder is a Packet or a cursor, which offer the same do-methods. The order of the calls is the
// record's wire order for writing and reading alike. The bools lie apart, yet the six of two
// records share one byte.
template <class Coder>
void codeMixed(Coder& coder, Mixed& m)
{
    coder.doUInt(m.id);
    coder.doBool(m.bFirst);
    coder.doInt(m.delta);
    coder.doFloat16(m.x);
    coder.doBool(m.bSecond);
    coder.doUString(m.name, 16);
    coder.doDWORD(m.colour);
    coder.doBool(m.bThird);
    coder.doFloat(m.exact);
    coder.doDoubleAsFloat(m.time);
    coder.doUString(m.title, -1);
}

// Two records, each through a cursor of its own or value by value through
// the packet: the bytes written and the values, position and failure read
// must agree wherever the buffer or the readable bytes end, so that values
// near the end (which the cursor leaves to the packet) and failed reads
// (after which the cursor leaves everything to the packet) hand over right.
// The names are ones a cursor reads itself and ones it must hand over: too
// long for their limit (which fails the read) or ended early by a zero.
TEST(PacketCursor, CodesWhatThePacketCodesWhereverTheBytesEnd)
{
    const struct {
        std::u16string name;
        bool bTooLong;
    } names[] = {{u"Pilot A", false}, {u"Seventeen letters", true}, {std::u16string(u"Pi\0lot", 6), false}};
    for (const auto& [name, bTooLong] : names) {
        const Mixed source{300, true, -70000, -12.5f, false, name, 0xFF8040C0u, true, 0.1f, 0.3, u"Pilot \u00e9"};
        for (const bool bWhole : {false, true}) {
            const auto writeThrough = [&](Packet& packet, bool bCursor) {
                // The flag picks the wire form, so writer and reader must agree on it: a double
                // takes eight bytes when whole and four otherwise, and x four or two.
                packet.bWholeValues = bWhole;
                for (int record = 0; record < 2; ++record) {
                    Mixed m = source;
                    if (bCursor)
                        packet.codeRecord([&](auto& cursor) { codeMixed(cursor, m); });
                    else
                        codeMixed(packet, m);
                }
            };
            Packet reference(Packet::FLAG_NETWORK, 256);
            writeThrough(reference, false);
            const int length = reference.getLength();
            // From an exact fit the room grows a byte at a time, so the point where the cursor
            // hands over moves along the record while the bytes must stay the same.
            for (int capacity = length; capacity < length + 8; ++capacity) {
                Packet packet(Packet::FLAG_NETWORK, capacity);
                writeThrough(packet, true);
                ASSERT_EQ(bytesOf(packet), bytesOf(reference)) << "capacity " << capacity << (bWhole ? " whole" : "");
            }

            Packet viaCursor(Packet::FLAG_NETWORK, length);
            Packet viaPacket(Packet::FLAG_NETWORK, length);
            std::copy(reference.data(), reference.data() + length, viaCursor.data());
            std::copy(reference.data(), reference.data() + length, viaPacket.data());
            for (int readable = 0; readable <= length; ++readable) {
                viaCursor.setReceived(readable);
                viaPacket.setReceived(readable);
                viaCursor.bWholeValues = viaPacket.bWholeValues = bWhole;
                for (int record = 0; record < 2; ++record) {
                    // Both copies start from the source, so the two paths must also agree on what
                    // a failed read does to a variable.
                    Mixed fromCursor = source;
                    Mixed fromPacket = source;
                    viaCursor.codeRecord([&](auto& cursor) { codeMixed(cursor, fromCursor); });
                    codeMixed(viaPacket, fromPacket);
                    ASSERT_EQ(fromCursor, fromPacket) << readable << " bytes readable, record " << record;
                    ASSERT_EQ(viaCursor.getPosition(), viaPacket.getPosition()) << readable;
                    ASSERT_EQ(viaCursor.isFailed(), viaPacket.isFailed()) << readable;
                }
                // A name of 17 characters breaks its limit of 16 even when the bytes are complete.
                // Otherwise a single missing byte must fail the second record at the latest.
                EXPECT_EQ(viaCursor.isFailed(), bTooLong || readable < length);
            }
        }
    }
}

// A byte of bits that a cursor opened takes the packet's next bits, and the
// other way round.
TEST(PacketCursor, BitsRunOnAcrossCursors)
{
    Packet packet(Packet::FLAG_NETWORK, 16);
    bool yes = true;
    bool no = false;
    int32_t number = 300;
    {
        Packet::Cursor cursor(packet);
        cursor.doBool(yes);
        cursor.doUInt(number);
    }
    packet.doBool(no);
    packet.doBool(yes);
    {
        Packet::Cursor cursor(packet);
        cursor.doBool(yes);
    }
    // The bools yes, no, yes, yes fill bits 0 to 3 of the first byte: 1 + 4 + 8 = 0x0D. The number
    // stands behind it because that byte was opened first.
    EXPECT_EQ(bytesOf(packet), (std::vector<uint8_t>{0x0D, 0xAC, 0x02}));
}

// A tap sees every number a record writes, through a cursor as through the
// packet, in play and in whole values; one that changes nothing leaves the
// bytes as they were, and one that changes a value changes what is read
// back, never the writer's own.
TEST(PacketTap, SeesEveryNumberWrittenAndChangesOnlyTheCopy)
{
    using Kind = Packet::ValueTap::Kind;
    // Notes the kind of each number and can swap one for other bits. A number's index is the count
    // of kinds noted before it, so the comparison must come ahead of push_back. The default of -1
    // matches none.
    struct Tap : Packet::ValueTap {
        std::vector<Kind> kinds;
        int replaced = -1;
        uint32_t bits = 0;
        void value(Kind kind, uint32_t& value) override
        {
            if (int(kinds.size()) == replaced)
                value = bits;
            kinds.push_back(kind);
        }
    };
    const Mixed source{300, true, -70000, -12.5f, false, u"Pilot A", 0xFF8040C0u, true, 0.1f, 0.3, u"Pilot \u00e9"};
    for (const bool bWhole : {false, true}) {
        for (const bool bCursor : {false, true}) {
            const auto writeThrough = [&](Packet& packet, Mixed& m) {
                packet.bWholeValues = bWhole;
                if (bCursor)
                    packet.codeRecord([&](auto& cursor) { codeMixed(cursor, m); });
                else
                    codeMixed(packet, m);
            };
            Packet plain(Packet::FLAG_NETWORK, 256);
            Mixed m = source;
            writeThrough(plain, m);
            // Play narrows the writer's double to what its reader gets.
            const Mixed kept = m;
            Tap watching;
            Packet watched(Packet::FLAG_NETWORK, 256);
            watched.setValueTap(&watching);
            writeThrough(watched, m);
            EXPECT_EQ(bytesOf(watched), bytesOf(plain));
            // The doubles travel whole as two words, the floats of play as
            // halves; the names' lengths are numbers too.
            const std::vector<Kind> expected =
                bWhole ? std::vector{Kind::UINT, Kind::INT, Kind::DWORD, Kind::UINT, Kind::DWORD, Kind::DWORD,
                                     Kind::DWORD, Kind::DWORD, Kind::UINT}
                       : std::vector{Kind::UINT, Kind::INT, Kind::HALF, Kind::UINT, Kind::DWORD, Kind::DWORD,
                                     Kind::DWORD, Kind::UINT};
            // The three bools appear in neither list, as single bits do not pass through the tap.
            // In play the order is id, delta, x, length of name, colour, exact, time, length of
            // title.
            EXPECT_EQ(watching.kinds, expected) << (bWhole ? "whole" : "play") << (bCursor ? " cursor" : "");

            Tap changing;
            // Index 1 is delta. Its -70000 takes three bytes and INT32_MIN five, so the values
            // behind it move by two bytes and must still be read correctly.
            changing.replaced = 1;
            changing.bits = uint32_t(INT32_MIN);
            Packet changed(Packet::FLAG_NETWORK, 256);
            changed.setValueTap(&changing);
            writeThrough(changed, m);
            EXPECT_EQ(m, kept);
            changed.rewindToRead();
            changed.bWholeValues = bWhole;
            Mixed read = source;
            codeMixed(changed, read);
            Mixed expectedRead = kept;
            expectedRead.delta = INT32_MIN;
            EXPECT_FALSE(changed.isFailed());
            EXPECT_EQ(read, expectedRead);
        }
    }
}

// Over lengths that cross the word and block boundaries of a fast CRC, from
// odd offsets, against the reflected polynomial computed a bit at a time.
TEST(Packet, CrcMatchesTheBitwisePolynomial)
{
    // The register starts as all ones and is inverted at the end, so a count of 0 gives 0.
    const auto bitwise = [](const uint8_t* bytes, int n) {
        uint32_t crc = 0xFFFFFFFFu;
        for (int i = 0; i < n; ++i) {
            crc ^= bytes[i];
            for (int k = 0; k < 8; ++k)
                crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return crc ^ 0xFFFFFFFFu;
    };
    Packet packet(Packet::FLAG_NETWORK, 2048);
    // The fixed seed gives the same bytes on every run. They are taken from bit 16 up because the
    // low bits of such a generator repeat after few steps.
    uint32_t seed = 12345;
    for (int i = 0; i < 2048; ++i) {
        seed = seed * 1103515245u + 12345u;
        packet.data()[i] = uint8_t(seed >> 16);
    }
    // The largest pair, 7 + 2040 = 2047, stays inside the buffer. The bytes were put there
    // directly, not written, so each call names its count instead of passing -1.
    for (const int offset : {0, 1, 3, 7}) {
        for (const int count : {0, 1, 3, 4, 5, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 255, 1000, 2040}) {
            EXPECT_EQ(packet.crc32(offset, count), bitwise(packet.data() + offset, count))
                << offset << " " << count;
        }
    }
}

}  // namespace
