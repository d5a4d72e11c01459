// The table made from the script: the decks of the DECK entries (or one of
// every card), the tokens of the TOKEN entries, then the DRAW entries; deck,
// card and token objects with their pictures; the refresh after a build and
// the background with the canvas.
#include "table/TTableModel.h"

#include "platform/FileHelpers.h"
#include "store/TDMData.h"
#include "table/TTableRunService.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TRandom.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// Cards one deck holds at the most: far beyond any deck a table shows.
constexpr int kMaxDeckCards = 100000;
// Objects the table holds at the most: a token number or a draw beyond it
// makes no more.
constexpr int kMaxObjects = kMaxTableObjects;
// The position of an entry that gives none.
constexpr double kNoPosition = -999999;
// Token text is tried up to this size (points).
constexpr int kMaxTokenFontSize = 400;

// A whole multiple of step at or towards zero from value.
int TruncToStep(int value, int step)
{
    // Integer division drops the remainder towards zero: with a step of 5, 7 gives 5 and -7 gives
    // -5. A step of 0 returns 0 and avoids the division.
    return step == 0 ? 0 : step * (value / step);
}

// A card's caption: line-break marks shown as blanks.
QString PlainCaption(QString text)
{
    for (const char* mark : {"#LINE#BREAK#", "\\13\\", "<br>"})
        text.replace(QLatin1String(mark), QLatin1String(" "), Qt::CaseInsensitive);
    return text;
}

// The point size of the largest text that fits the box, from 1 upwards.
QFont FittingFont(const QString& text, int width, int height)
{
    // Tries one size after another and stops at the first that is too wide or too high, measuring
    // the text as a single line. Size 1 is returned even if it does not fit.
    QFont font(QStringLiteral("Arial"));
    int fitting = 1;
    for (int size = 1; size <= kMaxTokenFontSize; ++size) {
        // Converts points to pixels at 96 to the inch, so 12 points become 16 pixels. Setting
        // pixels keeps the result independent of the screen's own resolution.
        font.setPixelSize(qMax(1, RoundHalfEvenInt(size * 96.0 / 72.0)));
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) > width || metrics.height() > height)
            break;
        fitting = size;
    }
    font.setPixelSize(qMax(1, RoundHalfEvenInt(fitting * 96.0 / 72.0)));
    return font;
}

} // namespace

// ---- Measures and cards ----

TTableModel::TMeasure TTableModel::Measure(const QString& text)
{
    // Splits an entry into whether it was given, whether it is a percentage, and its number: 50%
    // gives Percent with the value 50. The caller chooses what the percentage refers to. For a
    // blank text, Given stays false and Value is only a marker.
    TMeasure measure;
    QString value = text.trimmed();
    if (value.isEmpty()) {
        measure.Value = kNoPosition;
        return measure;
    }
    measure.Given = true;
    if (value.endsWith(QLatin1Char('%'))) {
        measure.Percent = true;
        // The sign is cut off first, so the evaluator sees the bare expression.
        value.chop(1);
    }
    measure.Value = m_run->Evaluate(value);
    return measure;
}

// Without a store the result is a null image; StoreHolds answers false in the same case, so
// callers can ask it first.
QImage TTableModel::StoredCard(int card) const
{
    return m_store ? m_store->Card(card) : QImage();
}

bool TTableModel::StoreHolds(int card) const
{
    return m_store && m_store->HasCard(card);
}

QSize TTableModel::CardPictureSize() const
{
    const QSize card = m_run->CardPixels();
    if (card.width() > 0 && card.height() > 0)
        return card;
    // The fallback keeps both sides above zero, which CardWidthFor needs because it divides by the
    // height. With it, a height of 300 gives a width of 200.
    return QSize(2, 3);
}

int TTableModel::CardWidthFor(int height) const
{
    const QSize card = CardPictureSize();
    return qMax(1, RoundHalfEvenInt(double(card.width()) * height / card.height()));
}

// Turns a range text into card numbers, keeping order and repeated cards. A blank range means
// every card from 1 to m_cardCount, which is why an emptied range must not be stored as blank
// text.
std::vector<int> TTableModel::ExpandedRange(const QString& range) const
{
    std::vector<int> cards;
    if (range.trimmed().isEmpty()) {
        for (int card = 1; card <= std::min(m_cardCount, kMaxDeckCards); ++card)
            cards.push_back(card);
        return cards;
    }
    // Counted before expanding, so an oversized range is never built. It yields no cards at all
    // instead of a shortened list.
    if (RangeCount(range) > kMaxDeckCards)
        return cards;
    for (const QString& item : ExpandRange(range, false)) {
        int card = 0;
        if (TryStrToInt(item, card))
            cards.push_back(card);
    }
    return cards;
}

