#pragma once

/// Whether the process has loaded the shared library `fileName`. Never loads it.
bool isLibraryLoaded(const char* fileName);

/// The address of `symbol` in the shared library `fileName` when the process has already loaded it; null when it has
/// not, or when the library lacks the symbol. Never loads a library, and keeps a found one loaded for good, so that
/// the address stays valid.
void* symbolOfLoadedLibrary(const char* fileName, const char* symbol);
