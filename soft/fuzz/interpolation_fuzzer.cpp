// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Calls the interpolation exports (factor table, sinc table, step, linear,
// sin(x)/x, method dispatch) with arguments decoded from the input, buffers
// sized as the header documents them.
//
// Input: op (1 byte: 0 step, 1 linear, 2 sin(x)/x, 3 dispatch, 4 sinc table,
// 5 factor table), the settings record (28 bytes), then per op the factor (see
// Input::factor) and further arguments, and finally the samples.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_input.h"

namespace {

using qv::soft::fuzz::Input;
using qv::soft::fuzz::kLinearExtra;
using qv::soft::fuzz::kWindow;
using qv::soft::fuzz::LongRecord;

// Records longer than this are read through LongRecord (window readers) or
// kept within it by bounded() (whole-record writers), so one input stays fast.
constexpr std::uint32_t kShortRecord = 1u << 16;
// Largest sinc table an input may need: rows beyond the window are never read,
// and larger tables only cost time.
constexpr std::size_t kMaxTableRows = 2 * kWindow;
constexpr std::size_t kFreshTableRows = 1024;

template <class T>
std::unique_ptr<T[]> exact(std::size_t n) {
    return std::unique_ptr<T[]>(new T[n]());
}

// A record of ctl.recordLength samples for an export that reads only a window
// of it. `owned` keeps a short one alive.
const std::uint16_t* window_record(Input& in, const CaptureControl& ctl, std::unique_ptr<std::uint16_t[]>& owned) {
    const std::uint32_t len = ctl.recordLength;
    if (len <= kShortRecord || !LongRecord::get().usable()) {
        const std::uint32_t n = len <= kShortRecord ? len : kShortRecord;
        owned = exact<std::uint16_t>(n);
        in.fill(owned.get(), n);
        return owned.get();
    }
    // The patch lands near the trigger fraction, where the window is read.
    const std::uint64_t at = static_cast<std::uint64_t>(len) * (ctl.triggerPosPercent % 101) / 100;
    return LongRecord::get().record(len, in, at > 2048 ? at - 2048 : 0);
}

std::uint32_t short_length(std::uint32_t len) { return qv::soft::fuzz::bounded(len, kShortRecord); }

std::size_t linear_output(const CaptureControl& ctl) {
    return ctl.timeBase <= 4 ? std::size_t{ctl.recordLength} + kLinearExtra : ctl.recordLength;
}

// Rows the header says a table for x holds: ceil(x) - 1 for x > 1.
bool table_rows(double x, std::size_t& rows) {
    if (!(x > 1.0)) {
        rows = 0;
        return true;
    }
    if (!(x <= static_cast<double>(kMaxTableRows))) return false;
    rows = static_cast<std::size_t>(std::ceil(x)) - 1;
    return true;
}

// A sinc table of exactly `rows` rows: small ones fresh (the real weights or the
// input's doubles), large ones the tail of a table built once.
class Table {
public:
    Table(Input& in, double x, std::size_t rows) {
        if (rows <= kFreshTableRows) {
            own_ = exact<double>(rows * 21);
            if (in.u8() % 2 == 0 && rows > 0)
                dsoSFCalSinSheet(x, own_.get());
            else
                in.fill(own_.get(), rows * 21);
            data_ = own_.get();
        } else {
            static const std::unique_ptr<double[]> big = [] {
                auto t = exact<double>(kMaxTableRows * 21);
                dsoSFCalSinSheet(static_cast<double>(kMaxTableRows) + 0.5, t.get());
                return t;
            }();
            data_ = big.get() + (kMaxTableRows - rows) * 21;
        }
    }
    const double* data() const { return data_; }

private:
    std::unique_ptr<double[]> own_;
    const double* data_ = nullptr;
};

void step(Input& in, CaptureControl ctl) {
    const double x = in.factor();
    std::unique_ptr<std::uint16_t[]> owned;
    const std::uint16_t* src = window_record(in, ctl, owned);
    if (ctl.recordLength > kShortRecord && owned) ctl.recordLength = kShortRecord;
    auto dst = exact<std::uint16_t>(kWindow);
    dsoSFInsertDataStep(src, dst.get(), x, &ctl);
}

void linear(Input& in, CaptureControl ctl) {
    const double x = in.factor();
    ctl.recordLength = short_length(ctl.recordLength);
    auto src = exact<std::uint16_t>(ctl.recordLength);
    auto dst = exact<std::uint16_t>(linear_output(ctl));
    in.fill(src.get(), ctl.recordLength);
    dsoSFInsertDataLine(src.get(), dst.get(), x, &ctl);
}

void sinc(Input& in, CaptureControl ctl) {
    const double x = in.factor();
    std::size_t rows = 0;
    if (!table_rows(x, rows)) return;
    const Table table(in, x, rows);
    std::unique_ptr<std::uint16_t[]> owned;
    const std::uint16_t* src = window_record(in, ctl, owned);
    if (ctl.recordLength > kShortRecord && owned) ctl.recordLength = kShortRecord;
    auto dst = exact<std::uint16_t>(kWindow);
    dsoSFInsertDataSin(src, dst.get(), &ctl, x, table.data());
}

void dispatch(Input& in, CaptureControl ctl) {
    const std::uint16_t method = in.u16();
    const double x = dsoSFGetInsertNum(ctl.timeBase, ctl.positionOnly, ctl.channelMask);
    std::size_t rows = 0;
    table_rows(x, rows);
    const Table table(in, x, rows);
    if (method == 1) {
        ctl.recordLength = short_length(ctl.recordLength);
        auto src = exact<std::uint16_t>(ctl.recordLength);
        auto dst = exact<std::uint16_t>(linear_output(ctl));
        in.fill(src.get(), ctl.recordLength);
        dsoSFProcessInsertData(src.get(), dst.get(), &ctl, method, in.u32(), table.data(), in.u32());
        return;
    }
    std::unique_ptr<std::uint16_t[]> owned;
    const std::uint16_t* src = window_record(in, ctl, owned);
    if (ctl.recordLength > kShortRecord && owned) ctl.recordLength = kShortRecord;
    auto dst = exact<std::uint16_t>(kWindow);
    dsoSFProcessInsertData(src, dst.get(), &ctl, method, 0, table.data(), 0);
}

void sinc_table(Input& in) {
    const double x = in.factor();
    std::size_t rows = 0;
    if (!table_rows(x, rows)) return;
    auto table = exact<double>(rows * 21);
    dsoSFCalSinSheet(x, table.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t op = in.u8();
    const CaptureControl ctl = in.capture();
    switch (op % 6) {
    case 0: step(in, ctl); break;
    case 1: linear(in, ctl); break;
    case 2: sinc(in, ctl); break;
    case 3: dispatch(in, ctl); break;
    case 4: sinc_table(in); break;
    default: {
        const double x = dsoSFGetInsertNum(ctl.timeBase, ctl.positionOnly, ctl.channelMask);
        if (!(x >= 1.0 && x <= 250.0)) __builtin_trap();
        break;
    }
    }
    LongRecord::get().clear();
    return 0;
}