// Pairs a card's position in the deck's range with the back range, which repeats when it is
// shorter. With the range 1,2,3,4 and the backs 10,11, card 3 has position 2, and 2 % 2 = 0 gives
// back 10. A card that is not in the range, or an empty list of backs, falls back to BackCard.
int TTableModel::BackCardOf(const TTableObject& deck, int card) const
{
    if (deck.BackRange.isEmpty())
        return deck.BackCard;
    const std::vector<int> range = ExpandedRange(deck.RangeOrFormula);
    const std::vector<int> backs = ExpandedRange(deck.BackRange);
    const auto at = std::find(range.begin(), range.end(), card);
    if (at == range.end() || backs.empty())
        return deck.BackCard;
    return backs[size_t(at - range.begin()) % backs.size()];
}

QString TTableModel::CardCaption(const TTableObject& deck, int card) const
{
    // Names and descriptions are picked by the card's number, not by its position in the deck. The
    // dash appears only when both have text; otherwise joining them just yields the one that is
    // there.
    const QString name = deck.Names.isEmpty() ? QString() : PickSeqValueAt(deck.Names, card);
    const QString description = deck.Descriptions.isEmpty() ? QString() : PickSeqValueAt(deck.Descriptions, card);
    if (!name.isEmpty() && !description.isEmpty())
        return PlainCaption(name + QStringLiteral(" - ") + description);
    return PlainCaption(name + description);
}

int TTableModel::JitterValue()
{
    if (!m_options.RandomPosition)
        return 0;
    // Centres the random span on zero: with m_jitter at 4, Below(20) gives 0 to 19, and taking
    // away 10 leaves -10 to 9.
    return Random().Below(5 * m_jitter) - 5 * m_jitter / 2;
}

void TTableModel::StepPosition()
{
    // Moves on to the next of the four sides after a draw, so that successive cards go around the
    // deck. Without the Rotate option the side stays the same.
    if (m_options.Rotate)
        m_options.DrawPosition = quint8((m_options.DrawPosition + 1) % 4);
}

// Gives the top left corner for a card of this size, 20 away from the side named by DrawPosition.
// For the right side, a deck from 100 to 160 puts the card at 180 when there is no jitter. The
// distance is jittered even when centred is set; only the shift along the side is not.
QPointF TTableModel::BesideDeck(const TTableObject& deck, double width, double height, bool centred)
{
    const QRectF& at = deck.Location;
    // Across the deck's side: centred on it, or from its edge with a jitter
    // of its own.
    const auto across = [&](double start, double length, double size) {
        return centred ? start + (length - size) / 2 : start + JitterValue();
    };
    const double j = JitterValue();
    switch (m_options.DrawPosition) {
    case kDrawBottom: return {across(at.left(), at.width(), width), at.bottom() + j + 20};
    case kDrawLeft: return {at.left() - width - j - 20, across(at.top(), at.height(), height)};
    case kDrawTop: return {across(at.left(), at.width(), width), at.top() - height - j - 20};
    default: return {at.right() + j + 20, across(at.top(), at.height(), height)};
    }
}

// The front of Stack is the top card. Returns 0 for an empty deck, which DrawCardFrom reads as no
// card. The picture is renewed at once, but an emptied deck stays on the table; removing it is
// left to the caller.
int TTableModel::TakeTopCard(int deckIndex)
{
    TTableObject& deck = Object(deckIndex);
    if (deck.Stack.empty())
        return 0;
    const int card = deck.Stack.front();
    deck.Stack.erase(deck.Stack.begin());
    if (deck.Stack.empty()) {
        deck.Fill(0);
        PictureChanged(deckIndex);
    } else {
        RefreshDeckPicture(deckIndex);
    }
    return card;
}

// ---- Pictures ----

void TTableModel::ShowBack(TTableObject& object, int backCard, TColor colour)
{
    // With a stored back the colour is only noted in FillColor and the card picture is shown.
    // Otherwise the plain fill is turned here to match the object's rotation. AddDeckObject reads
    // FillColor afterwards, so the colour must be set on both paths.
    if (backCard >= 0 && StoreHolds(backCard)) {
        object.FillColor = colour;
        object.LoadCardPicture(StoredCard(backCard));
    } else {
        object.Fill(colour);
        object.Picture = TurnedByQuarters(object.Picture, object.Rotation);
    }
}

