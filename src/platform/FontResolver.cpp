/*
 * Asks fontconfig which family would really be drawn for a requested name and whether that counts
 * as the requested font. Resolve keeps the answers by trimmed, case-folded name under a mutex and
 * calls Ask for new ones. ClearCache drops them and raises a counter, which FontsChangedSince
 * compares with the number its caller remembers.
 */
#include "platform/FontResolver.h"

#include <atomic>

#include "toolkit/Sequence.h"

#include <fontconfig/fontconfig.h>

#include <QMutexLocker>

#include <algorithm>
#include <memory>

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

QString FromFc(const FcChar8* text)
{
    // fromUtf8 copies the text, so the result outlives the pattern that owns it.
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

} // namespace

FontResolver& FontResolver::Instance()
{
    static FontResolver resolver;
    return resolver;
}

FontResolver::TResolution FontResolver::Resolve(const QString& family)
{
    const QString key = family.trimmed().toCaseFolded();
    QMutexLocker lock(&m_mutex);
    auto found = m_cache.constFind(key);
    if (found != m_cache.constEnd())
        return *found;
    // Runs with the lock held, so threads asking for the same new name cause one query.
    const TResolution answer = key.isEmpty() ? TResolution() : Ask(family.trimmed());
    m_cache.insert(key, answer);
    return answer;
}

namespace {

std::atomic<int> g_generation{0};

} // namespace

void FontResolver::ClearCache()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
    // Raised after the clearing, so whoever sees the new number no longer gets an answer from the
    // old cache.
    ++g_generation;
}

bool FontResolver::FontsChangedSince(int& generation)
{
    const int now = g_generation.load(std::memory_order_acquire);
    // Each caller keeps its own number: one holding 0 after two clearings gets true once, then
    // false.
    if (generation == now)
        return false;
    generation = now;
    return true;
}

FontResolver::TResolution FontResolver::Ask(const QString& family)
{
    TResolution answer;
    if (!FcInit())
        return answer;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return answer;
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // Both substitutions must precede FcFontMatch, and this one adds the configured aliases read
    // below.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    // The name itself and the families the configuration binds to it
    // firmly; the generic fall-backs it appends are bound weakly.
    QStringList accepted;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(pattern.get(), FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i)
        if (binding != FcValueBindingWeak && value.type == FcTypeString)
            accepted << FromFc(value.u.s);

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return answer;
    FcChar8* matched = nullptr;
    // A font can carry several family names. Without an accepted one, the first is returned with
    // Known left unset.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &matched) == FcResultMatch; ++i) {
        const QString drawn = FromFc(matched);
        if (i == 0)
            answer.Family = drawn;
        const bool known = std::any_of(accepted.cbegin(), accepted.cend(), [&](const QString& name) {
            return name.compare(drawn, Qt::CaseInsensitive) == 0;
        });
        if (known) {
            answer.Known = true;
            answer.Family = drawn;
            break;
        }
    }
    return answer;
}

bool IsInstalledFont(const QString& name)
{
    return FontResolver::Instance().IsKnown(name);
}

bool AreInstalledFonts(const QString& names)
{
    const TStringListD values = SplitParams(names);
    // When the split yields no names, the result is true.
    return std::all_of(values.begin(), values.end(),
                       [](const TStringListD::Item& v) { return IsInstalledFont(v.text); });
}
