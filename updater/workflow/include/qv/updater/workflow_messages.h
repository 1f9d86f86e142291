// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Every text the update workflow writes to the log (the steps, the service
// queries and the local-file scan), named once, in English and Chinese (UTF-8).
//
// The texts are kept byte for byte as released, odd spacing, tabs, "! ! !"
// and full-width punctuation included: users and support staff know them by
// sight. Only kFpgaFileTooLarge and kFirmwareFileEmpty are ours (mended
// faults, see steps 5 and 6).
#pragma once

#include "qv/updater/language.h"

namespace qv::updater::messages {

// ---- FindDevice ----
inline constexpr Bilingual kFindDeviceNormal{"Find the device....", " 发现设备...."};
inline constexpr Bilingual kFindDeviceDfu{"Found that the device has entered DFU mode and tried to force update",
                                          " 发现设备已经进入DFU模式尝试强制更新...."};
inline constexpr Bilingual kFindDeviceNone{"the device is connected and the driver is installed properly! ! ! !",
                                           " 未发现设备，请确认设备是否连接以及驱动正常安装！！！！！"};

// ---- Step 0, CheckService ----
inline constexpr Bilingual kLocalFilesNoInternet{
    "Upgrade with pre-downloaded local files! No internet connection required!", "使用预下载的本地文件升级！无需联网！！"};
inline constexpr Bilingual kServerConnected{"Server is connected", "服务器已连接"};
inline constexpr Bilingual kServerConnectionFailed{"Server connection failed", "服务器没有连接"};

// ---- Step 1, ReadVersions ----
inline constexpr Bilingual kGetDeviceVersion{"Get device version..", "获取设备版本..."};
// The word filled into the two version lines below.
inline constexpr Bilingual kVersionWord{"Version", "版本"};
// Filled with the kind ("Auto" / "Normal", the same in both languages), the
// version word and the instrument's ARM version text.
inline constexpr const char* kArmVersionFormat = "type %s Arm%s:%s";
inline constexpr const char* kKindAuto = "Auto";
inline constexpr const char* kKindNormal = "Normal";
// Filled with the version word and the FPGA version.
inline constexpr const char* kFpgaVersionFormat = "FPGA%s:%02d";

// ---- Step 2, FetchUpdates ----
inline constexpr Bilingual kLocalFilesNoDownload{
    "Upgrade with pre - downloaded local files!No need to download files online!!",
    "使用预下载的本地文件升级！无需联网下载文件！！"};

// Service mode. The two extraction lines are "%s\t %s" filled with
// the label and the extracted characters.
inline constexpr const char* kExtractFormat = "%s\t %s";
inline constexpr Bilingual kExtractVersion{"Extract version number", "提取版本号"};
inline constexpr Bilingual kExtractAddress{"Extract download address", "提取下载地址"};
inline constexpr Bilingual kIllegalReply{
    "Illegal network return value, please confirm whether it is possible to connect to the Internet! ! ! ",
    "非法网络返回值请确认是否可联网！！！！！！！！！"};
inline constexpr Bilingual kDownloadArm{"Download Arm.......", "下载Arm......."};
inline constexpr Bilingual kDownloadArmFailed{"Downloading Arm failed! ! ! ..", "下载Arm失败！！！....."};
inline constexpr Bilingual kArmDownloadComplete{"Arm download is complete...", "下载Arm完成....."};
inline constexpr Bilingual kDownloadFpga{"Download FPGA.....", "下载FPGA......."};
inline constexpr Bilingual kDownloadFpgaFailed{"Fpga failed to download! ! ! .....", "下载Fpga失败！！！....."};
inline constexpr Bilingual kFpgaDownloadComplete{"Download Fpga to finish.....", "下载Fpga完成....."};

// ---- Step 3, CheckFiles: ScanLocalFiles ----
inline constexpr Bilingual kScanLocalFiles{"Upgrade with pre - downloaded local files!No internet connection required!!",
                                           "使用预下载的本地文件升级！无需联网！！"};
inline constexpr Bilingual kMultipleDfuFiles{"Find multiple Arm upgrade files *.dfu Make sure there is only one!!!",
                                             "找到多个Arm升级文件 *.dfu 请确保只有一个！！！"};
inline constexpr Bilingual kNoDfuFile{"No Arm upgrade file *.dfu ! !", "无Arm升级文件 *.dfu ！！！"};
inline constexpr Bilingual kBadDfuName{
    "The name of the Dfu file is incorrect. Please name it with the version number! !",
    "Dfu 文件名字不对请用版本号命名！！！"};
inline constexpr Bilingual kMultipleBinFiles{"Find multiple FPGA upgrade files *.bin Make sure there is only one! !",
                                             "找到多个FPGA升级文件 *.bin 请确保只有一个！！！"};
inline constexpr Bilingual kNoBinFile{"\tNo FPGA upgrade file *.bin !!!", "无FPGA升级文件 *.bin ！！！"};
inline constexpr Bilingual kBadBinName{
    "The name of the Bin file is incorrect. Please name it with the version number! ",
    "Bin 文件名字不对请用版本号命名！！！"};
// Each match's full path is logged as "%s/%s" (folder, file name).
inline constexpr const char* kMatchPathFormat = "%s/%s";

// ---- Step 5, UpgradeArm ----
inline constexpr Bilingual kNoArmUpgradeNeeded{"This device does not require upgrading the Arm", "此设备不需要升级Arm"};
inline constexpr Bilingual kEnterDfuInstruction{
    "**Connect the device to the computer, then turn off the phone, press and hold \"F1\" and then press the power "
    "button to enter the DFU mode. When the right button is lit, immediately release all buttons.",
    "**设备与电脑连接，然后关机，按住\"F1\"然后按开机键进入DFU模式,待右下灯亮立即松开所有按键"};
inline constexpr Bilingual kConfirmConnected{
    "**Please confirm that the device is connected to the computer and follow the instructions to enter Dfu mode.",
    "**请确认设备与电脑连接，遵循指示进入Dfu模式"};
inline constexpr Bilingual kReadyToUpgradeArm{"\tReady to start upgrading Arm, please release all buttons.......",
                                              "准备开始升级Arm请松开所有按键..........."};
inline constexpr Bilingual kStartDownloadingArm{
    "Start downloading the Arm file.Do not shut down or plug in the device!!!!",
    "开始下载Arm文件请勿关机或者拔插设备！！！！！！！！！！！"};
inline constexpr Bilingual kArmUpgradeSucceeded{">>Upgrade Arm successfully! ! ! ! !", ">>>>>升级Arm成功！！！！！！"};
inline constexpr Bilingual kArmUpgradeFailed{">>>>>Upgrade Arm failed! !", ">>>>>升级Arm失败！！！！！！"};

// ---- Step 6, UpgradeFpga ----
inline constexpr Bilingual kNoFpgaUpgradeNeeded{"This device does not require upgrading the FPGA", "此设备不需要升级FPGA"};
// Filled with the system's text for the failure (the same in both languages).
inline constexpr const char* kCannotOpenFileFormat = "Can not open file: %s";
// Ours: a .bin file longer than the 20-bit length field of dsoUpdateFPGA can
// describe (0xFFFFF bytes) would be sent truncated; the run halts instead.
// Filled with the file's path.
inline constexpr Bilingual kFpgaFileTooLarge{"FPGA file too large: %s", "FPGA文件过大：%s"};
// Ours: an empty .dfu or .bin file would be sent as nothing and reported as a
// success while the instrument keeps its old firmware; the run halts instead.
// Filled with the file's path.
inline constexpr Bilingual kFirmwareFileEmpty{"Firmware file is empty: %s", "固件文件为空：%s"};
inline constexpr Bilingual kStartUpgradingFpga{
    "Start upgrading the FPGA. It takes about 30S. Do not plug or unplug the device during the process.",
    "开始升级FPGA.大约需要30S.过程中请勿插拔设备........"};
inline constexpr Bilingual kFpgaUpgradeSucceeded{"Upgrade FPGA successfully.......", "升级FPGA成功................"};
inline constexpr Bilingual kFpgaUpgradeFailed{"Upgrade FPGA failed.....", "升级FPGA失败................."};

// ---- Step 7, Finish ----
inline constexpr Bilingual kUpgradeCompleted{
    "\t>> >> >> >> >> >> >Upgrade completed << << << << << << << << << << << ",
    ">>>>>>>>>>>>>升级完成<<<<<<<<<<<<<<<<<<<<"};

}  // namespace qv::updater::messages
