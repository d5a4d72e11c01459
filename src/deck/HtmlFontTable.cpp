/*
 * Keeps HTML font tags in a vector and finds them by a linear name search that ignores case.
 * Define creates a tag, while SetMargins and SetBorder fill only one that exists, so they have to
 * come after it. Switches and numbers are held as texts, which the index readers turn back into
 * values. The wrapper functions rebuild the opening each tag stands for and search a given text
 * for it. The functions for precomputed sizes work on the caller's list and do not touch the
 * table.
 */
#include "deck/HtmlFontTable.h"

#include "toolkit/Formatting.h"
#include "toolkit/TStringListD.h"
#include "toolkit/ValueClasses.h"

namespace {

// IsCell and KeepsDecimals compare with exactly "1", so any other text in those columns reads as
// off.
QString Switch(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void THtmlFontTable::Define(const QString& name, const QString& style, const QString& element,
                            const QString& highlight, const QString& css, const THtmlFontSwitches& switches,
                            double size)
{
    const int index = IndexOf(name);
    THtmlFontTag* tag = nullptr;
    if (index >= 0) {
        tag = &m_tags[size_t(index)];
    } else {
        // Growing the vector can move the tags, so a reference obtained from At must not be kept
        // across a Define.
        m_tags.emplace_back();
        tag = &m_tags.back();
        // The name is set only here: a redefinition in another case keeps the first spelling and
        // the tag's index.
        tag->Name = name;
    }
    tag->Style = style;
    tag->Element = element;
    tag->TableTag = Switch(switches.TableTag);
    tag->NoResize = Switch(switches.NoResize);
    tag->Cell = Switch(switches.Cell);
    tag->KeepDecimals = Switch(switches.KeepDecimals);
    tag->Highlight = highlight;
    tag->Css = css;
    tag->Size = CssNumber(size);
    tag->Proportional = Switch(switches.Proportional);
    // Unordered wins when both list switches are set.
    tag->ListKind = switches.ListUnordered ? QStringLiteral("U")
                    : switches.ListOrdered ? QStringLiteral("O")
                                           : QString();
}

void THtmlFontTable::SetMargins(const QString& name, const THtmlFontMargins& margins)
{
    const int index = IndexOf(name);
    if (index < 0)
        return;
    THtmlFontTag& tag = m_tags[size_t(index)];
    // Each column given in margins is overwritten, so an empty text clears it. WidthBefore and
    // WidthAfter, which adjustedOpening applies, are not changed here.
    tag.Margins = margins.Margins;
    tag.Wrapper = margins.Wrapper;
    tag.MeasureWrapper = margins.MeasureWrapper;
    tag.PlainWrapper = margins.PlainWrapper;
    tag.LineHeight = margins.LineHeight;
    tag.VAlign = margins.VAlign;
    tag.Transform = margins.Transform;
    tag.TopMarginPx = margins.TopMarginPx;
    tag.BottomMarginPx = margins.BottomMarginPx;
}

void THtmlFontTable::SetBorder(const QString& name, const QString& border, const QString& borderExtent)
{
    const int index = IndexOf(name);
    if (index < 0)
        return;
    m_tags[size_t(index)].Border = border;
    m_tags[size_t(index)].BorderExtent = borderExtent;
}

void THtmlFontTable::Delete(const QString& name)
{
    const int index = IndexOf(name);
    // Later tags move down by one, so indexes found before the deletion have to be looked up
    // again.
    if (index >= 0)
        m_tags.erase(m_tags.begin() + index);
}

int THtmlFontTable::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < m_tags.size(); ++i)
        if (m_tags[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString THtmlFontTable::Name(int index) const
{
    return index >= 0 && index < Count() ? m_tags[size_t(index)].Name : QString();
}

double THtmlFontTable::Size(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    bool ok = false;
    const double size = m_tags[size_t(index)].Size.toDouble(&ok);
    return ok ? size : 0;
}

QString THtmlFontTable::Highlight(int index) const
{
    return index >= 0 && index < Count() ? m_tags[size_t(index)].Highlight : QString();
}

QString THtmlFontTable::Css(int index) const
{
    return index >= 0 && index < Count() ? m_tags[size_t(index)].Css : QString();
}

bool THtmlFontTable::IsCell(int index) const
{
    return index >= 0 && index < Count() && m_tags[size_t(index)].Cell == QLatin1String("1");
}

bool THtmlFontTable::KeepsDecimals(int index) const
{
    return index >= 0 && index < Count() && m_tags[size_t(index)].KeepDecimals == QLatin1String("1");
}

bool THtmlFontTable::HasMargins(const QString& name) const
{
    const int index = IndexOf(name);
    return index >= 0 && !m_tags[size_t(index)].Margins.isEmpty();
}

bool THtmlFontTable::IsNoWrap(const QString& name) const
{
    const int index = IndexOf(name.trimmed());
    // This is an exact text search: the style must hold the spacing and the semicolon with its
    // trailing blank just so.
    return index >= 0 && m_tags[size_t(index)].Style.contains(QLatin1String("white-space: nowrap; "));
}

double THtmlFontTable::ScaleDelta(const QString& mainTag, const QString& tag, double delta) const
{
    const int main = IndexOf(mainTag);
    const int other = IndexOf(tag);
    // The zero check keeps the division below defined. With sizes 20 for mainTag and 10 for tag, a
    // delta of -4 becomes -4 * 10 / 20 = -2.
    if (main < 0 || other < 0 || Size(main) == 0)
        return delta;
    return delta * Size(other) / Size(main);
}

QString THtmlFontTable::adjustedOpening(const THtmlFontTag& tag, const QString& wrapper) const
{
    QString text = wrapper;
    // Replacing an empty text would insert WidthAfter around every character, so a tag without a
    // recorded width is left alone.
    if (!tag.WidthBefore.isEmpty())
        text.replace(tag.WidthBefore, tag.WidthAfter);
    // Without its closing characters the opening also matches where more style text follows the
    // wrapper's own.
    if (text.endsWith(QLatin1String("\">")))
        text.chop(2);
    return text;
}

bool THtmlFontTable::HasAlignedWrapper(const QString& text, const QString& code) const
{
    for (const THtmlFontTag& tag : m_tags) {
        // An empty measuring wrapper would be found in any text, so tags without one have to be
        // skipped. The code is compared as text, and an empty VAlign does not equal "0".
        if (tag.VAlign != code || tag.MeasureWrapper.isEmpty())
            continue;
        if (text.contains(adjustedOpening(tag, tag.MeasureWrapper)))
            return true;
    }
    return false;
}

QString THtmlFontTable::SwapAlignedWrappers(const QString& text, const QString& code) const
{
    QString result = text;
    for (const THtmlFontTag& tag : m_tags) {
        if (tag.VAlign != code || tag.MeasureWrapper.isEmpty())
            continue;
        // Both openings lose their closing characters, so whatever follows in the text still
        // closes the new one. Tags are handled in table order on the same result, so a later tag
        // also sees earlier replacements.
        result.replace(adjustedOpening(tag, tag.MeasureWrapper), adjustedOpening(tag, tag.PlainWrapper));
    }
    return result;
}

int THtmlFontTable::alignedMargin(const QString& text, bool top) const
{
    int margin = 0;
    for (const THtmlFontTag& tag : m_tags) {
        if (tag.MeasureWrapper.isEmpty() || !text.contains(adjustedOpening(tag, tag.MeasureWrapper)))
            continue;
        bool ok = false;
        const int value = (top ? tag.TopMarginPx : tag.BottomMarginPx).toInt(&ok);
        // A margin that is no whole number leaves the earlier match standing: matches with "4" and
        // then an empty text give 4, while "4" and then "7" give 7.
        if (ok)
            margin = value;
    }
    return margin;
}

int THtmlFontTable::AlignedTopMargin(const QString& text) const
{
    return alignedMargin(text, true);
}

int THtmlFontTable::AlignedBottomMargin(const QString& text) const
{
    return alignedMargin(text, false);
}

void StorePrecomputedSize(TStringListD& sizes, const QString& key, double first, double second)
{
    if (FindPrecomputedSize(sizes, key) < 0)
        sizes.AddObject(key, TObjFloatDuo(first, second));
}

int FindPrecomputedSize(const TStringListD& sizes, const QString& key)
{
    // The deck's list compares without case.
    return sizes.IndexOf(key);
}

double PrecomputedSizeValue(const TStringListD& sizes, int index, int kind)
{
    // The -1 of a failed FindPrecomputedSize may be passed straight in and yields 0, which cannot
    // be told from a stored 0.
    if (index < 0 || index >= sizes.Count())
        return 0;
    const TObjFloatDuo* pair = sizes.ObjectAs<TObjFloatDuo>(index);
    if (!pair)
        return 0;
    return kind == 2 ? pair->Second : pair->First;
}
