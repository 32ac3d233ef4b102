#pragma once

#include <QtGlobal>

class QObject;

// The functions through which the frame drives the add-on. Nothing of the add-on registers itself when the library
// is loaded. The cross-terminal panel, the soft-bus centre, the panel's script extension and the app entry add
// theirs.
extern "C" {
/// Creates the manager once, as a child of the application, and publishes it as the application property whose
/// name `GetManagerName` gives. It does not initialise the manager.
Q_DECL_EXPORT void CreateManagerImpl();
/// Uninitialises and deletes the manager and removes the property.
Q_DECL_EXPORT void DeleteManagerImpl();
/// Copies the 25 bytes of the property name, without a terminating zero, and answers 0; answers 25 and writes
/// nothing when the buffer is missing or shorter.
Q_DECL_EXPORT int GetManagerName(char* buffer, int size);
/// Registers the cross-terminal panel manager with the plug-in manager as "__KVelkaCrossTerminalPanelManager__",
/// once.
Q_DECL_EXPORT void RegisterCrossTerminalPanelImpl();
/// Registers the soft-bus center manager with the plug-in manager as "__SoftBusCenterManager__", once.
Q_DECL_EXPORT void RegisterSoftbusCenterManagerImpl();
/// The address of the function that registers the integrated panel's script object with the host's script
/// core: HRESULT (void* hostTypeInfo, void* completion).
Q_DECL_EXPORT quintptr GetExtensionJsApiObj();
/// A new app entry object, without parent, owned by the caller, who calls its invokable `trigger` by name.
Q_DECL_EXPORT QObject* GetAppEntryObject();
}
