/*
 * Exercises the error panel shown when a cloud save or load fails. Its retry buttons start
 * disabled and are armed after a wait; a press then hides the panel and retries, or, while the
 * player is signed out, asks for a sign-in and waits again. Tests switch service failures on and
 * off and compare log counts from before and after a press.
 */
#include <string>

#include "MenuScene.h"

namespace menu_test {
namespace {

struct ErrorPanel : Menu {
    double now() { return h.engine().time().time(); }
    // Runs frames up to the last one before `armedAt` (scaled seconds), checking on the way that
    // the button cannot be pressed, then the frame that arms it.
    void expectArmedAt(double armedAt, platform::UiButton* retry) {
        // The small tolerance keeps rounding in the summed frame times from adding a further pass,
        // in which the button could already be armed.
        while (now() + h.frameSeconds() < armedAt - 1e-6) {
            h.step();
            ASSERT_FALSE(retry->enabled()) << "at " << now();
            ASSERT_FALSE(retry->press()) << "at " << now();
        }
        // The first of these frames reaches the arm time; the check comes after the second.
        h.step(2);
        EXPECT_TRUE(retry->enabled()) << "at " << now();
    }
};

TEST_F(ErrorPanel, ButtonsStartDisabledAndTheSceneShowsNoPanel) {
    launch();
    EXPECT_FALSE(part<platform::UiButton>("ErrorPanel/RetryLoad")->enabled());
    EXPECT_FALSE(part<platform::UiButton>("ErrorPanel/RetrySave")->enabled());
    EXPECT_FALSE(active("ErrorPanel"));
}

TEST_F(ErrorPanel, AFailedSaveInTheMenuAsksForASignInAndArmsTheSaveRetryAfterItsWait) {
    launch();
    ASSERT_TRUE(press("Main/OpenSetting"));
    h.services().setFailures({.open = true});
    const int signIns = count("sign-in started");
    ASSERT_TRUE(press("Settings/Save"));
    // The failure takes some frames to come back. Leaving the loop as soon as the panel shows
    // keeps `shownAt` close to the real start of the wait.
    for (int i = 0; i < 10 && !active("ErrorPanel"); ++i) h.step();
    ASSERT_TRUE(active("ErrorPanel"));
    const double shownAt = now();
    EXPECT_TRUE(active("ErrorBlock"));
    EXPECT_EQ(count("sign-in started"), signIns + 1);
    h.services().setFailures({});
    platform::UiButton* retry = part<platform::UiButton>("ErrorPanel/RetrySave");
    EXPECT_FALSE(part<platform::UiButton>("ErrorPanel/RetryLoad")->enabled());

    // Paused, the wait stands still.
    h.step(30);
    // now() is scaled time, so ten seconds at scale 0 do not move it and the arm time computed
    // from `shownAt` still holds.
    h.engine().time().setTimeScale(0.0f);
    h.stepSeconds(10);
    EXPECT_FALSE(retry->enabled());
    h.engine().time().setTimeScale(1.0f);
    expectArmedAt(shownAt + ErrorControl::armDelay, retry);

    // Signed in again by the panel's own request: the retry hides the panel and saves.
    settle();
    ASSERT_TRUE(data->isSignedIn());
    const int commits = h.services().games().commitsCompleted();
    // A changed value, so that the log line at the end can only come from the retried save.
    data->dataSetting.Volume = 3;
    ASSERT_TRUE(retry->press());
    EXPECT_FALSE(retry->enabled());
    EXPECT_FALSE(active("ErrorPanel"));
    EXPECT_FALSE(active("ErrorBlock"));
    settle();
    EXPECT_EQ(h.services().games().commitsCompleted(), commits + 1);
    EXPECT_TRUE(h.logContains("volume3+sensitive3"));
}

TEST_F(ErrorPanel, ARetryWhileSignedOutAsksAgainAndWaitsAgain) {
    // Set before the launch, so the player is never signed in and no record gets loaded.
    h.services().setFailures({.signIn = true});
    launch();
    ASSERT_FALSE(data->recordLoaded());
    ErrorControl* panel = part<ErrorControl>("Error");
    platform::UiButton* retry = part<platform::UiButton>("ErrorPanel/RetryLoad");
    panel->Login_Error_Call();
    EXPECT_TRUE(active("ErrorPanel"));
    expectArmedAt(now() + ErrorControl::armDelay, retry);

    const int signIns = count("sign-in started");
    ASSERT_TRUE(retry->press());
    EXPECT_FALSE(retry->enabled());
    EXPECT_TRUE(active("ErrorPanel"));
    EXPECT_TRUE(active("ErrorBlock"));
    EXPECT_EQ(count("sign-in started"), signIns + 1);
    // The press disabled the button and began a new full wait, measured from now.
    expectArmedAt(now() + ErrorControl::armDelay, retry);

    // Signed in at last: the armed retry hides the panel and loads.
    h.services().setFailures({});
    data->Cloud_Login();
    settle();
    ASSERT_TRUE(data->isSignedIn());
    const int loads = count("opening file.dat for loading");
    ASSERT_TRUE(retry->press());
    EXPECT_FALSE(active("ErrorPanel"));
    EXPECT_FALSE(active("ErrorBlock"));
    EXPECT_EQ(count("opening file.dat for loading"), loads + 1);
}

}  // namespace
}  // namespace menu_test