// Shows the top card of a face-up deck, or the back recorded for that card. If the store lacks the
// card or no back is recorded, the old picture stays and no change is reported.
void TTableModel::RefreshDeckPicture(int index)
{
    TTableObject& deck = Object(index);
    if (deck.Stack.empty())
        return;
    const int top = deck.Stack.front();
    if (deck.DeckFaceUp) {
        if (!StoreHolds(top))
            return;
        deck.LoadCardPicture(StoredCard(top));
    } else {
        // The key must be built exactly as in AddDeckObject, which records one back for each card
        // of the deck.
        const TBackObject* back = FindBack(deck.Label + CardKey(top));
        if (!back)
            return;
        ShowBack(deck, back->BackCard, back->Color);
    }
    PictureChanged(index);
}

// Loads the pictures again without moving or rebuilding anything. Tokens and empty decks are
// passed over, and a face-up card that the store does not hold keeps its present picture.
void TTableModel::RefreshTableImages()
{
    for (int i = 0; i < ObjectCount(); ++i) {
        TTableObject& object = Object(i);
        if (object.IsDeck()) {
            if (!object.Stack.empty())
                RefreshDeckPicture(i);
            continue;
        }
        if (!object.IsCard())
            continue;
        if (object.CardFaceUp && StoreHolds(object.CardNumber))
            object.LoadCardPicture(StoredCard(object.CardNumber));
        else if (!object.CardFaceUp)
            ShowBack(object, object.BackCard, object.Color);
        PictureChanged(i);
    }
}

void TTableModel::DrawBackground()
{
    // At least one pixel each way, because an image without width or height is null and cannot be
    // painted on.
    m_background = QImage(qMax(1, ClientWidth()), qMax(1, ClientHeight()), QImage::Format_RGB32);
    m_background.fill(ToQColor(m_geometry.ViewColor));
    m_canvasRect = QRect(0, 0, m_background.width(), m_background.height());
    if (m_options.ShowCanvas && !m_canvas.isNull()) {
        if (m_options.CanvasProportional) {
            // The canvas is scaled to the largest size that fits and then centred: a canvas of 400
            // by 400 on a background of 800 by 600 becomes 600 by 600 at (100, 0). Without this
            // option it is stretched over the whole background.
            const QSize fitted = m_canvas.size().scaled(m_background.size(), Qt::KeepAspectRatio);
            m_canvasRect = QRect(QPoint((m_background.width() - fitted.width()) / 2,
                                        (m_background.height() - fitted.height()) / 2),
                                 fitted);
        }
        QPainter painter(&m_background);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(m_canvasRect, m_canvas);
    }
    if (m_observer)
        m_observer->BackgroundChanged();
}

// Picks a result from the token's formula, then shows it as text, as a number or as an item of the
// sequence. The formula is evaluated for a wheel step too, because only a numeric result can be
// stepped; any other text is shown as picked, whatever change says.
void TTableModel::RenderToken(int index, int change, bool firstRender)
{
    TTableObject& token = Object(index);
    QString result = PickSeqValue(QString(), token.RangeOrFormula, firstRender ? 2 : 1, true);
    if (HasBraces(result))
        result = m_run->ExpandBraces(result);
    token.ShownText = result;
    // Cleared on each call, or a token whose new result is text would go on showing its former
    // picture.
    token.PictureFile.clear();
    int number = 0;
    if (TryStrToInt(result.trimmed(), number)) {
        // A change of 0 takes the picked number. Any other change ignores that number and counts
        // on from the present value.
        token.Value = change == 0 ? number : token.Value + change;
        token.ShownText = QString::number(token.Value);
        const int items = token.Sequence.isEmpty() ? 0 : CountItems(token.Sequence);
        if (items > 0) {
            // Wraps values below 1 to the end of the sequence: with 6 items, 0 becomes 6 and -1
            // becomes 5. The check for items above 0 is what lets this loop end.
            while (token.Value <= 0)
                token.Value += items;
            const QString item = Unquote(PickSeqValueAt(token.Sequence, token.Value).trimmed());
            const QString folder = m_run->Folder();
            const QString file = folder.isEmpty() ? item : ResolveScriptPath(folder, item);
            // An item that names an existing file becomes the picture; anything else is shown as
            // text in place of the number.
            if (!item.isEmpty() && QFileInfo(file).isFile())
                token.PictureFile = file;
            else
                token.ShownText = item;
        }
    }
    DrawTokenFace(index);
}

