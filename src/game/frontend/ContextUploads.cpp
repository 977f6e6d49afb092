/*
 * Posts the player's scores or career to a web service from a wizard screen. The base class
 * handles the presses of NEXT and the request's outcome, while the two subclasses name the service
 * and supply their parts through addParts. Whether a request exists is the only state that tells
 * the first press from the last.
 */
#include "game/frontend/ContextUploads.h"

#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/MemoryBuffer.h"
#include "game/records/Global.h"
#include "game/records/HttpRequest.h"
#include "game/records/ProfileManager.h"
#include "game/records/UploadRecords.h"
#include "game/core/MessageViewer.h"
#include "game/menu/MenuButton.h"

// The service pointer is kept and not the text, so it must outlive the screen, as the string
// literals passed below do. The record's name and size serve only the debug message.
ContextUpload::ContextUpload(TextId title, const char16_t* service, const char16_t* recordName, size_t recordSize)
    : ContextWizardScreen(title), service(service)
{
    for (TextId id : {TextId::UPLOADTEXT1, TextId::UPLOADTEXT2, TextId::UPLOADTEXT3})
        addText(id);
    if (!OXA->bReleaseMode)
        messages->addMessage(formatString(u"Debug: sizeof(%s)=%d, mod8=%d", std::u16string(recordName),
                                          int(recordSize), int(recordSize % 8)));
}

void ContextUpload::tickContents(double time, double dt)
{
    ContextWizardScreen::tickContents(time, dt);
    showUploadOutcome(takeOutcome());
    if (!nextButton->wasActivated())
        return;
    // The first press disabled NEXT and only a successful outcome enables it again, so a press
    // with a request present means that the upload is done.
    if (request) {
        bFinished = true;
        return;
    }
    nextButton->bDisabled = true;
    addText(TextId::STARTINGDOTS);
    auto upload = makeWebServiceRequest(service);
    upload->addStandardFields();
    addParts(*upload);
    startRequest(std::move(upload));
}

ContextScoreUpload::ContextScoreUpload() : ContextUpload(TextId::UPLOADSCORES, u"highscoreupload.php", u"ScoreUploadData",
                    SCORE_UPLOAD_BYTESIZE)
{
}

void ContextScoreUpload::addParts(HttpRequest& upload)
{
    const ScoreUploadData record =
        buildScoreUploadData(GLOBAL->configuration, GLOBAL->profileManager.keys.savegameSalt);
    upload.addPart(u"HSTfile", getHighScoreFileName(), record.data(), record.size());
}

ContextCareerUpload::ContextCareerUpload()
    : ContextUpload(TextId::UPLOADCAREER, u"careerupload.php", u"CareerUploadData", CAREER_UPLOAD_BYTESIZE)
{
}

void ContextCareerUpload::addParts(HttpRequest& upload)
{
    ProfileManager& profiles = GLOBAL->profileManager;
    const CareerUploadData record = buildCareerUploadData(GLOBAL->configuration, profiles.getCurrentProfile());
    const std::u16string path = getProfileFilePath();
    upload.addPart(u"PROfile", path, record.data(), record.size());
    // Must come before the file is read below, so that the posted file matches the profile of this
    // moment and not that of an earlier save.
    profiles.save();
    FileManager& files = *OXA->fileManager;
    // The flag belongs to the shared file manager, so it is switched on for this one read and then
    // put back to its former value, which may already have been true.
    const bool bWasOverriding = files.bDiskOverride;
    files.bDiskOverride = true;
    MemoryBuffer onDisk;
    files.readAll(path, onDisk);
    files.bDiskOverride = bWasOverriding;
    upload.addPart(u"PROdiskfile", path, onDisk.data(), onDisk.size());
}
