// The main window's "Config" and "Info" actions and the start-up version
// check. The setup action fills the dialog from every setting it edits
// (settings module, main window, and six keys read straight from the
// settings file), runs it and, when it was confirmed, stores the values and
// applies them at once.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class TfrmMain;
class TfrmSetup;
class TfrmInfo;

// Connects the actions; called once the window's actions exist.
void WireSetupActions(TfrmMain& window);

// The setup action. run shows the dialog (tests work it instead); without
// it the dialog runs modally.
void RunSetupAction(TfrmMain& window, const std::function<void(TfrmSetup&)>& run = {});
// The value a settings key of the dialog has in the program now.
QVariant SetupSettingValue(TfrmMain& window, const QString& key);

// What the settings change in the window: the Validate and Build buttons,
// every editor (colours, font, tabs, comment mark) and the buttons' text
// size. After the setup dialog, and at start (where the buttons keep the
// system's text size while button_size is at its default).
void ApplySetupToWindow(TfrmMain& window, bool atStart);

// The Info action: the information window, modal unless run shows it.
void RunInfoAction(TfrmMain& window, const std::function<void(TfrmInfo&)>& run = {});

// Once per run, after the command line, when checkver is on: the version
// file fetched in the background; the caption or the question when it is
// there. ask answers the question (tests); without it a message box asks.
void StartVersionCheck(TfrmMain& window, const std::function<bool(const QString&)>& ask = {});
