// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>

#include "client_texts.h"
#include "generator_panel.h"
#include "instrument_picker.h"
#include "measurement_panel.h"
#include "multimeter_panel.h"
#include "panel_helpers.h"
#include "processing_controls.h"
#include "scope_controls.h"
#include "scope_view.h"
#include "fft_view.h"

namespace qvscope {
namespace {

constexpr int kRefusalShownMs = 5000;
constexpr int kFpsWindowMs = 500;

QString TargetKey(const InstrumentTarget& target) {
    return target.tcp ? "tcp:" + QString::fromStdString(target.tcp->text) : "usb:" + QString::number(target.slot);
}

QDockWidget* Dock(QMainWindow* window, const QString& title, const QString& name, QWidget* content) {
    auto* dock = new QDockWidget(title, window);
    dock->setObjectName(name);
    dock->setWidget(content);
    window->addDockWidget(Qt::RightDockWidgetArea, dock);
    return dock;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("qvscope");
    setWindowIcon(QIcon(":/qvscope.svg"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    scope_ = new ScopeView(splitter);
    fft_ = new FftView(splitter);
    fft_->hide();
    splitter->addWidget(scope_);
    splitter->addWidget(fft_);
    setCentralWidget(splitter);
    controls_ = new ScopeControls(this);
    processing_ = new ProcessingControls(this);
    measurements_ = new MeasurementPanel(this);
    multimeter_ = new MultimeterPanel(this);
    generator_ = new GeneratorPanel(this);
    BuildDocks();
    BuildMenus();
    linkLabel_ = new QLabel(tr("No instrument"), this);
    linkLabel_->setObjectName("linkStatus");
    scaleLabel_ = new QLabel(this);
    scaleLabel_->setObjectName("scaleStatus");
    statusBar()->addWidget(linkLabel_, 1);
    statusBar()->addPermanentWidget(scaleLabel_);

    connect(controls_, &ScopeControls::changeRequested, this, [this](const SettingChange& change) {
        if (worker_) worker_->Change(change);
    });
    connect(controls_, &ScopeControls::singleRequested, this, [this] {
        if (worker_) worker_->Single();
    });
    connect(controls_, &ScopeControls::autosetRequested, this, [this] { SendToInstrument(qv::client::RunAutoset); });
    connect(scope_, &ScopeView::positionDragged, this,
            [this](int c, int position) { worker_ ? worker_->Change({ScopeSetting::kPosition, c, position}) : void(); });
    connect(scope_, &ScopeView::triggerLevelDragged, this,
            [this](int level) { worker_ ? worker_->Change({ScopeSetting::kTriggerLevel, 0, level}) : void(); });
    connect(scope_, &ScopeView::horizontalPositionDragged, this,
            [this](int h) { worker_ ? worker_->Change({ScopeSetting::kHorizontalPosition, 0, h}) : void(); });
    connect(scope_, &ScopeView::cursorsMoved, this,
            [this] { measurements_->ShowCursors(scope_->cursors(), scope_->cursorChannel()); });
    connect(measurements_, &MeasurementPanel::cursorsToggled, this, [this](bool time, bool volts, int channel) {
        Cursors& cursors = scope_->cursors();
        const auto frame = scope_->frame();
        if (time && !cursors.timeShown && frame) {
            const double div = qv::client::SecondsPerDivision(frame->settings.timeIndex);
            cursors.time1 = -div;
            cursors.time2 = div;
        }
        if (volts && !cursors.voltsShown && frame) {
            const double div = frame->settings.scale[channel - 1].VoltsPerDiv();
            cursors.volts1 = -div;
            cursors.volts2 = div;
        }
        cursors.timeShown = time;
        cursors.voltsShown = volts;
        scope_->SetCursorChannel(channel);
        measurements_->ShowCursors(cursors, channel);
    });
    connect(processing_, &ProcessingControls::optionsChanged, this, &MainWindow::ApplyProcessing);
    connect(processing_, &ProcessingControls::passFailArmed, this, [this](float h, float v) {
        if (worker_) worker_->ArmPassFail(h, v);
    });
    connect(processing_, &ProcessingControls::passFailCleared, this, [this] {
        if (worker_) worker_->ClearPassFail();
    });
    connect(multimeter_, &MultimeterPanel::functionChosen, this, [this](int function) {
        SendToInstrument([function](const qv::client::Instrument& i) { qv::client::SelectDmmFunction(i, function); });
    });
    const QPointer<GeneratorPanel> generator = generator_;
    const auto showGenerator = [generator](const qv::client::GeneratorState& state) {
        QMetaObject::invokeMethod(generator, [generator, state] {
            if (generator) generator->ShowState(state);
        }, Qt::QueuedConnection);
    };
    connect(generator_, &GeneratorPanel::applyRequested, this, [this, showGenerator](const qv::client::GeneratorRequest& r) {
        SendToInstrument([r, showGenerator](const qv::client::Instrument& i) {
            qv::client::CheckGeneratorRequest(r);
            qv::client::ApplyGeneratorRequest(i, r);
            showGenerator(qv::client::ReadGenerator(i));
        });
    });
    connect(generator_, &GeneratorPanel::arbitraryLoaded, this, [this, showGenerator](const qv::client::ArbitraryWave& w) {
        SendToInstrument([w, showGenerator](const qv::client::Instrument& i) {
            qv::client::DownloadArbitraryWave(i, 0, w);
            showGenerator(qv::client::ReadGenerator(i));
        });
    });
    connect(generator_, &GeneratorPanel::readBackRequested, this, [this, showGenerator] {
        SendToInstrument([showGenerator](const qv::client::Instrument& i) { showGenerator(qv::client::ReadGenerator(i)); });
    });
    RestoreSettings();
}

MainWindow::~MainWindow() { worker_.reset(); }

void MainWindow::BuildDocks() {
    Dock(this, tr("Scope"), "scopeDock", controls_);
    auto* processingDock = Dock(this, tr("Processing"), "processingDock", processing_);
    auto* measurementDock = Dock(this, tr("Measurements"), "measurementDock", measurements_);
    multimeterDock_ = Dock(this, tr("Multimeter"), "multimeterDock", multimeter_);
    auto* generatorDock = Dock(this, tr("Generator"), "generatorDock", generator_);
    tabifyDockWidget(processingDock, measurementDock);
    tabifyDockWidget(measurementDock, multimeterDock_);
    tabifyDockWidget(multimeterDock_, generatorDock);
    measurementDock->raise();
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open instrument..."), this, &MainWindow::ChooseInstrument);
    file->addSeparator();
    file->addAction(tr("Save frame as &CSV..."), this, [this] { AskSaveFrame(FrameFileFormat::kCsv); });
    file->addAction(tr("Save frame as &NPY..."), this, [this] { AskSaveFrame(FrameFileFormat::kNpy); });
    file->addAction(tr("Save screen as &PNG..."), this, &MainWindow::AskSavePng);
    file->addSeparator();
    file->addAction(tr("&Quit"), this, &QWidget::close);

    QMenu* language = menuBar()->addMenu(tr("&Language"));
    auto* group = new QActionGroup(this);
    const QString chosen = QSettings().value("language", "system").toString();
    for (const auto& [code, name] : {std::pair{QString("system"), tr("System language")},
                                     std::pair{QString("en"), QString("English")},
                                     std::pair{QString("zh_CN"), QString::fromUtf8("中文")}}) {
        QAction* action = language->addAction(name, this, [this, code] { ChooseLanguage(code); });
        action->setCheckable(true);
        action->setChecked(code == chosen);
        group->addAction(action);
    }
}

void MainWindow::ChooseLanguage(const QString& code) {
    QSettings().setValue("language", code);
    statusBar()->showMessage(tr("The language changes when qvscope starts again."), kRefusalShownMs);
}

void MainWindow::RestoreSettings() {
    QSettings settings;
    restoreGeometry(settings.value("geometry").toByteArray());
    restoreState(settings.value("windowState").toByteArray());
    ProcessingOptions options;
    options.method = static_cast<InterpolationMethod>(settings.value("processing/method", int(options.method)).toInt());
    options.softwareTrigger = settings.value("processing/softwareTrigger", options.softwareTrigger).toBool();
    options.math = static_cast<MathOperation>(settings.value("processing/math", int(options.math)).toInt());
    options.fftChannel = settings.value("processing/fft", options.fftChannel).toInt();
    SetProcessing(options);
    generator_->RestoreFields(settings);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QSettings settings;
    settings.setValue("geometry", saveGeometry());
    settings.setValue("windowState", saveState());
    const ProcessingOptions options = processing_->Options();
    settings.setValue("processing/method", int(options.method));
    settings.setValue("processing/softwareTrigger", options.softwareTrigger);
    settings.setValue("processing/math", int(options.math));
    settings.setValue("processing/fft", options.fftChannel);
    generator_->SaveFields(settings);
    CloseInstrument();
    event->accept();
}

std::optional<InstrumentTarget> MainWindow::RememberedTarget() const {
    const QString key = QSettings().value("instrument").toString();
    if (key.startsWith("usb:")) return InstrumentTarget{std::nullopt, key.mid(4).toInt()};
    if (key.startsWith("tcp:")) {
        QString error;
        return TcpTargetOf(key.mid(4), error);
    }
    return std::nullopt;
}

void MainWindow::SetProcessing(const ProcessingOptions& options) {
    processing_->SetOptions(options);
    ApplyProcessing(options);
}

ProcessingOptions MainWindow::processing() const { return processing_->Options(); }

void MainWindow::ApplyProcessing(const ProcessingOptions& options) {
    fft_->setVisible(options.fftChannel != 0);
    if (worker_) worker_->SetProcessing(options);
}

void MainWindow::Open(const InstrumentTarget& target) {
    CloseInstrument();
    QSettings().setValue("instrument", TargetKey(target));
    linkLabel_->setText(tr("Connecting to %1...").arg(QString::fromStdString(target.Describe())));
    const QPointer<MainWindow> self = this;
    AcquisitionWorker::Callbacks callbacks;
    callbacks.frameReady = [self] {
        QMetaObject::invokeMethod(self, [self] {
            if (self) self->TakeFrame();
        }, Qt::QueuedConnection);
    };
    callbacks.linkChanged = [self](const LinkStatus& status) {
        QMetaObject::invokeMethod(self, [self, status] {
            if (self) self->ShowLink(status);
        }, Qt::QueuedConnection);
    };
    callbacks.refused = [self](const Refusal& why) {
        QMetaObject::invokeMethod(self, [self, why] {
            if (self) self->statusBar()->showMessage(RefusalText(why), kRefusalShownMs);
        }, Qt::QueuedConnection);
    };
    worker_ = std::make_unique<AcquisitionWorker>(target, std::move(callbacks));
    worker_->SetProcessing(processing_->Options());
    fpsClock_.start();
    framesInSecond_ = 0;
}

void MainWindow::CloseInstrument() {
    worker_.reset();
    linkState_ = LinkState::kConnecting;
}

void MainWindow::SendToInstrument(AcquisitionWorker::Command command) {
    if (worker_) worker_->Post(std::move(command));
}

std::shared_ptr<const ShownFrame> MainWindow::lastFrame() const { return scope_->frame(); }

void MainWindow::TakeFrame() {
    if (!worker_) return;
    std::shared_ptr<const ShownFrame> frame = worker_->frames().Take();
    if (!frame) return;
    scope_->ShowFrame(frame);
    if (fft_->isVisible()) fft_->ShowFrame(frame);
    controls_->ShowSettings(frame->settings);
    measurements_->ShowFrame(*frame);
    processing_->ShowCounts(frame->passFail);
    if (frame->multimeter) multimeter_->ShowReading(frame->multimeter);
    // A dock behind another tab counts as visible: only one on screen is read,
    // as each reading takes the link's time from the scope.
    worker_->SetMultimeterShown(!multimeter_->visibleRegion().isEmpty());
    ++framesShown_;
    ++framesInSecond_;
    const qint64 elapsed = fpsClock_.elapsed();
    if (elapsed >= kFpsWindowMs) {
        shownFps_ = framesInSecond_ * 1000.0 / fpsClock_.restart();
        framesInSecond_ = 0;
    } else if (framesShown_ == framesInSecond_ && elapsed > 0) {
        shownFps_ = framesInSecond_ * 1000.0 / elapsed;  // the first frames, before a whole window
    }
    UpdateStatusLine(*frame);
    emit frameShown();
}

void MainWindow::UpdateStatusLine(const ShownFrame& frame) {
    const double secondsPerDiv = qv::client::SecondsPerDivision(frame.settings.timeIndex);
    scaleLabel_->setText(tr("%1/div   %2Sa/s   %3 fps")
                             .arg(EngText(secondsPerDiv, "s"), EngText(frame.sampleRate, ""))
                             .arg(shownFps_, 0, 'f', 1));
}

void MainWindow::ShowLink(const LinkStatus& status) {
    linkState_ = status.state;
    const QString where = worker_ ? QString::fromStdString(worker_->target().Describe()) : QString();
    if (status.state == LinkState::kConnected) {
        linkLabel_->setText(tr("Connected: %1").arg(where));
    } else {
        linkLabel_->setText(tr("Disconnected: %1 (%2), trying again")
                                .arg(where, RefusalText(status.why)));
    }
    emit linkChanged(status.state);
}

void MainWindow::ChooseInstrument() {
    CloseInstrument();
    linkLabel_->setText(tr("No instrument"));
    InstrumentPicker picker(this);
    if (picker.exec() == QDialog::Accepted && picker.Chosen()) Open(*picker.Chosen());
}

void MainWindow::SaveFrame(const QString& path, FrameFileFormat format) const {
    const auto frame = lastFrame();
    if (!frame) throw std::runtime_error("no frame is shown yet");
    qvscope::SaveFrame(*frame, path.toStdString(), format);
}

bool MainWindow::SavePng(const QString& path) { return grab().save(path, "PNG"); }

void MainWindow::AskSaveFrame(FrameFileFormat format) {
    const bool csv = format == FrameFileFormat::kCsv;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save frame"), csv ? "frame.csv" : "frame.npy",
                                                      csv ? tr("CSV files (*.csv)") : tr("NumPy files (*.npy)"));
    if (path.isEmpty()) return;
    try {
        SaveFrame(path, format);
        statusBar()->showMessage(tr("Saved %1").arg(path), kRefusalShownMs);
    } catch (const std::exception& error) {
        QMessageBox::warning(this, tr("Save frame"), QString::fromStdString(error.what()));
    }
}

void MainWindow::AskSavePng() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save screen"), "qvscope.png", tr("PNG images (*.png)"));
    if (path.isEmpty()) return;
    if (!SavePng(path)) QMessageBox::warning(this, tr("Save screen"), tr("Cannot write %1").arg(path));
}

}  // namespace qvscope
