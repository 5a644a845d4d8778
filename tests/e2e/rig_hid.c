/* What hidapi sees in the rig, straight from the library.
 *
 *   rig_hid list           every HID interface: path, ids, manufacturer, product
 *   rig_hid burst COUNT    COUNT feature reports (report id 0, 41 bytes: 0xA5, the ordinal, zeros)
 *                          on one handle to the first interface with the controller's ids */
#include <hidapi/hidapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static int list(void)
{
    struct hid_device_info *all = hid_enumerate(0, 0);
    for (struct hid_device_info *d = all; d; d = d->next)
        printf("%s %04x:%04x bus %d manufacturer \"%ls\" product %s%ls%s\n", d->path,
               d->vendor_id, d->product_id, (int)d->bus_type,
               d->manufacturer_string ? d->manufacturer_string : L"",
               d->product_string ? "\"" : "", d->product_string ? d->product_string : L"(none)",
               d->product_string ? "\"" : "");
    hid_free_enumeration(all);
    return 0;
}

static int burst(int count)
{
    hid_device *h = hid_open(0x0912, 0xA077, NULL);
    if (!h) {
        fprintf(stderr, "rig_hid: cannot open the controller: %ls\n", hid_error(NULL));
        return 1;
    }
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        unsigned char report[42];
        memset(report, 0, sizeof report);
        report[1] = 0xA5;
        report[2] = (unsigned char)(i & 0xFF);
        report[3] = (unsigned char)(i >> 8);
        if (hid_send_feature_report(h, report, sizeof report) != (int)sizeof report) {
            fprintf(stderr, "rig_hid: report %d: %ls\n", i + 1, hid_error(h));
            ++failed;
        }
    }
    hid_close(h);
    printf("%d of %d accepted\n", count - failed, count);
    return failed ? 1 : 0;
}

int main(int argc, char **argv)
{
    if (hid_init() != 0)
        return 1;
    int rc = 2;
    if (argc == 2 && !strcmp(argv[1], "list"))
        rc = list();
    else if (argc == 3 && !strcmp(argv[1], "burst"))
        rc = burst(atoi(argv[2]));
    else
        fprintf(stderr, "usage: rig_hid list | rig_hid burst COUNT\n");
    hid_exit();
    return rc;
}
