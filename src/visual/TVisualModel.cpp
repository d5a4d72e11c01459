#include "visual/TVisualModel.h"

#include "deck/TDeckScript.h"
#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Places are written to this many decimals: far finer than a card pixel.
constexpr double kDecimals = 10000;

// The tool table's row of a directive (the first row of two COMMENT rows
// and the tools from row 2 on); 0 when it is no tool.
int ToolRowOf(const QString& name)
{
    for (int row = 2; row < VisualToolCount; ++row) {
        if (VisualToolRow(row).Directive == name)
            return row;
    }
    return 0;
}

// The four values that give a place: a box's x, y, width and height, or a
// line's two points.
std::array<TSlot, 4> PlaceSlots(TVisualGeometry geometry)
{
    if (geometry == TVisualGeometry::Line)
        return {Slot::X, Slot::Y, Slot::X.Nth(2), Slot::Y.Nth(2)};
    return {Slot::X, Slot::Y, Slot::Width, Slot::Height};
}

// A position value in script units: a plain number, or a percentage of the
// card's side; nothing for any other text.
std::optional<double> ReadValue(const QString& item, double side)
{
    QString text = item.trimmed();
    const bool percent = text.endsWith(QLatin1Char('%'));
    if (percent)
        text.chop(1);
    double value = 0;
    if (text.isEmpty() || !TryDotStrToFloat(text, value) || !std::isfinite(value))
        return std::nullopt;
    return percent ? value * side / 100 : value;
}

// A value in the form of the item it replaces: a percentage of the card's
// side when that was one, else script units.
QString WriteValue(double value, const QString& was, double side)
{
    const bool percent = was.trimmed().endsWith(QLatin1Char('%'));
    const double shown = percent && side != 0 ? value * 100 / side : value;
    const double rounded = std::round(shown * kDecimals) / kDecimals;
    return FloatToDotStr(rounded == 0 ? 0 : rounded) + (percent ? QStringLiteral("%") : QString());
}

} // namespace

bool TVisualRect::Contains(double x, double y) const
{
    return x >= std::min(Left, Right()) && x <= std::max(Left, Right()) && y >= std::min(Top, Bottom())
        && y <= std::max(Top, Bottom());
}

QString TVisualObject::Item(TSlot slot) const
{
    const int position = SlotPosition(Directive, slot);
    return position >= 1 && position <= Items.size() ? Items[position - 1] : QString();
}

QString TVisualObject::Text() const
{
    return Name + QLatin1Char('=') + Items.join(QLatin1Char(',')) + Comment;
}

TVisualCard VisualCardOf(const TDeckScript& script)
{
    TVisualCard card;
    card.Width = CmToUnit(script.Unit, script.CardWidth);
    card.Height = CmToUnit(script.Unit, script.CardHeight);
    card.InlineComment = script.GetDoubleCommentPrefix();
    return card;
}

TVisualModel::TVisualModel(const TVisualCard& card) : m_card(card) {}

void TVisualModel::Load(const QStringList& lines)
{
    m_lines = lines;
    m_objects.clear();
    m_selection.clear();
    m_history.clear();
    m_done = 0;
    for (int index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        const qsizetype equal = line.indexOf(QLatin1Char('='));
        if (equal < 0)
            continue;
        TVisualObject object;
        object.Name = line.left(equal);
        const QString name = object.Name.trimmed().toUpper();
        object.ToolRow = ToolRowOf(name);
        object.Directive = CommandId(name);
        if (object.ToolRow == 0 || object.Directive == 0)
            continue;
        QString value = line.mid(equal + 1);
        if (!m_card.InlineComment.isEmpty()) {
            const qsizetype comment = value.indexOf(m_card.InlineComment);
            if (comment >= 0) {
                // The blanks before the prefix go with the comment.
                qsizetype start = comment;
                while (start > 0 && value[start - 1].isSpace())
                    --start;
                object.Comment = value.mid(start);
                value.truncate(start);
            }
        }
        object.Items = SplitOuterCommas(value).ToStringList();
        object.Written = object.Items;
        object.Geometry = TVisualGeometry(VisualToolRow(object.ToolRow).Geometry);
        object.Line = index;
        object.Id = m_nextId++;
        object.Rect = ReadRect(object);
        m_objects.push_back(object);
    }
}

QStringList TVisualModel::Lines() const
{
    QStringList lines = m_lines;
    for (const TVisualObject& object : m_objects) {
        if (object.Edited)
            lines[object.Line] = object.Text();
    }
    return lines;
}

const TVisualObject* TVisualModel::Object(int id) const
{
    const auto found = std::find_if(m_objects.begin(), m_objects.end(), [id](const TVisualObject& o) { return o.Id == id; });
    return found != m_objects.end() ? &*found : nullptr;
}

TVisualObject* TVisualModel::Find(int id)
{
    return const_cast<TVisualObject*>(std::as_const(*this).Object(id));
}

int TVisualModel::ObjectAt(double x, double y) const
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        if (it->Rect && it->Rect->Contains(x, y))
            return it->Id;
    }
    return 0;
}

void TVisualModel::Select(int id)
{
    m_selection.clear();
    AddToSelection(id);
}

void TVisualModel::AddToSelection(int id)
{
    if (Object(id) && !IsSelected(id))
        m_selection.push_back(id);
}

bool TVisualModel::IsSelected(int id) const
{
    return std::find(m_selection.begin(), m_selection.end(), id) != m_selection.end();
}

