// The new-deck wizard's window used as a user uses it: its tabs and keys,
// the controls each choice enables, typed values confirmed into lines and
// kept for the next time, the messages of wrong values with the window
// left open, the print-shop boxes, the IMAGE and TEXT lists through the
// directive wizard, and Cancel.
#include "editors/TfrmWizNew.h"
#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "support/ButtonLetters.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "toolkit/Catalogue.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Members are destroyed in reverse order, so the window goes before the deck whose address it was
// given and before the program folder. Every dialog or picker the wizard might open is replaced by
// a function that answers from the members below.
class NewDeckWizardWindow : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    // A fresh window on the stored choices, shown, its questions answered
    // by the test.
    void Open()
    {
        // The new window is built before the assignment destroys the old one, so choices carried
        // over must already have been stored when the old one was confirmed.
        window = std::make_unique<TfrmWizNew>();
        TNewDeckServices services;
        services.Wizard.PickColor = [](const QString&) { return QStringLiteral("#102030"); };
        services.Wizard.ChooseFolder = [this](const QString& caption, const QString&) {
            asked << caption;
            return chosen;
        };
        // An empty function would throw when called, so a test that sets none gets 0, the result
        // of a cancelled dialog.
        services.Wizard.RunWindow = [this](QDialog& dialog) { return runWindow ? runWindow(dialog) : 0; };
        services.NewDirectiveLine = [this](int id) {
            newLineIds << id;
            return newLine;
        };
        services.OpenLinkFile = [this] { return chosen; };
        services.Message = [this](const QString& text) { messages << text; };
        window->SetServices(services);
        window->SetDeck(&deck);
        window->show();
        window->activateWindow();
        // Key looks up the application's focus widget, which needs an active window. A failure
        // here leaves Open but not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    template <typename T = QWidget>
    T* Child(const char* name)
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        // ASSERT can't be used in a function that returns a value, so a missing child is reported
        // by name and the null pointer goes on to the caller.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(name); }
    // A click on the radio button's circle (its text ends well before the
    // middle of the row).
    void Choose(const char* group, int item)
    {
        QRadioButton* radio = Radio(group, item);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    void Tick(const char* box)
    {
        auto* check = Child<QCheckBox>(box);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    }
    QRadioButton* Radio(const char* group, int item)
    {
        // A radio button is named after its group and its index, such as rgDPI_3. The temporary
        // string lives until the call has returned, so the pointer into it stays valid.
        return Child<QRadioButton>((std::string(group) + "_" + std::to_string(item)).c_str());
    }
    // Typed key by key over what the edit held.
    void Type(const char* name, const QString& text)
    {
        QLineEdit* edit = Edit(name);
        edit->setFocus();
        edit->selectAll();
        // Deleting first makes an empty text clear the field, because typing no keys would leave
        // the selected text in place.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Alt+key: a button's letter clicks it.
    void Key(int key) { EXPECT_TRUE(PressButtonLetter(*window, QApplication::focusWidget(), Qt::Key(key))); }
    QStringList Items(const char* list)
    {
        QStringList items;
        auto* widget = Child<QListWidget>(list);
        for (int k = 0; k < widget->count(); ++k)
            items << widget->item(k)->text();
        return items;
    }

    ProgramFolderScope program;
    TDeck deck;
    std::unique_ptr<TfrmWizNew> window;
    QStringList messages;
    QStringList asked;
    // Both the folder chooser and the link file chooser return this, so a test sets it before each
    // press of the button.
    QString chosen;
    // An empty line stands for a directive wizard that was cancelled.
    QString newLine;
    QList<int> newLineIds;
    std::function<int(QDialog&)> runWindow;
};

TEST_F(NewDeckWizardWindow, OpensOnThePageSetupWithTheDefaults)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("New deck wizard"));
    auto* tabs = Child<QTabWidget>("pcWizard");
    EXPECT_EQ(tabs->currentIndex(), 0);
    QStringList captions;
    for (int k = 0; k < tabs->count(); ++k)
        captions << tabs->tabText(k);
    // The letter after each & is the one the tests press with Alt to change page: P, I, T and S.
    EXPECT_EQ(captions, (QStringList{"&Page setup", "&Image", "&Text", "Mi&scellaneous"}));
    EXPECT_EQ(Child<QGroupBox>("rgBaseRange")->title(), QStringLiteral("BASERANGE"));
    // The first pair fixes the element type, which lets the rest be written as bare braces. The
    // index is the button's place in its group, so rgPageSize and rgDPI start on their second
    // button.
    for (const auto& [group, item] : {std::pair{"rgBorder", 0}, {"rgPageSize", 1}, {"rgOrientation", 0},
                                      {"rgUnits", 0}, {"rgDPI", 1}, {"rgBaseRange", 0}, {"rgImageName", 0}})
        EXPECT_TRUE(Radio(group, item)->isChecked()) << group;
    EXPECT_EQ(Edit("edCardW")->text(), QStringLiteral("6"));
    EXPECT_EQ(Edit("edCardH")->text(), QStringLiteral("9"));
    EXPECT_EQ(Edit("edLeft")->text(), QStringLiteral("1"));
    EXPECT_EQ(Edit("edGapV")->text(), QStringLiteral("0"));
    EXPECT_TRUE(Edit("edCardNumber")->text().isEmpty());
    EXPECT_TRUE(Child<QCheckBox>("cbCenterPage")->isChecked());
    EXPECT_EQ(Edit("edGridRow")->text(), QStringLiteral("2"));
    // Every print shop at "None", followed by its templates.
    const struct {
        const char* Box;
        TPrintShop Shop;
        const char* Label;
    } shops[] = {{"cboACOtemp", TPrintShop::Artscow, "Artscow"},
                 {"cboPAPtemp", TPrintShop::PrintAndPlay, "Print & Play"},
                 {"cboPSTtemp", TPrintShop::PrintersStudio, "Printer's Studio"},
                 {"cboTGCtemp", TPrintShop::GameCrafter, "The Game Crafter"}};
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (const auto& shop : shops) {
        auto* box = Child<QComboBox>(shop.Box);
        EXPECT_EQ(box->currentIndex(), 0);
        QStringList items;
        for (int k = 0; k < box->count(); ++k)
            items << box->itemText(k);
        // None takes row 0, so template number n of a shop is found at row n + 1 of its box.
        EXPECT_EQ(items, QStringList{"None"} + PrintShopTemplateNames(shop.Shop)) << shop.Box;
        // The label shows one "&".
        const auto label = std::find_if(labels.begin(), labels.end(), [box](QLabel* l) { return l->buddy() == box; });
        // The iterator is dereferenced next, so the test has to stop here if no label has this box
        // as its buddy.
        ASSERT_NE(label, labels.end());
        // In a label with a buddy a single & marks the shortcut letter, so a name such as Print &
        // Play has to be stored with the sign doubled.
        EXPECT_EQ((*label)->text().replace(QStringLiteral("&&"), QStringLiteral("&")), QLatin1String(shop.Label));
    }
}

