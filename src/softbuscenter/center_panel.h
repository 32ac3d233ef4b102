#pragma once

#include "uikit/lite_widget.h"

#include <QString>

class KLiteMenu;
class OperationPanel;
class QStackedLayout;

/// The soft-bus centre's small native panel: a stack of operation pages, one shown at a time, an entry to the cloud
/// service's transfer helper and a menu with device management, an about page and a feedback page.
class SoftbusCenterPanel : public KLiteWidget
{
    Q_OBJECT

public:
    explicit SoftbusCenterPanel(QWidget* parent = nullptr);
    ~SoftbusCenterPanel() override;

    /// Puts `page` on the stack; it is shown when it asks to be.
    void addOperationPanel(OperationPanel* page);
    void requestDeviceCenter();
    /// Opens `address` in a page browser of the suite; an empty address opens nothing.
    void openPageInSuite(const QString& address);

public slots:
    void onTransferClicked();
    void onMenuClicked();
    void onMenuHide();
    void onRequestShow(OperationPanel* page);

private:
    KLiteMenu* m_menu = nullptr;
    QStackedLayout* m_pages;
};

/// One page of the centre panel. It watches one condition and asks to be shown while the condition holds; its
/// content is built on its first show and brought up to date on every show.
class OperationPanel : public KLiteWidget
{
    Q_OBJECT

public:
    explicit OperationPanel(QWidget* parent = nullptr);
    ~OperationPanel() override;

    virtual bool needShow();
    virtual void initUi();
    virtual void refresh();

    void ensureShown();
    void requestShow();

signals:
    void sigNeedShow(OperationPanel* page);

private:
    bool m_initialised = false;
};

/// Another device of the user is there to scan with.
class OtherDeviceScanOperationPanel : public OperationPanel
{
    Q_OBJECT

public:
    explicit OtherDeviceScanOperationPanel(QWidget* parent = nullptr);

public slots:
    void onCurrentOnlineDeviceListChange();
};

/// The document activated last on another device.
class SyncLabelOperationPanel : public OperationPanel
{
    Q_OBJECT

public:
    explicit SyncLabelOperationPanel(QWidget* parent = nullptr);

    /// While another device's latest document is known.
    bool needShow() override;

public slots:
    void onLatestSyncFileTagChange(const QString& tagJson);
    void onDocumentClicked();
};

/// Nobody is signed in.
class LoginOperationPanel : public OperationPanel
{
    Q_OBJECT

public:
    explicit LoginOperationPanel(QWidget* parent = nullptr);

    /// While nobody is signed in.
    bool needShow() override;

public slots:
    void onUserLoginStateChange();
    void onLoginCliecked();
};

/// A device of the user is there to associate.
class DeviceAssociationOperationPanel : public OperationPanel
{
    Q_OBJECT

public:
    explicit DeviceAssociationOperationPanel(QWidget* parent = nullptr);

public slots:
    void onCurrentOnlineDeviceListChange();
};
