// The main window's link editors: one window per linked file, kept per
// deck, saved before every validation when they hold changes.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

class TDeck;
class TDeckScript;
class TfrmMain;
class TLinkEditorWindow;
struct TLinkEditorHost;

// The main window's actions, range boxes, dialogs and log for an editor of
// the current deck's file.
TLinkEditorHost MainLinkEditorHost(TfrmMain& main, const QString& file);

// Shows the editor of the file for the current deck, made and loaded on
// first use: a workbook (.xlsx, .xlsm, .ods, .xls) in the sheet editor,
// any other file in the text editor. Null when the deck has none.
TLinkEditorWindow* OpenLinkEditor(TfrmMain& main, const QString& file, QChar separator,
                                  const QStringList& fieldNames, const QString& sheet = QString());

// The current deck's copies of linked files, kept (in the temporary folder)
// before the first change so that discarding the script's changes puts the
// files back: backUp makes them, and the log names each new copy.
void BackUpLinkedFiles(TfrmMain& main, const std::function<void(TDeck& deck)>& backUp);
void BackUpLinkedFile(TfrmMain& main, const QString& file);

// Saves the deck's editors that hold unsaved changes.
void SaveLinkEditors(const TDeck* deck);

// The file opened by the desktop's program for its type.
bool OpenWithAssociatedProgram(const QString& file);
