// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "auto_update_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "../driver_help.h"
#include "device_type_dialog.h"
#include "dialog_controls.h"
#include "dialog_workflow_view.h"
#include "elided_label.h"
#include "qv/updater/language.h"
#include "window_icon.h"

namespace qv::updater {
namespace {

// The texts the language buttons switch, in the order they are set. The
// caption, the group boxes and the language buttons themselves keep theirs.
struct ControlTexts {
    int id;
    Bilingual text;
};
constexpr ControlTexts kLanguageTable[] = {
    {CAutoUpdateDlg::kBatchMode, {"Batch mode", "批量自动模式"}},
    {CAutoUpdateDlg::kStart, {"Start", "开始"}},
    {CAutoUpdateDlg::kLocalFiles, {"local files", "使用本地文件"}},
    {CAutoUpdateDlg::kForceArm, {"Force update Arm", "强制更新Arm"}},
    {CAutoUpdateDlg::kForceFpga, {"Force update FPGA", "强制更新FPGA"}},
    {CAutoUpdateDlg::kStop, {"Stop", "停止"}},
    {CAutoUpdateDlg::kDfuDriver, {"DFU driver", "安装DFU驱动"}},
    {CAutoUpdateDlg::kRescue, {"Rescue", "拯救模式"}},
    {CAutoUpdateDlg::kReadMeStart, {"In most cases, Just click \"Start\" directly", "普通用户直接点击\"开始\"即可,需要联网"}},
    {CAutoUpdateDlg::kReadMeBatch,
     {"\tThe automatic mode is suitable for a large number ", "自动模式适合大量设备，点击开始后程序会自动工作"}},
    {CAutoUpdateDlg::kReadMeLocalFiles,
     {"using a local file if the computer is not convenient for networking, download the file and copy it to the "
      "program root directory.note!File name must be an all - digit version number",
      "使用本地文件意义在于如果电脑不方便联网可以到网上下载好文件然后复制到程序根目录。注意！文件名必须为全数字的版本号"}},
    {CAutoUpdateDlg::kReadMeDriver,
     {"Arm upgrade requires Dfu driver, if the computer is not installed, click >>",
      "Arm升级需Dfu驱动,如没有安装过，请点击>>"}},
};

// When the driver rule could not be installed from here, the user is given
// the command to run; %1 is that command.
constexpr Bilingual kInstallDriverByHand{
    "The DFU driver could not be installed automatically.\n"
    "Please run this command in a terminal, then reconnect the device:\n\n%1",
    "无法自动安装DFU驱动。\n请在终端中运行下面的命令，然后重新连接设备：\n\n%1"};

// The dialog is laid out for a 9-point Song face; where that is missing a
// CJK face that Linux distributions ship takes its place, so that the Chinese
// texts are drawn with glyphs of one design.
QFont DialogFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback")});
    font.setPointSize(9);
    return font;
}

QLabel* MakeStaticText(const char* text, bool wraps, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wraps);
    return label;
}

}  // namespace

