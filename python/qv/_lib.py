# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
"""Loading of the two shared libraries and the prototypes of their exports.

Only the public C ABI is used: every prototype here is written from the two
public headers. The libraries are looked up, in this order, in the folders of
``QV_LIBRARY_PATH`` (separated like ``PATH``), in the folder the package was
installed beside (``<dir>/python/qv`` finds ``<dir>/libQVHardDll.so``) and
finally through the system's loader search (where the Debian package puts them).
"""

from __future__ import annotations

import ctypes
import os
import threading
from ctypes import (
    POINTER,
    Structure,
    c_char_p,
    c_double,
    c_float,
    c_int16,
    c_int32,
    c_uint8,
    c_uint16,
    c_uint32,
    c_void_p,
)
from pathlib import Path
from typing import Callable, Optional

from .constants import ERROR_TEXT_SIZE
from .errors import LibraryNotFoundError

HARD_NAME = "libQVHardDll.so"
SOFT_NAME = "libQVSoftDll.so"
# The libraries' SONAME ends in the project's major version.
SONAME_VERSION = 0


def candidate_paths(name: str) -> list[str]:
    """Where ``name`` is looked for, first match wins."""
    found: list[str] = []
    for folder in os.environ.get("QV_LIBRARY_PATH", "").split(os.pathsep):
        if folder:
            found.append(str(Path(folder) / name))
    # Installed layout: <dir>/python/qv/_lib.py beside <dir>/lib*.so.
    found.append(str(Path(__file__).resolve().parent.parent.parent / name))
    # The system's loader: the development link, then the SONAME link that a
    # runtime-only install of the libraries has.
    found.append(name)
    found.append(f"{name}.{SONAME_VERSION}")
    return found


def _load(name: str) -> ctypes.CDLL:
    tried = []
    for path in candidate_paths(name):
        if os.sep in path and not os.path.exists(path):
            tried.append(f"{path}: no such file")
            continue
        try:
            return ctypes.CDLL(path)
        except OSError as error:
            tried.append(f"{path}: {error}")
    raise LibraryNotFoundError(f"cannot load {name} (set QV_LIBRARY_PATH to its folder); tried " + "; ".join(tried))


class CaptureControl(Structure):
    """The acquisition settings record of the waveform-processing library (28 bytes)."""

    _fields_ = [
        ("channelMask", c_uint16),
        ("timeBase", c_uint16),
        ("triggerSource", c_uint16),
        ("triggerPosPercent", c_uint16),
        ("triggerLevel", c_uint16),
        ("triggerSlope", c_int16),
        ("reserved1", c_uint32),
        ("recordLength", c_uint32),
        ("reserved2", c_uint32),
        ("positionOnly", c_int16),
    ]


class QVRect(Structure):
    _fields_ = [("left", c_int32), ("top", c_int32), ("right", c_int32), ("bottom", c_int32)]


class QVPoint(Structure):
    _fields_ = [("x", c_int32), ("y", c_int32)]


MessageBoxHandler = ctypes.CFUNCTYPE(None, c_char_p, c_char_p, c_void_p)
LogHandler = ctypes.CFUNCTYPE(None, c_char_p, c_void_p)

P_U8 = POINTER(c_uint8)
P_U16 = POINTER(c_uint16)
P_I16 = POINTER(c_int16)
P_I32 = POINTER(c_int32)
P_F32 = POINTER(c_float)
P_F64 = POINTER(c_double)
P_CTL = POINTER(CaptureControl)

