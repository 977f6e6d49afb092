#include "WaveLinesTest.h"

#include "game/effects/ZoneBanner.h"

namespace {

// What the ship says and what the field shows as the streams of the later
// star systems begin, on the solo game's client.
class StreamWaveLinesTest : public WaveLinesTest {
protected:
    const DangerZoneBanner* dangerBanner()
    {
        for (const BasicLink* link = clientController().lowerEffects->firstChild; link; link = link->next) {
            if (const auto* banner = dynamic_cast<const DangerZoneBanner*>(static_cast<const OxaBase*>(link)))
                return banner;
        }
        return nullptr;
    }
};

TEST_F(StreamWaveLinesTest, TheSprayAndTheGyroscopeHaveTheShipSpeak)
{
    const struct {
        int wave;
        TextId line;
    } cases[] = {{41, TextId::BUBBLEWATERINGLAWN}, {22, TextId::BUBBLEGYROSCOPEMALFUNCTION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        startWave(c.wave);
        EXPECT_TRUE(stepUntil([&] { return says(c.line); }, 60 * 6));
    }
}

TEST_F(StreamWaveLinesTest, TheGyroscopeMarksTheBottomOfTheFieldAsDangerous)
{
    startWave(22);
    ASSERT_TRUE(stepUntil([&] { return dangerBanner() != nullptr; }, 60 * 3));
    EXPECT_FLOAT_EQ(dangerBanner()->position.x, 0);
    EXPECT_FLOAT_EQ(dangerBanner()->position.y, -192);
}

}  // namespace
