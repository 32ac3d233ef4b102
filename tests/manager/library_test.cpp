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

#include <elf.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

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

/// The names of the functions and objects that a shared library defines for others: the defined global and weak
/// symbols of its dynamic symbol table, which is all the dynamic linker ever hands out.
QStringList definedDynamicSymbols(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray image = file.readAll();
    const auto at = [&image](quint64 offset, quint64 size) {
        return offset + size <= quint64(image.size()) ? image.constData() + offset : nullptr;
    };
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(at(0, sizeof(Elf64_Ehdr)));
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    const auto* sections =
        reinterpret_cast<const Elf64_Shdr*>(at(header->e_shoff, quint64(header->e_shnum) * sizeof(Elf64_Shdr)));
    if (!sections)
        return {};

    QStringList names;
    for (int index = 0; index < header->e_shnum; ++index) {
        const Elf64_Shdr& table = sections[index];
        if (table.sh_type != SHT_DYNSYM || table.sh_link >= header->e_shnum)
            continue;
        const Elf64_Shdr& strings = sections[table.sh_link];
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(at(table.sh_offset, table.sh_size));
        const char* text = at(strings.sh_offset, strings.sh_size);
        if (!symbols || !text)
            return {};
        for (quint64 symbol = 0; symbol < table.sh_size / sizeof(Elf64_Sym); ++symbol) {
            const Elf64_Sym& entry = symbols[symbol];
            const int binding = ELF64_ST_BIND(entry.st_info);
            if (entry.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)
                || entry.st_name >= strings.sh_size)
                continue;
            names.append(QString::fromLatin1(text + entry.st_name));
        }
    }
    names.sort();
    return names;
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

TEST_F(Library, ExportsExactlyItsSevenEntryPoints)
{
    const QStringList entries{"CreateManagerImpl",
                              "DeleteManagerImpl",
                              "GetAppEntryObject",
                              "GetExtensionJsApiObj",
                              "GetManagerName",
                              "RegisterCrossTerminalPanelImpl",
                              "RegisterSoftbusCenterManagerImpl"};
    // Nothing else, not even a class's inline or template code, may reach the frame by name.
    EXPECT_EQ(definedDynamicSymbols(libraryPath()), entries);

    ASSERT_TRUE(library.load());
    for (const QString& entry : entries)
        EXPECT_NE(library.resolve(entry.toLatin1().constData()), nullptr) << entry.toStdString();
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