# name: (result, argument types)
_HARD = {
    "dsoQVDeviceConnect": (c_int16, [c_uint16]),
    "dsoQVConnectType": (c_int16, [c_uint16, c_uint16, c_uint16]),
    "dsoQVSetNetinfo": (c_int16, [c_uint16, c_uint32, c_uint16]),
    "dsoGetDevPath": (c_int32, [c_uint16, c_char_p]),
    "QVSetMessageBoxHandler": (None, [MessageBoxHandler, c_void_p]),
    "QVGetLastError": (c_int32, [c_uint16, c_char_p, c_uint32]),
    "QVSetLogHandler": (None, [LogHandler, c_void_p]),
    "dsoQVReadAllSet": (c_int16, [c_uint16, P_U8, c_uint16]),
    "dsoInitHard": (c_int16, [c_uint16]),
    "dsoWorkType": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoGetSTMID": (c_int16, [c_uint16, c_char_p]),
    "dsoDeviceName": (c_int16, [c_uint16, c_char_p, c_uint32]),
    "dsoIsAutomotive": (c_int16, [c_uint16]),
    "dsoDeviceSN": (c_int16, [c_uint16, c_char_p, c_uint32]),
    "dsoGetArmVersion": (c_int32, [c_uint16, c_char_p]),
    "dsoFactorySetup": (c_int16, [c_uint16]),
    "dsoGetFPGAVersion": (c_int16, [c_uint16, P_I16]),
    "dsoWriteBanner": (c_int16, [c_uint16, c_int16, c_char_p]),
    "dsoClearBuffer": (c_int16, [c_uint16]),
    "dsoUpdateFPGA": (c_int16, [c_uint16, P_U8, c_uint32]),
    "dsoSetDMMType": (c_int32, [c_uint16, c_uint16]),
    "dsoGetDMMData": (c_int32, [c_uint16, P_F64, P_I16, P_I16]),
    "ddsSDKWaveType": (c_int16, [c_uint16, c_int16, c_uint16]),
    "ddsSDKFre": (c_uint32, [c_uint16, c_uint32, c_uint16]),
    "ddsSDKAmp": (c_int16, [c_uint16, c_int16, c_uint16]),
    "ddsSDKOffset": (c_int16, [c_uint16, c_int16, c_uint16]),
    "ddsSDKSquareDuty": (c_int16, [c_uint16, c_int16, c_uint16]),
    "ddsSDKRampDuty": (c_int16, [c_uint16, c_int16, c_uint16]),
    "ddsSDKTrapDuty": (c_int32, [c_uint16, c_int16, c_int16, c_int16, c_uint16]),
    "ddsSDKSetOnOff": (c_int16, [c_uint16, c_int16, c_uint16]),
    "ddsSDKExist": (c_int16, [c_uint16]),
    "ddsSDKSetOptions": (c_int32, [c_uint16, c_uint32]),
    "ddsSDKDownload": (c_int16, [c_uint16, c_uint16, P_F32]),
    "dsoQVSetCHOnOff": (c_int16, [c_uint16, c_int16, c_uint16, c_uint16]),
    "dsoQVSetCHCouple": (c_int16, [c_uint16, c_int16, c_uint16, c_uint16]),
    "dsoQVSetCHProbe": (c_int16, [c_uint16, c_int16, c_uint16, c_uint16]),
    "dsoQVSetCHBWLimit": (c_int16, [c_uint16, c_int16, c_uint16, c_uint16]),
    "dsoQVSetCHVolt": (c_int16, [c_uint16, c_int16, c_uint16, c_uint16]),
    "dsoQVSetCHPos": (c_uint16, [c_uint16, c_int16, c_uint16, c_uint16]),
    "dsoQVSetTriggerVPos": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoQVSetTriggerHPos": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoQVSetTriggerSource": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoQVSetTriggerSlope": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoQVSetTriggerSweep": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoQVSetYTFormat": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoQVSetTimeDiv": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoQVSetRunStop": (c_int16, [c_uint16, c_int16, c_uint16]),
    "dsoQVScopeAutoSet": (c_int16, [c_uint16]),
    "dsoQVScopeZeroCali": (c_int16, [c_uint16]),
    "dsoQVSetMeasureItem": (c_uint32, [c_uint16, c_int16, c_uint32]),
    "dsoQVGetMeasureResult": (c_double, [c_uint16, c_uint16, c_uint32]),
    "dsoQVGetGetMeasure": (None, [c_uint16, P_F64]),
    "dsoQVGetSourceData": (c_int16, [c_uint16, P_I16, P_I16, c_uint32]),
    "dsoQVGetRealData": (c_int16, [c_uint16, P_F32, P_F32, c_uint32]),
    "dsoGetSampleRate": (c_double, [c_uint16]),
}

