// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/decode/frame_decoder.h"

#include <libsigrokdecode/libsigrokdecode.h>

#include <cmath>
#include <mutex>

#include "qv/decode/annotation_items.h"
#include "python_bool_references.h"
#include "qv/decode/uart_sync.h"
#include "sigrok_thread.h"

namespace qv::decode {
namespace {

// A GHashTable of option or channel values, freed with its contents.
class VariantTable {
public:
    // The table frees its keys with g_free and drops one reference on each value, so it must own
    // both.
    VariantTable()
        : table_(g_hash_table_new_full(g_str_hash, g_str_equal, g_free,
                                       reinterpret_cast<GDestroyNotify>(g_variant_unref))) {}
    ~VariantTable() { g_hash_table_destroy(table_); }
    // A copy would share the pointer, and the second destructor would destroy the table again.
    VariantTable(const VariantTable&) = delete;
    VariantTable& operator=(const VariantTable&) = delete;

    // The key is duplicated because the table will free it. Sinking takes over the floating
    // reference of a fresh g_variant_new_* value, so callers pass one in directly and never unref
    // it.
    void Set(const char* key, GVariant* value) { g_hash_table_insert(table_, g_strdup(key), g_variant_ref_sink(value)); }
    GHashTable* get() const { return table_; }

private:
    GHashTable* table_;
};

// These ids have to be among the decoders StartLibrary loads, or no instance can be created from
// them.
const char* DecoderId(Protocol protocol) {
    switch (protocol) {
        case Protocol::kUart: return "uart";
        case Protocol::kI2c: return "i2c";
        case Protocol::kSpi: return "spi";
    }
    return "uart";
}

// The decoder's options as its pd.py names them.
void FillOptions(const DecodeConfig& config, VariantTable& options) {
    switch (config.protocol) {
        case Protocol::kUart: {
            const UartOptions& u = config.uart;
            options.Set("baudrate", g_variant_new_int64(u.baudRate));
            options.Set("data_bits", g_variant_new_int64(u.dataBits));
            // A string_view need not end in a null byte, hence the std::string. GLib copies the
            // text, so the temporary may die after this call.
            options.Set("parity", g_variant_new_string(std::string(ParityName(u.parity)).c_str()));
            // The decoder checks the first stop bit only; a second is idle line to it.
            options.Set("stop_bits", g_variant_new_double(u.stopBits > 1.5 ? 1.5 : u.stopBits));
            options.Set("format", g_variant_new_string("hex"));
            break;
        }
        case Protocol::kI2c: options.Set("address_format", g_variant_new_string("shifted")); break;
        case Protocol::kSpi: {
            const SpiOptions& s = config.spi;
            options.Set("cpol", g_variant_new_int64(s.clockPolarity));
            options.Set("cpha", g_variant_new_int64(s.clockPhase));
            options.Set("bitorder", g_variant_new_string(s.msbFirst ? "msb-first" : "lsb-first"));
            options.Set("wordsize", g_variant_new_int64(s.wordBits));
            break;
        }
    }
}

// The decoder's line names, in LineChannels order (line k is bit k).
std::vector<const char*> LineIds(Protocol protocol) {
    switch (protocol) {
        case Protocol::kUart: return {"rx"};
        case Protocol::kI2c: return {"scl", "sda"};
        case Protocol::kSpi: return {"clk", "mosi"};
    }
    return {};
}

std::string Failure(const char* what, int rc) { return std::string(what) + ": " + srd_strerror(rc); }

// One libsigrokdecode session with the configured decoder, for one frame: a
// session does not run again once its decoder has ended. It lives and dies on
// the libsigrokdecode thread.
struct Session {
    // Null until Open creates it, so the destructor can also run after an Open that failed at its
    // first step.
    srd_session* session = nullptr;
    std::vector<std::string> rowNames;
    // Indexed by annotation class, giving the index into rowNames.
    std::vector<int> rowOfClass;
    std::mutex collected;  // the decoder's own thread delivers annotations
    std::vector<Annotation> annotations;

    ~Session() {
        if (session) srd_session_destroy(session);
    }

