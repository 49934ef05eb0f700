/*
 * Tests the main window TForm1 through Qt. They check its controls' names, parents, places, texts
 * and states, and that no key, click or wheel turn reaches the hidden last tab page. They also
 * check that each letter page's start button and list change only that page's labels, that the
 * first show runs the start-up once, and that close leaves the collection as it was. A further
 * test checks that a handler's error lands in a modal box while a close waits for the handler.
 * WindowFixture gives each test a temporary folder holding a minimal game database and a window
 * built on that folder.
 */
#include "app/Unit1.h"
#include "data/IniStore.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TempFolder.h"
#include "window/SideFeatures.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using app::TForm1;
using testing_support::TempFolder;
using testing_support::WriteFile;
using window::LETTER_PAGE_COUNT;
using window::LETTER_PAGES;

namespace {

// The letter pages take the tab indices 0 to LETTER_PAGE_COUNT - 1, so the hidden page after them
// sits at index LETTER_PAGE_COUNT.
constexpr int HIDDEN_PAGE = static_cast<int>(LETTER_PAGE_COUNT);

// Records a test failure naming the control when no child has that object name, so the message
// appears before the caller's own check. It still returns null then, so callers must test the
// pointer before using it.
template <typename Widget = QWidget> Widget* Find(const TForm1& form, const char* name)
{
    auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A group box yields its title and a combo box its current item. Any other kind of widget yields
// an empty string, which is what the control table expects for the tab widget and the progress
// bar.
QString TextOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return {};
}

struct WindowFixture {
    // The comma expression calls TestApplication() before the window is built from the folder
    // path. folder is declared before form, so it is constructed first and its path already
    // exists.
    WindowFixture()
        : form((testing_support::TestApplication(), folder.Path()))
    {
        // A start-up without a game database would stop at its error box.
        WriteFile(folder.Path() + "zarvo.dat", "[ROMS]\r\nROMS=0\r\n");
    }

    // Looked up directly rather than through Find, so fetching the tab widget records no failure
    // of its own.
    QTabWidget* Tabs() const { return form.findChild<QTabWidget*>(QStringLiteral("Tabelle")); }

    TempFolder folder;
    TForm1 form;
};

} // namespace

