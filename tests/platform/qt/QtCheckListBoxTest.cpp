#include "platform/qt/QtCheckListBox.h"
#include "platform/memory/MemoryControls.h"
#include "scanner/FindFiles.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"

#include <QListView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

using platform::qt::QtCheckListBox;

namespace {

// A list in a shown window, with counters for what reaches each handler. The tick
// handler is the lock the letter pages use: it puts the toggled tick back.
struct ListFixture {
    ListFixture()
        : list(&window, QStringLiteral("boxa"))
    {
        list.Widget()->setGeometry(1, 1, 400, 298);
        list.OnSelectionChanged([this] { ++selections; });
        list.OnTickToggled([this] {
            ++ticks;
            const int toggled = list.SelectedIndex();
            list.SetChecked(toggled, !list.Checked(toggled));
        });
        list.OnDoubleClicked([this] { ++double_clicks; });
        window.resize(410, 310);
        window.show();
    }

    QPoint TickBox(int row) const
    {
        QListView* widget = list.Widget();
        QStyleOptionViewItem option;
        option.initFrom(widget);
        option.rect = widget->visualRect(Row(row));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = Row(row).data().toString();
        return widget->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget).center();
    }

    QPoint Text(int row) const { return list.Widget()->visualRect(Row(row)).center(); }

    QModelIndex Row(int row) const { return list.Widget()->model()->index(row, 0); }

    QApplication& application = testing_support::TestApplication();
    QWidget window;
    QtCheckListBox list;
    int selections = 0;
    int ticks = 0;
    int double_clicks = 0;
};

std::vector<std::string> Texts(const platform::CheckListBox& list)
{
    std::vector<std::string> texts;
    for (int index = 0; index < list.Count(); ++index)
        texts.push_back(list.Text(index));
    return texts;
}

} // namespace

TEST(QtCheckListBoxTest, AddsInTheSameOrderAsTheMemoryList)
{
    struct Case {
        const char* name;
        std::vector<std::string> added;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "case ignored, equal texts after the ones present", { "beta", "Alpha", "ALPHA2", "alpha", "Beta" },
            { "Alpha", "alpha", "ALPHA2", "beta", "Beta" } },
        { "digits and signs before letters", { "Zork", "1943", "Ant", "#1", "10 Games" },
            { "#1", "10 Games", "1943", "Ant", "Zork" } },
        { "bytes beyond ASCII kept as they are", { "Caf\xe9", "Cafe", "Caf\xc3\xa9" },
            { "Cafe", "Caf\xc3\xa9", "Caf\xe9" } },
    };
    testing_support::TestApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        QtCheckListBox list(&parent, QStringLiteral("box0"));
        platform::memory::MemoryCheckListBox reference;
        for (const std::string& text : c.added)
            EXPECT_EQ(list.Add(text), reference.Add(text)) << text;
        EXPECT_EQ(Texts(list), c.expected);
        EXPECT_EQ(Texts(list), Texts(reference));
    }
}

// Under an 8-bit locale the C library folds bytes beyond ASCII ("\xC4" to "\xE4"):
// the lists must still order names exactly as the scan sorts the found images.
TEST(QtCheckListBoxTest, UnderAn8BitLocaleListsOrderLikeTheScan)
{
    // The application object sets the locale from the environment when it is made.
    testing_support::TestApplication();
    testing_support::TempFolder locales;
    const std::string locale_name = "de_DE.ISO-8859-1";
    if (testing_support::RunProgram({ "localedef", "-i", "de_DE", "-f", "ISO-8859-1", locales.Path() + locale_name })
        != 0)
        GTEST_SKIP() << "localedef cannot make " << locale_name;
    ::setenv("LOCPATH", locales.Path().c_str(), 1);
    const bool switched = std::setlocale(LC_ALL, locale_name.c_str()) != nullptr;
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(switched);

    const std::vector<std::string> names = { "\xC4rger", "\xE0 la carte", "Zork", "\xE4pfel", "alpha",
        "\xD6"
        "de" };
    std::vector<std::string> scan_order;
    scanner::InsertSortedIgnoreCase(scan_order, names);
    QWidget parent;
    QtCheckListBox list(&parent, QStringLiteral("box0"));
    platform::memory::MemoryCheckListBox reference;
    for (const std::string& name : names) {
        list.Add(name);
        reference.Add(name);
    }
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(Texts(list), scan_order);
    EXPECT_EQ(Texts(reference), scan_order);
}

