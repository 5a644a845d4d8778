/* The controller's USB side for the rig: a FunctionFS HID function with one 41-byte feature report.
 *
 *   rig_controller --ffs DIR --record FILE --log FILE [--refuse N]... [--refuse-every N]
 *                  [--unbind-after N --udc FILE [--rebind-after MS --rebind-udc NAME]]
 *
 * DIR is a mounted functionfs instance. Every SET_REPORT is read in full before the host's control
 * transfer completes, so none is lost, and its bytes are appended to the record file as they came.
 * The log gets one line per control request. --refuse N stalls the N-th SET_REPORT (counted from 1)
 * instead of taking it; --refuse-every N stalls every N-th. --unbind-after N writes an empty line
 * to the gadget's UDC file once the N-th report is taken, so the device vanishes in the middle of a
 * send (it stalls every report from then on, as the unbind may take a while); with --rebind-after
 * it writes NAME there MS milliseconds later, so the device comes back, as a controller unplugged
 * and plugged in again, and takes reports again. SIGTERM ends the program. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <linux/usb/ch9.h>
#include <linux/usb/functionfs.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_REFUSED 16

static const uint8_t report_descriptor[] = {
    0x06, 0x00, 0xFF, /* usage page 0xFF00 (vendor) */
    0x09, 0x01,       /* usage 1 */
    0xA1, 0x01,       /* collection (application) */
    0x15, 0x00,       /* logical minimum 0 */
    0x26, 0xFF, 0x00, /* logical maximum 255 */
    0x75, 0x08,       /* report size 8 */
    0x95, 0x29,       /* report count 41 */
    0x09, 0x01,       /* usage 1 */
    0xB1, 0x02,       /* feature (data, variable, absolute) */
    0xC0,             /* end collection */
};

struct hid_class_descriptor {
    uint8_t bLength;
    uint8_t bDescriptorType;
    uint16_t bcdHID;
    uint8_t bCountryCode;
    uint8_t bNumDescriptors;
    uint8_t bReportType;
    uint16_t wReportLength;
} __attribute__((packed));

struct speed_descriptors {
    struct usb_interface_descriptor intf;
    struct hid_class_descriptor hid;
    struct usb_endpoint_descriptor_no_audio in;
} __attribute__((packed));

struct all_descriptors {
    struct usb_functionfs_descs_head_v2 head;
    uint32_t fs_count;
    uint32_t hs_count;
    struct speed_descriptors fs;
    struct speed_descriptors hs;
} __attribute__((packed));

static struct speed_descriptors speed_set(uint8_t interval) {
    struct speed_descriptors d;
    memset(&d, 0, sizeof d);
    d.intf.bLength = USB_DT_INTERFACE_SIZE;
    d.intf.bDescriptorType = USB_DT_INTERFACE;
    d.intf.bNumEndpoints = 1;
    d.intf.bInterfaceClass = USB_CLASS_HID;
    d.hid.bLength = sizeof d.hid;
    d.hid.bDescriptorType = 0x21;
    d.hid.bcdHID = 0x0111;
    d.hid.bNumDescriptors = 1;
    d.hid.bReportType = 0x22;
    d.hid.wReportLength = sizeof report_descriptor;
    d.in.bLength = USB_DT_ENDPOINT_SIZE;
    d.in.bDescriptorType = USB_DT_ENDPOINT;
    d.in.bEndpointAddress = USB_DIR_IN | 1;
    d.in.bmAttributes = USB_ENDPOINT_XFER_INT;
    d.in.wMaxPacketSize = 64;
    d.in.bInterval = interval;
    return d;
}

static volatile sig_atomic_t stopping;

static void on_term(int sig) {
    (void)sig;
    stopping = 1;
}

static void usage(void) {
    fprintf(stderr,
            "usage: rig_controller --ffs DIR --record FILE --log FILE [--refuse N]... "
            "[--refuse-every N] [--unbind-after N --udc FILE [--rebind-after MS --rebind-udc NAME]]\n");
    exit(2);
}

