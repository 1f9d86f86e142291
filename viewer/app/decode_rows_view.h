// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The annotation rows under the screen: the decoder's boxes along the
// screen's time axis (decode_rows_layout.h), lined up with the screen of the
// ScopeView above them (its Layout: what it shows of the record, as it
// shows it), a row per kind with its name beside it, drawn again whenever
// the screen is.
#pragma once

#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>

#include "decode_rows_layout.h"
#include "frame_decode_worker.h"

namespace qvscope {

class ScopeView;

class DecodeRowsView : public QWidget {
    Q_OBJECT
public:
    // Takes the screen's place and time axis from `screen`.
    explicit DecodeRowsView(ScopeView* screen, QWidget* parent = nullptr);
    // The rows of `decoding`; null hides them.
    void ShowDecoding(std::shared_ptr<const FrameDecoding> decoding);
    const std::shared_ptr<const FrameDecoding>& decoding() const { return decoding_; }
    // The boxes as they are drawn now, for the window's tests.
    const DecodeRowsPicture& Picture() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int RowHeight() const;

    // The boxes laid out once for a decoding on a time axis in a font: the
    // rows' height and their painting both ask for them each frame.
    struct LaidOut {
        std::shared_ptr<const FrameDecoding> decoding;
        double width = 0.0;
        double leftTime = 0.0;
        double rightTime = 0.0;
        QFont font;
        DecodeRowsPicture picture;
    };

    const ScopeView* screen_;
    std::shared_ptr<const FrameDecoding> decoding_;
    int rowCount_ = 0;
    mutable std::optional<LaidOut> laidOut_;
};

}  // namespace qvscope
