// Loads the built library the way the frame does, by its exports alone.

#include "frame/application.h"
#include "frame/work_area_manager_proxy.h"
#include "host/uikit/with_application.h"
#include "runtime/dirs.h"
#include "support/temporary_home.h"
#include "uikit/js_core.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

int threadCount()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

QString libraryPath()
{
    return QFileInfo("/proc/self/exe").canonicalFilePath().section('/', 0, -2) + "/libkvelkaworkarea.so";
}

/// A copy of the built library with resources of its own, so that the files it could read are this process's alone:
/// other tests that run meanwhile read the shared resources folder.
QString privateCopyOfTheLibrary(const QString& folder)
{
    const QDir built = QFileInfo(libraryPath()).dir();
    QDirIterator files(built.filePath("resources"), QDir::Files,
                       QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = folder + "/resources/" + built.relativeFilePath(source).section('/', 1);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
    QString copy = folder + "/libkvelkaworkarea.so";
    QFile::copy(libraryPath(), copy);
    return copy;
}

// Reports every file opened, read or made below some folders.
class FileWatch
{
public:
    explicit FileWatch(const QStringList& roots)
        : m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString& root : roots) {
            watch(root);
            QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (folders.hasNext())
                watch(folders.next());
        }
        events(); // the walk above
    }
    ~FileWatch() { close(m_descriptor); }

    /// The events since the last call.
    int events() const
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        while ((length = read(m_descriptor, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    void watch(const QString& folder)
    {
        inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS | IN_CREATE);
    }

    int m_descriptor;
};

class Library : public WithApplication<KVelkaApplication>
{
protected:
    QLibrary library{libraryPath()};
};

} // namespace

TEST_F(Library, LoadingItAndCreatingTheManagerReadNoFileAndStartNoThread)
{
    // Settings written from outside, so that any reader of them would open the file again.
    const QString folder = plx::dirs::dedivoHome() + "/settings/Kvelka";
    QDir().mkpath(folder);
    QFile settings(folder + "/Qor.conf");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[1.0.0]\nplugins\\kvelkaworkarea\\saveActivedWorkArea=true\n");
    settings.close();

    // Beside the home, so that loading the copy itself is not counted.
    const QTemporaryDir beside(temporaryPath() + "-addon");
    QLibrary copy(privateCopyOfTheLibrary(beside.path()));
    const int threads = threadCount();
    const FileWatch files({temporaryPath(), beside.filePath("resources")});

    ASSERT_TRUE(copy.load()) << copy.errorString().toStdString();
    const auto create = reinterpret_cast<void (*)()>(copy.resolve("CreateManagerImpl"));
    ASSERT_NE(create, nullptr);
    create();

    EXPECT_EQ(threadCount(), threads);
    EXPECT_EQ(files.events(), 0);
    EXPECT_NE(application.property("__KVelkaWorkAreaManager__").value<QObject*>(), nullptr);

    reinterpret_cast<void (*)()>(copy.resolve("DeleteManagerImpl"))();
    EXPECT_FALSE(application.property("__KVelkaWorkAreaManager__").isValid());
}

TEST_F(Library, ExportsOnlyTheEntryPoints)
{
    ASSERT_TRUE(library.load());
    for (const char* entry : {"CreateManagerImpl", "DeleteManagerImpl", "GetManagerName", "GetExtensionJsApiObj"})
        EXPECT_NE(library.resolve(entry), nullptr) << entry;
    for (const char* hidden : {"_ZN21KVelkaWorkAreaManager8instanceEv",
                               "_Z17postWorkAreaEvent13WorkAreaEventRK7QStringRK4QMapIS0_8QVariantE"})
        EXPECT_EQ(library.resolve(hidden), nullptr) << hidden;
}

TEST_F(Library, LoadedByTheFrameItsPanelScriptObjectReachesTheScriptCoreOnce)
{
    KJSCore* core = zaduvor::GetVNOJSCore();
    ASSERT_TRUE(core);
    auto* proxy = application.workAreaManagerProxy();
    ASSERT_TRUE(proxy->load(libraryPath())) << proxy->loadError().toStdString();
    IJSExtentionObject* object = core->extension("crossTerminalPanel");
    ASSERT_TRUE(object);
    EXPECT_EQ(core->methods("crossTerminalPanel").size(), 12);
    const quint32 references = object->AddRef() - 1;
    object->Release();

    proxy->unload();
    ASSERT_TRUE(proxy->load(libraryPath()));
    EXPECT_EQ(object->AddRef() - 1, references);
    object->Release();
    proxy->unload();
}