TEST_F(NewDeckWizardWindow, EachChoiceEnablesItsControls)
{
    auto enabled = [this](const char* name) { return Child<QWidget>(name)->isEnabled(); };
    EXPECT_TRUE(enabled("edBorderCol"));
    EXPECT_FALSE(enabled("edWidth"));
    EXPECT_FALSE(enabled("edCustDPI"));
    // Centring is ticked by default and the margins then don't apply, so their edits stay disabled
    // until the box is unticked further down.
    EXPECT_FALSE(enabled("edLeft"));
    EXPECT_FALSE(enabled("edGridRow"));

    // The fourth border choice takes away both colour and thickness. The second one, chosen at the
    // end, brings the colour back.
    Choose("rgBorder", 3);
    EXPECT_FALSE(enabled("edBorderCol"));
    EXPECT_FALSE(enabled("btnBorderCol"));
    EXPECT_FALSE(enabled("edBorderThi"));
    Choose("rgPageSize", 3);
    EXPECT_TRUE(enabled("edWidth"));
    EXPECT_TRUE(enabled("edHeight"));
    Choose("rgDPI", 3);
    EXPECT_TRUE(enabled("edCustDPI"));
    Tick("cbCenterPage");
    for (const char* margin : {"edLeft", "edRight", "edTop", "edBottom"})
        EXPECT_TRUE(enabled(margin)) << margin;
    // The grid's controls are on the last tab, which must be in front before the mouse can reach
    // them.
    Key(Qt::Key_S);
    Tick("cbLabGrid");
    for (const char* name : {"edGridRow", "edGridCol", "cbGridVis"})
        EXPECT_TRUE(enabled(name)) << name;
    // The link group's boxes leave the grid options alone.
    Tick("cbLabGrid");
    Key(Qt::Key_P);
    // The grid box has just been unticked, so if edGridRow were enabled after this click,
    // cbAutoLink would be the cause.
    Tick("cbAutoLink");
    EXPECT_FALSE(enabled("edGridRow"));
    Choose("rgBorder", 1);
    EXPECT_TRUE(enabled("edBorderCol"));
}