    // The library calls this for each annotation, with the Session registered in Open as `data`.
    // The annotation is built from copies before the lock is taken, so the lock covers only the
    // append.
    static void OnAnnotation(srd_proto_data* pdata, void* data) {
        auto* self = static_cast<Session*>(data);
        const auto* ann = static_cast<const srd_proto_data_annotation*>(pdata->data);
        Annotation a;
        a.startSample = pdata->start_sample;
        a.endSample = pdata->end_sample;
        a.annotationClass = ann->ann_class;
        // A class outside the table leaves the row at the value Annotation starts with.
        if (ann->ann_class >= 0 && static_cast<std::size_t>(ann->ann_class) < self->rowOfClass.size()) {
            a.row = self->rowOfClass[static_cast<std::size_t>(ann->ann_class)];
        }
        // The texts are an array of C strings ended by a null pointer.
        for (char** text = ann->ann_text; text && *text; ++text) a.texts.emplace_back(*text);
        std::lock_guard lock(self->collected);
        self->annotations.push_back(std::move(a));
    }

    // The library lists the classes of each row; this inverts that into a row for each class. If
    // row 1 lists classes 3 and 4, entries 3 and 4 become 1. A class in no row stays at row 0, and
    // one in several rows gets the last.
    void ReadRows(const srd_decoder* decoder) {
        rowOfClass.assign(g_slist_length(decoder->annotations), 0);
        int row = 0;
        for (const GSList* r = decoder->annotation_rows; r; r = r->next, ++row) {
            const auto* annotationRow = static_cast<const srd_decoder_annotation_row*>(r->data);
            rowNames.emplace_back(annotationRow->desc);
            for (const GSList* c = annotationRow->ann_classes; c; c = c->next) {
                // The list stores the class number in the pointer itself, so there is nothing to
                // dereference.
                const int cls = GPOINTER_TO_INT(c->data);
                if (cls >= 0 && static_cast<std::size_t>(cls) < rowOfClass.size()) {
                    rowOfClass[static_cast<std::size_t>(cls)] = row;
                }
            }
        }
    }

    // Prepares the session for Run: options, lines, initial levels, sample rate and the annotation
    // callback must all be in place before it starts. Returns an empty string on success. After a
    // failure the destructor cleans up whatever was created.
    std::string Open(const DecodeConfig& config, std::uint64_t rate) {
        if (int rc = srd_session_new(&session); rc != SRD_OK) return Failure("no decoder session", rc);
        VariantTable options;
        FillOptions(config, options);
        srd_decoder_inst* inst = srd_inst_new(session, DecoderId(config.protocol), options.get());
        if (!inst) return "the decoder does not take these options";
        ReadRows(inst->decoder);
        VariantTable lines;
        const auto ids = LineIds(config.protocol);
        // Line names map to bit numbers as PackLines sets them: for I2C, scl is bit 0 and sda is
        // bit 1.
        for (std::size_t k = 0; k < ids.size(); ++k) lines.Set(ids[k], g_variant_new_int32(static_cast<gint32>(k)));
        if (int rc = srd_inst_channel_set_all(inst, lines.get()); rc != SRD_OK) return Failure("decoder lines", rc);
        // One initial level for each of the decoder's lines, the optional ones too.
        const int decoderLines = inst->dec_num_channels;
        GArray* initial = g_array_sized_new(FALSE, TRUE, sizeof(guint8), static_cast<guint>(decoderLines));
        for (int k = 0; k < decoderLines; ++k) {
            // g_array_append_val takes the address of its value, so the constant needs a variable.
            const guint8 same = SRD_INITIAL_PIN_SAME_AS_SAMPLE0;
            g_array_append_val(initial, same);
        }
        const int pins = srd_inst_initial_pins_set_all(inst, initial);
        // Freed before the result is looked at, so the failure path does not leak it.
        g_array_free(initial, TRUE);
        if (pins != SRD_OK) return Failure("decoder lines", pins);
        if (int rc = srd_session_metadata_set(session, SRD_CONF_SAMPLERATE, g_variant_new_uint64(rate)); rc != SRD_OK) {
            return Failure("decoder sample rate", rc);
        }
        if (int rc = srd_pd_output_callback_add(session, SRD_OUTPUT_ANN, &Session::OnAnnotation, this); rc != SRD_OK) {
            return Failure("decoder output", rc);
        }
        return {};
    }

