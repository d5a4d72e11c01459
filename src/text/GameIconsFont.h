// Installing the game-icons font on the user's request: the archive fetched
// from an https address (a setting), its font and preview page taken by
// name (no path of the archive is used), the font kept only when it loads
// as a font, and the icon list "gameicons.txt" built from the preview page.
// A failed or oversized download leaves nothing behind.
#pragma once

#include <QString>
#include <QStringList>

// One line of the icon list: HTMLKEY=,(name),"&#xCODE;",gameicons
QString GameIconListLine(const QString& name, const QString& hexCode);

// The icon list's lines from the preview page: each line holding
// <input class="point" gives the code (after value="&amp;#x up to ";"),
// the line before it, holding <input class="class", the name (after
// value=".icon- up to "_" or, without one, the closing double quote); in
// page order.
QStringList GameIconListFromPreview(const QString& page);

struct TIconFontFetch {
    QString Url;
    QString Folder;                          // where the font and the list go
    qint64 MaxArchiveBytes = 64 * 1024 * 1024;
    qint64 MaxEntryBytes = 32 * 1024 * 1024; // the font and the page each
    bool HttpsOnly = true;                   // tests serve plain http locally
};

// The archive's name in the folder; it stays there after an installation.
inline constexpr char kGameIconsArchive[] = "game-icons-net-font.zip";

struct TIconFontResult {
    bool Installed = false;
    QString FontFile;  // full path of the installed font
    QString Family;    // the family the font loaded as
    int IconCount = 0;
    QString Error;     // why it failed
};

// Downloads, checks and installs the font and the icon list; the font stays
// loaded for this run. On failure nothing of it is left in the folder.
TIconFontResult InstallGameIconsFont(const TIconFontFetch& fetch);