_SOFT = {
    "dsoSFGetInsertNum": (c_double, [c_uint16, c_uint16, c_uint16]),
    "dsoSFCalSinSheet": (c_int16, [c_double, P_F64]),
    "dsoSFInsertDataStep": (c_int16, [P_U16, P_U16, c_double, P_CTL]),
    "dsoSFInsertDataLine": (c_int16, [P_U16, P_U16, c_double, P_CTL]),
    "dsoSFInsertDataSin": (c_int16, [P_U16, P_U16, P_CTL, c_double, P_F64]),
    "dsoSFProcessInsertData": (None, [P_U16, P_U16, P_CTL, c_uint16, c_uint32, P_F64, c_uint32]),
    "dsoSFFindTrigger": (c_int32, [P_U16, P_U16, P_CTL, c_double]),
    "dsoSFFindTriggerShake": (c_int32, [P_U16, P_CTL]),
    "dsoSFFindTriggerCopy": (c_int16, [P_U16, P_U16, P_CTL, c_int32]),
    "dsoGetSoftTriggerPos": (None, [c_uint32, c_uint32, P_I32, c_uint32]),
    "dsoGetSoftTriggerPosNew": (None, [P_CTL, P_I32, c_uint32]),
    "dsoSFInsert": (c_int16, [P_U16, P_U16, P_CTL, c_uint16, c_uint16, P_I32]),
    "dsoSFProcessALTData": (c_int16, [P_U16, P_U16, P_U16, c_uint32, c_uint16, c_uint16]),
    "dsoSFProcessALTData4CH": (c_int16, [P_U16, P_U16, P_U16, P_U16, P_U16, c_uint32, c_uint16, c_uint32]),
    "QVGetTracePoint": (QVPoint, [QVRect, c_int32, c_uint32, c_int16, c_uint16]),
    "QVGetTracePointIndex": (c_int32, [QVRect, QVPoint, c_uint32, c_uint32, c_uint16]),
    "QVPosConvertToScale": (c_int32, [c_int32, c_int32]),
    "dsoSFGetSampleRate": (c_uint32, [c_uint16, c_uint32, c_uint16, c_uint16]),
    "dsoSFGetFFTSa": (c_double, [c_double]),
    "dsoSFGetMiniScopeFFTSa": (c_double, [c_uint16, c_uint16, c_uint16]),
    "dsoSFMathOperate": (c_int16, [c_uint16, P_I16, P_I16, P_I16, c_uint32]),
    "dsoSFChooseData": (c_int16, [P_U16, c_uint32, c_uint32, P_U16, c_uint32]),
    "dsoSFGetFFTSrcData": (c_int16, [P_U16, c_uint32, P_U16]),
    "dsoSFCalPassFailData": (c_int16, [P_I16, c_uint32, P_I16, c_float, c_float]),
    "dsoSFPassFail": (c_int16, [P_I16, P_I16, c_uint32]),
    "dsoAdjustSquareWave": (c_uint32, [P_U16, c_uint32]),
}

_lock = threading.Lock()
_loaded: dict[str, ctypes.CDLL] = {}


def _declare(library: ctypes.CDLL, table: dict) -> ctypes.CDLL:
    for name, (result, arguments) in table.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


def _get(name: str, table: dict) -> ctypes.CDLL:
    with _lock:
        if name not in _loaded:
            _loaded[name] = _declare(_load(name), table)
        return _loaded[name]


def hard() -> ctypes.CDLL:
    """The hardware library, loaded on first use."""
    return _get(HARD_NAME, _HARD)


def soft() -> ctypes.CDLL:
    """The waveform-processing library, loaded on first use."""
    return _get(SOFT_NAME, _SOFT)


def library_path(library: ctypes.CDLL) -> Optional[str]:
    """The file a loaded library came from (as the loader reports it)."""
    return getattr(library, "_name", None)


_handler_keepalive: list[Callable] = []


def set_message_handler(handler: Optional[Callable[[str, str], None]]) -> None:
    """Routes the hardware library's message boxes to ``handler(text, caption)``.

    ``None`` restores the library's default (a line on standard error). The
    handler runs on the thread of the call that shows the message.
    """
    library = hard()
    if handler is None:
        library.QVSetMessageBoxHandler(MessageBoxHandler(), None)
        _handler_keepalive.clear()
        return

    def trampoline(text: bytes, caption: bytes, _context: int) -> None:
        try:
            handler((text or b"").decode("utf-8", "replace"), (caption or b"").decode("utf-8", "replace"))
        except Exception:  # an exception must not unwind through the C caller
            pass

    callback = MessageBoxHandler(trampoline)
    library.QVSetMessageBoxHandler(callback, None)
    # The library keeps the pointer: the callback object must outlive it.
    _handler_keepalive[:] = [callback]


def last_error(slot: int) -> tuple[int, str]:
    """How the latest export on ``slot`` ended: its status code and reason line.

    Valid on the thread that made that call, until the next export on the slot.
    """
    buffer = ctypes.create_string_buffer(ERROR_TEXT_SIZE)
    status = hard().QVGetLastError(slot, buffer, ERROR_TEXT_SIZE)
    return int(status), buffer.value.decode("utf-8", "replace")


_log_keepalive: list[Callable] = []


def set_log_handler(handler: Optional[Callable[[str], None]]) -> None:
    """Routes every diagnostic line of the hardware library to ``handler(line)``.

    ``line`` comes without its final newline. ``None`` restores the default
    (standard error when QV_DEBUG is 1). The handler runs on the thread whose
    call writes the line, one line at a time, and must not call the library.
    """
    library = hard()
    if handler is None:
        library.QVSetLogHandler(LogHandler(), None)
        _log_keepalive.clear()
        return

    def trampoline(line: bytes, _context: int) -> None:
        try:
            handler((line or b"").decode("utf-8", "replace").rstrip("\n"))
        except Exception:  # an exception must not unwind through the C caller
            pass

    callback = LogHandler(trampoline)
    library.QVSetLogHandler(callback, None)
    # The old callback may still be running on another thread until the call
    # above returns; only then is it released.
    _log_keepalive[:] = [callback]
