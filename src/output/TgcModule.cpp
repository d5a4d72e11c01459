/*
 * Prepares card pictures for the shop, uploads them, makes decks and cards there from the uploaded
 * ids, and downloads the pictures of an existing deck. Two parallel lists carry the state of an
 * upload: the local file of a card and the id the shop gave it, both at index card number minus
 * one. PrepareCardImages fills the first, UploadRangeFiles the second, and the deck and card
 * requests read the ids, so the calls must run in that order. The folder, designer, game and deck
 * lists are separate state, refreshed by their own read methods.
 */
#include "output/TgcModule.h"

#include "deck/TDeck.h"
#include "output/CardImageFiles.h"
#include "output/TgcCardTypes.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "toolkit/CardRange.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QSet>

#include <algorithm>

namespace {

const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");

// Going through QVariant lets an id sent as a JSON number read as well as one sent as a string; a
// missing value gives an empty string, which callers treat as "none".
QString Text(const QJsonValue& value)
{
    return value.toVariant().toString();
}

QRgb ColourOf(const QString& text, QRgb fallback)
{
    if (!IsColorText(text.trimmed()))
        return fallback;
    const TColor colour = HexToColor(text.trimmed());
    // TColor keeps blue in its high byte.
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// The last item of that name, else the first item read; its id, or with
// link its first field.
QString IdByName(const std::vector<TTgcItem>& items, const QString& name, bool link)
{
    if (items.empty())
        return QString();
    const auto found = std::find_if(items.rbegin(), items.rend(), [&](const TTgcItem& item) { return item.Name == name; });
    const TTgcItem& item = found == items.rend() ? items.front() : *found;
    // value(0) gives an empty text for an item that was read without extra fields, where plain
    // indexing would run past the end.
    return link ? item.Fields.value(0) : item.Id;
}

// Zero and negative numbers other than -1 still pass, so callers test for card < 1 themselves
// before using the number as an index.
bool CardNumber(const QString& item, int& card)
{
    return TryStrToInt(item.trimmed(), card) && card != -1;
}

} // namespace

std::vector<TTgcDeck> TgcDecks(const std::vector<TTableDeckEntry>& entries, int cardCount)
{
    std::vector<TTgcDeck> decks;
    for (const TTableDeckEntry& entry : entries) {
        // The colour's low byte is red, so the bytes are written from the lowest up: 0x804020
        // gives "#204080". Two digits with zero padding keep the text at a fixed length.
        const TColor c = entry.Color;
        const QString colour = QStringLiteral("#%1%2%3")
                                   .arg(int(c & 0xFF), 2, 16, QLatin1Char('0'))
                                   .arg(int((c >> 8) & 0xFF), 2, 16, QLatin1Char('0'))
                                   .arg(int((c >> 16) & 0xFF), 2, 16, QLatin1Char('0'))
                                   .toUpper();
        decks.push_back({entry.Name, entry.Range, entry.BackRange, entry.BackCard, colour, true});
    }
    // A script without DECK entries still gets one deck over all its cards: with 54 cards the
    // range is "1-54", with no back range, and -1 standing for no back card.
    if (decks.empty())
        decks.push_back({QStringLiteral("Default"), QStringLiteral("1-") + QString::number(cardCount), QString(), -1,
                         QStringLiteral("#FFFFFF"), true});
    return decks;
}

int TgcBorderPixels(const QString& inches)
{
    bool ok = false;
    const double value = inches.trimmed().toDouble(&ok);
    // Halves go to the even neighbour: "0.125" gives 37.5 and so 38 pixels, "0.375" gives 112.5
    // and so 112. Text that is no number, zero and negative values mean no border. The cap is
    // applied before the narrowing to int, so a huge entry cannot overflow it.
    return ok && value > 0 ? int(std::min<qint64>(RoundHalfEven(value * kTgcPixelsPerInch), 100000)) : 0;
}

QString TgcCardFileName(const QString& prefix, const TTgcCardType& type, int card, int format)
{
    // With prefix "my_", the poker type, card 7 and format 0 the name is "my_pkr00000007.png".
    // PrepareCardImages calls this both to write the files and to find them again, so the result
    // must depend on nothing but the arguments.
    return prefix.trimmed() + QLatin1String(type.Code) + PadLeft(QString::number(card), 8, QLatin1Char('0'))
        + (format == 0 ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

QImage TgcCardPicture(const QImage& card, const TTgcCardType& type, int border, QRgb colour, bool edgeFill)
{
    const int w = type.Width;
    // For a poker card of 825 x 1125 the limit is 824 / 2 = 412, which leaves a picture 1 pixel
    // wide and 301 high. The limit also keeps the column and row indexes of the edge fill inside
    // the image.
    const int h = type.Height;
    // A border that would leave no picture is cut to leave one pixel.
    const int b = std::clamp(border, 0, (std::min(w, h) - 1) / 2);
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(b, b, w - 2 * b, h - 2 * b), card);
    }
    if (edgeFill && b > 0) {
        // The border columns repeat the nearest picture pixel of their row. With w = 825 and b =
        // 36, columns 0 to 35 copy column 36 and columns 789 to 824 copy column 788. The lowest b
        // rows are filled here too, but the bottom copy overwrites them.
        for (int y = b; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            std::fill(line, line + b, line[b]);
            std::fill(line + (w - b), line + w, line[w - b - 1]);
        }
        // Taken after the sides are filled, so these rows already span the full width and the
        // corners receive the picture's corner pixels. They are copies of their own, independent
        // of the rows being written.
        const QImage topRow = picture.copy(0, b, w, 1);
        const QImage bottomRow = picture.copy(0, h - b - 1, w, 1);
        for (int y = 0; y < b; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(topRow.constScanLine(0)), w,
                        reinterpret_cast<QRgb*>(picture.scanLine(y)));
        for (int y = h - b; y < h; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(bottomRow.constScanLine(0)), w,
                        reinterpret_cast<QRgb*>(picture.scanLine(y)));
    }
    return picture;
}

QRgb TgcCardColour(int card, const std::vector<TTgcDeck>& decks, QRgb fallback, bool fromDecks)
{
    QRgb colour = fallback;
    if (!fromDecks)
        return colour;
    // An empty range holds no card here: every card would take the colour
    // of the last deck without a back range.
    const auto holds = [card](const QString& range) {
        return !range.trimmed().isEmpty() && CardInRange(range, card, kMaxExpandedCards);
    };
    // There is no early exit, so when several decks hold the card the last one with a readable
    // colour wins; an unreadable colour keeps what was found before it.
    for (const TTgcDeck& deck : decks)
        if (holds(deck.Range) || holds(deck.BackRange) || deck.BackCard == card)
            colour = ColourOf(deck.Color, colour);
    return colour;
}

QString TgcLocalFileName(const QString& name)
{
    QString out;
    // Separators and control characters become underscores, so a name from the shop cannot add a
    // folder level: "a/b.png" becomes "a_b.png".
    for (const QChar c : name)
        out += c == QLatin1Char('/') || c == QLatin1Char('\\') || HasControlCharacter(QString(c)) ? QLatin1Char('_') : c;
    out = out.trimmed();
    // These two name folders, not files. The test follows the trimming so that " .. " is caught as
    // well; DownloadDeck skips a file whose local name is empty.
    if (out == QLatin1String(".") || out == QLatin1String(".."))
        return QString();
    return out;
}

void TTgcModule::Say(const QString& line) const
{
    // Log may be unset, in which case the line is dropped. Messages go through the client's
    // Redacted first, so new messages should use Say and not call Log directly.
    if (Log)
        Log(m_client.Redacted(line));
}

QString TTgcModule::IdOf(const TTgcReply& reply) const
{
    return Text(reply.Json.value(QStringLiteral("result")).toObject().value(QStringLiteral("id")));
}

// Clears what was read from the shop but leaves the prepared files and their uploaded ids alone;
// DeletePreparedImages handles those.
void TTgcModule::ResetLists()
{
    m_rootFolderId.clear();
    m_folders.clear();
    m_designers.clear();
    m_games.clear();
    m_decks.clear();
}

// Call this before ReadFolders, which adds the "/" entry only when the root id is known. A reply
// without the id clears the old one and returns false.
bool TTgcModule::ReadRootFolder()
{
    if (!m_client.LoggedIn())
        return false;
    const TTgcReply reply = m_client.Request(kGet, QStringLiteral("/user/") + m_client.UserId(),
                                             {{QStringLiteral("include_relationships"), QStringLiteral("1")}});
    m_rootFolderId = Text(reply.Json.value(QStringLiteral("result")).toObject().value(QStringLiteral("root_folder_id")));
    return !m_rootFolderId.isEmpty();
}

void TTgcModule::ReadFolders()
{
    if (!m_client.LoggedIn())
        return;
    m_folders = m_client.ReadItems(QStringLiteral("/user/") + m_client.UserId() + QStringLiteral("/folders"),
                                   {QStringLiteral("user_id"), QStringLiteral("parent_id")});
    // The root is put in front under the name "/" and has no extra fields, unlike the folders read
    // with their user and parent ids.
    if (!m_rootFolderId.isEmpty())
        m_folders.insert(m_folders.begin(), TTgcItem{QStringLiteral("/"), m_rootFolderId, {}});
}

void TTgcModule::ReadDesigners()
{
    if (m_client.LoggedIn())
        m_designers = m_client.ReadItems(QStringLiteral("/user/") + m_client.UserId() + QStringLiteral("/designers"));
}

void TTgcModule::ReadGames(const QString& designerId)
{
    if (!m_client.LoggedIn())
        return;
    m_games = m_client.ReadItems(QStringLiteral("/designer/") + designerId + QStringLiteral("/games"));
    Say(QStringLiteral("Games found: ") + QString::number(m_games.size()));
}

void TTgcModule::ReadDecks(const QString& gameId)
{
    if (!m_client.LoggedIn())
        return;
    // The cards link has to stay the first extra field, because DeckCardsLinkByName returns field
    // 0 and DownloadDeck takes that link.
    m_decks = m_client.ReadItems(QStringLiteral("/game/") + gameId + QStringLiteral("/decks"),
                                 {QStringLiteral("_relationships.cards")},
                                 {{QStringLiteral("include_relationships"), QStringLiteral("1")},
                                  {QStringLiteral("_include_relationships"), QStringLiteral("1")}});
    Say(QStringLiteral("Decks found: ") + QString::number(m_decks.size()));
}

QString TTgcModule::GameIdByName(const QString& name) const
{
    return IdByName(m_games, name, false);
}

QString TTgcModule::DeckIdByName(const QString& name) const
{
    return IdByName(m_decks, name, false);
}

QString TTgcModule::DeckCardsLinkByName(const QString& name) const
{
    return IdByName(m_decks, name, true);
}

bool TTgcModule::CreateFolder(const QString& name, const QString& parentId)
{
    if (!m_client.LoggedIn() || name.isEmpty())
        return false;
    const TTgcReply reply = m_client.Request(kPost, QStringLiteral("/folder"),
                                             {{QStringLiteral("name"), name},
                                              {QStringLiteral("user_id"), m_client.UserId()},
                                              {QStringLiteral("parent_id"), parentId}});
    // The list is read again whatever the reply says, so m_folders follows the shop's state and
    // not an assumption about the request.
    ReadFolders();
    if (reply.Ok)
        Say(QStringLiteral("Created folder <") + name + QLatin1Char('>'));
    return reply.Ok;
}

QString TTgcModule::CreateRemoteDeck(const QString& gameId, const QString& name, int backCard, const QString& identity,
                                     bool proofed)
{
    if (!m_client.LoggedIn())
        return QString();
    TQuery query{{QStringLiteral("name"), name},
                 {QStringLiteral("identity"), identity},
                 {QStringLiteral("game_id"), gameId},
                 {QStringLiteral("quantity"), QStringLiteral("1")}};
    if (proofed)
        query.append({QStringLiteral("has_proofed_back"), QStringLiteral("1")});
    // Card numbers start at 1 and the list at 0. A back card of -1, one beyond the list or one
    // without an uploaded picture gives an empty id, and the deck is then requested without a
    // back. The back picture must therefore be uploaded before this call.
    const QString back = backCard >= 1 ? m_uploaded.value(backCard - 1) : QString();
    if (!back.isEmpty())
        query.append({QStringLiteral("back_id"), back});
    const QString id = IdOf(m_client.Request(kPost, QStringLiteral("/deck"), query));
    Say(QStringLiteral("Deck <") + name + (m_client.Debug ? QStringLiteral("> created: ID ") + id : QStringLiteral("> created")));
    return id;
}

QString TTgcModule::CreateRemoteCard(const QString& deckId, const QString& name, const QString& faceId,
                                     const QString& backId, bool proofed)
{
    if (!m_client.LoggedIn())
        return QString();
    TQuery query{{QStringLiteral("name"), name},
                 {QStringLiteral("deck_id"), deckId},
                 {QStringLiteral("quantity"), QStringLiteral("1")}};
    if (proofed)
        query << qMakePair(QStringLiteral("has_proofed_face"), QStringLiteral("1"))
              << qMakePair(QStringLiteral("has_proofed_back"), QStringLiteral("1"));
    query.append({QStringLiteral("face_id"), faceId});
    // A card's own back needs both entries; without a back id neither is sent.
    if (!backId.isEmpty())
        query << qMakePair(QStringLiteral("back_from"), QStringLiteral("Card"))
              << qMakePair(QStringLiteral("back_id"), backId);
    const QString id = IdOf(m_client.Request(kPost, QStringLiteral("/card"), query));
    Say(QStringLiteral("Card <") + name + (m_client.Debug ? QStringLiteral("> created: ID ") + id : QStringLiteral("> created")));
    return id;
}

void TTgcModule::CreateDeckCards(const QString& range, const QString& backRange, const QString& deckId, bool proofed)
{
    const QStringList cards = ExpandRange(range, false);
    const QStringList backs = ExpandRange(backRange, false);
    // Faces and backs are paired by position: range "1-3" with back range "11-12" gives 1 with 11,
    // 2 with 12, and 3 without a back of its own. A skipped face still uses up its position, so
    // the later pairs stay aligned.
    for (qsizetype i = 0; i < cards.size(); ++i) {
        int card = 0;
        if (!CardNumber(cards[i], card) || card < 1)
            continue;
        int back = 0;
        // A failed read resets the number to 0, which the test for back >= 1 below turns into an
        // empty back id.
        if (i < backs.size() && !TryStrToInt(backs[i].trimmed(), back))
            back = 0;
        const QString name = QFileInfo(m_prepared.value(card - 1)).fileName();
        CreateRemoteCard(deckId, name, m_uploaded.value(card - 1), back >= 1 ? m_uploaded.value(back - 1) : QString(),
                         proofed);
    }
}

void TTgcModule::UploadRangeFiles(const QString& range, const QString& folderId)
{
    if (!m_client.LoggedIn())
        return;
    const QStringList cards = ExpandRange(range, false);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        int card = 0;
        // The upper bound is needed because the lists are indexed directly below; both are the
        // same length.
        if (!CardNumber(cards[i], card) || card < 1 || card > m_prepared.size())
            continue;
        const QString file = m_prepared[card - 1];
        // Skips cards that have no written file and those that already have an id, so a card
        // shared by several decks is uploaded once. A card whose id is still empty is tried again
        // when a later range names it.
        if (file.isEmpty() || !QFileInfo::exists(file) || !m_uploaded[card - 1].isEmpty())
            continue;
        m_uploaded[card - 1] = m_client.UploadFile(folderId, QFileInfo(file).fileName(), file);
        // The count is the position in the range, so skipped cards leave gaps in the numbers
        // shown.
        Say(QStringLiteral("File %1/%2 uploaded").arg(i + 1).arg(cards.size()));
    }
}

