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

/*
 * Each of these sets (write != 0) or queries (write == 0) one front-panel
 * setting of the oscilloscope in one exchange with the instrument. In query
 * form the value argument is ignored and the instrument's current value comes
 * back. `channel` is 0 for channel 1 and 1 for channel 2.
 *
 * Every setter keeps the slot's cached settings current: after the exchange
 * it stores the value it decoded in the cache, also when the exchange failed,
 * where the value stored is what a result of 0 decodes to (on/off 0, coupling
 * 1, probe 0, bandwidth limit 0, volts/div 0, position 254, trigger level
 * 255, horizontal position 0.0, source 0, slope 0, sweep 0, format 0,
 * time/div 0, run/stop 0). The acquisition exports read the cache, never the
 * instrument, so a program that changes settings on the instrument's panel
 * reads them back with dsoQVReadAllSet.
 *
 * Results: the value stored on success, 0 on failure (a failed send or
 * reply, or the wait after an autoset running out). A channel above 1 gives 0
 * without any traffic and leaves the cache as it was.
 *
 * A query reply that names another setting than the one asked for is shown
 * through the message box handler (caption "Error", see
 * QVSetMessageBoxHandler) and then used as if it matched.
 *
 * After dsoQVScopeAutoSet the instrument is busy: the next setting command
 * for that device first sleeps 500 ms, then retries its send until the
 * instrument takes it, and gives up (result 0) 20 s after it started.
 */

/* Channel on (1) or off (0); any nonzero low byte of `on` means on. */
QVHARD_API int16_t dsoQVSetCHOnOff(uint16_t dev, int16_t on, uint16_t channel, uint16_t write);

/* Coupling code 0, 1 or 2 (any other value counts as 2). Returns the stored code. */
QVHARD_API int16_t dsoQVSetCHCouple(uint16_t dev, int16_t couple, uint16_t channel, uint16_t write);

/* Probe code, the low byte of `probe`, as the instrument defines it. */
QVHARD_API int16_t dsoQVSetCHProbe(uint16_t dev, int16_t probe, uint16_t channel, uint16_t write);

/* Bandwidth limit on (1) or off (0). */
QVHARD_API int16_t dsoQVSetCHBWLimit(uint16_t dev, int16_t on, uint16_t channel, uint16_t write);

/*
 * Volts/div index (low byte of `volt`): 0 = 10 mV, 1 = 20 mV, 2 = 50 mV,
 * 3 = 100 mV ... 10 = 20 V per division, in 1-2-5 steps.
 */
QVHARD_API int16_t dsoQVSetCHVolt(uint16_t dev, int16_t volt, uint16_t channel, uint16_t write);

/*
 * Channel zero position on the 0..255 sample scale (low byte of `pos`): the
 * channel's 0 V level is the sample value 255 - position. The instrument
 * works on a coarser 0..200 scale, so the stored position can differ from the
 * one asked for by one step (0 -> 0, 128 -> 128, 255 -> 254). Returns the
 * stored position.
 */
QVHARD_API uint16_t dsoQVSetCHPos(uint16_t dev, int16_t pos, uint16_t channel, uint16_t write);

/*
 * Trigger level on the 0..255 sample scale: samples are compared with
 * 255 - level. Returns the stored level (the instrument's 0..200 scale
 * round-trips 0 and 255 exactly).
 */
QVHARD_API int16_t dsoQVSetTriggerVPos(uint16_t dev, int16_t level, uint16_t write);

/*
 * Horizontal trigger position in hundredths of the frame (50 = middle),
 * -21845 .. 21845; a value beyond that gives 0 without any traffic. Returns
 * the position in hundredths as read back (50 -> 50, -50 -> -50).
 */
QVHARD_API int16_t dsoQVSetTriggerHPos(uint16_t dev, int16_t hpos, uint16_t write);

/* Trigger source channel, 0 or 1. */
QVHARD_API int16_t dsoQVSetTriggerSource(uint16_t dev, int16_t source, uint16_t write);

/* Trigger slope: 0 rising, 1 falling, 2 (any other value) as the instrument defines it. */
QVHARD_API int16_t dsoQVSetTriggerSlope(uint16_t dev, int16_t slope, uint16_t write);

/* Trigger sweep flag, 0 or 1. */
QVHARD_API int16_t dsoQVSetTriggerSweep(uint16_t dev, int16_t sweep, uint16_t write);

/* Display format code 0, 1 or 2 (any other value counts as 2). */
QVHARD_API int16_t dsoQVSetYTFormat(uint16_t dev, int16_t format, uint16_t write);

/*
 * Time/div index: 0 = 5 ns, 1 = 10 ns, 2 = 20 ns, 3 = 50 ns ... 7 = 1 us per
 * division, in 1-2-5 steps. Returns the stored index.
 */
QVHARD_API int16_t dsoQVSetTimeDiv(uint16_t dev, int16_t tdiv, uint16_t write);

/* Acquisition running (1) or stopped (0). */
QVHARD_API int16_t dsoQVSetRunStop(uint16_t dev, int16_t run, uint16_t write);

/*
 * Starts the instrument's autoset. Returns 1 when the command was sent, else
 * 0; either way the next setting command for `dev` waits for the instrument
 * (see above). The cached settings are not refreshed: call dsoQVReadAllSet
 * once the autoset is done.
 */
QVHARD_API int16_t dsoQVScopeAutoSet(uint16_t dev);