void TTableModel::DrawTokenFace(int index)
{
    TTableObject& token = Object(index);
    // The face is rebuilt upright each time from the back colour, so turning a token never turns a
    // picture that was turned before.
    token.Picture = QImage();
    token.Fill(token.BackColor);
    QImage face = token.Picture;
    if (!token.PictureFile.isEmpty()) {
        // The picture over the back colour.
        TTableObject loaded = token;
        // A copy loads the file at rotation 0, because the finished face is turned as a whole
        // below; loading it turned would apply the rotation twice. The token's own fields stay
        // untouched.
        loaded.Rotation = 0;
        loaded.LoadPictureFile(token.PictureFile);
        QPainter(&face).drawImage(0, 0, loaded.Picture);
    } else {
        QPainter painter(&face);
        painter.setPen(ToQColor(token.Color));
        painter.setFont(FittingFont(token.ShownText, token.Width, token.Height));
        painter.drawText(QRectF(0, 0, token.Width, token.Height), Qt::AlignCenter, token.ShownText);
    }
    // Each painter has ended by now, so the face can be read. The chroma step follows because this
    // assignment replaces the picture it works on.
    token.Picture = token.Sixty ? TurnedBySixty(face, token.Rotation) : TurnedByQuarters(face, token.Rotation);
    token.ApplyChroma();
    PictureChanged(index);
}

// ---- Objects ----

int TTableModel::AddDeckObject(const TDeckMaking& making)
{
    // Returns the index of the new deck, or -1 when the table is full, so callers must check it
    // before using the index.
    if (ObjectCount() >= kMaxObjects)
        return -1;
    auto deck = std::make_unique<TTableObject>();
    deck->Kind = TTableKind::Deck;
    deck->DeckId = making.DeckId;
    deck->HomeX = RoundHalfEvenInt(making.Place.left());
    deck->HomeY = RoundHalfEvenInt(making.Place.top());
    deck->Width = qMax(1, RoundHalfEvenInt(making.Place.width()));
    deck->Height = qMax(1, RoundHalfEvenInt(making.Place.height()));
    deck->Color = making.Color;
    deck->ChromaColor = making.ChromaColor;
    deck->ChromaMode = making.ChromaMode;
    deck->Label = making.Name;
    deck->RangeOrFormula = making.Range;
    deck->Shuffle = making.Shuffle;
    deck->DeckFaceUp = making.FaceUp;
    deck->Eliminate = making.Eliminate;
    deck->Discard = making.Discard;
    deck->BackCard = making.BackCard;
    deck->BackRange = making.BackRange;
    deck->StartingFrames = making.StartingFrames;
    deck->Frames = making.Frames;
    deck->Rules = making.Rules;
    deck->Names = making.Names;
    deck->Descriptions = making.Descriptions;
    // Comes before the backs are recorded below, since they take their colour from the FillColor
    // set here.
    ShowBack(*deck, deck->BackCard, deck->Color);

    QRectF location(making.Place.topLeft(), QSizeF(deck->Width, deck->Height));
    // One of the starting frames is chosen at random and the deck centred on it, overriding
    // making.Place. When the text yields no frames, the deck stays at its place.
    if (!making.StartingFrames.isEmpty()) {
        const std::vector<QPointF> frames = FrameCenters(making.StartingFrames, 0);
        if (!frames.empty())
            location.moveCenter(frames[size_t(Random().Below(int(frames.size())))]);
    }
    deck->Location = location;

    std::vector<int> cards = ExpandedRange(making.Range);
    deck->Stack.reserve(cards.size());
    // Each round moves one card from the list to the stack, so repeated cards are kept.
    // Unshuffled, the pick is 0 and the range order stays, its first card on top. Shuffled, a pick
    // of 1 from 3, 5, 8 takes 5 and leaves 3, 8 for the next round.
    while (!cards.empty()) {
        const size_t pick = making.Shuffle ? size_t(Random().Below(int(cards.size()))) : 0;
        deck->Stack.push_back(cards[pick]);
        cards.erase(cards.begin() + qsizetype(pick));
    }
    for (int card : deck->Stack)
        AddBack(deck->Label + CardKey(card), deck->FillColor, BackCardOf(*deck, card));

    const int index = ObjectCount();
    AddObject(std::move(deck));
    // Works by index and looks up the recorded backs, so it must follow both AddBack and
    // AddObject. The local pointer has been moved away and is empty by then.
    RefreshDeckPicture(index);
    ApplyTokenLayering();
    return index;
}