bool TTgcModule::DeleteRemoteDeck(const QString& deckId)
{
    // An empty id would send the request to "/deck/" with no deck named.
    if (!m_client.LoggedIn() || deckId.isEmpty())
        return false;
    return m_client.Request(QStringLiteral("DELETE"), QStringLiteral("/deck/") + deckId).Ok;
}

// Works in three passes: the link gives the names and ids of the cards, a request per card gives
// its face and back file ids, and a request per file gives the address to download from. Returns
// the number of files saved, so a card with a face and a back can count twice; 0 also stands for
// not logged in, and -1 for a folder that cannot be made.
int TTgcModule::DownloadDeck(const QString& cardsLink, const QString& folder)
{
    if (!m_client.LoggedIn())
        return 0;
    if (!QDir().mkpath(folder))
        return -1;
    struct TCard {
        QString Name;
        QString Id;
        QString Face;
        QString Back;
    };
    std::vector<TCard> cards;
    for (const TTgcItem& item : [&] {
             std::vector<TTgcItem> items;
             const TTgcReply reply = m_client.RequestHost(kGet, cardsLink);
             for (const QJsonValue& value :
                  reply.Json.value(QStringLiteral("result")).toObject().value(QStringLiteral("items")).toArray())
                 items.push_back({Text(value.toObject().value(QStringLiteral("name"))),
                                  Text(value.toObject().value(QStringLiteral("id"))), {}});
             return items;
         }())
        cards.push_back({item.Name, item.Id, {}, {}});
    for (TCard& card : cards) {
        const QJsonObject result =
            m_client.Request(kGet, QStringLiteral("/card/") + card.Id).Json.value(QStringLiteral("result")).toObject();
        card.Face = Text(result.value(QStringLiteral("face_id")));
        card.Back = Text(result.value(QStringLiteral("back_id")));
    }
    int downloaded = 0;
    const QDir target(folder);
    const auto fetch = [&](const QString& fileId, const QString& name) {
        const QString uri = Text(m_client.Request(kGet, QStringLiteral("/file/") + fileId)
                                     .Json.value(QStringLiteral("result"))
                                     .toObject()
                                     .value(QStringLiteral("file_uri")));
        const QString local = TgcLocalFileName(name);
        const QString path = local.isEmpty() ? QString() : target.filePath(local);
        QString error;
        // The order matters: the download runs only when there is an address, a usable local name
        // and a path that InsideFolder accepts for the target folder. Any of these failing is
        // logged as not downloaded, and the remaining files go on.
        const bool ok = !uri.isEmpty() && !path.isEmpty() && InsideFolder(path, target.absolutePath())
            && m_client.DownloadFile(uri, path, &error);
        Say((ok ? QStringLiteral("Card downloaded: ") : QStringLiteral("Card NOT downloaded: ")) + name);
        if (!error.isEmpty())
            Say(error);
        downloaded += ok ? 1 : 0;
    };
    for (const TCard& card : cards) {
        if (!card.Face.isEmpty())
            fetch(card.Face, card.Name);
        if (!card.Back.isEmpty()) {
            // The back is named after the face with "_back" before the last suffix: "hero.png"
            // gives "hero_back.png", and "hero" without a suffix gives "hero_back".
            const QFileInfo info(card.Name);
            const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
            fetch(card.Back, card.Name.left(card.Name.size() - suffix.size()) + QStringLiteral("_back") + suffix);
        }
    }
    return downloaded;
}

