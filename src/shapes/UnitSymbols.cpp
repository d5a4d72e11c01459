/*
 * Turns a unit code into a list of drawing directives, each a command id with a comma-joined
 * parameter text, without painting anything itself. A code is looked up in a table whose entries
 * say whether a frame comes first and which function adds the marks. Those functions give
 * positions as fractions of the symbol's box; the composer rounds them to pixels, has the caller's
 * number function write each one as text, and appends the line. List order is drawing order, so
 * filled shapes come before whatever must stay visible on top of them.
 */
#include "shapes/UnitSymbols.h"

#include "toolkit/CommandIds.h"
#include "toolkit/NumberText.h"

#include <array>

namespace {

// Composes the lines of one symbol. A point (fx, fy) lies at
// (X + round(fx * W), Y + round(fy * H)); a size fw x fh is
// round(fw * W) x round(fh * H).
class TSymbolComposer {
public:
    // Keeps references to all three arguments, so they must outlive the composer.
    TSymbolComposer(const TSymbolBox& box, const TSymbolTexts& texts, const TSymbolNumber& number)
        : m_box(box), m_texts(texts), m_number(number)
    {
    }

    // Moves the lines out, so it is called once, after the last mark.
    std::vector<TSymbolLine> Take() { return std::move(m_lines); }

    // The offset is rounded before X is added, so a mark keeps its shape wherever the box lies.
    // Halves go to the even number: f = 0.5 gives 12 for W = 25 and 14 for W = 27.
    int Px(double f) const { return m_box.X + RoundHalfEvenInt(f * m_box.W); }
    int Py(double f) const { return m_box.Y + RoundHalfEvenInt(f * m_box.H); }
    // Sizes are rounded apart from corners, so a shape's far edge may miss the matching position
    // by a pixel: with W = 5, Px(0.5) + Sw(0.5) is X + 2 + 2, while Px(1) is X + 5.
    int Sw(double f) const { return RoundHalfEvenInt(f * m_box.W); }
    int Sh(double f) const { return RoundHalfEvenInt(f * m_box.H); }
    const TSymbolBox& Rect() const { return m_box; }
    const QString& C() const { return m_texts.Colour; }
    const QString& B() const { return m_texts.Background; }

    void Frame() { Box(Cmd::RECTANGLE, m_box.X, m_box.Y, m_box.W, m_box.H, B()); }
    // RECTANGLE or ELLIPSE in pixels: corner, size, outline c, inside fill.
    void Box(int command, int x, int y, int w, int h, const QString& fill)
    {
        Add(command, {{x, TSymbolAxis::PositionX}, {y, TSymbolAxis::PositionY}, {w, TSymbolAxis::SizeX},
                      {h, TSymbolAxis::SizeY}},
            {}, {C(), fill});
    }
    void Ellipse(double fx, double fy, double fw, double fh, const QString& fill)
    {
        Box(Cmd::ELLIPSE, Px(fx), Py(fy), Sw(fw), Sh(fh), fill);
    }
    // The angles are passed on as texts because they are not pixels and must not go through the
    // number function.
    void Pie(double fx, double fy, double fw, double fh, const char* from, const char* to, const QString& fill)
    {
        Add(Cmd::PIE, {{Px(fx), TSymbolAxis::PositionX}, {Py(fy), TSymbolAxis::PositionY},
                       {Sw(fw), TSymbolAxis::SizeX}, {Sh(fh), TSymbolAxis::SizeY}},
            {QLatin1String(from), QLatin1String(to)}, {C(), fill});
    }
    void Triangle(std::array<double, 6> f, const QString& fill)
    {
        Add(Cmd::TRIANGLE, Points({Px(f[0]), Py(f[1]), Px(f[2]), Py(f[3]), Px(f[4]), Py(f[5])}), {}, {C(), fill});
    }
    void Line(double fx1, double fy1, double fx2, double fy2) { LineAt(Px(fx1), Py(fy1), Px(fx2), Py(fy2)); }
    void LineAt(int x1, int y1, int x2, int y2) { Add(Cmd::LINE, Points({x1, y1, x2, y2}), {}, {C()}); }
    void Bezier(std::array<double, 8> f)
    {
        Add(Cmd::BEZIER,
            Points({Px(f[0]), Py(f[1]), Px(f[2]), Py(f[3]), Px(f[4]), Py(f[5]), Px(f[6]), Py(f[7])}), {}, {C()});
    }
    // A BEZIERS line of the range alone starts a new path.
    void BeziersStart() { m_lines.push_back({Cmd::BEZIERS, m_texts.Range}); }
    void BeziersPoint(double fx, double fy, double handleFx)
    {
        // The handle shares the point's y, so the curve runs level through each point and
        // neighbouring curves join without a kink.
        Add(Cmd::BEZIERS, Points({Px(fx), Py(fy), Px(handleFx), Py(fy)}), {}, {C()});
    }

private:
    using TNumbers = std::vector<std::pair<int, TSymbolAxis>>;

