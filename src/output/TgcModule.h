// What The Game Crafter module does with the shop's API on the current
// deck: the lists it reads (folders, designers, games, decks), the folder,
// deck and card creation, the card pictures prepared at the card type's
// size with border, bleed and resolution and uploaded once each, the deck
// delete and the download of a deck's card pictures.
#pragma once

#include "deck/DeckTable.h"
#include "platform/TgcClient.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDeck;
class TLog;
struct TTgcCardType;

// One entry of the dialog's deck list: a DECK line of the table, or
// "Default" for all cards when there is none.
struct TTgcDeck {
    QString Name;
    QString Range;
    QString BackRange;
    int BackCard = -1; // -1: none
    QString Color = QStringLiteral("#FFFFFF");
    bool Checked = true;
};

std::vector<TTgcDeck> TgcDecks(const std::vector<TTableDeckEntry>& entries, int cardCount);

struct TTgcPictureOptions {
    int CardType = 0;
    QString Border = QStringLiteral("0"); // inches
    QString BorderColor = QStringLiteral("#FFFFFF");
    bool BorderColorFromDecks = false;
    bool EdgeFill = false; // the BLEED directive: the border repeats the picture's edge
    QString Prefix = QStringLiteral("Card");
    int Format = 1; // 0 .png, 1 .jpg
};

// The border in pixels: the inches at 300 pixels per inch, rounded half to
// even; a text that is no number counts as 0.
int TgcBorderPixels(const QString& inches);
// The prepared file's name: prefix (trimmed), the type's code, the card's
// number in 8 digits and the extension.
QString TgcCardFileName(const QString& prefix, const TTgcCardType& type, int card, int format);
// The picture stretched into the type's size inside the border, the border
// filled with colour or, with edge fill, with the picture's outermost pixels.
QImage TgcCardPicture(const QImage& card, const TTgcCardType& type, int border, QRgb colour, bool edgeFill);
// The border colour of a card: the default, or with colours from the decks
// that of the last entry whose range, else back range, else back card
// holds the card.
QRgb TgcCardColour(int card, const std::vector<TTgcDeck>& decks, QRgb fallback, bool fromDecks);
// A card name from the server as a file name in a folder: separators and
// control characters replaced, no "." or ".." name; empty when nothing is left.
QString TgcLocalFileName(const QString& name);

class TTgcModule {
public:
    explicit TTgcModule(TTgcClient& client) : m_client(client) {}

    // Lines for the dialog's log.
    std::function<void(const QString& line)> Log;

    TTgcClient& Client() { return m_client; }

    // Lists read (each replacing the last); folders start with "/" (the
    // root) when the root folder is known.
    bool ReadRootFolder();
    void ReadFolders();
    void ReadDesigners();
    void ReadGames(const QString& designerId);
    void ReadDecks(const QString& gameId);
    const std::vector<TTgcItem>& Folders() const { return m_folders; }
    const std::vector<TTgcItem>& Designers() const { return m_designers; }
    const std::vector<TTgcItem>& Games() const { return m_games; }
    const std::vector<TTgcItem>& Decks() const { return m_decks; }
    // The id of the last game (deck) of that name, else of the first read.
    QString GameIdByName(const QString& name) const;
    QString DeckIdByName(const QString& name) const;
    QString DeckCardsLinkByName(const QString& name) const;
    void ResetLists();

    bool CreateFolder(const QString& name, const QString& parentId);
    QString CreateRemoteDeck(const QString& gameId, const QString& name, int backCard, const QString& identity,
                             bool proofed);
    QString CreateRemoteCard(const QString& deckId, const QString& name, const QString& faceId, const QString& backId,
                             bool proofed);
    void CreateDeckCards(const QString& range, const QString& backRange, const QString& deckId, bool proofed);
    void UploadRangeFiles(const QString& range, const QString& folderId);
    bool DeleteRemoteDeck(const QString& deckId);
    // The cards of a remote deck into folder (created when missing); the
    // number downloaded, -1 when the folder cannot be made.
    int DownloadDeck(const QString& cardsLink, const QString& folder);

    // The pictures of the deck's cards written into folder through
    // SaveCardImageFiles, its lines to log; one name per card (empty for a
    // card the store lacks or that could not be written).
    void PrepareCardImages(TDeck& deck, const std::vector<TTgcDeck>& decks, const TTgcPictureOptions& options,
                           const QString& folder, TLog& log);
    const QStringList& PreparedFiles() const { return m_prepared; }
    const QStringList& UploadedIds() const { return m_uploaded; }
    void DeletePreparedImages();

    // "Upload files" for the checked decks: the pictures uploaded into the
    // folder and, with a game, each deck and its cards created there.
    void UploadDecks(const std::vector<TTgcDeck>& decks, const QString& folderId, const QString& gameId,
                     const QString& identity, bool proofed);

private:
    void Say(const QString& line) const;
    QString IdOf(const TTgcReply& reply) const;

    TTgcClient& m_client;
    QString m_rootFolderId;
    std::vector<TTgcItem> m_folders;
    std::vector<TTgcItem> m_designers;
    std::vector<TTgcItem> m_games;
    std::vector<TTgcItem> m_decks;
    QStringList m_prepared; // by card number - 1
    QStringList m_uploaded;
};