void TTgcModule::PrepareCardImages(TDeck& deck, const std::vector<TTgcDeck>& decks, const TTgcPictureOptions& options,
                                   const QString& folder, TLog& log)
{
    // Starts from empty lists; otherwise the places appended below would follow the old ones and
    // card numbers would no longer match their index.
    DeletePreparedImages();
    const auto types = TgcCardTypes();
    const TTgcCardType& type = types[size_t(std::clamp(options.CardType, 0, int(types.size()) - 1))];
    const QRgb fallback = ColourOf(options.BorderColor, qRgb(255, 255, 255));
    const int border = TgcBorderPixels(options.Border);
    const int count = deck.Script().CardCount;
    // The lists stay indexed by card number: a card the store lacks keeps
    // an empty place.
    for (int card = 1; card <= count; ++card) {
        m_prepared << QString();
        m_uploaded << QString();
    }
    // Every card of the deck at the type's size with its border, written
    // through the card files' own road.
    TCardImageOptions pictures;
    pictures.Target = WithTrailingSlash(folder);
    pictures.Type = options.Format == 0 ? TImageType::Png : TImageType::Jpg;
    pictures.JpegQuality = 90;
    pictures.ScriptPngCompression = true;
    // These two callbacks hold references to locals and parameters of this method, so they may be
    // used during the SaveCardImageFiles call but must not be kept beyond it.
    pictures.FileName = [&](int card) { return TgcCardFileName(options.Prefix, type, card, options.Format); };
    pictures.Picture = [&](const QImage& picture, int card) {
        return TgcCardPicture(picture, type, border, TgcCardColour(card, decks, fallback, options.BorderColorFromDecks),
                              options.EdgeFill);
    };
    const TCardImageResult written = SaveCardImageFiles(deck, log, pictures);
    for (const QString& error : written.Errors)
        Say(error);
    // Only files reported as written get a path in m_prepared. The comparison is by exact text, so
    // the path built here must match the form that SaveCardImageFiles reports; a mismatch would
    // leave the place empty and the upload would skip the card.
    const QSet<QString> files(written.Written.begin(), written.Written.end());
    const QDir target(folder);
    for (int card = 1; card <= count; ++card) {
        const QString file = target.filePath(TgcCardFileName(options.Prefix, type, card, options.Format));
        if (!files.contains(file))
            continue;
        m_prepared[card - 1] = file;
        Say(QStringLiteral("Card %1/%2 saved").arg(card).arg(count));
    }
}

