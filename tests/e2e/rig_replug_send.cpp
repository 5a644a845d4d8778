// The messages of one command while the controller is unplugged and plugged in again: the display
// tab's message over and over inside one hold of the transport, as the messages of one Send are.
//   rig_replug_send SECONDS
// Prints "messages M accepted A failed F" and "accepted: I..." (the 1-based indices of the accepted
// messages); exits 0 once, after a failure, 20 messages in a row were accepted again.
#include "device/HidTransport.h"
#include "device/SendToController.h"
#include "model/Record.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rig_replug_send SECONDS\n");
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
    SetDefaults(DeviceConfig);
    SendScope scope;
    scope.allTabs = false;
    scope.tab = 3;
    HIDLibrary<DataUSB_t>& transport = LirvUsb();
    const HIDLibrary<DataUSB_t>::Hold hold(transport);
    uint16_t number = 1;
    unsigned messages = 0, accepted = 0, failed = 0, run = 0;
    std::string indices;
    while (std::chrono::steady_clock::now() < deadline && !(failed > 0 && run >= 20)) {
        const SendResult r = SendConfiguration(
            scope, [&](const DataUSB_t& m) { return transport.send(m); }, number, DeviceConfig);
        ++messages;
        if (r.ok) {
            ++accepted, ++run;
            indices.append(" ").append(std::to_string(messages));
        } else {
            ++failed, run = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // fewer failures to count
        }
    }
    std::printf("messages %u accepted %u failed %u\naccepted:%s\n", messages, accepted, failed,
                indices.c_str());
    return failed > 0 && run >= 20 ? 0 : 1;
}