    // Needs a successful Open first. The whole frame goes out in one send, one byte per sample,
    // numbered from 0, so the sample numbers in annotations are indices into the frame.
    std::string Run(const std::vector<std::uint8_t>& logic) {
        if (int rc = srd_session_start(session); rc != SRD_OK) return Failure("the decoder does not start", rc);
        const int sent = srd_session_send(session, 0, logic.size(), logic.data(), logic.size(), 1);
        // Ends the decoder's run on this frame (and its thread) whatever the send gave.
        srd_session_terminate_reset(session);
        if (sent != SRD_OK) return Failure("the decoder failed on the frame", sent);
        return {};
    }
};

}  // namespace

// Volts become levels, levels become packed bytes, and one session on the library's thread turns
// those into annotations, from which the items are made. Nothing carries over between calls, as
// each builds a new Session. Problems come back in result.error.
DecodeResult FrameDecoder::Decode(std::span<const std::span<const double>> channels, double sampleIntervalS) {
    DecodeResult result;
    result.error = ConfigProblem(config_);
    if (!result.error.empty()) return result;
    // Written as a negation so that NaN fails too. An interval as tiny as 1e-310 is positive, yet
    // its reciprocal overflows to infinity.
    if (!(sampleIntervalS > 0) || !std::isfinite(1.0 / sampleIntervalS)) {
        result.error = "the frame has no sample rate";
        return result;
    }
    std::vector<std::vector<std::uint8_t>> lines;
    for (int channel : LineChannels(config_)) {
        const auto c = static_cast<std::size_t>(channel);
        // ConfigProblem has limited the channel to 0 or 1. A channel the caller did not supply
        // becomes an empty line, not an error.
        lines.push_back(c < channels.size() ? ThresholdLine(channels[c], config_.levels[c]) : std::vector<std::uint8_t>{});
    }
    // A frame can begin in the middle of a character. At 10 us per point and 9600 baud a bit is
    // about 10.4 samples, so with 8 data bits, no parity and 1 stop bit the line must stay high
    // for 93.75 samples before its levels count.
    if (config_.protocol == Protocol::kUart && !lines[0].empty()) {
        const double samplesPerBit = 1.0 / (sampleIntervalS * config_.uart.baudRate);
        HoldIdleUntilSync(lines[0], UartSyncBits(config_.uart) * samplesPerBit);
    }
    const std::vector<std::uint8_t> logic = PackLines(lines);
    // No samples gives an empty result without an error.
    if (logic.empty()) return result;
    // Rounding matters because the reciprocal may land just below the whole number, which a plain
    // cast would cut down by one.
    const auto rate = static_cast<std::uint64_t>(std::llround(1.0 / sampleIntervalS));
    // Capturing locals by reference works because the call returns only after the job has run.
    detail::RunOnSigrokThread([&](const std::string& startError) {
        if (!startError.empty()) {
            result.error = startError;
            return;
        }
        // The counts are read before the session exists and restored after the inner block has
        // destroyed it, so no decoder is running at either moment.
        const detail::PythonBoolReferences bools;
        {
            Session session;
            result.error = session.Open(config_, rate);
            if (result.error.empty()) result.error = session.Run(logic);
            // Declared after the session, so the lock is released before the mutex inside the
            // session is destroyed.
            std::lock_guard lock(session.collected);
            result.annotations = std::move(session.annotations);
            result.rowNames = session.rowNames;
        }
        bools.Restore();
    });
    // The items must be read first: ShowUartCharacters rewrites the texts in place, for example
    // "48" to "0x48 'H'".
    if (result.error.empty()) {
        result.items = ItemsFromAnnotations(config_.protocol, result.annotations);
        if (config_.protocol == Protocol::kUart) ShowUartCharacters(result.annotations);
    }
    return result;
}

}  // namespace qv::decode
