#pragma once

#include <QObject>
#include <QStringList>

/// How this process was started: the files it opens, its kind and modes, and the soft-bus action of its command
/// line. The shell fills it before the application starts and again when a second start hands over its command line.
class KVelkaStartup : public QObject
{
    Q_OBJECT
public:
    /// Kinds of process. Anything but `NotIndependent` runs one kind of document in a process of its own.
    enum IndependentAppType {
        NotIndependent = 0,
        IndependentQor = 1,
        IndependentVek = 2,
        IndependentDax = 3,
        IndependentPdf = 4,
        IndependentOfd = 5,
    };
    Q_ENUM(IndependentAppType)

    /// Bits of the application mode.
    enum AppModeFlag {
        /// Each tab is asked on its own when a window closes, whatever holds it.
        QueryEachTabOnClose = 0x2,
        /// The run brings back nothing of earlier runs.
        NoRestore = 0x8,
    };

    explicit KVelkaStartup(QObject* parent = nullptr);

    /// The name of a kind, used as a settings group: "IndependentQor" and so on; empty for `NotIndependent` and for
    /// numbers that name no kind.
    static QString independentAppTypeToString(int type);
    /// The page type that a kind opens; -1 for none.
    static int independentAppType2WidgetType(int type);

    bool isIndependentMode() const;
    int getIndependentAppType() const;
    void setIndependentAppType(int type);

    /// `AppModeFlag` bits. The shell starts every process in the plain mode: none of them.
    int getAppMode() const;

    /// `KVelkaHeaderBarBase::Mode` of the windows made from now on.
    int headerBarMode() const;
    void setHeaderBarMode(int mode);

    /// Every window of this frame has its start page.
    bool isEnableStartPage() const;

    /// The files of the command line, absolute.
    QStringList files() const;
    void setFiles(const QStringList& files);
    /// The command line names files to open.
    bool isNeedOpenFile() const;

    /// The soft-bus action line, such as "labelsync&relay_file&<argument>&<token>"; empty when there is none.
    QString getSoftbusAction() const;
    void setSoftbusAction(const QString& action);

signals:
    void softbusActionChanged();

private:
    QStringList m_files;
    QString m_softbusAction;
    int m_independentAppType = NotIndependent;
    int m_headerBarMode = 0;
};
