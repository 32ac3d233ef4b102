#pragma once

#include <QCoreApplication>

/// The application object that the code under test expects, as the shell makes one before it reads anything.
inline QCoreApplication& fuzzApplication()
{
    static int argumentCount = 1;
    static char programName[] = "qor";
    static char* arguments[] = {programName, nullptr};
    static QCoreApplication instance(argumentCount, arguments);
    return instance;
}
