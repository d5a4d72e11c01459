/*
 * Reads the saved upload choices and runs one upload from start to finish. Export checks the
 * session, has the module prepare the pictures in a temporary folder, upload them and make the
 * decks, and then has it drop them. The module keeps file paths and uploaded ids between those
 * calls, so their order matters and the folder must outlive the upload.
 */
#include "output/TgcExport.h"

#include "deck/TDeck.h"
#include "output/TgcCardTypes.h"
#include "platform/IniAccess.h"

#include <QTemporaryDir>

#include <algorithm>

TTgcUploadOptions ReadTgcUploadOptions(const QString& iniFile)
{
    TTgcUploadOptions options;
    TTgcPictureOptions& pictures = options.Pictures;
    const QString main = QStringLiteral("main");
    const auto text = [&](const char* key, const QString& fallback) {
        return IniFileReadStr(iniFile, main, QLatin1String(key), fallback);
    };
    const auto flag = [&](const char* key, bool fallback) {
        // Just "1", with or without blanks around it, counts as on; a stored "true" or "yes" reads
        // as off and does not bring back the default.
        return text(key, fallback ? QStringLiteral("1") : QStringLiteral("0")).trimmed() == QLatin1String("1");
    };
    const auto number = [&](const char* key, int fallback) {
        bool ok = false;
        const int value = text(key, QString::number(fallback)).trimmed().toInt(&ok);
        return ok ? value : fallback;
    };
    options.CreateDecks = flag("createdeck", options.CreateDecks);
    options.Proofed = flag("proofed", options.Proofed);
    // Clamped because the value indexes the table: with 16 types, 20 becomes 15 and -3 becomes 0.
    pictures.CardType = std::clamp(number("cardtype", pictures.CardType), 0, int(TgcCardTypes().size()) - 1);
    pictures.Border = text("border", pictures.Border);
    pictures.BorderColor = text("bordercolor", pictures.BorderColor);
    pictures.BorderColorFromDecks = flag("bordercolordeck", pictures.BorderColorFromDecks);
    pictures.EdgeFill = flag("borderbleed", pictures.EdgeFill);
    pictures.Prefix = text("prefix", pictures.Prefix);
    // 0 selects PNG and any other number becomes 1, JPEG.
    pictures.Format = number("ttsformat", pictures.Format) == 0 ? 0 : 1;
    return options;
}

TExportResult TTgcExport::Export(const TExportInput& input)
{
    TDeck& deck = input.Deck;
    TExportResult result;
    const auto failed = [&result](const QString& line) {
        result.Lines << line;
        result.Failure = line;
        return result;
    };
    if (!m_module.Client().LoggedIn())
        return failed(QStringLiteral("Not logged in"));
    // The pictures live in a private folder of their own while they upload.
    QTemporaryDir folder;
    if (!folder.isValid())
        return failed(QStringLiteral("Unable to create a temporary folder"));
    const std::vector<TTgcDeck> decks = m_options.Decks.empty()
        ? TgcDecks(deck.Script().Table.Decks, deck.Script().CardCount)
        : m_options.Decks;
    m_module.PrepareCardImages(deck, decks, m_options.Pictures, folder.path(), input.Log);
    const auto types = TgcCardTypes();
    const TTgcCardType& type = types[size_t(std::clamp(m_options.Pictures.CardType, 0, int(types.size()) - 1))];
    m_module.UploadDecks(decks, m_options.FolderId, m_options.CreateDecks ? m_options.GameId : QString(),
                         QLatin1String(type.Identity), m_options.Proofed);
    // Done while the folder still exists; it also empties the module's lists, which would
    // otherwise keep paths into a folder that QTemporaryDir removes on return.
    m_module.DeletePreparedImages();
    result.Added = int(std::count_if(decks.begin(), decks.end(), [](const TTgcDeck& entry) { return entry.Checked; }));
    result.Lines << QStringLiteral("Upload complete");
    return result;
}
