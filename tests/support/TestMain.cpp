#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Every test process gets a user folder of its own, so that no test touches
// the real one and tests can run in parallel. A death-test child inherits its
// parent's folder, so that the parent can read what the child wrote.
class UserFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (const char* inherited = std::getenv("KESTROV_TEST_HOME")) {
            setenv("XDG_DATA_HOME", inherited, 1);
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrov-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        creator = getpid();
        setenv("KESTROV_TEST_HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }

    void TearDown() override
    {
        if (!folder.empty() && creator == getpid())
            std::filesystem::remove_all(folder);
    }

private:
    std::string folder;
    pid_t creator = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new UserFolderEnvironment);
    // Headless unless a test asks for the display itself.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return RUN_ALL_TESTS();
}
