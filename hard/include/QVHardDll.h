/* SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors */
/* SPDX-License-Identifier: MIT */
/*
 * QVHardDll: access to up to 32 handheld instruments (oscilloscope, multimeter,
 * signal generator) over USB or TCP.
 *
 * Devices. Every export takes a device index first. The library keeps a table
 * of 32 device slots, index 0 to 31; a slot reaches its instrument over USB
 * (the default) or TCP (dsoQVConnectType, dsoQVSetNetinfo). Only the low 16
 * bits of the index count (the parameter is 16 bits wide); an index of 32 or
 * more gives the export's failure value and touches nothing (no buffer of the
 * caller is written). ddsSDKSetBurstNum and ddsSDKSetWavePhase, which never
 * fail and keep nothing, give their fixed answer for any index.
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
 * Time limits. Every wait on an instrument is bounded: over USB each 64-byte
 * piece waits at most the slot's wait limit (1000 ms); over TCP a connect
 * waits at most 1 s, a receive 400 ms and a send 1000 ms, and a waveform frame
 * read as a whole is limited (see dsoQVGetSourceData).
 *
 * Diagnostics. Free-text diagnostic lines go to stderr when the environment
 * variable QV_DEBUG is 1. A few conditions are shown to the user as a message
 * box; see QVSetMessageBoxHandler.
 *
 * The header is plain C89 (and C99, and C++): every code an export takes or
 * gives has a name in "Named values" below, so a program writes
 * QV_COUPLING_DC, QV_TIME_INDEX_MAX or QV_DMM_RESISTANCE, never a bare number.
 *
 * ----------------------------------------------------------------------
 * Call order
 *   1. Choose the link (dsoQVConnectType, and dsoQVSetNetinfo for TCP), then
 *      dsoQVDeviceConnect(dev).
 *   2. Read the settings once: dsoInitHard(dev) (or dsoQVReadAllSet). This
 *      step is not optional. The acquisition exports convert and interpolate
 *      with the slot's CACHED settings, never asking the instrument; until
 *      the first read the cache holds the library's defaults (both channels
 *      on, 500 mV/div, position 0, 5 ns/div), so volts, the time base and the
 *      interpolation are wrong: a 2 Vpp sine centred on 0 V (the simulator's
 *      channel 1) reads about -2.98 .. -0.98 V instead of -1 .. 1 V.
 *   3. Set and read: the setting exports, dsoQVGetSourceData or
 *      dsoQVGetRealData, the measurements, the multimeter and generator.
 *      After dsoQVScopeAutoSet, dsoFactorySetup, or a change made on the
 *      instrument's own panel, read the settings again (step 2).
 *
 * The settings cache and what spoils it
 *   Every setting export, set or query, stores the value it decoded in the
 *   cache, also when the exchange FAILED: a failed exchange stores what a
 *   result of 0 decodes to (coupling DC, volts/div index 0 = 10 mV/div,
 *   position 254, time/div index 0 = 5 ns/div, ...; the list is under "Scope
 *   setting commands"). From then on the volts and the time axis use that
 *   value. After a failure, repeat the setting, or read all settings again
 *   with dsoInitHard once the instrument answers. A failed dsoQVReadAllSet
 *   leaves the cache as it was.
 *
 * What a TCP connect proves
 *   Over TCP, dsoQVDeviceConnect returning 1 proves only that a socket to
 *   the address connected (or was still connecting after 1 s); nothing has
 *   been asked of the instrument yet. The first query (dsoInitHard) is the
 *   first proof that an instrument answers. Set forms read no reply over
 *   TCP: a set "succeeds" once its bytes are sent, so against a listener that
 *   never answers every set returns its usual result. To know a value
 *   arrived, query it after setting it.
 *
 * Results where 0 is also a value
 *   Many exports return 0 for failure, and 0 is also a legal answer: channel
 *   off, QV_COUPLING_AC, QV_PROBE_X1, bandwidth limit off, volts/div index 0
 *   (10 mV/div), position 0, trigger level 0, horizontal position 0,
 *   trigger source 0 (channel 1), QV_SLOPE_RISING, QV_SWEEP_AUTO,
 *   QV_FORMAT_YT, time/div index 0 (5 ns/div), stopped (dsoQVSetRunStop);
 *   QV_WAVE_SINE, 0 Hz, 0 mVpp, 0 mV, 0 % and output off (generator);
 *   work type 0 (dsoWorkType); "no" (dsoIsAutomotive, ddsSDKExist). The set
 *   forms of the generator exports return the value they REPLACED, which is
 *   0 whenever the old value was 0. Two ways to tell:
 *   - after a result of 0, QVGetLastError(dev, ...) (at the end of this
 *     header) gives QV_STATUS_OK for a legal 0 and the failure's status and
 *     reason line otherwise;
 *   - or query after setting: the query's answer is the instrument's value.
 *
 * Threads
 *   Calls for one slot must not overlap (serialise them in the host); calls
 *   for different slots may run on different threads at the same time. The
 *   message box and log handlers are called on the thread of the export that
 *   produces the text.
 *
 * The time axis of a frame (dsoQVGetSourceData, dsoQVGetRealData)
 *   - Spacing: neighbouring points are (time/div) / 100 apart at every time
 *     base (100 points per division), interpolated or not; point rate
 *     100 / (time/div). dsoGetSampleRate is the ADC's rate, which is lower
 *     than the point rate at fast time bases (2.5e8 against 2e10 at
 *     5 ns/div): do not use it for the axis. The one exception: at a fast
 *     time base with the trigger source channel off, the frame is not
 *     interpolated and its points are 1 / dsoGetSampleRate apart.
 *   - t = 0: the trigger, at point round(h * N) (to within a point or two),
 *     h = the horizontal position (dsoQVSetTriggerHPos) / 100, N = the
 *     number of points written (below); at the usual 50 the trigger is in
 *     the middle and point i lies at (i - N / 2) * (time/div) / 100 seconds.
 *   - Points written: an interpolated frame (see dsoQVGetSourceData: one
 *     channel at time/div index 0..5, two channels at 0..6, the trigger
 *     source channel on) writes exactly `len` points; every other frame
 *     writes QV_FRAME_LENGTH (1200) points whatever `len` asks (a `len` of
 *     3000 gives 1 with 1200 written; the rest of the caller's array is left
 *     as it was). No count comes back;
 *     the caller knows it from the settings it read: N = len when the
 *     trigger source channel is on and the time/div index is at most
 *     QV_INTERPOLATED_TIME_INDEX_MAX_ONE_CHANNEL (one channel on) or
 *     QV_INTERPOLATED_TIME_INDEX_MAX_TWO_CHANNELS (both on), else
 *     N = QV_FRAME_LENGTH. Pass arrays of max(len, QV_FRAME_LENGTH).
 *   - Vertical scale: samples have 32 steps per division (dsoQVGetRealData:
 *     volts = (sample - (255 - position)) * volts/div / 32), while the
 *     library's measurements take 255 steps per 8 divisions (31.875 per
 *     division). A peak-to-peak computed from the samples with 32 steps
 *     per division is 255/256 of the library's peak-to-peak; use
 *     volts/div * 8 / 255 per step to compare like with like.
 * ----------------------------------------------------------------------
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
 * dsoQVSetNetinfo; a link that was marked broken is rebuilt first. A
 * connection whose handshake is still under way when the second is over
 * counts as made (result 1); if it never completes, the first command on it
 * fails at once and the next dsoQVDeviceConnect starts over. After a refused
 * or failed connect the next call tries afresh.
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
 * empty string when the slot has found no instrument). Does not search. A
 * NULL `out` gives 0.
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

/*
 * Settings record: the 22 bytes dsoQVReadAllSet exchanges with a caller.
 * Bytes 0..20 are the instrument's settings block as it sends it, in the
 * INSTRUMENT's coding, which is not always the setting exports' coding;
 * byte 21 is the low byte of the slot's connection type (QV_LINK_USB,
 * QV_LINK_TCP).
 *   byte  0 / 6   channel 1 / 2 on: 0 off, any other value on
 *   byte  1 / 7   coupling, instrument code: 0 DC, 1 AC, other GND (the
 *                 setter's codes QV_COUPLING_AC 0 and QV_COUPLING_DC 1 are
 *                 the other way round: the library swaps them)
 *   byte  2 / 8   probe code, as dsoQVSetCHProbe (QV_PROBE_X1 ...)
 *   byte  3 / 9   bandwidth limit: 0 off, other on
 *   byte  4 / 10  volts/div index, as dsoQVSetCHVolt
 *   byte  5 / 11  zero position on the instrument's 0..200 scale: the
 *                 setter's position = trunc((200 - byte) * 1.275)
 *   byte 12       running: 0 stopped, other running
 *   byte 13       display format, as dsoQVSetYTFormat (values above 2 read 2)
 *   byte 14       time/div index, as dsoQVSetTimeDiv
 *   bytes 15..16  horizontal trigger position, little-endian, in 1/300 of
 *                 the frame (150 = middle): hundredths = value / 3
 *   byte 17       trigger source channel, 0 or 1
 *   byte 18       trigger slope, as dsoQVSetTriggerSlope (above 2 read 2)
 *   byte 19       sweep: 0 QV_SWEEP_AUTO, other QV_SWEEP_NORMAL
 *   byte 20       trigger level on the instrument's 0..200 scale: the
 *                 setter's level = trunc(255 - byte * 1.275)
 * The QV_SETTINGS_* offsets below name these places.
 */
