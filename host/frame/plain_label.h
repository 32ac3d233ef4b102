#pragma once

#include "uikit/lite_label.h"

/// A wrapping label that shows its text as it stands, found by its object name.
inline KLiteLabel* makePlainLabel(QWidget* parent, const char* objectName)
{
    auto* label = new KLiteLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}