// Makes a card that inherits its deck's size, colours, frames and rules. Returns -1 if the store
// lacks the card, the table is full or the deck index is negative. The deck's stack is not touched
// here; DrawCardFrom has already taken the card off.
int TTableModel::AddCardObject(int deckIndex, int number, QPointF topLeft, bool faceUp,
                               const QString& placementFrames, bool randomPlacement)
{
    if (!StoreHolds(number) || ObjectCount() >= kMaxObjects || deckIndex < 0)
        return -1;
    const TTableObject& deck = Object(deckIndex);
    auto card = std::make_unique<TTableObject>();
    card->Kind = TTableKind::Card;
    card->OriginDeckId = deck.DeckId;
    card->CardNumber = number;
    card->Width = deck.Width;
    card->Height = deck.Height;
    card->Color = deck.Color;
    card->ChromaColor = deck.ChromaColor;
    card->ChromaMode = deck.ChromaMode;
    card->Eliminate = deck.Eliminate;
    card->Frames = deck.Frames;
    card->Rules = deck.Rules;
    card->StartingFrames = deck.StartingFrames;
    card->Label = CardCaption(deck, number);
    card->BackCard = BackCardOf(deck, number);
    card->BackRange = deck.BackRange;
    card->CardFaceUp = faceUp;
    const int given = deck.Rotation;
    // The random rotation is one of four quarter turns. Otherwise the card lies just as its deck
    // does.
    card->Rotation = m_options.RandomRotation ? Random().Below(4) : given;

    // The place as the deck lies (its rotation), turned about its centre
    // when a random rotation turns the other way.
    const QSizeF size = deck.TurnedSize();
    // Uses the size as the deck lies, so a turned deck has a turned grid. With a width of 60, an x
    // of 130 goes to 120 and an x of -50 goes to 0.
    if (m_options.AlignToGrid)
        topLeft = QPointF(TruncToStep(RoundHalfEvenInt(topLeft.x()), RoundHalfEvenInt(size.width())),
                          TruncToStep(RoundHalfEvenInt(topLeft.y()), RoundHalfEvenInt(size.height())));
    card->HomeX = RoundHalfEvenInt(topLeft.x());
    card->HomeY = RoundHalfEvenInt(topLeft.y());
    QRectF location(topLeft, size);
    // Only an odd difference swaps width and height; two quarter turns leave the same box.
    if (card->Rotation % 2 != given % 2) {
        const QPointF centre = location.center();
        location.setSize(size.transposed());
        location.moveCenter(centre);
    }
    card->Location = location;
    // Its layer is filled with the colour first, whichever side it shows.
    card->FillColor = card->Color;
    if (card->CardFaceUp)
        card->LoadCardPicture(StoredCard(number));
    else
        ShowBack(*card, card->BackCard, card->Color);

    const int index = ObjectCount();
    // From here on the card is reached by index, as the pointer has been moved. The least used
    // frame is tried first and the card's own frames second, so the latter have the last word on
    // its place.
    AddObject(std::move(card));
    if (!placementFrames.isEmpty())
        PlaceInLeastUsedFrame(index, placementFrames, randomPlacement);
    if (!Object(index).Frames.isEmpty())
        SnapToFrame(index);
    ApplyTokenLayering();
    return index;
}

// Returns the number of the card taken, not an object index. It is returned even when
// AddCardObject made nothing, so the deck shrinks with each call and loops over it come to an end.
int TTableModel::DrawCardFrom(int deckIndex, QPointF topLeft, bool faceUp, const QString& placementFrames,
                              bool randomPlacement)
{
    const int card = TakeTopCard(deckIndex);
    if (card != 0)
        AddCardObject(deckIndex, card, topLeft, faceUp, placementFrames, randomPlacement);
    return card;
}