// Walks the window's fixed layout: window flags, a table of top-level and group-box controls, the
// special labels and radio buttons, then every letter page and the hidden page.
TEST(Unit1Test, ControlsHaveTheirNamesPlacesTextsAndStates)
{
    WindowFixture fixture;
    TForm1& form = fixture.form;
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.minimumSize(), QSize(640, 480));
    EXPECT_EQ(form.maximumSize(), QSize(640, 480));
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    // Only the start of the title is checked, so whatever follows the version and its space may
    // vary.
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("ZarVO v0.32 ")));
    EXPECT_EQ(form.font().pixelSize(), 11);

    struct Control {
        const char* name;
        const char* parent;
        QRect place;
        QString text;
    };
    // Each row gives a control's object name, its parent's object name, its geometry relative to
    // that parent and the text TextOf should read; an empty text means none is expected.
    const Control controls[] = {
        { "Tabelle", "Form1", { 0, 0, 640, 329 }, {} },
        { "Label1", "Form1", { 0, 336, 640, 13 }, {} },
        { "GroupBox1", "Form1", { 0, 352, 201, 105 }, "Scanning / File Handling" },
        { "GroupBox3", "Form1", { 208, 352, 185, 105 }, "Movement / WinUAE Version" },
        { "GroupBox2", "Form1", { 400, 352, 240, 105 }, "Video / Audio" },
        { "Gauge4", "Form1", { 0, 460, 640, 20 }, {} },
        { "Button1", "GroupBox1", { 8, 24, 75, 25 }, "Scan new !" },
        { "Button2", "GroupBox1", { 8, 64, 185, 25 }, window::HOME_PAGE_ADDRESS },
        { "RadioButton1", "GroupBox2", { 8, 16, 177, 17 }, "Start Game in Windowed Mode" },
        { "RadioButton2", "GroupBox2", { 8, 32, 177, 17 }, "Start Game in FullScreen Mode" },
        { "RadioButton3", "GroupBox2", { 8, 64, 113, 17 }, "Normal Audio" },
        { "RadioButton4", "GroupBox2", { 8, 80, 113, 17 }, "Disable Audio" },
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        const QWidget* widget = Find(form, control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(control.parent));
        EXPECT_EQ(widget->geometry(), control.place);
        EXPECT_EQ(TextOf(widget), control.text);
    }

    auto* label1 = Find<QLabel>(form, "Label1");
    EXPECT_EQ(label1->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(label1->font().bold());
    // The black Window colour of the palette is painted behind the label only when
    // autoFillBackground is on, so both are checked.
    EXPECT_TRUE(label1->autoFillBackground());
    EXPECT_EQ(label1->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    auto* label6 = Find<QLabel>(form, "Label6");
    EXPECT_EQ(label6->parentWidget()->objectName(), QStringLiteral("GroupBox3"));
    EXPECT_EQ(label6->pos(), QPoint(8, 72));
    EXPECT_EQ(label6->text(), QStringLiteral("WinUAE Version"));
    EXPECT_TRUE(label6->font().bold());
    EXPECT_TRUE(Find(form, "Button2")->font().bold());
    EXPECT_EQ(Find<QProgressBar>(form, "Gauge4")->value(), 0);
    EXPECT_TRUE(Find<QRadioButton>(form, "RadioButton1")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(form, "RadioButton2")->isChecked());
    // The audio radio buttons start disabled, while the video pair is enabled with windowed mode
    // checked.
    EXPECT_FALSE(Find(form, "RadioButton3")->isEnabled());
    EXPECT_FALSE(Find(form, "RadioButton4")->isEnabled());
    auto* combo = Find<QComboBox>(form, "ComboBox1");
    EXPECT_FALSE(combo->isEnabled());
    QStringList items;
    for (int index = 0; index < combo->count(); ++index)
        items << combo->itemText(index);
    // The combo box holds these eight pairings in this order. Its edit line shows a text that is
    // none of them, which TheDisabledComboBoxShowsItsWholeText checks.
    EXPECT_EQ(items,
        QStringList({ "Mouse / Keyboard", "Mouse / Joystick", "Keyboard / Mouse", "Keyboard / Keyboard",
            "Keyboard / Joystick", "Joystick / Keyboard", "Joystick / Joystick", "Joystick / Mouse" }));

    QTabWidget* tabs = fixture.Tabs();
    // One tab for each letter page plus one for the hidden page.
    ASSERT_EQ(tabs->count(), HIDDEN_PAGE + 1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    for (std::size_t index = 0; index < LETTER_PAGE_COUNT; ++index) {
        const window::LetterPageNames& names = LETTER_PAGES[index];
        SCOPED_TRACE(names.page);
        const int tab = static_cast<int>(index);
        EXPECT_EQ(tabs->tabText(tab), QString::fromLatin1(names.section));
        EXPECT_EQ(tabs->widget(tab)->objectName(), QString::fromLatin1(names.page));
        // Every letter tab is 23 pixels wide and shares the top of tab 0, so the tabs form one
        // row; the check after the loop keeps the last one within the 640-pixel window.
        EXPECT_EQ(tabs->tabBar()->tabRect(tab).width(), 23);
        EXPECT_EQ(tabs->tabBar()->tabRect(tab).top(), tabs->tabBar()->tabRect(0).top()) << "one row of tabs";

        auto* list = Find<QListView>(form, names.list);
        auto* picture = Find<QLabel>(form, names.picture);
        auto* status = Find<QLabel>(form, names.status_label);
        auto* start = Find<QPushButton>(form, names.start_button);
        ASSERT_TRUE(list && picture && status && start);
        // The list, picture, status label and start button must sit directly on their page's
        // widget, not inside a nested container.
        for (const QWidget* widget : { static_cast<QWidget*>(list), static_cast<QWidget*>(picture),
                 static_cast<QWidget*>(status), static_cast<QWidget*>(start) })
            EXPECT_EQ(widget->parentWidget(), tabs->widget(tab)) << widget->objectName().toStdString();
        EXPECT_EQ(list->geometry(), QRect(1, 1, 400, 298));
        EXPECT_EQ(list->model()->rowCount(), 0);
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(picture->geometry(), QRect(406, 1, 224, 179));
        EXPECT_TRUE(picture->pixmap().isNull());
        EXPECT_EQ(status->pos(), QPoint(406, 208));
        EXPECT_EQ(status->text(), QStringLiteral("Status :"));
        EXPECT_EQ(start->geometry(), QRect(445, 248, 148, 25));
        EXPECT_EQ(start->text(), QStringLiteral("Start Selectet Game now !"));
        EXPECT_TRUE(start->isEnabled());
    }
    EXPECT_LE(tabs->tabBar()->tabRect(HIDDEN_PAGE - 1).right(), 640);

    EXPECT_EQ(tabs->widget(HIDDEN_PAGE)->objectName(), QStringLiteral("TabSheet4"));
    // The page after the letters exists and holds a 224x179 picture in Image000, but its tab is
    // neither visible nor enabled.
    EXPECT_FALSE(tabs->isTabVisible(HIDDEN_PAGE));
    EXPECT_FALSE(tabs->isTabEnabled(HIDDEN_PAGE));
    auto* image000 = Find<QLabel>(form, "Image000");
    EXPECT_EQ(image000->parentWidget(), tabs->widget(HIDDEN_PAGE));
    EXPECT_EQ(image000->pixmap().size(), QSize(224, 179));
}

// Runs under the Windows and the Fusion style, because each style lays out a disabled combo box
// and its edit line differently.
TEST(Unit1Test, TheDisabledComboBoxShowsItsWholeText)
{
    testing_support::TestApplication();
    // The program's style is saved so that it can be set back at the end and later tests run under
    // it.
    const QString program_style = QApplication::style()->name();
    for (const char* style : { "Windows", "Fusion" }) {
        SCOPED_TRACE(style);
        QApplication::setStyle(QString::fromLatin1(style));
        WindowFixture fixture;
        fixture.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.form));
        auto* combo = Find<QComboBox>(fixture.form, "ComboBox1");
        const QLineEdit* edit = combo->lineEdit();

        EXPECT_EQ(edit->text(), QStringLiteral("Automatic (Keys & Mouse)"));
        EXPECT_FALSE(combo->isEnabled());
        // A line edit keeps 2 pixels free on either side of its text.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 4, edit->contentsRect().width());
        EXPECT_EQ(combo->pos(), QPoint(8, 24));
        EXPECT_EQ(combo->height(), 21);
        // At least 145 pixels wide; the next check bounds the right edge.
        EXPECT_GE(combo->width(), 145);
        // The right edge must stay at least 8 pixels inside GroupBox3's contents, the same margin
        // the combo keeps on its left at x = 8.
        EXPECT_LE(combo->geometry().right(), Find(fixture.form, "GroupBox3")->contentsRect().right() - 8)
            << "inside its group box, with the margin of its left side";
    }
    // QApplication::setStyle changes the whole application, so leaving Fusion in place would alter
    // the layout seen by every test after this one.
    QApplication::setStyle(program_style);
}

