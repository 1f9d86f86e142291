// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "python_bool_references.h"

namespace qv::decode::detail {
namespace {

// libsigrokdecode releases the interpreter's lock once it has started, so
// this thread takes it like any other.
class HeldInterpreter {
public:
    HeldInterpreter() : state_(PyGILState_Ensure()) {}
    ~HeldInterpreter() { PyGILState_Release(state_); }
    HeldInterpreter(const HeldInterpreter&) = delete;
    HeldInterpreter& operator=(const HeldInterpreter&) = delete;

private:
    PyGILState_STATE state_;
};

void GiveBack(PyObject* object, std::ptrdiff_t before) {
    for (std::ptrdiff_t count = Py_REFCNT(object); count < before; ++count) Py_INCREF(object);
}

}  // namespace

PythonBoolReferences::PythonBoolReferences() {
    HeldInterpreter held;
    trueCount_ = Py_REFCNT(Py_True);
    falseCount_ = Py_REFCNT(Py_False);
}

void PythonBoolReferences::Restore() const {
    HeldInterpreter held;
    GiveBack(Py_True, trueCount_);
    GiveBack(Py_False, falseCount_);
}

}  // namespace qv::decode::detail
