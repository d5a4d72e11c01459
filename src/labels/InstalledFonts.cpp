#include "labels/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace {

QStringList ListFamilies()
{
    QStringList families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    QSet<QString> seen;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        // The first family of a font is its own name; the others are
        // translations of it.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch)
            continue;
        const QString family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        if (!family.isEmpty() && !seen.contains(family.toCaseFolded())) {
            seen.insert(family.toCaseFolded());
            families << family;
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        const int byCase = a.compare(b, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a < b;
    });
    return families;
}

// What tells that fonts were added or removed: the configuration and the
// sizes of its system and application font sets.
using TFontSetsKey = std::tuple<const void*, int, int>;

TFontSetsKey CurrentFontSets()
{
    FcConfig* config = FcConfigGetCurrent();
    const FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    const FcFontSet* application = FcConfigGetFonts(config, FcSetApplication);
    return {config, system ? system->nfont : 0, application ? application->nfont : 0};
}

} // namespace

QStringList InstalledFontFamilies()
{
    // Listed once and kept while the font sets stay as they are: FONTNAME
    // and INFO(T) may be evaluated for every card.
    static QMutex lock;
    static TFontSetsKey listedFor{nullptr, -1, -1};
    static QStringList families;
    if (!FcInit())
        return {};
    QMutexLocker locker(&lock);
    const TFontSetsKey now = CurrentFontSets();
    if (now != listedFor) {
        families = ListFamilies();
        listedFor = now;
    }
    return families;
}