static int write_all(int fd, const void* buf, size_t len) {
    const uint8_t* p = buf;
    while (len > 0) {
        ssize_t n = write(fd, p, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        p += n;
        len -= (size_t)n;
    }
    return 0;
}

static int write_udc(const char* udc, const char* text) {
    int fd = open(udc, O_WRONLY);
    if (fd < 0) return -1;
    int ok = write(fd, text, strlen(text)) == (ssize_t)strlen(text);
    close(fd);
    return ok ? 0 : -1;
}

static void unbind_in_background(const char* udc, long rebind_after_ms, const char* rebind_udc) {
    /* A child does it: the unbind waits for the function, and this process must keep serving ep0. */
    pid_t pid = fork();
    if (pid == 0) {
        if (write_udc(udc, "\n") < 0) _exit(1);
        if (rebind_after_ms > 0) {
            struct timespec pause = {rebind_after_ms / 1000, (rebind_after_ms % 1000) * 1000000L};
            nanosleep(&pause, NULL);
            if (write_udc(udc, rebind_udc) < 0) _exit(1);
        }
        _exit(0);
    }
}

int main(int argc, char** argv) {
    const char *ffs = NULL, *record = NULL, *logpath = NULL, *udc = NULL, *rebind_udc = NULL;
    long rebind_after = 0;
    long refused[MAX_REFUSED];
    int refused_count = 0;
    long unbind_after = 0;
    long refuse_every = 0;

    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (i + 1 >= argc) usage();
        const char* v = argv[++i];
        if (!strcmp(a, "--ffs"))
            ffs = v;
        else if (!strcmp(a, "--record"))
            record = v;
        else if (!strcmp(a, "--log"))
            logpath = v;
        else if (!strcmp(a, "--udc"))
            udc = v;
        else if (!strcmp(a, "--refuse") && refused_count < MAX_REFUSED)
            refused[refused_count++] = strtol(v, NULL, 10);
        else if (!strcmp(a, "--refuse-every"))
            refuse_every = strtol(v, NULL, 10);
        else if (!strcmp(a, "--unbind-after"))
            unbind_after = strtol(v, NULL, 10);
        else if (!strcmp(a, "--rebind-after"))
            rebind_after = strtol(v, NULL, 10);
        else if (!strcmp(a, "--rebind-udc"))
            rebind_udc = v;
        else
            usage();
    }
    if (!ffs || !record || !logpath || (unbind_after > 0 && !udc) || (rebind_after > 0 && !rebind_udc))
        usage();

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_term;
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);
    signal(SIGCHLD, SIG_IGN);

    int recfd = open(record, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    FILE* log = fopen(logpath, "we");
    if (recfd < 0 || !log) {
        perror("rig_controller: record or log");
        return 1;
    }
    setvbuf(log, NULL, _IOLBF, 0);

    char ep0path[4096];
    snprintf(ep0path, sizeof ep0path, "%s/ep0", ffs);
    int ep0 = -1;
    /* A previous instance may still be letting go of the function. */
    for (int tries = 0; tries < 100 && ep0 < 0; ++tries) {
        ep0 = open(ep0path, O_RDWR | O_CLOEXEC);
        if (ep0 < 0 && errno == EBUSY)
            usleep(50000);
        else if (ep0 < 0)
            break;
    }
    if (ep0 < 0) {
        perror("rig_controller: ep0");
        return 1;
    }

    struct all_descriptors descs;
    memset(&descs, 0, sizeof descs);
    descs.head.magic = FUNCTIONFS_DESCRIPTORS_MAGIC_V2;
    descs.head.length = sizeof descs;
    descs.head.flags = FUNCTIONFS_HAS_FS_DESC | FUNCTIONFS_HAS_HS_DESC;
    descs.fs_count = 3;
    descs.hs_count = 3;
    descs.fs = speed_set(10);
    descs.hs = speed_set(4);
    struct usb_functionfs_strings_head strings = {
        .magic = FUNCTIONFS_STRINGS_MAGIC, .length = sizeof strings, .str_count = 0, .lang_count = 0};
    if (write_all(ep0, &descs, sizeof descs) < 0 || write_all(ep0, &strings, sizeof strings) < 0) {
        perror("rig_controller: descriptors");
        return 1;
    }
    fprintf(log, "READY\n");

    long reports = 0; /* SET_REPORTs seen, taken or refused */
    long taken = 0;
    uint8_t buf[4096];
    int shut = 0;
    /* From the unbinding on, until the function is enabled again after its unbind, the device takes
     * no report: the unbind itself may take longer than the rest of a send. */
    int leaving = 0, unbound = 0;
    while (!stopping) {
        struct usb_functionfs_event events[4];
        ssize_t n = read(ep0, events, sizeof events);
        if (n < 0) {
            if (errno == EINTR) continue;
            /* f_fs marks a setup cancelled when the host's next request overtakes our completion;
             * the next request is still queued, so carry on. */
            if (errno == EIDRM) {
                fprintf(log, "SETUP_CANCELLED\n");
                continue;
            }
            /* Unbound: with a rebind to come, wait for the function to be bound again. */
            if (errno == ESHUTDOWN && rebind_after > 0) {
                if (!shut) fprintf(log, "EP0_SHUTDOWN\n");
                shut = 1;
                struct timespec pause = {0, 5000000L};
                nanosleep(&pause, NULL);
                continue;
            }
            fprintf(log, "EP0_READ_ERROR %s\n", strerror(errno));
            break;
        }
        shut = 0;
        for (size_t k = 0; k < (size_t)n / sizeof events[0]; ++k) {
            const struct usb_functionfs_event* e = &events[k];
            if (e->type != FUNCTIONFS_SETUP) {
                static const char* const names[] = {"BIND",  "UNBIND",  "ENABLE", "DISABLE",
                                                    "SETUP", "SUSPEND", "RESUME"};
                fprintf(log, "%s\n", e->type < 7 ? names[e->type] : "EVENT");
                if (e->type == FUNCTIONFS_UNBIND && leaving) unbound = 1;
                if (e->type == FUNCTIONFS_ENABLE && unbound) leaving = unbound = 0;
                continue;
            }
            const struct usb_ctrlrequest* c = &e->u.setup;
            uint16_t value = c->wValue, length = c->wLength;
            if (c->bRequestType & USB_DIR_IN) {
                size_t len = length < sizeof buf ? length : sizeof buf;
                if (c->bRequest == USB_REQ_GET_DESCRIPTOR && (value >> 8) == 0x22) {
                    len = len < sizeof report_descriptor ? len : sizeof report_descriptor;
                    memcpy(buf, report_descriptor, len);
                } else {
                    memset(buf, 0, len);
                }
                fprintf(log, "IN 0x%02x 0x%02x 0x%04x %u\n", c->bRequestType, c->bRequest, value, length);
                if (write(ep0, buf, len) < 0) fprintf(log, "IN_WRITE_ERROR %s\n", strerror(errno));
                continue;
            }
            if (c->bRequest != 0x09) { /* SET_IDLE and the like: status stage only */
                fprintf(log, "OUT 0x%02x 0x%02x 0x%04x %u\n", c->bRequestType, c->bRequest, value, length);
                if (length > 0 && length <= sizeof buf)
                    (void)!read(ep0, buf, length);
                else
                    (void)!read(ep0, NULL, 0);
                continue;
            }
            ++reports;
            if (leaving) {
                (void)!write(ep0, buf, 0);
                fprintf(log, "SET_REPORT %ld 0x%04x %u leaving\n", reports, value, length);
                continue;
            }
            int refuse = refuse_every > 0 && reports % refuse_every == 0;
            for (int r = 0; r < refused_count; ++r)
                refuse |= refused[r] == reports;
            if (refuse) {
                /* Answering an OUT request with a write stalls ep0: the host's report fails. */
                (void)!write(ep0, buf, 0);
                fprintf(log, "SET_REPORT %ld 0x%04x %u refused\n", reports, value, length);
                continue;
            }
            if (length > sizeof buf) {
                (void)!write(ep0, buf, 0);
                fprintf(log, "SET_REPORT %ld 0x%04x %u too-long\n", reports, value, length);
                continue;
            }
            ssize_t got = read(ep0, buf, length);
            if (got < 0) {
                fprintf(log, "SET_REPORT %ld 0x%04x %u read-error %s\n", reports, value, length,
                        strerror(errno));
                continue;
            }
            if (write_all(recfd, buf, (size_t)got) < 0) fprintf(log, "RECORD_ERROR %s\n", strerror(errno));
            ++taken;
            fprintf(log, "SET_REPORT %ld 0x%04x %u taken %zd\n", reports, value, length, got);
            if (unbind_after > 0 && taken == unbind_after) {
                fprintf(log, "UNBINDING\n");
                leaving = 1;
                unbind_in_background(udc, rebind_after, rebind_udc);
            }
        }
    }
    close(ep0);
    close(recfd);
    fprintf(log, "END %ld %ld\n", reports, taken);
    fclose(log);
    return 0;
}