std::optional<TVisualRect> TVisualModel::ReadRect(const TVisualObject& object) const
{
    if (object.Geometry == TVisualGeometry::None)
        return std::nullopt;
    const std::array<TSlot, 4> place = PlaceSlots(object.Geometry);
    double values[4];
    for (int k = 0; k < 4; ++k) {
        const int position = SlotPosition(object.Directive, place[size_t(k)]);
        if (position < 1 || position > object.Items.size())
            return std::nullopt;
        const std::optional<double> value
            = ReadValue(object.Items[position - 1], k % 2 == 0 ? m_card.Width : m_card.Height);
        if (!value)
            return std::nullopt;
        values[k] = *value;
    }
    if (object.Geometry == TVisualGeometry::Line) {
        const double left = std::min(values[0], values[2]);
        const double top = std::min(values[1], values[3]);
        return TVisualRect{left, top, std::max(values[0], values[2]) - left, std::max(values[1], values[3]) - top};
    }
    if (object.Geometry == TVisualGeometry::SignedBox) {
        const double left = std::min(values[0], values[0] + values[2]);
        const double top = std::min(values[1], values[1] + values[3]);
        return TVisualRect{left, top, std::abs(values[2]), std::abs(values[3])};
    }
    return TVisualRect{values[0], values[1], values[2], values[3]};
}

bool TVisualModel::ItemsForRect(const TVisualObject& object, const TVisualRect& rect, QStringList& items) const
{
    if (!object.Rect)
        return false;
    const std::array<TSlot, 4> place = PlaceSlots(object.Geometry);
    int positions[4];
    for (int k = 0; k < 4; ++k)
        positions[k] = SlotPosition(object.Directive, place[size_t(k)]) - 1;
    items = object.Items;
    const auto item = [&](int k) -> const QString& { return object.Items[positions[k]]; };
    double values[4] = {rect.Left, rect.Top, rect.Width, rect.Height};
    if (object.Geometry == TVisualGeometry::Line) {
        // Each point keeps its side: the first point stays left (or right)
        // of the second, above (or below) it.
        const double x1 = *ReadValue(item(0), m_card.Width), x2 = *ReadValue(item(2), m_card.Width);
        const double y1 = *ReadValue(item(1), m_card.Height), y2 = *ReadValue(item(3), m_card.Height);
        values[0] = x1 <= x2 ? rect.Left : rect.Right();
        values[2] = x1 <= x2 ? rect.Right() : rect.Left;
        values[1] = y1 <= y2 ? rect.Top : rect.Bottom();
        values[3] = y1 <= y2 ? rect.Bottom() : rect.Top;
    } else if (object.Geometry == TVisualGeometry::SignedBox) {
        const double width = *ReadValue(item(2), m_card.Width);
        const double height = *ReadValue(item(3), m_card.Height);
        values[0] = width >= 0 ? rect.Left : rect.Right();
        values[2] = width >= 0 ? rect.Width : -rect.Width;
        values[1] = height >= 0 ? rect.Top : rect.Bottom();
        values[3] = height >= 0 ? rect.Height : -rect.Height;
    }
    for (int k = 0; k < 4; ++k)
        items[positions[k]] = WriteValue(values[k], item(k), k % 2 == 0 ? m_card.Width : m_card.Height);
    return true;
}

void TVisualModel::SetItems(TVisualObject& object, const QStringList& items)
{
    object.Items = items;
    object.Edited = items != object.Written;
    object.Rect = ReadRect(object);
}

bool TVisualModel::Record(TStep step)
{
    if (step.empty())
        return false;
    for (const TChange& change : step)
        SetItems(*Find(change.Id), change.After);
    m_history.resize(size_t(m_done));
    m_history.push_back(std::move(step));
    ++m_done;
    return true;
}

bool TVisualModel::Move(int id, double dx, double dy)
{
    const TVisualObject* object = Object(id);
    if (!object || !object->Rect)
        return false;
    TVisualRect rect = *object->Rect;
    rect.Left += dx;
    rect.Top += dy;
    return SetRect(id, rect);
}

bool TVisualModel::MoveSelection(double dx, double dy)
{
    TStep step;
    for (int id : m_selection) {
        const TVisualObject* object = Object(id);
        if (!object || !object->Rect)
            continue;
        TVisualRect rect = *object->Rect;
        rect.Left += dx;
        rect.Top += dy;
        QStringList items;
        if (ItemsForRect(*object, rect, items))
            step.push_back({id, object->Items, items});
    }
    return Record(std::move(step));
}

bool TVisualModel::SetRect(int id, const TVisualRect& rect)
{
    const TVisualObject* object = Object(id);
    QStringList items;
    if (!object || !ItemsForRect(*object, rect, items))
        return false;
    return Record({{id, object->Items, items}});
}

bool TVisualModel::Undo()
{
    if (!CanUndo())
        return false;
    --m_done;
    const TStep& step = m_history[size_t(m_done)];
    for (auto change = step.rbegin(); change != step.rend(); ++change)
        SetItems(*Find(change->Id), change->Before);
    return true;
}

bool TVisualModel::Redo()
{
    if (!CanRedo())
        return false;
    for (const TChange& change : m_history[size_t(m_done)])
        SetItems(*Find(change.Id), change.After);
    ++m_done;
    return true;
}

TBuildRequest TVisualModel::PreviewRequest(int card)
{
    TBuildRequest request;
    request.FromMainWindow = false;
    request.First = card;
    request.Last = card;
    request.SingleCard = true;
    request.Interactive = false;
    request.StoreOff = true;
    return request;
}
