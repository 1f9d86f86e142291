// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* The "HOST PORT" arguments of the example programs: a host name or dotted
 * IPv4 address (resolved to its first IPv4 address) and a port number from
 * 1 to 65535. Header-only so that each example stays one source file. */
#ifndef QV_EXAMPLES_TCP_TARGET_H
#define QV_EXAMPLES_TCP_TARGET_H

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

/* Fills `address` (first octet in the high byte, as dsoQVSetNetinfo takes
 * it) and `port`; 0 with the reason on standard error when either is bad. */
static int ParseTcpTarget(const char* host, const char* portText, uint32_t* address, uint16_t* port) {
    char* end = NULL;
    const unsigned long number = strtoul(portText, &end, 10);
    if (portText[0] < '0' || portText[0] > '9' || *end != '\0' || number < 1 || number > 65535) {
        fprintf(stderr, "not a port number (1 to 65535): %s\n", portText);
        return 0;
    }
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* found = NULL;
    const int error = getaddrinfo(host, NULL, &hints, &found);
    if (error != 0 || found == NULL) {
        fprintf(stderr, "cannot find the IPv4 address of %s: %s\n", host, error != 0 ? gai_strerror(error) : "none");
        return 0;
    }
    *address = ntohl(((const struct sockaddr_in*)found->ai_addr)->sin_addr.s_addr);
    *port = (uint16_t)number;
    freeaddrinfo(found);
    return 1;
}

#endif
