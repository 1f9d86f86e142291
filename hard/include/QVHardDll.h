/*
 * QVHardDll: access to up to 32 handheld instruments (oscilloscope, multimeter,
 * signal generator) over USB or TCP.
 *
 * Devices. Every export takes a device index first. The library keeps a table
 * of 32 device slots, index 0 to 31; a slot reaches its instrument over USB
 * (the default) or TCP (dsoQVConnectType, dsoQVSetNetinfo). Only the low 16
 * bits of the index count (the parameter is 16 bits wide); an index of 32 or
 * more gives the export's failure value and touches nothing.
 *
 * Results. Small signed integers: 0 means failure, positive values are counts,
 * flags or the value read. Many exports have a last "set" argument: 0 selects
 * the query form, nonzero the set form.
 *
 * Threads. The library starts no thread and takes no lock. Each export blocks
 * on the caller's thread until its transfers end or time out. Calls for one
 * device must not overlap; calls for different devices may run on different
 * threads. The caller owns every buffer it passes; no pointer is kept after a
 * call returns.
 *
 * Diagnostics. Free-text diagnostic lines go to stderr when the environment
 * variable QV_DEBUG is 1. A few conditions are shown to the user as a message
 * box; see QVSetMessageBoxHandler.
 */
#ifndef QVHARDDLL_H
#define QVHARDDLL_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(QV_BUILDING_LIBRARY)
#    define QVHARD_API __declspec(dllexport)
#  else
#    define QVHARD_API __declspec(dllimport)
#  endif
#else
#  define QVHARD_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ======================================================================
 * Connection
 * ====================================================================== */

/*
 * Tests whether an instrument answers at `dev`.
 * USB slot: finds an instrument interface for the slot if it has none yet
 * (instruments already held by other slots are skipped; among the rest the
 * one listed last is taken), opens it and closes it again. Trying indexes 0,
 * 1, 2 ... in turn spreads several attached instruments over successive slots.
 * TCP slot: connects the slot's link (1 s limit) to the address given with
 * dsoQVSetNetinfo; a link that was marked broken is rebuilt first.
 * Returns 1 when the instrument was reached, else 0.
 */
QVHARD_API int16_t dsoQVDeviceConnect(uint16_t dev);

/*
 * Chooses or reports how `dev` is reached. set != 0: the slot uses TCP when
 * `type` != 0, else USB, and the result is 1. set == 0: returns the current
 * type, 0 USB or 1 TCP. Opens and closes nothing.
 */
QVHARD_API int16_t dsoQVConnectType(uint16_t dev, uint16_t type, uint16_t set);

/*
 * Stores the TCP address and port of `dev`. `address` holds the first octet in
 * its most significant byte (192.168.1.100 is 0xC0A80164). An established
 * connection is kept; the new address is used at the next (re)connect.
 * Returns 1.
 */
QVHARD_API int16_t dsoQVSetNetinfo(uint16_t dev, uint32_t address, uint16_t port);

/*
 * Copies the slot's USB interface path and a terminating NUL into `out`, which
 * must hold 512 bytes, and returns the number of characters copied (0 and an
 * empty string when the slot has found no instrument). Does not search.
 */
QVHARD_API int32_t dsoGetDevPath(uint16_t dev, char* out);

/*
 * Replaces the message box handler of the library. `handler` receives the
 * text, the caption and `context`; it is called on the thread of the export
 * that shows the message, and that export waits for it to return. NULL
 * restores the default, which prints "caption: text" to stderr and returns at
 * once. Not tied to a device; may be called at any time.
 */
typedef void (*QVMessageBoxHandler)(const char* text, const char* caption, void* context);
QVHARD_API void QVSetMessageBoxHandler(QVMessageBoxHandler handler, void* context);

/* ======================================================================
 * Scope settings read-back
 * ====================================================================== */

/* ======================================================================
 * Identity, versions and modes
 * ====================================================================== */

/* ======================================================================
 * Calibration
 * ====================================================================== */

/* ======================================================================
 * FPGA update
 * ====================================================================== */

/* ======================================================================
 * Multimeter
 * ====================================================================== */

/* ======================================================================
 * Signal generator
 * ====================================================================== */

/* ======================================================================
 * Scope setting commands
 * ====================================================================== */

/* ======================================================================
 * Measurements
 * ====================================================================== */

/* ======================================================================
 * Waveform records
 * ====================================================================== */

/* ======================================================================
 * Guard values: fixed values some exports require inside an argument before
 * they act; the library and every caller use the same ones.
 * ====================================================================== */

#ifdef __cplusplus
}
#endif

#endif /* QVHARDDLL_H */