// Each way of switching tabs starts next to the hidden page in its direction of travel. Forward
// moves start from the last letter page; backward, wrapping or jump-to-end moves start from page
// 0.
TEST(Unit1Test, HiddenPageCannotBeReached)
{
    WindowFixture fixture;
    fixture.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.form));
    QTabWidget* tabs = fixture.Tabs();
    QTabBar* bar = tabs->tabBar();
    const int last_letter = HIDDEN_PAGE - 1;

    struct Switch {
        const char* name;
        int from;
        std::function<void()> act;
    };
    const Switch switches[] = {
        { "Ctrl+Tab", last_letter, [&] { QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier); } },
        { "Ctrl+Shift+Tab", 0,
            [&] { QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); } },
        { "Ctrl+PgDown", last_letter, [&] { QTest::keyClick(tabs, Qt::Key_PageDown, Qt::ControlModifier); } },
        { "Ctrl+PgUp", 0, [&] { QTest::keyClick(tabs, Qt::Key_PageUp, Qt::ControlModifier); } },
        { "Ctrl+PgDown in the list", last_letter,
            [&] {
                // The key goes to the list on the last letter page rather than to the tab widget,
                // covering a switch begun from inside a page.
                QTest::keyClick(
                    tabs->widget(last_letter)->findChild<QListView*>(), Qt::Key_PageDown, Qt::ControlModifier);
            } },
        { "arrow on the tab bar", last_letter, [&] { QTest::keyClick(bar, Qt::Key_Right); } },
        { "End on the tab bar", 0, [&] { QTest::keyClick(bar, Qt::Key_End); } },
        { "click right of the last tab", last_letter,
            [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(last_letter).center() + QPoint(23, 0)); } },
        { "mouse wheel", last_letter,
            [&] {
                // An angle delta of -120 is one wheel notch, placed over the last letter tab and
                // sent directly to the tab bar.
                QWheelEvent wheel(QPointF(bar->tabRect(last_letter).center()), QPointF(), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(bar, &wheel);
            } },
    };
    for (const Switch& page_switch : switches) {
        SCOPED_TRACE(page_switch.name);
        // Puts each case on its starting page before the action runs.
        tabs->setCurrentIndex(page_switch.from);
        page_switch.act();
        // Whatever the action did, the hidden page must not be current, and its widget must not be
        // shown.
        EXPECT_NE(tabs->currentIndex(), HIDDEN_PAGE);
        EXPECT_FALSE(tabs->widget(HIDDEN_PAGE)->isVisible());
    }
    // Depending on the style, the hidden tab either takes no room on the bar or reports itself as
    // not visible; either passes.
    EXPECT_TRUE(bar->tabRect(HIDDEN_PAGE).isEmpty() || !bar->isTabVisible(HIDDEN_PAGE));
}