#define QV_SETTINGS_RECORD_SIZE 22
/* Offsets in the record; a channel-2 byte is its channel-1 offset plus
 * QV_SETTINGS_CHANNEL_STRIDE. */
#define QV_SETTINGS_CHANNEL_STRIDE 6
#define QV_SETTINGS_ON 0
#define QV_SETTINGS_COUPLING 1
#define QV_SETTINGS_PROBE 2
#define QV_SETTINGS_BANDWIDTH_LIMIT 3
#define QV_SETTINGS_VOLTS_INDEX 4
#define QV_SETTINGS_POSITION 5
#define QV_SETTINGS_RUNNING 12
#define QV_SETTINGS_FORMAT 13
#define QV_SETTINGS_TIME_INDEX 14
#define QV_SETTINGS_HORIZONTAL_POSITION 15
#define QV_SETTINGS_TRIGGER_SOURCE 17
#define QV_SETTINGS_TRIGGER_SLOPE 18
#define QV_SETTINGS_SWEEP 19
#define QV_SETTINGS_TRIGGER_LEVEL 20
#define QV_SETTINGS_LINK_TYPE 21

/*
 * Reads all scope settings of `dev` into the library's cache, or writes them.
 * write == 0: asks the instrument for its 21-byte settings block, keeps it in
 * the slot, unpacks it into the cached scope settings that the other scope
 * exports use, and, when `record` is not NULL, copies it there (22 bytes, see
 * QV_SETTINGS_RECORD_SIZE). Returns 1; 0 when the request fails or the reply
 * brings fewer than 10 bytes (the cache is then unchanged).
 * write != 0: `record` (22 bytes, not NULL) replaces the cached block at once;
 * its first five bytes are sent (the command carries no more) and, once sent,
 * the cache is unpacked from all 21 bytes. Returns 1; 0 when `record` is NULL
 * (nothing sent or changed) or the send fails (the cached block then already
 * holds the caller's bytes, the unpacked settings do not).
 */
