/* Lists the instruments QVHardDll can reach.
 *   host_probe                      every USB slot, 0 to 31
 *   host_probe A.B.C.D PORT         one instrument over TCP, at slot 0
 */
#include <stdio.h>
#include <stdlib.h>

#include <QVHardDll.h>

static int ProbeTcp(const char* text, const char* portText) {
    unsigned a, b, c, d;
    if (sscanf(text, "%u.%u.%u.%u", &a, &b, &c, &d) != 4 || a > 255 || b > 255 || c > 255 || d > 255) {
        fprintf(stderr, "not an IPv4 address: %s\n", text);
        return 2;
    }
    const uint32_t address = (a << 24) | (b << 16) | (c << 8) | d; /* first octet high */
    dsoQVConnectType(0, 1, 1);
    dsoQVSetNetinfo(0, address, (uint16_t)atoi(portText));
    const int16_t connected = dsoQVDeviceConnect(0);
    printf("tcp %s:%s: %s\n", text, portText, connected ? "connected" : "no answer");
    return connected ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3) {
        return ProbeTcp(argv[1], argv[2]);
    }
    int found = 0;
    for (uint16_t dev = 0; dev < 32; ++dev) {
        if (dsoQVDeviceConnect(dev) != 1) {
            break; /* instruments fill successive slots */
        }
        char path[512];
        dsoGetDevPath(dev, path);
        printf("slot %u: %s\n", (unsigned)dev, path);
        ++found;
    }
    printf("%d instrument(s) on USB\n", found);
    return 0;
}
