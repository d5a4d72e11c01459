// Registration of the script extension ".qlr" for the user: a shared-mime-info
// type and a desktop file that opens scripts with the program, installed and
// made the default with xdg-mime (Debian package xdg-utils). The outcome is
// what xdg-mime reports, read back after the change.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr char kScriptMimeType[] = "application/x-quillor-script";
inline constexpr char kScriptDesktopFile[] = "quillor-script.desktop";

struct TRegistrationResult {
    bool Registered = false;
    // "Registered .qlr extension", or why it was not.
    QString Message;
};

// program: the full path of the executable that opens the scripts.
TRegistrationResult RegisterScriptExtension(const QString& program);

// The program the desktop opens files of the first of these types with
// (xdg-mime's default desktop file, its Exec program), empty when none.
QString DefaultProgramFor(const QStringList& mimeTypes);

// The Exec value of a desktop file that runs program on one file: the path
// quoted and escaped as desktop files require, then "%f".
QString DesktopExecLine(const QString& program);