TEST(QtCheckListBoxTest, ChangesThroughTheInterfaceReachNoHandler)
{
    ListFixture fixture;
    QtCheckListBox& list = fixture.list;
    for (const char* text : { "Beta", "Delta", "Gamma" })
        list.Add(text);
    list.Widget()->setCurrentIndex(fixture.Row(1));
    ASSERT_EQ(fixture.selections, 1);
    ASSERT_EQ(list.SelectedIndex(), 1);

    list.Add("Alpha");
    EXPECT_EQ(list.SelectedIndex(), 2) << "the selection moves with its item";
    list.SetText(2, "Delta Force");
    list.SetChecked(2, true);
    EXPECT_TRUE(list.Checked(2));
    list.SetChecked(2, false);
    list.Delete(2);
    EXPECT_EQ(list.SelectedIndex(), -1);
    list.Widget()->setCurrentIndex(fixture.Row(0));
    list.Clear();

    EXPECT_EQ(fixture.selections, 2);
    EXPECT_EQ(fixture.ticks, 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SelectedIndex(), -1);
}

TEST(QtCheckListBoxTest, UserActionsReachTheirHandlersAndTicksStay)
{
    ListFixture fixture;
    QtCheckListBox& list = fixture.list;
    for (const char* text : { "Amber", "Atlas", "Aztec" })
        list.Add(text);
    list.SetChecked(1, true);
    QWidget* viewport = list.Widget()->viewport();

    // A list that takes the focus without a selection puts its focus frame on the
    // first item; the first arrow key then selects that item, not the next one.
    list.Widget()->selectionModel()->setCurrentIndex(fixture.Row(0), QItemSelectionModel::NoUpdate);
    QTest::keyClick(list.Widget(), Qt::Key_Down);
    EXPECT_EQ(list.SelectedIndex(), 0);
    EXPECT_EQ(fixture.selections, 1);
    fixture.selections = 0;
    list.Widget()->clearSelection();

    // A click in the tick box of an unselected item selects it; its tick stays.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, fixture.TickBox(1));
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_EQ(fixture.selections, 1);
    EXPECT_EQ(fixture.ticks, 1);
    EXPECT_TRUE(list.Checked(1));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, fixture.TickBox(1));
    EXPECT_EQ(fixture.ticks, 2);
    EXPECT_TRUE(list.Checked(1));

    // The space bar toggles the selected item's tick; the lock puts it back.
    QTest::keyClick(list.Widget(), Qt::Key_Space);
    EXPECT_EQ(fixture.ticks, 3);
    EXPECT_TRUE(list.Checked(1));

    // The arrow keys select like a click.
    QTest::keyClick(list.Widget(), Qt::Key_Down);
    EXPECT_EQ(list.SelectedIndex(), 2);
    EXPECT_EQ(fixture.selections, 2);
    QTest::keyClick(list.Widget(), Qt::Key_Space);
    EXPECT_FALSE(list.Checked(2));

    // Neither a Ctrl+click on the selected item nor a click below the items takes
    // the selection away.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, fixture.Text(2));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 250));
    EXPECT_EQ(list.SelectedIndex(), 2);

    // A double-click counts anywhere inside the list.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, fixture.Text(0));
    EXPECT_EQ(list.SelectedIndex(), 0);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(100, 250));
    EXPECT_EQ(fixture.double_clicks, 2);

    // A space on the current item that is not selected (the list took the focus
    // without a selection) selects it before the tick handler runs.
    list.Widget()->clearSelection();
    list.Widget()->selectionModel()->setCurrentIndex(fixture.Row(1), QItemSelectionModel::NoUpdate);
    const int selections_before = fixture.selections;
    QTest::keyClick(list.Widget(), Qt::Key_Space);
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_EQ(fixture.selections, selections_before + 1);
    EXPECT_TRUE(list.Checked(1));
}
