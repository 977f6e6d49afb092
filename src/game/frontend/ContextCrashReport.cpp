/*
 * Posts whichever crash files exist to a web service in one request, and settles at closing
 * whether they are deleted. The constructor and enter offer the upload or the network wizard,
 * depending on the configuration at that moment. tickContents polls the buttons and the request's
 * outcome, and startUpload builds the body. The destructor deletes the files at once or leaves
 * that to a callback that can outlive the screen. Upload and deletion walk the same table, so a
 * file added there takes part in both.
 */
#include "game/frontend/ContextCrashReport.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"
#include "engine/base/MemoryBuffer.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/records/HttpRequest.h"
#include "game/core/MessageViewer.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/menu/MenuButton.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

struct CrashFile {
    std::u16string (*path)();
    const char16_t* partName;
};

// In the order of the upload.
const std::array<CrashFile, 4> CRASH_FILES = {{
    {getCrashLogPath, u"crashLog"},
    {getCrashMiniDumpPath, u"crashMiniDump"},
    {getCrashScreenshotPath, u"crashScreenshot"},
    {getNetTrafficFilePath, u"crashNetTraffic"},
}};

bool isNetworkConfigured()
{
    return GLOBAL->configuration.bNetworkConfigured;
}

// A crash file as the screen leaves it.
struct LeftFile {
    std::filesystem::path path;
    std::filesystem::file_time_type written;
    std::uintmax_t size;

    // Path, time and size must all match, so a file rewritten at the same length still counts as
    // changed through its time.
    bool operator==(const LeftFile&) const = default;
};

std::optional<LeftFile> leftFile(const std::filesystem::path& path)
{
    // The error_code overloads report a missing file as an error instead of throwing, and the
    // error becomes an empty result.
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return LeftFile{path, written, size};
}

std::vector<LeftFile> leftFiles()
{
    std::vector<LeftFile> left;
    for (const CrashFile& file : CRASH_FILES)
        if (const auto found = leftFile(wideToUtf8(file.path())))
            left.push_back(*found);
    return left;
}

// Safe on any thread: an upload let run on deletes them as it ends. A file
// written since is another's.
void deleteUnchanged(const std::vector<LeftFile>& files)
{
    for (const LeftFile& file : files) {
        // An empty optional differs from any LeftFile, so a file already gone is skipped along
        // with a changed one.
        if (leftFile(file.path) != file)
            continue;
        std::error_code error;
        std::filesystem::remove(file.path, error);
    }
}

}  // namespace

ContextCrashReport::ContextCrashReport() : ContextWizardScreen(TextId::ERRORREPORTTITLE)
{
    for (TextId id : {TextId::ERRORREPORTINTRO1, TextId::ERRORREPORTINTRO2, TextId::ERRORREPORTINTRO3})
        addText(id);
    if (isNetworkConfigured())
        return;
    addText(TextId::ERRORREPORTWIZARD1);
    addText(TextId::ERRORREPORTWIZARD2);
    networkWizardButton = new MenuButton({0, float(-itemSpacing), 0},
                                         OXA->language->getText(TextId::NETWORKWIZARDDOTS), u"");
    addItem(networkWizardButton);
}

ContextCrashReport::~ContextCrashReport()
{
    if (!isNetworkConfigured())
        return;
    // With no request, or one no longer running, there is no end left to wait for, so the files go
    // now.
    if (!request || request->getState() != HttpRequest::RUNNING) {
        deleteUnchanged(leftFiles());
        return;
    }
    // The report goes on after the screen. Its files go once it has gone
    // out; should it fail, they stay to be offered at the next start. A game
    // started meanwhile records its traffic to the same path, and that
    // recording is not the report's to delete.
    HttpRequest::letFinish(std::move(request), [files = leftFiles()](HttpRequest::State end) {
        // The callback holds its own snapshot, taken at closing, and not the screen, which may be
        // gone by the time it runs.
        if (end == HttpRequest::DONE)
            deleteUnchanged(files);
    });
}

void ContextCrashReport::enter(bool bFirst)
{
    ContextWizardScreen::enter(bFirst);
    // Once an upload has been started, entering again must not undo the button state that
    // startUpload set.
    if (request)
        return;
    nextButton->bDisabled = !isNetworkConfigured();
    if (networkWizardButton)
        networkWizardButton->bDisabled = isNetworkConfigured();
}

void ContextCrashReport::tickContents(double time, double dt)
{
    ContextWizardScreen::tickContents(time, dt);
    showUploadOutcome(takeOutcome());
    if (networkWizardButton && networkWizardButton->wasActivated())
        GLOBAL->contextManager->push(new ContextNetworkWizard1);
    if (nextButton->wasActivated()) {
        if (request)
            bFinished = true;
        else
            startUpload();
    }
}

void ContextCrashReport::startUpload()
{
    nextButton->bDisabled = true;
    auto upload = makeWebServiceRequest(u"crashreport.php");
    upload->addStandardFields();
    FileManager& files = *OXA->fileManager;
    // The flag sits on the shared file manager, so its former value is kept here and put back
    // after the loop; an early return in between would leave it changed.
    const bool bWasOverriding = files.bDiskOverride;
    files.bDiskOverride = true;
    for (const CrashFile& file : CRASH_FILES) {
        const std::u16string path = file.path();
        MemoryBuffer bytes;
        // A missing or unreadable file is passed over and the others still go.
        if (!files.fileExistsDisk(path) || !files.readAll(path, bytes))
            continue;
        upload->addPart(file.partName, path, bytes.data(), bytes.size());
        if (!OXA->bReleaseMode)
            messages->addMessage(u"DEBUG: Adding " + std::u16string(file.partName));
    }
    files.bDiskOverride = bWasOverriding;
    // Counts the whole body, fields included, so it must follow the last addPart and precede the
    // move into startRequest.
    const std::u16string size = formatThousands(int32_t(upload->getBody().size()));
    messages->addMessage(formatString(OXA->language->getText(TextId::ERRORREPORTUPLOADING), size));
    addText(TextId::ERRORREPORTPLEASEWAIT);
    startRequest(std::move(upload));
}