QVHARD_API int16_t dsoQVReadAllSet(uint16_t dev, uint8_t* record, uint16_t write);

/* dsoQVReadAllSet(dev, NULL, 0): fills the slot's settings cache. */
QVHARD_API int16_t dsoInitHard(uint16_t dev);

/* ======================================================================
 * Identity, versions and modes
 * ====================================================================== */

/*
 * Work type. set != 0: sends `type` (its low byte travels), stores it in the
 * slot and returns the previously stored work type (0 on failure). set == 0:
 * returns the work type the instrument reports (0..255), or 0 on failure;
 * `type` is ignored and the stored value is not changed.
 */
QVHARD_API int16_t dsoWorkType(uint16_t dev, int16_t type, uint16_t set);

/*
 * Writes the microcontroller's 12-byte unique id as 24 upper-case hexadecimal
 * digits and a NUL into `text` (25 bytes). Returns 12, or 0 on failure (text
 * untouched; also for a NULL text, which sends nothing).
 */
QVHARD_API int16_t dsoGetSTMID(uint16_t dev, char* text);

/*
 * Device name. When the low 16 bits of `mode` equal QV_IDENTITY_WRITE_GUARD:
 * writes the NUL-terminated name in `text`. The name is cut to 20 characters,
 * but the instrument's name command is a 10-byte request, so only the first
 * FIVE characters reach the instrument. Returns 1 once sent.
 * Any other mode reads the name: copies at most 59 characters, WITHOUT a
 * terminating NUL, into `text`; pass 60 zeroed bytes to get a terminated
 * string. Returns 1. Returns 0 on failure or for a NULL text (nothing sent).
 */
QVHARD_API int16_t dsoDeviceName(uint16_t dev, char* text, uint32_t mode);

/*
 * Key test. Bits 2..7 of the low byte of `mode` must hold QV_KEY_TEST_GUARD
 * (else 0 and nothing is sent); bits 0..1 choose the operation (see
 * QV_KEY_TEST_MODE): 0 key test on, 1 or 2 off (both return 64 once sent),
 * 3 read the pressed keys into `keys` (64 bytes): all 64 are cleared, then
 * keys[k] = 1 for each key the instrument reports, key number v = 1..19 at
 * k = 4*((v-1)/4) + 3 - (v-1)%4 (groups of four in reverse order; position
 * 16 is never set). Returns 64, or 0 on failure (keys untouched; also for a
 * NULL keys in operation 3, which sends nothing).
 */
QVHARD_API int16_t dsoSetButtonTest(uint16_t dev, uint32_t mode, uint8_t* keys);

/* 1 for the automotive variant, 0 if not, -12 when the query fails. */
QVHARD_API int16_t dsoIsAutomotive(uint16_t dev);

/*
 * Serial number. When the low 16 bits of `mode` equal QV_IDENTITY_WRITE_GUARD:
 * writes the first 32 characters (at most) of the NUL-terminated `text`;
 * returns 1 once sent. Any other mode reads it: at most 32 characters and a
 * NUL into `text` (33 bytes); returns 1. 0 on failure or for a NULL text.
 */
QVHARD_API int16_t dsoDeviceSN(uint16_t dev, char* text, uint32_t mode);

/*
 * Copies the ARM firmware version text (at most 32 characters, WITHOUT a
 * terminating NUL) into `text` and returns its length; a version text longer
 * than 32 characters counts as empty. Pass at least 33 zeroed bytes. Returns
 * 0 on failure (text untouched; also for a NULL text, which sends nothing).
 */
QVHARD_API int32_t dsoGetArmVersion(uint16_t dev, char* text);

/*
 * Sends the instrument to its factory setup, waits 3 s, then refreshes the
 * slot's scope settings cache as dsoInitHard does (that read's outcome is not
 * reported). Returns 1, or 0 when the request could not be sent.
 */
QVHARD_API int16_t dsoFactorySetup(uint16_t dev);

/* Stores the FPGA version (0..255) in *version and returns 1; 0 on failure or
 * for a NULL version (nothing sent), *version untouched. */
QVHARD_API int16_t dsoGetFPGAVersion(uint16_t dev, int16_t* version);

/*
 * Writes one banner line. `line` 0..6 (sent as 6 - line). The text is taken up
 * to its first NUL or line feed, at most 26 characters; the instrument's
 * banner command is a 30-byte request that carries only the first 23 of them
 * (characters 24 to 26 of a longer line do not travel). Returns the number of
 * characters taken plus 1 once sent, 0 on failure or for a NULL text.
 */
QVHARD_API int16_t dsoWriteBanner(uint16_t dev, int16_t line, const char* text);

/*
 * Reads and throws away one stale reply (USB: waiting at most 200 ms; TCP: the
 * link's receive time-out). Sends nothing. Leaves the slot's USB wait limit at
 * its default of 1000 ms. Returns 1 when 3 or more bytes arrived, else 0.
 */