// Gives every page one list item and a marker status. Then, page by page, it clicks start with
// nothing selected and selects the item, checking that every other page keeps its status label.
TEST(Unit1Test, EveryPageIsBoundToItsOwnControls)
{
    WindowFixture fixture;
    window::Form& form = fixture.form.form();
    // The window is never shown here, so the activation that would open the stores has not run and
    // they are made by hand.
    form.state.game_db = std::make_unique<data::IniStore>(*form.services.files, fixture.folder.Path() + "zarvo.dat");
    form.state.collection = std::make_unique<data::IniStore>(*form.services.files, fixture.folder.Path() + "zarvo.sav");
    for (const window::LetterPageControls& page : form.controls.pages) {
        page.list->Add("Game");
        page.status->SetText("Status: before");
    }
    for (std::size_t index = 0; index < LETTER_PAGE_COUNT; ++index) {
        const window::LetterPageNames& names = LETTER_PAGES[index];
        SCOPED_TRACE(names.page);
        // Read afresh for each page, since earlier rounds have already changed their own pages'
        // labels.
        std::vector<QString> others_before;
        for (const window::LetterPageNames& other : LETTER_PAGES)
            others_before.push_back(Find<QLabel>(fixture.form, other.status_label)->text());
        auto* status = Find<QLabel>(fixture.form, names.status_label);

        // No row is selected yet, so start reports that no game is selected.
        Find<QPushButton>(fixture.form, names.start_button)->click();
        EXPECT_EQ(status->text(), QStringLiteral("Status: no game selectet !"));
        auto* list = Find<QListView>(fixture.form, names.list);
        // Selecting the row resets the status and gives the picture label a pixmap, although the
        // temporary folder holds no picture for it.
        list->setCurrentIndex(list->model()->index(0, 0));
        EXPECT_EQ(status->text(), QStringLiteral("Status :"));
        EXPECT_FALSE(Find<QLabel>(fixture.form, names.picture)->pixmap().isNull()) << "the default picture";

        for (std::size_t other = 0; other < LETTER_PAGE_COUNT; ++other) {
            if (other != index) {
                EXPECT_EQ(Find<QLabel>(fixture.form, LETTER_PAGES[other].status_label)->text(), others_before[other])
                    << LETTER_PAGES[other].page;
            }
        }
    }
}