CAutoUpdateDlg::CAutoUpdateDlg(const WindowContext& context, QWidget* parent)
    : QDialog(parent),
      shell_(context.shell),
      installDirectory_(context.installDirectory),
      view_(std::make_unique<DialogWorkflowView>(*this, context.options.echoLog ? stdout : nullptr))
{
    setWindowTitle(QStringLiteral("LyraAutoUpdate"));
    setFont(DialogFont());
    const DialogBaseUnits base = BaseUnitsOf(font());

    // Built in the order of the dialog's template: it is also the tab order,
    // and later controls lie above the group boxes they sit in.
    log_ = new QListWidget(this);
    PlaceControl(log_, kLogList, {7, 128, 440, 161}, base);
    log_->setSelectionMode(QAbstractItemView::SingleSelection);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Entries are one line high, as in a plain list box; it also spares the
    // list from measuring every entry again each time one is added, which
    // made long batch sessions ever slower.
    log_->setUniformItemSizes(true);

    start_ = new QPushButton(QStringLiteral("开始"), this);
    PlaceControl(start_, kStart, {120, 17, 50, 31}, base);

    PlaceControl(new QGroupBox(QStringLiteral("Option"), this), 0, {7, 7, 104, 116}, base);
    const auto addCheckBox = [this, base](const char* text, int id, DialogRect rect) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        PlaceControl(box, id, rect, base);
        return box;
    };
    batchMode_ = addCheckBox("批量自动模式", kBatchMode, {13, 21, 80, 10});
    localFiles_ = addCheckBox("使用离线的本地文件", kLocalFiles, {13, 41, 88, 10});
    forceArm_ = addCheckBox("强制升级Arm", kForceArm, {13, 61, 80, 10});
    forceFpga_ = addCheckBox("强制升级FPGA", kForceFpga, {13, 81, 80, 10});

    stop_ = new QPushButton(QStringLiteral("结束"), this);
    PlaceControl(stop_, kStop, {119, 88, 50, 31}, base);
    stop_->hide();

    PlaceControl(new QGroupBox(QStringLiteral("ReadMe"), this), 0, {179, 7, 268, 110}, base);
    PlaceControl(new ElidedLabel(QStringLiteral("自动模式适合大量设备，点击开始后程序会自动工作"), this), kReadMeBatch,
                 {189, 35, 252, 10}, base);
    PlaceControl(MakeStaticText("使用本地文件意义在于如果电脑不方便联网可以到网上下载好文件然后复制到程序根目录。"
                                "注意！文件名必须为全数字的版本号",
                                true, this),
                 kReadMeLocalFiles, {189, 47, 252, 29}, base);
    // Too narrow for its English text: better an ellipsis than a cut letter.
    PlaceControl(new ElidedLabel(QStringLiteral("Arm升级需要Dfu驱动,如果电脑没有安装过，请点击>>"), this), kReadMeDriver,
                 {189, 87, 195, 8}, base);
    auto* dfuDriver = new QPushButton(QStringLiteral("Dfu驱动安装"), this);
    PlaceControl(dfuDriver, kDfuDriver, {388, 83, 50, 14}, base);
    PlaceControl(MakeStaticText("普通用户直接点击\"开始\"即可,需要联网", false, this), kReadMeStart,
                 {189, 21, 258, 8}, base);
    rescue_ = addCheckBox("拯救模式", kRescue, {13, 101, 80, 10});

    english_ = new QRadioButton(QStringLiteral("English"), this);
    PlaceControl(english_, kEnglish, {123, 51, 44, 10}, base);
    chinese_ = new QRadioButton(QStringLiteral("中文"), this);
    PlaceControl(chinese_, kChinese, {123, 69, 32, 10}, base);

    setFixedSize(HorizontalPixels(454, base), VerticalPixels(296, base));
    setWindowIcon(MakeWindowIcon());

    const UpdaterOptions& options = context.options;
    g_language.store(options.language);
    (options.language == Language::Chinese ? chinese_ : english_)->setChecked(true);
    ApplyLanguage();

    batchMode_->setChecked(options.batchMode);
    localFiles_->setChecked(options.localFiles);
    forceArm_->setChecked(options.forceArm);
    forceFpga_->setChecked(options.forceFpga);
    MirrorOptions();
    for (QCheckBox* box : {batchMode_, localFiles_, forceArm_, forceFpga_})
        connect(box, &QCheckBox::toggled, this, &CAutoUpdateDlg::MirrorOptions);

    connect(rescue_, &QCheckBox::clicked, this, &CAutoUpdateDlg::OnRescue);
    connect(start_, &QPushButton::clicked, this, &CAutoUpdateDlg::OnStart);
    connect(stop_, &QPushButton::clicked, this, &CAutoUpdateDlg::OnStop);
    connect(dfuDriver, &QPushButton::clicked, this, &CAutoUpdateDlg::InstallDfuDriver);
    connect(english_, &QRadioButton::clicked, this, &CAutoUpdateDlg::OnEnglish);
    connect(chinese_, &QRadioButton::clicked, this, &CAutoUpdateDlg::OnChinese);

    // Last, so that nothing of the workflow can run before the window is
    // complete; the worker waits for Start.
    worker_ = std::make_unique<UpdateWorker>(
        WorkflowDeps{*view_, context.instrument, context.service, context.dfu, context.clock}, context.settings);
}

