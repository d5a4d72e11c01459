// The program's version and the start-up check for a newer one: the version
// file (first line: the newest version number) is downloaded from the
// address of the setting version_url into "Quillor.ver" of the program's
// writable folder and compared with this version number by number.
#pragma once

#include <QString>

inline constexpr char kProgramVersion[] = "1.29.1";

// "Quillor - Ver. 1.29.1", the main window's and the information window's caption.
QString ProgramCaption();

// Compares two version texts part by part (parts split at "."): the leading
// digits of a part as a number (so 1.10 follows 1.9), then the rest of the
// part as text without regard to case; a missing part counts as 0.
// Negative when a sorts before b, 0 when equal, positive after.
int CompareVersions(const QString& a, const QString& b);

struct TVersionCheckResult {
    enum class TKind {
        NoCheck,      // no address set
        Unreachable,  // download failed or the file has no first line
        UpToDate,
        Newer,
    };
    TKind Kind = TKind::NoCheck;
    QString Latest; // the first line of the file, trimmed
    QString Error;  // why it was unreachable
};

// The address of the version file (setting version_url, read at each call;
// empty: no check) and of the product's web site (setting site_url).
QString VersionFileUrl();
QString ProductSiteUrl();

// Downloads url into file and compares its first line with the program's
// version. Blocks while curl runs: call it off the main thread.
TVersionCheckResult CheckVersion(const QString& url, const QString& file);

// The caption after a check that changes it: "Quillor - Ver. 1.29.1 (unable
// to contact website)" or "(this version is up-to-date)"; empty otherwise.
QString VersionCheckCaption(const TVersionCheckResult& result);
// "A new version is available (" + latest + "), do you want to go to the site?"
QString NewVersionQuestion(const QString& latest);
