/*
 * Runs the score and career uploads against a test server and checks both ends: the request that
 * arrives and the lines the player sees. NEXT sends the request, finishRequest waits for its end,
 * and the screen then offers either a closing press or only cancel. Answers other than the default
 * must be set before NEXT is pressed. The last test covers the way in, where an unfinished network
 * setup leads to the wizard instead of the upload.
 */
#include "engine/app/ContextManager.h"
#include "game/records/ProfileManager.h"
#include "game/records/UploadRecords.h"
#include "game/frontend/ContextCareer.h"
#include "game/frontend/ContextHighScores.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/frontend/ContextUploads.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuWidgets.h"
#include "game/frontend/WebServiceFixture.h"

namespace {

using UploadScreensTest = WebServiceTest;

TEST_F(UploadScreensTest, TheScoreUploadPostsTheSignedTableAndFinishesOnASecondNext)
{
    auto& upload = show(new ContextScoreUpload);
    EXPECT_EQ(linesOf(upload).front(), text(TextId::UPLOADTEXT1));
    press(*upload.nextButton);
    finishRequest(upload);

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/qz5/highscoreupload.php");
    // Built again from the same configuration and salt. The comparison holds only as long as the
    // builder gives the same bytes for the same state and the upload leaves that state unchanged.
    const ScoreUploadData expected = buildScoreUploadData(game->configuration, game->profileManager.keys.savegameSalt);
    // Built from iterators, so zero bytes in the data are kept and compared too.
    EXPECT_EQ(partOf(received[0].body, "HSTfile"), std::string(expected.begin(), expected.end()));
    EXPECT_NE(received[0].body.find("name=\"HSTfile\"; filename=\"Kestrov.hst\""), std::string::npos);
    const auto lines = linesOf(upload);
    // Counted from the end, so the number of introductory lines above does not matter: connected,
    // the reply, done.
    EXPECT_EQ(lines[lines.size() - 3], text(TextId::CONNECTED));
    EXPECT_EQ(lines[lines.size() - 2], u"Scores received.");
    EXPECT_EQ(lines.back(), text(TextId::DONEDOT));
    EXPECT_EQ(upload.nextButton->caption, text(TextId::FINISH));

    // The same button now closes the screen; the request count must stay at 1, so this press sends
    // nothing more.
    press(*upload.nextButton);
    step();
    EXPECT_NE(stack().back(), &upload);
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(UploadScreensTest, TheCareerUploadPostsTheSummaryAndTheProfileFileAsSaved)
{
    // The new profile becomes the current one, which is the one the upload sends.
    game->profileManager.createProfile(u"Ada");
    auto& upload = show(new ContextCareerUpload);
    press(*upload.nextButton);
    finishRequest(upload);

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const std::string& body = received[0].body;
    const CareerUploadData expected =
        buildCareerUploadData(game->configuration, game->profileManager.getCurrentProfile());
    EXPECT_EQ(partOf(body, "PROfile"), std::string(expected.begin(), expected.end()));
    // Read after the upload, when the profile must have been saved. The check that it is not empty
    // keeps two empty strings from passing as a match.
    const std::string onDisk = readFileBytes(wideToUtf8(getProfileFilePath()));
    EXPECT_FALSE(onDisk.empty());
    EXPECT_EQ(partOf(body, "PROdiskfile"), onDisk);
    EXPECT_TRUE(shows(upload, u"Career received."));
}

// The reply shows as the service wrote it, colours included; only what no
// font draws is left out.
TEST_F(UploadScreensTest, TheRepliesLinesShowWithTheirMarkup)
{
    // The complete colour code starts a new piece of text, so the first line shows as two entries.
    // The lone \x1B is dropped, while \x01 stays. The unfinished code at the end loses only its
    // \x1E, which leaves "Rank {12".
    server.setAnswer("/qz5/highscoreupload.php", {200, "\x01Scores \x1E{00FF00}received\x1B.\r\nRank \x1E{12"});
    auto& upload = show(new ContextScoreUpload);
    press(*upload.nextButton);
    finishRequest(upload);
    const auto lines = linesOf(upload);
    // Stepping back five from the end would be undefined with fewer lines, so the test stops here
    // in that case.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::u16string>(lines.end() - 5, lines.end()),
              (std::vector<std::u16string>{text(TextId::CONNECTED), u"\u0001Scores ", u"received.", u"Rank {12",
                                           text(TextId::DONEDOT)}));
}

TEST_F(UploadScreensTest, AFailedUploadShowsWhyAndLeavesOnlyCancel)
{
    server.setAnswer("/qz5/highscoreupload.php", {404, "gone"});
    auto& upload = show(new ContextScoreUpload);
    press(*upload.nextButton);
    finishRequest(upload);
    const auto lines = linesOf(upload);
    EXPECT_EQ(lines[lines.size() - 3], u"Failed with HTTP status code 404");
    EXPECT_EQ(lines.back(), text(TextId::FAILED));
    // With NEXT disabled the failed request cannot be repeated from this screen.
    EXPECT_TRUE(upload.nextButton->bDisabled);
}

TEST_F(UploadScreensTest, TheUploadButtonsOpenTheNetworkWizardUntilItHasBeenFinished)
{
    game->profileManager.createProfile(u"Ada");
    // The career menu's button shows on its panel, which opens at a click.
    const auto pressOnPanel = [this](MenuButton& button) {
        // The button's parent must be such a panel; a cast to a reference throws std::bad_cast
        // otherwise.
        auto& panel = dynamic_cast<MenuGraphicButton&>(*button.parent);
        clickAt(panel.position.x, panel.position.y);
        // A failure here leaves only the lambda, so the press is skipped but the test goes on to
        // its own checks.
        ASSERT_TRUE(panel.bExpanded);
        press(button);
    };
    for (const bool bConfigured : {false, true}) {
        SCOPED_TRACE(bConfigured);
        game->configuration.bNetworkConfigured = bConfigured;
        auto& options = show(new ContextHighScoreOptions);
        press(*options.uploadButton);
        Context* opened = screens().getTop();
        // The two checks form a pair: in each round exactly one of the two screens may open.
        EXPECT_EQ(dynamic_cast<ContextNetworkWizard1*>(opened) != nullptr, !bConfigured);
        EXPECT_EQ(dynamic_cast<ContextScoreUpload*>(opened) != nullptr, bConfigured);
        // Both the opened screen and the one below it are finished, so the career menu starts with
        // neither of them underneath.
        opened->bFinished = true;
        options.bFinished = true;
        step();

        auto& career = show(new ContextCareerMenu);
        pressOnPanel(*career.uploadButton);
        opened = screens().getTop();
        EXPECT_EQ(dynamic_cast<ContextNetworkWizard1*>(opened) != nullptr, !bConfigured);
        EXPECT_EQ(dynamic_cast<ContextCareerUpload*>(opened) != nullptr, bConfigured);
        opened->bFinished = true;
        career.bFinished = true;
        step();
    }
    EXPECT_TRUE(server.received().empty()) << "opening an upload sends nothing before its NEXT";
}

}  // namespace
