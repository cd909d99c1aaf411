// Names that the program and its installer's actions share: the window the installer asks to
// close, the registry places the program writes and the uninstaller clears. One copy of each, so
// the two can never drift apart.
#pragma once

namespace names {

// The program's file and its title (the application's and the main window's caption).
inline constexpr wchar_t kProgramFile[] = L"TizmoVorneo.exe";
inline constexpr wchar_t kTitle[] = L"Tizmo Vorneo";
// The window class of the program's top-level windows.
inline constexpr wchar_t kFormClass[] = L"TizmoForm";
// The class of each running instance's window for orders from other processes (message-only): a
// second start finds the instances by it.
inline constexpr wchar_t kOrdersClass[] = L"TizmoOrdenes";
// Held while a start with an order looks for an instance and, finding none, becomes one: starts
// at the same moment make one instance, and the others hand it their orders.
inline constexpr wchar_t kStartMutex[] = L"Local\\TizmoVorneo.Arranque";

// The program's own key under HKEY_CURRENT_USER: the remembered schedule's values, and below it
// the installer's own key.
inline constexpr wchar_t kSettingsKey[] = L"Software\\Tizmo Vorneo";
inline constexpr wchar_t kDesdeValue[] = L"Desde";
inline constexpr wchar_t kHastaValue[] = L"Hasta";
inline constexpr wchar_t kHabilitadoValue[] = L"Habilitado";
// The schedule's days, a bit mask: bit 0 Monday … bit 6 Sunday; missing means every day.
inline constexpr wchar_t kDiasValue[] = L"Dias";
// The hotkey that switches the program on and off: the hotkey control's value (virtual key in
// the low byte, HOTKEYF_* modifiers in the next), 0 for none.
inline constexpr wchar_t kAtajoValue[] = L"Atajo";
// 1 while the user allows sleep with the session locked.
inline constexpr wchar_t kSuspenderBloqueadaValue[] = L"SuspenderBloqueada";
// REG_MULTI_SZ: the programs' file names whose running keeps the program active.
inline constexpr wchar_t kProgramasValue[] = L"Programas";
inline constexpr wchar_t kInstallerKey[] = L"Software\\Tizmo Vorneo\\Installer";
// Set by an upgrade's new version while it replaces the old one, so that the old one's uninstall
// leaves the user's settings; volatile, so that one a failed installation left is gone at the next
// start of Windows.
inline constexpr wchar_t kUpgradeMarkKey[] = L"Software\\Tizmo Vorneo\\Installer\\Upgrading";

// The switch that starts the program in the notification area: what the Run value's data ends
// with, and what the command line reads.
inline constexpr wchar_t kTraySwitch[] = L"/bandeja";

// Start at sign-in: this value under HKEY_CURRENT_USER's Run key.
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValue[] = L"Tizmo Vorneo";

}  // namespace names
