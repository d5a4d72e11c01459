// The settings module: the settings of section "main" (read at start, all
// written back at exit), the run-time switches of the command line and the
// dialogs, the directive lookup, the deck-level directive names and the
// command-line overrides of labels and sections. One instance serves the
// whole program (DMBase()); build workers only read it.
#pragma once

#include "shell/TCardStoreSettings.h"
#include "shell/TMainSettings.h"

#include <QString>
#include <QStringList>

class TDMBase {
public:
    // Every setting at its default; nothing is read yet.
    TDMBase() = default;

    // At start: reads section "main" and sets the run-time switches.
    void DataModuleCreate();
    // At exit: writes the settings back, also under /NOINISAVE (the main
    // window's own keys only without it). True when the file was written.
    bool DataModuleDestroy(QString* error = nullptr) const;

    TMainSettings Main;

    // Run-time switches, never stored.
    bool NotWine = true;
    QString InstanceId;                // /ID=: a child process and its log file
    bool VersionCheckPending = true;
    bool BuildAfterValidate = false;
    bool Ie11Enabled = true;           // nothing to enable on this platform
    bool Ie11Asked = false;
    bool PdfCancelDialog = true;       // cleared by /NOPDFDIAG
    bool NoIniSave = false;            // /NOINISAVE

    bool BaseRangeOn() const { return Main.BaseRangeOn; }
    void SetCardCount(int value) { Main.CardCount = value; }
    void SetBuildAfterValidate(bool flag) { BuildAfterValidate = flag; }
    void SetIe11Asked(bool flag) { Ie11Asked = flag; }
    // A child process of a build over several processes leaves the main
    // window's settings alone.
    void SetInstanceId(const QString& id);

    // Read from the settings file at each call, never kept.
    static bool UseTemp();
    static bool DpiLow();
    static int DefaultHtmlEngine();
    // The visual editor's options as the VISUAL line carries them (section
    // "form_vis"): the letters H V G P S X Y of the switches that are on,
    // ", ", the horizontal and ", ", the vertical grid step
    // (shell/VisualOptions.h).
    static QString VisualOptionsText();
    // A VISUAL line's options written to "form_vis".
    static void ApplyVisualOptions(const QString& parameters);
    // The card store's keys (dbtype, dbrebuild, dbpath) as the settings file
    // gives them now, with this module's /ID=: what a deck made now keeps
    // its cards by.
    TCardStoreSettings CardStoreSettings() const;

    // The directive id 1..192 of a name, 0 when it is none.
    int CommandId(const QString& name) const;
    const QStringList& DeckCommands() const;
    bool IsDeckCommand(const QString& name) const;

    // "/[name]=value": the name kept whole and upper-cased; others ignored.
    void AddLabelOverride(const QString& text, const QString& value);
    const QStringList& LabelOverrideNames() const { return m_labelNames; }
    const QStringList& LabelOverrideValues() const { return m_labelValues; }

    // "/(name)=value": name and value upper-cased; a repeated name takes the
    // new value.
    void AddSectionOverride(const QString& text, const QString& value);
    bool HasSectionOverride(const QString& name) const;
    bool SectionOverrideOn(const QString& name) const;
    const QStringList& SectionOverrideNames() const { return m_sectionNames; }
    const QStringList& SectionOverrideValues() const { return m_sectionValues; }

    // The filter of the script dialogs ("text|pattern|..." pairs) and the
    // extension a script name without one gets; def_ext is read at each call.
    static QString ScriptFilter(bool withZip);
    static QString DefaultScriptExt();
    static QString AllFilesFilter();

private:
    QStringList m_labelNames;
    QStringList m_labelValues;
    QStringList m_sectionNames;
    QStringList m_sectionValues;
};

// The program's settings module; one with every default until the program
// installs its own (the caller keeps ownership; nullptr goes back).
TDMBase& DMBase();
void SetDMBase(TDMBase* module);
