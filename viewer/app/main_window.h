// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The qvscope window: lays out the live screen and FFT view, the docks
// around them and the status line, and wires each to its controller. The
// instrument is the session's; what each part does with it, its
// controller's. A change of language builds every part with words on it
// again (the docks' panels and their controllers, the status line, the
// menus) around the same session, screen and docks.
#pragma once

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

#include "acquisition_worker.h"
#include "frame_export.h"
#include "viewer_settings.h"

class QDockWidget;

namespace qvscope {

class ConnectionController;
class FftController;
class FftPane;
class DisplayController;
class DecodeController;
class DecodeRowsView;
class GeneratorPanel;
class HistoryController;
class HistoryStrip;
class InstrumentSession;
class OverviewStrip;
class MultimeterController;
class MultimeterRecorder;
class MeasurementChips;
class ProcessingController;
class ProcessingControls;
class ReferencesController;
class SaveController;
class SetupController;
struct SetupPart;
class ScopeShortcuts;
class ScopeView;
class StatusLineController;
class StatisticsController;
struct ShownFrame;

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
    HistoryController* history() const { return history_; }
    std::shared_ptr<const ShownFrame> lastFrame() const;
    LinkState linkState() const;
    std::uint64_t framesShown() const;
    // Frames the worker has read from the instrument since Open.
    std::uint64_t framesRead() const;
    double shownFramesPerSecond() const;
    void SetProcessing(const ProcessingOptions& options);
    ProcessingOptions processing() const;
    // The chips under the screen: their choice, statistics and setup section.
    StatisticsController* statistics() const { return statistics_; }

    // Throws RunError when the file cannot be written or no frame is shown.
    void SaveFrame(const QString& path, FrameFileFormat format) const;
    bool SavePng(const QString& path);
    // Why the setup was not written or not taken; empty when it was.
    QString SaveSetup(const QString& path) const;
    QString LoadSetup(const QString& path);

signals:
    void frameShown();
    // The instrument has read back the scope settings of the setup loaded last.
    void setupApplied();
    void linkChanged(qvscope::LinkState state);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Every part with words on it, in the language of the moment.
    void BuildParts();
    // BuildParts again, keeping what the user set in the parts it replaces,
    // and the session's link and last frame shown in them.
    void RebuildInLanguage();
    void BuildMenus();
    void BuildViewMenu();
    void BuildLanguageMenu();
    void BuildControllers();
    // Puts `panel` in the dock `name` (made on the first build) under `title`;
    // the panel it held before goes to `retired_`.
    QDockWidget* PlaceInDock(const QString& title, const QString& name, QWidget* panel);
    // The docks where the window first puts them, each shown; what the
    // View menu's "Restore default layout" applies again.
    void LayOutDocks();
    void LetDockTabsScroll();
    void FitDockWidth();
    // Every part of the window a setup holds besides the scope's settings:
    // a part that has SaveSetup/LoadSetup is one ControllerPart line.
    std::vector<SetupPart> SetupParts();

    ViewerSettings settings_;
    InstrumentSession* session_;
    // The parent of one build's controllers.
    QObject* parts_ = nullptr;
    // Panels a rebuild has replaced, deleted once their state is taken over.
    std::vector<QWidget*> retired_;
    bool rebuildPending_ = false;
    ScopeView* scope_;
    MeasurementChips* chips_;
    StatisticsController* statistics_ = nullptr;
    FftPane* fft_;
    GeneratorPanel* generator_ = nullptr;
    ProcessingControls* processing_ = nullptr;
    StatusLineController* status_ = nullptr;
    ProcessingController* processingController_ = nullptr;
    FftController* fftController_ = nullptr;
    SaveController* save_ = nullptr;
    ScopeShortcuts* shortcuts_ = nullptr;
    ConnectionController* connection_ = nullptr;
    // The history and zoom strips under the screen, and their controller.
    OverviewStrip* overview_ = nullptr;
    HistoryStrip* historyStrip_ = nullptr;
    HistoryController* history_ = nullptr;
    // Outlives the rebuilds: the multimeter's trend and log.
    MultimeterRecorder* multimeterRecorder_;
    MultimeterController* multimeter_ = nullptr;
    SetupController* setup_;
    ReferencesController* references_ = nullptr;
    DisplayController* display_ = nullptr;
    DecodeRowsView* decodeRows_;
    DecodeController* decode_ = nullptr;
    // In the order LayOutDocks puts them: the scope's, then the tabbed ones.
    std::vector<QDockWidget*> docks_;
    QDockWidget* measurementDock_ = nullptr;
};

}  // namespace qvscope
