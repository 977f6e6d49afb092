#include "game/app/GameGlobal.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/object/RuntimeClass.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalTest, InitPreLoaderNumbersTheClassesAndOpensTheScreenStackWithTheLoader)
{
    FakeClock clock;
    Oxa engine(clock);
    GameGlobal game;
    game.initPreLoader();
    EXPECT_GE(OxaBase::classRecord.index, 0);
    ASSERT_NE(game.contextManager, nullptr);
    EXPECT_EQ(game.contextManager->getTop(), game.loaderScreen);
    EXPECT_FALSE(game.contextManager->bQuit);
    EXPECT_TRUE(engine.fileManager->fileExistsWad(u"gfx/gui/game/progressbar.tga")) << "the data archive is mounted";
}

TEST(GlobalDeathTest, TwoClassesOfOneNameStopTheGame)
{
    const auto run = [] {
        static RuntimeClass twin(RuntimeClass::idOfName(u"OxaBase"), u"OxaBase", &OxaBase::classRecord, nullptr);
        static FakeClock clock;
        new Oxa(clock);
        GameGlobal game;
        game.initPreLoader();
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(255), "Statement: !m->bBadClasses");
}

}  // namespace
