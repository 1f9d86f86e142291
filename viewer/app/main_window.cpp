// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>

#include "connection_controller.h"
#include "fft_view.h"
#include "generator_controller.h"
#include "generator_panel.h"
#include "help_menu.h"
#include "instrument_session.h"
#include "measurement_controller.h"
#include "measurement_panel.h"
#include "multimeter_controller.h"
#include "multimeter_panel.h"
#include "processing_controller.h"
#include "processing_controls.h"
#include "save_controller.h"
#include "scope_controls.h"
#include "scope_dock_controller.h"
#include "scope_view.h"
#include "screen_controller.h"
#include "shortcuts.h"
#include "scrolling_panel.h"
#include "status_line_controller.h"
#include "step_controller.h"

namespace qvscope {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), session_(new InstrumentSession(this)) {
    setWindowTitle("qvscope");
    setWindowIcon(QIcon(":/qvscope.svg"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    scope_ = new ScopeView(splitter);
    fft_ = new FftView(splitter);
    fft_->hide();
    splitter->addWidget(scope_);
    splitter->addWidget(fft_);
    setCentralWidget(splitter);
    BuildControllers();
    BuildMenus();
    connect(session_, &InstrumentSession::frameShown, this, &MainWindow::frameShown);
    connect(session_, &InstrumentSession::linkChanged, this,
            [this](const LinkStatus& status) { emit linkChanged(status.state); });
    settings_.RestoreWindow(*this);
    processingController_->SetOptions(settings_.Processing());
    generator_->SetFields(settings_.Generator(generator_->Fields()));
}

MainWindow::~MainWindow() { session_->Close(); }

// Each dock's panel with its controller; the order of the controllers is the
// order each frame reaches them.
void MainWindow::BuildControllers() {
    auto* controls = new ScopeControls(this);
    auto* processing = new ProcessingControls(this);
    auto* measurements = new MeasurementPanel(this);
    auto* multimeter = new MultimeterPanel(this);
    generator_ = new GeneratorPanel(this);
    AddDock(tr("Scope"), "scopeDock", controls);
    AddDock(tr("Processing"), "processingDock", processing);
    measurementDock_ = AddDock(tr("Measurements"), "measurementDock", measurements);
    AddDock(tr("Multimeter"), "multimeterDock", multimeter);
    AddDock(tr("Generator"), "generatorDock", generator_);
    LayOutDocks();

    auto* link = new QLabel(this);
    link->setObjectName("linkStatus");
    auto* scales = new QLabel(this);
    scales->setObjectName("scaleStatus");
    statusBar()->addWidget(link, 1);
    statusBar()->addPermanentWidget(scales);

    auto* steps = new StepController(session_, this);
    new ScreenController(session_, scope_, steps, this);
    shortcuts_ = new ScopeShortcuts(this, session_, steps, scope_);
    processingController_ = new ProcessingController(session_, processing, fft_, this);
    new ScopeDockController(session_, controls, this);
    new MeasurementController(session_, measurements, scope_, this);
    new MultimeterController(session_, multimeter, this);
    new GeneratorController(session_, generator_, this);
    status_ = new StatusLineController(session_, statusBar(), link, scales, this);
    save_ = new SaveController(session_, this, status_, this);
    connection_ = new ConnectionController(session_, &settings_, status_, this, this);
}

QDockWidget* MainWindow::AddDock(const QString& title, const QString& name, QWidget* panel) {
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(name);
    dock->setWidget(new ScrollingPanel(panel, dock));
    docks_.push_back(dock);
    return dock;
}

// The scope's dock above, the others tabbed below it with the measurements
// on top.
void MainWindow::LayOutDocks() {
    for (QDockWidget* dock : docks_) removeDockWidget(dock);
    for (QDockWidget* dock : docks_) {
        addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Vertical);
        // After it is placed: a floating dock outside the layout stays floating.
        dock->setFloating(false);
        dock->show();
    }
    for (std::size_t i = 2; i < docks_.size(); ++i) tabifyDockWidget(docks_[i - 1], docks_[i]);
    measurementDock_->raise();
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open instrument..."), connection_, &ConnectionController::Choose);
    file->addSeparator();
    file->addAction(tr("Save frame as &CSV..."), save_, [this] { save_->AskSaveFrame(FrameFileFormat::kCsv); });
    file->addAction(tr("Save frame as &NPY..."), save_, [this] { save_->AskSaveFrame(FrameFileFormat::kNpy); });
    file->addAction(tr("Save screen as &PNG..."), save_, &SaveController::AskSavePng);
    file->addSeparator();
    file->addAction(tr("&Quit"), this, &QWidget::close);
    BuildViewMenu();
    BuildLanguageMenu();
    BuildHelpMenu(menuBar(), this, shortcuts_->actions());
}

void MainWindow::BuildViewMenu() {
    QMenu* view = menuBar()->addMenu(tr("&View"));
    for (QDockWidget* dock : docks_) view->addAction(dock->toggleViewAction());
    view->addSeparator();
    QAction* restore = view->addAction(tr("&Restore default layout"), this, &MainWindow::LayOutDocks);
    restore->setObjectName("restoreLayout");
}

void MainWindow::BuildLanguageMenu() {
    QMenu* language = menuBar()->addMenu(tr("&Language"));
    auto* group = new QActionGroup(this);
    const QString chosen = settings_.Language();
    for (const auto& [code, name] : {std::pair{QString("system"), tr("System language")},
                                     std::pair{QString("en"), QString("English")},
                                     std::pair{QString("zh_CN"), QString::fromUtf8("中文")}}) {
        QAction* action = language->addAction(name, this, [this, code] {
            settings_.SetLanguage(code);
            status_->ShowLanguageChosen();
        });
        action->setCheckable(true);
        action->setChecked(code == chosen);
        group->addAction(action);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    settings_.SaveWindow(*this);
    settings_.SetProcessing(processingController_->Options());
    settings_.SetGenerator(generator_->Fields());
    session_->Close();
    event->accept();
}

void MainWindow::Open(const InstrumentTarget& target) { connection_->Open(target); }

void MainWindow::CloseInstrument() { connection_->Close(); }

std::optional<InstrumentTarget> MainWindow::RememberedTarget() const { return connection_->Remembered(); }

std::shared_ptr<const ShownFrame> MainWindow::lastFrame() const { return session_->lastFrame(); }

LinkState MainWindow::linkState() const { return session_->linkState(); }

std::uint64_t MainWindow::framesShown() const { return session_->framesShown(); }

std::uint64_t MainWindow::framesRead() const { return session_->framesRead(); }

double MainWindow::shownFramesPerSecond() const { return session_->framesPerSecond(); }

void MainWindow::SetProcessing(const ProcessingOptions& options) { processingController_->SetOptions(options); }

ProcessingOptions MainWindow::processing() const { return processingController_->Options(); }

void MainWindow::SaveFrame(const QString& path, FrameFileFormat format) const { save_->SaveFrame(path, format); }

bool MainWindow::SavePng(const QString& path) { return save_->SavePng(path); }

}  // namespace qvscope
