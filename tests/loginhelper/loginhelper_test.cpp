/*
 * Tests the login helper: it finds the main bundle from its own path, and when the app is not
 * already running it launches the executable first and then the bundle, writing one log line per
 * outcome.
 */
#include "FakeWorkspace.h"
#include "Log.h"
#include "LoginHelper.h"

#include <gtest/gtest.h>

namespace {

const QString helper = "/opt/Tavrik.app/Contents/Library/LoginItems/TavrikLoginHelper.app";

// A workspace that refuses some launch paths.
class RefusingWorkspace : public FakeWorkspace {
public:
    // Records every launch attempt through the base class, then reports failure for refused paths,
    // so record.launched shows the fallback order.
    RefusingWorkspace(Record& record, QStringList refused) : FakeWorkspace(record), refused_(std::move(refused)) {}
    bool launchApplication(const QString& path) override
    {
        FakeWorkspace::launchApplication(path);
        return !refused_.contains(path);
    }

private:
    QStringList refused_;
};

} // namespace

TEST(LoginHelper, FindsTavrikFourFoldersUp)
{
    // Four steps up from the helper bundle pass LoginItems, Library and Contents and land on the
    // main bundle.
    EXPECT_EQ(mainBundlePathForHelper(helper), "/opt/Tavrik.app");
}

TEST(LoginHelper, LaunchesByExecutableThenByBundleAndLogsTheOutcome)
{
    const QString exe = "/opt/Tavrik.app/Contents/MacOS/Tavrik";
    const QString bundle = "/opt/Tavrik.app";
    struct Case {
        const char* what;
        QStringList running;
        QStringList refused;
        QStringList launched;
        std::string line;
    };
    // The running check compares ids case-sensitively, so the lowercase id does not stop the
    // launch.
    const Case cases[] = {
        {"already running", {"com.velantori.Tavrik"}, {}, {}, "Tavrik's already running"},
        {"another case of the id does not count", {"com.velantori.tavrik"}, {}, {exe},
         "Launched Tavrik executable succcessfully"},
        {"executable refused, bundle taken", {}, {exe}, {exe, bundle}, "Launched Tavrik app succcessfully"},
        {"both refused", {}, {exe, bundle}, {exe, bundle}, "Failed to Tavrik launch"},
    };
    for (const Case& c : cases) {
        FakeWorkspace::Record record;
        record.running = c.running;
        RefusingWorkspace workspace(record, c.refused);
        std::vector<std::string> lines;
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        // The helper returns 0 whatever the outcome; only the launches and the single log line
        // differ.
        EXPECT_EQ(runLoginHelper(workspace, helper), 0) << c.what;
        setLogSink({});
        EXPECT_EQ(record.launched, c.launched) << c.what;
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.what;
    }
}
