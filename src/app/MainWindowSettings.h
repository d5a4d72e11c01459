// The main window's own keys of section "main" of the settings file: read
// when the window is created, written back when it is destroyed (unless
// /NOINISAVE was given; the two panel widths are written in any case).
#pragma once

#include <QString>

struct TMainWindowSettings {
    int VbButtons = 0;              // vbbuttons: 0 Validate and Build deck, 1 Validate+Build
    QString SymbolFont = QStringLiteral("Arial");
    int SymbolType = 0;
    bool TestLink = false;
    bool TestLinkDis = false;
    QString EditorRtf;
    QString InkscapeExe;
    bool InkscapeOld = false;
    QString PdfConvertExe;
    QString GscriptCmd = DefaultGhostscriptCommand();
    QString ChromeExe;
    QString ChromeCmd = DefaultChromeCommand();
    bool AutoBuild = false;
    bool Partial = false;
    bool Highlight = false;
    bool ShowHint = true;
    bool ShowPreviewRect = false;
    bool ShowCardHint = true;
    int RunGlobal = 0;
    int LogHeight = 133;
    int PanRightWidth = 217;
    bool ShowPreview = false;
    bool ShowCanvas = false;
    bool LogVisible = false;
    // text, background, active line, structure, error text, error background,
    // strings, numbers, keywords, comments, bracket text and background,
    // gutter text, gutter gradient start and end, copy-to formats
    int Colors[16] = {0, 16777215, 15790320, 16711680, 16777215, 0, 32768, 16711680,
                      255, 16711680, 255, 16777215, 0, 16777215, 15790320, 16711680};
    int FontSize = 10;
    int ButtonSize = 8;
    bool EditorTab = true;
    int SpacesTab = 4;
    bool NewTabNewOpen = false;
    bool LastWork = true;           // last_work: the scripts of the last exit reopened (read only)
    bool AutoComplete = true;
    bool AutoClosing = true;
    bool DataPreview = true;
    bool FontAutoload = true;
    bool PasteModeAlt = false;
    bool RightClickAlt = false;
    bool SaveLinkStates = false;
    bool BeepBuild = false;
    bool JustOne = false;
    bool KeepImageCreate = false;
    bool HintsEnabled = true;
    int CustomPanel = 0;
    int TagPanel = 1;
    int WidMemPreview = 15;
    int WidImgPreview = 15;
    int WidClbPreview = 15;
    QString HintsLog;
    int PanelCustomWidth = 100;
    int PanelTagWidth = 120;

    static QString DefaultGhostscriptCommand();
    static QString DefaultChromeCommand();
};

// Reads every key (each with the field's value as its default). Text
// colour equal to the background colour starts as black on white.
void ReadMainWindowSettings(TMainWindowSettings& settings);
// Hands the outside programs' command templates to the core (after reading
// the settings and after the setup dialog changed them).
void ApplyProgramCommands(const TMainWindowSettings& settings);
// Writes the keys back in one step: all of them with allKeys (no
// /NOINISAVE), otherwise only the two panel widths. testlink and
// testlinkdis only with save_link_states on; vbbuttons never (the setup
// dialog writes it). True when the file was written; otherwise error says why.
bool WriteMainWindowSettings(const TMainWindowSettings& settings, bool allKeys, QString* error = nullptr);
