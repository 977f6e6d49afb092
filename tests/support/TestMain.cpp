#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Every test gets a user folder of its own, made when it starts and removed
// when it ends: no test touches the real one, tests run in parallel, and what
// one test saves (the language, the settings, the players, the scores) is
// not there for the next test of the same process. A death-test child
// inherits its parent's folder, so that the parent can read what the child
// wrote.
class UserFolderListener : public ::testing::EmptyTestEventListener {
public:
    UserFolderListener()
    {
        if (const char* inherited = std::getenv("KESTROV_TEST_HOME")) {
            bInherited = true;
            setenv("XDG_DATA_HOME", inherited, 1);
        }
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (bInherited)
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrov-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        creator = getpid();
        setenv("KESTROV_TEST_HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        if (!folder.empty() && creator == getpid())
            std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }

private:
    bool bInherited = false;
    std::string folder;
    pid_t creator = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::UnitTest::GetInstance()->listeners().Append(new UserFolderListener);
    // Headless unless a test asks for the display itself.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return RUN_ALL_TESTS();
}