// Adds one token at place or on a starting frame. The chosen frame is erased from the caller's
// list, so the tokens of one entry land on different frames until the list is used up; those that
// follow go to place.
int TTableModel::AddTokenObject(const TTableTokenEntry& entry, QPointF place, int width, int height, int mapValue,
                                int rotation, std::vector<QPointF>& startingFrames)
{
    if (ObjectCount() >= kMaxObjects)
        return -1;
    auto token = std::make_unique<TTableObject>();
    token->Kind = TTableKind::Token;
    token->Width = qMax(1, width);
    token->Height = qMax(1, height);
    token->HomeX = RoundHalfEvenInt(place.x());
    token->HomeY = RoundHalfEvenInt(place.y());
    token->RangeOrFormula = entry.Formula;
    token->Color = entry.FontColor;
    token->BackColor = entry.BackColor;
    token->ChromaColor = entry.ChromaKeyColor;
    token->ChromaMode = entry.ChromaKey;
    token->Sequence = entry.Sequence;
    token->StartingFrames = entry.StartingFrames;
    token->Frames = entry.Frames;
    token->Rules = entry.Rules;
    token->Front = entry.AlwaysInFront;
    token->Behind = entry.AlwaysBehind;
    token->WheelLocked = entry.NoWheelChanges;
    token->DoubleClickLocked = entry.NoDoubleClick;
    token->Sixty = entry.SixtyDegreeSteps;
    token->Rotation = rotation;
    QRectF location(place, QSizeF(token->Width, token->Height));
    if (!startingFrames.empty()) {
        const size_t pick = size_t(Random().Below(int(startingFrames.size())));
        location.moveCenter(startingFrames[pick]);
        startingFrames.erase(startingFrames.begin() + qsizetype(pick));
    }
    // An odd quarter turn swaps the sides about the centre: 40 by 20 at (0, 0) has its centre at
    // (20, 10) and becomes 20 by 40 at (10, -10). Tokens with Sixty set keep their box.
    if (!token->Sixty && token->Rotation % 2)
        location = QRectF(location.center() - QPointF(location.height() / 2, location.width() / 2),
                          location.size().transposed());
    token->Location = location;
    const int index = ObjectCount();
    AddObject(std::move(token));
    // Needs the token in the list, since it works by index. A mapValue of 0 or 1 passes a change
    // of 0, so the formula's number counts; a larger one adds mapValue - 1 to the value the new
    // object starts with.
    RenderToken(index, mapValue > 0 ? mapValue - 1 : 0, true);
    return index;
}

// ---- The reset ----

void TTableModel::RedrawTable()
{
    DrawBackground();
    // Emptied before the decks are made, because AddDeckObject fills this list again.
    m_backList.clear();
    ResetTable();
}

// Rebuilds the table in a fixed order. The selection goes before the objects its indices point to,
// and the decks come before the draws, which find them by name. Without deck entries and without
// cards no deck is made, but tokens and draws are still handled.
void TTableModel::ResetTable()
{
    // The ten counters' values go back to 0; a die stays a die.
    m_run->ResetCounterValues();
    ClearSelection();
    Clear();
    m_tokenFrameNames.clear();
    if (m_entries.Decks.empty()) {
        if (m_cardCount >= 1)
            MakeDefaultDeck();
    } else {
        MakeDecks();
    }
    MakeTokens();
    ExecuteDraws();
}

void TTableModel::MakeDefaultDeck()
{
    // The range is left blank, so the deck holds every card. It is a third of the view's height
    // and centred: in a view of 1200 by 900 with cards of 2 to 3, it measures 200 by 300 and lies
    // at (500, 300).
    TDeckMaking making;
    making.DeckId = 1;
    const int height = m_geometry.ViewHeight / 3;
    const int width = CardWidthFor(height);
    making.Place = QRectF((m_geometry.ViewWidth - width) / 2, (m_geometry.ViewHeight - height) / 2, width, height);
    making.Color = MakeColor(255, 0, 0);
    AddDeckObject(making);
}