/* Starts the instrument's zero calibration. Returns 1 when sent, else 0. */
QVHARD_API int16_t dsoQVScopeZeroCali(uint16_t dev);

/* ======================================================================
 * Measurements
 * ====================================================================== */

/*
 * Every successful dsoQVGetSourceData measures each enabled channel whose
 * item mask is not 0. Items, by bit number of the mask (the item value is
 * 1 << bit, the bit is the item's place in the result table):
 *   0 peak-to-peak (V)    1 frequency (Hz)      2 maximum (V)
 *   3 minimum (V)         4 period (s)          5 rise time (s, 10 % to 90 %)
 *   6 fall time (s)       7 positive duty (0..1) 8 negative duty (0..1)
 *   9 middle level (V)   10 RMS (V)            11 valley/peak ratio after the first crest
 *  12 standard deviation (sample steps)
 * Bits 13..31 name no item. An item that cannot be determined reads -1.0; an
 * item not measured reads 0.0. Voltages follow the channel's volts/div index
 * (255 sample steps span 8 divisions; indexes above 10 continue the 1-2-5
 * scale), times the time/div index (100 samples per division).
 */

/*
 * Chooses the items measured on `channel` (0 or 1) and returns the previous
 * mask (all 13 items, 0xFFFF, at load). A channel outside 0..1 gives 0 and
 * changes nothing.
 */
QVHARD_API uint32_t dsoQVSetMeasureItem(uint16_t dev, int16_t channel, uint32_t mask);

/*
 * The result of one item (an item value, 1 << bit) of `channel` from the last
 * frame that measured it: 0.0 when the item is not in the channel's mask,
 * when it has not been measured yet, or when `channel` is above 1.
 */
QVHARD_API double dsoQVGetMeasureResult(uint16_t dev, uint16_t channel, uint32_t item);

/*
 * Copies the result table of `dev` into `table` (26 doubles, may be NULL):
 * the 13 items of channel 1, then the 13 of channel 2, by bit number. A
 * channel's row is rebuilt by every frame that measures it; unmeasured items
 * of a measured channel read 0.0, a channel not measured keeps its old row.
 */
QVHARD_API void dsoQVGetGetMeasure(uint16_t dev, double* table);

/* ======================================================================
 * Waveform records
 * ====================================================================== */

/*
 * Reads one frame of the enabled channels and returns it as signed 16-bit
 * samples on the library's sample scale (the instrument's byte 128 reads 128;
 * a channel's 0 V level is 255 - its position; 32 steps per division).
 *
 * `ch1` and `ch2` receive channels 1 and 2; a disabled channel's array is not
 * touched and may be NULL. Each enabled channel's array must hold
 * max(len, 1200) samples.
 *
 * At 200 ns/div and faster (500 ns/div and faster with both channels on) the
 * frame holds fewer samples than the screen's 100 points per division: the
 * frame is stretched by sin(x)/x interpolation and the caller gets `len`
 * points. When R (below) is above 4 the trigger crossing is found again in
 * the interpolated data and put at the horizontal trigger position of the
 * window, so that repeated frames line up; otherwise the window sits where
 * the horizontal position puts it. Both channels are cut at the same place. `len`
 * must then lie in 21 .. 73727 - R (R = interpolated points per sample, per
 * enabled channel: 80 at 5 ns/div, 40 at 10 ns, 20 at 20 ns, 8 at 50 ns, 4 at
 * 100 ns, 2 at 200 ns; so 160 at 5 ns/div with two channels, and 2 at 500 ns/div
 * with two); any other `len` gives 0 without any traffic. 1200 is the usual
 * value. When the trigger source channel is off, or at slower time bases,
 * the arrays hold the frame's 1200 samples as read.
 *
 * Afterwards the chosen measurements of each enabled channel are computed
 * over `len` samples (see Measurements).
 *
 * Returns 1, or 0 when the frame could not be read (the arrays may then hold
 * partial data), when `len` does not fit, or when an enabled channel's array
 * is NULL. Over USB a frame takes 19 (one channel) or 38 exchanges of 64
 * bytes; while the instrument has no frame yet the read asks again every
 * 100 ms for up to 2 s. Over TCP it takes one exchange.
 */
QVHARD_API int16_t dsoQVGetSourceData(uint16_t dev, int16_t* ch1, int16_t* ch2, uint32_t len);

/*
 * dsoQVGetSourceData converted to volts: each enabled channel's array (len
 * floats) receives (sample - (255 - position)) x volts per division / 32.
 * Returns 1, or 0 when no channel is enabled, len is 0, an enabled channel's
 * array is NULL, or the frame read fails. Usually len = 1200.
 */
QVHARD_API int16_t dsoQVGetRealData(uint16_t dev, float* ch1, float* ch2, uint32_t len);

/*
 * The sample rate (samples per second) of the current settings: 100 samples
 * per division, at most 2.5e8 with one channel and 1.25e8 with two (1e8 at
 * 500 ns/div). Also stored in the slot. 0.0 for an index of 32 or more.
 */
QVHARD_API double dsoGetSampleRate(uint16_t dev);

/* ======================================================================
 * Guard values: fixed values some exports require inside an argument before
 * they act; the library and every caller use the same ones.
 * ====================================================================== */

#ifdef __cplusplus
}
#endif

#endif /* QVHARDDLL_H */