TEST_F(NewDeckWizardWindow, TypedChoicesBecomeLinesAndAreKeptForNextTime)
{
    Type("edCardW", QStringLiteral("6.35"));
    Type("edCardH", QStringLiteral("8.89"));
    QTest::mouseClick(Child<QPushButton>("btnBorderCol"), Qt::LeftButton);
    EXPECT_EQ(Edit("edBorderCol")->text(), QStringLiteral("#102030"));
    Type("edBorderThi", QStringLiteral("0.2"));
    Choose("rgUnits", 1);
    Choose("rgOrientation", 1);
    Choose("rgPageSize", 0);
    // The margins must be enabled before edTop can be typed into, as a disabled edit takes neither
    // focus nor keys.
    Tick("cbCenterPage");
    Type("edTop", QStringLiteral("2"));
    Type("edCardNumber", QStringLiteral("54"));
    Type("edGapH", QStringLiteral("0.1"));
    Choose("rgBaseRange", 1);
    // Enter in an edit is the default button's: Confirm.
    QTest::keyClick(Edit("edGapV"), Qt::Key_Return);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(window->Confirmed());
    EXPECT_FALSE(window->OpenVisualEditor());
    EXPECT_FALSE(window->isVisible());
    // Values not typed come from the defaults. Only the top margin was changed, giving 1,1,2,1,
    // which shows the order left, right, top, bottom with top third; the gap is 0.1 across and
    // still 0 down.
    EXPECT_EQ(window->GeneratedLines(),
              (QStringList{"CARDS=54", "BORDER=RECTANGLE,#102030,0.2", "UNIT=MM", "PAGE=297,420,LANDSCAPE",
                           "DPI=300", "CARDSIZE=6.35,8.89", "MARGINS=1,1,2,1", "GAP=0.1,0"}));
    EXPECT_EQ(IniReadStr("wizard", "wiz_card_w", QString()), QStringLiteral("6.35"));

    // The next wizard shows them again.
    Open();
    EXPECT_EQ(Edit("edCardW")->text(), QStringLiteral("6.35"));
    EXPECT_EQ(Edit("edBorderCol")->text(), QStringLiteral("#102030"));
    EXPECT_TRUE(Radio("rgUnits", 1)->isChecked());
    EXPECT_TRUE(Radio("rgBaseRange", 1)->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("cbCenterPage")->isChecked());
    // Nothing was clicked in this window, so the enabled state must be worked out from the stored
    // choices when it opens and not just on a click.
    EXPECT_TRUE(Edit("edLeft")->isEnabled());
    // Alt+V: Confirm + Visual.
    Key(Qt::Key_V);
    EXPECT_TRUE(window->Confirmed());
    EXPECT_TRUE(window->OpenVisualEditor());
}

