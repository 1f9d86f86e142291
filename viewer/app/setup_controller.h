// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Saves and loads the whole setup (setup_file.h): the scope's settings from
// the instrument's read-back, and each part of the window through the
// functions it was given. The scope's section is sent through the session
// as the controls' changes are, once the instrument's settings are read;
// a refusal shows on the status line as any other. It belongs to the window
// and outlives the rebuilds of a change of language, so a setup given on the
// command line is applied whenever the instrument comes.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "scope_setup.h"

class QMainWindow;

namespace qvscope {

class InstrumentSession;
struct ShownFrame;

// One part of the window in a setup, under `name`.
struct SetupPart {
    QString name;
    std::function<QJsonObject()> save;
    std::function<void(const QJsonObject&)> load;
};

// The part of a controller with SaveSetup/LoadSetup; `controller` is the
// window's member, read at each call, so the part follows the controller
// a rebuild puts in its place.
template <typename Controller>
SetupPart ControllerPart(const QString& name, Controller* const& controller) {
    return SetupPart{name, [&controller] { return controller->SaveSetup(); },
                     [&controller](const QJsonObject& section) { controller->LoadSetup(section); }};
}

class SetupController : public QObject {
    Q_OBJECT
public:
    SetupController(InstrumentSession* session, QMainWindow* window, std::vector<SetupPart> parts,
                    QObject* parent = nullptr);

    // Why the file was not written; empty when it was.
    QString Save(const QString& path) const;
    // Why the file was refused; empty when it was taken: the window's parts
    // have it at once, the instrument once its settings are read.
    QString Load(const QString& path);
    // Whether a loaded setup's scope settings still wait for the instrument
    // or for its read-back.
    bool applying() const { return pendingScope_.has_value() || waitingFor_ != 0; }

    void AskSave();
    void AskLoad();

signals:
    // The instrument has read back every setting of the last setup loaded.
    void applied();

private:
    void ApplyScope();
    void TakeFrame(const std::shared_ptr<const ShownFrame>& frame);

    InstrumentSession* session_;
    QMainWindow* window_;
    std::vector<SetupPart> parts_;
    std::optional<SavedCodes> pendingScope_;
    SavedCodes sentScope_;          // what the changes waited for were made from
    std::uint64_t waitingFor_ = 0;  // the last change sent, until a frame has read it back
};

}  // namespace qvscope
