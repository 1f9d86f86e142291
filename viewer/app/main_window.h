// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The qvscope window: the live screen and FFT view, the panels around them,
// the status line, and the acquisition worker that feeds them.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>

#include "acquisition_worker.h"
#include "frame_export.h"

class QLabel;
class QDockWidget;

namespace qvscope {

class GeneratorPanel;
class MeasurementPanel;
class MultimeterPanel;
class ProcessingControls;
class ScopeControls;
class ScopeView;
class FftView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void Open(const InstrumentTarget& target);
    void CloseInstrument();
    // The last instrument used, if any was remembered.
    std::optional<InstrumentTarget> RememberedTarget() const;

    ScopeView* scopeView() const { return scope_; }
    std::shared_ptr<const ShownFrame> lastFrame() const;
    LinkState linkState() const { return linkState_; }
    std::uint64_t framesShown() const { return framesShown_; }
    // Frames the worker has read from the instrument since Open.
    std::uint64_t framesRead() const { return worker_ ? worker_->framesRead() : 0; }
    double shownFramesPerSecond() const { return shownFps_; }
    void SetProcessing(const ProcessingOptions& options);
    ProcessingOptions processing() const;

    // Throws RunError when the file cannot be written or no frame is shown.
    void SaveFrame(const QString& path, FrameFileFormat format) const;
    bool SavePng(const QString& path);

signals:
    void frameShown();
    void linkChanged(qvscope::LinkState state);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildDocks();
    void TakeFrame();
    void ShowLink(const LinkStatus& status);
    void UpdateStatusLine(const ShownFrame& frame);
    void ChooseInstrument();
    void AskSaveFrame(FrameFileFormat format);
    void AskSavePng();
    void ChooseLanguage(const QString& code);
    void ApplyProcessing(const ProcessingOptions& options);
    void SendToInstrument(AcquisitionWorker::Command command);
    void RestoreSettings();

    ScopeView* scope_;
    FftView* fft_;
    ScopeControls* controls_;
    ProcessingControls* processing_;
    MeasurementPanel* measurements_;
    MultimeterPanel* multimeter_;
    GeneratorPanel* generator_;
    QDockWidget* multimeterDock_ = nullptr;
    QLabel* linkLabel_;
    QLabel* scaleLabel_;

    std::unique_ptr<AcquisitionWorker> worker_;
    LinkState linkState_ = LinkState::kConnecting;
    std::uint64_t framesShown_ = 0;
    std::uint64_t framesInSecond_ = 0;
    double shownFps_ = 0.0;
    QElapsedTimer fpsClock_;
};

}  // namespace qvscope
