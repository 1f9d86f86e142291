// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "connection_controller.h"
#include "fft_controller.h"
#include "fft_pane.h"
#include "display_controller.h"
#include "display_panel.h"
#include "decode_controller.h"
#include "decode_panel.h"
#include "decode_rows_view.h"
#include "generator_controller.h"
#include "generator_panel.h"
#include "help_menu.h"
#include "history_controller.h"
#include "history_strip.h"
#include "instrument_session.h"
#include "language.h"
#include "measurement_chips.h"
#include "measurement_controller.h"
#include "measurement_panel.h"
#include "multimeter_controller.h"
#include "multimeter_panel.h"
#include "overview_strip.h"
#include "multimeter_recorder.h"
#include "processing_controller.h"
#include "processing_controls.h"
#include "references_controller.h"
#include "references_panel.h"
#include "save_controller.h"
#include "scope_controls.h"
#include "scope_dock_controller.h"
#include "scope_view.h"
#include "screen_controller.h"
#include "screen_notice_controller.h"
#include "shortcuts.h"
#include "scrolling_panel.h"
#include "setup_controller.h"
#include "setup_file.h"
#include "statistics_controller.h"
#include "status_line_controller.h"
#include "step_controller.h"

namespace qvscope {

// Builds the window around a session, a screen and docks that last as long as it does, plus a
// layer of worded parts under parts_ that a language change deletes and builds again. The
// constructor lays out the screen column, builds those parts and places the docks, and only then
// hands the stored settings to the controllers; closeEvent collects them again. RebuildInLanguage
// carries the user's state across by copying or detaching it before the old controllers go. Setup
// files reach the parts through the sections SetupParts lists.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      session_(new InstrumentSession(this)),
      multimeterRecorder_(new MultimeterRecorder(session_, this)),
      setup_(new SetupController(session_, this, SetupParts(), this)) {
    setWindowTitle("qvscope");
    setWindowIcon(QIcon(":/qvscope.svg"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    // The screen with the chips of the chosen measurements under it, then its overview and history
    // strips, each shown only when it has a use.
    auto* screenColumn = new QWidget(splitter);
    auto* column = new QVBoxLayout(screenColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scope_ = new ScopeView(screenColumn);
    chips_ = new MeasurementChips(screenColumn);
    overview_ = new OverviewStrip(screenColumn);
    historyStrip_ = new HistoryStrip(screenColumn);
    // The stretch of 1 gives the screen all the spare height; the rows and strips below it take
    // only what they ask for.
    column->addWidget(scope_, 1);
    decodeRows_ = new DecodeRowsView(scope_, screenColumn);
    column->addWidget(decodeRows_);
    column->addWidget(chips_);
    column->addWidget(overview_);
    column->addWidget(historyStrip_);
    fft_ = new FftPane(splitter);
    fft_->hide();
    splitter->addWidget(screenColumn);
    splitter->addWidget(fft_);
    setCentralWidget(splitter);
    // Needs the screen, strips and FFT pane made above, which the controllers are handed, and must
    // precede LayOutDocks, which works on the docks it creates.
    BuildParts();
    LayOutDocks();
    // Connected here and not in BuildControllers: session_ and setup_ outlive a rebuild, so
    // connecting them on each build would emit the window's signals several times over.
    connect(session_, &InstrumentSession::frameShown, this, &MainWindow::frameShown);
    connect(setup_, &SetupController::applied, this, &MainWindow::setupApplied);
    connect(session_, &InstrumentSession::linkChanged, this,
            [this](const LinkStatus& status) { emit linkChanged(status.state); });
    // After LayOutDocks, so that what was stored is laid over the default arrangement and not the
    // reverse.
    settings_.RestoreWindow(*this);
    // Called again because it sets only the tab bars that exist at the time, and restoring a
    // layout can create new ones.
    LetDockTabsScroll();
    processingController_->SetOptions(settings_.Processing());
    generator_->SetFields(settings_.Generator(generator_->Fields()));
    display_->SetOptions(settings_.Display());
    decode_->SetOptions(settings_.Decode(decode_->Options()));
}

// Closes the session while the controllers still exist, since child objects are deleted only after
// this body has run. After a normal close this is the second call to Close.
MainWindow::~MainWindow() { session_->Close(); }

void MainWindow::BuildParts() {
    // Every controller of a build has this object as parent, directly or not at all through the
    // window, so deleting it removes them in one step while session, screen and docks stay.
    parts_ = new QObject(this);
    // The bars a build replaces go with their labels and menus.
    setStatusBar(new QStatusBar);
    setMenuBar(new QMenuBar);
    BuildControllers();
    // After the controllers, because the menu entries connect to them and the Help menu takes its
    // actions from shortcuts_ and history_.
    BuildMenus();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || rebuildPending_) return;
    // Once for a swap of catalogues (one event as the old goes, one as the
    // new comes), and never inside a menu's own signal.
    rebuildPending_ = true;
    QTimer::singleShot(0, this, &MainWindow::RebuildInLanguage);
}

// Saves state, deletes the old controllers, builds new ones and gives the state back, in that
// order. The old panels belong to the docks and not to parts_, so they survive the delete and can
// still be read until the loop over retired_.
void MainWindow::RebuildInLanguage() {
    rebuildPending_ = false;
    const ProcessingOptions processing = processingController_->Options();
    const StatisticsController::State statistics = statistics_->state();
    const DisplayOptions display = display_->Options();
    const QJsonObject decode = decode_->SaveSetup();
    // Plain pointers to the old panels, kept because BuildParts overwrites generator_ and
    // processing_ with the new ones. They are valid only until retired_ is emptied below.
    GeneratorPanel* earlierGenerator = generator_;
    ProcessingControls* earlierProcessing = processing_;
    // Has to come before parts_ is deleted, as history_ goes with it; the state is then moved, not
    // copied, into the new controller.
    HistoryController::State history = history_->Release();
    delete parts_;
    BuildParts();
    history_->Adopt(std::move(history));
    processingController_->SetOptions(processing);
    statistics_->TakeOver(statistics);
    display_->SetOptions(display);
    processing_->TakeOver(*earlierProcessing);
    generator_->TakeOver(*earlierGenerator);
    decode_->LoadSetup(decode);
    for (QWidget* panel : retired_) delete panel;
    retired_.clear();
    // Last, once the new parts have their state back, so that the link and the frame shown again
    // meet the user's settings and not the defaults.
    session_->Replay();
}

// Each dock's panel with its controller; the order of the controllers is the
// order each frame reaches them.
void MainWindow::BuildControllers() {
    auto* controls = new ScopeControls(this);
    processing_ = new ProcessingControls(this);
    auto* measurements = new MeasurementPanel(this);
    auto* multimeter = new MultimeterPanel(this);
    generator_ = new GeneratorPanel(this);
    // On the first build the order of these PlaceInDock calls becomes the order of docks_, and so
    // of the View menu and the tabs. The scope's has to be first, since LayOutDocks keeps that one
    // out of the tabs.
    PlaceInDock(tr("Scope"), "scopeDock", controls);
    PlaceInDock(tr("Processing"), "processingDock", processing_);
    measurementDock_ = PlaceInDock(tr("Measurements"), "measurementDock", measurements);
    PlaceInDock(tr("Multimeter"), "multimeterDock", multimeter);
    PlaceInDock(tr("Generator"), "generatorDock", generator_);
    auto* referencesPanel = new ReferencesPanel(this);
    PlaceInDock(tr("References"), "referencesDock", referencesPanel);
    auto* display = new DisplayPanel(this);
    PlaceInDock(tr("Display"), "displayDock", display);
    auto* decodePanel = new DecodePanel(this);
    PlaceInDock(tr("Decode"), "decodeDock", decodePanel);

    auto* link = new QLabel(this);
    link->setObjectName("linkStatus");
    auto* scales = new QLabel(this);
    scales->setObjectName("scaleStatus");
    statusBar()->addWidget(link, 1);
    // A permanent widget sits at the right and is not covered by temporary status messages, while
    // the link label takes the remaining width.
    statusBar()->addPermanentWidget(scales);

    // Made first because the screen controller and the shortcuts share this one object.
    auto* steps = new StepController(session_, parts_);
    new ScreenController(session_, scope_, steps, parts_);
    shortcuts_ = new ScopeShortcuts(this, session_, steps, scope_, parts_);
    // Before the processing controller, which is handed it.
    fftController_ = new FftController(session_, fft_, parts_);
    processingController_ = new ProcessingController(session_, processing_, fftController_, parts_);
    display_ = new DisplayController(session_, display, scope_, PersistenceMap::Clock::now, parts_);
    new ScopeDockController(session_, controls, parts_);
    new MeasurementController(session_, measurements, scope_, parts_);
    statistics_ = new StatisticsController(session_, measurements->chipChoice(), chips_, &settings_, parts_);
    multimeter_ = new MultimeterController(session_, multimeterRecorder_, multimeter, parts_);
    new GeneratorController(session_, generator_, parts_);
    new ScreenNoticeController(session_, scope_, parts_);
    decode_ = new DecodeController(session_, decodePanel, decodeRows_, parts_);
    // Until the instrument's settings are read the controls would show placeholders.
    for (QWidget* panel : std::initializer_list<QWidget*>{controls, multimeter, generator_}) {
        // Takes the present state as well as the signal: in a rebuild the settings may have been
        // read long ago, and no change would come to enable the new panel.
        panel->setEnabled(session_->settingsRead());
        connect(session_, &InstrumentSession::settingsReadChanged, panel, &QWidget::setEnabled);
    }
    // Created ahead of the save, references and connection controllers, which all take it as an
    // argument.
    status_ = new StatusLineController(session_, statusBar(), link, scales, parts_);
    save_ = new SaveController(session_, this, status_, parts_);
    references_ = new ReferencesController(session_, referencesPanel, scope_, &settings_, status_, this, parts_);
    // Passed as a function because references_ is made after statistics_; it looks the member up
    // each time it is called.
    statistics_->SetReferences([this] { return references_->Measured(); });
    // The signal below tells only of later changes, so the present references are shown once here.
    overview_->ShowReferences(scope_->display().references);
    // overview_ outlives a rebuild but the sender does not, and the connection ends with the
    // sender, so rebuilds do not pile up connections.
    connect(references_, &ReferencesController::referenceChanged, overview_,
            [this] { overview_->ShowReferences(scope_->display().references); });
    connect(references_, &ReferencesController::referenceChanged, statistics_, [this](int slot) {
        statistics_->ReferenceChanged(ReferenceSource(slot));
    });
    connection_ = new ConnectionController(session_, &settings_, status_, this, parts_);
    history_ = new HistoryController(session_, scope_, historyStrip_, overview_, &settings_, this, parts_);
}

QDockWidget* MainWindow::PlaceInDock(const QString& title, const QString& name, QWidget* panel) {
    // A rebuild finds the dock by its object name and changes only title and contents, so its
    // place, size and tab stay as the user left them.
    auto* dock = findChild<QDockWidget*>(name, Qt::FindDirectChildrenOnly);
    if (dock == nullptr) {
        dock = new QDockWidget(this);
        // The name must be unique, untranslated and stable: Qt matches docks by it when a saved
        // window state is restored.
        dock->setObjectName(name);
        docks_.push_back(dock);
    }
    dock->setWindowTitle(title);
    // Kept and not deleted here, since RebuildInLanguage still reads state from the old panels. On
    // the first build the dock is empty and nothing is retired.
    if (QWidget* earlier = dock->widget()) retired_.push_back(earlier);
    dock->setWidget(new ScrollingPanel(panel, dock));
    return dock;
}

// The scope's dock above, the others tabbed below it with the measurements
// on top.
void MainWindow::LayOutDocks() {
    // All docks are taken out before any is put back, so no earlier tabbing or area affects the
    // result. Removing a dock also hides it, hence the show() below.
    for (QDockWidget* dock : docks_) removeDockWidget(dock);
    for (QDockWidget* dock : docks_) {
        addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Vertical);
        // After it is placed: a floating dock outside the layout stays floating.
        dock->setFloating(false);
        dock->show();
    }
    // Starts at 2: dock 0 stays alone above, dock 1 is the first tab, and each later dock is
    // tabbed onto the one before it.
    for (std::size_t i = 2; i < docks_.size(); ++i) tabifyDockWidget(docks_[i - 1], docks_[i]);
    measurementDock_->raise();
    LetDockTabsScroll();
    // Once the layout has settled (a size set before would be laid over).
    QTimer::singleShot(0, this, &MainWindow::FitDockWidth);
}

// As wide as the widest panel wants, and as the row of tab titles would up
// to a third of the screen: the rest of the titles scroll.
void MainWindow::FitDockWidth() {
    int width = 0;
    for (QDockWidget* dock : docks_) width = std::max(width, dock->widget()->sizeHint().width());
    int titles = 0;
    for (QTabBar* tabs : findChildren<QTabBar*>()) {
        // A bar inside a QTabWidget belongs to a panel, so its titles say nothing about the width
        // of the docks' own row.
        if (qobject_cast<QTabWidget*>(tabs->parentWidget()) == nullptr) titles = std::max(titles, tabs->sizeHint().width());
    }
    const int third = screen() != nullptr ? screen()->availableGeometry().width() / 3 : width;
    // With panels wanting 360, titles 900 and a screen 1920 wide, a third is 640, so the docks get
    // 640. At 1366 a third is 455, and panels wanting 500 win with 500. The docks share one
    // column, so sizing the first sizes them all.
    resizeDocks({docks_.front()}, {std::max(width, std::min(titles, third))}, Qt::Horizontal);
}

// The tabs of the tabbed docks scroll rather than widen the docks to hold
// every title: at 1366 x 768 the screen keeps its width.
void MainWindow::LetDockTabsScroll() {
    for (QTabBar* tabs : findChildren<QTabBar*>()) {
        if (qobject_cast<QTabWidget*>(tabs->parentWidget()) != nullptr) continue;  // a panel's own tabs
        tabs->setUsesScrollButtons(true);
        // Titles stay whole, as the scroll buttons already give access to those that do not fit.
        tabs->setElideMode(Qt::ElideNone);
    }
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // The controller is the receiver, so the connection ends when a rebuild deletes it, and the
    // new menu connects to its successor.
    file->addAction(tr("&Open instrument..."), connection_, &ConnectionController::Choose);
    file->addSeparator();
    file->addAction(tr("Save frame as &CSV..."), save_, [this] { save_->AskSaveFrame(FrameFileFormat::kCsv); });
    file->addAction(tr("Save frame as &NPY..."), save_, [this] { save_->AskSaveFrame(FrameFileFormat::kNpy); });
    file->addAction(tr("Save screen as &PNG..."), save_, &SaveController::AskSavePng);
    file->addAction(tr("Save frame as &sigrok session..."), references_, &ReferencesController::AskSaveFrameSession)
        ->setObjectName("saveSigrokSession");
    file->addAction(tr("&Load references from sigrok session..."), references_, &ReferencesController::AskLoadReferences)
        ->setObjectName("loadSigrokSession");
    file->addSeparator();
    file->addAction(tr("Save &setup..."), setup_, &SetupController::AskSave)->setObjectName("saveSetup");
    file->addAction(tr("&Load setup..."), setup_, &SetupController::AskLoad)->setObjectName("loadSetup");
    file->addSeparator();
    file->addAction(tr("&Quit"), this, &QWidget::close);
    BuildViewMenu();
    BuildLanguageMenu();
    BuildHelpMenu(menuBar(), this, shortcuts_->actions() + history_->actions());
}

void MainWindow::BuildViewMenu() {
    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The action belongs to the dock, so it survives the old menu bar, and it takes its text from
    // the dock's title, already translated by PlaceInDock.
    for (QDockWidget* dock : docks_) view->addAction(dock->toggleViewAction());
    view->addSeparator();
    history_->AddToViewMenu(view);
    view->addSeparator();
    QAction* restore = view->addAction(tr("&Restore default layout"), this, &MainWindow::LayOutDocks);
    restore->setObjectName("restoreLayout");
}

// Each language by its own name; a choice applies at once.
void MainWindow::BuildLanguageMenu() {
    QMenu* language = menuBar()->addMenu(tr("&Language"));
    // The group is exclusive by default, so choosing one language unchecks the others.
    auto* group = new QActionGroup(language);
    const QString chosen = settings_.Language();
    for (const auto& [code, name] : {std::pair{QString("system"), tr("System language")},
                                     std::pair{QString("en"), QString("English")},
                                     std::pair{QString("zh_CN"), QString::fromUtf8("中文")}}) {
        QAction* action = language->addAction(name, this, [this, code] {
            // Stored as well as applied: the rebuild that follows makes a new menu, which takes
            // its check mark from settings_.
            settings_.SetLanguage(code);
            InstallTranslation(*QCoreApplication::instance(), code);
        });
        action->setObjectName("language_" + code);
        action->setCheckable(true);
        action->setChecked(code == chosen);
        group->addAction(action);
    }
}

// Reads the options from the controllers of the latest build and stores them before closing the
// session. The language is not among them, as it is stored when chosen.
void MainWindow::closeEvent(QCloseEvent* event) {
    settings_.SaveWindow(*this);
    settings_.SetProcessing(processingController_->Options());
    settings_.SetGenerator(generator_->Fields());
    settings_.SetDisplay(display_->Options());
    settings_.SetDecode(decode_->Options());
    session_->Close();
    event->accept();
}

// Uses the connection controller of the moment; a rebuild replaces it, so callers should hold the
// window and not a controller.
void MainWindow::Open(const InstrumentTarget& target) { connection_->Open(target); }

void MainWindow::CloseInstrument() { connection_->Close(); }

std::optional<InstrumentTarget> MainWindow::RememberedTarget() const { return connection_->Remembered(); }

// This and the figures below come from the session, which no rebuild replaces, so they can be
// asked for at any time in the window's life.
std::shared_ptr<const ShownFrame> MainWindow::lastFrame() const { return session_->lastFrame(); }

LinkState MainWindow::linkState() const { return session_->linkState(); }

std::uint64_t MainWindow::framesShown() const { return session_->framesShown(); }

std::uint64_t MainWindow::framesRead() const { return session_->framesRead(); }

double MainWindow::shownFramesPerSecond() const { return session_->framesPerSecond(); }

void MainWindow::SetProcessing(const ProcessingOptions& options) { processingController_->SetOptions(options); }

ProcessingOptions MainWindow::processing() const { return processingController_->Options(); }

void MainWindow::SaveFrame(const QString& path, FrameFileFormat format) const { save_->SaveFrame(path, format); }

bool MainWindow::SavePng(const QString& path) { return save_->SavePng(path); }

QString MainWindow::SaveSetup(const QString& path) const { return setup_->Save(path); }

QString MainWindow::LoadSetup(const QString& path) { return setup_->Load(path); }

// Runs in the constructor's initialiser list, before any controller exists, so none may be
// dereferenced here. The lambdas capture the window and read its members only when a setup is
// saved or loaded, which also lets them find the controllers of the latest rebuild.
std::vector<SetupPart> MainWindow::SetupParts() {
    return {
        {"processing", [this] { return ProcessingSection(processingController_->Options()); },
         [this](const QJsonObject& section) {
             processingController_->SetOptions(ProcessingOf(section, processingController_->Options()));
         }},
        {"generator", [this] { return GeneratorSection(generator_->Fields()); },
         [this](const QJsonObject& section) { generator_->SetFields(GeneratorOf(section, generator_->Fields())); }},
        {"layout", [this] { return LayoutSection(saveState()); },
         [this](const QJsonObject& section) {
             // A section that yields no layout leaves the docks as they are.
             if (const std::optional<QByteArray> state = LayoutOf(section)) restoreState(*state);
         }},
        ControllerPart("multimeter", multimeter_),
        ControllerPart("history", history_),
        ControllerPart("fft", fftController_),
        ControllerPart("statistics", statistics_),
        ControllerPart("references", references_),
        ControllerPart("display", display_),
        ControllerPart("decode", decode_),
    };
}

}  // namespace qvscope