TEST_F(NewDeckWizardWindow, WrongValuesAreNamedAndTheWindowStaysOpen)
{
    CommaLocaleScope comma;
    // Without a comma locale in force the test would prove nothing about reading 6,35, so it stops
    // here.
    ASSERT_TRUE(comma.active());
    Type("edCardW", QStringLiteral(" 6,35"));
    Type("edCardH", QStringLiteral("nine"));
    Type("edBorderCol", QStringLiteral("reddish"));
    // A space inside a number is an error, while the leading space in the card width above is
    // accepted.
    Type("edCardNumber", QStringLiteral("5 4"));
    Key(Qt::Key_S);
    // The grid must be ticked for its column edit to be enabled and its value to be checked.
    Tick("cbLabGrid");
    Type("edGridCol", QStringLiteral("x"));
    Key(Qt::Key_C);
    // One Confirm gathers all the errors instead of stopping at the first. They come in the
    // wizard's own order, with the colour ahead of the height although it was typed later.
    EXPECT_EQ(messages, (QStringList{"<reddish> is not a valid border color.", "<nine> is not a valid card height.",
                                     "<5 4> is not a valid card number.", "<x> is not a valid column number."}));
    EXPECT_FALSE(window->Confirmed());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->GeneratedLines().isEmpty());
    // The comma read as the decimal point, and kept so.
    EXPECT_EQ(Edit("edCardW")->text(), QStringLiteral("6.35"));
    // The choices were stored before the check, as typed.
    EXPECT_EQ(IniReadStr("wizard", "wiz_card_h", QString()), QStringLiteral("nine"));

    messages.clear();
    Type("edCardH", QStringLiteral("8,89"));
    // An empty border colour passes the check, unlike a word that names no colour.
    Type("edBorderCol", QString());
    Type("edCardNumber", QStringLiteral("2"));
    Type("edGridCol", QStringLiteral("3"));
    Key(Qt::Key_C);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ASSERT_TRUE(window->Confirmed());
    const QStringList lines = window->GeneratedLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("CARDSIZE=6.35,8.89")));
    // The grid has the default 2 rows and the typed 3 columns. A cell is 6.35 / 3 =
    // 2.11666666666667 wide and 8.89 / 2 = 4.445 high. Cell 6 is in the third column and second
    // row, so it starts at 2 x 2.1166... = 4.23333333333333 and 4.445. The lines keep the decimal
    // point even under the comma locale.
    EXPECT_TRUE(lines.contains(QStringLiteral("[Cell6]=4.23333333333333,4.445,2.11666666666667,4.445")))
        << lines.join('\n').toStdString();
}

TEST_F(NewDeckWizardWindow, APrintShopTemplateReplacesTheChoices)
{
    // This would be refused as a card width, so the absence of messages shows that a chosen
    // template skips the checks on the other fields.
    Type("edCardW", QStringLiteral("not checked"));
    Key(Qt::Key_S);
    for (const char* name : {"cboPSTtemp", "cboPAPtemp"}) {
        auto* box = Child<QComboBox>(name);
        box->setFocus();
        // Two steps down from None reach row 2, which is template 1 counted from 0.
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
    }
    Key(Qt::Key_C);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(window->Confirmed());
    // Two shops are chosen, and the lines come from Print & Play alone although Printer's Studio
    // was set first.
    EXPECT_EQ(window->GeneratedLines(), PrintShopTemplate(TPrintShop::PrintAndPlay, 1, QStringLiteral(";")));
}