QVHARD_API int16_t dsoClearBuffer(uint16_t dev);

/* ======================================================================
 * Calibration
 * ====================================================================== */

/*
 * Writes calibration values. Bits 8..15 of `type` must hold
 * QV_CALI_WRITE_GUARD (else 0, nothing sent; see QV_CALI_TYPE); bits 0..7 give
 * the kind: 0 eight values, 1 two values, 2 and 3 one value each; any other
 * kind sends an empty 13-byte calibration request. Values travel as 16-bit
 * fixed point, value * 1024 + 0.5 truncated toward zero (the first value of
 * kind 1: its magnitude * 10000 with a separate sign). Values outside the
 * 32-bit range saturate and NaN travels as 0. Returns the request's size (21,
 * 10, 7, 7 or 13) once sent, else 0 (also for a NULL values with kinds 0 to 3,
 * which sends nothing).
 */
QVHARD_API int16_t dsoWriteDeviceCali(uint16_t dev, const float* values, uint16_t type);

/*
 * Reads two calibration values of kind 1 or 2 (low byte of `type`) into
 * values[0] and values[1]. The wire values carry no sign: a negative value
 * written as kind 1 reads back as its magnitude. Kind 2 reads what kind 3
 * writes. Returns 1; 0 for other kinds (nothing sent) or on failure (values
 * untouched).
 */
QVHARD_API int16_t dsoGetDeviceCali(uint16_t dev, float* values, uint16_t type);

/*
 * The zero-calibration block, moved in packets of 40 bytes.
 * Write: bits 16..31 of `taggedLength` hold QV_IDENTITY_WRITE_GUARD (see
 * QV_ZERO_CALI_WRITE), bits 0..15 the block length; sends the block and
 * returns its length (a 16-bit result: keep blocks below 32768 bytes), or 0
 * when a packet fails (earlier packets stay sent) or the length is 0.
 * Read (any other taggedLength): fills `block` and returns the block length
 * the instrument reports (0..255), or 0 on failure (block may be partly
 * filled). `block` must hold 255 bytes: the instrument's length byte decides
 * how much is written (at least 40 bytes, even for a length of 0). Between the
 * reads of packets 2, 3 ... the call waits 100 ms each. A NULL block gives 0
 * and sends nothing.
 */
QVHARD_API int16_t dsoZeroCali(uint16_t dev, uint8_t* block, uint32_t taggedLength);

/* ======================================================================
 * FPGA update
 * ====================================================================== */

/*
 * Writes an FPGA configuration bitstream. Bits 20..31 of `taggedLength` must
 * hold QV_FPGA_UPDATE_GUARD (else 0, nothing sent), bits 0..19 the length in
 * bytes (below 1,048,576; see QV_FPGA_TAGGED_LENGTH). Sends two preparation
 * requests, waits 3 s, then the bitstream in packets of 48 bytes, the last
 * one flagged; reads no replies. Returns 1 when everything was sent; 0 as soon
 * as a request fails (the instrument then holds part of the bitstream).
 * `data` is only read. Takes about 3 s plus one USB transfer per 48 bytes.
 */
QVHARD_API int16_t dsoUpdateFPGA(uint16_t dev, const uint8_t* data, uint32_t taggedLength);

/* ======================================================================
 * Multimeter
 * ====================================================================== */

/* Selects the multimeter function, a QV_DMM_* code (see "Named values"; the
 * low byte travels, other numbers are the instrument's to judge). Returns 1
 * once sent, else 0. */
QVHARD_API int32_t dsoSetDMMType(uint16_t dev, uint16_t function);

/*
 * Fetches one multimeter reading as the display shows it and converts it:
 * *value = sign * digits / 10^exponent * unit prefix (nano .. mega), in the
 * unit of the current function (QV_DMM_*: V, A, ohm, F, Hz, %, degrees C,
 * without prefix: 4.7 kohm reads 4700.0); *function = the current function;
 * *overRange = 1 when the display shows symbols instead of digits (they read
 * as 0), else 0. Returns 1; 0 on failure or a NULL pointer (nothing written).
 */
QVHARD_API int32_t dsoGetDMMData(uint16_t dev, double* value, int16_t* function, int16_t* overRange);

/* ======================================================================
 * Signal generator
 * ====================================================================== */

/*
 * Generator settings. Each takes a last `set` argument: set != 0 sends the
 * value, keeps it in the slot's cache and returns the cached value it
 * replaced; set == 0 asks the instrument, caches the answer and returns it
 * (the value arguments are then ignored). A failure returns 0 and leaves the
 * cache alone (a query answering 0 looks the same: see "Results where 0 is
 * also a value" above). Units: wave type a QV_WAVE_* code; frequency in Hz
 * (0 .. 4294967295); amplitude in mV peak-to-peak (0 .. 32767); offset in
 * mV (-32767 .. 32767); square and ramp duty in percent (the low byte
 * travels); the trapezoid's three values 0 .. 255 each; on/off 1 or 0.
 * Caches at load: frequency 1000, amplitude 1000, everything else 0.
 */
