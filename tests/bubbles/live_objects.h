#pragma once

#include <QStringList>

/// Every QObject of the test program, followed from its making to its end through Qt's object hooks, also those
/// that no parent leads to (members and function-local singletons).
namespace liveObjects {

/// The objects of the GUI thread that hold a running timer, each with its class and its parents' classes.
QStringList withRunningTimers();

} // namespace liveObjects