void TTgcModule::DeletePreparedImages()
{
    for (const QString& file : std::as_const(m_prepared))
        if (!file.isEmpty())
            QFile::remove(file);
    // The uploaded ids go together with the files, so decks and cards must be made before this
    // call, and a new preparation uploads its pictures afresh.
    m_prepared.clear();
    m_uploaded.clear();
}

void TTgcModule::UploadDecks(const std::vector<TTgcDeck>& decks, const QString& folderId, const QString& gameId,
                             const QString& identity, bool proofed)
{
    for (const TTgcDeck& deck : decks) {
        if (!deck.Checked)
            continue;
        // Gathers the faces, the backs and the deck's back card into one range to upload. Range
        // "1-54" with back card 55 becomes "1-54,55"; a back card already in the range is not
        // added twice.
        QString cards = deck.BackRange.trimmed().isEmpty() ? deck.Range : MergeRanges(deck.Range, deck.BackRange);
        if (deck.BackCard != -1 && !ExpandRange(cards, false).contains(QString::number(deck.BackCard)))
            cards += QLatin1Char(',') + QString::number(deck.BackCard);
        // Uploading comes first because the deck and card requests below take their picture ids
        // from m_uploaded. Without a game the work for this deck ends here.
        UploadRangeFiles(cards, folderId);
        if (gameId.isEmpty())
            continue;
        const QString deckId = CreateRemoteDeck(gameId, deck.Name, deck.BackCard, identity, proofed);
        CreateDeckCards(deck.Range, deck.BackRange, deckId, proofed);
    }
}