QVHARD_API int16_t ddsSDKWaveType(uint16_t dev, int16_t value, uint16_t set);
QVHARD_API uint32_t ddsSDKFre(uint16_t dev, uint32_t value, uint16_t set);
QVHARD_API int16_t ddsSDKAmp(uint16_t dev, int16_t value, uint16_t set);
/* The offset travels as magnitude and sign; the cache keeps the magnitude. */
QVHARD_API int16_t ddsSDKOffset(uint16_t dev, int16_t value, uint16_t set);
/* Duties: only the low byte travels; the cache keeps all 16 bits. */
QVHARD_API int16_t ddsSDKSquareDuty(uint16_t dev, int16_t value, uint16_t set);
QVHARD_API int16_t ddsSDKRampDuty(uint16_t dev, int16_t value, uint16_t set);
/* Trapezoid: returns ((c << 8 | b) << 8) | a (a in bits 0..7 ... for 0..255)
 * for both forms, the set form with the new values. */
QVHARD_API int32_t ddsSDKTrapDuty(uint16_t dev, int16_t a, int16_t b, int16_t c, uint16_t set);
/* Output on (any nonzero value, cached as 1) or off. */
QVHARD_API int16_t ddsSDKSetOnOff(uint16_t dev, int16_t value, uint16_t set);

/* 1 when the instrument has a signal generator, 0 if not, -12 on failure. */
QVHARD_API int16_t ddsSDKExist(uint16_t dev);

/* `option` must be QV_DDS_OPTION_FIRST or QV_DDS_OPTION_SECOND (else 0,
 * nothing sent). Returns 1 once sent, else 0. */
QVHARD_API int32_t ddsSDKSetOptions(uint16_t dev, uint32_t option);

/*
 * Downloads arbitrary waveform `number` (sent as number + 1, modulo 256) of
 * 512 floats in `samples`. Each float x travels as x * -32767 truncated toward
 * zero and limited to -32767..32767 (the instrument plays the negative of the
 * floats; NaN travels as 0). Returns 1 once sent, else 0 (also for NULL).
 */
QVHARD_API int16_t ddsSDKDownload(uint16_t dev, uint16_t number, const float* samples);

/* Accepted and ignored: return 1 and 1.0 (for any index) and do nothing else. */
QVHARD_API int16_t ddsSDKSetBurstNum(uint16_t dev, uint32_t count);
QVHARD_API double ddsSDKSetWavePhase(uint16_t dev, double phase);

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
 * where the value stored is what a result of 0 decodes to (on/off 0,
 * coupling 1 = QV_COUPLING_DC, probe 0, bandwidth limit 0, volts/div 0,
 * position 254, trigger level 255, horizontal position 0.0, source 0,
 * slope 0, sweep 0, format 0, time/div 0, run/stop 0). The acquisition
 * exports read the cache, never the instrument, so a program that changes
 * settings on the instrument's panel reads them back with dsoQVReadAllSet.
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
 * instrument takes it, pausing 50 ms between attempts, and gives up (result
 * 0) 20 s after it started.
 */

/* Channel on (1) or off (0); any nonzero low byte of `on` means on. */
QVHARD_API int16_t dsoQVSetCHOnOff(uint16_t dev, int16_t on, uint16_t channel, uint16_t write);

/* Coupling: QV_COUPLING_AC, QV_COUPLING_DC or QV_COUPLING_GND (any other
 * value counts as GND). Returns the stored code; AC is 0, so tell a failure
 * by QVGetLastError or a query. */
QVHARD_API int16_t dsoQVSetCHCouple(uint16_t dev, int16_t couple, uint16_t channel, uint16_t write);

/* Probe attenuation: QV_PROBE_X1, QV_PROBE_X10, QV_PROBE_X100 or
 * QV_PROBE_X1000 (the low byte travels; other codes are the instrument's to
 * judge). The library's volts (dsoQVGetRealData, the measurements) follow
 * the volts/div index alone; the probe code does not enter them. */
QVHARD_API int16_t dsoQVSetCHProbe(uint16_t dev, int16_t probe, uint16_t channel, uint16_t write);

/* Bandwidth limit on (1) or off (0). */
QVHARD_API int16_t dsoQVSetCHBWLimit(uint16_t dev, int16_t on, uint16_t channel, uint16_t write);

/*
 * Volts/div index v (low byte of `volt`), 0 .. QV_VOLTS_INDEX_MAX, in 1-2-5
 * steps: volts/div = 10^(v / 3 - 2) * {1, 2, 5}[v % 3] (integer division):
 *   0 10 mV   1 20 mV   2 50 mV   3 100 mV   4 200 mV   5 500 mV
 *   6 1 V     7 2 V     8 5 V     9 10 V    10 20 V
 * The library checks no limit: an index above QV_VOLTS_INDEX_MAX is sent
 * and stored as it is (11 is taken, and the library's volts continue the
 * formula, 50 V/div), but it names no range of the instrument.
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

/* Trigger source channel: 0 channel 1, 1 channel 2. */
QVHARD_API int16_t dsoQVSetTriggerSource(uint16_t dev, int16_t source, uint16_t write);

/* Trigger slope: QV_SLOPE_RISING or QV_SLOPE_FALLING (any other value is
 * sent as 2, which the instrument reads as it defines; the library's own
 * trigger search treats it as rising). */
QVHARD_API int16_t dsoQVSetTriggerSlope(uint16_t dev, int16_t slope, uint16_t write);

/* Trigger sweep: QV_SWEEP_AUTO (free-running without a trigger) or
 * QV_SWEEP_NORMAL (waits for a trigger); any nonzero value counts as normal. */
QVHARD_API int16_t dsoQVSetTriggerSweep(uint16_t dev, int16_t sweep, uint16_t write);

/* Display format: QV_FORMAT_YT, QV_FORMAT_XY or QV_FORMAT_ROLL (any other
 * value counts as roll). */