void TTableModel::MakeDecks()
{
    const int n = int(m_entries.Decks.size());
    for (int i = 0; i < n; ++i) {
        const TTableDeckEntry& entry = m_entries.Decks[size_t(i)];
        const TMeasure h = Measure(entry.Height);
        // A percentage refers to the client height. The height is kept at 1 or more, and the width
        // follows from the card's proportions.
        const int height = qMax(1, RoundHalfEvenInt(h.Percent ? double(ClientHeight()) * h.Value / 100 : h.Value));
        const int width = CardWidthFor(height);
        const TMeasure mx = Measure(entry.X);
        const TMeasure my = Measure(entry.Y);
        // Without an X, the decks form a centred row with gaps of 20. For three decks 80 wide in a
        // view of 800, the row starts at (800 - 300) / 2 = 250, so they lie at 250, 350 and 450. A
        // given X names the deck's centre: 50% of 800 puts the left edge at 400 - 40 = 360.
        int x = !mx.Given ? (m_geometry.ViewWidth - (width + 20) * n) / 2 + i * (width + 20)
                : mx.Percent ? RoundHalfEvenInt(double(ClientWidth()) * mx.Value / 100 - width / 2.0)
                             : RoundHalfEvenInt(mx.Value - width / 2.0);
        int y = !my.Given ? (m_geometry.ViewHeight - height) / 2
                : my.Percent ? RoundHalfEvenInt(double(ClientHeight()) * my.Value / 100 - height / 2.0)
                             : RoundHalfEvenInt(my.Value - height / 2.0);
        if (m_options.AlignToGrid) {
            x = TruncToStep(x, width);
            y = TruncToStep(y, height);
        }
        TDeckMaking making;
        making.DeckId = i + 1;
        making.Place = QRectF(x, y, width, height);
        making.Color = entry.Color;
        making.ChromaColor = entry.ChromaKeyColor;
        making.ChromaMode = entry.ChromaKey;
        making.Name = entry.Name;
        making.Range = entry.Range;
        making.Shuffle = entry.Shuffled;
        making.FaceUp = entry.FaceUp;
        making.Eliminate = entry.RemoveWhenEmpty;
        making.BackCard = entry.BackCard;
        making.BackRange = entry.BackRange;
        making.StartingFrames = entry.StartingFrames;
        making.Frames = entry.Frames;
        making.Rules = entry.Rules;
        making.Names = entry.Names;
        making.Descriptions = entry.Descriptions;
        // A full table gives -1 here, and the index is then not used.
        const int index = AddDeckObject(making);
        if (index >= 0 && !Object(index).Frames.isEmpty())
            SnapToFrame(index);
    }
}

void TTableModel::MakeTokens()
{
    // The running position for entries without an X or Y. It moves on once per entry, not once per
    // token, and fills rows from the left with gaps of 20.
    double runX = 20;
    double runY = 20;
    double rowHeight = 0;
    for (const TTableTokenEntry& entry : m_entries.Tokens) {
        const TMeasure w = Measure(entry.Width);
        const TMeasure h = Measure(entry.Height);
        const int width = RoundHalfEvenInt(w.Percent ? double(m_geometry.ViewWidth) * w.Value / 100 : w.Value);
        const int height = RoundHalfEvenInt(h.Percent ? double(ClientHeight()) * h.Value / 100 : h.Value);
        const TMeasure mx = Measure(entry.X);
        const TMeasure my = Measure(entry.Y);
        QPointF place;
        if (mx.Given) {
            place.setX((mx.Percent ? m_geometry.ViewWidth * mx.Value / 100 : mx.Value) - width / 2.0);
        } else {
            // Starts a new row when the token would cross the right edge. In a view of 300, tokens
            // 120 wide lie at 20 and 160, and the third wraps. The first test keeps a token wider
            // than the view from leaving an empty row behind.
            if (runX > 20 && runX + width > m_geometry.ViewWidth) {
                runX = 20;
                runY += rowHeight + 20;
                rowHeight = 0;
            }
            place.setX(runX);
            runX += width + 20;
        }
        // Measured after the wrap, so the token counts for the row it stands in; the tallest one
        // sets the distance to the next row.
        rowHeight = qMax(rowHeight, double(height));
        if (my.Given)
            place.setY((my.Percent ? m_geometry.ViewHeight * my.Value / 100 : my.Value) - height / 2.0);
        else
            place.setY(runY);
        if (!entry.Map.isEmpty()) {
            // A copy of the map that lays no token, the next lays none too.
            for (int k = 0; k < entry.Number && ObjectCount() < kMaxObjects; ++k) {
                if (MakeTokensFromMap(entry, width, height) == 0) {
                    SetStatus(QStringLiteral("Token map <") + entry.Map + QStringLiteral("> lays no token on the frames <")
                              + entry.Frames + QLatin1Char('>'));
                    break;
                }
            }
            continue;
        }
        // Read once per entry and then used up by AddTokenObject, which is why it lies outside the
        // loop.
        std::vector<QPointF> starting =
            entry.StartingFrames.isEmpty() ? std::vector<QPointF>() : FrameCenters(entry.StartingFrames, 0);
        // A token whose number is below 1 lays none; several lie stacked.
        for (int k = 0; k < entry.Number; ++k) {
            const int index = AddTokenObject(entry, place, width, height, 0, 0, starting);
            if (index < 0)
                break;
            if (!entry.Frames.isEmpty())
                SnapToFrame(index);
        }
    }
    // Done once at the end, as AddTokenObject leaves it out, unlike the methods that add decks and
    // cards.
    ApplyTokenLayering();
}

