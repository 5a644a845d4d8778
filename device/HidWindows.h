// The Windows HID backend: SetupAPI lists the HID interfaces, HID.DLL (loaded at run time) reads the
// strings and writes the feature reports, kernel file handles open the devices.
#pragma once

#include "device/HidBackend.h"

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

// Unavailable when HID.DLL or one of its four entry points is missing.
std::unique_ptr<HidBackend> MakeWindowsHidBackend();

// The device paths of every HID interface present, in enumeration order (UTF-8).
std::vector<std::string> WindowsHidInterfacePaths();

// "vid_0912&pid_a077": what a device path holds when the device has these ids.
std::string WindowsHidIdText(uint16_t vendorId, uint16_t productId);

// The candidate rule: the path holds that text exactly, lower case as Windows writes it.
bool WindowsHidPathHasIds(const std::string& path, uint16_t vendorId, uint16_t productId);
