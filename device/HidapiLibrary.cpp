#include "device/HidapiLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "device/LoadedLibrary.h"

namespace {

template <class Fn> void Find(HidapiLibrary& library, Fn& entry, const char* name, const std::string& file) {
    if (!FindEntry(library.handle, entry, name) && library.failure.empty())
        library.failure = "hidapi could not be loaded: " + file + " has no " + name;
}

} // namespace

HidapiLibrary LoadHidapiLibrary(const std::string& file) {
    HidapiLibrary library;
    // Bound now, so a missing function shows here and not at the first use; kept local, so no other
    // library is ever resolved against it.
    library.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        const char* why = dlerror();
        library.failure = "hidapi could not be loaded: " + (why ? std::string(why) : file);
        return library;
    }
    Find(library, library.init, "hid_init", file);
    Find(library, library.open_path, "hid_open_path", file);
    Find(library, library.close, "hid_close", file);
    Find(library, library.error, "hid_error", file);
    Find(library, library.get_manufacturer_string, "hid_get_manufacturer_string", file);
    Find(library, library.get_product_string, "hid_get_product_string", file);
    Find(library, library.send_feature_report, "hid_send_feature_report", file);
    if (library.failure.empty() && library.init() != 0)
        library.failure = "hidapi could not be set up: hid_init failed";
    if (!library.failure.empty()) {
        // Nothing of a library that cannot be used stays mapped or callable.
        dlclose(library.handle);
        HidapiLibrary unusable;
        unusable.failure = std::move(library.failure);
        return unusable;
    }
    return library;
}

const HidapiLibrary& SystemHidapiLibrary() {
    static const HidapiLibrary library = LoadHidapiLibrary(HidapiLibraryFile);
    return library;
}
