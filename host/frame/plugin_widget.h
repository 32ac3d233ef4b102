#pragma once

#include <QString>

/// The kinds of content a tab can hold, by the numbers that records and peers use.
class KVelkaPluginWidget
{
public:
    enum WidgetType {
        InvalidType = -1,
        pageStart = 0,
        pageHome = 1,
        pageQor = 3,
        pageVek = 4,
        pageDax = 5,
        pageBrowser = 11,
        pagePdf = 17,
        pageDiagram = 21,
        pageMind = 27,
        pageDesign = 36,
        pageOfd = 38,
        pagePavoPreview = 48,
    };

    /// The name of a type, such as "pageQor"; empty for an unknown one.
    static QString convertWidgetType(int type);
    /// The type of a name; -1 for an unknown name.
    static int convertWidgetType(const QString& name);
};
