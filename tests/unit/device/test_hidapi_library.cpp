// hidapi loaded at run time: the system's library, files that are missing or are not hidapi, and a
// backend that loads nothing until it is asked something only hidapi can answer.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include "device/ConfigMessage.h"
#include "device/HidTransport.h"
#include "device/HidapiLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool Starts(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Where the dynamic loader finds the system's hidapi, as a path.
std::string SystemHidapiPath() {
    void* handle = dlopen(HidapiLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return {};
    link_map* map = nullptr;
    std::string path;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) path = map->l_name;
    dlclose(handle);
    return path;
}

bool IsLoaded(const std::string& file) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/lirv-hidapi-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    bool made() const { return !path_.empty(); }

private:
    std::string path_;
};

TEST(HidapiLibrary, TheSystemsLibraryLoadsWithEveryEntryPoint) {
    const HidapiLibrary& hid = SystemHidapiLibrary();
    ASSERT_TRUE(hid.loaded()) << hid.failure;
    EXPECT_NE(hid.handle, nullptr);
    EXPECT_TRUE(hid.init && hid.open_path && hid.close && hid.error && hid.get_manufacturer_string &&
                hid.get_product_string && hid.send_feature_report);
    EXPECT_EQ(&SystemHidapiLibrary(), &hid) << "the process loads it once";
    // A real call through the table: a node that is no device is refused by hidapi itself.
    EXPECT_EQ(hid.open_path("/nonexistent/hidraw0"), nullptr);
}

TEST(HidapiLibrary, FilesThatAreNotHidapiGiveTheReason) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string text = folder.file("libhidapi-text.so.0");
    std::ofstream(text) << "not a shared object\n";
    const struct {
        std::string file;
        std::string reason; // what the failure must say besides that hidapi could not be loaded
    } cases[] = {
        {"libhidapi-hidraw-absent.so.0", "libhidapi-hidraw-absent.so.0"},
        {folder.file("missing.so"), folder.file("missing.so")},
        {text, text},
        // A library that loads but is not hidapi: the first entry point it lacks.
        {"libc.so.6", "libc.so.6 has no hid_init"},
    };
    for (const auto& c : cases) {
        const HidapiLibrary hid = LoadHidapiLibrary(c.file);
        EXPECT_FALSE(hid.loaded()) << c.file;
        EXPECT_TRUE(Starts(hid.failure, "hidapi could not be loaded: ")) << hid.failure;
        EXPECT_TRUE(Contains(hid.failure, c.reason)) << hid.failure;
        EXPECT_EQ(hid.handle, nullptr) << c.file << ": nothing of it stays";
        EXPECT_EQ(hid.open_path, nullptr) << c.file;
    }
}

TEST(HidapiBackend, ListsWithoutLoadingAndLoadsWhenAsked) {
    const std::string system = SystemHidapiPath();
    ASSERT_FALSE(system.empty()) << HidapiLibraryFile << " is not installed";
    // A copy under a name of its own, so that whatever else this process loaded does not count.
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string copy = folder.file("libhidapi-lazy.so.0");
    std::filesystem::copy_file(system, copy);

    const std::unique_ptr<HidBackend> backend = MakeHidapiBackend(copy);
    const HidEnumeration listed = backend->enumerate(LirvVendorId, LirvProductId);
    EXPECT_FALSE(IsLoaded(copy)) << "listing the interfaces loaded hidapi";
    EXPECT_TRUE(backend->available()) << backend->unavailableReason();
    EXPECT_TRUE(IsLoaded(copy));
    EXPECT_EQ(backend->unavailableReason(), "");
    EXPECT_EQ(backend->enumerate(LirvVendorId, LirvProductId).interfaces, listed.interfaces);
    std::string error;
    EXPECT_EQ(backend->open("/nonexistent/hidraw0", error), nullptr);
    EXPECT_FALSE(error.empty()) << "hidapi's own reason";
    EXPECT_FALSE(Contains(error, "could not be loaded")) << error;
}

TEST(HidapiBackend, WithoutTheLibraryNoControllerIsEverFound) {
    const std::unique_ptr<HidBackend> backend = MakeHidapiBackend("libhidapi-hidraw-absent.so.0");
    EXPECT_FALSE(backend->available());
    EXPECT_TRUE(Starts(backend->unavailableReason(), "hidapi could not be loaded: "))
        << backend->unavailableReason();
    std::string error;
    EXPECT_EQ(backend->open("/dev/hidraw0", error), nullptr);
    EXPECT_EQ(error, backend->unavailableReason());

    HIDLibrary<DataUSB_t> transport(MakeHidapiBackend("libhidapi-hidraw-absent.so.0"));
    EXPECT_FALSE(transport.available());
    EXPECT_TRUE(Starts(transport.unavailableReason(), "hidapi could not be loaded: "));
    EXPECT_EQ(transport.scan(), 0u);
    EXPECT_TRUE(transport.devicePaths().empty());
    EXPECT_FALSE(transport.send(DataUSB_t{}));
}

} // namespace

#endif
