// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

#include "window/device_type_dialog.h"
#include "window/dialog_controls.h"
#include "window/os_choice_dialog.h"

namespace qv::updater {
namespace {

// Every control lies inside the dialog, whatever the font resolves to.
void ExpectControlsInside(const QDialog& dialog)
{
    const QRect client(QPoint(0, 0), dialog.size());
    // Direct children only, because geometry() is relative to the parent and nested widgets have
    // another origin.
    for (const QWidget* control : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(client.contains(control->geometry())) << control->objectName().toStdString();
}

TEST(DeviceTypeDialog, OpensWithDeviceACheckedAndOnlyAnOkButton)
{
    CDeviceTypeDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    // The answer is valid before any click: 2 goes with device A, which is checked from the start,
    // and 1 with device B.
    EXPECT_EQ(dialog.deviceType(), 2);
    EXPECT_TRUE(FindControl<QRadioButton>(&dialog, CDeviceTypeDlg::kDeviceA)->isChecked());
    EXPECT_FALSE(FindControl<QRadioButton>(&dialog, CDeviceTypeDlg::kDeviceB)->isChecked());
    // Controls are looked up by number: 1 is the OK button, and 2 would be Cancel, as in the other
    // dialog.
    auto* ok = FindControl<QPushButton>(&dialog, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(FindControl(&dialog, 2), nullptr);  // no Cancel
    EXPECT_EQ(dialog.font().pointSize(), 10);
    ExpectControlsInside(dialog);
}

TEST(DeviceTypeDialog, TheLastClickedDeviceIsTheAnswer)
{
    struct Case {
        std::vector<int> clicks;
        int expected;
    };
    // The first row accepts the preset answer without a click; the third goes to B and back to A,
    // so 1 has to become 2 again.
    const Case cases[] = {
        {{}, 2},
        {{CDeviceTypeDlg::kDeviceB}, 1},
        {{CDeviceTypeDlg::kDeviceB, CDeviceTypeDlg::kDeviceA}, 2},
        {{CDeviceTypeDlg::kDeviceA, CDeviceTypeDlg::kDeviceB}, 1},
    };
    for (const Case& c : cases) {
        CDeviceTypeDlg dialog;
        for (const int id : c.clicks)
            FindControl<QRadioButton>(&dialog, id)->click();
        // The dialog is never run with exec(): clicking OK sets the result directly, and it can be
        // read at once.
        FindControl<QPushButton>(&dialog, 1)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.deviceType(), c.expected) << c.clicks.size() << " clicks";
    }
}

TEST(OsChoiceDialog, OpensWithNothingChosen)
{
    COSChoiceDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    // -1 stands for no choice yet and lies outside the choices 0 to 2.
    EXPECT_EQ(dialog.choice(), -1);
    const struct {
        int id;
        const char* text;
    } systems[] = {{1010, "Win7"}, {1011, "Win8"}, {1012, "win10"}};
    for (const auto& system : systems) {
        auto* button = FindControl<QRadioButton>(&dialog, system.id);
        ASSERT_NE(button, nullptr) << system.id;
        EXPECT_EQ(button->text(), QString::fromLatin1(system.text));
        EXPECT_FALSE(button->isChecked()) << system.id;
    }
    EXPECT_TRUE(FindControl<QPushButton>(&dialog, 1)->isDefault());
    EXPECT_EQ(FindControl<QPushButton>(&dialog, 2)->text(), QStringLiteral("Cancel"));
    ExpectControlsInside(dialog);
}

TEST(OsChoiceDialog, EachSystemGivesItsChoiceAndCancelKeepsIt)
{
    struct Case {
        int id;
        int choice;
    };
    // The choices count from 0 in the order of the buttons.
    const Case cases[] = {{1010, 0}, {1011, 1}, {1012, 2}};
    for (const Case& c : cases) {
        COSChoiceDlg accepted;
        FindControl<QRadioButton>(&accepted, c.id)->click();
        FindControl<QPushButton>(&accepted, 1)->click();
        EXPECT_EQ(accepted.result(), QDialog::Accepted);
        EXPECT_EQ(accepted.choice(), c.choice) << c.id;

        // A new dialog, so that the choice cannot be left over from the accepted one.
        COSChoiceDlg cancelled;
        FindControl<QRadioButton>(&cancelled, c.id)->click();
        FindControl<QPushButton>(&cancelled, 2)->click();
        EXPECT_EQ(cancelled.result(), QDialog::Rejected);
        // Cancel does not set the choice back to -1. Callers therefore have to look at result() to
        // tell a cancelled dialog from an accepted one.
        EXPECT_EQ(cancelled.choice(), c.choice) << c.id;
    }
    // Compares the characters; EXPECT_EQ on C strings would compare the pointers.
    EXPECT_STREQ(kSelectOperatingSystem.english, "Please select an operating system");
    EXPECT_STREQ(kSelectOperatingSystem.chinese, "请选择操作系统");
}

}  // namespace
}  // namespace qv::updater
