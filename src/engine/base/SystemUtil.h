#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program's command-line parameters after the program path, in order.
// Kept by the program entry.
extern std::vector<std::u16string> commandLineParameters;

// Keeps the parameters of main().
void keepCommandLine(int argc, char** argv);
// True when a kept parameter equals `parameter` exactly (case-sensitive).
bool hasCommandLineParameter(std::u16string_view parameter);

// "WIN": the platform field of the upload services.
std::u16string getPlatformName();
// "Kestrov v4.22.n 32bit " (it ends with a blank).
std::u16string getVersionString();
// The folder for application data, without a trailing slash; "." when unknown.
std::u16string getCommonAppDataFolder();
// The user files' folder, ".../Tessamo/Kestrov/4.22/", each level created.
std::u16string getUserDataFolder();
// The current folder, or "Unknown".
std::u16string getCurrentDirectory();
// The folder of the running program, ending with "/".
std::u16string getExecutableFolder();
// True when the file can be opened for reading (a folder does not count).
bool fileExists(const std::u16string& path);
// Copies a file over another; a failure is ignored.
void copyFile(const std::u16string& from, const std::u16string& to);
// Creates one folder level, private to the user; an existing folder or a
// failure is ignored.
void createDirectory(const std::u16string& path);
// The two-letter ISO 639 code of the user's language; empty when unknown.
std::u16string getSystemLanguageISOCode();
int sleepMilliseconds(int milliseconds);

// Seconds since 1970 as UTC text "%Y-%m-%d %H.%M.%S".
std::u16string formatTimestamp(int64_t time);
