/*
 * Finds the controller among the machine's HID interfaces and tells the user what stands in the
 * way of using it. RunDevices checks that the shared transport works, has it scan, and only then
 * reads its paths, descriptions and open errors, which DeviceListing turns into text. The same
 * collections then decide whether the rule advice follows and which exit status is returned.
 */
#include "cli/CommandSupport.h"
#include "cli/SendCommand.h"

#include "convert/Cp1251.h"
#include "convert/NumberText.h"

#include <cctype>

// The text is chosen when the program is compiled, and each branch ends in a newline, so the
// caller prints it as it stands.
std::string UdevRuleAdvice() {
#if defined(_WIN32)
    // Windows lets any user open a HID device; what keeps it shut is another program holding it.
    return ("Windows needs no rule to open the controller: close any other program that uses it, "
            "then plug the controller in again.\n");
#else
    return ("To let the user at the machine open the controller, install the udev rule "
            "60-lirv-controller.rules (the package puts it in /usr/lib/udev/rules.d; from the source tree: "
            "sudo install -m 0644 packaging/60-lirv-controller.rules /etc/udev/rules.d/), then run "
            "\"sudo udevadm control --reload-rules && sudo udevadm trigger\" and plug the controller in "
            "again.\n");
#endif
}

namespace {

// USB ids as lsusb writes them: four lower-case digits.
std::string LowerHex(unsigned id) {
    // HexText pads to four digits and the loop then changes only the letters, so an id of 0x0A3F
    // comes out as "0a3f".
    std::string text = HexText(id, 4);
    // tolower is undefined for a negative char, hence the detour through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Only formats what the transport already holds, so the caller must have scanned first;
// `interfaces` is that scan's count of HID interfaces, whatever their ids.
std::string DeviceListing(const HIDLibrary<DataUSB_t>& transport, unsigned interfaces) {
    const auto& paths = transport.devicePaths();
    std::string text = std::to_string(interfaces) + " HID " + (interfaces == 1 ? "interface" : "interfaces") +
                       " present, " + std::to_string(paths.size()) + " with the controller's ids (vendor " +
                       LowerHex(LirvVendorId) + ", product " + LowerHex(LirvProductId) + ")\n";
    for (const std::string& path : paths) {
        const auto found = transport.descriptions().find(path);
        const std::string description =
            found == transport.descriptions().end() ? std::string() : found->second;
        // Device strings come from the device: control characters as codes, never to the terminal.
        const std::string shown =
            Printable(Cp1251ToUtf8(reinterpret_cast<const uint8_t*>(description.data()), description.size()));
        text += Printable(path) + "  \"" + shown + "\"  ";
        // The raw bytes are compared, not the converted text, and a match is tested before the
        // open error, so a path with both is listed as the controller.
        if (description == LirvDescription) {
            text += "the controller\n";
        } else if (const auto error = transport.openErrors().find(path);
                   error != transport.openErrors().end()) {
            text += "cannot be opened: " + error->second + "\n";
        } else {
            text += "not the controller\n";
        }
    }
    return text;
}

int RunDevices(const CommandArguments& arguments, CommandIo& io) {
    const std::string name = "devices";
    CommandParser command(name,
                          "Lists every HID interface with the controller's vendor and product id: its "
                          "path, its description (manufacturer and product string) and whether it is "
                          "the controller. For one that cannot be opened it gives the system's reason. "
                          "Exit status 0 when the controller is among them, 1 when it is not.",
                          {});
    if (const auto exit = command.parse(arguments, io)) return *exit;

    HIDLibrary<DataUSB_t>& transport = LirvUsb();
    if (!transport.available()) {
        const std::string reason = transport.unavailableReason();
        ReportError(io, name, reason.empty() ? "the HID library could not be set up" : reason);
        return ExitFailure;
    }
    const unsigned interfaces = transport.scan();
    io.out << DeviceListing(transport, interfaces);
    bool controller = false;
    bool locked = false;
    // The `||` skips the description lookup once the controller is found, but a locked interface
    // is still looked for on the remaining paths.
    for (const std::string& path : transport.devicePaths()) {
        controller = controller || transport.descriptions().at(path) == LirvDescription;
        locked = locked || transport.openErrors().count(path) != 0;
    }
    if (locked) io.out << UdevRuleAdvice();
    return controller ? ExitOk : ExitFailure;
}
