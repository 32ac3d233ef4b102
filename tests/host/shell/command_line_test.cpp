/*
 * Pins down how arguments become the options of a run. The tests go through parse(), which
 * supplies a fixed working directory and default home, so the expected absolute paths do not
 * depend on the machine. A result either carries options, or it has none and explains itself with
 * a text and an exit code. Only the help test runs under an application object.
 */
#include "host/uikit/with_application.h"
#include "shell/command_line.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

const QString kWorkingDirectory = QStringLiteral("/work/dir");
const QString kDefaultHome = QStringLiteral("/data/qor");

KQorCommandLine parse(QStringList arguments)
{
    // The parser expects the program name in front, as in argv, so that the tests list just what
    // follows it.
    arguments.prepend(QStringLiteral("qor"));
    return KQorCommandLine::parse(arguments, kWorkingDirectory, kDefaultHome);
}

TEST(QorCommandLine, WithoutOptionsUsesTheDefaultHomeAndTheIntegratedPanel)
{
    const auto commandLine = parse({});
    ASSERT_TRUE(commandLine.options);
    EXPECT_EQ(commandLine.options->home, kDefaultHome);
    EXPECT_FALSE(commandLine.options->userId);
    EXPECT_FALSE(commandLine.options->signedOut);
    EXPECT_EQ(commandLine.options->panel, KQorPanel::Integrated);
    EXPECT_TRUE(commandLine.options->deviceName.isEmpty());
    EXPECT_TRUE(commandLine.options->files.isEmpty());
}

TEST(QorCommandLine, ReadsEveryOptionAndMakesPathsAbsolute)
{
    // Relative paths are joined to the working directory and then cleaned: "h/../home" becomes
    // "/work/dir/home", while "/abs/b.pdf" stays as it is. After "--" nothing is read as an
    // option, so "--e.txt" is a file.
    const auto commandLine = parse({"--home", "h/../home", "--user", "u1", "--device", "Desk", "--panel", "classic",
                                    "a.txt", "/abs/b.pdf", "sub/./c d.txt", "--", "--e.txt"});
    ASSERT_TRUE(commandLine.options) << commandLine.text.toStdString();
    EXPECT_EQ(commandLine.options->home, "/work/dir/home");
    EXPECT_EQ(commandLine.options->userId, "u1");
    EXPECT_EQ(commandLine.options->deviceName, "Desk");
    EXPECT_EQ(commandLine.options->panel, KQorPanel::FirstGeneration);
    EXPECT_EQ(commandLine.options->files,
              QStringList({"/work/dir/a.txt", "/abs/b.pdf", "/work/dir/sub/c d.txt", "/work/dir/--e.txt"}));
}

TEST(QorCommandLine, PassesOnALabelSyncLineAndNoOtherAsItStands)
{
    // The prefix "labelsync&" decides, not the shape: "show&x&y&z" has as many parts but becomes a
    // file name. The slash and the other signs in the third part must come through unchanged, so
    // this argument may not be cleaned like a path.
    const auto commandLine = parse({"a.txt", "labelsync&relay_file&eyJ1c2VySWQiOiJ1MSJ9/+=&t1", "show&x&y&z"});
    ASSERT_TRUE(commandLine.options);
    EXPECT_EQ(commandLine.options->softbusAction, "labelsync&relay_file&eyJ1c2VySWQiOiJ1MSJ9/+=&t1");
    EXPECT_EQ(commandLine.options->files, QStringList({"/work/dir/a.txt", "/work/dir/show&x&y&z"}));
    // A second such line is refused instead of quietly replacing the first.
    EXPECT_THAT(parse({"labelsync&a&b&c", "labelsync&d&e&f"}).text.toStdString(), HasSubstr("one \"labelsync&"));
}

TEST(QorCommandLine, NamesEachPanel)
{
    EXPECT_EQ(parse({"--panel", "integrated"}).options->panel, KQorPanel::Integrated);
    // A value may be the next argument or follow an equals sign.
    EXPECT_EQ(parse({"--panel=popup"}).options->panel, KQorPanel::Popup);
    EXPECT_TRUE(parse({"--signed-out"}).options->signedOut);
}

TEST(QorCommandLine, TheSuitesBrowserCommandNamesAWebPageInBase64)
{
    // "%25" stands for a percent sign, so "%2541" decoded once is "%41", and decoded twice it
    // would be "A". The query expected below shows that nothing on the way decodes the address an
    // extra time.
    const QString address = "https://example.org/a b?q=%2541&x=1";
    const auto commandLine = parse({"a.txt", "/velkarion", "plugin://pageBrowser?" + address.toUtf8().toBase64()});
    ASSERT_TRUE(commandLine.options) << commandLine.text.toStdString();
    EXPECT_EQ(commandLine.options->files, QStringList({"/work/dir/a.txt"}));
    ASSERT_EQ(commandLine.options->pages.size(), 1);
    EXPECT_EQ(commandLine.options->pages.first().host(), "example.org");
    EXPECT_EQ(commandLine.options->pages.first().query(QUrl::FullyDecoded), "q=%41&x=1");
}

TEST(QorCommandLine, RefusesBadOptionsWithAReason)
{
    // Each case pairs the arguments with a part of the text that they must produce. A value that
    // is there but empty, as in "--user=", has another reason than one that is missing, as after
    // "--panel", and a device name of one blank counts as empty.
    const std::vector<std::pair<QStringList, const char*>> cases = {
        {{"--frobnicate"}, "frobnicate"},
        {{"--panel", "side"}, "Unknown panel 'side'; use integrated|classic|popup."},
        {{"--panel"}, "Missing value after '--panel'"},
        {{"--user", "u1", "--signed-out"}, "either --user or --signed-out"},
        {{"--user="}, "user id is empty"},
        {{"--device", " "}, "device name is empty"},
        {{"--home="}, "home folder is empty"},
        {{""}, "file name is empty"},
        {{"/velkarion"}, "Unknown command '' after /velkarion."},
        {{"/velkarion", "plugin://other?YWJj"}, "Unknown command 'plugin://other?YWJj'"},
        {{"/velkarion", "plugin://pageBrowser?*not base64*"}, "names no web page"},
        // A page of this machine or a script is no web page.
        {{"/velkarion", "plugin://pageBrowser?" + QByteArray("file:///etc/passwd").toBase64()}, "names no web page"},
        {{"/velkarion", "plugin://pageBrowser?" + QByteArray("javascript:alert(1)").toBase64()}, "names no web page"},
    };
    // All cases share the same checks, so the trace names the arguments of the one that failed.
    for (const auto& [arguments, reason] : cases) {
        const auto commandLine = parse(arguments);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_FALSE(commandLine.options);
        EXPECT_EQ(commandLine.exitCode, kExitUsage);
        EXPECT_THAT(commandLine.text.toStdString(), HasSubstr(reason));
        EXPECT_THAT(commandLine.text.toStdString(), HasSubstr("Try 'qor --help'."));
    }
}

using QorHelp = WithApplication<QCoreApplication>;

// Help carries no options, just like a refusal; the exit code 0 is what tells the two apart.
TEST_F(QorHelp, ListsTheOptionsAndSucceeds)
{
    const auto commandLine = parse({"--help"});
    EXPECT_FALSE(commandLine.options);
    EXPECT_EQ(commandLine.exitCode, 0);
    for (const char* option : {"--home <dir>", "--user <id>", "--signed-out", "--device <name>", "--panel <kind>"})
        EXPECT_THAT(commandLine.text.toStdString(), HasSubstr(option));
}

} // namespace