void TTableModel::ExecuteDraws()
{
    for (const TTableDrawEntry& draw : m_entries.Draws) {
        if (draw.Number <= 0)
            continue;
        // One call uses each starting frame once. For five cards on three frames, the first three
        // get a frame each and the other two go to X and Y or beside the deck.
        if (!draw.KeepStartingFrames) {
            DrawFromRecord(draw);
            continue;
        }
        // Each card chooses its starting frame from the whole list again;
        // a draw that takes no card ends the entry.
        TTableDrawEntry one = draw;
        one.Number = 1;
        for (int k = 0; k < draw.Number && ObjectCount() < kMaxObjects; ++k)
            if (!DrawFromRecord(one))
                break;
    }
}

// Draws the entry's cards either singly onto the table or together into a new deck. Returns true
// if at least one card was taken, which ExecuteDraws uses to stop repeating.
bool TTableModel::DrawFromRecord(const TTableDrawEntry& draw)
{
    const int from = DeckNamed(draw.DeckName);
    if (from < 0) {
        SetStatus(QStringLiteral("Draw action not taken because deck ") + draw.DeckName + QStringLiteral(" not found"));
        return false;
    }
    const quint64 deckId = Object(from).Id;
    std::vector<QPointF> starting =
        draw.StartingFrames.isEmpty() ? std::vector<QPointF>() : FrameCenters(draw.StartingFrames, 0);
    const TMeasure mx = Measure(draw.X);
    const TMeasure my = Measure(draw.Y);
    std::vector<int> taken;
    int drawn = 0;
    for (int k = 0; k < draw.Number && ObjectCount() < kMaxObjects; ++k) {
        // Looked up again in each round, as the objects added in between may shift the indices.
        // The deck is not removed when it runs empty, so the lookup finds it.
        const int deckIndex = IndexOfId(deckId);
        if (Object(deckIndex).Stack.empty())
            break;
        ++drawn;
        if (!draw.NewDeckName.isEmpty()) {
            taken.push_back(TakeTopCard(deckIndex));
            continue;
        }
        const TTableObject& deck = Object(deckIndex);
        const QSizeF size = deck.TurnedSize();
        QPointF topLeft = BesideDeck(deck, size.width(), size.height(), true);
        // A starting frame overrides X and Y. Without one, each given coordinate replaces only its
        // own half of the place beside the deck. Frames and coordinates name the centre, so half
        // the size is taken off.
        if (!starting.empty()) {
            const size_t pick = size_t(Random().Below(int(starting.size())));
            topLeft = starting[pick] - QPointF(size.width() / 2, size.height() / 2);
            starting.erase(starting.begin() + qsizetype(pick));
        } else {
            if (mx.Given)
                topLeft.setX((mx.Percent ? m_geometry.ViewWidth * mx.Value / 100 : mx.Value) - size.width() / 2);
            if (my.Given)
                topLeft.setY((my.Percent ? m_geometry.ViewHeight * my.Value / 100 : my.Value) - size.height() / 2);
        }
        DrawCardFrom(deckIndex, topLeft, draw.FaceUp);
        StepPosition();
    }
    // Nothing was set aside for a new deck, so the cards already lie on the table and only the
    // result is left to report.
    if (taken.empty())
        return drawn > 0;
    // A new deck of the cards drawn, in the order drawn, face down.
    const TTableObject& source = Object(IndexOfId(deckId));
    const QSizeF size = source.TurnedSize();
    QPointF topLeft = BesideDeck(source, size.width(), size.height(), true);
    if (mx.Given)
        topLeft.setX((mx.Percent ? m_geometry.ViewWidth * mx.Value / 100 : mx.Value) - size.width() / 2);
    if (my.Given)
        topLeft.setY((my.Percent ? m_geometry.ViewHeight * my.Value / 100 : my.Value) - size.height() / 2);
    QStringList cards;
    for (int card : taken)
        cards.append(QString::number(card));
    TDeckMaking making;
    making.DeckId = ObjectCount();
    making.Place = QRectF(topLeft, QSizeF(source.Width, source.Height));
    making.Color = source.Color;
    making.ChromaColor = source.ChromaColor;
    making.ChromaMode = source.ChromaMode;
    making.Name = draw.NewDeckName;
    // Written as a list and left unshuffled, so AddDeckObject keeps the order and the card drawn
    // first lies on top.
    making.Range = cards.join(QLatin1Char(','));
    making.Shuffle = false;
    making.BackCard = source.BackCard;
    making.BackRange = source.BackRange;
    making.StartingFrames = source.StartingFrames;
    making.Frames = source.Frames;
    making.Rules = source.Rules;
    AddDeckObject(making);
    return true;
}