QVHARD_API int16_t dsoQVSetYTFormat(uint16_t dev, int16_t format, uint16_t write);

/*
 * Time/div index t, 0 .. QV_TIME_INDEX_MAX, in 1-2-5 steps: seconds/div =
 * 10^((t + 2) / 3 - 9) * {1, 2, 5}[(t + 2) % 3] (integer division):
 *   0 5 ns    1 10 ns   2 20 ns   3 50 ns   4 100 ns  5 200 ns  6 500 ns
 *   7 1 us    8 2 us    9 5 us   10 10 us  11 20 us  12 50 us  13 100 us
 *  14 200 us 15 500 us 16 1 ms   17 2 ms   18 5 ms   19 10 ms  20 20 ms
 *  21 50 ms  22 100 ms 23 200 ms 24 500 ms 25 1 s    26 2 s    27 5 s
 *  28 10 s   29 20 s   30 50 s   31 100 s
 * The library checks no limit: all 16 bits are sent and the index stored is
 * the low byte of the reply, so 40 is taken as 40 (and names no time base)
 * and 300 becomes 44. Keep to 0 .. QV_TIME_INDEX_MAX. Returns the stored
 * index (0 is also 5 ns/div: see "Results where 0 is also a value").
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
 * Bits 13..31 name no item; the QV_MEASURE_* names below give the bit
 * numbers and QV_MEASURE_ALL_ITEMS the full mask. An item that cannot be
 * determined reads -1.0; an item not measured reads 0.0. Only items that are
 * never negative can be undetermined (frequency, period, rise and fall time,
 * the duties, the valley/peak ratio); the voltage items are always
 * computed, so a voltage of -1.0 is a reading. Voltages follow the channel's
 * volts/div index (255 sample steps span 8 divisions, not the 32 steps per
 * division of dsoQVGetRealData: see "The time axis of a frame" at the top;
 * indexes above 10 continue the 1-2-5 scale), times the time/div index (100
 * samples per division). The standard deviation is in sample steps of the
 * 0..255 scale: multiply by volts/div * 8 / 255 for volts.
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
 * when it has not been measured yet, or when `channel` is above 1. Each frame
 * rewrites the result records from their start (channel 1's, then channel
 * 2's), so an older result survives only as long as no later frame wrote
 * over its place; one that was written over also reads 0.0.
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
 * a channel's 0 V level is 255 - its position; 32 steps per division). The
 * instrument's bytes are stretched about 128 (by 1.28 with one channel on,
 * 1.25 with two), so a signal off the screen reads beyond 0..255: down to
 * -35 and up to 291.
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
 * 100 ms for up to 2 s. Over TCP it takes one exchange. However the
 * instrument paces its answers, a frame read gives up (result 0) after 3 s
 * plus 1 ms per sample byte: 4.2 s with one channel, 5.4 s with two (the
 * transfer under way then still ends within its own limit).
 */
QVHARD_API int16_t dsoQVGetSourceData(uint16_t dev, int16_t* ch1, int16_t* ch2, uint32_t len);

/*
 * dsoQVGetSourceData converted to volts: each enabled channel's array (len
 * floats) receives (sample - (255 - position)) x volts per division / 32.
 * Returns 1, or 0 when no channel is enabled, len is 0, an enabled channel's
 * array is NULL, len does not fit the interpolation (see dsoQVGetSourceData),
 * or the frame read fails. Usually len = 1200.
 */
QVHARD_API int16_t dsoQVGetRealData(uint16_t dev, float* ch1, float* ch2, uint32_t len);

/*
 * The sample rate (samples per second) of the current settings: 100 samples
 * per division, at most 2.5e8 with one channel and 1.25e8 with two (1e8 at
 * 500 ns/div). Also stored in the slot. 0.0 for an index of 32 or more.
 */
QVHARD_API double dsoGetSampleRate(uint16_t dev);

/* ======================================================================
 * Named values: the numbers the exports above take and give, by name, so a
 * caller writes QV_COUPLING_DC, not 1.
 * ====================================================================== */

/* Device slots: indices 0 .. QV_SLOT_COUNT - 1. */
#define QV_SLOT_COUNT 32
/* The last argument of the setting exports (`write`) and of the generator
 * exports (`set`): query the instrument's value, or set it. */
#define QV_QUERY 0
#define QV_SET 1
/* dsoQVConnectType `type`: how a slot reaches its instrument. */
#define QV_LINK_USB 0
#define QV_LINK_TCP 1
/* Samples per channel in one frame as the instrument sends it: the usual
 * `len` of dsoQVGetSourceData and dsoQVGetRealData. */
#define QV_FRAME_LENGTH 1200
/* Measurement items per channel (dsoQVSetMeasureItem's bits 0 .. 12); the
 * table of dsoQVGetGetMeasure holds 2 * QV_MEASUREMENT_ITEMS values. */
#define QV_MEASUREMENT_ITEMS 13
/* dsoQVSetCHCouple codes. */
#define QV_COUPLING_AC 0
#define QV_COUPLING_DC 1
#define QV_COUPLING_GND 2
/* dsoQVSetCHProbe codes: the probe's attenuation. */
#define QV_PROBE_X1 0
#define QV_PROBE_X10 1
#define QV_PROBE_X100 2
#define QV_PROBE_X1000 3
/* dsoQVSetTriggerSlope codes. */
#define QV_SLOPE_RISING 0
#define QV_SLOPE_FALLING 1
/* dsoQVSetTriggerSweep codes. */
#define QV_SWEEP_AUTO 0
#define QV_SWEEP_NORMAL 1
/* dsoQVSetYTFormat codes. */
#define QV_FORMAT_YT 0
#define QV_FORMAT_XY 1
#define QV_FORMAT_ROLL 2
/* Highest volts/div index (0 = 10 mV/div .. 10 = 20 V/div) and time/div
 * index (0 = 5 ns/div .. 31 = 100 s/div): tables at dsoQVSetCHVolt and
 * dsoQVSetTimeDiv. */
