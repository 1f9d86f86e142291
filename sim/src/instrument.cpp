// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/instrument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "qv/sim/scope_frame.h"

namespace qv::sim {
namespace {

namespace sys = wire::system;
namespace gen = wire::generator;
namespace sc = wire::scope;
namespace dmm = wire::multimeter;

// Answers the instrument's binary requests: Handle chooses a handler by the group byte, and the
// handler checks that enough bytes arrived, then changes the state or builds a reply from it. The
// Outcome carries the reply, a note of what was set, or the reason the request was ignored. Two
// things span several USB packets: a waveform being collected, whose packets must come in order,
// and the frame made for chunk 1, from which later chunks are cut. Nothing here takes a lock, so
// calls on one instrument must not overlap.
constexpr char kFpgaVersionMarker[] = "QVFPGAVER";

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Writes the low `width` bytes, lowest first: 0x10096 with width 3 becomes 96 00 01.
void PutLe(std::uint8_t* p, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Text from bytes [from, to) of a request, up to the first NUL.
std::string TextField(const std::uint8_t* r, std::size_t from, std::size_t to) {
    std::string s;
    // `to` must not pass the end of the request, because a field without a NUL is read right up to
    // it.
    for (std::size_t i = from; i < to && r[i] != 0; ++i) s += static_cast<char>(r[i]);
    return s;
}

// Copies `text` with its NUL into the reply from `at`, as much as fits.
void PutText(std::vector<std::uint8_t>& reply, std::size_t at, const std::string& text) {
    // Stops one byte short of the end. The NUL is never written: it is there because NewReply
    // fills the reply with zeros.
    for (std::size_t i = 0; i < text.size() && at + i + 1 < reply.size(); ++i) {
        reply[at + i] = static_cast<std::uint8_t>(text[i]);
    }
}

// Replies have one fixed size and start as zeros, so fields a handler does not set read as 0. The
// start and group bytes are copied from the request.
std::vector<std::uint8_t> NewReply(const std::uint8_t* r, std::uint8_t echo) {
    std::vector<std::uint8_t> reply(wire::kReplySize, 0);
    reply[0] = r[wire::kStart];
    reply[1] = static_cast<std::uint8_t>(wire::kReplySize);
    reply[2] = r[wire::kGroup];
    reply[wire::kReplyEcho] = echo;
    return reply;
}

Outcome Answer(std::vector<std::uint8_t> reply, std::string summary) {
    Outcome o;
    o.reply = std::move(reply);
    o.summary = std::move(summary);
    return o;
}

Outcome Done(std::string summary) {
    Outcome o;
    o.summary = std::move(summary);
    return o;
}

Outcome Ignore(std::string why) {
    Outcome o;
    o.ignored = true;
    o.summary = "ignored: " + why;
    return o;
}

// The arguments arrive as long, so formats must use the long forms such as %ld. A format with one
// conversion ignores b, and text past 159 characters is cut.
std::string Fmt(const char* format, long a, long b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Width in bytes of a scope setting's value; 0 for numbers that are not settings.
int SettingWidth(std::uint8_t number) {
    if (number <= 11) return 1;
    if (number <= 14) return 2;
    // Three bytes: a 16-bit position with its sign above, as HandleScope packs it.
    if (number == sc::kTriggerHPos) return 3;
    if (number <= 18) return 2;
    if (number == sc::kAutoset || number == sc::kTriggerLevel || number == sc::kZeroCalibrate) return 1;
    return 0;
}

// Offset in the settings block of a stored setting (not the actions).
std::size_t BlockOffset(std::uint8_t number) {
    // The horizontal position takes two bytes of the block, so the trigger settings from source to
    // sweep sit one byte past their number.
    if (number >= sc::kTriggerSource && number <= sc::kTriggerSweep) return number + 1u;
    return number;
}

}  // namespace

// Serves both as the power-on state and as what a factory setup restores. Bytes not set here stay
// zero, and the sign of the horizontal position is kept outside the block.
std::array<std::uint8_t, wire::scope::kBlockSize> DefaultScopeBlock() {
    std::array<std::uint8_t, sc::kBlockSize> b{};
    for (int c = 0; c < 2; ++c) {
        const int base = c * sc::kChannelStride;
        b[base + sc::kChOnOff] = 1;
        b[base + sc::kChCouple] = 0;
        b[base + sc::kChProbe] = 0;
        b[base + sc::kChBwLimit] = 0;
        b[base + sc::kChVolt] = 5;
        b[base + sc::kChPos] = 100;
    }
    b[sc::kRunStop] = 1;
    b[sc::kYtFormat] = 0;
    b[sc::kTimeDiv] = 7;
    b[sc::kBlockHPosLo] = 150;
    b[sc::kBlockHPosHi] = 0;
    b[sc::kBlockTriggerSource] = 0;
    b[sc::kBlockTriggerSlope] = 0;
    b[sc::kBlockTriggerSweep] = 0;
    b[sc::kBlockTriggerLevel] = 100;
    return b;
}

InstrumentState DefaultInstrumentState() {
    InstrumentState s;
    s.scope = DefaultScopeBlock();
    s.signals[0] = SignalSpec{Waveform::Square, 1e6, 2.0, 0.0, 0.0, 0.5, {}};
    s.signals[1] = SignalSpec{Waveform::Sine, 250e3, 1.0, 0.0, 0.0, 0.5, {}};
    // The key is the multimeter function that HandleMultimeter looks up. The exponent counts the
    // digits after the point: 1 2 3 4 with 2 reads 12.34.
    s.dmmReadings[0] = DmmReading{false, 3, {1, 2, 3, 4}, 0xFF};  // 1.234
    s.dmmReadings[1] = DmmReading{false, 2, {1, 2, 3, 4}, 2};     // 12.34 m
    s.dmmReadings[2] = DmmReading{false, 3, {4, 7, 0, 0}, 3};     // 4.700 k
    s.dmmReadings[3] = DmmReading{false, 0, {0, 0x0A, 0, 0}, 4};  // over range
    return s;
}

Instrument::Instrument(InstrumentState state) : state_(std::move(state)) {}

// Tells a stream reader how many bytes the next request takes. 0 stands both for a header that is
// still incomplete and for one that begins no request known here.
std::size_t TcpRequestSize(const std::uint8_t* header, std::size_t available) {
    if (available < 2) return 0;
    const std::size_t length = header[wire::kLength];
    // A stated length below the header size can be turned down from the length byte alone, before
    // the rest of the header is in.
    if (length != 0 && length < wire::kHeaderSize) return 0;
    if (available < wire::kHeaderSize) return 0;
    const std::uint8_t group = header[wire::kGroup];
    const std::uint8_t code = header[wire::kCode];
    // A length byte of zero belongs to the arbitrary waveform, whose fixed size is used instead;
    // with another group or code it is refused.
    if (length == 0) {
        return group == wire::kGeneratorGroup && code == gen::kArbitrary ? gen::kArbTcpSize : 0;
    }
    // This query states more bytes than it sends. Going by its length byte, a reader would wait
    // for bytes that do not come or swallow the start of the next request.
    if (group == wire::kSystemGroup && header[wire::kDirection] == wire::kQuery && code == sys::kSerial) {
        return 10;
    }
    return length;
}

std::optional<std::uint8_t> Instrument::FpgaVersionOfBitstream(const std::vector<std::uint8_t>& bits) {
    // Without the terminating NUL, which the bitstream need not contain: nine characters.
    const std::size_t m = sizeof kFpgaVersionMarker - 1;
    if (bits.size() <= m) return std::nullopt;
    // The bound leaves room for the byte after the marker, which is the version. A marker at
    // offset 100 gives byte 109; one that ends the data gives nothing. The first match wins.
    for (std::size_t i = 0; i + m < bits.size(); ++i) {
        if (std::memcmp(bits.data() + i, kFpgaVersionMarker, m) == 0) return bits[i + m];
    }
    return std::nullopt;
}

Outcome Instrument::Handle(const std::uint8_t* request, std::size_t length, Transport transport) {
    // Past this check the handlers can read the header bytes without testing the length again.
    if (request == nullptr || length < wire::kHeaderSize) {
        return Ignore(Fmt("request of %ld bytes is shorter than a header", static_cast<long>(length)));
    }
    // The length byte is not trusted: the serial-number query says 37 and
    // sends 10. Every command checks that the bytes it reads arrived.
    switch (request[wire::kGroup]) {
        case wire::kScopeGroup: return HandleScope(request, length, transport);
        case wire::kMultimeterGroup: return HandleMultimeter(request, length);
        case wire::kGeneratorGroup: return HandleGenerator(request, length, transport);
        case wire::kSystemGroup: return HandleSystem(request, length);
        default: return Ignore(Fmt("unknown group %ld", request[wire::kGroup]));
    }
}

Outcome Instrument::HandleSystem(const std::uint8_t* r, std::size_t n) {
    const std::uint8_t code = r[wire::kCode];
    const bool query = r[wire::kDirection] == wire::kQuery;
    auto& s = state_;
    if (query) {
        // Built before the code is known to be valid; an unknown code simply drops it.
        auto reply = NewReply(r, code);
        switch (code) {
            case sys::kWorkType:
                reply[4] = s.workType;
                return Answer(reply, Fmt("system: work type? -> %ld", s.workType));
            case sys::kIdentity:
                // Bytes 4..15 the unique id, then the name.
                std::copy(s.uniqueId.begin(), s.uniqueId.end(), reply.begin() + 4);
                PutText(reply, 16, s.name);
                return Answer(reply, "system: identity?");
            case sys::kKeys:
                if (s.keyTest) {
                    // Keys are reported while the key test is on and otherwise read as zeros. The
                    // last byte of the reply is kept zero even when many keys are pressed.
                    for (std::size_t i = 0; i < s.pressedKeys.size() && 4 + i < reply.size() - 1; ++i) {
                        reply[4 + i] = s.pressedKeys[i];
                    }
                }
                return Answer(reply, "system: keys?");
            case sys::kCapability:
                reply[4] = s.capability;
                return Answer(reply, Fmt("system: capability? -> 0x%02lx", s.capability));
            case sys::kSerial:
                // The reply is cut to kSerialMax characters, while the summary shows the full
                // stored number.
                PutText(reply, 4, s.serial.substr(0, sys::kSerialMax));
                return Answer(reply, "system: serial number? -> " + s.serial);
            case sys::kArmVersion: {
                std::string text = s.armVersion;
                // The prefix is added to the answer alone, so the stored version stays plain and
                // follows a later change of the capability bit.
                if (s.capability & sys::kAutomotiveBit) text = s.automotivePrefix + text;
                PutText(reply, 4, text);
                return Answer(reply, "system: ARM version? -> " + text);
            }
            case sys::kZeroCal: {
                // Packets count from 1. A request too short to hold the number is treated as
                // packet 0 and turned away, since p - 1 would wrap.
                const std::size_t p = n > 5 ? r[5] : 0;
                if (p == 0) return Ignore("zero-calibration read of packet 0");
                // The whole table's size, not this packet's. It fits a byte because the set
                // command keeps the table within 255 bytes.
                reply[4] = static_cast<std::uint8_t>(s.zeroCalibration.size());
                const std::size_t from = (p - 1) * sys::kZeroCalPacket;
                // A packet past the end of the table copies nothing, so it returns the size and
                // zeros.
                for (std::size_t i = 0; i < sys::kZeroCalPacket && from + i < s.zeroCalibration.size(); ++i) {
                    reply[5 + i] = s.zeroCalibration[from + i];
                }
                return Answer(reply, Fmt("system: zero calibration? packet %ld of %ld bytes", static_cast<long>(p),
                                         static_cast<long>(s.zeroCalibration.size())));
            }
            case sys::kFpgaVersion:
                reply[4] = s.fpgaVersion;
                return Answer(reply, Fmt("system: FPGA version? -> %ld", s.fpgaVersion));
            case sys::kReadCal1:
                PutLe(&reply[4], s.calibration.type1First, 2);
                PutLe(&reply[6], s.calibration.type1Second, 2);
                return Answer(reply, "system: calibration type 1?");
            case sys::kReadCal2:
                // Types 2 and 3 have separate set commands but are read back together here.
                PutLe(&reply[4], s.calibration.type2, 2);
                PutLe(&reply[6], s.calibration.type3, 2);
                return Answer(reply, "system: calibration type 2?");
            default:
                return Ignore(Fmt("system query code %ld", code));
        }
    }

    // Measures the bytes that arrived, not the length byte.
    auto need = [&](std::size_t bytes) { return n >= bytes; };
    switch (code) {
        case sys::kWorkType:
            if (!need(6)) return Ignore("short work type");
            s.workType = r[5];
            return Done(Fmt("system: work type = %ld", s.workType));
        case sys::kIdentity:
            // The name has no fixed length: it runs to the first NUL or the end of the packet.
            s.name = TextField(r, 5, n);
            return Done("system: name = " + s.name);
        // Accepted in any phase, so a host can start over in the middle of an update; what had
        // been received is dropped.
        case sys::kFpgaPrepare1:
            s.fpga.phase = FpgaUpdate::Phase::Prepared;
            s.fpga.receiving.clear();
            return Done("system: FPGA update, preparation 1");
        case sys::kFpgaPrepare2:
            // The two preparations must come in order. Data is accepted after the second, so a
            // stray packet cannot begin an update.
            if (s.fpga.phase != FpgaUpdate::Phase::Prepared) return Ignore("FPGA preparation 2 without 1");
            s.fpga.phase = FpgaUpdate::Phase::Receiving;
            return Done("system: FPGA update, preparation 2");
        case sys::kFpgaData: {
            if (!need(sys::kFpgaPacketSize)) return Ignore("short FPGA data packet");
            if (s.fpga.phase != FpgaUpdate::Phase::Receiving) {
                // Counted as well as refused, so packets sent at the wrong time leave a trace in
                // the state.
                ++s.fpga.ignoredPackets;
                return Ignore("FPGA data packet outside an update");
            }
            // Each packet adds the full payload, the last one too, so the stored length is a
            // multiple of kFpgaPayload and includes any padding.
            s.fpga.receiving.insert(s.fpga.receiving.end(), r + 5, r + 5 + sys::kFpgaPayload);
            if (r[sys::kFpgaLastFlag] != 1) return Done("system: FPGA data packet");
            // A moved-from vector has no specified contents, hence the explicit clear that
            // follows.
            s.fpga.lastBitstream = std::move(s.fpga.receiving);
            s.fpga.receiving.clear();
            s.fpga.phase = FpgaUpdate::Phase::Idle;
            ++s.fpga.completed;
            // A bitstream without the marker still completes the update but keeps the old version,
            // and the summary then reports that one.
            if (auto v = FpgaVersionOfBitstream(s.fpga.lastBitstream)) s.fpgaVersion = *v;
            return Done(Fmt("system: FPGA update complete, %ld bytes, version %ld",
                            static_cast<long>(s.fpga.lastBitstream.size()), s.fpgaVersion));
        }
        case sys::kKeyTest:
            if (!need(6)) return Ignore("short key test");
            s.keyTest = r[5] != 0;
            return Done(Fmt("system: key test %ld", s.keyTest));
        case sys::kCalTable0:
            if (!need(sys::kCalTable0RequestSize)) return Ignore("short calibration table");
            // Eight 16-bit values in bytes 5 to 20.
            for (int i = 0; i < 8; ++i) s.calibration.table0[i] = Le16(r + 5 + 2 * i);
            return Done("system: calibration type 0");
        case sys::kCal1:
            if (!need(10)) return Ignore("short calibration type 1");
            s.calibration.type1First = Le16(r + 5);
            s.calibration.type1Second = Le16(r + 7);
            s.calibration.type1Negative = r[9] != 0;
            return Done("system: calibration type 1");
        case sys::kCal2:
            if (!need(7)) return Ignore("short calibration type 2");
            s.calibration.type2 = Le16(r + 5);
            return Done("system: calibration type 2");
        case sys::kSerial:
            if (!need(sys::kSerialRequestSize)) return Ignore("short serial number");
            s.serial = TextField(r, 5, 5 + sys::kSerialMax);
            return Done("system: serial number = " + s.serial);
        case sys::kFactorySetup:
            s.scope = DefaultScopeBlock();
            // The sign lies outside the block, so restoring the block alone would leave an old
            // minus in force.
            s.triggerHPosNegative = false;
            ++s.counters.factorySetups;
            return Done("system: factory setup");
        case sys::kZeroCal: {
            // The smaller of the stated and the received length, so padding after the packet is
            // not taken for calibration data and a short arrival is not read past its end.
            const std::size_t total = std::min<std::size_t>(r[wire::kLength], n);
            if (total < sys::kZeroCalHeader) return Ignore("short zero-calibration packet");
            const std::size_t size = total - sys::kZeroCalHeader;
            const std::size_t p = r[5];
            if (p == 0 || size > sys::kZeroCalPacket) return Ignore("bad zero-calibration packet");
            const std::size_t from = (p - 1) * sys::kZeroCalPacket;
            // The query returns the table size in one byte, which sets this limit.
            if (from + size > 255) return Ignore("zero-calibration block beyond 255 bytes");
            // Packet 1 begins a new table. Later packets grow it as needed: one sent again
            // overwrites its own place, and a skipped one leaves zeros.
            if (p == 1) s.zeroCalibration.clear();
            if (s.zeroCalibration.size() < from + size) s.zeroCalibration.resize(from + size, 0);
            std::copy(r + 6, r + 6 + size, s.zeroCalibration.begin() + static_cast<std::ptrdiff_t>(from));
            return Done(Fmt("system: zero calibration packet %ld, %ld bytes", static_cast<long>(p),
                            static_cast<long>(size)));
        }
        case sys::kBanner: {
            if (!need(sys::kBannerRequestSize)) return Ignore("short banner line");
            const std::uint8_t line = static_cast<std::uint8_t>(6 - r[5]);
            if (line > 6) return Ignore("banner line beyond 6");
            // A zero flag blanks the line, whatever text follows.
            s.banner[line] = r[6] ? TextField(r, 7, sys::kBannerRequestSize) : std::string();
            return Done(Fmt("system: banner line %ld", line));
        }
        case sys::kGeneratorOption:
            if (!need(6)) return Ignore("short generator option");
            s.generator.option = r[5];
            return Done(Fmt("system: generator option %ld", r[5]));
        case sys::kCal3:
            if (!need(7)) return Ignore("short calibration type 3");
            s.calibration.type3 = Le16(r + 5);
            return Done("system: calibration type 3");
        default:
            return Ignore(Fmt("system set code %ld", code));
    }
}

Outcome Instrument::HandleMultimeter(const std::uint8_t* r, std::size_t n) {
    if (n < wire::multimeter::kRequestSize) return Ignore("short multimeter request");
    if (r[wire::kDirection] != wire::kQuery) {
        // Any code is stored, even one without a reading; the query then has an answer of its own
        // for it.
        state_.dmmFunction = r[wire::kCode];
        return Done(Fmt("multimeter: function = %ld", state_.dmmFunction));
    }
    // Echoes the selected function instead of the requested code, so the host can see which
    // function the reading belongs to.
    auto reply = NewReply(r, state_.dmmFunction);
    // The answer for a function without a stored reading: positive zero with prefix 0xFF.
    DmmReading reading{false, 0, {0, 0, 0, 0}, 0xFF};
    if (auto it = state_.dmmReadings.find(state_.dmmFunction); it != state_.dmmReadings.end()) {
        reading = it->second;
    }
    reply[dmm::kSign] = reading.negative ? 1 : 0;
    reply[dmm::kExponent] = static_cast<std::uint8_t>(reading.exponent);
    for (int i = 0; i < 4; ++i) reply[dmm::kDigits + i] = reading.digits[i];
    reply[dmm::kPrefix] = reading.prefix;
    return Answer(reply, Fmt("multimeter: reading? function %ld", state_.dmmFunction));
}

Outcome Instrument::HandleGenerator(const std::uint8_t* r, std::size_t n, Transport transport) {
    const std::uint8_t code = r[wire::kCode];
    auto& g = state_.generator;
    if (code == gen::kArbitrary) {
        // Over TCP the whole waveform is in one request, so none of the packet bookkeeping below
        // is involved.
        if (transport == Transport::Tcp) {
            if (n < gen::kArbTcpSize) return Ignore("short arbitrary waveform");
            auto& wave = g.arbitrary[r[gen::kArbNumber]];
            for (std::size_t i = 0; i < gen::kArbPoints; ++i) {
                wave[i] = static_cast<std::int16_t>(Le16(r + gen::kArbSamples + 2 * i));
            }
            return Done(Fmt("generator: arbitrary waveform %ld", r[gen::kArbNumber]));
        }
        const int packet = r[wire::kStart];  // 1..18
        // A bad packet breaks off the series: with arbNextPacket_ at 0 nothing but a new packet 1
        // is accepted.
        if (packet < 1 || packet > static_cast<int>(gen::kArbUsbPackets)) {
            arbNextPacket_ = 0;
            return Ignore(Fmt("arbitrary waveform packet %ld", packet));
        }
        const std::size_t k = static_cast<std::size_t>(packet - 1);
        // The last packet carries what the full ones before it leave over, so its required length
        // differs.
        const std::size_t count = k + 1 == gen::kArbUsbPackets ? gen::kArbPoints - k * gen::kArbSamplesPerPacket
                                                               : gen::kArbSamplesPerPacket;
        if (n < gen::kArbSamples + 2 * count) {
            arbNextPacket_ = 0;
            return Ignore("short arbitrary waveform packet");
        }
        // Packet 1 starts a series at any time and replaces one that was not finished.
        if (packet == 1) {
            arbNextPacket_ = 1;
            arbNumber_ = r[gen::kArbNumber];
        }
        // A packet must be the expected one and name the waveform that packet 1 named, otherwise
        // samples of two waveforms could mix.
        if (arbNextPacket_ != packet || r[gen::kArbNumber] != arbNumber_) {
            arbNextPacket_ = 0;
            return Ignore(Fmt("arbitrary waveform packet %ld out of order", packet));
        }
        // Collected aside in arbSamples_, at the place the packet number gives.
        for (std::size_t i = 0; i < count; ++i) {
            arbSamples_[k * gen::kArbSamplesPerPacket + i] =
                static_cast<std::int16_t>(Le16(r + gen::kArbSamples + 2 * i));
        }
        if (k + 1 < gen::kArbUsbPackets) {
            ++arbNextPacket_;
            return Done(Fmt("generator: arbitrary waveform packet %ld", packet));
        }
        arbNextPacket_ = 0;
        // The stored waveform is replaced once the last packet is in, so an interrupted transfer
        // leaves the old one whole.
        g.arbitrary[arbNumber_] = arbSamples_;
        return Done(Fmt("generator: arbitrary waveform %ld", arbNumber_));
    }

    // Covers the longest value read below, the four frequency bytes 5 to 8.
    if (n < 10) return Ignore("short generator request");
    if (r[wire::kDirection] == wire::kQuery) {
        auto reply = NewReply(r, code);
        // Generator values begin at byte 5 of the reply, as in the set request; system and scope
        // replies begin theirs at byte 4.
        std::uint8_t* d = &reply[5];
        switch (code) {
            case gen::kWaveType: PutLe(d, g.waveType, 2); break;
            case gen::kFrequency: PutLe(d, g.frequency, 4); break;
            case gen::kAmplitude: PutLe(d, g.amplitude, 2); break;
            // The offset travels as a 16-bit magnitude and a separate sign byte, not as a signed
            // number.
            case gen::kOffset:
                PutLe(d, g.offset, 2);
                d[2] = g.offsetNegative ? 1 : 0;
                break;
            case gen::kSquareDuty: d[0] = g.squareDuty; break;
            case gen::kRampDuty: d[0] = g.rampDuty; break;
            case gen::kTrapDuty: std::copy(g.trapDuty.begin(), g.trapDuty.end(), d); break;
            case gen::kOnOff: d[0] = g.on ? 1 : 0; break;
            default: return Ignore(Fmt("generator query code %ld", code));
        }
        return Answer(reply, Fmt("generator: query %ld", code));
    }
    const std::uint8_t* p = r + 5;
    switch (code) {
        case gen::kWaveType: g.waveType = Le16(p); break;
        case gen::kFrequency: g.frequency = Le32(p); break;
        case gen::kAmplitude: g.amplitude = Le16(p); break;
        case gen::kOffset:
            g.offset = Le16(p);
            g.offsetNegative = p[2] != 0;
            break;
        case gen::kSquareDuty: g.squareDuty = p[0]; break;
        case gen::kRampDuty: g.rampDuty = p[0]; break;
        case gen::kTrapDuty: std::copy(p, p + 3, g.trapDuty.begin()); break;
        case gen::kOnOff: g.on = p[0] != 0; break;
        default: return Ignore(Fmt("generator set code %ld", code));
    }
    return Done(Fmt("generator: set %ld", code));
}

Outcome Instrument::HandleScope(const std::uint8_t* r, std::size_t n, Transport transport) {
    const std::uint8_t number = r[wire::kCode];
    const bool query = r[wire::kDirection] == wire::kQuery;
    auto& block = state_.scope;
    // Ten bytes cover the 32-bit value at byte 5 and the five bytes of a block write. HandleFrame
    // counts on this check, as it makes none on the length.
    if (n < 10) return Ignore("short scope request");
    if (number == sc::kFrame) {
        if (!query) return Ignore("frame request in set mode");
        return HandleFrame(r, n, transport);
    }
    if (number == sc::kAllSettings) {
        if (query) {
            auto reply = NewReply(r, number);
            std::copy(block.begin(), block.end(), reply.begin() + 4);
            return Answer(reply, "scope: all settings?");
        }
        // A write replaces just the start of the block, and the settings behind it keep their
        // values.
        std::copy(r + 5, r + 5 + sc::kBlockWriteBytes, block.begin());
        return Done("scope: all settings (first five bytes)");
    }
    const int width = SettingWidth(number);
    if (width == 0) return Ignore(Fmt("scope setting %ld", number));

    if (query) {
        auto reply = NewReply(r, number);
        std::uint32_t value = 0;
        // Put together from two block bytes and the sign kept outside the block, which goes in bit
        // 16: minus 150 becomes 0x10096.
        if (number == sc::kTriggerHPos) {
            value = static_cast<std::uint32_t>(block[sc::kBlockHPosLo] | (block[sc::kBlockHPosHi] << 8));
            if (state_.triggerHPosNegative) value |= 0x10000;
        } else if (number != sc::kAutoset && number != sc::kZeroCalibrate) {
            // One byte is stored for these settings, so the upper byte of a two-byte reply is
            // zero. The two actions have nothing stored and read as 0.
            value = block[BlockOffset(number)];
        }
        PutLe(&reply[4], value, width);
        return Answer(reply, Fmt("scope: setting %ld? -> %ld", number, static_cast<long>(value)));
    }
    // Cuts the value to its width: 0xFF for one byte, 0xFFFFFF for three. Four is treated apart
    // because shifting a 32-bit value by 32 is undefined.
    const std::uint32_t value = Le32(r + 5) & (width == 4 ? 0xFFFFFFFFu : ((1u << (8 * width)) - 1));
    switch (number) {
        case sc::kAutoset:
            Autoset();
            return Done("scope: autoset");
        // This action changes no settings; it is just counted.
        case sc::kZeroCalibrate:
            ++state_.counters.zeroCalibrations;
            return Done("scope: zero calibration");
        case sc::kTriggerHPos:
            block[sc::kBlockHPosLo] = static_cast<std::uint8_t>(value);
            block[sc::kBlockHPosHi] = static_cast<std::uint8_t>(value >> 8);
            // Any non-zero third byte means negative.
            state_.triggerHPosNegative = (value >> 16) != 0;
            break;
        default:
            block[BlockOffset(number)] = static_cast<std::uint8_t>(value);
            break;
    }
    return Done(Fmt("scope: setting %ld = %ld", number, static_cast<long>(value)));
}

Outcome Instrument::HandleFrame(const std::uint8_t* r, std::size_t /*n*/, Transport transport) {
    const std::size_t a = Le16(r + sc::kFrameA);
    const std::size_t b = Le16(r + sc::kFrameB);
    const std::size_t points = sc::kPointsPerChannel;
    // Over USB the frame is split at the trigger: A + B = N in 16 bits, so a
    // trigger beyond either end of the frame wraps the two fields.
    const std::size_t total = transport == Transport::Usb ? (a + b) & 0xFFFF : b;
    // The size also tells the number of channels, so nothing but one or two channels' worth can be
    // answered.
    if (total != points && total != 2 * points) {
        return Ignore(Fmt("frame of %ld bytes", static_cast<long>(total)));
    }
    const int channels = static_cast<int>(total / points);
    FrameRequest req;
    req.channels = channels;

    // Holds req by reference, so triggerPoint has to be set before the call.
    auto acquire = [&] {
        std::uint64_t index = state_.counters.frames;
        // The index moves on only while the scope runs; when stopped, further requests use the
        // same index again.
        if (state_.scope[sc::kRunStop] != 0) ++state_.counters.frames;
        return SynthesiseFrame(state_, req, index);
    };

    if (transport == Transport::Tcp) {
        // A = M (1 - h) + N h, made even, where M is the sample memory behind
        // the frame: recover h, the trigger's fraction of the window.
        const double m = static_cast<double>(channels == 1 ? sc::kTcpMemoryOne : sc::kTcpMemoryTwo);
        // The formula above solved for h: A = M gives 0, the start of the window, A = N gives 1,
        // its end, and a value halfway between gives 0.5.
        double h = (m - static_cast<double>(a)) / (m - static_cast<double>(total));
        h = std::clamp(h, 0.0, 1.0);
        // h = 1 would give `points`, one past the last sample, so it is held at points - 1.
        req.triggerPoint = std::min(points - 1, static_cast<std::size_t>(std::lround(h * static_cast<double>(points))));
        std::vector<std::uint8_t> reply;
        reply.reserve(total + 1);
        reply.push_back(wire::kTcpStart);  // the stream's header byte
        const auto frame = acquire();
        reply.insert(reply.end(), frame.begin(), frame.end());
        Outcome o = Answer(std::move(reply), Fmt("scope: frame of %ld bytes (TCP)", static_cast<long>(total)));
        o.isFrame = true;
        return o;
    }

    // Over USB the start byte carries the chunk number, counted from 1.
    const std::size_t chunk = r[wire::kStart];
    if (chunk == 0) return Ignore("frame chunk 0");
    // Chunk 1 takes a new frame and the others are cut from it, so all parts of one picture show
    // the same acquisition.
    if (chunk == 1) {
        if (state_.notReadyFrames > 0) {
            // Each such answer uses up one of the set count, and an earlier usbFrame_ is left in
            // place.
            --state_.notReadyFrames;
            std::vector<std::uint8_t> reply(wire::kUsbChunk, 0);
            std::copy(sc::kNotReady.begin(), sc::kNotReady.end(), reply.begin());
            Outcome o = Answer(std::move(reply), "scope: frame not ready");
            o.isFrame = true;
            return o;
        }
        // The trigger's sample offset, before (negative) or past the frame
        // when the trigger lies outside it: shown at the nearer edge.
        const long offset = static_cast<std::int16_t>(a) / channels;
        req.triggerPoint = static_cast<std::size_t>(std::clamp(offset, 0L, static_cast<long>(points) - 1));
        usbFrame_ = acquire();
    }
    const std::size_t from = (chunk - 1) * wire::kUsbChunk;
    // Catches a chunk asked for before chunk 1, one past the end, and one whose size does not
    // match the frame kept, as after a change from one channel to two.
    if (usbFrame_.size() != total || from >= total) {
        return Ignore(Fmt("frame chunk %ld without a frame", static_cast<long>(chunk)));
    }
    // The last chunk may be shorter than the others.
    const std::size_t to = std::min(total, from + wire::kUsbChunk);
    Outcome o = Answer(std::vector<std::uint8_t>(usbFrame_.begin() + static_cast<std::ptrdiff_t>(from),
                                                 usbFrame_.begin() + static_cast<std::ptrdiff_t>(to)),
                       Fmt("scope: frame chunk %ld of %ld bytes", static_cast<long>(chunk), static_cast<long>(to - from)));
    o.isFrame = true;
    return o;
}

void Instrument::Autoset() {
    auto& block = state_.scope;
    ++state_.counters.autosets;
    // 255 / 200: positions and trigger levels run from 0 to 200, screen levels from 0 to 255.
    const double c1275 = static_cast<double>(1.275f);
    int source = -1;
    for (int c = 0; c < 2; ++c) {
        const int base = c * sc::kChannelStride;
        // A channel that is off keeps its settings and cannot become the trigger source.
        if (block[base + sc::kChOnOff] == 0) continue;
        const SignalSpec& s = state_.signals[c];
        // Allows four times the RMS noise on top of the signal; the floor of 1 mV keeps a flat
        // signal from having no span.
        const double span = std::max(s.vpp + 4.0 * s.noiseRmsV, 1e-3);
        // The search stops at the first setting whose six divisions hold the span, or at 10 if
        // none does. A span of 2 V needs at least 0.33 V per division.
        std::uint8_t volt = 0;
        while (volt < 10 && VoltsPerDivision(volt) * 6.0 < span) ++volt;
        block[base + sc::kChVolt] = volt;
        // Put the middle of the signal on the centre line (level 128).
        const double zero = 128.0 - SignalCentre(s) / VoltsPerDivision(volt) * 32.0;
        // Turns the zero level into a position: a signal centred on 0 V has zero at 128, which
        // gives 200 - 127 / 1.275 = 100.4, stored as 100.
        const double pos = 200.0 - (255.0 - zero) / c1275;
        block[base + sc::kChPos] = static_cast<std::uint8_t>(std::clamp(std::lround(pos), 0L, 200L));
        // The first channel that is on and carries neither DC nor noise becomes the trigger
        // source, so channel 0 goes before channel 1.
        if (source < 0 && s.wave != Waveform::Dc && s.wave != Waveform::Noise) source = c;
    }
    // Without a source the time base and trigger stay as they were, though the vertical settings
    // above have been changed.
    if (source < 0) return;
    const SignalSpec& s = state_.signals[source];
    // The guard keeps the division below from a zero frequency. At 1 MHz three periods last 3 us,
    // so the search takes the first setting of at least 0.25 us per division.
    if (s.frequencyHz > 0) {
        // About three periods across the twelve divisions.
        std::uint8_t t = 0;
        while (t < 30 && SecondsPerDivision(t) * 12.0 < 3.0 / s.frequencyHz) ++t;
        block[sc::kTimeDiv] = t;
    }
    block[sc::kBlockTriggerSource] = static_cast<std::uint8_t>(source);
    const int base = source * sc::kChannelStride;
    // Worked out from the stored, rounded position and not from the exact one, so the trigger
    // level fits the trace as it is drawn.
    const double zero = ZeroLevel(block[base + sc::kChPos]);
    const double level = zero + SignalCentre(s) / VoltsPerDivision(block[base + sc::kChVolt]) * 32.0;
    // Rounded and held within the setting's range: screen level 128 gives 100.4 and is stored as
    // 100.
    block[sc::kBlockTriggerLevel] = static_cast<std::uint8_t>(std::clamp(std::lround(level / c1275), 0L, 200L));
    // The same horizontal position as in the default block, with its sign cleared as well.
    block[sc::kBlockHPosLo] = 150;
    block[sc::kBlockHPosHi] = 0;
    state_.triggerHPosNegative = false;
}

}  // namespace qv::sim
