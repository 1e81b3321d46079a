/*
 * Checks where the host keeps its data and finds its assets, using folders below the harness's own
 * data folder and environment variables that ScopedEnv changes for one block at a time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/AppPaths.h"
#include "support/Harness.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable. The old text is copied, as the pointer from getenv may
    // not survive the setenv below.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AppPaths, DataDirFollowsXdgThenHomeAndIsMade) {
    support::Harness harness;
    const std::filesystem::path xdgDir = harness.dataDir() / "xdg";
    const std::filesystem::path homeDir = harness.dataDir() / "home";
    {
        ScopedEnv xdg("XDG_DATA_HOME", xdgDir.c_str());
        ScopedEnv home("HOME", homeDir.c_str());
        EXPECT_EQ(host::defaultDataDir(), xdgDir / "skyrotor");
        EXPECT_TRUE(std::filesystem::is_directory(xdgDir / "skyrotor"));
    }
    // An empty or relative XDG_DATA_HOME is no path at all, not one below the working folder.
    for (const char* ignored : {"", "relative/data"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        ScopedEnv home("HOME", homeDir.c_str());
        EXPECT_EQ(host::defaultDataDir(), homeDir / ".local" / "share" / "skyrotor") << ignored;
        // The call also removes the ignored variable from the environment.
        EXPECT_EQ(std::getenv("XDG_DATA_HOME"), nullptr) << ignored;
    }
}

TEST(AppPaths, PrefersAnInstallBesideTheExecutable) {
    support::Harness harness;
    const std::filesystem::path prefix = harness.dataDir() / "prefix";
    const std::filesystem::path exe = prefix / "bin" / "skyrotor";
    std::filesystem::create_directories(exe.parent_path());
    // Only the bin folder exists so far, so the search falls back to the harness's assets; the
    // executable itself is never created.
    EXPECT_EQ(host::findAssets(exe), support::Harness::assetsDir());

    std::filesystem::create_directories(prefix / "share" / "skyrotor" / "Assets");
    EXPECT_EQ(host::findAssets(exe), prefix / "share" / "skyrotor" / "Assets");
}

}  // namespace