TEST_F(NewDeckWizardWindow, ListLinesComeFromTheDirectiveWizard)
{
    Key(Qt::Key_I);
    EXPECT_EQ(Child<QTabWidget>("pcWizard")->currentIndex(), 1);
    // Add: a new line through the directive wizard, appended.
    newLine = QStringLiteral("IMAGE=1,a.png,0,0,6,9");
    Key(Qt::Key_A);
    newLine = QStringLiteral("IMAGE=2,b.png,0,0,6,9");
    Key(Qt::Key_A);
    newLine.clear(); // cancelled
    Key(Qt::Key_A);
    // The cancelled third request still asked for a line, so there are three ids but two list
    // items.
    EXPECT_EQ(newLineIds, QList<int>(3, FindKeyword(QStringLiteral("IMAGE"))));
    EXPECT_EQ(Items("lbImages"), (QStringList{"IMAGE=1,a.png,0,0,6,9", "IMAGE=2,b.png,0,0,6,9"}));

    // Modify: the wizard on the selected line's parameters; its result
    // replaces them, the name in the case the wizard's box says.
    QStringList opened;
    // The function below captures this by reference, so changing it later alters what the next run
    // of the wizard does.
    bool lowerCase = false;
    runWindow = [&](QDialog& dialog) {
        auto* wizard = qobject_cast<TfrmWizKey*>(&dialog);
        EXPECT_NE(wizard, nullptr);
        // The lambda returns a value, which rules out ASSERT, so it leaves by hand before using a
        // null pointer.
        if (!wizard)
            return 0;
        // This is read before any edit, so it records what the wizard was opened with: the
        // directive as its title and the parameters without the name.
        opened << wizard->windowTitle() + QLatin1Char(':') + wizard->Result();
        wizard->findChild<QCheckBox*>(QStringLiteral("cbUppercase"))->setChecked(!lowerCase);
        // Edit 0 holds the card range, so the file name is edit 1.
        QLineEdit* file = wizard->Edits().value(1);
        file->setFocus();
        file->selectAll();
        QTest::keyClicks(file, QStringLiteral("c.png"));
        wizard->Confirm();
        // The result tells the caller to take the wizard's text; 0 would leave the line alone.
        return 1;
    };
    auto* images = Child<QListWidget>("lbImages");
    images->setCurrentRow(0);
    Key(Qt::Key_M);
    EXPECT_EQ(Items("lbImages").first(), QStringLiteral("IMAGE=1,c.png,0,0,6,9"));
    // A double click modifies too.
    lowerCase = true;
    const QRect second = images->visualItemRect(images->item(1));
    QTest::mouseClick(images->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(images->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(Items("lbImages").last(), QStringLiteral("image=2,c.png,0,0,6,9"));
    EXPECT_EQ(opened, (QStringList{"IMAGE:1,a.png,0,0,6,9", "IMAGE:2,b.png,0,0,6,9"}));
    // A cancelled wizard leaves the line.
    runWindow = [](QDialog& dialog) {
        static_cast<TfrmWizKey&>(dialog).Cancel();
        return 0;
    };
    Key(Qt::Key_M);
    EXPECT_EQ(Items("lbImages").last(), QStringLiteral("image=2,c.png,0,0,6,9"));

    // The Text tab: fonts and texts in one list; Modify takes the line's own
    // directive.
    Key(Qt::Key_T);
    newLine = QStringLiteral("FONT=Arial,12,,#000000");
    Key(Qt::Key_F);
    newLine = QStringLiteral("TEXT=1,Hello,0,0,6,2");
    Key(Qt::Key_X);
    newLine = QStringLiteral("text=2,Bye,0,0,6,2");
    Key(Qt::Key_X);
    // The first three ids belong to the IMAGE requests made above.
    EXPECT_EQ(newLineIds.mid(3), (QList<int>{FindKeyword(QStringLiteral("FONT")), FindKeyword(QStringLiteral("TEXT")),
                                             FindKeyword(QStringLiteral("TEXT"))}));
    opened.clear();
    runWindow = [&](QDialog& dialog) {
        auto& wizard = static_cast<TfrmWizKey&>(dialog);
        opened << wizard.windowTitle();
        wizard.findChild<QCheckBox*>(QStringLiteral("cbUppercase"))->setChecked(true);
        wizard.Confirm();
        return 1;
    };
    // No row was selected by the test, yet the newest line opens, so adding a line also makes it
    // the current one. Its name was typed as text= and comes back as TEXT= because the uppercase
    // box is ticked.
    Key(Qt::Key_M);
    EXPECT_EQ(opened, QStringList{"TEXT"});
    EXPECT_EQ(Items("lbText").last(), QStringLiteral("TEXT=2,Bye,0,0,6,2"));

    // Delete: the line before is selected, or the first when the first
    // went, none when none is left.
    auto* texts = Child<QListWidget>("lbText");
    // From the rows FONT, TEXT=1 and TEXT=2 the middle one goes and row 0 is selected; then FONT
    // goes and TEXT=2 moves up into row 0; then the list is empty and the current row is -1.
    texts->setCurrentRow(1);
    Key(Qt::Key_D);
    EXPECT_EQ(Items("lbText"), (QStringList{"FONT=Arial,12,,#000000", "TEXT=2,Bye,0,0,6,2"}));
    EXPECT_EQ(texts->currentRow(), 0);
    Key(Qt::Key_D);
    EXPECT_EQ(Items("lbText"), QStringList{"TEXT=2,Bye,0,0,6,2"});
    EXPECT_EQ(texts->currentRow(), 0);
    Key(Qt::Key_D);
    EXPECT_TRUE(Items("lbText").isEmpty());
    Key(Qt::Key_D); // nothing left: nothing happens
    EXPECT_EQ(texts->currentRow(), -1);

    Key(Qt::Key_C);
    ASSERT_TRUE(window->Confirmed());
    // The six lines skipped are the page setup. A blank line parts them from the images, and the
    // emptied text list adds nothing, not even a blank line of its own.
    EXPECT_EQ(window->GeneratedLines().mid(6), (QStringList{"", "IMAGE=1,c.png,0,0,6,9", "image=2,c.png,0,0,6,9"}));
}

TEST_F(NewDeckWizardWindow, BrowsersTakeWhatExists)
{
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("cards.csv"));
    ASSERT_TRUE(WriteTestFile(data, "Name\nOwl\n"));
    // The path names no file, so the edit has to stay empty although the chooser returned
    // something.
    chosen = folder.filePath(QStringLiteral("missing.csv"));
    Key(Qt::Key_B);
    EXPECT_TRUE(Edit("edLinkFile")->text().isEmpty());
    chosen = data;
    Key(Qt::Key_B);
    EXPECT_EQ(Edit("edLinkFile")->text(), data);
    Key(Qt::Key_S);
    chosen = folder.path();
    // The same letter now presses the folder button, because a different tab is in front.
    Key(Qt::Key_B);
    // The single caption shows that the two link presses went to the file chooser and not to this
    // one.
    EXPECT_EQ(asked, QStringList{"Select images' directory"});
    EXPECT_EQ(Edit("edPathImageDir")->text(), folder.path());
    Key(Qt::Key_C);
    ASSERT_TRUE(window->Confirmed());
    // The folder becomes a label listing its files, and one IMAGE line spans as many cards as the
    // label has values, at the default card size of 6 by 9. The link comes last.
    EXPECT_EQ(window->GeneratedLines().mid(6),
              (QStringList{"", "[IMAGELIST]=DIRFILES(" + folder.path() + ")", "",
                           "IMAGE=1-{(IMAGELIST)},[IMAGELIST],0,0,6,9,0,P", "", "LINK=" + data}));
}

TEST_F(NewDeckWizardWindow, CancelAndEscapeWriteNothing)
{
    Type("edCardW", QStringLiteral("7"));
    QTest::keyClick(Edit("edCardW"), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Confirmed());
    EXPECT_TRUE(window->GeneratedLines().isEmpty());
    // The fallback value comes back, so this key was not written at all.
    EXPECT_EQ(IniReadStr("wizard", "wiz_card_w", QStringLiteral("unset")), QStringLiteral("unset"));

    Open();
    // A Confirm + Visual that fails its check ...
    Type("edCardW", QStringLiteral("x"));
    Key(Qt::Key_V);
    EXPECT_EQ(messages, QStringList{"<x> is not a valid card width."});
    // The flag is set before the values are checked, so it says nothing on its own: a caller has
    // to look at Confirmed first.
    EXPECT_TRUE(window->OpenVisualEditor());
    EXPECT_FALSE(window->Confirmed());
    QTest::mouseClick(Child<QPushButton>("btnCancel"), Qt::LeftButton);
    // ... and Cancel clears both flags.
    EXPECT_FALSE(window->Confirmed());
    EXPECT_FALSE(window->OpenVisualEditor());
}

} // namespace
