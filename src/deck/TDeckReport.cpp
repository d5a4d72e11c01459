/*
 * Files header and footer labels into three lists by alignment and empties them again, both kinds
 * through one routine, so they accept the same alignment words.
 */
#include "deck/TDeckReport.h"

void TDeckReport::Add(TLists& lists, const QString& alignment, const TPageLabel& label)
{
    // The match is exact and case-sensitive: "left" reaches no branch and adds nothing.
    if (alignment == QLatin1String("LEFT"))
        lists[size_t(TLabelAlign::Left)].push_back(label);
    else if (alignment == QLatin1String("CENTER"))
        lists[size_t(TLabelAlign::Center)].push_back(label);
    else if (alignment == QLatin1String("RIGHT"))
        lists[size_t(TLabelAlign::Right)].push_back(label);
}

void TDeckReport::AddHeaderLabel(const QString& alignment, const TPageLabel& label)
{
    Add(m_headers, alignment, label);
}

void TDeckReport::AddFooterLabel(const QString& alignment, const TPageLabel& label)
{
    Add(m_footers, alignment, label);
}

void TDeckReport::ClearHeaderLabels()
{
    for (TLabels& labels : m_headers)
        labels.clear();
}

void TDeckReport::ClearFooterLabels()
{
    for (TLabels& labels : m_footers)
        labels.clear();
}

void TDeckReport::ClearDecorations()
{
    ClearHeaderLabels();
    ClearFooterLabels();
    m_pageImage.clear();
    // The flags go with the picture, so a later one does not inherit them.
    m_proportional = m_skipEven = m_skipOdd = false;
}
