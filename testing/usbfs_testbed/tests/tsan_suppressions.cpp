// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Linked into every usbfs test program. glib, GObject, umockdev, libudev and
// libusb are not built with ThreadSanitizer: they hand data between their
// threads (umockdev's worker, libusb's event and hotplug threads) and ours
// under futex-based locks and atomics it cannot see, so their own accesses
// show up as races. Races between accesses in our code are still reported.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
    return "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libumockdev.so\n"
           "race:libumockdev-preload.so\n"
           "race:libudev.so\n"
           "race:libusb-1.0.so\n";
}
#endif