    // Expects x and y in turn, x first; the axis tag decides how the number function writes each
    // value.
    static TNumbers Points(std::initializer_list<int> xy)
    {
        TNumbers numbers;
        bool x = true;
        for (int v : xy) {
            numbers.emplace_back(v, x ? TSymbolAxis::PositionX : TSymbolAxis::PositionY);
            x = !x;
        }
        return numbers;
    }

    // The range, the numbers, the angle texts, the colours and the
    // thickness when there is one, joined by ",".
    void Add(int command, const TNumbers& numbers, const QStringList& angles, const QStringList& colours)
    {
        QStringList items{m_texts.Range};
        for (const auto& [pixels, axis] : numbers)
            items << m_number(pixels, axis);
        items << angles << colours;
        // The thickness goes last, so leaving it out shifts no other item and leaves no trailing
        // comma.
        if (!m_texts.Thickness.isEmpty())
            items << m_texts.Thickness;
        m_lines.push_back({command, items.join(QLatin1Char(','))});
    }

    const TSymbolBox& m_box;
    const TSymbolTexts& m_texts;
    const TSymbolNumber& m_number;
    std::vector<TSymbolLine> m_lines;
};

// The amphibious wave: points at eighths of the width, low and high in
// turn, joined by curves whose handles lie a sixteenth to either side.
void Wave(TSymbolComposer& s)
{
    s.BeziersStart();
    const auto x = [](int j) { return j / 8.0; };
    const auto y = [](int j) { return j % 2 == 0 ? 0.95 : 0.85; };
    // The end points have one handle and are written once; the seven between are written twice,
    // closing one curve and opening the next. That makes 16 points for 8 curves. For j = 1 the
    // point is (0.125, 0.85), with handles at x = 0.0625 and 0.1875.
    s.BeziersPoint(x(0), y(0), x(0) + 1 / 16.0);
    for (int j = 1; j <= 7; ++j) {
        s.BeziersPoint(x(j), y(j), x(j) - 1 / 16.0);
        s.BeziersPoint(x(j), y(j), x(j) + 1 / 16.0);
    }
    s.BeziersPoint(x(8), y(8), x(8) - 1 / 16.0);
}

// Marks is a plain function pointer, so the lambdas in the table can't capture; they get
// everything from the composer.
struct TUnitCode {
    const char* Code;
    bool Framed;
    void (*Marks)(TSymbolComposer& s);
};

const TUnitCode kUnitCodes[] = {
    {"ADE", true, [](TSymbolComposer& s) { s.Bezier({0, 1, 0, 0.6, 1, 0.6, 1, 1}); }},
    {"AIM", false,
     [](TSymbolComposer& s) {
         s.Line(0.4, 0.15, 0.5, 0.3);
         s.Line(0.5, 0.3, 0.6, 0.15);
     }},
    {"AIR", false,
     [](TSymbolComposer& s) {
         s.Bezier({0.3, 0.9, 0.3, 0.75, 0.5, 0.75, 0.5, 0.9});
         s.Bezier({0.5, 0.9, 0.5, 0.75, 0.7, 0.75, 0.7, 0.9});
     }},
    {"AMP", false, Wave},
    {"ANT", true,
     [](TSymbolComposer& s) {
         s.Line(0, 1, 0.5, 0);
         s.Line(0.5, 0, 1, 1);
     }},
    {"ARM", true, [](TSymbolComposer& s) { s.Ellipse(0.1, 0.15, 0.8, 0.7, s.B()); }},
    {"ART", true,
     [](TSymbolComposer& s) {
         const TSymbolBox& b = s.Rect();
         // The diameter comes from the width alone, which keeps the dot round in a box that isn't
         // square. With W = 100 and H = 60 it is 20 across, its top at Y + 30 - 10.
         const int d = s.Sw(0.2);
         s.Box(Cmd::ELLIPSE, s.Px(0.4), b.Y + RoundHalfEvenInt(b.H / 2.0) - s.Sw(0.1), d, d, s.C());
     }},
    {"CAV", true, [](TSymbolComposer& s) { s.Line(0, 1, 1, 0); }},
    {"ENG", true,
     [](TSymbolComposer& s) {
         s.Line(0.2, 0.7, 0.2, 0.3);
         s.Line(0.5, 0.7, 0.5, 0.3);
         s.Line(0.8, 0.7, 0.8, 0.3);
         s.Line(0.2, 0.3, 0.8, 0.3);
     }},
    {"HQ1", true, [](TSymbolComposer& s) { s.Line(0, 0.2, 1, 0.2); }},
    {"HQ2", true,
     [](TSymbolComposer& s) {
         s.Line(0.1, 0.2, 0.1, 0.8);
         s.Line(0.1, 0.5, 0.4, 0.5);
         s.Line(0.4, 0.2, 0.4, 0.8);
         s.Ellipse(0.6, 0.2, 0.3, 0.6, s.B());
         // Drawn after the ellipse, whose fill would otherwise cover the inner end of this stroke.
         s.Line(0.8, 0.7, 0.9, 0.8);
     }},
    {"INF", true,
     [](TSymbolComposer& s) {
         s.Line(0, 0, 1, 1);
         s.Line(0, 1, 1, 0);
     }},
    {"MAR", true,
     [](TSymbolComposer& s) {
         const TSymbolBox& b = s.Rect();
         s.Line(0.5, 0.35, 0.5, 0.8);
         const int d = s.Sw(0.05);
         // The ring's top is one diameter above 0.35 of the height, so it rests on the upper end
         // of the upright; 0.475 plus half of 0.05 centres it on x = 0.5.
         s.Box(Cmd::ELLIPSE, s.Px(0.475), b.Y + RoundHalfEvenInt(0.35 * b.H - 0.05 * b.W), d, d, s.B());
         s.Line(0.4, 0.4, 0.6, 0.4);
         s.Bezier({0.35, 0.65, 0.4, 0.85, 0.6, 0.85, 0.65, 0.65});
     }},
    {"MOT", false,
     [](TSymbolComposer& s) {
         const TSymbolBox& b = s.Rect();
         const int x = b.X + RoundHalfEvenInt(b.W / 2.0);
         s.LineAt(x, b.Y, x, b.Y + b.H);
     }},
    {"MTN", false, [](TSymbolComposer& s) { s.Triangle({0.4, 1, 0.5, 0.8, 0.6, 1}, s.C()); }},
    {"PAR", false,
     [](TSymbolComposer& s) {
         s.Triangle({0.35, 0.3, 0.5, 0.8, 0.65, 0.3}, s.B());
         s.Pie(0.35, 0.15, 0.3, 0.3, "270", "90", s.B());
     }},
    {"ROC", false,
     [](TSymbolComposer& s) {
         s.Line(0.4, 0.3, 0.5, 0.15);
         s.Line(0.5, 0.15, 0.6, 0.3);
         s.Line(0.4, 0.4, 0.5, 0.25);
         s.Line(0.5, 0.25, 0.6, 0.4);
     }},
    {"WHE", false,
     [](TSymbolComposer& s) {
         const TSymbolBox& b = s.Rect();
         const int d = s.Sw(0.1);
         // Measured from the bottom edge in shares of the width, like the diameter: with W = 100
         // the circles are 10 across and end 5 above the edge, whatever the height.
         const int y = b.Y + b.H - s.Sw(0.15);
         for (double fx : {0.25, 0.45, 0.65})
             s.Box(Cmd::ELLIPSE, s.Px(fx), y, d, d, s.B());
     }},
    {"WIF", true,
     [](TSymbolComposer& s) {
         s.Triangle({0.3, 0.4, 0.5, 0.5, 0.3, 0.6}, s.C());
         s.Triangle({0.7, 0.4, 0.5, 0.5, 0.7, 0.6}, s.C());
         s.Pie(0.2, 0.4, 0.2, 0.2, "180", "0", s.C());
         s.Pie(0.6, 0.4, 0.2, 0.2, "0", "180", s.C());
     }},
    {"WIR", true,
     [](TSymbolComposer& s) {
         s.Triangle({0.1, 0.3, 0.5, 0.5, 0.1, 0.7}, s.C());
         s.Triangle({0.9, 0.3, 0.5, 0.5, 0.9, 0.7}, s.C());
     }},
};

} // namespace

QStringList SymbolCodes(const QString& keys)
{
    QStringList codes;
    // "INFPAR" gives INF and PAR, "INFPA" gives INF and PA, and an empty key gives no codes.
    for (qsizetype i = 0; i < keys.size(); i += 3)
        codes << keys.mid(i, 3);
    return codes;
}

std::vector<TSymbolLine> ComposeUnitSymbol(const QString& code, const TSymbolBox& box, const TSymbolTexts& texts,
                                           const TSymbolNumber& number)
{
    TSymbolComposer composer(box, texts, number);
    const TUnitCode* unit = nullptr;
    // The match is exact and case-sensitive, so a shortened or lower-case code finds no entry.
    for (const TUnitCode& u : kUnitCodes)
        if (code == QLatin1String(u.Code))
            unit = &u;
    // The frame is filled, so it has to precede the marks. Unframed codes add no such rectangle
    // and leave what is already drawn around their marks visible.
    if (!unit || unit->Framed)
        composer.Frame();
    // An unknown code has no marks and ends up as the bare frame.
    if (unit)
        unit->Marks(composer);
    return composer.Take();
}
