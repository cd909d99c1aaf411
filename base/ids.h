// Every message, timer and hotkey id the program gives out, in one place, so that no two parts
// share one by chance. Each part receives its messages in a window of its own; the ids differ all
// the same, so that a message that reaches the wrong window is never taken for another.
#pragma once

#include <windows.h>

namespace ids {

// Messages between the program's own windows, from WM_APP up (below it, the system's and the
// controls' own).
inline constexpr UINT kEyeLightsMessage = WM_APP + 1;     // worker → its mailbox
inline constexpr UINT kWorkerEndedMessage = WM_APP + 2;   // worker → its mailbox
inline constexpr UINT kTrayMessage = WM_APP + 3;          // the shell → the icon's window
inline constexpr UINT kKeyPressMessage = WM_APP + 4;      // worker → its mailbox
inline constexpr UINT kProcessEndedMessage = WM_APP + 5;  // a process watch → the executor
// Another process (/estado) → an instance's window for orders: whether it is active. Sent across
// processes, so its number is a promise between versions of the program.
inline constexpr UINT kStateQueryMessage = WM_APP + 6;

// Timers (SetTimer with a window). The widget layer numbers the timers of each of its windows
// from kFirstWidgetTimer up; the program's own timers, on windows of their own, from
// kFirstProgramTimer.
inline constexpr UINT_PTR kFirstWidgetTimer = 1;
inline constexpr UINT_PTR kFirstProgramTimer = 0x700;
inline constexpr UINT_PTR kTrayAddTimer = kFirstProgramTimer;  // adds the icon after the paint
inline constexpr UINT_PTR kStateClockTimer =
    kFirstProgramTimer + 1;  // the state's look, each second
// While a watched program runs in none of its processes: a look for it every few seconds.
inline constexpr UINT_PTR kProgramLookTimer = kFirstProgramTimer + 2;   // /mientras's program
inline constexpr UINT_PTR kProgramsLookTimer = kFirstProgramTimer + 3;  // the listed programs

// Hotkeys (RegisterHotKey with a window): an application's own are 0x0000 to 0xBFFF.
inline constexpr int kToggleHotkey = 1;  // the user's combination that switches the program

}  // namespace ids