// The database lists Amber under A and Blitz under B with ROMS=2, and the collection holds both.
// So the A list gets one row, and Label1 counts 2 of 2.
TEST(Unit1Test, FirstShowRunsTheStartUpOnceAndCloseReleasesTheStores)
{
    WindowFixture fixture;
    const std::string collection = "[A]\r\nAmber=/disks/amber.adf\r\n[B]\r\nBlitz=/disks/blitz.adf\r\n";
    // Replaces the fixture's database before the first show, since the stores are opened only when
    // the window is activated.
    WriteFile(fixture.folder.Path() + "zarvo.dat",
        "[A]\r\nAmber=111111110100004\r\n[B]\r\nBlitz=EEEEEEEE0000008\r\n[ROMS]\r\nROMS=2\r\n");
    WriteFile(fixture.folder.Path() + "zarvo.sav", collection);
    window::Form& form = fixture.form.form();
    // Nothing has run yet: building the window does not start the start-up.
    EXPECT_FALSE(form.state.activated);

    fixture.form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.state.activated; }, 5000));
    EXPECT_EQ(Find<QListView>(fixture.form, "boxa")->model()->rowCount(), 1);
    EXPECT_EQ(Find<QLabel>(fixture.form, "Label1")->text().toStdString(),
        "YOU have 2 of 2 supportet games (if a game checked = you can play it) !");
    // Counted after the first activation; hiding and showing again must not add the database lines
    // a second time.
    const std::size_t database_lines = form.state.boxcrc.size();
    fixture.form.hide();
    fixture.form.show();
    // A short wait lets any activation event queued by the second show run before the count is
    // compared.
    QTest::qWait(20);
    EXPECT_EQ(form.state.boxcrc.size(), database_lines);

    fixture.form.close();
    EXPECT_TRUE(form.state.closed);
    // The collection did not change, so after close the file must hold the very bytes written
    // before.
    EXPECT_EQ(testing_support::ReadFile(fixture.folder.Path() + "zarvo.sav"), collection);
}

// The database lists Amber, and pic/00004.jpg holds plain text, so selecting Amber must fail in a
// handler. The error box must name that file and the decoder's complaint.
TEST(Unit1Test, HandlerErrorsGoToAnErrorBoxAndCloseWaitsForTheHandler)
{
    WindowFixture fixture;
    WriteFile(fixture.folder.Path() + "zarvo.dat", "[A]\r\nAmber=111111110100004\r\n");
    WriteFile(fixture.folder.Path() + "pic/00004.jpg", "not a JPEG");
    window::Form& form = fixture.form.form();
    fixture.form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.state.activated; }, 5000));
    // Page 1 is the one whose list is boxa and whose status is Label8, as the lookups below
    // assume.
    form.controls.pages[1].list->Add("Amber");
    form.controls.pages[1].status->SetText("Status: before");

    QString error;
    bool visible_while_box_open = false;
    // Queued before the selection. The modal box runs its own event loop, so this timer fires
    // while the box is open and the selection call has not yet returned.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        error = box->text();
        fixture.form.close(); // refused while the handler runs
        // Recorded before OK is pressed, while the handler is still blocked in the box.
        visible_while_box_open = fixture.form.isVisible() && !form.state.closed;
        box->button(QMessageBox::Ok)->click();
    });
    auto* list = Find<QListView>(fixture.form, "boxa");
    // Returns only after the timer has pressed OK and the handler has ended.
    list->setCurrentIndex(list->model()->index(0, 0));

    EXPECT_NE(error.indexOf(QStringLiteral("00004.jpg")), -1) << error.toStdString();
    EXPECT_NE(error.indexOf(QStringLiteral("Not a JPEG file")), -1) << error.toStdString();
    // The failed handler leaves the page's status text as it was.
    EXPECT_EQ(Find<QLabel>(fixture.form, "Label8")->text(), QStringLiteral("Status: before"));
    EXPECT_TRUE(visible_while_box_open);
    // By the time the selection call has returned, the close requested during the handler has been
    // carried out.
    EXPECT_FALSE(fixture.form.isVisible()) << "the close comes once the handler has returned";
    EXPECT_TRUE(form.state.closed);
}
