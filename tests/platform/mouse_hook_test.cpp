#include "platform/mouse_hook.h"

#include "e2e/desktop.h"
#include "support/wait.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

std::vector<quintptr> g_messages;

void record(int code, quintptr message, qintptr data)
{
    EXPECT_EQ(code, 0);
    EXPECT_EQ(data, 0);
    g_messages.push_back(message);
}

/// Made in the test, so that the test can choose the display first.
struct Application
{
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
};

/// A window of another X client, which says which presses it got.
class OtherProgramWindow
{
public:
    OtherProgramWindow()
    {
        m_process.start(QStringLiteral(KVELKA_X11_WINDOW), {}, QIODevice::ReadOnly);
        if (m_process.waitForReadyRead())
            m_id = QString::fromLatin1(m_process.readLine()).trimmed();
    }

    ~OtherProgramWindow()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    const QString& id() const { return m_id; }

    /// Waits for the window to report a press of that button.
    bool received(int button)
    {
        const QByteArray line = "press " + QByteArray::number(button) + '\n';
        return waitUntil([&] {
            m_output += m_process.readAllStandardOutput();
            return m_output.contains(line);
        });
    }

private:
    QProcess m_process;
    QString m_id;
    QByteArray m_output;
};

} // namespace

TEST(MouseHookMessages, ButtonsBecomeTheirButtonDownMessagesAndTheWheelIsNoPress)
{
    using namespace KVelkaMouseHook;
    const std::vector<Message> x11{NoPress, LeftButtonDown, MiddleButtonDown, RightButtonDown, NoPress, NoPress,
                                   NoPress, NoPress,        ExtraButtonDown,  ExtraButtonDown, NoPress};
    for (quint32 button = 0; button < x11.size(); ++button)
        EXPECT_EQ(messageOfX11Button(button), x11[button]) << "X11 button " << button;

    EXPECT_EQ(messageOfQtButton(Qt::LeftButton), LeftButtonDown);
    EXPECT_EQ(messageOfQtButton(Qt::RightButton), RightButtonDown);
    EXPECT_EQ(messageOfQtButton(Qt::MiddleButton), MiddleButtonDown);
    EXPECT_EQ(messageOfQtButton(Qt::BackButton), ExtraButtonDown);
    EXPECT_EQ(messageOfQtButton(Qt::ForwardButton), ExtraButtonDown);
    EXPECT_EQ(messageOfQtButton(Qt::NoButton), NoPress);
    EXPECT_EQ(messageOfQtButton(Qt::ExtraButton3), NoPress);

    for (const quintptr press : {513, 516, 519, 523, 161, 164, 167, 171})
        EXPECT_TRUE(isButtonDown(press)) << press;
    for (const quintptr other : {0, 512, 514, 522, 160, 162, 675})
        EXPECT_FALSE(isButtonDown(other)) << other << " is no press";
}

TEST(MouseHookOnX11, SeesPressesOnAnotherProgramsWindowWithoutTakingThem)
{
    desktop::start();
    const Application application;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    OtherProgramWindow other;
    ASSERT_FALSE(other.id().isEmpty());

    QString error;
    ASSERT_TRUE(KVelkaMouseHook::install(&record, &error)) << error.toStdString();
    const std::vector<std::pair<int, quintptr>> presses{{1, KVelkaMouseHook::LeftButtonDown},
                                                        {3, KVelkaMouseHook::RightButtonDown},
                                                        {2, KVelkaMouseHook::MiddleButtonDown},
                                                        {8, KVelkaMouseHook::ExtraButtonDown},
                                                        {9, KVelkaMouseHook::ExtraButtonDown}};
    for (const auto& [button, message] : presses) {
        g_messages.clear();
        ASSERT_TRUE(desktop::click(other.id(), button));
        EXPECT_TRUE(waitUntil([&] { return !g_messages.empty(); })) << "button " << button;
        EXPECT_THAT(g_messages, ElementsAre(message)) << "button " << button;
        EXPECT_TRUE(other.received(button)) << "the other program lost button " << button;
    }

    // The wheel turns before the last press; the server keeps the order, so its events would be seen by then.
    g_messages.clear();
    for (const int wheel : {4, 5, 6, 7})
        ASSERT_TRUE(desktop::click(other.id(), wheel));
    ASSERT_TRUE(desktop::click(other.id(), 1));
    EXPECT_TRUE(waitUntil([&] { return !g_messages.empty(); }));
    EXPECT_THAT(g_messages, ElementsAre(KVelkaMouseHook::LeftButtonDown));

    KVelkaMouseHook::uninstall();
    EXPECT_FALSE(KVelkaMouseHook::isInstalled());
    g_messages.clear();
    ASSERT_TRUE(desktop::click(other.id(), 1));
    EXPECT_TRUE(other.received(1));
    drainEvents();
    EXPECT_THAT(g_messages, IsEmpty());
}

TEST(MouseHookWithoutX11, SeesEachPressOnTheApplicationsWindowsOnce)
{
    const Application application;
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    QWidget window;
    auto* child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_TRUE(KVelkaMouseHook::install(&record));
    g_messages.clear();
    QWindow* native = window.windowHandle();
    QTest::mousePress(native, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(native, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(native, Qt::RightButton, {}, QPoint(150, 150));
    QTest::mouseRelease(native, Qt::RightButton, {}, QPoint(150, 150));
    QTest::mousePress(native, Qt::BackButton, {}, QPoint(150, 150));
    QTest::mouseRelease(native, Qt::BackButton, {}, QPoint(150, 150));
    QTest::mouseMove(native, QPoint(30, 30));
    EXPECT_THAT(g_messages, ElementsAre(KVelkaMouseHook::LeftButtonDown, KVelkaMouseHook::RightButtonDown,
                                        KVelkaMouseHook::ExtraButtonDown));

    KVelkaMouseHook::uninstall();
    g_messages.clear();
    QTest::mouseClick(native, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_THAT(g_messages, IsEmpty());
}