#define QV_VOLTS_INDEX_MAX 10
#define QV_TIME_INDEX_MAX 31
/* The slowest time/div index whose frames are interpolated, with one channel
 * on (200 ns/div) and with both (500 ns/div): up to it a frame holds `len`
 * points, beyond it QV_FRAME_LENGTH. */
#define QV_INTERPOLATED_TIME_INDEX_MAX_ONE_CHANNEL 5
#define QV_INTERPOLATED_TIME_INDEX_MAX_TWO_CHANNELS 6
/* dsoSetDMMType and dsoGetDMMData functions, and the unit of the value
 * dsoGetDMMData gives (no prefix: 4.7 kohm reads 4700.0):
 *   DC_VOLTAGE V, AC_VOLTAGE V RMS, DC_CURRENT A, AC_CURRENT A RMS,
 *   RESISTANCE ohm, CAPACITANCE F, DIODE V (forward voltage),
 *   CONTINUITY ohm, FREQUENCY Hz, DUTY %, TEMPERATURE degrees Celsius. */
#define QV_DMM_DC_VOLTAGE 0
#define QV_DMM_AC_VOLTAGE 1
#define QV_DMM_DC_CURRENT 2
#define QV_DMM_AC_CURRENT 3
#define QV_DMM_RESISTANCE 4
#define QV_DMM_CAPACITANCE 5
#define QV_DMM_DIODE 6
#define QV_DMM_CONTINUITY 7
#define QV_DMM_FREQUENCY 8
#define QV_DMM_DUTY 9
#define QV_DMM_TEMPERATURE 10
/* ddsSDKWaveType codes. The other generator values: ddsSDKFre in Hz,
 * ddsSDKAmp in mV peak-to-peak, ddsSDKOffset in mV, ddsSDKSquareDuty and
 * ddsSDKRampDuty in percent; QV_WAVE_ARBITRARY plays what ddsSDKDownload
 * loaded. */
#define QV_WAVE_SINE 0
#define QV_WAVE_SQUARE 1
#define QV_WAVE_RAMP 2
#define QV_WAVE_TRAPEZOID 3
#define QV_WAVE_ARBITRARY 4
/* Measurement items, by their place in the result table (dsoQVGetGetMeasure);
 * an item's bit in dsoQVSetMeasureItem's mask, and dsoQVGetMeasureResult's
 * `item`, is 1u << item. Units of the results: PEAK_TO_PEAK, MAXIMUM,
 * MINIMUM, MIDDLE, RMS V; FREQUENCY Hz; PERIOD, RISE_TIME (10 % to 90 %),
 * FALL_TIME (90 % to 10 %) s; POSITIVE_DUTY, NEGATIVE_DUTY 0..1;
 * VALLEY_PEAK_RATIO a ratio; STANDARD_DEVIATION sample steps (times
 * volts/div * 8 / 255 for volts). */
#define QV_MEASURE_PEAK_TO_PEAK 0
#define QV_MEASURE_FREQUENCY 1
#define QV_MEASURE_MAXIMUM 2
#define QV_MEASURE_MINIMUM 3
#define QV_MEASURE_PERIOD 4
#define QV_MEASURE_RISE_TIME 5
#define QV_MEASURE_FALL_TIME 6
#define QV_MEASURE_POSITIVE_DUTY 7
#define QV_MEASURE_NEGATIVE_DUTY 8
#define QV_MEASURE_MIDDLE 9
#define QV_MEASURE_RMS 10
#define QV_MEASURE_VALLEY_PEAK_RATIO 11
#define QV_MEASURE_STANDARD_DEVIATION 12
#define QV_MEASURE_ALL_ITEMS 0x1FFFu

/* ======================================================================
 * Guard values: fixed values some exports require inside an argument before
 * they act; the library and every caller use the same ones.
 * ====================================================================== */

/* dsoUpdateFPGA: 12 bits, in bits 20..31 of taggedLength. */
#define QV_FPGA_UPDATE_GUARD 0xA5Cu
/* dsoWriteDeviceCali: 8 bits, in bits 8..15 of type. */
#define QV_CALI_WRITE_GUARD 0xCAu
/* dsoDeviceSN, dsoDeviceName: the low 16 bits of mode; dsoZeroCali: bits
 * 16..31 of taggedLength. Selects the write form. */
#define QV_IDENTITY_WRITE_GUARD 0x5A17u
/* dsoSetButtonTest: 6 bits, in bits 2..7 of the low byte of mode. */
#define QV_KEY_TEST_GUARD 0x2Bu
/* ddsSDKSetOptions: the two generator option codes. */
#define QV_DDS_OPTION_FIRST 0x0D5A0001u
#define QV_DDS_OPTION_SECOND 0x0D5A0002u

/* Arguments carrying their guard. */
#define QV_FPGA_TAGGED_LENGTH(length) \
    (((uint32_t)QV_FPGA_UPDATE_GUARD << 20) | ((uint32_t)(length) & 0xFFFFFu))
