// The one font look-up of the program: asks fontconfig whether a font family
// is known and which family it is drawn with. A family is known when
// fontconfig matches it to a font of that family or of one of the families
// its configuration binds firmly to it (the metric-compatible stand-ins:
// Arial is drawn with Liberation Sans); a family that only falls back to the
// default font is unknown. Answers are cached, since the validation asks for
// every line; the cache is shared between threads.
#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

class FontResolver {
public:
    struct TResolution {
        bool Known = false;
        QString Family; // the family fontconfig draws the name with
    };

    // The program's resolver.
    static FontResolver& Instance();

    // The name is compared without case and without surrounding blanks.
    TResolution Resolve(const QString& family);
    bool IsKnown(const QString& family) { return Resolve(family).Known; }
    // Forgets the answers, after the program added or removed fonts (the
    // fonts it adds join fontconfig's application fonts).
    void ClearCache();
    // For caches of measures made with the fonts of their time: true when
    // the program's fonts changed since the generation the cache holds,
    // which then catches up (a new holder starts at -1).
    static bool FontsChangedSince(int& generation);

private:
    FontResolver() = default;
    static TResolution Ask(const QString& family);

    QMutex m_mutex;
    QHash<QString, TResolution> m_cache;
};

// A font family installed in the system (or a stand-in for it).
bool IsInstalledFont(const QString& name);
// Every "|" value of the text an installed font family.
bool AreInstalledFonts(const QString& names);
