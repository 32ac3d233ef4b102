#pragma once

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"

#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

/// A frame application in a temporary home, with helpers to make windows and documents.
class FrameTest : public WithApplication<KVelkaApplication>
{
protected:
    /// A file of the temporary home holding `bytes`; its absolute path.
    static QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QString path = temporaryPath("files/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    KVelkaMainWindow* newWindow() { return application.createMainWindow(); }

    /// Opens `path` as a tab of `window`, current or in the background, and answers its sub-page.
    static KVelkaQorSubPage* open(KVelkaMainWindow* window, const QString& path, bool background = false)
    {
        window->notifyOpenFiles({path}, background ? KVelkaPage::ProxyBackground : KVelkaPage::ProxyDefault, nullptr,
                                {}, !background, 0);
        for (const auto& subPage : window->centralArea()->subPages()->subPageList(KVelkaSubPages::OpenOrder))
            if (auto* document = qobject_cast<KVelkaQorSubPage*>(subPage.data());
                document && document->getDocPath() == QFileInfo(path).absoluteFilePath())
                return document;
        return nullptr;
    }
};

/// Answers each "Save Changes" question with one button while it lives, and counts them.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton button)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->windowTitle() == QLatin1String("Save Changes") && box->isVisible()) {
                ++m_asked;
                box->button(button)->click();
            }
        });
        m_timer.start(5);
    }

    int asked() const { return m_asked; }

private:
    QTimer m_timer;
    int m_asked = 0;
};
