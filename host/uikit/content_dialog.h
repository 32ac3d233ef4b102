#pragma once

#include "uikit/delay_init.h"

#include <QDialog>

class KLiteLabel;
class QBoxLayout;
class QPushButton;

/// A message dialog: an icon, a title, a content text or widget, and up to three buttons. Texts are plain text.
/// The confirm button accepts (result 1), the cancel button rejects (0), the other button ends with 2.
class KLiteContentDlg : public KLiteUiDelayInit<QDialog>
{
    Q_OBJECT

public:
    enum IconType { NoIcon = 0, InformationIcon = 1, WarningIcon = 2, ErrorIcon = 3 };
    enum Button { ConfirmButton = 0, OtherButton = 1, CancelButton = 2 };
    static constexpr int kOtherResult = 2;

    explicit KLiteContentDlg(QWidget* parent = nullptr, int iconType = NoIcon);
    ~KLiteContentDlg() override;

    void setTitle(const QString& title);
    void setContent(const QString& text);
    /// Puts `widget` into the content area, after the content text.
    void setCustomContentWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    void setCustomFrameSize(const QSize& size);
    void setButtonText(int button, const QString& text);
    /// By default the confirm and the cancel button show.
    void setButtonVisible(int button, bool visible);
    QPushButton* button(int button) const;

protected:
    /// Builds the dialog; an override that adds to it calls this too.
    void init() override;

private:
    KLiteLabel* m_icon;
    KLiteLabel* m_title;
    KLiteLabel* m_content;
    QBoxLayout* m_contentArea;
    QPushButton* m_buttons[3];
    int m_iconType;
};
