// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The workflow's log texts, written down a second time, independently of
// workflow_messages.h, so that the tests compare against the texts users know
// and not against the code's own constants.
#pragma once

#include <string>

namespace qv::updater::test {

namespace en {
// FindDevice logs exactly one of the next three texts per search. FormatLogLine puts the time and
// two spaces in front, so at 9:05:03 the line reads "09:05:03  Find the device....".
inline const std::string kFindNormal = "Find the device....";
// Logged only after none of the 32 slots connected and the DFU count was above zero; this path
// pauses 1600 ms twice, the normal one once.
inline const std::string kFindDfu = "Found that the device has entered DFU mode and tried to force update";
inline const std::string kFindNone = "the device is connected and the driver is installed properly! ! ! !";
inline const std::string kLocalNoInternet = "Upgrade with pre-downloaded local files! No internet connection required!";
inline const std::string kServerConnected = "Server is connected";
// A failed probe does not halt: step 0 stays current and runs again, so this line can repeat.
inline const std::string kServerFailed = "Server connection failed";
inline const std::string kGetVersion = "Get device version..";
inline const std::string kLocalNoDownload = "Upgrade with pre - downloaded local files!No need to download files online!!";
// Also logged when the versions are equal: 105 on the instrument against 105 available is no
// upgrade unless forceArm is set.
inline const std::string kNoArmNeeded = "This device does not require upgrading the Arm";
// Adjacent literals join with nothing between them, so the space after "power" must stay. The wait
// loop repeats the text every round, even if the instrument disappears meanwhile.
inline const std::string kInstruction =
    "**Connect the device to the computer, then turn off the phone, press and hold \"F1\" and then press the power "
    "button to enter the DFU mode. When the right button is lit, immediately release all buttons.";
// Chosen when the step's first search finds nothing, and kept if the instrument later appears in
// normal mode.
inline const std::string kConfirm =
    "**Please confirm that the device is connected to the computer and follow the instructions to enter Dfu mode.";
inline const std::string kReady = "\tReady to start upgrading Arm, please release all buttons.......";
inline const std::string kStartArm = "Start downloading the Arm file.Do not shut down or plug in the device!!!!";
inline const std::string kArmOk = ">>Upgrade Arm successfully! ! ! ! !";
// LeaveDfuMode follows either result; after this one step 5 runs again from its file check.
inline const std::string kArmFailed = ">>>>>Upgrade Arm failed! !";
inline const std::string kNoFpgaNeeded = "This device does not require upgrading the FPGA";
// Comes after the file was read and found non-empty; a missing, oversized or empty file halts
// before it.
inline const std::string kStartFpga =
    "Start upgrading the FPGA. It takes about 30S. Do not plug or unplug the device during the process.";
inline const std::string kFpgaOk = "Upgrade FPGA successfully.......";
inline const std::string kFpgaFailed = "Upgrade FPGA failed.....";
// The trailing space belongs to the text. In batch mode without a stop request the next round
// starts at step 1, so no server line comes between two of these.
inline const std::string kCompleted = "\t>> >> >> >> >> >> >Upgrade completed << << << << << << << << << << << ";
// Only the leading part of a line: Format adds the version text. A full fetch logs it twice, ARM
// first, then FPGA.
inline const std::string kExtractVersion = "Extract version number\t ";
inline const std::string kExtractAddress = "Extract download address\t ";
// The cleaned reply is logged just before this, as an empty text when the query returned no body.
inline const std::string kIllegal =
    "Illegal network return value, please confirm whether it is possible to connect to the Internet! ! ! ";
inline const std::string kDownloadArm = "Download Arm.......";
// Halts the workflow, so no FPGA download line follows in that run.
inline const std::string kDownloadArmFailed = "Downloading Arm failed! ! ! ..";
inline const std::string kArmDownloaded = "Arm download is complete...";
inline const std::string kDownloadFpga = "Download FPGA.....";
inline const std::string kDownloadFpgaFailed = "Fpga failed to download! ! ! .....";
inline const std::string kFpgaDownloaded = "Download Fpga to finish.....";
inline const std::string kScan = "Upgrade with pre - downloaded local files!No internet connection required!!";
inline const std::string kMultipleDfu = "Find multiple Arm upgrade files *.dfu Make sure there is only one!!!";
inline const std::string kNoDfu = "No Arm upgrade file *.dfu ! !";
// Later steps rebuild the name from the integer version, as in "2019010101.dfu".
inline const std::string kBadDfu = "The name of the Dfu file is incorrect. Please name it with the version number! !";
inline const std::string kMultipleBin = "Find multiple FPGA upgrade files *.bin Make sure there is only one! !";
inline const std::string kNoBin = "\tNo FPGA upgrade file *.bin !!!";
inline const std::string kBadBin = "The name of the Bin file is incorrect. Please name it with the version number! ";
}  // namespace en

namespace zh {
// The three search texts start with a space here, unlike their English forms.
inline const std::string kFindNormal = " 发现设备....";
inline const std::string kFindDfu = " 发现设备已经进入DFU模式尝试强制更新....";
inline const std::string kFindNone = " 未发现设备，请确认设备是否连接以及驱动正常安装！！！！！";
inline const std::string kLocalNoInternet = "使用预下载的本地文件升级！无需联网！！";
inline const std::string kServerConnected = "服务器已连接";
inline const std::string kServerFailed = "服务器没有连接";
inline const std::string kGetVersion = "获取设备版本...";
inline const std::string kLocalNoDownload = "使用预下载的本地文件升级！无需联网下载文件！！";
inline const std::string kNoArmNeeded = "此设备不需要升级Arm";
// Picked once per wait, so switching the language during it does not change the repeated line.
inline const std::string kInstruction = "**设备与电脑连接，然后关机，按住\"F1\"然后按开机键进入DFU模式,待右下灯亮立即松开所有按键";
inline const std::string kConfirm = "**请确认设备与电脑连接，遵循指示进入Dfu模式";
// No leading tab, unlike the English text.
inline const std::string kReady = "准备开始升级Arm请松开所有按键...........";
inline const std::string kStartArm = "开始下载Arm文件请勿关机或者拔插设备！！！！！！！！！！！";
inline const std::string kArmOk = ">>>>>升级Arm成功！！！！！！";
inline const std::string kArmFailed = ">>>>>升级Arm失败！！！！！！";
inline const std::string kNoFpgaNeeded = "此设备不需要升级FPGA";
inline const std::string kStartFpga = "开始升级FPGA.大约需要30S.过程中请勿插拔设备........";
inline const std::string kFpgaOk = "升级FPGA成功................";
inline const std::string kFpgaFailed = "升级FPGA失败.................";
inline const std::string kCompleted = ">>>>>>>>>>>>>升级完成<<<<<<<<<<<<<<<<<<<<";
inline const std::string kExtractVersion = "提取版本号\t ";
inline const std::string kExtractAddress = "提取下载地址\t ";
inline const std::string kIllegal = "非法网络返回值请确认是否可联网！！！！！！！！！";
inline const std::string kDownloadArm = "下载Arm.......";
inline const std::string kDownloadArmFailed = "下载Arm失败！！！.....";
inline const std::string kArmDownloaded = "下载Arm完成.....";
inline const std::string kDownloadFpga = "下载FPGA.......";
inline const std::string kDownloadFpgaFailed = "下载Fpga失败！！！.....";
inline const std::string kFpgaDownloaded = "下载Fpga完成.....";
// Identical to kLocalNoInternet, while the English pair differs, so matching by text alone cannot
// tell the two apart.
inline const std::string kScan = "使用预下载的本地文件升级！无需联网！！";
inline const std::string kMultipleDfu = "找到多个Arm升级文件 *.dfu 请确保只有一个！！！";
inline const std::string kNoDfu = "无Arm升级文件 *.dfu ！！！";
inline const std::string kBadDfu = "Dfu 文件名字不对请用版本号命名！！！";
inline const std::string kMultipleBin = "找到多个FPGA升级文件 *.bin 请确保只有一个！！！";
inline const std::string kNoBin = "无FPGA升级文件 *.bin ！！！";
inline const std::string kBadBin = "Bin 文件名字不对请用版本号命名！！！";
}  // namespace zh

}  // namespace qv::updater::test
