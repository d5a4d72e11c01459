// The new-deck wizard's logic without its window: the choices it offers,
// their check, the opening lines of a new script written from them (page,
// card size, border, units, DPI, margins, gaps, card count, the IMAGE, FONT
// and TEXT lines the user made, colour and grid labels, a picture list from
// a folder, a LINK line with a first layout of the card), or instead a
// print-shop template, and the choices kept in the settings section
// "wizard".
#pragma once

#include "run/PrintShopTemplates.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// The radio groups' items, in their order on the window.
enum class TWizBorder { Rectangle, Rounded, Mark, None };
enum class TWizPageSize { A3, A4, Letter, Custom };
enum class TWizOrientation { Portrait, Landscape };
enum class TWizUnits { Cm, Mm, Inch };
enum class TWizDpi { Dpi600, Dpi300, Dpi150, Custom };
enum class TWizBaseRange { On, Off };
enum class TWizImageNames { DirFiles, FileNames };

// Every value the window shows, as the user left it. Texts are the edits'
// texts; the combo boxes of the print shops hold 0 for "None", else the
// template's number from 1, in TPrintShop order.
struct TNewDeckChoices {
    TWizBorder Border = TWizBorder::Rectangle;
    QString BorderColor;
    QString BorderThickness;
    QString CardWidth = QStringLiteral("6");
    QString CardHeight = QStringLiteral("9");
    TWizPageSize PageSize = TWizPageSize::A4;
    QString PageWidth; // a custom page
    QString PageHeight;
    TWizOrientation Orientation = TWizOrientation::Portrait;
    TWizUnits Units = TWizUnits::Cm;
    bool CenterPage = true;
    QString MarginLeft = QStringLiteral("1");
    QString MarginRight = QStringLiteral("1");
    QString MarginTop = QStringLiteral("1");
    QString MarginBottom = QStringLiteral("1");
    TWizDpi Dpi = TWizDpi::Dpi300;
    QString CustomDpi;
    QString CardNumber; // empty: no CARDS line
    QString GapHorizontal = QStringLiteral("0");
    QString GapVertical = QStringLiteral("0");
    TWizBaseRange BaseRange = TWizBaseRange::On;
    QString LinkFile;
    bool AutoLayout = false;      // "Automatic layout from linked file"
    bool LinkVisibleGrid = false; // the link group's "Visible grid"
    bool UseFrames = false;
    QStringList ImageLines;
    QStringList TextLines;
    bool ColorLabels = false;
    bool GridLabels = false;
    QString GridRows = QStringLiteral("2");
    QString GridColumns = QStringLiteral("2");
    bool GridVisible = false;
    QString ImageFolder;
    TWizImageNames ImageNames = TWizImageNames::DirFiles;
    std::array<int, 4> Templates{};
};

// The stored part of the choices (page setup without the link file) read
// from and written to the settings section "wizard"; an index out of its
// group's range reads as the default.
void LoadNewDeckSettings(TNewDeckChoices& choices);
void SaveNewDeckSettings(const TNewDeckChoices& choices);

// Grid labels take at most this many rows and as many columns.
inline constexpr int kMaxWizardGridSide = 100;
// "Use filenames" lists at most this many pictures of a folder.
inline constexpr int kMaxWizardFolderPictures = 100000;

// Checks the choices in the window's order and returns one message per
// failed check. Number edits are normalised first (decimalPoint, the
// locale's separator, read as ".", surrounding blanks removed) and keep the
// new text, as do the other checked edits without their blanks.
QStringList ValidateNewDeck(TNewDeckChoices& choices, QChar decimalPoint);

// The first print shop whose box is not at "None" (in TPrintShop order) and
// its template (from 0).
struct TShopTemplate {
    TPrintShop Shop;
    int Index;
};
std::optional<TShopTemplate> ChosenShopTemplate(const TNewDeckChoices& choices);

// What the script's lines need from outside the choices.
struct TNewDeckEnvironment {
    QString CommentPrefix = QStringLiteral(";");
    QString VisualOptions = QStringLiteral(", 100, 100"); // the VISUAL line's parameters
    // The names of the files directly in the folder; empty: read from disk.
    std::function<QStringList(const QString& folder)> FolderFiles;
    // Whether the linked file exists; empty: asked of the disk.
    std::function<bool(const QString& file)> FileExists;
};

struct TNewDeckScript {
    QStringList Lines;
    // What the user should be told (a layout that could not be made, a
    // picture list cut at its bound); the lines are complete without it.
    QStringList Notes;
};

// The script of validated choices (no template).
TNewDeckScript BuildNewDeckScript(const TNewDeckChoices& choices, const TNewDeckEnvironment& environment);

// The parts of the script, for their callers and tests.
// "PAGE=" width and height of a page size in a unit ("21,29.7"); the custom
// edits for a custom page.
QString PageSizeText(const TNewDeckChoices& choices);
// The "[Cell..]" labels of a grid over the card, row after row.
QStringList GridCellLines(const QString& cardWidth, const QString& cardHeight, int rows, int columns);
// The pictures of a folder the "Use filenames" list takes (".gif", ".jpg",
// ".jpeg", ".bmp", ".png" in any case), sorted by name without regard to
// case.
QStringList FolderPictures(const QStringList& fileNames);

// The whole Confirm step on choices: a chosen template gives its lines
// unchecked; otherwise the choices are checked and, when valid, the script
// is built. Valid is false when a check failed (Messages say why, Lines is
// empty).
struct TNewDeckOutcome {
    bool Valid = false;
    QStringList Messages; // the failed checks
    QStringList Lines;
    QStringList Notes;    // as TNewDeckScript's
};
TNewDeckOutcome ConfirmNewDeck(TNewDeckChoices& choices, const TNewDeckEnvironment& environment, QChar decimalPoint);
