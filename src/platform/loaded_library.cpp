#include "platform/loaded_library.h"

#include <dlfcn.h>

namespace {

void* loadedLibrary(const char* fileName)
{
    return dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
}

} // namespace

bool isLibraryLoaded(const char* fileName)
{
    void* library = loadedLibrary(fileName);
    if (library)
        dlclose(library);
    return library != nullptr;
}

void* symbolOfLoadedLibrary(const char* fileName, const char* symbol)
{
    void* library = loadedLibrary(fileName);
    return library ? dlsym(library, symbol) : nullptr;
}
