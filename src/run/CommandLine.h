// The program's command line: the script, the output switches queued in
// their order, the values that shape the run and the overrides of labels
// and sections. An argument is a switch only when it names a known switch
// (in any case, with "/"; HIDE also with "-"); any other argument that names
// an existing file is the script (the last one wins); the rest is ignored.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TDMBase;

// The queued actions, in the order of their values.
enum class TCommandAction {
    None, Print, Exec, CreateBmp, CreateJpg, CreatePdf, CreatePdfA, CreatePng, CreateGif, CreateTif,
    CreateTifCmyk, CreateGifA, Canvas, ExportTts
};

struct TCommandOverride {
    QString Name;  // with its brackets or parentheses, as written
    QString Value;
};

struct TCommandLine {
    std::vector<TCommandAction> Actions;
    QString ScriptFile;      // full path; empty: none
    bool OutputGiven = false;
    QString OutputFolder;    // with a trailing "/"; empty: none
    QString OutputFileName;  // the file part of /OUTPUT=
    QString NameLabel;
    QString PngTransparency;
    QString Range;
    int Dpi = 0;             // 0: the deck's own
    double Oversample = 1.0;
    QString TtsFile;
    bool Batch = false;      // an action switch was given
    bool Cycle = false;
    bool List = false;
    bool AutoMono = false;
    bool AutoColor = false;
    bool AutoInv = false;
    int ListFormat = 255;    // the script list's output: 0 BMP .. 7 PDF/A, 8 print, 255 none
    bool Hide = false;
    bool NoPdfDialog = false;
    bool NoIniSave = false;
    bool IdGiven = false;
    QString InstanceId;
    std::vector<TCommandOverride> LabelOverrides;
    std::vector<TCommandOverride> SectionOverrides;
    // One message per switch whose value does not read (a range that is no
    // card range, a DPI that is no whole number of 0 or more, an
    // oversampling that is no positive number, a save file named with a
    // character a file name loses): the run does not go on.
    QStringList Errors;
    // Lines for the log: what a switch changed of the value it was given
    // (an output name without the characters a file name loses).
    QStringList Notes;
};

// HIDE, introduced by "/" or "-", in any case.
bool IsHideSwitch(const QString& argument);

// The parameters of the process without the program itself; relative
// names are taken from the current folder.
TCommandLine ParseCommandLine(const QStringList& arguments);

// True when the argument is read as a switch or an override, never as a file.
bool IsCommandSwitch(const QString& argument);

// The switches that set the settings module's run-time state: /NOPDFDIAG,
// /NOINISAVE, /ID= and the overrides.
void ApplyCommandLineSettings(const TCommandLine& line, TDMBase& settings);
