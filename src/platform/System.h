#pragma once

#include <string>

// Thin wrappers over the operating system. Texts are UTF-8.
namespace platform {

// Full path of the running executable; empty when it cannot be read.
std::string executablePath();
// $XDG_DATA_HOME, else ~/.local/share; empty when neither can be told.
std::string dataHomeFolder();
// The process's current folder; empty when it cannot be read.
std::string currentDirectory();
// Creates one folder level, readable and writable by its owner only.
// Returns false when it exists already or cannot be created.
bool makeDirectory(const std::string& path);
bool copyFile(const std::string& from, const std::string& to);
// Gives a file a new name in the same file system, never over another file.
enum class MoveResult { MOVED, NAME_TAKEN, FAILED };
MoveResult moveFileUnlessTaken(const std::string& from, const std::string& to);
// True for a regular file (not a folder) that exists.
bool isRegularFile(const std::string& path);

std::string computerName();
std::string userName();
// The two-letter language of LC_ALL, LC_MESSAGES or LANG; empty when unknown.
std::string systemLanguage();

// True when another process runs this program: the same file, however it was
// started, or an executable whose file name equals this program's own
// without regard to case (another build of it in another folder).
bool isAnotherInstanceRunning();
// The same test for the executable at `path` (links followed).
bool isAnotherInstanceOf(const std::string& path);

// Shows an error box when a display is in use, else writes to standard error.
void showErrorMessage(const std::string& caption, const std::string& text);

// Ends the process at once with the code, running no exit handlers.
[[noreturn]] void exitImmediately(int code);

}  // namespace platform