CAutoUpdateDlg::~CAutoUpdateDlg()
{
    if (!EndWorker()) {
        // A step is still running and holds a reference to the view: the
        // worker's destructor lets its thread go, and the view is left to
        // it. The program never gets here (it exits first).
        (void)view_.release();
    }
}

void CAutoUpdateDlg::AppendLog(const QString& line)
{
    log_->addItem(line);
    const int last = log_->count() - 1;
    log_->setCurrentRow(last);
    log_->scrollToItem(log_->item(last));
}

void CAutoUpdateDlg::EnableOptions(bool enabled)
{
    for (QCheckBox* box : {forceArm_, forceFpga_, batchMode_, localFiles_, rescue_})
        box->setEnabled(enabled);
}

void CAutoUpdateDlg::EnableStart(bool enabled)
{
    start_->setEnabled(enabled);
}

void CAutoUpdateDlg::ApplyLanguage()
{
    const Language language = CurrentLanguage();
    for (const ControlTexts& entry : kLanguageTable)
        SetControlText(FindControl(this, entry.id), QString::fromUtf8(entry.text.In(language)));
}

DeviceTypeAnswer CAutoUpdateDlg::AskDeviceType()
{
    CDeviceTypeDlg question(this);
    if (question.exec() != QDialog::Accepted)
        return DeviceTypeAnswer::NotAnswered;
    return question.deviceType() == CDeviceTypeDlg::kDeviceTypeB ? DeviceTypeAnswer::DeviceB
                                                                  : DeviceTypeAnswer::DeviceA;
}

bool CAutoUpdateDlg::EndWorker()
{
    if (!workerEnded_) {
        // First the view, so that a worker waiting for the device-type answer
        // is released and nothing more reaches the widgets.
        view_->Detach();
        workerEnded_ = worker_->End();
    }
    return *workerEnded_;
}

WorkflowView& CAutoUpdateDlg::view()
{
    return *view_;
}

UpdateWorker& CAutoUpdateDlg::worker()
{
    return *worker_;
}

void CAutoUpdateDlg::OnRescue(bool checked)
{
    if (checked)
        OpenRescueHelp(shell_, installDirectory_, CurrentLanguage());
}

void CAutoUpdateDlg::OnStart()
{
    start_->setEnabled(false);
    EnableOptions(false);
    stop_->setVisible(batchMode_->isChecked());
    worker_->Start();
}

void CAutoUpdateDlg::OnStop()
{
    worker_->Stop();
}

void CAutoUpdateDlg::InstallDfuDriver()
{
    const DriverInstallResult result = InstallLinuxDfuDriver(shell_, installDirectory_);
    if (result.started)
        return;
    QMessageBox box(QMessageBox::Information, windowTitle(),
                    QString::fromUtf8(kInstallDriverByHand.Now()).arg(QString::fromStdString(result.manualCommand)),
                    QMessageBox::Ok, this);
    // The command is there to be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void CAutoUpdateDlg::OnEnglish()
{
    if (CurrentLanguage() == Language::English)
        return;
    g_language.store(Language::English);
    ApplyLanguage();
    chinese_->setChecked(false);
    update();
}

void CAutoUpdateDlg::OnChinese()
{
    if (CurrentLanguage() == Language::Chinese)
        return;
    g_language.store(Language::Chinese);
    ApplyLanguage();
    english_->setChecked(false);
    update();
}

void CAutoUpdateDlg::MirrorOptions()
{
    view_->MirrorOptions(OptionBoxes{batchMode_->isChecked(), localFiles_->isChecked(), forceArm_->isChecked(),
                                     forceFpga_->isChecked()});
}

}  // namespace qv::updater
