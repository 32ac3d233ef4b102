#pragma once

#include "workarea/log.h"

class QObject;

inline constexpr LogTag kDovraLog{L"dovrabubble"};

/// One line of the scan bubble and its manager: the object's class, the logging function and the message.
void dovraLog(const QObject* object, const char* function, const QString& message = {});
