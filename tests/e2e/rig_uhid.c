/* Other HID interfaces for the rig: COUNT uhid devices, each with a report descriptor of its own.
 *
 *   rig_uhid COUNT [--vendor V --product P]
 *
 * The devices stay until SIGTERM. They sit on the Bluetooth bus because hidapi's hidraw backend
 * lists only USB, Bluetooth, I2C and SPI devices and a uhid device has no USB parent. "READY" goes
 * to stdout once every create request was accepted. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/uhid.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define MAX_DEVICES 64

static volatile sig_atomic_t stopping;

static void on_term(int sig) {
    (void)sig;
    stopping = 1;
}

int main(int argc, char** argv) {
    if (argc < 2) goto usage;
    int count = atoi(argv[1]);
    unsigned long vendor = 0x1209, product = 0x0001;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--vendor"))
            vendor = strtoul(argv[i + 1], NULL, 0);
        else if (!strcmp(argv[i], "--product"))
            product = strtoul(argv[i + 1], NULL, 0);
        else
            goto usage;
    }
    if (count < 0 || count > MAX_DEVICES) goto usage;

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_term;
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);

    struct pollfd fds[MAX_DEVICES];
    for (int i = 0; i < count; ++i) {
        int fd = open("/dev/uhid", O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            perror("rig_uhid: /dev/uhid");
            return 1;
        }
        struct uhid_event ev;
        memset(&ev, 0, sizeof ev);
        ev.type = UHID_CREATE2;
        struct uhid_create2_req* c = &ev.u.create2;
        snprintf((char*)c->name, sizeof c->name, "rig other device %d", i + 1);
        snprintf((char*)c->phys, sizeof c->phys, "rig-uhid-%d", i + 1);
        /* A vendor collection whose input report size differs per device. */
        const uint8_t rd[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15,
                              0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, (uint8_t)(1 + i),
                              0x09, 0x01, 0x81, 0x02, 0xC0};
        memcpy(c->rd_data, rd, sizeof rd);
        c->rd_size = sizeof rd;
        c->bus = BUS_BLUETOOTH;
        c->vendor = (uint32_t)vendor;
        c->product = (uint32_t)(product + (unsigned long)i);
        if (write(fd, &ev, sizeof ev) != (ssize_t)sizeof ev) {
            perror("rig_uhid: UHID_CREATE2");
            return 1;
        }
        fds[i].fd = fd;
        fds[i].events = POLLIN;
    }
    printf("READY\n");
    fflush(stdout);

    while (!stopping) {
        int n = poll(fds, (nfds_t)count, -1);
        if (n < 0 && errno != EINTR) break;
        for (int i = 0; n > 0 && i < count; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            struct uhid_event ev;
            if (read(fds[i].fd, &ev, sizeof ev) <= 0) continue;
            /* Nobody should ask these devices for reports; refuse politely rather than hang. */
            struct uhid_event reply;
            memset(&reply, 0, sizeof reply);
            if (ev.type == UHID_GET_REPORT) {
                reply.type = UHID_GET_REPORT_REPLY;
                reply.u.get_report_reply.id = ev.u.get_report.id;
                reply.u.get_report_reply.err = EIO;
            } else if (ev.type == UHID_SET_REPORT) {
                reply.type = UHID_SET_REPORT_REPLY;
                reply.u.set_report_reply.id = ev.u.set_report.id;
                reply.u.set_report_reply.err = EIO;
            } else {
                continue;
            }
            (void)!write(fds[i].fd, &reply, sizeof reply);
        }
    }
    for (int i = 0; i < count; ++i) {
        struct uhid_event ev;
        memset(&ev, 0, sizeof ev);
        ev.type = UHID_DESTROY;
        (void)!write(fds[i].fd, &ev, sizeof ev);
        close(fds[i].fd);
    }
    return 0;

usage:
    fprintf(stderr, "usage: rig_uhid COUNT [--vendor V --product P] (COUNT at most %d)\n", MAX_DEVICES);
    return 2;
}
