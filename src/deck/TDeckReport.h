// What the deck's report prints on every page besides the cards and the
// layout: header and footer labels, each in a LEFT, CENTER or RIGHT list,
// and the picture centred on every page. The validation fills it; the page
// output reads it. A deck owns one; a build thread's copy has its own.
#pragma once

#include "toolkit/Color.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// One HEADER or FOOTER line with the page font in force at that line.
struct TPageLabel {
    QString Range; // pages; empty: every page
    QString Text;  // as written: the report expands its page variables
    QString FontName;
    int FontSize = 10;
    quint8 FontStyle = 0; // bold 1, italic 2, underline 4, strike-out 8
    TColor FontColor = 0;
};

enum class TLabelAlign { Left, Center, Right };

class TDeckReport {
public:
    using TLabels = std::vector<TPageLabel>;

    // Appends to the list of the alignment "LEFT", "CENTER" or "RIGHT";
    // any other alignment adds nothing.
    void AddHeaderLabel(const QString& alignment, const TPageLabel& label);
    void AddFooterLabel(const QString& alignment, const TPageLabel& label);
    void ClearHeaderLabels();
    void ClearFooterLabels();
    const TLabels& HeaderLabels(TLabelAlign align) const { return m_headers[size_t(align)]; }
    const TLabels& FooterLabels(TLabelAlign align) const { return m_footers[size_t(align)]; }

    // PAGEIMAGE: the picture and its flags P, E and O.
    void SetPageImage(const QString& file) { m_pageImage = file; }
    void SetPageImageProportional(bool on) { m_proportional = on; }
    void SetPageImageSkipEven(bool on) { m_skipEven = on; }
    void SetPageImageSkipOdd(bool on) { m_skipOdd = on; }
    const QString& PageImage() const { return m_pageImage; }
    bool PageImageProportional() const { return m_proportional; }
    bool PageImageSkipEven() const { return m_skipEven; }
    bool PageImageSkipOdd() const { return m_skipOdd; }

    // No labels and no page picture, as at the start of a validation.
    void ClearDecorations();

private:
    using TLists = std::array<TLabels, 3>;
    static void Add(TLists& lists, const QString& alignment, const TPageLabel& label);

    TLists m_headers;
    TLists m_footers;
    QString m_pageImage;
    bool m_proportional = false;
    bool m_skipEven = false;
    bool m_skipOdd = false;
};