#define QV_CALI_TYPE(kind) ((uint16_t)((QV_CALI_WRITE_GUARD << 8) | ((kind) & 0xFFu)))
#define QV_ZERO_CALI_WRITE(length) \
    (((uint32_t)QV_IDENTITY_WRITE_GUARD << 16) | ((uint32_t)(length) & 0xFFFFu))
/* operation: 0 key test on, 1 off, 3 read keys. */
#define QV_KEY_TEST_MODE(operation) ((uint32_t)((QV_KEY_TEST_GUARD << 2) | ((operation) & 3u)))

/* ======================================================================
 * Why a call failed, and where the diagnostic lines go
 *
 * Every export that names a slot records how it ended in that slot: a
 * status code (QV_STATUS_*) and a reason line in plain English, such as
 *   "connect to 127.0.0.1:23999 refused: Connection refused"
 *   "no reply from 127.0.0.1:23999 within 400 ms"
 *   "reply 9 bytes, expected 10"
 *   "no instrument found (no free interface whose path carries vid_0483&pid_7a10)"
 *   "cannot open <path>: LIBUSB_ERROR_ACCESS from libusb_open (no permission);
 *    install the udev rules (...) and plug the instrument in again"
 * The reason is the first one the call met: later lines only follow from it.
 * A call that succeeds clears the record (QV_STATUS_OK, empty reason), so the
 * record describes the latest export on the slot, whatever its result; read it
 * right after the call whose result you doubt, before the next export on that
 * slot. An export given a slot of 32 or more records nothing anywhere.
 *
 * Threads: exports on different slots may run on different threads, and each
 * slot keeps its own record. Call QVGetLastError for a slot on the thread
 * that made the failed call on it (or after joining it): the record is not
 * guarded against a call on the same slot from another thread.
 * ====================================================================== */

/*
 * Status codes: how the latest export on a slot ended.
 *
 * Reaching an instrument:
 *   NO_DEVICE      nothing there: never plugged in, unplugged since, or a TCP
 *                  connect refused (nobody listens at that port)
 *   PERMISSION     the system refused access to the USB device (udev rules)
 *   BUSY           another program or driver holds the USB interface
 *   UNREACHABLE    the road goes nowhere: no USB, no simulator socket, no route
 *   OPEN_FAILED    any other refusal to open or connect
 * One transfer:
 *   TIMEOUT        the time limit ran out: a silent instrument or peer
 *   STALL          the USB endpoint was stalled by the instrument
 *   OVERFLOW       the instrument sent more than the transfer could take
 *   DISCONNECTED   the instrument went away, or the TCP peer closed
 *   TRANSFER_FAILED any other transfer error; also a failure inside the
 *                  library (out of memory)
 * An exchange as the instrument's protocol sees it:
 *   NOT_CONNECTED  TCP: no address set, or dsoQVDeviceConnect not successful
 *   SHORT_REPLY    a reply came with fewer bytes than the exchange needs
 *   WRONG_REPLY    the reply answers another question
 *   BAD_ARGUMENT   refused before any traffic: a missing buffer, a wrong
 *                  guard, channel or value
 */
#define QV_STATUS_OK 0
#define QV_STATUS_NO_DEVICE 1
#define QV_STATUS_PERMISSION 2
#define QV_STATUS_BUSY 3
#define QV_STATUS_UNREACHABLE 4
#define QV_STATUS_OPEN_FAILED 5
#define QV_STATUS_TIMEOUT 6
#define QV_STATUS_STALL 7
#define QV_STATUS_OVERFLOW 8
#define QV_STATUS_DISCONNECTED 9
#define QV_STATUS_TRANSFER_FAILED 10
#define QV_STATUS_NOT_CONNECTED 11
#define QV_STATUS_SHORT_REPLY 12
#define QV_STATUS_WRONG_REPLY 13
#define QV_STATUS_BAD_ARGUMENT 14

/* A buffer of this many bytes always holds a whole reason line and its NUL. */
#define QV_ERROR_TEXT_SIZE 512

/*
 * The status of the latest export on slot `dev` (QV_STATUS_*), and its reason
 * line copied into `text` when `text` is not NULL and `size` > 0 (always
 * NUL-terminated, cut at size - 1 bytes; "" after a success). Returns -1 for
 * a slot of 32 or more and writes nothing. Does not count as an export on the
 * slot: calling it twice gives the same answer. See the thread rule above.
 */
QVHARD_API int32_t QVGetLastError(uint16_t dev, char* text, uint32_t size);

/*
 * Sends every diagnostic line of the library (the reason lines, prefixed
 * "QVHardDll: slot <n> <USB|TCP>: ", and the transports' own lines) to
 * `handler` with `context`, whatever QV_DEBUG says. `line` is one line of
 * text ending in a newline, valid only during the call. NULL restores the
 * default: the lines go to stderr when the environment variable QV_DEBUG is
 * 1, else nowhere. Not tied to a device; may be called at any time, also
 * while other threads call exports: the handler is called on the thread that
 * writes the line, one line at a time (calls never overlap), and once
 * QVSetLogHandler returns, the previous handler is never called again. The
 * handler must not call QVSetLogHandler or any export of the library.
 */
typedef void (*QVLogHandler)(const char* line, void* context);
QVHARD_API void QVSetLogHandler(QVLogHandler handler, void* context);

#ifdef __cplusplus
}
#endif

#endif /* QVHARDDLL_H */
