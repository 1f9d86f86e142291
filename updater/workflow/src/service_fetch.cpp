// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Step 2 in service mode: ask the update service for both
// components' newest version and address, then download both files into the
// program's folder, named by version.
#include <string>

#include "qv/updater/decimal_value.h"
#include "qv/updater/service_reply.h"
#include "qv/updater/update_service.h"
#include "qv/updater/update_workflow.h"
#include "qv/updater/workflow_messages.h"
#include "qv/updater/text_format.h"

namespace qv::updater {

namespace {

// Index into kServiceQueryPaths.
constexpr int kQueryArmNormal = 0;
constexpr int kQueryFpga = 1;
constexpr int kQueryArmAuto = 2;

}  // namespace

bool UpdateWorkflow::FetchFromService() {
    for (const int i : {kArm, kFpga}) {
        const int query = i == kArm ? (deviceKind_ == DeviceKind::Auto ? kQueryArmAuto : kQueryArmNormal) : kQueryFpga;
        std::string body;
        // The result code is not examined: a failed or timed-out query leaves
        // the body empty, which is judged illegal below.
        service_.Get(serviceUrl_ + std::string(kServiceQueryPaths[query]), body);

        const ServiceReply reply = ReadServiceReply(body);
        serviceReplies_[i] = reply.cleaned;
        if (!reply.legal) {
            AppendLog(serviceReplies_[i]);
            serviceReplies_[i].clear();
            AppendLog(messages::kIllegalReply.Now());
            HaltWorkflow();
            return false;
        }

        statusLine_ = Format(messages::kExtractFormat, messages::kExtractVersion.Now(), reply.versionText.c_str());
        firmware_[i].availableVersion = DecimalValue(reply.versionText);
        LogStatusLine();

        statusLine_ = Format(messages::kExtractFormat, messages::kExtractAddress.Now(), reply.downloadUrl.c_str());
        firmware_[i].downloadUrl = reply.downloadUrl;
        LogStatusLine();
    }

    // Download returns false also for answers other than 200 and for
    // addresses that are not http(s): the component's failure, then a halt.
    AppendLog(messages::kDownloadArm.Now());
    if (!service_.Download(firmware_[kArm].downloadUrl, FirmwarePath(firmware_[kArm].availableVersion, ".dfu"))) {
        AppendLog(messages::kDownloadArmFailed.Now());
        HaltWorkflow();
        return false;
    }
    AppendLog(messages::kArmDownloadComplete.Now());
    AppendLog(messages::kDownloadFpga.Now());
    if (!service_.Download(firmware_[kFpga].downloadUrl, FirmwarePath(firmware_[kFpga].availableVersion, ".bin"))) {
        AppendLog(messages::kDownloadFpgaFailed.Now());
        HaltWorkflow();
        return false;
    }
    AppendLog(messages::kFpgaDownloadComplete.Now());
    return true;
}

}  // namespace qv::updater
